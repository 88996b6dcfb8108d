#include "cli.h"

#include "output.h"

#include <VelBookmark>
#include <VelBookmarkManager>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QXmlStreamReader>

namespace VelTool {

Session::Session(const QCommandLineParser &parser, LogCapture &log)
    : m_parser(parser)
    , m_log(log)
{
}

int Session::usage(const QString &problem) const
{
    printLine(standardError(), QStringLiteral("%1: %2").arg(QLatin1String(toolName), problem));
    printLine(standardError(),
              QStringLiteral("Try '%1 --help' for more information.").arg(QLatin1String(toolName)));
    return UsageError;
}

int Session::error(const QString &message) const
{
    printLine(standardError(), QStringLiteral("%1: %2").arg(QLatin1String(toolName), message));
    return Failure;
}

int Session::fail(const QString &file, const QString &problem) const
{
    printLine(standardError(),
              QStringLiteral("%1: %2: %3").arg(QLatin1String(toolName), file, problem));
    return Failure;
}

int Session::chooseCollection()
{
    m_explicitFile = m_parser.isSet(QStringLiteral("file"));
    if (m_explicitFile) {
        m_collection = m_parser.value(QStringLiteral("file"));
        if (m_collection.isEmpty())
            return usage(QStringLiteral("--file needs a path"));
        return Success;
    }
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataDir.isEmpty())
        m_collection = dataDir + QLatin1String("/tavrin/bookmarks.xml");
    return Success;
}

