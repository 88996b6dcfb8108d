/*
 * Checks reading and writing of Opera hotlists by comparing event lists and file bytes. On the way
 * in, a file goes through the importer, whose signals an EventRecorder turns into strings such as
 * "bookmark|title|url|", in order of arrival. On the way out, a tree built from XBEL goes through
 * the exporter, and the result is compared byte for byte or imported again. For such round trips
 * the expected events come from the source tree, or from a first import, not from the written
 * file. Recorders, spies and builders must be attached before parse(), since the events are
 * emitted while it runs.
 */
#include <VelBookmarkDomBuilder>
#include <VelBookmarkGroup>
#include <VelBookmarkGroupTraverser>
#include <VelOperaBookmarkExporterImpl>
#include <VelOperaBookmarkImporterImpl>

#include "eventrecorder.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Lines are trimmed on reading; the key in front keeps leading spaces of
// the value, trailing ones are lost.
QString chopSpaces(QString s)
{
    // isEmpty() has to be tested first, because back() must not be called on an empty string. A
    // title of spaces only ends up empty; "  Spaced title  " becomes "  Spaced title".
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// The events an import of the exported tree gives: folders closed,
// trailing spaces of titles lost.
class ExpectedEvents : public VelBookmarkGroupTraverser
{
public:
    // Builds the same strings as the recorder does for an import, so that the two lists can be
    // compared directly.
    void visit(const VelBookmark &bk) override
    {
        // The traverser hands separators to visit() as well, so they are sorted out before title
        // and address are read.
        if (bk.isSeparator()) {
            events << QStringLiteral("separator");
            return;
        }
        // Both values go into one arg() call, which replaces them in a single pass. With chained
        // calls a title containing "%2" would be taken for a placeholder. The last field stays
        // empty, hence the bar at the end.
        events << QStringLiteral("bookmark|%1|%2|")
                      .arg(chopSpaces(bk.fullText()), bk.url().toString());
    }
    void visitEnter(const VelBookmarkGroup &grp) override
    {
        // Always "closed", whatever the folder's folded attribute says: the exported entry holds
        // only the name, so the state cannot survive the trip.
        events << QStringLiteral("folder|%1|closed|").arg(chopSpaces(grp.fullText()));
    }
    void visitLeave(const VelBookmarkGroup &) override { events << QStringLiteral("end"); }

    QStringList events;
};

// Runs one complete import and returns its events as joined strings. Callers that need the single
// fields pass parts, which stays unambiguous even if a title contains a bar. The recorder is
// connected before parse() and is destroyed before the importer.
QStringList importFile(const QString &path, QVector<QStringList> *parts = nullptr)
{
    VelOperaBookmarkImporterImpl importer;
    EventRecorder recorder(&importer);
    importer.setSourceFile(path);
    importer.parse();
    if (parts)
        *parts = recorder.parts;
    return recorder.events;
}

// Two header lines and an empty line. The exporter writes no empty line after its header, so the
// write tests spell out their expected bytes instead of using this constant.
const QByteArray header = "Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n";

} // namespace

// QtTest finds the tests as private slots and runs them in the order declared. A slot ending in
// _data fills the table for the slot of the same name, which then runs once for each row.
class TestVelOperaBookmarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readHotlist_data();
    void readHotlist();
    void unreadableOrEmptySource_data();
    void unreadableOrEmptySource();
    void eventsComeFromTheImporter();
    void parseTwiceGivesTheEventsTwice();
    void lastEntryWithoutFinalEmptyLineIsKept();

    void writeExactBytes();
    void writeEmptyFolder();
    void writeFailureKeepsOldFile();
    void readOnlyFolderStillWritesTheFile();
    void unwritableTarget_data();
    void unwritableTarget();

    void roundTrip_data();
    void roundTrip();

    void corpus_data();
    void corpus();
    void corpusRoundTrip_data();
    void corpusRoundTrip();
    void lastBookmarkReachesTheDocument();
};

