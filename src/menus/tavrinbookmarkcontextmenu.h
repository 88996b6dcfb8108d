#ifndef TAVRINBOOKMARKCONTEXTMENU_H
#define TAVRINBOOKMARKCONTEXTMENU_H

#include <velbookmarks_export.h>

#include <VelBookmarkContextMenu>

/**
 * The context menu of TavrinBookmarkMenu: besides the entries of
 * VelBookmarkContextMenu it offers "Open in New Window" and "Open in New
 * Tab" for a bookmark (with an owner), and, when "FilteredToolbar" is set in
 * group "Bookmarks" of "velbookmarkrc", an entry that shows or hides the
 * bookmark in the toolbar.
 */
class VELBOOKMARKS_EXPORT TavrinBookmarkContextMenu : public VelBookmarkContextMenu
{
    Q_OBJECT
public:
    /// The context menu of @p bookmark in @p manager's collection, acting for @p owner.
    TavrinBookmarkContextMenu(const VelBookmark &bookmark, VelBookmarkManager *manager,
                              VelBookmarkOwner *owner);
    /// Destroys the menu.
    ~TavrinBookmarkContextMenu() override;

    void addActions() override;

public Q_SLOTS:
    /// Has the owner open the bookmark in a new tab.
    void openInNewTab();
    /// Has the owner open the bookmark in a new window.
    void openInNewWindow();
    /// Flips the bookmark's toolbar flag and saves.
    void toggleShowInToolbar();

private:
    Q_DISABLE_COPY(TavrinBookmarkContextMenu)
};

#endif
