#ifndef VEL_DIALOGSCRIPT_H
#define VEL_DIALOGSCRIPT_H

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

/**
 * Answers the modal dialogs of one call, step by step, as a user would.
 *
 * Each step names the class of the modal widget it expects and runs once,
 * when that widget is the active modal one. A step may open a further modal
 * dialog (clicking "New Folder..." runs an input dialog inside the step);
 * the next step then answers that one, and a step never starts on a widget
 * that a running step is still busy with. When a dialog stays open far too
 * long, it is rejected so that the test fails instead of hanging.
 */
class DialogScript
{
public:
    using Action = std::function<void(QWidget *)>;

    DialogScript &on(const char *className, const Action &action)
    {
        m_steps.append({ className, action });
        return *this;
    }

    template<typename Result> Result run(const std::function<Result()> &call)
    {
        QTimer timer;
        timer.setInterval(5);
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [&]() { tick(clock); });
        timer.start();
        return call();
    }

    /// Every step ran.
    bool finished() const { return m_steps.isEmpty(); }
    /// A dialog had to be closed because no step answered it.
    bool timedOut() const { return m_timedOut; }

private:
    struct Step
    {
        const char *className;
        Action action;
    };

    void tick(const QElapsedTimer &clock)
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (clock.elapsed() > 5000) {
            m_timedOut = true;
            modal->close();
            return;
        }
        if (m_steps.isEmpty() || !modal->inherits(m_steps.first().className))
            return;
        for (const QPointer<QWidget> &busy : qAsConst(m_busy)) {
            if (busy == modal)
                return;
        }
        const Step step = m_steps.takeFirst();
        const QPointer<QWidget> target(modal);
        m_busy.append(target);
        // Qt never fires a timer again while its own timeout is still being
        // handled, so a step that opens a nested dialog must not run inside
        // this timeout: it runs as a queued call of its own.
        QMetaObject::invokeMethod(
            &m_context,
            [this, step, target]() {
                if (target)
                    step.action(target);
                m_busy.removeAll(QPointer<QWidget>());
                m_busy.removeOne(target);
            },
            Qt::QueuedConnection);
    }

    // Queued steps die with the script.
    QObject m_context;
    QList<Step> m_steps;
    QList<QPointer<QWidget>> m_busy;
    bool m_timedOut = false;
};

#endif
