// velbookmarks: the commands that rearrange or change nodes in place.
#include "handlers.h"
#include "output.h"

#include <VelBookmark>
#include <VelBookmarkManager>

#include <QDomElement>
#include <QHash>
#include <QSet>

#include <memory>

namespace VelTool {

namespace {

// Defined by exclusion: what is neither folder nor separator counts as a bookmark. The top level
// is a group, so it is ruled out too.
bool isBookmark(const VelBookmark &node)
{
    return !node.isGroup() && !node.isSeparator();
}

// Compares nodes, not address text, so "/" and an empty address are both recognised.
bool isTopLevel(Session &session, const VelBookmark &node)
{
    return node == session.manager()->root();
}

// Whether @p node lies inside one of @p folders (not counting itself).
bool insideAny(const VelBookmark &node, const QVector<VelBookmark> &folders)
{
    // Climbs from the parent up to the document, whose parent is null and ends the loop. Starting
    // at the parent is what lets a node be tested against a list that contains the node itself.
    for (QDomNode parent = node.internalElement().parentNode(); !parent.isNull();
         parent = parent.parentNode()) {
        for (const VelBookmark &folder : folders) {
            if (folder.internalElement() == parent)
                return true;
        }
    }
    return false;
}

} // namespace

// Works in passes: resolve the addresses, build the report lines, delete, save, print. Resolving
// first means "remove /0 /1" takes the first two nodes as listed; one at a time, the second
// address would hit what used to be /2.
int removeCommand(Session &session, const QStringList &arguments)
{
    if (const int status = session.openCollection(true, true))
        return status;
    // All or nothing: every address is resolved before anything goes, and
    // against the tree as it was.
    QVector<VelBookmark> nodes;
    QStringList addresses;
    for (const QString &address : arguments) {
        VelBookmark node;
        if (const int status = session.resolveNode(address, &node))
            return status;
        if (isTopLevel(session, node))
            return session.fail(session.collection(),
                                QStringLiteral("cannot remove the top level (/)"));
        // The same node named twice is kept once, or it would be deleted and reported twice.
        if (nodes.contains(node))
            continue;
        nodes.append(node);
        // Recorded now, because positions shift as soon as the first node is gone.
        addresses.append(node.address());
    }
    QStringList lines;
    // The lines are made while the nodes are still in the tree, so that the contents of a folder
    // can be counted.
    for (int i = 0; i < nodes.size(); ++i) {
        // A node inside a folder that goes too goes with it.
        if (insideAny(nodes.at(i), nodes))
            continue;
        QString line = QStringLiteral("Removed ") + nodeLine(nodes.at(i), addresses.at(i), 0);
        if (nodes.at(i).isGroup()) {
            const NodeCounter inside(nodes.at(i).toGroup());
            line += QStringLiteral(" with %1").arg(counted(inside.total(), "node", "nodes"));
        }
        lines.append(line);
    }
    // Nodes under a listed folder are skipped: with "/0" and "/0/2" only /0 is deleted, and its
    // contents leave with it.
    for (const VelBookmark &node : qAsConst(nodes)) {
        if (!insideAny(node, nodes))
            node.parentGroup().deleteBookmark(node);
    }
    // The nodes may come from different folders, so the root is given as the part that changed.
    if (const int status = session.saveCollection(session.manager()->root()))
        return status;
    for (const QString &line : qAsConst(lines))
        session.report(line);
    return Success;
}

// Takes the node out of one folder and puts it after a chosen neighbour in another or the same
// one. Both addresses are resolved before the move, so they refer to the tree as list showed it.
int moveCommand(Session &session, const QStringList &arguments)
{
    // A missing --into would otherwise read as an empty address, which means the top level, and
    // the node would be moved there unasked.
    if (!session.isSet(QStringLiteral("into")))
        return session.usage(QStringLiteral("move needs --into FOLDER"));
    // -1 stands for "at the end". Negative input is refused below, so the value cannot come from
    // the user.
    int position = -1;
    if (session.isSet(QStringLiteral("at"))) {
        bool ok = false;
        position = session.value(QStringLiteral("at")).toInt(&ok);
        if (!ok || position < 0)
            return session.usage(QStringLiteral("--at needs a position (0 is the first)"));
    }
    if (const int status = session.openCollection(true, true))
        return status;
    VelBookmark node;
    if (const int status = session.resolveNode(arguments.at(0), &node))
        return status;
    VelBookmarkGroup folder;
    if (const int status = session.resolveFolder(session.value(QStringLiteral("into")),
                                                 QStringLiteral("--into"), &folder))
        return status;
    if (isTopLevel(session, node))
        return session.fail(session.collection(), QStringLiteral("cannot move the top level (/)"));

    // The position counts the folder's nodes without the one that moves.
    QVector<VelBookmark> children;
    // Leaving out the moving node matters within one folder: with A, B, C, moving A to position 1
    // leaves B, C, picks B as neighbour and gives B, A, C. Counting A as well would make A its own
    // neighbour.
    for (VelBookmark child = folder.first(); !child.isNull(); child = folder.next(child)) {
        if (child != node)
            children.append(child);
    }
    // A position equal to the size is allowed and means the end: with two other nodes, 2 is
    // accepted and 3 is refused.
    if (position > children.size()) {
        return session.fail(session.collection(),
                            QStringLiteral("--at %1 is beyond the end of the folder (it holds %2)")
                                .arg(position)
                                .arg(counted(children.size(), "node", "nodes")));
    }
    if (position < 0)
        position = children.size();
    // A null neighbour means the first place. This also covers an empty folder, where the end is
    // position 0.
    const VelBookmark after = position == 0 ? VelBookmark() : children.at(position - 1);
    if (!folder.moveBookmark(node, after)) {
        return session.fail(
            session.collection(),
            QStringLiteral("cannot move the folder %1 into itself").arg(arguments.at(0)));
    }
    // Source and target folder may both have changed, so the root that holds them is passed.
    if (const int status = session.saveCollection(session.manager()->root()))
        return status;
    // The address is read after the move and can differ from the --into and --at given, for
    // instance when an earlier node left the top level and /3 became /2.
    session.report(
        QStringLiteral("Moved %1 to %2")
            .arg(node.isSeparator() ? QStringLiteral("separator") : quoted(node.fullText()),
                 node.address()));
    return Success;
}

// The top level and separators are turned away before the title is set, as neither has one. The
// new title is taken as typed, even when empty.
int renameCommand(Session &session, const QStringList &arguments)
{
    if (const int status = session.openCollection(true, true))
        return status;
    VelBookmark node;
    if (const int status = session.resolveNode(arguments.at(0), &node))
        return status;
    if (isTopLevel(session, node))
        return session.fail(session.collection(),
                            QStringLiteral("the top level (/) has no title to change"));
    if (node.isSeparator())
        return session.fail(
            session.collection(),
            QStringLiteral("%1 is a separator, which has no title").arg(arguments.at(0)));
    node.setFullText(arguments.at(1));
    // Only one node changed, so its parent folder is given as the changed part; the top level,
    // which has no parent folder to give, was refused above.
    if (const int status = session.saveCollection(node.parentGroup()))
        return status;
    session.report(QStringLiteral("Renamed %1 to %2").arg(node.address(), quoted(arguments.at(1))));
    return Success;
}

// The arguments come as address, then URL, but the URL is checked first because that needs neither
// the file nor its lock.
int setUrlCommand(Session &session, const QStringList &arguments)
{
    QUrl url;
    if (const int status = parseUrl(session, arguments.at(1), &url))
        return status;
    if (const int status = session.openCollection(true, true))
        return status;
    VelBookmark node;
    if (const int status = session.resolveNode(arguments.at(0), &node))
        return status;
    // The message prints "/" for the top level because the address as typed may be empty.
    if (!isBookmark(node))
        return session.fail(
            session.collection(),
            QStringLiteral("%1 is a %2, not a bookmark")
                .arg(isTopLevel(session, node) ? QStringLiteral("/") : arguments.at(0),
                     kindOf(node)));
    // Stored encoded, as "add" stores it, so that "visit" and "dedupe" see
    // one text for one URL.
    node.internalElement().setAttribute(QStringLiteral("href"), url.toString(QUrl::FullyEncoded));
    if (const int status = session.saveCollection(node.parentGroup()))
        return status;
    // The URL is read back from the node, so the report shows the encoded text that was stored and
    // not what was typed.
    session.report(QStringLiteral("Set the URL of %1 %2 to %3")
                       .arg(node.address(), quoted(node.fullText()), escapedUrl(storedUrl(node))));
    return Success;
}

// May start a collection that has no file yet, as add does. Without --into the address is empty
// and the folder goes to the top level.
int mkdirCommand(Session &session, const QStringList &arguments)
{
    if (const int status = session.openCollection(false, true))
        return status;
    VelBookmarkGroup folder;
    if (const int status = session.resolveFolder(session.value(QStringLiteral("into")),
                                                 QStringLiteral("--into"), &folder))
        return status;
    const VelBookmarkGroup created = folder.createNewFolder(arguments.at(0));
    if (const int status = session.saveCollection(folder))
        return status;
    session.report(
        QStringLiteral("Created folder %1 %2").arg(created.address(), quoted(arguments.at(0))));
    return Success;
}

// Walks the tree twice: the first pass finds the duplicates, the second finds the addresses of the
// bookmarks that stay. A dry run takes the same path but skips the lock, the deletion and the
// save. Only bookmarks are removed, so a folder that loses its last one remains.
int dedupeCommand(Session &session, const QStringList &)
{
    const bool dryRun = session.isSet(QStringLiteral("dry-run"));
    // Held by pointer so that it can be ended before the report lines are printed; an early return
    // ends it as well.
    std::unique_ptr<Progress> progress(
        new Progress(QStringLiteral("dedupe"), session.log().verbosity() != LogCapture::Quiet));
    progress->setPhase(QStringLiteral("reading the collection"));
    if (const int status = session.openCollection(true, !dryRun))
        return status;

    // The address is stored because the deletion makes it impossible to work out later.
    struct Duplicate
    {
        VelBookmark node;
        QString address;
        int kept; ///< Index into the kept bookmarks.
    };
    QVector<Duplicate> duplicates;
    QStringList keptAddresses; // of the first bookmark of each duplicated URL
    // Maps a URL to -1 while it has been seen once, and to its index in keptAddresses from the
    // second time on. For A, B, A, A the list gets one entry: A maps to 0, B stays at -1, and both
    // duplicates carry index 0.
    QHash<QString, int> firstOfUrl;
    const VelBookmarkGroup root = session.manager()->root();
    progress->setPhase(QStringLiteral("comparing URLs"), true);
    {
        walk(root, QString(), [&](const VelBookmark &node, const QString &address, int) {
            progress->step();
            if (!isBookmark(node))
                return;
            const QString url = storedUrl(node);
            // A bookmark without a URL duplicates nothing.
            if (url.isEmpty())
                return;
            const auto found = firstOfUrl.find(url);
            if (found == firstOfUrl.end()) {
                firstOfUrl.insert(url, -1);
                return;
            }
            if (found.value() < 0) {
                found.value() = keptAddresses.size();
                keptAddresses.append(QString());
            }
            // Only noted here and deleted after the walk, so the tree does not change under the
            // walk and the addresses are those the user knows.
            duplicates.append({ node, address, found.value() });
        });
        // Nothing changed, so the command ends without a save.
        if (duplicates.isEmpty()) {
            progress.reset();
            session.report(QStringLiteral("No duplicate bookmarks"));
            return Success;
        }
        if (!dryRun) {
            progress->setPhase(QStringLiteral("removing duplicates"), true);
            for (const Duplicate &duplicate : qAsConst(duplicates)) {
                duplicate.node.parentGroup().deleteBookmark(duplicate.node);
                progress->step();
            }
        }
    }
    // The first bookmark of a URL is the one that stays; its address is
    // printed as it is after the duplicates went.
    QSet<QString> seen;
    // With A at /0 and /1 and B at /2 and /3, the kept B is at /1 once the duplicates are gone,
    // but at /2 in a dry run, which leaves the tree as it is.
    walk(root, QString(), [&](const VelBookmark &node, const QString &address, int) {
        if (!isBookmark(node))
            return;
        const QString url = storedUrl(node);
        const int index = firstOfUrl.value(url, -1);
        // Needed for the dry run, where the duplicates are still in the tree: the first bookmark
        // in document order sets the address and later ones must not overwrite it.
        if (index >= 0 && !seen.contains(url)) {
            seen.insert(url);
            keptAddresses[index] = address;
        }
    });
    // Saved before anything is reported, so a failed save does not claim removals.
    if (!dryRun) {
        progress->setPhase(QStringLiteral("saving the collection"));
        if (const int status = session.saveCollection(root))
            return status;
    }
    progress.reset();
    for (const Duplicate &duplicate : qAsConst(duplicates)) {
        session.report(QStringLiteral("%1 %2 (duplicate of %3)")
                           .arg(dryRun ? QStringLiteral("Would remove") : QStringLiteral("Removed"),
                                nodeLine(duplicate.node, duplicate.address, 0),
                                keptAddresses.at(duplicate.kept)));
    }
    // Counts the removed bookmarks against the URLs that had duplicates: A, B, A, A gives 2
    // duplicate bookmarks of 1 URL.
    session.report(QStringLiteral("%1 %2 of %3")
                       .arg(dryRun ? QStringLiteral("Would remove") : QStringLiteral("Removed"),
                            counted(duplicates.size(), "duplicate bookmark", "duplicate bookmarks"),
                            counted(keptAddresses.size(), "URL", "URLs")));
    return Success;
}

} // namespace VelTool
