/*
 * Formats bookmark nodes as text lines or JSON, draws a progress line on stderr and routes Qt's
 * log there too. The walk hands each node with its address and depth to a callback, and the
 * formatters turn those into one escaped line or one JSON object. Log messages that pass the
 * verbosity check go through printLine(), which first wipes the progress line, so the two never
 * share a row. The active progress and the active capture are file-level pointers, because
 * printLine() and Qt's handler are plain functions with no object to ask.
 */
#include "output.h"

#include <VelBookmark>

#include <QDateTime>
#include <QDomElement>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QVector>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace VelTool {

// The extern declaration in the header gives this external linkage; a const at namespace scope is
// otherwise local to its own file.
const char toolName[] = "velbookmarks";

QTextStream &standardOutput()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &standardError()
{
    static QTextStream stream(stderr);
    return stream;
}

void printLine(QTextStream &stream, const QString &line)
{
    // Comparing addresses works because standardError() returns the same static stream on every
    // call. Other streams leave the progress line alone.
    if (&stream == &standardError())
        Progress::clearForMessage();
    stream << line << '\n';
    stream.flush();
}

QString counted(int n, const char *singular, const char *plural)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? singular : plural));
}

QString countedKinds(int bookmarks, int folders, int separators)
{
    return QStringLiteral("%1, %2, %3")
        .arg(counted(bookmarks, "bookmark", "bookmarks"), counted(folders, "folder", "folders"),
             counted(separators, "separator", "separators"));
}

// Whatever is not a separator counts as a bookmark here; folders are counted on entry, in
// visitEnter().
void NodeCounter::visit(const VelBookmark &bookmark)
{
    if (bookmark.isSeparator())
        ++separators;
    else
        ++bookmarks;
}

void walk(const VelBookmarkGroup &folder, const QString &folderAddress,
          const std::function<void(const VelBookmark &, const QString &, int)> &visit)
{
    struct Level
    {
        VelBookmarkGroup group;
        VelBookmark node;
        QString address;
        int position;
    };
    // Iterative: collections may nest as deep as the library allows.
    QVector<Level> stack;
    // Each level holds the next node to visit and its position, so the stack alone records where
    // to resume after a subfolder.
    stack.append({ folder, folder.first(), folderAddress, 0 });
    // Walking from "/2" starts with one slash, so its child "/2/0" gets depth 1, the same as in a
    // walk from the root with an empty address.
    const int baseDepth = folderAddress.count(QLatin1Char('/'));
    while (!stack.isEmpty()) {
        Level &level = stack.last();
        if (level.node.isNull()) {
            stack.removeLast();
            continue;
        }
        // Node and address are copies: the append below may reallocate the stack, which would
        // leave the reference to the level dangling.
        const VelBookmark node = level.node;
        const QString address = level.address + QLatin1Char('/') + QString::number(level.position);
        // The level moves on to the next sibling before the callback and the descent, so it is
        // ready when the subfolder's level is popped.
        level.node = level.group.next(node);
        ++level.position;
        visit(node, address, baseDepth + stack.size() - 1);
        // Pushed after the visit, so a folder comes before its children and they come before its
        // next sibling.
        if (node.isGroup()) {
            const VelBookmarkGroup group = node.toGroup();
            stack.append({ group, group.first(), address, 0 });
        }
    }
}

QString kindOf(const VelBookmark &node)
{
    if (node.isGroup())
        return QStringLiteral("folder");
    if (node.isSeparator())
        return QStringLiteral("separator");
    return QStringLiteral("bookmark");
}

QString storedUrl(const VelBookmark &node)
{
    // Reads the attribute directly, without a trip through QUrl that could normalise the text. A
    // node without it gives an empty string.
    return node.internalElement().attribute(QStringLiteral("href"));
}

namespace {

QString escaped(const QString &text, bool quotes)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Escaping the backslash as well keeps a title holding a typed \n distinct from one
        // holding a real line break. URLs are not quoted, so both characters stay as they are
        // there.
        if (quotes && (c == QLatin1Char('"') || c == QLatin1Char('\\'))) {
            result += QLatin1Char('\\');
            result += c;
        } else if (u == '\n') {
            result += QLatin1String("\\n");
        } else if (u == '\t') {
            result += QLatin1String("\\t");
        } else if (u == '\r') {
            result += QLatin1String("\\r");
        } else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029) {
            result += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        } else {
            result += c;
        }
    }
    return result;
}

