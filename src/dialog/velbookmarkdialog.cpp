/*
 * Runs several bookmark operations on one set of widgets. An entry method builds the layout on
 * first use, arranges the rows, sets the mode and calls exec(); accept() then acts on that mode
 * and leaves its result in d->bookmark, which the entry method returns. The mode therefore has to
 * be set before exec(). The folder tree holds addresses rather than nodes, and chosenFolder()
 * looks the current one up in the manager on each call. Changes to the document are passed on to
 * the manager through emitChanged().
 */
#include "velbookmarkdialog.h"
#include "velbookmarkdialog_p.h"
#include "velbookmarktreeitem_p.h"

#include <VelBookmarkManager>
#include <VelGuiItem>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Qt 5's form layout keeps the spacing of a row whose widgets are hidden,
// which leaves a gap in the form; a hidden row is therefore taken out of
// the layout and put back in its place when it is shown again.
void setRowVisible(const QList<QLineEdit *> &fieldsInOrder, QLabel *label, QLineEdit *field,
                   bool visible)
{
    // The form is reached through the field's parent, which is still the dialog while the row is
    // out of the form.
    auto *form = qobject_cast<QFormLayout *>(field->parentWidget()->layout()->itemAt(0)->layout());
    auto rowOf = [form](QWidget *widget) {
        // Stays -1 for a widget that is not in the form, which is how a row taken out earlier is
        // recognised.
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(widget, &row, &role);
        return row;
    };
    const int row = rowOf(field);
    if (!visible && row >= 0) {
        // takeRow() gives back the layout items and leaves the widgets alive, where removeRow()
        // would delete them. Only the items are freed here, so label and field can be inserted
        // again later.
        const QFormLayout::TakeRowResult taken = form->takeRow(row);
        delete taken.labelItem;
        delete taken.fieldItem;
    } else if (visible && row < 0) {
        // Counts just the earlier fields that are in the form now, since a fixed index would be
        // wrong while one of them is out. If Name and Comment are present, Location gets position
        // 1, between them; if Name is out too, it gets 0.
        int position = 0;
        for (QLineEdit *earlier : fieldsInOrder) {
            if (earlier == field)
                break;
            if (rowOf(earlier) >= 0)
                ++position;
        }
        form->insertRow(position, label, field);
    }
    // Needed besides the layout change: a widget taken out of the form is still a child of the
    // dialog and would go on being drawn at its old place.
    label->setVisible(visible);
    field->setVisible(visible);
}

} // namespace

// Creates no widgets; the widget pointers in d stay null until the first entry operation calls
// buildLayout().
VelBookmarkDialog::VelBookmarkDialog(VelBookmarkManager *manager, QWidget *parent)
    : QDialog(parent)
    , d(new VelBookmarkDialogData(this, manager))
{
}

// Defined here because the unique_ptr needs the complete VelBookmarkDialogData to delete it, and
// the public header only declares that class.
VelBookmarkDialog::~VelBookmarkDialog() = default;

VelBookmark VelBookmarkDialog::editBookmark(const VelBookmark &bookmark)
{
    if (!d->layoutBuilt)
        buildLayout();

    VelGuiItem::assign(d->buttonBox->button(QDialogButtonBox::Ok),
                       VelGuiItem(tr("Update", "@action:button")));
    setWindowTitle(tr("Bookmark Properties", "@title:window"));

    setRowVisible(d->fields(), d->locationLabel, d->locationEdit, !bookmark.isGroup());

    // In this mode accept() changes the node held here; the other operations use the member only
    // for their result.
    d->bookmark = bookmark;
    d->nameEdit->setText(bookmark.fullText());
    // Filled for a folder too, although its row is hidden: accept() writes this text back for
    // either kind of node, and text left by an earlier operation would become the folder's URL.
    d->locationEdit->setText(bookmark.url().toString());
    setRowVisible(d->fields(), d->commentLabel, d->commentEdit, true);
    d->commentEdit->setText(bookmark.description());

    // Editing does not move the node, so accept() does not ask for a chosen folder in this mode.
    d->folderTree->setVisible(false);

    d->mode = VelBookmarkDialogData::Editing;
    prepareToShow();
    if (exec() == QDialog::Accepted)
        return d->bookmark;
    // After a cancel d->bookmark still holds the given node, so the null result has to be made
    // explicitly.
    return VelBookmark();
}

