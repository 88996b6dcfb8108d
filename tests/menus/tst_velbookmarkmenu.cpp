/*
 * Tests the menu that fills a QMenu from a bookmark file: which entries appear for which owner,
 * settings and editor, when they are built and what they do to the file. manager() writes the file
 * and must run before a root menu is made. Filling is lazy, so a test shows the root with show()
 * and a folder with openSubmenu() before looking up entries in it. A change notice only marks the
 * menu of the named folder, and its next show rebuilds it. The last tests replace or delete the
 * tree, the root or the QMenu while the others are still in use.
 */
#include <VelActionCollection>
#include <VelBookmarkAction>
#include <VelBookmarkActionMenu>
#include <VelBookmarkContextMenu>
#include <VelBookmarkDialog>
#include <VelBookmarkManager>
#include <VelBookmarkMenu>

#include "velbookmarkpreferences_p.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "icontheme.h"
#include "menutest.h"
#include "modaldialog.h"

using namespace MenuTest;

namespace {

// Overrides only what every owner must implement.
class MinimalOwner : public VelBookmarkOwner
{
public:
    int activations = 0;
    void activateBookmark(const VelBookmark &, Qt::MouseButtons, Qt::KeyboardModifiers) override
    {
        ++activations;
    }
};

// Opens the child menu of a folder entry as showing it would.
QMenu *openSubmenu(QMenu *menu, const QString &text)
{
    QAction *action = entry(menu, text);
    // Null stands both for an entry that does not exist and for one that is no folder.
    if (!action || !action->menu())
        return nullptr;
    // Emitted before returning, so the caller gets a filled menu.
    emit action->menu()->aboutToShow();
    return action->menu();
}

// Does what a popup does to the content, without needing a window. A menu that is up to date is
// left as it is.
void show(QMenu *menu)
{
    emit menu->aboutToShow();
}

// A menu object the test can ask what only derived menus may ask.
class ProbeMenu : public VelBookmarkMenu
{
public:
    using VelBookmarkMenu::isDirty;
    using VelBookmarkMenu::VelBookmarkMenu;
};

} // namespace

// init() makes no manager, because the tests differ in the content they need. Each calls manager()
// itself, before it builds a menu.
class TestVelBookmarkMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void rootEntries_data();
    void rootEntries();
    void submenuEntries_data();
    void submenuEntries();
    void entryDetails();
    void registration();
    void lazyFilling();
    void largeCollectionCostsOnlyTheTopLevel();
    void showingTwiceDoesNotRebuild();
    void dirtyMarksOnlyTheAnnouncedFolder();
    void rootAddressMarksTheRoot();
    void reusableEntriesKeepTheirIdentity();
    void numberOfOpenTabs();
    void addBookmarkAppendsAndSaves_data();
    void addBookmarkAppendsAndSaves();
    void addBookmarkWithNothingToAdd();
    void addBookmarkWithTheDialog();
    void bookmarkTabsAsFolder();
    void newFolderInTheSubmenusFolder();
    void openFolderInTabs();
    void editEntryStartsTheEditor();
    void contextMenuOnEntries();
    void contextMenusSwitchedOff();
    void noContextMenuForAReplacedTree();
    void collectionReplacedUnderAnOpenMenu();
    void folderDeletedUnderAnOpenSubmenu();
    void destroyingTheTree();
    void parentMenuDeletedFirst();

private:
    // Uses the sample unless other content is given. Call it once per test: cleanup() deletes only
    // the manager stored last.
    VelBookmarkManager *manager(const QByteArray &content = sampleCollection());
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // Null until manager() is called; deleted in cleanup().
    VelBookmarkManager *m_manager = nullptr;
    // Holds the editor on the search path for as long as the object lives. rootEntries() swaps it
    // for another kind.
    std::unique_ptr<EditorOnPath> m_editor;
    std::unique_ptr<VelTest::IconTheme> m_theme;
};

void TestVelBookmarkMenu::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("MenuTest"));
    // Kept for the whole run; entryDetails() compares the names of theme icons.
    m_theme.reset(new VelTest::IconTheme(VelTest::IconTheme::libraryIcons()));
}

void TestVelBookmarkMenu::init()
{
    // The settings file goes first and the settings are read after that. In the other order the
    // shared preferences object would keep what an earlier test had written.
    removeRc();
    VelBookmarkPreferences::self()->readSettings();
    m_dir.reset(new QTemporaryDir);
    m_path = m_dir->filePath(QStringLiteral("bookmarks.xml"));
    // An editor is there by default, since the edit entry is left out when none is found.
    m_editor.reset(new EditorOnPath(true));
}

void TestVelBookmarkMenu::cleanup()
{
    // Before m_dir, so that the manager does not outlive the directory of its file.
    delete m_manager;
    m_manager = nullptr;
    m_editor.reset();
    m_dir.reset();
    // Repeats the step from init(), so that the settings file does not outlive the last test and
    // the preferences are back at their defaults.
    removeRc();
    VelBookmarkPreferences::self()->readSettings();
}

VelBookmarkManager *TestVelBookmarkMenu::manager(const QByteArray &content)
{
    // Comes before the manager is asked for, so that its tree is the content given here.
    VelTest::writeFile(m_path, content);
    m_manager = VelBookmarkManager::managerForFile(m_path, QString());
    // Save failures must not pop up boxes in a test.
    m_manager->setAutoErrorHandlingEnabled(false, nullptr);
    // The pointer is the one in m_manager, and the test object stays its owner: callers must not
    // delete it.
    return m_manager;
}

