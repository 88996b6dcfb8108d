// Loading a bookmark file into a manager: the default document, lazy
// loading, the name reconciliation, the XML declaration and the parser.

#include "managertest.h"
#include "testsupport.h"
#include "treedump.h"

#include <VelBookmarkManager>

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ManagerTest;

// Each test writes a small bookmark file below one temporary folder, opens a manager on it and
// compares the tree, the document and the bytes on disk with what is expected. The load is lazy,
// so a test must announce an expected warning or change the file before the first call that
// reaches the tree, such as root() or internalDocument(). Tests that check a save drop the first
// manager or use another path before they read back, so that the second manager parses the file
// again. The tests share the temporary folder, so fixture names must not clash, and tests that
// list a folder's contents use one of their own.
class TestManagerDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingFileGivesDefaultDocument_data();
    void missingFileGivesDefaultDocument();
    void existingFileIsReadOnFirstAccess();
    void unnamedManagerTakesNameFromFileWithoutSaving();
    void namedManagerReconcilesFileName_data();
    void namedManagerReconcilesFileName();
    void declarationIsNormalised_data();
    void declarationIsNormalised();
    void commentBeforeRootSurvivesSaveAndReload();
    void foreignEncodingRenamedDuringLoadKeepsText();
    void emptyFileGivesBareRoot();
    void unparsableFileIsNotTakenInPart_data();
    void unparsableFileIsNotTakenInPart();
    void loadingUnparsableFileDoesNotOverwriteIt();
    void unknownRootTagIsKept();
    void unreadableFileGivesDefaultDocument();
    void characterReferencesAboveBmp();
    void undeclaredPrefixesArePlainNames();
    void entitiesAndDocumentType();
    void corpusFilesLoadAndRoundTrip_data();
    void corpusFilesLoadAndRoundTrip();
    void temporaryManager();

private:
    // Writes a fixture below the temporary folder and returns its full path.
    QString writeFixture(const QString &name, const QByteArray &data);
    QTemporaryDir m_dir;
};

// Returns the path even when the write fails, with only a warning, because QVERIFY cannot be used
// in a function that returns a value; the test then fails on its own checks. Names such as
// comment/bookmarks.xml contain a folder that nothing here creates, so they depend on
// VelTest::writeFile to make it.
QString TestManagerDocument::writeFixture(const QString &name, const QByteArray &data)
{
    const QString path = m_dir.filePath(name);
    if (!VelTest::writeFile(path, data))
        qWarning("cannot write fixture %s", qPrintable(path));
    return path;
}

// Checks that the document starts with the one normalised XML declaration. QDom keeps the
// declaration as a processing instruction with the target xml, so it appears among the document's
// children like any other node. A failed check returns from this function only: the test is marked
// as failed, but the caller runs on.
static void verifySingleDeclarationFirst(const QDomDocument &doc)
{
    const QDomNode first = doc.firstChild();
    QVERIFY(first.isProcessingInstruction());
    QCOMPARE(first.toProcessingInstruction().target(), QStringLiteral("xml"));
    QCOMPARE(first.toProcessingInstruction().data(),
             QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
    // The first node is already known to be a declaration; this walk over its siblings finds a
    // second one further down, for instance between a comment and the root, which would make the
    // saved file ill-formed.
    int declarations = 0;
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isProcessingInstruction() && n.nodeName() == QLatin1String("xml"))
            ++declarations;
    }
    QCOMPARE(declarations, 1);
}

void TestManagerDocument::missingFileGivesDefaultDocument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expectedAttribute");
    QTest::newRow("named") << QStringLiteral("tavrin") << QStringLiteral("tavrin");
    // A null name still gives the root a dbusName attribute, with an empty value.
    QTest::newRow("null name") << QString() << QString();
}

