//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELIE_P_H
#define VELIE_P_H

#include "velimporterworker_p.h"

#include <VelBookmarkGroupTraverser>

#include <QDir>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

// Walks the favourites tree for VelIEBookmarkImporterImpl, which relays
// these signals as its own.
class VelIEBookmarkImporter : public VelImporterWorker
{
    Q_OBJECT
public:
    explicit VelIEBookmarkImporter(const QString &fileName);

    void readFavourites();

private:
    void walkDirectory(const QString &path, const QString &title);
    void readShortcutFile(const QString &path, const QString &title);

    QString m_fileName;
    // Canonical paths of the directories read so far: directory links may
    // lead back into the tree, and each directory is read once.
    QSet<QString> m_visitedDirs;
};

// Writes one directory per folder and one ".url" file per bookmark.
// Every directory it enters is kept on a stack, so that leaving a folder
// returns to exactly the directory it was entered from, even when a
// directory could not be made.
class IEExporter : public VelBookmarkGroupTraverser
{
public:
    explicit IEExporter(const QString &topDir);

    void visit(const VelBookmark &bk) override;
    void visitEnter(const VelBookmarkGroup &grp) override;
    void visitLeave(const VelBookmarkGroup &grp) override;

    /// The characters Windows forbids in file names, replaced by "_".
    static QString fileSafeName(QString name);
    /**
     * A name for one path component made from @p title: fileSafeName(),
     * control characters replaced, never empty, ".", ".." or hidden, and
     * short enough that it and @p suffix fit in one file name.
     */
    static QString componentName(const QString &title, const QString &suffix = QString());

private:
    struct Level
    {
        QDir dir;
        // False inside a folder whose directory could not be made: its
        // whole subtree is left out rather than written somewhere else.
        bool usable;
    };

    bool insideTop(const QString &path) const;
    /**
     * The name under which the folder or bookmark titled @p title goes
     * into @p dir: componentName(), and, when an earlier node of this
     * export took that name there, "Title (2)", "Title (3)", ... A folder
     * may share the directory of an earlier folder of the same title.
     */
    QString uniqueName(const QDir &dir, const QString &title, bool folder);

    QDir m_currentDir;
    QString m_canonicalTop;
    QVector<Level> m_levels;
    // Per directory path: the case-folded names given out so far, and
    // whether each went to a folder.
    QHash<QString, QHash<QString, bool>> m_usedNames;
};

#endif
