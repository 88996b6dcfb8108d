#ifndef VELBACKUP_H
#define VELBACKUP_H

#include <velbookmarks_export.h>

#include <QString>

/// Backup copies of files that are about to be overwritten.
namespace VelBackup {

/**
 * Copies @p fileName to @p backupDir (empty: the file's own folder) under the
 * file's name followed by @p backupExtension, replacing an older backup
 * atomically. The backup gets the permissions of the original.
 *
 * @return false when there is no such file, when the backup would be the file
 * itself, or when the copy fails; an older backup then stays as it was.
 */
VELBOOKMARKS_EXPORT bool simpleBackupFile(const QString &fileName,
                                          const QString &backupDir = QString(),
                                          const QString &backupExtension = QStringLiteral("~"));

} // namespace VelBackup

#endif
