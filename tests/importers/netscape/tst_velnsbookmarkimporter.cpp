#include <VelMozillaBookmarkImporterImpl>
#include <VelNSBookmarkImporterImpl>

#include "eventrecorder.h"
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
    void netscapeDefaultLocation();
    void mozillaDefaultLocationAsksForFile_data();
    void mozillaDefaultLocationAsksForFile();

private:
    QStringList eventsOf(VelBookmarkImporterBase &importer, const QByteArray &content);

    QTemporaryDir m_dir;
};

QStringList TestVelNSBookmarkImporter::eventsOf(VelBookmarkImporterBase &importer,
                                                const QByteArray &content)
{
    const QString path = m_dir.filePath(QStringLiteral("bookmarks.html"));
    if (!VelTest::writeFile(path, content))
        return { QStringLiteral("could not write the fixture") };
    importer.setSourceFile(path);
    EventRecorder recorder(&importer);
    importer.parse();
    return recorder.events;
}

void TestVelNSBookmarkImporter::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestVelNSBookmarkImporter::parse_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("events");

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
    QTest::newRow("header lines are skipped up to the first <DL>")
        << QByteArray("<DT><A HREF=\"http://early.example/\">Early</A>\n"
                      "<HR>\n"
                      "<DL><p><DT><A HREF=\"http://same-line.example/\">Same line</A>\n"
                      "<DT><A HREF=\"http://late.example/\">Late</A>\n")
        << QStringList { QStringLiteral("bookmark|Late|http://late.example/|") };
    QTest::newRow("no <DL> in exact case")
        << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<dl><p>\n"
                      "<DT><A HREF=\"http://a.example/\">A</A>\n")
        << QStringList();
    QTest::newRow("separator alone") << header + "<HR>\n"
                                     << QStringList { QStringLiteral("separator") };
    QTest::newRow("separator, then a bookmark on the same line")
        << header + "<HR><DT><A HREF=\"http://a.example/\">A</A>\n"
        << QStringList { QStringLiteral("separator"),
                         QStringLiteral("bookmark|A|http://a.example/|") };
    QTest::newRow("separator in lower case, spaces before the tag")
        << header + "  <hr>   <DT><A HREF=\"http://a.example/\">A</A>\n"
        << QStringList { QStringLiteral("separator"),
                         QStringLiteral("bookmark|A|http://a.example/|") };
    QTest::newRow("separators before the end of a folder")
        << header + "<DT><H3>F</H3>\n<DL><p>\n<HR> <HR> </DL><p>\n<DT><A HREF=\"u\">A</A>\n"
        << QStringList { QStringLiteral("folder|F|open|"), QStringLiteral("separator"),
                         QStringLiteral("separator"), QStringLiteral("end"),
                         QStringLiteral("bookmark|A|u|") };
    QTest::newRow("entities: kept in the URL, resolved in the title")
        << header + "<DT><A HREF=\"http://a.example/?a=1&amp;b=2\">Tom &amp; Jerry &lt;3&#33;</A>\n"
        << QStringList { QStringLiteral(
               "bookmark|Tom & Jerry <3!|http://a.example/?a=1&amp;b=2|") };
    QTest::newRow("entities in a folder name")
        << header + "<DT><H3>Caf&eacute; &amp; Bar</H3>\n"
        << QStringList { QString::fromUtf8("folder|Café & Bar|open|") };
    QTest::newRow("FOLDED keyword")
        << header
            + "<DT><H3 FOLDED>News</H3>\n"
              "<DT><H3 FOLDED ADD_DATE=\"1\">Old</H3>\n"
              "<DT><H3 ADD_DATE=1>Open</H3>\n"
              "<DT><H3>Plain</H3>\n"
              "<DT><H3 folded>Lower case</H3>\n"
        << QStringList { QStringLiteral("folder|News|closed|"),
                         QStringLiteral("folder|Old|closed|ADD_DATE=\"1\""),
                         QStringLiteral("folder|Open|open|ADD_DATE=1"),
                         QStringLiteral("folder|Plain|open|"),
                         QStringLiteral("folder|Lower case|open|folded") };
    QTest::newRow("anchor inside a folder tag is a bookmark")
        << header
            + "<DT><H3>Outer</H3>\n<DL><p>\n"
              "<DT><H3><A HREF=\"http://a.example/\">A</A></H3>\n"
              "<DL><p>\n</DL><p>\n"
              "<DT><A HREF=\"http://b.example/\">B</A>\n"
        << QStringList { QStringLiteral("folder|Outer|open|"),
                         QStringLiteral("bookmark|A|http://a.example/|"), QStringLiteral("end"),
                         QStringLiteral("bookmark|B|http://b.example/|") };
    QTest::newRow("title without closing tag takes the rest of the line")
        << header + "<DT><A HREF=\"http://a.example/\">The rest of the line   \n"
        << QStringList { QStringLiteral("bookmark|The rest of the line|http://a.example/|") };
    QTest::newRow("no '>' after the URL gives an empty title")
        << header + "<DT><A HREF=\"http://a.example/\"\n"
        << QStringList { QStringLiteral("bookmark||http://a.example/|") };
    QTest::newRow("'>' inside the URL does not end the tag")
        << header + "<DT><A HREF=\"http://a.example/?q=a>b\" ADD_DATE=\"1\">T</A>\n"
        << QStringList { QStringLiteral("bookmark|T|http://a.example/?q=a>b|") };
    QTest::newRow("bookmark line with one double quote is skipped")
        << header + "<DT><A HREF=\"http://a.example/>A</A>\n<DT><A HREF='u'>B</A>\n"
        << QStringList();
    QTest::newRow("tags in lower case")
        << header + "<dt><a href=\"http://a.example/\">A</a>\n<dt><h3>F</h3>\n</dl><p>\n"
        << QStringList { QStringLiteral("bookmark|A|http://a.example/|"),
                         QStringLiteral("folder|F|open|"), QStringLiteral("end") };
    QTest::newRow("folder tag without '>'")
        << header + "<DT><H3 FOLDED ADD_DATE=\"1\"\n"
        << QStringList { QStringLiteral("folder||closed|ADD_DATE=\"1\"") };
    QTest::newRow("other lines are ignored") << header
            + "<DL><p>\n<DD>A description\n<p>\n</DL>\n<DT>text\n\n"
              "<DT><A HREF=\"u\">A</A>\n" << QStringList { QStringLiteral("bookmark|A|u|") };
    QTest::newRow("CRLF and indentation")
        << QByteArray("<DL><p>\r\n\t\t<DT><A HREF=\"u\">A</A>\r\n\t</DL><p>\r\n")
        << QStringList { QStringLiteral("bookmark|A|u|"), QStringLiteral("end") };
    QTest::newRow("last line without line end")
        << header + "<DT><A HREF=\"u\">A</A>" << QStringList { QStringLiteral("bookmark|A|u|") };
    QTest::newRow("folders left open at the end are not closed")
        << header + "<DT><H3>F</H3>\n<DL><p>\n<DT><H3>G</H3>\n<DL><p>\n"
        << QStringList { QStringLiteral("folder|F|open|"), QStringLiteral("folder|G|open|") };
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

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
    EventRecorder recorder(&importer);
    importer.parse();
    QCOMPARE(recorder.events, QStringList());

    // A folder cannot be read as a file either.
    importer.setSourceFile(m_dir.path());
    importer.parse();
    QCOMPARE(recorder.events, QStringList());
}

