#ifndef VELBOOKMARKIMPORTER_H
#define VELBOOKMARKIMPORTER_H

#include <velbookmarks_export.h>

#include <QObject>
#include <QString>

/**
 * Base of the readers of foreign bookmark files. parse() reads the whole
 * source and reports it, in source order, as the four signals below; it
 * builds nothing itself (VelBookmarkDomBuilder turns the signals into
 * bookmark nodes).
 *
 * Importers are created without a parent and belong to their creator:
 * directly, or by format key through factory().
 */
class VELBOOKMARKS_EXPORT VelBookmarkImporterBase : public QObject
{
    Q_OBJECT
public:
    VelBookmarkImporterBase();
    ~VelBookmarkImporterBase() override;

    /**
     * A new importer for the format @p type, or null for an unknown key.
     * The keys, compared exactly: "netscape" (Netscape HTML in the locale's
     * codec), "mozilla" (Netscape HTML in UTF-8), "xbel", "ie" (an Internet
     * Explorer favourites directory) and "opera" (an Opera hotlist). The
     * caller owns the importer and sets its source before parse().
     */
    static VelBookmarkImporterBase *factory(const QString &type);

    /// The file (for "ie", the directory) that parse() reads.
    void setSourceFile(const QString &fileName) { m_fileName = fileName; }

    /// Reads the whole source and emits its events before returning.
    virtual void parse() = 0;
    /// Where the foreign program keeps its bookmarks; empty when unknown.
    virtual QString findDefaultLocation(bool forSaving = false) const = 0;

    /**
     * Relays the four importer signals of @p src as the same signals of
     * @p dst (signal to signal). Any two objects with those signals will do;
     * the object this is called on takes no part.
     */
    void setupSignalForwards(QObject *src, QObject *dst);

Q_SIGNALS:
    /// A bookmark titled @p text for @p url; @p additionalInfo is the format's extra text for the
    /// node.
    void newBookmark(const QString &text, const QString &url, const QString &additionalInfo);
    /// A folder titled @p text begins, shown open when @p open; the nodes up to endFolder() belong
    /// to it.
    void newFolder(const QString &text, bool open, const QString &additionalInfo);
    /// A separator.
    void newSeparator();
    /// The folder begun by the last unclosed newFolder() ends.
    void endFolder();

protected:
    /// The source given with setSourceFile().
    QString m_fileName;
};

#endif
