//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELBOOKMARKMAP_P_H
#define VELBOOKMARKMAP_P_H

#include <VelBookmarkGroupTraverser>

#include <QList>
#include <QMap>
#include <QString>

class VelBookmarkManager;

/**
 * The manager's index from "href" text to the bookmarks that carry it.
 *
 * Keys are the attribute text exactly as stored (no URL normalisation), so a
 * page visit costs one map lookup instead of a walk of the whole tree. The
 * index is rebuilt lazily after every load; edits made through the model in
 * between are not seen until the next load.
 */
class VelBookmarkMap : public VelBookmarkGroupTraverser
{
public:
    VelBookmarkMap();
    ~VelBookmarkMap() override;

    /// Rebuilds from @p manager's tree when marked for rebuild.
    void update(VelBookmarkManager *manager);
    /// The bookmarks filed under @p url, in document order.
    QList<VelBookmark> find(const QString &url) const;
    void markForRebuild() { needsRebuild = true; }

    void visit(const VelBookmark &bookmark) override;

private:
    QMap<QString, QList<VelBookmark>> bookmarksByUrl;
    bool needsRebuild = true;
};

#endif
