/*
 * Adds undo and redo to VelBookmarkModel: an edit becomes a command, and pushing it on the undo
 * stack runs its redo, which makes the change. Commands find nodes by address and keep copies of
 * them in separate documents, so they do not depend on indexes that go out of date; this relies on
 * the stack replaying them in strict order. While a command changes rows or data, the applying
 * flag sends the overrides straight to the base class. Moves by drag and changes given to
 * recordNodeChange are made first and recorded afterwards.
 */
#include "organizermodel.h"

#include <VelBookmarkGroup>
#include <VelBookmarkManager>

#include <QCoreApplication>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

// Copies each node with its whole subtree under a new root, so later edits of the collection do
// not reach the snapshot. Null nodes are skipped, so it can hold fewer nodes than the list.
QDomDocument snapshotOf(const VelBookmark::List &nodes)
{
    QDomDocument doc(QStringLiteral("xbel"));
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(root);
    for (const VelBookmark &node : nodes) {
        if (!node.isNull())
            root.appendChild(doc.importNode(node.internalElement(), true));
    }
    return doc;
}

// The counterpart of snapshotOf: walks the nodes directly under the root, so a folder counts as
// one node whatever it holds.
VelBookmark::List nodesOf(const QDomDocument &snapshot)
{
    VelBookmark::List list;
    const VelBookmarkGroup root(snapshot.documentElement());
    for (VelBookmark b = root.first(); !b.isNull(); b = root.next(b))
        list.append(b);
    return list;
}

namespace {

VelBookmark::List childrenOf(const VelBookmark &folder)
{
    VelBookmark::List list;
    const VelBookmarkGroup group = folder.toGroup();
    for (VelBookmark b = group.first(); !b.isNull(); b = group.next(b))
        list.append(b);
    return list;
}

// Runs model operations as the command's own, so that the model's
// overrides do not record them a second time.
class Applying
{
public:
    explicit Applying(OrganizerModel *model)
        : m_model(model)
        , m_was(model->applying)
    {
        model->applying = true;
    }
    // Puts back the earlier value, not false, so that an inner guard does not end an outer one:
    // the inner one saved true and restores true.
    ~Applying() { m_model->applying = m_was; }
    Applying(const Applying &) = delete;
    Applying &operator=(const Applying &) = delete;

private:
    OrganizerModel *m_model;
    bool m_was;
};

class ModelCommand : public QUndoCommand
{
public:
    ModelCommand(OrganizerModel *model, const QString &text, QUndoCommand *parent = nullptr)
        : QUndoCommand(text, parent)
        , m_model(model)
    {
    }

protected:
    // Replaces the rows of the folder at @p address with copies of
    // @p snapshot's nodes.
    void replaceChildren(const QString &address, const QDomDocument &snapshot)
    {
        // Tells whether the address still names a folder; if not, the model is left untouched.
        bool ok = false;
        const QModelIndex folder = m_model->folderAt(address, &ok);
        if (!ok)
            return;
        Applying applying(m_model);
        const int rows = m_model->rowCount(folder);
        if (rows > 0)
            m_model->removeRows(0, rows, folder);
        // The removal may have outdated the first index, so the folder is looked up again. Its
        // address still holds, since only its children went.
        const QModelIndex again = m_model->folderAt(address, &ok);
        if (ok)
            m_model->insertCopies(again, 0, nodesOf(snapshot));
    }

