/*
 * Builds a bookmark menu that adds user-configured menus for other bookmark files to the root, and
 * the context menu its entries open. Settings come from "velbookmarkrc": a list of ids in group
 * "Bookmarks" names the extra menus, and one further group per id describes each. A rebuild goes
 * through refill(), which calls the fill steps in an order that depends on whether the menu is the
 * root. Folders become child menus of the same class, so the whole tree gets the extended context
 * menu. That menu passes opening to the owner and reports toolbar changes to the manager.
 */
#include "tavrinbookmarkmenu.h"
#include "tavrinbookmarkcontextmenu.h"

#include <VelActionCollection>
#include <VelActionMenu>
#include <VelBookmarkAction>
#include <VelBookmarkActionMenu>
#include <VelBookmarkManager>
#include <VelBookmarkOwner>
#include <VelConfig>
#include <VelConfigGroup>
#include <VelImportedBookmarkMenu>
#include <VelSharedConfig>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>

namespace {

// A function-local static is built on the first call, so the name does not depend on the order in
// which static objects are initialised.
const QString &rcName()
{
    static const QString name = QStringLiteral("velbookmarkrc");
    return name;
}

VelSharedConfig::Ptr sharedConfig()
{
    return VelSharedConfig::openConfig(rcName(), VelConfig::NoGlobals,
                                       QStandardPaths::GenericConfigLocation);
}

// The id is appended unchanged: "abc" gives the group "DynamicMenu-abc". Reading and writing both
// go through here, so the two cannot disagree on the name.
QString dynamicGroupName(const QString &id)
{
    return QStringLiteral("DynamicMenu-") + id;
}

} // namespace

TavrinBookmarkMenu::TavrinBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner,
                                       QMenu *parentMenu, VelActionCollection *collection)
    : VelBookmarkMenu(manager, owner, parentMenu, collection)
{
}

TavrinBookmarkMenu::TavrinBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner,
                                       QMenu *parentMenu, const QString &parentAddress)
    : VelBookmarkMenu(manager, owner, parentMenu, parentAddress)
{
}

TavrinBookmarkMenu::~TavrinBookmarkMenu() = default;

QStringList TavrinBookmarkMenu::dynamicBookmarksList()
{
    const VelConfigGroup group(sharedConfig(), QStringLiteral("Bookmarks"));
    if (!group.hasKey(QStringLiteral("DynamicMenus")))
        return QStringList();
    return group.readEntry(QStringLiteral("DynamicMenus"), QStringList());
}

// Looks the id up in its own group without consulting the "DynamicMenus" list. An id that has no
// group gives back the untouched DynMenuInfo.
TavrinBookmarkMenu::DynMenuInfo TavrinBookmarkMenu::showDynamicBookmarks(const QString &id)
{
    VelConfig config(rcName(), VelConfig::NoGlobals, QStandardPaths::GenericConfigLocation);
    DynMenuInfo info;
    if (!config.hasGroup(dynamicGroupName(id)))
        return info;
    const VelConfigGroup group = config.group(dynamicGroupName(id));
    info.show = group.readEntry(QStringLiteral("Show"), false);
    // Has to stay a path entry, because setDynamicBookmarks() writes it with writePathEntry().
    info.location = group.readPathEntry(QStringLiteral("Location"), QString());
    info.type = group.readEntry(QStringLiteral("Type"), QString());
    info.name = group.readEntry(QStringLiteral("Name"), QString());
    return info;
}

