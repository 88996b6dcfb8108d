#include "velxml_p.h"

#include "velbookmark.h"

#include <QDomNamedNodeMap>

#include <QTextCodec>
#include <QVector>
#include <QXmlStreamReader>

namespace BookmarkXml {

namespace {

// The most characters the reader lets one entity reference expand into
// (QXmlStreamReader's default expansion limit).
constexpr qint64 maxCharactersPerReference = 4096;

/**
 * The document's text in UTF-8, for looking at its markup: as it is for
 * UTF-8 and the other encodings that write markup in ASCII, decoded for
 * UTF-16 and UTF-32, which the reader recognises too.
 */
QByteArray markupText(const QByteArray &xml)
{
    if (QTextCodec *codec = QTextCodec::codecForUtfText(xml, nullptr))
        return codec->toUnicode(xml).toUtf8();
    // UTF-16 without a byte order mark: the "<" of the start in one byte of two.
    if (xml.size() >= 2 && (xml.at(0) == '\0') != (xml.at(1) == '\0')) {
        const char *name = xml.at(0) == '\0' ? "UTF-16BE" : "UTF-16LE";
        if (QTextCodec *codec = QTextCodec::codecForName(name))
            return codec->toUnicode(xml).toUtf8();
    }
    return xml;
}

// Whether @p text declares a parameter entity ("<!ENTITY" white space "%").
bool declaresParameterEntity(const QByteArray &text)
{
    static const QByteArray keyword("<!ENTITY");
    for (int at = text.indexOf(keyword); at >= 0; at = text.indexOf(keyword, at + 1)) {
        int i = at + keyword.size();
        while (i < text.size()
               && (text.at(i) == ' ' || text.at(i) == '\t' || text.at(i) == '\n'
                   || text.at(i) == '\r'))
            ++i;
        if (i < text.size() && text.at(i) == '%')
            return true;
    }
    return false;
}

// The most characters that references to @p entities can add to @p text.
qint64 possibleExpansion(const QByteArray &text, const QXmlStreamEntityDeclarations &entities)
{
    qint64 total = 0;
    for (const QXmlStreamEntityDeclaration &entity : entities) {
        // A value that refers to other entities may grow up to the reader's
        // limit; a plain one is as long as it is.
        const QStringRef value = entity.value();
        const qint64 length = value.contains(QLatin1Char('&'))
            ? maxCharactersPerReference
            : qMin<qint64>(value.size(), maxCharactersPerReference);
        const QByteArray reference = '&' + entity.name().toUtf8() + ';';
        for (int at = text.indexOf(reference); at >= 0; at = text.indexOf(reference, at + 1)) {
            total += length;
            if (total > maxEntityExpansion)
                return total;
        }
    }
    return total;
}

} // namespace

Verdict vet(const QByteArray &xml, int depthLimit)
{
    const bool mayDeclareEntities = xml.contains("ENTITY") || xml.contains('\0');
    const QByteArray text = mayDeclareEntities ? markupText(xml) : QByteArray();
    if (mayDeclareEntities && declaresParameterEntity(text))
        return Verdict::EntityExpansion;

    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty()
                && possibleExpansion(mayDeclareEntities ? text : markupText(xml),
                                     reader.entityDeclarations())
                    > maxEntityExpansion)
                return Verdict::EntityExpansion;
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

int declareLibraryPrefixes(QDomElement root)
{
    if (root.isNull())
        return 0;
    struct Prefix
    {
        QLatin1String name; // with its colon, as names begin with it
        QLatin1String uri;
        bool needed;
    };
    Prefix prefixes[] = {
        { QLatin1String("mime:"), SharedMimeInfoNamespace, false },
        { QLatin1String("bookmark:"), DesktopBookmarksNamespace, false },
        { QLatin1String("velpriv:"), VelPrivNamespace, false },
    };
    const QLatin1String xmlns("xmlns:");
    const auto declared = [&](const Prefix &prefix) {
        return root.hasAttribute(xmlns + prefix.name.left(prefix.name.size() - 1));
    };
    int missing = 0;
    for (Prefix &prefix : prefixes) {
        prefix.needed = false;
        if (!declared(prefix))
            ++missing;
    }
    // Documents the library created declare all three: nothing to walk.
    if (missing == 0)
        return 0;

    const auto uses = [&](const QString &name) {
        for (Prefix &prefix : prefixes) {
            if (!prefix.needed && name.startsWith(prefix.name) && !declared(prefix)) {
                prefix.needed = true;
                --missing;
            }
        }
    };
    // Pre-order walk without recursion: the tree may be as deep as the
    // library reads.
    QDomNode node = root;
    while (!node.isNull() && missing > 0) {
        if (node.isElement()) {
            const QDomElement element = node.toElement();
            uses(element.tagName());
            const QDomNamedNodeMap attributes = element.attributes();
            for (int i = 0; i < attributes.count() && missing > 0; ++i)
                uses(attributes.item(i).nodeName());
        }
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node != root && node.nextSibling().isNull())
            node = node.parentNode();
        node = node.isNull() || node == root ? QDomNode() : node.nextSibling();
    }

    int added = 0;
    for (const Prefix &prefix : prefixes) {
        if (prefix.needed) {
            root.setAttribute(xmlns + prefix.name.left(prefix.name.size() - 1), prefix.uri);
            ++added;
        }
    }
    return added;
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

bool isNodeTag(const QString &tag)
{
    return tag == QLatin1String("folder") || tag == QLatin1String("bookmark")
        || tag == QLatin1String("separator");
}

int nodesBefore(const QDomNode &node)
{
    // Counting backwards from the node itself costs only the siblings before
    // it, one handle step and one name read each; walking forward through
    // the group's handles cost several handle copies per sibling, and every
    // copy is an atomic count change on a node somewhere in a large heap.
    int count = 0;
    for (QDomNode n = node.previousSibling(); !n.isNull(); n = n.previousSibling()) {
        if (n.isElement() && isNodeTag(n.nodeName()))
            ++count;
    }
    return count;
}

} // namespace BookmarkXml
