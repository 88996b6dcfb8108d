#include "velauthorized.h"

#include <VelConfig>
#include <VelConfigGroup>

#include <QStandardPaths>
#include <QStringList>

bool VelAuthorized::authorizeAction(const QString &action)
{
    if (action.isEmpty() || action.contains(QLatin1Char('/')))
        return true;
    // Each file on its own: in a cascade the user's "true" would hide the
    // administrator's "false". Read afresh, so that a change applies at once.
    const QStringList files = QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation,
                                                        QStringLiteral("velbookmarkrc"));
    for (const QString &file : files) {
        VelConfig config(file, VelConfig::SimpleConfig);
        const VelConfigGroup group(&config, QStringLiteral("Authorization"));
        if (group.hasKey(action) && !group.readEntry(action, true))
            return false;
    }
    return true;
}
