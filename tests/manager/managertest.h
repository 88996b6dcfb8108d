#ifndef MANAGERTEST_H
#define MANAGERTEST_H

// Helpers shared by the manager tests: small fixtures, tree summaries and a
// catcher that answers the message boxes a manager may show.

#include <VelBookmarkManager>

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace ManagerTest {

inline QByteArray xbel(const QByteArray &body)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n"
                             "<xbel>\n")
        + body + QByteArrayLiteral("\n</xbel>\n");
}

inline QByteArray bookmark(const QByteArray &href, const QByteArray &title)
{
    return QByteArrayLiteral("<bookmark href=\"") + href + QByteArrayLiteral("\"><title>") + title
        + QByteArrayLiteral("</title></bookmark>");
}

inline int countElements(const QDomDocument &doc, const char *tag)
{
    return doc.elementsByTagName(QLatin1String(tag)).count();
}

/// The names in @p dir, hidden ones included, except "." and "..".
inline QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

/// Deletes a manager the test made and no longer needs, so that the next
/// request for its path starts afresh.
struct ManagerDeleter
{
    void operator()(VelBookmarkManager *manager) const { delete manager; }
};
using ManagerPtr = std::unique_ptr<VelBookmarkManager, ManagerDeleter>;

/**
 * Answers every message box that opens while it lives, recording what it
 * showed. The boxes run their own event loop, in which the catcher's timer
 * keeps firing.
 */
class MessageBoxCatcher
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QList<QAbstractButton *> buttons;
        QMessageBox::StandardButtons standardButtons;
    };

    MessageBoxCatcher()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { closeBoxes(); });
        m_timer.start();
    }

    QList<Box> boxes;

private:
    void closeBoxes()
    {
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || m_answered.contains(box))
                continue;
            m_answered.append(box);
            boxes.append(Box { box->windowTitle(), box->text(), box->icon(), box->buttons(),
                               box->standardButtons() });
            box->done(QMessageBox::Ok);
        }
    }

    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_answered;
};

} // namespace ManagerTest

#endif
