/*
 * Turns bookmarks into menu entries, one class for single bookmarks and one for folders, each
 * carrying its bookmark through the shared interface so a menu can get it back. Titles pass
 * through menuText() before they become action text. A chosen bookmark goes from triggered()
 * through slotTriggered() to slotSelected(), which picks the owner or the desktop.
 */
#include "velbookmarkaction.h"
#include "velbookmarkactioninterface.h"
#include "velbookmarkactionmenu.h"

#include <VelBookmarkOwner>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>

namespace {

// A title is shown as it is: no letter may become a keyboard mnemonic.
QString menuText(const QString &text)
{
    // The copy is needed because replace() edits in place. "R&D" becomes "R&&D", which Qt draws as
    // "R&D".
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

VelBookmarkActionInterface::VelBookmarkActionInterface(const VelBookmark &bookmark)
    : m_bookmark(bookmark)
{
}

VelBookmarkActionInterface::~VelBookmarkActionInterface() = default;

VelBookmark VelBookmarkActionInterface::bookmark() const
{
    return m_bookmark;
}

VelBookmarkAction::VelBookmarkAction(const VelBookmark &bookmark, VelBookmarkOwner *owner,
                                     QObject *parent)
    : QAction(menuText(bookmark.text()), parent)
    , VelBookmarkActionInterface(bookmark)
    , m_owner(owner)
{
    setIcon(QIcon::fromTheme(bookmark.icon()));
    setIconText(text());
    // A local file shows as a plain path, and a password in the URL is left out.
    const QString location = bookmark.url().toDisplayString(QUrl::PreferLocalFile);
    setToolTip(location);
    setStatusTip(location);
    setWhatsThis(location);
    // Only the tool tip gives way to the description; the status tip and the What's This text keep
    // the location.
    const QString description = bookmark.description();
    if (!description.isEmpty())
        setToolTip(description);
    connect(this, &QAction::triggered, this, &VelBookmarkAction::slotTriggered);
}

VelBookmarkAction::~VelBookmarkAction() = default;

void VelBookmarkAction::slotTriggered()
{
    slotSelected(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
}

void VelBookmarkAction::slotSelected(Qt::MouseButtons mb, Qt::KeyboardModifiers km)
{
    if (m_owner)
        m_owner->activateBookmark(bookmark(), mb, km);
    else
        QDesktopServices::openUrl(bookmark().url());
}

VelBookmarkActionMenu::VelBookmarkActionMenu(const VelBookmark &bookmark, QObject *parent)
    : VelActionMenu(QIcon::fromTheme(bookmark.icon()), menuText(bookmark.text()), parent)
    , VelBookmarkActionInterface(bookmark)
{
    // With an empty description QAction falls back to showing its text as the tool tip.
    setToolTip(bookmark.description());
    setIconText(text());
}

VelBookmarkActionMenu::VelBookmarkActionMenu(const VelBookmark &bookmark, const QString &text,
                                             QObject *parent)
    : VelActionMenu(text, parent)
    , VelBookmarkActionInterface(bookmark)
{
}

VelBookmarkActionMenu::~VelBookmarkActionMenu() = default;
