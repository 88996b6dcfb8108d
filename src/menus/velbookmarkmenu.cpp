/*
 * Fills a QMenu with the bookmarks of one folder and keeps it in step with the collection. Each
 * folder entry gets a child menu object of its own, so the objects form a tree that mirrors the
 * folders. Changes only set a dirty flag; the next aboutToShow() clears the menu and refills it,
 * which lets folders stay unfilled until they are opened. The root alone listens to the manager
 * and passes changes down by folder address. Entries made for one filling are listed in
 * createdActions and deleted on the next, while the reusable ones are made once and added again.
 */
#include "velbookmarkmenu.h"
#include "velbookmarkmenu_p.h"

#include "velbookmarkpreferences_p.h"
#include "velbookmarks_debug_p.h"

#include <VelActionCollection>
#include <VelAuthorized>
#include <VelBookmarkAction>
#include <VelBookmarkActionMenu>
#include <VelBookmarkContextMenu>
#include <VelBookmarkDialog>
#include <VelBookmarkGroup>
#include <VelBookmarkManager>
#include <VelBookmarkOwner>
#include <VelStandardAction>

#include <QApplication>
#include <QMenu>
#include <QStandardPaths>

#include <memory>

namespace {

// Asked each time entries are added, so a menu rebuilt later goes by the answer given then.
bool authorized()
{
    return VelAuthorized::authorizeAction(QStringLiteral("bookmarks"));
}

void setTips(QAction *action, const QString &toolTip)
{
    action->setToolTip(toolTip);
    action->setStatusTip(toolTip);
}

// The dialog comes from the owner, which must not return null; a broken
// owner must not crash the menu either.
std::unique_ptr<VelBookmarkDialog> ownerDialog(VelBookmarkOwner *owner, VelBookmarkManager *manager)
{
    return std::unique_ptr<VelBookmarkDialog>(
        owner->bookmarkDialog(manager, QApplication::activeWindow()));
}

} // namespace

VelBookmarkMenu::VelBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner,
                                 QMenu *parentMenu, VelActionCollection *collection)
    : d(new VelBookmarkMenuPrivate)
{
    // The collection is set before init(), because init() already adds the fixed entries and
    // registers them there.
    d->actionCollection = collection;
    d->isRoot = true;
    init(manager, owner, parentMenu);
}

VelBookmarkMenu::VelBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner,
                                 QMenu *parentMenu)
    : d(new VelBookmarkMenuPrivate)
{
    // Without a collection from the application the menu makes its own, which it owns as its
    // QObject parent.
    d->actionCollection = new VelActionCollection(this, QString());
    d->isRoot = true;
    init(manager, owner, parentMenu);
}

// A folder menu does not connect to the manager; the menu above it forwards changes. It also adds
// no entries here, so building a menu creates objects for its direct subfolders only, and deeper
// levels follow as the user opens them.
VelBookmarkMenu::VelBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner,
                                 QMenu *parentMenu, const QString &parentAddress)
    : d(new VelBookmarkMenuPrivate)
{
    d->manager = manager;
    d->owner = owner;
    d->parentMenu = parentMenu;
    d->actionCollection = new VelActionCollection(this, QString());
    d->parentAddress = parentAddress;
    d->isRoot = false;
    connect(parentMenu, &QMenu::aboutToShow, this, &VelBookmarkMenu::slotAboutToShow);
    connectContextMenu();
    d->isDirty = true;
}

void VelBookmarkMenu::init(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu)
{
    d->manager = manager;
    d->owner = owner;
    d->parentMenu = parentMenu;
    connect(parentMenu, &QMenu::aboutToShow, this, &VelBookmarkMenu::slotAboutToShow);
    connectContextMenu();
    connect(manager, &VelBookmarkManager::changed, this,
            [this](const QString &groupAddress) { slotBookmarksChanged(groupAddress); });
    // The flag stays set although entries are added right below: these are only the fixed ones, so
    // that their actions and shortcuts exist before the menu is first opened. The first showing
    // clears them out and refills the menu with the bookmarks as well.
    d->isDirty = true;
    addActions();
}

void VelBookmarkMenu::connectContextMenu()
{
    // The setting is read once, when the menu object is made; changing it later affects only menu
    // objects made afterwards.
    if (!VelBookmarkPreferences::self()->contextMenuActions())
        return;
    d->parentMenu->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(d->parentMenu.data(), &QWidget::customContextMenuRequested, this,
            &VelBookmarkMenu::slotCustomContextMenu);
}

