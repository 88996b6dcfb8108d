#ifndef VELOPERA_H
#define VELOPERA_H

#include <VelBookmarkExporterBase>
#include <VelBookmarkImporterBase>

/**
 * Reads an Opera hotlist (".adr", UTF-8 text) and reports its entries as
 * importer events. Folders always arrive closed.
 */
class VELBOOKMARKS_EXPORT VelOperaBookmarkImporterImpl : public VelBookmarkImporterBase
{
    Q_OBJECT
public:
    VelOperaBookmarkImporterImpl();
    ~VelOperaBookmarkImporterImpl() override;

    void parse() override;
    /// Asks the user for a hotlist, starting in ~/.opera.
    QString findDefaultLocation(bool forSaving = false) const override;
};

/**
 * Writes the children of a folder as an Opera hotlist. Separators are
 * written as bookmark entries without a URL, since the format has none.
 */
class VELBOOKMARKS_EXPORT VelOperaBookmarkExporterImpl : public VelBookmarkExporterBase
{
public:
    /// An exporter writing the Opera hotlist @p fileName.
    explicit VelOperaBookmarkExporterImpl(const QString &fileName);
    /// Destroys the exporter.
    ~VelOperaBookmarkExporterImpl() override;

    void write(const VelBookmarkGroup &parent) override;
};

#endif
