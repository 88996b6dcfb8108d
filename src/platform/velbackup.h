#ifndef VELBACKUP_H
#define VELBACKUP_H

#include <velbookmarks_export.h>

#include <QString>

/// Backup copies of files that are about to be overwritten.
namespace VelBackup {

/**
 * Copies @p fileName to @p backupDir (empty: the file's own folder) under the
 * file's name followed by @p backupExtension, replacing an older backup
 * atomically. A link at the backup's name is replaced, never written
 * through, and a folder there is left alone. The backup gets the
 * permissions of the original.
 *
 * @return false when there is no such file (or it is not a regular file),
 * when the backup would be the file itself, when a folder has the backup's
 * name, or when the copy fails; an older backup then stays as it was.
 */
VELBOOKMARKS_EXPORT bool simpleBackupFile(const QString &fileName,
                                          const QString &backupDir = QString(),
                                          const QString &backupExtension = QStringLiteral("~"));

} // namespace VelBackup

#endif