    OrganizerModel *m_model;
};

// Changes one column of one node and keeps the value for each direction. The public ok holds the
// result of the latest run, which is how setData learns whether the edit worked.
class EditCommand : public ModelCommand
{
public:
    EditCommand(OrganizerModel *model, const QString &address, int column, const QVariant &before,
                const QVariant &after, const QString &text)
        : ModelCommand(model, text)
        , m_address(address)
        , m_column(column)
        , m_before(before)
        , m_after(after)
    {
    }
    void redo() override { apply(m_after); }
    void undo() override { apply(m_before); }
    bool ok = false;

private:
    void apply(const QVariant &value)
    {
        Applying applying(m_model);
        // This calls the model's own override. With the guard set it writes through the base
        // class; without it, each undo would push a new command.
        ok = m_model->setData(m_model->indexForAddress(m_address, m_column), value);
    }
    QString m_address;
    int m_column;
    QVariant m_before;
    QVariant m_after;
};

class InsertCommand : public ModelCommand
{
public:
    InsertCommand(OrganizerModel *model, const QString &parent, int row, const QDomDocument &nodes,
                  const QString &text)
        : ModelCommand(model, text)
        , m_parent(parent)
        , m_row(row)
        , m_nodes(nodes)
        , m_count(nodesOf(nodes).size())
    {
    }
    void redo() override
    {
        bool ok = false;
        const QModelIndex parent = m_model->folderAt(m_parent, &ok);
        if (!ok)
            return;
        Applying applying(m_model);
        m_model->insertCopies(parent, m_row, nodesOf(m_nodes));
    }
    void undo() override
    {
        bool ok = false;
        const QModelIndex parent = m_model->folderAt(m_parent, &ok);
        if (!ok)
            return;
        Applying applying(m_model);
        // Later steps are undone before this one, so the nodes are back at their first rows: two
        // nodes inserted at row 3 are rows 3 and 4 again.
        m_model->removeRows(m_row, m_count, parent);
    }

private:
    QString m_parent;
    int m_row;
    QDomDocument m_nodes;
    int m_count;
};

// Removes one node and can insert it again at the same row. The snapshot holds the subtree, so
// undoing the deletion of a folder brings its content back.
class RemoveCommand : public ModelCommand
{
public:
    RemoveCommand(OrganizerModel *model, const QString &parent, int row, const QDomDocument &node,
                  QUndoCommand *group)
        // A child of the step that holds the whole deletion.
        : ModelCommand(model, QString(), group)
        , m_parent(parent)
        , m_row(row)
        , m_node(node)
    {
    }
    void redo() override
    {
        bool ok = false;
        const QModelIndex parent = m_model->folderAt(m_parent, &ok);
        if (!ok)
            return;
        Applying applying(m_model);
        m_model->removeRows(m_row, 1, parent);
    }
    void undo() override
    {
        bool ok = false;
        const QModelIndex parent = m_model->folderAt(m_parent, &ok);
        if (!ok)
            return;
        Applying applying(m_model);
        m_model->insertCopies(parent, m_row, nodesOf(m_node));
    }

private:
    QString m_parent;
    int m_row;
    QDomDocument m_node;
};

// A change whose effect is known only once it is done (a drag of nodes from
// several folders): the folder that holds all of it, before and after.
class SnapshotCommand : public ModelCommand
{
public:
    SnapshotCommand(OrganizerModel *model, const QString &scope, const QDomDocument &before,
                    const QDomDocument &after, const QString &text)
        : ModelCommand(model, text)
        , m_scope(scope)
        , m_before(before)
        , m_after(after)
    {
    }
    void redo() override
    {
        if (m_done) {
            m_done = false; // done already when it was pushed
            return;
        }
        replaceChildren(m_scope, m_after);
    }
    void undo() override { replaceChildren(m_scope, m_before); }

private:
    QString m_scope;
    QDomDocument m_before;
    QDomDocument m_after;
    // True at first because the drag has moved the nodes before the push; a redo that follows an
    // undo does rebuild the folder.
    bool m_done = true;
};

class ToolbarCommand : public ModelCommand
{
public:
    ToolbarCommand(OrganizerModel *model, const QString &address, bool show, const QString &text)
        : ModelCommand(model, text)
        , m_address(address)
        , m_show(show)
    {
    }
    void redo() override { apply(m_show); }
    // Negating is enough because the model's setShowInToolbar pushes a command only when the state
    // really changes.
    void undo() override { apply(!m_show); }

private:
    void apply(bool show)
    {
        VelBookmark bm = m_model->bookmarkForIndex(m_model->indexForAddress(m_address));
        if (bm.isNull() || !m_model->manager())
            return;
        // This writes to the node itself and not through the model, so the manager has to announce
        // the parent folder as changed.
        bm.setShowInToolbar(show);
        m_model->manager()->emitChanged(bm.parentGroup());
    }
    QString m_address;
    bool m_show;
};

QString addressOf(const OrganizerModel *model, const QModelIndex &index)
{
    return model->bookmarkForIndex(index).address();
}

} // namespace

