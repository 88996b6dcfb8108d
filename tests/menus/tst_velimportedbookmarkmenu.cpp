/*
 * Checks how VelImportedBookmarkMenu fills a QMenu from a foreign bookmark file (netscape, opera,
 * xbel, ie). Each test gets a fresh temporary directory and a manager on its own collection from
 * init(), writes a source file with write(), builds the menu object and triggers the load through
 * show(). Results are compared with entries() or, for the corpus, with a dump of the whole tree
 * against the events the importer reports by itself. The menu object has to exist before show(),
 * because the signal sent there starts the one and only load.
 */
#include <VelBookmarkAction>
#include <VelBookmarkImporterBase>
#include <VelBookmarkManager>
#include <VelImportedBookmarkActionMenu>
#include <VelImportedBookmarkMenu>
#include <VelStringHandler>

#include <QDirIterator>
#include <QPointer>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

#include "eventrecorder.h"
#include "icontheme.h"
#include "logrecorder.h"
#include "menutest.h"

using namespace MenuTest;

namespace {

// Sends the signal that QMenu emits before it pops up, so the menu is filled without a window
// appearing on screen or an event loop running.
void show(QMenu *menu)
{
    emit menu->aboutToShow();
}

// The outer <DL> belongs to the file itself and not to a folder, so the entries in body end up in
// the top menu.
QByteArray netscape(const QByteArray &body)
{
    return "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<DL><p>\n" + body
        + "</DL><p>\n";
}

// What a fully opened menu shows, one line per entry, as the importer
// events would describe it: "B title", "F title" (then its entries,
// indented), "S".
void dump(QMenu *menu, QStringList &out, int depth, int &bookmarks)
{
    // Two spaces per level make the nesting part of each line: an entry that lands in the wrong
    // folder differs from the expected line even when its title is right.
    const QString indent(depth * 2, QLatin1Char(' '));
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            out << indent + QStringLiteral("S");
        } else if (action->menu()) {
            // This is the displayed text, in which a literal ampersand is doubled so that it is
            // not taken as a mnemonic. corpus() has to double it in its expected lines too.
            out << indent + QStringLiteral("F ") + action->text();
            // Sent before descending, so a submenu that filled itself on opening would have its
            // entries by the time they are listed.
            emit action->menu()->aboutToShow();
            dump(action->menu(), out, depth + 1, bookmarks);
        } else {
            // The counter is passed by reference through the recursion, so it holds the total over
            // all levels. Folders and separators do not count.
            ++bookmarks;
            out << indent + QStringLiteral("B ") + action->text();
        }
    }
}

} // namespace

class TestVelImportedBookmarkMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loadsOnFirstShowOnly();
    void unknownTypeStaysEmpty_data();
    void unknownTypeStaysEmpty();
    void folderTitles();
    void bookmarkEntries();
    void ignoresChangesOfTheOwnCollection();
    void surplusFolderEndsStayInTheFirstMenu();
    void destroyingTheTopMenu();
    void deepNestingIsBounded();
    void corpus_data();
    void corpus();

private:
    QString write(const QString &name, const QByteArray &content);
    // Replaced in init() and removed in cleanup(), so no file is carried over from one test or
    // data row to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Owned by this class although it is a raw pointer: cleanup() deletes it after each test.
    VelBookmarkManager *m_manager = nullptr;
    // Set once in initTestCase() and kept until the test object goes, as the icon name checks of
    // several tests may run in any order.
    std::unique_ptr<VelTest::IconTheme> m_theme;
};

void TestVelImportedBookmarkMenu::initTestCase()
{
    m_theme.reset(new VelTest::IconTheme(VelTest::IconTheme::libraryIcons()));
}

void TestVelImportedBookmarkMenu::init()
{
    m_dir.reset(new QTemporaryDir);
    // The manager works on own.xml while the tests import other files, which keeps the user's
    // collection and the imported entries apart.
    const QString own = write(QStringLiteral("own.xml"), sampleCollection());
    m_manager = VelBookmarkManager::managerForFile(own, QString());
    m_manager->setAutoErrorHandlingEnabled(false, nullptr);
}

void TestVelImportedBookmarkMenu::cleanup()
{
    // The manager goes before the directory that holds its file, so it does not outlive that file.
    delete m_manager;
    m_manager = nullptr;
    m_dir.reset();
}

// Returns the full path inside the temporary directory, which callers pass on as the import
// location. It needs the m_dir that init() creates.
QString TestVelImportedBookmarkMenu::write(const QString &name, const QByteArray &content)
{
    const QString path = m_dir->filePath(name);
    VelTest::writeFile(path, content);
    return path;
}

