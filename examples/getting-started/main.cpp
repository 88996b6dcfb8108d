// The application of docs/getting-started.md: the user's collection, a
// bookmark added and saved, the tree listed, a bookmark menu with its
// owner, and the dialog. The guide quotes the blocks between the marks.

#include <VelBookmarkDialog>
#include <VelBookmarkGroup>
#include <VelBookmarkGroupTraverser>
#include <VelBookmarkManager>
#include <VelBookmarkMenu>
#include <VelBookmarkOwner>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTextStream>
#include <QTimer>

// [traverser]
// Prints every node below a folder, indented by depth.
class Lister : public VelBookmarkGroupTraverser
{
public:
    void visit(const VelBookmark &bookmark) override
    {
        m_out << indent() << bookmark.fullText() << "  " << bookmark.url().toString() << '\n';
    }
    void visitEnter(const VelBookmarkGroup &folder) override
    {
        m_out << indent() << folder.fullText() << "/\n";
        ++m_depth;
    }
    void visitLeave(const VelBookmarkGroup &) override { --m_depth; }

private:
    QString indent() const { return QString(m_depth * 2, QLatin1Char(' ')); }

    QTextStream m_out { stdout };
    int m_depth = 0;
};
// [traverser]

// [owner]
// What the menus ask of the application: the page it shows (for "Add
// Bookmark"), and what to do with the bookmark the user picks. Everything
// but activateBookmark() has a default.
class GuideOwner : public VelBookmarkOwner
{
public:
    QString pageTitle() const override { return QStringLiteral("Qt Forum"); }
    QUrl pageUrl() const override { return QUrl(QStringLiteral("https://forum.qt.io/")); }
    void activateBookmark(const VelBookmark &bookmark, Qt::MouseButtons,
                          Qt::KeyboardModifiers) override
    {
        QTextStream(stdout) << "open " << bookmark.url().toString() << '\n';
    }
};
// [owner]

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    // [manager]
    // The user's collection, $XDG_DATA_HOME/tavrin/bookmarks.xml, shared by
    // every application that asks for it. The registry owns the manager.
    VelBookmarkManager *manager = VelBookmarkManager::userBookmarksManager();

    // Handles on the tree edit the document directly ...
    VelBookmarkGroup root = manager->root();
    VelBookmarkGroup folder = root.createNewFolder(QStringLiteral("Getting started"));
    folder.addBookmark(QStringLiteral("Qt"), QUrl(QStringLiteral("https://www.qt.io/")),
                       QStringLiteral("text-html"));

    // ... and emitChanged() saves the file and tells every menu and view.
    // A save that fails leaves the old file as it was and says why.
    int status = 0;
    QObject::connect(manager, &VelBookmarkManager::error, [&status](const QString &message) {
        QTextStream(stderr) << message << '\n';
        status = 1;
    });
    manager->setAutoErrorHandlingEnabled(false, nullptr); // no message box here
    manager->emitChanged(root);

    Lister().traverse(root);
    // [manager]

    // [menu]
    // The owner must outlive every menu built with it.
    GuideOwner owner;

    // The menu fills a QMenu the application owns (its Bookmarks menu):
    // the entries that add and edit at the top, then the collection, with
    // folders as submenus that fill themselves when first opened.
    QMenu bookmarksMenu;
    VelBookmarkMenu menu(manager, &owner, &bookmarksMenu);
    // The library announces its own edits; the menu follows them once the
    // application passes them on.
    QObject::connect(manager, &VelBookmarkManager::bookmarksChanged, &menu,
                     &VelBookmarkMenu::slotBookmarksChanged);

    // Here the program plays the user: it opens the menu, adds the page it
    // shows, and picks "Qt" in the "Getting started" submenu.
    emit bookmarksMenu.aboutToShow();
    menu.addBookmarkAction()->trigger();
    emit bookmarksMenu.aboutToShow(); // rebuilt: the new bookmark is there
    for (QAction *entry : bookmarksMenu.actions()) {
        QTextStream(stdout) << "menu: "
                            << (entry->isSeparator() ? QStringLiteral("---") : entry->text())
                            << '\n';
        if (entry->text() == QLatin1String("Getting started")) {
            emit entry->menu()->aboutToShow();
            entry->menu()->actions().first()->trigger(); // hands "Qt" to the owner
        }
    }
    // [menu]

    // Nobody answers a dialog on the offscreen platform the tests run this
    // program on: there, the next dialog is accepted as soon as it shows.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QTimer::singleShot(0, [] {
            if (auto *shown = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                shown->accept();
        });
    }

    // [dialog]
    // The dialog files a page where the user chooses, starting in our folder.
    // OK adds the bookmark, saves the file and returns the new node; Cancel
    // changes nothing and returns a null one.
    VelBookmarkDialog dialog(manager, nullptr);
    const VelBookmark added = dialog.addBookmark(QStringLiteral("Qt Documentation"),
                                                 QUrl(QStringLiteral("https://doc.qt.io/")),
                                                 QStringLiteral("text-html"), folder);
    if (!added.isNull())
        QTextStream(stdout) << "added " << added.fullText() << " in "
                            << added.parentGroup().fullText() << '\n';
    // [dialog]

    return status;
}
