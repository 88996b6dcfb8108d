#ifndef VELBOOKMARKMANAGERREGISTRY_P_H
#define VELBOOKMARKMANAGERREGISTRY_P_H

#include <QList>
#include <QString>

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
     * The manager whose path() is @p path, compared as an exact string;
     * otherwise the one @p create makes, listed before anyone else can find
     * the path.
     */
    VelBookmarkManager *managerForPath(const QString &path,
                                       const std::function<VelBookmarkManager *()> &create);
    /// Lists a manager made without a lookup (temporary managers).
    void add(VelBookmarkManager *manager);
    void remove(VelBookmarkManager *manager);
    /// Deletes every listed manager.
    void deleteAll();

private:
    VelBookmarkManager *find(const QString &path) const;

    QList<VelBookmarkManager *> m_managers;
    mutable std::shared_mutex m_lock; // not recursive
};

#endif
