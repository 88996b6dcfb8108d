/*
 * Writes and reads URL lists and named texts on mime data. The URLs a receiver should open go into
 * the standard list; the originals travel in a second format when they differ, and the decode
 * options choose which list is read first.
 */
#include "velurlmimedata.h"

#include <QMimeData>

namespace {

const QString uriListFormat = QStringLiteral("text/uri-list");
const QString originalUriListFormat = QStringLiteral("application/x-vel-original-uri-list");
const QString metaDataFormat = QStringLiteral("application/x-vel-metadata");
const QString metaDataSeparator = QStringLiteral("$@@$");

QByteArray encodeUriList(const QList<QUrl> &urls)
{
    QByteArray data;
    for (const QUrl &url : urls) {
        data += url.toEncoded();
        data += "\r\n";
    }
    return data;
}

// text/uri-list as RFC 2483 has it: CRLF lines, "#" lines are comments.
QList<QUrl> decodeUriList(const QByteArray &data)
{
    QList<QUrl> urls;
    const QList<QByteArray> lines = data.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('#'))
            continue;
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        urls.append(QUrl::fromEncoded(trimmed));
    }
    return urls;
}

} // namespace

void VelUrlMimeData::setUrls(const QList<QUrl> &urls, const QList<QUrl> &mostLocalUrls,
                             QMimeData *mimeData)
{
    // With one list there is nothing to tell apart, so the second format is left out; a reader
    // that prefers it falls back to the standard list.
    if (mostLocalUrls.isEmpty() || mostLocalUrls == urls) {
        mimeData->setUrls(urls);
        return;
    }
    mimeData->setUrls(mostLocalUrls);
    mimeData->setData(originalUriListFormat, encodeUriList(urls));
}

void VelUrlMimeData::setMetaData(const MetaDataMap &metaData, QMimeData *mimeData)
{
    QString text;
    // The map {a: 1} becomes "a$@@$1$@@$", so a value too ends with a separator.
    for (auto it = metaData.cbegin(); it != metaData.cend(); ++it)
        text += it.key() + metaDataSeparator + it.value() + metaDataSeparator;
    mimeData->setData(metaDataFormat, text.toUtf8());
}

QStringList VelUrlMimeData::mimeDataTypes()
{
    return QStringList { originalUriListFormat, uriListFormat };
}

QList<QUrl> VelUrlMimeData::urlsFromMimeData(const QMimeData *mimeData, DecodeOptions decodeOptions,
                                             MetaDataMap *metaData)
{
    QList<QUrl> urls;
    if (decodeOptions.testFlag(PreferVelUrls))
        urls = decodeUriList(mimeData->data(originalUriListFormat));
    if (urls.isEmpty())
        urls = decodeUriList(mimeData->data(uriListFormat));
    // Last resort for readers that prefer local URLs: the original list.
    if (urls.isEmpty() && !decodeOptions.testFlag(PreferVelUrls))
        urls = decodeUriList(mimeData->data(originalUriListFormat));

    if (metaData) {
        const QString text = QString::fromUtf8(mimeData->data(metaDataFormat));
        const QStringList parts = text.split(metaDataSeparator);
        // Splitting "a$@@$1$@@$" gives "a", "1" and an empty last part, which i + 1 < size leaves
        // out. Absent metadata gives one empty part and inserts nothing.
        for (int i = 0; i + 1 < parts.size(); i += 2)
            metaData->insert(parts.at(i), parts.at(i + 1));
    }
    return urls;
}