// Each row pairs the bytes of a hotlist with the complete list of events, in order. A line "-"
// closes the current folder and shows up as "end".
void TestVelOperaBookmarks::readHotlist_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("bookmark and folder")
        << QByteArray(header
                      + "#URL\n\tNAME=Qt\n\tURL=https://www.qt.io/\n\n"
                        "#FOLDER\n\tNAME=Sub\n\n"
                        "#URL\n\tNAME=In sub\n\tURL=https://example.org/a?b=c\n\n"
                        "-\n\n"
                        "#URL\n\tNAME=After\n\tURL=https://example.org/after\n\n")
        << QStringList { QStringLiteral("bookmark|Qt|https://www.qt.io/|"),
                         QStringLiteral("folder|Sub|closed|"),
                         QStringLiteral("bookmark|In sub|https://example.org/a?b=c|"),
                         QStringLiteral("end"),
                         QStringLiteral("bookmark|After|https://example.org/after|") };

    // The header is never interpreted, so a file without it loses its
    // first two lines; the rest of that entry belongs to no entry and must
    // not slip into the next one.
    QTest::newRow("first two lines skipped")
        << QByteArray("#URL\n\tNAME=Lost\n\tURL=http://lost.example/\n\n"
                      "#URL\n\tNAME=Kept\n\n")
        << QStringList { QStringLiteral("bookmark|Kept||") };

    // Lines are trimmed, the values are the rest of the line after the key.
    QTest::newRow("lines trimmed, other fields ignored")
        << QByteArray(
               header
               + "#URL\n        ID=7\n   NAME=  Spaced title  \n\tURL=  http://a.example/  \n"
                 "\tCREATED=1104586338\n\tDESCRIPTION=text\n\n")
        << QStringList { QStringLiteral("bookmark|  Spaced title|  http://a.example/|") };

    // The lower-case lines match no field, yet the #URL line alone makes an entry: title, address
    // and last field are empty, which gives "bookmark|||".
    QTest::newRow("keys are case-sensitive")
        << QByteArray(header + "#URL\n\tname=lower\n\turl=http://lower.example/\n\n")
        << QStringList { QStringLiteral("bookmark|||") };

    // Only the key "NAME=" is cut off, which leaves "a=b". Splitting at each "=" would shorten the
    // title to "a" and break the query of the address.
    QTest::newRow("rest of the line kept after the first =")
        << QByteArray(header + "#URL\n\tNAME=a=b\n\tURL=http://x.example/?q=1&r=2\n\n")
        << QStringList { QStringLiteral("bookmark|a=b|http://x.example/?q=1&r=2|") };

    // The address must come out empty, not as a value left from elsewhere.
    QTest::newRow("entry without URL line")
        << QByteArray(header + "#URL\n\tNAME=No address\n\n")
        << QStringList { QStringLiteral("bookmark|No address||") };

    // Deleted entries are not a kind the reader reports; their fields must
    // not leak into the next entry.
    QTest::newRow("unknown entry types")
        << QByteArray(header
                      + "#DELETED\n\tNAME=Gone\n\tURL=http://gone.example/\n\n"
                        "#URL\n\tNAME=Kept\n\n")
        << QStringList { QStringLiteral("bookmark|Kept||") };

    // Opera's separator entry, spelt as Opera spells it, with the fields
    // Opera writes; they belong to the separator and to nothing else.
    QTest::newRow("separators")
        << QByteArray(header
                      + "#SEPERATOR\n\tID=33\n\tUNIQUEID=7495BC59\n\n"
                        "#FOLDER\n\tNAME=F\n\n#SEPERATOR\n\n-\n\n"
                        "#SEPERATOR\n\tNAME=Not a title\n\n#URL\n\tNAME=Kept\n\n#SEPARATOR\n\n")
        << QStringList { QStringLiteral("separator"), QStringLiteral("folder|F|closed|"),
                         QStringLiteral("separator"), QStringLiteral("end"),
                         QStringLiteral("separator"), QStringLiteral("bookmark|Kept||") };

    // An empty line completes a pending entry; with none pending it must give no event. The
    // closing "-" counts at once, without an empty line after it.
    QTest::newRow("blank lines between entries")
        << QByteArray(header
                      + "\n\n#URL\n\tNAME=A\n\tURL=http://a/\n\n\n\n#FOLDER\n\tNAME=F\n\n\n-\n")
        << QStringList { QStringLiteral("bookmark|A|http://a/|"),
                         QStringLiteral("folder|F|closed|"), QStringLiteral("end") };

    // "-" is reported when it is read, while the bookmark waits for its empty line. So "end" comes
    // first and the bookmark lands outside F, and the URL line after the "-" still belongs to it.
    QTest::newRow("end of folder inside a pending entry")
        << QByteArray(header + "#FOLDER\n\tNAME=F\n\n#URL\n\tNAME=Late\n-\n\tURL=http://late/\n\n")
        << QStringList { QStringLiteral("folder|F|closed|"), QStringLiteral("end"),
                         QStringLiteral("bookmark|Late|http://late/|") };

    QTest::newRow("regression: field lines outside an entry leaked into the next")
        << QByteArray(header + "\tNAME=Stray\n\tURL=http://stray/\n\n#URL\n\tURL=http://u/\n\n")
        << QStringList { QStringLiteral("bookmark||http://u/|") };

    // A line holding only a carriage return must count as empty, or no entry here would be
    // completed where it should be. Titles and addresses must not keep the "\r" either.
    QTest::newRow("carriage returns")
        << QByteArray(
               "Opera Hotlist version 2.0\r\nOptions: encoding = utf8, version=3\r\n\r\n"
               "#FOLDER\r\n\tNAME=Win\r\n\r\n#URL\r\n\tNAME=Crlf\r\n\tURL=http://c/\r\n\r\n-\r\n")
        << QStringList { QStringLiteral("folder|Win|closed|"),
                         QStringLiteral("bookmark|Crlf|http://c/|"), QStringLiteral("end") };

    // The byte order mark sits in front of the first header line, so it must not disturb the
    // skipping of the header. Title and address are both decoded from UTF-8.
    QTest::newRow("utf-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBF" + header
                      + "#URL\n\tNAME=\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9t\xC3\xA9\n"
                        "\tURL=http://\xC3\xA9.example/\n\n")
        << QStringList { QStringLiteral("bookmark|") + QString::fromUtf8("中文 été")
                         + QStringLiteral("|") + QString::fromUtf8("http://é.example/")
                         + QStringLiteral("|") };
}

