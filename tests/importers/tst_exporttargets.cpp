#include <VelNSBookmarkExporterImpl>
#include <VelOperaBookmarkExporterImpl>

#include "filesystemtricks.h"
#include "logrecorder.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Export targets that are not regular files: devices and named pipes are
// written in place and stay what they are, and a target that refuses the
// data is reported. Device nodes are made in the test's own folder with the
// numbers of /dev/null and /dev/full; the real /dev is never written.
class TestExportTargets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void deviceIsWrittenInPlace_data();
    void deviceIsWrittenInPlace();
    void fifoIsWrittenInPlace_data();
    void fifoIsWrittenInPlace();
    void fileSizeLimitIsReported_data();
    void fileSizeLimitIsReported();

private:
    static void addExporters();
    std::unique_ptr<VelBookmarkExporterBase> exporter(const QString &target) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QDomDocument m_doc;
};

namespace {

const char tree[] = "<xbel>"
                    "<bookmark href=\"http://a.example/\"><title>A</title></bookmark>"
                    "<separator/>"
                    "<folder><title>F</title>"
                    "<bookmark href=\"http://b.example/\"><title>B</title></bookmark>"
                    "</folder>"
                    "</xbel>";

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

void TestExportTargets::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_doc = VelTest::documentFromXml(QString::fromLatin1(tree));
}

void TestExportTargets::addExporters()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("netscape") << QStringLiteral("netscape")
                              << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n")
                              << QByteArray("</DL><P>\n</DL><P>\n");
    QTest::newRow("opera") << QStringLiteral("opera")
                           << QByteArray("Opera Hotlist version 2.0\n"
                                         "Options: encoding = utf8, version=3\n")
                           << QByteArray("\tURL=http://b.example/\n\n-\n\n");
}

std::unique_ptr<VelBookmarkExporterBase> TestExportTargets::exporter(const QString &target) const
{
    QFETCH(QString, format);
    if (format == QLatin1String("netscape")) {
        auto *ns = new VelNSBookmarkExporterImpl(target);
        ns->setUtf8(true);
        return std::unique_ptr<VelBookmarkExporterBase>(ns);
    }
    return std::unique_ptr<VelBookmarkExporterBase>(new VelOperaBookmarkExporterImpl(target));
}

void TestExportTargets::deviceIsWrittenInPlace_data()
{
    addExporters();
}

// Written through a temporary file renamed over it (which root may do in
// any folder), the device would have become a regular file.
void TestExportTargets::deviceIsWrittenInPlace()
{
    const QString null = m_dir->filePath(QStringLiteral("null"));
    const QString full = m_dir->filePath(QStringLiteral("full"));
    if (!VelTest::makeCharDevice(null, 1, 3) || !VelTest::makeCharDevice(full, 1, 7))
        QSKIP("making device nodes needs root (CAP_MKNOD)");

    {
        LogRecorder log;
        exporter(null)->write(VelBookmarkGroup(m_doc.documentElement()));
        QCOMPARE(log.lines(), QStringList());
    }
    QVERIFY(VelTest::sameNode(null, S_IFCHR, makedev(1, 3)));

    // A device that refuses the data is a failed export, not a success.
    {
        LogRecorder log;
        exporter(full)->write(VelBookmarkGroup(m_doc.documentElement()));
        QCOMPARE(log.withPrefix(QStringLiteral("critical:")),
                 QStringList(QStringLiteral("critical: Can't write to file \"%1\"").arg(full)));
    }
    QVERIFY(VelTest::sameNode(full, S_IFCHR, makedev(1, 7)));

    // No backup was read from the devices, no temporary file left.
    QCOMPARE(entries(m_dir->path()),
             QStringList({ QStringLiteral("full"), QStringLiteral("null") }));
}

void TestExportTargets::fifoIsWrittenInPlace_data()
{
    addExporters();
}

void TestExportTargets::fifoIsWrittenInPlace()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, end);
    const QString fifo = m_dir->filePath(QStringLiteral("pipe"));
    QVERIFY(VelTest::makeFifo(fifo));

    VelTest::FifoReader reader(fifo);
    LogRecorder log;
    exporter(fifo)->write(VelBookmarkGroup(m_doc.documentElement()));
    const QByteArray received = reader.finish();

    QCOMPARE(log.lines(), QStringList());
    QVERIFY2(received.startsWith(start) && received.endsWith(end), received.constData());
    QVERIFY(VelTest::sameNode(fifo, S_IFIFO, 0));
    QCOMPARE(entries(m_dir->path()), QStringList(QStringLiteral("pipe")));
}

void TestExportTargets::fileSizeLimitIsReported_data()
{
    addExporters();
}

// A file-size limit cuts the file short without any full disk; the old
// file stays whole and the export says it failed.
void TestExportTargets::fileSizeLimitIsReported()
{
    const QString target = m_dir->filePath(QStringLiteral("bookmarks"));
    const QByteArray old = "old\n";
    QVERIFY(VelTest::writeFile(target, old));
    const QString backup = target + QStringLiteral(".beforevel");
    QVERIFY(VelTest::writeFile(backup, old)); // the Netscape exporter keeps no other copy then

    LogRecorder log;
    {
        VelTest::FileSizeLimit limit(64);
        QVERIFY(limit.isActive());
        exporter(target)->write(VelBookmarkGroup(m_doc.documentElement()));
    }
    QCOMPARE(log.withPrefix(QStringLiteral("critical:")),
             QStringList(QStringLiteral("critical: Can't write to file \"%1\"").arg(target)));
    QCOMPARE(VelTest::readFile(target), old);
    QCOMPARE(entries(m_dir->path()),
             QStringList({ QStringLiteral("bookmarks"), QStringLiteral("bookmarks.beforevel") }));
}

QTEST_MAIN(TestExportTargets)
#include "tst_exporttargets.moc"
