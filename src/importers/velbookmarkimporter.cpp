#include "velbookmarkimporter.h"

#include <VelIEBookmarkImporterImpl>
#include <VelMozillaBookmarkImporterImpl>
#include <VelNSBookmarkImporterImpl>
#include <VelOperaBookmarkImporterImpl>
#include <VelXBELBookmarkImporterImpl>

VelBookmarkImporterBase::VelBookmarkImporterBase() = default;
VelBookmarkImporterBase::~VelBookmarkImporterBase() = default;

void VelBookmarkImporterBase::setupSignalForwards(QObject *src, QObject *dst)
{
    // String signatures: the workers are private classes with the same
    // signals but no common base.
    connect(src, SIGNAL(newBookmark(QString, QString, QString)), dst,
            SIGNAL(newBookmark(QString, QString, QString)));
    connect(src, SIGNAL(newFolder(QString, bool, QString)), dst,
            SIGNAL(newFolder(QString, bool, QString)));
    connect(src, SIGNAL(newSeparator()), dst, SIGNAL(newSeparator()));
    connect(src, SIGNAL(endFolder()), dst, SIGNAL(endFolder()));
}

VelBookmarkImporterBase *VelBookmarkImporterBase::factory(const QString &type)
{
    if (type == QLatin1String("netscape"))
        return new VelNSBookmarkImporterImpl;
    if (type == QLatin1String("mozilla"))
        return new VelMozillaBookmarkImporterImpl;
    if (type == QLatin1String("xbel"))
        return new VelXBELBookmarkImporterImpl;
    if (type == QLatin1String("ie"))
        return new VelIEBookmarkImporterImpl;
    if (type == QLatin1String("opera"))
        return new VelOperaBookmarkImporterImpl;
    return nullptr;
}
