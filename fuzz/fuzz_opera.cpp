// The Opera hotlist reader through the DOM builder, and the collection it
// gives saved and read back.

#include "fuzzsupport.h"

#include <VelOperaBookmarkImporterImpl>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    VelFuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString source = VelFuzz::scratchPath(QStringLiteral("bookmarks.adr"));
    VelFuzz::writeScratch(source, data, size);
    VelOperaBookmarkImporterImpl importer;
    importer.setSourceFile(source);
    VelFuzz::importAndCheckRoundTrip(&importer);
    return 0;
}
