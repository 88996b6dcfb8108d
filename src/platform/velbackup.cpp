#include "velbackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

    // QSaveFile, so that a failed copy never leaves a truncated backup in
    // place of the previous good one.
    QSaveFile out(backupName);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // A copy of a private file must not be readable by more users than the
    // file itself.
    out.setPermissions(in.permissions());

    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            break;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            break;
    }
    return out.commit();
}
