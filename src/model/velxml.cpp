#include "velxml_p.h"

#include <QVector>
#include <QXmlStreamReader>

namespace BookmarkXml {

namespace {

// "<!ENTITY" as the common encodings write it. Found in the raw bytes, it
// stops a declaration before the reader expands it (the reader expands
// parameter entities while it reads the document type, before reporting
// it); other encodings are caught when the document type is reported.
bool mentionsEntityDeclaration(const QByteArray &xml)
{
    static const char keyword[] = "<!ENTITY";
    if (xml.contains(keyword))
        return true;
    QByteArray le;
    QByteArray be;
    for (const char *c = keyword; *c; ++c) {
        le.append(*c).append('\0');
        be.append('\0').append(*c);
    }
    return xml.contains(le) || xml.contains(be);
}

} // namespace

Verdict vet(const QByteArray &xml, int depthLimit)
{
    if (mentionsEntityDeclaration(xml))
        return Verdict::DeclaresEntities;
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty())
                return Verdict::DeclaresEntities;
            break;
        case QXmlStreamReader::StartElement:
            if (++depth > depthLimit)
                return Verdict::TooDeep;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return Verdict::Readable;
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