VelBookmarkMenu::~VelBookmarkMenu()
{
    // Child menus first: they fill the submenus of entries deleted next.
    qDeleteAll(d->subMenus);
    d->subMenus.clear();
    // The reusable entries are not in this list. They are QObject children of this menu and go
    // with it.
    qDeleteAll(d->createdActions);
    d->createdActions.clear();
}

void VelBookmarkMenu::ensureUpToDate()
{
    // Rebuilds at once if something has changed, without the menu having to be shown; otherwise it
    // does nothing.
    slotAboutToShow();
}

void VelBookmarkMenu::setNumberOfOpenTabs(int numberOfOpenTabs)
{
    if (numberOfOpenTabs == d->numberOfOpenTabs)
        return;
    // Only the step between fewer than two tabs and two or more matters, as it decides whether
    // "Bookmark Tabs as Folder..." is offered. Going from 1 to 3 marks the menu dirty; going from
    // 3 to 5 just stores the number and saves a rebuild.
    const bool crossed = (d->numberOfOpenTabs < 2) != (numberOfOpenTabs < 2);
    d->numberOfOpenTabs = numberOfOpenTabs;
    if (crossed)
        d->isDirty = true;
    // The application only sees the root; the folder menus below it offer
    // the same entry and must know the count too.
    for (VelBookmarkMenu *child : qAsConst(d->subMenus))
        child->setNumberOfOpenTabs(numberOfOpenTabs);
}

int VelBookmarkMenu::numberOfOpenTabs() const
{
    return d->numberOfOpenTabs;
}

QAction *VelBookmarkMenu::addBookmarkAction() const
{
    return d->addBookmarkAction;
}

QAction *VelBookmarkMenu::bookmarkTabsAsFolderAction() const
{
    return d->bookmarkTabsAsFolderAction;
}

QAction *VelBookmarkMenu::newBookmarkFolderAction() const
{
    return d->newBookmarkFolderAction;
}

QAction *VelBookmarkMenu::editBookmarksAction() const
{
    return d->editBookmarksAction;
}

void VelBookmarkMenu::slotBookmarksChanged(const QString &groupAddress)
{
    qCDebug(VELBOOKMARKS_LOG) << "VelBookmarkMenu::slotBookmarksChanged groupAddress: "
                              << groupAddress;
    // The folder shown here has changed, so the whole menu is due for a refill. The child menus
    // need not be told, because clear() will delete them. Otherwise the address is handed down
    // until a menu matches; if none does, that folder has no menu object yet and will be read
    // fresh when it gets one.
    if (groupAddress == d->parentAddress) {
        d->isDirty = true;
        return;
    }
    // A copy: a child's handling must not change the list being walked.
    const QList<VelBookmarkMenu *> children = d->subMenus;
    for (VelBookmarkMenu *child : children)
        child->slotBookmarksChanged(groupAddress);
}

void VelBookmarkMenu::slotAboutToShow()
{
    if (!d->isDirty)
        return;
    // Reset before refilling, so that a change reported while the refill runs marks the menu dirty
    // again instead of being lost.
    d->isDirty = false;
    clear();
    refill();
    // The size is worked out again because the entries have just been replaced.
    if (d->parentMenu)
        d->parentMenu->adjustSize();
}

void VelBookmarkMenu::clear()
{
    // Child menus have no QObject parent, so this list is what owns them. They are deleted before
    // the actions whose submenus they point to.
    qDeleteAll(d->subMenus);
    d->subMenus.clear();
    for (QAction *action : qAsConst(d->createdActions)) {
        if (d->parentMenu)
            d->parentMenu->removeAction(action);
        delete action;
    }
    // The reusable entries survive: their parent is this object, not the QMenu.
    if (d->parentMenu)
        d->parentMenu->clear();
    // Emptied along with the deletions, as a pointer left behind would be deleted a second time by
    // the next clear() or the destructor.
    d->createdActions.clear();
}

void VelBookmarkMenu::refill()
{
    // The root shows its fixed entries above the bookmarks; a folder menu shows its bookmarks
    // first and the fixed entries below them.
    if (d->isRoot) {
        addActions();
        fillBookmarks();
    } else {
        fillBookmarks();
        addActions();
    }
}

