#include "velnetscape.h"

#include "velbookmarks_debug_p.h"
#include "velcharsets_p.h"
#include "velexportfile_p.h"
#include "velwidgetguard_p.h"

#include <VelBookmarkGroup>
#include <VelCharsets>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextCodec>
#include <QTextStream>
#include <QVector>

#include <cstring>

namespace {

// The file is read in chunks of this many bytes, whatever its lines.
constexpr int chunkSize = 64 * 1024;

// The longest URL, title, folder name or folder attribute text kept, in
// bytes: data: URLs run to tens of mebibytes, and anything longer is not a
// bookmark anyone can use. Every other part of a line is looked at as it
// goes by and never held.
constexpr int maxFieldLength = 64 * 1024 * 1024;

// The longest attribute name or META value looked at.
constexpr int maxNameLength = 256;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

/**
 * A bounded text field: bytes are appended up to maxFieldLength; what
 * comes after is counted and dropped.
 */
struct Field
{
    Field() { bytes.reserve(keptCapacity); }

    QByteArray bytes;
    bool overflow = false;
    int limit = maxFieldLength;

    void append(const char *data, qint64 n)
    {
        const qint64 room = limit - bytes.size();
        if (n > room) {
            overflow = true;
            n = room;
        }
        if (n > 0)
            bytes.append(data, int(n));
    }
    /// Empties the field for the next entry. Its buffer is used again (a
    /// field per entry would be an allocation or two per entry), unless a
    /// huge one made it huge.
    void clear()
    {
        if (bytes.capacity() > keptCapacity * 64) {
            bytes = QByteArray();
            bytes.reserve(keptCapacity);
        }
        bytes.resize(0); // keeps the reserved buffer
        overflow = false;
    }

private:
    static constexpr int keptCapacity = 1024;
};

/// Whether @p n bytes at @p data are @p upper, compared after ASCII
/// upper-casing of the bytes.
bool equalsUpper(const char *data, const char *upper, int n)
{
    for (int i = 0; i < n; ++i) {
        const char c = data[i];
        if ((c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c) != upper[i])
            return false;
    }
    return true;
}

/**
 * The file as a stream of bytes through one chunk buffer, with the few
 * scans the reader needs. A scan never passes a line end: the reader is
 * line-oriented, and every scan stops in front of the '\n'. The line end
 * is looked for once per line, and the scans look no further.
 */
class Source
{
public:
    explicit Source(QIODevice *device)
        : m_device(device)
        , m_buffer(chunkSize, Qt::Uninitialized)
    {
    }

    /// The number of bytes at the read position, reading on when there are
    /// none; 0 at the end of the file.
    int available()
    {
        if (m_pos == m_end)
            fill();
        return m_end - m_pos;
    }
    /// At least @p n bytes at the read position, fewer only at the end.
    int ensure(int n)
    {
        if (m_end - m_pos < n)
            fill(n);
        return m_end - m_pos;
    }
    const char *data() const { return m_buffer.constData() + m_pos; }
    void advance(int n)
    {
        if (m_record)
            m_record->append(data(), n);
        m_pos += n;
        if (m_pos > m_lineEnd)
            findLineEnd(m_pos);
    }
    /// Every byte consumed from now on is appended to @p record as well;
    /// null stops that.
    void record(Field *record) { m_record = record; }
    /// The byte at the read position, or -1 at the end of the file.
    int peek() { return available() ? uchar(m_buffer.constData()[m_pos]) : -1; }
    bool atLineEnd() { return available() == 0 || m_buffer.constData()[m_pos] == '\n'; }

    /// Whether the next bytes are @p upper, compared after ASCII upper-casing.
    template<int size> bool at(const char (&upper)[size])
    {
        constexpr int n = size - 1;
        return ensure(n) >= n && equalsUpper(data(), upper, n);
    }
    /// As at(), and consumes them on a match.
    template<int size> bool take(const char (&upper)[size])
    {
        if (!at(upper))
            return false;
        advance(size - 1);
        return true;
    }

