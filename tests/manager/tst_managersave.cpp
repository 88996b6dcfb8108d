// Successful saves as they show on disk: the bookmark file, its backup and
// the toolbar cache. Failing saves have test programs of their own, because
// only the first failure of a process is reported.

#include "managertest.h"
#include "testsupport.h"
#include "treedump.h"

#include <VelBookmarkManager>

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ManagerTest;

namespace {

// Holds two bookmarks, a separator and an inner folder, so a cache that drops nested content or
// order is noticed. The second title has a two-byte UTF-8 character to show encoding errors.
const QByteArray toolbarFolder = "<folder toolbar=\"yes\"><title>Toolbar</title>"
    + bookmark("http://tb/1", "One") + "<separator/><folder><title>Inner</title>"
    + bookmark("http://tb/2", "Tw\xc3\xb6") + "</folder></folder>";

// The text the cache must hold: the toolbar folder of @p xml, serialised
// alone with an indentation of one.
QByteArray cacheOf(const QByteArray &xml)
{
    QDomDocument doc;
    // Without namespace processing, prefixed names stay plain names, as they are in the file.
    doc.setContent(xml, false);
    QDomElement toolbar;
    // Searches all depths in document order, and the loop stops at the first folder marked "yes",
    // so a nested toolbar folder is found too.
    const QDomNodeList folders = doc.elementsByTagName(QStringLiteral("folder"));
    for (int i = 0; i < folders.count() && toolbar.isNull(); ++i) {
        if (folders.at(i).toElement().attribute(QStringLiteral("toolbar")) == QLatin1String("yes"))
            toolbar = folders.at(i).toElement();
    }
    QString text;
    QTextStream stream(&text);
    toolbar.save(stream, 1);
    stream.flush();
    return text.toUtf8();
}

} // namespace

// Saves collections and reads the resulting bytes back from disk, rather than trusting the
// manager's own view. A typical test makes a directory below the shared temporary one, writes a
// starting file or none, gets a manager for the path, edits its tree and saves. Where a test opens
// the same path again to see what was stored, it first destroys the old manager, because the
// registry would otherwise return that object with its tree still in memory.
class TestManagerSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveSequenceOnDisk();
    void toolbarCache_data();
    void toolbarCache();
    void cacheWrittenBySaveServesNextProcess();
    void toolbarWithoutFolderAnswersAsTheDocument();
    void undeclaredPrefixesAreDeclaredOnSave_data();
    void undeclaredPrefixesAreDeclaredOnSave();
    void saveAsCreatesDirectoryChain();
    void saveOfUnreadFileWritesLoadedTree();
    void backupFollowsEverySave();
    void savePreservesPermissions();
    void saveThroughSymlinkKeepsLink();
    void emitChangedSavesAndAnnounces();

private:
    QString folder(const QString &name);
    QTemporaryDir m_dir;
};

// Makes the directory if needed and returns its full path. A directory per test, or per data row,
// keeps backups and caches of one save away from the next.
QString TestManagerSave::folder(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(path);
    return path;
}

void TestManagerSave::saveSequenceOnDisk()
{
    const QString dir = folder(QStringLiteral("sequence"));
    const QString path = dir + QStringLiteral("/bookmarks.xml");
    // Kept as bytes, since the backup is compared with it exactly and not just by content.
    const QByteArray original = xbel(toolbarFolder + bookmark("http://old/", "Old"));
    QVERIFY(VelTest::writeFile(path, original));

    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // The accented letter takes two bytes in UTF-8 and the emoji four, being a surrogate pair in
    // the QString. Both must come out as single characters in the file.
    manager->root().addBookmark(QStringLiteral("Caf\u00e9 \U0001F642"),
                                QUrl(QStringLiteral("http://new/")), QString());
    QVERIFY(manager->save(true));

    // The new file, well-formed UTF-8 with its one declaration first.
    const QByteArray written = VelTest::readFile(path);
    QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    QVERIFY(written.contains("<title>Caf\xc3\xa9 \xf0\x9f\x99\x82</title>"));
    QDomDocument reparsed;
    QVERIFY(reparsed.setContent(written, false));
    // Two bookmarks from the toolbar folder, the old one and the added one.
    QCOMPARE(countElements(reparsed, "bookmark"), 4);
    // The file is the document's own serialisation with an indentation of one, so the XML
    // declaration at its start is part of the document as well.
    QCOMPARE(written, manager->internalDocument().toString(1).toUtf8());

    // The previous file as backup, the toolbar folder as cache, nothing else.
    QCOMPARE(VelTest::readFile(path + QStringLiteral(".bak")), original);
    // The expected text is worked out from the file just written, so cache and collection must
    // agree with each other.
    QCOMPARE(VelTest::readFile(path + QStringLiteral(".tbcache")), cacheOf(written));
    // The exact list of entries also shows that no temporary file stays behind after a save.
    QCOMPARE(entries(dir),
             (QStringList { QStringLiteral("bookmarks.xml"), QStringLiteral("bookmarks.xml.bak"),
                            QStringLiteral("bookmarks.xml.tbcache") }));
}

