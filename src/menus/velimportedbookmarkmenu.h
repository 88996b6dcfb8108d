#ifndef VELIMPORTEDBOOKMARKMENU_H
#define VELIMPORTEDBOOKMARKMENU_H

#include <velbookmarks_export.h>

#include <VelBookmarkMenu>

#include <QString>

/**
 * A bookmark menu over a foreign bookmark file (Netscape or Mozilla HTML,
 * an Opera hotlist, an Internet Explorer favourites folder, another XBEL
 * file). The file is read once, by the importer of its type, when the menu
 * is first about to be shown; the entries are never rebuilt and do not
 * follow changes of the file or of the manager's document.
 */
class VELBOOKMARKS_EXPORT VelImportedBookmarkMenu : public VelBookmarkMenu
{
    Q_OBJECT
public:
    /**
     * A menu that fills @p parentMenu from @p location, read by the
     * importer for @p type (VelBookmarkImporterBase::factory()) on the first
     * aboutToShow() of @p parentMenu.
     */
    VelImportedBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu,
                            const QString &type, const QString &location);
    /// A menu that never loads anything itself: a folder of a loaded file.
    VelImportedBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner,
                            QMenu *parentMenu);
    ~VelImportedBookmarkMenu() override;

protected:
    /// Nothing: the imported entries stay as they were loaded.
    void clear() override;
    /// Nothing: the imported entries stay as they were loaded.
    void refill() override;

protected Q_SLOTS:
    /// Reads the foreign file into the menu, once, when it is first shown.
    void slotNSLoad();

private:
    Q_DISABLE_COPY(VelImportedBookmarkMenu)
    const QString m_type;
    const QString m_location;
};

#endif
