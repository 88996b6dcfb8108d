#ifndef TAVRINBOOKMARKMENU_H
#define TAVRINBOOKMARKMENU_H

#include <velbookmarks_export.h>

#include <VelBookmarkMenu>

#include <QString>
#include <QStringList>

/**
 * The bookmark menu of a browser-type application. Every bookmark and folder
 * entry is registered in the action collection, its context menus offer
 * opening in a new tab or window, and the root menu of the user's own
 * collection shows the dynamic menus listed in "velbookmarkrc": foreign
 * bookmark files (a Netscape or Opera file, say), each as a submenu that
 * reads the file when it is first shown.
 */
class VELBOOKMARKS_EXPORT TavrinBookmarkMenu : public VelBookmarkMenu
{
    Q_OBJECT
public:
    /// The settings of one dynamic menu.
    struct DynMenuInfo
    {
        /// Whether the menu is shown.
        bool show = false;
        /// The foreign bookmark file (for "ie", the favourites folder).
        QString location;
        /// The importer type ("netscape", "mozilla", "opera", "ie", "xbel"), also the icon name.
        QString type;
        /// The text of the entry.
        QString name;
        /// Reserved.
        class DynMenuInfoPrivate *d = nullptr;
    };

    /// A root menu; @p collection must not be null.
    TavrinBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu,
                       VelActionCollection *collection);
    ~TavrinBookmarkMenu() override;

    /// The identifiers of the dynamic menus, in display order.
    static QStringList dynamicBookmarksList();
    /// The settings of dynamic menu @p id; an empty record when there are none.
    static DynMenuInfo showDynamicBookmarks(const QString &id);
    /// Stores dynamic menu @p id, lists it if it is new, and writes the file.
    static void setDynamicBookmarks(const QString &id, const DynMenuInfo &info);

protected:
    /// A submenu over the folder at @p parentAddress; it fills itself when first shown.
    TavrinBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu,
                       const QString &parentAddress);

    void refill() override;
    QAction *actionForBookmark(const VelBookmark &bookmark) override;
    QMenu *contextMenu(QAction *action) override;

    /// Adds the shown dynamic menus whose files exist (root menu of the user's collection only).
    void fillDynamicBookmarks();

private:
    Q_DISABLE_COPY(TavrinBookmarkMenu)
};

#endif
