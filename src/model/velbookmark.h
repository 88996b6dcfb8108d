#ifndef VELBOOKMARK_H
#define VELBOOKMARK_H

#include <velbookmarks_export.h>

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QMimeData;
class QDomDocument;
class VelBookmarkGroup;

namespace VelBookmarkLiterals {
// QLatin1String's constructor from a bare pointer calls strlen(), which only
// some compilers fold at compile time; the array's own length works with all.
template<int N> constexpr QLatin1String latin1(const char (&text)[N])
{
    return QLatin1String(text, N - 1);
}
} // namespace VelBookmarkLiterals

/// Owner of the library's own metadata block (toolbar flag, visit statistics).
inline constexpr QLatin1String LibraryMetadataOwner
    = VelBookmarkLiterals::latin1("http://www.velbookmarks.org");
/// Owner of the desktop-standards block that holds the icon name.
inline constexpr QLatin1String DesktopMetadataOwner
    = VelBookmarkLiterals::latin1("http://freedesktop.org");
/// Owner of the mime block; also bound to the prefix "mime" in every document.
inline constexpr QLatin1String SharedMimeInfoNamespace
    = VelBookmarkLiterals::latin1("http://www.freedesktop.org/standards/shared-mime-info");
/// Bound to the prefix "bookmark" in every document the library creates.
inline constexpr QLatin1String DesktopBookmarksNamespace
    = VelBookmarkLiterals::latin1("http://www.freedesktop.org/standards/desktop-bookmarks");
/// Bound to the prefix "velpriv" in every document the library creates.
inline constexpr QLatin1String VelPrivNamespace
    = VelBookmarkLiterals::latin1("http://www.velbookmarks.org/velpriv");

/**
 * A handle on one node of a bookmark document: a bookmark, a folder, a
 * separator or the "xbel" root.
 *
 * The handle owns nothing; copies share the wrapped DOM element, and every
 * read and edit goes straight to it. A default-constructed handle is null.
 */
class VELBOOKMARKS_EXPORT VelBookmark
{
public:
    enum MetaDataOverwriteMode { Overwrite = 0, KeepExisting = 1 };

    /**
     * An ordered list of bookmarks that knows the clipboard and
     * drag-and-drop encoding ("application/x-xbel" beside the URL list).
     */
    class VELBOOKMARKS_EXPORT List : public QList<VelBookmark>
    {
    public:
        List();

        /// Writes the URL list and the XBEL fragment of all entries.
        void populateMimeData(QMimeData *mimeData) const;
        /// True when @p mimeData carries "application/x-xbel" or URLs.
        static bool canDecode(const QMimeData *mimeData);
        /// "application/x-xbel" followed by the URL list formats.
        static QStringList mimeDataTypes();
        /**
         * Decodes @p mimeData. An XBEL payload is parsed into
         * @p targetDocument (replacing its content) and the returned
         * bookmarks live there; plain URLs become standalone bookmarks.
         */
        static VelBookmark::List fromMimeData(const QMimeData *mimeData,
                                              QDomDocument &targetDocument);
    };

    VelBookmark();
    VelBookmark(const QDomElement &element);

    bool isGroup() const;
    bool isSeparator() const;
    bool isNull() const;
    bool hasParent() const;

    /// The text of the node with line feeds shown as spaces.
    QString fullText() const;
    /// fullText() squeezed to at most 40 characters, as menus show it.
    QString text() const;
    void setFullText(const QString &fullText);

    QUrl url() const;
    void setUrl(const QUrl &url);

    /// The icon name to show; falls back to defaults when none is stored.
    QString icon() const;
    void setIcon(const QString &icon);

    QString description() const;
    void setDescription(const QString &description);

    QString mimeType() const;
    void setMimeType(const QString &mimeType);

    /// Reads the toolbar flag; migrates the old "showintoolbar" attribute.
    bool showInToolbar() const;
    void setShowInToolbar(bool show);

    VelBookmarkGroup parentGroup() const;
    VelBookmarkGroup toGroup() const;

    /// The node's position in the tree, such as "/0/3/1"; "" for the root.
    QString address() const;
    int positionInParent() const;

    QDomElement internalElement() const;

    /// Records one visit now: time added (once), time visited, visit count.
    void updateAccessMetadata();

    static QString parentAddress(const QString &address);
    static int positionInParent(const QString &address);
    static QString previousAddress(const QString &address);
    static QString nextAddress(const QString &address);
    static QString commonParent(const QString &first, const QString &second);

    /// A bookmark in a private document of its own, outside any manager.
    static VelBookmark standaloneBookmark(const QString &text, const QUrl &url,
                                          const QString &icon);

    bool operator==(const VelBookmark &other) const;
    bool operator!=(const VelBookmark &other) const { return !(*this == other); }

    /// The metadata block of @p owner under "info"; see the class notes.
    QDomNode metaData(const QString &owner, bool create) const;
    QString metaDataItem(const QString &key) const;
    void setMetaDataItem(const QString &key, const QString &value,
                         MetaDataOverwriteMode mode = Overwrite);

    /// Puts this one bookmark on @p mimeData as List::populateMimeData does.
    void populateMimeData(QMimeData *mimeData) const;

protected:
    QDomElement element;
};

Q_DECLARE_TYPEINFO(VelBookmark, Q_MOVABLE_TYPE);

#endif
