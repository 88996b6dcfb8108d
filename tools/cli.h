// velbookmarks: the command line, the exit codes and what every command
// shares (the collection, addresses, saving).
#pragma once

#include <VelBookmarkGroup>
#include <VelBookmarkManager>

#include <QCommandLineParser>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace VelTool {

class LogCapture;

/// Exit status: 0 done, 1 the work failed, 2 the command line is wrong.
enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

/// How long a changing command waits for another one, by default.
constexpr int defaultLockWait = 10;

/// What a run of one command works with.
class Session
{
public:
    Session(const QCommandLineParser &parser, LogCapture &log);

    bool isSet(const QString &option) const { return m_parser.isSet(option); }
    QString value(const QString &option) const { return m_parser.value(option); }
    LogCapture &log() const { return m_log; }

    /// Reports a wrong command line; returns UsageError.
    int usage(const QString &problem) const;
    /// Reports "velbookmarks: MESSAGE"; returns Failure.
    int error(const QString &message) const;
    /// Reports "velbookmarks: FILE: PROBLEM"; returns Failure.
    int fail(const QString &file, const QString &problem) const;

    /// Sets the collection from --file or to the user's own.
    int chooseCollection();
    /// Reports what is done, unless --quiet.
    void report(const QString &line) const;
    QString collection() const { return m_collection; }
    VelBookmarkManager *manager() const { return m_manager; }

    /// Refuses a file that would not load as a collection.
    int checkBookmarkFile(const QString &path) const;
    /// Opens the manager of the collection, once checked. A command that
    /// changes it takes the collection's lock first and holds it until the
    /// session ends, so that its read, change and save are one step.
    int openCollection(bool mustExist, bool changes);
    /// The folder at @p address, which @p option gave.
    int resolveFolder(const QString &address, const QString &option, VelBookmarkGroup *folder);
    /// The node at @p address (a folder, bookmark or separator; "/" is the
    /// top level).
    int resolveNode(const QString &address, VelBookmark *node);
    /// Saves through the manager and turns a failure into an exit status.
    int saveCollection(const VelBookmarkGroup &changed);

private:
    int lockCollection();

    const QCommandLineParser &m_parser;
    LogCapture &m_log;
    QString m_collection;
    bool m_explicitFile = false;
    VelBookmarkManager *m_manager = nullptr;
    QString m_saveError;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<VelBookmarkManager> m_emptyCollection;
};

/// The path of the file @p path leads to, links resolved (for a file still
/// to be made, its folder's).
QString canonicalPath(const QString &path);

/// Whether two paths name one file (also through links, or the one that is
/// still to be made).
bool sameFile(const QString &first, const QString &second);

/// An option that only some commands take.
struct CommandOption
{
    QString name;
    QString valueName; ///< Empty for a switch.
    QString description;
};

/// One row per command: the parser checks the arguments and options against
/// it, the help is written from it, and the handler does the work.
struct Command
{
    QString name;
    int minArguments;
    int maxArguments;
    QStringList options; ///< Names from commandOptions() that apply.
    QString synopsis;
    QString help; ///< One or more lines, without indentation.
    int (*handler)(Session &session, const QStringList &arguments);
};

const QVector<Command> &commands();
const QVector<CommandOption> &commandOptions();
/// Text after the command list in --help.
QString helpEpilogue();

/// Parses @p arguments and runs the command they name.
int run(const QStringList &arguments);

} // namespace VelTool
