// Real bookmark files of other programs, read from the corpus folder (never
// copied here): every file imports, with the counts its MANIFEST gives, and
// survives an export to Netscape HTML and an import back.

#include <VelBookmarkDomBuilder>
#include <VelCharsets>
#include <VelMozillaBookmarkImporterImpl>
#include <VelNSBookmarkExporterImpl>
#include <VelNSBookmarkImporterImpl>
#include <VelXBELBookmarkImporterImpl>

#include "eventrecorder.h"
#include "htmlreadback.h"
#include "logrecorder.h"
#include "testsupport.h"
#include "treedump.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

namespace {

struct Counts
{
    int bookmarks;
    int folders;
    int separators;
};

// Imports @p path with @p importer into a fresh document.
QDomDocument importInto(VelBookmarkImporterBase &importer, const QString &path)
{
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral("<!DOCTYPE xbel><xbel/>"));
    VelBookmarkDomBuilder builder(VelBookmarkGroup(doc.documentElement()), nullptr);
    importer.setSourceFile(path);
    builder.connectImporter(&importer);
    importer.parse();
    return doc;
}

QDomDocument importHtml(const QString &path)
{
    VelMozillaBookmarkImporterImpl importer;
    return importInto(importer, path);
}

QDomDocument importXbel(const QString &path)
{
    VelXBELBookmarkImporterImpl importer;
    return importInto(importer, path);
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

} // namespace

Q_DECLARE_METATYPE(Counts)

class TestImportCorpus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void netscapeCounts_data();
    void netscapeCounts();
    void xbelCounts_data();
    void xbelCounts();
    void everyCorpusFileIsCovered_data();
    void everyCorpusFileIsCovered();
    void firefoxSeveralSeparatorsKeepTheToolbar();
    void safariWithoutOuterListKeepsEverythingAfterFavorites();
    void netscapeLinksMatchAnIndependentReading_data();
    void netscapeLinksMatchAnIndependentReading();
    void bareListEndsNestFoldersAsWritten_data();
    void bareListEndsNestFoldersAsWritten();
    void declaredMacRomanGivesAccents();
    void netscapeRoundTrip_data();
    void netscapeRoundTrip();
    void xbelToNetscapeRoundTrip_data();
    void xbelToNetscapeRoundTrip();

private:
    void roundTrip(const QDomDocument &doc);
};

