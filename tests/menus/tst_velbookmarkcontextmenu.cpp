/*
 * Tests the context menu of one bookmark or folder against a small sample collection written to a
 * temporary file. init() gives a test its own file and manager, at() finds the bookmark the menu
 * is for, and emitting aboutToShow() by hand fills the menu without a window; slots that need no
 * entries are called directly. Results are read from outside the menu: the file on disk, the
 * manager's signal, the clipboard or what the owner recorded. Boxes and dialogs are modal, so
 * those tests hand withModalDialog() one function that answers the dialog and one that brings it
 * up.
 */
#include <VelBookmark>
#include <VelBookmarkContextMenu>
#include <VelBookmarkDialog>
#include <VelBookmarkGroup>
#include <VelBookmarkManager>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "icontheme.h"
#include "menutest.h"
#include "modaldialog.h"

using namespace MenuTest;

// Qt Test runs the private slots as tests, with init() and cleanup() around every data row. A slot
// whose name ends in _data fills the table for the slot it is named after, so the two must be
// renamed together.
class TestVelBookmarkContextMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void entries_data();
    void entries();
    void entriesComeWithTheFirstShow();
    void insertPlacesThePage_data();
    void insertPlacesThePage();
    void insertRefusesAnEmptyUrl();
    void insertWithoutOwner();
    void removeAsks_data();
    void removeAsks();
    void copyLocation();
    void copyLocationOfAFolder();
    void properties_data();
    void properties();
    void editAtAddress();
    void openFolderInTabs();

private:
    // Looks the address up anew on each call, in the tree the manager holds at that moment. An
    // address is a path of child positions counted from zero, separators included: in the sample
    // "/4" is Last and "/1/1" is A2.
    VelBookmark at(const QString &address) { return m_manager->findByAddress(address); }
    // Removes the directory and the bookmark file in it when reset.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // Owned here and deleted in cleanup().
    VelBookmarkManager *m_manager = nullptr;
    // Made once and kept for the whole run, because entries() compares icon names and
    // QIcon::name() has one to give only for theme icons.
    std::unique_ptr<VelTest::IconTheme> m_theme;
};

void TestVelBookmarkContextMenu::initTestCase()
{
    // insertRefusesAnEmptyUrl() expects this name as the title of the message box.
    QCoreApplication::setApplicationName(QStringLiteral("ContextTest"));
    m_theme.reset(new VelTest::IconTheme(VelTest::IconTheme::libraryIcons()));
}

void TestVelBookmarkContextMenu::init()
{
    m_dir.reset(new QTemporaryDir);
    m_path = m_dir->filePath(QStringLiteral("bookmarks.xml"));
    // The file is written before the manager for it is asked for, so the tree starts out as the
    // sample. A failure here keeps the test function from running.
    QVERIFY(VelTest::writeFile(m_path, sampleCollection()));
    m_manager = VelBookmarkManager::managerForFile(m_path, QString());
    // A box about a failed save would be modal and block the run, as nobody is there to close it.
    m_manager->setAutoErrorHandlingEnabled(false, nullptr);
}

void TestVelBookmarkContextMenu::cleanup()
{
    // The manager goes before the directory, so it does not outlive the file it works on. Clearing
    // the pointer keeps a later cleanup() from deleting the same manager twice.
    delete m_manager;
    m_manager = nullptr;
    m_dir.reset();
}

