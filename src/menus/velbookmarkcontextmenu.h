#ifndef VELBOOKMARKCONTEXTMENU_H
#define VELBOOKMARKCONTEXTMENU_H

#include <velbookmarks_export.h>

#include <VelBookmark>

#include <QMenu>

#include <memory>

class VelBookmarkManager;
class VelBookmarkOwner;
class VelBookmarkContextMenuPrivate;

/**
 * The menu a right click on a bookmark or folder entry pops up: open the
 * folder in tabs, add the current page here, open the folder in the
 * bookmark editor, copy the link, properties, delete.
 *
 * The entries are added by addActions() each time the menu is about to be
 * shown. Bookmark menus make one per right click and let it delete itself
 * when it closes. Edits are saved and announced through the manager.
 */
class VELBOOKMARKS_EXPORT VelBookmarkContextMenu : public QMenu
{
    Q_OBJECT
public:
    /// @p manager and @p owner (which may be null) are not owned and must outlive the menu.
    VelBookmarkContextMenu(const VelBookmark &bookmark, VelBookmarkManager *manager,
                           VelBookmarkOwner *owner, QWidget *parent = nullptr);
    ~VelBookmarkContextMenu() override;

    /// Adds the entries for the bookmark; called on every aboutToShow().
    virtual void addActions();

public Q_SLOTS:
    /// Opens the bookmark editor at this bookmark.
    void slotEditAt();
    /// Edits the bookmark in the owner's dialog.
    void slotProperties();
    /// Adds the owner's current page above this bookmark, or at the end of this folder.
    void slotInsert();
    /// Deletes the bookmark or folder after asking.
    void slotRemove();
    /// Puts the bookmark on the clipboard and the selection.
    void slotCopyLocation();
    /// Hands the folder to the owner to open as tabs.
    void slotOpenFolderInTabs();

public:
    /// "Open Folder in Tabs", when the owner has tabs.
    void addOpenFolderInTabs();
    /// "Add Bookmark Here", when the owner offers adding.
    void addBookmark();
    /// Editor, properties, separator and "Delete Folder".
    void addFolderActions();
    /// "Copy Link Address", properties, separator and "Delete Bookmark".
    void addBookmarkActions();
    /// "Properties", which shows the node in the bookmark dialog.
    void addProperties();

    /// The node the menu is for.
    VelBookmark bookmark() const;
    /// The manager of the node's collection.
    VelBookmarkManager *manager() const;
    /// The owner the menu acts for; may be null.
    VelBookmarkOwner *owner() const;

private Q_SLOTS:
    void slotAboutToShow();

private:
    Q_DISABLE_COPY(VelBookmarkContextMenu)
    const std::unique_ptr<VelBookmarkContextMenuPrivate> d;
};

#endif
