//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELOPERA_P_H
#define VELOPERA_P_H

#include "velimporterworker_p.h"

#include <VelBookmarkGroupTraverser>

#include <QString>
#include <QTextStream>

// Reads the hotlist for VelOperaBookmarkImporterImpl, which relays these
// signals as its own.
class VelOperaBookmarkImporter : public VelImporterWorker
{
    Q_OBJECT
public:
    explicit VelOperaBookmarkImporter(const QString &fileName);

    void readHotlist();

private:
    QString m_fileName;
};

// Builds the whole hotlist text in memory, so that the file is only touched
// once the text is complete.
class OperaExporter : public VelBookmarkGroupTraverser
{
public:
    OperaExporter();

    QString hotlistText() const { return m_string; }

    void visit(const VelBookmark &bk) override;
    void visitEnter(const VelBookmarkGroup &grp) override;
    void visitLeave(const VelBookmarkGroup &grp) override;

private:
    QString m_string;
    QTextStream m_out;
};

#endif
