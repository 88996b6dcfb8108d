// Address resolution, the toolbar folder with its cache, and the URL index
// that records visits.

#include "managertest.h"
#include "testsupport.h"
#include "treedump.h"

#include <VelBookmarkManager>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ManagerTest;

namespace {

// Root: /0 bookmark A, /1 folder F (/1/0 folder G (/1/0/0 B), /1/1 separator,
// /1/2 C), /2 separator, /3 bookmark D. Titles and info take no position.
const QByteArray tree
    = xbel("<title>Root title</title>" + bookmark("http://a/", "A")
           + "<folder><title>F</title><info/><folder><title>G</title>" + bookmark("http://b/", "B")
           + "</folder><separator/>" + bookmark("http://c/", "C") + "</folder><separator/>"
           + bookmark("http://d/", "D"));

// Turns a lookup result into one comparable text, so that a data row can state its outcome as a
// plain string. A separator shows its address because it has no title to tell it apart. A folder
// falls through to the last line like a bookmark, so the root yields "Root title" and an address
// such as "/1" yields "F".
QString describe(const VelBookmark &bk)
{
    if (bk.isNull())
        return QStringLiteral("null");
    if (bk.isSeparator())
        return QStringLiteral("separator ") + bk.address();
    return bk.fullText();
}

} // namespace

// The tests share one directory but no manager: each builds its own over a file that it writes
// first. Q_OBJECT in a .cpp file is why the generated .moc is included at the end.
class TestManagerLookup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findByAddress_data();
    void findByAddress();
    void findByAddressOfEveryNode();
    void addressOfDeletedNodeResolvesToNothing();
    void toolbarFromDocument();
    void toolbarMarksRootWhenNoneIsMarked();
    void toolbarCache_data();
    void toolbarCache();
    void updateAccessMetadata();
    void updateAccessMetadataKeysAreRawText();
    void indexFollowsReloadsOnly();
    void indexFollowsEveryAnnouncedChange();
    void indexFollowsFailedReloads_data();
    void indexFollowsFailedReloads();

private:
    QString write(const QString &name, const QByteArray &data);
    // Lives as long as the test object and removes its contents on destruction. Because all tests
    // write into it, each uses a file name of its own.
    QTemporaryDir m_dir;
};

// Returns the path even when writing failed. QVERIFY leaves the function with a bare return, which
// a function returning QString cannot do, so a failure is only logged here and shows up in the
// caller's own checks.
QString TestManagerLookup::write(const QString &name, const QByteArray &data)
{
    const QString path = m_dir.filePath(name);
    if (!VelTest::writeFile(path, data))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// Each row pairs an address with the text that describe() gives for the node found. The text
// "null" has a second role: findByAddress() then also expects a warning.
void TestManagerLookup::findByAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    // An address without any step names the root itself, whether it is empty or a lone slash.
    QTest::newRow("empty") << QString() << QStringLiteral("Root title");
    QTest::newRow("slash") << QStringLiteral("/") << QStringLiteral("Root title");
    QTest::newRow("first") << QStringLiteral("/0") << QStringLiteral("A");
    QTest::newRow("folder") << QStringLiteral("/1") << QStringLiteral("F");
    QTest::newRow("nested") << QStringLiteral("/1/0/0") << QStringLiteral("B");
    // Separators take a position like any other child: inside F, G is 0, the separator 1 and C 2.
    QTest::newRow("separator") << QStringLiteral("/1/1") << QStringLiteral("separator /1/1");
    // A plus divides steps just as a slash does. At the end it leaves an empty step, which is
    // skipped, so this reads as the steps 1 and 2.
    QTest::newRow("plus") << QStringLiteral("/1/2+") << QStringLiteral("C");
    QTest::newRow("plus as separator") << QStringLiteral("/1+2") << QStringLiteral("C");
    // Empty steps between doubled slashes are skipped too: what remains is 1, then 0, which is
    // folder G.
    QTest::newRow("doubled slashes") << QStringLiteral("//1//0") << QStringLiteral("G");
    // Stale and garbage addresses name no node: "ERROR" is the address of
    // every deleted or detached node.
    QTest::newRow("not a number") << QStringLiteral("/x") << QStringLiteral("null");
    QTest::newRow("ERROR") << QStringLiteral("ERROR") << QStringLiteral("null");
    // A sign is no part of a position, so this must not be taken as a number or as counting from
    // the end.
    QTest::newRow("negative") << QStringLiteral("/-1") << QStringLiteral("null");
    // The whole step has to be a number. Reading only the leading 1 would wrongly give F.
    QTest::newRow("trailing letter") << QStringLiteral("/1x") << QStringLiteral("null");
    QTest::newRow("garbage below a folder") << QStringLiteral("/1/x") << QStringLiteral("null");
    QTest::newRow("space") << QStringLiteral("/ 1") << QStringLiteral("null");
    // Unicode classes this character as a digit too, but a position is written with 0 to 9 only.
    QTest::newRow("other digits") << QString::fromUtf8("/\xd9\xa1") << QStringLiteral("null");
    // This is 2 to the power of 32, one more than an unsigned 32-bit number holds. If it wrapped
    // round to 0, the lookup would return A.
    QTest::newRow("overflow") << QStringLiteral("/4294967296") << QStringLiteral("null");
    // Leading zeros do not change the value: 001 is position 1, the folder F.
    QTest::newRow("leading zeros") << QStringLiteral("/001") << QStringLiteral("F");
    QTest::newRow("last") << QStringLiteral("/3") << QStringLiteral("D");
    // The root has the positions 0 to 3, so 4 is the first that names nothing.
    QTest::newRow("one past the end") << QStringLiteral("/4") << QStringLiteral("null");
    // The largest unsigned 32-bit value still parses as a number there, so here it is the walk
    // along the children that has to run out and give null.
    QTest::newRow("far past the end") << QStringLiteral("/4294967295") << QStringLiteral("null");
    // A is a bookmark, not a folder, so no step can lead below it.
    QTest::newRow("through a bookmark") << QStringLiteral("/0/0") << QStringLiteral("null");
    // F has the positions 0 to 2. If its title and info elements were counted, position 3 would be
    // the separator instead of nothing.
    QTest::newRow("past the end inside") << QStringLiteral("/1/3") << QStringLiteral("null");
}

