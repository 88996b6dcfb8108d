/*
 * Checks the menus that TavrinBookmarkMenu builds from a bookmark collection, and the context menu
 * on their entries, against real files on disk. Before a test runs, the fixture clears the
 * settings, writes the sample collection to the user's bookmark path and tells the shared manager
 * to load it. Most tests then write settings if they need them, construct a root menu or a context
 * menu, emit aboutToShow() to have it filled, and compare the entry texts in order. Settings have
 * to be written before that signal, because the entries are built in response to it. A recording
 * owner stands in for the browser and collects what the entries ask it to open.
 */
#include <TavrinBookmarkContextMenu>
#include <TavrinBookmarkMenu>
#include <VelActionCollection>
#include <VelBookmarkAction>
#include <VelBookmarkActionMenu>
#include <VelBookmarkManager>
#include <VelImportedBookmarkActionMenu>
#include <VelImportedBookmarkMenu>

#include "velbookmarkpreferences_p.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "icontheme.h"
#include "menutest.h"

using namespace MenuTest;

namespace {

// Filling hangs on the aboutToShow() signal, so emitting it by hand builds the entries without
// opening a window.
void show(QMenu *menu)
{
    emit menu->aboutToShow();
}

// Returns null when the entry is missing or has no submenu. Otherwise the submenu is filled
// through its own aboutToShow(), as in show(), so the caller can read its entries straight away.
QMenu *openSubmenu(QMenu *menu, const QString &text)
{
    QAction *action = entry(menu, text);
    if (!action || !action->menu())
        return nullptr;
    emit action->menu()->aboutToShow();
    return action->menu();
}

// One link at the top level and one inside a folder, so a test can tell a nested import from a
// flat one: the expected entries are "NS One" and "NS Folder", then "NS Two" inside the folder.
const QByteArray netscapeFile = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n"
                                "<DL><p>\n"
                                "    <DT><A HREF=\"https://ns1.example/\">NS One</A>\n"
                                "    <DT><H3>NS Folder</H3>\n"
                                "    <DL><p>\n"
                                "        <DT><A HREF=\"https://ns2.example/\">NS Two</A>\n"
                                "    </DL><p>\n"
                                "</DL><p>\n";

// A header and a single #URL record, which has to give exactly one entry, "Opera One".
const QByteArray operaFile = "Opera Hotlist version 2.0\n\n"
                             "#URL\n\tNAME=Opera One\n\tURL=https://op1.example/\n\n";

} // namespace

// The fixture keeps one manager for the user's collection across all tests, while the temporary
// directory is new for each of them. Tests therefore share the manager's state, and init() has to
// bring it back to the sample.
class TestTavrinBookmarkMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, but init() and cleanup() around every test function and around
    // every data row, so each row of contextMenuEntries() starts from fresh files too.
    void initTestCase();
    void init();
    void cleanup();

    void noDynamicMenus();
    void dynamicMenusFromTheSettings();
    void dynamicMenusRebuiltWithTheRoot();
    void dynamicMenusOnlyForTheUsersCollection();
    void malformedSettings();
    void setDynamicBookmarks();
    void everyEntryRegistered();
    void submenusAreTavrinMenus();
    void contextMenuEntries_data();
    void contextMenuEntries();
    void toggleShowInToolbar();
    void openInNewTabAndWindow();

private:
    QString writeForeign(const QString &name, const QByteArray &content);
    TavrinBookmarkContextMenu *popupFor(QMenu *menu, const QString &text);
    std::unique_ptr<QTemporaryDir> m_dir;
    // Obtained from userBookmarksManager() and not deleted here, unlike the manager that
    // dynamicMenusOnlyForTheUsersCollection() gets for its own file.
    VelBookmarkManager *m_user = nullptr;
    // The file behind m_user. init() overwrites it, and toggleShowInToolbar() reads it back to see
    // what was really saved.
    QString m_userPath;
    std::unique_ptr<EditorOnPath> m_editor;
    std::unique_ptr<VelTest::IconTheme> m_theme;
};

void TestTavrinBookmarkMenu::initTestCase()
{
    // Several tests compare QIcon::name(), which gives a useful answer only for icons that the
    // current theme can supply, so the theme has to be in place before the first menu is built.
    m_theme.reset(new VelTest::IconTheme(VelTest::IconTheme::libraryIcons()));
    m_editor.reset(new EditorOnPath(false));
}

