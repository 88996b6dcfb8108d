#include "options.h"
#include "organizerwindow.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Read before the application object, so that --help, --version and a
    // wrong command line answer without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const ParsedCommandLine parsed = parseOrganizerCommandLine(arguments);
    switch (parsed.outcome) {
    case ParsedCommandLine::ShowHelp:
    case ParsedCommandLine::ShowVersion:
        QTextStream(stdout) << parsed.text;
        return 0;
    case ParsedCommandLine::Error:
        QTextStream(stderr) << "velorganizer: " << parsed.text << '\n'
                            << "Try 'velorganizer --help'.\n";
        return 2;
    case ParsedCommandLine::Run:
        break;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velorganizer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELBOOKMARKS_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("velorganizer"));
    OrganizerWindow window(parsed.options);
    window.show();
    return app.exec();
}
