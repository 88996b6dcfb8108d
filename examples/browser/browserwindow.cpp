/*
 * Implements the window and the callbacks through which the bookmark library drives it. The
 * address field, the toolbar, the menus and the callbacks all end in openPage(), which stores
 * title and address as properties on the tab's label. showCurrentTab() and the page queries read
 * them back from there, so the label is the one record of an open page. Changes reported by the
 * manager rebuild the bookmarks toolbar from scratch.
 */
#include "browserwindow.h"

#include <TavrinBookmarkMenu>
#include <VelActionCollection>
#include <VelBookmarkAction>
#include <VelBookmarkActionMenu>
#include <VelBookmarkGroup>
#include <VelBookmarkManager>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

// One open page: what the tab shows, kept on its label.
const char titleProperty[] = "pageTitle";
const char urlProperty[] = "pageUrl";

QString titleFor(const QUrl &url)
{
    return url.host().isEmpty() ? url.toDisplayString() : url.host();
}

// Fills the drop-down of a folder button of the bookmarks toolbar when it
// is first opened; the entries belong to the button's action.
void fillFolderMenu(QMenu *menu, const VelBookmarkGroup &folder, VelBookmarkOwner *owner,
                    QObject *entryParent)
{
    // The lambda keeps its own copies of the folder and the pointers. With entryParent as context,
    // the connection ends when that object is destroyed.
    QObject::connect(menu, &QMenu::aboutToShow, entryParent, [=]() {
        // aboutToShow comes at every opening, and without this test the entries would be added
        // again each time.
        if (!menu->actions().isEmpty())
            return;
        for (VelBookmark child = folder.first(); !child.isNull(); child = folder.next(child)) {
            if (child.isSeparator()) {
                menu->addSeparator();
            } else if (child.isGroup()) {
                auto *sub = new VelBookmarkActionMenu(child, entryParent);
                // Only connects the submenu; its entries are made when it is opened itself. A deep
                // tree therefore costs one level per opening.
                fillFolderMenu(sub->menu(), child.toGroup(), owner, sub);
                menu->addAction(sub);
            } else {
                menu->addAction(new VelBookmarkAction(child, owner, entryParent));
            }
        }
    });
}

} // namespace

BrowserWindow::BrowserWindow(VelBookmarkManager *manager, QWidget *parent)
    : QMainWindow(parent)
    , m_manager(manager)
{
    setWindowTitle(tr("Velbrowser"));

    QMenu *file = menuBar()->addMenu(tr("&File"));
    QAction *newTab = file->addAction(QIcon::fromTheme(QStringLiteral("tab-new")), tr("New &Tab"));
    newTab->setShortcut(QKeySequence::AddTab);
    connect(newTab, &QAction::triggered, this,
            [this] { openPage(QUrl(QStringLiteral("about:blank")), tr("New Tab"), true); });
    QAction *closeTab = file->addAction(tr("&Close Tab"));
    closeTab->setShortcut(QKeySequence::Close);
    // The last tab stays open. Deleting the page widget also removes its tab from the tab widget.
    connect(closeTab, &QAction::triggered, this, [this] {
        if (m_tabs->count() > 1)
            delete m_tabs->currentWidget();
    });
    file->addSeparator();
    QAction *quit = file->addAction(tr("&Quit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    // The library fills this menu; the window only hands it over.
    m_bookmarksMenu = menuBar()->addMenu(tr("&Bookmarks"));
    m_actions = new VelActionCollection(this, QStringLiteral("velbrowser"));
    // m_tabs is still null at this point; pageTitle() and pageUrl() test for that and return empty
    // values.
    m_bookmarkMenu = new TavrinBookmarkMenu(m_manager, this, m_bookmarksMenu, m_actions);

    auto *navigation = addToolBar(tr("Navigation"));
    navigation->setMovable(false);
    m_address = new QLineEdit(navigation);
    m_address->setPlaceholderText(tr("Type an address and press Enter"));
    m_address->setClearButtonEnabled(true);
    navigation->addWidget(m_address);
    connect(m_address, &QLineEdit::returnPressed, this, &BrowserWindow::goToAddress);

    addToolBarBreak();
    m_bookmarksBar = addToolBar(tr("Bookmarks Toolbar"));
    m_bookmarksBar->setMovable(false);
    m_bookmarksBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fillToolbar();

    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    m_tabs->setTabsClosable(true);
    m_tabs->setMovable(true);
    setCentralWidget(m_tabs);
    // Connected after the address field and the bookmark menu exist, since showCurrentTab() uses
    // both.
    connect(m_tabs, &QTabWidget::currentChanged, this, &BrowserWindow::showCurrentTab);
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (m_tabs->count() > 1)
            delete m_tabs->widget(index);
    });

    // The library announces its own edits with bookmarksChanged but does
    // not act on them: the window passes them on to its menu and toolbar.
    connect(m_manager, &VelBookmarkManager::bookmarksChanged, this, [this](const QString &address) {
        m_bookmarkMenu->slotBookmarksChanged(address);
        fillToolbar();
    });
    connect(m_manager, &VelBookmarkManager::changed, this, &BrowserWindow::fillToolbar);

    statusBar()->showMessage(tr("Ready"));
}

BrowserWindow::~BrowserWindow()
{
    // Before the QMenu it fills and before the owner (this) go.
    delete m_bookmarkMenu;
}

