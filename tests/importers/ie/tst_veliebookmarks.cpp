/*
 * Checks that a tree of directories and .url shortcut files can be read as bookmark events and
 * that an XBEL document can be written as such a tree. Import tests put files into a temporary
 * directory, run the importer over it and compare the events an EventRecorder collected, each
 * flattened to a string with "|" between its fields. Export tests turn XML text into a DOM, write
 * it to a directory and compare the sorted listing and the bytes of the files. The round-trip and
 * corpus tests chain both directions or feed the importer into the DOM builder. Events arrive
 * while parse() runs, so whatever listens must be connected before that call.
 */
#include <VelBookmarkDomBuilder>
#include <VelBookmarkGroup>
#include <VelIEBookmarkExporterImpl>
#include <VelIEBookmarkImporterImpl>

#include "eventrecorder.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <sys/stat.h>

namespace {

QStringList importTree(const QString &dir, QVector<QStringList> *parts = nullptr)
{
    VelIEBookmarkImporterImpl importer;
    // Built before parse(), since events sent with nobody connected would be lost.
    EventRecorder recorder(&importer);
    importer.setSourceFile(dir);
    importer.parse();
    if (parts)
        *parts = recorder.parts;
    return recorder.events;
}

// Writes the root element's contents straight into target: the root gives no directory of its own.
// A failed QVERIFY returns from this helper and not from the test that called it, so the caller's
// later checks still run and may report failures that follow from the first.
void exportXml(const QString &xml, const QString &target)
{
    const QDomDocument doc = VelTest::documentFromXml(xml);
    QVERIFY(!doc.documentElement().isNull());
    VelIEBookmarkExporterImpl(target).write(VelBookmarkGroup(doc.documentElement()));
}

// Every entry below @p dir, relative to it, directories with a trailing
// "/", sorted.
QStringList treeListing(const QString &dir)
{
    QStringList result;
    // Hidden and System bring in names with a leading dot and special files as well, so that an
    // unwanted entry shows up in the comparison. Links to directories are listed but not entered,
    // as FollowSymlinks is not given.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString rel = QDir(dir).relativeFilePath(it.filePath());
        // isDir() looks through a link to what it points at, so the isSymLink() test is needed to
        // list a link to a directory without the slash.
        result << (it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? rel + QLatin1Char('/')
                                                                       : rel);
    }
    // QDirIterator promises no order. The sort goes by character code, so "Z" comes before "a",
    // and expected lists must be in that order too.
    result.sort();
    return result;
}

// Serves both as input for the importer and as the exact content expected from the exporter, so
// the line ends matter: each of the two lines ends in CR LF.
QByteArray shortcut(const QByteArray &url)
{
    return "[InternetShortcut]\r\nURL=" + url + "\r\n";
}

// Escapes the characters <, >, & and the double quote. Control characters pass through as they
// are; folderNames() deals with the carriage return itself.
QString xmlEscaped(const QString &s)
{
    return s.toHtmlEscaped();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs before its namesake and
// fills a table, and the namesake then runs once per row. The tests share no files: those that
// write make their own temporary directory, so they can run singly or in another order.
class TestVelIEBookmarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Import tests: from files to events.
    void walkOrder();
    void readShortcut_data();
    void readShortcut();
    void upperCaseExtensionIsRead();
    void otherEntriesIgnored();
    void linkToPipeIsNotOpened();
    void emptySubdirectoryGivesFolder();
    void missingOrNonDirectorySource_data();
    void missingOrNonDirectorySource();
    void overlongLineSkipped();
    void directoryLinkLoopEnds();
    void eventsComeFromTheImporter();

    // Export tests: from a DOM to files.
    void writeShortcutBytes();
    void urlIsWrittenFullyEncoded_data();
    void urlIsWrittenFullyEncoded();
    void writeTree();
    void fileNames_data();
    void fileNames();
    void folderNames_data();
    void folderNames();
    void awkwardFolderTitlesStayInside();
    void longTitlesFitAndStayDistinct();
    void sameTitlesGetNumberedNames();
    void folderThatCannotBeMadeIsSkipped();
    void existingLinksAreNotFollowed();
    void missingTargetIsCreated();

    // Both directions together, then real trees from the corpus.
    void roundTrip();
    void corpus_data();
    void corpus();
    void corpusRoundTrip_data();
    void corpusRoundTrip();
    void corpusIntoDocument();
};

// Pins the order of events within a directory. "folder" and "end" enclose what a subdirectory
// holds, and the names compare by character code, which puts Z before a; ignoring case would swap
// the two.
void TestVelIEBookmarks::walkOrder()
{
    QTemporaryDir dir;
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("a.url")), shortcut("http://a/")));
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("Z.url")), shortcut("http://z/")));
    // No mkdir comes before this, so writeFile() has to create Sub on the way.
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("Sub/b.url")), shortcut("http://b/")));

    QCOMPARE(importTree(dir.path()),
             (QStringList { QStringLiteral("folder|Sub|closed|"),
                            QStringLiteral("bookmark|b|http://b/|"), QStringLiteral("end"),
                            QStringLiteral("bookmark|Z|http://z/|"),
                            QStringLiteral("bookmark|a|http://a/|") }));
}