VelBookmark VelBookmarkDialog::addBookmark(const QString &title, const QUrl &url,
                                           const QString &icon, VelBookmark parent)
{
    if (!d->layoutBuilt)
        buildLayout();
    if (parent.isNull())
        parent = d->manager->root();

    addNewFolderButton();
    VelGuiItem::assign(d->buttonBox->button(QDialogButtonBox::Ok),
                       VelGuiItem(tr("Add", "@action:button"), QStringLiteral("bookmark-new")));
    setWindowTitle(tr("Add Bookmark", "@title:window"));

    setRowVisible(d->fields(), d->locationLabel, d->locationEdit, true);
    d->nameEdit->setText(title);
    d->locationEdit->setText(url.toString());
    d->commentEdit->clear();
    setRowVisible(d->fields(), d->commentLabel, d->commentEdit, true);

    selectParent(parent);
    d->folderTree->setVisible(true);

    // No field shows the icon, so its name waits here until accept() creates the bookmark.
    d->iconName = icon;

    d->mode = VelBookmarkDialogData::BookmarkCreation;
    prepareToShow();
    if (exec() == QDialog::Accepted)
        return d->bookmark;
    return VelBookmark();
}

VelBookmarkGroup
VelBookmarkDialog::addBookmarks(const QList<VelBookmarkOwner::FutureBookmark> &list,
                                const QString &name, VelBookmarkGroup parent)
{
    if (!d->layoutBuilt)
        buildLayout();
    if (parent.isNull())
        parent = d->manager->root();

    // Held until accept() creates the entries; after a cancel none of them is added.
    d->futureBookmarks = list;

    addNewFolderButton();
    VelGuiItem::assign(d->buttonBox->button(QDialogButtonBox::Ok),
                       VelGuiItem(tr("Add", "@action:button"), QStringLiteral("bookmark-new")));
    setWindowTitle(tr("Add Bookmarks", "@title:window"));

    // A single location cannot stand for the list, whose entries bring their own URLs.
    setRowVisible(d->fields(), d->locationLabel, d->locationEdit, false);
    d->nameEdit->setText(name);
    setRowVisible(d->fields(), d->commentLabel, d->commentEdit, true);
    d->commentEdit->clear();

    selectParent(parent);
    d->folderTree->setVisible(true);

    d->mode = VelBookmarkDialogData::BatchCreation;
    prepareToShow();
    if (exec() == QDialog::Accepted)
        return d->bookmark.toGroup();
    return VelBookmarkGroup();
}

VelBookmarkGroup VelBookmarkDialog::selectFolder(VelBookmark parent)
{
    if (!d->layoutBuilt)
        buildLayout();
    if (parent.isNull())
        parent = d->manager->root();

    addNewFolderButton();
    setWindowTitle(tr("Select Folder", "@title:window"));

    setRowVisible(d->fields(), d->locationLabel, d->locationEdit, false);
    setRowVisible(d->fields(), d->nameLabel, d->nameEdit, false);
    setRowVisible(d->fields(), d->commentLabel, d->commentEdit, false);

    selectParent(parent);
    d->folderTree->setVisible(true);

    d->mode = VelBookmarkDialogData::FolderSelection;
    prepareToShow();
    if (exec() == QDialog::Accepted)
        return d->bookmark.toGroup();
    return VelBookmarkGroup();
}

VelBookmarkGroup VelBookmarkDialog::createNewFolder(const QString &name, VelBookmark parent)
{
    if (!d->layoutBuilt)
        buildLayout();
    if (parent.isNull())
        parent = d->manager->root();

    setWindowTitle(tr("New Folder", "@title:window"));

    setRowVisible(d->fields(), d->locationLabel, d->locationEdit, false);
    setRowVisible(d->fields(), d->commentLabel, d->commentEdit, true);
    d->commentEdit->clear();
    d->nameEdit->setText(name);

    // Only a starting choice: accept() creates the folder below whichever row is current by then.
    selectParent(parent);
    d->folderTree->setVisible(true);

    d->mode = VelBookmarkDialogData::FolderCreation;
    prepareToShow();
    if (exec() == QDialog::Accepted)
        return d->bookmark.toGroup();
    return VelBookmarkGroup();
}

