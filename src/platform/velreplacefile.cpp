#include "velreplacefile_p.h"

#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#endif

namespace VelReplaceFile {

namespace {

// Renames @p from over @p to, replacing whatever entry has that name.
bool renameOver(const QString &from, const QString &to, QString *error)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(from.utf16()),
                    reinterpret_cast<const wchar_t *>(to.utf16()), MOVEFILE_REPLACE_EXISTING))
        return true;
    *error = QStringLiteral("cannot rename the temporary file");
    return false;
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
#endif
}

} // namespace

bool write(const QString &path, QFileDevice::Permissions permissions,
           const std::function<bool(QFileDevice &)> &fill, QString *error)
{
    QString ignored;
    QString &reason = error ? *error : ignored;
    const QFileInfo target(path);
    if (target.isDir() && !target.isSymLink()) {
        reason = QStringLiteral("is a folder");
        return false;
    }
    // Created with O_EXCL under a name of its own: nothing planted there can
    // redirect the write.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        reason = file.errorString();
        return false;
    }
    if (!fill(file) || !file.flush()) {
        reason = file.errorString();
        return false;
    }
#ifndef Q_OS_WIN
    // On disk before the rename, so that a crash leaves the old file or the
    // whole new one, as QSaveFile does.
    if (::fsync(file.handle()) != 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#endif
    file.setPermissions(permissions);
    file.close();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return false;
    }
    if (!renameOver(file.fileName(), path, &reason))
        return false;
    // The temporary name is gone; another file may take it now.
    file.setAutoRemove(false);
    return true;
}

} // namespace VelReplaceFile
