#include "velxml_p.h"

#include <QVector>
#include <QXmlStreamReader>

namespace BookmarkXml {

bool nestsDeeperThan(const QByteArray &xml, int limit)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limit)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

int depthBelow(const QDomNode &node)
{
    if (node.isNull())
        return 0;
    // Pre-order walk over elements with an explicit stack of levels.
    int deepest = 0;
    QVector<QPair<QDomNode, int>> pending;
    pending.append({ node, node.isElement() ? 1 : 0 });
    while (!pending.isEmpty()) {
        const auto current = pending.takeLast();
        deepest = qMax(deepest, current.second);
        for (QDomNode child = current.first.firstChild(); !child.isNull();
             child = child.nextSibling()) {
            if (child.isElement())
                pending.append({ child, current.second + 1 });
        }
    }
    return deepest;
}

int depthOf(const QDomNode &node)
{
    int depth = 0;
    for (QDomNode n = node; !n.isNull(); n = n.parentNode()) {
        if (n.isElement())
            ++depth;
    }
    return depth;
}

int replaceUnwritableCharacters(QString &xml)
{
    int replaced = 0;
    const int n = xml.size();
    QChar *data = nullptr; // detached only when something is replaced
    for (int i = 0; i < n; ++i) {
        const ushort c = xml.at(i).unicode();
        bool writable;
        if (c < 0x20)
            writable = c == '\t' || c == '\n' || c == '\r';
        else if (QChar::isHighSurrogate(c)) {
            writable = i + 1 < n && QChar::isLowSurrogate(xml.at(i + 1).unicode());
            if (writable) {
                ++i; // the pair is one character
                continue;
            }
        } else
            writable = !QChar::isLowSurrogate(c) && c != 0xFFFE && c != 0xFFFF;
        if (!writable) {
            if (!data)
                data = xml.data();
            data[i] = QChar::ReplacementCharacter;
            ++replaced;
        }
    }
    return replaced;
}

} // namespace BookmarkXml
