#ifndef VELBOOKMARKS_DEBUG_P_H
#define VELBOOKMARKS_DEBUG_P_H

#include <QLoggingCategory>

// The one category every subsystem logs through. Q_LOGGING_CATEGORY creates it
// on first use (thread-safe function-local static) and destroys it at exit;
// info and above are on by default, debug only through Qt's logging rules.
Q_DECLARE_LOGGING_CATEGORY(VELBOOKMARKS_LOG)

#endif
