// Hostile files and file-system tricks: entity bombs written in other
// encodings, huge and damaged files, named pipes where files belong, and
// links planted at the backup's and the cache's names. Every fixture is made
// here, in the test's own temporary folder.

#include "filesystemtricks.h"
#include "reliabilitytest.h"
#include "testsupport.h"
#include "treedump.h"

#include <VelBookmark>
#include <VelBookmarkGroup>
#include <VelBookmarkManager>
#include <VelConfig>
#include <VelConfigGroup>

#include <QDateTime>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace Reliability;

namespace {

// One entity of 4000 characters referred to this often expands to 80
// million characters: hundreds of megabytes once read.
constexpr int bombReferences = 20000;

/// The document after its XML declaration: entity "e" of @p value, referred
/// to @p references times in the title of the one bookmark.
QString body(const QString &value, int references)
{
    return QStringLiteral("\n<!DOCTYPE xbel [<!ENTITY e \"%1\">]>\n"
                          "<xbel><bookmark href=\"http://a/\"><title>Caf\u00e9 %2</title>"
                          "</bookmark></xbel>\n")
        .arg(value, QStringLiteral("&e;").repeated(references));
}

QByteArray declaration(const char *encoding)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>";
}

QByteArray encode(const char *codec, const QString &text)
{
    QTextEncoder encoder(QTextCodec::codecForName(codec), QTextCodec::IgnoreHeader);
    return encoder.fromUnicode(text);
}

// UTF-7 as a hostile file writes it: the markup characters too in base64,
// so that the bytes hold no "&" or "<" at all.
QByteArray utf7(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x80 && c != QLatin1Char('&') && c != QLatin1Char('<') && c != QLatin1Char('>')
            && c != QLatin1Char('+')) {
            out += char(u);
            continue;
        }
        const char bigEndian[2] = { char(u >> 8), char(u & 0xff) };
        out += '+' + QByteArray(bigEndian, 2).toBase64(QByteArray::OmitTrailingEquals) + '-';
    }
    return out;
}

/// The document of body() in the encoding @p key names.
QByteArray document(const QString &key, const QString &text)
{
    if (key == QLatin1String("UTF-8"))
        return (QString::fromLatin1(declaration("UTF-8")) + text).toUtf8();
    if (key == QLatin1String("UTF-16LE with BOM"))
        return "\xff\xfe" + encode("UTF-16LE", QString::fromLatin1(declaration("UTF-16")) + text);
    if (key == QLatin1String("UTF-16BE with BOM"))
        return "\xfe\xff" + encode("UTF-16BE", QString::fromLatin1(declaration("UTF-16")) + text);
    if (key == QLatin1String("UTF-16LE"))
        return encode("UTF-16LE", QString::fromLatin1(declaration("UTF-16LE")) + text);
    if (key == QLatin1String("UTF-16BE"))
        return encode("UTF-16BE", QString::fromLatin1(declaration("UTF-16BE")) + text);
    if (key == QLatin1String("Latin-1"))
        return declaration("ISO-8859-1") + text.toLatin1();
    // The declaration readable as ASCII, the rest in the encoding it names:
    // that is how the reader finds the encoding.
    if (key == QLatin1String("EBCDIC"))
        return declaration("IBM037") + encode("IBM037", text);
    if (key == QLatin1String("UTF-7"))
        return declaration("UTF-7") + utf7(text);
    return QByteArray();
}

const QStringList encodings { QStringLiteral("UTF-8"),
                              QStringLiteral("UTF-16LE with BOM"),
                              QStringLiteral("UTF-16BE with BOM"),
                              QStringLiteral("UTF-16LE"),
                              QStringLiteral("UTF-16BE"),
                              QStringLiteral("Latin-1"),
                              QStringLiteral("EBCDIC"),
                              QStringLiteral("UTF-7") };

/// A file of @p size zero bytes that takes no room on disk.
bool sparseFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(size);
}

bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(time, QFileDevice::FileModificationTime);
}

/**
 * Opens the named pipe at @p path for writing and closes it again after a
 * few seconds, unless disarmed first: a reader blocked on the pipe then gets
 * an end of file, so a fault shows as a failed check, not as a hung test.
 */
