/*
 * Shows the bookmark document of a manager to Qt views as a tree with columns for title, URL and
 * description. A tree of nodes, filled folder by folder on demand, stands between views and
 * document, and a valid index carries a pointer to its node. Edits go into both the document and
 * the nodes and end with a save, because a listener may reload during the save, which frees the
 * nodes. A drag carries copies of the bookmarks plus a stamp with their addresses. A move drop
 * whose stamp still matches this model moves the nodes themselves; other accepted drops insert
 * copies.
 */
#include "velbookmarkmodel.h"

#include <VelBookmarkGroup>
#include <VelBookmarkManager>

#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QDomDocument>
#include <QIcon>
#include <QMimeData>
#include <QPointer>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace {

// Marks a drag that started in a model of this process, so that a drop
// back into the same model moves the nodes instead of copying them.
const QLatin1String internalFormat("application/x-velbookmarkmodel-nodes");

// One row of the model. The tree mirrors the document as far as views have
// asked for it: a folder's children are read on the first question about
// them, so that a collapsed folder of 100 000 bookmarks costs nothing.
struct Node
{
    // The handle through which this row reads and edits its element in the document.
    VelBookmark bookmark;
    // Null only for the root, which ends the upward walks in isInside(), path() and
    // commonFolder().
    Node *parent = nullptr;
    // The node's position in parent->children, kept so that making an index needs no search. After
    // an insertion or removal, renumber() has to restore it.
    int row = 0;
    // Set once the children have been read, also for a node that is no folder. populate() doesn't
    // read again after that, so later changes must be made in children as well as in the document.
    bool populated = false;
    // Kept apart from the icon, since a lookup may end in a null icon and should not be repeated
    // for that.
    bool iconKnown = false;
    QIcon icon;
    // Owned one by one through pointers: when the vector grows or shifts, the nodes stay where
    // they are, and so the raw pointers held in indexes and in parent stay valid.
    std::vector<std::unique_ptr<Node>> children;
};

} // namespace

class VelBookmarkModelPrivate
{
public:
    VelBookmarkModel *q = nullptr;
    // Turns null when the manager is destroyed; the model is then empty and refuses changes.
    QPointer<VelBookmarkManager> manager;
    std::unique_ptr<Node> root;
    // Counts resets, so that a drag payload from before a reload (whose
    // addresses may name other nodes now) is taken as a copy.
    quint64 generation = 0;
    bool readOnly = false;

    // Frees the whole node tree, so each index handed out before points at nothing. Outside the
    // constructor it has to run between beginResetModel() and endResetModel().
    void rebuild()
    {
        root = std::make_unique<Node>();
        if (manager)
            root->bookmark = manager->root();
        ++generation;
    }

    // Restores the cached rows from position @p from to the end; rows before it are unaffected by
    // a change at that position.
    static void renumber(Node *parent, int from)
    {
        for (int i = from; i < int(parent->children.size()); ++i)
            parent->children[size_t(i)]->row = i;
    }

    // Reads the children of a folder once, without telling the views: rowCount() and index() call
    // it before they answer, so no view has been given a different row count.
    static void populate(Node *node)
    {
        if (node->populated)
            return;
        node->populated = true;
        if (!node->bookmark.isGroup())
            return;
        const VelBookmarkGroup group = node->bookmark.toGroup();
        int row = 0;
        for (VelBookmark child = group.first(); !child.isNull(); child = group.next(child)) {
            auto n = std::make_unique<Node>();
            n->bookmark = child;
            n->parent = node;
            n->row = row++;
            node->children.push_back(std::move(n));
        }
    }

    // The invalid index stands for the root, as usual in Qt models. The pointer of a valid index
    // is used unchecked, so callers must pass only indexes of this model made since its last
    // reset.
    Node *nodeFor(const QModelIndex &index) const
    {
        if (!index.isValid())
            return root.get();
        return static_cast<Node *>(index.internalPointer());
    }

