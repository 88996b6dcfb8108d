#include "velxml_p.h"

#include "velbookmark.h"

#include <QDomNamedNodeMap>

#include <QBuffer>
#include <QHash>
#include <QTextCodec>
#include <QVector>
#include <QXmlStreamReader>

#include <memory>

namespace BookmarkXml {

namespace {

// Bytes read and decoded at a time.
constexpr qint64 chunkSize = 64 * 1024;

QString notWellFormed(const QString &error, qint64 line, qint64 column)
{
    return QStringLiteral("%1 (line %2, column %3)").arg(error).arg(line).arg(column);
}

/**
 * The codec QXmlStreamReader starts with for a document beginning with
 * @p head: UTF-32 or UTF-16 when a byte order mark or the zero bytes around
 * the first "<" say so, otherwise UTF-8.
 */
QTextCodec *initialCodec(const QByteArray &head)
{
    int mib = 106; // UTF-8
    if (head.size() >= 4) {
        const auto b = [&](int i) { return uchar(head.at(i)); };
        if ((b(0) == 0 && b(1) == 0 && b(2) == 0xfe && b(3) == 0xff)
            || (b(0) == 0xff && b(1) == 0xfe && b(2) == 0 && b(3) == 0))
            mib = 1017; // UTF-32 with a byte order mark
        else if (b(0) == 0x3c && b(1) == 0 && b(2) == 0 && b(3) == 0)
            mib = 1019; // UTF-32LE
        else if (b(0) == 0 && b(1) == 0 && b(2) == 0 && b(3) == 0x3c)
            mib = 1018; // UTF-32BE
        else if ((b(0) == 0xfe && b(1) == 0xff) || (b(0) == 0xff && b(1) == 0xfe))
            mib = 1015; // UTF-16 with a byte order mark
        else if (b(0) == 0x3c && b(1) == 0)
            mib = 1014; // UTF-16LE
        else if (b(0) == 0 && b(1) == 0x3c)
            mib = 1013; // UTF-16BE
    }
    return QTextCodec::codecForMib(mib);
}

/**
 * Decodes a document the way QXmlStreamReader does: the first bytes pick a
 * codec, and an XML declaration naming another encoding switches to it.
 * The reader then decodes the whole input again from its first byte with
 * the new codec and goes on at the character where the declaration ended,
 * which is what the text built here holds too.
 */
class Decoder
{
public:
    // Sets up the decoding from the first bytes of the document; false,
    // with @p error set, when the declaration names an unknown encoding.
    bool start(const QByteArray &head, QString *error)
    {
        QTextCodec *codec = initialCodec(head);
        const QString text = codec->toUnicode(head);
        if (text.startsWith(QLatin1String("<?xml")) && text.size() > 5 && text.at(5).isSpace()) {
            const int end = text.indexOf(QLatin1String("?>"));
            if (end > 0) {
                QXmlStreamReader declaration(text.left(end + 2));
                if (declaration.readNext() == QXmlStreamReader::StartDocument) {
                    const QString encoding = declaration.documentEncoding().toString();
                    if (!encoding.isEmpty()) {
                        QTextCodec *named = QTextCodec::codecForName(encoding.toLatin1());
                        if (!named) {
                            *error = notWellFormed(
                                QStringLiteral("Encoding %1 is unsupported").arg(encoding), 1,
                                end + 2);
                            return false;
                        }
                        if (named != codec) {
                            codec = named;
                            m_pending = text.left(end + 2);
                            m_skip = end + 2;
                        }
                    }
                }
            }
        }
        m_decoder.reset(codec->makeDecoder());
        return true;
    }

    QString decode(const char *data, int size)
    {
        QString text = m_decoder->toUnicode(data, size);
        if (m_skip > 0) {
            const int skipped = qMin(m_skip, text.size());
            text.remove(0, skipped);
            m_skip -= skipped;
            if (m_skip > 0)
                return QString();
        }
        if (!m_pending.isNull()) {
            text.prepend(m_pending);
            m_pending = QString();
        }
        return text;
    }

