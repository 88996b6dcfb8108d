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
    explicit VelGuiItem(const QString &text = QString(), const QString &iconName = QString(),
                        const QString &toolTip = QString(), const QString &whatsThis = QString());
    VelGuiItem(const VelGuiItem &other);
    VelGuiItem &operator=(const VelGuiItem &other);
    ~VelGuiItem();

    QString text() const;
    void setText(const QString &text);

    /// A name of the icon theme; empty for no icon.
    QString iconName() const;
    void setIconName(const QString &iconName);
    /// The theme icon of iconName(); a null icon when the name is empty.
    QIcon icon() const;
    bool hasIcon() const;

    QString toolTip() const;
    void setToolTip(const QString &toolTip);

    QString whatsThis() const;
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
