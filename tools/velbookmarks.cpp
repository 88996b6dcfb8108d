// velbookmarks: lists, imports, exports and edits a bookmark collection from
// the command line, on the library's public API only.
//
// Exit status: 0 on success, 1 when the work failed (a file that cannot be
// read or saved, an address that names no folder, an unknown format), 2 when
// the command line itself is wrong. Every failure is reported on stderr as
// "velbookmarks: <file>: <problem>".

#include <VelBookmark>
#include <VelBookmarkDomBuilder>
#include <VelBookmarkExporterBase>
#include <VelBookmarkGroup>
#include <VelBookmarkGroupTraverser>
#include <VelBookmarkImporterBase>
#include <VelBookmarkManager>
#include <VelIEBookmarkExporterImpl>
#include <VelNSBookmarkExporterImpl>
#include <VelOperaBookmarkExporterImpl>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>
#include <QUrl>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Success is zero so that a step's result can be tested and handed on in one line: "if (const int
// status = ...) return status;" leaves the caller as soon as a step reports 1 or 2.
enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

const char toolName[] = "velbookmarks";

// One stream object serves the whole process, so everything written through it shares one buffer
// and keeps its order. A caller that writes to it directly, as list() does, has to flush it
// itself; printLine() flushes for its callers.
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
    stream << line << '\n';
    stream.flush();
}

// The library reports failed writes of its exporters only in its log, at
// critical level; the tool watches for them to turn them into an exit status.
// Every message still reaches stderr through the previous handler.
QtMessageHandler s_previousHandler = nullptr;
// Grows with each critical message of the library. exportFile() clears it just before the write
// and tests it just after, so what it holds then belongs to that write.
QStringList s_libraryCriticals;

// Records a message only if it is both critical and of the category "vel.bookmarks"; a warning of
// the library, or a critical message of another category, does not change the exit status.
// Recording comes before forwarding, and both happen for the same message.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg && context.category
        && qstrcmp(context.category, "vel.bookmarks") == 0)
        s_libraryCriticals.append(message);
    if (s_previousHandler) {
        s_previousHandler(type, context, message);
    } else {
        // Formats with the pattern that main() sets, so the fallback output carries the same
        // category prefix.
        const QString line = qFormatLogMessage(type, context, message);
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    }
    if (type == QtFatalMsg)
        std::abort();
}

/// Counts the nodes below a folder, by kind.
class NodeCounter : public VelBookmarkGroupTraverser
{
public:
    // The walk runs inside the constructor, so the counts are complete once the object exists and
    // do not follow later changes to the folder. The three counters are zero by then, because
    // member initializers run before the constructor's body. Comparing two counters, one made
    // before a change and one after, gives the difference.
    explicit NodeCounter(const VelBookmarkGroup &group) { traverse(group); }

    void visit(const VelBookmark &bookmark) override
    {
        if (bookmark.isSeparator())
            ++separators;
        else
            ++bookmarks;
    }
    void visitEnter(const VelBookmarkGroup &) override { ++folders; }

    int total() const { return bookmarks + folders + separators; }

    int bookmarks = 0;
    int folders = 0;
    int separators = 0;
};

/// Counts the bookmarks whose "href" text is exactly a given URL text.
class HrefCounter : public VelBookmarkGroupTraverser
{
public:
    // m_href is set in the initializer list because the walk in the body already compares against
    // it.
    HrefCounter(const VelBookmarkGroup &group, const QString &href)
        : m_href(href)
    {
        traverse(group);
    }

    void visit(const VelBookmark &bookmark) override
    {
        if (!bookmark.isSeparator()
            && bookmark.internalElement().attribute(QStringLiteral("href")) == m_href)
            ++count;
    }

    int count = 0;

private:
    const QString m_href;
};

/// Prints one line per node, indented by depth: address, kind, title, URL.
class TreePrinter : public VelBookmarkGroupTraverser
{
public:
    // Unlike the two counters, this class does not start the walk itself; the caller calls
    // traverse(). The stream is held by reference and must outlive the printer.
    explicit TreePrinter(QTextStream &out)
        : m_out(out)
    {
    }

