// Hostile foreign bookmark files: 100 000 levels of folders in HTML and
// Opera files, a 1 GB HTML file on one line, NUL bytes and invalid UTF-8,
// Internet Explorer favourites trees with link loops and hostile names, and
// exporters on a tree 100 000 levels deep. Each gives a clear outcome (a
// warning, an empty or partial import) and never a crash, unbounded memory,
// or a write outside its target.

#include "reliabilitytest.h"
#include "testsupport.h"

#include <VelBookmarkGroup>
#include <VelBookmarkManager>
#include <VelIEBookmarkExporterImpl>
#include <VelIEBookmarkImporterImpl>
#include <VelMozillaBookmarkImporterImpl>
#include <VelNSBookmarkExporterImpl>
#include <VelNSBookmarkImporterImpl>
#include <VelOperaBookmarkExporterImpl>
#include <VelOperaBookmarkImporterImpl>
#include <VelXBELBookmarkImporterImpl>

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace Reliability;

namespace {

// The caller owns the importer. The factory picks it by the same short name that the tests use as
// their data column "kind" and as the suffix of the source file, so one test body serves several
// formats.
std::unique_ptr<VelBookmarkImporterBase> importerFor(const QString &kind)
{
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(kind));
    return importer;
}

// Opens one outer list and then depth nested folders, and closes only the nested ones before the
// last bookmark. With depth 2 there are three opening DL tags and two closing ones ahead of
// "after", so "after" belongs to the outer list, which the last line closes.
QByteArray deepHtml(int depth)
{
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<DL><p>\n";
    for (int i = 0; i < depth; ++i)
        html += "<DT><H3>level</H3>\n<DL><p>\n";
    html += "<DT><A HREF=\"https://example.org/deepest\">deepest</A>\n";
    for (int i = 0; i < depth; ++i)
        html += "</DL><P>\n";
    return html + "<DT><A HREF=\"https://example.org/after\">after</A>\n</DL><P>\n";
}

// The same shape as deepHtml() in hotlist syntax. A line with "-" ends the innermost open folder,
// so after as many of them as there were #FOLDER entries the "after" entry is back at the top
// level.
QByteArray deepHotlist(int depth)
{
    QByteArray adr = "Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n";
    for (int i = 0; i < depth; ++i)
        adr += "#FOLDER\n\tNAME=level\n\n";
    adr += "#URL\n\tNAME=deepest\n\tURL=https://example.org/deepest\n\n";
    for (int i = 0; i < depth; ++i)
        adr += "-\n\n";
    return adr + "#URL\n\tNAME=after\n\tURL=https://example.org/after\n\n";
}

// Every entry below @p dir, relative to it, sorted; links are not followed.
QStringList listing(const QString &dir)
{
    QStringList result;
    // Without the FollowSymlinks flag a link is listed as an entry but not entered, so a loop
    // cannot keep the iterator going. Hidden and System are needed to see dot files and dangling
    // links, which a stray write could leave behind.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        result << QDir(dir).relativeFilePath(it.next());
    // QDirIterator promises no order. Callers compare whole lists, so the result has to be sorted
    // to be the same on each run.
    result.sort();
    return result;
}

// A file whose name is the raw bytes @p name, which need not be UTF-8.
bool writeRawName(const QString &dir, const QByteArray &name, const QByteArray &content)
{
    // The name goes to open(2) as bytes because a QString cannot carry invalid UTF-8 unchanged
    // through QFile. Only the directory, which is a proper QString, is encoded here.
    const QByteArray path = QFile::encodeName(dir) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure too, so a test does not go on with a truncated file. The
    // result is kept until the descriptor is closed.
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    return ok;
}

QByteArray shortcut(const QByteArray &url)
{
    return "[InternetShortcut]\r\nURL=" + url + "\r\n";
}

} // namespace

// QtTest calls each private slot as a test, in the order declared here. A slot whose name ends in
// _data fills a table first, and the slot without that ending then runs once per row. QFETCH looks
// a column up by the name of its variable, so names and types must match those given to
// addColumn().
class TestHostileImports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void deepFoldersArePartlyImported_data();
    void deepFoldersArePartlyImported();
    void deepXbelFileImportsNothing();
    void hugeLineInBoundedMemory_data();
    void hugeLineInBoundedMemory();
    void overlongHotlistLineIsSkippedWhole();
    void nulBytesAndInvalidUtf8_data();
    void nulBytesAndInvalidUtf8();
    void favouritesWithLinkLoopsEnd();
    void favouritesWithHostileNames();
    void exportersOnDeepTree();
    void hostileTitlesStayInsideExportTarget();