// The tabs, offerAdd and offerEdit columns only reach the recording owner. For the other two kinds
// they have no effect on the menu.
void TestVelBookmarkMenu::rootEntries_data()
{
    QTest::addColumn<int>("ownerKind"); // 0 none, 1 minimal, 2 recording
    QTest::addColumn<bool>("tabs");
    QTest::addColumn<bool>("offerAdd");
    QTest::addColumn<bool>("offerEdit");
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QByteArray>("rc");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QStringList>("expected");

    const QString add = QStringLiteral("Add Bookmark");
    const QString tabs = QStringLiteral("Bookmark Tabs as Folder...");
    const QString folder = QStringLiteral("New Bookmark Folder...");
    const QString edit = QStringLiteral("Edit Bookmarks...");
    // The first "-" divides the fixed entries from the collection; the second is the sample's own
    // separator between Folder A and Empty.
    const QStringList children { QStringLiteral("-"),        QStringLiteral("One"),
                                 QStringLiteral("Folder A"), QStringLiteral("-"),
                                 QStringLiteral("Empty"),    QStringLiteral("Last") };

    // The minimal owner keeps the default answers: adding and editing are offered, tabs are not.
    // With an empty root there is nothing to divide, so no separator follows.
    QTest::newRow("default owner, empty root") << 1 << false << true << true << true << QByteArray()
                                               << true << QStringList { add, folder, edit };
    QTest::newRow("owner with tabs") << 2 << true << true << true << true << QByteArray() << false
                                     << QStringList { add, tabs, folder, edit } + children;
    // Refusing to add takes away three entries at once, the one for tabs included, although this
    // owner has tabs.
    QTest::newRow("adding switched off") << 2 << true << false << true << true << QByteArray()
                                         << false << QStringList { edit } + children;
    QTest::newRow("editing switched off") << 2 << false << true << false << true << QByteArray()
                                          << false << QStringList { add, folder } + children;
    // The owner offers editing, but without an editor to start the entry is left out.
    QTest::newRow("no editor on the path") << 2 << true << true << true << false << QByteArray()
                                           << false << QStringList { add, tabs, folder } + children;
    // Editing needs no owner, so this entry is the one that stays.
    QTest::newRow("no owner") << 0 << false << false << false << true << QByteArray() << false
                              << QStringList { edit } + children;
    QTest::newRow("no owner, no editor, empty root")
        << 0 << false << false << false << false << QByteArray() << true << QStringList();
    // All fixed entries go, whatever the owner offers. The bookmarks stay, and so does the
    // separator in front of them.
    QTest::newRow("bookmarks not authorised")
        << 2 << true << true << true << true << QByteArray("[Authorization]\nbookmarks=false\n")
        << false << children;
}

void TestVelBookmarkMenu::rootEntries()
{
    QFETCH(int, ownerKind);
    QFETCH(bool, tabs);
    QFETCH(bool, offerAdd);
    QFETCH(bool, offerEdit);
    QFETCH(bool, editor);
    QFETCH(QByteArray, rc);
    QFETCH(bool, empty);
    QFETCH(QStringList, expected);

    // The one before goes first: it puts back the search path it found.
    m_editor.reset();
    m_editor.reset(new EditorOnPath(editor ? EditorOnPath::RealEditor : EditorOnPath::NoEditor));
#ifdef VEL_ORGANIZER_DIR
    // Where the build names a directory for the organizer, the rows with an editor must really run
    // that one.
    QVERIFY(!editor || m_editor->isReal());
#endif
    // Written before the menu is constructed, because the constructor already makes the fixed
    // entries.
    if (!rc.isEmpty())
        QVERIFY(writeRc(rc));
    MinimalOwner minimal;
    RecordingOwner recording;
    recording.tabs = tabs;
    recording.offerAdd = offerAdd;
    recording.offerEdit = offerEdit;
    // The cast gives the branches a common type; pointers to two unrelated subclasses cannot be
    // mixed in a conditional expression.
    VelBookmarkOwner *owner = ownerKind == 0 ? nullptr
        : ownerKind == 1                     ? static_cast<VelBookmarkOwner *>(&minimal)
                                             : &recording;

    // A valid collection without a single child.
    manager(empty ? QByteArray("<xbel/>") : sampleCollection());
    QMenu menu;
    VelBookmarkMenu root(m_manager, owner, &menu);
    // The fixed entries are there before the first show.
    const int fixed = expected.indexOf(QStringLiteral("-")) < 0
        ? expected.size()
        : expected.indexOf(QStringLiteral("-"));
    // The first "-" marks where the collection begins. For the owner with tabs it is at index 4,
    // so four entries are compared; without authorisation it is at 0, so the menu must still be
    // empty; a list without "-" is compared whole.
    QCOMPARE(entries(&menu), expected.mid(0, fixed));
    show(&menu);
    // The full list also shows that the first fill does not add the fixed entries a second time.
    QCOMPARE(entries(&menu), expected);
}

// No row expects an edit entry: that one belongs to the root menu only.
void TestVelBookmarkMenu::submenuEntries_data()
{
    QTest::addColumn<int>("ownerKind");
    QTest::addColumn<bool>("tabs");
    QTest::addColumn<bool>("offerAdd");
    QTest::addColumn<int>("openTabs");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("expected");

    const QString inTabs = QStringLiteral("Open Folder in Tabs");
    const QString add = QStringLiteral("Add Bookmark");
    const QString tabs = QStringLiteral("Bookmark Tabs as Folder...");
    const QString folder = QStringLiteral("New Bookmark Folder...");
    // In a submenu the order is reversed: first the children, then the separator, then the fixed
    // entries.
    const QStringList children { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("-") };

    QTest::newRow("owner with tabs") << 2 << true << true << 2 << "Folder A"
                                     << children + QStringList { inTabs, add, tabs, folder };
    // With one tab there is no set of tabs to store, so "Bookmark Tabs as Folder..." goes. Opening
    // the folder in tabs does not depend on the number and stays.
    QTest::newRow("one tab open") << 2 << true << true << 1 << "Folder A"
                                  << children + QStringList { inTabs, add, folder };
    QTest::newRow("no tabs") << 2 << false << true << 2 << "Folder A"
                             << children + QStringList { add, folder };
    // Opening in tabs adds nothing to the collection, so it is the one fixed entry left.
    QTest::newRow("adding switched off")
        << 2 << true << false << 2 << "Folder A" << children + QStringList { inTabs };
    QTest::newRow("empty folder") << 2 << true << true << 2 << "Empty"
                                  << QStringList { inTabs, add, tabs, folder };
    QTest::newRow("default owner")
        << 1 << false << true << 2 << "Folder A" << children + QStringList { add, folder };
    // The separator follows the children even when no fixed entry comes after it. The next row
    // shows that an empty folder gets none.
    QTest::newRow("no owner") << 0 << false << false << 2 << "Folder A" << children;
    QTest::newRow("no owner, empty folder") << 0 << false << false << 2 << "Empty" << QStringList();
}

