/*
 * Helpers for tests: they read and write files, build and take apart QDom trees, and resolve XML
 * namespaces. They share no state, and failures show in the returned value. nestFolders() and
 * dismantle() use loops instead of recursion, so depth does not consume the call stack.
 * namespaceAwareRead() resolves prefixes, which documentFromXml() leaves as plain parts of the
 * names.
 */
#include "testsupport.h"

#include <QXmlStreamReader>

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
    // An empty result can mean an empty file as well as one that did not open.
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
    // A parse failure only warns; the caller still gets a document back.
    if (!doc.setContent(xml, false, &error, &line))
        qWarning("fixture does not parse: %s at line %d", qPrintable(error), line);
    return doc;
}

QString existingCorpusDir(const QString &dir)
{
    // Without the isEmpty() test an empty dir would look for the manifest in the filesystem root.
    if (dir.isEmpty() || !QFileInfo(dir + QStringLiteral("/MANIFEST.md")).exists())
        return QString();
    return QDir(dir).absolutePath();
}

QDomElement nestFolders(QDomDocument &doc, int depth)
{
    if (depth <= 0)
        return doc.documentElement();
    // Bottom up: appending below a deep node makes QDom walk all its ancestors.
    const QDomElement deepest = doc.createElement(QStringLiteral("folder"));
    QDomElement top = deepest;
    // Starts at 1 because deepest already counts: depth 3 wraps it twice.
    for (int i = 1; i < depth; ++i) {
        QDomElement folder = doc.createElement(QStringLiteral("folder"));
        folder.appendChild(top);
        top = folder;
    }
    doc.documentElement().appendChild(top);
    return deepest;
}

void dismantle(QDomNode node)
{
    // Top down, so that every removal happens right below a detached node:
    // QDom walks up to the document on insertion and removal.
    QList<QDomNode> pending;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        pending.append(child);
    // Works from the collected list because a removed node loses its link to the next sibling.
    for (const QDomNode &child : qAsConst(pending))
        node.removeChild(child);
    // Each node taken here gives up its children before its handle goes, so destroying it does not
    // recurse down the tree.
    while (!pending.isEmpty()) {
        QDomNode current = pending.takeLast();
        QList<QDomNode> children;
        for (QDomNode child = current.firstChild(); !child.isNull(); child = child.nextSibling())
            children.append(child);
        for (const QDomNode &child : qAsConst(children)) {
            current.removeChild(child);
            pending.append(child);
        }
    }
}

NamespaceRead namespaceAwareRead(const QByteArray &xml)
{
    NamespaceRead read;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Unprefixed names are skipped, even when a default namespace applies.
        if (!reader.prefix().isEmpty())
            read.uris.insert(reader.qualifiedName().toString(), reader.namespaceUri().toString());
        const QXmlStreamAttributes attributes = reader.attributes();
        for (const QXmlStreamAttribute &attribute : attributes) {
            if (!attribute.prefix().isEmpty())
                read.uris.insert(attribute.qualifiedName().toString(),
                                 attribute.namespaceUri().toString());
        }
    }
    // Names found before the error stay in uris.
    if (reader.hasError())
        read.error = reader.errorString();
    return read;
}

// Root may write into folders without write permission, so such tests skip.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace VelTest