private:
    // Shared by the tests for sources and for what importSaveAndReload() needs, and removed with
    // its contents when the test object goes. Tests use different file names here, while rows of
    // the same kind overwrite each other's source.
    QTemporaryDir m_dir;
};

void TestHostileImports::initTestCase()
{
    // When initTestCase() fails QtTest runs none of the other tests, so they need not check this
    // directory again.
    QVERIFY(m_dir.isValid());
}

void TestHostileImports::deepFoldersArePartlyImported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("netscape") << QStringLiteral("netscape") << deepHtml(100000);
    QTest::newRow("mozilla") << QStringLiteral("mozilla") << deepHtml(100000);
    QTest::newRow("opera") << QStringLiteral("opera") << deepHotlist(100000);
}

void TestHostileImports::deepFoldersArePartlyImported()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    const QString source = m_dir.filePath(QStringLiteral("deep.") + kind);
    QVERIFY(VelTest::writeFile(source, content));
    const auto importer = importerFor(kind);

    // Created before the import starts, so that warnings given during it are counted. Exactly one
    // is expected although some 99 000 folders are left out: a warning for each would flood the
    // log.
    LogRecorder log;
    const RoundTrip trip = importSaveAndReload(importer.get(), source, m_dir);
    QCOMPARE(log.count(QStringLiteral("Import leaves out folders nested deeper than")), 1);

    // A chain of folders as deep as the library keeps, and what follows the
    // deep part lands where it belongs, at the top.
    int folders = 0;
    // Counts the lines for folders. The bounds are exclusive, so 901 to 999 folders pass. This
    // ties the test to a limit of a little under 1000 levels without fixing the exact number.
    for (const QString &line : trip.imported)
        folders += TreeDump::kind(line) == QLatin1Char('F') ? 1 : 0;
    QVERIFY2(folders > 900 && folders < 1000, qPrintable(QString::number(folders)));
    // One line for each folder kept, plus one for "after". With 990 folders the dump must have 991
    // lines, so neither the deepest bookmark nor any other stray entry can hide in it.
    QCOMPARE(trip.imported.size(), folders + 1);
    QVERIFY(!trip.imported.join(QLatin1Char('\n')).contains(QLatin1String("deepest")));
    QCOMPARE(trip.imported.last(), QStringLiteral("B after <https://example.org/after>"));
    // And the collection it gives is written and read back whole.
    QVERIFY(trip.saved);
    QCOMPARE(trip.readBack, trip.imported);
}

void TestHostileImports::deepXbelFileImportsNothing()
{
    const QString source = m_dir.filePath(QStringLiteral("deep-import.xml"));
    // The tags are balanced, so the document is well-formed XML and its depth is the only reason
    // to refuse it. Here the outcome is all or nothing, unlike the partial import expected from
    // the HTML and hotlist readers.
    QVERIFY(VelTest::writeFile(source,
                               "<xbel>" + QByteArray("<folder>").repeated(100000)
                                   + QByteArray("</folder>").repeated(100000) + "</xbel>"));
    VelXBELBookmarkImporterImpl importer;
    LogRecorder log;
    const RoundTrip trip = importSaveAndReload(&importer, source, m_dir);
    QCOMPARE(trip.imported, QStringList());
    QCOMPARE(log.count(QStringLiteral("nested deeper than 1000 levels")), 1);
    // The manager returned for the source path is deleted here, so that it does not outlive this
    // test.
    delete VelBookmarkManager::managerForFile(source, QString());
}