// Runs once per row and builds a fresh manager each time over the same small tree.
void TestManagerLookup::findByAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);
    const QString path = write(QStringLiteral("address.xml"), tree);
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // The expected message has to be registered before the call that logs it. QtTest also fails
    // the test if the message never comes, so these rows check both the null result and the
    // warning. The address is escaped because it is data and may hold characters with a meaning in
    // a pattern.
    if (expected == QLatin1String("null")) {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("couldn't find item.*")
                                                + QRegularExpression::escape(address)));
    }
    QCOMPARE(describe(manager->findByAddress(address)), expected);
}

// Checks the round trip from a node to its address and back. The walk goes level by level: pending
// holds the first child of each folder still to be visited, and the inner loop follows the
// siblings from there.
void TestManagerLookup::findByAddressOfEveryNode()
{
    const QString path = write(QStringLiteral("every.xml"), tree);
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // The walk starts at the root's first child, so the root itself is neither looked up nor
    // counted.
    QList<VelBookmark> pending { manager->root().first() };
    int seen = 0;
    while (!pending.isEmpty()) {
        VelBookmark bk = pending.takeFirst();
        // The next sibling is asked of the parent folder, and a null bookmark ends the level. An
        // empty folder would add a null first child to pending, for which this loop does not run
        // at all.
        for (; !bk.isNull(); bk = bk.parentGroup().next(bk)) {
            QCOMPARE(manager->findByAddress(bk.address()), bk);
            ++seen;
            if (bk.isGroup())
                pending << bk.toGroup().first();
        }
    }
    // Four nodes below the root (A, F, separator, D), three in F (G, separator, C) and one in G
    // (B). Without the count, a walk that ended too early would still pass.
    QCOMPARE(seen, 8);
}

// A menu that kept the address of a bookmark deleted meanwhile must not act
// on the root's first child.
void TestManagerLookup::addressOfDeletedNodeResolvesToNothing()
{
    const QString path = write(QStringLiteral("deleted.xml"), tree);
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // The handle is taken while the node is still in the tree. It outlives the deletion and is
    // what the checks below ask for its address.
    VelBookmark c = manager->findByAddress(QStringLiteral("/1/2"));
    QCOMPARE(c.fullText(), QStringLiteral("C"));
    c.parentGroup().deleteBookmark(c);
    QCOMPARE(c.address(), QStringLiteral("ERROR"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("couldn't find item.*ERROR")));
    QVERIFY(manager->findByAddress(c.address()).isNull());
    // A sits at position 0, the node a careless reading of "ERROR" would hit. It must still be
    // reachable by its real address, which also shows that lookup as such goes on working.
    QCOMPARE(manager->findByAddress(QStringLiteral("/0")).fullText(), QStringLiteral("A"));
}

