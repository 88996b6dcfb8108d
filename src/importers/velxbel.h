#ifndef VELXBEL_H
#define VELXBEL_H

#include <VelBookmarkGroupTraverser>
#include <VelBookmarkImporterBase>

/**
 * Imports another bookmark file of the library's own format.
 *
 * The file is read through its manager in the process-wide registry (which
 * stays registered afterwards, so a second import reuses the loaded
 * document), and its tree is reported in document order. Only titles, URLs,
 * folders and separators travel; every folder is reported closed.
 */
class VELBOOKMARKS_EXPORT VelXBELBookmarkImporterImpl : public VelBookmarkImporterBase,
                                                        public VelBookmarkGroupTraverser
{
    Q_OBJECT
public:
    VelXBELBookmarkImporterImpl();
    ~VelXBELBookmarkImporterImpl() override;

    void parse() override;
    /// Always empty: there is no usual place for such a file.
    QString findDefaultLocation(bool forSaving = false) const override;

protected:
    void visit(const VelBookmark &bk) override;
    void visitEnter(const VelBookmarkGroup &grp) override;
    void visitLeave(const VelBookmarkGroup &grp) override;
};

#endif
