#ifndef VELORGANIZER_ORGANIZERMODEL_H
#define VELORGANIZER_ORGANIZERMODEL_H

#include <VelBookmarkModel>

#include <QDomDocument>

class QUndoStack;

// The library's model with every change going through an undo stack.
// Commands name nodes by address and keep copies of what they replace, never
// handles: every reload (the file watch reports the editor's own saves too)
// replaces the document, and the commands must outlive it.
class OrganizerModel : public VelBookmarkModel
{
    Q_OBJECT
public:
    OrganizerModel(VelBookmarkManager *manager, QUndoStack *undoStack, QObject *parent = nullptr);

    QUndoStack *undoStack() const { return m_undo; }

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    QModelIndex newFolder(const QModelIndex &parent, int row, const QString &title);
    QModelIndex newBookmark(const QModelIndex &parent, int row, const QString &title,
                            const QUrl &url);
    QModelIndex newSeparator(const QModelIndex &parent, int row);
    // Copies of @p nodes, as one step named @p text.
    int insertNodes(const QModelIndex &parent, int row, const VelBookmark::List &nodes,
                    const QString &text);
    // Removes the nodes (and their subtrees) as one step.
    void removeNodes(const QModelIndexList &indexes);
    // Records, as one step, a change made to the node at @p address behind
    // the model's back (the library's properties dialog edits the node
    // itself): @p before is a copy of the node from before the change.
    void recordNodeChange(const QString &address, const QDomElement &before, const QString &text);
    // The toolbar flag of a bookmark, as one step.
    void setShowInToolbar(const QModelIndex &index, bool show);

    // Used by the commands.
    QModelIndex folderAt(const QString &address, bool *ok) const;
    bool applying = false;

private:
    QUndoStack *m_undo;
};

// A copy of @p nodes (any document) under the root of a document of its own.
QDomDocument snapshotOf(const VelBookmark::List &nodes);
VelBookmark::List nodesOf(const QDomDocument &snapshot);

#endif
