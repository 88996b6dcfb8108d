// velbookmarks: import and export, between the collection and foreign files.
#include "formats.h"
#include "handlers.h"
#include "output.h"

#include <VelBookmark>
#include <VelBookmarkDomBuilder>
#include <VelBookmarkExporterBase>
#include <VelBookmarkImporterBase>
#include <VelBookmarkManager>

#include <QDebug>
#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace VelTool {

namespace {

// Checks that @p source can be read as @p format, before anything is opened.
int checkSource(Session &session, const Format &format, const QString &source)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return session.fail(source, QStringLiteral("cannot read: No such file or directory"));
    if (format.directory) {
        if (!sourceInfo.isDir())
            return session.fail(source,
                                QStringLiteral("not a directory (ie favourites are a folder)"));
        if (!sourceInfo.isReadable() || !sourceInfo.isExecutable())
            return session.fail(source, QStringLiteral("cannot read: Permission denied"));
        return Success;
    }
    if (format.key == QLatin1String("xbel"))
        return session.checkBookmarkFile(source);
    if (sourceInfo.isDir())
        return session.fail(source, QStringLiteral("cannot read: Is a directory"));
    // A pipe or device would block the importer, or never end.
    if (!sourceInfo.isFile())
        return session.fail(source, QStringLiteral("cannot read: not a regular file"));
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return session.fail(source, QStringLiteral("cannot read: %1").arg(file.errorString()));
    return Success;
}

// What --dedupe left out of one import.
struct LeftOut
{
    int bookmarks = 0;
    int folders = 0;
    int separators = 0;
};

// Marks in @p gone what of @p nodes (and below) an import with --dedupe
// leaves out: the bookmarks whose URL the collection held before, the
// folders that hold no new bookmark, even through their subfolders (else a
// second import of a file would add its folders again, empty), and the
// separators of a level that receives no new bookmark. Separators beside
// new bookmarks stay: they are part of the structure that arrives. Marked
// children first, so that each deletion finds its parent still there.
// Returns whether a new bookmark stays among @p nodes or below them.
bool markKnown(const QVector<VelBookmark> &nodes, const QSet<QString> &known,
               QVector<VelBookmark> *gone, LeftOut *leftOut)
{
    bool holdsNew = false;
    QVector<VelBookmark> separators;
    for (const VelBookmark &node : nodes) {
        if (node.isGroup()) {
            const VelBookmarkGroup group = node.toGroup();
            QVector<VelBookmark> children;
            for (VelBookmark child = group.first(); !child.isNull(); child = group.next(child))
                children.append(child);
            QVector<VelBookmark> inside;
            LeftOut insideLeftOut;
            if (markKnown(children, known, &inside, &insideLeftOut)) {
                holdsNew = true;
                *gone += inside;
                leftOut->bookmarks += insideLeftOut.bookmarks;
                leftOut->folders += insideLeftOut.folders;
                leftOut->separators += insideLeftOut.separators;
            } else {
                // The folder goes whole; what it held is counted, not
                // deleted one by one.
                gone->append(node);
                const NodeCounter held(group);
                leftOut->bookmarks += held.bookmarks;
                leftOut->folders += held.folders + 1;
                leftOut->separators += held.separators;
            }
        } else if (node.isSeparator()) {
            separators.append(node);
        } else if (known.contains(storedUrl(node))) {
            gone->append(node);
            ++leftOut->bookmarks;
        } else {
            holdsNew = true;
        }
    }
    if (!holdsNew) {
        *gone += separators;
        leftOut->separators += separators.size();
    }
    return holdsNew;
}

// Leaves out of what came in (everything after the folder's first
// @p oldChildren nodes) what the collection already held.
LeftOut removeKnown(const VelBookmarkGroup &folder, int oldChildren, const QSet<QString> &known)
{
    VelBookmark child = folder.first();
    for (int i = 0; i < oldChildren && !child.isNull(); ++i)
        child = folder.next(child);
    QVector<VelBookmark> arrived;
    for (; !child.isNull(); child = folder.next(child))
        arrived.append(child);
    QVector<VelBookmark> gone;
    LeftOut leftOut;
    markKnown(arrived, known, &gone, &leftOut);
    for (const VelBookmark &node : qAsConst(gone))
        node.parentGroup().deleteBookmark(node);
    return leftOut;
}

} // namespace