// The manager reads whatever it is given and stands in a default document
// for a file it cannot open or parse; the next save would then replace the
// user's file with that. So every file is checked here first.
int Session::checkBookmarkFile(const QString &path) const
{
    const QFileInfo info(path);
    if (info.isDir())
        return fail(path, QStringLiteral("cannot read: Is a directory"));
    // Opening a named pipe waits for a writer, and a device never ends.
    if (info.exists() && !info.isFile())
        return fail(path, QStringLiteral("cannot read: not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path, QStringLiteral("cannot read: %1").arg(file.errorString()));
    // An empty file is an empty collection, the same as a missing one.
    if (file.size() == 0)
        return Success;
    // The library's own rules (depth, entities, well-formedness): a file it
    // would not read must not be treated as an empty collection here either.
    QString reason;
    if (!VelBookmarkManager::canReadFile(path, &reason))
        return fail(path, QStringLiteral("not a bookmark file: %1").arg(reason));
    QXmlStreamReader reader(&file);
    reader.setNamespaceProcessing(false);
    QString rootTag;
    while (!reader.atEnd() && rootTag.isNull()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            rootTag = reader.name().toString();
    }
    if (rootTag != QLatin1String("xbel")) {
        return fail(path,
                    QStringLiteral("not a bookmark file: the document element is <%1>, "
                                   "not <xbel>")
                        .arg(rootTag));
    }
    return Success;
}

int Session::openCollection(bool mustExist, bool changes)
{
    if (m_collection.isEmpty())
        return fail(QStringLiteral("(the user's collection)"),
                    QStringLiteral("no writable data location"));
    if (changes) {
        if (const int status = lockCollection())
            return status;
    }
    // Read only now: another process may have saved while this one waited.
    if (QFileInfo::exists(m_collection)) {
        if (const int status = checkBookmarkFile(m_collection))
            return status;
        // An empty file is a collection not started yet; the library would
        // read it as a broken one and keep a copy of it aside at the save.
        if (changes && QFileInfo(m_collection).size() == 0 && !QFile::remove(m_collection))
            return fail(m_collection, QStringLiteral("cannot save: cannot replace the empty file"));
    } else if (mustExist) {
        return fail(m_collection, QStringLiteral("cannot read: No such file or directory"));
    }

    // Nothing to read in an empty file: an empty tree stands in for it, as
    // the library would without warning of a broken file.
    if (!changes && QFileInfo::exists(m_collection) && QFileInfo(m_collection).size() == 0) {
        m_emptyCollection.reset(VelBookmarkManager::createTempManager());
        m_manager = m_emptyCollection.get();
        return Success;
    }
    // A null name: a collection named by --file keeps whatever name it has.
    m_manager = m_explicitFile ? VelBookmarkManager::managerForFile(m_collection, QString())
                               : VelBookmarkManager::userBookmarksManager();
    m_manager->setAutoErrorHandlingEnabled(false, nullptr);
    // Connected before the first access to the tree: loading may already
    // save (to record the collection's name), and only the first failure of
    // the process is signalled.
    QObject::connect(m_manager, &VelBookmarkManager::error,
                     [this](const QString &message) { m_saveError = message; });
    return Success;
}

namespace {
// Milliseconds after which a lock file without a readable holder is stale.
constexpr qint64 unnamedLockAge = 30 * 1000;
} // namespace

// Saves are atomic, so readers never need the lock; writers do, or two of
// them read the same file and the second save drops the first one's change.
int Session::lockCollection()
{
    const QFileInfo info(m_collection);
    if (info.isDir())
        return fail(m_collection, QStringLiteral("cannot read: Is a directory"));
    // The manager would make the folder at its first save anyway; the lock
    // needs it before that.
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return fail(m_collection,
                    QStringLiteral("cannot save: cannot create the folder %1").arg(folder));

    // Beside the file the name leads to: writers that reach one collection
    // through a link and by its own name must still wait for each other.
    const QString lockPath = canonicalPath(m_collection) + QLatin1String(".lock");
    m_lock.reset(new QLockFile(lockPath));
    // Stale only when its process is gone: a live holder may be slow
    // (a large import), and is waited for instead.
    m_lock->setStaleLockTime(0);
    bool waitOk = true;
    const int waitSeconds = m_parser.isSet(QStringLiteral("wait"))
        ? m_parser.value(QStringLiteral("wait")).toInt(&waitOk)
        : defaultLockWait;
    if (!waitOk || waitSeconds < 0)
        return usage(QStringLiteral("--wait needs a number of seconds"));
    // Polled in short steps rather than with tryLock(timeout), whose waits
    // double up to seconds: twenty adds at once would queue for minutes.
    QElapsedTimer waited;
    waited.start();
    bool takeOverFailed = false;
    for (int step = 0;; ++step) {
        if (m_lock->tryLock(0)) {
            qDebug().noquote() << "holding the lock" << lockPath;
            return Success;
        }
        if (m_lock->error() != QLockFile::LockFailedError)
            break;
        // A lock file that names no process (cut short by a full disk, or
        // not ours at all) would block every change for ever; once it is
        // older than any holder takes to write it, it is taken over too.
        // One that cannot be removed (a folder has its name, another user's
        // file in a shared folder) is waited for like a held lock.
        qint64 pid = 0;
        QString host;
        QString app;
        if (!takeOverFailed && !m_lock->getLockInfo(&pid, &host, &app)
            && QFileInfo(lockPath).lastModified().msecsTo(QDateTime::currentDateTime())
                > unnamedLockAge) {
            qWarning().noquote() << "taking over the lock file" << lockPath
                                 << "which names no holder";
            if (m_lock->removeStaleLockFile())
                continue;
            takeOverFailed = true;
        }
        if (waited.elapsed() >= qint64(waitSeconds) * 1000)
            break;
        QThread::msleep(10 + (QCoreApplication::applicationPid() + step) % 20);
    }

    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    if (error == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString hostName;
        QString appName;
        QLockFile holder(lockPath);
        QString who = QStringLiteral("another process");
        if (holder.getLockInfo(&pid, &hostName, &appName))
            who = QStringLiteral("%1 (process %2 on %3)").arg(appName).arg(pid).arg(hostName);
        return fail(m_collection,
                    QStringLiteral("locked by %1; gave up after %2 (see --wait)")
                        .arg(who, counted(waitSeconds, "second", "seconds")));
    }
    QFile probe(lockPath + QLatin1String(".probe"));
    const QString reason = probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        ? QStringLiteral("unknown error")
        : probe.errorString();
    if (probe.isOpen()) {
        probe.close();
        probe.remove();
    }
    return fail(
        m_collection,
        QStringLiteral("cannot save: cannot create the lock file %1: %2").arg(lockPath, reason));
}

int Session::resolveFolder(const QString &address, const QString &option, VelBookmarkGroup *folder)
{
    // findByAddress() reads anything that is not a number as 0; a typing
    // error must not quietly name the first folder.
    static const QRegularExpression syntax(QStringLiteral("^(/[0-9]+)*/?$"));
    if (!syntax.match(address).hasMatch()) {
        return usage(QStringLiteral("invalid address '%1' for %2 (expected for example /0/3, "
                                    "or / for the top level)")
                         .arg(address, option));
    }
    const QStringList parts = address.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        part.toUInt(&ok);
        if (!ok)
            return fail(m_collection, QStringLiteral("no folder at address %1").arg(address));
    }
    if (parts.isEmpty()) {
        *folder = m_manager->root();
        return Success;
    }
    const VelBookmark node = m_manager->findByAddress(address);
    if (node.isNull())
        return fail(m_collection, QStringLiteral("no folder at address %1").arg(address));
    if (!node.isGroup()) {
        return fail(m_collection,
                    QStringLiteral("%1 is a %2, not a folder")
                        .arg(address,
                             node.isSeparator() ? QStringLiteral("separator")
                                                : QStringLiteral("bookmark")));
    }
    *folder = node.toGroup();
    return Success;
}

int Session::resolveNode(const QString &address, VelBookmark *node)
{
    static const QRegularExpression syntax(QStringLiteral("^(/[0-9]+)*/?$"));
    if (!syntax.match(address).hasMatch()) {
        return usage(QStringLiteral("invalid address '%1' (expected for example /0/3, "
                                    "or / for the top level)")
                         .arg(address));
    }
    const QStringList parts = address.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        *node = m_manager->root();
        return Success;
    }
    for (const QString &part : parts) {
        bool ok = false;
        part.toUInt(&ok);
        if (!ok)
            return fail(m_collection, QStringLiteral("no node at address %1").arg(address));
    }
    *node = m_manager->findByAddress(address);
    if (node->isNull())
        return fail(m_collection, QStringLiteral("no node at address %1").arg(address));
    return Success;
}