QJsonValue timeValue(const VelBookmark &node, const QString &key)
{
    bool ok = false;
    const qint64 seconds = node.metaDataItem(key).toLongLong(&ok);
    // A missing or non-numeric time becomes JSON null, while a stored 0 is a valid time and gives
    // 1970-01-01T00:00:00Z.
    if (!ok)
        return QJsonValue::Null;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
}

} // namespace

QString quoted(const QString &text)
{
    return QLatin1Char('"') + escaped(text, true) + QLatin1Char('"');
}

QString escapedUrl(const QString &url)
{
    return escaped(url, false);
}

QString nodeLine(const VelBookmark &node, const QString &address, int indent)
{
    QString line
        = QString(indent * 2, QLatin1Char(' ')) + address + QLatin1Char(' ') + kindOf(node);
    if (!node.isSeparator())
        line += QLatin1Char(' ') + quoted(node.fullText());
    if (!node.isGroup() && !node.isSeparator())
        line += QLatin1Char(' ') + escapedUrl(storedUrl(node));
    return line;
}

QJsonObject nodeJson(const VelBookmark &node, const QString &address, int depth)
{
    const bool isBookmark = !node.isGroup() && !node.isSeparator();
    QJsonObject object;
    object.insert(QStringLiteral("address"), address);
    object.insert(QStringLiteral("kind"), kindOf(node));
    object.insert(QStringLiteral("title"),
                  node.isSeparator() ? QJsonValue(QJsonValue::Null) : node.fullText());
    object.insert(QStringLiteral("url"),
                  isBookmark ? QJsonValue(storedUrl(node)) : QJsonValue(QJsonValue::Null));
    const QString description = node.isSeparator() ? QString() : node.description();
    object.insert(QStringLiteral("description"),
                  description.isEmpty() ? QJsonValue(QJsonValue::Null) : description);
    object.insert(QStringLiteral("added"),
                  isBookmark ? timeValue(node, QStringLiteral("time_added")) : QJsonValue::Null);
    object.insert(QStringLiteral("visited"),
                  isBookmark ? timeValue(node, QStringLiteral("time_visited")) : QJsonValue::Null);
    object.insert(QStringLiteral("depth"), depth);
    return object;
}

void printJson(QTextStream &out, const QJsonArray &nodes)
{
    // JSON is UTF-8 whatever the locale's codec, which the stream would use.
    out.flush();
    const QByteArray json = QJsonDocument(nodes).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    std::fflush(stdout);
}

namespace {
std::atomic<Progress *> s_activeProgress { nullptr };
} // namespace

Progress::Progress(const QString &what, bool enabled)
    : m_what(QStringLiteral("%1: %2: ").arg(QLatin1String(toolName), what).toLocal8Bit())
    , m_phaseStart(std::chrono::steady_clock::now())
{
    // Without a terminal no thread starts and the object is never registered; the destructor
    // recognises this by the thread not being joinable.
    if (enabled && onTerminal()) {
        m_thread = std::thread([this] { run(); });
        s_activeProgress = this;
    }
}

Progress::~Progress()
{
    if (!m_thread.joinable())
        return;
    Progress *self = this;
    // Unregisters only if this object is still the registered one, so a progress created later
    // keeps its place.
    s_activeProgress.compare_exchange_strong(self, nullptr);
    {
        // Setting the flag under the mutex means run() cannot miss the wake-up between testing the
        // flag and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
    }
    m_stop.notify_all();
    // Joining before the clear ensures that run() cannot draw the line again afterwards.
    m_thread.join();
    clearLocked();
}

void Progress::clearLocked()
{
    if (m_shown) {
        // Returns to the first column and erases to the end of the row; skipped when nothing is
        // drawn, so short work writes no control codes.
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        m_shown = false;
    }
}

