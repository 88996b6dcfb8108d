#ifndef VELXBEL_H
#define VELXBEL_H

#include <VelBookmarkGroupTraverser>
#include <VelBookmarkImporterBase>

/**
 * Imports another bookmark file of the library's own format.
 *
 * The source's manager is obtained from the process-wide registry (and
 * stays registered afterwards), but what parse() walks is a snapshot: the
 * file as it is at that moment, or, when no file exists yet, a copy of the
 * manager's tree. So an import into the source's own document ends, and a
 * second import of a changed file reports what the file holds now. The tree
 * is reported in document order. Only titles, URLs, folders and separators
 * travel; every folder is reported closed.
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