void TestVelImportedBookmarkMenu::loadsOnFirstShowOnly()
{
    const QString file = write(QStringLiteral("b.html"),
                               netscape("<DT><A HREF=\"https://a.example/\">A</A>\n"
                                        "<HR>\n"
                                        "<DT><H3>Sub</H3>\n<DL><p>\n"
                                        "<DT><A HREF=\"https://b.example/\">B</A>\n</DL><p>\n"));
    RecordingOwner owner;
    QMenu menu;
    // Declared after owner and menu and therefore destroyed before them, so the pointers it was
    // given stay valid for its whole life. The other tests rely on the same order.
    VelImportedBookmarkMenu imported(m_manager, &owner, &menu, QStringLiteral("netscape"), file);
    // Without its own Q_OBJECT macro the class would report the name of its base class here.
    QCOMPARE(imported.metaObject()->className(), "VelImportedBookmarkMenu");
    QVERIFY(menu.actions().isEmpty());
    show(&menu);
    QCOMPARE(entries(&menu), (QStringList { "A", "-", "Sub" }));
    // The action pointers are kept, not the titles: a second load that built equal entries anew
    // would still fail the comparison below.
    const QList<QAction *> first = menu.actions();
    // The file changes, the menu is shown again: nothing is read again.
    write(QStringLiteral("b.html"), netscape("<DT><A HREF=\"https://c.example/\">C</A>\n"));
    show(&menu);
    QCOMPARE(menu.actions(), first);
    // The folder's submenu is complete from the start and never loads either.
    QMenu *sub = entry(&menu, QStringLiteral("Sub"))->menu();
    // Read before the submenu has received any signal, which shows that loading the top menu
    // filled it as well.
    QCOMPARE(entries(sub), QStringList { "B" });
    show(sub);
    QCOMPARE(entries(sub), QStringList { "B" });
}

void TestVelImportedBookmarkMenu::unknownTypeStaysEmpty_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("file");
    QTest::newRow("unknown type") << "xml"
                                  << "b.html";
    QTest::newRow("missing file") << "netscape"
                                  << "missing.html";
    QTest::newRow("empty type") << ""
                                << "b.html";
    // Read while the menu opens: these would block the application or never end.
    QTest::newRow("named pipe") << "netscape"
                                << "fifo";
    QTest::newRow("device") << "opera"
                            << "/dev/zero";
    QTest::newRow("a folder as a file") << "xbel"
                                        << "folder";
    QTest::newRow("a file as favourites folder") << "ie"
                                                 << "b.html";
}

