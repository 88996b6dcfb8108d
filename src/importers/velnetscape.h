#ifndef VELNETSCAPE_H
#define VELNETSCAPE_H

#include <VelBookmarkExporterBase>
#include <VelBookmarkImporterBase>

/**
 * Reads a bookmark file in the Netscape HTML layout.
 *
 * The reader is line-oriented, not an HTML parser: it skips the header, up
 * to the first line holding "<DL>" or starting with "<DT>", then looks at
 * the start of each line (ignoring case): "<HR>" is a separator, "<DT><A" a
 * bookmark, "<DT><H3" a folder and "</DL>" the end of the current folder;
 * a folder line followed by an entry instead of its list is an empty folder.
 * The attributes of a tag are read as HTML writes them (any order and case,
 * double, single or no quotes), its title runs to "</A>" or "</H3>" or the
 * end of the line. Lines of any length are read through one buffer; a URL
 * of up to 64 MiB arrives whole, a bookmark with a longer one is skipped
 * with a warning, and longer titles are cut short.
 *
 * Text is decoded with the charset a META tag of the header declares when
 * Qt knows it, otherwise with the codec of the current locale; always as
 * UTF-8 by VelMozillaBookmarkImporterImpl. Titles and URLs then have their
 * HTML character references resolved.
 *
 * A folder is folded when its tag has the FOLDED keyword (in that case)
 * among its attributes.
 *
 * A folder's additional info is the attribute text of its "<H3" tag without
 * a leading FOLDED keyword, the text VelNSBookmarkExporterImpl writes back
 * from the "netscapeinfo" attribute; bookmarks carry no additional info.
 */
class VELBOOKMARKS_EXPORT VelNSBookmarkImporterImpl : public VelBookmarkImporterBase
{
    Q_OBJECT
public:
    VelNSBookmarkImporterImpl();
    ~VelNSBookmarkImporterImpl() override;

    void parse() override;
    /**
     * "~/.netscape/bookmarks.html"; the Mozilla importer instead asks the user
     * for an HTML file, starting in "~/.mozilla".
     */
    QString findDefaultLocation(bool forSaving = false) const override;

protected:
    /// For the Mozilla variant: @p utf8 selects UTF-8 instead of the locale's codec.
    explicit VelNSBookmarkImporterImpl(bool utf8);

private:
    const bool m_utf8;
};

/// The Netscape HTML reader for Mozilla's files, which are always UTF-8.
class VELBOOKMARKS_EXPORT VelMozillaBookmarkImporterImpl : public VelNSBookmarkImporterImpl
{
    Q_OBJECT
public:
    VelMozillaBookmarkImporterImpl();
    ~VelMozillaBookmarkImporterImpl() override;
};

/**
 * Writes the children of a folder into an existing Netscape HTML bookmark
 * file, keeping the previous content as "<file>.beforevel" (when no such
 * backup exists yet). A missing target is refused with a message: the file
 * is expected to belong to an installed browser.
 *
 * The attributes kept in the "netscapeinfo" attribute of each node are
 * written into its tag one by one, with escaped values; URLs are written
 * fully encoded, with '&' and '"' as references.
 * The file is UTF-8 unless setUtf8(false) selects the locale's codec.
 */
class VELBOOKMARKS_EXPORT VelNSBookmarkExporterImpl : public VelBookmarkExporterBase
{
public:
    /// An exporter writing the Netscape HTML file @p fileName.
    explicit VelNSBookmarkExporterImpl(const QString &fileName);
    /// Destroys the exporter.
    ~VelNSBookmarkExporterImpl() override;

    /// Writes UTF-8 when @p utf8 (the default), else the locale's encoding.
    void setUtf8(bool utf8);

    void write(const VelBookmarkGroup &parent) override;
    /// The lines written for the children of @p parent, sub-folders included.
    QString folderAsString(const VelBookmarkGroup &parent) const;

private:
    bool m_utf8 = true;
};

#endif
