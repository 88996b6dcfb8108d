#include "velbookmarkpreferences_p.h"

#include <VelConfig>
#include <VelConfigGroup>

VelBookmarkPreferences::VelBookmarkPreferences() = default;

VelBookmarkPreferences *VelBookmarkPreferences::self()
{
    // Deliberately leaked: menus may still ask during static destruction.
    static VelBookmarkPreferences *const instance = [] {
        auto *preferences = new VelBookmarkPreferences;
        preferences->readSettings();
        return preferences;
    }();
    return instance;
}

void VelBookmarkPreferences::readSettings()
{
    // A fresh store each time, so that edits of the file by other programs show.
    VelConfig config(QStringLiteral("velbookmarkrc"), VelConfig::NoGlobals,
                     QStandardPaths::GenericConfigLocation);
    const VelConfigGroup group(&config, QStringLiteral("Bookmarks"));
    m_advancedAddBookmarkDialog
        = group.readEntry(QStringLiteral("AdvancedAddBookmarkDialog"), QVariant(false)).toBool();
    m_contextMenuActions
        = group.readEntry(QStringLiteral("ContextMenuActions"), QVariant(true)).toBool();
}

bool VelBookmarkPreferences::advancedAddBookmarkDialog() const
{
    return m_advancedAddBookmarkDialog;
}

bool VelBookmarkPreferences::contextMenuActions() const
{
    return m_contextMenuActions;
}
