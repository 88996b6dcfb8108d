#include "velactioncollection.h"

#include <QAction>
#include <QHash>
#include <QMap>

class VelActionCollectionPrivate
{
public:
    QString componentName;
    // Registration order, kept so that removal stays cheap for menus that
    // register and delete thousands of entries.
    quint64 nextSerial = 0;
    QMap<quint64, QAction *> bySerial;
    QHash<QObject *, quint64> serialOf;
    QHash<QString, QAction *> byName;
};

VelActionCollection::VelActionCollection(QObject *parent, const QString &componentName)
    : QObject(parent)
    , d(new VelActionCollectionPrivate)
{
    d->componentName = componentName;
}

VelActionCollection::~VelActionCollection()
{
    // The actions outlive the collection; their destroyed() must not reach it.
    for (QAction *action : qAsConst(d->bySerial))
        disconnect(action, nullptr, this, nullptr);
}

QString VelActionCollection::componentName() const
{
    return d->componentName;
}

QAction *VelActionCollection::addAction(const QString &name, QAction *action)
{
    if (!action)
        return nullptr;
    const QString key = name.isEmpty() ? action->objectName() : name;

    if (!d->serialOf.contains(action)) {
        const quint64 serial = d->nextSerial++;
        d->serialOf.insert(action, serial);
        d->bySerial.insert(serial, action);
        connect(action, &QObject::destroyed, this, &VelActionCollection::forget);
    } else {
        // Re-registered: drop the old name if it still points here.
        for (auto it = d->byName.begin(); it != d->byName.end();) {
            if (it.value() == action)
                it = d->byName.erase(it);
            else
                ++it;
        }
    }
    if (!key.isEmpty())
        d->byName.insert(key, action);
    return action;
}

QAction *VelActionCollection::action(const QString &name) const
{
    return d->byName.value(name);
}

QList<QAction *> VelActionCollection::actions() const
{
    return d->bySerial.values();
}

int VelActionCollection::count() const
{
    return d->bySerial.size();
}

void VelActionCollection::forget(QObject *object)
{
    const auto it = d->serialOf.find(object);
    if (it == d->serialOf.end())
        return;
    d->bySerial.remove(it.value());
    d->serialOf.erase(it);
    // The object is half destroyed: compare pointers only, never cast.
    for (auto name = d->byName.begin(); name != d->byName.end();) {
        if (static_cast<QObject *>(name.value()) == object)
            name = d->byName.erase(name);
        else
            ++name;
    }
}