void TestTavrinBookmarkMenu::init()
{
    // The file goes first and the settings are read again after it. In the other order the shared
    // preferences object would load what the previous test wrote, such as FilteredToolbar=true.
    removeRc();
    VelBookmarkPreferences::self()->readSettings();
    m_dir.reset(new QTemporaryDir);
    m_user = VelBookmarkManager::userBookmarksManager();
    m_user->setAutoErrorHandlingEnabled(false, nullptr);
    m_userPath = m_user->path();
    QVERIFY(VelTest::writeFile(m_userPath, sampleCollection()));
    // The file was replaced without the manager's part, so it has to be told to load it. Otherwise
    // it could still hold the tree that an earlier test changed, and addresses such as "/0" would
    // lead into old data.
    m_user->notifyCompleteChange(QString());
}

// Settings may name files inside m_dir, so both are dropped together and no later test finds a
// dynamic menu that points to a deleted file.
void TestTavrinBookmarkMenu::cleanup()
{
    removeRc();
    m_dir.reset();
}

// Puts the file in the test's temporary directory and returns its full path for use as a Location.
// A second call with the same name replaces the content under the same path, which
// dynamicMenusRebuiltWithTheRoot() relies on.
QString TestTavrinBookmarkMenu::writeForeign(const QString &name, const QByteArray &content)
{
    const QString path = m_dir->filePath(name);
    VelTest::writeFile(path, content);
    return path;
}

// Opens the context menu of one entry the way a right click would, and returns it, or null if the
// entry is missing, the menu is not exposed in time or no context menu appears. The menu really
// has to be on screen here, so the caller must close the context menu and hide the menu
// afterwards.
TavrinBookmarkContextMenu *TestTavrinBookmarkMenu::popupFor(QMenu *menu, const QString &text)
{
    QAction *action = entry(menu, text);
    if (!action)
        return nullptr;
    // popup() returns at once, where exec() would block until the menu is closed.
    menu->popup(QPoint(0, 0));
    if (!QTest::qWaitForWindowExposed(menu))
        return nullptr;
    // The signal carries a position in the menu's own coordinates, which is also what
    // actionGeometry() returns, so no mapping to the screen is needed. The centre lies well inside
    // the entry.
    emit menu->customContextMenuRequested(menu->actionGeometry(action).center());
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *context = qobject_cast<TavrinBookmarkContextMenu *>(widget);
        // The signal hands back no pointer, so the context menu is looked up among the top-level
        // widgets. Checking visibility passes over one that is closed but not yet deleted.
        if (context && context->isVisible())
            return context;
    }
    return nullptr;
}

// The baseline for the other tests: with no settings file there are three fixed entries, one
// separator, and then the collection itself. The second "-" is a separator stored in the sample.
void TestTavrinBookmarkMenu::noDynamicMenus()
{
    RecordingOwner owner;
    VelActionCollection collection(nullptr);
    QMenu menu;
    // Declared last and so destroyed first, while the owner, the menu and the action collection it
    // was given still exist. The other tests keep the same order.
    TavrinBookmarkMenu root(m_user, &owner, &menu, &collection);
    show(&menu);
    QCOMPARE(entries(&menu),
             (QStringList { "Add Bookmark", "Bookmark Tabs as Folder...", "New Bookmark Folder...",
                            "-", "One", "Folder A", "-", "Empty", "Last" }));
    QVERIFY(TavrinBookmarkMenu::dynamicBookmarksList().isEmpty());
}

