// Hostile bookmark XML: entity-expansion bombs, external entities, 100 000
// levels of nesting, NUL bytes and invalid UTF-8, and characters that XML
// cannot carry. Each gives a clear outcome (a warning and an empty
// collection, or a refused save) and never a blow-up, a crash, or a read of
// another file or the network.

#include "reliabilitytest.h"
#include "testsupport.h"

#include <VelBookmark>
#include <VelBookmarkGroup>
#include <VelBookmarkManager>
#include <VelXBELBookmarkImporterImpl>

#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Reliability;

namespace {

// Builds malformed or oversized bookmark documents as byte strings, feeds them to the bookmark
// code, and checks both the outcome and its side effects. The generators in the anonymous
// namespace supply the bytes; the test slots hand them to managerForFile(), the XBEL importer or
// List::fromMimeData(), then look at the resulting tree, the captured log, peak memory and the
// files on disk. Trees too deep for the reader are built straight in the DOM instead, to exercise
// walking and saving. The tests share one temporary directory, and a LogRecorder has to exist
// before the call whose warnings it counts.
const QByteArray prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Each of l1 to l9 refers ten times to the entity before it, so &l9; stands for 10^9 copies of
// "lol", about 3 GB, from a document of well under 1 KB.
QByteArray billionLaughs()
{
    QByteArray xml = prolog + "<!DOCTYPE xbel [\n<!ENTITY l0 \"lol\">\n";
    for (int i = 1; i < 10; ++i) {
        xml += "<!ENTITY l" + QByteArray::number(i) + " \""
            + QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
    }
    return xml + "]>\n<xbel><bookmark href=\"x\"><title>&l9;</title></bookmark></xbel>\n";
}

// One long entity, referred to very often: each expansion is within the
// reader's limit, the sum is not.
QByteArray quadraticBlowUp(bool inAttribute)
{
    // The entity is 4000 characters and is referred to 50000 times: 200 million characters from
    // about 150 KB of references. There is no nesting, so a limit on a single entity's expansion
    // is not enough to stop it.
    QByteArray xml
        = prolog + "<!DOCTYPE xbel [<!ENTITY a \"" + QByteArray(4000, 'a') + "\">]>\n<xbel>";
    const QByteArray references = QByteArray("&a;").repeated(50000);
    if (inAttribute)
        return xml + "<bookmark href=\"" + references + "\"/></xbel>\n";
    return xml + "<bookmark href=\"x\"><title>" + references + "</title></bookmark></xbel>\n";
}

// Parameter entities are expanded while the document type is read.
QByteArray parameterEntities()
{
    // &#37; is a percent sign written as a character reference, so that each expansion of %pe;
    // yields a declaration of a parameter entity x and not a reference inside the literal. The
    // 2000 references take 8 KB and expand to more than 8 million characters, all before the root
    // element begins.
    QByteArray xml = prolog + "<!DOCTYPE xbel [<!ENTITY % pe \"<!ENTITY &#37; x '"
        + QByteArray(4000, 'p') + "'>\">";
    return xml + QByteArray("%pe;").repeated(2000) + "]>\n<xbel/>\n";
}

// The bookmark sits inside the innermost folder, so its title is at level depth + 3: root,
// folders, bookmark, title.
QByteArray nested(int depth)
{
    return prolog + "<xbel>" + QByteArray("<folder>").repeated(depth)
        + "<bookmark href=\"https://example.org/\"><title>deep</title></bookmark>"
        + QByteArray("</folder>").repeated(depth) + "</xbel>\n";
}

/// A TCP socket listening on the loopback interface, to see whether
/// anything tries to fetch from it.
class Listener
{
public:
    // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname() then
    // reads back. If a step fails, m_port stays 0, which callers must check before relying on
    // wasContacted().
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_fd, 16) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            return;
        }
        ::fcntl(m_fd, F_SETFL, O_NONBLOCK);
        m_port = ntohs(address.sin_port);
    }
    ~Listener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int port() const { return m_port; }
    /// Whether anyone connected (the backlog holds connections not accepted).
    bool wasContacted() const
    {
        // The socket is non-blocking, so with no connection waiting accept() returns -1 at once
        // instead of hanging the test. Each call takes one connection off the queue, so a second
        // call does not report the same one again.
        const int client = ::accept(m_fd, nullptr, nullptr);
        if (client >= 0)
            ::close(client);
        return client >= 0;
    }