    /// The number of buffered bytes at the read position before the first
    /// one for which @p stop holds (no more are read for it).
    template<typename Stop> int span(Stop stop) const
    {
        const char *begin = data();
        const char *end = begin + (m_end - m_pos);
        const char *p = begin;
        while (p < end && !stop(*p))
            ++p;
        return int(p - begin);
    }

    void skipBlanks()
    {
        while (available()) {
            const int n = span([](char c) { return !isBlank(c); });
            const bool more = n == m_end - m_pos;
            advance(n);
            if (!more)
                return;
        }
    }

    /**
     * Appends to @p out (when given) the bytes up to the first of @p a,
     * @p b, the line end or the end of the file, and stops in front of it.
     * Returns the byte it stopped at, -1 at the end of the file.
     */
    int copyUntil(char a, char b, Field *out)
    {
        while (available()) {
            const char *begin = data();
            // The line end, or the end of what is buffered of this line.
            const char *stop = m_buffer.constData() + m_lineEnd;
            // memchr for each byte sought, each bounded by the nearest hit
            // so far: long attribute values are passed over at memchr's pace.
            if (const void *hit = memchr(begin, a, size_t(stop - begin)))
                stop = static_cast<const char *>(hit);
            if (b != a) {
                if (const void *hit = memchr(begin, b, size_t(stop - begin)))
                    stop = static_cast<const char *>(hit);
            }
            if (out)
                out->append(begin, stop - begin);
            advance(int(stop - begin));
            if (m_pos < m_end)
                return m_buffer.constData()[m_pos];
        }
        return -1;
    }

    /// Consumes the rest of the line, its line end included.
    void skipLine()
    {
        while (available()) {
            const bool complete = m_lineEnd < m_end;
            advance(complete ? m_lineEnd - m_pos + 1 : m_end - m_pos);
            if (complete)
                return;
        }
    }

private:
    void fill(int want = 1)
    {
        // Keep the unread bytes, for a look ahead across the chunk's end.
        const int kept = m_end - m_pos;
        if (kept > 0 && m_pos > 0)
            memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(kept));
        const int lineEnd = m_lineEnd - m_pos;
        m_pos = 0;
        m_end = kept;
        while (m_end < want && !m_atEnd) {
            const qint64 n = m_device->read(m_buffer.data() + m_end, m_buffer.size() - m_end);
            if (n <= 0)
                m_atEnd = true;
            else
                m_end += int(n);
        }
        // A line end among the kept bytes stays where it is; else the new
        // bytes may hold it.
        if (lineEnd < kept)
            m_lineEnd = lineEnd;
        else
            findLineEnd(kept);
    }

    /// Finds the line end at or after @p from, which starts a line or
    /// continues one with no line end before it.
    void findLineEnd(int from)
    {
        const char *begin = m_buffer.constData();
        const void *hit = memchr(begin + from, '\n', size_t(m_end - from));
        m_lineEnd = hit ? int(static_cast<const char *>(hit) - begin) : m_end;
    }

    QIODevice *m_device;
    QByteArray m_buffer;
    int m_pos = 0;
    int m_end = 0;
    // The first '\n' at or after m_pos, or m_end when the buffered bytes
    // hold none; no line end lies between m_pos and it.
    int m_lineEnd = 0;
    bool m_atEnd = false;
    Field *m_record = nullptr;
};

/**
 * Reads the attribute name at the read position: the bytes up to a blank,
 * '=', '>' or the line end, upper-cased, at most maxNameLength of them.
 */
bool endsAttributeName(char c)
{
    return c == '\n' || c == '=' || c == '>' || isBlank(c);
}

/**
 * Consumes the attribute name at the read position (the bytes up to a
 * blank, '=', '>' or the line end) and returns its length; @p matches says
 * whether it is @p wanted (upper case), compared without case.
 */
int takeAttributeName(Source &in, const QByteArray &wanted, bool *matches)
{
    int length = 0;
    bool same = !wanted.isEmpty();
    while (in.available()) {
        const int buffered = in.available();
        const int n = in.span(endsAttributeName);
        same = same && length + n <= wanted.size()
            && equalsUpper(in.data(), wanted.constData() + length, n);
        length += n;
        in.advance(n);
        if (n < buffered)
            break;
    }
    *matches = same && length == wanted.size();
    return length;
}