void VelBookmarkMenu::addActions()
{
    if (!d->parentMenu)
        return;
    if (d->isRoot) {
        addAddBookmark();
        addAddBookmarksList();
        addNewFolder();
        addEditBookmarks();
    } else {
        // The separator sets off the bookmarks added before; an empty folder gets none, so its
        // menu does not begin with a line.
        if (!d->parentMenu->actions().isEmpty())
            d->parentMenu->addSeparator();
        addOpenInTabs();
        addAddBookmark();
        addAddBookmarksList();
        addNewFolder();
    }
}

void VelBookmarkMenu::addOpenInTabs()
{
    if (!d->owner || !d->owner->hasTabs() || !authorized())
        return;
    auto *action = new QAction(
        QIcon::fromTheme(QStringLiteral("tab-new")),
        QCoreApplication::translate("VelBookmarkMenu", "Open Folder in Tabs", "@action:inmenu"),
        this);
    setTips(action,
            QCoreApplication::translate("VelBookmarkMenu",
                                        "Open all bookmarks in this folder as a new tab",
                                        "@info:tooltip"));
    connect(action, &QAction::triggered, this, &VelBookmarkMenu::slotOpenFolderInTabs);
    d->parentMenu->addAction(action);
    // Made anew for each filling and therefore listed for deletion, unlike the entries below that
    // are kept in members.
    d->createdActions.append(action);
}

void VelBookmarkMenu::addAddBookmark()
{
    if (!d->owner || !d->owner->enableOption(VelBookmarkOwner::OfferAddBookmark) || !authorized())
        return;
    // Created on first use and kept, so the pointer handed out by addBookmarkAction() stays the
    // same across rebuilds.
    if (!d->addBookmarkAction) {
        d->addBookmarkAction = VelStandardAction::addBookmark(this, SLOT(slotAddBookmark()), this);
        setTips(d->addBookmarkAction, d->addBookmarkAction->toolTip());
        // Only the root's entry keeps the standard shortcut. If folder menus kept it too, several
        // actions would claim the same keys, and Qt triggers none of them when a shortcut is
        // ambiguous.
        if (d->isRoot)
            d->addBookmarkAction->setObjectName(QStringLiteral("add_bookmark"));
        else
            d->addBookmarkAction->setShortcut(QKeySequence());
        if (d->actionCollection)
            d->actionCollection->addAction(d->addBookmarkAction->objectName(),
                                           d->addBookmarkAction);
    }
    d->parentMenu->addAction(d->addBookmarkAction);
}

void VelBookmarkMenu::addAddBookmarksList()
{
    // With fewer than two open tabs the entry would do no more than adding a single bookmark, so
    // it is left out. The tab count comes from setNumberOfOpenTabs(), not from the owner.
    if (!d->owner || !d->owner->enableOption(VelBookmarkOwner::OfferAddBookmark)
        || !d->owner->hasTabs() || d->numberOfOpenTabs < 2 || !authorized())
        return;
    if (!d->bookmarkTabsAsFolderAction) {
        d->bookmarkTabsAsFolderAction
            = new QAction(QIcon::fromTheme(QStringLiteral("bookmark-new-list")),
                          QCoreApplication::translate(
                              "VelBookmarkMenu", "Bookmark Tabs as Folder...", "@action:inmenu"),
                          this);
        setTips(d->bookmarkTabsAsFolderAction,
                QCoreApplication::translate("VelBookmarkMenu",
                                            "Add a folder of bookmarks for all open tabs",
                                            "@info:tooltip"));
        connect(d->bookmarkTabsAsFolderAction, &QAction::triggered, this,
                &VelBookmarkMenu::slotAddBookmarksList);
        if (d->isRoot)
            d->bookmarkTabsAsFolderAction->setObjectName(QStringLiteral("add_bookmarks_list"));
        if (d->actionCollection)
            d->actionCollection->addAction(d->bookmarkTabsAsFolderAction->objectName(),
                                           d->bookmarkTabsAsFolderAction);
    }
    d->parentMenu->addAction(d->bookmarkTabsAsFolderAction);
}

void VelBookmarkMenu::addNewFolder()
{
    // The same option that allows adding bookmarks also governs new folders.
    if (!d->owner || !d->owner->enableOption(VelBookmarkOwner::OfferAddBookmark) || !authorized())
        return;
    if (!d->newBookmarkFolderAction) {
        d->newBookmarkFolderAction
            = new QAction(QIcon::fromTheme(QStringLiteral("folder-new")),
                          QCoreApplication::translate("VelBookmarkMenu", "New Bookmark Folder...",
                                                      "@action:inmenu"),
                          this);
        setTips(d->newBookmarkFolderAction,
                QCoreApplication::translate("VelBookmarkMenu",
                                            "Create a new bookmark folder in this menu",
                                            "@info:tooltip"));
        connect(d->newBookmarkFolderAction, &QAction::triggered, this,
                &VelBookmarkMenu::slotNewFolder);
        if (d->isRoot)
            d->newBookmarkFolderAction->setObjectName(QStringLiteral("new_bookmark_folder"));
    }
    d->parentMenu->addAction(d->newBookmarkFolderAction);
}

