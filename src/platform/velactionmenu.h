#ifndef VELACTIONMENU_H
#define VELACTIONMENU_H

#include <velbookmarks_export.h>

#include <QIcon>
#include <QPointer>
#include <QWidgetAction>

class QMenu;

/**
 * An action that carries a submenu. The submenu exists from construction,
 * so menu() is never null, and it belongs to the action: it is deleted with
 * the action. Added to a QMenu, the action opens its submenu; added to a
 * QToolBar, it becomes a button that pops the submenu up when clicked.
 */
class VELBOOKMARKS_EXPORT VelActionMenu : public QWidgetAction
{
    Q_OBJECT
public:
    /// An action menu without text, owned by @p parent.
    explicit VelActionMenu(QObject *parent);
    /// An action menu shown as @p text, owned by @p parent.
    VelActionMenu(const QString &text, QObject *parent);
    /// An action menu shown as @p icon and @p text, owned by @p parent.
    VelActionMenu(const QIcon &icon, const QString &text, QObject *parent);
    /// Destroys the action and its submenu.
    ~VelActionMenu() override;

protected:
    /// The tool button that a toolbar @p parent shows for the action.
    QWidget *createWidget(QWidget *parent) override;

private:
    Q_DISABLE_COPY(VelActionMenu)
    void init();
    // A QMenu cannot have a QObject parent that is not a widget, so the
    // action deletes it itself; the guard covers a caller deleting it first.
    QPointer<QMenu> m_menu;
};

#endif