    // Root and null both give the invalid index, so a caller can't tell "not found" from "the
    // root" by the result.
    QModelIndex indexFor(Node *node, int column = 0) const
    {
        if (!node || node == root.get())
            return QModelIndex();
        return q->createIndex(node->row, column, node);
    }

    // A node counts as inside itself, which is what the checks against moving a folder into itself
    // rely on. A null node is inside nothing.
    static bool isInside(const Node *node, const Node *ancestor)
    {
        for (; node; node = node->parent) {
            if (node == ancestor)
                return true;
        }
        return false;
    }

    // Places the element of @p child at @p row of @p parent's children in
    // the document; the element may sit anywhere in the document before.
    static bool placeInDocument(Node *parent, int row, const VelBookmark &child)
    {
        // The position is expressed as the sibling to follow: row 2 means after the node now at
        // row 1, row 0 passes a null bookmark. The node list must therefore not yet, or no longer,
        // hold the child itself.
        VelBookmarkGroup group = parent->bookmark.toGroup();
        const VelBookmark predecessor
            = row > 0 ? parent->children[size_t(row - 1)]->bookmark : VelBookmark();
        return group.moveBookmark(child, predecessor);
    }

    // Adds an element already appended to @p parent's folder as the node of
    // @p row, with the view told.
    QModelIndex insertNode(Node *parent, int row, const VelBookmark &child)
    {
        // The parent must have been populated before the element was appended. Otherwise a later
        // populate() would read the new element too, and it would show twice.
        const int count = int(parent->children.size());
        if (row < 0 || row > count)
            row = count;
        q->beginInsertRows(indexFor(parent), row, row);
        placeInDocument(parent, row, child);
        auto n = std::make_unique<Node>();
        n->bookmark = child;
        n->parent = parent;
        // The children of a copied folder are read from the document when first asked for, like
        // those of any other folder.
        n->populated = false;
        Node *raw = n.get();
        parent->children.insert(parent->children.begin() + row, std::move(n));
        renumber(parent, row);
        q->endInsertRows();
        return indexFor(raw);
    }

    // Saves, and gives the index of @p node afterwards: an application
    // that reloads on bookmarksChanged() resets the model inside the save,
    // and the index from before would point into the old tree.
    QModelIndex saveKeeping(const QModelIndex &node, const VelBookmark &folder)
    {
        // A changed generation after the save is the sign that the model was reset meanwhile. The
        // address has to be taken beforehand, as the node may no longer exist afterwards.
        const quint64 before = generation;
        const QString address = node.isValid() ? nodeFor(node)->bookmark.address() : QString();
        save(folder);
        if (generation == before || !node.isValid())
            return node;
        // Looked up in the new tree by position; the result is invalid when nothing is at that
        // address any more.
        return indexFor(nodeForAddress(address), node.column());
    }

    void save(const VelBookmark &folder)
    {
        // Last in every change: an application that reloads the manager on
        // bookmarksChanged() resets this model from inside the call.
        if (manager)
            manager->emitChanged(folder.toGroup());
    }

    // The common condition for changing a folder's children; it accepts null, so callers may pass
    // the parent of the root.
    bool writable(const Node *node) const
    {
        return !readOnly && manager && node && node->bookmark.isGroup();
    }

    // Moves one node to @p destRow (counted before the move, as Qt counts)
    // of @p dest; false when the move is refused.
    bool moveNode(Node *node, Node *dest, int destRow)
    {
        // Neither the root nor a folder whose subtree holds the destination can be moved. Saving
        // is left to the caller, so that a move of several nodes is announced once.
        Node *source = node->parent;
        if (!source || isInside(dest, node))
            return false;
        const int sourceRow = node->row;
        // With the node at row 2, destinations 2 and 3 both mean its present place.
        // beginMoveRows() rejects these, so they are answered here as a success without any
        // change.
        if (source == dest && (destRow == sourceRow || destRow == sourceRow + 1))
            return true; // already there
        if (!q->beginMoveRows(indexFor(source), sourceRow, sourceRow, indexFor(dest), destRow))
            return false;
        // Taking the node out shifts the later rows of the same folder up by one: moving row 1 to
        // destination 4 leaves it at row 3. Between different folders nothing shifts.
        const int finalRow = (source == dest && destRow > sourceRow) ? destRow - 1 : destRow;
        // The same node object is carried over rather than rebuilt, so persistent indexes, which
        // keep their internal pointer through a move, still refer to it.
        std::unique_ptr<Node> taken = std::move(source->children[size_t(sourceRow)]);
        source->children.erase(source->children.begin() + sourceRow);
        renumber(source, sourceRow);
        // Only after the erase: finalRow counts without the moved node, so the row before it is
        // the right neighbour and can't be the node itself.
        placeInDocument(dest, finalRow, taken->bookmark);
        taken->parent = dest;
        dest->children.insert(dest->children.begin() + finalRow, std::move(taken));
        renumber(dest, finalRow);
        q->endMoveRows();
        return true;
    }