// The "size" column is the offset at which "after" starts, not the length of the gap. The "before"
// text lies inside it, and the whole file is size plus the length of "after".
void TestHostileImports::hugeLineInBoundedMemory_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("imported");
    const QStringList beforeAndAfter { QStringLiteral("B before <https://example.org/before>"),
                                       QStringLiteral("B after <https://example.org/after>") };
    // The line break ending this text and the one starting htmlAfter put the filler on a line of
    // its own. The row with the icon adds an open tag after the break, so there the filler sits
    // inside an attribute value, with real data on both sides of it.
    const QByteArray htmlBefore
        = "<DL><p>\n<DT><A HREF=\"https://example.org/before\">before</A>\n";
    const QByteArray htmlAfter
        = "\n<DT><A HREF=\"https://example.org/after\">after</A>\n</DL><P>\n";
    // The cast makes the shift a 64-bit one, in keeping with the qint64 column. 1 << 30 is 1 073
    // 741 824 bytes, and 1 << 28 in the hotlist row is 268 435 456.
    QTest::newRow("netscape, 1 GiB") << QStringLiteral("netscape") << htmlBefore << htmlAfter
                                     << (qint64(1) << 30) << beforeAndAfter;
    QTest::newRow("mozilla, 1 GiB") << QStringLiteral("mozilla") << htmlBefore << htmlAfter
                                    << (qint64(1) << 30) << beforeAndAfter;
    // The line is read whole for what the reader needs, and only that is
    // kept: here the URL before the icon and the title after it.
    QTest::newRow("netscape, 1 GiB icon inside a bookmark tag")
        << QStringLiteral("netscape")
        << htmlBefore + "<DT><A HREF=\"https://example.org/icon\" ICON=\"data:image/png;base64,"
        << "\" ADD_DATE=\"1\">icon</A>" + htmlAfter << (qint64(1) << 30)
        << QStringList { beforeAndAfter.at(0), QStringLiteral("B icon <https://example.org/icon>"),
                         beforeAndAfter.at(1) };
    // Regression: the hotlist reader held a whole line in memory, and a
    // gigabyte on one line ended the process. A quarter of that shows the
    // bound well enough, in a quarter of the time.
    QTest::newRow("opera, 256 MiB")
        << QStringLiteral("opera")
        << QByteArray("Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n"
                      "#URL\n\tNAME=before\n\tURL=https://example.org/before\n\n")
        << QByteArray("\n\n#URL\n\tNAME=after\n\tURL=https://example.org/after\n\n")
        << (qint64(1) << 28) << beforeAndAfter;
}

void TestHostileImports::hugeLineInBoundedMemory()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(qint64, size);
    QFETCH(QStringList, imported);
    // A sparse file: NUL bytes on one line between two bookmarks, without
    // taking the disk space.
    const QString source = m_dir.filePath(QStringLiteral("huge.") + kind);
    {
        // The inner scope closes the file, and so flushes what QFile still buffers, before the
        // importer opens it by name.
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(before) > 0);
        // Growing the file leaves a hole that reads as NUL bytes. The seek is needed because
        // resize() does not move the write position, which is still right behind "before"; without
        // it "after" would land there and the long line would follow it.
        QVERIFY(file.resize(size));
        QVERIFY(file.seek(size));
        QVERIFY(file.write(after) > 0);
    }
    // Taken after the source is written and before the importer exists, so the growth checked
    // below covers import, save and reload, but not the making of the test data.
    const long peakBefore = peakMemoryMiB();
    const auto importer = importerFor(kind);
    const RoundTrip trip = importSaveAndReload(importer.get(), source, m_dir);
    QCOMPARE(trip.imported, imported);
    QVERIFY2(
        peakMemoryMiB() - peakBefore < memoryAllowanceMiB,
        qPrintable(QStringLiteral("peak memory grew by %1 MiB").arg(peakMemoryMiB() - peakBefore)));
    // Removed at once rather than with m_dir, so that a file with a length of up to a gibibyte
    // does not stay around for the later rows and tests.
    QFile::remove(source);
}

void TestHostileImports::overlongHotlistLineIsSkippedWhole()
{
    // The piece of the line after the first mebibyte must not be read as a
    // line of its own: here it would set the entry's URL.
    const QByteArray name = "\tNAME=" + QByteArray((1 << 20) - 6, 'x');
    const QString source = m_dir.filePath(QStringLiteral("overlong.adr"));
    QVERIFY(VelTest::writeFile(source,
                               "Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n"
                               "#URL\n"
                                   + name
                                   + "URL=https://evil.example/\n\tURL=https://example.org/\n\n"
                                     "#URL\n\tNAME=next\n\tURL=https://example.org/next\n\n"));
    VelOperaBookmarkImporterImpl importer;
    LogRecorder log;
    const RoundTrip trip = importSaveAndReload(&importer, source, m_dir);
    // The first entry survives with an empty title, hence the two spaces after "B": only its
    // overlong line is dropped, and its URL comes from the next line. The entry after it is not
    // affected.
    QCOMPARE(trip.imported,
             QStringList({ QStringLiteral("B  <https://example.org/>"),
                           QStringLiteral("B next <https://example.org/next>") }));
    QCOMPARE(log.count(QStringLiteral("Opera hotlist contains a line longer than 1048576 bytes")),
             1);
}

