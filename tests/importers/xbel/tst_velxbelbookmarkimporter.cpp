/*
 * Checks that importing an XBEL file reports its nodes in document order, and that the DOM builder
 * turns those reports into the right tree. A test that parses writes or names a source file, hands
 * its path to an importer and attaches a recorder, builder or counter before calling parse(),
 * because signals sent earlier would be lost. The later tests turn on the registry of managers:
 * what an import yields when its file already has a manager, has changed on disk since, is also
 * the target, or has not been saved yet.
 */
#include <VelBookmarkDomBuilder>
#include <VelBookmarkManager>
#include <VelXBELBookmarkImporterImpl>

#include "eventrecorder.h"
#include "testsupport.h"
#include "treedump.h"

#include <QTemporaryDir>
#include <QtTest>

// QtTest runs the private slots in declaration order, and parse() once for each row of
// parse_data(). The data members are shared by the whole run, so files written by earlier tests
// stay in place until the object is destroyed.
class TestVelXBELBookmarkImporter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void parse_data();
    void parse();
    void openFolderArrivesFolded();
    void secondImportGivesTheCurrentFile();
    void importIntoItsOwnDocumentEnds();
    void unsavedSourceGivesItsManagersTree();
    void findDefaultLocationIsEmpty();

private:
    // Wraps body in an XBEL root element and returns the path of the new file, or a null string
    // when the write fails.
    QString writeXbel(const QByteArray &body);

    QTemporaryDir m_dir;
    // Incremented before use, so the first file is bookmarks-1.xml, and not reset between tests.
    int m_files = 0;
};

QString TestVelXBELBookmarkImporter::writeXbel(const QByteArray &body)
{
    // Every manager stays in the registry, so each test gets a file of its own.
    const QString path = m_dir.filePath(QStringLiteral("bookmarks-%1.xml").arg(++m_files));
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n"
                           "<xbel xmlns:mime=\"http://www.freedesktop.org/standards/"
                           "shared-mime-info\">\n"
        + body + "</xbel>\n";
    return VelTest::writeFile(path, xml) ? path : QString();
}

void TestVelXBELBookmarkImporter::initTestCase()
{
    // When initTestCase() fails, QtTest runs none of the other test functions, so they can rely on
    // the directory.
    QVERIFY(m_dir.isValid());
}

void TestVelXBELBookmarkImporter::parse_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("events");

    // Recorded events are fields joined by bars: kind, title, then the URL or fold state. "end"
    // closes a folder, so Z after it belongs to the root. The folder says folded="no" and is still
    // expected as closed.
    QTest::newRow("folder with two bookmarks and a separator")
        << QByteArray("<folder folded=\"no\"><title>F</title>"
                      "<bookmark href=\"http://a.example/\"><title>A</title></bookmark>"
                      "<bookmark href=\"http://b.example/\"><title>B</title></bookmark>"
                      "<separator/></folder>"
                      "<bookmark href=\"http://z.example/\"><title>Z</title></bookmark>")
        << QStringList { QStringLiteral("folder|F|closed|"),
                         QStringLiteral("bookmark|A|http://a.example/|"),
                         QStringLiteral("bookmark|B|http://b.example/|"),
                         QStringLiteral("separator"),
                         QStringLiteral("end"),
                         QStringLiteral("bookmark|Z|http://z.example/|") };
    // A title directly below the root names the collection and yields no event.
    QTest::newRow("empty root") << QByteArray("<title>Only a title</title>") << QStringList();
    // The newline inside the title is expected as a single space.
    QTest::newRow("line break in a title")
        << QByteArray("<bookmark href=\"http://a.example/\"><title>two\nlines</title></bookmark>")
        << QStringList { QStringLiteral("bookmark|two lines|http://a.example/|") };
    // Only the two nested folders may be reported. Neither carries a folded attribute, and both
    // arrive closed; the two "end" events close Empty first, then F.
    QTest::newRow("metadata, descriptions and other elements do not travel")
        << QByteArray("<folder><title>F</title><desc>about F</desc><info><metadata "
                      "owner=\"http://freedesktop.org\"><bookmark:icon name=\"x\"/></metadata>"
                      "</info><other/><folder><title>Empty</title></folder></folder>")
        << QStringList { QStringLiteral("folder|F|closed|"), QStringLiteral("folder|Empty|closed|"),
                         QStringLiteral("end"), QStringLiteral("end") };
    // The expected URL is the readable form: %C3%A9 becomes é and the entity &amp; becomes a plain
    // ampersand. The title's last three bytes are the UTF-8 encoding of one character.
    QTest::newRow("URL as pretty text, entities and non-ASCII titles")
        << QByteArray("<bookmark href=\"http://a.example/caf%C3%A9?a=1&amp;b=2\">"
                      "<title>Tom &amp; Jerry \xe4\xb8\xad</title></bookmark>")
        << QStringList { QString::fromUtf8(
               "bookmark|Tom & Jerry 中|http://a.example/café?a=1&b=2|") };
    // Missing parts become empty fields; the node itself is still reported.
    QTest::newRow("bookmark without href or title")
        << QByteArray("<bookmark/>") << QStringList { QStringLiteral("bookmark|||") };
}

void TestVelXBELBookmarkImporter::parse()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, events);
    VelXBELBookmarkImporterImpl importer;
    importer.setSourceFile(writeXbel(body));
    // Has to be attached before parse(), which sends its signals while it runs.
    EventRecorder recorder(&importer);
    importer.parse();
    QCOMPARE(recorder.events, events);
}