// Five ids are listed but two menus appear: "hidden" has Show=false, "missing" names a file that
// does not exist, and "nogroup" has no section of its own. The remaining two keep their order from
// the list.
void TestTavrinBookmarkMenu::dynamicMenusFromTheSettings()
{
    const QString netscape = writeForeign(QStringLiteral("bookmarks.html"), netscapeFile);
    const QString opera = writeForeign(QStringLiteral("opera6.adr"), operaFile);
    // Written by hand, as a user or a packager would.
    QVERIFY(writeRc("[Bookmarks]\n"
                    "DynamicMenus=netscape,hidden,missing,nogroup,opera\n\n"
                    "[DynamicMenu-netscape]\nShow=true\nLocation="
                    + QFile::encodeName(netscape)
                    + "\nType=netscape\nName=Netscape & Co\n\n"
                      "[DynamicMenu-hidden]\nShow=false\nLocation="
                    + QFile::encodeName(netscape)
                    + "\nType=netscape\nName=Hidden\n\n"
                      "[DynamicMenu-missing]\nShow=true\nLocation=/nonexistent/file.html\n"
                      "Type=netscape\nName=Missing\n\n"
                      "[DynamicMenu-opera]\nShow=true\nLocation="
                    + QFile::encodeName(opera) + "\nType=opera\nName=Opera Hotlist\n"));
    // The list comes back as stored, with ids that will not be shown. Filtering takes place when
    // the menu is built.
    QCOMPARE(TavrinBookmarkMenu::dynamicBookmarksList(),
             (QStringList { "netscape", "hidden", "missing", "nogroup", "opera" }));
    const TavrinBookmarkMenu::DynMenuInfo info
        = TavrinBookmarkMenu::showDynamicBookmarks(QStringLiteral("opera"));
    QVERIFY(info.show);
    QCOMPARE(info.location, opera);
    QCOMPARE(info.type, QStringLiteral("opera"));
    QCOMPARE(info.name, QStringLiteral("Opera Hotlist"));
    QVERIFY(!info.d);
    // An id without a section is no error: it reads as not shown, with its texts empty.
    const TavrinBookmarkMenu::DynMenuInfo none
        = TavrinBookmarkMenu::showDynamicBookmarks(QStringLiteral("nogroup"));
    QVERIFY(!none.show);
    QVERIFY(none.location.isEmpty() && none.type.isEmpty() && none.name.isEmpty());

    RecordingOwner owner;
    VelActionCollection collection(nullptr);
    QMenu menu;
    TavrinBookmarkMenu root(m_user, &owner, &menu, &collection);
    show(&menu);
    // Dynamic menus stand between the fixed entries and the bookmarks and bring one more separator
    // with them, which makes three here against two in noDynamicMenus().
    QCOMPARE(entries(&menu),
             (QStringList { "Add Bookmark", "Bookmark Tabs as Folder...", "New Bookmark Folder...",
                            "-", "Netscape & Co", "Opera Hotlist", "-", "One", "Folder A", "-",
                            "Empty", "Last" }));
    QAction *ns = entry(&menu, QStringLiteral("Netscape & Co"));
    QCOMPARE(ns->icon().name(), QStringLiteral("netscape"));
    QCOMPARE(entry(&menu, QStringLiteral("Opera Hotlist"))->icon().name(), QStringLiteral("opera"));
    // The entry of a foreign file stands for no bookmark of this collection, so code that looks
    // for the interface must be ready to find none.
    QVERIFY(!dynamic_cast<VelBookmarkActionInterface *>(ns));

    // The foreign file is read when its submenu is first shown.
    QVERIFY(ns->menu()->actions().isEmpty());
    QMenu *nsMenu = openSubmenu(&menu, QStringLiteral("Netscape & Co"));
    QCOMPARE(entries(nsMenu), (QStringList { "NS One", "NS Folder" }));
    QVERIFY(qobject_cast<VelImportedBookmarkActionMenu *>(entry(nsMenu, "NS Folder")));
    QCOMPARE(entries(openSubmenu(nsMenu, QStringLiteral("NS Folder"))), QStringList { "NS Two" });
    QCOMPARE(entries(openSubmenu(&menu, QStringLiteral("Opera Hotlist"))),
             QStringList { "Opera One" });
    // The folder entry is registered in the collection but its parent is the root, so it is
    // deleted together with the root.
    QCOMPARE(collection.action(QStringLiteral("velbookmarkmenu"))->parent(), &root);
}

// Follows one imported menu through its life: the first show reads the file, later shows reuse the
// entries, and a change notice followed by showing the root replaces the whole entry.
void TestTavrinBookmarkMenu::dynamicMenusRebuiltWithTheRoot()
{
    const QString netscape = writeForeign(QStringLiteral("bookmarks.html"), netscapeFile);
    TavrinBookmarkMenu::DynMenuInfo info;
    info.show = true;
    info.location = netscape;
    info.type = QStringLiteral("netscape");
    info.name = QStringLiteral("Foreign");
    TavrinBookmarkMenu::setDynamicBookmarks(QStringLiteral("ns"), info);

    RecordingOwner owner;
    VelActionCollection collection(nullptr);
    QMenu menu;
    TavrinBookmarkMenu root(m_user, &owner, &menu, &collection);
    show(&menu);
    // A guarded pointer, because the rebuild deletes this action. It turning null is the proof
    // that the entry was replaced and not merely refilled.
    QPointer<QAction> first = entry(&menu, QStringLiteral("Foreign"));
    QMenu *foreign = openSubmenu(&menu, QStringLiteral("Foreign"));
    QCOMPARE(entries(foreign).size(), 2);
    // The file changes; the menu follows only after its root is rebuilt.
    writeForeign(QStringLiteral("bookmarks.html"),
                 "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                 "    <DT><A HREF=\"https://new.example/\">Fresh</A>\n</DL><p>\n");
    // Showing the submenu alone does not read the file again, so the two old entries are still
    // there although the file now holds "Fresh".
    show(foreign);
    QCOMPARE(entries(foreign), (QStringList { "NS One", "NS Folder" }));
    m_user->notifyCompleteChange(QString());
    show(&menu);
    QVERIFY(first.isNull());
    QCOMPARE(entries(openSubmenu(&menu, QStringLiteral("Foreign"))), QStringList { "Fresh" });
    // Folder menus show no dynamic menus.
    QCOMPARE(entries(openSubmenu(&menu, QStringLiteral("Folder A"))).mid(0, 3),
             (QStringList { "A1", "A2", "-" }));
    QVERIFY(!entry(openSubmenu(&menu, QStringLiteral("Folder A")), QStringLiteral("Foreign")));
}

