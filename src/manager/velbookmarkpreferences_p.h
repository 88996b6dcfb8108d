//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELBOOKMARKPREFERENCES_P_H
#define VELBOOKMARKPREFERENCES_P_H

#include <velbookmarks_export.h>

#include <QtGlobal>

/// The library's two user settings, group "Bookmarks" of "velbookmarkrc".
/// Exported in a developer build only, for the tests.
class VELBOOKMARKS_AUTOTEST_EXPORT VelBookmarkPreferences
{
public:
    /// The process-wide object; created, and read, on first use; never destroyed.
    static VelBookmarkPreferences *self();

    /// Re-reads both settings; a missing file, group or key gives the default.
    void readSettings();

    /// Whether adding a bookmark from a menu opens the dialog (default false).
    bool advancedAddBookmarkDialog() const;
    /// Whether bookmark menus offer their context menu (default true).
    bool contextMenuActions() const;

private:
    VelBookmarkPreferences();
    Q_DISABLE_COPY(VelBookmarkPreferences)

    bool m_advancedAddBookmarkDialog = false;
    bool m_contextMenuActions = true;
};

#endif