class PipeWatchdog
{
public:
    explicit PipeWatchdog(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_thread([this] {
            for (int i = 0; i < 60 && !m_disarmed; ++i)
                ::usleep(50000);
            if (m_disarmed)
                return;
            m_fired = true;
            for (int i = 0; i < 200; ++i) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    return;
                }
                ::usleep(10000);
            }
        })
    {
    }
    ~PipeWatchdog() { disarm(); }
    /// Whether something was still reading the pipe when the time ran out.
    bool disarm()
    {
        m_disarmed = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    QByteArray m_path;
    std::atomic<bool> m_disarmed { false };
    std::atomic<bool> m_fired { false };
    std::thread m_thread;
};

// A folder name for the current row of a data table.
QString rowName()
{
    QString name = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-')
        + QString::fromLatin1(QTest::currentDataTag());
    for (QChar &c : name) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('-');
    }
    return name;
}

QStringList keptCopies(const QString &dir)
{
    return QDir(dir).entryList({ QStringLiteral("bookmarks.xml.unreadable-*") },
                               QDir::AllEntries | QDir::System, QDir::Name);
}

const QByteArray withToolbar
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel><folder toolbar=\"yes\"><title>Bar</title>"
      "<bookmark href=\"http://tb/\"><title>On the bar</title></bookmark></folder>"
      "<bookmark href=\"http://old/\"><title>Old</title></bookmark></xbel>\n";

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void entityBombInEveryEncoding_data();
    void entityBombInEveryEncoding();
    void attributeDefaultsBomb();
    void hugeFilesAreRefusedUnread_data();
    void hugeFilesAreRefusedUnread();
    void hugePayloadIsRefusedUnread();
    void readingStopsAtTheFirstNul();
    void readingStopsAtTheFirstFault_data();
    void readingStopsAtTheFirstFault();
    void parameterEntityAcrossPieces_data();
    void parameterEntityAcrossPieces();
    void pipeAsCollectionIsUnreadable();
    void pipeAsToolbarCacheIsNoCache();
    void pipeAsSettingsGivesDefaults();
    void plantedLinksAreReplacedNotFollowed_data();
    void plantedLinksAreReplacedNotFollowed();
    void foldersAtBackupAndCacheNamesAreLeftAlone_data();
    void foldersAtBackupAndCacheNamesAreLeftAlone();

private:
    QString folder(const QString &name);
    QTemporaryDir m_dir;
};

void TestHostileFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char *codec : { "UTF-16LE", "UTF-16BE", "IBM037", "UTF-7" }) {
        if (!QTextCodec::codecForName(codec))
            QSKIP(qPrintable(QStringLiteral("this Qt has no %1 codec").arg(QLatin1String(codec))));
    }
}

QString TestHostileFiles::folder(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(path);
    return path;
}

void TestHostileFiles::entityBombInEveryEncoding_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("bomb");
    for (const QString &encoding : encodings) {
        QTest::newRow(qPrintable(encoding + QStringLiteral(", readable"))) << encoding << false;
        QTest::newRow(qPrintable(encoding + QStringLiteral(", bomb"))) << encoding << true;
    }
}

void TestHostileFiles::entityBombInEveryEncoding()
{
    QFETCH(QString, encoding);
    QFETCH(bool, bomb);
    const QByteArray xml = document(encoding,
                                    bomb ? body(QString(4000, QLatin1Char('x')), bombReferences)
                                         : body(QStringLiteral("ok"), 1));
    QVERIFY(!xml.isEmpty());
    if (bomb && (encoding == QLatin1String("EBCDIC") || encoding == QLatin1String("UTF-7")))
        QVERIFY(!xml.contains("&e;")); // nothing for a scan of the bytes to find
    const QString path = folder(rowName()) + QStringLiteral("/bookmarks.xml");
    QVERIFY(VelTest::writeFile(path, xml));
    const long before = peakMemoryMiB();

    QString reason;
    QCOMPARE(VelBookmarkManager::canReadFile(path, &reason), !bomb);
    LogRecorder log;
    {
        ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
        if (bomb) {
            QVERIFY(manager->root().first().isNull());
        } else {
            // Decoded as the file says: the one bookmark with its accent.
            QCOMPARE(TreeDump::stored(manager->root()),
                     QStringList { QStringLiteral("B Caf\u00e9 ok <http://a/>") });
        }
    }

    // The same bytes dropped on a menu, and as a toolbar cache.
    QMimeData mime;
    mime.setData(QStringLiteral("application/x-xbel"), xml);
    QDomDocument target;
    const VelBookmark::List dropped = VelBookmark::List::fromMimeData(&mime, target);
    QCOMPARE(dropped.isEmpty(), bomb);

    const QString cached
        = folder(rowName() + QStringLiteral("-cache")) + QStringLiteral("/bookmarks.xml");
    QVERIFY(VelTest::writeFile(cached, withToolbar));
    QVERIFY(setModified(cached, QDateTime::currentDateTime().addSecs(-60)));
    QVERIFY(VelTest::writeFile(cached + QStringLiteral(".tbcache"), xml));
    {
        ManagerPtr manager(VelBookmarkManager::managerForFile(cached, QString()));
        manager->toolbar();
    }

    if (bomb) {
        QCOMPARE(reason, QStringLiteral("would expand XML entities too far"));
        QCOMPARE(log.count(QStringLiteral("Bookmark file would expand XML entities too far")), 2);
        QCOMPARE(log.count(QStringLiteral("Dropped bookmarks would expand XML entities too far")),
                 1);
    } else {
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
        QVERIFY2(log.warnings().isEmpty(), qPrintable(log.warnings().join(QLatin1Char('\n'))));
    }
    // Expanded, the bomb would take hundreds of megabytes.
    QVERIFY2(
        peakMemoryMiB() - before < memoryAllowanceMiB + 36,
        qPrintable(QStringLiteral("peak memory grew by %1 MiB").arg(peakMemoryMiB() - before)));
}

