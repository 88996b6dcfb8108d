/*
 * Builds the two ready-made bookmark actions. Both public functions pick the object name,
 * translated text, theme icon and shortcut, then pass them to makeAction(), which sets up the
 * QAction and connects it, so a change there reaches both.
 */
#include "velstandardaction.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>

namespace {

QAction *makeAction(const QString &objectName, const QString &text, const QString &iconName,
                    const QKeySequence &shortcut, const QObject *receiver, const char *slot,
                    QObject *parent)
{
    auto *action = new QAction(parent);
    action->setObjectName(objectName);
    action->setText(text);
    action->setIcon(QIcon::fromTheme(iconName));
    action->setShortcut(shortcut);
    // Without a receiver or a slot the action comes back unconnected, and the caller can connect
    // triggered() itself. The string form of connect() is needed because the slot arrives as text.
    if (receiver && slot)
        QObject::connect(action, SIGNAL(triggered(bool)), receiver, slot);
    return action;
}

} // namespace

QAction *VelStandardAction::addBookmark(const QObject *receiver, const char *slot, QObject *parent)
{
    // Qt has no standard key for it; Ctrl+B is what browsers and desktops use.
    return makeAction(
        QStringLiteral("bookmark_add"),
        QCoreApplication::translate("VelStandardAction", "Add Bookmark", "@action:inmenu"),
        QStringLiteral("bookmark-new"), QKeySequence(Qt::CTRL | Qt::Key_B), receiver, slot, parent);
}

QAction *VelStandardAction::editBookmarks(const QObject *receiver, const char *slot,
                                          QObject *parent)
{
    return makeAction(
        QStringLiteral("bookmarks_edit"),
        QCoreApplication::translate("VelStandardAction", "Edit Bookmarks...", "@action:inmenu"),
        QStringLiteral("bookmarks-organize"), QKeySequence(), receiver, slot, parent);
}