    // The innermost folder enclosing both nodes, found by climbing from @p a until @p b lies
    // inside; either node may itself be the result. When there is none, as with a null node, the
    // root is used.
    VelBookmark commonFolder(const Node *a, const Node *b) const
    {
        for (const Node *x = a; x; x = x->parent) {
            if (isInside(b, x))
                return x->bookmark;
        }
        return root->bookmark;
    }

    // Resolves a drag payload to nodes of this very model. An empty result means that the payload
    // can't be moved here, and dropMimeData() then inserts copies.
    std::vector<Node *> draggedNodes(const QMimeData *data) const
    {
        std::vector<Node *> nodes;
        if (!data || !data->hasFormat(internalFormat))
            return nodes;
        QDataStream in(data->data(internalFormat));
        qint64 pid = 0;
        quint64 model = 0;
        quint64 gen = 0;
        QStringList addresses;
        in >> pid >> model >> gen >> addresses;
        // Process, model and generation must all match: a model's address in memory means nothing
        // in another process, and bookmark addresses hold only until the next reset.
        if (in.status() != QDataStream::Ok || pid != QCoreApplication::applicationPid()
            || model != quint64(quintptr(q)) || gen != generation)
            return nodes;
        for (const QString &address : addresses) {
            Node *node = nodeForAddress(address);
            // A single address that can't be resolved discards the list, so a drag is not moved in
            // part.
            if (!node || node == root.get())
                return {};
            nodes.push_back(node);
        }
        // Document order, without nodes inside another carried folder: that
        // folder takes them along.
        std::vector<Node *> kept;
        // With "/2" and "/2/0" dragged, only "/2" is kept; moving both would pull the inner
        // bookmark out of its folder. Repeated nodes are dropped as well.
        for (Node *node : nodes) {
            bool inner = false;
            for (Node *other : nodes) {
                if (other != node && isInside(node, other))
                    inner = true;
            }
            if (!inner && std::find(kept.begin(), kept.end(), node) == kept.end())
                kept.push_back(node);
        }
        std::sort(kept.begin(), kept.end(),
                  [](const Node *a, const Node *b) { return documentOrderLess(a, b); });
        return kept;
    }

    // The rows from the top level down to the node: the third entry of the first top-level folder
    // gives {0, 2}, the root an empty path.
    static std::vector<int> path(const Node *node)
    {
        std::vector<int> rows;
        for (; node && node->parent; node = node->parent)
            rows.push_back(node->row);
        std::reverse(rows.begin(), rows.end());
        return rows;
    }

    // Vectors compare element by element, which is document order: {0, 2} comes before {1}, and a
    // folder {1} before its own child {1, 0}.
    static bool documentOrderLess(const Node *a, const Node *b) { return path(a) < path(b); }

