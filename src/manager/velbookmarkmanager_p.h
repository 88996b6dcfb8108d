//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELBOOKMARKMANAGER_P_H
#define VELBOOKMARKMANAGER_P_H

#include "velbookmarkmap_p.h"

#include <VelDirWatch>

#include <QDomDocument>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <mutex>

/// The state of one VelBookmarkManager.
class VelBookmarkManagerData
{
public:
    explicit VelBookmarkManagerData(const QString &file, const QString &name, bool loaded)
        : document(QStringLiteral("xbel"))
        , bookmarksFile(file)
        , dbusName(name)
        , documentLoaded(loaded)
    {
    }

    // Replaced as a whole by every load, so handles taken before a load keep
    // the old tree.
    QDomDocument document;
    // Only toolbar() fills it, and only while the bookmark file is unread.
    QDomDocument toolbarCacheDocument;
    const QString bookmarksFile;
    QString dbusName;
    bool documentLoaded;
    bool updatesEnabled = false;
    bool errorDialogsAllowed = true;
    // Kept for callers that ask; boxes are parented to the active window.
    QPointer<QWidget> errorDialogParent;
    // userBookmarksManager() sets both on every call, from whichever thread
    // calls it, while the editor launch reads them on the GUI thread.
    mutable std::mutex editorOptionsLock;
    bool editorIsBrowser = false;
    QString editorCaption;
    std::unique_ptr<VelDirWatch> fileWatch;
    // The bookmark file exists but was not read (it did not parse or could
    // not be opened); the next save keeps it aside before replacing it.
    bool fileUnreadable = false;
    // ... and a save has kept it aside already, but failed to replace it.
    bool unreadableFileKept = false;
    VelBookmarkMap urlIndex;
};

#endif