// Each row is the content of a file T.url and the events it must give: one bookmark or none. Taken
// together, the rows say that the section name is matched without regard to case, the key with
// regard to it, and that the key must start its line once blanks are trimmed.
void TestVelIEBookmarks::readShortcut_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    const QString plain = QStringLiteral("bookmark|T|http://a.example/|");
    QTest::newRow("as written") << shortcut("http://a.example/") << QStringList { plain };
    QTest::newRow("line feeds") << QByteArray("[InternetShortcut]\nURL=http://a.example/\n")
                                << QStringList { plain };
    // A key before any section header counts as if it stood in [InternetShortcut].
    QTest::newRow("no section") << QByteArray("URL=http://a.example/\n") << QStringList { plain };
    QTest::newRow("section name in other case")
        << QByteArray("[internetshortcut]\r\nURL=http://a.example/\r\n") << QStringList { plain };
    QTest::newRow("trimmed") << QByteArray("[InternetShortcut]\n  URL=http://a.example/ \t\r\n")
                             << QStringList { plain };
    // The value runs from the first "URL=" to the end of the line, so the second "URL=" here stays
    // part of the address and does not cut it.
    QTest::newRow("rest of the line after the key")
        << QByteArray("[InternetShortcut]\nURL=http://a.example/?next=URL=b\n")
        << QStringList { QStringLiteral("bookmark|T|http://a.example/?next=URL=b|") };
    QTest::newRow("utf-8") << QByteArray(
        "[InternetShortcut]\nURL=http://\xC3\xA9.example/\xE4\xB8\xAD\n")
                           << QStringList { QStringLiteral("bookmark|T|")
                                            + QString::fromUtf8("http://é.example/中")
                                            + QStringLiteral("|") };
    QTest::newRow("regression: last line without line end was dropped")
        << QByteArray("[InternetShortcut]\r\nURL=http://a.example/") << QStringList { plain };
    // BASEURL= and ORIGURL= both contain "URL=", but not at the start of the line. They stand in
    // other sections as well, so just the one key in [InternetShortcut] may give a bookmark.
    QTest::newRow("regression: frame sections gave extra bookmarks")
        << QByteArray("[DEFAULT]\r\nBASEURL=http://base.example/\r\n[DOC#2]\r\n"
                      "BASEURL=res://ieframe.dll/x.htm\r\nORIGURL=//frame.example/\r\n"
                      "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,2\r\n"
                      "[InternetShortcut]\r\nURL=http://a.example/\r\nIDList=\r\n"
                      "IconFile=http://a.example/favicon.ico\r\nIconIndex=1\r\n")
        << QStringList { plain };
    // The first key wins and the second is dropped, not reported as another bookmark.
    QTest::newRow("one bookmark per file")
        << QByteArray("[InternetShortcut]\nURL=http://a.example/\nURL=http://second.example/\n")
        << QStringList { plain };
    // Here the key is spelled right but its section is another one, so the file gives no bookmark
    // at all.
    QTest::newRow("URL key of another section")
        << QByteArray("[MonitoredItem]\nURL=http://feed.example/\nFeedUrl=http://f/\n")
        << QStringList();
    QTest::newRow("no URL key") << QByteArray(
        "[InternetShortcut]\r\nIconFile=x.ico\r\nIconIndex=0\r\n")
                                << QStringList();
    // Unlike the section name, the key is case-sensitive.
    QTest::newRow("lower-case key")
        << QByteArray("[InternetShortcut]\nurl=http://a.example/\n") << QStringList();
    // A key with nothing after it still gives a bookmark, with an empty address. That differs from
    // the "no URL key" row, where no event comes.
    QTest::newRow("empty URL") << QByteArray("[InternetShortcut]\nURL=\n")
                               << QStringList { QStringLiteral("bookmark|T||") };
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

// The title is taken from the file name without its extension, which is why the expected bookmarks
// are all called T.
void TestVelIEBookmarks::readShortcut()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("T.url")), content));
    QCOMPARE(importTree(dir.path()), expected);
}

void TestVelIEBookmarks::upperCaseExtensionIsRead()
{
    // Windows writes ".URL" as often as ".url" and treats them alike.
    QTemporaryDir dir;
    QVERIFY(
        VelTest::writeFile(dir.filePath(QStringLiteral("WEB-SLIC.URL")), shortcut("http://w/")));
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("mixed.Url")), shortcut("http://m/")));
    // The extension is cut from the title whatever its case, while the rest of the name keeps its
    // own. "W" sorts before "m" by character code.
    QCOMPARE(importTree(dir.path()),
             (QStringList { QStringLiteral("bookmark|WEB-SLIC|http://w/|"),
                            QStringLiteral("bookmark|mixed|http://m/|") }));
}

// Each entry but the last fails for a different reason: a key in a file with the wrong extension,
// a full shortcut named .txt, a name "url" without a dot, a hidden file, and a shortcut inside a
// hidden directory. That directory must not appear as a folder either.
void TestVelIEBookmarks::otherEntriesIgnored()
{
    QTemporaryDir dir;
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("desktop.ini")), "URL=http://ini/\n"));
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("notes.txt")), shortcut("http://t/")));
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("url")), shortcut("http://u/")));
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral(".hidden.url")), shortcut("http://h/")));
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral(".git/x.url")), shortcut("http://g/")));
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("kept.url")), shortcut("http://k/")));
    QCOMPARE(importTree(dir.path()), QStringList { QStringLiteral("bookmark|kept|http://k/|") });
}

// Regression: a shortcut name linking to a named pipe was opened, and the
// import waited for a writer that never came (a hang here fails by timeout).
void TestVelIEBookmarks::linkToPipeIsNotOpened()
{
    QTemporaryDir dir;
    // The pipe lies beside Favorites and not in it, so the walk can meet it only through the link,
    // whose name ends in .url like a real shortcut.
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("Favorites"))));
    QVERIFY(QFile::link(pipe, dir.filePath(QStringLiteral("Favorites/pipe.url"))));
    // An ordinary shortcut next to the link shows that the link alone is passed over and the rest
    // of the directory is still read.
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("Favorites/kept.url")),
                               shortcut("http://k/")));
    QCOMPARE(importTree(dir.filePath(QStringLiteral("Favorites"))),
             QStringList { QStringLiteral("bookmark|kept|http://k/|") });
}

