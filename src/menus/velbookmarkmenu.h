#ifndef VELBOOKMARKMENU_H
#define VELBOOKMARKMENU_H

#include <velbookmarks_export.h>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QPoint;
class VelActionCollection;
class VelBookmark;
class VelBookmarkManager;
class VelBookmarkMenuImporter;
class VelBookmarkMenuPrivate;
class VelBookmarkOwner;

/**
 * Fills a QMenu with the contents of one bookmark folder and the entries
 * that add a bookmark, bookmark all tabs as a folder, create a folder, open
 * the folder in tabs and edit the collection.
 *
 * The object is not a widget: it manages the actions of a QMenu it is given
 * and never deletes that QMenu. An application makes one root menu for its
 * Bookmarks menu; the root makes a child menu for every folder entry, and
 * each child fills itself when its submenu is first about to be shown.
 *
 * A change notice (VelBookmarkManager::changed()) for the folder a menu
 * shows marks that menu dirty; it is rebuilt when it is next about to be
 * shown, or by ensureUpToDate().
 *
 * The manager and the owner are not owned and must outlive the menu; the
 * owner may be null, and then only the edit entry is offered and chosen
 * bookmarks open through the desktop.
 */
class VELBOOKMARKS_EXPORT VelBookmarkMenu : public QObject
{
    Q_OBJECT
public:
    /**
     * A root menu over the root folder of @p manager, filling @p parentMenu.
     * Its named entries are registered in @p collection ("add_bookmark",
     * "add_bookmarks_list", "edit_bookmarks"); with a null collection they
     * are registered nowhere.
     */
    VelBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu,
                    VelActionCollection *collection);
    /// A root menu that registers its entries in a collection of its own.
    VelBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu);
    ~VelBookmarkMenu() override;

    /// Rebuilds the menu now if it is dirty, as showing it would.
    void ensureUpToDate();

    /**
     * How many tabs the application has open (2 at first). "Bookmark Tabs
     * as Folder..." is offered from two tabs on; crossing that threshold
     * marks the menu dirty.
     */
    void setNumberOfOpenTabs(int numberOfOpenTabs);
    /// The number given to setNumberOfOpenTabs().
    int numberOfOpenTabs() const;

    /// The add-bookmark entry, made once and reused; null until first made.
    QAction *addBookmarkAction() const;
    /// The "Bookmark Tabs as Folder..." entry; null until first made.
    QAction *bookmarkTabsAsFolderAction() const;
    /// The "New Bookmark Folder..." entry; null until first made.
    QAction *newBookmarkFolderAction() const;
    /// The edit entry of a root menu, made anew by each rebuild; the latest one.
    QAction *editBookmarksAction() const;

public Q_SLOTS:
    /// Marks the menu showing @p groupAddress dirty (this one or one below it).
    void slotBookmarksChanged(const QString &groupAddress);

protected Q_SLOTS:
    /// Rebuilds the menu when it is dirty; connected to the menu's aboutToShow().
    void slotAboutToShow();
    /// Bookmarks the owner's open tabs as a new folder in this menu's folder, through the dialog.
    void slotAddBookmarksList();
    /// Bookmarks the owner's current page in this menu's folder.
    void slotAddBookmark();
    /// Asks for a new folder in this menu's folder, through the dialog.
    void slotNewFolder();
    /// Has the owner open this menu's folder in tabs.
    void slotOpenFolderInTabs();

private Q_SLOTS:
    void slotCustomContextMenu(const QPoint &pos);

protected:
    /// A submenu over the folder at @p parentAddress; it fills itself when first shown.
    VelBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu,
                    const QString &parentAddress);

    /// Deletes the child menus and created entries and empties the QMenu.
    virtual void clear();
    /// Adds the entries and the folder's children.
    virtual void refill();
    /// A new entry for @p bookmark, owned by this menu.
    virtual QAction *actionForBookmark(const VelBookmark &bookmark);
    /// A new context menu for @p action, or null when it has none.
    virtual QMenu *contextMenu(QAction *action);

    /// Adds the fixed entries: the add and edit entries in a root menu, "Open Folder in Tabs" in a
    /// submenu.
    void addActions();
    /// Adds an entry for each child of the folder, after a separator in a root menu.
    void fillBookmarks();
    /// Adds the add-bookmark entry when the owner offers adding.
    void addAddBookmark();
    /// Adds "Bookmark Tabs as Folder..." when the owner has two tabs or more open.
    void addAddBookmarksList();
    /// Adds "New Bookmark Folder..." when the owner offers adding.
    void addNewFolder();
    /// Adds the entry that opens the external editor, when the owner offers editing and the editor
    /// is installed.
    void addEditBookmarks();
    /// Adds "Open Folder in Tabs" when the owner has tabs.
    void addOpenInTabs();

    /// True for the menu over the collection's root.
    bool isRoot() const;
    /// True when the menu is rebuilt the next time it is shown.
    bool isDirty() const;
    /// The address of the folder this menu shows.
    QString parentAddress() const;
    /// The manager whose collection the menu shows.
    VelBookmarkManager *manager() const;
    /// The owner the menu acts for; may be null.
    VelBookmarkOwner *owner() const;
    /// The QMenu that this object fills.
    QMenu *parentMenu() const;
    /// Where entries are registered: the caller's collection (may be null) or the menu's own.
    VelActionCollection *actionCollection() const;

    /// Child menus made for folder entries; the menu deletes them.
    QList<VelBookmarkMenu *> &subMenus();
    /// Entries the menu made; the menu deletes them.
    QList<QAction *> &createdActions();
    /**
     * The address of @p bookmark. For the child that fillBookmarks() is
     * adding it is worked out from the folder's address, so that filling a
     * folder costs no walk per child; otherwise VelBookmark::address().
     */
    QString addressOf(const VelBookmark &bookmark) const;

private:
    Q_DISABLE_COPY(VelBookmarkMenu)
    void init(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu);
    void connectContextMenu();
    friend class VelBookmarkMenuImporter;
    const std::unique_ptr<VelBookmarkMenuPrivate> d;
};

#endif