// Expected labels run from top to bottom, with "-" for a separator. The icons column runs parallel
// to them, so a row has to cut both lists in the same places.
void TestVelBookmarkContextMenu::entries_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("ownerKind"); // 0 none, 1 tabs and adding, 2 no adding, 3 no tabs
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("icons");

    const QStringList bookmark { "Add Bookmark Here", "Copy Link Address", "Properties", "-",
                                 "Delete Bookmark" };
    // Entries without an icon, and the separator, are listed with an empty name.
    const QStringList bookmarkIcons { "bookmark-new", "", "", "", "edit-delete" };
    QTest::newRow("bookmark, owner") << "/0" << 1 << bookmark << bookmarkIcons;
    // mid(1) drops "Add Bookmark Here". An owner that refuses adding and no owner at all give the
    // same menu for a bookmark.
    QTest::newRow("bookmark, owner without adding")
        << "/0" << 2 << QStringList(bookmark.mid(1)) << QStringList(bookmarkIcons.mid(1));
    QTest::newRow("bookmark, no owner")
        << "/0" << 0 << QStringList(bookmark.mid(1)) << QStringList(bookmarkIcons.mid(1));
    const QStringList folder { "Open Folder in Tabs",
                               "Add Bookmark Here",
                               "Open Folder in Bookmark Editor",
                               "Properties",
                               "-",
                               "Delete Folder" };
    const QStringList folderIcons { "tab-new", "bookmark-new", "", "", "", "edit-delete" };
    QTest::newRow("folder, owner with tabs") << "/1" << 1 << folder << folderIcons;
    QTest::newRow("folder, owner without tabs")
        << "/1" << 3 << QStringList(folder.mid(1)) << QStringList(folderIcons.mid(1));
    // Joining element 0 to mid(2) leaves out index 1, "Add Bookmark Here", so five of the six
    // entries remain.
    QTest::newRow("folder, owner without adding")
        << "/1" << 2 << (QStringList { folder.at(0) } + QStringList(folder.mid(2)))
        << (QStringList { folderIcons.at(0) } + QStringList(folderIcons.mid(2)));
    // mid(2) drops the first two entries, the ones that need an owner to act on them.
    QTest::newRow("folder, no owner")
        << "/1" << 0 << QStringList(folder.mid(2)) << QStringList(folderIcons.mid(2));
}

void TestVelBookmarkContextMenu::entries()
{
    QFETCH(QString, address);
    QFETCH(int, ownerKind);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, icons);
    RecordingOwner owner;
    // Kind 1 leaves both flags on, kind 2 clears adding and kind 3 clears tabs. With kind 0 the
    // menu gets a null owner and the flags have no effect.
    owner.offerAdd = ownerKind != 2;
    owner.tabs = ownerKind != 3;
    VelBookmarkContextMenu menu(at(address), m_manager, ownerKind ? &owner : nullptr);
    // Fills the menu as a popup would; until then it has no entries.
    emit menu.aboutToShow();
    // The namespace is spelled out because inside this class the plain name finds the test slot
    // entries(), which hides the helper.
    QCOMPARE(MenuTest::entries(&menu), expected);
    // The comparison above returns on a mismatch, so the menu has as many actions as expected
    // lists, and at(i) stays in range for the equally long icon list.
    for (int i = 0; i < icons.size(); ++i) {
        QAction *action = menu.actions().at(i);
        QCOMPARE(action->icon().name(), icons.at(i));
        QCOMPARE(action->shortcut(), QKeySequence());
    }
}

void TestVelBookmarkContextMenu::entriesComeWithTheFirstShow()
{
    RecordingOwner owner;
    QWidget parent;
    // The parent widget owns the menu. It is declared after the owner and so destroyed before it,
    // which means the menu is gone before the owner it points to.
    auto *menu = new VelBookmarkContextMenu(at(QStringLiteral("/0")), m_manager, &owner, &parent);
    QCOMPARE(menu->parentWidget(), &parent);
    QVERIFY(menu->actions().isEmpty());
    // The accessors have to answer before the menu is filled.
    QCOMPARE(menu->bookmark(), at(QStringLiteral("/0")));
    QCOMPARE(menu->manager(), m_manager);
    QCOMPARE(menu->owner(), static_cast<VelBookmarkOwner *>(&owner));
    // A real popup, to show that the entries also come without the signal being emitted by hand.
    menu->popup(QPoint(5, 5));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // A bookmark with a willing owner gets four actions and one separator.
    QCOMPARE(menu->actions().size(), 5);
    menu->hide();
}