// Directories count even when no shortcut lies below them. The first "end" closes Empty, the
// second closes Outer.
void TestVelIEBookmarks::emptySubdirectoryGivesFolder()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Outer/Empty")));
    QCOMPARE(importTree(dir.path()),
             (QStringList { QStringLiteral("folder|Outer|closed|"),
                            QStringLiteral("folder|Empty|closed|"), QStringLiteral("end"),
                            QStringLiteral("end") }));
}

// The rows name a kind of source and not a path, because the temporary directory exists only once
// the test function runs.
void TestVelIEBookmarks::missingOrNonDirectorySource_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("a file") << QStringLiteral("file");
    QTest::newRow("regression: empty name read the working directory") << QString();
}

void TestVelIEBookmarks::missingOrNonDirectorySource()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // Stays empty for the row with the empty kind, which matches neither branch below. QDir takes
    // an empty path as the working directory, so the importer has to turn it away itself.
    QString source;
    if (kind == QLatin1String("missing")) {
        source = dir.filePath(QStringLiteral("nothing"));
    } else if (kind == QLatin1String("file")) {
        source = dir.filePath(QStringLiteral("a.url"));
        // The content is a valid shortcut, so reading the file itself instead of treating it as a
        // directory would show up as a bookmark event.
        QVERIFY(VelTest::writeFile(source, shortcut("http://a/")));
    }
    QCOMPARE(importTree(source), QStringList());
}

void TestVelIEBookmarks::overlongLineSkipped()
{
    QTemporaryDir dir;
    // 40000 bytes: more than two pieces; its tail holds a key that must not
    // be read as a line of its own.
    const QByteArray longLine = "IconData=" + QByteArray(40000 - 25, 'x') + "URL=http://tail/\r\n";
    // The key after the long line must be found, so skipping has to stop exactly at that line's
    // end and keep the section that was in force.
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("T.url")),
                               "[InternetShortcut]\r\n" + longLine + "URL=http://after/\r\n"));

    // Has to be set up before the import runs. QTest also fails the test if the message does not
    // arrive, so this checks that the warning gives the limit and names the file.
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral(
            "^IE bookmarks contain a line longer than 16384\\. Skipping\\..*T\\.url")));
    QCOMPARE(importTree(dir.path()), QStringList { QStringLiteral("bookmark|T|http://after/|") });
}

// Covers three kinds of link: back leads to a directory above, self to the directory that holds
// it, and Twin to a sibling. Following the first two would never end, while Twin would merely list
// b a second time; all three are skipped with a warning.
void TestVelIEBookmarks::directoryLinkLoopEnds()
{
    QTemporaryDir dir;
    const QString top = dir.path();
    QVERIFY(VelTest::writeFile(top + QStringLiteral("/Sub/b.url"), shortcut("http://b/")));
    QVERIFY(QFile::link(top, top + QStringLiteral("/Sub/back")));
    // A relative link is resolved from the directory it lies in, so "." means Sub and not the
    // working directory.
    QVERIFY(QFile::link(QStringLiteral("."), top + QStringLiteral("/Sub/self")));
    QVERIFY(QFile::link(top + QStringLiteral("/Sub"), top + QStringLiteral("/Twin")));

    const QRegularExpression skipped(QStringLiteral("^Skipping a directory link"));
    // One ignoreMessage() call accounts for one message, so three calls are needed for the three
    // links, and a link passed over silently fails the test.
    for (int i = 0; i < 3; ++i)
        QTest::ignoreMessage(QtWarningMsg, skipped);
    QCOMPARE(importTree(top),
             (QStringList { QStringLiteral("folder|Sub|closed|"),
                            QStringLiteral("bookmark|b|http://b/|"), QStringLiteral("end") }));
}

void TestVelIEBookmarks::eventsComeFromTheImporter()
{
    QTemporaryDir dir;
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("F/b.url")), shortcut("http://b/")));

    VelIEBookmarkImporterImpl importer;
    // The class name comes out right only if the class carries its own Q_OBJECT; without it, the
    // meta-object of its base class would answer.
    QCOMPARE(importer.metaObject()->className(), "VelIEBookmarkImporterImpl");
    QObject *senderSeen = nullptr;
    // sender() works only while a slot of this object is being called, so the lambda is connected
    // with this as its context object.
    connect(&importer, &VelBookmarkImporterBase::newBookmark, this,
            [&](const QString &, const QString &, const QString &) { senderSeen = sender(); });
    EventRecorder recorder(&importer);
    importer.setSourceFile(dir.path());
    importer.parse();
    // The second run on the same importer must repeat the first in full, so nothing the first one
    // leaves behind, such as a record of directories already seen, may cut it short.
    importer.parse();
    QCOMPARE(senderSeen, &importer);
    const QStringList once { QStringLiteral("folder|F|closed|"),
                             QStringLiteral("bookmark|b|http://b/|"), QStringLiteral("end") };
    QCOMPARE(recorder.events, once + once);
}

