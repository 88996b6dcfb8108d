// Address lookups on a small collection: any string, never a crash, and a
// node found is the node at that position.

#include "fuzzsupport.h"

#include <VelBookmarkManager>

namespace {

VelBookmarkManager *s_manager = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    VelFuzz::initialise();
    s_manager = VelBookmarkManager::createTempManager();
    VelBookmarkGroup root = s_manager->root();
    root.addBookmark(QStringLiteral("first"), QUrl(QStringLiteral("https://example.org/1")),
                     QString());
    VelBookmarkGroup folder = root.createNewFolder(QStringLiteral("folder"));
    folder.createNewSeparator();
    folder.addBookmark(QStringLiteral("inner"), QUrl(QStringLiteral("https://example.org/2")),
                       QString());
    VelBookmarkGroup deeper = folder.createNewFolder(QStringLiteral("deeper"));
    for (int i = 0; i < 20; ++i)
        deeper.addBookmark(QString::number(i), QUrl(QStringLiteral("https://example.org/d")),
                           QString());
    root.createNewSeparator();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString address = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const VelBookmark found = s_manager->findByAddress(address);
    if (!found.isNull()) {
        // Lookups are lenient ("+" as a separator, leading zeros, doubled
        // slashes), but a node found must be a node of the collection.
        const QString canonical = found.address();
        VelFuzz::check(canonical != QLatin1String("ERROR"), "found node is in the tree");
        VelFuzz::check(s_manager->findByAddress(canonical) == found,
                       "the found node's own address leads back to it");
    }
    VelBookmark::parentAddress(address);
    VelBookmark::positionInParent(address);
    VelBookmark::previousAddress(address);
    VelBookmark::nextAddress(address);
    VelBookmark::commonParent(address, found.address());
    return 0;
}