// Each recorded edit is pushed on the caller's stack, so it must not be null.
OrganizerModel::OrganizerModel(VelBookmarkManager *manager, QUndoStack *undoStack, QObject *parent)
    : VelBookmarkModel(manager, parent)
    , m_undo(undoStack)
{
}

// The root has the empty address and an invalid index, so validity alone cannot tell it from a
// failed lookup; ok does. When ok is false the index may still be valid and point at a node that
// is no folder.
QModelIndex OrganizerModel::folderAt(const QString &address, bool *ok) const
{
    if (address.isEmpty()) {
        *ok = true;
        return QModelIndex();
    }
    const QModelIndex index = indexForAddress(address);
    *ok = index.isValid() && bookmarkForIndex(index).isGroup();
    return index;
}

bool OrganizerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // A running command comes through here to make the real change. Roles other than EditRole are
    // passed on without an undo step.
    if (applying || role != Qt::EditRole)
        return VelBookmarkModel::setData(index, value, role);
    if (!index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QVariant before
        = index.column() == UrlColumn ? index.data(UrlRole) : index.data(Qt::EditRole);
    QVariant after = value;
    // Typed text gets a missing scheme added, so a bare host name becomes an http URL; a value
    // that is a QUrl already is taken as it is.
    if (index.column() == UrlColumn && value.userType() != QMetaType::QUrl)
        after = QUrl::fromUserInput(value.toString().trimmed());
    // Setting the same value counts as success but leaves no step on the stack. Outside the URL
    // column the texts are compared too, so an equal title held in another type is no change
    // either.
    if (before == after || (index.column() != UrlColumn && before.toString() == after.toString()))
        return true;
    static const char *const texts[]
        = { QT_TRANSLATE_NOOP("OrganizerModel", "Rename"),
            QT_TRANSLATE_NOOP("OrganizerModel", "Change URL"),
            QT_TRANSLATE_NOOP("OrganizerModel", "Change Description") };
    // The column picks the name of the step; the clamp keeps it inside the three texts, so column
    // 3 would take the last one.
    auto *command = new EditCommand(this, addressOf(this, index), index.column(), before, after,
                                    tr(texts[std::clamp(index.column(), 0, 2)]));
    // The push runs redo, which sets ok, and the stack owns the command from then on. The command
    // keeps the default id, so it is not merged into the one before and deleted, and ok can still
    // be read.
    m_undo->push(command);
    return command->ok;
}

namespace {

// A scratch collection holding one new node, made by @p make.
template<typename Make> QDomDocument newNode(Make make)
{
    QDomDocument doc(QStringLiteral("xbel"));
    doc.appendChild(doc.createElement(QStringLiteral("xbel")));
    // The group is a handle on the document's root element, so whatever make adds through it lands
    // in doc.
    VelBookmarkGroup root(doc.documentElement());
    make(root);
    return doc;
}

} // namespace

int OrganizerModel::insertNodes(const QModelIndex &parent, int row, const VelBookmark::List &nodes,
                                const QString &text)
{
    if (isReadOnly() || !bookmarkForIndex(parent).isGroup())
        return 0;
    const QDomDocument snapshot = snapshotOf(nodes);
    // Counted after copying, which drops null nodes: a list of nothing else must not leave an
    // empty step on the stack.
    const int count = nodesOf(snapshot).size();
    if (count == 0)
        return 0;
    const int rows = rowCount(parent);
    // A negative row or one past the end means append: with 4 rows, both -1 and 9 become 4.
    const int at = row < 0 || row > rows ? rows : row;
    m_undo->push(new InsertCommand(this, addressOf(this, parent), at, snapshot, text));
    // The push has already inserted the nodes, so the difference is what really arrived, and 0 if
    // the command found no folder.
    return rowCount(parent) - rows;
}

QModelIndex OrganizerModel::newFolder(const QModelIndex &parent, int row, const QString &title)
{
    const QDomDocument node = newNode([&](VelBookmarkGroup &g) { g.createNewFolder(title); });
    // A negative row is settled before insertNodes is called, because the address of the result is
    // built from the same number.
    const int at = row < 0 ? rowCount(parent) : row;
    // Taken before the insertion, which may outdate the index. The new node's address is this one
    // plus its row: /2 and row 3 give /2/3.
    const QString address = addressOf(this, parent);
    if (!insertNodes(parent, at, nodesOf(node), tr("New Folder")))
        return QModelIndex();
    return indexForAddress(address + QLatin1Char('/') + QString::number(at));
}