/// The attribute name at the read position, upper-cased, at most
/// maxNameLength bytes of it.
QByteArray readAttributeName(Source &in)
{
    QByteArray name;
    for (int c = in.peek(); c >= 0 && c != '\n' && c != '=' && c != '>' && !isBlank(char(c));
         c = in.peek()) {
        if (name.size() < maxNameLength)
            name.append(char(c));
        in.advance(1);
    }
    return name.toUpper();
}

/**
 * Reads an attribute value after its '=': double-quoted, single-quoted or
 * bare. Returns false when the value, and so the tag, does not end on
 * this line.
 */
bool readAttributeValue(Source &in, Field *out)
{
    const int c = in.peek();
    if (c == '"' || c == '\'') {
        in.advance(1);
        if (in.copyUntil(char(c), char(c), out) != c)
            return false;
        in.advance(1);
        return true;
    }
    while (in.available()) {
        const int buffered = in.available();
        const int n = in.span([](char b) { return b == '\n' || b == '>' || isBlank(b); });
        if (out)
            out->append(in.data(), n);
        in.advance(n);
        if (n < buffered)
            break;
    }
    return true;
}

/**
 * Reads the attributes of a tag whose name was just consumed, up to and
 * including the '>' that ends it; the value of the attribute @p wanted
 * (upper case) goes to @p value, and @p found says whether it was there.
 * Returns false when the tag does not end on this line.
 */
bool readAttributes(Source &in, const QByteArray &wanted, Field *value, bool *found)
{
    for (;;) {
        in.skipBlanks();
        const int c = in.peek();
        if (c < 0 || c == '\n')
            return false;
        if (c == '>') {
            in.advance(1);
            return true;
        }
        bool wantedName = false;
        if (takeAttributeName(in, wanted, &wantedName) == 0) {
            // A stray '=' where a name belongs: step over it.
            in.advance(1);
            continue;
        }
        in.skipBlanks();
        if (in.peek() != '=')
            continue;
        in.advance(1);
        in.skipBlanks();
        // The first of several attributes of the same name counts, as in
        // every HTML reader.
        const bool keep = found && wantedName && !*found;
        if (keep)
            *found = true;
        if (!readAttributeValue(in, keep ? value : nullptr)) {
            // A value cut off by the line end is no value.
            if (keep)
                *found = false;
            return false;
        }
    }
}

/// Whether a tag name just read is complete: a blank, '>' or the line end follows.
bool tagNameEnds(Source &in)
{
    const int c = in.peek();
    return c < 0 || c == '\n' || c == '>' || isBlank(char(c));
}

/**
 * The title after a tag: the bytes up to @p closing (upper case, "</A>"
 * or "</H3>", any case in the file) or, without one, to the end of the
 * line, less the blanks there.
 */
template<int size> void readTitle(Source &in, const char (&closing)[size], Field *title)
{
    for (;;) {
        if (in.copyUntil('<', '<', title) != '<')
            break;
        if (in.at(closing))
            return;
        title->append("<", 1);
        in.advance(1);
    }
    // To the end of the line: the line's trailing blanks are not part of it.
    int n = title->bytes.size();
    while (n > 0 && isBlank(title->bytes.at(n - 1)))
        --n;
    title->bytes.truncate(n);
}

// UTF-16 and UTF-32 in any byte order (their IANA MIB numbers).
bool isWideUnicode(const QTextCodec *codec)
{
    const int mib = codec->mibEnum();
    return (mib >= 1013 && mib <= 1015) || (mib >= 1017 && mib <= 1019);
}

/**
 * The charset a META tag declares, with "<META" just consumed: its CHARSET
 * attribute, or the "charset=" parameter of its CONTENT.
 */