void TestVelBookmarkMenu::submenuEntries()
{
    QFETCH(int, ownerKind);
    QFETCH(bool, tabs);
    QFETCH(bool, offerAdd);
    QFETCH(int, openTabs);
    QFETCH(QString, folder);
    QFETCH(QStringList, expected);

    MinimalOwner minimal;
    RecordingOwner recording;
    recording.tabs = tabs;
    recording.offerAdd = offerAdd;
    VelBookmarkOwner *owner = ownerKind == 0 ? nullptr
        : ownerKind == 1                     ? static_cast<VelBookmarkOwner *>(&minimal)
                                             : &recording;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, owner, &menu);
    // Set on the root before any submenu exists; submenus built later have to go by the same
    // number.
    root.setNumberOfOpenTabs(openTabs);
    show(&menu);
    // Showing the root creates the child menu, but not its content.
    QMenu *sub = entry(&menu, folder)->menu();
    // Nothing is built for a folder before it is shown.
    QVERIFY(sub->actions().isEmpty());
    show(sub);
    QCOMPARE(entries(sub), expected);
}

void TestVelBookmarkMenu::entryDetails()
{
    RecordingOwner owner;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    // The submenu is opened for the sake of "Open Folder in Tabs", which the root does not have.
    QMenu *sub = openSubmenu(&menu, QStringLiteral("Folder A"));

    struct Expected
    {
        QAction *action;
        QString icon;
        QString toolTip;
        QString objectName;
        QKeySequence shortcut;
    };
    // Collected after the show on purpose: the first fill replaces the edit entry, so a pointer
    // taken earlier would be to an action about to be deleted.
    const QList<Expected> expected {
        { root.addBookmarkAction(), QStringLiteral("bookmark-new"), QStringLiteral("Add Bookmark"),
          QStringLiteral("add_bookmark"), QKeySequence(QStringLiteral("Ctrl+B")) },
        { root.bookmarkTabsAsFolderAction(), QStringLiteral("bookmark-new-list"),
          QStringLiteral("Add a folder of bookmarks for all open tabs"),
          QStringLiteral("add_bookmarks_list"), QKeySequence() },
        { root.newBookmarkFolderAction(), QStringLiteral("folder-new"),
          QStringLiteral("Create a new bookmark folder in this menu"),
          QStringLiteral("new_bookmark_folder"), QKeySequence() },
        { root.editBookmarksAction(), QStringLiteral("bookmarks-organize"),
          QStringLiteral("Edit your bookmark collection in a separate window"),
          QStringLiteral("edit_bookmarks"), QKeySequence() },
        { entry(sub, QStringLiteral("Open Folder in Tabs")), QStringLiteral("tab-new"),
          QStringLiteral("Open all bookmarks in this folder as a new tab"), QString(),
          QKeySequence() },
    };
    for (const Expected &e : expected) {
        QVERIFY(e.action);
        QCOMPARE(e.action->icon().name(), e.icon);
        QCOMPARE(e.action->toolTip(), e.toolTip);
        // The status bar is to say the same as the tool tip, so one column serves both.
        QCOMPARE(e.action->statusTip(), e.toolTip);
        QCOMPARE(e.action->objectName(), e.objectName);
        QCOMPARE(e.action->shortcut(), e.shortcut);
    }
    // A submenu's own add entry has no shortcut: only the root's answers Ctrl+B.
    QAction *subAdd = entry(sub, QStringLiteral("Add Bookmark"));
    // The submenu has an action of its own and does not reuse the root's. With the shortcut on
    // both, Ctrl+B would be ambiguous.
    QVERIFY(subAdd && subAdd != root.addBookmarkAction());
    QCOMPARE(subAdd->shortcut(), QKeySequence());
    QCOMPARE(subAdd->icon().name(), QStringLiteral("bookmark-new"));
    // The two names differ: "add_bookmark" is the root's action, "bookmark_add" that of a submenu.
    QCOMPARE(subAdd->objectName(), QStringLiteral("bookmark_add"));
    QVERIFY(entry(sub, QStringLiteral("New Bookmark Folder..."))->objectName().isEmpty());
    QVERIFY(entry(sub, QStringLiteral("Bookmark Tabs as Folder..."))->objectName().isEmpty());
    // Folder and bookmark entries are the library's actions.
    QVERIFY(qobject_cast<VelBookmarkActionMenu *>(entry(&menu, QStringLiteral("Folder A"))));
    QVERIFY(qobject_cast<VelBookmarkAction *>(entry(&menu, QStringLiteral("One"))));
}

