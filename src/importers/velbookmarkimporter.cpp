/*
 * Picks an importer by format key and relays import events between objects. An importer's parse()
 * can run a separate worker object and pass the worker's signals on as its own, so listeners
 * connect only to the importer.
 */
#include "velbookmarkimporter.h"
#include "velimporterworker_p.h"

#include <VelIEBookmarkImporterImpl>
#include <VelMozillaBookmarkImporterImpl>
#include <VelNSBookmarkImporterImpl>
#include <VelOperaBookmarkImporterImpl>
#include <VelXBELBookmarkImporterImpl>

VelBookmarkImporterBase::VelBookmarkImporterBase() = default;
VelBookmarkImporterBase::~VelBookmarkImporterBase() = default;

VelImporterWorker::VelImporterWorker() = default;
VelImporterWorker::~VelImporterWorker() = default;

// Call this before src starts reading, since events emitted earlier are lost. Calling it twice for
// the same pair delivers each event twice.
void VelBookmarkImporterBase::setupSignalForwards(QObject *src, QObject *dst)
{
    // String signatures: any two objects with these signals will do, the
    // private workers (VelImporterWorker) and importers alike.
    connect(src, SIGNAL(newBookmark(QString, QString, QString)), dst,
            SIGNAL(newBookmark(QString, QString, QString)));
    connect(src, SIGNAL(newFolder(QString, bool, QString)), dst,
            SIGNAL(newFolder(QString, bool, QString)));
    connect(src, SIGNAL(newSeparator()), dst, SIGNAL(newSeparator()));
    connect(src, SIGNAL(endFolder()), dst, SIGNAL(endFolder()));
}

VelBookmarkImporterBase *VelBookmarkImporterBase::factory(const QString &type)
{
    if (type == QLatin1String("netscape"))
        return new VelNSBookmarkImporterImpl;
    if (type == QLatin1String("mozilla"))
        return new VelMozillaBookmarkImporterImpl;
    if (type == QLatin1String("xbel"))
        return new VelXBELBookmarkImporterImpl;
    if (type == QLatin1String("ie"))
        return new VelIEBookmarkImporterImpl;
    if (type == QLatin1String("opera"))
        return new VelOperaBookmarkImporterImpl;
    // Differently cased keys end here too: "XBEL" equals none of the keys above, so callers must
    // check for null.
    return nullptr;
}