    void visit(const VelBookmark &bookmark) override
    {
        if (bookmark.isSeparator()) {
            print(bookmark, QStringLiteral("separator"));
        } else {
            // The stored text, not a re-encoded form: it is what "visit"
            // compares against.
            print(bookmark, QStringLiteral("bookmark"),
                  bookmark.internalElement().attribute(QStringLiteral("href")));
        }
    }
    // The folder's own line is printed before the depth grows, so it stands level with its
    // siblings while its children move two spaces to the right. visitLeave() takes the step back,
    // so the two must stay paired.
    void visitEnter(const VelBookmarkGroup &group) override
    {
        print(group, QStringLiteral("folder"));
        ++m_depth;
    }
    void visitLeave(const VelBookmarkGroup &) override { --m_depth; }

private:
    void print(const VelBookmark &node, const QString &kind, const QString &url = QString())
    {
        m_out << QString(m_depth * 2, QLatin1Char(' ')) << node.address() << ' ' << kind;
        if (!node.isSeparator())
            m_out << " \"" << node.fullText() << '"';
        // A null text means that the caller passed no URL, as for folders and separators. An empty
        // text that is not null would still print the space.
        if (!url.isNull())
            m_out << ' ' << url;
        m_out << '\n';
    }

    QTextStream &m_out;
    int m_depth = 0;
};

// Only exactly 1 takes the singular: 0 gives "0 bookmarks", 1 gives "1 bookmark". The number is
// filled in first, and as digits cannot contain a place marker, the second arg() finds only its
// own.
QString counted(int n, const char *singular, const char *plural)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? singular : plural));
}

// For 3, 1 and 0 the result is "3 bookmarks, 1 folder, 0 separators"; kinds with a count of zero
// are still named.
QString countedKinds(int bookmarks, int folders, int separators)
{
    return QStringLiteral("%1, %2, %3")
        .arg(counted(bookmarks, "bookmark", "bookmarks"), counted(folders, "folder", "folders"),
             counted(separators, "separator", "separators"));
}

// Feeds the error text of importFile() and nothing else. Whether a name is accepted is decided by
// VelBookmarkImporterBase::factory(), so this list has to be kept in step with it by hand.
const QStringList &importFormats()
{
    static const QStringList formats { QStringLiteral("netscape"), QStringLiteral("mozilla"),
                                       QStringLiteral("xbel"), QStringLiteral("ie"),
                                       QStringLiteral("opera") };
    return formats;
}

// This list decides what exportFile() accepts. A name added here also needs a branch there,
// because whatever is neither "ie" nor "opera" goes to the Netscape writer.
const QStringList &exportFormats()
{
    static const QStringList formats { QStringLiteral("netscape"), QStringLiteral("mozilla"),
                                       QStringLiteral("opera"), QStringLiteral("ie") };
    return formats;
}

QString commandsHelp()
{
    return QStringLiteral(
        "Commands:\n"
        "  list                               Print the tree: address, kind, title and URL\n"
        "                                     of every node, indented by depth.\n"
        "  import FORMAT SOURCE [--into ADDR] Read a foreign bookmark file (for \"ie\", a\n"
        "                                     favourites folder) into the folder at ADDR.\n"
        "                                     FORMAT: netscape, mozilla, xbel, ie, opera.\n"
        "  export FORMAT TARGET [--from ADDR] Write the children of the folder at ADDR.\n"
        "                                     FORMAT: netscape, mozilla, opera, ie.\n"
        "  add URL [TITLE] [--into ADDR]      Add a bookmark at the end of the folder at ADDR.\n"
        "  visit URL                          Record a visit on every bookmark of URL.\n"
        "  help                               Show this help.\n"
        "\n"
        "The collection is the user's own ($XDG_DATA_HOME/tavrin/bookmarks.xml) unless\n"
        "--file names another. An address names a node by position, as \"list\" shows\n"
        "it: /0 is the first node of the top level, /0/2 the third node inside it, and\n"
        "/ (or an empty address) is the top level itself, the default.\n"
        "\n"
        "Exit status: 0 on success, 1 when the work failed, 2 for a wrong command line.\n");
}

// The argument limits count what follows the command's name, without options: "add" takes 1 to 2,
// the URL and perhaps a title. The synopsis is shown when the count is outside the limits.
struct Command
{
    QString name;
    int minArguments;
    int maxArguments;
    bool takesInto;
    bool takesFrom;
    QString synopsis;
};

