#ifndef VELIE_H
#define VELIE_H

#include <VelBookmarkExporterBase>
#include <VelBookmarkImporterBase>

/**
 * Reads an Internet Explorer favourites tree: the source file name is the
 * top directory, each sub-directory a folder and each "*.url" file a
 * bookmark.
 */
class VELBOOKMARKS_EXPORT VelIEBookmarkImporterImpl : public VelBookmarkImporterBase
{
    Q_OBJECT
public:
    VelIEBookmarkImporterImpl();
    ~VelIEBookmarkImporterImpl() override;

    void parse() override;
    /// Asks the user for a favourites directory.
    QString findDefaultLocation(bool forSaving = false) const override;
};

/**
 * Writes the children of a folder as an Internet Explorer favourites tree
 * under the target directory, one "*.url" file per bookmark and one
 * sub-directory per folder. Nothing is ever written outside the target
 * directory, whatever the titles.
 */
class VELBOOKMARKS_EXPORT VelIEBookmarkExporterImpl : public VelBookmarkExporterBase
{
public:
    /// An exporter writing the favourites tree into directory @p dirName.
    explicit VelIEBookmarkExporterImpl(const QString &dirName);
    /// Destroys the exporter.
    ~VelIEBookmarkExporterImpl() override;

    void write(const VelBookmarkGroup &parent) override;
};

#endif
