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
    : VelBookmarkTreeItem(parentItem, tree, folder, folder.address())
{
}

VelBookmarkTreeItem::VelBookmarkTreeItem(QTreeWidgetItem *parentItem, QTreeWidget *tree,
                                         const VelBookmarkGroup &folder, const QString &address)
    : QTreeWidgetItem(parentItem)
    , m_address(address)
{
    setIcon(0, QIcon::fromTheme(folder.icon()));
    setText(0, folder.fullText());
    // Expanded by fillTree() once all items exist: each expanded item is a
    // persistent index that the model revisits on every later insertion, so
    // expanding item by item takes time in the square of the folder count.
    Q_UNUSED(tree)
}

VelBookmarkTreeItem::~VelBookmarkTreeItem() = default;

QString VelBookmarkTreeItem::address() const
{
    return m_address;
}