// run() uses this table to check the name, the argument count and the options, but then dispatches
// by comparing names. A new command therefore needs an entry here and a branch at the end of
// run(), or it would end up in visit(). The entry for "help" is reached only when arguments follow
// it, and its limit of 0 then refuses them.
const QList<Command> &commands()
{
    static const QList<Command> list {
        { QStringLiteral("list"), 0, 0, false, false, QStringLiteral("list") },
        { QStringLiteral("import"), 2, 2, true, false,
          QStringLiteral("import FORMAT SOURCE [--into ADDRESS]") },
        { QStringLiteral("export"), 2, 2, false, true,
          QStringLiteral("export FORMAT TARGET [--from ADDRESS]") },
        { QStringLiteral("add"), 1, 2, true, false,
          QStringLiteral("add URL [TITLE] [--into ADDRESS]") },
        { QStringLiteral("visit"), 1, 1, false, false, QStringLiteral("visit URL") },
        { QStringLiteral("help"), 0, 0, false, false, QStringLiteral("help") },
    };
    return list;
}

// run() fills in the fields from the command line and then calls one command method. Each of these
// calls openCollection() before it uses m_manager, and the methods that change the tree end with
// saveCollection(). Methods that return int give an ExitCode and have already printed the problem
// when it is not Success.
class Tool
{
public:
    int run(const QStringList &arguments);

private:
    int usage(const QString &problem) const;
    int fail(const QString &file, const QString &problem) const;

    int checkBookmarkFile(const QString &path) const;
    int openCollection(bool mustExist);
    int resolveFolder(const QString &address, const QString &option, VelBookmarkGroup *folder);
    int saveCollection(const VelBookmarkGroup &changed);

    int list();
    int importFile(const QString &format, const QString &source);
    int exportFile(const QString &format, const QString &target);
    int add(const QString &urlText, const QString &title);
    int visit(const QString &url);

    QCommandLineParser m_parser;
    // Used for the check before opening and in messages. It stays empty when no --file is given
    // and the platform names no data location; openCollection() turns that into an error.
    QString m_collection;
    bool m_explicitFile = false;
    QString m_into;
    QString m_from;
    // Null until openCollection() has succeeded; resolveFolder() and saveCollection() use it
    // without a test. The tool does not delete it.
    VelBookmarkManager *m_manager = nullptr;
    // Set by the manager's error signal and not cleared anywhere, so a failure that happened while
    // loading is still reported by the next saveCollection().
    QString m_saveError;
};

// Returns the status as well as printing, so that a caller can write "return usage(...)". It is
// meant for a wrong command line; fail() is its counterpart for work that went wrong.
int Tool::usage(const QString &problem) const
{
    printLine(standardError(), QStringLiteral("%1: %2").arg(QLatin1String(toolName), problem));
    printLine(standardError(),
              QStringLiteral("Try '%1 --help' for more information.").arg(QLatin1String(toolName)));
    return UsageError;
}

int Tool::fail(const QString &file, const QString &problem) const
{
    printLine(standardError(),
              QStringLiteral("%1: %2: %3").arg(QLatin1String(toolName), file, problem));
    return Failure;
}

// The manager reads whatever it is given and stands in a default document
// for a file it cannot open or parse; the next save would then replace the
// user's file with that. So every file is checked here first.
int Tool::checkBookmarkFile(const QString &path) const
{
    const QFileInfo info(path);
    if (info.isDir())
        return fail(path, QStringLiteral("cannot read: Is a directory"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path, QStringLiteral("cannot read: %1").arg(file.errorString()));
    // An empty file is an empty collection, the same as a missing one.
    if (file.size() == 0)
        return Success;
    // A streaming read: it checks the whole file without building a tree,
    // so a file whose entities expand enormously costs time, not memory.
    QXmlStreamReader reader(&file);
    // With namespace processing on, the reader would treat an undeclared prefix as an error and
    // the file would be refused for it.
    reader.setNamespaceProcessing(false);
    QString rootTag;
    // Only the first start element sets rootTag; the loop goes on after it because a syntax error
    // may come anywhere later. atEnd() also turns true on an error, so the loop ends on a broken
    // file too.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && rootTag.isNull())
            rootTag = reader.name().toString();
    }
    // Tested before the root tag, because a file that breaks off early may have none; the message
    // then gives the position of the error instead of an empty tag name.
    if (reader.hasError()) {
        return fail(path,
                    QStringLiteral("not a bookmark file: %1 (line %2, column %3)")
                        .arg(reader.errorString())
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber()));
    }
    if (rootTag != QLatin1String("xbel")) {
        return fail(path,
                    QStringLiteral("not a bookmark file: the document element is <%1>, "
                                   "not <xbel>")
                        .arg(rootTag));
    }
    return Success;
}

