#include "velbookmark.h"

#include "velbookmarks_debug_p.h"
#include "velxml_p.h"

#include <VelBookmarkGroup>
#include <VelUrlMimeData>

#include <QDomDocument>
#include <QMimeData>
#include <QXmlStreamReader>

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
    // The copies left the declarations of their own document behind.
    BookmarkXml::declareLibraryPrefixes(elem);
    // Characters XML cannot carry would make the payload unreadable to
    // whoever receives the drop.
    QString xml = doc.toString(1);
    BookmarkXml::replaceUnwritableCharacters(xml);
    mimeData->setData(xbelMimeType, xml.toUtf8());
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
        // Anything may be on the clipboard. A tree nested without bound takes
        // QDom quadratic time to build and overflows the stack when it is
        // released, and entities can expand a small payload into gigabytes,
        // so such payloads are refused before they are parsed (and after,
        // should the two parsers read one differently).
        const BookmarkXml::Reading reading = BookmarkXml::read(payload);
        const BookmarkXml::Verdict verdict = reading.verdict;
        bool refused = verdict != BookmarkXml::Verdict::Readable
            && verdict != BookmarkXml::Verdict::NotWellFormed;
        if (!refused) {
            // Not the byte-array overload, which decodes character references
            // above U+FFFF ("&#128578;") into unrelated private-use characters.
            // A readable payload is built from the text that was vetted; one
            // that is not well-formed gives what the reader makes of it.
            QXmlStreamReader reader;
            if (verdict == BookmarkXml::Verdict::Readable)
                reader.addData(reading.text);
            else
                reader.addData(payload);
            reader.setNamespaceProcessing(false);
            targetDocument.setContent(&reader, false);
            refused = BookmarkXml::depthBelow(targetDocument) > BookmarkXml::maxDepth;
        }
        if (refused) {
            if (verdict == BookmarkXml::Verdict::EntityExpansion)
                qCWarning(VELBOOKMARKS_LOG)
                    << "Dropped bookmarks would expand XML entities too far, not read";
            else if (verdict == BookmarkXml::Verdict::TooLarge)
                qCWarning(VELBOOKMARKS_LOG) << "Dropped bookmarks larger than"
                                            << BookmarkXml::maxDocumentSize << "bytes, not read";
            else
                qCWarning(VELBOOKMARKS_LOG) << "Dropped bookmarks nested deeper than"
                                            << BookmarkXml::maxDepth << "levels, not read";
            targetDocument.setContent(QByteArray());
            return bookmarks;
        }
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