void VelBookmarkMenu::addEditBookmarks()
{
    // Unlike the adding entries, this one is offered without an owner too: the manager receives
    // the signal, so no page is needed. An owner can still turn it off.
    if (d->owner && !d->owner->enableOption(VelBookmarkOwner::OfferEditBookmarks))
        return;
    // The entry is left out when the editor program is not found in the search path.
    if (QStandardPaths::findExecutable(QStringLiteral("velorganizer")).isEmpty() || !authorized())
        return;
    // Made anew for each rebuild. The one it replaces is no longer in the
    // menu; it goes later, not now, as its own triggered() may be running.
    if (d->editBookmarksAction)
        d->editBookmarksAction->deleteLater();
    QAction *action = VelStandardAction::editBookmarks(d->manager, SLOT(slotEditBookmarks()), this);
    setTips(action,
            QCoreApplication::translate("VelBookmarkMenu",
                                        "Edit your bookmark collection in a separate window",
                                        "@info:tooltip"));
    action->setObjectName(QStringLiteral("edit_bookmarks"));
    if (d->actionCollection)
        d->actionCollection->addAction(action->objectName(), action);
    d->parentMenu->addAction(action);
    d->editBookmarksAction = action;
}

void VelBookmarkMenu::fillBookmarks()
{
    if (!d->parentMenu)
        return;
    const VelBookmarkGroup folder = d->manager->findByAddress(d->parentAddress).toGroup();
    // Only the root needs the line here, between its fixed entries and the bookmarks, and only
    // when the folder has a first child.
    if (d->isRoot && !folder.first().isNull())
        d->parentMenu->addSeparator();
    const QString base = folder.address();
    int position = 0;
    // Child addresses are built by counting instead of asking each child for its own. In a folder
    // at "/2" the first three children get "/2/0", "/2/1" and "/2/2". Separators take a position
    // as well, so the count must advance for them too.
    for (VelBookmark child = folder.first(); !child.isNull();
         child = folder.next(child), ++position) {
        // Set before the call because actionForBookmark() receives only the bookmark; addressOf()
        // picks the prepared address up from here.
        d->fillingChild = child;
        d->fillingAddress = base + QLatin1Char('/') + QString::number(position);
        d->parentMenu->addAction(actionForBookmark(child));
    }
    // Reset after the loop, so that a later addressOf() cannot return an address left over from
    // this filling.
    d->fillingChild = VelBookmark();
    d->fillingAddress.clear();
}

QString VelBookmarkMenu::addressOf(const VelBookmark &bookmark) const
{
    // The prepared address holds only for the child being added right now; for other bookmarks the
    // address is asked from the bookmark itself.
    if (!d->fillingChild.isNull() && bookmark == d->fillingChild)
        return d->fillingAddress;
    return bookmark.address();
}

QAction *VelBookmarkMenu::actionForBookmark(const VelBookmark &bookmark)
{
    // Each branch lists its action in createdActions, and an override that makes actions must do
    // the same: clear() deletes only what is listed, and an unlisted action parented to this
    // object would pile up with each rebuild.
    if (bookmark.isGroup()) {
        auto *action = new VelBookmarkActionMenu(bookmark, this);
        d->createdActions.append(action);
        auto *child
            = new VelBookmarkMenu(d->manager, d->owner, action->menu(), addressOf(bookmark));
        // The child starts with its parent's tab count. setNumberOfOpenTabs() returns early when
        // the number is unchanged, so a child made after the last change would otherwise not learn
        // it.
        child->d->numberOfOpenTabs = d->numberOfOpenTabs;
        d->subMenus.append(child);
        return action;
    }
    if (bookmark.isSeparator()) {
        auto *separator = new QAction(this);
        separator->setSeparator(true);
        d->createdActions.append(separator);
        return separator;
    }
    auto *action = new VelBookmarkAction(bookmark, d->owner, this);
    d->createdActions.append(action);
    return action;
}

