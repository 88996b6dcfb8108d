#ifndef VELIMPORTEDBOOKMARKACTIONMENU_H
#define VELIMPORTEDBOOKMARKACTIONMENU_H

#include <velbookmarks_export.h>

#include <VelActionMenu>
#include <VelBookmarkActionInterface>

/**
 * The entry of a folder of an imported file. The folder is no node of any
 * collection, so the interface part holds a null bookmark.
 */
class VELBOOKMARKS_EXPORT VelImportedBookmarkActionMenu : public VelActionMenu,
                                                          public VelBookmarkActionInterface
{
    Q_OBJECT
public:
    /// An action menu shown as @p icon and @p text, owned by @p parent, carrying a null bookmark.
    VelImportedBookmarkActionMenu(const QIcon &icon, const QString &text, QObject *parent);
    /// Destroys the action and its submenu.
    ~VelImportedBookmarkActionMenu() override;

private:
    Q_DISABLE_COPY(VelImportedBookmarkActionMenu)
};

#endif