void TestVelOperaBookmarks::readHotlist()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.adr"));
    QVERIFY(VelTest::writeFile(path, content));
    // Comparing whole lists catches surplus events and a wrong order as well as missing ones.
    QCOMPARE(importFile(path), expected);
}

// The name selects the case: an empty name leaves the path pointing to a file that does not exist,
// "folder.adr" becomes a directory, and other names become files with the given content.
void TestVelOperaBookmarks::unreadableOrEmptySource_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << QString() << QByteArray();
    QTest::newRow("empty") << QStringLiteral("empty.adr") << QByteArray();
    QTest::newRow("header only") << QStringLiteral("header.adr") << header;
    QTest::newRow("directory") << QStringLiteral("folder.adr") << QByteArray();
}

void TestVelOperaBookmarks::unreadableOrEmptySource()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("missing.adr"));
    if (name == QLatin1String("folder.adr")) {
        path = dir.filePath(name);
        QVERIFY(QDir().mkdir(path));
    } else if (!name.isEmpty()) {
        path = dir.filePath(name);
        QVERIFY(VelTest::writeFile(path, content));
    }
    // Each of these sources must give no events at all, not even an entry with empty fields.
    QCOMPARE(importFile(path), QStringList());
}

// Uses the signals directly, without the recorder, to check who emits them and which arguments
// they carry.
void TestVelOperaBookmarks::eventsComeFromTheImporter()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.adr"));
    QVERIFY(VelTest::writeFile(path, header + "#FOLDER\n\tNAME=F\n\n#URL\n\tNAME=B\n\n-\n\n"));

    VelOperaBookmarkImporterImpl importer;
    // The name comes from the class's own meta-object; a subclass without Q_OBJECT would report
    // the name of its base here.
    QCOMPARE(importer.metaObject()->className(), "VelOperaBookmarkImporterImpl");
    QObject *senderSeen = nullptr;
    // Passing this as the context object is what makes sender() work in the lambda. It is valid
    // only during the call, so the pointer is stored for the comparison after parse().
    connect(&importer, &VelBookmarkImporterBase::newBookmark, this,
            [&](const QString &, const QString &, const QString &) { senderSeen = sender(); });
    QSignalSpy folders(&importer, &VelBookmarkImporterBase::newFolder);
    QSignalSpy ends(&importer, &VelBookmarkImporterBase::endFolder);
    importer.setSourceFile(path);
    importer.parse();
    QCOMPARE(senderSeen, &importer);
    QCOMPARE(folders.count(), 1);
    // Argument 1 is false for a folder that the event strings show as "closed"; argument 2 is the
    // last field, empty here.
    QCOMPARE(folders.at(0).at(1).toBool(), false);
    QCOMPARE(folders.at(0).at(2).toString(), QString());
    QCOMPARE(ends.count(), 1);
}