    // Whether bytes did not decode (the reader refuses such a document).
    bool hasFailure() const { return m_decoder->hasFailure(); }

private:
    std::unique_ptr<QTextDecoder> m_decoder;
    QString m_pending; // the declaration as first decoded
    int m_skip = 0; // characters of the new decoding that the declaration stands for
};

// The most characters the reader lets one entity reference expand into
// (QXmlStreamReader's default expansion limit).
constexpr qint64 maxCharactersPerReference = 4096;

/**
 * The vetting, fed the decoded text piece by piece as it is read, so that
 * the first fault ends the read: a file that is garbage from its first
 * bytes is not read on.
 */
class Vetter
{
public:
    explicit Vetter(int depthLimit)
        : m_depthLimit(depthLimit)
    {
        m_reader.setNamespaceProcessing(false);
    }

    Verdict verdict() const { return m_verdict; }
    QString error() const { return m_error; }

    /**
     * Looks at the text from @p text's position @p from on, which the last
     * call had not seen. @p text is all of the document read so far.
     * Returns false at the first fault.
     */
    bool feed(const QString &text, int from)
    {
        // Both before the reader sees the piece: it expands parameter
        // entities while it reads the document type, and it builds a text
        // node whole, with every expansion in it.
        if (!m_pastProlog && declaresParameterEntity(text))
            return fail(Verdict::EntityExpansion);
        if (!countReferences(text))
            return fail(Verdict::EntityExpansion);

        m_reader.addData(text.mid(from));
        for (;;) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            if (token == QXmlStreamReader::Invalid)
                break;
            if (!look(token, text))
                return false;
        }
        if (m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return fail(Verdict::NotWellFormed);
        return true;
    }

    /// The verdict once all of @p text, the whole document, was fed.
    bool finish(const QString &text)
    {
        if (m_complete) {
            // After the document element the reader waits for more, so what
            // follows it is checked on its own: comments, processing
            // instructions and white space only.
            QXmlStreamReader tail(QStringLiteral("<x/>") + text.midRef(int(m_endOffset)));
            while (!tail.atEnd())
                tail.readNext();
            if (!tail.hasError())
                return true;
            m_reader.raiseError(tail.errorString());
            return fail(Verdict::NotWellFormed);
        }
        if (m_reader.error() == QXmlStreamReader::NoError)
            m_reader.raiseError(QStringLiteral("Premature end of document."));
        return fail(Verdict::NotWellFormed);
    }

private:
    bool look(QXmlStreamReader::TokenType token, const QString &text)
    {
        // What a token holds beyond the characters it took from the text
        // came from entities or declared defaults.
        qint64 delivered = 0;
        switch (token) {
        case QXmlStreamReader::DTD: {
            const QXmlStreamEntityDeclarations entities = m_reader.entityDeclarations();
            for (const QXmlStreamEntityDeclaration &entity : entities) {
                // A value that refers to other entities may grow up to the
                // reader's limit; a plain one is as long as it is.
                const QStringRef value = entity.value();
                m_entityLength.insert(entity.name().toString(),
                                      value.contains(QLatin1Char('&'))
                                          ? maxCharactersPerReference
                                          : qMin<qint64>(value.size(), maxCharactersPerReference));
                m_longestName = qMax(m_longestName, entity.name().size());
            }
            // Every reference in what was read so far, before the reader
            // goes on into it.
            m_referencesFrom = 0;
            if (!countReferences(text))
                return fail(Verdict::EntityExpansion);
            break;
        }
        case QXmlStreamReader::StartElement: {
            m_pastProlog = true;
            if (++m_depth > m_depthLimit)
                return fail(Verdict::TooDeep);
            const QXmlStreamAttributes attributes = m_reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                delivered += attribute.value().size();
            break;
        }
        case QXmlStreamReader::EndElement:
            --m_depth;
            break;
        case QXmlStreamReader::Characters:
            delivered = m_reader.text().size();
            break;
        case QXmlStreamReader::EndDocument:
            if (!m_complete)
                m_endOffset = m_reader.characterOffset();
            m_complete = true;
            break;
        default:
            break;
        }
        const qint64 tokenEnd = m_reader.characterOffset();
        if (delivered > tokenEnd - m_tokenStart) {
            m_added += delivered - (tokenEnd - m_tokenStart);
            if (m_added > maxEntityExpansion)
                return fail(Verdict::EntityExpansion);
        }
        m_tokenStart = tokenEnd;
        return true;
    }

