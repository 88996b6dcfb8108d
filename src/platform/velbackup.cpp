#include "velbackup.h"

#include "velreplacefile_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool VelBackup::simpleBackupFile(const QString &fileName, const QString &backupDir,
                                 const QString &backupExtension)
{
    const QFileInfo source(fileName);
    if (fileName.isEmpty() || !source.isFile())
        return false;

    const QString dir = backupDir.isEmpty() ? source.absolutePath() : backupDir;
    const QString backupName
        = QDir::cleanPath(QDir(dir).absoluteFilePath(source.fileName() + backupExtension));
    if (backupName == QDir::cleanPath(source.absoluteFilePath()))
        return false;

    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        return false;

    // Through a new file renamed over the backup's name: a failed copy never
    // leaves a truncated backup in place of the previous good one, and a
    // link planted at that name is replaced, never written through. The copy
    // of a private file must not be readable by more users than the file
    // itself.
    return VelReplaceFile::write(backupName, in.permissions(), [&in](QFileDevice &out) {
        char buffer[64 * 1024];
        for (;;) {
            const qint64 n = in.read(buffer, sizeof buffer);
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            if (out.write(buffer, n) != n)
                return false;
        }
    });
}
