/*
 * Shows one bookmark collection as a filterable tree with a details pane beside it, and turns
 * menu, keyboard and form input into changes on an undoable model. The view works on proxy indexes
 * while the model takes source indexes, so the helpers here translate between the two at each
 * crossing. Saving and reloading are reported back by the manager's signals: a hash of the last
 * saved file tells the window's own writes from another program's. Because a reload replaces the
 * whole document, anything that must survive it (expanded folders, the current node, a half-typed
 * rename) is kept by address before the reset and looked up again after it.
 */
#include "organizerwindow.h"

#include "organizermodel.h"

#include <VelBookmarkDialog>
#include <VelBookmarkDomBuilder>
#include <VelBookmarkGroup>
#include <VelBookmarkImporterBase>
#include <VelBookmarkManager>
#include <VelIEBookmarkExporterImpl>
#include <VelNSBookmarkExporterImpl>
#include <VelOperaBookmarkExporterImpl>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

// Rows whose title or URL holds the text, with their folders kept around
// them (recursive filtering) so that a match is seen where it lives.
class OrganizerFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Makes the proxy judge its rows again with the new text. The caller trims it first, so a
    // search of blanks only is the same as no search.
    void setText(const QString &text)
    {
        m_text = text;
        invalidateFilter();
    }
    QString text() const { return m_text; }

protected:
    // Judges a row by itself alone; keeping the ancestors of a match is left to the recursive
    // filtering the window turns on. Searching for "news", a folder "Daily" fails this test but
    // still shows if it holds a bookmark titled "News".
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (m_text.isEmpty())
            return true;
        const QAbstractItemModel *m = sourceModel();
        const QModelIndex title = m->index(row, VelBookmarkModel::TitleColumn, parent);
        // A separator has no text worth matching, so it drops out during a search and comes back
        // once the text is empty.
        if (title.data(VelBookmarkModel::KindRole).toInt() == VelBookmarkModel::SeparatorNode)
            return false;
        return title.data().toString().contains(m_text, Qt::CaseInsensitive)
            || m->index(row, VelBookmarkModel::UrlColumn, parent)
                   .data()
                   .toString()
                   .contains(m_text, Qt::CaseInsensitive);
    }

private:
    QString m_text;
};

// Knows the inline editor that is open, if any: the view does not tell.
class OrganizerDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QLineEdit *editor() const { return m_editor; }
    // An index of the view's model, which is the proxy; map it to the source before asking the
    // bookmark model about it.
    QModelIndex index() const { return m_index; }

    // Notes the editor on its way to the view. An editor that is not a line edit leaves editor()
    // null, which the callers take as nothing being edited.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_editor = qobject_cast<QLineEdit *>(editor);
        m_index = index;
        return editor;
    }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        // Forgets the editor only if it is the one noted last, so that the late end of an older
        // editor does not wipe the record of a newer one.
        if (editor == m_editor) {
            m_editor = nullptr;
            m_index = QPersistentModelIndex();
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    // Mutable because the delegate's virtual functions are const. The guarded pointer turns null
    // by itself if the editor is deleted by some way other than destroyEditor().
    mutable QPointer<QLineEdit> m_editor;
    // Persistent, so that it follows its row when rows are inserted or removed above it while the
    // editor is open.
    mutable QPersistentModelIndex m_index;
};

// The order of construction matters: the proxy needs the model, the view needs the proxy, and the
// menus look up actions by name, so these must exist first. The signals are connected once all of
// that stands, because their slots use the widgets and the actions.
OrganizerWindow::OrganizerWindow(const OrganizerOptions &options, QWidget *parent)
    : QMainWindow(parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("velorganizer"));
    // Read before the manager is made: a collection that cannot be read is
    // shown (as the empty stand-in the library makes) but never written.
    checkReadable();
    m_manager = VelBookmarkManager::managerForExternalFile(options.file);
    // Failures are shown in the window; the library's box would come once.
    m_manager->setAutoErrorHandlingEnabled(false, this);
    // A QDomDocument is a shared handle, so this follows the edits made in memory. After a reload
    // it still holds the tree from before, which is what managerReloaded() needs to put the user's
    // own state back.
    m_document = m_manager->internalDocument();
    // The starting point for telling one's own saves from foreign ones. It is empty if the file
    // does not exist or cannot be opened, and then the first reload counts as foreign.
    m_savedHash = fileHash();

    // The model first: it resets on a reload before the window looks.
    m_model = new OrganizerModel(m_manager, &m_undo, this);
    m_model->setReadOnly(m_readOnly);
    m_proxy = new OrganizerFilter(this);
    m_proxy->setRecursiveFilteringEnabled(true);
    m_proxy->setSourceModel(m_model);

    buildActions();
    buildWidgets();
    buildMenus();
    // The second call. The first one had to come before the manager, when there was no banner to
    // write to; this one shows the reason and passes the read-only state to the actions.
    checkReadable();

    connect(m_manager, &VelBookmarkManager::changed, this, &OrganizerWindow::managerReloaded);
    connect(m_manager, &VelBookmarkManager::bookmarksChanged, this, &OrganizerWindow::saved);
    connect(m_manager, &VelBookmarkManager::error, this, &OrganizerWindow::saveFailed);
    // The last moment at which the old indexes can still be turned into addresses. After the reset
    // both the expansion and the open editor are gone from the view.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this]() {
        saveViewState();
        keepInlineEdit();
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &OrganizerWindow::updateDetails);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &OrganizerWindow::updateDetails);
    connect(&m_undo, &QUndoStack::cleanChanged, this, &OrganizerWindow::updateTitle);
    connect(&m_undo, &QUndoStack::indexChanged, this, &OrganizerWindow::updateActions);

    // Comes before the selection below, which may open further folders on the way to its node.
    expandOpenFolders();
    if (m_readOnly) {
        // The banner says why already.
    } else if (!QFileInfo::exists(options.file)) {
        statusBar()->showMessage(
            tr("A new collection: the file is created with the first change."));
    }
    if (options.hasAddress)
        selectAddress(options.address);
    else if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, 0));
    updateTitle();
    updateActions();
    updateDetails();
    resize(900, 600);
}