// Stores the description in the id's own group, then makes sure the id is listed, since
// fillDynamicBookmarks() finds menus only through that list.
void TavrinBookmarkMenu::setDynamicBookmarks(const QString &id, const DynMenuInfo &info)
{
    const VelSharedConfig::Ptr config = sharedConfig();
    VelConfigGroup menuGroup(config, dynamicGroupName(id));
    menuGroup.writeEntry(QStringLiteral("Show"), info.show);
    menuGroup.writePathEntry(QStringLiteral("Location"), info.location);
    menuGroup.writeEntry(QStringLiteral("Type"), info.type);
    menuGroup.writeEntry(QStringLiteral("Name"), info.name);

    VelConfigGroup bookmarks(config, QStringLiteral("Bookmarks"));
    QStringList ids;
    if (bookmarks.hasKey(QStringLiteral("DynamicMenus")))
        ids = bookmarks.readEntry(QStringLiteral("DynamicMenus"), QStringList());
    // A known id keeps its place, and the list's order is the order of the menus. With "a, b"
    // stored, setting "a" leaves the list alone, while setting "A" gives "a, b, A", as case
    // counts.
    if (!ids.contains(id, Qt::CaseSensitive)) {
        ids.append(id);
        bookmarks.writeEntry(QStringLiteral("DynamicMenus"), ids);
    }
    // showDynamicBookmarks() opens a config object of its own instead of the shared one, so the
    // new entries have to reach the file.
    bookmarks.sync();
}

// The root has its actions at the top, a folder below its bookmarks. In a folder the call to
// fillDynamicBookmarks() returns without adding anything.
void TavrinBookmarkMenu::refill()
{
    if (isRoot()) {
        addActions();
        fillDynamicBookmarks();
        fillBookmarks();
    } else {
        fillDynamicBookmarks();
        fillBookmarks();
        addActions();
    }
}

void TavrinBookmarkMenu::fillDynamicBookmarks()
{
    // The dynamic menus are the user's additions to the top of the menu, so
    // only the root shows them: repeated in every folder they would be
    // noise, and each copy would read its file again. The root adds them
    // afresh on every rebuild, so that a change of the settings or of a file
    // shows after the next change notice.
    if (!isRoot() || !parentMenu())
        return;
    // Compares files, not manager objects: another manager on the user's own bookmark file still
    // gets the dynamic menus, while one on a different collection does not.
    if (manager()->path() != VelBookmarkManager::userBookmarksManager()->path())
        return;
    bool first = true;
    const QStringList ids = dynamicBookmarksList();
    for (const QString &id : ids) {
        const DynMenuInfo info = showDynamicBookmarks(id);
        // An empty location counts as a file that does not exist, so such an entry is skipped too.
        if (!info.show || !QFileInfo::exists(info.location))
            continue;
        // The separator waits for the first menu that is really shown. With three ids of which the
        // first is hidden, it goes in before the second; with none shown, no stray separator is
        // left.
        if (first) {
            parentMenu()->addSeparator();
            first = false;
        }
        // The type serves twice, as the icon's theme name here and as the import type of the
        // submenu below.
        auto *action = new VelActionMenu(QIcon::fromTheme(info.type), info.name, this);
        if (actionCollection())
            actionCollection()->addAction(QStringLiteral("velbookmarkmenu"), action);
        parentMenu()->addAction(action);
        createdActions().append(action);
        subMenus().append(new VelImportedBookmarkMenu(manager(), owner(), action->menu(), info.type,
                                                      info.location));
    }
}

// A folder yields an action whose menu is filled by a child TavrinBookmarkMenu, created with the
// folder's address; separators are left to the base class.
QAction *TavrinBookmarkMenu::actionForBookmark(const VelBookmark &bookmark)
{
    if (bookmark.isGroup()) {
        auto *action = new VelBookmarkActionMenu(bookmark, this);
        if (actionCollection())
            actionCollection()->addAction(QStringLiteral("velbookmarkmenu"), action);
        createdActions().append(action);
        auto *child
            = new TavrinBookmarkMenu(manager(), owner(), action->menu(), addressOf(bookmark));
        // The child does not learn the number of open tabs through its constructor, so it is
        // handed on here.
        child->setNumberOfOpenTabs(numberOfOpenTabs());
        subMenus().append(child);
        return action;
    }
    if (bookmark.isSeparator())
        return VelBookmarkMenu::actionForBookmark(bookmark);
    auto *action = new VelBookmarkAction(bookmark, owner(), this);
    if (actionCollection())
        actionCollection()->addAction(action->objectName(), action);
    createdActions().append(action);
    return action;
}

