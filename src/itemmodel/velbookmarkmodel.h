#ifndef VELBOOKMARKMODEL_H
#define VELBOOKMARKMODEL_H

#include <velbookmarks_export.h>

#include <VelBookmark>

#include <QAbstractItemModel>

#include <memory>

class VelBookmarkManager;
class VelBookmarkModelPrivate;

/**
 * An item model over the tree of one manager, for QTreeView and the other
 * item views.
 *
 * Rows are the folders, bookmarks and separators of a folder, in document
 * order; the root folder is the invalid index. Three columns show the title,
 * the URL and the description. Titles, URLs and descriptions are editable
 * through setData(); rows can be inserted, removed and moved, and the model
 * takes part in drag and drop inside a view and with other programs through
 * the "application/x-xbel" payload and the URL list. A folder is never moved
 * into itself or below itself.
 *
 * Every change made through the model is saved at once with the manager's
 * emitChanged() of the folder concerned. When the manager announces a
 * reload (its changed() signal, for example because the file was replaced
 * on disk), the model resets itself over the new tree.
 *
 * Child rows are read from the document the first time a view asks for
 * them, so a view over a large collection costs what it shows.
 */
class VELBOOKMARKS_EXPORT VelBookmarkModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    /// The columns of the model.
    enum Column {
        TitleColumn = 0, ///< the node's text
        UrlColumn = 1, ///< the bookmark's URL (empty for folders and separators)
        DescriptionColumn = 2, ///< the description of a bookmark or folder
        ColumnCount = 3 ///< the number of columns
    };
    /// The kind of node a row stands for (KindRole).
    enum NodeKind {
        BookmarkNode = 0, ///< a bookmark
        FolderNode = 1, ///< a folder
        SeparatorNode = 2 ///< a separator
    };
    /// Roles beyond Qt's own, the same in every column.
    enum Role {
        AddressRole = Qt::UserRole + 1, ///< the node's address as a QString ("/0/3")
        KindRole, ///< the NodeKind as an int
        UrlRole ///< the bookmark's URL as a QUrl
    };

    /// A model over the tree of @p manager, which must outlive the model.
    explicit VelBookmarkModel(VelBookmarkManager *manager, QObject *parent = nullptr);
    ~VelBookmarkModel() override;

    /// The manager the model shows.
    VelBookmarkManager *manager() const;

    /// The node behind @p index; the root folder for the invalid index.
    VelBookmark bookmarkForIndex(const QModelIndex &index) const;
    /// The index of @p bookmark in @p column; invalid for the root and for a node outside the tree.
    QModelIndex indexForBookmark(const VelBookmark &bookmark, int column = TitleColumn) const;
    /// The index of the node at @p address; invalid for the root and for an address that names
    /// nothing.
    QModelIndex indexForAddress(const QString &address, int column = TitleColumn) const;

    /// Whether the model refuses every change (no editing, dropping, inserting, removing or
    /// moving).
    bool isReadOnly() const;
    /// Makes the model refuse, or again accept, changes; for a file that must not be written.
    void setReadOnly(bool readOnly);

    /// Inserts a new folder titled @p title at @p row of @p parent (-1: at the end); returns its
    /// index.
    QModelIndex insertFolder(const QModelIndex &parent, int row, const QString &title);
    /// Inserts a new bookmark at @p row of @p parent (-1: at the end); returns its index.
    QModelIndex insertBookmark(const QModelIndex &parent, int row, const QString &title,
                               const QUrl &url);
    /// Inserts a new separator at @p row of @p parent (-1: at the end); returns its index.
    QModelIndex insertSeparator(const QModelIndex &parent, int row);
    /**
     * Inserts deep copies of @p nodes (of any document) at @p row of
     * @p parent (-1: at the end), in order, and saves once. Null entries are
     * skipped. Returns the number of rows inserted.
     */
    int insertCopies(const QModelIndex &parent, int row, const VelBookmark::List &nodes);

    /**
     * The nodes a drag from this very model carries in @p data, in document
     * order and without those inside another carried folder; empty for data
     * from elsewhere or from before the last reset.
     */
    VelBookmark::List draggedNodes(const QMimeData *data) const;

    /// Rebuilds the model over the manager's current tree, for code that changed the document
    /// behind it.
    void reload();

    /// The index of @p row and @p column below @p parent.
    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    /// The folder row that holds @p child.
    QModelIndex parent(const QModelIndex &child) const override;
    /// The index at @p row and @p column beside @p index.
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    /// The number of nodes in the folder @p parent (read on first use).
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    /// ColumnCount, for every @p parent.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    /// Whether @p parent is a folder with nodes, answered without reading them all.
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    /// The text, icon, tool tip or one of the Role values of @p index for @p role.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    /// Edits the title, URL (text or QUrl; text is read as a user would type it) or description.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    /// The column titles.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    /// Selectable and draggable rows; editable and droppable unless read-only.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Inserts @p count new, untitled bookmarks without URL.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    /// Removes @p count nodes from @p row of @p parent, with their subtrees.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    /// Moves rows within the tree; refuses to move a folder into itself or below itself.
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;
    /// "application/x-xbel" and the URL list formats.
    QStringList mimeTypes() const override;
    /// The nodes of @p indexes as "application/x-xbel" and URL list, in document order.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    /// Whether @p data can go to @p parent; never a moved folder into itself.
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    /**
     * Copies the dropped nodes in, or, for a move inside this model, moves
     * them. A move is carried out here and the function then returns false,
     * so that the dragging view does not remove the moved rows a second time.
     */
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    /// Copy and move.
    Qt::DropActions supportedDropActions() const override;
    /// Copy and move.
    Qt::DropActions supportedDragActions() const override;

private:
    friend class VelBookmarkModelPrivate;
    const std::unique_ptr<VelBookmarkModelPrivate> d;
};

#endif