// The settings are the same kind that gives a "Foreign" entry in dynamicMenusRebuiltWithTheRoot().
// Here the root belongs to a manager for another file, and that alone must keep the entry out.
void TestTavrinBookmarkMenu::dynamicMenusOnlyForTheUsersCollection()
{
    const QString netscape = writeForeign(QStringLiteral("bookmarks.html"), netscapeFile);
    TavrinBookmarkMenu::DynMenuInfo info;
    info.show = true;
    info.location = netscape;
    info.type = QStringLiteral("netscape");
    info.name = QStringLiteral("Foreign");
    TavrinBookmarkMenu::setDynamicBookmarks(QStringLiteral("ns"), info);

    const QString other = writeForeign(QStringLiteral("other.xml"), sampleCollection());
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(other, QString());
    RecordingOwner owner;
    VelActionCollection collection(nullptr);
    QMenu menu;
    {
        // The inner scope ends the root's life before its manager is deleted below.
        TavrinBookmarkMenu root(manager, &owner, &menu, &collection);
        show(&menu);
        QVERIFY(!entry(&menu, QStringLiteral("Foreign")));
        // Two separators, as in noDynamicMenus(): the one that goes with the dynamic menus must be
        // left out along with them.
        QCOMPARE(entries(&menu).count(QStringLiteral("-")), 2);
    }
    delete manager;
}

// Starts with a section header and a quote that are never closed. "Last" is the final entry of the
// sample, so finding it shows that filling the menu ran through to the end.
void TestTavrinBookmarkMenu::malformedSettings()
{
    QVERIFY(writeRc("[Bookmarks\nDynamicMenus=\"unterminated,\n[DynamicMenu-]\nShow=maybe\n"
                    "\xff\xfe\x00garbage\n[DynamicMenu-x]\nShow=true\nLocation=\nType=\n"));
    RecordingOwner owner;
    VelActionCollection collection(nullptr);
    QMenu menu;
    TavrinBookmarkMenu root(m_user, &owner, &menu, &collection);
    show(&menu);
    // Whatever the store made of it: the bookmarks are there, nothing crashed.
    QVERIFY(entries(&menu).contains(QStringLiteral("Last")));
}

// Writing an id that already exists replaces its four values and does not list it again, so three
// calls leave two ids in the list.
void TestTavrinBookmarkMenu::setDynamicBookmarks()
{
    TavrinBookmarkMenu::DynMenuInfo info;
    info.show = true;
    info.location = QStringLiteral("/data/first.html");
    info.type = QStringLiteral("netscape");
    info.name = QStringLiteral("First");
    TavrinBookmarkMenu::setDynamicBookmarks(QStringLiteral("menu"), info);
    info.show = false;
    info.location = QStringLiteral("/data/second.adr");
    info.type = QStringLiteral("opera");
    info.name = QStringLiteral("Second");
    TavrinBookmarkMenu::setDynamicBookmarks(QStringLiteral("menu"), info);
    // Differs from the first id only in case and counts as an id of its own.
    TavrinBookmarkMenu::setDynamicBookmarks(QStringLiteral("Menu"), info);

    QCOMPARE(TavrinBookmarkMenu::dynamicBookmarksList(), (QStringList { "menu", "Menu" }));
    const TavrinBookmarkMenu::DynMenuInfo read
        = TavrinBookmarkMenu::showDynamicBookmarks(QStringLiteral("menu"));
    QVERIFY(!read.show);
    QCOMPARE(read.location, QStringLiteral("/data/second.adr"));
    QCOMPARE(read.type, QStringLiteral("opera"));
    QCOMPARE(read.name, QStringLiteral("Second"));

    // On disk at once, in the INI form the conventions fix.
    QSettings file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                       + QStringLiteral("/velbookmarkrc"),
                   QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Bookmarks/DynamicMenus")).toStringList(),
             (QStringList { "menu", "Menu" }));
    // The values of an id are kept in a section named "DynamicMenu-" followed by that id, the same
    // form that dynamicMenusFromTheSettings() writes by hand.
    QCOMPARE(file.value(QStringLiteral("DynamicMenu-menu/Location")).toString(),
             QStringLiteral("/data/second.adr"));
    // Compared as text, because a boolean comparison would also accept other spellings such as 0.
    QCOMPARE(file.value(QStringLiteral("DynamicMenu-menu/Show")).toString(),
             QStringLiteral("false"));
}

