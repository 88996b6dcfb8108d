/*
 * Feeds small bookmark files to the Netscape and Mozilla importers and compares the events they
 * emit with expected lists. Most tests go through eventsOf(), which writes the bytes into a shared
 * temporary directory, attaches a recorder and parses; the table-driven ones take bytes and
 * expectations from their _data functions. An event is one string: "bookmark|title|url|",
 * "folder|name|open or closed|attributes", "separator" or "end". The tests at the bottom leave the
 * event lists: they check URLs and titles around 64 MiB, and the default location each importer
 * offers, for which the Mozilla one opens a file dialog. Tests that change the locale codec or
 * write huge files have to clean up, since the process and the directory are shared.
 */
#include <VelMozillaBookmarkImporterImpl>
#include <VelNSBookmarkImporterImpl>

#include "eventrecorder.h"
#include "logrecorder.h"
#include "modaldialog.h"
#include "testsupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <functional>

namespace {

// What the header of a real export looks like up to its outer list.
const QByteArray header
    = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
      "<TITLE>Bookmarks</TITLE>\n"
      "<H1>Bookmarks</H1>\n"
      "<DL><p>\n";

} // namespace

class TestVelNSBookmarkImporter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void parse_data();
    void parse();
    void firefoxSeveralSeparatorsBeforeFolder();
    void missingFileGivesNoEvents();
    void parsingTwiceRepeatsTheEvents();
    void longLineArrivesInPieces_data();
    void longLineArrivesInPieces();
    void longBookmarkLineKeepsItsUrl();
    void utf8FlagSelectsDecoding();
    void declaredCharsetSelectsDecoding_data();
    void declaredCharsetSelectsDecoding();
    void declarationTheBytesContradict_data();
    void declarationTheBytesContradict();
    void longUrlsArriveWholeOrAreSkipped_data();
    void longUrlsArriveWholeOrAreSkipped();
    void longTitlesAreCutShort();
    void netscapeDefaultLocation();
    void mozillaDefaultLocationAsksForFile_data();
    void mozillaDefaultLocationAsksForFile();

private:
    QStringList eventsOf(VelBookmarkImporterBase &importer, const QByteArray &content);

    // Shared by the test functions, which overwrite each other's bookmarks.html, so a fixture is
    // valid just until the next eventsOf() call. The directory goes away with the test object.
    QTemporaryDir m_dir;
};

// Returns the events of a single parse. The recorder has to be attached before parse() and ends
// with this call, but the importer keeps the source path, so a caller can attach its own recorder
// and parse the same file again.
QStringList TestVelNSBookmarkImporter::eventsOf(VelBookmarkImporterBase &importer,
                                                const QByteArray &content)
{
    const QString path = m_dir.filePath(QStringLiteral("bookmarks.html"));
    // QVERIFY cannot be used in a function that returns a value. This one-entry list matches no
    // expected list, so the caller's comparison fails and shows the reason.
    if (!VelTest::writeFile(path, content))
        return { QStringLiteral("could not write the fixture") };
    importer.setSourceFile(path);
    EventRecorder recorder(&importer);
    importer.parse();
    return recorder.events;
}

void TestVelNSBookmarkImporter::initTestCase()
{
    // A failure in initTestCase() keeps QtTest from running the test functions, which would have
    // nowhere to write their files.
    QVERIFY(m_dir.isValid());
}