// The bytes are spelled out here and not built with shortcut(), so this test also pins the form
// which that helper takes for granted. "%20" must come through as it is, neither decoded to a
// blank nor encoded again as "%2520".
void TestVelIEBookmarks::writeShortcutBytes()
{
    QTemporaryDir dir;
    exportXml(QStringLiteral("<xbel><bookmark href=\"https://www.qt.io/a%20b?q=1#f\">"
                             "<title>Qt</title></bookmark><separator/></xbel>"),
              dir.path());
    QCOMPARE(VelTest::readFile(dir.filePath(QStringLiteral("Qt.url"))),
             QByteArray("[InternetShortcut]\r\nURL=https://www.qt.io/a%20b?q=1#f\r\n"));
    // Separators have no place in the format; a shortcut without an
    // address in their place came back as a junk bookmark.
    QCOMPARE(treeListing(dir.path()), QStringList { QStringLiteral("Qt.url") });
}

// Written decoded in the locale's codec, a non-ASCII URL came back
// corrupted wherever the reader's encoding differed (the importer reads
// UTF-8). Fully encoded it is ASCII, read back exactly by any reader.
void TestVelIEBookmarks::urlIsWrittenFullyEncoded_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::newRow("UTF-8") << QByteArray("UTF-8");
    QTest::newRow("ISO-8859-1") << QByteArray("ISO-8859-1");
    QTest::newRow("KOI8-R") << QByteArray("KOI8-R");
}

void TestVelIEBookmarks::urlIsWrittenFullyEncoded()
{
    QFETCH(QByteArray, codec);
    // The locale codec is set for the whole process, so the guard is created before the change
    // below.
    VelTest::LocaleCodecGuard guard;
    QTextCodec::setCodecForLocale(QTextCodec::codecForName(codec));
    QTemporaryDir dir;
    // Mixes characters already percent-encoded with raw ones in the host, path, query and
    // fragment, so each part of the address has something to encode.
    const QUrl url(QString::fromUtf8("http://\xc3\xa9.example/caf%C3%A9/\xe4\xb8\xad?q=\xc3\xbc"
                                     "\xd0\xb6 x#\xe2\x82\xac"),
                   QUrl::TolerantMode);
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral("<xbel/>"));
    // The bookmark is added as a QUrl, which spares the test from passing the address through XML
    // text first.
    VelBookmarkGroup(doc.documentElement())
        .addBookmark(QStringLiteral("Caf\u00e9"), url, QString());
    VelIEBookmarkExporterImpl(dir.path()).write(VelBookmarkGroup(doc.documentElement()));

    // The host turns into its ASCII form xn--9ca, "caf%C3%A9" is kept without a second encoding,
    // and the raw characters become UTF-8 escapes: the blank before x gives %20 and the euro sign
    // gives %E2%82%AC. The result is the same for all three codecs.
    QCOMPARE(VelTest::readFile(dir.filePath(QString::fromUtf8("Caf\xc3\xa9.url"))),
             shortcut("http://xn--9ca.example/caf%C3%A9/%E4%B8%AD?q=%C3%BC%D0%B6%20x#%E2%82%AC"));
    QVector<QStringList> parts;
    importTree(dir.path(), &parts);
    QCOMPARE(parts.size(), 1);
    // Compared as URLs and not as text, since the imported address is the encoded spelling of the
    // one put in.
    QCOMPARE(QUrl(parts.first().value(2), QUrl::TolerantMode), url);
}

// The bookmarks C and D follow closed folders in the document, so they land in F1 and at the top
// only if the exporter steps back up after each folder. Empty shows that a folder without contents
// still gets its directory.
void TestVelIEBookmarks::writeTree()
{
    QTemporaryDir dir;
    exportXml(QStringLiteral("<xbel><bookmark href=\"http://a/\"><title>A</title></bookmark>"
                             "<folder><title>F1</title>"
                             "<folder><title>F2</title>"
                             "<bookmark href=\"http://b/\"><title>B</title></bookmark></folder>"
                             "<folder><title>Empty</title></folder>"
                             "<bookmark href=\"http://c/\"><title>C</title></bookmark></folder>"
                             "<bookmark href=\"http://d/\"><title>D</title></bookmark></xbel>"),
              dir.path());
    QCOMPARE(treeListing(dir.path()),
             (QStringList { QStringLiteral("A.url"), QStringLiteral("D.url"), QStringLiteral("F1/"),
                            QStringLiteral("F1/C.url"), QStringLiteral("F1/Empty/"),
                            QStringLiteral("F1/F2/"), QStringLiteral("F1/F2/B.url") }));
}

// The eight characters / : * ? " < > | and control characters each become one "_". A name that is
// empty or starts with a dot then gets a "_" in front, and ".url" is added last. So "../../x"
// becomes ".._.._x", then "_.._.._x" and finally "_.._.._x.url".
void TestVelIEBookmarks::fileNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("forbidden characters") << QStringLiteral("a/b:c") << QStringLiteral("a_b_c.url");
    QTest::newRow("all eight") << QStringLiteral("/:*?\"<>|") << QStringLiteral("________.url");
    // A backslash is an ordinary character in a Unix file name and is not replaced.
    QTest::newRow("backslash stays") << QStringLiteral("a\\b") << QStringLiteral("a\\b.url");
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow,
    // and "\x01b" would be the single character 0x1b. The three control characters, 0x01, the tab
    // and 0x7f, each give a "_".
    QTest::newRow("control characters") << QStringLiteral("a\x01"
                                                          "b\tc\x7f")
                                        << QStringLiteral("a_b_c_.url");
    QTest::newRow("empty") << QString() << QStringLiteral("_.url");
    QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("_..url");
    QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("_...url");
    QTest::newRow("hidden") << QStringLiteral(".profile") << QStringLiteral("_.profile.url");
    QTest::newRow("escape") << QStringLiteral("../../x") << QStringLiteral("_.._.._x.url");
    QTest::newRow("non-ASCII") << QString::fromUtf8("Über 中文 🔖")
                               << QString::fromUtf8("Über 中文 🔖.url");
}

