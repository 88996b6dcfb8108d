// Timings of the operations that must stay fast on 100 000 bookmarks:
// loading, saving, address lookup, a visit through the URL index, a full
// walk, and Netscape HTML import and export. Compare the figures of one run
// with each other (or with another build in the same run), never with
// absolute numbers from elsewhere.

#include <VelBookmarkDomBuilder>
#include <VelBookmarkGroupTraverser>
#include <VelBookmarkManager>
#include <VelNSBookmarkExporterImpl>
#include <VelNSBookmarkImporterImpl>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both benchmark inputs and the expected counts derive from these two values, so a change here
// carries through to the address, node and size checks below.
constexpr int folders = 1000;
constexpr int perFolder = 100; // 100 000 bookmarks in all

class Counter : public VelBookmarkGroupTraverser
{
public:
    int nodes = 0;
    void visit(const VelBookmark &) override { ++nodes; }
    void visitEnter(const VelBookmarkGroup &) override { ++nodes; }
};

// The generated files and the lookups in visit() both take their URLs from here. Were the two to
// differ, updateAccessMetadata() would be asked for pages the collection does not hold.
QString urlOf(int folder, int i)
{
    return QStringLiteral("https://example.org/%1/page-%2.html").arg(folder).arg(i);
}

} // namespace

class BenchCollection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot before the benchmarks, which rely on the paths and files it leaves
    // behind.
    void initTestCase();
    void load();
    void save();
    void findByAddress();
    void visit();
    void traverse();
    void importNetscape();
    void exportNetscape();

private:
    QTemporaryDir m_dir;
    QString m_xbel;
    QString m_html;
};

void BenchCollection::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before the first manager is created, so that what is resolved through XDG_DATA_HOME
    // lands in the temporary folder.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    m_xbel = m_dir.filePath(QStringLiteral("bookmarks.xml"));
    m_html = m_dir.filePath(QStringLiteral("bookmarks.html"));

    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>\n";
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<DL><p>\n";
    for (int f = 0; f < folders; ++f) {
        xml += "<folder><title>Folder " + QByteArray::number(f) + "</title>\n";
        html += "<DT><H3 ADD_DATE=\"1\">Folder " + QByteArray::number(f) + "</H3>\n<DL><p>\n";
        for (int i = 0; i < perFolder; ++i) {
            const QByteArray url = urlOf(f, i).toUtf8();
            xml += " <bookmark href=\"" + url + "\"><title>Page " + QByteArray::number(i)
                + " &amp; more</title></bookmark>\n";
            html += "<DT><A HREF=\"" + url + "\" ADD_DATE=\"1\">Page " + QByteArray::number(i)
                + " &amp; more</A>\n";
        }
        xml += "</folder>\n";
        html += "</DL><p>\n";
    }
    xml += "</xbel>\n";
    html += "</DL><p>\n";
    QFile x(m_xbel), h(m_html);
    // Comparing the written length as well catches a short write, which would otherwise give a
    // smaller collection and flattering times.
    QVERIFY(x.open(QIODevice::WriteOnly) && x.write(xml) == xml.size());
    QVERIFY(h.open(QIODevice::WriteOnly) && h.write(html) == html.size());
}

void BenchCollection::load()
{
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(m_xbel, QString());
    QBENCHMARK
    {
        manager->notifyCompleteChange(QString()); // reads the file again
        QVERIFY(!manager->root().first().isNull());
    }
}

void BenchCollection::save()
{
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(m_xbel, QString());
    // Asked for outside the timed block, so that loading is not charged to the save.
    manager->root();
    QBENCHMARK
    {
        QVERIFY(manager->save(true));
    }
}

void BenchCollection::findByAddress()
{
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(m_xbel, QString());
    // Positions count from zero: this gives "/999/99", the last bookmark of the last folder.
    const QString last = QStringLiteral("/%1/%2").arg(folders - 1).arg(perFolder - 1);
    QBENCHMARK
    {
        QVERIFY(!manager->findByAddress(last).isNull());
    }
}

// Cycles through 1000 distinct URLs, because 100 divides 1000 and the page therefore follows from
// the folder: n = 1234 asks for folder 234, page 34, and n = 1000 is back at folder 0, page 0.
void BenchCollection::visit()
{
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(m_xbel, QString());
    manager->updateAccessMetadata(urlOf(0, 0)); // builds the index once
    int n = 0;
    QBENCHMARK
    {
        QVERIFY(manager->updateAccessMetadata(urlOf(n % folders, n % perFolder)));
        ++n;
    }
}

// The expected count is 1000 * 101 = 101 000: each folder counts once for itself and once for each
// of its 100 bookmarks. The root is not counted.
void BenchCollection::traverse()
{
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(m_xbel, QString());
    const VelBookmarkGroup root = manager->root();
    QBENCHMARK
    {
        Counter counter;
        counter.traverse(root);
        QCOMPARE(counter.nodes, folders * (perFolder + 1));
    }
}

// Each run fills a new temporary manager, so nodes do not pile up from run to run. The inner
// braces end the builder and the importer before the manager they feed is read and deleted.
void BenchCollection::importNetscape()
{
    QBENCHMARK
    {
        VelBookmarkManager *manager = VelBookmarkManager::createTempManager();
        {
            VelBookmarkDomBuilder builder(manager->root(), manager);
            VelMozillaBookmarkImporterImpl importer;
            importer.setSourceFile(m_html);
            builder.connectImporter(&importer);
            importer.parse();
        }
        QCOMPARE(manager->root().first().fullText(), QStringLiteral("Folder 0"));
        delete manager;
    }
}

// The size check is a lower bound of 1000 * 100 * 40 = 4 000 000, enough to show that the
// bookmarks were really written out.
void BenchCollection::exportNetscape()
{
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(m_xbel, QString());
    const VelBookmarkGroup root = manager->root();
    VelNSBookmarkExporterImpl exporter(m_html);
    QBENCHMARK
    {
        QVERIFY(exporter.folderAsString(root).size() > folders * perFolder * 40);
    }
}

// Starts a QCoreApplication without any GUI, so no display is needed.
QTEST_GUILESS_MAIN(BenchCollection)
#include "bench_collection.moc"
