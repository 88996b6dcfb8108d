#ifndef VEL_LOGCAPTURE_H
#define VEL_LOGCAPTURE_H

#include <QLoggingCategory>
#include <QStringList>

/**
 * Collects the messages of the library's logging category while it lives,
 * as "warning: text" lines (or "critical:", "debug:", "info:"); other
 * messages go on to the previous handler.
 */
class LogCapture
{
public:
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    QStringList messages;

    QStringList withPrefix(const QString &prefix) const
    {
        QStringList found;
        for (const QString &m : messages) {
            if (m.startsWith(prefix))
                found << m;
        }
        return found;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
    {
        if (s_current && context.category && qstrcmp(context.category, "vel.bookmarks") == 0) {
            static const char *const names[] = { "debug", "warning", "critical", "fatal", "info" };
            s_current->messages << QString::fromLatin1(names[type]) + QStringLiteral(": ") + msg;
            return;
        }
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, msg);
    }

    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

#endif
