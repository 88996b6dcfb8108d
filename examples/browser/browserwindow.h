#ifndef BROWSERWINDOW_H
#define BROWSERWINDOW_H

#include <VelBookmarkOwner>

#include <QMainWindow>
#include <QUrl>

class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolBar;
class TavrinBookmarkMenu;
class VelActionCollection;
class VelBookmarkManager;

/**
 * A browser window without a web engine: each tab "shows" a page as a
 * label with its title and address. The Bookmarks menu, the bookmarks
 * toolbar and the owner callbacks are what an application embedding the
 * library writes.
 */
class BrowserWindow : public QMainWindow, public VelBookmarkOwner
{
    Q_OBJECT
public:
    explicit BrowserWindow(VelBookmarkManager *manager, QWidget *parent = nullptr);
    ~BrowserWindow() override;

    /// Opens @p url in a new tab (or in the current one).
    void openPage(const QUrl &url, const QString &title, bool newTab);

    QMenu *bookmarksMenu() const { return m_bookmarksMenu; }

    // VelBookmarkOwner
    QString pageTitle() const override;
    QUrl pageUrl() const override;
    QString pageIcon() const override;
    bool hasTabs() const override;
    QList<FutureBookmark> openTabBookmarks() const override;
    void activateBookmark(const VelBookmark &bookmark, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers modifiers) override;
    void openFolderinTabs(const VelBookmarkGroup &folder) override;
    void openInNewTab(const VelBookmark &bookmark) override;
    void openInNewWindow(const VelBookmark &bookmark) override;

private:
    void fillToolbar();
    void showCurrentTab();
    void goToAddress();

    VelBookmarkManager *const m_manager;
    QLineEdit *m_address = nullptr;
    QTabWidget *m_tabs = nullptr;
    QToolBar *m_bookmarksBar = nullptr;
    QMenu *m_bookmarksMenu = nullptr;
    VelActionCollection *m_actions = nullptr;
    TavrinBookmarkMenu *m_bookmarkMenu = nullptr;
};

#endif
