// The application of docs/getting-started.md: the user's collection, a
// bookmark added and saved, and the tree listed. The menu and the dialog
// come in the places marked below.

#include <VelBookmarkDialog>
#include <VelBookmarkGroup>
#include <VelBookmarkGroupTraverser>
#include <VelBookmarkManager>

#include <QApplication>
#include <QDialog>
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
    // The bookmark menu and its owner are added here by the menu step.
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
