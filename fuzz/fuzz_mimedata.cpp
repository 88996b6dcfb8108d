// Decoding a drop or paste: the XBEL payload and the URL list.

#include "fuzzsupport.h"

#include <VelBookmark>

#include <QDomDocument>
#include <QMimeData>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    VelFuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the format, the rest is the payload.
    const QByteArray payload(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    QMimeData mime;
    switch (data[0] % 3) {
    case 0:
        mime.setData(QStringLiteral("application/x-xbel"), payload);
        break;
    case 1:
        mime.setData(QStringLiteral("text/uri-list"), payload);
        break;
    default:
        mime.setData(QStringLiteral("application/x-xbel"), payload);
        mime.setData(QStringLiteral("text/uri-list"), payload);
        break;
    }
    QDomDocument target;
    const VelBookmark::List list = VelBookmark::List::fromMimeData(&mime, target);
    for (const VelBookmark &bk : list) {
        bk.fullText();
        bk.url();
        bk.address();
        bk.isGroup();
    }
    // What was decoded can be put back on the clipboard.
    QMimeData again;
    list.populateMimeData(&again);
    return 0;
}