    // Whether @p text declares a parameter entity ("<!ENTITY" white space
    // "%"); a declaration cut off at the end of the text is looked at again
    // with the next piece.
    bool declaresParameterEntity(const QString &text)
    {
        static const QString keyword = QStringLiteral("<!ENTITY");
        int at = text.indexOf(keyword, m_parameterFrom);
        for (; at >= 0; at = text.indexOf(keyword, at + 1)) {
            int i = at + keyword.size();
            while (i < text.size()
                   && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')
                       || text.at(i) == QLatin1Char('\n') || text.at(i) == QLatin1Char('\r')))
                ++i;
            if (i == text.size()) {
                m_parameterFrom = at;
                return false;
            }
            if (text.at(i) == QLatin1Char('%'))
                return true;
        }
        m_parameterFrom = qMax(m_parameterFrom, text.size() - keyword.size() + 1);
        return false;
    }

    // Adds to the possible expansion every reference to a declared entity
    // from where the last call stopped; false once it is too much. Each
    // reference counts at the longest expansion the reader allows it.
    bool countReferences(const QString &text)
    {
        if (m_entityLength.isEmpty())
            return true;
        int at = text.indexOf(QLatin1Char('&'), m_referencesFrom);
        for (; at >= 0; at = text.indexOf(QLatin1Char('&'), at + 1)) {
            // The name ends at a ";" within the longest declared name; each
            // look stops at the next "&" at the latest, so the count costs
            // one pass over the text.
            const int limit = int(qMin<qint64>(text.size(), qint64(at) + 2 + m_longestName));
            int end = -1;
            int i = at + 1;
            for (; i < limit; ++i) {
                const QChar c = text.at(i);
                if (c == QLatin1Char(';'))
                    end = i;
                if (c == QLatin1Char(';') || c == QLatin1Char('&'))
                    break;
            }
            if (end < 0) {
                if (i == text.size()) {
                    m_referencesFrom = at; // cut off: the next piece completes it
                    return true;
                }
                continue;
            }
            const auto length = m_entityLength.constFind(text.mid(at + 1, end - at - 1));
            if (length != m_entityLength.constEnd()) {
                m_possible += length.value();
                if (m_possible > maxEntityExpansion)
                    return false;
            }
            at = end;
        }
        m_referencesFrom = text.size();
        return true;
    }

    bool fail(Verdict verdict)
    {
        m_verdict = verdict;
        if (verdict == Verdict::NotWellFormed)
            m_error = notWellFormed(m_reader.errorString(), m_reader.lineNumber(),
                                    m_reader.columnNumber());
        return false;
    }

