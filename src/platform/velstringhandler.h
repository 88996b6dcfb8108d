#ifndef VELSTRINGHANDLER_H
#define VELSTRINGHANDLER_H

#include <velbookmarks_export.h>

#include <QString>

/// Text helpers shared by the model and the menus.
namespace VelStringHandler {

/**
 * @p text shortened to at most @p maxlen characters by replacing its middle
 * with "...", keeping the start and the end. A surrogate pair is never split.
 * Texts that fit are returned unchanged.
 */
VELBOOKMARKS_EXPORT QString csqueeze(const QString &text, int maxlen = 40);

} // namespace VelStringHandler

#endif