void TestVelIEBookmarks::fileNames()
{
    QFETCH(QString, title);
    QFETCH(QString, fileName);

    QTemporaryDir outer;
    // The target lies one level down and the whole of outer is listed, so a file that got out
    // through ".." would be seen.
    const QString target = outer.filePath(QStringLiteral("target"));
    exportXml(
        QStringLiteral("<xbel><bookmark href=\"http://x/\"><title>%1</title></bookmark></xbel>")
            .arg(xmlEscaped(title)),
        target);
    QCOMPARE(treeListing(outer.path()),
             (QStringList { QStringLiteral("target/"), QStringLiteral("target/") + fileName }));
}

// The same replacements as for shortcuts, but with no extension added. "/" gives "_" and no second
// one in front, because the name is then neither empty nor led by a dot.
void TestVelIEBookmarks::folderNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("dirName");

    QTest::newRow("forbidden characters") << QStringLiteral("a/b:c") << QStringLiteral("a_b_c");
    QTest::newRow("empty") << QString() << QStringLiteral("_");
    QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("_.");
    QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("_..");
    QTest::newRow("slash") << QStringLiteral("/") << QStringLiteral("_");
    QTest::newRow("escape") << QStringLiteral("../..") << QStringLiteral("_.._..");
    QTest::newRow("newline") << QStringLiteral("a\rb") << QStringLiteral("a_b");
}

void TestVelIEBookmarks::folderNames()
{
    QFETCH(QString, title);
    QFETCH(QString, dirName);

    QTemporaryDir outer;
    const QString target = outer.filePath(QStringLiteral("target"));
    // An XML parser reads a raw carriage return as a line feed, so the title carries it as a
    // character reference. That replacement comes after the escaping, which would otherwise turn
    // its "&" into "&amp;". The bookmark "after" shows whether the export came back to the target
    // once the folder was done.
    exportXml(
        QStringLiteral("<xbel><folder><title>%1</title>"
                       "<bookmark href=\"http://in/\"><title>in</title></bookmark></folder>"
                       "<bookmark href=\"http://after/\"><title>after</title></bookmark></xbel>")
            .arg(xmlEscaped(title).replace(QLatin1Char('\r'), QLatin1String("&#13;"))),
        target);
    const QString d = QStringLiteral("target/") + dirName;
    QStringList expected { QStringLiteral("target/"), QStringLiteral("target/after.url"),
                           d + QLatin1Char('/'), d + QStringLiteral("/in.url") };
    // Needed because treeListing() sorts "_" before small letters, which puts the directory ahead
    // of after.url.
    expected.sort();
    QCOMPARE(treeListing(outer.path()), expected);
}

void TestVelIEBookmarks::awkwardFolderTitlesStayInside()
{
    // Nested awkward folders, each followed by a bookmark: after every
    // folder the export must be back in the directory it came from.
    QTemporaryDir outer;
    // With the target two levels down, a title that climbed one or two steps would still land
    // inside outer, where the listing shows it.
    const QString target = outer.filePath(QStringLiteral("deep/target"));
    exportXml(QStringLiteral("<xbel>"
                             "<folder><title>..</title>"
                             "<folder><title></title>"
                             "<folder><title>.</title>"
                             "<bookmark href=\"http://1/\"><title>one</title></bookmark></folder>"
                             "<bookmark href=\"http://2/\"><title>two</title></bookmark></folder>"
                             "<bookmark href=\"http://3/\"><title>three</title></bookmark></folder>"
                             "<bookmark href=\"http://4/\"><title>four</title></bookmark>"
                             "<folder><title>../../..</title>"
                             "<bookmark href=\"http://5/\"><title>five</title></bookmark></folder>"
                             "<bookmark href=\"http://6/\"><title>six</title></bookmark>"
                             "</xbel>"),
              target);
    // The folder titles "..", the empty one, "." and "../../.." become "_..", "_", "_." and
    // "_.._.._..". Each numbered bookmark must lie in the directory of the folder that holds it in
    // the XML.
    QStringList expected { QStringLiteral("deep/"),
                           QStringLiteral("deep/target/"),
                           QStringLiteral("deep/target/_../"),
                           QStringLiteral("deep/target/_../_/"),
                           QStringLiteral("deep/target/_../_/_./"),
                           QStringLiteral("deep/target/_../_/_./one.url"),
                           QStringLiteral("deep/target/_../_/two.url"),
                           QStringLiteral("deep/target/_../three.url"),
                           QStringLiteral("deep/target/four.url"),
                           QStringLiteral("deep/target/_.._.._../"),
                           QStringLiteral("deep/target/_.._.._../five.url"),
                           QStringLiteral("deep/target/six.url") };
    expected.sort();
    QCOMPARE(treeListing(outer.path()), expected);
}