// Opens a path whose folder exists but whose file does not. The default document must hold the
// three namespace declarations and the name, and building it must leave the disk alone.
void TestManagerDocument::missingFileGivesDefaultDocument()
{
    QFETCH(QString, name);
    QFETCH(QString, expectedAttribute);
    // One folder for each row, so that the check for an empty folder at the end sees only what
    // this row's manager did.
    const QString dir = m_dir.filePath(QStringLiteral("missing-") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/bookmarks.xml");

    ManagerPtr manager(VelBookmarkManager::managerForFile(path, name));
    QCOMPARE(manager->path(), path);
    const QDomDocument doc = manager->internalDocument();
    const QDomElement root = doc.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("xbel"));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:mime")), QString(SharedMimeInfoNamespace));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:bookmark")), QString(DesktopBookmarksNamespace));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:velpriv")), QString(VelPrivNamespace));
    // attribute() returns an empty string for a missing attribute too, so the null name row needs
    // this separate check to tell an empty dbusName from none.
    QVERIFY(root.hasAttribute(QStringLiteral("dbusName")));
    QCOMPARE(root.attribute(QStringLiteral("dbusName")), expectedAttribute);
    QVERIFY(root.firstChild().isNull());
    verifySingleDeclarationFirst(doc);
    // The root follows the declaration directly: the default document has no document type or
    // comment in between.
    QCOMPARE(root.previousSibling(), doc.firstChild());
    // Neither the bookmark file nor any helper file may appear just because the document was read.
    QVERIFY2(entries(dir).isEmpty(), qPrintable(entries(dir).join(QLatin1Char(' '))));
}

// Uses three versions of one file to pin down the moment of reading. First is on disk at
// construction, Second at the first call to root(), and Third is written afterwards. Only Second
// may ever show.
void TestManagerDocument::existingFileIsReadOnFirstAccess()
{
    const QString path
        = writeFixture(QStringLiteral("lazy.xml"), xbel(bookmark("http://first/", "First")));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(manager->path(), path);

    // Written after construction and after path(): the content that shows is
    // the one on disk at the first access to the tree.
    QVERIFY(VelTest::writeFile(path, xbel(bookmark("http://second/", "Second"))));
    QCOMPARE(TreeDump::stored(manager->root()),
             QStringList { QStringLiteral("B Second <http://second/>") });

    // The tree is in memory by now. A later write to the file must not show through a plain root()
    // call, which would otherwise swap the document under callers that hold bookmarks from it.
    QVERIFY(VelTest::writeFile(path, xbel(bookmark("http://third/", "Third"))));
    QCOMPARE(TreeDump::stored(manager->root()),
             QStringList { QStringLiteral("B Second <http://second/>") });
}

// A manager without a name accepts a file without a dbusName as it is: no attribute is added, and
// the bytes on disk stay the same.
void TestManagerDocument::unnamedManagerTakesNameFromFileWithoutSaving()
{
    const QByteArray content = xbel(bookmark("http://a/", "A"));
    const QString path = writeFixture(QStringLiteral("unnamed/bookmarks.xml"), content);
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(manager->root().first().fullText(), QStringLiteral("A"));
    QVERIFY(!manager->root().internalElement().hasAttribute(QStringLiteral("dbusName")));
    QCOMPARE(VelTest::readFile(path), content);
    // A save would leave a backup beside the file, so a folder holding only bookmarks.xml shows
    // that none took place.
    QCOMPARE(entries(QFileInfo(path).absolutePath()),
             QStringList { QStringLiteral("bookmarks.xml") });
}

// The manager is always called tavrin here. A missing or different name in the file must be
// replaced and saved at once; an equal one must cause no write.
void TestManagerDocument::namedManagerReconcilesFileName_data()
{
    QTest::addColumn<QByteArray>("rootTag");
    QTest::addColumn<bool>("saved");
    QTest::newRow("no attribute") << QByteArray("<xbel>") << true;
    QTest::newRow("other name") << QByteArray("<xbel dbusName=\"other\">") << true;
    QTest::newRow("same name") << QByteArray("<xbel dbusName=\"tavrin\">") << false;
}

