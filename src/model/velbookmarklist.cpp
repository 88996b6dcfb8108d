#include "velbookmark.h"

#include <VelBookmarkGroup>
#include <VelUrlMimeData>

#include <QDomDocument>
#include <QMimeData>

namespace {
const QString xbelMimeType = QStringLiteral("application/x-xbel");
}

VelBookmark::List::List() = default;

void VelBookmark::List::populateMimeData(QMimeData *mimeData) const
{
    QList<QUrl> urls;
    QDomDocument doc(QStringLiteral("xbel"));
    QDomElement elem = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(elem);
    for (const VelBookmark &bk : *this) {
        urls.append(bk.url());
        elem.appendChild(bk.internalElement().cloneNode(true));
    }
    mimeData->setUrls(urls);
    mimeData->setData(xbelMimeType, doc.toByteArray(1));
}

bool VelBookmark::List::canDecode(const QMimeData *mimeData)
{
    return mimeData->hasFormat(xbelMimeType) || mimeData->hasUrls();
}

QStringList VelBookmark::List::mimeDataTypes()
{
    QStringList types;
    types.append(xbelMimeType);
    types += VelUrlMimeData::mimeDataTypes();
    return types;
}

VelBookmark::List VelBookmark::List::fromMimeData(const QMimeData *mimeData,
                                                  QDomDocument &targetDocument)
{
    VelBookmark::List bookmarks;
    const QByteArray payload = mimeData->data(xbelMimeType);
    if (!payload.isEmpty()) {
        targetDocument.setContent(payload);
        const QDomNodeList children = targetDocument.documentElement().childNodes();
        for (int i = 0; i < children.count(); ++i)
            bookmarks.append(VelBookmark(children.item(i).toElement()));
        return bookmarks;
    }

    const QList<QUrl> urls
        = VelUrlMimeData::urlsFromMimeData(mimeData, VelUrlMimeData::PreferVelUrls, nullptr);
    for (const QUrl &url : urls)
        bookmarks.append(VelBookmark::standaloneBookmark(url.toDisplayString(), url, QString()));
    return bookmarks;
}

void VelBookmark::populateMimeData(QMimeData *mimeData) const
{
    List bookmarkList;
    bookmarkList.append(*this);
    bookmarkList.populateMimeData(mimeData);
}