// The shared start is 200 * 2 + 30 * 4 = 520 bytes in UTF-8, so cutting the titles to fit 255
// bytes would leave both bookmarks with the same name. Something more than the cut has to keep
// them apart.
void TestVelIEBookmarks::longTitlesFitAndStayDistinct()
{
    // 200 two-byte and 30 four-byte characters: far over the 255 bytes a
    // file name may take. The two bookmark titles differ only at the end.
    const QString common = QString(200, QChar(0xe9)) + QString::fromUtf8("🔖").repeated(30);
    const QString first = common + QStringLiteral(" first");
    const QString second = common + QStringLiteral(" second");
    // The first title is used twice, for a bookmark and for the folder. The two can live side by
    // side because the shortcut's name has its extension.
    const QString xml
        = QStringLiteral("<xbel><bookmark href=\"http://1/\"><title>%1</title></bookmark>"
                         "<bookmark href=\"http://2/\"><title>%2</title></bookmark>"
                         "<folder><title>%1</title>"
                         "<bookmark href=\"http://3/\"><title>in</title></bookmark>"
                         "</folder></xbel>")
              .arg(first, second);

    QTemporaryDir outer;
    const QString target = outer.filePath(QStringLiteral("target"));
    exportXml(xml, target);

    const QStringList listing = treeListing(outer.path());
    QCOMPARE(listing.size(), 5); // target/, two shortcuts, one folder and its shortcut
    // Collects the contents of the files. Three different ones at the end mean that no shortcut
    // was overwritten by another.
    QSet<QString> urls;
    QDirIterator it(target, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The limit counts bytes on disk and not characters, so the name is measured in its
        // encoded form.
        const QByteArray encoded = QFile::encodeName(it.fileName());
        QVERIFY2(encoded.size() <= 255, encoded.constData());
        // Cut at a character boundary: the name decodes back unchanged.
        QCOMPARE(QString::fromUtf8(encoded), it.fileName());
        // At least the first 100 characters, 200 bytes here, must survive, so a shortened name can
        // still be recognised by its title.
        if (it.fileName() != QLatin1String("in.url"))
            QVERIFY(it.fileName().startsWith(QString(100, QChar(0xe9))));
        if (it.fileInfo().isFile())
            urls << QString::fromUtf8(VelTest::readFile(it.filePath()));
    }
    QCOMPARE(urls.size(), 3);

    // The same titles give the same names: exporting again replaces the
    // files instead of adding new ones.
    exportXml(xml, target);
    QCOMPARE(treeListing(outer.path()), listing);
}

// One file per bookmark: a second bookmark of one title overwrote the
// first. Later ones are numbered as Windows numbers copies, in document
// order, so every export of the tree gives the same names; names that
// differ only in case are one name on Windows. Folders of one title still
// share their directory, whose names count for the whole directory.
void TestVelIEBookmarks::sameTitlesGetNumberedNames()
{
    QTemporaryDir dir;
    // In document order: the first Same takes Same.url and the second "Same (2).url". The title
    // "Same (2)" finds that taken and becomes "Same (2) (2).url". For "same", both the plain name
    // and number 2 are taken when case is ignored, so it gets 3. The folder titled Same.url meets
    // the file of that name and becomes "Same.url (2)".
    const QString xml = QStringLiteral(
        "<xbel><bookmark href=\"http://first/\"><title>Same</title></bookmark>"
        "<bookmark href=\"http://second/\"><title>Same</title></bookmark>"
        "<bookmark href=\"http://own/\"><title>Same (2)</title></bookmark>"
        "<bookmark href=\"http://third/\"><title>same</title></bookmark>"
        "<folder><title>F</title><bookmark href=\"http://f1/\"><title>Same</title></bookmark>"
        "</folder>"
        "<folder><title>F</title><bookmark href=\"http://f2/\"><title>Same</title></bookmark>"
        "</folder>"
        "<folder><title>Same.url</title></folder>"
        "</xbel>");
    exportXml(xml, dir.path());
    // In the order treeListing() gives: a blank sorts before a dot, so "Same (2).url" precedes
    // Same.url, and small letters come last.
    const QStringList listing {
        QStringLiteral("F/"),
        QStringLiteral("F/Same (2).url"),
        QStringLiteral("F/Same.url"),
        QStringLiteral("Same (2) (2).url"),
        QStringLiteral("Same (2).url"),
        QStringLiteral("Same.url"),
        QStringLiteral("Same.url (2)/"),
        QStringLiteral("same (3).url"),
    };
    QCOMPARE(treeListing(dir.path()), listing);
    QCOMPARE(VelTest::readFile(dir.filePath(QStringLiteral("Same.url"))),
             shortcut("http://first/"));
    QCOMPARE(VelTest::readFile(dir.filePath(QStringLiteral("Same (2).url"))),
             shortcut("http://second/"));
    QCOMPARE(VelTest::readFile(dir.filePath(QStringLiteral("Same (2) (2).url"))),
             shortcut("http://own/"));
    QCOMPARE(VelTest::readFile(dir.filePath(QStringLiteral("same (3).url"))),
             shortcut("http://third/"));
    // Both folders titled F write into one directory, so the second one's Same is numbered
    // although it is the first in its own folder.
    QCOMPARE(VelTest::readFile(dir.filePath(QStringLiteral("F/Same.url"))), shortcut("http://f1/"));
    QCOMPARE(VelTest::readFile(dir.filePath(QStringLiteral("F/Same (2).url"))),
             shortcut("http://f2/"));

    // Stable: the same tree exported again gives the same files.
    exportXml(xml, dir.path());
    // Names count as taken within one export only. If files already on disk counted too, this
    // second run would add more numbered files beside the old ones.
    QCOMPARE(treeListing(dir.path()), listing);
    QCOMPARE(VelTest::readFile(dir.filePath(QStringLiteral("Same (2).url"))),
             shortcut("http://second/"));
}

