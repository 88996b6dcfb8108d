// The bookmark dialog in each of its five modes, over a sample collection
// made in a temporary folder.
//
//   velbookmarkdialog-example [--mode NAME] [--lang L] [--screenshot DIR]
//
// Without --screenshot each mode is opened in turn and what it returned is
// printed. With --screenshot DIR the dialogs are drawn on the offscreen
// platform with the Fusion style and a fixed font, one PNG per mode, and
// nothing is changed.

#include <VelBookmarkDialog>
#include <VelBookmarkManager>
#include <VelBookmarkOwner>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#include <functional>

namespace {

// Positions count from zero with the separator included, so Work is /0, News /1 and Travel /3,
// while inside Work, Projects is /0/0, Reading /0/1 and Team wiki /0/2. The modes below name their
// nodes by these addresses, so moving an entry here means changing them too.
const char sampleCollection[]
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE xbel>\n"
      "<xbel dbusName=\"example\">\n"
      " <folder folded=\"no\"><title>Work</title>\n"
      "  <folder folded=\"no\"><title>Projects</title>\n"
      "   <bookmark href=\"https://qt.io/\"><title>Qt</title></bookmark>\n"
      "  </folder>\n"
      "  <folder folded=\"no\"><title>Reading</title></folder>\n"
      "  <bookmark href=\"https://example.org/wiki\"><title>Team wiki</title>\n"
      "   <desc>Where the notes live</desc></bookmark>\n"
      " </folder>\n"
      " <folder folded=\"no\"><title>News</title>\n"
      "  <bookmark href=\"https://news.example.org/\"><title>Daily News</title></bookmark>\n"
      " </folder>\n"
      " <separator/>\n"
      " <folder folded=\"no\"><title>Travel</title></folder>\n"
      "</xbel>\n";

// The name is both the value matched against --mode and the middle of the PNG file name, so it
// must stay usable in a file name.
struct Mode
{
    QString name;
    // Hides five different dialog calls behind one signature, so the loop in main() needs no case
    // per mode.
    std::function<QString(VelBookmarkDialog &, VelBookmarkManager *)> run;
};

QString describe(const VelBookmark &node)
{
    // Has to come first: a null node stands for a cancelled dialog and has nothing to describe.
    if (node.isNull())
        return QStringLiteral("cancelled");
    QString text = node.address() + QLatin1Char(' ')
        + (node.isGroup() ? QStringLiteral("folder") : QStringLiteral("bookmark"))
        + QStringLiteral(" \"") + node.fullText() + QLatin1Char('"');
    // Folders end after the title, as only bookmarks have a URL to show.
    if (!node.isGroup())
        text += QLatin1Char(' ') + node.url().toString();
    return text;
}

QList<Mode> modes()
{
    // Each lambda looks its address up when it runs, not when the list is built, so a later mode
    // sees the collection as the earlier ones left it.
    return {
        { QStringLiteral("add-bookmark"),
          [](VelBookmarkDialog &dialog, VelBookmarkManager *manager) {
              // Starts in Reading, a nested folder.
              return describe(dialog.addBookmark(QStringLiteral("Qt Documentation"),
                                                 QUrl(QStringLiteral("https://doc.qt.io/qt-5/")),
                                                 QStringLiteral("text-html"),
                                                 manager->findByAddress(QStringLiteral("/0/1"))));
          } },
        { QStringLiteral("add-bookmarks"),
          [](VelBookmarkDialog &dialog, VelBookmarkManager *manager) {
              const QList<VelBookmarkOwner::FutureBookmark> tabs = {
                  { QStringLiteral("Qt Documentation"), QUrl(QStringLiteral("https://doc.qt.io/")),
                    QString() },
                  { QStringLiteral("Qt Forum"), QUrl(QStringLiteral("https://forum.qt.io/")),
                    QString() },
              };
              // Here the parent is passed as a group, hence toGroup() on the node found at /0,
              // which is Work.
              return describe(
                  dialog.addBookmarks(tabs, QStringLiteral("Qt pages"),
                                      manager->findByAddress(QStringLiteral("/0")).toGroup()));
          } },
        { QStringLiteral("edit-bookmark"),
          [](VelBookmarkDialog &dialog, VelBookmarkManager *manager) {
              // Team wiki is the one sample entry with a description, so the edited node has a
              // title, a URL and a comment.
              return describe(dialog.editBookmark(manager->findByAddress(QStringLiteral("/0/2"))));
          } },
        { QStringLiteral("new-folder"),
          [](VelBookmarkDialog &dialog, VelBookmarkManager *manager) {
              return describe(dialog.createNewFolder(QStringLiteral("Holidays"),
                                                     manager->findByAddress(QStringLiteral("/3"))));
          } },
        { QStringLiteral("select-folder"),
          [](VelBookmarkDialog &dialog, VelBookmarkManager *manager) {
              return describe(dialog.selectFolder(manager->findByAddress(QStringLiteral("/1"))));
          } },
    };
}

// Returns false both when no catalogue is found and when the one found can't be loaded. The caller
// owns the translator because installTranslator() keeps only a pointer to it.
bool installCatalogue(QApplication &app, const QString &language, QTranslator &translator)
{
    // For "de" this gives locale/de/LC_MESSAGES/velbookmarks5_qt.qm, searched for in each generic
    // data folder.
    const QString relative
        = QStringLiteral("locale/") + language + QStringLiteral("/LC_MESSAGES/velbookmarks5_qt.qm");
    const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
    if (file.isEmpty() || !translator.load(file))
        return false;
    app.installTranslator(&translator);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // The pictures must not depend on the desktop the example is run from.
    bool screenshots = false;
    // The arguments are scanned by hand because the platform is picked while QApplication is
    // constructed, and the parser below can only run after that.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--screenshot") == 0)
            screenshots = true;
    }
    if (screenshots)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velbookmarkdialog-example"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Opens each mode of the bookmark dialog over a sample collection."));
    parser.addHelpOption();
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("Write one PNG per mode into <dir>."),
                                              QStringLiteral("dir"));
    const QCommandLineOption langOption(
        QStringLiteral("lang"), QStringLiteral("Show the dialog in language <code> (de, fr, ...)."),
        QStringLiteral("code"));
    const QCommandLineOption modeOption(
        QStringLiteral("mode"),
        QStringLiteral("Open only this mode: add-bookmark, add-bookmarks, edit-bookmark, "
                       "new-folder or select-folder."),
        QStringLiteral("name"));
    parser.addOption(screenshotOption);
    parser.addOption(langOption);
    parser.addOption(modeOption);
    // Prints the help or an error and exits by itself when the arguments ask for help or contain
    // an unknown option.
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);

    // Both translators live until main() returns, so they outlast every dialog that draws its
    // texts from them.
    QTranslator libraryCatalogue;
    QTranslator qtCatalogue;
    if (parser.isSet(langOption)) {
        const QString language = parser.value(langOption);
        if (!installCatalogue(app, language, libraryCatalogue)) {
            err << "velbookmarkdialog-example: no catalogue for language \"" << language
                << "\" (locale/" << language
                << "/LC_MESSAGES/velbookmarks5_qt.qm in the data folders)\n";
            // Status 2 marks a bad argument value; failures with files and folders return 1.
            return 2;
        }
        // Qt's own texts, such as the standard Cancel button, in the same language.
        if (qtCatalogue.load(QStringLiteral("qtbase_") + language,
                             QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
            app.installTranslator(&qtCatalogue);
        // Reached whether or not Qt's own catalogue was loaded: that one is optional, while a
        // missing library catalogue has already ended the program. Set before any dialog exists,
        // so the widgets start out with this locale.
        QLocale::setDefault(QLocale(language));
    }

    QList<Mode> chosen = modes();
    if (parser.isSet(modeOption)) {
        const QString name = parser.value(modeOption);
        QList<Mode> one;
        for (const Mode &mode : qAsConst(chosen)) {
            if (mode.name == name)
                one << mode;
        }
        // An unknown name stops here, before any folder or file is created.
        if (one.isEmpty()) {
            err << "velbookmarkdialog-example: unknown mode \"" << name << "\"\n";
            return 2;
        }
        chosen = one;
    }

    QDir shotDir;
    if (screenshots) {
        shotDir = QDir(parser.value(screenshotOption));
        // Creates missing parent folders as well, and succeeds if the folder is already there.
        if (!shotDir.mkpath(QStringLiteral("."))) {
            err << "velbookmarkdialog-example: cannot create " << shotDir.path() << '\n';
            return 1;
        }
        // Style, font and icon theme are set before the first dialog is built, so all pictures
        // share them.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QFont font(QStringLiteral("DejaVu Sans"));
        // A size in pixels keeps the text the same height whatever the screen's resolution.
        font.setPixelSize(13);
        QApplication::setFont(font);
        // hicolor is only the fallback theme, so it is treated like having none; any other theme
        // already in force is kept.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
    }

    // Removes the folder and its contents when main() returns, so accepted edits never touch the
    // user's own collection.
    QTemporaryDir home;
    if (!home.isValid()) {
        err << "velbookmarkdialog-example: cannot create a temporary folder\n";
        return 1;
    }
    const QString path = home.filePath(QStringLiteral("bookmarks.xml"));
    {
        // The inner scope ends the file's life, which flushes and closes it before the manager
        // reads the same path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(sampleCollection) < 0) {
            err << "velbookmarkdialog-example: cannot write " << path << '\n';
            return 1;
        }
    }
    // The second argument is the same name as the dbusName in the sample's root element.
    VelBookmarkManager *manager
        = VelBookmarkManager::managerForFile(path, QStringLiteral("example"));

    // A picture that can't be written is counted rather than ending the loop, so the remaining
    // modes are still drawn.
    int failures = 0;
    for (const Mode &mode : qAsConst(chosen)) {
        // A fresh dialog per mode, so no title, URL or selection carries over.
        VelBookmarkDialog dialog(manager, nullptr);
        // The timer must be queued before mode.run(), which blocks until the dialog closes; a zero
        // timeout fires once the dialog's event loop is running. The captured references stay
        // valid because the callback runs inside that call.
        if (screenshots) {
            // Drawn once the dialog runs; then cancelled, so that every picture
            // shows the same collection.
            QTimer::singleShot(0, &dialog, [&dialog, &shotDir, &mode, &failures, &err] {
                const QString file = shotDir.filePath(QStringLiteral("dialog-") + mode.name
                                                      + QStringLiteral(".png"));
                if (!dialog.grab().save(file)) {
                    err << "velbookmarkdialog-example: cannot write " << file << '\n';
                    ++failures;
                }
                // Done even after a failed save: nobody can close a dialog on the offscreen
                // platform, so mode.run() would never return.
                dialog.reject();
            });
        }
        const QString result = mode.run(dialog, manager);
        // With screenshots every dialog is cancelled, so the result says nothing worth printing.
        if (!screenshots)
            out << mode.name << ": " << result << '\n';
        // Shows this result before the next dialog blocks the loop.
        out.flush();
    }
    // Deleted while the temporary folder still exists, as home is destroyed only on return.
    delete manager;
    return failures ? 1 : 0;
}