void TestHostileFiles::attributeDefaultsBomb()
{
    // No entity at all: the document type gives every bookmark a default
    // attribute of 4000 characters, which the reader adds to each of them.
    const QByteArray xml
        = "<?xml version=\"1.0\"?>\n<!DOCTYPE xbel [<!ATTLIST bookmark junk CDATA \""
        + QByteArray(4000, 'y') + "\">]>\n<xbel>"
        + QByteArray("<bookmark href=\"x\"/>").repeated(bombReferences) + "</xbel>\n";
    const QString path = folder(QStringLiteral("defaults")) + QStringLiteral("/bookmarks.xml");
    QVERIFY(VelTest::writeFile(path, xml));
    const long before = peakMemoryMiB();
    QString reason;
    QVERIFY(!VelBookmarkManager::canReadFile(path, &reason));
    QCOMPARE(reason, QStringLiteral("would expand XML entities too far"));
    LogRecorder log;
    {
        ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
        QVERIFY(manager->root().first().isNull());
    }
    QCOMPARE(log.count(QStringLiteral("Bookmark file would expand XML entities too far")), 1);
    QVERIFY2(
        peakMemoryMiB() - before < memoryAllowanceMiB,
        qPrintable(QStringLiteral("peak memory grew by %1 MiB").arg(peakMemoryMiB() - before)));
}

void TestHostileFiles::hugeFilesAreRefusedUnread_data()
{
    QTest::addColumn<bool>("asCache");
    // What file-system damage leaves: a file of zero bytes, here one byte
    // beyond the bound, sparse so that it takes no room.
    QTest::newRow("collection") << false;
    QTest::newRow("toolbar cache") << true;
}