void TestVelIEBookmarks::folderThatCannotBeMadeIsSkipped()
{
    QTemporaryDir dir;
    // A file already takes the folder's name, so its directory cannot be
    // made; its contents are left out, and the export goes on in the right
    // directory.
    QVERIFY(VelTest::writeFile(dir.filePath(QStringLiteral("Blocked")), "keep"));
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral("^Can't create directory .*Blocked")));
    // Deeper lies inside the part left out and is followed by another bookmark of Blocked. The end
    // of Deeper must not end the skipping, or in.url would turn up in the target directory.
    exportXml(
        QStringLiteral("<xbel><folder><title>Blocked</title>"
                       "<folder><title>Deeper</title>"
                       "<bookmark href=\"http://deep/\"><title>deep</title></bookmark></folder>"
                       "<bookmark href=\"http://in/\"><title>in</title></bookmark></folder>"
                       "<bookmark href=\"http://after/\"><title>after</title></bookmark>"
                       "</xbel>"),
        dir.path());
    QCOMPARE(treeListing(dir.path()),
             (QStringList { QStringLiteral("Blocked"), QStringLiteral("after.url") }));
    QCOMPARE(VelTest::readFile(dir.filePath(QStringLiteral("Blocked"))), QByteArray("keep"));
}

// The target already holds two links that lead out of it, and they are handled differently. A link
// in a folder's place is refused like any other obstacle and the folder's contents are left out,
// while a link in a shortcut's place is replaced by a regular file.
void TestVelIEBookmarks::existingLinksAreNotFollowed()
{
    QTemporaryDir outer;
    const QString target = outer.filePath(QStringLiteral("target"));
    const QString elsewhere = outer.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(VelTest::writeFile(outer.filePath(QStringLiteral("precious")), "precious"));
    // The first argument is what the link points to, the second is where the link is made.
    QVERIFY(QFile::link(elsewhere, target + QStringLiteral("/Out")));
    QVERIFY(
        QFile::link(outer.filePath(QStringLiteral("precious")), target + QStringLiteral("/b.url")));

    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral("^Can't create directory .*Out")));
    exportXml(QStringLiteral("<xbel><folder><title>Out</title>"
                             "<bookmark href=\"http://x/\"><title>x</title></bookmark></folder>"
                             "<bookmark href=\"http://b/\"><title>b</title></bookmark></xbel>"),
              target);

    // An empty listing shows that x.url was not written through the link into the other directory.
    QCOMPARE(treeListing(elsewhere), QStringList());
    QCOMPARE(VelTest::readFile(outer.filePath(QStringLiteral("precious"))), QByteArray("precious"));
    // Opening the old name for writing would have followed the link and overwritten precious. The
    // link itself must be gone and a file of its own stand there.
    QVERIFY(!QFileInfo(target + QStringLiteral("/b.url")).isSymLink());
    QCOMPARE(VelTest::readFile(target + QStringLiteral("/b.url")), shortcut("http://b/"));
}

// Neither new nor Favorites exists beforehand, so the exporter has to make the whole path and not
// just its last part.
void TestVelIEBookmarks::missingTargetIsCreated()
{
    QTemporaryDir outer;
    const QString target = outer.filePath(QStringLiteral("new/Favorites"));
    exportXml(
        QStringLiteral("<xbel><bookmark href=\"http://a/\"><title>A</title></bookmark></xbel>"),
        target);
    QCOMPARE(VelTest::readFile(target + QStringLiteral("/A.url")), shortcut("http://a/"));
}

// A directory keeps no order of its own, so the import cannot give back the document's. Zeta sorts
// after C yet comes before it, because folders go ahead of shortcuts; "b first" opens the document
// but ends the list, as small letters sort after capitals. The escape %C3%A9 comes back as
// written.
void TestVelIEBookmarks::roundTrip()
{
    QTemporaryDir dir;
    exportXml(QString::fromUtf8(
                  "<xbel><bookmark href=\"http://a.example/\"><title>b first</title></bookmark>"
                  "<folder><title>Zeta</title>"
                  "<bookmark href=\"http://z.example/p?q=%C3%A9\"><title>in zeta</title></bookmark>"
                  "<folder><title>Empty</title></folder></folder>"
                  "<separator/>"
                  "<folder><title>Alpha 中文</title>"
                  "<bookmark href=\"http://al.example/\"><title>A</title></bookmark></folder>"
                  "<bookmark href=\"http://c.example/\"><title>C</title></bookmark>"
                  "</xbel>"),
              dir.path());

    // Folders closed and listed first, then shortcuts, each by name; the
    // separator is left out.
    QCOMPARE(importTree(dir.path()),
             (QStringList { QStringLiteral("folder|") + QString::fromUtf8("Alpha 中文")
                                + QStringLiteral("|closed|"),
                            QStringLiteral("bookmark|A|http://al.example/|"), QStringLiteral("end"),
                            QStringLiteral("folder|Zeta|closed|"),
                            QStringLiteral("folder|Empty|closed|"), QStringLiteral("end"),
                            QStringLiteral("bookmark|in zeta|http://z.example/p?q=%C3%A9|"),
                            QStringLiteral("end"), QStringLiteral("bookmark|C|http://c.example/|"),
                            QStringLiteral("bookmark|b first|http://a.example/|") }));
}

// The folder counts leave out the tree's own top directory, for which the importer sends no folder
// event. A row added here is run by corpusRoundTrip() too.
void TestVelIEBookmarks::corpus_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<int>("bookmarks");
    QTest::addColumn<int>("folders");

    // Shortcut files with a URL= key in their [InternetShortcut] section,
    // and sub-directories (sgorain's $RECYCLE.BIN among them), as the
    // corpus lists them.
    QTest::newRow("falkonbm") << QStringLiteral("falkonbm-Favorites") << 873 << 169;
    QTest::newRow("ramkumar") << QStringLiteral("ramkumar-Favorites") << 2 << 1;
    QTest::newRow("sgorain") << QStringLiteral("sgorain-Favorites") << 44 << 3;
}

