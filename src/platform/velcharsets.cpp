#include "velcharsets.h"

#include "velcharsets_entities_p.h"

#include <algorithm>
#include <cstring>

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

bool isAsciiAlnum(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

void appendCodePoint(QString &out, char32_t cp)
{
    if (QChar::requiresSurrogates(cp)) {
        out += QChar(QChar::highSurrogate(cp));
        out += QChar(QChar::lowSurrogate(cp));
    } else {
        out += QChar(static_cast<ushort>(cp));
    }
}

// Reads the numeric reference whose "&#" is at @p pos. Returns the index
// after its ";", or -1 when the text there is not a complete reference.
int numericReference(const QString &text, int pos, QString &out)
{
    int i = pos + 2;
    const int n = text.size();
    const bool hex = i < n && (text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'));
    if (hex)
        ++i;
    const int base = hex ? 16 : 10;
    const int digitsStart = i;
    char32_t value = 0;
    bool tooLarge = false;
    for (; i < n; ++i) {
        const int digit = hexValue(text.at(i));
        if (digit < 0 || digit >= base)
            break;
        // Stop accumulating once past the last code point: any longer run of
        // digits names nothing, and the value must not wrap around.
        if (!tooLarge) {
            value = value * base + digit;
            tooLarge = value > 0x10FFFF;
        }
    }
    if (i == digitsStart || i >= n || text.at(i) != QLatin1Char(';'))
        return -1;

    if (tooLarge || value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        value = QChar::ReplacementCharacter;
    else if (value >= 0x80 && value <= 0x9F && windows1252[value - 0x80])
        value = windows1252[value - 0x80];
    appendCodePoint(out, value);
    return i + 1;
}

// Reads the named reference whose "&" is at @p pos, as numericReference does.
int namedReference(const QString &text, int pos, QString &out)
{
    const int n = text.size();
    int i = pos + 1;
    char name[maxNameLength + 1];
    int length = 0;
    for (; i < n && isAsciiAlnum(text.at(i)); ++i) {
        if (length == maxNameLength)
            return -1;
        name[length++] = static_cast<char>(text.at(i).unicode());
    }
    if (length == 0 || i >= n || text.at(i) != QLatin1Char(';'))
        return -1;
    name[length] = '\0';

    const auto end = std::end(namedEntities);
    const auto found = std::lower_bound(
        std::begin(namedEntities), end, name,
        [](const NamedEntity &e, const char *key) { return std::strcmp(e.name, key) < 0; });
    if (found == end || std::strcmp(found->name, name) != 0)
        return -1;
    appendCodePoint(out, found->first);
    if (found->second)
        appendCodePoint(out, found->second);
    return i + 1;
}

} // namespace

QString VelCharsets::resolveEntities(const QString &text)
{
    int amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0)
        return text;

    QString out;
    out.reserve(text.size());
    int copied = 0; // text before this index is already in out
    while (amp >= 0) {
        out.append(text.constData() + copied, amp - copied);
        const bool numeric = amp + 1 < text.size() && text.at(amp + 1) == QLatin1Char('#');
        const int after
            = numeric ? numericReference(text, amp, out) : namedReference(text, amp, out);
        if (after < 0) {
            out += QLatin1Char('&');
            copied = amp + 1;
        } else {
            copied = after;
        }
        amp = text.indexOf(QLatin1Char('&'), copied);
    }
    out.append(text.constData() + copied, text.size() - copied);
    return out;
}