QByteArray metaCharset(Source &in)
{
    Field charset;
    charset.limit = maxNameLength;
    bool hasCharset = false;
    // The attributes are read twice over in one pass: CHARSET and CONTENT.
    Field content;
    content.limit = maxNameLength;
    bool hasContent = false;
    for (;;) {
        in.skipBlanks();
        const int c = in.peek();
        if (c < 0 || c == '\n' || c == '>')
            break;
        const QByteArray name = readAttributeName(in);
        if (name.isEmpty()) {
            in.advance(1);
            continue;
        }
        in.skipBlanks();
        if (in.peek() != '=')
            continue;
        in.advance(1);
        in.skipBlanks();
        Field *target = nullptr;
        if (name == "CHARSET" && !hasCharset) {
            hasCharset = true;
            target = &charset;
        } else if (name == "CONTENT" && !hasContent) {
            hasContent = true;
            target = &content;
        }
        if (!readAttributeValue(in, target))
            break;
    }
    if (hasCharset)
        return charset.bytes.trimmed();
    const QByteArray lower = content.bytes.toLower();
    const int at = lower.indexOf("charset=");
    if (at < 0)
        return QByteArray();
    QByteArray name = content.bytes.mid(at + 8);
    for (int i = 0; i < name.size(); ++i) {
        if (name.at(i) == ';' || isBlank(name.at(i)) || name.at(i) == '"' || name.at(i) == '\'') {
            name.truncate(i);
            break;
        }
    }
    return name;
}

/// Whether a "<DL>" tag, in any case and with any attributes, is next.
bool opensList(Source &in)
{
    return in.ensure(4) >= 4 && equalsUpper(in.data(), "<DL", 3)
        && (in.data()[3] == '>' || isBlank(in.data()[3]));
}

void warnCut(const QString &fileName)
{
    qCWarning(VELBOOKMARKS_LOG).nospace()
        << "Netscape bookmarks contain a title or folder longer than " << maxFieldLength
        << " bytes. Cutting it short. " << fileName;
}

struct Bookmark
{
    Field url;
    Field title;
    bool hasUrl = false;
};

/// A bookmark tag, with "<A" just consumed: its HREF and its title.
void readBookmark(Source &in, Bookmark *bookmark)
{
    bookmark->url.clear();
    bookmark->title.clear();
    bookmark->hasUrl = false;
    // A tag that runs on to the next line still gives its URL, with an empty
    // title: tags split across lines are not put together.
    if (readAttributes(in, QByteArrayLiteral("HREF"), &bookmark->url, &bookmark->hasUrl))
        readTitle(in, "</A>", &bookmark->title);
}

struct Folder
{
    Field attributes;
    Field name;
    bool folded = false;
};

/**
 * Whether the attribute text of a folder tag has the FOLDED keyword (in
 * exactly this case) as one of its attributes, wherever it stands:
 * Internet Explorer for the Mac writes it last, after two blanks.
 */
bool hasFoldedKeyword(const QByteArray &text)
{
    const int n = text.size();
    int i = 0;
    while (i < n) {
        while (i < n && isBlank(text.at(i)))
            ++i;
        const int start = i;
        while (i < n && !isBlank(text.at(i)) && text.at(i) != '=')
            ++i;
        if (i - start == 6 && qstrncmp(text.constData() + start, "FOLDED", 6) == 0)
            return true;
        while (i < n && isBlank(text.at(i)))
            ++i;
        if (i < n && text.at(i) == '=') {
            ++i;
            while (i < n && isBlank(text.at(i)))
                ++i;
            if (i < n && (text.at(i) == '"' || text.at(i) == '\'')) {
                const int close = text.indexOf(text.at(i), i + 1);
                i = close < 0 ? n : close + 1;
            } else {
                while (i < n && !isBlank(text.at(i)))
                    ++i;
            }
        }
        if (i == start)
            ++i; // a stray '=' where a name belongs
    }
    return false;
}

