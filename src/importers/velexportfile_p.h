//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELEXPORTFILE_P_H
#define VELEXPORTFILE_P_H

#include <QByteArray>
#include <QString>

// Whole-file writes of the exporters that write one file (Netscape, Opera).
namespace VelExportFile {

/**
 * Whether @p path names something that exists and is, once links are
 * followed, neither a regular file nor a directory: a device such as
 * /dev/null, a named pipe. Such a target is written in place; a temporary
 * file renamed over it would replace the device or the pipe with a regular
 * file.
 */
bool isSpecial(const QString &path);

/**
 * Writes @p data as the whole content of @p path and returns whether all of
 * it arrived, with the reason in @p errorString otherwise.
 *
 * A regular file, or a new one, is written to a temporary file that
 * replaces it only once all of it was written, so a failed export leaves
 * the previous file as it was. A writable file in a folder that is not
 * writable is written in place, as nothing else can be done there. A
 * special target (isSpecial()) is always written in place.
 */
bool write(const QString &path, const QByteArray &data, QString *errorString);

} // namespace VelExportFile

#endif
