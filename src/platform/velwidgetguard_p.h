//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELWIDGETGUARD_P_H
#define VELWIDGETGUARD_P_H

// Not part of the library's API: a private helper of its implementation.

#include <QApplication>
#include <QThread>

namespace VelWidgetGuard {

/**
 * Whether this process may show a widget now: dialogs and message boxes
 * need a widget application, and only its own thread may show them;
 * elsewhere constructing one aborts the program.
 */
inline bool canShowWidgets()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return qobject_cast<const QApplication *>(app) && QThread::currentThread() == app->thread();
}

} // namespace VelWidgetGuard

#endif
