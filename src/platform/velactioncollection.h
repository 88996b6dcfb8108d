#ifndef VELACTIONCOLLECTION_H
#define VELACTIONCOLLECTION_H

#include <velbookmarks_export.h>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class VelActionCollectionPrivate;

/**
 * A registry of named actions, for example so that an application can offer
 * them for shortcut or toolbar configuration. The collection does not own
 * its actions: whoever made an action deletes it, and a deleted action leaves
 * the collection by itself.
 */
class VELBOOKMARKS_EXPORT VelActionCollection : public QObject
{
    Q_OBJECT
public:
    /// An empty collection owned by @p parent, for the component @p componentName.
    explicit VelActionCollection(QObject *parent, const QString &componentName = QString());
    /// Destroys the collection; the actions stay.
    ~VelActionCollection() override;

    /// The name of the component (application or library part) the actions belong to.
    QString componentName() const;

    /**
     * Registers @p action under @p name (or, when @p name is empty, under the
     * action's object name). A later action registered under the same
     * non-empty name takes the name over; the earlier one stays listed in
     * actions(). Registering an action twice keeps it once, under the newer name.
     * @return @p action
     */
    QAction *addAction(const QString &name, QAction *action);

    /// The action registered last under @p name, or null.
    QAction *action(const QString &name) const;
    /// All registered actions still alive, in the order of registration.
    QList<QAction *> actions() const;
    /// The number of registered actions still alive.
    int count() const;

private:
    Q_DISABLE_COPY(VelActionCollection)
    void forget(QObject *action);
    const std::unique_ptr<VelActionCollectionPrivate> d;
};

#endif
