// velbookmarks: the command table and the commands that read or add.
#include "formats.h"
#include "handlers.h"
#include "output.h"

#include <VelBookmark>
#include <VelBookmarkGroupTraverser>
#include <VelBookmarkManager>

#include <QDomElement>
#include <QJsonArray>
#include <QRegularExpression>

namespace VelTool {

namespace {

/// Counts the bookmarks whose "href" text is exactly a given URL text.
class HrefCounter : public VelBookmarkGroupTraverser
{
public:
    // Counts while it is being built: the traversal runs in the constructor body, where virtual
    // calls already reach the visit() below and both members are set. The result is ready once the
    // object exists and does not follow later changes to the tree.
    HrefCounter(const VelBookmarkGroup &group, const QString &href)
        : m_href(href)
    {
        traverse(group);
    }

    void visit(const VelBookmark &bookmark) override
    {
        // The texts are compared exactly, so two URLs that differ only in a trailing slash or in
        // their encoding are not counted together.
        if (!bookmark.isSeparator() && storedUrl(bookmark) == m_href)
            ++count;
    }

    int count = 0;

private:
    const QString m_href;
};

} // namespace

// Shared by add and set-url, which both call it before they open the collection, so a mistyped URL
// ends the command with status 2 before a lock is taken. *url is written even when the text is
// refused, so use it only after Success.
int parseUrl(Session &session, const QString &text, QUrl *url)
{
    *url = QUrl(text, QUrl::TolerantMode);
    // Tolerant parsing mends small slips such as a space in the path, so what fails here is empty
    // text or text beyond such mending.
    if (text.isEmpty() || !url->isValid())
        return session.usage(QStringLiteral("invalid URL '%1': %2").arg(text, url->errorString()));
    // Text like "example.org/a" is a valid relative URL and passes the test above; only the empty
    // scheme shows that it is not a full address.
    if (url->scheme().isEmpty())
        return session.usage(
            QStringLiteral("the URL '%1' has no scheme (such as https:)").arg(text));
    return Success;
}

// Resolves the address to a node, then sends each node to be shown through one lambda, which
// either writes a text line at once or collects a JSON object for a single array at the end.
int listCommand(Session &session, const QStringList &arguments)
{
    // Without an argument this is a null string, which resolves to the top level just as "/" does.
    const QString address = arguments.value(0);
    // The file must exist, and as nothing is changed no lock is taken. Success is 0, so the branch
    // is entered only for an error status, which becomes the status of the command.
    if (const int status = session.openCollection(true, false))
        return status;
    VelBookmark top;
    if (const int status = session.resolveNode(address, &top))
        return status;
    const bool json = session.isSet(QStringLiteral("json"));
    QJsonArray nodes;
    QTextStream &out = standardOutput();
    // The node itself for a bookmark or separator, the contents for a folder.
    const QString topAddress = top == session.manager()->root()
        ? QString()
        : (address.endsWith(QLatin1Char('/')) ? address.chopped(1) : address);
    // Depth is counted in slashes so that a listed folder's own children start at the left margin.
    // For "/0/" the slash at the end is cut first, giving "/0" and a base of 1; for the top level
    // the address is empty and the base is 0.
    const int baseDepth = topAddress.count(QLatin1Char('/'));
    // JSON keeps the depth in the whole tree, while the text form subtracts the base to indent
    // relative to the listed folder.
    const auto print = [&](const VelBookmark &node, const QString &nodeAddress, int depth) {
        if (json)
            nodes.append(nodeJson(node, nodeAddress, depth));
        else
            out << nodeLine(node, nodeAddress, depth - baseDepth) << '\n';
    };
    // walk() covers what is inside a folder, so a bookmark or separator has to be printed
    // directly. Its depth is one less than its slashes: "/0/2" has two, which gives depth 1.
    if (top.isGroup())
        walk(top.toGroup(), topAddress, print);
    else
        print(top, topAddress, baseDepth - 1);
    // The array can only be written once the last node is in it.
    if (json)
        printJson(out, nodes);
    out.flush();
    return Success;
}

// Both kinds of search end up as one case-insensitive pattern, so the walk below needs no second
// code path. Finding nothing is not a failure: the command still returns Success.
int findCommand(Session &session, const QStringList &arguments)
{
    const QString &text = arguments.at(0);
    QRegularExpression pattern;
    if (session.isSet(QStringLiteral("regex"))) {
        pattern = QRegularExpression(text, QRegularExpression::CaseInsensitiveOption);
        // Tested before the collection is opened, so a bad expression is reported as a wrong
        // command line (2) whatever state the file is in.
        if (!pattern.isValid())
            return session.usage(QStringLiteral("invalid regular expression '%1': %2")
                                     .arg(text, pattern.errorString()));
    } else {
        // Escaping makes the text literal: "a.b" finds "a.b" but not "axb". The pattern is not
        // anchored, so it matches anywhere in a title or URL.
        pattern = QRegularExpression(QRegularExpression::escape(text),
                                     QRegularExpression::CaseInsensitiveOption);
    }
    if (const int status = session.openCollection(true, false))
        return status;

    const bool json = session.isSet(QStringLiteral("json"));
    QJsonArray nodes;
    QTextStream &out = standardOutput();
    walk(session.manager()->root(), QString(),
         [&](const VelBookmark &node, const QString &address, int depth) {
             if (node.isSeparator())
                 return;
             // A folder is judged by its title alone; a bookmark gets a second chance with its
             // stored URL when the title does not match.
             if (!pattern.match(node.fullText()).hasMatch()
                 && (node.isGroup() || !pattern.match(storedUrl(node)).hasMatch()))
                 return;
             // Matches come from different folders, so the text lines are printed flat with depth
             // 0 and the address tells where each one is; JSON keeps the real depth.
             if (json)
                 nodes.append(nodeJson(node, address, depth));
             else
                 out << nodeLine(node, address, 0) << '\n';
         });
    if (json)
        printJson(out, nodes);
    out.flush();
    return Success;
}

// The order matters: the URL is checked first, then the collection is opened under its lock, the
// folder resolved, the bookmark added and the tree saved. Success is reported only after the save,
// so a printed address belongs to a saved bookmark.
int addCommand(Session &session, const QStringList &arguments)
{
    QUrl url;
    if (const int status = parseUrl(session, arguments.at(0), &url))
        return status;
    // Null when no title was given, which is not the same as an empty title: the test further down
    // replaces only a null one and keeps an empty one as typed.
    const QString title = arguments.value(1);

    // The first bookmark may be added before there is a file, so unlike list and find this does
    // not ask for an existing one.
    if (const int status = session.openCollection(false, true))
        return status;
    VelBookmarkGroup folder;
    if (const int status = session.resolveFolder(session.value(QStringLiteral("into")),
                                                 QStringLiteral("--into"), &folder))
        return status;

    // The display form stands in for a missing title; it leaves out a password that the URL may
    // contain, while the URL that is stored is passed on separately.
    const QString text = title.isNull() ? url.toDisplayString() : title;
    const VelBookmark bookmark = folder.addBookmark(text, url, QString());
    if (const int status = session.saveCollection(folder))
        return status;
    session.report(QStringLiteral("Added %1 %2").arg(bookmark.address(), quoted(text)));
    return Success;
}

// The URL is looked up as text and is not put through parseUrl(), so an odd one ends as "no
// bookmark has the URL" with status 1, not as a usage error.
int visitCommand(Session &session, const QStringList &arguments)
{
    const QString &url = arguments.at(0);
    if (const int status = session.openCollection(true, true))
        return status;

    // Bookmarks keep their URL as stored; one added with "add" stores the
    // encoded form, so that form is tried when the text as given finds none.
    VelBookmarkManager *manager = session.manager();
    QString key = url;
    // The first call that succeeds has already updated the bookmarks in memory; the save below
    // makes that last. If "a b" in a path finds nothing, the second try looks for "a%20b".
    if (!manager->updateAccessMetadata(key)) {
        const QString encoded = QUrl(url, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
        // The encoded form is empty when the text does not parse as a URL, and equal to the text
        // when there is nothing to encode; a second lookup would be pointless in both cases.
        if (encoded.isEmpty() || encoded == url || !manager->updateAccessMetadata(encoded))
            return session.fail(session.collection(),
                                QStringLiteral("no bookmark has the URL %1").arg(url));
        // Remembers which of the two texts matched, since the count and the report below must use
        // that one.
        key = encoded;
    }
    const VelBookmarkGroup root = manager->root();
    const HrefCounter matching(root, key);
    if (const int status = session.saveCollection(root))
        return status;
    session.report(QStringLiteral("Recorded a visit on %1 of %2")
                       .arg(counted(matching.count, "bookmark", "bookmarks"), key));
    return Success;
}

// The names here are the ones that the rows of commands() list and the handlers pass to isSet()
// and value(), so a renamed option has to change in those places too. The table is built on the
// first call and lives until the program ends, which makes the returned reference lasting.
const QVector<CommandOption> &commandOptions()
{
    static const QVector<CommandOption> table {
        { QStringLiteral("into"), QStringLiteral("ADDRESS"),
          QStringLiteral("Folder that import, add, mkdir and move put nodes in (default: /).") },
        { QStringLiteral("from"), QStringLiteral("ADDRESS"),
          QStringLiteral("Folder that export writes (default: /).") },
        { QStringLiteral("at"), QStringLiteral("N"),
          QStringLiteral("Position that move puts the node at (default: the end).") },
        { QStringLiteral("json"), QString(),
          QStringLiteral("list and find: print one JSON array of nodes.") },
        { QStringLiteral("regex"), QString(),
          QStringLiteral("find: TEXT is a regular expression.") },
        { QStringLiteral("dedupe"), QString(),
          QStringLiteral("import: skip URLs the collection already holds, and folders and "
                         "separators that would arrive without a new bookmark (separators "
                         "beside new bookmarks stay).") },
        { QStringLiteral("dry-run"), QString(),
          QStringLiteral("dedupe: say what would go, change nothing.") },
    };
    return table;
}

// Handlers read arguments.at(0) or at(1) without checking the size, so they depend on the minimum
// in their row: rename and set-url need 2 because they read both. Lower a minimum only together
// with its handler. The row for help has a null handler, which must be tested for before a call.
const QVector<Command> &commands()
{
    // Built once, on the first call; the format names in the help of import and export are filled
    // in at that moment. A row cannot say that an option is required, so move checks for --into
    // itself. The maximum for remove is the largest int, which amounts to no limit.
    static const QVector<Command> table {
        { QStringLiteral("list"),
          0,
          1,
          { QStringLiteral("json") },
          QStringLiteral("list [ADDRESS] [--json]"),
          QStringLiteral("Print the tree (or what is in the folder at ADDRESS): address,\n"
                         "kind, title and URL of every node, indented by depth."),
          &listCommand },
        { QStringLiteral("find"),
          1,
          1,
          { QStringLiteral("regex"), QStringLiteral("json") },
          QStringLiteral("find TEXT [--regex] [--json]"),
          QStringLiteral("Print the bookmarks and folders whose title or URL contains TEXT,\n"
                         "ignoring case (with --regex, matches the expression TEXT)."),
          &findCommand },
        { QStringLiteral("add"),
          1,
          2,
          { QStringLiteral("into") },
          QStringLiteral("add URL [TITLE] [--into ADDRESS]"),
          QStringLiteral("Add a bookmark at the end of the folder at ADDRESS."),
          &addCommand },
        { QStringLiteral("mkdir"),
          1,
          1,
          { QStringLiteral("into") },
          QStringLiteral("mkdir TITLE [--into ADDRESS]"),
          QStringLiteral("Add a folder at the end of the folder at ADDRESS."),
          &mkdirCommand },
        { QStringLiteral("remove"),
          1,
          std::numeric_limits<int>::max(),
          {},
          QStringLiteral("remove ADDRESS..."),
          QStringLiteral("Remove the nodes at the addresses (a folder with its contents),\n"
                         "and print what went."),
          &removeCommand },
        { QStringLiteral("move"),
          1,
          1,
          { QStringLiteral("into"), QStringLiteral("at") },
          QStringLiteral("move ADDRESS --into FOLDER [--at N]"),
          QStringLiteral("Move the node at ADDRESS into the folder at FOLDER, at position N\n"
                         "(0 is the first; default: the end)."),
          &moveCommand },
        { QStringLiteral("rename"),
          2,
          2,
          {},
          QStringLiteral("rename ADDRESS TITLE"),
          QStringLiteral("Give the bookmark or folder at ADDRESS a new title."),
          &renameCommand },
        { QStringLiteral("set-url"),
          2,
          2,
          {},
          QStringLiteral("set-url ADDRESS URL"),
          QStringLiteral("Give the bookmark at ADDRESS a new URL."),
          &setUrlCommand },
        { QStringLiteral("visit"),
          1,
          1,
          {},
          QStringLiteral("visit URL"),
          QStringLiteral("Record a visit on every bookmark of URL."),
          &visitCommand },
        { QStringLiteral("dedupe"),
          0,
          0,
          { QStringLiteral("dry-run") },
          QStringLiteral("dedupe [--dry-run]"),
          QStringLiteral("Remove bookmarks whose URL text an earlier bookmark has (the first\n"
                         "in document order stays)."),
          &dedupeCommand },
        { QStringLiteral("import"),
          1,
          2,
          { QStringLiteral("into"), QStringLiteral("dedupe") },
          QStringLiteral("import [FORMAT] SOURCE [--into ADDRESS] [--dedupe]"),
          QStringLiteral("Read a foreign bookmark file (for \"ie\", a favourites folder) into\n"
                         "the folder at ADDRESS. FORMAT: auto (the default: judged by the\n"
                         "content), %1.")
              .arg(importKeys()),
          &importCommand },
        { QStringLiteral("export"),
          2,
          2,
          { QStringLiteral("from") },
          QStringLiteral("export FORMAT TARGET [--from ADDRESS]"),
          QStringLiteral("Write the children of the folder at ADDRESS; TARGET - is standard\n"
                         "output. FORMAT: %1.")
              .arg(exportKeys()),
          &exportCommand },
        { QStringLiteral("help"),
          0,
          0,
          {},
          QStringLiteral("help"),
          QStringLiteral("Show this help."),
          nullptr },
    };
    return table;
}

// Fixed text that repeats facts kept elsewhere: the exit statuses are the values of ExitCode, and
// the examples use commands and options from the tables above. A change to those has to be made
// here as well.
QString helpEpilogue()
{
    return QStringLiteral(
        "The collection is the user's own ($XDG_DATA_HOME/tavrin/bookmarks.xml) unless\n"
        "--file names another. An address names a node by position, as \"list\" shows\n"
        "it: /0 is the first node of the top level, /0/2 the third node inside it, and\n"
        "/ (or an empty address) is the top level itself, the default. Addresses\n"
        "printed after a change are those after it; removed nodes are named by the\n"
        "address they had.\n"
        "\n"
        "Commands that change the collection wait for one another (see --wait).\n"
        "\n"
        "Examples:\n"
        "  velbookmarks import ~/bookmarks.html --into /2\n"
        "  velbookmarks find --json debian\n"
        "  velbookmarks move /4 --into /0 --at 0\n"
        "  velbookmarks export mozilla - --from /0 > work.html\n"
        "\n"
        "Exit status: 0 on success, 1 when the work failed, 2 for a wrong command line.\n");
}

} // namespace VelTool
