#ifndef VELNETSCAPE_H
#define VELNETSCAPE_H

#include <VelBookmarkExporterBase>
#include <VelBookmarkImporterBase>

/**
 * Reads a bookmark file in the Netscape HTML layout.
 *
 * The reader is line-oriented, not an HTML parser: it skips everything up to
 * the first line holding "<DL>", then looks only at the start of each line
 * (ignoring case): "<HR>" is a separator, "<DT><A HREF=" a bookmark,
 * "<DT><H3" a folder and "</DL><P>" the end of the current folder. Lines are
 * read in pieces of at most 16383 bytes, each piece handled as a line.
 *
 * Titles and URLs are decoded with the codec of the current locale (UTF-8
 * for VelMozillaBookmarkImporterImpl); titles then have their HTML character
 * references resolved, URLs are kept as written.
 *
 * A folder's additional info is the attribute text of its "<H3" tag without
 * the FOLDED keyword, the text VelNSBookmarkExporterImpl writes back from the
 * "netscapeinfo" attribute; bookmarks carry no additional info.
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
    QString decode(const QByteArray &bytes) const;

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
 * The "netscapeinfo" attribute of each node is copied verbatim into its tag.
 * The file is UTF-8 unless setUtf8(false) selects the locale's codec.
 */
class VELBOOKMARKS_EXPORT VelNSBookmarkExporterImpl : public VelBookmarkExporterBase
{
public:
    explicit VelNSBookmarkExporterImpl(const QString &fileName);
    ~VelNSBookmarkExporterImpl() override;

    void setUtf8(bool utf8);

    void write(const VelBookmarkGroup &parent) override;
    /// The lines written for the children of @p parent, sub-folders included.
    QString folderAsString(const VelBookmarkGroup &parent) const;

private:
    bool m_utf8 = true;
};

#endif