// A second parse() must start again at the top of the file. The file has no empty line at its end,
// so the entry is completed by the end of input in both runs; anything carried over from the first
// run would change the list.
void TestVelOperaBookmarks::parseTwiceGivesTheEventsTwice()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.adr"));
    QVERIFY(VelTest::writeFile(path, header + "#URL\n\tNAME=B\n\tURL=http://b/\n"));

    VelOperaBookmarkImporterImpl importer;
    EventRecorder recorder(&importer);
    importer.setSourceFile(path);
    importer.parse();
    importer.parse();
    const QString once = QStringLiteral("bookmark|B|http://b/|");
    // The extra parentheses are needed: braces do not protect commas from the preprocessor, which
    // would otherwise see more than two macro arguments.
    QCOMPARE(recorder.events, (QStringList { once, once }));
}

void TestVelOperaBookmarks::lastEntryWithoutFinalEmptyLineIsKept()
{
    // A hotlist cut short after its last field line (and after its last
    // type line) completes the pending entry as an empty line would.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.adr"));
    QVERIFY(VelTest::writeFile(
        path, header + "#FOLDER\n\tNAME=F\n\n#URL\n\tNAME=Last\n\tURL=http://last/"));
    // The folder is not closed in the file, and the importer adds no "end" of its own. Code that
    // consumes the events has to cope with folders left open.
    QCOMPARE(importFile(path),
             (QStringList { QStringLiteral("folder|F|closed|"),
                            QStringLiteral("bookmark|Last|http://last/|") }));

    // Here the input stops right after the type line, without even a line break. The folder is
    // still reported, with an empty title.
    QVERIFY(VelTest::writeFile(path, header + "#URL\n\tNAME=A\n\n#FOLDER"));
    QCOMPARE(importFile(path),
             (QStringList { QStringLiteral("bookmark|A||"), QStringLiteral("folder||closed|") }));
}

void TestVelOperaBookmarks::writeExactBytes()
{
    const QDomDocument doc = VelTest::documentFromXml(QString::fromUtf8(
        "<xbel><folder><title>Top</title>"
        "<bookmark href=\"https://www.qt.io/\"><title>Qt &amp; friends</title></bookmark>"
        "<separator/>"
        "<folder folded=\"no\"><title>Sub \xc3\xa9</title>"
        "<bookmark href=\"https://example.org/a%20b?x=1\"><title>In sub</title></bookmark>"
        "</folder>"
        "</folder></xbel>"));
    // The exporter is given the folder Top, not the document's root. Top's own title does not
    // appear in the output, only its contents do.
    const VelBookmarkGroup top = VelBookmarkGroup(doc.documentElement()).first().toGroup();
    QVERIFY(top.isGroup());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.adr"));
    VelOperaBookmarkExporterImpl(path).write(top);

    // Each entry ends with an empty line, and "-" with another one closes Sub. Text is written
    // decoded: "&amp;" becomes "&" and "%20" in the address a space. The folded="no" of Sub leaves
    // no trace. "SEPERATOR" is the format's spelling and must stay.
    const QByteArray expected = "Opera Hotlist version 2.0\n"
                                "Options: encoding = utf8, version=3\n"
                                "#URL\n"
                                "\tNAME=Qt & friends\n"
                                "\tURL=https://www.qt.io/\n"
                                "\n"
                                "#SEPERATOR\n"
                                "\n"
                                "#FOLDER\n"
                                "\tNAME=Sub \xc3\xa9\n"
                                "\n"
                                "#URL\n"
                                "\tNAME=In sub\n"
                                "\tURL=https://example.org/a b?x=1\n"
                                "\n"
                                "-\n"
                                "\n";
    QCOMPARE(VelTest::readFile(path), expected);
}