    // Walks an address such as "/2/0" from the root, one row per part. An empty address and "/"
    // name the root; a malformed or unknown one gives null, and so does "/2/", whose last part is
    // empty.
    Node *nodeForAddress(const QString &address) const
    {
        Node *node = root.get();
        if (address.isEmpty() || address == QLatin1String("/"))
            return node;
        if (!address.startsWith(QLatin1Char('/')))
            return nullptr;
        const QStringList parts = address.mid(1).split(QLatin1Char('/'));
        for (const QString &part : parts) {
            bool ok = false;
            const int row = part.toInt(&ok);
            // Only plain decimal positions, as the manager reads addresses.
            if (!ok || part.isEmpty() || !part.at(0).isDigit())
                return nullptr;
            // Lets addresses reach into folders that no view has opened yet. A bookmark or
            // separator gets no children here, so a further part fails the range check.
            populate(node);
            if (row < 0 || row >= int(node->children.size()))
                return nullptr;
            node = node->children[size_t(row)].get();
        }
        return node;
    }
};

VelBookmarkModel::VelBookmarkModel(VelBookmarkManager *manager, QObject *parent)
    : QAbstractItemModel(parent)
    , d(std::make_unique<VelBookmarkModelPrivate>())
{
    d->q = this;
    d->manager = manager;
    // No reset signals are needed here, as no view can be attached yet.
    d->rebuild();
    if (manager) {
        // Every reload replaces the document: the nodes held here belong to
        // the old one from then on.
        connect(manager, &VelBookmarkManager::changed, this, &VelBookmarkModel::reload);
        // QPointer is cleared before destroyed() is emitted, so this reload finds no manager and
        // leaves an empty model.
        connect(manager, &QObject::destroyed, this, &VelBookmarkModel::reload);
    }
}

VelBookmarkModel::~VelBookmarkModel() = default;

VelBookmarkManager *VelBookmarkModel::manager() const
{
    return d->manager;
}

void VelBookmarkModel::reload()
{
    beginResetModel();
    d->rebuild();
    endResetModel();
}

bool VelBookmarkModel::isReadOnly() const
{
    return d->readOnly;
}

void VelBookmarkModel::setReadOnly(bool readOnly)
{
    // Without a real change the views are spared the work of a layout change.
    if (d->readOnly == readOnly)
        return;
    // Flags change for every row; a layout change makes views ask again.
    Q_EMIT layoutAboutToBeChanged();
    d->readOnly = readOnly;
    Q_EMIT layoutChanged();
}

// The invalid index gives the root folder, an index of another model a null bookmark.
VelBookmark VelBookmarkModel::bookmarkForIndex(const QModelIndex &index) const
{
    if (index.isValid() && index.model() != this)
        return VelBookmark();
    return d->nodeFor(index)->bookmark;
}

QModelIndex VelBookmarkModel::indexForBookmark(const VelBookmark &bookmark, int column) const
{
    if (bookmark.isNull())
        return QModelIndex();
    // The rows of the ancestors, found from the node up, then walked down.
    std::vector<VelBookmark> chain;
    // Collects the bookmark and its ancestors up to, but not including, the root: for "/2/0" the
    // chain is "/2/0", then "/2".
    for (VelBookmark b = bookmark; b.hasParent(); b = b.parentGroup())
        chain.push_back(b);
    VelBookmark top = chain.empty() ? bookmark : chain.back().parentGroup();
    // A bookmark whose topmost ancestor is not this model's root has no row here.
    if (!(top == d->root->bookmark))
        return QModelIndex();
    Node *node = d->root.get();
    // From the outermost ancestor inwards, so each folder is populated before its child is
    // searched for.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        d->populate(node);
        Node *next = nullptr;
        for (const auto &child : node->children) {
            if (child->bookmark == *it) {
                next = child.get();
                break;
            }
        }
        if (!next)
            return QModelIndex();
        node = next;
    }
    return d->indexFor(node, column);
}

QModelIndex VelBookmarkModel::indexForAddress(const QString &address, int column) const
{
    return d->indexFor(d->nodeForAddress(address), column);
}

QModelIndex VelBookmarkModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0)
        return QModelIndex();
    // Only the first column has children, which is the convention views expect; rowCount() and
    // hasChildren() follow the same rule.
    if (parent.isValid() && (parent.model() != this || parent.column() != 0))
        return QModelIndex();
    Node *node = d->nodeFor(parent);
    d->populate(node);
    if (row >= int(node->children.size()))
        return QModelIndex();
    return createIndex(row, column, node->children[size_t(row)].get());
}

