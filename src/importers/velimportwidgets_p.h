#ifndef VELIMPORTWIDGETS_P_H
#define VELIMPORTWIDGETS_P_H

#include <QApplication>
#include <QThread>

namespace VelImportWidgets {

// Widget dialogs and message boxes need a widget application, and only its
// own thread may show them; elsewhere constructing one aborts the program.
inline bool canShowWidgets()
{
    QCoreApplication *app = QCoreApplication::instance();
    return qobject_cast<QApplication *>(app) && QThread::currentThread() == app->thread();
}

} // namespace VelImportWidgets

#endif
