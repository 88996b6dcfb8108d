#ifndef VELCHARSETS_H
#define VELCHARSETS_H

#include <velbookmarks_export.h>

#include <QString>

/// Character-reference helpers for text taken from HTML files.
class VELBOOKMARKS_EXPORT VelCharsets
{
public:
    VelCharsets() = delete;

    /**
     * @p text with its HTML character references replaced by the characters
     * they stand for.
     *
     * Named references are those of the HTML standard (the HTML 4 set,
     * "&apos;" and the later additions), written with their closing ";" and
     * in their exact case. Numeric references are "&#" followed by decimal
     * digits or "&#x" / "&#X" followed by hexadecimal digits, then ";".
     * Numeric references are read the way browsers read them: code points
     * above U+FFFF become surrogate pairs, 0x80 to 0x9F stand for the
     * Windows-1252 characters at those places, and 0, surrogate code points
     * and values above U+10FFFF become U+FFFD REPLACEMENT CHARACTER.
     *
     * Anything else that starts with "&" (an unknown name, a reference
     * without its ";", "&#;" or "&#x;") is left exactly as written, and the
     * result of one replacement is never read again as a reference, so
     * "&amp;lt;" becomes "&lt;".
     */
    static QString resolveEntities(const QString &text);
};

#endif
