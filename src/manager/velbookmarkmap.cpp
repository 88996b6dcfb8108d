#include "velbookmarkmap_p.h"

#include <VelBookmarkManager>

VelBookmarkMap::VelBookmarkMap() = default;
VelBookmarkMap::~VelBookmarkMap() = default;

void VelBookmarkMap::update(VelBookmarkManager *manager)
{
    if (!needsRebuild)
        return;
    // root() may load the file, and a load marks the index for rebuild: take
    // it first, so that this walk counts as the rebuild after that load.
    const VelBookmarkGroup root = manager->root();
    needsRebuild = false;
    bookmarksByUrl.clear();
    traverse(root);
}

QList<VelBookmark> VelBookmarkMap::find(const QString &url) const
{
    return bookmarksByUrl.value(url);
}

void VelBookmarkMap::visit(const VelBookmark &bookmark)
{
    if (bookmark.isSeparator())
        return;
    // A missing "href" files the bookmark under the empty key.
    bookmarksByUrl[bookmark.internalElement().attribute(QStringLiteral("href"))].append(bookmark);
}