private:
    // -1 means no socket was opened, and the destructor then closes nothing.
    int m_fd = -1;
    int m_port = 0;
};

} // namespace

// Qt Test runs initTestCase() first and calls each _data slot to fill the rows for the slot of the
// same name. Files in m_dir stay until the test object is destroyed, so slots use different file
// names, and a slot that reuses a name for its rows rewrites the file each time.
class TestHostileXml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void entityBombsAreRefused_data();
    void entityBombsAreRefused();
    void externalEntitiesAreNeverFetched_data();
    void externalEntitiesAreNeverFetched();
    void nestingDepthBound_data();
    void nestingDepthBound();
    void deepPasteIsRefused();
    void deepTreeWalksWithoutRecursion();
    void deepTreeIsNotWritten();
    void nulBytesAndInvalidUtf8ReadAsUnreadable_data();
    void nulBytesAndInvalidUtf8ReadAsUnreadable();
    void controlCharactersInTitlesSurviveSaving();

private:
    QTemporaryDir m_dir;
};

void TestHostileXml::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// The warning column tells which check is expected to stop each document, so a bomb caught by the
// wrong one fails the row.
void TestHostileXml::entityBombsAreRefused_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("warning");
    const QString expand = QStringLiteral("would expand XML entities too far");
    // Within the bound of what references may add; the reader's own limit
    // on one entity's expansion stops it, so the file does not parse.
    QTest::newRow("billion laughs") << billionLaughs() << QStringLiteral("main tag is missing");
    QTest::newRow("quadratic blow-up in text") << quadraticBlowUp(false) << expand;
    QTest::newRow("quadratic blow-up in an attribute") << quadraticBlowUp(true) << expand;
    QTest::newRow("parameter entities") << parameterEntities() << expand;
}

void TestHostileXml::entityBombsAreRefused()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, warning);
    const QString path = m_dir.filePath(QStringLiteral("bomb.xml"));
    QVERIFY(VelTest::writeFile(path, xml));
    // Taken before anything is parsed, so that the difference at the end covers both the load and
    // the drop.
    const long before = peakMemoryMiB();

    LogRecorder log;
    {
        ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
        QVERIFY(!manager->root().isNull());
        // The root must be usable but have no children: a refused file gives an empty collection,
        // not a null one.
        QVERIFY(manager->root().first().isNull());
    }
    // Counted before the drop below, so a warning from decoding the same bytes again cannot add to
    // the one expected from loading.
    QVERIFY2(log.count(warning) == 1, qPrintable(log.warnings().join(QLatin1Char('\n'))));

    // The same bytes dropped on a menu.
    QMimeData mime;
    mime.setData(QStringLiteral("application/x-xbel"), xml);
    QDomDocument target;
    const VelBookmark::List dropped = VelBookmark::List::fromMimeData(&mime, target);
    // An empty list passes as well. What must not come out is expanded text: the quadratic bomb in
    // the title would give 200 million characters.
    for (const VelBookmark &bk : dropped)
        QVERIFY(bk.fullText().size() < 100000);

    // Expanded, any of these would take hundreds of megabytes.
    QVERIFY2(
        peakMemoryMiB() - before < memoryAllowanceMiB + 36,
        qPrintable(QStringLiteral("peak memory grew by %1 MiB").arg(peakMemoryMiB() - before)));
}

void TestHostileXml::externalEntitiesAreNeverFetched_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("doctype");
    QTest::addColumn<QByteArray>("title");
    // SECRET and PORT are placeholders, because the listener's port is known only once the test
    // function runs.
    const QByteArray file = "<!ENTITY x SYSTEM \"file://SECRET\">";
    const QByteArray net = "<!ENTITY x SYSTEM \"http://127.0.0.1:PORT/x\">";
    const QByteArray dtd = "<!DOCTYPE xbel SYSTEM \"http://127.0.0.1:PORT/xbel.dtd\">";
    const QByteArray parameter = "<!DOCTYPE xbel [<!ENTITY % p SYSTEM \"file://SECRET\"> %p;]>";
    for (const QString &entry :
         { QStringLiteral("load"), QStringLiteral("import"), QStringLiteral("drop") }) {
        const QByteArray e = entry.toLatin1();
        QTest::newRow(e + ", file entity")
            << entry << "<!DOCTYPE xbel [" + file + "]>" << QByteArray("&x;");
        QTest::newRow(e + ", network entity")
            << entry << "<!DOCTYPE xbel [" + net + "]>" << QByteArray("&x;");
        // The title is plain text in this row and the next: reading the document type alone would
        // be enough to trigger a fetch, with no reference in the content.
        QTest::newRow(e + ", external document type") << entry << dtd << QByteArray("t");
        QTest::newRow(e + ", external parameter entity") << entry << parameter << QByteArray("t");
    }
}