// Every row names a source that yields nothing, and the menu has to stay empty without hanging or
// crashing. All the rows share one set of files, so a row differs just in the type and location it
// asks for.
void TestVelImportedBookmarkMenu::unknownTypeStaysEmpty()
{
    QFETCH(QString, type);
    QFETCH(QString, file);
    write(QStringLiteral("b.html"), netscape("<DT><A HREF=\"https://a.example/\">A</A>\n"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    // Opening a pipe for reading blocks until somebody opens it for writing, and nobody does here.
    // An importer that simply opened it would hang the test at show().
    QVERIFY(mkfifo(QFile::encodeName(m_dir->filePath(QStringLiteral("fifo"))).constData(), 0600)
            == 0);
    RecordingOwner owner;
    QMenu menu;
    // An absolute name such as /dev/zero is used as it is; a plain name such as b.html is looked
    // up in the temporary directory.
    const QString location = file.startsWith(QLatin1Char('/')) ? file : m_dir->filePath(file);
    VelImportedBookmarkMenu imported(m_manager, &owner, &menu, type, location);
    LogRecorder log; // a missing file may be logged by the importer; nothing else happens
    show(&menu);
    QVERIFY(menu.actions().isEmpty());
    // The file appears later: the one load has happened, nothing is retried.
    write(QStringLiteral("missing.html"), netscape("<DT><A HREF=\"https://a.example/\">A</A>\n"));
    show(&menu);
    QVERIFY(menu.actions().isEmpty());
}

// Folder titles pass through two changes on their way to the menu: squeezing to at most 40
// characters and doubling of ampersands. "Fish &amp; Chips" is decoded to "Fish & Chips" by the
// importer and shown as "Fish && Chips". The long title has 52 characters and so has to be
// shortened.
void TestVelImportedBookmarkMenu::folderTitles()
{
    const QString longTitle
        = QStringLiteral("A folder title that is a good deal longer than forty");
    const QString file = write(QStringLiteral("f.html"),
                               netscape("<DT><H3>Fish &amp; Chips</H3>\n<DL><p>\n</DL><p>\n"
                                        "<DT><H3>"
                                        + longTitle.toUtf8() + "</H3>\n<DL><p>\n</DL><p>\n"));
    QMenu menu;
    VelImportedBookmarkMenu imported(m_manager, nullptr, &menu, QStringLiteral("netscape"), file);
    show(&menu);
    QCOMPARE(menu.actions().size(), 2);
    // The cast goes by the meta object, so it also proves that folders are built as this class and
    // not as plain menus.
    auto *fish = qobject_cast<VelImportedBookmarkActionMenu *>(menu.actions().at(0));
    QVERIFY(fish);
    QCOMPARE(fish->text(), QStringLiteral("Fish && Chips"));
    QCOMPARE(fish->icon().name(), QStringLiteral("folder"));
    QVERIFY(fish->bookmark().isNull());
    // With several base classes the interface part can lie at another address than the object. The
    // pointer found by name must equal the one dynamic_cast computes, or qobject_cast to the
    // interface would yield a wrong address.
    QCOMPARE(fish->qt_metacast("VelBookmarkActionInterface"),
             static_cast<void *>(dynamic_cast<VelBookmarkActionInterface *>(fish)));
    QVERIFY(fish->qt_metacast("VelActionMenu"));
    const QString squeezed = menu.actions().at(1)->text();
    QCOMPARE(squeezed, VelStringHandler::csqueeze(longTitle, 40));
    QVERIFY(squeezed.size() <= 40);
    // No context menu for entries that are not part of the collection.
    QCOMPARE(menu.contextMenuPolicy(), Qt::CustomContextMenu);
}

void TestVelImportedBookmarkMenu::bookmarkEntries()
{
    const QString file = write(QStringLiteral("hotlist.adr"),
                               "Opera Hotlist version 2.0\n\n"
                               "#URL\n\tNAME=Tom & Jerry\n\tURL=https://tj.example/a b\n"
                               "\tICON=ignored\n\n");
    RecordingOwner owner;
    QMenu menu;
    VelImportedBookmarkMenu imported(m_manager, &owner, &menu, QStringLiteral("opera"), file);
    show(&menu);
    auto *action = qobject_cast<VelBookmarkAction *>(menu.actions().value(0));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Tom && Jerry"));
    // The ICON line of the hotlist does not reach the bookmark: the name reported is "html", and
    // the action shows the same one.
    QCOMPARE(action->bookmark().icon(), QStringLiteral("html"));
    QCOMPARE(action->icon().name(), QStringLiteral("html"));
    // Tolerant parsing: the space is kept as an encoded character.
    QCOMPARE(action->bookmark().url(), QUrl(QStringLiteral("https://tj.example/a%20b")));
    // Triggering has to reach the owner with the real title, a single ampersand, and not with the
    // doubled form of the action's text.
    action->trigger();
    QCOMPARE(owner.activations.size(), 1);
    QCOMPARE(owner.activations.at(0).title, QStringLiteral("Tom & Jerry"));
    // A stand-alone bookmark: nothing of it is in the collection.
    QVERIFY(action->bookmark().internalElement().ownerDocument() != m_manager->internalDocument());
}

void TestVelImportedBookmarkMenu::ignoresChangesOfTheOwnCollection()
{
    const QString file
        = write(QStringLiteral("b.html"), netscape("<DT><A HREF=\"https://a.example/\">A</A>\n"));
    QMenu menu;
    VelImportedBookmarkMenu imported(m_manager, nullptr, &menu, QStringLiteral("netscape"), file);
    show(&menu);
    const QList<QAction *> before = menu.actions();
    // An empty address stands for the root, so this announces a change of the whole collection.
    // The slot is then called directly too, which covers the case that the signal is not connected
    // at all.
    m_manager->notifyCompleteChange(QString());
    imported.slotBookmarksChanged(QString());
    show(&menu);
    QCOMPARE(menu.actions(), before);
    QCOMPARE(entries(&menu), QStringList { "A" });
}

void TestVelImportedBookmarkMenu::surplusFolderEndsStayInTheFirstMenu()
{
    // The importer reads "</DL>" as the end of a folder: this file closes
    // two folders it never opened.
    const QString file = write(QStringLiteral("odd.html"),
                               "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                               "<DT><A HREF=\"https://first/\">First</A>\n"
                               "</DL><p>\n</DL><p>\n</DL><p>\n"
                               "<DT><A HREF=\"https://after/\">After</A>\n"
                               "<DT><H3>Late</H3>\n<DL><p>\n"
                               "<DT><A HREF=\"https://inner/\">Inner</A>\n</DL><p>\n");
    QStringList events;
    {
        // The importer is first run alone to prove that the file really produces more than one
        // "end" event. If it did not, the menu check below would pass without testing anything.
        std::unique_ptr<VelBookmarkImporterBase> importer(
            VelBookmarkImporterBase::factory(QStringLiteral("netscape")));
        // Has to be attached before parse(), as the events are reported while the file is being
        // read.
        EventRecorder recorder(importer.get());
        importer->setSourceFile(file);
        importer->parse();
        events = recorder.events;
    }
    QVERIFY2(events.count(QStringLiteral("end")) > 1, qPrintable(events.join(QLatin1Char('\n'))));

    QMenu menu;
    VelImportedBookmarkMenu imported(m_manager, nullptr, &menu, QStringLiteral("netscape"), file);
    // Must be registered before show(), where the warning appears. QtTest also fails the test if
    // the announced message does not come, so this line checks the warning as well.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("closes more folders than it opens")));
    show(&menu);
    // The surplus ends must not leave the top menu: "After" and "Late" follow them in the file and
    // still belong beside "First".
    QCOMPARE(entries(&menu), (QStringList { "First", "After", "Late" }));
    QCOMPARE(entries(entry(&menu, QStringLiteral("Late"))->menu()), QStringList { "Inner" });
}

void TestVelImportedBookmarkMenu::destroyingTheTopMenu()
{
    QByteArray body;
    for (int i = 0; i < 4; ++i) {
        body += "<DT><H3>F" + QByteArray::number(i) + "</H3>\n<DL><p>\n";
        body += "<DT><A HREF=\"https://x/\">X</A>\n<HR>\n";
        body += "<DT><H3>Deeper</H3>\n<DL><p>\n<DT><A HREF=\"https://y/\">Y</A>\n</DL><p>\n";
        body += "</DL><p>\n";
    }
    const QString file = write(QStringLiteral("tree.html"), netscape(body));
    QMenu menu;
    auto *imported
        = new VelImportedBookmarkMenu(m_manager, nullptr, &menu, QStringLiteral("netscape"), file);
    show(&menu);
    // A QPointer turns null when its object is destroyed, so the list can be checked after the
    // deletion without touching freed memory.
    QList<QPointer<QObject>> made;
    for (QAction *action : menu.actions()) {
        made << action << action->menu();
        for (QAction *inner : action->menu()->actions()) {
            made << inner;
            if (inner->menu()) {
                made << inner->menu();
                for (QAction *deepest : inner->menu()->actions())
                    made << deepest;
            }
        }
    }
    // The objects that manage the submenus are collected too, since they are not reachable through
    // the actions.
    for (VelBookmarkMenu *child : imported->findChildren<VelBookmarkMenu *>())
        made << child;
    // Guards against a tree that was not built. Each of the four folders gives seven objects: its
    // action and menu, the bookmark, the separator, the "Deeper" action and menu, and the bookmark
    // in it. That makes 28 before the child objects are added.
    QVERIFY(made.size() > 20);
    // The QMenu outlives the object that filled it, so the entries have to be taken out of it and
    // destroyed here and not left to the menu's destructor.
    delete imported;
    for (const QPointer<QObject> &object : made)
        QVERIFY(object.isNull());
    QVERIFY(menu.actions().isEmpty());
}

void TestVelImportedBookmarkMenu::deepNestingIsBounded()
{
    // Built and deleted recursively, a hundred thousand nested menus would
    // overflow the stack.
    const int depth = 100000;
    QByteArray body;
    // One level takes 23 bytes to open and 9 to close, so 40 per level leaves room and the array
    // does not grow step by step.
    body.reserve(depth * 40);
    for (int i = 0; i < depth; ++i)
        body += "<DT><H3>F</H3>\n<DL><p>\n";
    body += "<DT><A HREF=\"https://deepest/\">Deepest</A>\n";
    for (int i = 0; i < depth; ++i)
        body += "</DL><p>\n";
    body += "<DT><A HREF=\"https://after/\">After</A>\n";
    const QString file = write(QStringLiteral("deep.html"), netscape(body));
    QMenu menu;
    auto *imported
        = new VelImportedBookmarkMenu(m_manager, nullptr, &menu, QStringLiteral("netscape"), file);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("nested deeper than 992 levels")));
    show(&menu);
    // The levels within the bound are there, the rest is left out, and the
    // events after the deep part land where they belong.
    QCOMPARE(entries(&menu), (QStringList { "F", "After" }));
    int levels = 0;
    QMenu *current = &menu;
    // Walks down in a loop because recursion is what this test guards against. It ends at the
    // first menu without an entry "F".
    while (QAction *folder = entry(current, QStringLiteral("F"))) {
        current = folder->menu();
        ++levels;
    }
    // The first "F" in the top menu counts as level 1, so the top menu itself is not part of the
    // 992.
    QCOMPARE(levels, 992);
    QVERIFY(current->actions().isEmpty());
    // Deleting the deep tree is half of the test: it has to get by without exhausting the stack,
    // like building it.
    delete imported;
    QVERIFY(menu.actions().isEmpty());
}