/// A folder tag, with "<H3" just consumed: its attribute text and its name.
void readFolder(Source &in, Folder *folder)
{
    folder->attributes.clear();
    folder->name.clear();
    // The attribute text starts after the one blank behind the tag name.
    if (isBlank(char(in.peek())))
        in.advance(1);
    in.record(&folder->attributes);
    const bool complete = readAttributes(in, QByteArray(), nullptr, nullptr);
    in.record(nullptr);
    QByteArray &text = folder->attributes.bytes;
    if (complete) {
        text.chop(1); // the '>'
        readTitle(in, "</H3>", &folder->name);
    } else {
        // Without its '>' the tag runs to the end of the line.
        int n = text.size();
        while (n > 0 && isBlank(text.at(n - 1)))
            --n;
        text.truncate(n);
    }
    folder->folded = text.startsWith("FOLDED") || hasFoldedKeyword(text);
    // The exporter writes "FOLDED " itself in front of the info it is
    // given, so the keyword must not be part of it.
    if (folder->folded && (text.size() == 6 || text.at(6) == ' '))
        text.remove(0, text.size() == 6 ? 6 : 7);
}

/**
 * Keeps the file at @p fileName, which an export is about to replace with
 * @p content, under a backup name beside it. False when a copy was needed
 * and could not be made (reported): the export must not go on then.
 */
bool keepReplacedFile(const QString &fileName, const QByteArray &content)
{
    const QFileInfo target(fileName);
    // Nothing can be kept beside a file in a folder that may not be written;
    // the export still replaces the file in place, as it always did there.
    if (!QFileInfo(target.absolutePath()).isWritable())
        return true;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true; // not readable: the write that follows fails and says so
    const QByteArray current = file.readAll();
    file.close();

    // The browser's own file from before the first export stays under this
    // name for good; each later export keeps the file it replaces under a
    // name of its own, since the browser may have added bookmarks to it that
    // are in no other file. A file that holds nothing the new one or the
    // first backup does not is not copied again.
    const QString firstBackup = fileName + QLatin1String(".beforevel");
    QString kept;
    if (!QFileInfo::exists(firstBackup) && !QFileInfo(firstBackup).isSymLink()) {
        kept = firstBackup;
    } else {
        if (current == content)
            return true;
        QFile first(firstBackup);
        if (first.open(QIODevice::ReadOnly) && first.size() == current.size()
            && first.readAll() == current)
            return true;
        const QString stem = firstBackup + QLatin1Char('-')
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        kept = stem;
        for (int n = 1; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
            kept = stem + QLatin1Char('-') + QString::number(n);
    }

    // A copy, not a rename: until the new file is complete the browser
    // still finds its own where it looks for it.
    QString errorString;
    if (!VelExportFile::write(kept, current, &errorString)) {
        qCCritical(VELBOOKMARKS_LOG) << "Can't keep a copy of the file before replacing it, "
                                        "export aborted:"
                                     << fileName << kept << errorString;
        return false;
    }
    QFile::setPermissions(kept, QFile::permissions(fileName));
    return true;
}

} // namespace

VelNSBookmarkImporterImpl::VelNSBookmarkImporterImpl()
    : VelNSBookmarkImporterImpl(false)
{
}

VelNSBookmarkImporterImpl::VelNSBookmarkImporterImpl(bool utf8)
    : m_utf8(utf8)
{
}

VelNSBookmarkImporterImpl::~VelNSBookmarkImporterImpl() = default;

