//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELIMPORTEDBOOKMARKMENU_P_H
#define VELIMPORTEDBOOKMARKMENU_P_H

#include <QObject>
#include <QString>
#include <QVector>

class VelBookmarkImporterBase;
class VelBookmarkManager;
class VelBookmarkMenu;
class VelImportedBookmarkMenu;

/**
 * Turns the events of an importer into entries of an imported menu, for one
 * load. It owns nothing it makes: every entry and submenu is recorded in the
 * menu it belongs to, which deletes it.
 */
class VelBookmarkMenuImporter : public QObject
{
    Q_OBJECT
public:
    VelBookmarkMenuImporter(VelImportedBookmarkMenu *menu, VelBookmarkManager *manager);
    ~VelBookmarkMenuImporter() override;

    /// Reads @p location with the importer for @p type; nothing when there is none.
    void loadFile(const QString &location, const QString &type);

protected Q_SLOTS:
    void newBookmark(const QString &text, const QString &url, const QString &additionalInfo);
    void newFolder(const QString &text, bool open, const QString &additionalInfo);
    void newSeparator();
    void endFolder();

private:
    void attachImporter(VelBookmarkImporterBase *importer);
    void reportSurplusEnd();

    // The last element is the current menu; the first, the menu that started
    // the load, is never popped.
    QVector<VelBookmarkMenu *> m_stack;
    VelImportedBookmarkMenu *const m_first;
    VelBookmarkManager *const m_manager;
    QString m_location;
    bool m_surplusEnd = false;
    // Folders opened below the deepest one the menu builds; their content
    // is left out until they end.
    int m_skippedLevels = 0;
};

#endif