// A row is the content of a whole file and the complete list of its events in order. Since the
// lists are compared as a whole, a surplus or lost "end" fails a row just as a wrong title does.
void TestVelNSBookmarkImporter::parse_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("events");

    // Two "end" events for one folder: the outer <DL> goes with the header and gives no event, but
    // its </DL> is an ordinary line and gives the second one. Receivers must therefore expect an
    // "end" with no folder open.
    QTest::newRow("tree") << header
            + "<DT><H3 ADD_DATE=\"1\">News</H3>\n"
              "<DL><p>\n"
              "    <DT><A HREF=\"http://a.example/\" ADD_DATE=\"2\">A</A>\n"
              "</DL><p>\n"
              "<DT><A HREF=\"http://b.example/\">B</A>\n"
              "</DL><p>\n"
                          << QStringList { QStringLiteral("folder|News|open|ADD_DATE=\"1\""),
                                           QStringLiteral("bookmark|A|http://a.example/|"),
                                           QStringLiteral("end"),
                                           QStringLiteral("bookmark|B|http://b.example/|"),
                                           QStringLiteral("end") };
    // The header includes the whole line that holds the first "<DL>". The bookmark behind it on
    // that line is dropped with it, and the <HR> above gives no separator, which leaves just
    // "Late".
    QTest::newRow("header lines are skipped up to the first <DL>")
        << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                      "<HR>\n<H1>Bookmarks</H1>\n"
                      "<DL><p><DT><A HREF=\"http://same-line.example/\">Same line</A>\n"
                      "<DT><A HREF=\"http://late.example/\">Late</A>\n")
        << QStringList { QStringLiteral("bookmark|Late|http://late.example/|") };
    // Regression: Safari and others write no outer list, and the first
    // folder line went with the header.
    QTest::newRow("the header ends at the first line starting with <DT>")
        << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n"
                      "  <dt><H3 FOLDED>Early</H3>\n"
                      "<DL><p>\n<DT><A HREF=\"http://a.example/\">A</A>\n</DL><p>\n"
                      "<HR>\n")
        << QStringList { QStringLiteral("folder|Early|closed|"),
                         QStringLiteral("bookmark|A|http://a.example/|"), QStringLiteral("end"),
                         QStringLiteral("separator") };
    // The mark is three bytes in front of "<DT>". Unless it is skipped, the line does not start
    // with the tag, the folder counts as header and its </DL> closes something else.
    QTest::newRow("a fragment that starts with a byte-order mark and an entry")
        << QByteArray("\xEF\xBB\xBF<DT><H3>F</H3>\n<DL>\n<DT><A HREF=\"u\">A</A>\n</DL>\n")
        << QStringList { QStringLiteral("folder|F|open|"), QStringLiteral("bookmark|A|u|"),
                         QStringLiteral("end") };
    // The search for the end of the header is case-sensitive. "<dl>" does not end it, so the <HR>
    // and the closing tag below are still header and nothing is emitted. After the header, list
    // tags match in either case, as the row "tags in lower case" shows.
    QTest::newRow("no <DL> in exact case")
        << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<dl><p>\n<HR>\n</dl><p>\n")
        << QStringList();
    QTest::newRow("separator alone") << header + "<HR>\n"
                                     << QStringList { QStringLiteral("separator") };
    // What follows a separator is read as if it began a new line, so one line can give several
    // events.
    QTest::newRow("separator, then a bookmark on the same line")
        << header + "<HR><DT><A HREF=\"http://a.example/\">A</A>\n"
        << QStringList { QStringLiteral("separator"),
                         QStringLiteral("bookmark|A|http://a.example/|") };
    QTest::newRow("separator in lower case, spaces before the tag")
        << header + "  <hr>   <DT><A HREF=\"http://a.example/\">A</A>\n"
        << QStringList { QStringLiteral("separator"),
                         QStringLiteral("bookmark|A|http://a.example/|") };
    // One line gives two separators and the end of F, in that order. If the </DL> behind the
    // separators were missed, the bookmark would land inside F.
    QTest::newRow("separators before the end of a folder")
        << header + "<DT><H3>F</H3>\n<DL><p>\n<HR> <HR> </DL><p>\n<DT><A HREF=\"u\">A</A>\n"
        << QStringList { QStringLiteral("folder|F|open|"), QStringLiteral("separator"),
                         QStringLiteral("separator"), QStringLiteral("end"),
                         QStringLiteral("bookmark|A|u|") };
    // Regression: "&amp;" stayed in the URL and broke every query string
    // that Chrome and others write.
    QTest::newRow("entities: resolved in the URL and in the title")
        << header
            + "<DT><A HREF=\"http://a.example/?a=1&amp;b=2&#38;c=&quot;3&quot;\">Tom &amp; Jerry "
              "&lt;3&#33;</A>\n"
        << QStringList { QStringLiteral(
               "bookmark|Tom & Jerry <3!|http://a.example/?a=1&b=2&c=\"3\"|") };
    // Named entities beyond the XML ones are resolved as well: "&eacute;" becomes one character,
    // U+00E9.
    QTest::newRow("entities in a folder name")
        << header + "<DT><H3>Caf&eacute; &amp; Bar</H3>\n"
        << QStringList { QString::fromUtf8("folder|Café & Bar|open|") };
    // A folder is closed when FOLDED stands in upper case as an attribute of its own. In first
    // place it is cut from the attribute text together with its blank, so "FOLDED ADD_DATE=..."
    // leaves "ADD_DATE=...". In a later place it closes the folder but stays in the text, two
    // blanks included. In lower case, or as a value, it is passed on as plain attribute text. None
    // of these folders has a list, so each gets its "end" when the next entry arrives; the last
    // one has no next entry and gets none.
    QTest::newRow("FOLDED keyword")
        << header
            + "<DT><H3 FOLDED>News</H3>\n"
              "<DT><H3 FOLDED ADD_DATE=\"1\">Old</H3>\n"
              "<DT><H3 ADD_DATE=1>Open</H3>\n"
              "<DT><H3>Plain</H3>\n"
              "<DT><H3 folded>Lower case</H3>\n"
              "<DT><H3 ADD_DATE=\"1\"  FOLDED>Last</H3>\n"
              "<DT><H3 TITLE=\"FOLDED\" X=FOLDED>Only in values</H3>\n"
        << QStringList { QStringLiteral("folder|News|closed|"), QStringLiteral("end"),
                         QStringLiteral("folder|Old|closed|ADD_DATE=\"1\""), QStringLiteral("end"),
                         QStringLiteral("folder|Open|open|ADD_DATE=1"), QStringLiteral("end"),
                         QStringLiteral("folder|Plain|open|"), QStringLiteral("end"),
                         QStringLiteral("folder|Lower case|open|folded"), QStringLiteral("end"),
                         // Regression: Internet Explorer for the Mac writes
                         // the keyword last, and its folders were all open.
                         QStringLiteral("folder|Last|closed|ADD_DATE=\"1\"  FOLDED"),
                         QStringLiteral("end"),
                         QStringLiteral("folder|Only in values|open|TITLE=\"FOLDED\" X=FOLDED") };
    // Regression: iCab writes an empty folder without a list, and the
    // folders after it were read as its content.
    QTest::newRow("a folder without a list of its own is empty")
        << header
            + "<DT><H3>Empty</H3>\n<DT><A HREF=\"a\">A</A>\n"
              "<DT><H3>Described</H3>\n<DD>Text\n\n<DL><p>\n<DT><A HREF=\"b\">B</A>\n</DL><p>\n"
              "<DT><H3>Same line</H3> <dl><p>\n<DT><A HREF=\"c\">C</A>\n</DL><p>\n"
              "<DT><H3>Before a separator</H3>\n<HR>\n"
              "<DT><H3>Last</H3>\n</DL><p>\n"
        << QStringList { QStringLiteral("folder|Empty|open|"),
                         QStringLiteral("end"),
                         QStringLiteral("bookmark|A|a|"),
                         QStringLiteral("folder|Described|open|"),
                         QStringLiteral("bookmark|B|b|"),
                         QStringLiteral("end"),
                         QStringLiteral("folder|Same line|open|"),
                         QStringLiteral("bookmark|C|c|"),
                         QStringLiteral("end"),
                         QStringLiteral("folder|Before a separator|open|"),
                         QStringLiteral("end"),
                         QStringLiteral("separator"),
                         QStringLiteral("folder|Last|open|"),
                         QStringLiteral("end"),
                         QStringLiteral("end") };
    // An <A> inside <H3> wins: the line gives a bookmark and opens no folder. The list behind it
    // therefore belongs to no folder, yet its </DL> still gives an "end", and B is reported after
    // that.
    QTest::newRow("anchor inside a folder tag is a bookmark")
        << header
            + "<DT><H3>Outer</H3>\n<DL><p>\n"
              "<DT><H3><A HREF=\"http://a.example/\">A</A></H3>\n"
              "<DL><p>\n</DL><p>\n"
              "<DT><A HREF=\"http://b.example/\">B</A>\n"
        << QStringList { QStringLiteral("folder|Outer|open|"),
                         QStringLiteral("bookmark|A|http://a.example/|"), QStringLiteral("end"),
                         QStringLiteral("bookmark|B|http://b.example/|") };
    // The three blanks at the end of the line are trimmed from the title.
    QTest::newRow("title without closing tag takes the rest of the line")
        << header + "<DT><A HREF=\"http://a.example/\">The rest of the line   \n"
        << QStringList { QStringLiteral("bookmark|The rest of the line|http://a.example/|") };
    // Without a '>' the tag takes the whole line and leaves no title, but the URL was complete, so
    // the bookmark is kept.
    QTest::newRow("no '>' after the URL gives an empty title")
        << header + "<DT><A HREF=\"http://a.example/\"\n"
        << QStringList { QStringLiteral("bookmark||http://a.example/|") };
    // The URL holds a '>' inside its quotes. Ending the tag there would make 'b" ADD_DATE="1">T'
    // the title.
    QTest::newRow("'>' inside the URL does not end the tag")
        << header + "<DT><A HREF=\"http://a.example/?q=a>b\" ADD_DATE=\"1\">T</A>\n"
        << QStringList { QStringLiteral("bookmark|T|http://a.example/?q=a>b|") };
    // Neither the double nor the single quote closes before the line ends, so it is unknown where
    // the URL stops. The entry is dropped; no guess at the URL is emitted.
    QTest::newRow("URL whose quote does not close on the line is skipped")
        << header + "<DT><A HREF=\"http://a.example/>A</A>\n<DT><A HREF='u>B</A>\n"
        << QStringList();
    // Regression: iCab writes a flag before HREF, and every one of its 151
    // bookmarks was lost.
    QTest::newRow("HREF in any position, case and quoting")
        << header
            + "<DT><A ADD_DATE=\"1\" HREF=\"http://a.example/\">A</A>\n"
              "<DT><A SUBSCRIBE HREF=http://b.example/?x=1&amp;y=2>B</A>\n"
              "<dt><a tags='x\"y' href = 'http://c.example/\"q' >C</a>\n"
              "<DT><A href=\"http://d.example/\" HREF=\"http://second.example/\">D</A>\n"
              "<DT><A FEEDURL=\"http://feed.example/\">No HREF</A>\n"
              "<DT><A HREF=\"\">Empty</A>\n"
        << QStringList { QStringLiteral("bookmark|A|http://a.example/|"),
                         QStringLiteral("bookmark|B|http://b.example/?x=1&y=2|"),
                         QStringLiteral("bookmark|C|http://c.example/\"q|"),
                         QStringLiteral("bookmark|D|http://d.example/|"),
                         QStringLiteral("bookmark|Empty||") };
    // Regression: the folder tag ended at the first '>', in a quoted value.
    QTest::newRow("'>' in a quoted value of a folder tag")
        << header + "<DT><H3 ADD_DATE=\"1\" TITLE=\"a>b\" X='c>d'>Name</H3>\n"
        << QStringList { QStringLiteral("folder|Name|open|ADD_DATE=\"1\" TITLE=\"a>b\" X='c>d'") };
    // Regression: a raw '<' in a title cut it short.
    QTest::newRow("titles run to their closing tag")
        << header
            + "<DT><A HREF=\"u\">a < b <i>c</i></a> trailing\n"
              "<DT><H3>x<y</h3>\n"
              "<DT><A HREF=\"v\">to the end <of the line \n"
        << QStringList { QStringLiteral("bookmark|a < b <i>c</i>|u|"),
                         QStringLiteral("folder|x<y|open|"), QStringLiteral("end"),
                         QStringLiteral("bookmark|to the end <of the line|v|") };
    // Regression: only "</DL><P>" closed a folder; iCab's 32 folders nested
    // 32 deep.
    QTest::newRow("</DL> closes a folder, with or without <p>")
        << header
            + "<DT><H3>A</H3>\n<DL>\n</DL>\n<DT><H3>B</H3>\n<DL>\n</dl><p>\n"
              "<DT><H3>C</H3>\n<DL>\n  </DL>  <P>\n<DT><H3>D</H3>\n<DL>\n</DLX>\n</DL\n"
        << QStringList { QStringLiteral("folder|A|open|"), QStringLiteral("end"),
                         QStringLiteral("folder|B|open|"), QStringLiteral("end"),
                         QStringLiteral("folder|C|open|"), QStringLiteral("end"),
                         QStringLiteral("folder|D|open|") };
    QTest::newRow("tags in lower case")
        << header + "<dt><a href=\"http://a.example/\">A</a>\n<dt><h3>F</h3>\n<dl><p>\n</dl><p>\n"
        << QStringList { QStringLiteral("bookmark|A|http://a.example/|"),
                         QStringLiteral("folder|F|open|"), QStringLiteral("end") };
    // The rest of the line is taken as attributes, with the keyword cut from the front as usual,
    // and the name is empty.
    QTest::newRow("folder tag without '>'")
        << header + "<DT><H3 FOLDED ADD_DATE=\"1\"\n"
        << QStringList { QStringLiteral("folder||closed|ADD_DATE=\"1\"") };
    // Near misses: a <DL> that follows no folder gives nothing, <ABBR> begins with an 'A' but is
    // no anchor, and <H3X> is not <H3>. Tag names have to match in full, not as a prefix.
    QTest::newRow("other lines are ignored") << header
            + "<DL><p>\n<DD>A description\n<p>\n<DT>text\n<DT><ABBR>x</ABBR>\n<DT><H3X>y\n\n"
              "<DT><A HREF=\"u\">A</A>\n" << QStringList { QStringLiteral("bookmark|A|u|") };
    // This row brings its own "<DL>" line, so the end of the header is tested with a carriage
    // return and the entries with tabs in front.
    QTest::newRow("CRLF and indentation")
        << QByteArray("<DL><p>\r\n\t\t<DT><A HREF=\"u\">A</A>\r\n\t</DL><p>\r\n")
        << QStringList { QStringLiteral("bookmark|A|u|"), QStringLiteral("end") };
    // The last line must be handed over at the end of the file even though no newline ends it.
    QTest::newRow("last line without line end")
        << header + "<DT><A HREF=\"u\">A</A>" << QStringList { QStringLiteral("bookmark|A|u|") };
    // The reader adds no "end" events at the end of the file. Whoever builds a tree from the
    // events cannot rely on one "end" for each folder.
    QTest::newRow("folders left open at the end are not closed")
        << header + "<DT><H3>F</H3>\n<DL><p>\n<DT><H3>G</H3>\n<DL><p>\n"
        << QStringList { QStringLiteral("folder|F|open|"), QStringLiteral("folder|G|open|") };
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