void TestHostileImports::nulBytesAndInvalidUtf8_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("bookmarks");
    // The literal is split because a hex escape takes in every hex digit that follows: "\x01c" in
    // one piece would be a single escape. The explicit length of 20 covers all the bytes; without
    // it the array would end at the first NUL, after "a".
    const QByteArray nasty = QByteArray("a\0b\x01"
                                        "c\xff\xfe"
                                        "d\xc0\xaf"
                                        "e\xed\xa0\x80"
                                        "f\x1b[31m",
                                        20);
    const QByteArray html = "<DL><p>\n<DT><H3>" + nasty
        + "</H3>\n<DL><p>\n<DT><A HREF=\"https://example.org/" + nasty + "\">" + nasty
        + "</A>\n</DL><P>\n<DT><A HREF=\"https://example.org/\">plain</A>\n";
    QTest::newRow("netscape") << QStringLiteral("netscape") << html << 2;
    QTest::newRow("mozilla") << QStringLiteral("mozilla") << html << 2;
    // The + operator binds tighter than <<, so the pieces are joined into one QByteArray before
    // they reach the row, as the "content" column requires.
    QTest::newRow("opera") << QStringLiteral("opera")
                           << "Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n"
                              "#FOLDER\n\tNAME="
            + nasty + "\n\n#URL\n\tNAME=" + nasty + "\n\tURL=https://example.org/" + nasty
            + "\n\n-\n\n"
              "#URL\n\tNAME=plain\n\tURL=https://example.org/\n\n"
                           << 2;
    // An input with nothing to import is not an error: the empty collection must still be saved
    // and read back.
    QTest::newRow("NUL bytes only") << QStringLiteral("netscape") << QByteArray(100000, '\0') << 0;
}

void TestHostileImports::nulBytesAndInvalidUtf8()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(int, bookmarks);
    const QString source = m_dir.filePath(QStringLiteral("bytes.") + kind);
    QVERIFY(VelTest::writeFile(source, content));
    const auto importer = importerFor(kind);
    const RoundTrip trip = importSaveAndReload(importer.get(), source, m_dir);
    int imported = 0;
    for (const QString &line : trip.imported)
        imported += TreeDump::kind(line) == QLatin1Char('B') ? 1 : 0;
    QCOMPARE(imported, bookmarks);
    // Regression: a title with a NUL or control byte made the saved
    // collection unreadable. It reads back whole, such characters as U+FFFD.
    QVERIFY(trip.saved);
    // Must come before the loop, which uses an index into readBack to read from imported as well.
    QCOMPARE(trip.readBack.size(), trip.imported.size());
    for (int i = 0; i < trip.readBack.size(); ++i) {
        // Builds what the saved file can hold, since XML 1.0 does not allow most control
        // characters. An imported title that starts with "a", NUL, "b", 0x01 must come back as
        // "a", U+FFFD, "b", U+FFFD. Tab is allowed in XML and must stay as it is.
        QString expected = trip.imported.at(i);
        for (QChar &c : expected) {
            if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
                c = QChar::ReplacementCharacter;
        }
        QCOMPARE(trip.readBack.at(i), expected);
    }
}

