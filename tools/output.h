// velbookmarks: what the tool writes, to the terminal and to programs, and
// what it makes of the library's log.
#pragma once

#include <VelBookmarkGroup>
#include <VelBookmarkGroupTraverser>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace VelTool {

extern const char toolName[];

QTextStream &standardOutput();
QTextStream &standardError();
void printLine(QTextStream &stream, const QString &line);

/// "1 node", "3 nodes".
QString counted(int n, const char *singular, const char *plural);
/// "2 bookmarks, 1 folder, 0 separators".
QString countedKinds(int bookmarks, int folders, int separators);

/// Counts the nodes below a folder, by kind.
class NodeCounter : public VelBookmarkGroupTraverser
{
public:
    explicit NodeCounter(const VelBookmarkGroup &group) { traverse(group); }

    void visit(const VelBookmark &bookmark) override;
    void visitEnter(const VelBookmarkGroup &) override { ++folders; }

    int total() const { return bookmarks + folders + separators; }

    int bookmarks = 0;
    int folders = 0;
    int separators = 0;
};

/**
 * Calls @p visit for every node below @p folder in document order, with the
 * node's address and depth (0 on the top level).
 *
 * Addresses are counted while walking, the same strings as
 * VelBookmark::address() gives, which would walk back over every earlier
 * sibling for every node of a wide folder.
 */
void walk(
    const VelBookmarkGroup &folder, const QString &folderAddress,
    const std::function<void(const VelBookmark &node, const QString &address, int depth)> &visit);

/// "folder", "bookmark" or "separator".
QString kindOf(const VelBookmark &node);
/// The URL text as stored, which is what "visit" and "dedupe" compare.
QString storedUrl(const VelBookmark &node);
/// A title between double quotes, with quotes, backslashes and control
/// characters escaped, so that one node is always one line.
QString quoted(const QString &text);
/// A URL with control characters escaped (it is the last field of a line).
QString escapedUrl(const QString &url);

/// One line of the listing: "ADDRESS KIND "TITLE" URL", indented by depth.
QString nodeLine(const VelBookmark &node, const QString &address, int indent);
/// The node as a JSON object: address, kind, title, url, description,
/// added, visited, depth.
QJsonObject nodeJson(const VelBookmark &node, const QString &address, int depth);
/// Writes @p nodes as one JSON array.
void printJson(QTextStream &out, const QJsonArray &nodes);

/**
 * A progress line on stderr for long work: shown only on a terminal, once the
 * work has run for about a second, updated a few times a second from a
 * thread of its own (so that a long call that reports nothing, a load, a
 * save or an exporter's write, still shows), and cleared when done.
 */
class Progress
{
public:
    Progress(const QString &what, bool enabled);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    /// What is being done now ("reading the collection", "saving"); the
    /// count of items starts again.
    void setPhase(const QString &phase, bool countsItems = false);
    /// Counts @p items more done in this phase.
    void step(int items = 1) { m_done.fetch_add(items, std::memory_order_relaxed); }

    /// Whether stderr is a terminal.
    static bool onTerminal();
    /// Clears the line of the progress shown now, if any, so that a message
    /// on stderr starts a line of its own; the next update shows it again.
    static void clearForMessage();

private:
    void run();
    void clearLocked();

    QByteArray m_what;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_finished = false;
    bool m_shown = false;
    QByteArray m_phase;
    bool m_countsItems = false;
    std::chrono::steady_clock::time_point m_phaseStart;
    std::atomic<qint64> m_done { 0 };
    std::thread m_thread;
};

/**
 * Takes over Qt's log for as long as it lives.
 *
 * The library reports failed writes of its exporters only in its log, at
 * critical level; the tool keeps them to turn them into an exit status.
 * Messages reach stderr in the tool's own form ("velbookmarks: warning:
 * ..."): warnings and above by default, debug and info messages only when
 * verbose, errors only when quiet. Captures nest: the innermost one sees the
 * messages, and the one before it is back when it goes.
 */
class LogCapture
{
public:
    enum Verbosity { Quiet, Normal, Verbose };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    void setVerbosity(Verbosity verbosity);
    Verbosity verbosity() const { return m_verbosity; }

    /// Forgets the critical messages seen so far.
    void clearCriticals() { m_criticals.clear(); }
    /// The library's critical messages since construction or the last clear.
    const QStringList &criticals() const { return m_criticals; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler m_previous = nullptr;
    LogCapture *m_outer = nullptr;
    Verbosity m_verbosity = Normal;
    QStringList m_criticals;
};

} // namespace VelTool