void TestVelIEBookmarks::corpus()
{
    // The macro declares corpusDir, which the lines below use.
    VEL_REQUIRE_CORPUS(corpusDir);
    QFETCH(QString, tree);
    QFETCH(int, bookmarks);
    QFETCH(int, folders);

    const QString path = corpusDir + QStringLiteral("/ie/") + tree;
    // Checked first because a missing source gives no events and no error, which would otherwise
    // look like an importer that found nothing.
    QVERIFY2(QFileInfo(path).isDir(), qPrintable(path));

    VelIEBookmarkImporterImpl importer;
    EventRecorder recorder(&importer);
    importer.setSourceFile(path);
    importer.parse();
    QCOMPARE(recorder.count(QStringLiteral("bookmark")), bookmarks);
    QCOMPARE(recorder.count(QStringLiteral("folder")), folders);
    // As many ends as folders: each folder opened is closed again.
    QCOMPARE(recorder.count(QStringLiteral("end")), folders);
    QCOMPARE(recorder.count(QStringLiteral("separator")), 0);
    for (const QStringList &e : qAsConst(recorder.parts)) {
        // A trailing carriage return would mean that just the line feed of a CR LF line end had
        // been removed.
        if (e.at(0) == QLatin1String("bookmark"))
            QVERIFY2(!e.at(2).isEmpty() && !e.at(2).endsWith(QLatin1Char('\r')),
                     qPrintable(e.at(1)));
    }
}

// Takes the same trees; the two count columns are not read by the round trip.
void TestVelIEBookmarks::corpusRoundTrip_data()
{
    corpus_data();
}

// Import a real tree, export it, import the copy: the same events.
void TestVelIEBookmarks::corpusRoundTrip()
{
    VEL_REQUIRE_CORPUS(corpusDir);
    QFETCH(QString, tree);

    QVector<QStringList> first;
    importTree(corpusDir + QStringLiteral("/ie/") + tree, &first);
    QVERIFY(!first.isEmpty());

    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(root);
    // The last group on the stack is the one that receives the next item. "folder" adds a new
    // group, "end" takes it away, and the root stays at the bottom.
    QVector<VelBookmarkGroup> stack { VelBookmarkGroup(root) };
    for (const QStringList &e : qAsConst(first)) {
        if (e.at(0) == QLatin1String("bookmark"))
            stack.last().addBookmark(e.at(1), QUrl(e.at(2), QUrl::TolerantMode), QString());
        else if (e.at(0) == QLatin1String("folder"))
            stack.append(stack.last().createNewFolder(e.at(1)));
        else if (e.at(0) == QLatin1String("end"))
            stack.removeLast();
    }
    // Only the root may be left, which shows that the folder and end events were balanced.
    QCOMPARE(stack.size(), 1);

    QTemporaryDir dir;
    VelIEBookmarkExporterImpl(dir.path()).write(VelBookmarkGroup(root));
    QVector<QStringList> second;
    importTree(dir.path(), &second);

    // Must hold before the loop, which uses one index for both lists. Comparing by position works
    // because both imports list their entries by the same rule.
    QCOMPARE(second.size(), first.size());
    for (int i = 0; i < second.size(); ++i) {
        QCOMPARE(second.at(i).value(0), first.at(i).value(0));
        QCOMPARE(second.at(i).value(1), first.at(i).value(1));
        // The copy holds the encoded spelling of an address while the real file may hold it raw,
        // so both are brought to the encoded form before they are compared.
        if (first.at(i).value(0) == QLatin1String("bookmark"))
            QCOMPARE(QUrl(second.at(i).value(2), QUrl::TolerantMode).toString(QUrl::FullyEncoded),
                     QUrl(first.at(i).value(2), QUrl::TolerantMode).toString(QUrl::FullyEncoded));
    }
}

// The whole chain of an import: tree, importer, DOM builder, document.
void TestVelIEBookmarks::corpusIntoDocument()
{
    VEL_REQUIRE_CORPUS(corpusDir);

    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(root);
    {
        // The block ends the builder and the importer before the document is examined. The builder
        // fills doc through root, which refers to the same tree.
        VelBookmarkDomBuilder builder(VelBookmarkGroup(root), nullptr);
        VelIEBookmarkImporterImpl importer;
        // The builder has to be connected before parse(), as it learns of the bookmarks only
        // through the events.
        builder.connectImporter(&importer);
        importer.setSourceFile(corpusDir + QStringLiteral("/ie/sgorain-Favorites"));
        importer.parse();
    }

    // The same numbers as in the sgorain row of corpus_data(); a change to that tree affects both
    // places.
    QCOMPARE(doc.elementsByTagName(QStringLiteral("bookmark")).count(), 44);
    QCOMPARE(doc.elementsByTagName(QStringLiteral("folder")).count(), 3);
    // The 8.3 name written in upper case is a bookmark like the others.
    const QDomNodeList links = doc.elementsByTagName(QStringLiteral("title"));
    bool found = false;
    // The list holds the titles of folders as well as bookmarks, so the wanted one is searched for
    // by its text and not by position.
    for (int i = 0; i < links.count(); ++i)
        found = found || links.item(i).toElement().text() == QLatin1String("WEB-SLIC");
    QVERIFY(found);
    // The top directory is the target folder itself.
    const VelBookmarkGroup top(root);
    // With a folder made for the top directory, its name would come first here. "$" sorts before
    // letters and digits, which puts this subdirectory ahead of the others.
    QCOMPARE(top.first().fullText(), QStringLiteral("$RECYCLE.BIN"));
}

// The guiless main runs the tests on a QCoreApplication, so no display is needed. The moc output
// has to be included below because the class with Q_OBJECT is defined in a source file and not in
// a header.
QTEST_GUILESS_MAIN(TestVelIEBookmarks)
#include "tst_veliebookmarks.moc"
