#include "velcharsets.h"
#include "velcharsets_p.h"

#include "velcharsets_entities_p.h"

#include <QStringView>
#include <QtAlgorithms>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>
#include <utility>

namespace {

// The longest name in the table; longer runs of letters cannot be a reference.
constexpr int maxNameLength = 32;

// What browsers make of &#128; to &#159;: the Windows-1252 characters, since
// pages written on Windows used those numbers for them. 0 marks the five
// places that Windows-1252 leaves empty; those keep their own code point.
constexpr char16_t windows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0, // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 0x98
};

constexpr int entityCount = int(sizeof(namedEntities) / sizeof(namedEntities[0]));

constexpr int nameLength(const char *name)
{
    int n = 0;
    while (name[n])
        ++n;
    return n;
}

constexpr quint32 nameHash(const char *name, int length)
{
    quint32 h = 2166136261u; // FNV-1a
    for (int i = 0; i < length; ++i)
        h = (h ^ quint8(name[i])) * 16777619u;
    return h;
}

/**
 * The named references by hash, built by the compiler: a binary search
 * over two thousand names costs a dozen string compares for every "&amp;"
 * of an import, a lookup here one hash and one compare.
 */
class EntityIndex
{
public:
    constexpr EntityIndex()
    {
        for (int i = 0; i < entityCount; ++i) {
            const int length = nameLength(namedEntities[i].name);
            m_lengths[i] = quint8(length);
            quint32 slot = nameHash(namedEntities[i].name, length) & mask;
            while (m_slots[slot] != 0)
                slot = (slot + 1) & mask;
            m_slots[slot] = quint16(i + 1);
        }
    }

    /// The entity of this exact name (@p length bytes), or null.
    const NamedEntity *find(const char *name, int length) const
    {
        for (quint32 slot = nameHash(name, length) & mask; m_slots[slot] != 0;
             slot = (slot + 1) & mask) {
            const int i = m_slots[slot] - 1;
            if (m_lengths[i] == length
                && std::memcmp(namedEntities[i].name, name, size_t(length)) == 0)
                return &namedEntities[i];
        }
        return nullptr;
    }

private:
    // A power of two, under a third full: probe runs stay short.
    static constexpr quint32 slotCount = 8192;
    static constexpr quint32 mask = slotCount - 1;
    static_assert(entityCount * 3 < int(slotCount), "entity index too full");
    static_assert(entityCount < 0xFFFF, "entity numbers do not fit the slots");

    quint16 m_slots[slotCount] = {}; // entity number + 1; 0 is a free slot
    quint8 m_lengths[entityCount] = {};
};

constexpr EntityIndex entityIndex;

constexpr int unitsOf(char32_t cp)
{
    return cp == 0 ? 0 : cp > 0xFFFF ? 2 : 1;
}

// Resolving in place writes a replacement over its own reference.
constexpr bool everyNameOutlastsItsCharacters()
{
    for (const NamedEntity &e : namedEntities) {
        if (unitsOf(e.first) + unitsOf(e.second) > nameLength(e.name) + 2)
            return false;
    }
    return true;
}
static_assert(everyNameOutlastsItsCharacters(), "a reference shorter than its characters");

/// What one reference stands for: one or two code points.
struct Replacement
{
    char32_t first = 0;
    char32_t second = 0; // 0 when it is one
};

// The parsers below read either decoded text or the UTF-8 bytes it was
// decoded from: a reference is ASCII, and in UTF-8 every byte of any other
// character is above 0x7F, as the character itself is.
ushort unit(QChar c)
{
    return c.unicode();
}
ushort unit(uchar c)
{
    return c;
}