// The first access to the tree does the load, and with it the save if the names differ, so the
// checks of the disk have to come after the attribute check. With dbusName="other" the file ends
// up naming tavrin, and the bytes with other move to bookmarks.xml.bak.
void TestManagerDocument::namedManagerReconcilesFileName()
{
    QFETCH(QByteArray, rootTag);
    QFETCH(bool, saved);
    const QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + rootTag
        + bookmark("http://a/", "A") + "</xbel>\n";
    const QString path = writeFixture(QStringLiteral("named-") + QTest::currentDataTag()
                                          + QStringLiteral("/bookmarks.xml"),
                                      content);
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QStringLiteral("tavrin")));
    QCOMPARE(manager->root().internalElement().attribute(QStringLiteral("dbusName")),
             QStringLiteral("tavrin"));

    // Without a save there is no backup to look at, so this row ends once the file is seen to be
    // unchanged.
    if (!saved) {
        QCOMPARE(VelTest::readFile(path), content);
        return;
    }
    // Saved during the load: the file names the manager, the old file is the backup.
    QCOMPARE(VelTest::readFile(path + QStringLiteral(".bak")), content);
    const QDomDocument onDisk
        = VelTest::documentFromXml(QString::fromUtf8(VelTest::readFile(path)));
    QCOMPARE(onDisk.documentElement().attribute(QStringLiteral("dbusName")),
             QStringLiteral("tavrin"));
    // The save during the load must write the whole collection, not just a root with the new name.
    QCOMPARE(countElements(onDisk, "bookmark"), 1);
}

// The rows share one body and differ only in what stands before the root, so a single expected
// tree serves them all. The body is plain ASCII, which keeps its bytes valid under the Latin-1
// declaration as well.
void TestManagerDocument::declarationIsNormalised_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray body = "<xbel><folder><title>F</title>" + bookmark("http://a/", "A")
        + "</folder><separator/>" + bookmark("http://b/", "B") + "</xbel>\n";
    QTest::newRow("usual") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body;
    QTest::newRow("version only") << "<?xml version=\"1.0\"?>\n" + body;
    QTest::newRow("single quotes") << "<?xml version='1.0' encoding='utf-8'?>\n" + body;
    QTest::newRow("no declaration") << body;
    QTest::newRow("doctype") << "<?xml version=\"1.0\"?>\n<!DOCTYPE xbel>\n" + body;
    QTest::newRow("comment before root")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- written by hand -->\n" + body;
    QTest::newRow("stylesheet before root")
        << "<?xml version=\"1.0\"?>\n<?xml-stylesheet href=\"b.xsl\" type=\"text/xsl\"?>\n" + body;
    QTest::newRow("latin-1") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + body;
}

// Takes each prologue through load, save and reload. The declaration is checked in memory first
// and then as bytes, since a document can look right as a tree and still be written in a form that
// a parser rejects.
void TestManagerDocument::declarationIsNormalised()
{
    QFETCH(QByteArray, content);
    const QString path = writeFixture(
        QStringLiteral("decl-") + QTest::currentDataTag() + QStringLiteral(".xml"), content);
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // In a dump line F is a folder, B a bookmark with its address and S a separator; two spaces of
    // indent mark a child, so bookmark A must stay inside folder F.
    const QStringList expectedTree { QStringLiteral("F F"), QStringLiteral("  B A <http://a/>"),
                                     QStringLiteral("S"), QStringLiteral("B B <http://b/>") };
    QCOMPARE(TreeDump::stored(manager->root()), expectedTree);
    verifySingleDeclarationFirst(manager->internalDocument());

    // The saved file is well-formed, declares UTF-8 first, and reads back whole.
    QVERIFY(manager->save(false));
    const QByteArray written = VelTest::readFile(path);
    QVERIFY2(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"),
             written.constData());
    // Parsed here with QDom directly, so that an ill-formed file is reported with the parser's own
    // message and not just as a differing tree.
    QDomDocument reparsed;
    QString error;
    QVERIFY2(reparsed.setContent(written, false, &error), qPrintable(error));
    // The manager has to go before the path is requested again; the second one then reads the
    // saved file and not the tree still in memory.
    manager.reset();
    ManagerPtr again(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(TreeDump::stored(again->root()), expectedTree);
}

// Runs the full cycle of load, edit, save and reload on a file with a comment between the
// declaration and the root. Fifty bookmarks go in and one is added, so 51 lines must come back,
// with Site 0 first and New last.
void TestManagerDocument::commentBeforeRootSurvivesSaveAndReload()
{
    // A declaration, then a comment, then the root: a second declaration put
    // before the root made the saved file ill-formed, and the next load lost
    // the whole collection.
    QByteArray body;
    for (int i = 0; i < 50; ++i)
        body += bookmark("http://site/" + QByteArray::number(i), "Site " + QByteArray::number(i));
    const QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!-- highestId :50: -->\n<!DOCTYPE xbel>\n<xbel>"
        + body + "</xbel>\n";
    const QString path = writeFixture(QStringLiteral("comment/bookmarks.xml"), content);

    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QStringLiteral("tavrin")));
    QCOMPARE(TreeDump::stored(manager->root()).size(), 50);
    manager->root().addBookmark(QStringLiteral("New"), QUrl(QStringLiteral("http://new/")),
                                QString());
    // This is the step that writes the added bookmark to disk; the reload below finds it there.
    manager->emitChanged();
    manager.reset();

    ManagerPtr again(VelBookmarkManager::managerForFile(path, QStringLiteral("tavrin")));
    const QStringList lines = TreeDump::stored(again->root());
    QCOMPARE(lines.size(), 51);
    QCOMPARE(lines.first(), QStringLiteral("B Site 0 <http://site/0>"));
    QCOMPARE(lines.last(), QStringLiteral("B New <http://new/>"));
    // The comment is kept, after the one declaration.
    const QByteArray written = VelTest::readFile(path);
    QVERIFY(written.contains("<!-- highestId :50: -->"));
    // The space after xml keeps other instructions, such as xml-stylesheet, out of the count.
    QCOMPARE(written.count("<?xml "), 1);
}

