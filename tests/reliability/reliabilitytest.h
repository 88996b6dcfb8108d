#ifndef RELIABILITYTEST_H
#define RELIABILITYTEST_H

// Helpers of the hostile-input tests: a recorder of the library's log
// messages, the process's peak memory, and an import into a collection of
// its own that is saved and read back.

#include "logrecorder.h"
#include "testsupport.h"

#include <VelBookmarkDomBuilder>
#include <VelBookmarkGroupTraverser>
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

/// One line per node below @p root, in document order: depth, kind, title.
inline QStringList dump(const VelBookmarkGroup &root)
{
    struct Dumper : VelBookmarkGroupTraverser
    {
        QStringList lines;
        int depth = 0;
        void visit(const VelBookmark &bk) override
        {
            lines << QString::number(depth)
                    + (bk.isSeparator() ? QStringLiteral(" separator ")
                                        : QStringLiteral(" bookmark "))
                    + bk.fullText() + QLatin1Char(' ')
                    + bk.internalElement().attribute(QStringLiteral("href"));
        }
        void visitEnter(const VelBookmarkGroup &group) override
        {
            lines << QString::number(depth) + QStringLiteral(" folder ") + group.fullText();
            ++depth;
        }
        void visitLeave(const VelBookmarkGroup &) override { --depth; }
    } dumper;
    dumper.traverse(root);
    return dumper.lines;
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
    result.imported = dump(manager->root());
    const QString saved = dir.filePath(QStringLiteral("roundtrip.xml"));
    QFile::remove(saved);
    result.saved = manager->saveAs(saved, false);
    ManagerPtr reread(VelBookmarkManager::managerForFile(saved, QString()));
    result.readBack = dump(reread->root());
    return result;
}

} // namespace Reliability

#endif
