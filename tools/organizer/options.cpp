/*
 * Turns the organizer's argument list into an outcome with either the options or a text to print.
 * It prints nothing and never ends the program, so the caller can parse once before an application
 * object exists and again with one, when the help text can be built. Syntax, help, version and
 * file count are checked in that order, and the first that applies decides.
 */
#include "options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Only builds the path; it neither checks that the file exists nor creates its folder.
QString userCollectionPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/tavrin/bookmarks.xml");
}

ParsedCommandLine parseOrganizerCommandLine(const QStringList &arguments)
{
    // The outcome starts as Run and each early return replaces it, so reaching the end means the
    // options are complete.
    ParsedCommandLine result;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("OrganizerOptions", "Edit a bookmark collection."));
    const QCommandLineOption caption(
        QStringLiteral("customcaption"),
        QCoreApplication::translate("OrganizerOptions",
                                    "Name the application whose bookmarks these are."),
        QCoreApplication::translate("OrganizerOptions", "text"));
    const QCommandLineOption noBrowser(
        QStringLiteral("nobrowser"),
        QCoreApplication::translate("OrganizerOptions",
                                    "The collection does not belong to a web browser: hide what "
                                    "only a browser uses."));
    const QCommandLineOption name(
        QStringLiteral("dbusObjectName"),
        QCoreApplication::translate("OrganizerOptions",
                                    "The name of the collection's owner (accepted, shown in the "
                                    "title when no caption is given)."),
        QCoreApplication::translate("OrganizerOptions", "name"));
    const QCommandLineOption address(
        QStringLiteral("address"),
        QCoreApplication::translate("OrganizerOptions",
                                    "Select and show the node at this address."),
        QCoreApplication::translate("OrganizerOptions", "address"));
    const QCommandLineOption help(
        { QStringLiteral("h"), QStringLiteral("help") },
        QCoreApplication::translate("OrganizerOptions", "Show this help."));
    const QCommandLineOption version(
        QStringLiteral("version"),
        QCoreApplication::translate("OrganizerOptions", "Show the version."));
    parser.addOptions({ caption, noBrowser, name, address, help, version });
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QCoreApplication::translate("OrganizerOptions",
                                    "The bookmark file (default: the user's own collection)."),
        QStringLiteral("[file]"));
    // The list must start with the program name, which the parser skips. Unlike process, parse
    // only reports a failure and leaves printing and exiting to the caller.
    if (!parser.parse(arguments)) {
        result.outcome = ParsedCommandLine::Error;
        result.text = parser.errorText();
        return result;
    }
    // Comes before the file count, so --help wins even when two files are named; an unknown option
    // has already ended in Error.
    if (parser.isSet(help)) {
        result.outcome = ParsedCommandLine::ShowHelp;
        // The text names the program, which only an application object knows.
        if (QCoreApplication::instance())
            result.text = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.outcome = ParsedCommandLine::ShowVersion;
        result.text = QStringLiteral("velorganizer ") + QStringLiteral(VELBOOKMARKS_VERSION)
            + QLatin1Char('\n');
        return result;
    }
    // No file at all is fine and picks the user's own collection below. A relative name is
    // resolved against the current directory at this moment.
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        result.outcome = ParsedCommandLine::Error;
        result.text = QCoreApplication::translate(
            "OrganizerOptions", "Only one bookmark file can be edited at a time.");
        return result;
    }
    OrganizerOptions &o = result.options;
    o.caption = parser.value(caption);
    // The option is negative and the field positive: without --nobrowser, browser is true.
    o.browser = !parser.isSet(noBrowser);
    o.name = parser.value(name);
    // An option that is not set has an empty value, so this flag is what tells a missing --address
    // from an empty one.
    o.hasAddress = parser.isSet(address);
    o.address = parser.value(address);
    // One spelling per file: the registry and the file watch compare paths.
    o.file = QFileInfo(files.isEmpty() ? userCollectionPath() : files.first()).absoluteFilePath();
    return result;
}
