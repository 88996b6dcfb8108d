#ifndef VELORGANIZER_OPTIONS_H
#define VELORGANIZER_OPTIONS_H

#include <QString>
#include <QStringList>

// The command line the library's manager builds for its editor:
//   [--customcaption TEXT] [--nobrowser] [--dbusObjectName NAME]
//   [--address ADDRESS] FILE
struct OrganizerOptions
{
    QString caption;
    bool browser = true;
    QString name;
    QString address;
    bool hasAddress = false;
    QString file;
};

struct ParsedCommandLine
{
    enum Outcome { Run, ShowHelp, ShowVersion, Error };
    Outcome outcome = Run;
    OrganizerOptions options;
    QString text; // help, version or error text
};

ParsedCommandLine parseOrganizerCommandLine(const QStringList &arguments);

// The user's own collection, where the library keeps it.
QString userCollectionPath();

#endif
