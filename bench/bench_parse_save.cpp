// The floor of the tool's import: a bare program that parses an XBEL file
// with QDom and writes it out again, atomically, as the tool's save does.
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QFile in(QString::fromLocal8Bit(argv[1]));
    QDomDocument doc;
    if (!in.open(QIODevice::ReadOnly) || !doc.setContent(in.readAll()))
        return 1;
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write(doc.toString(1).toUtf8());
    return out.commit() ? 0 : 1;
}
