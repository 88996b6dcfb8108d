// Faults while saving: a full disk, a read-only folder, a target that is a
// folder, and a process killed in the middle of a loop of saves. Whatever
// happens, the bookmark file on disk is the old or the new complete
// document, the backup is a complete earlier one, and a failure is
// reported: false, a critical log message and error(), once per process.
//
// Each save runs in a child process (this program, started with --child),
// so that each fault is the first failure of its process and can be
// killed without taking the test with it.

#include "testsupport.h"

#include <VelBookmarkGroup>
#include <VelBookmarkManager>

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

const QString generationAttribute = QStringLiteral("generation");

/**
 * Makes the collection the document of generation @p generation: @p count
 * bookmarks whose titles and addresses all name it, and the root says it
 * too, so that a file mixing two generations shows.
 */
void setGeneration(VelBookmarkManager *manager, int generation, int count)
{
    VelBookmarkGroup root = manager->root();
    int existing = 0;
    for (VelBookmark bk = root.first(); !bk.isNull(); bk = root.next(bk))
        ++existing;
    for (; existing < count; ++existing)
        root.addBookmark(QString(), QUrl(), QString());
    int i = 0;
    for (VelBookmark bk = root.first(); !bk.isNull(); bk = root.next(bk), ++i) {
        bk.setFullText(QStringLiteral("generation %1 item %2").arg(generation).arg(i));
        bk.setUrl(QUrl(QStringLiteral("https://example.org/%1/%2").arg(generation).arg(i)));
    }
    root.internalElement().setAttribute(generationAttribute, generation);
}

/// The generation of the complete document in @p path, or -1.
int completeGeneration(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader reader(&file);
    reader.setNamespaceProcessing(false);
    QDomDocument doc;
    if (!doc.setContent(&reader, false))
        return -1;
    bool ok = false;
    const int generation = doc.documentElement().attribute(generationAttribute).toInt(&ok);
    if (!ok)
        return -1;
    const QDomNodeList bookmarks = doc.elementsByTagName(QStringLiteral("bookmark"));
    if (bookmarks.count() != count)
        return -1;
    for (int i = 0; i < count; ++i) {
        const QString title = bookmarks.at(i).firstChildElement(QStringLiteral("title")).text();
        if (title != QStringLiteral("generation %1 item %2").arg(generation).arg(i))
            return -1;
    }
    return generation;
}

// What a child process reports of one save.
struct SaveReport
{
    bool ran = false;
    bool result = false;
    int errorSignals = 0;
    QString errorMessage;
    QStringList criticals;
};

QStringList *s_criticals = nullptr;

void recordCriticals(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg && qstrcmp(context.category, "vel.bookmarks") == 0 && s_criticals)
        s_criticals->append(message);
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The child: "save <path> <generation> <count>" saves once and reports;
// "loop <path> <count>" saves generation after generation until killed.
int childMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    const QString mode = args.at(2);
    const QString path = args.at(3);
    QStringList criticals;
    s_criticals = &criticals;
    qInstallMessageHandler(recordCriticals);

    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
    int errors = 0;
    QString message;
    QObject::connect(manager, &VelBookmarkManager::error, [&](const QString &text) {
        ++errors;
        message = text;
    });

    if (mode == QLatin1String("save") && args.size() >= 6) {
        setGeneration(manager, args.at(4).toInt(), args.at(5).toInt());
        const bool result = manager->save(true);
        std::printf("result %d\nerrors %d\n", int(result), errors);
        std::printf("message %s\n", message.toUtf8().constData());
        for (const QString &line : qAsConst(criticals))
            std::printf("critical %s\n", line.toUtf8().constData());
        return 0;
    }
    if (mode == QLatin1String("loop")) {
        const int count = args.at(4).toInt();
        // Goes on from the generation on disk, so that generations only grow.
        const int first
            = manager->root().internalElement().attribute(generationAttribute).toInt() + 1;
        for (int generation = first;; ++generation) {
            setGeneration(manager, generation, count);
            if (!manager->save(true))
                return 3;
            if (generation == first) {
                std::printf("started\n");
                std::fflush(stdout);
            }
        }
    }
    return 2;
}

