// velbookmarks: lists, imports, exports and edits a bookmark collection from
// the command line, on the library's public API only.
//
// Exit status: 0 on success, 1 when the work failed (a file that cannot be
// read or saved, an address that names no folder, a file of no known
// format), 2 when the command line itself is wrong (an unknown format key
// too). Every failure is reported on stderr as
// "velbookmarks: <file>: <problem>".
#include "cli.h"
#include "output.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    // No GUI application: the tool must work where there is no display.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QLatin1String(VelTool::toolName));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELBOOKMARKS_VERSION));
    return VelTool::run(QCoreApplication::arguments());
}
