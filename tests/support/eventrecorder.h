#ifndef VEL_EVENTRECORDER_H
#define VEL_EVENTRECORDER_H

#include <QObject>
#include <QStringList>
#include <QVector>

/**
 * Writes down the events of an importer (or of any object with the four
 * importer signals) as short lines, so that order and arguments compare as a
 * whole: "bookmark|title|url|info", "folder|name|open|info" (or "closed"),
 * "separator" and "end". parts keeps the same events split into kind, title
 * and URL, for titles that hold the "|" of the line form.
 */
class EventRecorder : public QObject
{
    Q_OBJECT
public:
    explicit EventRecorder(QObject *importer)
    {
        connect(importer, SIGNAL(newBookmark(QString, QString, QString)),
                SLOT(newBookmark(QString, QString, QString)));
        connect(importer, SIGNAL(newFolder(QString, bool, QString)),
                SLOT(newFolder(QString, bool, QString)));
        connect(importer, SIGNAL(newSeparator()), SLOT(newSeparator()));
        connect(importer, SIGNAL(endFolder()), SLOT(endFolder()));
    }

    /// The number of events of one kind: "bookmark", "folder", "separator" or "end".
    int count(const QString &kind) const
    {
        int n = 0;
        for (const QStringList &p : parts)
            n += p.at(0) == kind ? 1 : 0;
        return n;
    }

    QStringList events;
    QVector<QStringList> parts;

public Q_SLOTS:
    void newBookmark(const QString &text, const QString &url, const QString &info)
    {
        events << QLatin1String("bookmark|") + text + QLatin1Char('|') + url + QLatin1Char('|')
                + info;
        parts << QStringList { QStringLiteral("bookmark"), text, url };
    }
    void newFolder(const QString &text, bool open, const QString &info)
    {
        events << QLatin1String("folder|") + text + QLatin1Char('|')
                + (open ? QLatin1String("open") : QLatin1String("closed")) + QLatin1Char('|')
                + info;
        parts << QStringList { QStringLiteral("folder"), text };
    }
    void newSeparator()
    {
        events << QStringLiteral("separator");
        parts << QStringList { QStringLiteral("separator") };
    }
    void endFolder()
    {
        events << QStringLiteral("end");
        parts << QStringList { QStringLiteral("end") };
    }
};

#endif