// The fixture holds the single bytes E9 and FC, which are é and ü in Latin-1. Its name, old,
// differs from tavrin, so the first access both decodes the text and writes it back.
void TestManagerDocument::foreignEncodingRenamedDuringLoadKeepsText()
{
    // The load saves at once when the file's name differs; the text written
    // then is UTF-8 and must not go out under the file's old Latin-1 declaration.
    const QByteArray content = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                               "<xbel dbusName=\"old\">"
        + bookmark("http://cafe/", "Caf\xe9 \xfc") + "</xbel>\n";
    const QString path = writeFixture(QStringLiteral("latin1/bookmarks.xml"), content);
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QStringLiteral("tavrin")));
    QCOMPARE(manager->root().first().fullText(), QStringLiteral("Caf\u00e9 \u00fc"));
    manager.reset();

    // In UTF-8 the two letters take two bytes each, C3 A9 and C3 BC. The bytes are checked apart
    // from the reload, so that a matching pair of wrong encoding and decoding cannot pass.
    QVERIFY(VelTest::readFile(path).contains("Caf\xc3\xa9 \xc3\xbc"));
    ManagerPtr again(VelBookmarkManager::managerForFile(path, QStringLiteral("tavrin")));
    QCOMPARE(again->root().first().fullText(), QStringLiteral("Caf\u00e9 \u00fc"));
}

// An empty file exists but has no root element. It gives a bare xbel root without the namespace
// attributes that a missing file gets, and a warning that names the file.
void TestManagerDocument::emptyFileGivesBareRoot()
{
    const QString path = writeFixture(QStringLiteral("empty.xml"), QByteArray());
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // Set up after construction but before root(), because the load, and so the warning, happens
    // in that call. The test also fails if the announced message never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("main tag is missing.*empty\\.xml")));
    const QDomElement root = manager->root().internalElement();
    QCOMPARE(root.tagName(), QStringLiteral("xbel"));
    QVERIFY(!root.hasAttributes());
    QVERIFY(!root.hasChildNodes());
    verifySingleDeclarationFirst(manager->internalDocument());
}

// In each row the parser has read at least one complete bookmark before it meets the error, so a
// manager that kept partial results would show children. In the trailing garbage row even the root
// is already closed.
void TestManagerDocument::unparsableFileIsNotTakenInPart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?>\n<xbel><folder>"
                                             + bookmark("http://a/", "A") + "</folder><bookmark");
    // XML predefines only amp, lt, gt, quot and apos. The document type here names no external
    // subset that might declare nbsp, so the reference is an error; entitiesAndDocumentType covers
    // the case where it is not.
    QTest::newRow("undeclared entity")
        << xbel(bookmark("http://a/", "A") + bookmark("http://b/", "B&nbsp;C")
                + bookmark("http://c/", "C"));
    QTest::newRow("trailing garbage") << xbel(bookmark("http://a/", "A")) + "<oops";
    QTest::newRow("mismatched tag")
        << QByteArray("<xbel><folder>" + bookmark("http://a/", "A") + "</xbel></folder>");
}

