#ifndef RELIABILITYTEST_H
#define RELIABILITYTEST_H

// Helpers of the hostile-input tests: a recorder of the library's log
// messages, the process's peak memory, and an import into a collection of
// its own that is saved and read back.

#include "logrecorder.h"
#include "testsupport.h"
#include "treedump.h"

#include <VelBookmarkDomBuilder>
#include <VelBookmarkImporterBase>
#include <VelBookmarkManager>

#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include <sys/resource.h>

namespace Reliability {

struct ManagerDeleter
{
    void operator()(VelBookmarkManager *manager) const { delete manager; }
};
using ManagerPtr = std::unique_ptr<VelBookmarkManager, ManagerDeleter>;

#if defined(__SANITIZE_ADDRESS__)
#define VEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEL_UNDER_ASAN 1
#endif
#endif

/**
 * How much a bounded reader may raise the peak memory: a few buffers, and
 * under AddressSanitizer its quarantine of freed blocks (256 MiB by
 * default), which it keeps to catch uses after free.
 */
#ifdef VEL_UNDER_ASAN
constexpr long memoryAllowanceMiB = 64 + 256;
#else
constexpr long memoryAllowanceMiB = 64;
#endif

/// The process's peak resident memory so far, in MiB.
inline long peakMemoryMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

/// What an import gave, and what the saved collection read back as.
struct RoundTrip
{
    QStringList imported;
    QStringList readBack;
    bool saved = false;
};

/**
 * Imports @p source with @p importer into a new collection, saves it in
 * @p dir and reads the file back with a manager of its own.
 */
inline RoundTrip importSaveAndReload(VelBookmarkImporterBase *importer, const QString &source,
                                     const QTemporaryDir &dir)
{
    RoundTrip result;
    ManagerPtr manager(VelBookmarkManager::createTempManager());
    {
        VelBookmarkDomBuilder builder(manager->root(), manager.get());
        builder.connectImporter(importer);
        importer->setSourceFile(source);
        importer->parse();
    }
    result.imported = TreeDump::stored(manager->root());
    const QString saved = dir.filePath(QStringLiteral("roundtrip.xml"));
    QFile::remove(saved);
    result.saved = manager->saveAs(saved, false);
    ManagerPtr reread(VelBookmarkManager::managerForFile(saved, QString()));
    result.readBack = TreeDump::stored(reread->root());
    return result;
}

} // namespace Reliability

#endif
