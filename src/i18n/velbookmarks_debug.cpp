/*
 * The single definition that the header's declaration of the logging category needs.
 */
#include "velbookmarks_debug_p.h"

Q_LOGGING_CATEGORY(VELBOOKMARKS_LOG, "vel.bookmarks", QtInfoMsg)
