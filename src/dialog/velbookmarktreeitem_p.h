//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELBOOKMARKTREEITEM_P_H
#define VELBOOKMARKTREEITEM_P_H

#include <VelBookmarkGroup>

#include <QString>
#include <QTreeWidgetItem>

/**
 * One row of the dialog's folder tree: the top item standing for the whole
 * collection, or the item of one folder. It remembers the folder by address,
 * so that the dialog looks the folder up afresh when it needs it.
 */
class VelBookmarkTreeItem : public QTreeWidgetItem
{
public:
    /// The top item "Bookmarks", appended to @p tree, expanded and current.
    explicit VelBookmarkTreeItem(QTreeWidget *tree);
    /// The item of @p folder, appended below @p parentItem; the dialog expands it.
    VelBookmarkTreeItem(QTreeWidgetItem *parentItem, QTreeWidget *tree,
                        const VelBookmarkGroup &folder);
    /**
     * The same, with the folder's @p address already known: working it out
     * afresh for every folder costs time in the number of its earlier
     * siblings, which adds up over a large collection.
     */
    VelBookmarkTreeItem(QTreeWidgetItem *parentItem, QTreeWidget *tree,
                        const VelBookmarkGroup &folder, const QString &address);
    ~VelBookmarkTreeItem() override;

    /// The folder's address; empty for the top item.
    QString address() const;

private:
    QString m_address;
};

#endif