void TestVelImportedBookmarkMenu::corpus_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("path");
    const QString dir = VelTest::corpusDir();
    // Without a corpus no rows are added, which is why corpus() checks for it before it fetches
    // any value.
    if (dir.isEmpty())
        return;
    const QList<QPair<QString, QString>> kinds {
        { "netscape", "netscape" }, { "opera", "opera" }, { "xbel", "xbel" }, { "ie", "ie" }
    };
    for (const auto &kind : kinds) {
        QDir folder(dir + QLatin1Char('/') + kind.second);
        // Favourites of the type "ie" are a directory tree, so each sample is a folder. The other
        // types have one file per sample.
        const QStringList names = kind.first == QLatin1String("ie")
            ? folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
            : folder.entryList(QDir::Files, QDir::Name);
        for (const QString &name : names)
            QTest::newRow(qPrintable(kind.second + QLatin1Char('/') + name))
                << kind.first << folder.filePath(name);
    }
}

void TestVelImportedBookmarkMenu::corpus()
{
    VEL_REQUIRE_CORPUS(dir);
    QFETCH(QString, type);
    QFETCH(QString, path);
    LogRecorder log; // the importers' own warnings about odd files

    // What the importer reports, as the menu should show it.
    QStringList expected;
    int expectedBookmarks = 0;
    {
        std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
        QVERIFY(importer);
        EventRecorder recorder(importer.get());
        importer->setSourceFile(path);
        importer->parse();
        // Number of folders open at this point of the event list; it sets the indentation that
        // dump() derives from its recursion.
        int depth = 0;
        for (const QStringList &event : qAsConst(recorder.parts)) {
            const QString indent(depth * 2, QLatin1Char(' '));
            if (event.at(0) == QLatin1String("bookmark")) {
                // Bookmarks are squeezed by text() itself, so the expected title is taken from a
                // stand-alone bookmark. Doubling comes after squeezing, so the added ampersands do
                // not count towards the 40 characters.
                QString text
                    = VelBookmark::standaloneBookmark(event.at(1), QUrl(), QString()).text();
                expected << indent + QStringLiteral("B ")
                        + text.replace(QLatin1Char('&'), QLatin1String("&&"));
                ++expectedBookmarks;
            } else if (event.at(0) == QLatin1String("folder")) {
                // A folder title has no bookmark behind it and is squeezed directly, with the same
                // limit and the same order of steps.
                QString text = VelStringHandler::csqueeze(event.at(1), 40);
                expected << indent + QStringLiteral("F ")
                        + text.replace(QLatin1Char('&'), QLatin1String("&&"));
                ++depth;
            } else if (event.at(0) == QLatin1String("separator")) {
                // A separator opens nothing, so the depth stays as it is.
                expected << indent + QStringLiteral("S");
            } else if (depth > 0) {
                // Any other event ends a folder. An end at depth 0 is ignored, which matches the
                // menu: later entries stay at the top level.
                --depth;
            }
        }
    }

    QMenu menu;
    std::unique_ptr<VelImportedBookmarkMenu> imported(
        new VelImportedBookmarkMenu(m_manager, nullptr, &menu, type, path));
    show(&menu);
    QStringList shown;
    int bookmarks = 0;
    dump(&menu, shown, 0, bookmarks);
    // Compared before the lists, so a lost or extra bookmark shows up as a plain number first.
    QCOMPARE(bookmarks, expectedBookmarks);
    QCOMPARE(shown, expected);
}

// Menus are widgets and need a QApplication, which this macro sets up. The moc file is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestVelImportedBookmarkMenu)
#include "tst_velimportedbookmarkmenu.moc"