// A new importer for each row keeps state such as an open folder or a detected charset from
// reaching the next row.
void TestVelNSBookmarkImporter::parse()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, events);
    VelNSBookmarkImporterImpl importer;
    QCOMPARE(eventsOf(importer, content), events);
}

// Regression: Firefox writes the separators of a folder and the next folder
// tag on one line. Only the first <HR> used to count, so the folder was lost
// and its "</DL><p>" closed the import's top folder instead.
void TestVelNSBookmarkImporter::firefoxSeveralSeparatorsBeforeFolder()
{
    // Expected nesting: the toolbar folder lies in the menu folder, A in the toolbar and B back in
    // the menu. The first </DL> has to close the toolbar, and the second the menu; the outer list
    // is left open, so there is no third "end".
    const QByteArray content = header
        + "<DT><H3 ADD_DATE=\"1\">Bookmarks Menu</H3>\n"
          "<DL><p>\n"
          "    <HR>    <HR>    <DT><H3 ADD_DATE=\"2\" PERSONAL_TOOLBAR_FOLDER=\"true\">Bookmarks "
          "Toolbar</H3>\n"
          "    <DL><p>\n"
          "        <DT><A HREF=\"http://a.example/\">A</A>\n"
          "    </DL><p>\n"
          "    <DT><A HREF=\"http://b.example/\">B</A>\n"
          "</DL><p>\n";
    VelNSBookmarkImporterImpl importer;
    QCOMPARE(
        eventsOf(importer, content),
        (QStringList { QStringLiteral("folder|Bookmarks Menu|open|ADD_DATE=\"1\""),
                       QStringLiteral("separator"), QStringLiteral("separator"),
                       QStringLiteral("folder|Bookmarks Toolbar|open|ADD_DATE=\"2\" "
                                      "PERSONAL_TOOLBAR_FOLDER=\"true\""),
                       QStringLiteral("bookmark|A|http://a.example/|"), QStringLiteral("end"),
                       QStringLiteral("bookmark|B|http://b.example/|"), QStringLiteral("end") }));
}