QModelIndex OrganizerModel::newBookmark(const QModelIndex &parent, int row, const QString &title,
                                        const QUrl &url)
{
    const QDomDocument node
        = newNode([&](VelBookmarkGroup &g) { g.addBookmark(title, url, QString()); });
    const int at = row < 0 ? rowCount(parent) : row;
    const QString address = addressOf(this, parent);
    if (!insertNodes(parent, at, nodesOf(node), tr("New Bookmark")))
        return QModelIndex();
    // Positions count from 0, so a bookmark appended to a root of five nodes is found at /5.
    return indexForAddress(address + QLatin1Char('/') + QString::number(at));
}

QModelIndex OrganizerModel::newSeparator(const QModelIndex &parent, int row)
{
    const QDomDocument node = newNode([&](VelBookmarkGroup &g) { g.createNewSeparator(); });
    const int at = row < 0 ? rowCount(parent) : row;
    const QString address = addressOf(this, parent);
    if (!insertNodes(parent, at, nodesOf(node), tr("New Separator")))
        return QModelIndex();
    return indexForAddress(address + QLatin1Char('/') + QString::number(at));
}

void OrganizerModel::removeNodes(const QModelIndexList &indexes)
{
    if (isReadOnly())
        return;
    // Each node once, none inside another removed folder, last first: the
    // addresses of the earlier ones stay as they are.
    std::vector<VelBookmark> nodes;
    // A row selected across several columns gives several indexes for one node, and the search
    // keeps the first. The invalid index is passed over, so the root is never deleted.
    for (const QModelIndex &index : indexes) {
        const VelBookmark bm = bookmarkForIndex(index);
        if (index.isValid() && std::find(nodes.begin(), nodes.end(), bm) == nodes.end())
            nodes.push_back(bm);
    }
    std::vector<VelBookmark> kept;
    for (const VelBookmark &bm : nodes) {
        bool inner = false;
        // Looks at each folder above the node: with /1 and /1/4 both selected only /1 is kept, as
        // its snapshot already holds the other.
        for (VelBookmark p = bm.parentGroup(); !p.isNull(); p = p.parentGroup()) {
            if (std::find(nodes.begin(), nodes.end(), p) != nodes.end())
                inner = true;
        }
        if (!inner)
            kept.push_back(bm);
    }
    if (kept.empty())
        return;
    // Gives the path as numbers, since as text /10 would sort before /2. Vectors compare item by
    // item from the top folder down.
    auto rowsOf = [](const VelBookmark &bm) {
        QVector<int> rows;
        for (VelBookmark b = bm; b.hasParent(); b = b.parentGroup())
            rows.prepend(b.positionInParent());
        return rows;
    };
    // Descending order, for example /3, /1/2, /1/0: no removal shifts the rows of one still to
    // come. Undo runs the children backwards, so the lowest rows return first and each recorded
    // row fits again.
    std::sort(kept.begin(), kept.end(),
              [&](const VelBookmark &a, const VelBookmark &b) { return rowsOf(b) < rowsOf(a); });
    auto *step = new QUndoCommand(
        kept.size() == 1 ? tr("Delete") : tr("Delete %n Nodes", nullptr, int(kept.size())));
    for (const VelBookmark &bm : kept) {
        VelBookmark::List one;
        one.append(bm);
        // The step owns its children, so no pointer is kept here. Addresses and snapshots are all
        // taken before the push removes anything.
        new RemoveCommand(this, bm.parentGroup().address(), bm.positionInParent(), snapshotOf(one),
                          step);
    }
    m_undo->push(step);
}

namespace {

// Swaps the whole node at one address for a stored copy, whatever was changed in it. The address
// serves both directions because the node keeps its place.
class NodeCommand : public ModelCommand
{
public:
    NodeCommand(OrganizerModel *model, const QString &address, const QDomDocument &before,
                const QDomDocument &after, const QString &text)
        : ModelCommand(model, text)
        , m_address(address)
        , m_before(before)
        , m_after(after)
    {
    }
    void redo() override { replace(m_after); }
    void undo() override { replace(m_before); }

private:
    void replace(const QDomDocument &node)
    {
        bool ok = false;
        const QString parentAddress = VelBookmark::parentAddress(m_address);
        const QModelIndex parent = m_model->folderAt(parentAddress, &ok);
        const int row = VelBookmark::positionInParent(m_address);
        // If the row is no longer there, there is nothing to replace, and going on would only
        // insert a stray copy.
        if (!ok || row >= m_model->rowCount(parent))
            return;
        Applying applying(m_model);
        m_model->removeRows(row, 1, parent);
        m_model->insertCopies(m_model->folderAt(parentAddress, &ok), row, nodesOf(node));
    }
    QString m_address;
    QDomDocument m_before;
    QDomDocument m_after;
};

} // namespace