// The commands list, export and visit need a collection that is already there and pass true.
// import and add pass false, since they may start a new one. An existing file is checked before
// the manager gets to see it.
int Tool::openCollection(bool mustExist)
{
    if (m_collection.isEmpty())
        return fail(QStringLiteral("(the user's collection)"),
                    QStringLiteral("no writable data location"));
    if (QFileInfo::exists(m_collection)) {
        if (const int status = checkBookmarkFile(m_collection))
            return status;
    } else if (mustExist) {
        return fail(m_collection, QStringLiteral("cannot read: No such file or directory"));
    }

    // A null name: a collection named by --file keeps whatever name it has.
    m_manager = m_explicitFile ? VelBookmarkManager::managerForFile(m_collection, QString())
                               : VelBookmarkManager::userBookmarksManager();
    // A command line tool has no window to show an error in, so errors are taken from the signal
    // connected below.
    m_manager->setAutoErrorHandlingEnabled(false, nullptr);
    // Connected before the first access to the tree: loading may already
    // save (to record the collection's name), and only the first failure of
    // the process is signalled.
    QObject::connect(m_manager, &VelBookmarkManager::error,
                     [this](const QString &message) { m_saveError = message; });
    return Success;
}

// An address of the wrong form is a usage error (2); a well-formed one that leads to no folder is
// a failure (1). So "0/3" gives 2 for its missing first slash, while "/99" gives 1 if there is no
// such node. The folder is written only on success.
int Tool::resolveFolder(const QString &address, const QString &option, VelBookmarkGroup *folder)
{
    // findByAddress() reads anything that is not a number as 0; a typing
    // error must not quietly name the first folder.
    static const QRegularExpression syntax(QStringLiteral("^(/[0-9]+)*/?$"));
    if (!syntax.match(address).hasMatch()) {
        return usage(QStringLiteral("invalid address '%1' for %2 (expected for example /0/3, "
                                    "or / for the top level)")
                         .arg(address, option));
    }
    // Empty parts are dropped, so "/0/2" and "/0/2/" both give "0" and "2", while "/" and an empty
    // address give no parts and mean the top level.
    const QStringList parts = address.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        // The pattern lets through any number of digits. "/4294967296" matches it but does not fit
        // an unsigned 32-bit number, so it is refused here rather than looked up.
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

// emitChanged() is called without a result to test, so a failed save is known only from
// m_saveError, which the signal handler has to fill before the next line reads it.
int Tool::saveCollection(const VelBookmarkGroup &changed)
{
    m_manager->emitChanged(changed);
    if (!m_saveError.isEmpty())
        return fail(m_collection, QStringLiteral("cannot save: %1").arg(m_saveError));
    return Success;
}

int Tool::list()
{
    if (const int status = openCollection(true))
        return status;
    QTextStream &out = standardOutput();
    TreePrinter printer(out);
    printer.traverse(m_manager->root());
    out.flush();
    return Success;
}

// The order keeps failures cheap: the format, then the source, then the collection and the folder
// are checked before a node is added. Saving comes last, after the whole source has been parsed.
int Tool::importFile(const QString &format, const QString &source)
{
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(format));
    if (!importer) {
        return fail(source,
                    QStringLiteral("unknown import format '%1' (known: %2)")
                        .arg(format, importFormats().join(QLatin1String(", "))));
    }

    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return fail(source, QStringLiteral("cannot read: No such file or directory"));
    if (format == QLatin1String("ie")) {
        if (!sourceInfo.isDir())
            return fail(source, QStringLiteral("not a directory (ie favourites are a folder)"));
        // Reading a folder's files takes both rights on Unix: read to list the names, execute to
        // reach the entries.
        if (!sourceInfo.isReadable() || !sourceInfo.isExecutable())
            return fail(source, QStringLiteral("cannot read: Permission denied"));
    } else if (format == QLatin1String("xbel")) {
        if (const int status = checkBookmarkFile(source))
            return status;
    } else {
        if (sourceInfo.isDir())
            return fail(source, QStringLiteral("cannot read: Is a directory"));
        // Opened only to learn whether it can be read, and closed again at the end of the block;
        // the importer is given the path, not this file.
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            return fail(source, QStringLiteral("cannot read: %1").arg(file.errorString()));
    }

    if (const int status = openCollection(false))
        return status;
    // Walking a tree while the builder appends to it would never end.
    if (format == QLatin1String("xbel")) {
        // Canonical paths resolve symbolic links and "..", so the collection is recognised under
        // another name too. They are empty for a missing file, but the source is known to exist,
        // so a collection not yet created cannot match it.
        const QString canonicalSource = sourceInfo.canonicalFilePath();
        if (canonicalSource == QFileInfo(m_collection).canonicalFilePath()
            || canonicalSource == QFileInfo(m_manager->path()).canonicalFilePath())
            return fail(source, QStringLiteral("is the collection itself"));
    }
    VelBookmarkGroup folder;
    if (const int status = resolveFolder(m_into, QStringLiteral("--into"), &folder))
        return status;

    // Has to be taken before parsing, as the report is the difference: 10 nodes before and 14
    // after give "Imported 4 nodes".
    const NodeCounter before(folder);
    {
        VelBookmarkDomBuilder builder(folder, m_manager);
        importer->setSourceFile(source);
        // The importer must be connected before parse() runs, because the builder adds nodes in
        // answer to what the importer signals.
        builder.connectImporter(importer.get());
        importer->parse();
    }
    importer.reset();
    const NodeCounter after(folder);

    if (const int status = saveCollection(folder))
        return status;
    printLine(
        standardOutput(),
        QStringLiteral("Imported %1 (%2) from %3")
            .arg(counted(after.total() - before.total(), "node", "nodes"),
                 countedKinds(after.bookmarks - before.bookmarks, after.folders - before.folders,
                              after.separators - before.separators),
                 source));
    return Success;
}