namespace {

struct Row
{
    const char *file;
    Counts manifest;
    Counts read; // what the reader gives where it differs by design
    const char *why;
};

// The MANIFEST's html.parser counts. Where the line-oriented reader differs
// by design, the row gives what it reads and says why.
const Row netscapeRows[] = {
    { "453815472-bookmarks.html", { 133, 4, 1 }, { 133, 4, 1 }, nullptr },
    { "453815472-收藏20170704-203748.html", { 58, 0, 0 }, { 58, 0, 0 }, nullptr },
    // Three <HR> in all, two of them on one line with the toolbar folder.
    { "5nacks-bookmarks.html", { 323, 25, 3 }, { 323, 25, 3 }, nullptr },
    { "cosimo-mozbookmarks.html", { 15, 3, 1 }, { 15, 3, 1 }, nullptr },
    // The <A> tag runs over four lines; its first line still holds the URL.
    { "cosimo-rt18894.xml", { 1, 0, 0 }, { 1, 0, 0 }, nullptr },
    { "cpannsb-Bookmarks4.7.html", { 110, 13, 4 }, { 110, 13, 4 }, nullptr },
    { "cpannsb-Favorites.html", { 149, 32, 0 }, { 149, 32, 0 }, nullptr },
    // iCab writes <DT><A SUBSCRIBE HREF=...: HREF is read in any position.
    { "cpannsb-iCab.Hotlist.html", { 151, 32, 0 }, { 151, 32, 0 }, nullptr },
    { "cpannsb-mozilla.html", { 219, 33, 0 }, { 219, 33, 0 }, nullptr },
    { "dandavison-ril_export.html",
      { 830, 0, 0 },
      { 0, 0, 0 },
      "Pocket's HTML5 list (<ul><li><a>) is not the Netscape layout: no line holds <DL>, so "
      "all of it is header" },
    { "floorp-bookmarks.corrupt.html", { 10, 4, 0 }, { 10, 4, 0 }, nullptr },
    { "floorp-bookmarks.preplaces.html", { 8, 4, 1 }, { 8, 4, 1 }, nullptr },
    { "floorp-bookmarks_html_localized.html", { 1, 1, 0 }, { 1, 1, 0 }, nullptr },
    { "gsdavis-GoogleBookmarks.html", { 7741, 1571, 0 }, { 7741, 1571, 0 }, nullptr },
    { "natanfiuza-favoritos_21_02_2025.html", { 2711, 317, 0 }, { 2711, 317, 0 }, nullptr },
    { "netscapego-flat10000.htm", { 10000, 0, 0 }, { 10000, 0, 0 }, nullptr },
    // Safari writes no outer <DL><p>, and nextcloud's fragment has no header
    // at all: the header ends at the first folder line.
    { "netscapego-safari_folded.htm", { 3, 5, 0 }, { 3, 5, 0 }, nullptr },
    { "nextcloud-import.file", { 10, 5, 0 }, { 10, 5, 0 }, nullptr },
    { "oconnoat-delicious.html", { 6125, 0, 0 }, { 6125, 0, 0 }, nullptr },
    { "qutebrowser-importer_html-input.html", { 3, 1, 0 }, { 3, 1, 0 }, nullptr },
    { "seijikitamura-bookmark.htm", { 759, 12, 0 }, { 759, 12, 0 }, nullptr },
    { "shaarli-chromium_nested.htm", { 18, 7, 0 }, { 18, 7, 0 }, nullptr },
    { "shaarli-delicious_sanitize.htm", { 2, 0, 0 }, { 2, 0, 0 }, nullptr },
    { "shaarli-firefox_nested.htm", { 24, 6, 1 }, { 24, 6, 1 }, nullptr },
    { "shaarli-scuttle.htm", { 4, 0, 0 }, { 4, 0, 0 }, nullptr },
    { "shaarli-scuttle_new_line.htm", { 1, 0, 0 }, { 1, 0, 0 }, nullptr },
    { "shaarli-shaarli_legacy.htm",
      { 2, 0, 0 },
      { 1, 0, 0 },
      "no <DL> anywhere: the first link follows the <H1> on its line (several tags on one line "
      "are not read), and the header ends at the line of the second" },
    { "slavaburdun-bookmark.htm", { 85, 44, 0 }, { 85, 44, 0 }, nullptr },
    { "youngdonhwang-bookmark.htm", { 135, 26, 0 }, { 135, 26, 0 }, nullptr },
};

// The MANIFEST's ElementTree counts.
const Row xbelRows[] = {
    { "arora-all.xbel",
      { 5, 5, 3 },
      { 0, 0, 0 },
      "not well-formed XML (&nbsp; without a DTD): the manager cannot load it and stands in "
      "its empty default document" },
    // Version 0.9 is not checked; the tree is read as it is.
    { "arora-bad.xbel", { 4, 5, 3 }, { 4, 5, 3 }, nullptr },
    { "arora-frank.xbel", { 64, 11, 1 }, { 64, 11, 1 }, nullptr },
    { "df7cb-galeon-bookmarks.xbel", { 698, 116, 27 }, { 698, 116, 27 }, nullptr },
    { "falkonbm-bookmarks.xbel", { 1129, 240, 0 }, { 1129, 240, 0 }, nullptr },
    { "naschkadse-bookmarks.xbel", { 696, 69, 0 }, { 696, 69, 0 }, nullptr },
    { "robertkroupa-bookmarks.xbel", { 7466, 694, 0 }, { 7466, 694, 0 }, nullptr },
    { "sakurachiyo-bookmarks.xbel", { 193, 64, 0 }, { 193, 64, 0 }, nullptr },
    { "webookbrowser-bookmarks.xbel", { 19, 3, 2 }, { 19, 3, 2 }, nullptr },
    { "wwchang-elinks-bookmarks.xbel", { 7, 11, 3 }, { 7, 11, 3 }, nullptr },
};

template<std::size_t N> void addCountRows(const Row (&rows)[N])
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Counts>("read");
    QTest::addColumn<QString>("why");
    for (const Row &row : rows)
        QTest::newRow(row.file) << QString::fromUtf8(row.file) << row.read
                                << (row.why ? QString::fromUtf8(row.why)
                                            : QStringLiteral("as in MANIFEST.md"));
}