SaveReport saveInChild(const QString &path, int generation, int count)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--child"), QStringLiteral("save"), path,
                  QString::number(generation), QString::number(count) });
    SaveReport report;
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return report;
    report.ran = true;
    const QStringList lines
        = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString value = line.section(QLatin1Char(' '), 1);
        if (line.startsWith(QLatin1String("result ")))
            report.result = value == QLatin1String("1");
        else if (line.startsWith(QLatin1String("errors ")))
            report.errorSignals = value.toInt();
        else if (line.startsWith(QLatin1String("message ")))
            report.errorMessage = value;
        else if (line.startsWith(QLatin1String("critical ")))
            report.criticals << value;
    }
    return report;
}

// Checks the first failed save of a process was reported as such.
#define VERIFY_FAILURE_REPORTED(report, path)                                                      \
    do {                                                                                           \
        QVERIFY((report).ran);                                                                     \
        QVERIFY(!(report).result);                                                                 \
        QCOMPARE((report).errorSignals, 1);                                                        \
        QVERIFY2((report).errorMessage.startsWith(QStringLiteral("Unable to save bookmarks in ")   \
                                                  + (path)                                         \
                                                  + QStringLiteral(". Reported error was: ")),     \
                 qPrintable((report).errorMessage));                                               \
        QCOMPARE((report).criticals.size(), 1);                                                    \
        QVERIFY2((report).criticals.at(0).startsWith(                                              \
                     QStringLiteral("Unable to save bookmarks in ") + (path)                       \
                     + QStringLiteral(". File reported the following error-code: ")),              \
                 qPrintable((report).criticals.at(0)));                                            \
    } while (false)

/// Names in @p dir that are neither the bookmark file nor its backup: what a
/// failed save must not leave behind.
QStringList leftovers(const QString &dir)
{
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("bookmarks.xml"));
    names.removeAll(QStringLiteral("bookmarks.xml.bak"));
    names.removeAll(QStringLiteral("bookmarks.xml.tbcache"));
    names.removeAll(QStringLiteral("filler"));
    return names;
}

/// A small file system of its own, for root where mounting is allowed.
class Tmpfs
{
public:
    explicit Tmpfs(const QString &size)
    {
        if (!m_dir.isValid() || !VelTest::runningAsRoot())
            return;
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      { QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                        QStringLiteral("-o"), QStringLiteral("size=") + size,
                                        QStringLiteral("velsavefaults"), m_dir.path() })
            == 0;
    }
    ~Tmpfs()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), { QStringLiteral("-l"), m_dir.path() });
    }
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    bool makeReadOnly()
    {
        return QProcess::execute(
                   QStringLiteral("mount"),
                   { QStringLiteral("-o"), QStringLiteral("remount,ro"), m_dir.path() })
            == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace

class TestSaveFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullDiskKeepsOldFileAndBackup();
    void fullDiskDuringBackupKeepsOldBackup();
    void readOnlyFolderKeepsOldFile();
    void targetThatIsAFolderIsLeftAlone();
    void killedDuringSavesLeavesCompleteDocuments();
};

void TestSaveFaults::fullDiskKeepsOldFileAndBackup()
{
    Tmpfs disk(QStringLiteral("256k"));
    if (!disk.isMounted())
        QSKIP("needs root and permission to mount a small tmpfs");
    const QString path = disk.path() + QStringLiteral("/bookmarks.xml");

    QVERIFY(saveInChild(path, 1, 20).result);
    QVERIFY(saveInChild(path, 2, 20).result);
    QCOMPARE(completeGeneration(path + QStringLiteral(".bak"), 20), 1);

    // Far more than the disk holds.
    const SaveReport report = saveInChild(path, 3, 20000);
    VERIFY_FAILURE_REPORTED(report, path);
    QCOMPARE(completeGeneration(path, 20), 2);
    // The backup of this save was made before the write failed: it holds
    // the file as it was, complete.
    QCOMPARE(completeGeneration(path + QStringLiteral(".bak"), 20), 2);
    QCOMPARE(leftovers(disk.path()), QStringList());
}

