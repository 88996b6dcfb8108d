// Character references in titles taken from HTML files.

#include "fuzzsupport.h"

#include <VelCharsets>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    VelFuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const QString resolved = VelCharsets::resolveEntities(text);
    // A reference is never longer than what it stands for, and text without
    // an ampersand is left alone.
    VelFuzz::check(resolved.size() <= text.size(), "resolving never lengthens the text");
    if (!text.contains(QLatin1Char('&')))
        VelFuzz::check(resolved == text, "text without references is unchanged");
    return 0;
}