void TestHostileImports::favouritesWithLinkLoopsEnd()
{
    // A second temporary directory, so that the link "out" leads to a place that is not below top.
    QTemporaryDir outside;
    QTemporaryDir top;
    QVERIFY(VelTest::writeFile(top.filePath(QStringLiteral("A/a.url")),
                               shortcut("https://example.org/a")));
    QVERIFY(VelTest::writeFile(top.filePath(QStringLiteral("B/b.url")),
                               shortcut("https://example.org/b")));
    QVERIFY(VelTest::writeFile(outside.filePath(QStringLiteral("o.url")),
                               shortcut("https://example.org/o")));
    // Back to the top, to a parent, to each other, to itself, a chain that
    // never resolves, and out of the tree.
    QVERIFY(QFile::link(top.path(), top.filePath(QStringLiteral("A/top"))));
    // A relative target is resolved from the directory that holds the link, so ".." in B means
    // top. The links with absolute targets reach the same directories by another spelling, and a
    // reader that compared plain paths would take them for new ones.
    QVERIFY(QFile::link(QStringLiteral(".."), top.filePath(QStringLiteral("B/up"))));
    QVERIFY(QFile::link(top.filePath(QStringLiteral("B")), top.filePath(QStringLiteral("A/toB"))));
    QVERIFY(QFile::link(top.filePath(QStringLiteral("A")), top.filePath(QStringLiteral("B/toA"))));
    QVERIFY(QFile::link(QStringLiteral("self"), top.filePath(QStringLiteral("self"))));
    QVERIFY(QFile::link(QStringLiteral("loop2"), top.filePath(QStringLiteral("loop1"))));
    QVERIFY(QFile::link(QStringLiteral("loop1"), top.filePath(QStringLiteral("loop2"))));
    QVERIFY(QFile::link(outside.path(), top.filePath(QStringLiteral("out"))));
    const QStringList before = listing(outside.path());

    VelIEBookmarkImporterImpl importer;
    const RoundTrip trip = importSaveAndReload(&importer, top.path(), m_dir);
    // Every directory is read once, whichever way it is reached.
    int a = 0;
    int b = 0;
    int o = 0;
    for (const QString &line : trip.imported) {
        a += line.endsWith(QLatin1String("<https://example.org/a>"));
        b += line.endsWith(QLatin1String("<https://example.org/b>"));
        o += line.endsWith(QLatin1String("<https://example.org/o>"));
    }
    QCOMPARE(a, 1);
    QCOMPARE(b, 1);
    // The link out of the tree is followed for reading, so its bookmark is expected as well. The
    // comparison with the earlier listing then shows that no entry was added to or removed from
    // that directory.
    QCOMPARE(o, 1);
    QCOMPARE(trip.readBack, trip.imported);
    QCOMPARE(listing(outside.path()), before);
}

void TestHostileImports::favouritesWithHostileNames()
{
    QTemporaryDir top;
    QVERIFY(writeRawName(top.path(), "bad\xff\xfe utf8.url", shortcut("https://example.org/1")));
    QVERIFY(writeRawName(top.path(), "line\nbreak.url", shortcut("https://example.org/2")));
    QVERIFY(writeRawName(top.path(), "-rf *.url", shortcut("https://example.org/3")));
    // 251 times "x" plus ".url" makes 255 bytes, the longest file name that common Linux file
    // systems accept.
    QVERIFY(
        writeRawName(top.path(), QByteArray(251, 'x') + ".url", shortcut("https://example.org/4")));
    QVERIFY(writeRawName(top.path(), "ctrl\x01\x1b.url", shortcut("https://example.org/5")));
    QVERIFY(writeRawName(top.path(), "nul.url",
                         QByteArray("[InternetShortcut]\r\nURL=https://example.org/\0x\r\n", 44)));
    // Has the right ending but no section and no URL, so there is nothing to import from it. That
    // and the file with the invalid name leave five bookmarks from the seven files.
    QVERIFY(writeRawName(top.path(), "binary.url", QByteArray(70000, '\0')));

    VelIEBookmarkImporterImpl importer;
    const RoundTrip trip = importSaveAndReload(&importer, top.path(), m_dir);
    // Qt cannot name a file whose name is not UTF-8 in a UTF-8 locale, so
    // that one is left out; every other shortcut is a bookmark.
    QCOMPARE(trip.imported.size(), 5);
    QVERIFY(!trip.imported.join(QLatin1Char('\n')).contains(QLatin1String("example.org/1")));
    QVERIFY(trip.saved);
    QCOMPARE(trip.readBack.size(), trip.imported.size());
}

