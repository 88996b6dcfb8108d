// velbrowser: a small browser window whose Bookmarks menu, bookmarks toolbar
// and context menus come from the library, over the user's own collection.
//
//   velbrowser                     the window, on the user's collection
//   velbrowser --screenshot FILE   a sample collection in a temporary home,
//                                  the Bookmarks menu and one folder opened,
//                                  written as a PNG (offscreen platform)
//   velbrowser --lang L            the library's texts in language L (de, fr)

#include "browserwindow.h"
#include "fallbackicons.h"

#include <TavrinBookmarkMenu>
#include <VelBookmarkGroup>
#include <VelBookmarkManager>

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

void addBookmark(VelBookmarkGroup &folder, const char *title, const char *url)
{
    folder.addBookmark(QString::fromUtf8(title), QUrl(QString::fromUtf8(url)),
                       QStringLiteral("text-html"));
}

// The collection the picture shows, made through the public API.
void fillSampleCollection(VelBookmarkManager *manager)
{
    VelBookmarkGroup root = manager->root();
    VelBookmarkGroup bar = root.createNewFolder(QStringLiteral("Bookmarks Toolbar"));
    bar.internalElement().setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
    addBookmark(bar, "Qt Documentation", "https://doc.qt.io/qt-5/");
    addBookmark(bar, "Debian", "https://www.debian.org/");
    VelBookmarkGroup news = bar.createNewFolder(QStringLiteral("News & Weather"));
    addBookmark(news, "LWN.net", "https://lwn.net/");
    addBookmark(news, "Weather forecast", "https://weather.example.org/");

    VelBookmarkGroup dev = root.createNewFolder(QStringLiteral("Qt & C++"));
    dev.setDescription(QStringLiteral("Programming references"));
    addBookmark(dev, "Qt 5 Reference Documentation",
                "https://doc.qt.io/qt-5/reference-overview.html");
    addBookmark(dev, "QMenu Class", "https://doc.qt.io/qt-5/qmenu.html");
    addBookmark(dev, "cppreference.com", "https://en.cppreference.com/w/");
    dev.createNewSeparator();
    addBookmark(dev, "CMake Reference Documentation", "https://cmake.org/cmake/help/latest/");
    VelBookmarkGroup talks = dev.createNewFolder(QStringLiteral("Talks"));
    addBookmark(talks, "CppCon", "https://cppcon.org/");

    VelBookmarkGroup reading = root.createNewFolder(QStringLiteral("Reading List"));
    addBookmark(reading, "The XBEL format", "https://pyxml.sourceforge.net/topics/xbel/");
    root.createNewSeparator();
    addBookmark(root, "Wikipedia", "https://en.wikipedia.org/");
    addBookmark(root, "OpenStreetMap", "https://www.openstreetmap.org/");
    manager->emitChanged(root);
}

// Runs the event loop until @p done holds, for at most @p ms milliseconds.
template<typename Predicate> bool waitFor(Predicate done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.hasExpired(ms))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The window with its popups painted where they are on the screen.
QImage composite(QWidget *window, const QList<QWidget *> &popups)
{
    QRect area = window->geometry();
    for (QWidget *popup : popups)
        area |= popup->geometry();
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(window->palette().color(QPalette::Window).darker(110));
    QPainter painter(&image);
    painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    for (QWidget *popup : popups) {
        const QPoint at = popup->geometry().topLeft() - area.topLeft();
        painter.fillRect(QRect(at + QPoint(3, 3), popup->size()), QColor(0, 0, 0, 60));
        painter.drawPixmap(at, popup->grab());
    }
    return image;
}

QAction *findEntry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