void TestManagerSave::toolbarCache_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("withCache");
    QTest::addColumn<int>("expectedCache"); // -1: no file, 1: the folder
    QTest::newRow("toolbar folder")
        << xbel(bookmark("http://a/", "A") + toolbarFolder) << true << 1;
    // The toolbar folder need not be a child of the root to be cached.
    QTest::newRow("nested toolbar folder")
        << xbel("<folder><title>Outer</title>" + toolbarFolder + "</folder>") << true << 1;
    // An empty cache would answer a null toolbar where the document answers its root.
    QTest::newRow("no toolbar folder") << xbel(bookmark("http://a/", "A")) << true << -1;
    // The root's own mark wins over the marked folder inside it, so no cache is written although a
    // folder would qualify.
    QTest::newRow("root is the toolbar")
        << QByteArray("<xbel toolbar=\"yes\">" + toolbarFolder + "</xbel>") << true << -1;
    // Declining the cache must also remove an old one, which would no longer match the collection.
    QTest::newRow("cache not wanted") << xbel(toolbarFolder) << false << -1;
}

void TestManagerSave::toolbarCache()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, withCache);
    QFETCH(int, expectedCache);
    // The row's tag goes into the directory name, so no row sees the files of another.
    const QString path = folder(QStringLiteral("cache-") + QTest::currentDataTag())
        + QStringLiteral("/bookmarks.xml");
    const QString cachePath = path + QStringLiteral(".tbcache");
    QVERIFY(VelTest::writeFile(path, content));
    // A cache left by an earlier save must not outlive a save that does not write one.
    QVERIFY(VelTest::writeFile(cachePath, "<folder><title>stale</title></folder>"));

    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QVERIFY(manager->save(withCache));
    switch (expectedCache) {
    case -1:
        QVERIFY(!QFile::exists(cachePath));
        break;
    default:
        QCOMPARE(VelTest::readFile(cachePath), cacheOf(VelTest::readFile(path)));
        // Comparing texts alone would also pass if both were empty. This makes sure that the cache
        // has a root element and that it is the marked folder.
        QCOMPARE(VelTest::documentFromXml(QString::fromUtf8(VelTest::readFile(cachePath)))
                     .documentElement()
                     .attribute(QStringLiteral("toolbar")),
                 QStringLiteral("yes"));
    }
}

// Plays two processes in one: the first manager writes collection and cache and is destroyed, then
// a second one starts with only the files.
void TestManagerSave::cacheWrittenBySaveServesNextProcess()
{
    const QString path = folder(QStringLiteral("nextprocess")) + QStringLiteral("/bookmarks.xml");
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    VelBookmarkGroup toolbar = manager->root().createNewFolder(QStringLiteral("Bar"));
    // The mark is set straight on the element, which is what makes the save treat this folder as
    // the toolbar.
    toolbar.internalElement().setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
    toolbar.addBookmark(QStringLiteral("Quick"), QUrl(QStringLiteral("http://quick/")), QString());
    QVERIFY(manager->save(true));
    // Without this the next request would return the same manager, with the collection already
    // loaded.
    manager.reset();

    // The cache is never older than the file the same save wrote, so a fresh
    // manager answers from it without reading the collection.
    QVERIFY(QFileInfo(path).lastModified()
            <= QFileInfo(path + QStringLiteral(".tbcache")).lastModified());
    ManagerPtr fresh(VelBookmarkManager::managerForFile(path, QString()));
    // Asked before anything else of the new manager, so nothing has made it load the collection
    // yet.
    const VelBookmarkGroup cached = fresh->toolbar();
    // In the cache document the folder is the root; in the collection it is not.
    QCOMPARE(cached.internalElement().ownerDocument().documentElement(), cached.internalElement());
    QCOMPARE(TreeDump::stored(cached), QStringList { QStringLiteral("B Quick <http://quick/>") });
}