// Clearing a stack that is not empty emits signals that lead to updateActions(). It must therefore
// happen here, while the actions and the view still exist.
OrganizerWindow::~OrganizerWindow()
{
    // The commands name the model; they go before it does.
    m_undo.clear();
    // The focus leaves the details pane while QWidget takes the window
    // down, after this object is gone: no save may come of it.
    for (QLineEdit *edit : { m_title, m_url, m_description })
        disconnect(edit, nullptr, this, nullptr);
}

QSortFilterProxyModel *OrganizerWindow::proxy() const
{
    return m_proxy;
}

// Gives null for a name that was not registered, and the callers use the result without a check. A
// name in one of the menu or context menu lists must match one given in buildActions() exactly.
QAction *OrganizerWindow::action(const QString &name) const
{
    return m_actions.value(name);
}

QString OrganizerWindow::bannerText() const
{
    // Asks whether the banner would show if the window did, so the answer is right before the
    // window itself is shown.
    return m_banner->isVisibleTo(this) ? m_banner->text() : QString();
}

// Makes an action, files it under its name and ties it to a slot of this window. The name doubles
// as the object name and as the key for action().
QAction *OrganizerWindow::addAction(const QString &name, const QString &text, const QString &icon,
                                    const QKeySequence &shortcut, void (OrganizerWindow::*slot)())
{
    auto *a = new QAction(QIcon::fromTheme(icon), text, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    connect(a, &QAction::triggered, this, slot);
    m_actions.insert(name, a);
    // Qualified because this class's own addAction() hides the inherited ones. Adding the action
    // to the window itself lets its shortcut work without depending on a menu or toolbar.
    QMainWindow::addAction(a);
    return a;
}

// Must run before buildMenus() and before the first updateActions(), which both fetch these
// actions by name.
void OrganizerWindow::buildActions()
{
    addAction(QStringLiteral("new_bookmark"), tr("New &Bookmark", "@action:inmenu"),
              QStringLiteral("bookmark-new"), QKeySequence::New, &OrganizerWindow::newBookmark);
    addAction(QStringLiteral("new_folder"), tr("New &Folder", "@action:inmenu"),
              QStringLiteral("folder-new"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
              &OrganizerWindow::newFolder);
    addAction(QStringLiteral("new_separator"), tr("New &Separator", "@action:inmenu"),
              QStringLiteral("insert-horizontal-rule"), QKeySequence(),
              &OrganizerWindow::newSeparator);
    addAction(QStringLiteral("delete"), tr("&Delete", "@action:inmenu"),
              QStringLiteral("edit-delete"), QKeySequence::Delete,
              &OrganizerWindow::deleteSelected);
    addAction(QStringLiteral("rename"), tr("&Rename", "@action:inmenu"),
              QStringLiteral("edit-rename"), QKeySequence(Qt::Key_F2), &OrganizerWindow::rename);
    addAction(QStringLiteral("properties"), tr("&Properties...", "@action:inmenu"),
              QStringLiteral("document-properties"), QKeySequence(Qt::ALT | Qt::Key_Return),
              &OrganizerWindow::properties);
    addAction(QStringLiteral("open"), tr("&Open Bookmark", "@action:inmenu"),
              QStringLiteral("internet-web-browser"), QKeySequence(Qt::CTRL | Qt::Key_Return),
              &OrganizerWindow::openBookmark);
    addAction(QStringLiteral("copy"), tr("&Copy", "@action:inmenu"), QStringLiteral("edit-copy"),
              QKeySequence::Copy, &OrganizerWindow::copy);
    addAction(QStringLiteral("paste"), tr("&Paste", "@action:inmenu"), QStringLiteral("edit-paste"),
              QKeySequence::Paste, &OrganizerWindow::paste);
    addAction(QStringLiteral("find"), tr("&Find...", "@action:inmenu"), QStringLiteral("edit-find"),
              QKeySequence::Find, &OrganizerWindow::find);
    addAction(QStringLiteral("undo"), tr("&Undo", "@action:inmenu"), QStringLiteral("edit-undo"),
              QKeySequence::Undo, &OrganizerWindow::undo);
    addAction(QStringLiteral("redo"), tr("Re&do", "@action:inmenu"), QStringLiteral("edit-redo"),
              QKeySequence::Redo, &OrganizerWindow::redo);
    addAction(QStringLiteral("import_netscape"), tr("&Netscape HTML...", "@action:inmenu"),
              QString(), QKeySequence(), &OrganizerWindow::importNetscape);
    addAction(QStringLiteral("import_mozilla"), tr("&Mozilla or Firefox HTML...", "@action:inmenu"),
              QString(), QKeySequence(), &OrganizerWindow::importMozilla);
    addAction(QStringLiteral("import_opera"), tr("&Opera Hotlist...", "@action:inmenu"), QString(),
              QKeySequence(), &OrganizerWindow::importOpera);
    addAction(QStringLiteral("import_ie"), tr("&Internet Explorer Favorites...", "@action:inmenu"),
              QString(), QKeySequence(), &OrganizerWindow::importIE);
    addAction(QStringLiteral("import_xbel"), tr("&XBEL File...", "@action:inmenu"), QString(),
              QKeySequence(), &OrganizerWindow::importXbel);
    addAction(QStringLiteral("export_netscape"),
              tr("&HTML (Netscape, Mozilla)...", "@action:inmenu"), QString(), QKeySequence(),
              &OrganizerWindow::exportNetscape);
    addAction(QStringLiteral("export_opera"), tr("&Opera Hotlist...", "@action:inmenu"), QString(),
              QKeySequence(), &OrganizerWindow::exportOpera);
    addAction(QStringLiteral("export_ie"), tr("&Internet Explorer Favorites...", "@action:inmenu"),
              QString(), QKeySequence(), &OrganizerWindow::exportIE);
    // Made by hand because close() returns a bool and so does not fit the slot type addAction()
    // takes. Its shortcut works through the File menu it is put in.
    auto *quit = new QAction(QIcon::fromTheme(QStringLiteral("application-exit")),
                             tr("&Quit", "@action:inmenu"), this);
    quit->setObjectName(QStringLiteral("quit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    m_actions.insert(QStringLiteral("quit"), quit);
}

void OrganizerWindow::buildWidgets()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    m_banner = new QLabel(central);
    m_banner->setObjectName(QStringLiteral("banner"));
    m_banner->setWordWrap(true);
    m_banner->setFrameShape(QFrame::StyledPanel);
    m_banner->setMargin(6);
    m_banner->setVisible(false);
    layout->addWidget(m_banner);

    m_filter = new QLineEdit(central);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setPlaceholderText(tr("Search titles and URLs", "@info:placeholder"));
    m_filter->setClearButtonEnabled(true);
    layout->addWidget(m_filter);
    // Clearing the search brings the rows back but does not collapse what the search expanded.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_proxy->setText(text.trimmed());
        // Matches may sit in collapsed folders, where filtering alone would leave them out of
        // sight.
        if (!text.trimmed().isEmpty())
            m_view->expandAll();
    });

    auto *splitter = new QSplitter(central);
    m_view = new QTreeView(splitter);
    m_view->setObjectName(QStringLiteral("tree"));
    m_view->setModel(m_proxy);
    m_delegate = new OrganizerDelegate(m_view);
    m_view->setItemDelegate(m_delegate);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setDragDropMode(QAbstractItemView::DragDrop);
    // A plain drag within the tree moves nodes; copying takes the platform's modifier key.
    m_view->setDefaultDropAction(Qt::MoveAction);
    m_view->setDropIndicatorShown(true);
    // Double clicking is left out on purpose of the order of events: it belongs to activation,
    // which opens a bookmark, and must not start a rename as well.
    m_view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->header()->resizeSection(VelBookmarkModel::TitleColumn, 300);
    m_view->header()->resizeSection(VelBookmarkModel::UrlColumn, 280);
    // Activating a folder or a separator does nothing here. The index may be in either column,
    // while openBookmark() works from the current row.
    connect(m_view, &QTreeView::activated, this, [this](const QModelIndex &index) {
        if (m_proxy->mapToSource(index).data(VelBookmarkModel::KindRole).toInt()
            == VelBookmarkModel::BookmarkNode)
            openBookmark();
    });
    // The selection model is created by setModel(), so these connections have to come after it.
    // Giving the view another model would replace the selection model and leave them behind.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &OrganizerWindow::updateDetails);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &OrganizerWindow::updateActions);
    // The menu borrows the window's own actions, so whatever updateActions() disabled is disabled
    // here too. The menu is destroyed on return, the actions are not.
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        for (const char *name : { "open", "properties", "rename", "copy", "paste", "delete" })
            menu.addAction(action(QLatin1String(name)));
        menu.addSeparator();
        for (const char *name : { "new_bookmark", "new_folder", "new_separator" })
            menu.addAction(action(QLatin1String(name)));
        menu.exec(m_view->viewport()->mapToGlobal(pos));
    });

    auto *details = new QWidget(splitter);
    details->setObjectName(QStringLiteral("details"));
    details->setMinimumWidth(300);
    auto *form = new QFormLayout(details);
    m_kind = new QLabel(details);
    form->addRow(m_kind);
    m_title = new QLineEdit(details);
    m_title->setObjectName(QStringLiteral("details_title"));
    form->addRow(tr("&Title:", "@label:textbox"), m_title);
    m_url = new QLineEdit(details);
    m_url->setObjectName(QStringLiteral("details_url"));
    form->addRow(tr("&URL:", "@label:textbox"), m_url);
    m_description = new QLineEdit(details);
    m_description->setObjectName(QStringLiteral("details_description"));
    form->addRow(tr("&Comment:", "@label:textbox"), m_description);
    m_toolbarBox = new QCheckBox(tr("Show in the &toolbar", "@option:check"), details);
    m_toolbarBox->setObjectName(QStringLiteral("details_toolbar"));
    // Only a browser has a bookmarks toolbar to show it in.
    m_toolbarBox->setVisible(m_options.browser);
    form->addRow(m_toolbarBox);
    // This signal comes when Return is pressed and again when the focus leaves, whether or not
    // anything was typed. detailsEdited() sorts out which of them carry a change.
    for (QLineEdit *edit : { m_title, m_url, m_description })
        connect(edit, &QLineEdit::editingFinished, this, &OrganizerWindow::detailsEdited);
    // Listens to clicked and not to toggled: updateDetails() sets the box whenever another node is
    // shown, and that must not be recorded as a change by the user.
    connect(m_toolbarBox, &QCheckBox::clicked, this, &OrganizerWindow::toolbarToggled);
    splitter->addWidget(m_view);
    splitter->addWidget(details);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);
    showBanner(m_banner->text());
}