void BrowserWindow::fillToolbar()
{
    // actions() returns a list of its own, so removing actions from the bar does not disturb the
    // loop.
    for (QAction *action : m_bookmarksBar->actions()) {
        m_bookmarksBar->removeAction(action);
        // removeAction() does not delete anything, so actions owned by the bar would pile up with
        // each rebuild. deleteLater() waits for the event loop, which keeps an action alive if its
        // own signal led here.
        if (action->parent() == m_bookmarksBar)
            action->deleteLater();
    }
    const VelBookmarkGroup bar = m_manager->toolbar();
    for (VelBookmark child = bar.first(); !child.isNull(); child = bar.next(child)) {
        if (child.isSeparator()) {
            m_bookmarksBar->addSeparator();
        } else if (child.isGroup()) {
            auto *folder = new VelBookmarkActionMenu(child, m_bookmarksBar);
            // The folder's entries are children of its action and go with it at the next rebuild.
            // This also discards a menu already filled with older contents.
            fillFolderMenu(folder->menu(), child.toGroup(), this, folder);
            m_bookmarksBar->addAction(folder);
        } else {
            m_bookmarksBar->addAction(new VelBookmarkAction(child, this, m_bookmarksBar));
        }
    }
}

void BrowserWindow::openPage(const QUrl &url, const QString &title, bool newTab)
{
    // Without a current tab this is null even when newTab is false, and a page is created then
    // too.
    QLabel *page = newTab ? nullptr : qobject_cast<QLabel *>(m_tabs->currentWidget());
    if (!page) {
        page = new QLabel;
        page->setAlignment(Qt::AlignCenter);
        page->setTextInteractionFlags(Qt::TextSelectableByMouse);
        page->setMargin(24);
        // Making the tab current emits currentChanged, so showCurrentTab() runs here while the new
        // label has no title or address yet. The call at the end of this method repeats it with
        // the real values.
        m_tabs->setCurrentIndex(m_tabs->addTab(page, QString()));
    }
    const QString shown = title.isEmpty() ? titleFor(url) : title;
    page->setProperty(titleProperty, shown);
    page->setProperty(urlProperty, url);
    // The label shows rich text, so both values are escaped. Passing them to one arg() call
    // replaces both markers in a single pass, so a "%2" inside a title is left as it is.
    page->setText(QStringLiteral("<h2>%1</h2><p style='color:#555'>%2</p>")
                      .arg(shown.toHtmlEscaped(), url.toDisplayString().toHtmlEscaped()));
    m_tabs->setTabText(m_tabs->indexOf(page), shown);
    m_tabs->setTabIcon(m_tabs->indexOf(page), QIcon::fromTheme(QStringLiteral("text-html")));
    m_bookmarkMenu->setNumberOfOpenTabs(m_tabs->count());
    // Needed for a reused tab as well, where the current index does not change and no signal
    // comes.
    showCurrentTab();
}

void BrowserWindow::showCurrentTab()
{
    m_address->setText(pageUrl().toDisplayString());
    setWindowTitle(pageTitle().isEmpty() ? tr("Velbrowser")
                                         : tr("%1 - Velbrowser").arg(pageTitle()));
    if (m_bookmarkMenu)
        m_bookmarkMenu->setNumberOfOpenTabs(m_tabs->count());
}

void BrowserWindow::goToAddress()
{
    const QUrl url = QUrl::fromUserInput(m_address->text());
    if (url.isValid())
        openPage(url, QString(), m_tabs->count() == 0);
}

QString BrowserWindow::pageTitle() const
{
    const QWidget *page = m_tabs ? m_tabs->currentWidget() : nullptr;
    return page ? page->property(titleProperty).toString() : QString();
}

QUrl BrowserWindow::pageUrl() const
{
    const QWidget *page = m_tabs ? m_tabs->currentWidget() : nullptr;
    return page ? page->property(urlProperty).toUrl() : QUrl();
}

QString BrowserWindow::pageIcon() const
{
    return QStringLiteral("text-html");
}

bool BrowserWindow::hasTabs() const
{
    return true;
}

QList<VelBookmarkOwner::FutureBookmark> BrowserWindow::openTabBookmarks() const
{
    // Follows the order of the tabs on screen, including any the user has dragged elsewhere.
    QList<FutureBookmark> tabs;
    for (int i = 0; i < m_tabs->count(); ++i) {
        const QWidget *page = m_tabs->widget(i);
        tabs.append(FutureBookmark(page->property(titleProperty).toString(),
                                   page->property(urlProperty).toUrl(),
                                   QStringLiteral("text-html")));
    }
    return tabs;
}

void BrowserWindow::activateBookmark(const VelBookmark &bookmark, Qt::MouseButtons buttons,
                                     Qt::KeyboardModifiers modifiers)
{
    // A middle click or Ctrl opens a tab, as in every browser.
    const bool newTab = (buttons & Qt::MiddleButton) || (modifiers & Qt::ControlModifier);
    openPage(bookmark.url(), bookmark.fullText(), newTab);
    // Of the callbacks that open pages, only this one updates the access data of the bookmark.
    m_manager->updateAccessMetadata(bookmark.url().toString());
}

void BrowserWindow::openFolderinTabs(const VelBookmarkGroup &folder)
{
    // Takes the direct children only and does not descend into subfolders. Each page becomes
    // current as it opens, so the last one is in front at the end.
    for (VelBookmark child = folder.first(); !child.isNull(); child = folder.next(child)) {
        if (!child.isGroup() && !child.isSeparator())
            openPage(child.url(), child.fullText(), true);
    }
}

void BrowserWindow::openInNewTab(const VelBookmark &bookmark)
{
    openPage(bookmark.url(), bookmark.fullText(), true);
}

void BrowserWindow::openInNewWindow(const VelBookmark &bookmark)
{
    // The new window has no parent, so it outlives this one and frees itself when closed through
    // WA_DeleteOnClose. Both share the manager, which must outlive them.
    auto *window = new BrowserWindow(m_manager);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(size());
    window->openPage(bookmark.url(), bookmark.fullText(), true);
    window->show();
}