void TestHostileFiles::hugeFilesAreRefusedUnread()
{
    QFETCH(bool, asCache);
    const QString dir = folder(asCache ? QStringLiteral("huge-cache") : QStringLiteral("huge"));
    const QString path = dir + QStringLiteral("/bookmarks.xml");
    const QString huge = asCache ? path + QStringLiteral(".tbcache") : path;
    if (asCache) {
        QVERIFY(VelTest::writeFile(path, withToolbar));
        QVERIFY(setModified(path, QDateTime::currentDateTime().addSecs(-60)));
    }
    QVERIFY(sparseFile(huge, (qint64(256) << 20) + 1));
    const long before = peakMemoryMiB();
    QElapsedTimer timer;
    timer.start();

    LogRecorder log;
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    if (asCache) {
        // No cache, so the collection answers.
        QCOMPARE(manager->toolbar().fullText(), QStringLiteral("Bar"));
        QCOMPARE(log.count(QStringLiteral("Toolbar cache larger than")), 1);
    } else {
        QString reason;
        QVERIFY(!VelBookmarkManager::canReadFile(path, &reason));
        QCOMPARE(reason, QStringLiteral("larger than 268435456 bytes"));
        QVERIFY(manager->root().first().isNull());
        QCOMPARE(log.count(QStringLiteral("Bookmark file larger than")), 1);
    }
    QVERIFY2(
        peakMemoryMiB() - before < memoryAllowanceMiB,
        qPrintable(QStringLiteral("peak memory grew by %1 MiB").arg(peakMemoryMiB() - before)));
    // Nothing of it was read.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

void TestHostileFiles::hugePayloadIsRefusedUnread()
{
    // One byte beyond the bound, on the clipboard: refused before a
    // character of it is decoded.
    QByteArray payload(int(256 << 20) + 1, ' ');
    payload.replace(0, 6, "<xbel>");
    QMimeData mime;
    mime.setData(QStringLiteral("application/x-xbel"), payload);
    payload.clear();
    const long before = peakMemoryMiB();
    LogRecorder log;
    QDomDocument target;
    QVERIFY(VelBookmark::List::fromMimeData(&mime, target).isEmpty());
    QCOMPARE(log.count(QStringLiteral("Dropped bookmarks larger than")), 1);
    QVERIFY2(
        peakMemoryMiB() - before < memoryAllowanceMiB,
        qPrintable(QStringLiteral("peak memory grew by %1 MiB").arg(peakMemoryMiB() - before)));
}

void TestHostileFiles::readingStopsAtTheFirstNul()
{
    // Within the bound, and all zero bytes: read whole, it would take
    // hundreds of megabytes as text.
    const QString dir = folder(QStringLiteral("zeros"));
    const QString path = dir + QStringLiteral("/bookmarks.xml");
    QVERIFY(sparseFile(path, qint64(200) << 20));
    const long before = peakMemoryMiB();

    QString reason;
    QVERIFY(!VelBookmarkManager::canReadFile(path, &reason));
    QVERIFY2(reason.startsWith(QStringLiteral("not well-formed: a NUL character at character 1")),
             qPrintable(reason));
    LogRecorder log;
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QVERIFY(manager->root().first().isNull());
    QCOMPARE(log.count(QStringLiteral("main tag is missing")), 1);
    QVERIFY2(
        peakMemoryMiB() - before < memoryAllowanceMiB,
        qPrintable(QStringLiteral("peak memory grew by %1 MiB").arg(peakMemoryMiB() - before)));

    // A NUL after a good start stops the read as well.
    const QString late = dir + QStringLiteral("/late.xml");
    QVERIFY(VelTest::writeFile(late,
                               QByteArray("<xbel><bookmark href=\"http://a/\"><title>A</title>"
                                          "</bookmark>")
                                   + QByteArray(3, '\0') + "</xbel>"));
    QVERIFY(!VelBookmarkManager::canReadFile(late, &reason));
    QCOMPARE(reason,
             QStringLiteral("not well-formed: a NUL character at character %1")
                 .arg(VelTest::readFile(late).indexOf('\0') + 1));
}

void TestHostileFiles::readingStopsAtTheFirstFault_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("reason");
    // Large files, within the bound, that are no XML from their first bytes
    // on: read whole, each would take hundreds of megabytes as text.
    QTest::newRow("text") << QByteArray(
        "aaaa") << QStringLiteral("not well-formed: Start tag expected. (line 1, column 1)");
    QTest::newRow("a second document element")
        << QByteArray("<xbel/><xbel>")
        << QStringLiteral("not well-formed: Extra content at end of document. (line 1, column 13)");
}

void TestHostileFiles::readingStopsAtTheFirstFault()
{
    QFETCH(QByteArray, start);
    QFETCH(QString, reason);
    const QString path = folder(rowName()) + QStringLiteral("/bookmarks.xml");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(start) == start.size());
        const QByteArray filler(1 << 20, 'a');
        for (int i = 0; i < 200; ++i)
            QVERIFY(file.write(filler) == filler.size());
    }
    const long before = peakMemoryMiB();
    QString given;
    QVERIFY(!VelBookmarkManager::canReadFile(path, &given));
    QCOMPARE(given, reason);
    {
        LogRecorder log;
        ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
        QVERIFY(manager->root().first().isNull());
        QCOMPARE(log.count(QStringLiteral("main tag is missing")), 1);
    }
    QVERIFY2(
        peakMemoryMiB() - before < memoryAllowanceMiB,
        qPrintable(QStringLiteral("peak memory grew by %1 MiB").arg(peakMemoryMiB() - before)));
    QFile::remove(path);
}

void TestHostileFiles::parameterEntityAcrossPieces_data()
{
    QTest::addColumn<int>("at");
    // The file is read in pieces of 64 KiB: the declaration lies across
    // the first boundary, at every place its keyword can be cut.
    for (int at = 65536 - 12; at <= 65536 + 1; ++at)
        QTest::newRow(qPrintable(QString::number(at))) << at;
}

