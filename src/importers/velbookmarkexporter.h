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
    /// An exporter writing to @p fileName (a directory for the Internet Explorer format).
    explicit VelBookmarkExporterBase(const QString &fileName)
        : m_fileName(fileName)
    {
    }
    /// Destroys the exporter.
    virtual ~VelBookmarkExporterBase();

    /// Writes the children of @p parent, sub-folders included, to the target.
    virtual void write(const VelBookmarkGroup &parent) = 0;

protected:
    /// The target given at construction.
    QString m_fileName;
};

#endif