// The marked folder lies one level down, inside an unmarked one, so it is found only if the search
// descends.
void TestManagerLookup::toolbarFromDocument()
{
    const QString path = write(QStringLiteral("toolbar.xml"),
                               xbel("<folder><title>Outer</title><folder toolbar=\"yes\">"
                                    "<title>Bar</title>"
                                    + bookmark("http://t/", "T") + "</folder></folder>"));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    const VelBookmarkGroup toolbar = manager->toolbar();
    QCOMPARE(toolbar.fullText(), QStringLiteral("Bar"));
    QCOMPARE(toolbar.address(), QStringLiteral("/0/0"));
    // Finding a marked folder must not also mark the root, which happens only when there is none.
    QVERIFY(!manager->root().isToolbarGroup());
}

void TestManagerLookup::toolbarMarksRootWhenNoneIsMarked()
{
    const QString path = write(QStringLiteral("notoolbar.xml"), xbel(bookmark("http://a/", "A")));
    // The bytes as written serve to show below that asking for the toolbar leaves the file alone.
    const QByteArray before = VelTest::readFile(path);
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    const VelBookmarkGroup toolbar = manager->toolbar();
    QCOMPARE(toolbar, manager->root());
    QVERIFY(manager->root().isToolbarGroup());
    // In memory only, until the next save.
    QCOMPARE(VelTest::readFile(path), before);
    // Saving is what carries the new mark into the file. With the root as the toolbar folder, no
    // cache file appears next to the collection.
    QVERIFY(manager->save(true));
    QVERIFY(VelTest::readFile(path).contains("toolbar=\"yes\""));
    QVERIFY(!QFile::exists(path + QStringLiteral(".tbcache")));
}

// The sign of cacheAge decides the case: 60 puts the cache a minute after the collection, so it is
// used, and -3600 an hour before it, so it is passed over.
void TestManagerLookup::toolbarCache_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("cache");
    QTest::addColumn<int>("cacheAge"); // seconds after the collection's modification
    QTest::addColumn<QString>("toolbar"); // the first answer's title; null for no toolbar
    QTest::addColumn<QStringList>("tree");

    QTest::newRow("newer cache is read")
        << QStringLiteral("cached")
        << QByteArray(" <folder toolbar=\"yes\">\n  <title>Cached</title>\n"
                      "  <bookmark href=\"http://c/\">\n   <title>C</title>\n"
                      "  </bookmark>\n </folder>\n")
        << 60 << QStringLiteral("Cached") << QStringList { QStringLiteral("B C <http://c/>") };
    QTest::newRow("older cache is ignored")
        << QStringLiteral("older")
        << QByteArray("<folder toolbar=\"yes\"><title>Stale</title></folder>") << -3600
        << QStringLiteral("Real") << QStringList();
    // The last save found no toolbar folder: there is none to show.
    QTest::newRow("newer empty cache: no toolbar")
        << QStringLiteral("emptycache") << QByteArray() << 60 << QString() << QStringList();
}