    QXmlStreamReader m_reader;
    const int m_depthLimit;
    Verdict m_verdict = Verdict::Readable;
    QString m_error;
    int m_depth = 0;
    bool m_pastProlog = false;
    bool m_complete = false;
    qint64 m_endOffset = 0; // where the document element ended
    qint64 m_tokenStart = 0;
    qint64 m_added = 0; // what tokens held beyond their own text
    qint64 m_possible = 0; // what the references counted may add
    int m_parameterFrom = 0;
    int m_referencesFrom = 0;
    QHash<QString, qint64> m_entityLength;
    int m_longestName = 0;
};

enum class Scan { Shallow, TooDeep, NeedsVetting };

/**
 * The element nesting of a document found without tokenising it, for a
 * caller whose tree builder refuses by itself what is not well-formed.
 *
 * Only a document without an internal document type subset is scanned:
 * without one nothing is declared, so no entity can expand and no attribute
 * default can be added, and nesting is all there is to bound. On
 * well-formed text the scan sees the elements the reader sees, since
 * comments, processing instructions, CDATA sections and quoted attribute
 * values are the only places where "<" is not markup; on text that is not
 * well-formed the reader stops at the first fault, and up to there the two
 * agree. Whatever the scan is not sure of (an internal subset, text outside
 * the document element, an end tag with no element open, a declaration it
 * does not know, something unfinished at the end) is handed to the full
 * vetting, which also refuses a file that is no XML from its first bytes.
 */
class NestingScan
{
public:
    explicit NestingScan(int depthLimit)
        : m_depthLimit(depthLimit)
    {
    }

    /// Scans @p text, all of the document read so far, from where it stopped.
    Scan feed(const QString &text)
    {
        const QChar *const s = text.constData();
        const int n = text.size();
        while (m_at < n) {
            const int open = text.indexOf(QLatin1Char('<'), m_at);
            if (m_depth == 0 && !onlySpace(s, m_at, open < 0 ? n : open))
                return Scan::NeedsVetting;
            if (open < 0) {
                m_at = n;
                break;
            }
            int after = -1;
            bool unfinished = false;
            const Scan scan = markup(text, open, &after, &unfinished);
            if (scan != Scan::Shallow)
                return scan;
            if (unfinished) {
                m_at = open; // looked at again with the next piece
                break;
            }
            m_at = after;
        }
        return Scan::Shallow;
    }

    /// The verdict once @p text, the whole document, was fed.
    Scan finish(const QString &text) const
    {
        return m_at < text.size() || m_depth != 0 || !m_sawElement ? Scan::NeedsVetting
                                                                   : Scan::Shallow;
    }

private:
    static bool onlySpace(const QChar *s, int from, int to)
    {
        for (int i = from; i < to; ++i) {
            const ushort c = s[i].unicode();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return false;
        }
        return true;
    }

    // The index just past the '>' closing the tag that starts at @p at,
    // skipping quoted values; -1 when the text ends first, -2 at a '['
    // outside quotes when @p subsetMatters.
    static int tagEnd(const QChar *s, int n, int at, bool subsetMatters)
    {
        QChar quote;
        for (int j = at; j < n; ++j) {
            const QChar c = s[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                return j + 1;
            } else if (subsetMatters && c == QLatin1Char('[')) {
                return -2;
            }
        }
        return -1;
    }

    static int pastEnd(const QString &text, int from, QLatin1String end)
    {
        const int at = text.indexOf(end, from);
        return at < 0 ? -1 : at + end.size();
    }