void TestTavrinBookmarkMenu::everyEntryRegistered()
{
    RecordingOwner owner;
    VelActionCollection collection(nullptr);
    QMenu menu;
    TavrinBookmarkMenu root(m_user, &owner, &menu, &collection);
    show(&menu);
    // Taken after show(), since the entries do not exist until the menu has been filled.
    const QList<QAction *> registered = collection.actions();
    const QStringList texts { "One", "Folder A", "Empty", "Last" };
    for (const QString &text : texts)
        QVERIFY2(registered.contains(entry(&menu, text)), qPrintable(text));
    // Folder entries are found under the shared name "velbookmarkmenu", so the name identifies the
    // kind of entry and not one particular folder.
    QVERIFY(qobject_cast<VelBookmarkActionMenu *>(collection.action("velbookmarkmenu")));
    // Separators are not registered.
    for (QAction *action : registered)
        QVERIFY(!action->isSeparator());
}

// A submenu's type cannot be seen from its entries, so it is tested by its effect: a right click
// on "A1" inside "Folder A" has to bring up the Tavrin context menu.
void TestTavrinBookmarkMenu::submenusAreTavrinMenus()
{
    QVERIFY(writeRc("[Bookmarks]\nFilteredToolbar=true\n"));
    RecordingOwner owner;
    VelActionCollection collection(nullptr);
    QMenu menu;
    TavrinBookmarkMenu root(m_user, &owner, &menu, &collection);
    show(&menu);
    QMenu *sub = openSubmenu(&menu, QStringLiteral("Folder A"));
    QPointer<TavrinBookmarkContextMenu> context = popupFor(sub, QStringLiteral("A1"));
    QVERIFY(context);
    // value(0) gives an empty text for an empty menu, so the comparison fails cleanly where at(0)
    // would read out of range.
    QCOMPARE(entries(context).value(0), QStringLiteral("Open in New Window"));
    context->close();
    // Closing leads to deletion, which may wait for the event loop. QTRY_VERIFY keeps that loop
    // running until the guarded pointer is null.
    QTRY_VERIFY(context.isNull());
    sub->hide();
    menu.hide();
}

// Two conditions decide the entries: the ones that open or add something need an owner, and "Show
// in Toolbar" needs the filtered toolbar. Addresses count children from zero with separators
// included, so "/0" is "One", "/1" is "Folder A" and "/4" is "Last".
void TestTavrinBookmarkMenu::contextMenuEntries_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("withOwner");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("bookmark, toolbar filtered") << "/0" << true << true
                                                << QStringList { "Open in New Window",
                                                                 "Open in New Tab",
                                                                 "Add Bookmark Here",
                                                                 "Show in Toolbar",
                                                                 "Copy Link Address",
                                                                 "Properties",
                                                                 "-",
                                                                 "Delete Bookmark" };
    QTest::newRow("bookmark") << "/0" << true << false
                              << QStringList { "Open in New Window", "Open in New Tab",
                                               "Add Bookmark Here",  "Copy Link Address",
                                               "Properties",         "-",
                                               "Delete Bookmark" };
    // Without an owner three entries go: both "Open in" entries and "Add Bookmark Here". The rest
    // work on the collection or the clipboard and stay.
    QTest::newRow("bookmark, no owner") << "/0" << false << true
                                        << QStringList { "Show in Toolbar", "Copy Link Address",
                                                         "Properties", "-", "Delete Bookmark" };
    // A folder has one entry that opens its content in tabs, gains the editor entry, and has no
    // "Copy Link Address", as it has no address to copy.
    QTest::newRow("folder, toolbar filtered")
        << "/1" << true << true
        << QStringList { "Open Folder in Tabs", "Add Bookmark Here",
                         "Show in Toolbar",     "Open Folder in Bookmark Editor",
                         "Properties",          "-",
                         "Delete Folder" };
    QTest::newRow("folder") << "/1" << true << false
                            << QStringList { "Open Folder in Tabs",
                                             "Add Bookmark Here",
                                             "Open Folder in Bookmark Editor",
                                             "Properties",
                                             "-",
                                             "Delete Folder" };
}

