#include "velbookmarkdombuilder.h"

#include "velbookmarks_debug_p.h"

#include <QList>
#include <QVector>

class VelBookmarkDomBuilderPrivate
{
public:
    // Logs the pending warning about a surplus endFolder, once.
    void reportSurplusEnd()
    {
        if (!surplusEnd)
            return;
        surplusEnd = false;
        qCWarning(VELBOOKMARKS_LOG)
            << "m_stack is empty. This should not happen when importing a valid bookmarks file!";
    }

    // The last element is the current folder; the first one, the folder the
    // builder was made for, is never popped.
    QVector<VelBookmarkGroup> stack;
    QList<VelBookmarkGroup> list;
    VelBookmarkManager *manager;
    bool surplusEnd = false;
};

VelBookmarkDomBuilder::VelBookmarkDomBuilder(const VelBookmarkGroup &group,
                                             VelBookmarkManager *manager)
    : d(new VelBookmarkDomBuilderPrivate)
{
    d->stack.append(group);
    d->manager = manager;
}

VelBookmarkDomBuilder::~VelBookmarkDomBuilder() = default;

void VelBookmarkDomBuilder::connectImporter(const QObject *importer)
{
    // String signatures: any object with these four signals can feed the
    // builder, not only the importer classes.
    connect(importer, SIGNAL(newBookmark(QString, QString, QString)),
            SLOT(newBookmark(QString, QString, QString)));
    connect(importer, SIGNAL(newFolder(QString, bool, QString)),
            SLOT(newFolder(QString, bool, QString)));
    connect(importer, SIGNAL(newSeparator()), SLOT(newSeparator()));
    connect(importer, SIGNAL(endFolder()), SLOT(endFolder()));
}

void VelBookmarkDomBuilder::newBookmark(const QString &text, const QString &url,
                                        const QString &additionalInfo)
{
    d->reportSurplusEnd();
    VelBookmark bm = d->stack.last().addBookmark(text, QUrl(url, QUrl::TolerantMode), QString());
    bm.internalElement().setAttribute(QStringLiteral("netscapeinfo"), additionalInfo);
}

void VelBookmarkDomBuilder::newFolder(const QString &text, bool open, const QString &additionalInfo)
{
    d->reportSurplusEnd();
    VelBookmarkGroup gp = d->stack.last().createNewFolder(text);
    d->list.append(gp);
    d->stack.append(gp);
    QDomElement element = gp.internalElement();
    element.setAttribute(QStringLiteral("netscapeinfo"), additionalInfo);
    element.setAttribute(QStringLiteral("folded"),
                         open ? QStringLiteral("no") : QStringLiteral("yes"));
}

void VelBookmarkDomBuilder::newSeparator()
{
    d->reportSurplusEnd();
    d->stack.last().createNewSeparator();
}

void VelBookmarkDomBuilder::endFolder()
{
    d->reportSurplusEnd();
    if (d->stack.size() > 1)
        d->stack.removeLast();
    else
        d->surplusEnd = true;
}