void VelBookmarkMenu::slotAddBookmark()
{
    if (!d->owner)
        return;
    // A title or a URL alone is enough to go on; only when both are empty is there nothing to add.
    if (d->owner->pageTitle().isEmpty() && d->owner->pageUrl().isEmpty())
        return;
    // The folder is looked up by address at the click instead of being kept from the last filling,
    // so the current tree is used.
    VelBookmarkGroup folder = d->manager->findByAddress(d->parentAddress).toGroup();
    if (VelBookmarkPreferences::self()->advancedAddBookmarkDialog()) {
        const auto dialog = ownerDialog(d->owner, d->manager);
        if (dialog)
            dialog->addBookmark(d->owner->pageTitle(), d->owner->pageUrl(), d->owner->pageIcon(),
                                folder);
        return;
    }
    // Without the advanced dialog the bookmark goes straight to the end of the folder, and the
    // change is announced here. The manager's signal then leads back to slotBookmarksChanged().
    folder.addBookmark(d->owner->pageTitle(), d->owner->pageUrl(), d->owner->pageIcon());
    d->manager->emitChanged(folder);
}

void VelBookmarkMenu::slotAddBookmarksList()
{
    if (!d->owner || !d->owner->hasTabs())
        return;
    const auto dialog = ownerDialog(d->owner, d->manager);
    // The dialog is deleted when the slot returns; an owner that returned none simply ends the
    // action.
    if (dialog)
        dialog->addBookmarks(d->owner->openTabBookmarks(), QString(),
                             d->manager->findByAddress(d->parentAddress).toGroup());
}

void VelBookmarkMenu::slotNewFolder()
{
    if (!d->owner)
        return;
    const auto dialog = ownerDialog(d->owner, d->manager);
    if (dialog)
        dialog->createNewFolder(QString(), d->manager->findByAddress(d->parentAddress).toGroup());
}

void VelBookmarkMenu::slotOpenFolderInTabs()
{
    // A menu without an owner has nobody to open the tabs, so the slot does nothing.
    if (!d->owner)
        return;
    d->owner->openFolderinTabs(d->manager->findByAddress(d->parentAddress).toGroup());
}

void VelBookmarkMenu::slotCustomContextMenu(const QPoint &pos)
{
    if (!d->parentMenu)
        return;
    // A click beside the entries gives a null action, which contextMenu() turns into no menu.
    QMenu *menu = contextMenu(d->parentMenu->actionAt(pos));
    if (!menu)
        return;
    // popup() returns at once and the menu has no parent, so it must live on the heap and delete
    // itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(d->parentMenu->mapToGlobal(pos));
}

QMenu *VelBookmarkMenu::contextMenu(QAction *action)
{
    // Separators and fixed entries such as "New Bookmark Folder..." are plain actions without the
    // interface; the cast gives null for them, and they get no context menu.
    const auto *entry = dynamic_cast<VelBookmarkActionInterface *>(action);
    if (!entry)
        return nullptr;
    const VelBookmark bookmark = entry->bookmark();
    // Entries whose bookmark is not (or no longer) part of this collection,
    // such as those of an imported file or of a tree replaced by a reload,
    // must not be edited or deleted in its name.
    if (bookmark.isNull()
        || bookmark.internalElement().ownerDocument() != d->manager->internalDocument())
        return nullptr;
    // Made without a parent, so the caller becomes responsible for deleting it.
    return new VelBookmarkContextMenu(bookmark, d->manager, d->owner, nullptr);
}

bool VelBookmarkMenu::isRoot() const
{
    return d->isRoot;
}

bool VelBookmarkMenu::isDirty() const
{
    return d->isDirty;
}

QString VelBookmarkMenu::parentAddress() const
{
    return d->parentAddress;
}

VelBookmarkManager *VelBookmarkMenu::manager() const
{
    return d->manager;
}

VelBookmarkOwner *VelBookmarkMenu::owner() const
{
    return d->owner;
}

QMenu *VelBookmarkMenu::parentMenu() const
{
    return d->parentMenu;
}

VelActionCollection *VelBookmarkMenu::actionCollection() const
{
    return d->actionCollection;
}

// Returned by reference so that derived classes can add child menus of their own. Whatever is
// listed belongs to this object and is deleted by clear() or the destructor.
QList<VelBookmarkMenu *> &VelBookmarkMenu::subMenus()
{
    return d->subMenus;
}

// The same holds here: an action in this list must not be deleted elsewhere without being taken
// out first.
QList<QAction *> &VelBookmarkMenu::createdActions()
{
    return d->createdActions;
}
