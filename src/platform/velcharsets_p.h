//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELCHARSETS_P_H
#define VELCHARSETS_P_H

#include <velbookmarks_export.h>

#include <QString>

namespace VelCharsetsPrivate {

/**
 * VelCharsets::resolveEntities() on @p text itself: a reference is never
 * shorter than what it stands for, so the text is rewritten where it is
 * and shortened, without a second string. For readers that decode a field
 * and hand it on at once.
 */
VELBOOKMARKS_AUTOTEST_EXPORT void resolveEntitiesInPlace(QString &text);

/**
 * The @p size bytes at @p bytes decoded as the UTF-8 codec
 * (QTextCodec::codecForMib(106)) decodes them, with their references
 * resolved, in one pass and one string. For the common case only: false,
 * and @p text untouched, when the bytes are empty, not well-formed UTF-8 or
 * hold a byte-order mark; the caller decodes and resolves those itself.
 */
VELBOOKMARKS_AUTOTEST_EXPORT bool resolvedFromUtf8(const char *bytes, int size, QString *text);

} // namespace VelCharsetsPrivate

#endif