int importCommand(Session &session, const QStringList &arguments)
{
    const QString key = arguments.size() == 2 ? arguments.at(0) : QStringLiteral("auto");
    const QString &source = arguments.constLast();
    const bool automatic = key == QLatin1String("auto");
    const Format *format = automatic ? nullptr : findFormat(key);
    if (!automatic && (!format || !format->makeImporter)) {
        return session.usage(
            QStringLiteral("unknown import format '%1' (known: auto, %2)").arg(key, importKeys()));
    }
    if (automatic) {
        if (!QFileInfo::exists(source))
            return session.fail(source, QStringLiteral("cannot read: No such file or directory"));
        format = detectFormat(source);
        if (format)
            qDebug().noquote() << "the content of" << source << "says" << format->key;
        if (!format) {
            if (const int status
                = checkSource(session, *findFormat(QStringLiteral("opera")), source))
                return status;
            return session.fail(source,
                                QStringLiteral("cannot tell its format: it is no favourites "
                                               "folder, XBEL file, Opera hotlist or Netscape "
                                               "bookmark file (name the format: %1)")
                                    .arg(importKeys()));
        }
    }
    if (const int status = checkSource(session, *format, source))
        return status;

    std::unique_ptr<Progress> progress(
        new Progress(QStringLiteral("import"), session.log().verbosity() != LogCapture::Quiet));
    progress->setPhase(QStringLiteral("reading the collection"));
    if (const int status = session.openCollection(false, true))
        return status;
    // Walking a tree while the builder appends to it would never end.
    if (format->key == QLatin1String("xbel")
        && (sameFile(source, session.collection()) || sameFile(source, session.manager()->path())))
        return session.fail(source, QStringLiteral("is the collection itself"));
    VelBookmarkGroup folder;
    if (const int status = session.resolveFolder(session.value(QStringLiteral("into")),
                                                 QStringLiteral("--into"), &folder))
        return status;

    QSet<QString> known;
    if (session.isSet(QStringLiteral("dedupe"))) {
        walk(session.manager()->root(), QString(),
             [&](const VelBookmark &node, const QString &, int) {
                 if (!node.isGroup() && !node.isSeparator())
                     known.insert(storedUrl(node));
             });
    }

    int oldChildren = 0;
    for (VelBookmark child = folder.first(); !child.isNull(); child = folder.next(child))
        ++oldChildren;
    const NodeCounter before(folder);
    progress->setPhase(QStringLiteral("reading %1").arg(source), true);
    {
        std::unique_ptr<VelBookmarkImporterBase> importer(format->makeImporter());
        VelBookmarkDomBuilder builder(folder, session.manager());
        importer->setSourceFile(source);
        builder.connectImporter(importer.get());
        QObject::connect(importer.get(), &VelBookmarkImporterBase::newBookmark,
                         [&progress] { progress->step(); });
        QObject::connect(importer.get(), &VelBookmarkImporterBase::newFolder,
                         [&progress] { progress->step(); });
        QObject::connect(importer.get(), &VelBookmarkImporterBase::newSeparator,
                         [&progress] { progress->step(); });
        importer->parse();
    }
    NodeCounter after(folder);

    // Nothing read: either the file is of another kind (say so, and keep the
    // collection as it was) or it is a valid one without bookmarks.
    if (after.total() == before.total()) {
        const Format *actual = automatic ? format : detectFormat(source);
        if (!actual || actual->family != format->family) {
            return session.error(QStringLiteral("no bookmarks found in %1: is it %2 file?")
                                     .arg(source, format->name));
        }
    }
    LeftOut leftOut;
    if (session.isSet(QStringLiteral("dedupe"))) {
        leftOut = removeKnown(folder, oldChildren, known);
        after = NodeCounter(folder);
    }

    // Everything left out again: the file stays as it was, not even
    // rewritten (nor its backup replaced).
    if (after.total() != before.total()) {
        progress->setPhase(QStringLiteral("saving the collection"));
        if (const int status = session.saveCollection(folder))
            return status;
    }
    progress.reset();
    QString line
        = QStringLiteral("Imported %1 (%2) from %3")
              .arg(counted(after.total() - before.total(), "node", "nodes"),
                   countedKinds(after.bookmarks - before.bookmarks, after.folders - before.folders,
                                after.separators - before.separators),
                   source);
    if (automatic)
        line += QStringLiteral(" as %1").arg(format->key);
    if (session.isSet(QStringLiteral("dedupe"))) {
        line += QStringLiteral("; skipped %1 already in the collection")
                    .arg(counted(leftOut.bookmarks, "bookmark", "bookmarks"));
        QStringList emptied;
        if (leftOut.folders)
            emptied += counted(leftOut.folders, "folder", "folders");
        if (leftOut.separators)
            emptied += counted(leftOut.separators, "separator", "separators");
        if (!emptied.isEmpty())
            line += QStringLiteral(", and %1 without a new bookmark")
                        .arg(emptied.join(QLatin1String(" and ")));
    }
    session.report(line);
    return Success;
}

