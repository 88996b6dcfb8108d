// Child program of tst_translationloader: an application linked against the
// library, started with a controlled locale and XDG data folders. It prints
// which catalogues the library installed, before and after an optional
// language change.
//
//   languageprobe [--change LOCALE | --resend]

#include <QCoreApplication>
#include <QDomDocument>
#include <QEvent>
#include <QStringList>
#include <QTranslator>
#include <VelBookmarkGroup>

#ifdef VEL_HAVE_QT_PRIVATE
#include <QtCore/private/qlocale_p.h>
#endif

#include <cstdio>

namespace {

class ProbeApplication : public QCoreApplication
{
public:
    using QCoreApplication::QCoreApplication;

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++languageChanges;
        return QCoreApplication::event(event);
    }

    int languageChanges = 0;
};

void report(const char *label, const ProbeApplication &app)
{
    QStringList languages;
    int watchers = 0;
    for (QObject *child : app.children()) {
        if (auto *translator = qobject_cast<QTranslator *>(child))
            languages << translator->filePath().section(QLatin1Char('/'), -3, -3);
        else if (qstrcmp(child->metaObject()->className(), "LanguageChangeWatcher") == 0)
            ++watchers;
    }
    // The library's own text, as an application would show it (spaces kept
    // out of the report's words).
    QDomDocument document;
    document.appendChild(document.createElement(QStringLiteral("xbel")));
    const QString separator
        = VelBookmarkGroup(document.documentElement()).createNewSeparator().text();
    std::printf("%s translators=%s winner=%s separator=%s watchers=%d languageChanges=%d\n", label,
                qPrintable(languages.join(QLatin1Char(','))),
                qPrintable(QCoreApplication::translate("VelI18nProbe", "which")),
                qPrintable(QString(separator).replace(QLatin1Char(' '), QLatin1Char('_'))),
                watchers, app.languageChanges);
}

} // namespace

int main(int argc, char **argv)
{
    ProbeApplication app(argc, argv);
    report("start", app);

    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--change")) {
#ifdef VEL_HAVE_QT_PRIVATE
        const QByteArray locale = args.at(2).toLatin1();
        qputenv("LC_ALL", locale);
        qputenv("LC_MESSAGES", locale);
        qputenv("LANG", locale);
        // Qt reads the environment once; a new system-locale object makes it
        // read it again, as a desktop's locale change would.
        {
            const QSystemLocale reread;
        }
#else
        std::printf("skip no private Qt headers to change the system locale\n");
        return 0;
#endif
    } else if (args.size() != 2 || args.at(1) != QLatin1String("--resend")) {
        return 0;
    }
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&app, &change);
    report("after", app);
    return 0;
}
