/*
 * Builds the right-click menu for one bookmark or folder and carries out what the user picks. The
 * entries are chosen when the menu is about to show, from the kind of node and from what the owner
 * offers. Slots that edit the tree change it through the bookmark's parent or the folder itself,
 * then call the manager's emitChanged() with the folder that was changed. The owner may be
 * missing, so code that needs one checks for it first.
 */
#include "velbookmarkcontextmenu.h"

#include <VelBookmarkDialog>
#include <VelBookmarkGroup>
#include <VelBookmarkManager>
#include <VelBookmarkOwner>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>

#include <memory>

// The bookmark is a handle into the document, not a copy of its data; the two pointers are
// borrowed and not deleted here.
class VelBookmarkContextMenuPrivate
{
public:
    VelBookmark bookmark;
    VelBookmarkManager *manager = nullptr;
    VelBookmarkOwner *owner = nullptr;
};

VelBookmarkContextMenu::VelBookmarkContextMenu(const VelBookmark &bookmark,
                                               VelBookmarkManager *manager, VelBookmarkOwner *owner,
                                               QWidget *parent)
    : QMenu(parent)
    , d(new VelBookmarkContextMenuPrivate)
{
    d->bookmark = bookmark;
    d->manager = manager;
    d->owner = owner;
    // Filling waits for this signal because addActions() is virtual: called from the constructor,
    // it would not reach an override in a derived class.
    connect(this, &QMenu::aboutToShow, this, &VelBookmarkContextMenu::slotAboutToShow);
}

VelBookmarkContextMenu::~VelBookmarkContextMenu() = default;

void VelBookmarkContextMenu::slotAboutToShow()
{
    addActions();
}

void VelBookmarkContextMenu::addActions()
{
    // A folder puts opening in tabs first; a single bookmark has no such entry. "Add Bookmark
    // Here" comes before the editing entries in both cases, and deletion is last, behind a
    // separator.
    if (d->bookmark.isGroup()) {
        addOpenFolderInTabs();
        addBookmark();
        addFolderActions();
    } else {
        addBookmark();
        addBookmarkActions();
    }
}

void VelBookmarkContextMenu::addOpenFolderInTabs()
{
    // The empty key sequence leaves the entry without a shortcut.
    if (d->owner && d->owner->hasTabs())
        addAction(QIcon::fromTheme(QStringLiteral("tab-new")),
                  QCoreApplication::translate("VelBookmarkContextMenu", "Open Folder in Tabs",
                                              "@action:inmenu"),
                  this, &VelBookmarkContextMenu::slotOpenFolderInTabs, QKeySequence());
}

void VelBookmarkContextMenu::addBookmark()
{
    if (d->owner && d->owner->enableOption(VelBookmarkOwner::OfferAddBookmark))
        addAction(QIcon::fromTheme(QStringLiteral("bookmark-new")),
                  QCoreApplication::translate("VelBookmarkContextMenu", "Add Bookmark Here",
                                              "@action:inmenu"),
                  this, &VelBookmarkContextMenu::slotInsert, QKeySequence());
}

void VelBookmarkContextMenu::addFolderActions()
{
    addAction(QCoreApplication::translate("VelBookmarkContextMenu",
                                          "Open Folder in Bookmark Editor", "@action:inmenu"),
              this, &VelBookmarkContextMenu::slotEditAt, QKeySequence());
    addProperties();
    addSeparator();
    addAction(
        QIcon::fromTheme(QStringLiteral("edit-delete")),
        QCoreApplication::translate("VelBookmarkContextMenu", "Delete Folder", "@action:inmenu"),
        this, &VelBookmarkContextMenu::slotRemove, QKeySequence());
}

void VelBookmarkContextMenu::addBookmarkActions()
{
    addAction(QCoreApplication::translate("VelBookmarkContextMenu", "Copy Link Address",
                                          "@action:inmenu"),
              this, &VelBookmarkContextMenu::slotCopyLocation, QKeySequence());
    addProperties();
    addSeparator();
    addAction(
        QIcon::fromTheme(QStringLiteral("edit-delete")),
        QCoreApplication::translate("VelBookmarkContextMenu", "Delete Bookmark", "@action:inmenu"),
        this, &VelBookmarkContextMenu::slotRemove, QKeySequence());
}

void VelBookmarkContextMenu::addProperties()
{
    addAction(QCoreApplication::translate("VelBookmarkContextMenu", "Properties", "@action:inmenu"),
              this, &VelBookmarkContextMenu::slotProperties, QKeySequence());
}

void VelBookmarkContextMenu::slotEditAt()
{
    // The address is worked out at the click, so it reflects where the bookmark stands at that
    // moment.
    d->manager->slotEditBookmarksAtAddress(d->bookmark.address());
}