void TestHostileFiles::parameterEntityAcrossPieces()
{
    QFETCH(int, at);
    const QByteArray head = "<!DOCTYPE xbel [<!--";
    const QByteArray close = "-->";
    const QByteArray declaration = "<!ENTITY  \t%p \"x\">]>\n<xbel/>\n";
    const QByteArray xml
        = head + QByteArray(at - head.size() - close.size(), ' ') + close + declaration;
    QCOMPARE(xml.indexOf("<!ENTITY"), at);
    const QString path = folder(QStringLiteral("pe")) + QStringLiteral("/bookmarks.xml");
    QVERIFY(VelTest::writeFile(path, xml));
    QString reason;
    QVERIFY(!VelBookmarkManager::canReadFile(path, &reason));
    QCOMPARE(reason, QStringLiteral("would expand XML entities too far"));
    // The same without the "%" is read.
    QVERIFY(VelTest::writeFile(path, QByteArray(xml).replace('%', ' ')));
    QVERIFY2(VelBookmarkManager::canReadFile(path, &reason), qPrintable(reason));
}

void TestHostileFiles::pipeAsCollectionIsUnreadable()
{
    const QString dir = folder(QStringLiteral("pipe"));
    const QString path = dir + QStringLiteral("/bookmarks.xml");
    QVERIFY(VelTest::makeFifo(path));
    // A link to the pipe is no better.
    const QString link = dir + QStringLiteral("/link.xml");
    QVERIFY(QFile::link(path, link));

    PipeWatchdog watchdog(path);
    QString reason;
    QVERIFY(!VelBookmarkManager::canReadFile(path, &reason));
    QCOMPARE(reason, QStringLiteral("not a regular file"));
    QVERIFY(!VelBookmarkManager::canReadFile(link));
    LogRecorder log;
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    VelBookmarkGroup root = manager->root();
    QVERIFY(root.first().isNull());
    QCOMPARE(log.count(QStringLiteral("Bookmark file is not a regular file, not read:")), 1);

    // Unreadable, so the save moves it aside (it cannot be copied) and
    // writes the collection in its place.
    root.addBookmark(QStringLiteral("New"), QUrl(QStringLiteral("http://new/")), QString());
    QVERIFY(manager->save(true));
    QVERIFY(!watchdog.disarm());
    const QStringList kept = keptCopies(dir);
    QCOMPARE(kept.size(), 1);
    QVERIFY(VelTest::sameNode(dir + QLatin1Char('/') + kept.first(), S_IFIFO, 0));
    QVERIFY(QFileInfo(path).isFile());
    QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
    manager.reset();
    ManagerPtr reread(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(TreeDump::stored(reread->root()),
             QStringList { QStringLiteral("B New <http://new/>") });
}

void TestHostileFiles::pipeAsToolbarCacheIsNoCache()
{
    const QString dir = folder(QStringLiteral("pipe-cache"));
    const QString path = dir + QStringLiteral("/bookmarks.xml");
    QVERIFY(VelTest::writeFile(path, withToolbar));
    QVERIFY(setModified(path, QDateTime::currentDateTime().addSecs(-60)));
    const QString cache = path + QStringLiteral(".tbcache");
    QVERIFY(VelTest::makeFifo(cache)); // newer than the collection

    PipeWatchdog watchdog(cache);
    LogRecorder log;
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    const VelBookmarkGroup toolbar = manager->toolbar();
    QVERIFY(!watchdog.disarm());
    QCOMPARE(toolbar.fullText(), QStringLiteral("Bar"));
    QCOMPARE(toolbar.internalElement().ownerDocument(), manager->internalDocument());
    QCOMPARE(log.count(QStringLiteral("Toolbar cache is not a regular file, not read:")), 1);
}

void TestHostileFiles::pipeAsSettingsGivesDefaults()
{
    const QString configDir
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY(QDir().mkpath(configDir));
    const QString rc = configDir + QStringLiteral("/velbookmarkrc");
    QFile::remove(rc);
    QVERIFY(VelTest::makeFifo(rc));

    PipeWatchdog watchdog(rc);
    LogRecorder log;
    ManagerPtr manager(VelBookmarkManager::managerForFile(
        folder(QStringLiteral("pipe-rc")) + QStringLiteral("/bookmarks.xml"), QString()));
    QSignalSpy configChanged(manager.get(), &VelBookmarkManager::configChanged);
    manager->notifyConfigChanged();
    QCOMPARE(configChanged.count(), 1);

    // The settings store itself: defaults, and a write that cannot land.
    VelConfig config(rc, VelConfig::NoGlobals);
    VelConfigGroup group(&config, QStringLiteral("Bookmarks"));
    QCOMPARE(group.readEntry(QStringLiteral("ContextMenuActions"), QVariant(true)).toBool(), true);
    QVERIFY(!watchdog.disarm());
    QVERIFY(log.count(QStringLiteral("Settings file is not a regular file")) >= 2);
    QVERIFY(VelTest::sameNode(rc, S_IFIFO, 0));
    QFile::remove(rc);
}

void TestHostileFiles::plantedLinksAreReplacedNotFollowed_data()
{
    QTest::addColumn<QString>("linkName"); // the suffix planted beside the collection
    QTest::addColumn<bool>("toCollection"); // the link points at the collection itself
    QTest::newRow(".bak to another file") << QStringLiteral(".bak") << false;
    QTest::newRow(".tbcache to another file") << QStringLiteral(".tbcache") << false;
    QTest::newRow(".tbcache to the collection") << QStringLiteral(".tbcache") << true;
    QTest::newRow(".bak to the collection") << QStringLiteral(".bak") << true;
}

void TestHostileFiles::plantedLinksAreReplacedNotFollowed()
{
    QFETCH(QString, linkName);
    QFETCH(bool, toCollection);
    const QString dir = folder(rowName());
    const QString path = dir + QStringLiteral("/bookmarks.xml");
    const QString victim = dir + QStringLiteral("/victim");
    QVERIFY(VelTest::writeFile(path, withToolbar));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray victimContent("someone else's file\n");
    QVERIFY(VelTest::writeFile(victim, victimContent));
    QVERIFY(QFile::setPermissions(
        victim, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString planted = path + linkName;
    QVERIFY(QFile::link(toCollection ? path : victim, planted));

    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    manager->root().addBookmark(QStringLiteral("Newest"), QUrl(QStringLiteral("http://newest/")),
                                QString());
    QVERIFY(manager->save(true));

    // The link is replaced by a file of its own, as private as the collection.
    QVERIFY(!QFileInfo(planted).isSymLink());
    QVERIFY(QFileInfo(planted).isFile());
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(planted).permissions() & others, QFileDevice::Permissions());
    if (linkName == QLatin1String(".bak"))
        QCOMPARE(VelTest::readFile(planted), withToolbar);
    else
        QVERIFY(VelTest::readFile(planted).startsWith(" <folder toolbar=\"yes\">"));
    // What the link pointed at is untouched, and the collection is whole.
    QCOMPARE(VelTest::readFile(victim), victimContent);
    QCOMPARE(QFileInfo(victim).permissions() & others,
             QFileDevice::Permissions(QFile::ReadGroup | QFile::ReadOther));
    manager.reset();
    ManagerPtr reread(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(TreeDump::stored(reread->root()).last(), QStringLiteral("B Newest <http://newest/>"));
    // No temporary file is left behind.
    QCOMPARE(QDir(dir)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                 .size(),
             4);
}

void TestHostileFiles::foldersAtBackupAndCacheNamesAreLeftAlone_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("warning");
    QTest::newRow(".bak") << QStringLiteral(".bak")
                          << QStringLiteral("Not backing up the bookmark file, a folder has");
    QTest::newRow(".tbcache") << QStringLiteral(".tbcache")
                              << QStringLiteral("Not writing the toolbar cache, a folder has");
}

void TestHostileFiles::foldersAtBackupAndCacheNamesAreLeftAlone()
{
    QFETCH(QString, folderName);
    QFETCH(QString, warning);
    const QString dir = folder(QStringLiteral("folders") + folderName);
    const QString path = dir + QStringLiteral("/bookmarks.xml");
    QVERIFY(VelTest::writeFile(path, withToolbar));
    const QString blocked = path + folderName;
    QVERIFY(QDir().mkpath(blocked));
    QVERIFY(VelTest::writeFile(blocked + QStringLiteral("/inside"), "kept"));

    LogRecorder log;
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    manager->root().addBookmark(QStringLiteral("Newest"), QUrl(QStringLiteral("http://newest/")),
                                QString());
    QVERIFY(manager->save(true));
    QCOMPARE(log.count(warning), 1);
    QVERIFY(QFileInfo(blocked).isDir());
    QCOMPARE(VelTest::readFile(blocked + QStringLiteral("/inside")), QByteArray("kept"));
    QVERIFY(VelTest::readFile(path).contains("http://newest/"));
}

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
