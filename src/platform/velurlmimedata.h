#ifndef VELURLMIMEDATA_H
#define VELURLMIMEDATA_H

#include <velbookmarks_export.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

class QMimeData;

/**
 * URL lists on mime data. Besides the standard "text/uri-list" a second list
 * of the original (non-local) URLs can travel, for receivers that prefer the
 * URL the user saw over a local copy.
 */
namespace VelUrlMimeData {

/// Named texts that travel beside the URLs.
typedef QMap<QString, QString> MetaDataMap;

/// Which of the two URL lists urlsFromMimeData() reads first.
enum DecodeOption {
    PreferLocalUrls = 0, ///< read "text/uri-list" first
    PreferVelUrls = 1, ///< read the original URL list first
};
/// A combination of DecodeOption values.
Q_DECLARE_FLAGS(DecodeOptions, DecodeOption)

/**
 * Puts @p urls on @p mimeData. When @p mostLocalUrls is given and differs,
 * it becomes "text/uri-list" and @p urls travel as the original list.
 */
VELBOOKMARKS_EXPORT void setUrls(const QList<QUrl> &urls, const QList<QUrl> &mostLocalUrls,
                                 QMimeData *mimeData);
/// Stores @p metaData beside the URLs.
VELBOOKMARKS_EXPORT void setMetaData(const MetaDataMap &metaData, QMimeData *mimeData);
/// The formats that carry URLs, in the order they are read.
VELBOOKMARKS_EXPORT QStringList mimeDataTypes();
/// The URLs on @p mimeData, in order; empty when there are none.
VELBOOKMARKS_EXPORT QList<QUrl> urlsFromMimeData(const QMimeData *mimeData,
                                                 DecodeOptions decodeOptions = PreferLocalUrls,
                                                 MetaDataMap *metaData = nullptr);

} // namespace VelUrlMimeData

Q_DECLARE_OPERATORS_FOR_FLAGS(VelUrlMimeData::DecodeOptions)

#endif
