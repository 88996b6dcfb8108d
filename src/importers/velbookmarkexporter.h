#ifndef VELBOOKMARKEXPORTER_H
#define VELBOOKMARKEXPORTER_H

#include <velbookmarks_export.h>

#include <VelBookmarkGroup>

#include <QString>

/**
 * Base of the writers of foreign bookmark formats. write() puts the
 * children of a folder (not the folder itself) into the target named at
 * construction, a file or, for the Internet Explorer format, a directory.
 * The library never creates exporters itself; each subclass reports its
 * failures through the library's log (or a message box where it says so).
 */
class VELBOOKMARKS_EXPORT VelBookmarkExporterBase
{
public:
    explicit VelBookmarkExporterBase(const QString &fileName)
        : m_fileName(fileName)
    {
    }
    virtual ~VelBookmarkExporterBase();

    virtual void write(const VelBookmarkGroup &parent) = 0;

protected:
    QString m_fileName;
};

#endif