int Tool::exportFile(const QString &format, const QString &target)
{
    if (!exportFormats().contains(format)) {
        return fail(target,
                    QStringLiteral("unknown export format '%1' (known: %2)")
                        .arg(format, exportFormats().join(QLatin1String(", "))));
    }
    if (const int status = openCollection(true))
        return status;
    VelBookmarkGroup folder;
    if (const int status = resolveFolder(m_from, QStringLiteral("--from"), &folder))
        return status;

    const QFileInfo targetInfo(target);
    std::unique_ptr<VelBookmarkExporterBase> exporter;
    bool createdTarget = false;
    const QString netscapeBackup = target + QLatin1String(".beforevel");
    // Looked up before anything is written, because afterwards a backup of the user's could not be
    // told from one made by this export.
    const bool hadNetscapeBackup = QFileInfo::exists(netscapeBackup);
    if (format == QLatin1String("ie")) {
        if (targetInfo.exists() && !targetInfo.isDir())
            return fail(target, QStringLiteral("not a directory (ie favourites are a folder)"));
        // Creates missing parent folders as well, and also succeeds when the folder is already
        // there.
        if (!QDir().mkpath(target))
            return fail(target, QStringLiteral("cannot create the directory"));
        exporter.reset(new VelIEBookmarkExporterImpl(target));
    } else {
        if (targetInfo.isDir())
            return fail(target, QStringLiteral("cannot write: Is a directory"));
        if (!targetInfo.exists()) {
            // The Netscape writer only replaces a browser's existing file;
            // the tool's user asks for a new one, so it is created here.
            QFile file(target);
            // NewOnly makes the open fail if a file has appeared since the test above, so its
            // content is not truncated.
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return fail(target, QStringLiteral("cannot write: %1").arg(file.errorString()));
            createdTarget = true;
        }
        if (format == QLatin1String("opera")) {
            exporter.reset(new VelOperaBookmarkExporterImpl(target));
        } else {
            auto *netscape = new VelNSBookmarkExporterImpl(target);
            // "netscape" and "mozilla" share one writer and differ only in this setting.
            netscape->setUtf8(format == QLatin1String("mozilla"));
            exporter.reset(netscape);
        }
    }

    // Critical messages logged while the collection was loaded must not count as a failed export.
    s_libraryCriticals.clear();
    exporter->write(folder);
    const bool failed = !s_libraryCriticals.isEmpty();

    if (createdTarget) {
        // The writer keeps the previous file as "<target>.beforevel"; the
        // previous file was only the empty one made above.
        if (!hadNetscapeBackup && QFileInfo(netscapeBackup).size() == 0)
            QFile::remove(netscapeBackup);
        // Applies only to a file created above; a target that existed before is not removed, and
        // neither is one that has received content.
        if (failed && QFileInfo(target).size() == 0)
            QFile::remove(target);
    }
    if (failed)
        return fail(target, QStringLiteral("cannot write the export"));

    const NodeCounter written(folder);
    printLine(standardOutput(),
              QStringLiteral("Exported %1 (%2) to %3")
                  .arg(counted(written.total(), "node", "nodes"),
                       countedKinds(written.bookmarks, written.folders, written.separators),
                       target));
    return Success;
}