void TestTavrinBookmarkMenu::contextMenuEntries()
{
    QFETCH(QString, address);
    QFETCH(bool, withOwner);
    QFETCH(bool, filtered);
    QFETCH(QStringList, expected);
    // Nothing is written for the other rows, because init() has removed the settings file and the
    // toolbar is unfiltered by default.
    if (filtered)
        QVERIFY(writeRc("[Bookmarks]\nFilteredToolbar=true\n"));
    RecordingOwner owner;
    TavrinBookmarkContextMenu menu(m_user->findByAddress(address), m_user,
                                   withOwner ? &owner : nullptr);
    QVERIFY(!menu.parentWidget());
    emit menu.aboutToShow();
    QCOMPARE(entries(&menu), expected);
    // A shortcut here could clash with the application's own action for the same command, as Qt
    // treats a key claimed by two active actions as ambiguous.
    for (QAction *action : menu.actions())
        QCOMPARE(action->shortcut(), QKeySequence());
    if (withOwner && address == QLatin1String("/0")) {
        QCOMPARE(entry(&menu, "Open in New Window")->icon().name(), QStringLiteral("window-new"));
        QCOMPARE(entry(&menu, "Open in New Tab")->icon().name(), QStringLiteral("tab-new"));
    }
    if (filtered)
        QVERIFY(entry(&menu, "Show in Toolbar")->icon().isNull());
}

// Switches the flag on and off again through the menu and checks after each step that the change
// has reached the file, not just the manager's memory.
void TestTavrinBookmarkMenu::toggleShowInToolbar()
{
    QVERIFY(writeRc("[Bookmarks]\nFilteredToolbar=true\n"));
    RecordingOwner owner;
    // Parses the file anew on each call. The first bookmark element under the root is the one at
    // "/0", which both menus below act on.
    auto onDisk = [this] {
        const QDomDocument doc
            = VelTest::documentFromXml(QString::fromUtf8(VelTest::readFile(m_userPath)));
        return VelBookmark(doc.documentElement().firstChildElement(QStringLiteral("bookmark")))
            .showInToolbar();
    };
    QVERIFY(!onDisk());
    {
        TavrinBookmarkContextMenu menu(m_user->findByAddress(QStringLiteral("/0")), m_user, &owner);
        emit menu.aboutToShow();
        // Set up just before the trigger, so it counts the announcements of this one change, and
        // there must be exactly one.
        QSignalSpy announced(m_user, &VelBookmarkManager::bookmarksChanged);
        entry(&menu, QStringLiteral("Show in Toolbar"))->trigger();
        QVERIFY(onDisk());
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.at(0).at(0).toString(), QString());
    }
    // A second menu is needed because the entry's text follows the bookmark's state when the menu
    // is filled: the flag is now set, so it reads "Hide in Toolbar".
    TavrinBookmarkContextMenu again(m_user->findByAddress(QStringLiteral("/0")), m_user, &owner);
    emit again.aboutToShow();
    entry(&again, QStringLiteral("Hide in Toolbar"))->trigger();
    QVERIFY(!onDisk());
}

// Both entries have calls of their own on the owner, and neither may also count as a normal
// activation, or the page would open twice.
void TestTavrinBookmarkMenu::openInNewTabAndWindow()
{
    RecordingOwner owner;
    TavrinBookmarkContextMenu menu(m_user->findByAddress(QStringLiteral("/4")), m_user, &owner);
    emit menu.aboutToShow();
    entry(&menu, QStringLiteral("Open in New Tab"))->trigger();
    entry(&menu, QStringLiteral("Open in New Window"))->trigger();
    QCOMPARE(owner.newTabs, QStringList { "Last" });
    QCOMPARE(owner.newWindows, QStringList { "Last" });
    QVERIFY(owner.activations.isEmpty());
}

QTEST_MAIN(TestTavrinBookmarkMenu)
#include "tst_tavrinbookmarkmenu.moc"