void VelNSBookmarkImporterImpl::parse()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    Source in(&file);

    // A byte-order mark is not part of the first line; it names the
    // encoding more surely than any META tag.
    const bool utf8Mark = in.ensure(3) >= 3 && memcmp(in.data(), "\xEF\xBB\xBF", 3) == 0;
    if (utf8Mark)
        in.advance(3);

    // The header runs up to the line that opens the outer list, or up to the
    // first entry of a file that has no outer list (Safari and others write
    // a folder line before it). A META charset in it names the file's codec.
    QByteArray declaredCharset;
    for (;;) {
        in.skipBlanks();
        if (!in.available())
            return;
        if (in.at("<DT>"))
            break;
        bool listOpened = false;
        while (in.copyUntil('<', '<', nullptr) == '<') {
            // In exactly this case, as the outer list has always been found.
            if (in.ensure(4) >= 4 && memcmp(in.data(), "<DL>", 4) == 0)
                listOpened = true;
            in.advance(1);
            if (in.take("META") && tagNameEnds(in)) {
                const QByteArray charset = metaCharset(in);
                if (declaredCharset.isEmpty())
                    declaredCharset = charset;
            }
        }
        in.skipLine();
        if (listOpened)
            break;
    }
    // One codec for the whole file, looked up once: a lookup by name costs
    // more than decoding a title.
    QTextCodec *codec = nullptr;
    if (!m_utf8 && utf8Mark)
        codec = QTextCodec::codecForName("UTF-8");
    else if (!m_utf8 && !declaredCharset.isEmpty())
        codec = QTextCodec::codecForName(declaredCharset);
    // A header just read byte for byte as ASCII is no UTF-16 or UTF-32
    // text, whatever it declares; decoded so, every title would be junk.
    // HTML readers take such a file as UTF-8.
    if (codec && isWideUnicode(codec))
        codec = QTextCodec::codecForName("UTF-8");
    if (!codec)
        codec = m_utf8 ? QTextCodec::codecForName("UTF-8") : QTextCodec::codecForLocale();
    auto text
        = [&](const Field &field) { return codec ? codec->toUnicode(field.bytes) : QString(); };
    // A title or URL as text, its references resolved in the one string
    // the decoder made; UTF-8 (nearly every file) decoded and resolved in
    // one pass.
    const bool utf8 = codec && codec == QTextCodec::codecForMib(106);
    auto resolved = [&](const Field &field) {
        QString decoded;
        if (utf8
            && VelCharsetsPrivate::resolvedFromUtf8(field.bytes.constData(), field.bytes.size(),
                                                    &decoded))
            return decoded;
        decoded = text(field);
        VelCharsetsPrivate::resolveEntitiesInPlace(decoded);
        return decoded;
    };

    Bookmark bookmark;
    Folder folder;
    // A folder line is followed by the list of its content, "<DL>", unless
    // the folder is empty: iCab then writes the next entry straight away,
    // and the folder ends there.
    bool folderWithoutList = false;
    while (in.available()) {
        in.skipBlanks();
        if (folderWithoutList) {
            if (opensList(in)) {
                folderWithoutList = false;
            } else if (in.at("<DT>") || in.at("</DL>") || in.at("<HR>")) {
                Q_EMIT endFolder();
                folderWithoutList = false;
            }
        }

        // Firefox writes several separators and the next tag on one line
        // ("<HR>    <HR>    <DT><H3 ...>"); every leading one counts, or the
        // folder tag behind them would be lost together with its content.
        while (in.take("<HR>")) {
            Q_EMIT newSeparator();
            in.skipBlanks();
        }

        if (in.take("<DT>")) {
            in.skipBlanks();
            // "<DT><H3><A HREF=": a bookmark in a heading, not a folder.
            if (in.at("<H3><A"))
                in.advance(4);
            if (in.take("<A")) {
                if (tagNameEnds(in)) {
                    readBookmark(in, &bookmark);
                    if (bookmark.url.overflow) {
                        qCWarning(VELBOOKMARKS_LOG).nospace()
                            << "Netscape bookmarks contain a URL longer than " << maxFieldLength
                            << " bytes. Skipping. " << m_fileName;
                    } else if (bookmark.hasUrl) {
                        if (bookmark.title.overflow)
                            warnCut(m_fileName);
                        Q_EMIT newBookmark(resolved(bookmark.title), resolved(bookmark.url),
                                           QString());
                    }
                }
            } else if (in.take("<H3") && tagNameEnds(in)) {
                readFolder(in, &folder);
                if (folder.name.overflow || folder.attributes.overflow)
                    warnCut(m_fileName);
                Q_EMIT newFolder(resolved(folder.name), !folder.folded,
                                 folder.attributes.overflow ? QString() : text(folder.attributes));
                // Several tags on one line are not read, but a list opened
                // behind the folder tag is seen.
                folderWithoutList = true;
                while (in.copyUntil('<', '<', nullptr) == '<') {
                    if (opensList(in))
                        folderWithoutList = false;
                    in.advance(1);
                }
            }
        } else if (in.take("</DL>")) {
            Q_EMIT endFolder();
        }
        in.skipLine();
    }
}
QString VelNSBookmarkImporterImpl::findDefaultLocation(bool forSaving) const
{
    if (!m_utf8)
        return QDir::homePath() + QLatin1String("/.netscape/bookmarks.html");

    if (!VelWidgetGuard::canShowWidgets())
        return QString();
    const QString startDir = QDir::homePath() + QLatin1String("/.mozilla");
    if (forSaving) {
        return QFileDialog::getSaveFileName(
            QApplication::activeWindow(), QString(), startDir,
            QCoreApplication::translate("VelNSBookmarkImporterImpl", "HTML Files (*.html)"));
    }
    return QFileDialog::getOpenFileName(
        QApplication::activeWindow(), QString(), startDir,
        QCoreApplication::translate("VelNSBookmarkImporterImpl", "*.html|HTML Files (*.html)"));
}