int exportCommand(Session &session, const QStringList &arguments)
{
    const QString &key = arguments.at(0);
    const QString &target = arguments.at(1);
    const Format *format = findFormat(key);
    if (!format || !format->makeExporter) {
        return session.usage(
            QStringLiteral("unknown export format '%1' (known: %2)").arg(key, exportKeys()));
    }
    const bool toStandardOutput = target == QLatin1String("-");
    if (toStandardOutput && format->directory)
        return session.usage(
            QStringLiteral("%1 favourites are a folder; they cannot go to standard output")
                .arg(key));
    std::unique_ptr<Progress> progress(
        new Progress(QStringLiteral("export"), session.log().verbosity() != LogCapture::Quiet));
    progress->setPhase(QStringLiteral("reading the collection"));
    if (const int status = session.openCollection(true, false))
        return status;
    // Writing over the collection (or the backup its next save depends on)
    // would destroy what is being exported.
    for (const QString &own :
         { session.collection(), session.collection() + QLatin1String(".bak") }) {
        if (!toStandardOutput && sameFile(target, own))
            return session.fail(target,
                                QStringLiteral("is the collection's own file; export elsewhere"));
    }
    VelBookmarkGroup folder;
    if (const int status = session.resolveFolder(session.value(QStringLiteral("from")),
                                                 QStringLiteral("--from"), &folder))
        return status;

    // Standard output is not a file the writers can replace: they write a
    // file in a private folder, which is copied out.
    QTemporaryDir scratch;
    if (toStandardOutput && !scratch.isValid())
        return session.fail(
            QStringLiteral("-"),
            QStringLiteral("cannot make a temporary folder: %1").arg(scratch.errorString()));
    const QString path = toStandardOutput ? scratch.filePath(QStringLiteral("export")) : target;

    const QFileInfo targetInfo(path);
    bool createdTarget = false;
    // The Netscape writer keeps a copy of the file it replaces under
    // "<target>.beforevel", or a dated name beside it once that one exists.
    const QDir targetFolder = targetInfo.absoluteDir();
    const QString backupPrefix = targetInfo.fileName() + QLatin1String(".beforevel");
    const auto netscapeBackups = [&targetFolder, &backupPrefix] {
        QStringList names = targetFolder.entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&backupPrefix](const QString &name) {
                                       return !name.startsWith(backupPrefix);
                                   }),
                    names.end());
        return names;
    };
    const QStringList backupsBefore = netscapeBackups();
    if (format->directory) {
        if (targetInfo.exists() && !targetInfo.isDir())
            return session.fail(target,
                                QStringLiteral("not a directory (ie favourites are a folder)"));
        if (!QDir().mkpath(path))
            return session.fail(target, QStringLiteral("cannot create the directory"));
    } else {
        if (targetInfo.isDir())
            return session.fail(target, QStringLiteral("cannot write: Is a directory"));
        if (!targetInfo.exists()) {
            // The Netscape writer only replaces a browser's existing file;
            // the tool's user asks for a new one, so it is created here.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return session.fail(target,
                                    QStringLiteral("cannot write: %1").arg(file.errorString()));
            createdTarget = true;
        }
    }

    const NodeCounter written(folder);
    session.log().clearCriticals();
    {
        progress->setPhase(
            QStringLiteral("writing %1").arg(counted(written.total(), "node", "nodes")));
        std::unique_ptr<VelBookmarkExporterBase> exporter(format->makeExporter(path));
        exporter->write(folder);
    }
    const bool failed = !session.log().criticals().isEmpty();
    progress.reset();

    if (createdTarget) {
        // The previous file the writer kept a copy of was only the empty one
        // made above.
        for (const QString &name : netscapeBackups()) {
            const QString backup = targetFolder.filePath(name);
            if (!backupsBefore.contains(name) && QFileInfo(backup).size() == 0)
                QFile::remove(backup);
        }
        if (failed && QFileInfo(path).size() == 0)
            QFile::remove(path);
    }
    if (failed)
        return session.fail(target, QStringLiteral("cannot write the export"));

    if (toStandardOutput) {
        QFile file(path);
        QFile out;
        standardOutput().flush();
        if (!file.open(QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly)
            || out.write(file.readAll()) != file.size() || !out.flush())
            return session.fail(QStringLiteral("-"),
                                QStringLiteral("cannot write to standard output"));
        return Success;
    }
    // Favourites folders have no separators: the writer leaves them out,
    // and the report must not count them as written.
    if (format->directory && written.separators > 0) {
        session.report(
            QStringLiteral("Exported %1 (%2, %3) to %4; %5 left out (favourites have none)")
                .arg(counted(written.bookmarks + written.folders, "node", "nodes"),
                     counted(written.bookmarks, "bookmark", "bookmarks"),
                     counted(written.folders, "folder", "folders"), target,
                     counted(written.separators, "separator", "separators")));
        return Success;
    }
    session.report(QStringLiteral("Exported %1 (%2) to %3")
                       .arg(counted(written.total(), "node", "nodes"),
                            countedKinds(written.bookmarks, written.folders, written.separators),
                            target));
    return Success;
}

} // namespace VelTool
