// One Internet Explorer shortcut file in a favourites folder, read through
// the DOM builder, and the collection it gives saved and read back.

#include "fuzzsupport.h"

#include <VelIEBookmarkImporterImpl>

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    VelFuzz::initialise();
    QDir().mkpath(VelFuzz::scratchPath(QStringLiteral("favourites/Folder")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString top = VelFuzz::scratchPath(QStringLiteral("favourites"));
    VelFuzz::writeScratch(top + QStringLiteral("/Folder/Shortcut.url"), data, size);
    VelIEBookmarkImporterImpl importer;
    importer.setSourceFile(top);
    VelFuzz::importAndCheckRoundTrip(&importer);
    return 0;
}
