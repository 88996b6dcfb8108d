#ifndef VELBOOKMARKGROUP_H
#define VELBOOKMARKGROUP_H

#include <VelBookmark>

/**
 * The view of a node as a folder. Like VelBookmark it is only a handle on a
 * DOM element: every change here is a change of the document at once.
 * Only "folder", "bookmark" and "separator" children count as its bookmarks.
 */
class VELBOOKMARKS_EXPORT VelBookmarkGroup : public VelBookmark
{
public:
    VelBookmarkGroup();
    VelBookmarkGroup(const QDomElement &element);

    bool isOpen() const;
    bool isToolbarGroup() const;

    VelBookmark first() const;
    VelBookmark previous(const VelBookmark &current) const;
    VelBookmark next(const VelBookmark &current) const;

    int indexOf(const VelBookmark &child) const;

    VelBookmarkGroup createNewFolder(const QString &text);
    VelBookmark createNewSeparator();
    VelBookmark addBookmark(const VelBookmark &bm);
    VelBookmark addBookmark(const QString &text, const QUrl &url, const QString &icon);

    /// Places @p item right after @p after, or first when @p after is null.
    bool moveBookmark(const VelBookmark &item, const VelBookmark &after);
    void deleteBookmark(const VelBookmark &bk);

    /// The toolbar folder at or below this group (pre-order), or null.
    QDomElement findToolbar() const;
    /// URLs of the direct child bookmarks.
    QList<QUrl> groupUrlList() const;

    /// The first known-tag element from @p start on, walking siblings.
    QDomElement nextKnownTag(const QDomElement &start, bool goNext) const;
};

#endif
