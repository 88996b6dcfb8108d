#ifndef VELGUIITEM_H
#define VELGUIITEM_H

#include <velbookmarks_export.h>

#include <QSharedDataPointer>
#include <QString>

class QIcon;
class QPushButton;

/**
 * What a button shows: its text, a theme icon name, a tool tip and a
 * what's-this text, applied to a button with assign().
 */
class VELBOOKMARKS_EXPORT VelGuiItem
{
public:
    /// An item of @p text, icon name @p iconName, @p toolTip and @p whatsThis text.
    explicit VelGuiItem(const QString &text = QString(), const QString &iconName = QString(),
                        const QString &toolTip = QString(), const QString &whatsThis = QString());
    /// A copy of @p other.
    VelGuiItem(const VelGuiItem &other);
    /// Makes this item a copy of @p other.
    VelGuiItem &operator=(const VelGuiItem &other);
    /// Destroys the item.
    ~VelGuiItem();

    /// The button text.
    QString text() const;
    /// Sets the button text to @p text.
    void setText(const QString &text);

    /// A name of the icon theme; empty for no icon.
    QString iconName() const;
    /// Sets the icon name to @p iconName.
    void setIconName(const QString &iconName);
    /// The theme icon of iconName(); a null icon when the name is empty.
    QIcon icon() const;
    /// True when the item names an icon.
    bool hasIcon() const;

    /// The tool tip.
    QString toolTip() const;
    /// Sets the tool tip to @p toolTip.
    void setToolTip(const QString &toolTip);

    /// The what's-this text.
    QString whatsThis() const;
    /// Sets the what's-this text to @p whatsThis.
    void setWhatsThis(const QString &whatsThis);

    /**
     * Gives @p button the text, icon, tool tip and what's-this text of
     * @p item. An item without an icon name leaves the button without an
     * icon, also when it had one before.
     */
    static void assign(QPushButton *button, const VelGuiItem &item);

private:
    class VelGuiItemPrivate;
    QSharedDataPointer<VelGuiItemPrivate> d;
};

#endif
