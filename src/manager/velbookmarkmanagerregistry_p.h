//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELBOOKMARKMANAGERREGISTRY_P_H
#define VELBOOKMARKMANAGERREGISTRY_P_H

#include <QList>
#include <QString>
#include <QVector>

#include <functional>
#include <mutex>
#include <shared_mutex>

class VelBookmarkManager;

/**
 * The process-wide list of managers, so that every part of a process that
 * asks for one path shares one document.
 *
 * The list is the only manager state shared between threads. The lock is
 * never held while a manager is deleted, because the manager's destructor
 * takes it to leave the list. It is a standard read/write lock rather than
 * QReadWriteLock because thread checkers see into the former and not into
 * Qt's, and would report every contended request as a race.
 */
class VelBookmarkManagerRegistry
{
public:
    /// The registry, created on first use; null once destroyed at exit.
    static VelBookmarkManagerRegistry *self();
    /// Whether the registry was created and not yet destroyed.
    static bool exists();
    /**
     * The path of the user's own collection, "tavrin/bookmarks.xml" in the
     * writable generic data location.
     */
    static QString userCollectionPath();

    VelBookmarkManagerRegistry();
    ~VelBookmarkManagerRegistry();

    /**
     * The manager of the file @p path names, otherwise the one @p create
     * makes, listed before anyone else can find the path. Paths are compared
     * as cleaned absolute paths (keyFor()), so "dir/x.xml", "dir/./x.xml" and
     * the absolute path share one manager: two would each save their own
     * document over the other's edits. The manager keeps the path it was
     * made with as its path().
     */
    VelBookmarkManager *managerForPath(const QString &path,
                                       const std::function<VelBookmarkManager *()> &create);
    /// Lists a manager made without a lookup (temporary managers).
    void add(VelBookmarkManager *manager);
    void remove(VelBookmarkManager *manager);
    /// Deletes every listed manager.
    void deleteAll();

    /// The cleaned absolute form of @p path; the empty path stays empty.
    static QString keyFor(const QString &path);

private:
    struct Entry
    {
        VelBookmarkManager *manager;
        QString key; // keyFor() of the path it was made with
    };

    VelBookmarkManager *find(const QString &key) const;

    QVector<Entry> m_managers;
    mutable std::shared_mutex m_lock; // not recursive
};

#endif