// Arranges the named actions in the menus and the toolbar. In the name lists an empty string
// stands for a separator.
void OrganizerWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File", "@title:menu"));
    QMenu *import = file->addMenu(tr("&Import", "@title:menu"));
    for (const char *name :
         { "import_mozilla", "import_netscape", "import_opera", "import_ie", "import_xbel" })
        import->addAction(action(QLatin1String(name)));
    QMenu *exporting = file->addMenu(tr("&Export", "@title:menu"));
    for (const char *name : { "export_netscape", "export_opera", "export_ie" })
        exporting->addAction(action(QLatin1String(name)));
    file->addSeparator();
    file->addAction(action(QStringLiteral("quit")));

    QMenu *edit = menuBar()->addMenu(tr("&Edit", "@title:menu"));
    for (const char *name : { "undo", "redo", "", "copy", "paste", "", "rename", "properties",
                              "delete", "", "find" }) {
        if (*name)
            edit->addAction(action(QLatin1String(name)));
        else
            edit->addSeparator();
    }
    QMenu *insert = menuBar()->addMenu(tr("&Insert", "@title:menu"));
    for (const char *name : { "new_bookmark", "new_folder", "new_separator" })
        insert->addAction(action(QLatin1String(name)));
    QMenu *go = menuBar()->addMenu(tr("&Go", "@title:menu"));
    go->addAction(action(QStringLiteral("open")));

    QToolBar *bar = addToolBar(tr("Main Toolbar", "@title:window"));
    bar->setObjectName(QStringLiteral("main_toolbar"));
    for (const char *name : { "new_bookmark", "new_folder", "new_separator", "", "delete",
                              "properties", "", "undo", "redo", "", "open" }) {
        if (*name)
            bar->addAction(action(QLatin1String(name)));
        else
            bar->addSeparator();
    }
}

