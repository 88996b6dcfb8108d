// velbookmarks: what the tool writes, to the terminal and to programs, and
// what it makes of the library's log.
#pragma once

#include <VelBookmarkGroup>
#include <VelBookmarkGroupTraverser>

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QtGlobal>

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

/// Prints one line per node, indented by depth: address, kind, title, URL.
class TreePrinter : public VelBookmarkGroupTraverser
{
public:
    explicit TreePrinter(QTextStream &out);

    void visit(const VelBookmark &bookmark) override;
    void visitEnter(const VelBookmarkGroup &group) override;
    void visitLeave(const VelBookmarkGroup &) override { --m_depth; }

private:
    void print(const VelBookmark &node, const QString &kind, const QString &url = QString());

    QTextStream &m_out;
    int m_depth = 0;
};

/**
 * Watches the library's log for as long as it lives.
 *
 * The library reports failed writes of its exporters only in its log, at
 * critical level; the tool counts them to turn them into an exit status.
 * Every message still reaches stderr through the handler that was installed
 * before. Captures nest: the innermost one sees the messages.
 */
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    /// Forgets the critical messages seen so far.
    void clearCriticals() { m_criticals.clear(); }
    /// The library's critical messages since construction or the last clear.
    const QStringList &criticals() const { return m_criticals; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler m_previous = nullptr;
    LogCapture *m_outer = nullptr;
    QStringList m_criticals;
};

} // namespace VelTool