VelMozillaBookmarkImporterImpl::VelMozillaBookmarkImporterImpl()
    : VelNSBookmarkImporterImpl(true)
{
}

VelMozillaBookmarkImporterImpl::~VelMozillaBookmarkImporterImpl() = default;

VelNSBookmarkExporterImpl::VelNSBookmarkExporterImpl(const QString &fileName)
    : VelBookmarkExporterBase(fileName)
{
}

VelNSBookmarkExporterImpl::~VelNSBookmarkExporterImpl() = default;

void VelNSBookmarkExporterImpl::setUtf8(bool utf8)
{
    m_utf8 = utf8;
}

void VelNSBookmarkExporterImpl::write(const VelBookmarkGroup &parent)
{
    if (!QFile::exists(m_fileName)) {
        if (VelWidgetGuard::canShowWidgets()) {
            QMessageBox::critical(
                nullptr,
                QCoreApplication::translate("VelNSBookmarkExporterImpl", "Netscape not found"),
                QCoreApplication::translate("VelNSBookmarkExporterImpl",
                                            "Could not find %1. Netscape is probably not "
                                            "installed. Aborting the export.")
                    .arg(m_fileName),
                QMessageBox::Ok, QMessageBox::NoButton);
        } else {
            qCWarning(VELBOOKMARKS_LOG)
                << "Netscape bookmarks file not found, export aborted:" << m_fileName;
        }
        return;
    }

    QTextCodec *codec = m_utf8 ? QTextCodec::codecForName("UTF-8") : QTextCodec::codecForLocale();
    const QString charset
        = m_utf8 ? QStringLiteral("UTF-8") : QString::fromLatin1(codec->name()).toUpper();
    const QString bookmarks = QCoreApplication::translate("VelNSBookmarkExporterImpl", "Bookmarks");

    // The whole file is built first: the browser's file is touched only when
    // the new one is complete.
    QByteArray content;
    {
        QTextStream fstream(&content, QIODevice::WriteOnly);
        fstream.setCodec(codec);
        fstream << "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                << QCoreApplication::translate("VelNSBookmarkExporterImpl",
                                               "<!-- This file was generated by Tavrin -->")
                << "\n"
                << "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=" << charset
                << "\">\n"
                << "<TITLE>" << bookmarks << "</TITLE>\n"
                << "<H1>" << bookmarks << "</H1>\n"
                << "<DL><p>\n"
                << folderAsString(parent) << "</DL><P>\n";
    }

    if (!VelExportFile::isSpecial(m_fileName) && !keepReplacedFile(m_fileName, content))
        return;

    QString errorString;
    if (!VelExportFile::write(m_fileName, content, &errorString))
        qCCritical(VELBOOKMARKS_LOG) << "Can't write to file" << m_fileName;
}

namespace {

/**
 * @p text as element content or a double-quoted attribute value: '&', '<',
 * '>' and '"' as references, and line ends too, as the file is read line
 * by line.
 */
QString escaped(const QString &text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    out.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    return out;
}

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
        || c == QLatin1Char('\r') || c == QLatin1Char('\f') || c == QLatin1Char('\v');
}

/**
 * The attributes kept in "netscapeinfo" (a tag's attribute text, as the
 * importer read it), written back one by one with escaped values, so that
 * whatever the text holds (a '>', a quote, a line end) stays inside its
 * tag. @p skip names the attribute (upper case) that the tag writes
 * itself; it is left out.
 */