// The URL is checked before the collection is opened, so a mistyped one is a usage error and
// touches no file.
int Tool::add(const QString &urlText, const QString &title)
{
    const QUrl url(urlText, QUrl::TolerantMode);
    if (urlText.isEmpty() || !url.isValid())
        return usage(QStringLiteral("invalid URL '%1': %2").arg(urlText, url.errorString()));
    // Text such as "example.org" is a valid relative URL, a path without a scheme, so isValid()
    // alone would let it through.
    if (url.scheme().isEmpty())
        return usage(QStringLiteral("the URL '%1' has no scheme (such as https:)").arg(urlText));

    if (const int status = openCollection(false))
        return status;
    VelBookmarkGroup folder;
    if (const int status = resolveFolder(m_into, QStringLiteral("--into"), &folder))
        return status;

    // A null title means that none was given: run() passes args.value(1), which is a null string
    // when the list is too short. toDisplayString() omits a password, so the default title does
    // not show one.
    const QString text = title.isNull() ? url.toDisplayString() : title;
    const VelBookmark bookmark = folder.addBookmark(text, url, QString());
    if (const int status = saveCollection(folder))
        return status;
    printLine(standardOutput(), QStringLiteral("Added %1 \"%2\"").arg(bookmark.address(), text));
    return Success;
}