// Decides whether the collection may be written and spreads the answer to the model, the banner
// and the actions. It runs once before any of these exist, hence the tests around each, and again
// after a reload, since the file may have become readable or unreadable meanwhile.
void OrganizerWindow::checkReadable()
{
    QString reason;
    const bool exists = QFileInfo::exists(m_options.file);
    // A missing file counts as readable: it is a new collection, to be created by the first
    // change, and not a damaged one.
    const bool readable = !exists || VelBookmarkManager::canReadFile(m_options.file, &reason);
    m_readOnly = !readable;
    if (m_model)
        m_model->setReadOnly(m_readOnly);
    if (m_readOnly) {
        showBanner(tr("This file cannot be read (%1). It is shown read-only and will not be "
                      "changed.")
                       .arg(reason));
    } else if (m_banner) {
        showBanner(QString());
    }
    if (!m_actions.isEmpty())
        updateActions();
}

// Empty text hides the banner, so the same call both raises and withdraws a message.
void OrganizerWindow::showBanner(const QString &text)
{
    if (!m_banner) {
        return;
    }
    m_banner->setText(text);
    m_banner->setVisible(!text.isEmpty());
}

// The caption wins over the name, and without either the file name stands alone. With the name
// "Work" and a file "marks.xml" opened read-only, the title becomes "Work (marks.xml) [read-only]
// - Bookmark Editor".
void OrganizerWindow::updateTitle()
{
    QString owner = m_options.caption;
    if (owner.isEmpty())
        owner = m_options.name;
    const QString file = QFileInfo(m_options.file).fileName();
    // Both values go in with one call, so a "%2" that happens to be part of the owner's name is
    // not taken for a place to fill.
    QString title = owner.isEmpty() ? file : tr("%1 (%2)").arg(owner, file);
    if (m_readOnly)
        title = tr("%1 [read-only]").arg(title);
    setWindowTitle(tr("%1 - Bookmark Editor", "@title:window").arg(title));
}

// Derives the state of the actions from the selection, the undo stack and the read-only flag.
// Opening and copying do not depend on the flag, as they leave the collection alone. It has to be
// called after a change to any of the three.
void OrganizerWindow::updateActions()
{
    const QModelIndex current = currentIndex();
    const int kind = current.data(VelBookmarkModel::KindRole).toInt();
    // With nothing current the kind reads as 0, which may be the number of a real kind. The tests
    // on the kind are therefore paired with this one.
    const bool any = current.isValid();
    const bool writable = !m_readOnly;
    action(QStringLiteral("new_bookmark"))->setEnabled(writable);
    action(QStringLiteral("new_folder"))->setEnabled(writable);
    action(QStringLiteral("new_separator"))->setEnabled(writable);
    action(QStringLiteral("delete"))->setEnabled(writable && !selectedNodes().isEmpty());
    action(QStringLiteral("rename"))
        ->setEnabled(writable && any && kind != VelBookmarkModel::SeparatorNode);
    action(QStringLiteral("properties"))
        ->setEnabled(writable && any && kind != VelBookmarkModel::SeparatorNode);
    action(QStringLiteral("open"))->setEnabled(any && kind == VelBookmarkModel::BookmarkNode);
    action(QStringLiteral("copy"))->setEnabled(!selectedNodes().isEmpty());
    action(QStringLiteral("paste"))->setEnabled(writable);
    for (const char *name :
         { "import_mozilla", "import_netscape", "import_opera", "import_ie", "import_xbel" })
        action(QLatin1String(name))->setEnabled(writable);
    QAction *undoAction = action(QStringLiteral("undo"));
    undoAction->setEnabled(writable && m_undo.canUndo());
    // The step's own text is shown in the menu, so that the user sees what would be undone, for
    // instance "Undo: Paste".
    undoAction->setText(m_undo.canUndo() ? tr("&Undo: %1", "@action:inmenu").arg(m_undo.undoText())
                                         : tr("&Undo", "@action:inmenu"));
    QAction *redoAction = action(QStringLiteral("redo"));
    redoAction->setEnabled(writable && m_undo.canRedo());
    redoAction->setText(m_undo.canRedo() ? tr("Re&do: %1", "@action:inmenu").arg(m_undo.redoText())
                                         : tr("Re&do", "@action:inmenu"));
}

// Fills the details pane from the current node and ends by refreshing the actions. It is called
// for a new current row, for changed data and for removed rows, so the pane follows undo and edits
// in the tree as well.
void OrganizerWindow::updateDetails()
{
    // Allows a call before the pane is built.
    if (!m_title)
        return;
    const QModelIndex current = currentIndex();
    const int kind = current.data(VelBookmarkModel::KindRole).toInt();
    // A separator is a valid node but has no title, URL or comment, so the pane treats it like an
    // empty selection except for the label.
    const bool node = current.isValid() && kind != VelBookmarkModel::SeparatorNode;
    const VelBookmark bm = m_model->bookmarkForIndex(current);
    if (!current.isValid())
        m_kind->setText(tr("Nothing selected"));
    else if (kind == VelBookmarkModel::FolderNode)
        m_kind->setText(tr("Folder"));
    else if (kind == VelBookmarkModel::SeparatorNode)
        m_kind->setText(tr("Separator"));
    else
        m_kind->setText(tr("Bookmark"));
    m_title->setText(node ? bm.fullText() : QString());
    m_url->setText(node && kind == VelBookmarkModel::BookmarkNode ? bm.url().toString()
                                                                  : QString());
    m_description->setText(node ? bm.description() : QString());
    for (QLineEdit *edit : { m_title, m_url, m_description }) {
        // The start of a long title or URL says more than its end.
        edit->setCursorPosition(0);
        // What was just filled in is not the user's typing. detailsEdited() stores a field only if
        // this flag has been set again since.
        edit->setModified(false);
        edit->setReadOnly(m_readOnly);
    }
    m_title->setEnabled(node);
    m_description->setEnabled(node);
    m_url->setEnabled(node && kind == VelBookmarkModel::BookmarkNode);
    m_toolbarBox->setEnabled(node && !m_readOnly);
    m_toolbarBox->setChecked(node && bm.showInToolbar());
    updateActions();
}