QString infoAttributes(const QString &info, const QLatin1String &skip)
{
    QString out;
    const int n = info.size();
    int i = 0;
    auto endsName = [](QChar c) {
        return isSpace(c) || c == QLatin1Char('=') || c == QLatin1Char('>') || c == QLatin1Char('<')
            || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('/');
    };
    while (i < n) {
        if (endsName(info.at(i))) {
            ++i; // blanks, and stray characters where a name belongs
            continue;
        }
        const int nameStart = i;
        while (i < n && !endsName(info.at(i)))
            ++i;
        const QString name = info.mid(nameStart, i - nameStart);
        int j = i;
        while (j < n && isSpace(info.at(j)))
            ++j;
        bool hasValue = false;
        QString value;
        if (j < n && info.at(j) == QLatin1Char('=')) {
            hasValue = true;
            ++j;
            while (j < n && isSpace(info.at(j)))
                ++j;
            if (j < n && (info.at(j) == QLatin1Char('"') || info.at(j) == QLatin1Char('\''))) {
                const QChar quote = info.at(j);
                const int close = info.indexOf(quote, j + 1);
                const int end = close < 0 ? n : close;
                value = info.mid(j + 1, end - j - 1);
                j = close < 0 ? n : close + 1;
            } else {
                const int start = j;
                while (j < n && !isSpace(info.at(j)) && info.at(j) != QLatin1Char('>'))
                    ++j;
                value = info.mid(start, j - start);
            }
            i = j;
        }
        if (name.compare(skip, Qt::CaseInsensitive) == 0)
            continue;
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += name;
        // The kept values are as the file wrote them, references and all:
        // resolved, then escaped once.
        if (hasValue)
            out += QLatin1String("=\"") + escaped(VelCharsets::resolveEntities(value))
                + QLatin1Char('"');
    }
    return out;
}

} // namespace

QString VelNSBookmarkExporterImpl::folderAsString(const VelBookmarkGroup &parent) const
{
    const QString infoAttribute = QStringLiteral("netscapeinfo");

    // An explicit stack instead of recursion: the depth of a folder tree
    // comes from whatever file was imported.
    struct Level
    {
        VelBookmarkGroup group;
        VelBookmark child;
    };
    QVector<Level> stack;
    stack.append({ parent, parent.first() });

    QString str;
    while (!stack.isEmpty()) {
        const VelBookmark bk = stack.last().child;
        if (bk.isNull()) {
            stack.removeLast();
            if (!stack.isEmpty()) {
                str += QLatin1String("</DL><P>\n");
                Level &up = stack.last();
                up.child = up.group.next(up.child);
            }
            continue;
        }
        const QDomElement element = bk.internalElement();
        if (bk.isSeparator()) {
            str += QLatin1String("<HR>\n");
            stack.last().child = stack.last().group.next(bk);
        } else if (bk.isGroup()) {
            const VelBookmarkGroup folder = bk.toGroup();
            str += QLatin1String("<DT><H3 ");
            if (!folder.isOpen())
                str += QLatin1String("FOLDED ");
            // The folder's state is its own, whatever the kept text says.
            str += infoAttributes(element.attribute(infoAttribute), QLatin1String("FOLDED"))
                + QLatin1Char('>') + escaped(bk.fullText()) + QLatin1String("</H3>\n<DL><P>\n");
            stack.append({ folder, folder.first() });
        } else {
            // Fully encoded: a pretty-decoded URL has spaces and other bytes
            // that other readers take apart or change.
            const QString info
                = infoAttributes(element.attribute(infoAttribute), QLatin1String("HREF"));
            str += QLatin1String("<DT><A HREF=\"") + escaped(bk.url().toString(QUrl::FullyEncoded))
                + QLatin1Char('"') + (info.isEmpty() ? QString() : QLatin1Char(' ') + info)
                + QLatin1Char('>') + escaped(bk.fullText()) + QLatin1String("</A>\n");
            stack.last().child = stack.last().group.next(bk);
        }
    }
    return str;
}