void TestVelNSBookmarkImporter::parsingTwiceRepeatsTheEvents()
{
    VelMozillaBookmarkImporterImpl importer;
    const QStringList once = eventsOf(importer, header + "<DT><H3>F</H3>\n<HR>\n");
    QCOMPARE(once.size(), 2);
    EventRecorder recorder(&importer);
    importer.parse();
    importer.parse();
    QCOMPARE(recorder.events, once + once);
}

void TestVelNSBookmarkImporter::longLineArrivesInPieces_data()
{
    QTest::addColumn<int>("fill");
    QTest::addColumn<QStringList>("events");
    // The filler plus the tag behind it form one line; the tag is only seen
    // when it starts a piece of its own, that is right after 16383 bytes.
    QTest::newRow("tag starts the second piece")
        << 16383 << QStringList { QStringLiteral("bookmark|Second|http://second.example/|") };
    QTest::newRow("one byte short") << 16382 << QStringList();
    QTest::newRow("one byte over") << 16384 << QStringList();
    QTest::newRow("tag starts the third piece")
        << 2 * 16383 << QStringList { QStringLiteral("bookmark|Second|http://second.example/|") };
}

void TestVelNSBookmarkImporter::longLineArrivesInPieces()
{
    QFETCH(int, fill);
    QFETCH(QStringList, events);
    const QByteArray content
        = header + QByteArray(fill, 'x') + "<DT><A HREF=\"http://second.example/\">Second</A>\n";
    VelNSBookmarkImporterImpl importer;
    QCOMPARE(eventsOf(importer, content), events);
}

