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
    /// A null group.
    VelBookmarkGroup();
    /// A group handle on @p element ("folder" or "xbel").
    VelBookmarkGroup(const QDomElement &element);

    /// True when the folder is shown unfolded (folded="no").
    bool isOpen() const;
    /// True when this folder is the one marked as the toolbar folder.
    bool isToolbarGroup() const;

    /// The first child bookmark, folder or separator; null when there is none.
    VelBookmark first() const;
    /// The child before @p current; null at the start.
    VelBookmark previous(const VelBookmark &current) const;
    /// The child after @p current; null at the end.
    VelBookmark next(const VelBookmark &current) const;

    /// The position of @p child among the children; -1 when it is not one.
    int indexOf(const VelBookmark &child) const;

    /// Appends a new folder titled @p text and returns it.
    VelBookmarkGroup createNewFolder(const QString &text);
    /// Appends a new separator and returns it.
    VelBookmark createNewSeparator();
    /**
     * Moves @p bm, a node of the same document, to the end of this group and
     * returns it; a folder is never put into its own subtree.
     */
    VelBookmark addBookmark(const VelBookmark &bm);
    /// Appends a new bookmark titled @p text for @p url with icon name @p icon, and returns it.
    VelBookmark addBookmark(const QString &text, const QUrl &url, const QString &icon);

    /// Places @p item right after @p after, or first when @p after is null.
    bool moveBookmark(const VelBookmark &item, const VelBookmark &after);
    /// Removes @p bk, a direct child, with its subtree.
    void deleteBookmark(const VelBookmark &bk);

    /// The toolbar folder at or below this group (pre-order), or null.
    QDomElement findToolbar() const;
    /// URLs of the direct child bookmarks.
    QList<QUrl> groupUrlList() const;

    /// The first known-tag element from @p start on, walking siblings.
    QDomElement nextKnownTag(const QDomElement &start, bool goNext) const;
};

#endif