void TestVelNSBookmarkImporter::missingFileGivesNoEvents()
{
    VelNSBookmarkImporterImpl importer;
    importer.setSourceFile(m_dir.filePath(QStringLiteral("does-not-exist.html")));
    // One recorder watches both attempts, so the second comparison would also show events left
    // over from the first.
    EventRecorder recorder(&importer);
    importer.parse();
    QCOMPARE(recorder.events, QStringList());

    // A folder cannot be read as a file either.
    importer.setSourceFile(m_dir.path());
    importer.parse();
    QCOMPARE(recorder.events, QStringList());
}

// F stays open when the file ends. If that state survived into the next parse, it would show
// there, for example as an extra "end" before the first folder.
void TestVelNSBookmarkImporter::parsingTwiceRepeatsTheEvents()
{
    VelMozillaBookmarkImporterImpl importer;
    const QStringList once = eventsOf(importer, header + "<DT><H3>F</H3>\n<DL><p>\n<HR>\n");
    // The folder and the separator. Checking the count first keeps the comparison below from
    // passing on two empty lists.
    QCOMPARE(once.size(), 2);
    // The recorder inside eventsOf() is gone by now, while the importer still has the path of the
    // file.
    EventRecorder recorder(&importer);
    importer.parse();
    importer.parse();
    QCOMPARE(recorder.events, once + once);
}

