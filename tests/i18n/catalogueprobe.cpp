// Child program of tst_shippedcatalogues: a widget application that shows
// the library's texts as a user meets them, with the catalogues the build
// ships. Prints one "what: text" line per text.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDomDocument>
#include <QFileDialog>
#include <QUrl>

#include <VelBookmarkDialog>
#include <VelBookmarkGroup>
#include <VelBookmarkManager>
#include <VelMozillaBookmarkImporterImpl>
#include <VelOperaBookmarkImporterImpl>
#include <VelStandardAction>

#include "modaldialog.h"

#include <cstdio>
#include <functional>

namespace {

void print(const char *what, const QString &text)
{
    std::printf("%s: %s\n", what, text.toUtf8().constData());
}

// The title of the dialog a modal operation opens, closed then as a user
// cancelling would.
QString modalTitle(const std::function<void()> &operation)
{
    QString title;
    withModalDialog<void>(
        [&title](QWidget *dialog) {
            title = dialog->windowTitle();
            dialog->close();
        },
        operation);
    return title;
}

// The first name filter of the file dialog an importer opens for its
// default location.
QString fileDialogFilter(const VelBookmarkImporterBase &importer, bool forSaving)
{
    QString filter;
    withModalDialog<QString>(
        [&filter](QWidget *dialog) {
            if (auto *files = qobject_cast<QFileDialog *>(dialog))
                filter = files->nameFilters().value(0);
            dialog->close();
        },
        [&] { return importer.findDefaultLocation(forSaving); });
    return filter;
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

    // Qt's own dialog, so that its filters can be read back.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    print("mozilla open filter", fileDialogFilter(VelMozillaBookmarkImporterImpl(), false));
    print("opera save filter", fileDialogFilter(VelOperaBookmarkImporterImpl(), true));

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
