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
    /// What setMetaDataItem() does with a value that is already stored.
    enum MetaDataOverwriteMode {
        Overwrite = 0, ///< replace what is stored
        KeepExisting = 1, ///< store only where the item is missing or empty
    };

    /**
     * An ordered list of bookmarks that knows the clipboard and
     * drag-and-drop encoding ("application/x-xbel" beside the URL list).
     */
    class VELBOOKMARKS_EXPORT List : public QList<VelBookmark>
    {
    public:
        /// An empty list.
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

    /// A null handle.
    VelBookmark();
    /// A handle on @p element; a null element gives a null handle.
    VelBookmark(const QDomElement &element);

    /// True for a folder and for the "xbel" root.
    bool isGroup() const;
    /// True for a separator.
    bool isSeparator() const;
    /// True when the handle wraps no element.
    bool isNull() const;
    /// True when the node sits inside a folder or the root.
    bool hasParent() const;

    /// The text of the node with line feeds shown as spaces.
    QString fullText() const;
    /// fullText() squeezed to at most 40 characters, as menus show it.
    QString text() const;
    /// Stores @p fullText as the node's title.
    void setFullText(const QString &fullText);

    /// The address the bookmark points to, read tolerantly; empty for folders and separators.
    QUrl url() const;
    /// Points the bookmark at @p url.
    void setUrl(const QUrl &url);

    /// The icon name to show; falls back to defaults when none is stored.
    QString icon() const;
    /// Stores @p icon as the icon name to show.
    void setIcon(const QString &icon);

    /// The node's description ("desc"); empty for a separator.
    QString description() const;
    /// Stores @p description.
    void setDescription(const QString &description);

    /// The MIME type stored for the bookmark's target; empty when none is.
    QString mimeType() const;
    /// Stores @p mimeType as the type of the bookmark's target.
    void setMimeType(const QString &mimeType);

    /// Reads the toolbar flag; migrates the old "showintoolbar" attribute.
    bool showInToolbar() const;
    /// Sets the toolbar flag to @p show.
    void setShowInToolbar(bool show);

    /// The folder (or root) holding the node; null when it has none.
    VelBookmarkGroup parentGroup() const;
    /// The same node as a group handle, for a node that isGroup().
    VelBookmarkGroup toGroup() const;

    /// The node's position in the tree, such as "/0/3/1"; "" for the root.
    QString address() const;
    /// The node's index among its parent's children.
    int positionInParent() const;

    /// The wrapped DOM element.
    QDomElement internalElement() const;

    /// Records one visit now: time added (once), time visited, visit count.
    void updateAccessMetadata();

    /// The address of the parent of the node at @p address ("/0/3" for "/0/3/1").
    static QString parentAddress(const QString &address);
    /// The last step of @p address: the node's index in its parent.
    static int positionInParent(const QString &address);
    /// The address of the sibling before @p address; empty for a first child.
    static QString previousAddress(const QString &address);
    /// The address of the sibling after @p address, whether or not a node is there.
    static QString nextAddress(const QString &address);
    /// The address of the deepest folder that holds both @p first and @p second.
    static QString commonParent(const QString &first, const QString &second);

    /// A bookmark in a private document of its own, outside any manager.
    static VelBookmark standaloneBookmark(const QString &text, const QUrl &url,
                                          const QString &icon);

    /// True when both handles wrap the same element (or both are null).
    bool operator==(const VelBookmark &other) const;
    /// The negation of operator==().
    bool operator!=(const VelBookmark &other) const { return !(*this == other); }

    /// The metadata block of @p owner under "info"; see the class notes.
    QDomNode metaData(const QString &owner, bool create) const;
    /// The library's metadata item @p key ("time_added", "visit_count", ...); empty when absent.
    QString metaDataItem(const QString &key) const;
    /// Stores @p value as metadata item @p key; with KeepExisting a non-empty value stays.
    void setMetaDataItem(const QString &key, const QString &value,
                         MetaDataOverwriteMode mode = Overwrite);

    /// Puts this one bookmark on @p mimeData as List::populateMimeData does.
    void populateMimeData(QMimeData *mimeData) const;

protected:
    /// The wrapped element, for the group subclass.
    QDomElement element;
};

Q_DECLARE_TYPEINFO(VelBookmark, Q_MOVABLE_TYPE);

#endif