void TestSaveFaults::fullDiskDuringBackupKeepsOldBackup()
{
    Tmpfs disk(QStringLiteral("256k"));
    if (!disk.isMounted())
        QSKIP("needs root and permission to mount a small tmpfs");
    const QString path = disk.path() + QStringLiteral("/bookmarks.xml");
    QVERIFY(saveInChild(path, 1, 200).result);
    QVERIFY(saveInChild(path, 2, 200).result);

    // Not a byte left: neither the backup copy nor the new file fits.
    {
        QFile filler(disk.path() + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
    }

    const SaveReport report = saveInChild(path, 3, 200);
    VERIFY_FAILURE_REPORTED(report, path);
    QCOMPARE(completeGeneration(path, 200), 2);
    QCOMPARE(completeGeneration(path + QStringLiteral(".bak"), 200), 1);
    QCOMPARE(leftovers(disk.path()), QStringList());
}

void TestSaveFaults::readOnlyFolderKeepsOldFile()
{
    Tmpfs disk(QStringLiteral("1m"));
    QTemporaryDir plain;
    QString dir;
    if (disk.isMounted()) {
        dir = disk.path();
    } else if (!VelTest::runningAsRoot()) {
        dir = plain.path();
    } else {
        QSKIP("root writes into read-only folders, and mounting a read-only tmpfs is not "
              "permitted here");
    }
    const QString path = dir + QStringLiteral("/bookmarks.xml");
    QVERIFY(saveInChild(path, 1, 50).result);
    QVERIFY(saveInChild(path, 2, 50).result);
    if (disk.isMounted())
        QVERIFY(disk.makeReadOnly());
    else
        QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));

    const SaveReport report = saveInChild(path, 3, 50);
    if (!disk.isMounted())
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    VERIFY_FAILURE_REPORTED(report, path);
    QCOMPARE(completeGeneration(path, 50), 2);
    QCOMPARE(completeGeneration(path + QStringLiteral(".bak"), 50), 1);
    QCOMPARE(leftovers(dir), QStringList());
}

void TestSaveFaults::targetThatIsAFolderIsLeftAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(QDir().mkpath(path));
    QVERIFY(VelTest::writeFile(path + QStringLiteral("/inside"), "kept"));

    const SaveReport report = saveInChild(path, 1, 10);
    VERIFY_FAILURE_REPORTED(report, path);
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(VelTest::readFile(path + QStringLiteral("/inside")), QByteArray("kept"));
    QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList { QStringLiteral("inside") });
    QCOMPARE(leftovers(dir.path()), QStringList());
}

void TestSaveFaults::killedDuringSavesLeavesCompleteDocuments()
{
    // Large enough that a save takes a while, so that kills land in the
    // middle of writing the backup, the new file, or the rename.
    const int count = 3000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    int lastGeneration = 0;
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        child.start(
            QCoreApplication::applicationFilePath(),
            { QStringLiteral("--child"), QStringLiteral("loop"), path, QString::number(count) });
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(60000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("started"));
        // Somewhere in the next few saves.
        QTest::qWait(int(QRandomGenerator::global()->bounded(20, 400)));
        child.kill();
        QVERIFY(child.waitForFinished());

        const int generation = completeGeneration(path, count);
        QVERIFY2(generation > lastGeneration, "the bookmark file is not a complete document");
        // Each save backs up the file it replaces, so the backup is the
        // file's previous generation, or the same one when the kill came
        // between the backup and the commit.
        const int backup = completeGeneration(path + QStringLiteral(".bak"), count);
        if (generation > 1 || QFile::exists(path + QStringLiteral(".bak"))) {
            QVERIFY2(backup >= 1, "the backup is not a complete document");
            QVERIFY(backup <= generation);
        }
        lastGeneration = generation;
    }
    qInfo("%d generations saved in 12 runs", lastGeneration);
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestSaveFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savefaults.moc"