void TestVelOperaBookmarks::writeEmptyFolder()
{
    const QDomDocument doc = VelTest::documentFromXml(QStringLiteral("<xbel/>"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.adr"));
    // The old content shows that an export without entries still replaces the file, leaving the
    // header alone.
    QVERIFY(VelTest::writeFile(path, "old content"));
    VelOperaBookmarkExporterImpl(path).write(VelBookmarkGroup(doc.documentElement()));
    QCOMPARE(VelTest::readFile(path),
             QByteArray("Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n"));
}

void TestVelOperaBookmarks::writeFailureKeepsOldFile()
{
    // Permissions do not stop root, so the write would succeed and the test would fail for the
    // wrong reason.
    if (VelTest::runningAsRoot())
        QSKIP("root may write into a read-only folder");

    const QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><bookmark href=\"http://n/\"><title>N</title></bookmark></xbel>"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.adr"));
    QVERIFY(VelTest::writeFile(path, "old content"));
    // Both ways of writing have to be closed: the read-only folder prevents a new file beside the
    // target, the read-only file prevents writing into it. The execute bit stays, as it is needed
    // to reach the file inside.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QFile::setPermissions(path, QFile::ReadOwner);

    // Has to be registered before the write. It also makes the message a requirement: the test
    // fails if the error is not reported.
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral("^Can't write to file .*out\\.adr")));
    VelOperaBookmarkExporterImpl(path).write(VelBookmarkGroup(doc.documentElement()));
    // Restored before the comparison, because a failing QCOMPARE leaves the function at once and
    // QTemporaryDir could then not remove the file from the read-only folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(VelTest::readFile(path), QByteArray("old content"));
}

// Regression: the export wrote through a temporary file beside the hotlist
// only, and so refused a writable hotlist in a read-only folder.
void TestVelOperaBookmarks::readOnlyFolderStillWritesTheFile()
{
    if (VelTest::runningAsRoot())
        QSKIP("root may write into a read-only folder");

    const QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><bookmark href=\"http://n/\"><title>N</title></bookmark></xbel>"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.adr"));
    QVERIFY(VelTest::writeFile(path, "old content"));
    // Only the folder is made read-only. The hotlist itself stays writable, which is the
    // difference from writeFailureKeepsOldFile().
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    VelOperaBookmarkExporterImpl(path).write(VelBookmarkGroup(doc.documentElement()));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(VelTest::readFile(path),
             QByteArray("Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n"
                        "#URL\n\tNAME=N\n\tURL=http://n/\n\n"));
    // Hidden files are listed too, so that a temporary file left behind would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList(QStringLiteral("out.adr")));
}

void TestVelOperaBookmarks::unwritableTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("missing directory") << QStringLiteral("no/such/dir/out.adr");
    QTest::newRow("target is a directory") << QStringLiteral("out.adr");
}

// Both targets must lead to an error message and leave no file behind.
void TestVelOperaBookmarks::unwritableTarget()
{
    QFETCH(QString, target);
    const QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><bookmark href=\"http://n/\"><title>N</title></bookmark></xbel>"));
    QTemporaryDir dir;
    const QString path = dir.filePath(target);
    // A target without a slash stands for the second case: a directory is created at the very path
    // the exporter is to write.
    if (!target.contains(QLatin1Char('/')))
        QVERIFY(QDir().mkdir(path));

    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral("^Can't write to file .*out\\.adr")));
    VelOperaBookmarkExporterImpl(path).write(VelBookmarkGroup(doc.documentElement()));
    // True both for a path that does not exist and for a directory, so one check serves both rows.
    QVERIFY(!QFileInfo(path).isFile());
    // The filter leaves out directories, so the out.adr directory of the second row is not
    // counted.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

void TestVelOperaBookmarks::roundTrip_data()
{
    QTest::addColumn<QString>("xbel");

    // The folder without entries matters: it must come back as a folder event followed directly by
    // its "end".
    QTest::newRow("nested") << QStringLiteral(
        "<xbel><bookmark href=\"http://a.example/\"><title>A</title></bookmark>"
        "<folder><title>F1</title><folder><title>F2</title>"
        "<bookmark href=\"http://b.example/x?y=%C3%A9\"><title>B</title></bookmark>"
        "</folder><folder><title>Empty</title></folder></folder>"
        "<separator/><bookmark href=\"http://c.example/\"><title>C</title></bookmark>"
        "</xbel>");
    // Titles that look like hotlist syntax. They are harmless only behind their key: "-" is
    // written as "NAME=-" and so cannot close a folder. The title with a line break must come back
    // as fullText() gives it, although a field has only one line. The last title has a character
    // of four UTF-8 bytes, two code units in a QString.
    QTest::newRow("awkward titles") << QString::fromUtf8(
        "<xbel><bookmark href=\"http://a/\"><title>  padded  </title></bookmark>"
        "<bookmark href=\"http://b/\"><title>-</title></bookmark>"
        "<bookmark href=\"http://c/\"><title>#FOLDER</title></bookmark>"
        "<folder><title>NAME=URL=</title></folder>"
        "<bookmark href=\"http://d/\"><title>two\nlines</title></bookmark>"
        "<bookmark href=\"http://e/\"><title></title></bookmark>"
        "<bookmark href=\"http://f/\"><title>\xe4\xb8\xad\xe6\x96\x87 "
        "\xf0\x9f\x94\x96</title></bookmark>"
        "</xbel>");
}

