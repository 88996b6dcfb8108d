/*
 * Builds an action with its own submenu in init(), which every constructor runs, and makes an
 * instant-popup button for each toolbar that asks through createWidget().
 */
#include "velactionmenu.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

VelActionMenu::VelActionMenu(QObject *parent)
    : QWidgetAction(parent)
{
    init();
}

VelActionMenu::VelActionMenu(const QString &text, QObject *parent)
    : QWidgetAction(parent)
{
    setText(text);
    init();
}

VelActionMenu::VelActionMenu(const QIcon &icon, const QString &text, QObject *parent)
    : QWidgetAction(parent)
{
    setIcon(icon);
    setText(text);
    init();
}

VelActionMenu::~VelActionMenu()
{
    delete m_menu.data();
}

void VelActionMenu::init()
{
    m_menu = new QMenu;
    setMenu(m_menu);
}

QWidget *VelActionMenu::createWidget(QWidget *parent)
{
    // In a QMenu a widget would replace the submenu entry; only toolbars get one.
    auto *toolBar = qobject_cast<QToolBar *>(parent);
    if (!toolBar)
        return nullptr;
    auto *button = new QToolButton(toolBar);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(toolBar->iconSize());
    button->setToolButtonStyle(toolBar->toolButtonStyle());
    // The two setters above copy only the current values; these connections carry later toolbar
    // changes to the button and end when either object is destroyed.
    QObject::connect(toolBar, &QToolBar::iconSizeChanged, button, &QToolButton::setIconSize);
    QObject::connect(toolBar, &QToolBar::toolButtonStyleChanged, button,
                     &QToolButton::setToolButtonStyle);
    button->setDefaultAction(this);
    // Must come after setDefaultAction(), which switches a button whose action has a menu to
    // MenuButtonPopup; there a click on the main part would trigger the action instead of opening
    // the submenu.
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}