    // One construct starting with the '<' at @p open.
    Scan markup(const QString &text, int open, int *after, bool *unfinished)
    {
        const QChar *const s = text.constData();
        const int n = text.size();
        const auto startsWith = [&](QLatin1String what) {
            return QStringView(s + open, qMin(n - open, what.size())) == what;
        };
        const auto prefixOfRest = [&](QLatin1String what) {
            return n - open < what.size()
                && QLatin1String(what.data(), n - open) == QStringView(s + open, n - open);
        };
        if (open + 1 >= n) {
            *unfinished = true;
            return Scan::Shallow;
        }
        const QChar next = s[open + 1];
        if (next == QLatin1Char('?')) {
            *after = pastEnd(text, open + 2, QLatin1String("?>"));
        } else if (next == QLatin1Char('!')) {
            if (startsWith(QLatin1String("<!--"))) {
                *after = pastEnd(text, open + 4, QLatin1String("-->"));
            } else if (startsWith(QLatin1String("<![CDATA["))) {
                *after = pastEnd(text, open + 9, QLatin1String("]]>"));
            } else if (startsWith(QLatin1String("<!DOCTYPE"))) {
                *after = tagEnd(s, n, open + 9, true);
                if (*after == -2)
                    return Scan::NeedsVetting;
            } else if (prefixOfRest(QLatin1String("<!DOCTYPE"))
                       || prefixOfRest(QLatin1String("<![CDATA["))) {
                *after = -1;
            } else {
                return Scan::NeedsVetting;
            }
        } else if (next == QLatin1Char('/')) {
            *after = tagEnd(s, n, open + 2, false);
            if (*after > 0 && --m_depth < 0)
                return Scan::NeedsVetting;
        } else {
            *after = tagEnd(s, n, open + 1, false);
            if (*after > 0) {
                if (m_depth == 0 && m_sawElement)
                    return Scan::NeedsVetting; // a second document element
                m_sawElement = true;
                // An empty element counts for its level too, as in the vetting.
                if (m_depth + 1 > m_depthLimit)
                    return Scan::TooDeep;
                if (s[*after - 2] != QLatin1Char('/'))
                    ++m_depth;
            }
        }
        *unfinished = *after < 0;
        return Scan::Shallow;
    }

    const int m_depthLimit;
    int m_at = 0;
    int m_depth = 0;
    bool m_sawElement = false;
};

} // namespace

Reading read(QIODevice *device, qint64 sizeLimit, int depthLimit, Checks checks)
{
    Reading reading;
    // Refused unread: a file of a gigabyte of zeros is damage, and reading it
    // only to refuse it would cost the memory the bound is there to save.
    if (!device->isSequential() && device->size() - device->pos() > sizeLimit) {
        reading.verdict = Verdict::TooLarge;
        return reading;
    }

    QString text;
    Decoder decoder;
    Vetter vetter(depthLimit);
    // Bounds only: the nesting scan stands in for the vetting until it meets
    // something it is not sure of.
    NestingScan nesting(depthLimit);
    bool vetting = checks == Checks::All;
    bool started = false;
    qint64 total = 0;
    QByteArray chunk;
    for (;;) {
        chunk = device->read(chunkSize);
        if (chunk.isEmpty())
            break;
        total += chunk.size();
        if (total > sizeLimit) {
            reading.verdict = Verdict::TooLarge;
            return reading;
        }
        if (!started) {
            // The first chunk holds the declaration whole: it is short.
            started = true;
            if (!decoder.start(chunk, &reading.error))
                return reading;
        }
        const QString piece = decoder.decode(chunk.constData(), chunk.size());
        if (decoder.hasFailure()) {
            reading.error = QStringLiteral("Encountered incorrectly encoded content.");
            return reading;
        }
        // Never a character of XML, and all a damaged file may hold: the
        // rest is not read.
        const int nul = piece.indexOf(QChar(0));
        if (nul >= 0) {
            reading.error = QStringLiteral("a NUL character at character %1")
                                .arg(qint64(text.size()) + nul + 1);
            return reading;
        }
        int from = text.size();
        text += piece;
        if (!vetting) {
            const Scan scan = nesting.feed(text);
            if (scan == Scan::TooDeep) {
                reading.verdict = Verdict::TooDeep;
                return reading;
            }
            if (scan == Scan::NeedsVetting) {
                vetting = true;
                from = 0; // the vetting starts from the first character
            }
        }
        if (vetting && !vetter.feed(text, from)) {
            reading.verdict = vetter.verdict();
            reading.error = vetter.error();
            return reading;
        }
    }
    if (!vetting && nesting.finish(text) == Scan::NeedsVetting) {
        vetting = true;
        if (!vetter.feed(text, 0)) {
            reading.verdict = vetter.verdict();
            reading.error = vetter.error();
            return reading;
        }
    }
    if (vetting && !vetter.finish(text)) {
        reading.verdict = vetter.verdict();
        reading.error = vetter.error();
        return reading;
    }
    reading.verdict = Verdict::Readable;
    reading.text = std::move(text);
    return reading;
}