void TestVelOperaBookmarks::roundTrip()
{
    QFETCH(QString, xbel);
    const QDomDocument doc = VelTest::documentFromXml(xbel);
    const VelBookmarkGroup root(doc.documentElement());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.adr"));
    VelOperaBookmarkExporterImpl(path).write(root);

    ExpectedEvents expected;
    expected.traverse(root);
    // Without this check two empty lists would compare equal and the test would pass without
    // having tested anything.
    QVERIFY(!expected.events.isEmpty());
    QCOMPARE(importFile(path), expected.events);
}

// corpusRoundTrip_data() uses this table too, so a new row runs in both tests, although the round
// trip fetches only the file name.
void TestVelOperaBookmarks::corpus_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("bookmarks");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("folderEnds");
    QTest::addColumn<int>("separators");

    // Counts of #URL, #FOLDER and #SEPERATOR blocks as the corpus lists
    // them (#DELETED blocks are not an entry kind the reader reports). The
    // two 11.50 hotlists close only one of their two folders: the last runs
    // to the end of the file.
    QTest::newRow("alycolas") << QStringLiteral("alycolas-bookmarks.adr") << 356 << 30 << 30 << 1;
    QTest::newRow("1150-unix") << QStringLiteral("cosimo-opera-1150-unix.adr") << 19 << 2 << 1 << 0;
    QTest::newRow("1150") << QStringLiteral("cosimo-opera-1150.adr") << 19 << 2 << 1 << 0;
    QTest::newRow("opera6") << QStringLiteral("cosimo-opera6.adr") << 9 << 2 << 2 << 0;
    QTest::newRow("rt75463") << QStringLiteral("cosimo-rt75463.adr") << 1 << 0 << 0 << 0;
    QTest::newRow("fenimorkin") << QStringLiteral("fenimorkin-bookmarks.adr") << 282 << 8 << 8 << 0;
    QTest::newRow("matik06") << QStringLiteral("matik06-bookmarks.adr") << 152 << 40 << 40 << 0;
    QTest::newRow("vokins") << QStringLiteral("vokins-bookmarks.adr") << 829 << 30 << 30 << 44;
}

void TestVelOperaBookmarks::corpus()
{
    // The macro also provides corpusDir, so it has to stand before the first use of that name.
    VEL_REQUIRE_CORPUS(corpusDir);
    QFETCH(QString, file);
    QFETCH(int, bookmarks);
    QFETCH(int, folders);
    QFETCH(int, folderEnds);
    QFETCH(int, separators);

    const QString path = corpusDir + QStringLiteral("/opera/") + file;
    // A missing source only gives no events, so without this check a wrong file name would look
    // like a wrong count.
    QVERIFY2(QFile::exists(path), qPrintable(path));

    VelOperaBookmarkImporterImpl importer;
    EventRecorder recorder(&importer);
    importer.setSourceFile(path);
    importer.parse();

    QCOMPARE(recorder.count(QStringLiteral("bookmark")), bookmarks);
    QCOMPARE(recorder.count(QStringLiteral("folder")), folders);
    QCOMPARE(recorder.count(QStringLiteral("end")), folderEnds);
    QCOMPARE(recorder.count(QStringLiteral("separator")), separators);
}

void TestVelOperaBookmarks::corpusRoundTrip_data()
{
    corpus_data();
}