void TestHostileImports::exportersOnDeepTree()
{
    ManagerPtr manager(VelBookmarkManager::createTempManager());
    // Copies of a QDomDocument share one tree, so folders added through doc are also what the
    // exporters see through manager->root().
    QDomDocument doc = manager->internalDocument();
    VelBookmarkGroup(VelTest::nestFolders(doc, 100000))
        .addBookmark(QStringLiteral("deepest"), QUrl(QStringLiteral("https://example.org/")),
                     QString());
    QTemporaryDir out;

    const QString html = out.filePath(QStringLiteral("bookmarks.html"));
    // The target exists beforehand, which is why a backup, bookmarks.html.beforevel, is among the
    // files expected at the end.
    QVERIFY(VelTest::writeFile(html, "old"));
    VelNSBookmarkExporterImpl netscape(html);
    netscape.setUtf8(true);
    netscape.write(manager->root());
    // One heading per nested folder: unlike the importers, this exporter and the hotlist one have
    // to write the tree at its full depth.
    QCOMPARE(VelTest::readFile(html).count("<DT><H3 "), 100000);

    const QString adr = out.filePath(QStringLiteral("bookmarks.adr"));
    VelOperaBookmarkExporterImpl(adr).write(manager->root());
    QCOMPARE(VelTest::readFile(adr).count("#FOLDER\n"), 100000);

    // Far too deep for any file system: the directories stop where the
    // path gets too long, and nothing lands outside the target.
    const QString favourites = out.filePath(QStringLiteral("favourites"));
    VelIEBookmarkExporterImpl(favourites).write(manager->root());
    // Not recursive on purpose: only the direct entries of out matter here, as everything the last
    // exporter writes belongs below favourites.
    QStringList outside
        = QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    outside.sort();
    QCOMPARE(
        outside,
        QStringList({ QStringLiteral("bookmarks.adr"), QStringLiteral("bookmarks.html"),
                      QStringLiteral("bookmarks.html.beforevel"), QStringLiteral("favourites") }));

    // A DOM node deletes its children from its own destructor, so freeing a chain of 100 000
    // folders would nest as many calls. The tree has to be taken apart while doc and manager still
    // exist.
    VelTest::dismantle(doc);
}

void TestHostileImports::hostileTitlesStayInsideExportTarget()
{
    QTemporaryDir base;
    // Two levels below base, so that "../../escape" taken literally would end up as base/escape,
    // where the listing below still finds it. Neither level exists yet; the exporter has to create
    // both.
    const QString target = base.filePath(QStringLiteral("target/favourites"));
    QVERIFY(VelTest::writeFile(base.filePath(QStringLiteral("sentinel.txt")), "untouched"));
    ManagerPtr manager(VelBookmarkManager::createTempManager());
    VelBookmarkGroup root = manager->root();
    // Each title is harmful if used unchanged as a file name: some climb or name an absolute path,
    // one is empty, and 300 characters are more than the usual limit of 255 bytes. The length
    // given for the NUL title keeps the part behind the NUL.
    const QStringList titles = { QStringLiteral(".."),
                                 QStringLiteral("."),
                                 QString(),
                                 QStringLiteral("../../escape"),
                                 QStringLiteral("/etc/passwd"),
                                 QString::fromUtf8("nul\0inside", 10),
                                 QStringLiteral("line\nbreak"),
                                 QString(300, QLatin1Char('y')),
                                 QStringLiteral("~"),
                                 QStringLiteral("$(touch pwned)") };
    for (const QString &title : titles) {
        // Uses each title three times: for a folder, and inside it for both a bookmark and a
        // subfolder. The names therefore have to hold at two depths, and beside an entry with the
        // same title.
        VelBookmarkGroup folder = root.createNewFolder(title);
        folder.addBookmark(title, QUrl(QStringLiteral("https://example.org/")), QString());
        folder.createNewFolder(title).addBookmark(
            QStringLiteral("inner"), QUrl(QStringLiteral("https://example.org/i")), QString());
    }
    VelIEBookmarkExporterImpl(target).write(root);

    QStringList above = listing(base.path());
    above.erase(std::remove_if(above.begin(), above.end(),
                               [](const QString &p) {
                                   // The slash at the end matters: it drops what lies inside the
                                   // target but keeps the target itself, and would also keep a
                                   // sibling such as target/favourites2, which would then fail the
                                   // comparison.
                                   return p.startsWith(QLatin1String("target/favourites/"));
                               }),
                above.end());
    QCOMPARE(above,
             QStringList({ QStringLiteral("sentinel.txt"), QStringLiteral("target"),
                           QStringLiteral("target/favourites") }));
    QCOMPARE(VelTest::readFile(base.filePath(QStringLiteral("sentinel.txt"))),
             QByteArray("untouched"));
    // A relative path, so this looks in the working directory of the test, where the command in
    // the last title would leave its file if a shell ever ran it.
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    // And what was written is read back: one folder per title.
    VelIEBookmarkImporterImpl importer;
    const RoundTrip trip = importSaveAndReload(&importer, target, m_dir);
    int topFolders = 0;
    for (const QString &line : trip.imported)
        topFolders += line.startsWith(QLatin1String("F ")) ? 1 : 0;
    // With ten titles at least seven folders must come back. The whole dump is printed on failure,
    // since the number alone would not tell which title was lost.
    QVERIFY2(topFolders >= titles.size() - 3, qPrintable(trip.imported.join(QLatin1Char('\n'))));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is declared in a .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestHostileImports)

#include "tst_hostileimports.moc"