// A Firefox line with a large icon: the URL sits in the first piece, the
// title only after the icon data, in a later piece.
void TestVelNSBookmarkImporter::longBookmarkLineKeepsItsUrl()
{
    const QByteArray content = header
        + "<DT><A HREF=\"http://icon.example/\" ICON=\"data:image/png;base64,"
        + QByteArray(40000, 'A') + "\">Title</A>\n"
        + "<DT><A HREF=\"http://next.example/\">Next</A>\n";
    VelNSBookmarkImporterImpl importer;
    QCOMPARE(eventsOf(importer, content),
             (QStringList { QStringLiteral("bookmark||http://icon.example/|"),
                            QStringLiteral("bookmark|Next|http://next.example/|") }));
}

void TestVelNSBookmarkImporter::utf8FlagSelectsDecoding()
{
    VelTest::LocaleCodecGuard guard;
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    const QByteArray content
        = header + "<DT><A HREF=\"http://a.example/\xc3\xa9\">Caf\xc3\xa9</A>\n";

    VelNSBookmarkImporterImpl netscape;
    VelMozillaBookmarkImporterImpl mozilla;
    QCOMPARE(eventsOf(mozilla, content),
             QStringList { QString::fromUtf8("bookmark|Café|http://a.example/é|") });
    QCOMPARE(eventsOf(netscape, content),
             QStringList { QString::fromUtf8("bookmark|CafÃ©|http://a.example/Ã©|") });

    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QCOMPARE(eventsOf(netscape, content), eventsOf(mozilla, content));
}

void TestVelNSBookmarkImporter::netscapeDefaultLocation()
{
    VelNSBookmarkImporterImpl importer;
    const QString expected = QDir::homePath() + QStringLiteral("/.netscape/bookmarks.html");
    QCOMPARE(importer.findDefaultLocation(false), expected);
    QCOMPARE(importer.findDefaultLocation(true), expected);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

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
    QVERIFY(QDir().mkpath(mozillaDir));

    // The dialog is looked at and cancelled: what it returns for a chosen
    // file is the dialog's business, and its widget form fills its file list
    // in another thread.
    VelMozillaBookmarkImporterImpl importer;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QStringList filters;
    QString directory;
    QStringList others;
    const QString result = withModalDialog<QString>(
        [&](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog) {
                others << QString::fromLatin1(widget->metaObject()->className());
                widget->close();
                return;
            }
            mode = dialog->acceptMode();
            filters = dialog->nameFilters();
            directory = dialog->directory().absolutePath();
            dialog->reject();
        },
        [&]() { return importer.findDefaultLocation(forSaving); });

    QCOMPARE(others, QStringList());
    QCOMPARE(mode, forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(filters, QStringList(filter));
    QCOMPARE(directory, mozillaDir);
    QCOMPARE(result, QString());
}

QTEST_MAIN(TestVelNSBookmarkImporter)
#include "tst_velnsbookmarkimporter.moc"
