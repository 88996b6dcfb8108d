#include "velbookmarkmap_p.h"

#include <VelBookmarkManager>

VelBookmarkMap::VelBookmarkMap() = default;
VelBookmarkMap::~VelBookmarkMap() = default;

void VelBookmarkMap::update(VelBookmarkManager *manager)
{
    if (!needsRebuild)
        return;
    needsRebuild = false;
    bookmarksByUrl.clear();
    traverse(manager->root());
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