// Stores the one field that sent the signal, through the model and so as an undoable change.
void OrganizerWindow::detailsEdited()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    const QModelIndex current = currentIndex();
    if (!edit || !edit->isModified() || !current.isValid() || m_readOnly)
        return;
    // Cleared before storing: setData() can lead back into updateDetails(), and the focus leaving
    // after Return sends the signal once more. The second signal then finds nothing modified and
    // adds no step.
    edit->setModified(false);
    // The three editors share this slot, so the sender decides the column; what is neither title
    // nor URL is the comment.
    const int column = edit == m_title ? VelBookmarkModel::TitleColumn
        : edit == m_url                ? VelBookmarkModel::UrlColumn
                                       : VelBookmarkModel::DescriptionColumn;
    m_model->setData(current.sibling(current.row(), column), edit->text());
}

void OrganizerWindow::toolbarToggled(bool show)
{
    m_model->setShowInToolbar(currentIndex(), show);
}

// Gives a source index in the first column, whichever column the view has current. With nothing
// current the sibling of an invalid index is invalid again, so callers need only test isValid().
QModelIndex OrganizerWindow::currentIndex() const
{
    const QModelIndex current = m_proxy->mapToSource(m_view->currentIndex());
    return current.sibling(current.row(), 0);
}

// Takes a source index. A node that the filter hides maps to an invalid proxy index and cannot be
// shown as current.
void OrganizerWindow::setCurrentIndex(const QModelIndex &sourceIndex)
{
    const QModelIndex index = m_proxy->mapFromSource(sourceIndex);
    // The selection follows: a node made or found is the one acted on next.
    m_view->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
    // Called outright because the view sends no signal when the row was current already, though
    // its content may have changed.
    updateDetails();
}

// Source indexes of the selected rows, one for each row. With no row selected the current one
// stands in, so deleting and copying still have a node to act on.
QModelIndexList OrganizerWindow::selectedNodes() const
{
    QModelIndexList nodes;
    for (const QModelIndex &index : m_view->selectionModel()->selectedRows())
        nodes.append(m_proxy->mapToSource(index));
    if (nodes.isEmpty() && currentIndex().isValid())
        nodes.append(currentIndex());
    return nodes;
}

// Makes the node at an address current and visible. If the address leads nowhere, the first row is
// chosen and the status bar says so.
void OrganizerWindow::selectAddress(const QString &address)
{
    const QModelIndex index = m_model->indexForAddress(address);
    if (!index.isValid()) {
        if (m_model->rowCount() > 0)
            setCurrentIndex(m_model->index(0, 0));
        m_view->scrollToTop();
        statusBar()->showMessage(
            tr("Nothing is at the address %1; showing the whole collection.").arg(address));
        return;
    }
    // Opens every folder above the node, since a row in a collapsed folder cannot be seen. For
    // "/2/0" this expands "/2"; the node itself is left as it is.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        m_view->expand(m_proxy->mapFromSource(p));
    setCurrentIndex(index);
}

// Goes down only into folders that are stored open. A folder stored open inside a closed one is
// thus not expanded.
void OrganizerWindow::expandOpenFolders(const QModelIndex &parent)
{
    // Folders stored open are shown open; closed ones are not read at all.
    const int rows = m_model->rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex index = m_model->index(r, 0, parent);
        const VelBookmark bm = m_model->bookmarkForIndex(index);
        if (bm.isGroup() && bm.toGroup().isOpen()) {
            m_view->expand(m_proxy->mapFromSource(index));
            expandOpenFolders(index);
        }
    }
}

// Tells where a new node goes, as a source parent and a row in it. If the current node is at row
// 4, the result is row 5 of the same parent; if it is an expanded folder, it is row 0 inside it.
// Rows are those of the source, so siblings hidden by the filter are counted.
QModelIndex OrganizerWindow::insertionParent(int *row) const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        *row = -1;
        // An invalid parent is the top level, and row -1 means no particular place. paste() turns
        // it into the row count, which is the end.
        return QModelIndex();
    }
    // Into a selected open folder, else right after the selected node.
    if (m_model->bookmarkForIndex(current).isGroup()
        && m_view->isExpanded(m_proxy->mapFromSource(current))) {
        *row = 0;
        return current;
    }
    *row = current.row() + 1;
    return current.parent();
}

void OrganizerWindow::newBookmark()
{
    if (m_readOnly)
        return;
    int row = -1;
    const QModelIndex parent = insertionParent(&row);
    const QModelIndex index = m_model->newBookmark(parent, row, tr("New Bookmark"), QUrl());
    if (index.isValid()) {
        setCurrentIndex(index);
        m_view->edit(m_proxy->mapFromSource(index));
    }
}

void OrganizerWindow::newFolder()
{
    if (m_readOnly)
        return;
    int row = -1;
    const QModelIndex parent = insertionParent(&row);
    const QModelIndex index = m_model->newFolder(parent, row, tr("New Folder"));
    if (index.isValid()) {
        setCurrentIndex(index);
        m_view->edit(m_proxy->mapFromSource(index));
    }
}

// Unlike the other two there is no title to type, so no editor is opened.
void OrganizerWindow::newSeparator()
{
    if (m_readOnly)
        return;
    int row = -1;
    const QModelIndex parent = insertionParent(&row);
    const QModelIndex index = m_model->newSeparator(parent, row);
    if (index.isValid())
        setCurrentIndex(index);
}

