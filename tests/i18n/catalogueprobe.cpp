// Child program of tst_shippedcatalogues: a widget application that shows
// the library's texts as a user meets them, with the catalogues the build
// ships. Prints one "what: text" line per text.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <TavrinBookmarkContextMenu>
#include <TavrinBookmarkMenu>
#include <VelActionCollection>
#include <VelBookmarkContextMenu>
#include <VelBookmarkDialog>
#include <VelBookmarkGroup>
#include <VelBookmarkManager>
#include <VelBookmarkModel>
#include <VelMozillaBookmarkImporterImpl>
#include <VelOperaBookmarkImporterImpl>
#include <VelStandardAction>

#include "../menus/menutest.h"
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

QString joined(const QStringList &texts)
{
    return texts.join(QLatin1String(" | "));
}

QStringList toolTips(const QMenu *menu)
{
    QStringList tips;
    for (const QAction *action : menu->actions()) {
        // A bookmark's tip is its address, not a text of the library.
        if (!action->isSeparator() && !action->menu() && action->toolTip() != action->text()
            && !action->toolTip().startsWith(QLatin1String("https:")))
            tips << action->toolTip();
    }
    return tips;
}

// The title and text of the message box an operation shows, answered with
// Cancel (or closed) as a user would.
QString messageBox(const std::function<void()> &operation)
{
    QString shown;
    withModalDialog<void>(
        [&shown](QWidget *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                shown = box->windowTitle() + QLatin1String(" | ")
                    + box->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
            dialog->close();
        },
        operation);
    return shown;
}

// The menus over a small collection, as a browser that has two tabs open
// shows them.
void printMenus()
{
    // The browser variant shows its toolbar entry only when this is set, and
    // reads it from the settings file.
    const QString rc = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/velbookmarkrc");
    QDir().mkpath(QFileInfo(rc).path());
    QFile settings(rc);
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[Bookmarks]\nFilteredToolbar=true\n");
    settings.close();

    const MenuTest::EditorOnPath editor(true);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bookmarks.xml"));
    QFile collection(file);
    if (!collection.open(QIODevice::WriteOnly))
        return;
    collection.write(MenuTest::sampleCollection());
    collection.close();
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(file, QStringLiteral("probe"));

    MenuTest::RecordingOwner owner;
    owner.tabList
        = { VelBookmarkOwner::FutureBookmark(
                QStringLiteral("Tab 1"), QUrl(QStringLiteral("https://t1.example/")), QString()),
            VelBookmarkOwner::FutureBookmark(
                QStringLiteral("Tab 2"), QUrl(QStringLiteral("https://t2.example/")), QString()) };
    QMenu menu;
    VelActionCollection actions(nullptr);
    TavrinBookmarkMenu root(manager, &owner, &menu, &actions);
    root.setNumberOfOpenTabs(2);
    Q_EMIT menu.aboutToShow();
    print("menu", joined(MenuTest::entries(&menu)));
    print("menu tips", joined(toolTips(&menu)));
    if (QAction *folder = MenuTest::entry(&menu, QStringLiteral("Folder A"))) {
        Q_EMIT folder->menu()->aboutToShow();
        print("submenu", joined(MenuTest::entries(folder->menu())));
        print("submenu tips", joined(toolTips(folder->menu())));
    }

    const VelBookmarkGroup top = manager->root();
    const VelBookmark bookmark = top.first();
    const VelBookmark folder = top.next(bookmark);
    {
        VelBookmarkContextMenu context(bookmark, manager, &owner);
        context.addActions();
        print("bookmark context menu", joined(MenuTest::entries(&context)));
        print("delete bookmark box", messageBox([&] { context.slotRemove(); }));
        owner.url = QUrl();
        print("empty url box", messageBox([&] { context.slotInsert(); }));
        owner.url = QUrl(QStringLiteral("https://example.org/current"));
    }
    {
        VelBookmarkContextMenu context(folder, manager, &owner);
        context.addActions();
        print("folder context menu", joined(MenuTest::entries(&context)));
        print("delete folder box", messageBox([&] { context.slotRemove(); }));
    }
    {
        TavrinBookmarkContextMenu context(bookmark, manager, &owner);
        context.addActions();
        print("browser bookmark context menu", joined(MenuTest::entries(&context)));
    }
    {
        TavrinBookmarkContextMenu context(folder, manager, &owner);
        context.addActions();
        print("browser folder context menu", joined(MenuTest::entries(&context)));
    }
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
    {
        const VelBookmarkModel model(manager);
        QStringList headers;
        for (int column = 0; column < model.columnCount(); ++column)
            headers << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        print("model headers", headers.join(QLatin1String(" | ")));
    }
    delete manager;

    printMenus();
    return 0;
}
