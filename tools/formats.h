// velbookmarks: the foreign formats the tool reads and writes, one row each.
#pragma once

#include <QString>
#include <QVector>

class VelBookmarkExporterBase;
class VelBookmarkImporterBase;

namespace VelTool {

struct Format
{
    /// The key typed on the command line (the library factory's keys).
    QString key;
    /// Makes the importer, or null when the format is never read.
    VelBookmarkImporterBase *(*makeImporter)();
    /// Makes the exporter writing to a path, or null when it is never written.
    VelBookmarkExporterBase *(*makeExporter)(const QString &path);
    /// The format is a folder (of favourites), not a file.
    bool directory;
    /// What a user calls it ("an Opera hotlist").
    QString name;
    /// Formats of one family read each other's files (netscape, mozilla).
    QString family;
};

/// Every format, in the order the help names them.
const QVector<Format> &formats();

/// The format of @p key, or null; keys are matched exactly.
const Format *findFormat(const QString &key);

/**
 * The format of @p path judged by its content: a folder is IE favourites, an
 * "xbel" document element XBEL, "Opera Hotlist" in the first lines Opera, a
 * <DL> or the Netscape DOCTYPE Netscape HTML (mozilla when it declares
 * UTF-8 or decodes as UTF-8). Null when none of them fits.
 */
const Format *detectFormat(const QString &path);

/// "netscape, mozilla, ..." of the formats that import or that export.
QString importKeys();
QString exportKeys();

} // namespace VelTool