// Each row writes a collection whose toolbar folder is titled "Real", with a cache beside it that
// says something else. The title that comes back therefore tells which of the two files was read.
void TestManagerLookup::toolbarCache()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, cache);
    QFETCH(int, cacheAge);
    QFETCH(QString, toolbar);
    QFETCH(QStringList, tree);

    const QString path = write(name + QStringLiteral(".xml"),
                               xbel("<folder toolbar=\"yes\"><title>Real</title></folder>"));
    const QString cachePath = write(name + QStringLiteral(".xml.tbcache"), cache);
    // A file time can only be set on an open file. ReadWrite keeps the content just written, where
    // WriteOnly would empty it.
    QFile cacheFile(cachePath);
    QVERIFY(cacheFile.open(QIODevice::ReadWrite));
    // Set explicitly, since two files written in quick succession may carry equal times. The age
    // counts from now, not from the collection's own time, but the gap is tiny beside 60 or 3600
    // seconds.
    QVERIFY(cacheFile.setFileTime(QDateTime::currentDateTime().addSecs(cacheAge),
                                  QFileDevice::FileModificationTime));
    cacheFile.close();

    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    const VelBookmarkGroup first = manager->toolbar();
    // The null string stands for "no toolbar". The second call has to give null as well: it must
    // not fall back to the folder "Real" in the collection.
    if (toolbar.isNull()) {
        QVERIFY(first.isNull());
        QVERIFY(manager->toolbar().isNull());
        return;
    }
    QCOMPARE(first.fullText(), toolbar);
    QCOMPARE(TreeDump::stored(first), tree);
    // With a stale cache the answer already came from the collection, so the checks on cache reuse
    // below do not apply.
    if (toolbar == QLatin1String("Real"))
        return;

    // The cache is read once; the second answer comes from the same document.
    QVERIFY(QFile::remove(cachePath));
    // With the cache file gone, the same folder can only come from what the manager kept in
    // memory. Comparing the owner documents also rules out a second parse with equal content.
    const VelBookmarkGroup second = manager->toolbar();
    QCOMPARE(second, first);
    QCOMPARE(second.internalElement().ownerDocument(), first.internalElement().ownerDocument());

    // Once the collection is loaded, the cache is done with.
    QCOMPARE(manager->root().first().fullText(), QStringLiteral("Real"));
    QCOMPARE(manager->toolbar().fullText(), QStringLiteral("Real"));
}

// The positions are /0 One, /1 F with Two at /1/0/0, /2 Other, /3 the bookmark without "href" and
// /4 the separator. One and Two share a URL at different depths.
void TestManagerLookup::updateAccessMetadata()
{
    const QString path
        = write(QStringLiteral("visits.xml"),
                xbel(bookmark("http://same/", "One") + "<folder><title>F</title><folder>"
                     + bookmark("http://same/", "Two") + "</folder></folder>"
                     + bookmark("http://other/", "Other")
                     + "<bookmark><title>No href</title></bookmark>" + "<separator/>"));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // True means that some bookmark is filed under this text. One call counts the visit on each
    // bookmark with that URL, so One and Two both go to 1.
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://same/")));
    const VelBookmark one = manager->findByAddress(QStringLiteral("/0"));
    const VelBookmark two = manager->findByAddress(QStringLiteral("/1/0/0"));
    const VelBookmark other = manager->findByAddress(QStringLiteral("/2"));
    QCOMPARE(one.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));
    QCOMPARE(two.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));
    // The time comes from the clock, so only its presence can be checked.
    QVERIFY(!one.metaDataItem(QStringLiteral("time_visited")).isEmpty());
    QVERIFY(other.metaDataItem(QStringLiteral("visit_count")).isEmpty());

    // The handle taken earlier shows the new count, because it refers to the element in the tree
    // and not to a copy.
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://same/")));
    QCOMPARE(two.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("2"));

    // The bookmark without "href" is filed under the empty text.
    QVERIFY(manager->updateAccessMetadata(QString()));
    QCOMPARE(
        manager->findByAddress(QStringLiteral("/3")).metaDataItem(QStringLiteral("visit_count")),
        QStringLiteral("1"));
    // Separators have no "href" either, but they are not filed.
    QVERIFY(manager->findByAddress(QStringLiteral("/4")).isSeparator());
    QVERIFY(manager->findByAddress(QStringLiteral("/4"))
                .metaData(LibraryMetadataOwner, false)
                .isNull());

    // Recorded in memory, not saved.
    QVERIFY(!VelTest::readFile(path).contains("visit_count"));
}

// The index compares the text as it stands in "href". Host case and a trailing slash matter,
// although a URL class would treat the two host spellings as equal.
void TestManagerLookup::updateAccessMetadataKeysAreRawText()
{
    const QString path = write(QStringLiteral("raw.xml"), xbel(bookmark("http://Case/path", "A")));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // A snapshot of the whole document: a lookup that finds nothing must return false without
    // leaving an empty metadata node behind.
    const QString before = manager->internalDocument().toString();
    QVERIFY(!manager->updateAccessMetadata(QStringLiteral("http://case/path")));
    QVERIFY(!manager->updateAccessMetadata(QStringLiteral("http://Case/path/")));
    QVERIFY(!manager->updateAccessMetadata(QStringLiteral("http://nowhere/")));
    QCOMPARE(manager->internalDocument().toString(), before);
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://Case/path")));
}

