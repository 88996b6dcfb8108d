/*
 * Holds the four strings a button shows in an implicitly shared block, so copying an item only
 * raises a reference count; assign() reads them through the getters and pushes them onto a button.
 */
#include "velguiitem.h"

#include <QIcon>
#include <QPushButton>

class VelGuiItem::VelGuiItemPrivate : public QSharedData
{
public:
    QString text;
    QString iconName;
    QString toolTip;
    QString whatsThis;
};

VelGuiItem::VelGuiItem(const QString &text, const QString &iconName, const QString &toolTip,
                       const QString &whatsThis)
    : d(new VelGuiItemPrivate)
{
    d->text = text;
    d->iconName = iconName;
    d->toolTip = toolTip;
    d->whatsThis = whatsThis;
}

// Defaulted here rather than in the header because QSharedDataPointer needs the complete private
// class to copy or release it.
VelGuiItem::VelGuiItem(const VelGuiItem &other) = default;
VelGuiItem &VelGuiItem::operator=(const VelGuiItem &other) = default;
VelGuiItem::~VelGuiItem() = default;

QString VelGuiItem::text() const
{
    return d->text;
}

void VelGuiItem::setText(const QString &text)
{
    // Non-const access to d detaches first, so copies that shared the block keep their old text.
    d->text = text;
}

QString VelGuiItem::iconName() const
{
    return d->iconName;
}

void VelGuiItem::setIconName(const QString &iconName)
{
    d->iconName = iconName;
}

QIcon VelGuiItem::icon() const
{
    // The theme is searched on each call; a name it lacks gives a null icon although hasIcon() is
    // true.
    return hasIcon() ? QIcon::fromTheme(d->iconName) : QIcon();
}

bool VelGuiItem::hasIcon() const
{
    return !d->iconName.isEmpty();
}

QString VelGuiItem::toolTip() const
{
    return d->toolTip;
}

void VelGuiItem::setToolTip(const QString &toolTip)
{
    d->toolTip = toolTip;
}

QString VelGuiItem::whatsThis() const
{
    return d->whatsThis;
}

void VelGuiItem::setWhatsThis(const QString &whatsThis)
{
    d->whatsThis = whatsThis;
}

void VelGuiItem::assign(QPushButton *button, const VelGuiItem &item)
{
    // A null button is ignored.
    if (!button)
        return;
    button->setText(item.text());
    // A standard button keeps the style's icon unless it is replaced, so an
    // item without an icon clears it explicitly.
    button->setIcon(item.icon());
    button->setToolTip(item.toolTip());
    button->setWhatsThis(item.whatsThis());
}
