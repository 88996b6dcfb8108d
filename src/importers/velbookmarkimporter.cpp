#include "velbookmarkimporter.h"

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
