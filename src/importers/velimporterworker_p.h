//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELIMPORTERWORKER_P_H
#define VELIMPORTERWORKER_P_H

// Not part of the library's API: a private helper of its implementation.

#include <QObject>
#include <QString>

/**
 * Base of the private readers that do an importer's work and report it as
 * the four importer signals, which the public importer relays as its own
 * (VelBookmarkImporterBase::setupSignalForwards).
 */
class VelImporterWorker : public QObject
{
    Q_OBJECT
public:
    VelImporterWorker();
    ~VelImporterWorker() override;

Q_SIGNALS:
    void newBookmark(const QString &text, const QString &url, const QString &additionalInfo);
    void newFolder(const QString &text, bool open, const QString &additionalInfo);
    void newSeparator();
    void endFolder();
};

#endif