// Lets the base class decide whether the action gets a context menu; null is passed on. The cast
// relies on the base returning a VelBookmarkContextMenu.
QMenu *TavrinBookmarkMenu::contextMenu(QAction *action)
{
    QMenu *plain = VelBookmarkMenu::contextMenu(action);
    if (!plain)
        return nullptr;
    // The same tests decide; only the kind of menu differs.
    const VelBookmark bookmark = static_cast<VelBookmarkContextMenu *>(plain)->bookmark();
    // The bookmark was taken by value above, so it outlives the menu it came from.
    delete plain;
    return new TavrinBookmarkContextMenu(bookmark, manager(), owner());
}

TavrinBookmarkContextMenu::TavrinBookmarkContextMenu(const VelBookmark &bookmark,
                                                     VelBookmarkManager *manager,
                                                     VelBookmarkOwner *owner)
    : VelBookmarkContextMenu(bookmark, manager, owner, nullptr)
{
}

TavrinBookmarkContextMenu::~TavrinBookmarkContextMenu() = default;

void TavrinBookmarkContextMenu::addActions()
{
    const VelConfigGroup config(sharedConfig(), QStringLiteral("Bookmarks"));
    const bool filteredToolbar = config.readEntry(QStringLiteral("FilteredToolbar"), false);

    // The label follows the flag at the time the entry is added: a bookmark now shown in the
    // toolbar gets "Hide in Toolbar".
    auto addToolbarEntry = [this]() {
        addAction(bookmark().showInToolbar()
                      ? QCoreApplication::translate("TavrinBookmarkContextMenu", "Hide in Toolbar",
                                                    "@action:inmenu")
                      : QCoreApplication::translate("TavrinBookmarkContextMenu", "Show in Toolbar",
                                                    "@action:inmenu"),
                  this, &TavrinBookmarkContextMenu::toggleShowInToolbar, QKeySequence());
    };

    if (bookmark().isGroup()) {
        addOpenFolderInTabs();
        addBookmark();
        if (filteredToolbar)
            addToolbarEntry();
        addFolderActions();
        return;
    }
    // Without an owner these two entries would do nothing, as their slots act only through it.
    if (owner()) {
        addAction(QIcon::fromTheme(QStringLiteral("window-new")),
                  QCoreApplication::translate("TavrinBookmarkContextMenu", "Open in New Window",
                                              "@action:inmenu"),
                  this, &TavrinBookmarkContextMenu::openInNewWindow, QKeySequence());
        addAction(QIcon::fromTheme(QStringLiteral("tab-new")),
                  QCoreApplication::translate("TavrinBookmarkContextMenu", "Open in New Tab",
                                              "@action:inmenu"),
                  this, &TavrinBookmarkContextMenu::openInNewTab, QKeySequence());
    }
    addBookmark();
    if (filteredToolbar)
        addToolbarEntry();
    addBookmarkActions();
}

// Works on a local VelBookmark and names the parent group, not the bookmark itself, as what
// changed.
void TavrinBookmarkContextMenu::toggleShowInToolbar()
{
    VelBookmark target = bookmark();
    target.setShowInToolbar(!target.showInToolbar());
    manager()->emitChanged(target.parentGroup());
}

// As a public slot it can be called without the menu entry, so the owner is tested again; without
// one the call does nothing.
void TavrinBookmarkContextMenu::openInNewWindow()
{
    if (owner())
        owner()->openInNewWindow(bookmark());
}

void TavrinBookmarkContextMenu::openInNewTab()
{
    if (owner())
        owner()->openInNewTab(bookmark());
}
