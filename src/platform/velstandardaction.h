#ifndef VELSTANDARDACTION_H
#define VELSTANDARDACTION_H

#include <velbookmarks_export.h>

class QAction;
class QObject;

/**
 * Factory of the standard bookmark actions, so that every application shows
 * them with the same text, icon and shortcut.
 *
 * Each function returns a new action owned by @p parent whose triggered()
 * signal is already connected to @p slot of @p receiver (written as with
 * Qt's SLOT() macro). The caller may rename the action, change its shortcut
 * and add it wherever it likes.
 */
namespace VelStandardAction {

/// "Add Bookmark", icon "bookmark-new", shortcut Ctrl+B, object name "bookmark_add".
VELBOOKMARKS_EXPORT QAction *addBookmark(const QObject *receiver, const char *slot,
                                         QObject *parent);

/// "Edit Bookmarks...", icon "bookmarks-organize", no shortcut, object name "bookmarks_edit".
VELBOOKMARKS_EXPORT QAction *editBookmarks(const QObject *receiver, const char *slot,
                                           QObject *parent);

} // namespace VelStandardAction

#endif