void TestManagerSave::toolbarWithoutFolderAnswersAsTheDocument()
{
    // What every import through the tool writes: a collection without any
    // toolbar folder, saved with the cache wanted.
    const QString path = folder(QStringLiteral("notoolbar")) + QStringLiteral("/bookmarks.xml");
    const QString cachePath = path + QStringLiteral(".tbcache");
    // A stale cache with a valid toolbar folder. If it survived the save, the next manager could
    // answer with the folder "Old".
    QVERIFY(VelTest::writeFile(cachePath, "<folder toolbar=\"yes\"><title>Old</title></folder>"));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    manager->root().addBookmark(QStringLiteral("A"), QUrl(QStringLiteral("http://a/")), QString());
    QVERIFY(manager->save(true));
    QVERIFY(!QFile::exists(cachePath));
    manager.reset();

    // The next start answers from the document, as a loaded manager does: the root.
    ManagerPtr fresh(VelBookmarkManager::managerForFile(path, QString()));
    const VelBookmarkGroup toolbar = fresh->toolbar();
    QVERIFY(!toolbar.isNull());
    // root() is asked only after toolbar(), so the toolbar answer did not depend on an earlier
    // request for the root.
    QCOMPARE(toolbar, fresh->root());
    QCOMPARE(TreeDump::stored(toolbar), QStringList { QStringLiteral("B A <http://a/>") });
}

void TestManagerSave::undeclaredPrefixesAreDeclaredOnSave_data()
{
    QTest::addColumn<QByteArray>("rootTag");
    // Selects the edits the test makes: one word for each kind, "all" for the three together,
    // empty for none.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("declared"); // the qualified names a reader must bind

    // A collection written by another program, without the library's
    // declarations; its first edit adds prefixed metadata.
    const QByteArray bare("<xbel>");
    QTest::newRow("icon") << bare << QStringLiteral("icon")
                          << QStringList { QStringLiteral("bookmark:icon") };
    QTest::newRow("mime type") << bare << QStringLiteral("mime")
                               << QStringList { QStringLiteral("mime:mime-type") };
    QTest::newRow("prefixed attribute")
        << bare << QStringLiteral("attribute") << QStringList { QStringLiteral("velpriv:id") };
    // The names are in alphabetical order because the test compares whole lists, in which order
    // counts.
    QTest::newRow("all three") << bare << QStringLiteral("all")
                               << QStringList { QStringLiteral("bookmark:icon"),
                                                QStringLiteral("mime:mime-type"),
                                                QStringLiteral("velpriv:id") };
    // A declaration of the file's own is the file's business.
    QTest::newRow("declared by the file")
        << QByteArray("<xbel xmlns:bookmark=\"urn:own\">") << QStringLiteral("icon")
        << QStringList { QStringLiteral("bookmark:icon") };
    // A save must not add declarations to a file that uses no prefix, so the expected list is
    // empty.
    QTest::newRow("no prefix used") << bare << QString() << QStringList();
    // Text that reads like prefixed markup is no use of a prefix.
    QTest::newRow("title like a prefixed attribute")
        << bare << QStringLiteral("lookalike") << QStringList();
}

