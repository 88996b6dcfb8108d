#ifndef VELBOOKMARKMANAGER_H
#define VELBOOKMARKMANAGER_H

#include <velbookmarks_export.h>

#include <VelBookmarkGroup>

#include <QDomDocument>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;
class VelBookmarkManagerData;

/**
 * The owner of one bookmark file: its document, its saving, its lookups and
 * its change notices.
 *
 * Managers are obtained from the process-wide registry through
 * managerForFile(), managerForExternalFile(), createTempManager() and
 * userBookmarksManager(); every request for the same path string returns the
 * same object. A manager belongs to the GUI thread; only the registry
 * functions may be called from other threads.
 *
 * Edits made through the model are not saved by themselves: the editing code
 * calls emitChanged(), which saves the file and emits bookmarksChanged().
 * Reloads (notifyCompleteChange(), the watch of an external file) emit
 * changed().
 */
class VELBOOKMARKS_EXPORT VelBookmarkManager : public QObject
{
    Q_OBJECT
public:
    /**
     * The manager of @p bookmarksFile. An existing file is read on the first
     * access to the tree; a missing one is stood in for by a default
     * document named @p dbusName and is written by the first save. When a
     * manager for the file exists already, it is returned and @p dbusName
     * is ignored. Paths name the same file when their cleaned absolute
     * forms are equal ("dir/x.xml", "dir/./x.xml"); path() is the one the
     * manager was made with.
     */
    static VelBookmarkManager *managerForFile(const QString &bookmarksFile,
                                              const QString &dbusName);
    /**
     * The manager of a file that another program may change: it is read at
     * once and reloaded (with a changed() notice) whenever the file changes,
     * is replaced, created or deleted.
     */
    static VelBookmarkManager *managerForExternalFile(const QString &bookmarksFile);
    /// A new manager without a file (empty path, default document, updates off).
    static VelBookmarkManager *createTempManager();
    /// The manager of the user's own collection, named "tavrin".
    static VelBookmarkManager *userBookmarksManager();

    /**
     * Whether a manager reads the tree of the bookmark file @p bookmarksFile,
     * judged by the rules every load applies: the file opens, is well-formed
     * XML with a document element, nests elements at most 1000 levels deep,
     * declares no parameter entities and does not expand its entities too
     * far. The check builds no tree and logs nothing. A file that fails it is
     * one a manager reads as an empty collection, and keeps aside before its
     * next save replaces it.
     *
     * Returns true when the file passes. Otherwise returns false and, when
     * @p reason is given, sets it to a short English description of the
     * fault, in the words of the library's log ("nested deeper than 1000
     * levels", "not well-formed: ... (line 3, column 1)"). A missing file
     * fails with the reason its open gave.
     */
    static bool canReadFile(const QString &bookmarksFile, QString *reason = nullptr);

    ~VelBookmarkManager() override;

    /// Whether notifyCompleteChange() reloads and announces.
    void setUpdate(bool update);

    /**
     * Writes the document to @p filename atomically, after a ".bak" backup
     * of the previous file, creating missing folders. A previous file that
     * could not be read is not backed up (the backup stays the last good
     * copy) but kept aside under a name of its own. Once the file is
     * written, and with @p toolbarCache, the toolbar folder is written to
     * "<filename>.tbcache"; otherwise, or when the document has no toolbar
     * folder, that cache is deleted.
     * A failure never replaces or truncates the old file. Every failure is
     * reported by a critical log message and error(); the first failure of
     * the process also by a message box (when allowed).
     */
    bool saveAs(const QString &filename, bool toolbarCache = true) const;
    /// saveAs() on path().
    bool save(bool toolbarCache = true) const;

    /**
     * Records a visit on every bookmark whose "href" text equals @p url.
     * Returns false when there is none. Does not save.
     */
    bool updateAccessMetadata(const QString &url);
    /// Brings the URL index up to date for @p url; @p iconUrl is not recorded.
    void updateFavicon(const QString &url, const QString &iconUrl);

    /// The bookmark file; empty for a temporary manager.
    QString path() const;

    /// The root folder of the document (loads the file if needed).
    VelBookmarkGroup root() const;
    /**
     * The toolbar folder. Before the file is loaded it is answered from the
     * toolbar cache when the cache is not older than the file (the answer
     * then belongs to the cache: edits through it are lost). Otherwise, when
     * no folder is marked, the root is marked as the toolbar and returned.
     */
    VelBookmarkGroup toolbar();
    /**
     * The node at @p address ("/0/3/1"), or a null bookmark: also for an
     * address with a part that is not a plain position, such as "ERROR"
     * (the address of a deleted node), "/-1" or "/1x".
     */
    VelBookmark findByAddress(const QString &address);

    /// emitChanged(root()).
    void emitChanged();
    /**
     * Saves, then emits bookmarksChanged() with the address of @p group. When
     * the save fails, error() is emitted before bookmarksChanged(): the
     * change is in memory, but not on disk.
     */
    void emitChanged(const VelBookmarkGroup &group);
    /// Emits bookmarkConfigChanged().
    void emitConfigChanged();

    /// The bookmark document (loads the file if needed); shares the manager's.
    QDomDocument internalDocument() const;

    /// Caption and browser flag passed to the external editor.
    void setEditorOptions(const QString &caption, bool browser);

    /**
     * Whether failures may show a message box. @p parent is remembered, but
     * boxes are parented to the application's active window.
     */
    void setAutoErrorHandlingEnabled(bool enable, QWidget *parent);
    /// Whether failures may show a message box (true unless switched off).
    bool autoErrorHandlingEnabled() const;

Q_SIGNALS:
    /// Not emitted by the library; available to applications.
    void bookmarkCompleteChange(const QString &caller);
    /// Emitted by emitChanged() after saving.
    void bookmarksChanged(const QString &groupAddress);
    /// Emitted by emitConfigChanged().
    void bookmarkConfigChanged();
    /// Emitted after the document was reloaded; menus rebuild from root().
    void changed(const QString &groupAddress, const QString &caller);
    /// Emitted by notifyConfigChanged().
    void configChanged();
    /// A failed save or a failed editor launch.
    void error(const QString &errorMessage);

public Q_SLOTS:
    /// Starts the external editor on the whole file.
    void slotEditBookmarks();
    /// Starts the external editor showing the node at @p address.
    void slotEditBookmarksAtAddress(const QString &address);
    /// Reloads the file and emits changed("", @p caller), when updates are on.
    void notifyCompleteChange(const QString &caller);
    /// Re-reads the library settings, reloads the file, emits configChanged().
    void notifyConfigChanged();

private Q_SLOTS:
    void slotFileChanged(const QString &path);

private:
    VelBookmarkManager(const QString &bookmarksFile, const QString &dbusName);
    explicit VelBookmarkManager(const QString &bookmarksFile);
    VelBookmarkManager();

    void parse() const;
    static QDomElement createDefaultDocument(QDomDocument &doc);
    void moveToApplicationThread();
    QStringList editorArguments(const QString &address, bool withAddress) const;
    void launchEditor(const QStringList &arguments);

    const std::unique_ptr<VelBookmarkManagerData> d;
};

#endif
