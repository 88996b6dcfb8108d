//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELBOOKMARKDIALOG_P_H
#define VELBOOKMARKDIALOG_P_H

#include <VelBookmark>
#include <VelBookmarkOwner>

#include <QList>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class VelBookmarkDialog;
class VelBookmarkManager;

/// The state of one VelBookmarkDialog.
class VelBookmarkDialogData
{
public:
    enum DialogMode {
        FolderCreation = 0,
        BookmarkCreation = 1,
        Editing = 2,
        BatchCreation = 3,
        FolderSelection = 4,
        // No entry operation has run yet.
        NoMode
    };

    VelBookmarkDialogData(VelBookmarkDialog *owningDialog, VelBookmarkManager *bookmarkManager)
        : dialog(owningDialog)
        , manager(bookmarkManager)
    {
    }

    /// The three fields in the order of their rows.
    QList<QLineEdit *> fields() const { return { nameEdit, locationEdit, commentEdit }; }

    VelBookmarkDialog *const dialog;
    DialogMode mode = NoMode;
    // The widgets are children of the dialog, which deletes them.
    QDialogButtonBox *buttonBox = nullptr;
    QLineEdit *locationEdit = nullptr;
    QLineEdit *nameEdit = nullptr;
    QLineEdit *commentEdit = nullptr;
    QLabel *nameLabel = nullptr;
    QLabel *locationLabel = nullptr;
    QLabel *commentLabel = nullptr;
    QString iconName;
    QTreeWidget *folderTree = nullptr;
    VelBookmarkManager *const manager;
    VelBookmark bookmark;
    QList<VelBookmarkOwner::FutureBookmark> futureBookmarks;
    bool layoutBuilt = false;
};

#endif
