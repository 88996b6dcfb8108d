#ifndef VELORGANIZER_ORGANIZERWINDOW_H
#define VELORGANIZER_ORGANIZERWINDOW_H

#include "options.h"

#include <QDomDocument>
#include <QHash>
#include <QMainWindow>
#include <QModelIndex>
#include <QStringList>
#include <QUndoStack>
#include <QUrl>

class OrganizerModel;
class OrganizerFilter;
class OrganizerDelegate;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTreeView;
class VelBookmarkManager;

// The editor's main window: the tree of one collection with a filter above
// it, the details of the selected node beside it, and the actions in menus,
// a toolbar and the tree's context menu.
class OrganizerWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit OrganizerWindow(const OrganizerOptions &options, QWidget *parent = nullptr);
    ~OrganizerWindow() override;

    VelBookmarkManager *manager() const { return m_manager; }
    OrganizerModel *model() const { return m_model; }
    QSortFilterProxyModel *proxy() const;
    QTreeView *view() const { return m_view; }
    QUndoStack *undoStack() { return &m_undo; }
    QLineEdit *filterEdit() const { return m_filter; }
    QLineEdit *titleEdit() const { return m_title; }
    QLineEdit *urlEdit() const { return m_url; }
    QLineEdit *descriptionEdit() const { return m_description; }
    QCheckBox *toolbarBox() const { return m_toolbarBox; }
    // The action named @p name ("new_bookmark", "delete", "undo", "import_mozilla", ...).
    QAction *action(const QString &name) const;
    QString bannerText() const;
    bool isReadOnly() const { return m_readOnly; }

    // The current node, as an index of the model (not of the filter).
    QModelIndex currentIndex() const;
    void setCurrentIndex(const QModelIndex &sourceIndex);

private:
    void buildActions();
    void buildWidgets();
    void buildMenus();
    QAction *addAction(const QString &name, const QString &text, const QString &icon,
                       const QKeySequence &shortcut, void (OrganizerWindow::*slot)());
    void updateTitle();
    void updateActions();
    void updateDetails();
    void checkReadable();
    void showBanner(const QString &text);
    void selectAddress(const QString &address);
    void expandOpenFolders(const QModelIndex &parent = QModelIndex());
    QModelIndex insertionParent(int *row) const;
    QModelIndexList selectedNodes() const;

    void saveViewState();
    void restoreViewState();
    void collectExpanded(const QModelIndex &proxyParent);
    void keepInlineEdit();
    void reopenInlineEditor();

    void newBookmark();
    void newFolder();
    void newSeparator();
    void deleteSelected();
    void rename();
    void properties();
    void openBookmark();
    void copy();
    void paste();
    void find();
    void undo();
    void redo();
    void importNetscape() { importFile(QStringLiteral("netscape")); }
    void importMozilla() { importFile(QStringLiteral("mozilla")); }
    void importOpera() { importFile(QStringLiteral("opera")); }
    void importIE() { importFile(QStringLiteral("ie")); }
    void importXbel() { importFile(QStringLiteral("xbel")); }
    void importFile(const QString &format);
    void exportNetscape() { exportFile(QStringLiteral("netscape")); }
    void exportOpera() { exportFile(QStringLiteral("opera")); }
    void exportIE() { exportFile(QStringLiteral("ie")); }
    void exportFile(const QString &format);

    void detailsEdited();
    void toolbarToggled(bool show);
    void managerReloaded();
    void saved();
    void saveFailed(const QString &message);
    QByteArray fileHash() const;

    OrganizerOptions m_options;
    VelBookmarkManager *m_manager = nullptr;
    QUndoStack m_undo;
    OrganizerModel *m_model = nullptr;
    OrganizerFilter *m_proxy = nullptr;
    QTreeView *m_view = nullptr;
    QLineEdit *m_filter = nullptr;
    QLabel *m_banner = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_url = nullptr;
    QLineEdit *m_description = nullptr;
    QCheckBox *m_toolbarBox = nullptr;
    QLabel *m_kind = nullptr;
    QHash<QString, QAction *> m_actions;

    bool m_readOnly = false;
    // The document this window edited last: after a reload it is the only
    // copy of changes that could not be saved.
    QDomDocument m_document;
    bool m_unsaved = false;
    bool m_saveFailed = false;
    QByteArray m_savedHash;

    bool m_stateSaved = false;
    QStringList m_expanded;
    QString m_current;

    // The tree's inline editor as a reset found it: the reset closes it
    // without a commit, so it is opened again on the same node with the
    // text typed so far.
    OrganizerDelegate *m_delegate = nullptr;
    struct InlineEdit
    {
        QString address;
        int column = 0;
        int kind = 0;
        QString before; // the node's value in that column, not yet edited
        QUrl url;
        QString text;
        int cursor = 0;
    };
    InlineEdit m_inlineEdit;
    bool m_inlineEditOpen = false;
};

#endif