void TestManagerSave::undeclaredPrefixesAreDeclaredOnSave()
{
    QFETCH(QByteArray, rootTag);
    QFETCH(QString, edit);
    QFETCH(QStringList, declared);
    const QString path = folder(QStringLiteral("prefixes-") + QTest::currentDataTag())
        + QStringLiteral("/bookmarks.xml");
    // Built by hand because the root tag differs from row to row.
    QVERIFY(VelTest::writeFile(path,
                               rootTag + "<folder toolbar=\"yes\"><title>Bar</title>"
                                   + bookmark("http://a/", "A") + "</folder></xbel>"));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // No cache file exists yet, so the toolbar comes from the collection and the edits below go
    // into the tree that is saved.
    VelBookmark a = manager->toolbar().first();
    if (edit == QLatin1String("icon") || edit == QLatin1String("all"))
        a.setIcon(QStringLiteral("go-home"));
    if (edit == QLatin1String("mime") || edit == QLatin1String("all"))
        a.setMimeType(QStringLiteral("text/html"));
    // Set on the element directly, so the save has to find the prefix in the document and cannot
    // rely on a setter having noted it.
    if (edit == QLatin1String("attribute") || edit == QLatin1String("all"))
        a.internalElement().setAttribute(QStringLiteral("velpriv:id"), QStringLiteral("1"));
    // Puts prefix, colon, equals sign and angle brackets into plain text. A search of the
    // serialised text for prefixes could be misled by it, a walk over names would not.
    if (edit == QLatin1String("lookalike"))
        a.setFullText(QStringLiteral("a bookmark:icon=\"x\" and <mime:type> in a title"));
    QVERIFY(manager->save(true));

    // The address each name must resolve to when the file itself declares nothing.
    const QMap<QString, QString> uris {
        { QStringLiteral("bookmark:icon"), DesktopBookmarksNamespace },
        { QStringLiteral("mime:mime-type"), SharedMimeInfoNamespace },
        { QStringLiteral("velpriv:id"), VelPrivNamespace },
    };
    const bool own = rootTag.contains("urn:own");
    // The collection, and the toolbar folder written alone to the cache.
    for (const QString &file : { path, path + QStringLiteral(".tbcache") }) {
        const QByteArray written = VelTest::readFile(file);
        const VelTest::NamespaceRead read = VelTest::namespaceAwareRead(written);
        // A reader that knows namespaces rejects a prefix without a declaration, so this fails if
        // one was forgotten.
        QVERIFY2(read.error.isEmpty(), qPrintable(file + QLatin1String(": ") + read.error));
        QCOMPARE(read.uris.keys(), declared);
        for (const QString &name : qAsConst(declared)) {
            // For the row with its own declaration, bookmark:icon resolves to "urn:own" in the
            // collection. In the cache the folder stands without that root, and the library's
            // address is expected.
            const QString expected
                = own && file == path ? QStringLiteral("urn:own") : uris.value(name);
            QCOMPARE(read.uris.value(name), expected);
        }
        // Only what is used is declared.
        QCOMPARE(written.count("xmlns:"), declared.size());
    }
    // The declarations are the document's from now on, and the library still
    // reads the names as plain names.
    manager.reset();
    ManagerPtr reread(VelBookmarkManager::managerForFile(path, QString()));
    // Goes through the root, not toolbar(), because a cache now exists and the collection is what
    // has to be checked.
    const VelBookmark rereadA = reread->root().first().toGroup().first();
    if (edit == QLatin1String("icon") || edit == QLatin1String("all"))
        QCOMPARE(rereadA.icon(), QStringLiteral("go-home"));
    if (edit == QLatin1String("mime") || edit == QLatin1String("all"))
        QCOMPARE(rereadA.mimeType(), QStringLiteral("text/html"));
}