bool isAsciiAlnum(ushort u)
{
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

int hexValue(ushort u)
{
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Reads the numeric reference whose "&#" is at @p pos of the @p n
// characters at @p text. Returns the index after its ";", or -1 when the
// text there is not a complete reference.
template<typename Char> int numericReference(const Char *text, int n, int pos, Replacement *out)
{
    int i = pos + 2;
    const bool hex = i < n && (unit(text[i]) == 'x' || unit(text[i]) == 'X');
    if (hex)
        ++i;
    const int base = hex ? 16 : 10;
    const int digitsStart = i;
    char32_t value = 0;
    bool tooLarge = false;
    for (; i < n; ++i) {
        const int digit = hexValue(unit(text[i]));
        if (digit < 0 || digit >= base)
            break;
        // Stop accumulating once past the last code point: any longer run of
        // digits names nothing, and the value must not wrap around.
        if (!tooLarge) {
            value = value * base + digit;
            tooLarge = value > 0x10FFFF;
        }
    }
    if (i == digitsStart || i >= n || unit(text[i]) != ';')
        return -1;

    if (tooLarge || value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        value = QChar::ReplacementCharacter;
    else if (value >= 0x80 && value <= 0x9F && windows1252[value - 0x80])
        value = windows1252[value - 0x80];
    out->first = value;
    return i + 1;
}

/// Whether the @p length ASCII characters of @p name follow at @p text.
template<typename Char> bool startsWith(const Char *text, const char *name, int length)
{
    for (int i = 0; i < length; ++i) {
        if (unit(text[i]) != ushort(name[i]))
            return false;
    }
    return true;
}

/// A reference looked at before the table: its name, ';' included.
struct Markup
{
    const char *name;
    int length;
    char16_t character;
};

// The references every writer of HTML uses for markup characters: most
// files have one in every other title and in every URL with a query.
constexpr Markup markup[] = {
    { "amp;", 4, '&' },  { "lt;", 3, '<' },    { "gt;", 3, '>' },
    { "quot;", 5, '"' }, { "apos;", 5, '\'' }, { "nbsp;", 5, 0xA0 },
};

constexpr bool sameName(const char *entity, const char *withSemicolon)
{
    int i = 0;
    while (entity[i] && entity[i] == withSemicolon[i])
        ++i;
    return !entity[i] && withSemicolon[i] == ';' && !withSemicolon[i + 1];
}

// The short cut gives what the table gives.
constexpr bool markupAsInTable()
{
    for (const Markup &m : markup) {
        bool found = false;
        for (const NamedEntity &e : namedEntities)
            found = found || (sameName(e.name, m.name) && e.first == m.character && !e.second);
        if (!found || nameLength(m.name) != m.length)
            return false;
    }
    return true;
}
static_assert(markupAsInTable(), "a markup reference differs from the table");

/// One of the markup references at @p pos, read as namedReference() would.
template<typename Char> int markupReference(const Char *text, int n, int pos, Replacement *out)
{
    for (const Markup &m : markup) {
        if (n - pos - 1 >= m.length && startsWith(text + pos + 1, m.name, m.length)) {
            out->first = m.character;
            return pos + 1 + m.length;
        }
    }
    return -1;
}

// Reads the named reference whose "&" is at @p pos, as numericReference does.
template<typename Char> int namedReference(const Char *text, int n, int pos, Replacement *out)
{
    const int common = markupReference(text, n, pos, out);
    if (common >= 0)
        return common;
    int i = pos + 1;
    char name[maxNameLength];
    int length = 0;
    for (; i < n && isAsciiAlnum(unit(text[i])); ++i) {
        if (length == maxNameLength)
            return -1;
        name[length++] = static_cast<char>(unit(text[i]));
    }
    if (length == 0 || i >= n || unit(text[i]) != ';')
        return -1;
    const NamedEntity *found = entityIndex.find(name, length);
    if (!found)
        return -1;
    out->first = found->first;
    out->second = found->second;
    return i + 1;
}

/// The reference whose '&' is at @p pos: the index after it, or -1.
template<typename Char> int reference(const Char *text, int n, int pos, Replacement *out)
{
    const bool numeric = pos + 1 < n && unit(text[pos + 1]) == '#';
    return numeric ? numericReference(text, n, pos, out) : namedReference(text, n, pos, out);
}

QChar *putCodePoint(QChar *out, char32_t cp)
{
    if (QChar::requiresSurrogates(cp)) {
        *out++ = QChar(QChar::highSurrogate(cp));
        *out++ = QChar(QChar::lowSurrogate(cp));
    } else {
        *out++ = QChar(static_cast<ushort>(cp));
    }
    return out;
}

int nextAmpersand(const QChar *data, int n, int from)
{
    const qsizetype at = QStringView(data + from, n - from).indexOf(QLatin1Char('&'));
    return at < 0 ? n : from + int(at);
}

/**
 * Resolves the references among the @p n characters at @p data, the first
 * '&' being at @p amp, and returns the new length. A reference is never
 * shorter than what it stands for (checked for the table above; a number
 * needs five digits before it stands for two units), so the text is
 * written over itself, behind the point where it is read; a reference is
 * read in full before its replacement is written.
 */
int resolveInPlace(QChar *data, int n, int amp)
{
    int read = amp;
    int write = amp;
    while (read < n) {
        Replacement r;
        const int after = reference(data, n, read, &r);
        if (after < 0) {
            data[write++] = QLatin1Char('&');
            ++read;
        } else {
            QChar *out = putCodePoint(data + write, r.first);
            if (r.second)
                out = putCodePoint(out, r.second);
            write = int(out - data);
            read = after;
        }
        // The text up to the next reference moves down as a whole.
        const int next = nextAmpersand(data, n, read);
        if (write != read)
            std::memmove(data + write, data + read, size_t(next - read) * sizeof(QChar));
        write += next - read;
        read = next;
    }
    return write;
}

/**
 * Decodes the @p n bytes at @p bytes as UTF-8 into @p out, resolving the
 * references on the way, and returns the number of characters written;
 * -1 when the bytes are not well-formed UTF-8 or hold a byte-order mark.
 * A replacement is never longer than the bytes it replaces, so @p out
 * needs room for @p n characters.
 */
int decodeUtf8Resolving(const uchar *bytes, int n, QChar *out)
{
    QChar *w = out;
    int i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Sixteen bytes at a time while they are ASCII without a '&'. The
        // output never runs ahead of the input, so a full sixteen can be
        // stored even when only the first few of them count.
        if (i + 16 <= n) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
            const int stops = _mm_movemask_epi8(chunk)
                | _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('&')));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i *>(w), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(w + 8), _mm_unpackhi_epi8(chunk, zero));
            const int plain = stops ? qCountTrailingZeroBits(uint(stops)) : 16;
            w += plain;
            i += plain;
            if (plain == 16)
                continue;
        }