int screenshot(const QString &file, const QString &scratch)
{
    // The same look on every machine, as the dialog example's pictures.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    installFallbackIcons(scratch);
    VelBookmarkManager *manager = VelBookmarkManager::userBookmarksManager();
    manager->setAutoErrorHandlingEnabled(false, nullptr);
    fillSampleCollection(manager);

    const QString sample = QStringLiteral(VEL_SAMPLE_BOOKMARKS);
    if (QFileInfo::exists(sample)) {
        TavrinBookmarkMenu::DynMenuInfo info;
        info.show = true;
        info.location = sample;
        info.type = QStringLiteral("netscape");
        info.name = QStringLiteral("Imported Bookmarks");
        TavrinBookmarkMenu::setDynamicBookmarks(QStringLiteral("sample"), info);
    }

    BrowserWindow window(manager);
    window.setGeometry(0, 0, 800, 540);
    window.openPage(QUrl(QStringLiteral("https://doc.qt.io/qt-5/qmenu.html")),
                    QStringLiteral("QMenu Class | Qt Widgets 5"), true);
    window.openPage(QUrl(QStringLiteral("https://lwn.net/")), QStringLiteral("LWN.net"), true);
    window.openPage(QUrl(QStringLiteral("https://www.debian.org/")),
                    QStringLiteral("Debian -- The Universal Operating System"), true);
    window.show();
    if (!waitFor([&] { return window.isVisible(); }))
        return 1;
    // The address field fades its clear button in; let that end, so the
    // picture shows it whole (and Qt does not leak the running animation).
    waitFor([] { return false; }, 400);

    QMenu *bookmarks = window.bookmarksMenu();
    window.menuBar()->setActiveAction(bookmarks->menuAction());
    if (!waitFor([&] { return bookmarks->isVisible(); }))
        return 1;
    QAction *folder = findEntry(bookmarks, QStringLiteral("Qt && C++"));
    if (!folder || !folder->menu())
        return 1;
    bookmarks->setActiveAction(folder);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(bookmarks, &right);
    QMenu *sub = folder->menu();
    if (!waitFor([&] { return sub->isVisible(); }))
        return 1;
    if (QAction *hovered = findEntry(sub, QStringLiteral("QMenu Class")))
        sub->setActiveAction(hovered);
    waitFor([] { return false; }, 100);

    const QImage image = composite(&window, { bookmarks, sub });
    sub->hide();
    bookmarks->hide();
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "velbrowser: cannot write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}

// The library installs its catalogue for the system language by itself; an
// application with a language setting of its own installs the one it wants
// on top, found where the library's are.
bool installCatalogue(const QString &language, QTranslator &translator)
{
    const QString file = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation,
        QLatin1String("locale/") + language + QLatin1String("/LC_MESSAGES/velbookmarks5_qt.qm"));
    if (file.isEmpty() || !translator.load(file))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

} // namespace

int main(int argc, char **argv)
{
    // The screenshot never touches the user's own collection or settings:
    // it runs in a temporary home, on the offscreen platform unless asked
    // otherwise. Decided before the application object reads them.
    QString screenshotFile;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--screenshot") == 0)
            screenshotFile = QString::fromLocal8Bit(argv[i + 1]);
    }
    std::unique_ptr<QTemporaryDir> scratch;
    if (!screenshotFile.isEmpty()) {
        scratch.reset(new QTemporaryDir);
        if (!scratch->isValid())
            return 1;
        const QByteArray home = QFile::encodeName(scratch->path());
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", home + "/data");
        qputenv("XDG_CONFIG_HOME", home + "/config");
        qputenv("XDG_CACHE_HOME", home + "/cache");
        qputenv("XDG_CONFIG_DIRS", home + "/etc");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velbrowser"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velbrowser"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A small browser window around the VelBookmarks menus."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("screenshot"),
                       QStringLiteral("Write a picture of the open Bookmarks menu to <file>, "
                                      "using a sample collection, and exit."),
                       QStringLiteral("file") });
    parser.addOption({ QStringLiteral("lang"),
                       QStringLiteral("Show the library's texts in language <code> (de, fr, ...)."),
                       QStringLiteral("code") });
    parser.process(app);

    QTranslator libraryCatalogue;
    QTranslator qtCatalogue;
    if (parser.isSet(QStringLiteral("lang"))) {
        const QString language = parser.value(QStringLiteral("lang"));
        if (!installCatalogue(language, libraryCatalogue)) {
            std::fprintf(stderr,
                         "velbrowser: no catalogue for language \"%s\" (locale/%s/LC_MESSAGES/"
                         "velbookmarks5_qt.qm in the data folders)\n",
                         qPrintable(language), qPrintable(language));
            return 2;
        }
        // Qt's own texts in the same language, when the system has them.
        if (qtCatalogue.load(QLatin1String("qtbase_") + language,
                             QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qtCatalogue);
        QLocale::setDefault(QLocale(language));
    }

    if (!screenshotFile.isEmpty())
        return screenshot(screenshotFile, scratch->path());

    // A private folder: a fixed name under /tmp could be planted by another user.
    QTemporaryDir icons;
    if (icons.isValid())
        installFallbackIcons(icons.path());
    BrowserWindow window(VelBookmarkManager::userBookmarksManager());
    window.resize(900, 600);
    window.openPage(QUrl(QStringLiteral("https://www.qt.io/")), QStringLiteral("Qt"), true);
    window.show();
    return app.exec();
}