void TestVelXBELBookmarkImporter::openFolderArrivesFolded()
{
    const QString source
        = writeXbel("<folder folded=\"no\"><title>Open</title><bookmark href=\"http://a.example/\">"
                    "<title>A</title></bookmark></folder>");
    // The target is a bare document without a manager, so the builder's result can be examined
    // apart from any registry entry.
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral("<xbel/>"));
    const VelBookmarkGroup root(doc.documentElement());
    VelBookmarkDomBuilder builder(root, nullptr);
    VelXBELBookmarkImporterImpl importer;
    importer.setSourceFile(source);
    builder.connectImporter(&importer);
    importer.parse();

    QCOMPARE(TreeDump::of(root).lines,
             QStringList({ QStringLiteral("F Open (closed)"),
                           QStringLiteral("  B A <http://a.example/>") }));
    // The attribute is written out as "yes" although the source said "no", so the state is stored
    // and not merely assumed by the dump.
    QCOMPARE(root.first().internalElement().attribute(QStringLiteral("folded")),
             QStringLiteral("yes"));
}

void TestVelXBELBookmarkImporter::secondImportGivesTheCurrentFile()
{
    const QString source
        = writeXbel("<bookmark href=\"http://a.example/\"><title>A</title></bookmark>");
    VelXBELBookmarkImporterImpl importer;
    importer.setSourceFile(source);
    EventRecorder recorder(&importer);
    importer.parse();
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(source, QString());
    QVERIFY(manager);
    QCOMPARE(manager->path(), source);
    QCOMPARE(recorder.events, QStringList { QStringLiteral("bookmark|A|http://a.example/|") });
    // The manager has read the file by now, and keeps that tree.
    QCOMPARE(manager->root().first().fullText(), QStringLiteral("A"));

    // The registry keeps the manager, but a second import reports what the
    // file holds now.
    QVERIFY(VelTest::writeFile(source, "<xbel><separator/></xbel>"));
    // A fresh importer on the same path, so that nothing held by the first one can influence the
    // result.
    VelXBELBookmarkImporterImpl second;
    second.setSourceFile(source);
    EventRecorder secondRecorder(&second);
    second.parse();
    // The same pointer as before shows that the second import neither replaced nor dropped the
    // registered manager.
    QCOMPARE(VelBookmarkManager::managerForFile(source, QString()), manager);
    QCOMPARE(secondRecorder.events, QStringList { QStringLiteral("separator") });
}

// The source's manager holds the target folder: the walk must not follow
// the nodes the builder appends behind it (it used to run until memory ran
// out). Every kind of node is copied once.
void TestVelXBELBookmarkImporter::importIntoItsOwnDocumentEnds()
{
    const QString source
        = writeXbel("<bookmark href=\"http://a.example/\"><title>A</title></bookmark>"
                    "<folder><title>F</title><separator/>"
                    "<bookmark href=\"http://b.example/\"><title>B</title></bookmark></folder>");
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(source, QString());
    const VelBookmarkGroup root = manager->root();
    // The second child of the root, that is folder F, which serves as the nested target below.
    const VelBookmarkGroup folder = root.next(root.first()).toGroup();
    const QStringList before = TreeDump::of(root).lines;

    // The root comes first, then F inside it. After the first pass the manager's tree holds twice
    // the nodes of the file, yet the second pass must again report only what the file holds.
    for (const VelBookmarkGroup &target : { root, folder }) {
        VelBookmarkDomBuilder builder(target, manager);
        VelXBELBookmarkImporterImpl importer;
        importer.setSourceFile(source);
        builder.connectImporter(&importer);
        int events = 0;
        auto count = [&events]() {
            // Aborts the program, because a QtTest failure macro would only return from this
            // lambda and leave parse() running.
            if (++events > 10000)
                qFatal("the XBEL import into its own document does not end");
        };
        connect(&importer, &VelBookmarkImporterBase::newBookmark, this, count);
        connect(&importer, &VelBookmarkImporterBase::newSeparator, this, count);
        importer.parse();
        // A, the separator and B make three; folders are not connected to the counter.
        QCOMPARE(events, 3);
    }

    // The file was not changed in between: both imports copied its tree.
    QStringList expected = before;
    // The dump before was four lines: A, F, and F's separator and B. Inserting at 4 puts the
    // second import's copy at the end of F, one level deeper; the first import's copy follows as a
    // repeat of those four lines at root level.
    expected.insert(4, QStringLiteral("  B A <http://a.example/>"));
    expected.insert(5, QStringLiteral("  F F (closed)"));
    expected.insert(6, QStringLiteral("    S"));
    expected.insert(7, QStringLiteral("    B B <http://b.example/>"));
    expected << before;
    QCOMPARE(TreeDump::of(root).lines, expected);
}

// A source that has a manager but no file yet is its manager's tree.
void TestVelXBELBookmarkImporter::unsavedSourceGivesItsManagersTree()
{
    const QString source = m_dir.filePath(QStringLiteral("never-saved.xml"));
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(source, QString());
    // Changes the tree in memory only; the last check confirms that neither this nor the import
    // creates the file.
    manager->root().addBookmark(QStringLiteral("Unsaved"), QUrl(QStringLiteral("http://u/")),
                                QString());
    VelXBELBookmarkImporterImpl importer;
    importer.setSourceFile(source);
    EventRecorder recorder(&importer);
    importer.parse();
    QCOMPARE(recorder.events, QStringList { QStringLiteral("bookmark|Unsaved|http://u/|") });
    QVERIFY(!QFile::exists(source));
}

void TestVelXBELBookmarkImporter::findDefaultLocationIsEmpty()
{
    VelXBELBookmarkImporterImpl importer;
    QCOMPARE(importer.findDefaultLocation(false), QString());
    QCOMPARE(importer.findDefaultLocation(true), QString());
}

// No GUI class is used here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestVelXBELBookmarkImporter)
#include "tst_velxbelbookmarkimporter.moc"