QModelIndex VelBookmarkModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    // The parent index is in the first column whatever column the child has, and invalid for
    // top-level rows, whose parent is the root.
    return d->indexFor(d->nodeFor(child)->parent);
}

QModelIndex VelBookmarkModel::sibling(int row, int column, const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    // Another column of the same row shares the node, so the index is made directly, without the
    // detour through the parent.
    if (row == index.row() && column >= 0 && column < ColumnCount)
        return createIndex(row, column, index.internalPointer());
    return QAbstractItemModel::sibling(row, column, index);
}

int VelBookmarkModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    Node *node = d->nodeFor(parent);
    d->populate(node);
    return int(node->children.size());
}

int VelBookmarkModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return ColumnCount;
}

bool VelBookmarkModel::hasChildren(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return false;
    const Node *node = d->nodeFor(parent);
    // Once the children are read, the node list answers, and it also reflects later insertions and
    // removals.
    if (node->populated)
        return !node->children.empty();
    // Without reading the whole folder: a view asks this of every row.
    return node->bookmark.isGroup() && !node->bookmark.toGroup().first().isNull();
}

QVariant VelBookmarkModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return QVariant();
    Node *node = d->nodeFor(index);
    const VelBookmark &bm = node->bookmark;
    const bool separator = bm.isSeparator();
    const bool folder = bm.isGroup();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case TitleColumn:
            // An editor gets no text for a separator, while the display role still shows what the
            // bookmark reports.
            return separator && role == Qt::EditRole ? QString() : bm.fullText();
        case UrlColumn:
            if (separator || folder)
                return QString();
            // The editor needs the full URL, or saving would lose parts of it; the display form
            // leaves out a password.
            return role == Qt::EditRole ? bm.url().toString() : bm.url().toDisplayString();
        case DescriptionColumn:
            return separator ? QString() : bm.description();
        }
        break;
    case Qt::ToolTipRole:
        if (separator)
            return QVariant();
        // The title of a bookmark shows where it leads; other cells repeat their own text, which
        // may be cut off in a narrow column.
        if (index.column() == TitleColumn && !folder)
            return bm.url().toDisplayString();
        return data(index, Qt::DisplayRole);
    case Qt::DecorationRole:
        if (index.column() != TitleColumn || separator)
            return QVariant();
        // Looked up at the first paint and then kept in the node until the URL is edited or the
        // model is rebuilt.
        if (!node->iconKnown) {
            node->iconKnown = true;
            node->icon = QIcon::fromTheme(bm.icon());
            // Without an icon theme (a bare desktop) the style's own
            // pictures still tell folders from bookmarks.
            if (node->icon.isNull() && qobject_cast<QApplication *>(QCoreApplication::instance()))
                node->icon = QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon
                                                                        : QStyle::SP_FileLinkIcon);
        }
        return node->icon;
    case Qt::AccessibleDescriptionRole:
        // The word QComboBox and the styles know a separator row by.
        if (separator)
            return QStringLiteral("separator");
        break;
    case AddressRole:
        return bm.address();
    case KindRole:
        return int(folder ? FolderNode : separator ? SeparatorNode : BookmarkNode);
    case UrlRole:
        return (folder || separator) ? QUrl() : bm.url();
    default:
        break;
    }
    return QVariant();
}

