//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELBOOKMARKMENU_P_H
#define VELBOOKMARKMENU_P_H

#include <QList>
#include <VelBookmark>

#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class VelActionCollection;
class VelBookmarkManager;
class VelBookmarkMenu;
class VelBookmarkOwner;

class VelBookmarkMenuPrivate
{
public:
    VelBookmarkManager *manager = nullptr;
    VelBookmarkOwner *owner = nullptr;
    // The QMenu belongs to the application or to a folder entry; the guard
    // keeps clear() and the destructor away from one deleted before us.
    QPointer<QMenu> parentMenu;
    VelActionCollection *actionCollection = nullptr;
    QString parentAddress;
    bool isRoot = false;
    bool isDirty = true;
    QList<VelBookmarkMenu *> subMenus;
    QList<QAction *> createdActions;
    QAction *newBookmarkFolderAction = nullptr;
    QAction *addBookmarkAction = nullptr;
    QAction *bookmarkTabsAsFolderAction = nullptr;
    QPointer<QAction> editBookmarksAction;
    int numberOfOpenTabs = 2;
    // The child fillBookmarks() is adding and its address, worked out from
    // the folder's: a walk per child would make wide folders quadratic.
    VelBookmark fillingChild;
    QString fillingAddress;
};

#endif
