#include "velbookmarkmanagerregistry_p.h"

#include <VelBookmarkManager>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <QStandardPaths>
#include <algorithm>

Q_GLOBAL_STATIC(VelBookmarkManagerRegistry, s_registry)

namespace {

// Managers still listed when the application object goes away are deleted
// then, while the application they belong to is still alive.
void deleteRegisteredManagers()
{
    if (!s_registry.exists() || s_registry.isDestroyed())
        return;
    s_registry()->deleteAll();
}

} // namespace

QString VelBookmarkManagerRegistry::userCollectionPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1String("/tavrin/bookmarks.xml");
}

VelBookmarkManagerRegistry *VelBookmarkManagerRegistry::self()
{
    return s_registry();
}

bool VelBookmarkManagerRegistry::exists()
{
    return s_registry.exists() && !s_registry.isDestroyed();
}

VelBookmarkManagerRegistry::VelBookmarkManagerRegistry()
{
    qAddPostRoutine(deleteRegisteredManagers);
}

VelBookmarkManagerRegistry::~VelBookmarkManagerRegistry()
{
    // Process exit without an application object, or managers made after it
    // was destroyed: their destructors still find the list and the lock.
    deleteAll();
}

QString VelBookmarkManagerRegistry::keyFor(const QString &path)
{
    // The empty path is that of temporary managers, not the working folder.
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

VelBookmarkManager *VelBookmarkManagerRegistry::find(const QString &key) const
{
    for (const Entry &entry : m_managers) {
        if (entry.key == key)
            return entry.manager;
    }
    return nullptr;
}

VelBookmarkManager *
VelBookmarkManagerRegistry::managerForPath(const QString &path,
                                           const std::function<VelBookmarkManager *()> &create)
{
    // Worked out once, when the manager is made: a relative path names
    // another file once the working folder changes.
    const QString key = keyFor(path);
    {
        std::shared_lock<std::shared_mutex> readLocker(m_lock);
        if (VelBookmarkManager *manager = find(key))
            return manager;
    }
    std::unique_lock<std::shared_mutex> locker(m_lock);
    // Another thread may have made it between the two locks.
    if (VelBookmarkManager *manager = find(key))
        return manager;
    VelBookmarkManager *manager = create();
    m_managers.append({ manager, key });
    return manager;
}

void VelBookmarkManagerRegistry::add(VelBookmarkManager *manager)
{
    const QString key = keyFor(manager->path());
    std::unique_lock<std::shared_mutex> locker(m_lock);
    m_managers.append({ manager, key });
}

void VelBookmarkManagerRegistry::remove(VelBookmarkManager *manager)
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    m_managers.erase(
        std::remove_if(m_managers.begin(), m_managers.end(),
                       [manager](const Entry &entry) { return entry.manager == manager; }),
        m_managers.end());
}

void VelBookmarkManagerRegistry::deleteAll()
{
    QList<VelBookmarkManager *> managers;
    {
        std::shared_lock<std::shared_mutex> readLocker(m_lock);
        for (const Entry &entry : qAsConst(m_managers))
            managers.append(entry.manager);
    }
    // Each destructor takes the write lock to leave the list.
    qDeleteAll(managers);
    std::unique_lock<std::shared_mutex> locker(m_lock);
    m_managers.clear();
}