bool VelBookmarkModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The flags already rule out a read-only model, separators and the URL of a folder, so the
    // cases below needn't check for them.
    if (role != Qt::EditRole || !index.isValid() || index.model() != this
        || !(flags(index) & Qt::ItemIsEditable))
        return false;
    Node *node = d->nodeFor(index);
    VelBookmark bm = node->bookmark;
    switch (index.column()) {
    case TitleColumn:
        // An unchanged value counts as success but isn't saved, so closing an editor without a
        // change triggers no notification. The other columns do the same.
        if (bm.fullText() == value.toString())
            return true;
        bm.setFullText(value.toString());
        break;
    case UrlColumn: {
        QUrl url;
        // A QUrl is taken as it is; typed text goes through fromUserInput(), which completes an
        // entry without a scheme.
        if (value.userType() == QMetaType::QUrl)
            url = value.toUrl();
        else
            url = QUrl::fromUserInput(value.toString().trimmed());
        if (bm.url() == url)
            return true;
        bm.setUrl(url);
        // The icon follows the URL when none is stored.
        node->iconKnown = false;
        break;
    }
    case DescriptionColumn:
        if (bm.description() == value.toString())
            return true;
        bm.setDescription(value.toString());
        break;
    default:
        return false;
    }
    // The whole row is announced, since a new URL also changes the tooltip and icon in the title
    // column.
    const QModelIndex first = index.sibling(index.row(), TitleColumn);
    const QModelIndex last = index.sibling(index.row(), ColumnCount - 1);
    // Before the save, because a reset inside it would invalidate both indexes.
    Q_EMIT dataChanged(first, last);
    d->save(bm.parentGroup());
    return true;
}

QVariant VelBookmarkModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case TitleColumn:
        return tr("Title", "@title:column");
    case UrlColumn:
        return tr("URL", "@title:column");
    case DescriptionColumn:
        return tr("Description", "@title:column");
    default:
        return QVariant();
    }
}

Qt::ItemFlags VelBookmarkModel::flags(const QModelIndex &index) const
{
    // The empty area of a view stands for the root folder, so a drop there is allowed unless the
    // model is read-only.
    if (!index.isValid())
        return d->readOnly ? Qt::NoItemFlags : Qt::ItemIsDropEnabled;
    const VelBookmark &bm = d->nodeFor(index)->bookmark;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (!bm.isGroup())
        f |= Qt::ItemNeverHasChildren;
    if (d->readOnly)
        return f;
    if (bm.isGroup())
        f |= Qt::ItemIsDropEnabled;
    // Folders can be edited except for their URL, separators not at all.
    const bool editable = !bm.isSeparator() && (index.column() != UrlColumn || !bm.isGroup());
    if (editable)
        f |= Qt::ItemIsEditable;
    return f;
}

QModelIndex VelBookmarkModel::insertFolder(const QModelIndex &parent, int row, const QString &title)
{
    Node *p = d->nodeFor(parent);
    if (!d->writable(p))
        return QModelIndex();
    // Must come before the new element is created: populate() would otherwise read it from the
    // document, and insertNode() would add it a second time. The other insert methods keep this
    // order too.
    d->populate(p);
    VelBookmarkGroup group = p->bookmark.toGroup();
    // The new folder is appended first, then insertNode() brings it to the wanted row; a row out
    // of range leaves it at the end.
    const QModelIndex index = d->insertNode(p, row, group.createNewFolder(title));
    return d->saveKeeping(index, group);
}

QModelIndex VelBookmarkModel::insertBookmark(const QModelIndex &parent, int row,
                                             const QString &title, const QUrl &url)
{
    Node *p = d->nodeFor(parent);
    if (!d->writable(p))
        return QModelIndex();
    d->populate(p);
    VelBookmarkGroup group = p->bookmark.toGroup();
    const QModelIndex index = d->insertNode(p, row, group.addBookmark(title, url, QString()));
    return d->saveKeeping(index, group);
}

QModelIndex VelBookmarkModel::insertSeparator(const QModelIndex &parent, int row)
{
    Node *p = d->nodeFor(parent);
    if (!d->writable(p))
        return QModelIndex();
    d->populate(p);
    VelBookmarkGroup group = p->bookmark.toGroup();
    const QModelIndex index = d->insertNode(p, row, group.createNewSeparator());
    return d->saveKeeping(index, group);
}