// Meant for a change already made on the node itself: before is the element as it was, and the
// address must name the node as it is now.
void OrganizerModel::recordNodeChange(const QString &address, const QDomElement &before,
                                      const QString &text)
{
    const QModelIndex index = indexForAddress(address);
    const VelBookmark bm = bookmarkForIndex(index);
    if (!index.isValid() || bm.isNull())
        return;
    VelBookmark::List old;
    old.append(VelBookmark(before));
    VelBookmark::List now;
    now.append(bm);
    const QDomDocument a = snapshotOf(old);
    const QDomDocument b = snapshotOf(now);
    // Compared as XML text, so a change that was taken back again leaves no undo step.
    if (a.toString() == b.toString())
        return;
    // The first redo puts the changed node in again, which also tells the
    // views that it changed.
    m_undo->push(new NodeCommand(this, address, a, b, text));
}

void OrganizerModel::setShowInToolbar(const QModelIndex &index, bool show)
{
    const VelBookmark bm = bookmarkForIndex(index);
    if (isReadOnly() || !index.isValid() || bm.showInToolbar() == show)
        return;
    m_undo->push(new ToolbarCommand(this, bm.address(), show,
                                    show ? tr("Show in Toolbar") : tr("Hide from Toolbar")));
}

bool OrganizerModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                  const QModelIndex &parent)
{
    if (applying)
        return VelBookmarkModel::dropMimeData(data, action, row, column, parent);
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Where the nodes land, as the base class reckons it.
    QModelIndex target = parent;
    int at = row;
    // A drop on a node that is no folder goes right behind it: on row 2, it lands at row 3 of the
    // same folder. On a folder, row -1 stays and insertNodes reads it as the end.
    if (target.isValid() && !bookmarkForIndex(target).isGroup()) {
        at = target.row() + 1;
        target = target.parent();
    }
    const VelBookmark::List moving
        = action == Qt::MoveAction ? draggedNodes(data) : VelBookmark::List();
    // Any action but a move comes here, and so does a move for which draggedNodes finds nothing.
    // Nothing has to be taken away then, so a plain insertion records it all.
    if (moving.isEmpty()) {
        QDomDocument scratch;
        const VelBookmark::List nodes = VelBookmark::List::fromMimeData(data, scratch);
        return insertNodes(target, at, nodes, tr("Drop")) > 0;
    }
    // Narrows down to the folder that holds the target and each source: a move from /1/2 to /1/5
    // gives /1, and undo rebuilds that folder alone.
    QString scope = addressOf(this, target);
    for (const VelBookmark &bm : moving)
        scope = VelBookmark::commonParent(scope, bm.parentGroup().address());
    bool ok = false;
    const VelBookmark scopeFolder = bookmarkForIndex(folderAt(scope, &ok));
    if (!ok)
        return false;
    // Has to be taken before the drop, as it is all that undo can restore from.
    const QDomDocument before = snapshotOf(childrenOf(scopeFolder));
    {
        // The guard ends with this block, so overrides called during the drop pass through
        // unrecorded and the snapshot command below stands for the whole move.
        Applying guard(this);
        VelBookmarkModel::dropMimeData(data, action, row, column, parent);
    }
    // The moved nodes all lie below the scope folder, so its own address is unchanged and finds it
    // again.
    const VelBookmark after = bookmarkForIndex(folderAt(scope, &ok));
    if (ok)
        m_undo->push(new SnapshotCommand(
            this, scope, before, snapshotOf(childrenOf(after)),
            moving.size() == 1 ? tr("Move") : tr("Move %n Nodes", nullptr, moving.size())));
    // As the base class: the move is done, the dragging view removes nothing.
    return false;
}
