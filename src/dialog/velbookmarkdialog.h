#ifndef VELBOOKMARKDIALOG_H
#define VELBOOKMARKDIALOG_H

#include <velbookmarks_export.h>

#include <VelBookmarkGroup>
#include <VelBookmarkOwner>

#include <QDialog>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

class QTreeWidgetItem;
class VelBookmarkDialogData;
class VelBookmarkManager;

/**
 * The library's dialog for adding a bookmark, adding a set of bookmarks as a
 * new folder, editing a node's properties, creating a folder and choosing a
 * folder.
 *
 * Each entry operation prepares the dialog for its use, runs it modally and
 * returns what was edited, created or chosen, or a null node when the user
 * cancelled. On acceptance the dialog changes the manager's document itself,
 * then saves and announces the change with VelBookmarkManager::emitChanged();
 * choosing a folder changes nothing.
 *
 * One dialog may run several operations one after the other. Its folder tree
 * shows the manager's folders as they were when the first operation built
 * it; only the "New Folder..." button rebuilds it.
 */
class VELBOOKMARKS_EXPORT VelBookmarkDialog : public QDialog
{
    Q_OBJECT
public:
    /// A dialog on the folders of @p manager, which must outlive it.
    explicit VelBookmarkDialog(VelBookmarkManager *manager, QWidget *parent = nullptr);
    ~VelBookmarkDialog() override;

    /**
     * Edits the title, the URL (not for a folder) and the comment of
     * @p bookmark. Returns @p bookmark when accepted, else a null bookmark.
     */
    VelBookmark editBookmark(const VelBookmark &bookmark);

    /**
     * Adds one bookmark with @p title, @p url and @p icon in the folder the
     * user picks, preselecting @p parent (the root when null). Returns the
     * new bookmark, or a null bookmark when cancelled.
     */
    VelBookmark addBookmark(const QString &title, const QUrl &url, const QString &icon,
                            VelBookmark parent = VelBookmark());

    /**
     * Creates a folder, named @p name unless the user changes it, that holds
     * all of @p list in order. Returns the new folder, or a null group when
     * cancelled.
     */
    VelBookmarkGroup addBookmarks(const QList<VelBookmarkOwner::FutureBookmark> &list,
                                  const QString &name = QString(),
                                  VelBookmarkGroup parent = VelBookmarkGroup());

    /**
     * Lets the user choose a folder, starting at @p parent (the root when
     * null). Returns it, or a null group when cancelled. Saves nothing.
     */
    VelBookmarkGroup selectFolder(VelBookmark parent = VelBookmark());

    /**
     * Creates one folder named @p name (or what the user types instead) in
     * the folder the user picks. Returns it, or a null group when cancelled.
     */
    VelBookmarkGroup createNewFolder(const QString &name, VelBookmark parent = VelBookmark());

public Q_SLOTS:
    /// Carries out the running operation, then closes the dialog as accepted.
    void accept() override;

protected Q_SLOTS:
    /// Asks for a name and creates a folder in the chosen folder at once.
    void newFolderButton();

private:
    void buildLayout();
    void fillFolders(QTreeWidgetItem *parentItem, const VelBookmarkGroup &group,
                     const VelBookmark &selected);
    void selectParent(const VelBookmark &parent);
    VelBookmarkGroup chosenFolder() const;
    void fillTree(const VelBookmark &selected);
    void addNewFolderButton();
    void announce(const VelBookmarkGroup &folder);
    void prepareToShow();

    const std::unique_ptr<VelBookmarkDialogData> d;
};

#endif