// Checks the tree and the file: the root has no children, and the broken bytes stay on disk where
// a user can still repair them.
void TestManagerDocument::unparsableFileIsNotTakenInPart()
{
    // The parser keeps the nodes it read before the error. Had the manager
    // taken them, the next save would have cut the collection to that part
    // without a word; it loads nothing and says so instead.
    QFETCH(QByteArray, content);
    const QString path = writeFixture(
        QStringLiteral("broken-") + QTest::currentDataTag() + QStringLiteral(".xml"), content);
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("main tag is missing")));
    const QDomElement root = manager->root().internalElement();
    QCOMPARE(root.tagName(), QStringLiteral("xbel"));
    QVERIFY(!root.hasChildNodes());
    QCOMPARE(VelTest::readFile(path), content);
}

// Combines the two cases above: a name that calls for a save and a file that cannot be parsed. The
// name is set in memory only.
void TestManagerDocument::loadingUnparsableFileDoesNotOverwriteIt()
{
    // The name differs from the file's, which makes a load save at once; for
    // a file that did not parse that save wrote the empty stand-in over it.
    const QByteArray content = xbel(bookmark("http://a/", "A&nbsp;B"));
    const QString path = writeFixture(QStringLiteral("broken-named/bookmarks.xml"), content);
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QStringLiteral("tavrin")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("main tag is missing")));
    QCOMPARE(manager->root().internalElement().attribute(QStringLiteral("dbusName")),
             QStringLiteral("tavrin"));
    QCOMPARE(VelTest::readFile(path), content);
    // No backup may appear either: the folder still holds just the file the test wrote.
    QCOMPARE(entries(QFileInfo(path).absolutePath()),
             QStringList { QStringLiteral("bookmarks.xml") });
}

// A root with a tag other than xbel brings a warning, but its bookmarks are still taken, and the
// tag is not renamed.
void TestManagerDocument::unknownRootTagIsKept()
{
    const QString path = writeFixture(QStringLiteral("foreign.xml"),
                                      "<?xml version=\"1.0\"?>\n<bookmarks>"
                                          + bookmark("http://a/", "A") + "</bookmarks>\n");
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("unknown main tag.*bookmarks")));
    QCOMPARE(manager->root().internalElement().tagName(), QStringLiteral("bookmarks"));
    QCOMPARE(TreeDump::stored(manager->root()), QStringList { QStringLiteral("B A <http://a/>") });
}

// Differs from a missing file in two ways: there is a warning that the file can't be opened, and
// the root has no dbusName although the manager was given a name. The namespace attributes are
// there as usual.
void TestManagerDocument::unreadableFileGivesDefaultDocument()
{
    // A folder where the file should be: it exists but cannot be read, even by root.
    const QString path = m_dir.filePath(QStringLiteral("a-folder.xml"));
    QVERIFY(QDir().mkpath(path));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QStringLiteral("tavrin")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't open.*a-folder")));
    const QDomElement root = manager->root().internalElement();
    QCOMPARE(root.tagName(), QStringLiteral("xbel"));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:velpriv")), QString(VelPrivNamespace));
    QVERIFY(!root.hasAttribute(QStringLiteral("dbusName")));
    QVERIFY(!root.hasChildNodes());
}