void TestVelNSBookmarkImporter::longLineArrivesInPieces_data()
{
    QTest::addColumn<int>("fill");
    QTest::addColumn<QStringList>("events");
    // Regression: lines were read in pieces of 16383 bytes, each taken for a
    // line, so a tag right after 16383 bytes of something else was read.
    // The filler plus the tag behind it are one line, which is no entry.
    QTest::newRow("tag after 16383 bytes") << 16383 << QStringList();
    // One byte to either side of the old piece size, so an off-by-one in the splitting would show
    // as well.
    QTest::newRow("one byte short") << 16382 << QStringList();
    QTest::newRow("one byte over") << 16384 << QStringList();
    // 32766 bytes, the place where a third piece would have begun.
    QTest::newRow("tag after twice 16383 bytes") << 2 * 16383 << QStringList();
    // 98304 bytes, one and a half times 65536, so the tag lies in the middle of a chunk and not at
    // its edge.
    QTest::newRow("tag after a chunk and a half") << 96 * 1024 << QStringList();
}

void TestVelNSBookmarkImporter::longLineArrivesInPieces()
{
    QFETCH(int, fill);
    QFETCH(QStringList, events);
    // No newline stands between the filler and the tag. The line begins with 'x', so reading
    // "Second" would mean that a line was started in its middle.
    const QByteArray content
        = header + QByteArray(fill, 'x') + "<DT><A HREF=\"http://second.example/\">Second</A>\n";
    VelNSBookmarkImporterImpl importer;
    QCOMPARE(eventsOf(importer, content), events);
}

// Regression: a Firefox line with a large icon before the title lost the
// title (36 of 323 in one corpus file), which came only after the first
// 16383 bytes.
void TestVelNSBookmarkImporter::longBookmarkLineKeepsItsUrl()
{
    // In the first line the icon separates the URL from the title; in the second, 200000 bytes
    // come before both, more than three chunks of 65536. The third line shows that the reader is
    // back at a line start afterwards.
    const QByteArray content = header
        + "<DT><A HREF=\"http://icon.example/\" ICON=\"data:image/png;base64,"
        + QByteArray(40000, 'A') + "\">Title</A>\n" + "<DT><A ICON=\"data:image/png;base64,"
        + QByteArray(200000, 'B') + "\" HREF=\"http://late.example/\">Late &amp; long</A>\n"
        + "<DT><A HREF=\"http://next.example/\">Next</A>\n";
    VelNSBookmarkImporterImpl importer;
    QCOMPARE(eventsOf(importer, content),
             (QStringList { QStringLiteral("bookmark|Title|http://icon.example/|"),
                            QStringLiteral("bookmark|Late & long|http://late.example/|"),
                            QStringLiteral("bookmark|Next|http://next.example/|") }));
}

