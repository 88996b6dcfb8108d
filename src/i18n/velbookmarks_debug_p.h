//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELBOOKMARKS_DEBUG_P_H
#define VELBOOKMARKS_DEBUG_P_H

#include <QLoggingCategory>

// The one category every subsystem logs through. Q_LOGGING_CATEGORY creates it
// on first use (thread-safe function-local static) and destroys it at exit;
// info and above are on by default, debug only through Qt's logging rules.
Q_DECLARE_LOGGING_CATEGORY(VELBOOKMARKS_LOG)

#endif