void TestHostileXml::externalEntitiesAreNeverFetched()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, doctype);
    QFETCH(QByteArray, title);
    Listener listener;
    QVERIFY(listener.port() > 0);
    const QString secret = m_dir.filePath(QStringLiteral("secret.txt"));
    // The file's name is in lower case and its content in upper case, so a document type that is
    // written out again with the path in it does not match the search for SECRET-CONTENT.
    QVERIFY(VelTest::writeFile(secret, "SECRET-CONTENT-4711"));
    doctype.replace("SECRET", QFile::encodeName(secret))
        .replace("PORT", QByteArray::number(listener.port()));
    const QByteArray xml = prolog + doctype
        + "\n<xbel><bookmark href=\"https://example.org/\"><title>" + title
        + "</title></bookmark></xbel>\n";
    const QString path
        = m_dir.filePath(QStringLiteral("external-%1.xml").arg(QTest::currentDataTag()));
    QVERIFY(VelTest::writeFile(path, xml));

    // Gathers the text that the entry point brought out, including the saved copy or the target
    // document where there is one, for a single search at the end.
    QString seen;
    if (entry == QLatin1String("load")) {
        ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
        seen = manager->internalDocument().toString();
        const QString copy = path + QStringLiteral(".copy");
        if (manager->saveAs(copy, false))
            seen += QString::fromUtf8(VelTest::readFile(copy));
    } else if (entry == QLatin1String("import")) {
        ManagerPtr target(VelBookmarkManager::createTempManager());
        VelXBELBookmarkImporterImpl importer;
        RoundTrip trip = importSaveAndReload(&importer, path, m_dir);
        seen = trip.imported.join(QLatin1Char('\n'));
        delete VelBookmarkManager::managerForFile(path, QString());
    } else {
        QMimeData mime;
        mime.setData(QStringLiteral("application/x-xbel"), xml);
        QDomDocument doc;
        for (const VelBookmark &bk : VelBookmark::List::fromMimeData(&mime, doc))
            seen += bk.fullText();
        seen += doc.toString();
    }
    QVERIFY2(!seen.contains(QLatin1String("SECRET-CONTENT")), qPrintable(seen));
    // Asked after the entry point has returned: a connection made at any time since the listener
    // was set up is still queued.
    QVERIFY(!listener.wasContacted());
}

void TestHostileXml::nestingDepthBound_data()
{
    QTest::addColumn<int>("folders");
    QTest::addColumn<bool>("read");
    // The root is level 1; folders and the bookmark's title count too.
    QTest::newRow("997 folders: the title is level 1000") << 997 << true;
    QTest::newRow("998 folders: one level too many") << 998 << false;
    QTest::newRow("100 000 folders") << 100000 << false;
}

void TestHostileXml::nestingDepthBound()
{
    QFETCH(int, folders);
    QFETCH(bool, read);
    const QString path = m_dir.filePath(QStringLiteral("nested-%1.xml").arg(folders));
    QVERIFY(VelTest::writeFile(path, nested(folders)));

    LogRecorder log;
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    const VelBookmarkGroup root = manager->root();
    QCOMPARE(log.count(QStringLiteral("nested deeper than 1000 levels")), read ? 0 : 1);
    if (!read) {
        QVERIFY(root.first().isNull());
        return;
    }
    // Read whole, and written and read back the same.
    QCOMPARE(TreeDump::stored(root).size(), folders + 1);
    QVERIFY(manager->saveAs(path + QStringLiteral(".copy"), false));
    // The copy is opened under its own path, so the comparison checks what saveAs() wrote and not
    // the tree already in memory.
    ManagerPtr again(VelBookmarkManager::managerForFile(path + QStringLiteral(".copy"), QString()));
    QCOMPARE(TreeDump::stored(again->root()), TreeDump::stored(root));
}