// Decimal 128578 is hexadecimal 1F642, which is above FFFF and so takes two UTF-16 units in a
// QString. Reading the reference into a single unit would lose the character. The title and the
// href attribute are both checked, with é as a reference that fits in one unit.
void TestManagerDocument::characterReferencesAboveBmp()
{
    // Files written in a legacy encoding carry emoji as character references.
    const QString path = writeFixture(
        QStringLiteral("astral.xml"),
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<xbel>"
            + bookmark("http://a/?q=&#128578;", "smile &#128578; &#x1F600; &#233;") + "</xbel>\n");
    const QString expected = QStringLiteral("smile \U0001F642 \U0001F600 \u00e9");
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(manager->root().first().fullText(), expected);
    QCOMPARE(manager->root().first().internalElement().attribute(QStringLiteral("href")),
             QStringLiteral("http://a/?q=\U0001F642"));

    QVERIFY(manager->save(false));
    manager.reset();
    // After a save the emoji stand in the file as their own four UTF-8 bytes each and no longer as
    // references.
    QVERIFY(VelTest::readFile(path).contains("smile \xf0\x9f\x99\x82 \xf0\x9f\x98\x80"));
    ManagerPtr again(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(again->root().first().fullText(), expected);
}

// A parser that processes namespaces rejects bookmark:icon when nothing declares the prefix. Here
// the prefixed tags must be read as plain names, and icon() and mimeType() must still find their
// elements by them.
void TestManagerDocument::undeclaredPrefixesArePlainNames()
{
    // Icons and mime types live in prefixed elements; a file whose root does
    // not declare the prefixes (any file written elsewhere) still loads whole.
    const QString path = writeFixture(
        QStringLiteral("prefixes.xml"),
        xbel("<bookmark href=\"http://a/\"><title>A</title><info><metadata "
             "owner=\"http://freedesktop.org\"><bookmark:icon name=\"folder-red\"/>"
             "</metadata><metadata owner=\"http://www.freedesktop.org/standards/shared-mime-info\">"
             "<mime:mime-type type=\"text/html\"/></metadata></info></bookmark>"));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    const VelBookmark first = manager->root().first();
    QCOMPARE(first.fullText(), QStringLiteral("A"));
    QCOMPARE(first.icon(), QStringLiteral("folder-red"));
    QCOMPARE(first.mimeType(), QStringLiteral("text/html"));
}

// Covers three kinds of entity: the predefined amp, nbsp with an external subset that might
// declare it, and site, declared in the file itself.
void TestManagerDocument::entitiesAndDocumentType()
{
    // An internal subset's entities are expanded; a reference to an entity of
    // an external subset (which is never fetched) is kept and written back.
    const QByteArray content = "<?xml version=\"1.0\"?>\n"
                               "<!DOCTYPE xbel PUBLIC \"+//IDN python.org//DTD XML Bookmark "
                               "Exchange Language 1.0//EN//XML\" "
                               "\"http://www.python.org/topics/xml/dtds/xbel-1.0.dtd\">\n<xbel>"
        + bookmark("http://a/?x=1&amp;y=2", "Fish &amp; Chips&nbsp;Shop") + "</xbel>\n";
    const QString path = writeFixture(QStringLiteral("dtd.xml"), content);
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    const VelBookmark first = manager->root().first();
    // In memory the address has a plain ampersand; the checks after the save expect it escaped
    // again.
    QCOMPARE(first.internalElement().attribute(QStringLiteral("href")),
             QStringLiteral("http://a/?x=1&y=2"));
    QCOMPARE(manager->internalDocument().doctype().name(), QStringLiteral("xbel"));

    QVERIFY(manager->save(false));
    const QByteArray written = VelTest::readFile(path);
    // The reference must come back as a reference. Dropping it would join Chips and Shop without
    // any sign of the loss.
    QVERIFY2(written.contains("Fish &amp; Chips&nbsp;Shop"), written.constData());
    QVERIFY(written.contains("http://www.python.org/topics/xml/dtds/xbel-1.0.dtd"));
    QVERIFY(written.contains("href=\"http://a/?x=1&amp;y=2\""));
    manager.reset();
    ManagerPtr again(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(TreeDump::stored(again->root()).size(), 1);

    const QString internalPath = writeFixture(
        QStringLiteral("internal-subset.xml"),
        "<?xml version=\"1.0\"?>\n<!DOCTYPE xbel [<!ENTITY site \"Caf&#233;\">]>\n<xbel>"
            + bookmark("http://a/", "The &site; list") + "</xbel>\n");
    ManagerPtr internal(VelBookmarkManager::managerForFile(internalPath, QString()));
    // The entity's value itself contains a reference, so the expansion takes two steps: site gives
    // Caf&#233;, and that gives Café.
    QCOMPARE(internal->root().first().fullText(), QStringLiteral("The Caf\u00e9 list"));
}

// The numbers follow the column order: bookmarks, folders, separators. They count elements at any
// depth, so galeon must give 698, 116 and 27 over its whole document.
void TestManagerDocument::corpusFilesLoadAndRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("bookmarks");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("separators");
    // Counts as the corpus manifest gives them; -1: not well-formed XML.
    QTest::newRow("arora-all") << QStringLiteral("arora-all.xbel") << -1 << -1 << -1;
    QTest::newRow("arora-bad") << QStringLiteral("arora-bad.xbel") << 4 << 5 << 3;
    QTest::newRow("arora-frank") << QStringLiteral("arora-frank.xbel") << 64 << 11 << 1;
    QTest::newRow("galeon") << QStringLiteral("df7cb-galeon-bookmarks.xbel") << 698 << 116 << 27;
    QTest::newRow("otter") << QStringLiteral("falkonbm-bookmarks.xbel") << 1129 << 240 << 0;
    QTest::newRow("floccus-de") << QStringLiteral("naschkadse-bookmarks.xbel") << 696 << 69 << 0;
    QTest::newRow("floccus-large")
        << QStringLiteral("robertkroupa-bookmarks.xbel") << 7466 << 694 << 0;
    QTest::newRow("floccus-zh") << QStringLiteral("sakurachiyo-bookmarks.xbel") << 193 << 64 << 0;
    QTest::newRow("webook") << QStringLiteral("webookbrowser-bookmarks.xbel") << 19 << 3 << 2;
    QTest::newRow("elinks") << QStringLiteral("wwchang-elinks-bookmarks.xbel") << 7 << 11 << 3;
}

// Loads a real file, checks its element counts, saves it under a second name and compares the two
// documents.
void TestManagerDocument::corpusFilesLoadAndRoundTrip()
{
    VEL_REQUIRE_CORPUS(corpus);
    QFETCH(QString, file);
    QFETCH(int, bookmarks);
    QFETCH(int, folders);
    QFETCH(int, separators);

    // Works on a copy in the temporary folder, so that nothing a manager writes can reach the
    // corpus itself.
    const QString path = m_dir.filePath(QStringLiteral("corpus/") + file);
    QVERIFY(VelTest::writeFile(path, VelTest::readFile(corpus + QStringLiteral("/xbel/") + file)));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // A row with -1 must load nothing at all, so there is nothing to count or save.
    if (bookmarks < 0) {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("main tag is missing")));
        QVERIFY(!manager->root().internalElement().hasChildNodes());
        return;
    }
    const QDomDocument doc = manager->internalDocument();
    QCOMPARE(countElements(doc, "bookmark"), bookmarks);
    QCOMPARE(countElements(doc, "folder"), folders);
    QCOMPARE(countElements(doc, "separator"), separators);
    const QStringList tree = TreeDump::stored(manager->root());
    const QString text = doc.toString(1);

    // With a path of its own, the copy gets its own manager while the first one is still alive.
    const QString copy = m_dir.filePath(QStringLiteral("corpus/saved-") + file);
    QVERIFY(manager->saveAs(copy, false));
    ManagerPtr again(VelBookmarkManager::managerForFile(copy, QString()));
    QCOMPARE(TreeDump::stored(again->root()), tree);
    // The tree lines show only part of a document. Comparing the full text, with the same indent
    // on both sides, also covers what they leave out, such as the declaration.
    QCOMPARE(again->internalDocument().toString(1), text);
}

// A temporary manager has no path but starts with the same kind of root as a missing file. Its
// dbusName is absent, where a file manager with a null name has an empty one.
void TestManagerDocument::temporaryManager()
{
    ManagerPtr manager(VelBookmarkManager::createTempManager());
    QVERIFY(manager->path().isEmpty());
    const QDomElement root = manager->root().internalElement();
    QCOMPARE(root.tagName(), QStringLiteral("xbel"));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:bookmark")), QString(DesktopBookmarksNamespace));
    QVERIFY(!root.hasAttribute(QStringLiteral("dbusName")));
    verifySingleDeclarationFirst(manager->internalDocument());
    // Reloads are off for a temporary manager, so its tree stays.
    manager->root().addBookmark(QStringLiteral("Kept"), QUrl(QStringLiteral("http://k/")),
                                QString());
    manager->notifyCompleteChange(QStringLiteral("test"));
    QCOMPARE(TreeDump::stored(manager->root()),
             QStringList { QStringLiteral("B Kept <http://k/>") });
}

// The tests here need no windows, so they run with a core application only and without a display.
QTEST_GUILESS_MAIN(TestManagerDocument)
#include "tst_managerdocument.moc"