int Session::saveCollection(const VelBookmarkGroup &changed)
{
    m_manager->emitChanged(changed);
    if (m_saveError.isEmpty()) {
        qDebug().noquote() << "saved" << m_collection;
        return Success;
    }
    // The manager's message is written for a message box; the file system's
    // own reason is what a terminal user needs. A save is a new file beside
    // the collection (its name 7 characters longer), renamed over it: making
    // such a file finds the reason. A named one, made here and removed: the
    // save's own unnamed file only fails when it is given its name.
    QFile probe(m_collection
                + QStringLiteral(".%1").arg(QCoreApplication::applicationPid() % 0x1000000, 6, 16,
                                            QLatin1Char('0')));
    // As much as the save wrote, so that a disk that fills up on the way
    // says so too; unbuffered, so that each write says what failed (a write
    // that stops short sets no error, the next one does).
    QString reason;
    const QByteArray text = m_manager->root().internalElement().ownerDocument().toByteArray(1);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        reason = probe.errorString();
    } else {
        for (qint64 done = 0; done < text.size();) {
            const qint64 written = probe.write(text.constData() + done, text.size() - done);
            if (written <= 0) {
                reason = probe.errorString();
                break;
            }
            done += written;
        }
    }
    if (probe.isOpen()) {
        probe.close();
        probe.remove();
    }
    if (reason.isEmpty())
        reason = QStringLiteral("the file could not be replaced");
    return fail(m_collection, QStringLiteral("cannot save: %1").arg(reason));
}

void Session::report(const QString &line) const
{
    if (m_log.verbosity() != LogCapture::Quiet)
        printLine(standardOutput(), line);
}

QString canonicalPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

bool sameFile(const QString &first, const QString &second)
{
    return canonicalPath(first) == canonicalPath(second);
}