void VelBookmarkContextMenu::slotProperties()
{
    // The active window becomes the dialog's parent, not this menu, which closes and may delete
    // itself once an entry is chosen.
    QWidget *parent = QApplication::activeWindow();
    // Without an owner the entry is offered all the same; it gets the
    // dialog an owner would have given by default.
    std::unique_ptr<VelBookmarkDialog> dialog(d->owner
                                                  ? d->owner->bookmarkDialog(d->manager, parent)
                                                  : new VelBookmarkDialog(d->manager, parent));
    // The unique pointer owns the dialog, whichever way it was made, and deletes it when the slot
    // returns. An owner that gives no dialog makes this a no-op.
    if (dialog)
        dialog->editBookmark(d->bookmark);
}

void VelBookmarkContextMenu::slotInsert()
{
    if (!d->owner)
        return;
    const QUrl url = d->owner->pageUrl();
    // Checked before the tree is touched, so a page without a URL leaves the collection as it was
    // and nothing is announced.
    if (url.isEmpty()) {
        QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                              QCoreApplication::translate("VelBookmarkContextMenu",
                                                          "Cannot add bookmark with empty URL.",
                                                          "@info"),
                              QMessageBox::Ok);
        return;
    }
    // A page without a title is listed under its URL, so the new entry still has a readable text.
    QString title = d->owner->pageTitle();
    if (title.isEmpty())
        title = url.toDisplayString();
    const QString icon = d->owner->pageIcon();

    // On a folder the bookmark goes inside it, at the end, and the folder itself is the one
    // reported as changed.
    if (d->bookmark.isGroup()) {
        VelBookmarkGroup folder = d->bookmark.toGroup();
        folder.addBookmark(title, url, icon);
        d->manager->emitChanged(folder);
        return;
    }
    VelBookmarkGroup parentFolder = d->bookmark.parentGroup();
    if (parentFolder.isNull())
        return;
    // The new bookmark is first appended, then moved behind the predecessor of the clicked one.
    // With A, B, C and a click on B, appending gives A, B, C, N; previous(B) is A, so the result
    // is A, N, B, C.
    const VelBookmark added = parentFolder.addBookmark(title, url, icon);
    parentFolder.moveBookmark(added, parentFolder.previous(d->bookmark));
    d->manager->emitChanged(parentFolder);
}

void VelBookmarkContextMenu::slotRemove()
{
    const bool folder = d->bookmark.isGroup();
    const QString title = folder
        ? QCoreApplication::translate("VelBookmarkContextMenu", "Bookmark Folder Deletion",
                                      "@title:window")
        : QCoreApplication::translate("VelBookmarkContextMenu", "Bookmark Deletion",
                                      "@title:window");
    const QString text = folder
        ? QCoreApplication::translate("VelBookmarkContextMenu",
                                      "Are you sure you wish to remove the bookmark folder\n"
                                      "\"%1\"?")
        : QCoreApplication::translate("VelBookmarkContextMenu",
                                      "Are you sure you wish to remove the bookmark\n\"%1\"?");
    // Closing the box or pressing Cancel gives an answer other than Yes, and nothing is removed.
    const int answer
        = QMessageBox::warning(QApplication::activeWindow(), title, text.arg(d->bookmark.text()),
                               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    // The parent is fetched before the deletion, while the node is still attached to it. It is
    // also what gets announced, since the removed node no longer has a place in the tree.
    VelBookmarkGroup parentFolder = d->bookmark.parentGroup();
    if (parentFolder.isNull())
        return;
    parentFolder.deleteBookmark(d->bookmark);
    d->manager->emitChanged(parentFolder);
}

void VelBookmarkContextMenu::slotCopyLocation()
{
    // Folders have no link to copy; their menu lacks this entry, but the slot is public and can be
    // called directly.
    if (d->bookmark.isGroup())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Where there is no selection the clipboard would just discard the data.
    if (clipboard->supportsSelection()) {
        // The clipboard takes ownership of the data it is given, so the selection and the
        // clipboard each need an object of their own. Sharing one would leave two owners for it.
        auto *selection = new QMimeData;
        d->bookmark.populateMimeData(selection);
        clipboard->setMimeData(selection, QClipboard::Selection);
    }
    auto *copy = new QMimeData;
    d->bookmark.populateMimeData(copy);
    clipboard->setMimeData(copy, QClipboard::Clipboard);
}

void VelBookmarkContextMenu::slotOpenFolderInTabs()
{
    // Checked here as well as when the entry is added, because the slot can also be called from
    // outside.
    if (d->owner)
        d->owner->openFolderinTabs(d->bookmark.toGroup());
}

VelBookmark VelBookmarkContextMenu::bookmark() const
{
    return d->bookmark;
}

VelBookmarkManager *VelBookmarkContextMenu::manager() const
{
    return d->manager;
}

VelBookmarkOwner *VelBookmarkContextMenu::owner() const
{
    return d->owner;
}
