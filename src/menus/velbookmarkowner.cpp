/*
 * Supplies what an embedding application inherits when it overrides only activateBookmark(): an
 * empty current page, no tabs, both optional entries offered and a stock dialog for each request.
 * openInNewTab() and openInNewWindow() both end in activateBookmark(), so a bookmark chosen that
 * way reaches the one method the application has to write. FutureBookmark keeps its three values
 * in a record shared between copies; the constructor fills it and the accessors only read it.
 */
#include "velbookmarkowner.h"

#include <VelBookmarkDialog>

class VelBookmarkOwner::FutureBookmark::FutureBookmarkPrivate : public QSharedData
{
public:
    QString title;
    QUrl url;
    QString icon;
};

VelBookmarkOwner::FutureBookmark::FutureBookmark(const QString &title, const QUrl &url,
                                                 const QString &icon)
    : d(new FutureBookmarkPrivate)
{
    // Writing goes through the detaching access, as every write to a shared
    // record must; the record is still unshared here, so nothing is copied.
    FutureBookmarkPrivate *record = d.data();
    record->title = title;
    record->url = url;
    record->icon = icon;
}

// Defaulted here rather than in the header because QSharedDataPointer needs the complete
// FutureBookmarkPrivate to copy or release the record.
VelBookmarkOwner::FutureBookmark::FutureBookmark(const FutureBookmark &other) = default;

VelBookmarkOwner::FutureBookmark &
VelBookmarkOwner::FutureBookmark::operator=(const FutureBookmark &other)
    = default;

VelBookmarkOwner::FutureBookmark::~FutureBookmark() = default;

QString VelBookmarkOwner::FutureBookmark::title() const
{
    // In a const method d-> is the const access, so reading never detaches the shared record.
    return d->title;
}

QUrl VelBookmarkOwner::FutureBookmark::url() const
{
    return d->url;
}

QString VelBookmarkOwner::FutureBookmark::icon() const
{
    return d->icon;
}

VelBookmarkOwner::~VelBookmarkOwner() = default;

QString VelBookmarkOwner::pageTitle() const
{
    return QString();
}

QUrl VelBookmarkOwner::pageUrl() const
{
    return QUrl();
}

QString VelBookmarkOwner::pageIcon() const
{
    return QString();
}

bool VelBookmarkOwner::hasTabs() const
{
    return false;
}

QList<VelBookmarkOwner::FutureBookmark> VelBookmarkOwner::openTabBookmarks() const
{
    return QList<FutureBookmark>();
}

// Values 0 and 1 pass and 2 is refused; -1 turns into 4294967295 and is refused by the same single
// comparison.
bool VelBookmarkOwner::enableOption(BookmarkOption option) const
{
    // Read unsigned, so that a value cast from a negative number is refused too.
    return static_cast<unsigned int>(option) < 2u;
}

void VelBookmarkOwner::openFolderinTabs(const VelBookmarkGroup &) { }

VelBookmarkDialog *VelBookmarkOwner::bookmarkDialog(VelBookmarkManager *manager, QWidget *parent)
{
    return new VelBookmarkDialog(manager, parent);
}

void VelBookmarkOwner::openInNewTab(const VelBookmark &bookmark)
{
    activateBookmark(bookmark, Qt::LeftButton, Qt::NoModifier);
}

void VelBookmarkOwner::openInNewWindow(const VelBookmark &bookmark)
{
    activateBookmark(bookmark, Qt::LeftButton, Qt::NoModifier);
}
