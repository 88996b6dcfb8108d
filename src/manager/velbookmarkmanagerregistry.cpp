#include "velbookmarkmanagerregistry_p.h"

#include <VelBookmarkManager>

#include <QCoreApplication>
#include <QStandardPaths>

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

VelBookmarkManager *VelBookmarkManagerRegistry::find(const QString &path) const
{
    for (VelBookmarkManager *manager : m_managers) {
        if (manager->path() == path)
            return manager;
    }
    return nullptr;
}

VelBookmarkManager *
VelBookmarkManagerRegistry::managerForPath(const QString &path,
                                           const std::function<VelBookmarkManager *()> &create)
{
    {
        std::shared_lock<std::shared_mutex> readLocker(m_lock);
        if (VelBookmarkManager *manager = find(path))
            return manager;
    }
    std::unique_lock<std::shared_mutex> locker(m_lock);
    // Another thread may have made it between the two locks.
    if (VelBookmarkManager *manager = find(path))
        return manager;
    VelBookmarkManager *manager = create();
    m_managers.append(manager);
    return manager;
}

void VelBookmarkManagerRegistry::add(VelBookmarkManager *manager)
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    m_managers.append(manager);
}

void VelBookmarkManagerRegistry::remove(VelBookmarkManager *manager)
{
    std::unique_lock<std::shared_mutex> locker(m_lock);
    m_managers.removeAll(manager);
}

void VelBookmarkManagerRegistry::deleteAll()
{
    QList<VelBookmarkManager *> managers;
    {
        std::shared_lock<std::shared_mutex> readLocker(m_lock);
        managers = m_managers;
    }
    // Each destructor takes the write lock to leave the list.
    qDeleteAll(managers);
    std::unique_lock<std::shared_mutex> locker(m_lock);
    m_managers.clear();
}
