#include "velxbel.h"

#include <VelBookmarkManager>

VelXBELBookmarkImporterImpl::VelXBELBookmarkImporterImpl() = default;
VelXBELBookmarkImporterImpl::~VelXBELBookmarkImporterImpl() = default;

void VelXBELBookmarkImporterImpl::parse()
{
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(m_fileName, QString());
    if (manager)
        traverse(manager->root());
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
