#include "velxbel.h"

#include "velbookmarks_debug_p.h"
#include "velbookmarkstore_p.h"

#include <VelBookmarkManager>

VelXBELBookmarkImporterImpl::VelXBELBookmarkImporterImpl() = default;
VelXBELBookmarkImporterImpl::~VelXBELBookmarkImporterImpl() = default;

void VelXBELBookmarkImporterImpl::parse()
{
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(m_fileName, QString());
    if (!manager)
        return;

    // Never the manager's live tree: a builder whose target is in that same
    // document appends the nodes the walk is about to reach, and the walk
    // would never end. And the manager keeps the tree it read first, while
    // an import is of the file as it is now.
    BookmarkStore::ReadResult read = BookmarkStore::readCollection(m_fileName);
    QDomElement top;
    if (read.isRead()) {
        top = read.document.documentElement();
    } else if (read.status == BookmarkStore::ReadStatus::Missing) {
        // Not written yet: the manager's tree is all there is of it.
        top = manager->root().internalElement().cloneNode(true).toElement();
    } else if (read.status == BookmarkStore::ReadStatus::NotParsed) {
        qCWarning(VELBOOKMARKS_LOG)
            << "XBEL file not imported, it could not be read:" << m_fileName;
    }
    if (!top.isNull())
        traverse(VelBookmarkGroup(top));
}

QString VelXBELBookmarkImporterImpl::findDefaultLocation(bool) const
{
    return QString();
}

void VelXBELBookmarkImporterImpl::visit(const VelBookmark &bk)
{
    if (bk.isSeparator())
        Q_EMIT newSeparator();
    else
        Q_EMIT newBookmark(bk.fullText(), bk.url().toString(), QString());
}

void VelXBELBookmarkImporterImpl::visitEnter(const VelBookmarkGroup &grp)
{
    Q_EMIT newFolder(grp.fullText(), false, QString());
}

void VelXBELBookmarkImporterImpl::visitLeave(const VelBookmarkGroup &)
{
    Q_EMIT endFolder();
}