template<std::size_t N> QStringList rowFiles(const Row (&rows)[N])
{
    QStringList files;
    for (const Row &row : rows)
        files << QString::fromUtf8(row.file);
    files.sort();
    return files;
}

void compareCounts(const QDomDocument &doc, const Counts &read, const QString &why)
{
    const TreeDump dump = TreeDump::of(VelBookmarkGroup(doc.documentElement()));
    const QByteArray context = why.toUtf8();
    QVERIFY2(dump.bookmarks == read.bookmarks,
             QByteArray::number(dump.bookmarks) + " bookmarks; " + context);
    QVERIFY2(dump.folders == read.folders,
             QByteArray::number(dump.folders) + " folders; " + context);
    QVERIFY2(dump.separators == read.separators,
             QByteArray::number(dump.separators) + " separators; " + context);
}

} // namespace

void TestImportCorpus::netscapeCounts_data()
{
    addCountRows(netscapeRows);
}

void TestImportCorpus::netscapeCounts()
{
    VEL_REQUIRE_CORPUS(corpus);
    QFETCH(QString, file);
    QFETCH(Counts, read);
    QFETCH(QString, why);
    const QString path = corpus + QStringLiteral("/netscape/") + file;
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    compareCounts(importHtml(path), read, why);
}

void TestImportCorpus::xbelCounts_data()
{
    addCountRows(xbelRows);
}

void TestImportCorpus::xbelCounts()
{
    VEL_REQUIRE_CORPUS(corpus);
    QFETCH(QString, file);
    QFETCH(Counts, read);
    QFETCH(QString, why);
    const QString path = corpus + QStringLiteral("/xbel/") + file;
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    compareCounts(importXbel(path), read, why);
}

void TestImportCorpus::everyCorpusFileIsCovered_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("netscape") << QStringLiteral("netscape") << rowFiles(netscapeRows);
    QTest::newRow("xbel") << QStringLiteral("xbel") << rowFiles(xbelRows);
}

// A file added to the corpus must get a row, with its counts, above.
void TestImportCorpus::everyCorpusFileIsCovered()
{
    VEL_REQUIRE_CORPUS(corpus);
    QFETCH(QString, folder);
    QFETCH(QStringList, listed);
    QStringList onDisk = filesIn(corpus + QLatin1Char('/') + folder);
    onDisk.sort();
    QCOMPARE(onDisk, listed);
}

// Regression: several <HR> before a folder tag on one line used to drop the
// folder, so its "</DL><p>" closed the top folder: 1 bookmark of 323 arrived.
void TestImportCorpus::firefoxSeveralSeparatorsKeepTheToolbar()
{
    VEL_REQUIRE_CORPUS(corpus);
    const QDomDocument doc = importHtml(corpus + QStringLiteral("/netscape/5nacks-bookmarks.html"));
    const TreeDump dump = TreeDump::of(VelBookmarkGroup(doc.documentElement()));
    QCOMPARE(dump.lines.mid(0, 4),
             QStringList({ QStringLiteral("B Recent Tags <place:type=6&sort=14&maxResults=10>"),
                           QStringLiteral("S"), QStringLiteral("S"),
                           QStringLiteral("F Bookmarks Toolbar (open)") }));
    // The (empty) toolbar folder is closed by its own "</DL><p>", and the
    // folders after it stay at the top.
    QCOMPARE(dump.lines.mid(4, 3),
             QStringList({ QStringLiteral("F OSINTBookmarks (open)"),
                           QStringLiteral("  F Company (open)"),
                           QStringLiteral("    F Country Specific (open)") }));
    QCOMPARE(dump.bookmarks, 323);
}

