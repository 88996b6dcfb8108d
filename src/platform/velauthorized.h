#ifndef VELAUTHORIZED_H
#define VELAUTHORIZED_H

#include <velbookmarks_export.h>

#include <QString>

/**
 * Lets a user or a desktop administrator switch actions off.
 *
 * An action is refused when group "[Authorization]" of "velbookmarkrc" holds
 * the action's name as a key with a false value ("bookmarks=false"), in the
 * user's file or in any system-wide file of that name in the configuration
 * folders (XDG_CONFIG_DIRS). A restriction made system-wide cannot be
 * lifted in the user's file. Everything not refused is allowed.
 */
namespace VelAuthorized {

/// Whether the action called @p action may be offered.
VELBOOKMARKS_EXPORT bool authorizeAction(const QString &action);

} // namespace VelAuthorized

#endif