#endif
        const uchar c = bytes[i];
        if (c < 0x80) {
            if (c == '&') {
                Replacement r;
                const int after = reference(bytes, n, i, &r);
                if (after >= 0) {
                    w = putCodePoint(w, r.first);
                    if (r.second)
                        w = putCodePoint(w, r.second);
                    i = after;
                    continue;
                }
            }
            *w++ = QLatin1Char(char(c));
            ++i;
            continue;
        }
        // The well-formed sequences of RFC 3629.
        auto isTail = [&](int at, uchar lo = 0x80, uchar hi = 0xBF) {
            return at < n && bytes[at] >= lo && bytes[at] <= hi;
        };
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF && isTail(i + 1)) {
            cp = char32_t(c & 0x1F) << 6 | (bytes[i + 1] & 0x3F);
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF
                   && isTail(i + 1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF)
                   && isTail(i + 2)) {
            cp = char32_t(c & 0x0F) << 12 | char32_t(bytes[i + 1] & 0x3F) << 6
                | (bytes[i + 2] & 0x3F);
            i += 3;
            // The codec drops a mark that opens the text: left to it.
            if (cp == 0xFEFF)
                return -1;
        } else if (c >= 0xF0 && c <= 0xF4
                   && isTail(i + 1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF)
                   && isTail(i + 2) && isTail(i + 3)) {
            cp = char32_t(c & 0x07) << 18 | char32_t(bytes[i + 1] & 0x3F) << 12
                | char32_t(bytes[i + 2] & 0x3F) << 6 | (bytes[i + 3] & 0x3F);
            i += 4;
        } else {
            return -1;
        }
        w = putCodePoint(w, cp);
    }
    return int(w - out);
}

} // namespace

QString VelCharsets::resolveEntities(const QString &text)
{
    const int amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0)
        return text;
    QString out = text;
    out.resize(resolveInPlace(out.data(), out.size(), amp));
    return out;
}

void VelCharsetsPrivate::resolveEntitiesInPlace(QString &text)
{
    const int amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0)
        return;
    text.resize(resolveInPlace(text.data(), text.size(), amp));
}

bool VelCharsetsPrivate::resolvedFromUtf8(const char *bytes, int size, QString *text)
{
    if (size <= 0)
        return false;
    QString decoded(size, Qt::Uninitialized);
    const int length
        = decodeUtf8Resolving(reinterpret_cast<const uchar *>(bytes), size, decoded.data());
    if (length < 0)
        return false;
    decoded.resize(length);
    *text = std::move(decoded);
    return true;
}