int VelBookmarkModel::insertCopies(const QModelIndex &parent, int row,
                                   const VelBookmark::List &nodes)
{
    Node *p = d->nodeFor(parent);
    if (!d->writable(p))
        return 0;
    d->populate(p);
    VelBookmarkGroup group = p->bookmark.toGroup();
    QDomDocument doc = group.internalElement().ownerDocument();
    // Settled once, before the loop: for -1 in a folder of three, the copies go to rows 3, 4 and
    // so on. Passed on as -1 + inserted, the second would land at row 0.
    if (row < 0 || row > int(p->children.size()))
        row = int(p->children.size());
    int inserted = 0;
    for (const VelBookmark &node : nodes) {
        if (node.isNull())
            continue;
        // importNode copies from any document, this one included.
        const QDomElement copy = doc.importNode(node.internalElement(), true).toElement();
        if (copy.isNull())
            continue;
        // insertNode() expects the element to be in the folder already and only moves it into
        // place.
        group.internalElement().appendChild(copy);
        d->insertNode(p, row + inserted, VelBookmark(copy));
        ++inserted;
    }
    // One notification for all copies, and none when nothing was inserted.
    if (inserted)
        d->save(group);
    return inserted;
}

bool VelBookmarkModel::insertRows(int row, int count, const QModelIndex &parent)
{
    Node *p = d->nodeFor(parent);
    if (count < 1 || !d->writable(p))
        return false;
    d->populate(p);
    // Unlike the other insert methods, a row out of range is refused here instead of being taken
    // as the end.
    if (row < 0 || row > int(p->children.size()))
        return false;
    VelBookmarkGroup group = p->bookmark.toGroup();
    for (int i = 0; i < count; ++i)
        d->insertNode(p, row + i, group.addBookmark(QString(), QUrl(), QString()));
    d->save(group);
    return true;
}

bool VelBookmarkModel::removeRows(int row, int count, const QModelIndex &parent)
{
    Node *p = d->nodeFor(parent);
    if (count < 1 || !d->writable(p))
        return false;
    d->populate(p);
    if (row < 0 || row + count > int(p->children.size()))
        return false;
    VelBookmarkGroup group = p->bookmark.toGroup();
    beginRemoveRows(d->indexFor(p), row, row + count - 1);
    // The document goes first, while the nodes still hold the bookmarks to delete; the erase below
    // then frees those nodes with their subtrees.
    for (int i = row; i < row + count; ++i)
        group.deleteBookmark(p->children[size_t(i)]->bookmark);
    p->children.erase(p->children.begin() + row, p->children.begin() + row + count);
    d->renumber(p, row);
    endRemoveRows();
    d->save(group);
    return true;
}

bool VelBookmarkModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                                const QModelIndex &destinationParent, int destinationChild)
{
    Node *source = d->nodeFor(sourceParent);
    Node *dest = d->nodeFor(destinationParent);
    if (count < 1 || !d->writable(source) || !d->writable(dest))
        return false;
    d->populate(source);
    d->populate(dest);
    // A destination equal to the number of children is valid and means the end.
    if (sourceRow < 0 || sourceRow + count > int(source->children.size()) || destinationChild < 0
        || destinationChild > int(dest->children.size()))
        return false;
    // Nodes are collected instead of rows, because each move may shift the rows of those still
    // waiting.
    std::vector<Node *> moving;
    for (int i = sourceRow; i < sourceRow + count; ++i) {
        Node *n = source->children[size_t(i)].get();
        if (VelBookmarkModelPrivate::isInside(dest, n))
            return false; // a folder never into itself
        moving.push_back(n);
    }
    // One row at a time, each placed after the one before.
    int target = destinationChild;
    for (Node *n : moving) {
        if (!d->moveNode(n, dest, target))
            return false;
        // The row is read back from the node, since a move within one folder shifts it. Moving
        // rows 0 and 1 to 4: the first ends at 3, so the second again aims at 4, ends at 3 and
        // pushes the first to 2, in their old order.
        target = n->row + 1;
    }
    // One save on the folder enclosing both ends covers what was removed and what was added.
    d->save(d->commonFolder(source, dest));
    return true;
}

QStringList VelBookmarkModel::mimeTypes() const
{
    return VelBookmark::List::mimeDataTypes();
}

