#include "options.h"
#include "organizerwindow.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    // A first look without the display: --help, --version and a wrong
    // command line answer on a machine without one, through a core
    // application object (the parser's help text names the program).
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    ParsedCommandLine parsed = parseOrganizerCommandLine(arguments);
    if (parsed.outcome != ParsedCommandLine::Run) {
        QCoreApplication core(argc, argv);
        parsed = parseOrganizerCommandLine(QCoreApplication::arguments());
        if (parsed.outcome == ParsedCommandLine::Error) {
            QTextStream(stderr) << "velorganizer: " << parsed.text << '\n'
                                << "Try 'velorganizer --help'.\n";
            return 2;
        }
        QTextStream(stdout) << parsed.text;
        return 0;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velorganizer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELBOOKMARKS_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("velorganizer"));
    OrganizerWindow window(parsed.options);
    window.show();
    return app.exec();
}