void TestVelBookmarkMenu::registration()
{
    RecordingOwner owner;
    manager();
    // Declared outside the block below, so that it outlives the menu and can be checked
    // afterwards.
    VelActionCollection collection(nullptr);
    QMenu menu;
    {
        VelBookmarkMenu root(m_manager, &owner, &menu, &collection);
        QCOMPARE(collection.action(QStringLiteral("add_bookmark")), root.addBookmarkAction());
        QCOMPARE(collection.action(QStringLiteral("add_bookmarks_list")),
                 root.bookmarkTabsAsFolderAction());
        QCOMPARE(collection.action(QStringLiteral("edit_bookmarks")), root.editBookmarksAction());
        // The folder entry exists in the menu but is not registered, which is why the count below
        // is 3 and not 4.
        QVERIFY(!collection.action(QStringLiteral("new_bookmark_folder")));
        QCOMPARE(collection.count(), 3);
        show(&menu);
        // Entries of the collection itself are not registered by a plain menu.
        QCOMPARE(collection.count(), 4); // the new edit entry beside the replaced one
        // Both edit actions are counted until the old one is deleted, but the name already has to
        // lead to the new one.
        QCOMPARE(collection.action(QStringLiteral("edit_bookmarks")), root.editBookmarksAction());
        // No own collection when the caller gave one.
        QVERIFY(root.findChildren<VelActionCollection *>().isEmpty());
    }
    // The replaced edit action waits for deferred deletion. Without this flush it might still be
    // counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The entries went with the menu, and the collection forgot them.
    QCOMPARE(collection.count(), 0);

    // Without a collection of the caller's the menu makes its own child one.
    QMenu other;
    // The collection argument is left out here, which is not the same as passing null further
    // down.
    VelBookmarkMenu own(m_manager, &owner, &other);
    const auto collections
        = own.findChildren<VelActionCollection *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(collections.size(), 1);
    QCOMPARE(collections.at(0)->componentName(), QString());
    QCOMPARE(collections.at(0)->action(QStringLiteral("add_bookmark")), own.addBookmarkAction());

    // A null collection: the entries exist all the same.
    QMenu third;
    // An explicit null means no collection at all, so no child collection is made either.
    VelBookmarkMenu none(m_manager, &owner, &third, nullptr);
    QVERIFY(none.addBookmarkAction());
    QVERIFY(none.findChildren<VelActionCollection *>().isEmpty());
}

void TestVelBookmarkMenu::lazyFilling()
{
    RecordingOwner owner;
    // A folder in a folder: only what is shown gets built.
    manager("<xbel><folder><title>Outer</title><folder><title>Inner</title>"
            "<bookmark href=\"https://deep/\"><title>Deep</title></bookmark>"
            "</folder></folder></xbel>");
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    // The constructor makes no child menus, even though the collection has folders.
    QCOMPARE(root.findChildren<VelBookmarkMenu *>().size(), 0);
    show(&menu);
    QMenu *outer = entry(&menu, QStringLiteral("Outer"))->menu();
    // Checked at both levels: showing a menu creates the child menus of its folders but leaves
    // them empty.
    QVERIFY(outer->actions().isEmpty());
    show(outer);
    QMenu *inner = entry(outer, QStringLiteral("Inner"))->menu();
    QVERIFY(inner->actions().isEmpty());
    show(inner);
    // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
    // and does not crash.
    QCOMPARE(entries(inner).value(0), QStringLiteral("Deep"));
}

void TestVelBookmarkMenu::largeCollectionCostsOnlyTheTopLevel()
{
    // 100 000 bookmarks in 20 folders: showing the root builds 20 entries.
    QByteArray xml = "<xbel>";
    // The addresses repeat from folder to folder, as b starts again at 0. Only the number of
    // bookmarks matters here.
    for (int f = 0; f < 20; ++f) {
        xml += "<folder><title>F" + QByteArray::number(f) + "</title>";
        for (int b = 0; b < 5000; ++b)
            xml += "<bookmark href=\"https://h/" + QByteArray::number(b)
                + "\"><title>B</title>"
                  "</bookmark>";
        xml += "</folder>";
    }
    xml += "</xbel>";
    RecordingOwner owner;
    manager(xml);
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    // One action menu per folder. The root has no bookmarks directly under it, so the next line
    // expects no bookmark actions.
    QCOMPARE(root.findChildren<VelBookmarkActionMenu *>().size(), 20);
    QCOMPARE(root.findChildren<VelBookmarkAction *>().size(), 0);
    // One folder opened: its 5000 entries, nothing of the other 19.
    QMenu *folder = openSubmenu(&menu, QStringLiteral("F7"));
    // 5000 bookmarks, one separator and the four fixed entries of a submenu for an owner with
    // tabs: 5005 actions.
    QCOMPARE(folder->actions().size(), 5000 + 1 + 4);
    int built = 0;
    // Counts the folders whose child menu has content. Only F7 was opened, so it must be the only
    // one.
    for (QAction *action : menu.actions()) {
        if (action->menu())
            built += action->menu()->actions().isEmpty() ? 0 : 1;
    }
    QCOMPARE(built, 1);
}

void TestVelBookmarkMenu::showingTwiceDoesNotRebuild()
{
    RecordingOwner owner;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    const QList<QAction *> first = menu.actions();
    // Read after the first show, which replaces the edit action. A QPointer becomes null when its
    // object is deleted, so a new action at the same address could not pass for the old one.
    QPointer<QAction> edit = root.editBookmarksAction();
    show(&menu);
    root.ensureUpToDate();
    // Compares the action pointers, not the texts, so a rebuild that gave the same labels would
    // fail.
    QCOMPARE(menu.actions(), first);
    QCOMPARE(root.editBookmarksAction(), edit.data());
}

