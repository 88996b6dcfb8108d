#include "velbookmarkdombuilder.h"

#include "velbookmarks_debug_p.h"
#include "velxml_p.h"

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
    // Element levels from the document element down to the group the
    // builder was made for.
    int baseDepth = 0;
    // Folders opened below the deepest one the builder creates; their
    // content is left out until they end.
    int skippedLevels = 0;
};

namespace {

// Room below a folder for a bookmark and its title, info and metadata
// elements, so that everything an import creates stays within the depth
// the library reads back.
constexpr int levelsBelowFolder = 8;

} // namespace

VelBookmarkDomBuilder::VelBookmarkDomBuilder(const VelBookmarkGroup &group,
                                             VelBookmarkManager *manager)
    : d(new VelBookmarkDomBuilderPrivate)
{
    d->stack.append(group);
    d->manager = manager;
    d->baseDepth = BookmarkXml::depthOf(group.internalElement());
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
    if (d->skippedLevels > 0)
        return;
    d->reportSurplusEnd();
    VelBookmark bm = d->stack.last().addBookmark(text, QUrl(url, QUrl::TolerantMode), QString());
    bm.internalElement().setAttribute(QStringLiteral("netscapeinfo"), additionalInfo);
}

void VelBookmarkDomBuilder::newFolder(const QString &text, bool open, const QString &additionalInfo)
{
    if (d->skippedLevels > 0) {
        ++d->skippedLevels;
        return;
    }
    d->reportSurplusEnd();
    // The new folder's element level: the base, one per open folder, one
    // for itself. QDom builds deep trees in quadratic time and writes and
    // releases them recursively, so an import stops nesting well before
    // that hurts, and leaves out what lies deeper.
    const int depth = d->baseDepth + d->stack.size();
    if (depth + levelsBelowFolder > BookmarkXml::maxDepth) {
        qCWarning(VELBOOKMARKS_LOG)
            << "Import leaves out folders nested deeper than"
            << BookmarkXml::maxDepth - levelsBelowFolder << "levels:" << text;
        d->skippedLevels = 1;
        return;
    }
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
    if (d->skippedLevels > 0)
        return;
    d->reportSurplusEnd();
    d->stack.last().createNewSeparator();
}

void VelBookmarkDomBuilder::endFolder()
{
    if (d->skippedLevels > 0) {
        --d->skippedLevels;
        return;
    }
    d->reportSurplusEnd();
    if (d->stack.size() > 1)
        d->stack.removeLast();
    else
        d->surplusEnd = true;
}