// Regression: the first "</DL><p>" of a Safari export closed the import's top
// folder, and everything after the Favorites bar was thrown away; then the
// Favorites folder itself went with the header, as it comes before any <DL>.
void TestImportCorpus::safariWithoutOuterListKeepsEverythingAfterFavorites()
{
    VEL_REQUIRE_CORPUS(corpus);
    LogRecorder log;
    const QDomDocument doc
        = importHtml(corpus + QStringLiteral("/netscape/netscapego-safari_folded.htm"));
    QCOMPARE(TreeDump::of(VelBookmarkGroup(doc.documentElement())).lines,
             QStringList({ QStringLiteral("F Favoris (closed)"),
                           QStringLiteral("  B GitHub <https://github.com/>"),
                           QStringLiteral("F Menu Signets (closed)"),
                           QStringLiteral("F GitHub - Go (closed)"),
                           QStringLiteral("  B golang/go: The Go programming language "
                                          "<https://github.com/golang/go>"),
                           QStringLiteral("F Misc (closed)"), QStringLiteral("  F Wiki (closed)"),
                           QStringLiteral("    B Wikipedia, the free encyclopedia "
                                          "<https://en.wikipedia.org/wiki/Main_Page>") }));
    QCOMPARE(log.withPrefix(QStringLiteral("warning:")), QStringList());
}