void TestVelBookmarkMenu::dirtyMarksOnlyTheAnnouncedFolder()
{
    RecordingOwner owner;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    QMenu *sub = openSubmenu(&menu, QStringLiteral("Folder A"));
    // These lists are kept to compare pointers later: an unchanged list means the menu was not
    // rebuilt.
    const QList<QAction *> rootActions = menu.actions();
    const QList<QAction *> subActions = sub->actions();

    // Add a bookmark to the folder behind the menu's back, then announce it.
    VelBookmarkGroup folder = m_manager->findByAddress(QStringLiteral("/1")).toGroup();
    // Alters the tree in memory only, so the menu learns nothing of it until the signal below.
    folder.addBookmark(QStringLiteral("A3"), QUrl(QStringLiteral("https://a3/")), QString());
    // The notice is logged at debug level, off unless the rules switch it on.
    QLoggingCategory::setFilterRules(QStringLiteral("vel.bookmarks.debug=true"));
    // The expected message must really arrive, or Qt Test reports a failure. The two spaces come
    // from the text's own trailing one and the one that qDebug() puts between values.
    QTest::ignoreMessage(QtDebugMsg, "VelBookmarkMenu::slotBookmarksChanged groupAddress:  \"/1\"");
    // The address names the folder whose children changed, not the new bookmark.
    emit m_manager->changed(QStringLiteral("/1"), QString());
    // Empty rules switch the debug output off again, so other tests stay quiet.
    QLoggingCategory::setFilterRules(QString());

    root.ensureUpToDate();
    QCOMPARE(menu.actions(), rootActions); // the root stays as it is
    QCOMPARE(sub->actions(), subActions); // marked, not yet rebuilt
    // Only showing the submenu itself rebuilds it; the root being brought up to date was not
    // enough.
    show(sub);
    QVERIFY(sub->actions() != subActions);
    QCOMPARE(entries(sub).mid(0, 4),
             (QStringList { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                            QStringLiteral("-") }));

    // An address no menu shows marks nothing.
    const QList<QAction *> rebuilt = sub->actions();
    // The root of the sample has the positions 0 to 4, so no menu can have this address.
    emit m_manager->changed(QStringLiteral("/7/2"), QString());
    show(&menu);
    show(sub);
    QCOMPARE(menu.actions(), rootActions);
    QCOMPARE(sub->actions(), rebuilt);
}

void TestVelBookmarkMenu::rootAddressMarksTheRoot()
{
    RecordingOwner owner;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    const QList<QAction *> before = menu.actions();
    // Neither saved nor announced, so the new bookmark exists only in the tree that is about to be
    // thrown away.
    m_manager->root().addBookmark(QStringLiteral("New"), QUrl(QStringLiteral("https://n/")),
                                  QString());
    m_manager->notifyCompleteChange(QString()); // reloads the file: the edit is gone again
    show(&menu);
    // The actions are new ones although the content is the same, which shows that the empty
    // address marked the root for a rebuild.
    QVERIFY(menu.actions() != before);
    // Equal sizes show that the unsaved bookmark is not in the menu.
    QCOMPARE(entries(&menu).size(), before.size());
}

