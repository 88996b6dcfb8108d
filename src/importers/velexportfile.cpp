#include "velexportfile_p.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Writes all of @p data, however many calls the device takes for it.
bool writeAll(QFileDevice &file, const QByteArray &data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = file.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool writeInPlace(const QString &path, const QByteArray &data, QString *errorString)
{
    // Unbuffered, so that a device that refuses the data (a full disk,
    // /dev/full) says so at the write and not in a flush nobody checks.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *errorString = file.errorString();
        return false;
    }
    if (!writeAll(file, data)) {
        *errorString = file.errorString();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *errorString = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool VelExportFile::isSpecial(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

bool VelExportFile::write(const QString &path, const QByteArray &data, QString *errorString)
{
    if (isSpecial(path))
        return writeInPlace(path, data, errorString);

    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        *errorString = file.errorString();
        return false;
    }
    // The explicit flush: commit() does not look at an error of the last
    // buffered write (a file-size limit, a disk that filled up), and when it
    // wrote in place it reports success whatever happened.
    if (!writeAll(file, data) || !file.flush() || file.error() != QFileDevice::NoError) {
        *errorString = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *errorString = file.errorString();
        return false;
    }
    return true;
}
