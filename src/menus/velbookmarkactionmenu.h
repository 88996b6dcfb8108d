#ifndef VELBOOKMARKACTIONMENU_H
#define VELBOOKMARKACTIONMENU_H

#include <velbookmarks_export.h>

#include <VelActionMenu>
#include <VelBookmarkActionInterface>

/**
 * The menu entry of one folder: an action with a submenu, which a child
 * bookmark menu fills.
 */
class VELBOOKMARKS_EXPORT VelBookmarkActionMenu : public VelActionMenu,
                                                  public VelBookmarkActionInterface
{
    Q_OBJECT
public:
    /// Icon, text and tool tip (the description, even when empty) from @p bookmark.
    VelBookmarkActionMenu(const VelBookmark &bookmark, QObject *parent);
    /// @p text as it is; no icon, tool tip or icon text.
    VelBookmarkActionMenu(const VelBookmark &bookmark, const QString &text, QObject *parent);
    ~VelBookmarkActionMenu() override;

private:
    Q_DISABLE_COPY(VelBookmarkActionMenu)
};

#endif