void TestVelBookmarkMenu::reusableEntriesKeepTheirIdentity()
{
    RecordingOwner owner;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    // All four are taken before the first show, to see which of them survive the fill.
    QAction *add = root.addBookmarkAction();
    QAction *tabs = root.bookmarkTabsAsFolderAction();
    QAction *folder = root.newBookmarkFolderAction();
    // Kept in a QPointer because this one does not survive: the fill makes a new edit action and
    // gives up the old.
    QPointer<QAction> edit = root.editBookmarksAction();
    QVERIFY(add && tabs && folder && edit);
    show(&menu);
    QCOMPARE(root.addBookmarkAction(), add);
    QCOMPARE(root.bookmarkTabsAsFolderAction(), tabs);
    QCOMPARE(root.newBookmarkFolderAction(), folder);
    QVERIFY(root.editBookmarksAction() != edit.data());
    QVERIFY(menu.actions().contains(root.editBookmarksAction()));
    // The replaced edit entry is out of the menu and goes soon after.
    QVERIFY(!edit || !menu.actions().contains(edit.data()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(edit.isNull());
    // Being a child of the menu, the action is deleted along with it.
    QCOMPARE(add->parent(), &root);
}

void TestVelBookmarkMenu::numberOfOpenTabs()
{
    RecordingOwner owner;
    manager();
    QMenu menu;
    // isDirty() is reachable only from a derived class, hence the probe.
    ProbeMenu root(m_manager, &owner, &menu);
    // The number starts at 2, so an application that never reports its tabs still gets the entry
    // for bookmarking them.
    QCOMPARE(root.numberOfOpenTabs(), 2);
    // The entry needs at least two tabs, so going from 2 to 1 removes it here and in submenus.
    root.setNumberOfOpenTabs(1);
    show(&menu);
    QVERIFY(!root.isDirty());
    QVERIFY(!entry(&menu, QStringLiteral("Bookmark Tabs as Folder...")));
    QMenu *sub = openSubmenu(&menu, QStringLiteral("Folder A"));
    QVERIFY(!entry(sub, QStringLiteral("Bookmark Tabs as Folder...")));

    root.setNumberOfOpenTabs(2);
    // Going from 1 to 2 crosses the threshold, so the menu has to be rebuilt.
    QVERIFY(root.isDirty());
    show(&menu);
    QVERIFY(entry(&menu, QStringLiteral("Bookmark Tabs as Folder...")));
    // Looked up again because the rebuild replaced the folder entries, and the earlier submenu
    // went with them.
    sub = openSubmenu(&menu, QStringLiteral("Folder A"));
    QVERIFY(entry(sub, QStringLiteral("Bookmark Tabs as Folder...")));

    // No crossing of the threshold: the dirty flag stays as it was, both ways.
    root.setNumberOfOpenTabs(3);
    root.setNumberOfOpenTabs(4);
    QVERIFY(!root.isDirty());
    QCOMPARE(root.numberOfOpenTabs(), 4);
    // An empty address is the root, so this marks it dirty for a reason other than tabs.
    emit m_manager->changed(QString(), QString());
    QVERIFY(root.isDirty());
    // From 4 to 5 there is no crossing. A flag that is already set must not be cleared by this, or
    // the notice above would be lost.
    root.setNumberOfOpenTabs(5);
    QVERIFY(root.isDirty());
    // The same number again changes nothing.
    show(&menu);
    root.setNumberOfOpenTabs(5);
    QVERIFY(!root.isDirty());
}

void TestVelBookmarkMenu::addBookmarkAppendsAndSaves_data()
{
    QTest::addColumn<bool>("inSubmenu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("root") << false << "Current page"
                          << QStringList { "B One <https://one.example/>",
                                           "F Folder A",
                                           "  B A1 <https://a1.example/>",
                                           "  B A2 <https://a2.example/>",
                                           "S",
                                           "F Empty",
                                           "B Last <https://last.example/>",
                                           "B Current page <https://example.org/current>" };
    // The page is appended after A2, inside the folder, and not at the end of the root.
    QTest::newRow("submenu acts on its own folder")
        << true << "Current page"
        << QStringList { "B One <https://one.example/>",
                         "F Folder A",
                         "  B A1 <https://a1.example/>",
                         "  B A2 <https://a2.example/>",
                         "  B Current page <https://example.org/current>",
                         "S",
                         "F Empty",
                         "B Last <https://last.example/>" };
    // The title is stored empty, which leaves two spaces after the B. The context menu differs
    // here: its insertion puts the URL in place of a missing title.
    QTest::newRow("empty title, URL given") << false << QString()
                                            << QStringList { "B One <https://one.example/>",
                                                             "F Folder A",
                                                             "  B A1 <https://a1.example/>",
                                                             "  B A2 <https://a2.example/>",
                                                             "S",
                                                             "F Empty",
                                                             "B Last <https://last.example/>",
                                                             "B  <https://example.org/current>" };
}

void TestVelBookmarkMenu::addBookmarkAppendsAndSaves()
{
    QFETCH(bool, inSubmenu);
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    RecordingOwner owner;
    owner.title = title;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    // Created after the menu has been filled, so that it counts only what the triggered entry
    // causes.
    QSignalSpy announced(m_manager, &VelBookmarkManager::bookmarksChanged);
    if (inSubmenu)
        entry(openSubmenu(&menu, QStringLiteral("Folder A")), QStringLiteral("Add Bookmark"))
            ->trigger();
    else
        root.addBookmarkAction()->trigger();
    // Read from the file, so the new bookmark must have been saved by the time trigger() returns.
    QCOMPARE(diskTree(m_path), expected);
    QCOMPARE(announced.size(), 1);
    // The notice names the folder that was added to, which is the empty address for the root.
    QCOMPARE(announced.at(0).at(0).toString(), inSubmenu ? QStringLiteral("/1") : QString());
    // Without the advanced setting a bookmark is added without asking.
    QCOMPARE(owner.dialogs, 0);
}

void TestVelBookmarkMenu::addBookmarkWithNothingToAdd()
{
    RecordingOwner owner;
    // Title and URL are both empty here. An empty title alone still leads to a bookmark, as the
    // rows above show.
    owner.title.clear();
    owner.url = QUrl();
    manager();
    const QByteArray before = VelTest::readFile(m_path);
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    QSignalSpy announced(m_manager, &VelBookmarkManager::bookmarksChanged);
    // Works before the first show, since the constructor already makes this entry.
    root.addBookmarkAction()->trigger();
    QCOMPARE(announced.size(), 0);
    QCOMPARE(VelTest::readFile(m_path), before);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestVelBookmarkMenu::addBookmarkWithTheDialog()
{
    QVERIFY(writeRc("[Bookmarks]\nAdvancedAddBookmarkDialog=true\n"));
    // The preferences are read only on request, so the new file has no effect before this call.
    // cleanup() undoes both steps.
    VelBookmarkPreferences::self()->readSettings();
    RecordingOwner owner;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    QAction *subAdd
        = entry(openSubmenu(&menu, QStringLiteral("Folder A")), QStringLiteral("Add Bookmark"));
    bool shown = false;
    withModalDialog<bool>(
        [&](QWidget *dialog) {
            shown = qobject_cast<VelBookmarkDialog *>(dialog);
            // Accepted as it comes up, with no folder chosen here, so the place where the page
            // lands is the dialog's own suggestion.
            static_cast<QDialog *>(dialog)->accept();
        },
        [&] {
            subAdd->trigger();
            return true;
        });
    QVERIFY(shown);
    QCOMPARE(owner.dialogs, 1);
    // The dialog preselected the submenu's folder.
    QVERIFY(diskTree(m_path).contains(
        QStringLiteral("  B Current page <https://example.org/current>")));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestVelBookmarkMenu::bookmarkTabsAsFolder()
{
    RecordingOwner owner;
    owner.tabList
        = { VelBookmarkOwner::FutureBookmark(QStringLiteral("Tab 1"),
                                             QUrl(QStringLiteral("https://t1/")), QString()),
            VelBookmarkOwner::FutureBookmark(QStringLiteral("Tab 2"),
                                             QUrl(QStringLiteral("https://t2/")), QString()) };
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    QAction *tabs = entry(openSubmenu(&menu, QStringLiteral("Folder A")),
                          QStringLiteral("Bookmark Tabs as Folder..."));
    QVERIFY(tabs);
    withModalDialog<bool>(
        [&](QWidget *dialog) {
            // The first line edit found is taken for the name of the new folder.
            if (auto *name = dialog->findChild<QLineEdit *>())
                name->setText(QStringLiteral("My tabs"));
            static_cast<QDialog *>(dialog)->accept();
        },
        [&] {
            tabs->trigger();
            return true;
        });
    QCOMPARE(owner.dialogs, 1);
    const QStringList tree = diskTree(m_path);
    // Two spaces of indent mean a direct child of Folder A.
    const int at = tree.indexOf(QStringLiteral("  F My tabs"));
    // indexOf() gives -1 when the folder is missing. The whole tree is printed then, to show where
    // it went.
    QVERIFY2(at > 0, qPrintable(tree.join(QLatin1Char('\n'))));
    // The tabs follow directly below at four spaces, one level deeper, in the order of the owner's
    // list.
    QCOMPARE(tree.mid(at + 1, 2),
             (QStringList { QStringLiteral("    B Tab 1 <https://t1/>"),
                            QStringLiteral("    B Tab 2 <https://t2/>") }));

    // Without tabs the slot does nothing.
    owner.tabs = false;
    // The menu is not rebuilt, so the entry is still there. The slot therefore has to ask the
    // owner again when it is triggered and not rely on the entry having been offered.
    tabs->trigger();
    QCOMPARE(owner.dialogs, 1);
}

void TestVelBookmarkMenu::newFolderInTheSubmenusFolder()
{
    RecordingOwner owner;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    QAction *newFolder = entry(openSubmenu(&menu, QStringLiteral("Folder A")),
                               QStringLiteral("New Bookmark Folder..."));
    QVERIFY(newFolder);
    withModalDialog<bool>(
        [&](QWidget *dialog) {
            if (auto *name = dialog->findChild<QLineEdit *>())
                name->setText(QStringLiteral("Made here"));
            static_cast<QDialog *>(dialog)->accept();
        },
        [&] {
            newFolder->trigger();
            return true;
        });
    QCOMPARE(owner.dialogs, 1);
    // The indent is part of the check: a folder made in the root would be listed without it.
    QVERIFY2(diskTree(m_path).contains(QStringLiteral("  F Made here")),
             qPrintable(diskTree(m_path).join(QLatin1Char('\n'))));
}

void TestVelBookmarkMenu::openFolderInTabs()
{
    RecordingOwner owner;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    QMenu *sub = openSubmenu(&menu, QStringLiteral("Folder A"));
    // The submenu hands over its own folder, so nothing has to be selected first.
    entry(sub, QStringLiteral("Open Folder in Tabs"))->trigger();
    QCOMPARE(owner.openedFolders, QStringList { QStringLiteral("Folder A") });
    // A root menu has no such entry.
    QVERIFY(!entry(&menu, QStringLiteral("Open Folder in Tabs")));
}

void TestVelBookmarkMenu::editEntryStartsTheEditor()
{
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, nullptr, &menu);
    QVERIFY(root.editBookmarksAction());
    // Neither an owner nor a show is needed, as the entry is there from the constructor on.
    root.editBookmarksAction()->trigger();
    // The editor is a separate process; the long limit allows for a slow start.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_editor->argumentsFile()), 20000);
    // Waits again, as the file can exist before it has content. The path is encoded the way file
    // names are, because the arguments are compared as bytes.
    QTRY_VERIFY(VelTest::readFile(m_editor->argumentsFile()).contains(QFile::encodeName(m_path)));
}

void TestVelBookmarkMenu::contextMenuOnEntries()
{
    RecordingOwner owner;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    // Set by the constructor. Only with this policy does QMenu report a right click through
    // customContextMenuRequested().
    QCOMPARE(menu.contextMenuPolicy(), Qt::CustomContextMenu);
    // Shown for real, because actionGeometry() needs a menu that has been laid out.
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    auto popupAt = [&](const QString &text) -> VelBookmarkContextMenu * {
        QAction *action = entry(&menu, text);
        if (!action)
            return nullptr;
        // The position is in the coordinates of the menu, and the slot has to work out from it
        // which entry was meant.
        emit menu.customContextMenuRequested(menu.actionGeometry(action).center());
        // The context menu has no parent and cannot be found as a child, so all top-level widgets
        // are searched.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *context = qobject_cast<VelBookmarkContextMenu *>(widget);
            // Being visible is required so that one already closed and waiting for its deletion is
            // not returned.
            if (context && context->isVisible())
                return context;
        }
        return nullptr;
    };

    QPointer<VelBookmarkContextMenu> context = popupAt(QStringLiteral("One"));
    QVERIFY(context);
    // As no parent owns the context menu, it has to delete itself when it closes.
    QVERIFY(context->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!context->parentWidget());
    QCOMPARE(entries(context),
             (QStringList { QStringLiteral("Add Bookmark Here"),
                            QStringLiteral("Copy Link Address"), QStringLiteral("Properties"),
                            QStringLiteral("-"), QStringLiteral("Delete Bookmark") }));
    // Closing starts the deletion; the next line runs the event loop until the QPointer has become
    // null.
    context->close();
    QTRY_VERIFY(context.isNull());

    context = popupAt(QStringLiteral("Folder A"));
    QVERIFY(context);
    QCOMPARE(entries(context).value(0), QStringLiteral("Open Folder in Tabs"));
    context->close();
    QTRY_VERIFY(context.isNull());

    // Fixed entries and separators have none.
    QVERIFY(!popupAt(QStringLiteral("Add Bookmark")));
    QVERIFY(!popupAt(QStringLiteral("Edit Bookmarks...")));
    menu.hide();
}

void TestVelBookmarkMenu::contextMenusSwitchedOff()
{
    // Comes before the menu is built, because the policy is chosen when a menu is constructed.
    QVERIFY(writeRc("[Bookmarks]\nContextMenuActions=false\n"));
    VelBookmarkPreferences::self()->readSettings();
    RecordingOwner owner;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    QCOMPARE(menu.contextMenuPolicy(), Qt::DefaultContextMenu);
    QCOMPARE(openSubmenu(&menu, QStringLiteral("Folder A"))->contextMenuPolicy(),
             Qt::DefaultContextMenu);
}

void TestVelBookmarkMenu::noContextMenuForAReplacedTree()
{
    RecordingOwner owner;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Reloaded, not yet rebuilt: the entries still hold the old tree.
    m_manager->notifyCompleteChange(QString());
    // The entry still has its place in the menu, but its bookmark belongs to a tree the manager
    // has dropped. A context menu for it would act on the wrong tree, so none may open.
    emit menu.customContextMenuRequested(
        menu.actionGeometry(entry(&menu, QStringLiteral("One"))).center());
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<VelBookmarkContextMenu *>(widget));
    menu.hide();
}

void TestVelBookmarkMenu::collectionReplacedUnderAnOpenMenu()
{
    RecordingOwner owner;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    // Opened so that a filled child menu, with bookmarks of the old tree, exists when the
    // collection is replaced.
    openSubmenu(&menu, QStringLiteral("Folder A"));
    // Written past the manager, as another program would do it. The call below makes the manager
    // load the file again.
    QVERIFY(VelTest::writeFile(m_path,
                               "<xbel><bookmark href=\"https://only/\"><title>Only</title>"
                               "</bookmark></xbel>"));
    m_manager->notifyCompleteChange(QString());
    show(&menu);
    // mid(4) skips the four fixed entries. The rest must be the new content alone.
    QCOMPARE(entries(&menu).mid(4), (QStringList { QStringLiteral("-"), QStringLiteral("Only") }));
}

void TestVelBookmarkMenu::folderDeletedUnderAnOpenSubmenu()
{
    RecordingOwner owner;
    manager();
    QMenu menu;
    VelBookmarkMenu root(m_manager, &owner, &menu);
    show(&menu);
    // Empty has the address "/3" in the sample, and its menu goes on using that address.
    QMenu *empty = openSubmenu(&menu, QStringLiteral("Empty"));
    // Everything after the first bookmark goes; "/3" resolves to nothing now.
    VelBookmarkGroup top = m_manager->root();
    // Deletes the second child until only the first is left. Of the five children in the sample,
    // four go and One remains.
    while (!top.next(top.first()).isNull())
        top.deleteBookmark(top.next(top.first()));
    m_manager->emitChanged(top);
    // The notice marks the open submenu for a rebuild, although its folder is gone.
    emit m_manager->changed(QStringLiteral("/3"), QString());
    // The rebuild looks "/3" up, finds nothing and warns. The test also fails if this warning does
    // not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("couldn't find item")));
    // The root is not shown in between, so the submenu has to cope with the missing folder by
    // itself.
    show(empty);
    // Only the fixed entries.
    QCOMPARE(entries(empty),
             (QStringList { QStringLiteral("Open Folder in Tabs"), QStringLiteral("Add Bookmark"),
                            QStringLiteral("Bookmark Tabs as Folder..."),
                            QStringLiteral("New Bookmark Folder...") }));
}

void TestVelBookmarkMenu::destroyingTheTree()
{
    RecordingOwner owner;
    QByteArray xml = "<xbel>";
    // Five folders, each with five pairs of bookmark and separator and one inner folder, so that
    // nested menus and several kinds of action are part of the tree.
    for (int i = 0; i < 5; ++i) {
        xml += "<folder><title>F" + QByteArray::number(i) + "</title>";
        for (int j = 0; j < 5; ++j)
            xml += "<bookmark href=\"https://x/" + QByteArray::number(j) + "\"><title>B"
                + QByteArray::number(j) + "</title></bookmark><separator/>";
        xml += "<folder><title>Inner</title><bookmark href=\"https://in/\"><title>In</title>"
               "</bookmark></folder></folder>";
    }
    xml += "</xbel>";
    manager(xml);
    QMenu menu;
    auto *root = new VelBookmarkMenu(m_manager, &owner, &menu);
    // Each QPointer becomes null when its object is deleted, which is how anything left behind is
    // found.
    QList<QPointer<QObject>> made;
    // Open everything, rebuild everything a few times, then delete the root.
    for (int round = 0; round < 3; ++round) {
        // Marks the root dirty, so each round builds the folders anew and gives up those of the
        // round before.
        emit m_manager->changed(QString(), QString());
        show(&menu);
        for (int i = 0; i < 5; ++i) {
            QMenu *folder = openSubmenu(&menu, QStringLiteral("F%1").arg(i));
            QVERIFY(folder);
            QMenu *inner = openSubmenu(folder, QStringLiteral("Inner"));
            QVERIFY(inner);
            // Gathered in every round, so objects that were replaced along the way are checked
            // too, not just the final ones.
            for (QAction *action : folder->actions() + inner->actions())
                made << action;
            made << folder << inner;
        }
    }
    // The menu objects behind the submenus are children of the root and have to go with it.
    for (VelBookmarkMenu *child : root->findChildren<VelBookmarkMenu *>())
        made << child;
    // Kept for their addresses only. After the deletion they are compared but not dereferenced.
    const QList<QAction *> fixed { root->addBookmarkAction(), root->newBookmarkFolderAction() };
    delete root;
    // Objects given up in the rebuilds may still wait for their deferred deletion, so it is
    // carried out before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QObject> &object : made)
        QVERIFY(object.isNull());
    // The application's menu stays, empty of the menu's entries.
    QVERIFY(menu.actions().isEmpty() || !menu.actions().contains(fixed.at(0)));
    QVERIFY(!menu.actions().contains(fixed.value(0)));
}

void TestVelBookmarkMenu::parentMenuDeletedFirst()
{
    RecordingOwner owner;
    manager();
    // On the heap without a parent, so the test can delete it while the bookmark menu still
    // exists.
    auto *menu = new QMenu;
    auto *root = new VelBookmarkMenu(m_manager, &owner, menu);
    show(menu);
    openSubmenu(menu, QStringLiteral("Folder A"));
    // The entries and the submenu of Folder A were shown in this menu, so the root has to notice
    // that its target is gone.
    delete menu;
    // A notice and a rebuild after the QMenu is gone touch nothing of it.
    emit m_manager->changed(QString(), QString());
    // The notice has marked the root dirty, so this would normally fill the QMenu again. It must
    // see that there is none.
    root->ensureUpToDate();
    delete root;
}

QTEST_MAIN(TestVelBookmarkMenu)
#include "tst_velbookmarkmenu.moc"
