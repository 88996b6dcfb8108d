#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <unistd.h>

namespace VelTest {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

QDomDocument documentFromXml(const QString &xml)
{
    QDomDocument doc;
    QString error;
    int line = 0;
    if (!doc.setContent(xml, false, &error, &line))
        qWarning("fixture does not parse: %s at line %d", qPrintable(error), line);
    return doc;
}

QString existingCorpusDir(const QString &dir)
{
    if (dir.isEmpty() || !QFileInfo(dir + QStringLiteral("/MANIFEST.md")).exists())
        return QString();
    return QDir(dir).absolutePath();
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace VelTest
