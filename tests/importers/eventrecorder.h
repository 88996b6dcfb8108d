/*
 * Turns an importer's signals into a flat list of strings that a test can compare in one step. The
 * constructor connects four signals to four slots, and each slot appends one line to the shared
 * list, so the lines keep the order of arrival and a folder's contents stand between its "folder"
 * line and its "end".
 */
#ifndef VEL_EVENTRECORDER_H
#define VEL_EVENTRECORDER_H

#include <QObject>
#include <QStringList>

/**
 * Writes down the events of an importer as short lines:
 * "bookmark|title|url|info", "folder|name|open|info" (or "closed"),
 * "separator" and "end".
 */
class EventRecorder : public QObject
{
    Q_OBJECT
public:
    explicit EventRecorder(QObject *importer)
    {
        /* The string-based connect accepts any QObject with these signals and checks them only at
           run time. A signature that does not match gives a warning, and its events are then
           missing from the list. */
        connect(importer, SIGNAL(newBookmark(QString, QString, QString)),
                SLOT(newBookmark(QString, QString, QString)));
        connect(importer, SIGNAL(newFolder(QString, bool, QString)),
                SLOT(newFolder(QString, bool, QString)));
        connect(importer, SIGNAL(newSeparator()), SLOT(newSeparator()));
        connect(importer, SIGNAL(endFolder()), SLOT(endFolder()));
    }

    QStringList events;

public Q_SLOTS:
    void newBookmark(const QString &text, const QString &url, const QString &info)
    {
        /* The fields are not escaped, so a "|" inside a title looks like a field border. */
        events << QLatin1String("bookmark|") + text + QLatin1Char('|') + url + QLatin1Char('|')
                + info;
    }
    void newFolder(const QString &text, bool open, const QString &info)
    {
        events << QLatin1String("folder|") + text + QLatin1Char('|')
                + (open ? QLatin1String("open") : QLatin1String("closed")) + QLatin1Char('|')
                + info;
    }
    void newSeparator() { events << QStringLiteral("separator"); }
    void endFolder() { events << QStringLiteral("end"); }
};

#endif