// Asks first, then removes the selection as one undo step. The question names what would be lost:
// a folder with content gets a stronger wording than an empty one.
void OrganizerWindow::deleteSelected()
{
    const QModelIndexList nodes = selectedNodes();
    if (m_readOnly || nodes.isEmpty())
        return;
    QString question;
    if (nodes.size() == 1) {
        const VelBookmark bm = m_model->bookmarkForIndex(nodes.first());
        if (bm.isSeparator())
            question = tr("Delete this separator?");
        else if (bm.isGroup() && !bm.toGroup().first().isNull())
            question = tr("Delete the folder \"%1\" and everything in it?").arg(bm.fullText());
        else if (bm.isGroup())
            question = tr("Delete the folder \"%1\"?").arg(bm.fullText());
        else
            question = tr("Delete the bookmark \"%1\"?").arg(bm.fullText());
    } else {
        // The count picks the plural form in the translation as well as filling in the number.
        question = tr("Delete the %n selected items?", nullptr, nodes.size());
    }
    QMessageBox box(QMessageBox::Question, tr("Delete", "@title:window"), question,
                    QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(tr("&Delete", "@action:button"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    // Return pressed without reading then cancels and does not delete.
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // Compared with the one button that means yes, so that Escape or closing the box also counts
    // as no.
    if (box.clickedButton() != yes)
        return;
    m_model->removeNodes(nodes);
    updateDetails();
}

void OrganizerWindow::rename()
{
    const QModelIndex current = currentIndex();
    if (!m_readOnly && current.isValid())
        m_view->edit(m_proxy->mapFromSource(current));
}

// The dialog changes the node itself, outside the undo stack, so the change is recorded after the
// fact from a copy taken before.
void OrganizerWindow::properties()
{
    const QModelIndex current = currentIndex();
    VelBookmark bm = m_model->bookmarkForIndex(current);
    if (m_readOnly || !current.isValid() || bm.isSeparator())
        return;
    const QString address = bm.address();
    // A deep clone, because QDom handles share their node: a plain copy of the handle would show
    // the edited values and leave nothing to go back to.
    const QDomElement before = bm.internalElement().cloneNode(true).toElement();
    VelBookmarkDialog dialog(m_manager, this);
    // A null result means there is no edit to record, so the undo stack is left alone.
    if (dialog.editBookmark(bm).isNull())
        return;
    m_model->recordNodeChange(address, before, tr("Properties"));
    // Found again by address, as an index from before the dialog may not outlive what happened
    // since.
    selectAddress(address);
}

void OrganizerWindow::openBookmark()
{
    const QUrl url = currentIndex().data(VelBookmarkModel::UrlRole).toUrl();
    if (url.isEmpty())
        return;
    if (!QDesktopServices::openUrl(url))
        statusBar()->showMessage(tr("Could not open %1.").arg(url.toDisplayString()));
}

// Needs no write access, so it works on a read-only collection. The clipboard takes ownership of
// the data.
void OrganizerWindow::copy()
{
    QModelIndexList rows;
    for (const QModelIndex &index : selectedNodes())
        rows.append(index.sibling(index.row(), 0));
    if (QMimeData *mime = m_model->mimeData(rows))
        QGuiApplication::clipboard()->setMimeData(mime);
}

void OrganizerWindow::paste()
{
    if (m_readOnly)
        return;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !VelBookmark::List::canDecode(mime))
        return;
    // Always copies: the nodes copied may have been changed or deleted since.
    QDomDocument scratch;
    // The nodes live in the scratch document, which must therefore stay alive until insertNodes()
    // has copied them.
    const VelBookmark::List nodes = VelBookmark::List::fromMimeData(mime, scratch);
    int row = -1;
    const QModelIndex parent = insertionParent(&row);
    // Read before the insertion, after which the parent index may no longer hold.
    const QString parentAddress = m_model->bookmarkForIndex(parent).address();
    // Resolves "no particular place" to the end, so that the address of the first pasted node is
    // known in advance. Pasting at row 0 of "/2" selects "/2/0"; with five nodes at the top level
    // and nothing current, the row is 5.
    const int at = row < 0 ? m_model->rowCount(parent) : row;
    if (m_model->insertNodes(parent, at, nodes, tr("Paste")) > 0)
        selectAddress(parentAddress + QLatin1Char('/') + QString::number(at));
}

void OrganizerWindow::find()
{
    m_filter->setFocus(Qt::ShortcutFocusReason);
    // Selects the old search so that typing replaces it.
    m_filter->selectAll();
}

// The view state is taken before the step and not left to the reset signal. If the step resets the
// model, the save made from that signal finds the state already kept and does nothing;
// restoreViewState() then puts it back by address.
void OrganizerWindow::undo()
{
    if (m_readOnly || !m_undo.canUndo())
        return;
    saveViewState();
    m_undo.undo();
    restoreViewState();
}

void OrganizerWindow::redo()
{
    if (m_readOnly || !m_undo.canRedo())
        return;
    saveViewState();
    m_undo.redo();
    restoreViewState();
}

// Runs the importer for the given format into a folder of its own, then appends that folder to the
// top level. Nothing touches the collection before there is something to add, so a cancelled or
// empty import leaves no undo step.
void OrganizerWindow::importFile(const QString &format)
{
    if (m_readOnly)
        return;
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(format));
    if (!importer)
        return;
    const QFileDialog::Options noNative = QFileDialog::DontUseNativeDialog;
    QString source;
    // This format is a directory of favorites and not a single file, so it asks for a folder.
    if (format == QLatin1String("ie")) {
        source = QFileDialog::getExistingDirectory(this, tr("Import Favorites Folder"),
                                                   QDir::homePath(),
                                                   noNative | QFileDialog::ShowDirsOnly);
    } else {
        QString filter;
        if (format == QLatin1String("opera"))
            filter = tr("Opera hotlists (*.adr);;All files (*)");
        else if (format == QLatin1String("xbel"))
            filter = tr("XBEL files (*.xbel *.xml);;All files (*)");
        else
            filter = tr("HTML files (*.html *.htm);;All files (*)");
        // Not the importer's default location: finding it may ask the user
        // through a dialog of its own.
        source = QFileDialog::getOpenFileName(this, tr("Import Bookmarks"), QDir::homePath(),
                                              filter, nullptr, noNative);
    }
    if (source.isEmpty())
        return;
    // Built in a scratch collection, then copied in as one step.
    QDomDocument scratch(QStringLiteral("xbel"));
    scratch.appendChild(scratch.createElement(QStringLiteral("xbel")));
    VelBookmarkGroup root(scratch.documentElement());
    VelBookmarkGroup folder
        = root.createNewFolder(tr("Imported from %1").arg(QFileInfo(source).fileName()));
    {
        // The builder turns what the importer reports into nodes below the new folder. It has to
        // be connected before parse(), which is when the reports come, and the block ends its life
        // before the result is looked at and before the importer goes.
        VelBookmarkDomBuilder builder(folder, nullptr);
        importer->setSourceFile(source);
        builder.connectImporter(importer.get());
        importer->parse();
    }
    if (folder.first().isNull()) {
        QMessageBox::warning(this, tr("Import", "@title:window"),
                             tr("Nothing could be imported from %1.").arg(source));
        return;
    }
    VelBookmark::List nodes;
    nodes.append(folder);
    // The row count before the insertion is the row the folder will get. With seven nodes at the
    // top level it lands at row 7 and is selected as "/7".
    const int row = m_model->rowCount();
    if (m_model->insertNodes(QModelIndex(), row, nodes, tr("Import")) > 0) {
        selectAddress(QStringLiteral("/%1").arg(row));
        statusBar()->showMessage(tr("Imported %1.").arg(source));
    }
}

// Writes the collection as it stands in memory to a place the user picks. It does not change the
// collection itself, so there is no test for read-only here.
void OrganizerWindow::exportFile(const QString &format)
{
    QString target;
    if (format == QLatin1String("ie")) {
        target = QFileDialog::getExistingDirectory(
            this, tr("Export to Favorites Folder"), QString(),
            QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    } else {
        const QString filter = format == QLatin1String("opera") ? tr("Opera hotlists (*.adr)")
                                                                : tr("HTML files (*.html *.htm)");
        target = QFileDialog::getSaveFileName(this, tr("Export Bookmarks"), QString(), filter,
                                              nullptr, QFileDialog::DontUseNativeDialog);
    }
    if (target.isEmpty())
        return;
    // Each exporter is bound to its target when it is made. Anything that is neither Opera nor
    // Internet Explorer is written as HTML.
    std::unique_ptr<VelBookmarkExporterBase> exporter;
    if (format == QLatin1String("opera"))
        exporter = std::make_unique<VelOperaBookmarkExporterImpl>(target);
    else if (format == QLatin1String("ie"))
        exporter = std::make_unique<VelIEBookmarkExporterImpl>(target);
    else
        exporter = std::make_unique<VelNSBookmarkExporterImpl>(target);
    const QDateTime before = QFileInfo(target).lastModified();
    // The HTML exporter only replaces a file that exists (it was made to
    // update a browser's own); a new one starts empty, and the empty copy
    // the exporter keeps of it beside it is of no use to anyone.
    const bool created = format == QLatin1String("netscape") && !QFileInfo::exists(target)
        && !QFileInfo(target).isSymLink();
    if (created) {
        QFile placeholder(target);
        // NewOnly fails if the file has appeared since the test above, so a file made by someone
        // else in between is not emptied. The placeholder is closed at the end of this block,
        // before the exporter opens the target.
        if (!placeholder.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
            QMessageBox::warning(this, tr("Export", "@title:window"),
                                 tr("The bookmarks could not be exported to %1: %2")
                                     .arg(target, placeholder.errorString()));
            return;
        }
    }
    exporter->write(m_manager->root());
    if (created) {
        const QFileInfo kept(target + QStringLiteral(".beforevel"));
        // Removes the kept copy only if it is a plain, empty file. One with content, or a link, is
        // left where it is.
        if (kept.isFile() && !kept.isSymLink() && kept.size() == 0)
            QFile::remove(kept.filePath());
    }
    // The exporters report failures in the log only.
    const QFileInfo written(target);
    if (!written.exists()
        || (format != QLatin1String("ie") && written.lastModified() == before && before.isValid()
            && written.size() == 0))
        QMessageBox::warning(this, tr("Export", "@title:window"),
                             tr("The bookmarks could not be exported to %1.").arg(target));
    else
        statusBar()->showMessage(tr("Exported to %1.").arg(target));
}

// Empty if the file cannot be opened, and managerReloaded() relies on that. A file with no content
// still has a hash of 32 bytes, so the two cases stay apart.
QByteArray OrganizerWindow::fileHash() const
{
    QFile file(m_options.file);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// Hears of each change once the manager has tried to write it. After a failure saveFailed() has
// set its flag first, and this call uses the flag up; the unsaved state and the banner remain
// until a later save succeeds.
void OrganizerWindow::saved()
{
    if (m_saveFailed) {
        // error() came first: this change is in memory only.
        m_saveFailed = false;
        m_unsaved = true;
        return;
    }
    m_unsaved = false;
    // Taken right after the write, so that when the file watch reports this very save,
    // managerReloaded() finds the same hash and keeps the undo stack.
    m_savedHash = fileHash();
    if (!m_readOnly)
        showBanner(QString());
}

// Sets two flags with different lives: m_saveFailed marks just the signal that follows and is
// cleared by saved(), while m_unsaved lasts until a save succeeds or the user loads the other
// program's file.
void OrganizerWindow::saveFailed(const QString &message)
{
    m_saveFailed = true;
    m_unsaved = true;
    showBanner(tr("Your last change could not be saved: %1").arg(message));
}

// Sorts a reload into three cases. If the hash matches the last save, it is the window's own write
// and the undo stack stays. If the file is foreign and nothing is unsaved, it is accepted and the
// steps are dropped. If it is foreign while changes exist only in memory, the user has to choose.
void OrganizerWindow::managerReloaded()
{
    // The model has reset itself over the file as it is now.
    const bool own = !m_savedHash.isEmpty() && fileHash() == m_savedHash;
    if (m_unsaved && !own && !m_readOnly) {
        QMessageBox box(QMessageBox::Warning, tr("Bookmarks Changed", "@title:window"),
                        tr("Another program changed the bookmark file, and your last changes "
                           "could not be saved. Keep your version (and save it over theirs) or "
                           "load theirs (and lose your changes)?"),
                        QMessageBox::NoButton, this);
        QPushButton *keep
            = box.addButton(tr("&Keep Mine", "@action:button"), QMessageBox::AcceptRole);
        box.addButton(tr("&Load Theirs", "@action:button"), QMessageBox::RejectRole);
        box.setDefaultButton(keep);
        box.exec();
        if (box.clickedButton() == keep) {
            QDomDocument now = m_manager->internalDocument();
            // The old tree belongs to another document and must be imported before it can replace
            // this root. The handle is shared with the manager, so the exchange happens in the
            // manager's own document.
            const QDomNode mine = now.importNode(m_document.documentElement(), true);
            now.replaceChild(mine, now.documentElement());
            // The model was reset over their nodes and has to be reset again over the imported
            // ones. The undo stack is kept on this path, since its addresses were made for this
            // tree.
            m_model->reload();
            m_document = now;
            restoreViewState();
            // Comes last, when the model, m_document and the view agree on the restored tree, as
            // it announces that tree as a change.
            m_manager->emitChanged();
            return;
        }
        // The steps were made on the tree being given up, and their addresses may mean other nodes
        // in the loaded one.
        m_undo.clear();
        m_unsaved = false;
    } else if (!own) {
        // Their change: what the steps name may be gone or elsewhere now.
        m_undo.clear();
        statusBar()->showMessage(
            tr("The bookmark file was changed by another program and has been reloaded."));
        // The foreign content becomes the new point of comparison. Another report about the same
        // content then counts as known and leaves later undo steps alone.
        m_savedHash = fileHash();
    }
    checkReadable();
    // Moves on to the document now in use. Keeping the old handle would bring back an outdated
    // tree in a later conflict.
    m_document = m_manager->internalDocument();
    restoreViewState();
}

// Walks the proxy, because the view knows expansion by proxy index, but stores addresses, which
// outlive the reset. A parent is listed before its children, so restoring opens the folders from
// the outside in. What is open inside a collapsed folder is not recorded.
void OrganizerWindow::collectExpanded(const QModelIndex &proxyParent)
{
    const int rows = m_proxy->rowCount(proxyParent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex index = m_proxy->index(r, 0, proxyParent);
        if (m_view->isExpanded(index)) {
            m_expanded.append(
                m_proxy->mapToSource(index).data(VelBookmarkModel::AddressRole).toString());
            collectExpanded(index);
        }
    }
}

// The first save holds until restoreViewState() uses it; later calls in between do nothing.
// Otherwise a second reset on the way, when the view has already lost its expansion, would
// overwrite the good state with an empty one.
void OrganizerWindow::saveViewState()
{
    if (m_stateSaved || !m_view)
        return;
    m_stateSaved = true;
    m_expanded.clear();
    collectExpanded(QModelIndex());
    m_current = currentIndex().data(VelBookmarkModel::AddressRole).toString();
}

// Called for each reset, while the editor is still open. It keeps the typed text together with
// enough about the node to recognise it afterwards.
void OrganizerWindow::keepInlineEdit()
{
    // The persistent index still holds here, before the reset. A second
    // reset (keeping one's own version after a conflict) finds no editor
    // and leaves what the first one kept.
    const QModelIndex edited = m_proxy->mapToSource(m_delegate->index());
    if (m_delegate->editor() && edited.isValid()) {
        m_inlineEditOpen = true;
        m_inlineEdit.address = edited.data(VelBookmarkModel::AddressRole).toString();
        m_inlineEdit.column = edited.column();
        m_inlineEdit.kind = edited.data(VelBookmarkModel::KindRole).toInt();
        // The value the model holds, not what has been typed so far. reopenInlineEditor() compares
        // it to see that the node is still the same.
        m_inlineEdit.before = edited.data(Qt::EditRole).toString();
        m_inlineEdit.url = edited.data(VelBookmarkModel::UrlRole).toUrl();
        m_inlineEdit.text = m_delegate->editor()->text();
        m_inlineEdit.cursor = m_delegate->editor()->cursorPosition();
    }
}

// Puts back what saveViewState() kept, once; without a saved state it does nothing. An address
// that no longer resolves is passed over, so a folder that has gone does not disturb the others.
void OrganizerWindow::restoreViewState()
{
    if (!m_stateSaved)
        return;
    m_stateSaved = false;
    for (const QString &address : qAsConst(m_expanded)) {
        const QModelIndex index = m_model->indexForAddress(address);
        if (index.isValid())
            m_view->expand(m_proxy->mapFromSource(index));
    }
    const QModelIndex current = m_model->indexForAddress(m_current);
    if (current.isValid())
        setCurrentIndex(current);
    // Needed for the case where the current node is gone and the call above was not made; the pane
    // would otherwise go on showing it.
    updateDetails();
    // Done after the folders are open and the current row is set, so that the editor opens on a
    // row in its final place.
    reopenInlineEditor();
}

// Opens the inline editor again with the text typed before the reset, or tells the user that the
// text was dropped. It does not store the text; that still takes the user finishing the edit.
void OrganizerWindow::reopenInlineEditor()
{
    if (!m_inlineEditOpen)
        return;
    // The record is taken out before anything else is called, so one interrupted edit is reopened
    // at most once.
    m_inlineEditOpen = false;
    const InlineEdit edit = m_inlineEdit;
    m_inlineEdit = InlineEdit();
    // Only on the very node it was typed for: another program may have moved
    // other nodes to that address, and a rename there would be the wrong one.
    const QModelIndex index = m_model->indexForAddress(edit.address, edit.column);
    // Kind, old value and URL must all agree. Say "News" was being renamed at "/1/0" and another
    // program put "Mail" before it: the address now leads to "Mail", the old value differs, and
    // the text is not applied.
    const bool same = index.isValid() && !m_readOnly
        && index.data(VelBookmarkModel::KindRole).toInt() == edit.kind
        && index.data(Qt::EditRole).toString() == edit.before
        && index.data(VelBookmarkModel::UrlRole).toUrl() == edit.url;
    // Also invalid when the filter hides the node, as there is then no row in the view to edit.
    const QModelIndex shown = same ? m_proxy->mapFromSource(index) : QModelIndex();
    if (shown.isValid()) {
        setCurrentIndex(index.sibling(index.row(), 0));
        m_view->edit(shown);
    }
    // The view does not hand out the editor it opens, so the delegate is asked. Null means that
    // none came up, and the message below quotes the text so that it can be typed again.
    QLineEdit *editor = m_delegate->editor();
    if (!shown.isValid() || !editor) {
        statusBar()->showMessage(tr("The node you were editing changed in the file; your text "
                                    "\"%1\" was not applied.")
                                     .arg(edit.text));
        return;
    }
    // Replaces the stored value the editor started with; the cursor goes in afterwards because
    // setting the text moves it.
    editor->setText(edit.text);
    editor->setCursorPosition(edit.cursor);
}