void TestHostileXml::deepPasteIsRefused()
{
    QMimeData mime;
    mime.setData(QStringLiteral("application/x-xbel"), nested(100000));
    QDomDocument doc;
    LogRecorder log;
    QVERIFY(VelBookmark::List::fromMimeData(&mime, doc).isEmpty());
    QCOMPARE(log.count(QStringLiteral("nested deeper than 1000 levels")), 1);
    // The refused paste must leave the target document without a root element; the same document
    // is used again for the paste below.
    QVERIFY(doc.documentElement().isNull());

    // Just within the bound, it is decoded.
    mime.setData(QStringLiteral("application/x-xbel"), nested(900));
    const VelBookmark::List list = VelBookmark::List::fromMimeData(&mime, doc);
    // Only the outermost of the 900 folders is a top-level entry; the others are nested inside it.
    // The title is at level 903.
    QCOMPARE(list.size(), 1);
    QVERIFY(list.first().isGroup());
}

void TestHostileXml::deepTreeWalksWithoutRecursion()
{
    ManagerPtr manager(VelBookmarkManager::createTempManager());
    // QDomDocument copies share their nodes, so folders nested through doc appear under
    // manager->root() as well. Building the tree this way goes around the depth check made on
    // reading.
    QDomDocument doc = manager->internalDocument();
    const VelBookmarkGroup deepest = VelTest::nestFolders(doc, 100000).toElement();
    VelBookmark leaf = VelBookmarkGroup(deepest).addBookmark(
        QStringLiteral("leaf"), QUrl(QStringLiteral("https://example.org/")), QString());

    // Counts entries on the way through. The expected 100000 folders are the nested ones alone:
    // the root that the traversal starts from is not counted.
    struct Counter : VelBookmarkGroupTraverser
    {
        int folders = 0;
        int bookmarks = 0;
        void visit(const VelBookmark &) override { ++bookmarks; }
        void visitEnter(const VelBookmarkGroup &) override { ++folders; }
    } counter;
    counter.traverse(manager->root());
    QCOMPARE(counter.folders, 100000);
    QCOMPARE(counter.bookmarks, 1);

    const QString address = leaf.address();
    // One slash for each step down: 100000 folders and the leaf itself.
    QCOMPARE(address.count(QLatin1Char('/')), 100001);
    QCOMPARE(manager->findByAddress(address), leaf);
    QVERIFY(manager->root().findToolbar().isNull());

    // Must come while the tree is still held, after the last check that needs it: QDom frees child
    // nodes recursively, and 100000 levels of that could exhaust the stack when the document is
    // destroyed.
    VelTest::dismantle(doc);
}

void TestHostileXml::deepTreeIsNotWritten()
{
    const QString path = m_dir.filePath(QStringLiteral("deep-by-code.xml"));
    const QByteArray old = prolog
        + "<xbel><bookmark href=\"https://example.org/\"><title>old</title></bookmark></xbel>\n";
    // A valid file has to be there first, so that the comparison after the failed save shows the
    // old content was neither truncated nor replaced.
    QVERIFY(VelTest::writeFile(path, old));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QDomDocument doc = manager->internalDocument();
    VelTest::nestFolders(doc, 100000);
    // A spy records only what is emitted after it is made, so it has to precede save().
    QSignalSpy errors(manager.get(), &VelBookmarkManager::error);

    // Has to be registered before save(). It also acts as a check, since Qt Test fails the test if
    // the announced message never arrives.
    QTest::ignoreMessage(
        QtCriticalMsg,
        QRegularExpression(QStringLiteral("^Unable to save bookmarks in .*deep-by-code\\.xml\\.")));
    QVERIFY(!manager->save(true));
    QCOMPARE(errors.count(), 1);
    QVERIFY2(
        errors.at(0).at(0).toString().contains(QLatin1String("nested more than 1000 levels deep")),
        qPrintable(errors.at(0).at(0).toString()));
    QCOMPARE(VelTest::readFile(path), old);
    QVERIFY(!QFile::exists(path + QStringLiteral(".tbcache")));

    VelTest::dismantle(doc);
}