namespace {

const Command *findCommand(const QString &name)
{
    for (const Command &command : commands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

QString helpText(const QCommandLineParser &parser)
{
    // The usage line names the tool, not the path it was started by.
    QString help = parser.helpText();
    const int nameStart = help.indexOf(QLatin1String(": ")) + 2;
    const int nameEnd = help.indexOf(QLatin1String(" [options]"));
    if (nameStart > 1 && nameEnd > nameStart)
        help.replace(nameStart, nameEnd - nameStart, QLatin1String(toolName));

    help += QLatin1String("\nCommands:\n");
    for (const Command &command : commands()) {
        help += QLatin1String("  ") + command.synopsis + QLatin1Char('\n');
        const QStringList lines = command.help.split(QLatin1Char('\n'));
        for (const QString &line : lines)
            help += QLatin1String("      ") + line + QLatin1Char('\n');
    }
    return help + QLatin1Char('\n') + helpEpilogue();
}

} // namespace

int run(const QStringList &arguments)
{
    LogCapture log;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lists, imports, exports and edits a bookmark collection."));
    const QCommandLineOption helpOption({ QStringLiteral("h"), QStringLiteral("help") },
                                        QStringLiteral("Show this help."));
    const QCommandLineOption versionOption(QStringLiteral("version"),
                                           QStringLiteral("Show the version."));
    const QCommandLineOption fileOption(
        { QStringLiteral("f"), QStringLiteral("file") },
        QStringLiteral("Work on the collection in PATH instead of the user's own."),
        QStringLiteral("PATH"));
    const QCommandLineOption quietOption(
        { QStringLiteral("q"), QStringLiteral("quiet") },
        QStringLiteral("Print no reports of what was done, and no warnings; errors and the "
                       "output of list, find and export - still come."));
    const QCommandLineOption verboseOption(
        { QStringLiteral("v"), QStringLiteral("verbose") },
        QStringLiteral("Also show debug and info messages (the library's and the tool's)."));
    const QCommandLineOption waitOption(
        QStringLiteral("wait"),
        QStringLiteral("How long a command that changes the collection waits for another one "
                       "to finish (default: %1).")
            .arg(defaultLockWait),
        QStringLiteral("SECONDS"));
    parser.addOptions(
        { helpOption, versionOption, fileOption, quietOption, verboseOption, waitOption });
    for (const CommandOption &option : commandOptions())
        parser.addOption(QCommandLineOption(option.name, option.description, option.valueName));

    QStringList names;
    for (const Command &command : commands())
        names << command.name;
    parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("%1 or %2.")
            .arg(names.mid(0, names.size() - 1).join(QLatin1String(", ")), names.constLast()),
        QStringLiteral("<command> [<arguments>...]"));

    Session session(parser, log);
    if (!parser.parse(arguments))
        return session.usage(parser.errorText());

    if (parser.isSet(quietOption) && parser.isSet(verboseOption))
        return session.usage(QStringLiteral("--quiet and --verbose exclude each other"));
    if (parser.isSet(quietOption))
        log.setVerbosity(LogCapture::Quiet);
    else if (parser.isSet(verboseOption))
        log.setVerbosity(LogCapture::Verbose);

    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(helpOption)
        || (positional.size() == 1 && positional.first() == QLatin1String("help"))) {
        standardOutput() << helpText(parser);
        standardOutput().flush();
        return Success;
    }
    if (parser.isSet(versionOption)) {
        printLine(standardOutput(),
                  QStringLiteral("%1 %2").arg(QLatin1String(toolName),
                                              QCoreApplication::applicationVersion()));
        return Success;
    }
    if (positional.isEmpty())
        return session.usage(QStringLiteral("no command given"));

    const QString name = positional.first();
    const QStringList args = positional.mid(1);
    const Command *command = findCommand(name);
    if (!command)
        return session.usage(QStringLiteral("unknown command '%1'").arg(name));
    if (args.size() < command->minArguments || args.size() > command->maxArguments)
        return session.usage(
            QStringLiteral("usage: %1 %2").arg(QLatin1String(toolName), command->synopsis));
    if (!command->handler) {
        standardOutput() << helpText(parser);
        standardOutput().flush();
        return Success;
    }
    for (const CommandOption &option : commandOptions()) {
        if (parser.isSet(option.name) && !command->options.contains(option.name))
            return session.usage(
                QStringLiteral("--%1 does not apply to %2").arg(option.name, name));
    }
    if (const int status = session.chooseCollection())
        return status;
    return command->handler(session, args);
}

} // namespace VelTool
