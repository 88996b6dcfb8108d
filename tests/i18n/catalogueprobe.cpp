// Child program of tst_shippedcatalogues: a widget application that shows
// the library's texts as a user meets them, with the catalogues the build
// ships. Prints one "what: text" line per text.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDomDocument>
#include <QTimer>
#include <QUrl>

#include <VelBookmarkDialog>
#include <VelBookmarkGroup>
#include <VelBookmarkManager>
#include <VelStandardAction>

#include <cstdio>

namespace {

void print(const char *what, const QString &text)
{
    std::printf("%s: %s\n", what, text.toUtf8().constData());
}

// The title of the window a modal operation opens, read while it runs and
// then closed as a user cancelling would.
template<typename Operation> QString modalTitle(Operation operation)
{
    QString title;
    QTimer::singleShot(0, [&title] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            title = modal->windowTitle();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        }
    });
    operation();
    return title;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QDomDocument document;
    document.appendChild(document.createElement(QStringLiteral("xbel")));
    print("separator",
          VelBookmarkGroup(document.documentElement()).createNewSeparator().fullText());

    QObject actions;
    print("standard add bookmark",
          VelStandardAction::addBookmark(nullptr, nullptr, &actions)->text());
    print("standard edit bookmarks",
          VelStandardAction::editBookmarks(nullptr, nullptr, &actions)->text());

    VelBookmarkManager *manager = VelBookmarkManager::createTempManager();
    {
        VelBookmarkDialog dialog(manager);
        print("dialog add bookmark", modalTitle([&] {
                  dialog.addBookmark(QStringLiteral("Page"),
                                     QUrl(QStringLiteral("https://example.org/")), QString());
              }));
    }
    {
        VelBookmarkDialog dialog(manager);
        print("dialog select folder", modalTitle([&] { dialog.selectFolder(); }));
    }
    delete manager;
    return 0;
}