// Reached from the Ok button through the connection made in buildLayout(). The document is changed
// before QDialog::accept() ends exec(), so the waiting entry method finds the result in place.
void VelBookmarkDialog::accept()
{
    switch (d->mode) {
    case VelBookmarkDialogData::FolderCreation: {
        // Resolved once and kept, so that the folder that receives the new node is also the one
        // announced.
        VelBookmarkGroup target = chosenFolder();
        // The default is put into the field and read back from there, so typed and default names
        // take the same path. Only an empty text counts; a name made of spaces is kept.
        if (d->nameEdit->text().isEmpty())
            d->nameEdit->setText(QStringLiteral("New Folder"));
        d->bookmark = target.createNewFolder(d->nameEdit->text());
        d->bookmark.setDescription(d->commentEdit->text());
        announce(target);
        break;
    }
    case VelBookmarkDialogData::BookmarkCreation: {
        VelBookmarkGroup target = chosenFolder();
        if (d->nameEdit->text().isEmpty())
            d->nameEdit->setText(QStringLiteral("New Bookmark"));
        // Tolerant parsing corrects common slips in typed text, such as a space in the path, which
        // becomes %20; strict parsing would give an invalid URL.
        d->bookmark = target.addBookmark(
            d->nameEdit->text(), QUrl(d->locationEdit->text(), QUrl::TolerantMode), d->iconName);
        d->bookmark.setDescription(d->commentEdit->text());
        announce(target);
        break;
    }
    case VelBookmarkDialogData::Editing:
        d->bookmark.setFullText(d->nameEdit->text());
        // Folders too: the hidden field holds the folder's own URL text.
        d->bookmark.setUrl(QUrl(d->locationEdit->text(), QUrl::TolerantMode));
        d->bookmark.setDescription(d->commentEdit->text());
        // The root has no parent folder; its own change is announced then.
        announce(d->bookmark.hasParent() ? d->bookmark.parentGroup() : d->bookmark.toGroup());
        break;
    case VelBookmarkDialogData::BatchCreation: {
        VelBookmarkGroup target = chosenFolder();
        if (d->nameEdit->text().isEmpty())
            d->nameEdit->setText(QStringLiteral("New Folder"));
        VelBookmarkGroup folder = target.createNewFolder(d->nameEdit->text());
        folder.setDescription(d->commentEdit->text());
        // The single announcement after the loop covers the folder and its entries, so a list of
        // 50 does not cause 50 of them. qAsConst() keeps the loop from detaching the shared list.
        for (const VelBookmarkOwner::FutureBookmark &entry : qAsConst(d->futureBookmarks))
            folder.addBookmark(entry.title(), entry.url(), entry.icon());
        // The caller gets the new folder, while the announcement names its parent, whose contents
        // changed.
        d->bookmark = folder;
        announce(target);
        break;
    }
    case VelBookmarkDialogData::FolderSelection:
        // Nothing is announced, as no node changes. The result is null if the current row's
        // address no longer names a folder.
        d->bookmark = chosenFolder();
        break;
    // Without an entry operation there is nothing to carry out, and the dialog just closes.
    case VelBookmarkDialogData::NoMode:
        break;
    }
    QDialog::accept();
}