Reading read(const QByteArray &xml, qint64 sizeLimit, int depthLimit, Checks checks)
{
    QByteArray data(xml);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer, sizeLimit, depthLimit, checks);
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

namespace {

// The library's name-space prefixes and their URIs, as the default
// document declares them.
struct LibraryPrefix
{
    QLatin1String name;
    QLatin1String uri;
};
const LibraryPrefix libraryPrefixes[] = {
    { QLatin1String("mime"), SharedMimeInfoNamespace },
    { QLatin1String("bookmark"), DesktopBookmarksNamespace },
    { QLatin1String("velpriv"), VelPrivNamespace },
};
constexpr int libraryPrefixCount = int(sizeof(libraryPrefixes) / sizeof(libraryPrefixes[0]));

QString declarationOf(const LibraryPrefix &prefix)
{
    return QLatin1String("xmlns:") + prefix.name;
}

// Declares on @p root the prefixes marked in @p needed; the number declared.
int declare(QDomElement &root, const bool (&needed)[libraryPrefixCount])
{
    int added = 0;
    for (int i = 0; i < libraryPrefixCount; ++i) {
        if (needed[i]) {
            root.setAttribute(declarationOf(libraryPrefixes[i]), libraryPrefixes[i].uri);
            ++added;
        }
    }
    return added;
}

} // namespace

int declareLibraryPrefixes(QDomElement root)
{
    if (root.isNull())
        return 0;
    bool undeclared[libraryPrefixCount];
    bool needed[libraryPrefixCount] = {};
    int missing = 0;
    for (int i = 0; i < libraryPrefixCount; ++i) {
        undeclared[i] = !root.hasAttribute(declarationOf(libraryPrefixes[i]));
        missing += undeclared[i];
    }
    // Documents the library created declare all three: nothing to walk.
    if (missing == 0)
        return 0;

    const auto uses = [&](const QString &name) {
        for (int i = 0; i < libraryPrefixCount; ++i) {
            const QLatin1String prefix = libraryPrefixes[i].name;
            if (undeclared[i] && !needed[i] && name.size() > prefix.size()
                && name.at(prefix.size()) == QLatin1Char(':') && name.startsWith(prefix)) {
                needed[i] = true;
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
    return declare(root, needed);
}

int declareLibraryPrefixes(QDomElement root, const QString &serialised)
{
    if (root.isNull())
        return 0;
    bool undeclared[libraryPrefixCount];
    bool any = false;
    for (int i = 0; i < libraryPrefixCount; ++i)
        any |= undeclared[i] = !root.hasAttribute(declarationOf(libraryPrefixes[i]));
    if (!any)
        return 0;

    // One pass over the colons of the text: a prefixed element name follows
    // "<", an attribute name white space inside a tag. Text that only looks
    // like an attribute name is rare, and then the walk decides.
    bool element[libraryPrefixCount] = {};
    const QChar *const text = serialised.constData();
    for (int at = serialised.indexOf(QLatin1Char(':')); at >= 0;
         at = serialised.indexOf(QLatin1Char(':'), at + 1)) {
        for (int i = 0; i < libraryPrefixCount; ++i) {
            const QLatin1String prefix = libraryPrefixes[i].name;
            const int length = prefix.size();
            if (!undeclared[i] || at <= length || QStringView(text + at - length, length) != prefix)
                continue;
            const QChar before = text[at - length - 1];
            if (before == QLatin1Char('<'))
                element[i] = true;
            else if (before == QLatin1Char(' ') || before == QLatin1Char('\n')
                     || before == QLatin1Char('\t') || before == QLatin1Char('\r'))
                return declareLibraryPrefixes(root);
        }
    }
    for (int i = 0; i < libraryPrefixCount; ++i)
        element[i] = element[i] && undeclared[i];
    return declare(root, element);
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
