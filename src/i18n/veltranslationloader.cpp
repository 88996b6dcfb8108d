// Installs the library's own message catalogue, "velbookmarks5_qt", when the
// application object is created and again when the system language changes,
// so that applications never have to load it themselves.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QObject>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <QTimerEvent>
#include <QTranslator>

namespace {

enum class LoadKind { First, Reload };

void load(LoadKind kind);

QString cataloguePath(const QString &language)
{
    const QString relative
        = QLatin1String("locale/") + language + QLatin1String("/LC_MESSAGES/velbookmarks5_qt.qm");
#ifdef Q_OS_ANDROID
    // Android packages carry the library's data inside the APK's assets.
    return QLatin1String("assets:/share/") + relative;
#else
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
#endif
}

// A missing or unreadable catalogue is not an error: the search moves on and
// the texts stay in English when nothing is found.
bool loadCatalogue(const QString &language)
{
    const QString path = cataloguePath(language);
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    QCoreApplication *app = QCoreApplication::instance();
    auto *translator = new QTranslator(app);
    if (!translator->load(path, QString(), QString(), QString())) {
        delete translator;
        return false;
    }
    // Translators are only ever added: the newest one is searched first, so a
    // reload for a new language wins over what was installed before.
    QCoreApplication::installTranslator(translator);
    return true;
}

// Reloads the catalogues when a language change comes with a new system
// locale name. It sits on the application object as an event filter and
// never consumes an event.
class LanguageChangeWatcher : public QObject
{
    Q_OBJECT
public:
    explicit LanguageChangeWatcher(QObject *parent)
        : QObject(parent)
        , m_loadedLocale(QLocale::system().name())
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            const QString name = QLocale::system().name();
            if (name != m_loadedLocale) {
                // Stored before loading: every translator installed by the
                // reload sends another language change, and those must find
                // the name unchanged.
                m_loadedLocale = name;
                load(LoadKind::Reload);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_loadedLocale;
};

// Carries the first load over to the application thread when the library is
// loaded on another thread; translators must live in the application's thread.
class Loader : public QObject
{
    Q_OBJECT
protected:
    void timerEvent(QTimerEvent *) override
    {
        load(LoadKind::First);
        deleteLater();
    }
};

void load(LoadKind kind)
{
    const bool englishLoaded = loadCatalogue(QStringLiteral("en"));
    // "en" is installed above already; an English locale whose candidates
    // come down to it (en_US gives "en" as its BCP 47 name, C likewise) gets
    // no second copy of the same catalogue.
    const auto tryCandidate = [englishLoaded](const QString &language) {
        return language == QLatin1String("en") ? englishLoaded : loadCatalogue(language);
    };

    const QString name = QLocale::system().name();
    if (name != QLatin1String("en")) {
        if (!tryCandidate(name) && !tryCandidate(QLocale::system().bcp47Name())) {
            const int underscore = name.indexOf(QLatin1Char('_'));
            if (underscore > 0)
                tryCandidate(name.left(underscore));
        }
    }

    if (kind == LoadKind::First) {
        QCoreApplication *app = QCoreApplication::instance();
        app->installEventFilter(new LanguageChangeWatcher(app));
    }
}

void startUp()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread()) {
        load(LoadKind::First);
        return;
    }
    auto *loader = new Loader;
    loader->moveToThread(app->thread());
    QCoreApplication::postEvent(loader, new QTimerEvent(0), Qt::HighEventPriority);
}

// Registered when the library is loaded; Qt runs it when the application
// object is constructed, or at once when it already exists.
struct StartUpRegistration
{
    StartUpRegistration() { qAddPreRoutine(startUp); }
};
const StartUpRegistration startUpRegistration;

} // namespace

#include "veltranslationloader.moc"