// Expected is the whole file as diskTree() lists it: B for a bookmark, F for a folder, S for a
// separator, with two spaces of indent per level.
void TestVelBookmarkContextMenu::insertPlacesThePage_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("expected");
    // The line for the page the owner reports. Rows that insert into a folder put two spaces in
    // front of it.
    const QString page = QStringLiteral("B Current page <https://example.org/current>");
    QTest::newRow("first bookmark: new top of the folder")
        << "/0"
        << "Current page"
        << QStringList { page,
                         "B One <https://one.example/>",
                         "F Folder A",
                         "  B A1 <https://a1.example/>",
                         "  B A2 <https://a2.example/>",
                         "S",
                         "F Empty",
                         "B Last <https://last.example/>" };
    // The page takes position 4 and pushes Last to position 5.
    QTest::newRow("last bookmark: just above it")
        << "/4"
        << "Current page"
        << QStringList { "B One <https://one.example/>",
                         "F Folder A",
                         "  B A1 <https://a1.example/>",
                         "  B A2 <https://a2.example/>",
                         "S",
                         "F Empty",
                         page,
                         "B Last <https://last.example/>" };
    QTest::newRow("bookmark in a folder") << "/1/1"
                                          << "Current page"
                                          << QStringList { "B One <https://one.example/>",
                                                           "F Folder A",
                                                           "  B A1 <https://a1.example/>",
                                                           "  " + page,
                                                           "  B A2 <https://a2.example/>",
                                                           "S",
                                                           "F Empty",
                                                           "B Last <https://last.example/>" };
    // For a folder the page goes inside, after A2, and not next to the folder.
    QTest::newRow("folder: at its end") << "/1"
                                        << "Current page"
                                        << QStringList { "B One <https://one.example/>",
                                                         "F Folder A",
                                                         "  B A1 <https://a1.example/>",
                                                         "  B A2 <https://a2.example/>",
                                                         "  " + page,
                                                         "S",
                                                         "F Empty",
                                                         "B Last <https://last.example/>" };
    // Also covers a folder without children. The title in the file is the URL itself.
    QTest::newRow("empty title: the URL's display form")
        << "/3" << QString()
        << QStringList { "B One <https://one.example/>",
                         "F Folder A",
                         "  B A1 <https://a1.example/>",
                         "  B A2 <https://a2.example/>",
                         "S",
                         "F Empty",
                         "  B https://example.org/current <https://example.org/current>",
                         "B Last <https://last.example/>" };
}

void TestVelBookmarkContextMenu::insertPlacesThePage()
{
    QFETCH(QString, address);
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    RecordingOwner owner;
    owner.title = title;
    VelBookmarkContextMenu menu(at(address), m_manager, &owner);
    QSignalSpy announced(m_manager, &VelBookmarkManager::bookmarksChanged);
    emit menu.aboutToShow();
    entry(&menu, QStringLiteral("Add Bookmark Here"))->trigger();
    QCOMPARE(diskTree(m_path), expected);
    // One insertion must lead to a single notice, not one for the change and another for the save.
    QCOMPARE(announced.size(), 1);
    // The notice names the folder whose children changed: "/1" for both "/1" and "/1/1". This
    // lookup runs after the insertion, when the new page itself sits at "/0", "/4" or "/1/1"; it
    // is no folder either, so the parent is still chosen.
    const QString folder = at(address).isGroup() ? address : VelBookmark::parentAddress(address);
    QCOMPARE(announced.at(0).at(0).toString(), folder);
}