namespace {

struct Link
{
    int line;
    QString title;
    QString url;
};

/**
 * The <A ...>title</A> tags of a file that have an HREF, read with regular
 * expressions over each line and decoded with the charset the file declares
 * (UTF-8 if none, or one Qt does not know): a reading that shares nothing
 * with the importer but the table of character references.
 */
QVector<Link> linksOf(const QByteArray &bytes)
{
    static const QRegularExpression charsetPattern(
        QStringLiteral("<meta[^>]*charset=[\"']?([A-Za-z0-9_:.-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QTextCodec *codec = QTextCodec::codecForName("UTF-8");
    const QRegularExpressionMatch declared
        = charsetPattern.match(QString::fromLatin1(bytes.left(bytes.indexOf("<DL>"))));
    if (declared.hasMatch()) {
        if (QTextCodec *named = QTextCodec::codecForName(declared.captured(1).toLatin1()))
            codec = named;
    }
    // An attribute: a name, and a value in double, single or no quotes.
    const QString attribute
        = QStringLiteral("\\s+[^\\s=>\"'/]+(?:\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s>\"']+))?");
    static const QRegularExpression tagPattern(
        QStringLiteral("<a((?:%1)*)\\s*>(.*?)</a>").arg(attribute),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hrefPattern(
        QStringLiteral("\\shref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))"),
        QRegularExpression::CaseInsensitiveOption);
    QVector<Link> links;
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = codec->toUnicode(lines.at(i));
        for (auto tags = tagPattern.globalMatch(line); tags.hasNext();) {
            const QRegularExpressionMatch tag = tags.next();
            const QRegularExpressionMatch href = hrefPattern.match(tag.captured(1));
            if (!href.hasMatch())
                continue;
            const QString url = href.captured(1) + href.captured(2) + href.captured(3);
            links.append({ i + 1, VelCharsets::resolveEntities(tag.captured(2)),
                           VelCharsets::resolveEntities(url) });
        }
    }
    return links;
}

} // namespace

void TestImportCorpus::netscapeLinksMatchAnIndependentReading_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("unread");
    QTest::addColumn<int>("partial");
    QTest::addColumn<QString>("why");
    const QString corpus = VelTest::corpusDir();
    if (corpus.isEmpty()) {
        QTest::newRow("no corpus") << QString() << 0 << 0 << QString();
        return;
    }
    // Where the line-oriented reader differs by design: the number of links
    // it does not read, the number it reads from the first line of a tag or
    // title that goes on over further lines (which the independent reading
    // does not see), and why.
    struct Difference
    {
        int unread;
        int partial;
        const char *why;
    };
    const QHash<QString, Difference> differences {
        { QStringLiteral("cosimo-rt18894.xml"),
          { 0, 1, "its one <A> tag runs over four lines: read, with an empty title" } },
        { QStringLiteral("dandavison-ril_export.html"),
          { 830, 0, "Pocket's HTML5 list is not the Netscape layout" } },
        { QStringLiteral("shaarli-shaarli_legacy.htm"),
          { 1, 0, "the first link follows the <H1> on its line" } },
        { QStringLiteral("oconnoat-delicious.html"),
          { 0, 1, "a title runs over two lines: read up to the end of its first" } },
        { QStringLiteral("shaarli-scuttle_new_line.htm"),
          { 0, 1, "an attribute value runs over several lines: read, with an empty title" } },
    };
    for (const QString &file : filesIn(corpus + QStringLiteral("/netscape"))) {
        const Difference difference = differences.value(file, { 0, 0, "every link is read" });
        QTest::newRow(file.toUtf8().constData())
            << file << difference.unread << difference.partial << QString::fromUtf8(difference.why);
    }
}

// Titles and URLs as the file writes them: none lost, none changed.
void TestImportCorpus::netscapeLinksMatchAnIndependentReading()
{
    VEL_REQUIRE_CORPUS(corpus);
    QFETCH(QString, file);
    QFETCH(int, unread);
    QFETCH(int, partial);
    QFETCH(QString, why);
    const QString path = corpus + QStringLiteral("/netscape/") + file;
    const QVector<Link> links = linksOf(VelTest::readFile(path));

    VelNSBookmarkImporterImpl importer;
    importer.setSourceFile(path);
    EventRecorder recorder(&importer);
    importer.parse();
    // In order: each bookmark the importer gives is the next link of the
    // independent reading, or a later one when links in between are not read.
    int next = 0;
    int skipped = 0;
    QStringList unmatched;
    for (const QStringList &event : recorder.parts) {
        if (event.at(0) != QLatin1String("bookmark"))
            continue;
        int at = next;
        while (at < links.size()
               && (links.at(at).title != event.at(1) || links.at(at).url != event.at(2)))
            ++at;
        if (at == links.size()) {
            unmatched << event.at(1) + QStringLiteral(" <") + event.at(2) + QLatin1Char('>');
            continue;
        }
        for (int i = next; i < at && unread == 0; ++i)
            qWarning() << "not read, line" << links.at(i).line << links.at(i).title
                       << links.at(i).url;
        skipped += at - next;
        next = at + 1;
    }
    skipped += links.size() - next;
    QVERIFY2(unmatched.size() == partial,
             qPrintable(QStringLiteral("read from part of a tag: %1; %2")
                            .arg(unmatched.join(QStringLiteral(", ")), why)));
    QVERIFY2(
        skipped == unread,
        qPrintable(
            QStringLiteral("%1 of %2 links not read; %3").arg(skipped).arg(links.size()).arg(why)));
}

void TestImportCorpus::bareListEndsNestFoldersAsWritten_data()
{
    QTest::addColumn<QString>("file");
    // The files that close lists with "</DL>" alone, or with another case.
    for (const char *file :
         { "cpannsb-iCab.Hotlist.html", "nextcloud-import.file", "floorp-bookmarks.corrupt.html",
           "qutebrowser-importer_html-input.html", "cpannsb-Favorites.html",
           "netscapego-safari_folded.htm" })
        QTest::newRow(file) << QString::fromLatin1(file);
}

// Regression: only "</DL><P>" ended a folder, so iCab's 32 folders nested
// 32 deep and nextcloud's 4 deep instead of 1.
void TestImportCorpus::bareListEndsNestFoldersAsWritten()
{
    VEL_REQUIRE_CORPUS(corpus);
    QFETCH(QString, file);
    const QString path = corpus + QStringLiteral("/netscape/") + file;
    // The depth of each folder from the lists opened and closed before it,
    // less the outer list (when there is one before the first entry).
    QStringList written;
    int lists = 0;
    int outer = -1;
    for (const QByteArray &raw : VelTest::readFile(path).split('\n')) {
        const QByteArray line = raw.trimmed().toUpper();
        if (line.startsWith("<DT>") && outer < 0)
            outer = lists;
        if (line.startsWith("<DT><H3"))
            written << QString::number(lists - outer);
        else if (line.startsWith("<DL"))
            ++lists;
        else if (line.startsWith("</DL"))
            --lists;
    }
    QStringList read;
    struct Depths : VelBookmarkGroupTraverser
    {
        QStringList *out;
        int depth = 0;
        void visit(const VelBookmark &) override { }
        void visitEnter(const VelBookmarkGroup &) override
        {
            *out << QString::number(depth);
            ++depth;
        }
        void visitLeave(const VelBookmarkGroup &) override { --depth; }
    } depths;
    depths.out = &read;
    depths.traverse(VelBookmarkGroup(importHtml(path).documentElement()));
    QVERIFY(!written.isEmpty());
    QCOMPARE(read, written);
}

// Regression: the declared x-mac-roman was not used, and 20 titles arrived
// with U+FFFD in place of their last character.
void TestImportCorpus::declaredMacRomanGivesAccents()
{
    VEL_REQUIRE_CORPUS(corpus);
    VelTest::LocaleCodecGuard guard;
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    VelNSBookmarkImporterImpl importer;
    importer.setSourceFile(corpus + QStringLiteral("/netscape/cpannsb-Favorites.html"));
    EventRecorder recorder(&importer);
    importer.parse();
    int accented = 0;
    for (const QStringList &event : recorder.parts) {
        if (event.size() < 2)
            continue;
        QVERIFY2(!event.at(1).contains(QChar::ReplacementCharacter), qPrintable(event.at(1)));
        accented += event.at(1).contains(QChar(0xe4)) ? 1 : 0;
    }
    QCOMPARE(accented, 20);
    // Internet Explorer for the Mac writes FOLDED last in the tag: 30 of its
    // 32 folders are folded.
    int folded = 0;
    for (const QString &event : recorder.events)
        folded += event.startsWith(QLatin1String("folder|"))
                && event.contains(QLatin1String("|closed|"))
            ? 1
            : 0;
    QCOMPARE(folded, 30);
    QVERIFY(recorder.events.contains(
        QString::fromUtf8("bookmark|First Internet Bank - Online Banking, Checking,\xc3\xa4|"
                          "http://www.firstib.com/|")));
}

void TestImportCorpus::roundTrip(const QDomDocument &doc)
{
    const VelBookmarkGroup root(doc.documentElement());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("bookmarks.html"));
    QVERIFY(VelTest::writeFile(target, QByteArray()));
    VelNSBookmarkExporterImpl exporter(target);
    exporter.write(root);
    const QByteArray written = VelTest::readFile(target);