// Works on the document independently of the running operation: the folder remains even if the
// dialog is cancelled afterwards.
void VelBookmarkDialog::newFolderButton()
{
    const VelBookmarkGroup target = chosenFolder();
    // A folder without a title gets the shorter caption, as the longer one would end in a blank.
    const QString caption = !target.fullText().isEmpty()
        ? tr("Create New Bookmark Folder in %1", "@title:window").arg(chosenFolder().text())
        : tr("Create New Bookmark Folder", "@title:window");
    bool ok = false;
    const QString text = QInputDialog::getText(this, caption, tr("New folder:", "@label:textbox"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;

    // Looked up again, because the input dialog ran its own event loop and the document may have
    // changed since the caption was made.
    const VelBookmarkGroup folder = chosenFolder().createNewFolder(text);
    if (folder.isNull())
        return;
    d->manager->emitChanged(folder.parentGroup());
    // Makes the new folder the current row, so that accepting the dialog next uses it as the
    // target.
    fillTree(folder);
}

// Must run only once per dialog, which the entry methods ensure by testing layoutBuilt: another
// run would overwrite the widget pointers with a second set.
void VelBookmarkDialog::buildLayout()
{
    // Created in the order in which Tab walks through them.
    d->nameEdit = new QLineEdit(this);
    // prepareToShow() reads this minimum back to work out the width of the form.
    d->nameEdit->setMinimumWidth(300);
    d->nameLabel = new QLabel(tr("Name:", "@label:textbox"), this);
    d->nameLabel->setBuddy(d->nameEdit);

    d->locationEdit = new QLineEdit(this);
    d->locationEdit->setMinimumWidth(300);
    d->locationLabel = new QLabel(tr("Location:", "@label:textbox"), this);
    d->locationLabel->setBuddy(d->locationEdit);

    d->commentEdit = new QLineEdit(this);
    d->commentEdit->setMinimumWidth(300);
    d->commentLabel = new QLabel(tr("Comment:", "@label:textbox"), this);
    d->commentLabel->setBuddy(d->commentEdit);

    d->folderTree = new QTreeWidget(this);
    d->folderTree->setColumnCount(1);
    d->folderTree->header()->hide();
    d->folderTree->setSortingEnabled(false);
    d->folderTree->setSelectionMode(QTreeWidget::SingleSelection);
    d->folderTree->setSelectionBehavior(QTreeWidget::SelectRows);
    d->folderTree->setMinimumSize(60, 100);
    // With no folder to look for, the top item, which makes itself current, stays selected until
    // selectParent() moves on from it.
    fillTree(VelBookmark());

    d->buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(d->buttonBox, &QDialogButtonBox::accepted, this, &VelBookmarkDialog::accept);
    connect(d->buttonBox, &QDialogButtonBox::rejected, this, &VelBookmarkDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(d->nameLabel, d->nameEdit);
    form->addRow(d->locationLabel, d->locationEdit);
    form->addRow(d->commentLabel, d->commentEdit);

    auto *layout = new QVBoxLayout(this);
    // Has to remain the first item: setRowVisible() and prepareToShow() fetch the form as item 0
    // of this layout.
    layout->addLayout(form);
    layout->addWidget(d->folderTree);
    layout->addWidget(d->buttonBox);

    d->layoutBuilt = true;
}

void VelBookmarkDialog::fillFolders(QTreeWidgetItem *parentItem, const VelBookmarkGroup &group,
                                    const VelBookmark &selected)
{
    // Addresses count every bookmark, folder and separator, just as first()
    // and next() walk them, so each child's address follows from its parent's.
    const QString parentAddress = static_cast<VelBookmarkTreeItem *>(parentItem)->address();
    int position = 0;
    // The position advances in the loop header, so the continue for bookmarks and separators still
    // counts them. Below a folder at "/1" that holds a bookmark, a separator and a folder, the
    // inner folder gets "/1/2". The top item's address is empty, so the first node of the
    // collection is "/0".
    for (VelBookmark child = group.first(); !child.isNull();
         child = group.next(child), ++position) {
        if (!child.isGroup())
            continue;
        const VelBookmarkGroup folder = child.toGroup();
        auto *item
            = new VelBookmarkTreeItem(parentItem, d->folderTree, folder,
                                      parentAddress + QLatin1Char('/') + QString::number(position));
        if (child == selected)
            d->folderTree->setCurrentItem(item);
        // Goes as deep as the folders are nested; a folder without children ends the descent,
        // since its loop body does not run.
        fillFolders(item, folder, selected);
    }
}

void VelBookmarkDialog::fillTree(const VelBookmark &selected)
{
    // Deletes the old items, so pointers to rows must not be kept across a refill.
    d->folderTree->clear();
    auto *top = new VelBookmarkTreeItem(d->folderTree);
    fillFolders(top, d->manager->root(), selected);
    d->folderTree->expandAll();
    // Comes after expandAll(), which changes where the rows lie.
    if (QTreeWidgetItem *current = d->folderTree->currentItem())
        d->folderTree->scrollToItem(current);
}

// Makes the row of parent current. If the manager has another node at that address, or the tree
// has no row for it, the selection stays as it was.
void VelBookmarkDialog::selectParent(const VelBookmark &parent)
{
    const QString target = parent.address();
    // An address names a position, not a node: the same position may exist
    // in this tree for a node of another document or an older load, which
    // must not select whichever folder stands there now.
    if (target == QLatin1String("ERROR") || d->manager->findByAddress(target) != parent)
        return;

    // Descends one level at a time along the path to the target, leaving the other branches
    // unvisited.
    QTreeWidgetItem *item = d->folderTree->topLevelItem(0);
    while (item) {
        const auto *treeItem = static_cast<VelBookmarkTreeItem *>(item);
        if (treeItem->address() == target) {
            d->folderTree->setCurrentItem(item);
            d->folderTree->scrollToItem(item);
            return;
        }
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i) {
            const auto *child = static_cast<VelBookmarkTreeItem *>(item->child(i));
            // A child is on the path when its address is also its common parent with the target:
            // on the way to "/3/1" the child "/3" is entered and "/2" is passed over.
            if (child->address() == VelBookmark::commonParent(child->address(), target))
                next = item->child(i);
        }
        // Null when no child lies on the path, which ends the loop without a selection.
        item = next;
    }
}

VelBookmarkGroup VelBookmarkDialog::chosenFolder() const
{
    const auto *item = dynamic_cast<VelBookmarkTreeItem *>(d->folderTree->currentItem());
    // Covers a tree without a current row as well, since dynamic_cast turns a null pointer into
    // null.
    if (!item)
        return d->manager->root();
    const VelBookmark node = d->manager->findByAddress(item->address());
    // After an edit elsewhere the address may name a bookmark or separator;
    // viewed as a group it would take folders inside a bookmark.
    if (!node.isGroup())
        return VelBookmarkGroup();
    return node.toGroup();
}

void VelBookmarkDialog::addNewFolderButton()
{
    auto *button = new QPushButton;
    VelGuiItem::assign(
        button, VelGuiItem(tr("&New Folder...", "@action:button"), QStringLiteral("folder-new")));
    // The action role keeps a click from accepting or rejecting the dialog, so the running
    // operation goes on.
    d->buttonBox->addButton(button, QDialogButtonBox::ActionRole);
    connect(button, &QPushButton::clicked, this, &VelBookmarkDialog::newFolderButton);
}

void VelBookmarkDialog::announce(const VelBookmarkGroup &folder)
{
    // A folder that could not be resolved any more took nothing: there is
    // no change to save, and "ERROR" is no address to announce.
    if (d->bookmark.isNull())
        return;
    d->manager->emitChanged(folder);
}

void VelBookmarkDialog::prepareToShow()
{
    // Every operation starts at the size its rows need, whatever an earlier
    // one on this dialog left. With all fields hidden the dialog would shrink
    // to the width of its buttons; it keeps the width of the form instead,
    // so that the tree shows as much as in the other modes.
    adjustSize();
    const auto *form = qobject_cast<QFormLayout *>(layout()->itemAt(0)->layout());
    const QMargins margins = layout()->contentsMargins();
    int labelWidth = 0;
    // Hidden labels are measured too, which gives the same width whichever rows an operation
    // shows.
    for (const QLabel *label : { d->nameLabel, d->locationLabel, d->commentLabel })
        labelWidth = qMax(labelWidth, label->sizeHint().width());
    // With side margins of 9, a widest label of 70, a spacing of 6 and the field minimum of 300,
    // this gives 9 + 70 + 6 + 300 + 9 = 394.
    const int formWidth = margins.left() + labelWidth + form->horizontalSpacing()
        + d->nameEdit->minimumWidth() + margins.right();
    // Only widens; a dialog that adjustSize() made wider than the form keeps its width.
    if (width() < formWidth)
        resize(formWidth, height());

    // Asks whether the field will show once the dialog does. isVisible() would not do, because it
    // is false for the children of a dialog that exec() has yet to show.
    if (d->nameEdit->isVisibleTo(this)) {
        d->nameEdit->setFocus(Qt::OtherFocusReason);
        // With the whole text selected, typing replaces the proposed name.
        d->nameEdit->selectAll();
    } else {
        d->folderTree->setFocus(Qt::OtherFocusReason);
    }
}
