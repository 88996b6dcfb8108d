#ifndef VEL_MODALDIALOG_H
#define VEL_MODALDIALOG_H

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

/**
 * Runs @p interact on each modal dialog shown while @p call runs, until the
 * call returns; a dialog left open is handed to @p interact again, so the
 * test can fail but never hang.
 */
template<typename Result>
Result withModalDialog(const std::function<void(QWidget *)> &interact,
                       const std::function<Result()> &call)
{
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        if (QWidget *dialog = QApplication::activeModalWidget())
            interact(dialog);
    });
    timer.start();
    return call();
}

#endif