void Progress::clearForMessage()
{
    if (Progress *progress = s_activeProgress.load()) {
        std::lock_guard<std::mutex> lock(progress->m_mutex);
        progress->clearLocked();
    }
}

void Progress::setPhase(const QString &phase, bool countsItems)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_phase = phase.toLocal8Bit();
    m_countsItems = countsItems;
    // Start time and count are reset together, so the rate covers this phase alone.
    m_phaseStart = std::chrono::steady_clock::now();
    m_done.store(0, std::memory_order_relaxed);
}

void Progress::run()
{
    using namespace std::chrono;
    const auto start = steady_clock::now();
    std::unique_lock<std::mutex> lock(m_mutex);
    // The wait releases the mutex and returns true once finished, so work done within a second
    // shows nothing. Afterwards the mutex is held except during waits, which is when setPhase()
    // and clearForMessage() get in.
    if (m_stop.wait_for(lock, seconds(1), [this] { return m_finished; }))
        return;
    do {
        const auto now = steady_clock::now();
        // Elapsed time runs from the start of the thread, not of the phase: 2345 ms gives 23
        // tenths, shown as "2.3 s".
        const long long tenths = duration_cast<milliseconds>(now - start).count() / 100;
        QByteArray line = "\r\033[K" + m_what + m_phase;
        if (m_countsItems) {
            const qint64 done = m_done.load(std::memory_order_relaxed);
            // At least 1 ms, so a phase that has just begun does not divide by zero. 500 items in
            // 2000 ms show as 250/s.
            const qint64 ms
                = qMax<qint64>(1, duration_cast<milliseconds>(now - m_phaseStart).count());
            line += ": " + QByteArray::number(done) + " items, "
                + QByteArray::number(done * 1000 / ms) + "/s";
        }
        line += " (" + QByteArray::number(tenths / 10) + '.' + QByteArray::number(tenths % 10)
            + " s)";
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
        m_shown = true;
    } while (!m_stop.wait_for(lock, milliseconds(200), [this] { return m_finished; }));
}

bool Progress::onTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr));
#else
    return isatty(STDERR_FILENO);
#endif
}

namespace {
// Qt's handler is a plain function; it finds the capture that is listening
// here.
LogCapture *s_activeCapture = nullptr;
} // namespace

LogCapture::LogCapture()
    : m_outer(s_activeCapture)
{
    // Set before the handler is installed, so the first message already finds this capture.
    // Captures must be destroyed in reverse order of creation, since each restores the handler and
    // pointer it found.
    s_activeCapture = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    s_activeCapture = m_outer;
}

void LogCapture::setVerbosity(Verbosity verbosity)
{
    // Lowering the verbosity later does not withdraw the rule; handle() then drops the debug
    // messages itself.
    m_verbosity = verbosity;
    // The library's debug messages are off unless a rule switches them on.
    if (verbosity == Verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("vel.bookmarks.debug=true"));
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogCapture *capture = s_activeCapture;
    const bool fromLibrary = context.category && qstrcmp(context.category, "vel.bookmarks") == 0;
    // Recorded before verbosity is considered, and only for the library's own category, so Qt's
    // criticals are printed but not collected.
    if (capture && type == QtCriticalMsg && fromLibrary)
        capture->m_criticals.append(message);

    const Verbosity verbosity = capture ? capture->m_verbosity : Normal;
    const char *level = nullptr;
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg:
        if (verbosity == Verbose)
            level = type == QtDebugMsg ? "debug" : "info";
        break;
    case QtWarningMsg:
        if (verbosity != Quiet)
            level = "warning";
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        // Errors are printed at every verbosity, Quiet included.
        level = "error";
        break;
    }
    if (level) {
        QString line
            = QStringLiteral("%1: %2: ").arg(QLatin1String(toolName), QLatin1String(level));
        // Only the messages of Qt itself need saying where they come from.
        if (context.category && !fromLibrary && qstrcmp(context.category, "default") != 0)
            line += QLatin1String(context.category) + QLatin1String(": ");
        line += message;
        printLine(standardError(), line);
    }
    // printLine() has flushed by now, so the message is out before the process ends.
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace VelTool