    const QDomDocument back = importHtml(target);
    const VelBookmarkGroup backRoot(back.documentElement());
    const QStringList before = TreeDump::of(root).lines;
    const QStringList after = TreeDump::of(backRoot).lines;
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(after.at(i), before.at(i));

    // Another program's HTML parser reads every bookmark and folder back.
    QVector<QStringList> entries;
    QString error;
    if (VelTest::readWithPythonHtmlParser(target, &entries, &error)) {
        const QVector<QStringList> expected = VelTest::htmlEntriesOf(root);
        QCOMPARE(entries.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(entries.at(i), expected.at(i));
    } else {
        qWarning("no read-back by another HTML parser: %s", qPrintable(error));
    }

    // Exported again, what was read back gives the same file: nothing drifts.
    VelNSBookmarkExporterImpl(target).write(backRoot);
    QCOMPARE(VelTest::readFile(target), written);
}

void TestImportCorpus::netscapeRoundTrip_data()
{
    QTest::addColumn<QString>("path");
    const QString corpus = VelTest::corpusDir();
    if (corpus.isEmpty()) {
        QTest::newRow("no corpus") << QString();
        return;
    }
    const QString dir = corpus + QStringLiteral("/netscape/");
    for (const QString &file : filesIn(dir))
        QTest::newRow(file.toUtf8().constData()) << dir + file;
}

void TestImportCorpus::netscapeRoundTrip()
{
    VEL_REQUIRE_CORPUS(corpus);
    QFETCH(QString, path);
    roundTrip(importHtml(path));
}

void TestImportCorpus::xbelToNetscapeRoundTrip_data()
{
    QTest::addColumn<QString>("path");
    const QString corpus = VelTest::corpusDir();
    if (corpus.isEmpty()) {
        QTest::newRow("no corpus") << QString();
        return;
    }
    const QString dir = corpus + QStringLiteral("/xbel/");
    for (const QString &file : filesIn(dir))
        QTest::newRow(file.toUtf8().constData()) << dir + file;
}

void TestImportCorpus::xbelToNetscapeRoundTrip()
{
    VEL_REQUIRE_CORPUS(corpus);
    QFETCH(QString, path);
    roundTrip(importXbel(path));
}

QTEST_GUILESS_MAIN(TestImportCorpus)
#include "tst_importcorpus.moc"
