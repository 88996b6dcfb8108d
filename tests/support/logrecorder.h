#ifndef VEL_LOGRECORDER_H
#define VEL_LOGRECORDER_H

#include <QList>
#include <QMutex>
#include <QPair>
#include <QStringList>
#include <QtGlobal>

/**
 * Collects the messages of the library's "vel.bookmarks" category while it
 * lives (from any thread). Every message still goes on to the previous
 * handler, so QTest::ignoreMessage keeps working. One recorder at a time.
 */
class LogRecorder
{
public:
    LogRecorder()
    {
        s_instance = this;
        m_previous = qInstallMessageHandler(&LogRecorder::handler);
    }
    ~LogRecorder()
    {
        qInstallMessageHandler(m_previous);
        s_instance = nullptr;
    }

    /// The texts of the messages of one level, in order.
    QStringList messages(QtMsgType type) const
    {
        QMutexLocker locker(&m_mutex);
        QStringList result;
        for (const auto &entry : m_entries) {
            if (entry.first == type)
                result << entry.second;
        }
        return result;
    }

    QStringList warnings() const { return messages(QtWarningMsg); }

    /// Every message as "warning: text" (or "critical:", "debug:", "info:"), in order.
    QStringList lines() const
    {
        static const char *const names[] = { "debug", "warning", "critical", "fatal", "info" };
        QMutexLocker locker(&m_mutex);
        QStringList result;
        for (const auto &entry : m_entries)
            result << QString::fromLatin1(names[entry.first]) + QStringLiteral(": ") + entry.second;
        return result;
    }

    /// The lines() that start with @p prefix.
    QStringList withPrefix(const QString &prefix) const
    {
        QStringList found;
        for (const QString &line : lines()) {
            if (line.startsWith(prefix))
                found << line;
        }
        return found;
    }

    /// How many warnings contain @p text.
    int count(const QString &text) const
    {
        int n = 0;
        for (const QString &w : warnings())
            n += w.contains(text) ? 1 : 0;
        return n;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_instance && context.category && qstrcmp(context.category, "vel.bookmarks") == 0) {
            QMutexLocker locker(&s_instance->m_mutex);
            s_instance->m_entries.append(qMakePair(type, text));
        }
        if (s_instance && s_instance->m_previous)
            s_instance->m_previous(type, context, text);
    }

    static inline LogRecorder *s_instance = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QList<QPair<QtMsgType, QString>> m_entries;
};

#endif