void TestManagerLookup::indexFollowsReloadsOnly()
{
    const QString path = write(QStringLiteral("index.xml"), xbel(bookmark("http://a/", "A")));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // A visit before the edit makes sure that the index is already in use, so the failure below
    // shows an index that has not followed the edit.
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://a/")));
    manager->root().addBookmark(QStringLiteral("New"), QUrl(QStringLiteral("http://new/")),
                                QString());
    QVERIFY(!manager->updateAccessMetadata(QStringLiteral("http://new/")));

    // The order matters. The new bookmark exists only in memory until emitChanged() gets it into
    // the file; a reload before that would read the old file and lose it.
    manager->emitChanged();
    manager->notifyCompleteChange(QString());
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://new/")));
    // The reload built a new tree: the index now points into it.
    QCOMPARE(
        manager->findByAddress(QStringLiteral("/1")).metaDataItem(QStringLiteral("visit_count")),
        QStringLiteral("1"));
}

// Every emitChanged() announces an edit that may have added, deleted or
// moved bookmarks: the index follows it.
void TestManagerLookup::indexFollowsEveryAnnouncedChange()
{
    const QString path = write(QStringLiteral("announced.xml"),
                               xbel(bookmark("http://a/", "A") + bookmark("http://b/", "B")));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://a/")));

    VelBookmarkGroup root = manager->root();
    // Kept beyond the deletion, to check later that no visit reaches the detached element.
    const VelBookmark a = root.first();
    root.deleteBookmark(a);
    const VelBookmark added
        = root.addBookmark(QStringLiteral("New"), QUrl(QStringLiteral("http://new/")), QString());
    // One announcement covers both edits, the deletion and the addition. From here on B is at /0
    // and the new bookmark at /1.
    manager->emitChanged(root);

    // The deleted bookmark is gone from the index; a visit is not recorded
    // on its detached element.
    QVERIFY(!manager->updateAccessMetadata(QStringLiteral("http://a/")));
    // Still the one visit recorded before the deletion.
    QCOMPARE(a.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));
    // The new one is found, and the visit lands in the document.
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://new/")));
    QCOMPARE(added.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));
    QCOMPARE(
        manager->findByAddress(QStringLiteral("/1")).metaDataItem(QStringLiteral("visit_count")),
        QStringLiteral("1"));

    // A changed URL is filed under its new text.
    VelBookmark b = manager->findByAddress(QStringLiteral("/0"));
    // Changes the element in place. Until the change is announced, the index is not expected to
    // know the new text.
    b.setUrl(QUrl(QStringLiteral("http://b2/")));
    manager->emitChanged(root);
    QVERIFY(!manager->updateAccessMetadata(QStringLiteral("http://b/")));
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://b2/")));
}

void TestManagerLookup::indexFollowsFailedReloads_data()
{
    QTest::addColumn<QByteArray>("broken");
    QTest::addColumn<bool>("remove");
    // The content column is unused when the file is removed.
    QTest::newRow("deleted") << QByteArray() << true;
    QTest::newRow("not XML any more") << QByteArray("<xbel><bookmark") << false;
}

// A reload that cannot read the file leaves the stand-in document: the
// bookmarks of the old tree are no longer there to record visits on.
void TestManagerLookup::indexFollowsFailedReloads()
{
    QFETCH(QByteArray, broken);
    QFETCH(bool, remove);
    const QString path = write(QStringLiteral("failing.xml"), xbel(bookmark("http://a/", "A")));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    const VelBookmark a = manager->findByAddress(QStringLiteral("/0"));
    QVERIFY(manager->updateAccessMetadata(QStringLiteral("http://a/")));

    if (remove)
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(VelTest::writeFile(path, broken));
    // The pattern accepts whatever warning comes, because a missing file and broken XML are
    // reported differently. It still demands that one does come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    manager->notifyCompleteChange(QString());
    QVERIFY(manager->root().first().isNull());

    QVERIFY(!manager->updateAccessMetadata(QStringLiteral("http://a/")));
    // The old handle keeps its element and the one visit from before the reload; the refused visit
    // has added nothing.
    QCOMPARE(a.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));
}

// Runs with a core application and an event loop but no GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestManagerLookup)
#include "tst_managerlookup.moc"