QMimeData *VelBookmarkModel::mimeData(const QModelIndexList &indexes) const
{
    std::vector<Node *> nodes;
    for (const QModelIndex &index : indexes) {
        if (!index.isValid() || index.model() != this)
            continue;
        Node *n = d->nodeFor(index);
        // A selected row usually comes as one index per column, all with the same node; it's
        // carried once.
        if (std::find(nodes.begin(), nodes.end(), n) == nodes.end())
            nodes.push_back(n);
    }
    if (nodes.empty())
        return nullptr;
    std::sort(nodes.begin(), nodes.end(), VelBookmarkModelPrivate::documentOrderLess);
    VelBookmark::List list;
    QStringList addresses;
    for (Node *n : nodes) {
        list.append(n->bookmark);
        addresses.append(n->bookmark.address());
    }
    auto *mime = new QMimeData;
    list.populateMimeData(mime);
    QByteArray stamp;
    QDataStream out(&stamp, QIODevice::WriteOnly);
    // draggedNodes() reads these fields back in the same order and with the same types, so both
    // places must change together.
    out << qint64(QCoreApplication::applicationPid()) << quint64(quintptr(this)) << d->generation
        << addresses;
    mime->setData(internalFormat, stamp);
    return mime;
}

VelBookmark::List VelBookmarkModel::draggedNodes(const QMimeData *data) const
{
    VelBookmark::List list;
    for (Node *n : d->draggedNodes(data))
        list.append(n->bookmark);
    return list;
}

bool VelBookmarkModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                       int column, const QModelIndex &parent) const
{
    Q_UNUSED(row)
    Q_UNUSED(column)
    if (d->readOnly || !data || !(action == Qt::MoveAction || action == Qt::CopyAction)
        || !VelBookmark::List::canDecode(data))
        return false;
    Node *target = d->nodeFor(parent);
    // A drop onto a bookmark is meant for its folder. The target can become null here, which
    // writable() refuses.
    if (!target->bookmark.isGroup())
        target = target->parent;
    if (!d->writable(target))
        return false;
    if (action == Qt::MoveAction) {
        // The list is empty for a payload from elsewhere; its copies can't form a cycle, so there
        // is nothing to check.
        for (Node *n : d->draggedNodes(data)) {
            if (VelBookmarkModelPrivate::isInside(target, n))
                return false;
        }
    }
    return true;
}

bool VelBookmarkModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                    int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    Node *target = d->nodeFor(parent);
    if (!target->bookmark.isGroup()) {
        // Dropped onto a bookmark: the nodes go right after it.
        row = target->row + 1;
        target = target->parent;
    }
    d->populate(target);
    if (row < 0 || row > int(target->children.size()))
        row = int(target->children.size());
    // Empty for a copy, and also for a move whose payload isn't from this model's present tree;
    // both continue with the insertion of copies below.
    const std::vector<Node *> moving
        = action == Qt::MoveAction ? d->draggedNodes(data) : std::vector<Node *>();
    if (!moving.empty()) {
        // Starts as the target and widens with each node to the folder that also encloses its
        // source, so that one save covers all the moves.
        VelBookmark scope = target->bookmark;
        int at = row;
        for (Node *n : moving) {
            // Has to be worked out before the move, which replaces n->parent with the target.
            scope = d->commonFolder(d->nodeForAddress(scope.address()), n->parent);
            // A refusal ends the loop, but the nodes moved until then are still saved below.
            if (!d->moveNode(n, target, at))
                break;
            at = n->row + 1;
        }
        d->save(scope);
        // Done here: a true result would have the dragging view remove the
        // moved rows as if they had been copied.
        return false;
    }
    // Holds the decoded elements until insertCopies() has imported its own copies of them.
    QDomDocument scratch;
    const VelBookmark::List nodes = VelBookmark::List::fromMimeData(data, scratch);
    return insertCopies(d->indexFor(target), row, nodes) > 0;
}

Qt::DropActions VelBookmarkModel::supportedDropActions() const
{
    // The base class offers only copying; moving has to be named for nodes to be rearranged by
    // dragging.
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions VelBookmarkModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}