// Import a real hotlist, export the tree, import again: the same events.
void TestVelOperaBookmarks::corpusRoundTrip()
{
    VEL_REQUIRE_CORPUS(corpusDir);
    QFETCH(QString, file);

    QVector<QStringList> first;
    importFile(corpusDir + QStringLiteral("/opera/") + file, &first);
    // Stops when the hotlist could not be read, since an empty import would otherwise survive the
    // round trip unnoticed.
    QVERIFY(!first.isEmpty());

    // Build the tree from the events; folders left open end with the file.
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(root);
    // The last element is the folder that receives new entries; the first is the root, which must
    // stay so that last() is valid. An "end" with only the root left is therefore not applied.
    QVector<VelBookmarkGroup> stack { VelBookmarkGroup(root) };
    QVector<QStringList> expected = first;
    for (const QStringList &e : qAsConst(first)) {
        if (e.at(0) == QLatin1String("bookmark"))
            stack.last().addBookmark(e.at(1), QUrl(e.at(2), QUrl::TolerantMode), QString());
        else if (e.at(0) == QLatin1String("folder"))
            stack.append(stack.last().createNewFolder(e.at(1)));
        else if (e.at(0) == QLatin1String("separator"))
            stack.last().createNewSeparator();
        else if (e.at(0) == QLatin1String("end") && stack.size() > 1)
            stack.removeLast();
    }
    // The exporter closes each folder it writes, so the second import has an "end" for those the
    // hotlist left open. With two folders and one "end", the stack finishes with two elements and
    // one "end" is added.
    for (int i = 1; i < stack.size(); ++i)
        expected << QStringList { QStringLiteral("end") };

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("again.adr"));
    VelOperaBookmarkExporterImpl(path).write(VelBookmarkGroup(root));
    QVector<QStringList> second;
    importFile(path, &second);

    // URLs pass through QUrl, which may change their spelling (the exporter
    // writes them decoded); the structure and titles must be identical and
    // the URLs the same once encoded.
    QCOMPARE(second.size(), expected.size());
    // value() gives an empty string past the end of a list, so the one-field "end" added above can
    // be compared like the others. The third field is compared for bookmarks only; "a b" and
    // "a%20b" in an address are equal once encoded.
    for (int i = 0; i < second.size(); ++i) {
        const QStringList &a = expected.at(i);
        const QStringList &b = second.at(i);
        QCOMPARE(b.value(0), a.value(0));
        QCOMPARE(b.value(1), a.value(1));
        if (a.value(0) == QLatin1String("bookmark"))
            QCOMPARE(QUrl(b.value(2), QUrl::TolerantMode).toString(QUrl::FullyEncoded),
                     QUrl(a.value(2), QUrl::TolerantMode).toString(QUrl::FullyEncoded));
    }
}

// The whole chain of an import: hotlist, importer, DOM builder, document.
// The Windows 11.50 hotlist ends without an empty line after its last
// bookmark and without closing its last folder.
void TestVelOperaBookmarks::lastBookmarkReachesTheDocument()
{
    VEL_REQUIRE_CORPUS(corpusDir);

    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(root);
    {
        // The block ends the importer and the builder before the document is examined, so the
        // checks see what remains in the tree itself.
        VelBookmarkDomBuilder builder(VelBookmarkGroup(root), nullptr);
        VelOperaBookmarkImporterImpl importer;
        builder.connectImporter(&importer);
        importer.setSourceFile(corpusDir + QStringLiteral("/opera/cosimo-opera-1150.adr"));
        importer.parse();
    }

    // The list is in document order, so its last item is the last bookmark of the hotlist, the one
    // completed only by the end of the file.
    const QDomNodeList bookmarks = doc.elementsByTagName(QStringLiteral("bookmark"));
    QCOMPARE(bookmarks.count(), 19);
    QCOMPARE(doc.elementsByTagName(QStringLiteral("folder")).count(), 2);
    const VelBookmark last(bookmarks.item(bookmarks.count() - 1).toElement());
    QCOMPARE(last.fullText(), QStringLiteral("Sports"));
    QCOMPARE(last.url(), QUrl(QStringLiteral("http://redir.opera.com/bookmarks/sports.opera.com")));
    QVERIFY(last.parentGroup().isGroup());
    // The root was created above without a folded attribute. The value "yes" thus shows that the
    // bookmark is inside an imported folder and did not land at the top level.
    QCOMPARE(last.parentGroup().internalElement().attribute(QStringLiteral("folded")),
             QStringLiteral("yes"));
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestVelOperaBookmarks)
#include "tst_veloperabookmarks.moc"