int Tool::visit(const QString &url)
{
    if (const int status = openCollection(true))
        return status;

    // Bookmarks keep their URL as stored; one added with "add" stores the
    // encoded form, so that form is tried when the text as given finds none.
    QString key = url;
    if (!m_manager->updateAccessMetadata(key)) {
        const QString encoded = QUrl(url, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
        if (encoded.isEmpty() || encoded == url || !m_manager->updateAccessMetadata(encoded))
            return fail(m_collection, QStringLiteral("no bookmark has the URL %1").arg(url));
        // From here on the key is the text that matched, so the count and the report refer to the
        // stored form and not to what was typed.
        key = encoded;
    }
    const VelBookmarkGroup root = m_manager->root();
    // updateAccessMetadata() is used here only as a yes or no, so the number of bookmarks for the
    // report is counted separately, by the same text.
    const HrefCounter matching(root, key);
    if (const int status = saveCollection(root))
        return status;
    printLine(standardOutput(),
              QStringLiteral("Recorded a visit on %1 of %2")
                  .arg(counted(matching.count, "bookmark", "bookmarks"), key));
    return Success;
}

// Checks run from the general to the particular: options, help and version, command name, argument
// count, options of that command. All of them come before the collection is opened, so a wrong
// command line leaves it alone.
int Tool::run(const QStringList &arguments)
{
    m_parser.setApplicationDescription(
        QStringLiteral("Lists, imports, exports and edits a bookmark collection."));
    const QCommandLineOption helpOption({ QStringLiteral("h"), QStringLiteral("help") },
                                        QStringLiteral("Show this help."));
    const QCommandLineOption versionOption(QStringLiteral("version"),
                                           QStringLiteral("Show the version."));
    const QCommandLineOption fileOption(
        { QStringLiteral("f"), QStringLiteral("file") },
        QStringLiteral("Work on the collection in PATH instead of the user's own."),
        QStringLiteral("PATH"));
    const QCommandLineOption intoOption(
        QStringLiteral("into"),
        QStringLiteral("Folder that import and add put their bookmarks in (default: /)."),
        QStringLiteral("ADDRESS"));
    const QCommandLineOption fromOption(QStringLiteral("from"),
                                        QStringLiteral("Folder that export writes (default: /)."),
                                        QStringLiteral("ADDRESS"));
    m_parser.addOptions({ helpOption, versionOption, fileOption, intoOption, fromOption });
    m_parser.addPositionalArgument(QStringLiteral("command"),
                                   QStringLiteral("list, import, export, add, visit or help."),
                                   QStringLiteral("<command> [<arguments>...]"));

    // parse() only reports an error, whereas process() would end the program itself with status 1;
    // a wrong command line has to give 2 here.
    if (!m_parser.parse(arguments))
        return usage(m_parser.errorText());

    const QStringList positional = m_parser.positionalArguments();
    if (m_parser.isSet(helpOption)
        || (!positional.isEmpty() && positional.first() == QLatin1String("help")
            && positional.size() == 1)) {
        // The usage line names the tool, not the path it was started by.
        QString help = m_parser.helpText();
        // In "Usage: /usr/bin/velbookmarks [options]" the colon is at 5, so the name starts at 7
        // and ends at 28, and those 21 characters are replaced. indexOf() gives -1 when it finds
        // nothing, which makes nameStart 1 or nameEnd -1; the test below then leaves the text as
        // it is.
        const int nameStart = help.indexOf(QLatin1String(": ")) + 2;
        const int nameEnd = help.indexOf(QLatin1String(" [options]"));
        if (nameStart > 1 && nameEnd > nameStart)
            help.replace(nameStart, nameEnd - nameStart, QLatin1String(toolName));
        standardOutput() << help << '\n' << commandsHelp();
        standardOutput().flush();
        return Success;
    }
    if (m_parser.isSet(versionOption)) {
        printLine(standardOutput(),
                  QStringLiteral("%1 %2").arg(QLatin1String(toolName),
                                              QCoreApplication::applicationVersion()));
        return Success;
    }
    if (positional.isEmpty())
        return usage(QStringLiteral("no command given"));

    const QString name = positional.first();
    const QStringList args = positional.mid(1);
    const Command *command = nullptr;
    for (const Command &candidate : commands()) {
        if (candidate.name == name)
            command = &candidate;
    }
    if (!command)
        return usage(QStringLiteral("unknown command '%1'").arg(name));
    if (args.size() < command->minArguments || args.size() > command->maxArguments)
        return usage(
            QStringLiteral("usage: %1 %2").arg(QLatin1String(toolName), command->synopsis));
    // Tests whether the option was given, not its value, so even an empty --into is refused for a
    // command that would ignore it.
    if (m_parser.isSet(intoOption) && !command->takesInto)
        return usage(QStringLiteral("--into does not apply to %1").arg(name));
    if (m_parser.isSet(fromOption) && !command->takesFrom)
        return usage(QStringLiteral("--from does not apply to %1").arg(name));

    // An option that was not given yields an empty string, which resolveFolder() takes as the top
    // level.
    m_into = m_parser.value(intoOption);
    m_from = m_parser.value(fromOption);
    m_explicitFile = m_parser.isSet(fileOption);
    if (m_explicitFile) {
        m_collection = m_parser.value(fileOption);
        if (m_collection.isEmpty())
            return usage(QStringLiteral("--file needs a path"));
    } else {
        // This path serves the check and the messages; without --file, openCollection() gets its
        // manager from userBookmarksManager() and does not pass it the path.
        const QString dataDir
            = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!dataDir.isEmpty())
            m_collection = dataDir + QLatin1String("/tavrin/bookmarks.xml");
    }

    if (name == QLatin1String("list"))
        return list();
    if (name == QLatin1String("import"))
        return importFile(args.at(0), args.at(1));
    if (name == QLatin1String("export"))
        return exportFile(args.at(0), args.at(1));
    if (name == QLatin1String("add"))
        return add(args.at(0), args.value(1));
    // Only "visit" can be left here: the other names returned above, "help" on its own was
    // answered early, and "help" with arguments failed the count.
    return visit(args.at(0));
}

} // namespace

int main(int argc, char **argv)
{
    // No GUI application: the tool must work where there is no display.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QLatin1String(toolName));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELBOOKMARKS_VERSION));
    qSetMessagePattern(QStringLiteral("%{if-category}%{category}: %{endif}%{message}"));
    // Installed before the tool starts, so that messages from loading the collection pass through
    // it as well.
    s_previousHandler = qInstallMessageHandler(messageHandler);

    Tool tool;
    return tool.run(QCoreApplication::arguments());
}
