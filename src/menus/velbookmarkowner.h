#ifndef VELBOOKMARKOWNER_H
#define VELBOOKMARKOWNER_H

#include <velbookmarks_export.h>

#include <VelBookmarkGroup>

#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QUrl>

class QWidget;
class VelBookmarkDialog;
class VelBookmarkManager;

/**
 * What the library's menus, actions and context menus need from the
 * application that embeds them: the page it shows, whether it has tabs,
 * which optional entries to offer, and where a chosen bookmark goes.
 *
 * An application derives from this class, implements activateBookmark() and
 * overrides whatever else it needs. Menus keep a plain pointer to the owner
 * and never delete it, so the owner must outlive every menu built with it.
 */
class VELBOOKMARKS_EXPORT VelBookmarkOwner
{
public:
    /// The optional entries an owner can switch off with enableOption().
    enum BookmarkOption {
        /// The add-bookmark entries of menus and context menus.
        OfferAddBookmark = 0,
        /// The edit-bookmarks entry of a root menu.
        OfferEditBookmarks = 1
    };

    /**
     * A page that may become a bookmark (for example one per open tab):
     * title, URL and icon name.
     *
     * An implicitly shared, immutable value: copies share one record and
     * cost a reference count; nothing changes it after construction.
     */
    class VELBOOKMARKS_EXPORT FutureBookmark
    {
    public:
        /// A bookmark-to-be titled @p title for @p url with theme icon @p icon.
        FutureBookmark(const QString &title, const QUrl &url, const QString &icon);
        /// A copy of @p other, sharing its record.
        FutureBookmark(const FutureBookmark &other);
        /// Makes this a copy of @p other.
        FutureBookmark &operator=(const FutureBookmark &other);
        /// Releases the shared record.
        ~FutureBookmark();

        /// The title the bookmark will have.
        QString title() const;
        /// The address the bookmark will point to.
        QUrl url() const;
        /// A theme icon name, as bookmarks store it.
        QString icon() const;

    private:
        class FutureBookmarkPrivate;
        QSharedDataPointer<FutureBookmarkPrivate> d;
    };

    virtual ~VelBookmarkOwner();

    /// Title of the page shown now; the default is empty.
    virtual QString pageTitle() const;
    /// Address of the page shown now; the default is empty.
    virtual QUrl pageUrl() const;
    /// Icon name of the page shown now; the default is empty.
    virtual QString pageIcon() const;

    /// Whether the application can open several pages as tabs; false here.
    virtual bool hasTabs() const;
    /// One entry per open tab; empty here.
    virtual QList<FutureBookmark> openTabBookmarks() const;

    /**
     * Whether the entries switched by @p option are offered. The default
     * offers both options and refuses any other value.
     */
    virtual bool enableOption(BookmarkOption option) const;

    /**
     * Opens @p bookmark, chosen by the user with @p buttons and
     * @p modifiers held.
     */
    virtual void activateBookmark(const VelBookmark &bookmark, Qt::MouseButtons buttons,
                                  Qt::KeyboardModifiers modifiers)
        = 0;

    /// Opens every bookmark of @p folder as a tab; does nothing here.
    virtual void openFolderinTabs(const VelBookmarkGroup &folder);

    /**
     * A new dialog on @p manager with @p parent, for one modal operation.
     * The caller owns the dialog and deletes it; never null.
     */
    virtual VelBookmarkDialog *bookmarkDialog(VelBookmarkManager *manager, QWidget *parent);

    /// Activates @p bookmark as a left click without modifiers.
    virtual void openInNewTab(const VelBookmark &bookmark);
    /// Activates @p bookmark as a left click without modifiers.
    virtual void openInNewWindow(const VelBookmark &bookmark);
};

#endif
