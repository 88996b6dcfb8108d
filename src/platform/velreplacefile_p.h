//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELREPLACEFILE_P_H
#define VELREPLACEFILE_P_H

#include <QFileDevice>
#include <QString>

#include <functional>

/// Whole-file writes that replace what is at a name instead of writing through it.
namespace VelReplaceFile {

/**
 * Writes a new file at @p path: @p fill writes the content into a new
 * temporary file in the same folder, which is then renamed over @p path.
 * So a link at @p path is replaced, never followed (QSaveFile writes to a
 * link's target), and the file at @p path is always either the old one or
 * the whole new one. The new file gets @p permissions.
 *
 * A folder at @p path is left alone. Returns false, with @p error set,
 * when @p path is a folder, when @p fill returns false, or when the
 * temporary file cannot be made, written or renamed; nothing is left behind
 * then.
 */
bool write(const QString &path, QFileDevice::Permissions permissions,
           const std::function<bool(QFileDevice &)> &fill, QString *error = nullptr);

} // namespace VelReplaceFile

#endif