void TestVelBookmarkContextMenu::insertRefusesAnEmptyUrl()
{
    RecordingOwner owner;
    owner.url = QUrl();
    // Kept as raw bytes, so that even a save that only changed the formatting would show.
    const QByteArray before = VelTest::readFile(m_path);
    VelBookmarkContextMenu menu(at(QStringLiteral("/0")), m_manager, &owner);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    withModalDialog<bool>(
        [&](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            // On failure this returns from the lambda only. The variables outside then keep their
            // initial values.
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            // slotInsert() is blocked while the box is open; this click lets it return.
            box->button(QMessageBox::Ok)->click();
        },
        [&] {
            // Called directly, so the menu is never filled in this test.
            menu.slotInsert();
            return true;
        });
    QCOMPARE(title, QStringLiteral("ContextTest"));
    QCOMPARE(text, QStringLiteral("Cannot add bookmark with empty URL."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(VelTest::readFile(m_path), before);
}

void TestVelBookmarkContextMenu::insertWithoutOwner()
{
    const QByteArray before = VelTest::readFile(m_path);
    VelBookmarkContextMenu menu(at(QStringLiteral("/0")), m_manager, nullptr);
    // Without an owner there is no page to ask for, so the slot has to return without a box and
    // without saving.
    menu.slotInsert();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(VelTest::readFile(m_path), before);
}

void TestVelBookmarkContextMenu::removeAsks_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // The full sample tree, one element per line of diskTree(). The rows pick what is left by
    // index.
    const QStringList all {
        "B One <https://one.example/>",  "F Folder A", "  B A1 <https://a1.example/>",
        "  B A2 <https://a2.example/>",  "S",          "F Empty",
        "B Last <https://last.example/>"
    };
    // Indexes 1 to 3 are missing: the folder goes together with A1 and A2.
    QTest::newRow("folder, yes") << "/1" << true << "Bookmark Folder Deletion"
                                 << "Are you sure you wish to remove the bookmark folder\n"
                                    "\"Folder A\"?"
                                 << QStringList { all.at(0), all.at(4), all.at(5), all.at(6) };
    QTest::newRow("folder, cancel")
        << "/1" << false << "Bookmark Folder Deletion"
        << "Are you sure you wish to remove the bookmark folder\n\"Folder A\"?" << all;
    // Only index 2, A1, is missing; its folder stays.
    QTest::newRow("bookmark, yes")
        << "/1/0" << true << "Bookmark Deletion"
        << "Are you sure you wish to remove the bookmark\n\"A1\"?"
        << QStringList { all.at(0), all.at(1), all.at(3), all.at(4), all.at(5), all.at(6) };
    QTest::newRow("bookmark, cancel")
        << "/4" << false << "Bookmark Deletion"
        << "Are you sure you wish to remove the bookmark\n\"Last\"?" << all;
}

void TestVelBookmarkContextMenu::removeAsks()
{
    QFETCH(QString, address);
    QFETCH(bool, yes);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const QByteArray before = VelTest::readFile(m_path);
    // Deleting needs no owner, since it concerns the collection alone.
    VelBookmarkContextMenu menu(at(address), m_manager, nullptr);
    emit menu.aboutToShow();
    // Taken by position because the label differs: "Delete Bookmark" for a bookmark and "Delete
    // Folder" for a folder.
    QAction *remove = menu.actions().last();
    QString seenTitle, seenText;
    QMessageBox::StandardButtons buttons;
    bool noDefault = false;
    withModalDialog<bool>(
        [&](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            seenTitle = box->windowTitle();
            seenText = box->text();
            buttons = box->standardButtons();
            // Two demands in one flag: the box is a warning, and no button was made the default,
            // so the user has to choose.
            noDefault = box->icon() == QMessageBox::Warning && !box->defaultButton();
            box->button(yes ? QMessageBox::Yes : QMessageBox::Cancel)->click();
        },
        [&] {
            remove->trigger();
            return true;
        });
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenText, text);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::Cancel);
    QVERIFY(noDefault);
    QCOMPARE(diskTree(m_path), expected);
    // After a cancel the file must be the same byte for byte, not just hold the same tree.
    if (!yes)
        QCOMPARE(VelTest::readFile(m_path), before);
}

void TestVelBookmarkContextMenu::copyLocation()
{
    VelBookmarkContextMenu menu(at(QStringLiteral("/1/1")), m_manager, nullptr);
    emit menu.aboutToShow();
    entry(&menu, QStringLiteral("Copy Link Address"))->trigger();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    QVERIFY(data);
    // The clipboard must offer both the library's own bookmark format and a plain URL list for
    // other programs.
    QVERIFY(VelBookmark::List::canDecode(data));
    QCOMPARE(data->urls(), QList<QUrl> { QUrl(QStringLiteral("https://a2.example/")) });
    // Declared before the list and so destroyed after it, because the bookmarks are decoded with
    // this document.
    QDomDocument doc;
    const VelBookmark::List list = VelBookmark::List::fromMimeData(data, doc);
    QCOMPARE(list.size(), 1);
    // The title shows that the whole bookmark was copied, as the URL list carries no text.
    QCOMPARE(list.at(0).fullText(), QStringLiteral("A2"));
    // The selection, where the platform has one, is checked in the X11 test.
}