void TestManagerSave::saveAsCreatesDirectoryChain()
{
    ManagerPtr manager(VelBookmarkManager::createTempManager());
    manager->root().addBookmark(QStringLiteral("A"), QUrl(QStringLiteral("http://a/")), QString());
    // Four levels of directories are missing here. The folder() helper is not used, so creating
    // them is left to saveAs().
    const QString path = m_dir.filePath(QStringLiteral("deep/er/and/deeper/bookmarks.xml"));
    QVERIFY(manager->saveAs(path, false));
    ManagerPtr reader(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(TreeDump::stored(reader->root()), QStringList { QStringLiteral("B A <http://a/>") });
}

// Covers a save as the first thing asked of a manager. Writing the tree without loading it first
// would replace the three entries with an empty collection.
void TestManagerSave::saveOfUnreadFileWritesLoadedTree()
{
    const QString path = folder(QStringLiteral("unread")) + QStringLiteral("/bookmarks.xml");
    QVERIFY(VelTest::writeFile(
        path, xbel(bookmark("http://a/", "A") + bookmark("http://b/", "B") + "<separator/>")));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // Nothing has asked for the root before this call, so the save itself has to bring in the
    // file's content.
    QVERIFY(manager->save(false));
    manager.reset();
    ManagerPtr reader(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(TreeDump::stored(reader->root()),
             (QStringList { QStringLiteral("B A <http://a/>"), QStringLiteral("B B <http://b/>"),
                            QStringLiteral("S") }));
}

// Follows three saves: the backup is missing after the first, holds A after the second, and holds
// A and B after the third, when the file has A, B and C.
void TestManagerSave::backupFollowsEverySave()
{
    const QString path = folder(QStringLiteral("backup")) + QStringLiteral("/bookmarks.xml");
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    manager->root().addBookmark(QStringLiteral("A"), QUrl(QStringLiteral("http://a/")), QString());
    QVERIFY(manager->save(false));
    // The first save had no file to back up.
    QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
    const QByteArray first = VelTest::readFile(path);

    manager->root().addBookmark(QStringLiteral("B"), QUrl(QStringLiteral("http://b/")), QString());
    QVERIFY(manager->save(false));
    QCOMPARE(VelTest::readFile(path + QStringLiteral(".bak")), first);
    const QByteArray second = VelTest::readFile(path);
    // The two versions must differ, or the last comparison could not tell a renewed backup from
    // the old one.
    QVERIFY(second != first);

    manager->root().addBookmark(QStringLiteral("C"), QUrl(QStringLiteral("http://c/")), QString());
    QVERIFY(manager->save(false));
    QCOMPARE(VelTest::readFile(path + QStringLiteral(".bak")), second);
}

void TestManagerSave::savePreservesPermissions()
{
    const QString path = folder(QStringLiteral("private")) + QStringLiteral("/bookmarks.xml");
    QVERIFY(VelTest::writeFile(path, xbel(bookmark("http://a/", "A"))));
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    // Only the owner may read and write. A save that puts a newly created file in place would
    // otherwise give it default permissions.
    QVERIFY(QFile::setPermissions(path, owner));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    manager->root().addBookmark(QStringLiteral("B"), QUrl(QStringLiteral("http://b/")), QString());
    QVERIFY(manager->save(false));
    // The mask leaves out the flags Qt reports for the current user. What remains must be owner
    // read and write, with neither group nor others able to read.
    QCOMPARE(QFile::permissions(path) & (owner | QFile::ReadGroup | QFile::ReadOther), owner);
}

// Renaming a new file over the link would replace the link and leave the real file with its old
// content. The two checks at the end cover one half each.
void TestManagerSave::saveThroughSymlinkKeepsLink()
{
    const QString dir = folder(QStringLiteral("symlink"));
    const QString target = dir + QStringLiteral("/real.xml");
    const QString link = dir + QStringLiteral("/bookmarks.xml");
    QVERIFY(VelTest::writeFile(target, xbel(bookmark("http://a/", "A"))));
    QVERIFY(QFile::link(target, link));
    // The manager is given the link's path, so following it to the real file is part of the save.
    ManagerPtr manager(VelBookmarkManager::managerForFile(link, QString()));
    manager->root().addBookmark(QStringLiteral("B"), QUrl(QStringLiteral("http://b/")), QString());
    QVERIFY(manager->save(false));
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(VelTest::readFile(target).contains("http://b/"));
}

// Neither call is followed by save(): emitChanged() itself has to write the file and the cache
// before the test looks at them.
void TestManagerSave::emitChangedSavesAndAnnounces()
{
    const QString path = folder(QStringLiteral("announce")) + QStringLiteral("/bookmarks.xml");
    QVERIFY(VelTest::writeFile(path,
                               xbel("<folder toolbar=\"yes\"><title>F</title></folder>"
                                    "<folder><title>G</title></folder>")));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QSignalSpy bookmarksChanged(manager.get(), &VelBookmarkManager::bookmarksChanged);
    QSignalSpy changed(manager.get(), &VelBookmarkManager::changed);

    // The folder after the first child, which is G. Choosing the second one gives an address that
    // differs from a default of zero.
    VelBookmarkGroup second = manager->root().next(manager->root().first()).toGroup();
    second.addBookmark(QStringLiteral("In G"), QUrl(QStringLiteral("http://g/")), QString());
    manager->emitChanged(second);
    QCOMPARE(bookmarksChanged.count(), 1);
    // Addresses count children from zero, so F is "/0" and G is "/1".
    QCOMPARE(bookmarksChanged.at(0).at(0).toString(), QStringLiteral("/1"));
    QVERIFY(VelTest::readFile(path).contains("http://g/"));
    QVERIFY(QFile::exists(path + QStringLiteral(".tbcache")));

    // Without an argument the whole collection is meant, and the address sent is the empty one of
    // the root.
    manager->emitChanged();
    QCOMPARE(bookmarksChanged.count(), 2);
    QCOMPARE(bookmarksChanged.at(1).at(0).toString(), QString());
    // At this point the manager's own saves have been announced through bookmarksChanged alone,
    // not through the signal that reports a file rewritten from outside.
    QCOMPARE(changed.count(), 0);
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestManagerSave)
#include "tst_managersave.moc"