void TestHostileXml::nulBytesAndInvalidUtf8ReadAsUnreadable_data()
{
    QTest::addColumn<QByteArray>("xml");
    const QByteArray head = prolog + "<xbel><bookmark href=\"https://example.org/\"><title>";
    const QByteArray tail = "</title></bookmark></xbel>\n";
    // The explicit length of 3 keeps the NUL and the b; without it the array would end at the NUL.
    QTest::newRow("NUL byte") << head + QByteArray("a\0b", 3) + tail;
    // The literal is split because a hex escape takes in all hex digits that follow: "\x01b" would
    // be the single character 0x1b.
    QTest::newRow("control character") << head
            + "a\x01"
              "b"
            + tail;
    QTest::newRow("invalid UTF-8") << head
            + "a\xff\xfe"
              "b"
            + tail;
    // The bytes c0 af decode to 0x2f, a slash, spread over two bytes where one suffices, which
    // UTF-8 forbids.
    QTest::newRow("overlong UTF-8") << head
            + "a\xc0\xaf"
              "b"
            + tail;
    // The bytes ed a0 80 decode to U+D800, half of a surrogate pair, which is not a character on
    // its own.
    QTest::newRow("encoded surrogate") << head
            + "a\xed\xa0\x80"
              "b"
            + tail;
    QTest::newRow("only NUL bytes") << QByteArray(4096, '\0');
}

void TestHostileXml::nulBytesAndInvalidUtf8ReadAsUnreadable()
{
    QFETCH(QByteArray, xml);
    const QString path = m_dir.filePath(QStringLiteral("bytes.xml"));
    QVERIFY(VelTest::writeFile(path, xml));
    LogRecorder log;
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QVERIFY(!manager->root().isNull());
    QVERIFY(manager->root().first().isNull());
    QCOMPARE(log.count(QStringLiteral("main tag is missing")), 1);
    // Reading alone leaves the file as it was.
    QCOMPARE(VelTest::readFile(path), xml);
}

void TestHostileXml::controlCharactersInTitlesSurviveSaving()
{
    // Regression: QDom writes control characters as they are, and the file
    // written then did not parse again; one such title cost the collection.
    const QString path = m_dir.filePath(QStringLiteral("controls.xml"));
    // No such file exists yet, so the manager starts with an empty collection and save() creates
    // the file.
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    VelBookmarkGroup root = manager->root();
    root.addBookmark(QStringLiteral("plain"), QUrl(QStringLiteral("https://example.org/1")),
                     QString());
    // The length 13 counts the embedded NUL: 3 + 1 + 3 + 1 + 4 + 1. The literal is split after
    // \x01 because the c of "ctrl" is a hex digit and would join the escape.
    root.addBookmark(QString::fromUtf8("nul\0and\x01"
                                       "ctrl\x1f",
                                       13),
                     QUrl(QStringLiteral("https://example.org/2")), QString());
    QString noncharacters = QStringLiteral("x");
    noncharacters += QChar(0xFFFE);
    noncharacters += QChar(0xD800); // unpaired
    // XML 1.0 allows the tab but not the vertical tab, which alone would make the file unparsable.
    // Reading back all three entries therefore covers the description too.
    root.createNewFolder(noncharacters).setDescription(QStringLiteral("tab\tkept\x0b"));
    QVERIFY(manager->save(true));
    // Lets go of the first manager, so that the check below works on what is read from the file.
    manager.reset();

    ManagerPtr again(VelBookmarkManager::managerForFile(path, QString()));
    const QStringList lines = TreeDump::stored(again->root());
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("B plain <https://example.org/1>"));
    // Each forbidden character becomes one U+FFFD, the bytes ef bf bd, in its own place, and the
    // text around it is kept.
    QCOMPARE(again->root().next(again->root().first()).fullText(),
             QString::fromUtf8("nul\xef\xbf\xbd"
                               "and\xef\xbf\xbd"
                               "ctrl\xef\xbf\xbd"));
    QCOMPARE(lines.at(2), QString::fromUtf8("F x\xef\xbf\xbd\xef\xbf\xbd"));
}

QTEST_GUILESS_MAIN(TestHostileXml)

#include "tst_hostilexml.moc"