void TestVelNSBookmarkImporter::utf8FlagSelectsDecoding()
{
    // The locale codec is global to the process, so the guard has to be set up before the codec is
    // changed.
    VelTest::LocaleCodecGuard guard;
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    // No META charset: the Netscape importer decodes with the locale's codec.
    const QByteArray content = "<TITLE>Bookmarks</TITLE>\n<DL><p>\n<DT><A "
                               "HREF=\"http://a.example/\xc3\xa9\">Caf\xc3\xa9</A>\n";

    VelNSBookmarkImporterImpl netscape;
    VelMozillaBookmarkImporterImpl mozilla;
    QCOMPARE(eventsOf(mozilla, content),
             QStringList { QString::fromUtf8("bookmark|Café|http://a.example/é|") });
    QCOMPARE(eventsOf(netscape, content),
             QStringList { QString::fromUtf8("bookmark|CafÃ©|http://a.example/Ã©|") });

    // The same importer object is used again, so the codec has to be looked up for each parse and
    // not kept from the first one.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QCOMPARE(eventsOf(netscape, content), eventsOf(mozilla, content));
}

// The "netscape" column is the title expected from the Netscape importer. The Mozilla result does
// not depend on the declaration and is fixed in the test itself.
void TestVelNSBookmarkImporter::declaredCharsetSelectsDecoding_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("netscape");
    // "Caf\x8e" is "Café" in Mac Roman, "Cafä" in Latin-1 and not UTF-8.
    QTest::newRow("Mac Roman, as written by Internet Explorer for the Mac")
        << QByteArray("<HTML>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                      "charset=x-mac-roman\">\n")
        << QString::fromUtf8("Café");
    // ISO-8859-1 maps byte 8E to the control character U+008E, which proves that the declared
    // charset was used: the UTF-8 locale codec would give U+FFFD.
    QTest::newRow("HTML5 form, single quotes, other case")
        << QByteArray("<meta charset='ISO-8859-1'>\n") << QString::fromUtf8("Caf\u008e");
    // The charset has to be found whatever the order of the attributes and without a blank after
    // the semicolon.
    QTest::newRow("content before http-equiv, no quotes around the charset")
        << QByteArray("<META CONTENT=\"text/html;charset=macintosh\" HTTP-EQUIV=Content-Type>\n")
        << QString::fromUtf8("Café");
    // The test sets the locale codec to UTF-8. There 8E is a continuation byte without a lead
    // byte, so it becomes a single U+FFFD.
    QTest::newRow("unknown charset: the locale's codec")
        << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                      "charset=X-MAC-SYSTEM\">\n")
        << QString(QChar::ReplacementCharacter).prepend(QStringLiteral("Caf"));
    // The "<DL>" line in this head ends the header before the META is reached, so the result is
    // the same as with no usable declaration.
    QTest::newRow("a META after the header does not count")
        << QByteArray("<DL><p>\n<META CONTENT=\"text/html; charset=x-mac-roman\">\n")
        << QString(QChar::ReplacementCharacter).prepend(QStringLiteral("Caf"));
}

// Regression: the declared charset was not looked at, and 20 titles of an
// Internet Explorer for the Mac export arrived with U+FFFD.
void TestVelNSBookmarkImporter::declaredCharsetSelectsDecoding()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, netscape);
    VelTest::LocaleCodecGuard guard;
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // The same byte stands in a bookmark title and in a folder name, since both must go through
    // the same decoder.
    const QByteArray content = head + "<TITLE>Bookmarks</TITLE>\n<DL><p>\n"
        + "<DT><A HREF=\"http://a.example/\">Caf\x8e</A>\n<DT><H3>Caf\x8e</H3>\n";
    VelNSBookmarkImporterImpl netscapeImporter;
    QCOMPARE(eventsOf(netscapeImporter, content),
             (QStringList { QStringLiteral("bookmark|%1|http://a.example/|").arg(netscape),
                            QStringLiteral("folder|%1|open|").arg(netscape) }));
    // Mozilla's files are UTF-8 whatever they declare.
    const QString replaced = QStringLiteral("Caf") + QChar(QChar::ReplacementCharacter);
    VelMozillaBookmarkImporterImpl mozilla;
    QCOMPARE(eventsOf(mozilla, content),
             (QStringList { QStringLiteral("bookmark|%1|http://a.example/|").arg(replaced),
                            QStringLiteral("folder|%1|open|").arg(replaced) }));
}

// There is no column for the result: in each row the declaration loses and the text is read as
// UTF-8.
void TestVelNSBookmarkImporter::declarationTheBytesContradict_data()
{
    QTest::addColumn<QByteArray>("head");
    // A header that was read byte for byte as ASCII is no UTF-16 or UTF-32
    // text, whatever it says: decoded so, every title and URL would turn
    // into CJK-looking junk. HTML readers take such a file as UTF-8.
    QTest::newRow("UTF-16") << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                          "charset=UTF-16\">\n");
    QTest::newRow("UTF-16LE") << QByteArray("<meta charset=\"utf-16le\">\n");
    QTest::newRow("UTF-32") << QByteArray("<META CONTENT=\"text/html; charset=UTF-32\">\n");
    // A UTF-8 byte-order mark says more than any META tag.
    QTest::newRow("UTF-8 mark, Mac Roman declared")
        << QByteArray("\xEF\xBB\xBF<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                      "charset=x-mac-roman\">\n");
    QTest::newRow("UTF-8 mark, UTF-16 declared")
        << QByteArray("\xEF\xBB\xBF<META CONTENT=\"text/html; charset=UTF-16\">\n");
}

