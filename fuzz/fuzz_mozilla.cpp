// The Mozilla HTML reader (UTF-8) through the DOM builder, and the
// collection it gives saved and read back.

#include "fuzzsupport.h"

#include <VelMozillaBookmarkImporterImpl>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    VelFuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString source = VelFuzz::scratchPath(QStringLiteral("bookmarks.html"));
    VelFuzz::writeScratch(source, data, size);
    VelMozillaBookmarkImporterImpl importer;
    importer.setSourceFile(source);
    VelFuzz::importAndCheckRoundTrip(&importer);
    return 0;
}