void TestVelBookmarkContextMenu::copyLocationOfAFolder()
{
    // setMimeData() hands the marker to the clipboard, so it is not deleted here.
    auto *marker = new QMimeData;
    marker->setText(QStringLiteral("untouched"));
    QGuiApplication::clipboard()->setMimeData(marker);
    VelBookmarkContextMenu menu(at(QStringLiteral("/1")), m_manager, nullptr);
    // A folder's menu has no "Copy Link Address" entry, so only a direct call reaches the slot.
    // The marker text survives if the slot leaves the clipboard alone.
    menu.slotCopyLocation();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
}

void TestVelBookmarkContextMenu::properties_data()
{
    QTest::addColumn<bool>("withOwner");
    QTest::newRow("owner's dialog") << true;
    QTest::newRow("no owner: a plain dialog") << false;
}

void TestVelBookmarkContextMenu::properties()
{
    QFETCH(bool, withOwner);
    RecordingOwner owner;
    VelBookmarkContextMenu menu(at(QStringLiteral("/0")), m_manager, withOwner ? &owner : nullptr);
    emit menu.aboutToShow();
    QAction *properties = entry(&menu, QStringLiteral("Properties"));
    bool sawDialog = false;
    withModalDialog<bool>(
        [&](QWidget *dialog) {
            // The cast gives null for another kind of dialog, which turns into false.
            sawDialog = qobject_cast<VelBookmarkDialog *>(dialog);
            const QList<QLineEdit *> fields = dialog->findChildren<QLineEdit *>();
            for (QLineEdit *field : fields) {
                // The title field is found by its present content, so this depends on "/0" being
                // called One in the sample.
                if (field->text() == QLatin1String("One"))
                    field->setText(QStringLiteral("Renamed"));
            }
            static_cast<QDialog *>(dialog)->accept();
        },
        [&] {
            properties->trigger();
            return true;
        });
    QVERIFY(sawDialog);
    // With an owner the dialog has to come from it, exactly once; without one the menu makes its
    // own.
    QCOMPARE(owner.dialogs, withOwner ? 1 : 0);
    QCOMPARE(diskTree(m_path).value(0), QStringLiteral("B Renamed <https://one.example/>"));
    QVERIFY(!QApplication::activeModalWidget());
    // The dialog was deleted after its one operation.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // deleteLater() only takes effect when its DeferredDelete event is handled, so the events were
    // flushed before this search.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<VelBookmarkDialog *>(widget));
}

void TestVelBookmarkContextMenu::editAtAddress()
{
    // Has to exist before the menus are filled and stay alive until the arguments have been read.
    EditorOnPath editor(true);
    VelBookmarkContextMenu menu(at(QStringLiteral("/1/1")), m_manager, nullptr);
    emit menu.aboutToShow();
    // Even with an editor on the path, a bookmark that is no folder does not get this entry.
    QVERIFY(!entry(&menu, QStringLiteral("Open Folder in Bookmark Editor")));
    VelBookmarkContextMenu folderMenu(at(QStringLiteral("/1")), m_manager, nullptr);
    emit folderMenu.aboutToShow();
    entry(&folderMenu, QStringLiteral("Open Folder in Bookmark Editor"))->trigger();
    // The editor runs as a process of its own, so its file turns up some time after trigger() has
    // returned.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(editor.argumentsFile()), 20000);
    // The file can exist before anything is written to it, hence a second wait for the content.
    // The line break keeps an address such as "/1/1" from matching by its beginning.
    QTRY_VERIFY(VelTest::readFile(editor.argumentsFile()).contains("/1\n"));
}

void TestVelBookmarkContextMenu::openFolderInTabs()
{
    RecordingOwner owner;
    VelBookmarkContextMenu menu(at(QStringLiteral("/1")), m_manager, &owner);
    emit menu.aboutToShow();
    entry(&menu, QStringLiteral("Open Folder in Tabs"))->trigger();
    // The folder is handed over once as a whole, not bookmark by bookmark.
    QCOMPARE(owner.openedFolders, QStringList { QStringLiteral("Folder A") });
    VelBookmarkContextMenu orphan(at(QStringLiteral("/1")), m_manager, nullptr);
    orphan.slotOpenFolderInTabs(); // nothing to hand it to, and no crash
}

QTEST_MAIN(TestVelBookmarkContextMenu)
#include "tst_velbookmarkcontextmenu.moc"