void TestVelNSBookmarkImporter::declarationTheBytesContradict()
{
    QFETCH(QByteArray, head);
    VelTest::LocaleCodecGuard guard;
    // With a Latin-1 locale, a fallback to the locale codec would turn C3 A9 into two characters.
    // The expected text can therefore come from UTF-8 alone, not from the locale by chance.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    const QByteArray content = head + "<TITLE>Bookmarks</TITLE>\n<DL><p>\n"
        + "<DT><A HREF=\"http://a.example/caf\xc3\xa9\">Caf\xc3\xa9</A>\n"
        + "<DT><H3>Caf\xc3\xa9</H3>\n";
    VelNSBookmarkImporterImpl netscapeImporter;
    QCOMPARE(eventsOf(netscapeImporter, content),
             (QStringList { QString::fromUtf8("bookmark|Café|http://a.example/café|"),
                            QString::fromUtf8("folder|Café|open|") }));
}

// The limit is inclusive: 64 << 20 is 67108864 bytes, the number in the warning, and a URL of just
// that length still arrives.
void TestVelNSBookmarkImporter::longUrlsArriveWholeOrAreSkipped_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("whole");
    QTest::newRow("64 MiB") << (64 << 20) << true;
    QTest::newRow("one byte more") << (64 << 20) + 1 << false;
}

// data: URLs run to tens of mebibytes; up to 64 MiB one arrives whole, a
// longer one is skipped with one warning, and the lines after it are read.
void TestVelNSBookmarkImporter::longUrlsArriveWholeOrAreSkipped()
{
    QFETCH(int, length);
    QFETCH(bool, whole);
    QByteArray url = "data:text/plain,";
    // The prefix has 16 bytes, so the fill is length - 16 and the URL has exactly the wanted
    // length, which matters for a limit tested to the byte.
    url += QByteArray(length - url.size(), 'u');
    // The 100000 bytes of icon push the start of the URL past the first 65536 bytes, and an
    // attribute follows it, so the tag has to be read on after the long value.
    const QByteArray content = header + "<DT><A ICON=\"" + QByteArray(100000, 'i') + "\" HREF=\""
        + url + "\" ADD_DATE=\"1\">Long</A>\n<DT><A HREF=\"http://next.example/\">Next</A>\n";
    // The content holds its own copy by now. Dropping this one frees about 64 MiB before the
    // parse.
    url.clear();
    const QString path = m_dir.filePath(QStringLiteral("long.html"));
    QVERIFY(VelTest::writeFile(path, content));
    VelNSBookmarkImporterImpl importer;
    importer.setSourceFile(path);
    QStringList titles;
    QList<int> lengths;
    // Just the length of the URL is kept, because as a QString it takes two bytes a character, 128
    // MiB here. The URL is ASCII, so its length in characters equals its length in bytes. The
    // lambda refers to the two local lists, which outlive parse().
    connect(&importer, &VelBookmarkImporterBase::newBookmark,
            [&](const QString &title, const QString &u, const QString &) {
                titles << title;
                lengths << u.size();
            });
    LogRecorder log;
    importer.parse();
    if (whole) {
        // Compared before the lengths: a failure returns here, so lengths.at(0) is not reached
        // with an empty list.
        QCOMPARE(titles, (QStringList { QStringLiteral("Long"), QStringLiteral("Next") }));
        QCOMPARE(lengths.at(0), length);
        QCOMPARE(log.count(QStringLiteral("longer than")), 0);
    } else {
        // Skipping has to stop at the end of the long line, or "Next" would be lost too. The count
        // of one shows that the warning comes once for the URL and not once for each chunk of it.
        QCOMPARE(titles, QStringList { QStringLiteral("Next") });
        QCOMPARE(log.count(QStringLiteral("Netscape bookmarks contain a URL longer than 67108864 "
                                          "bytes. Skipping.")),
                 1);
    }
    // Frees the disk space for the tests that follow. If a comparison above fails, the file stays
    // until the temporary directory is removed.
    QFile::remove(path);
}

