#include "velbookmarktreeitem_p.h"

#include <QCoreApplication>
#include <QIcon>
#include <QTreeWidget>

VelBookmarkTreeItem::VelBookmarkTreeItem(QTreeWidget *tree)
    : QTreeWidgetItem(tree)
{
    setText(0,
            QCoreApplication::translate("VelBookmarkDialog", "Bookmarks",
                                        "name of the container of all browser bookmarks"));
    setIcon(0, QIcon::fromTheme(QStringLiteral("bookmarks")));
    tree->expandItem(this);
    tree->setCurrentItem(this);
    setSelected(true);
}

VelBookmarkTreeItem::VelBookmarkTreeItem(QTreeWidgetItem *parentItem, QTreeWidget *tree,
                                         const VelBookmarkGroup &folder)
    : QTreeWidgetItem(parentItem)
    , m_address(folder.address())
{
    setIcon(0, QIcon::fromTheme(folder.icon()));
    setText(0, folder.fullText());
    tree->expandItem(this);
}

VelBookmarkTreeItem::~VelBookmarkTreeItem() = default;

QString VelBookmarkTreeItem::address() const
{
    return m_address;
}