// A title or folder name longer than 64 MiB keeps its first 64 MiB, with a
// warning; the entry and the structure after it stay.
void TestVelNSBookmarkImporter::longTitlesAreCutShort()
{
    const int limit = 64 << 20;
    // The folder name is ten bytes over the limit and the title one byte, so both are cut, and
    // each closing tag lies behind the cut. The reader has to go on to that tag without keeping
    // the text, or the list and the bookmark after it would be misread.
    const QByteArray content = header + "<DT><H3>" + QByteArray(limit + 10, 'n')
        + "</H3>\n<DL><p>\n<DT><A HREF=\"http://a.example/\">" + QByteArray(limit + 1, 't')
        + "</A>\n</DL><p>\n<DT><A HREF=\"http://next.example/\">Next</A>\n";
    const QString path = m_dir.filePath(QStringLiteral("long-titles.html"));
    QVERIFY(VelTest::writeFile(path, content));
    VelNSBookmarkImporterImpl importer;
    importer.setSourceFile(path);
    EventRecorder recorder(&importer);
    LogRecorder log;
    importer.parse();
    // Removed before the first comparison, so that a failure does not leave more than 128 MiB on
    // disk for the rest of the run.
    QFile::remove(path);
    // Folder, bookmark, "end" and bookmark. The count is checked first because the lines below
    // index into the parts, where 0 is the kind, 1 the title and 2 the URL.
    QCOMPARE(recorder.parts.size(), 4);
    QCOMPARE(recorder.parts.at(0).at(0), QStringLiteral("folder"));
    QCOMPARE(recorder.parts.at(0).at(1), QString(limit, QLatin1Char('n')));
    QCOMPARE(recorder.parts.at(1).at(0), QStringLiteral("bookmark"));
    QCOMPARE(recorder.parts.at(1).at(1), QString(limit, QLatin1Char('t')));
    QCOMPARE(recorder.parts.at(1).at(2), QStringLiteral("http://a.example/"));
    // The first two events contain the huge strings and were checked by their parts above; the
    // rest is compared as plain text.
    QCOMPARE(recorder.events.mid(2),
             (QStringList { QStringLiteral("end"),
                            QStringLiteral("bookmark|Next|http://next.example/|") }));
    // One warning for the folder name and one for the title, with the same wording.
    QCOMPARE(log.count(QStringLiteral("Netscape bookmarks contain a title or folder longer than "
                                      "67108864 bytes. Cutting it short.")),
             2);
}

// Opening and saving give the same fixed path under the home directory. The last check makes sure
// that no dialog was left open on the way.
void TestVelNSBookmarkImporter::netscapeDefaultLocation()
{
    VelNSBookmarkImporterImpl importer;
    const QString expected = QDir::homePath() + QStringLiteral("/.netscape/bookmarks.html");
    QCOMPARE(importer.findDefaultLocation(false), expected);
    QCOMPARE(importer.findDefaultLocation(true), expected);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// Both filters are expected to reach the dialog as a single entry: QFileDialog separates filters
// at ";;", so the '|' in the first one is part of its text.
void TestVelNSBookmarkImporter::mozillaDefaultLocationAsksForFile_data()
{
    QTest::addColumn<bool>("forSaving");
    QTest::addColumn<QString>("filter");
    QTest::newRow("open") << false << QStringLiteral("*.html|HTML Files (*.html)");
    QTest::newRow("save") << true << QStringLiteral("HTML Files (*.html)");
}

void TestVelNSBookmarkImporter::mozillaDefaultLocationAsksForFile()
{
    QFETCH(bool, forSaving);
    QFETCH(QString, filter);
    const QString mozillaDir = QDir::homePath() + QStringLiteral("/.mozilla");
    // The dialog is expected to start in this directory, so it has to exist before the importer is
    // asked.
    QVERIFY(QDir().mkpath(mozillaDir));

    // The dialog is looked at and cancelled: what it returns for a chosen
    // file is the dialog's business, and its widget form fills its file list
    // in another thread.
    VelMozillaBookmarkImporterImpl importer;
    // Copied out of the dialog while it is open, because it may be gone once the call returns. The
    // mode starts with the value the "open" row expects, so in that row it is the filters and the
    // directory, both empty at first, that prove a dialog was seen.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QStringList filters;
    QString directory;
    QStringList others;
    // The second function blocks inside the modal dialog until that is closed, so the first one
    // has to inspect and close it in the meantime. The value returned is that of
    // findDefaultLocation().
    const QString result = withModalDialog<QString>(
        [&](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            // A window of another kind is noted by its class name and closed. Left open, it would
            // block the test; noted, it fails the test with a name to look for.
            if (!dialog) {
                others << QString::fromLatin1(widget->metaObject()->className());
                widget->close();
                return;
            }
            mode = dialog->acceptMode();
            filters = dialog->nameFilters();
            directory = dialog->directory().absolutePath();
            // Comes last, after the properties have been read, and ends the dialog as if the user
            // had cancelled it.
            dialog->reject();
        },
        [&]() { return importer.findDefaultLocation(forSaving); });

    // Compared first, so that an unexpected window is reported by name and not as a wrong filter
    // or directory.
    QCOMPARE(others, QStringList());
    QCOMPARE(mode, forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(filters, QStringList(filter));
    QCOMPARE(directory, mozillaDir);
    // A cancelled dialog gives an empty location, the same answer as a program without a widget
    // application gets.
    QCOMPARE(result, QString());
}

// File dialogs are widgets and need a QApplication, which this main creates; the guiless one would
// not do here.
QTEST_MAIN(TestVelNSBookmarkImporter)
#include "tst_velnsbookmarkimporter.moc"
