#include "velbookmarkmanager.h"

#include "velbookmarkmanager_p.h"
#include "velbookmarkmanagerregistry_p.h"
#include "velbookmarkpreferences_p.h"
#include "velbookmarks_debug_p.h"
#include "velbookmarkstore_p.h"
#include "velwidgetguard_p.h"
#include "velxml_p.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace {

const QLatin1String xmlDeclarationTarget("xml");
const QLatin1String xmlDeclarationData("version=\"1.0\" encoding=\"UTF-8\"");

// Only the first failed save of the process shows a box: a full disk would
// otherwise raise one box per edit. Atomic because managers of different
// files may save on different threads.
std::atomic<bool> s_saveErrorReported { false };

// Boxes only where a user can answer them: a widget application, on its
// own thread, and only when the manager allows them.
bool mayShowMessageBox(bool allowed)
{
    return allowed && VelWidgetGuard::canShowWidgets();
}

QString applicationCaption()
{
    const QString displayName = QGuiApplication::applicationDisplayName();
    return displayName.isEmpty() ? QCoreApplication::applicationName() : displayName;
}

const QRegularExpression &addressSeparators()
{
    // Function-local: built once, on first use, safely from any thread.
    static const QRegularExpression separators(QStringLiteral("[/+]"));
    return separators;
}

} // namespace

// Construction

VelBookmarkManager::VelBookmarkManager(const QString &bookmarksFile, const QString &dbusName)
    : d(new VelBookmarkManagerData(bookmarksFile, dbusName, false))
{
    d->updatesEnabled = true;
    if (!QFile::exists(d->bookmarksFile)) {
        // Stands in for the file until the first save writes it.
        QDomElement topLevel = createDefaultDocument(d->document);
        topLevel.setAttribute(QStringLiteral("dbusName"), dbusName);
        d->documentLoaded = true;
    }
}

VelBookmarkManager::VelBookmarkManager(const QString &bookmarksFile)
    : d(new VelBookmarkManagerData(bookmarksFile, QString(), false))
{
    d->updatesEnabled = true;
    if (QFile::exists(d->bookmarksFile))
        parse();
    else
        createDefaultDocument(d->document);
    d->documentLoaded = true;

    d->fileWatch.reset(new VelDirWatch);
    d->fileWatch->addFile(d->bookmarksFile);
    connect(d->fileWatch.get(), &VelDirWatch::dirty, this, &VelBookmarkManager::slotFileChanged);
    connect(d->fileWatch.get(), &VelDirWatch::created, this, &VelBookmarkManager::slotFileChanged);
    connect(d->fileWatch.get(), &VelDirWatch::deleted, this, &VelBookmarkManager::slotFileChanged);
}

VelBookmarkManager::VelBookmarkManager()
    : d(new VelBookmarkManagerData(QString(), QString(), true))
{
    createDefaultDocument(d->document);
}

VelBookmarkManager::~VelBookmarkManager()
{
    if (VelBookmarkManagerRegistry::exists())
        VelBookmarkManagerRegistry::self()->remove(this);
}

// Registry

VelBookmarkManager *VelBookmarkManager::managerForFile(const QString &bookmarksFile,
                                                       const QString &dbusName)
{
    return VelBookmarkManagerRegistry::self()->managerForPath(bookmarksFile, [&] {
        auto *manager = new VelBookmarkManager(bookmarksFile, dbusName);
        manager->moveToApplicationThread();
        return manager;
    });
}

VelBookmarkManager *VelBookmarkManager::managerForExternalFile(const QString &bookmarksFile)
{
    return VelBookmarkManagerRegistry::self()->managerForPath(bookmarksFile, [&] {
        auto *manager = new VelBookmarkManager(bookmarksFile);
        manager->moveToApplicationThread();
        return manager;
    });
}

VelBookmarkManager *VelBookmarkManager::createTempManager()
{
    auto *manager = new VelBookmarkManager();
    manager->moveToApplicationThread();
    VelBookmarkManagerRegistry::self()->add(manager);
    return manager;
}

VelBookmarkManager *VelBookmarkManager::userBookmarksManager()
{
    VelBookmarkManager *manager = managerForFile(VelBookmarkManagerRegistry::userCollectionPath(),
                                                 QStringLiteral("tavrin"));
    manager->setEditorOptions(applicationCaption(), true);
    return manager;
}

bool VelBookmarkManager::canReadFile(const QString &bookmarksFile, QString *reason)
{
    const BookmarkStore::ReadResult checked = BookmarkStore::checkCollection(bookmarksFile);
    if (reason)
        *reason = checked.message;
    return checked.isRead();
}

void VelBookmarkManager::moveToApplicationThread()
{
    // A worker thread may be the first to ask for a file, but the manager,
    // its signals and its watch's reports belong to the application's thread.
    // Done before the manager is listed, so no other thread sees it half-moved.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || thread() == app->thread())
        return;
    moveToThread(app->thread());
    if (d->fileWatch)
        d->fileWatch->moveToThread(app->thread());
}

// Document

QDomElement VelBookmarkManager::createDefaultDocument(QDomDocument &doc)
{
    QDomElement topLevel = doc.createElement(QStringLiteral("xbel"));
    topLevel.setAttribute(QStringLiteral("xmlns:mime"), SharedMimeInfoNamespace);
    topLevel.setAttribute(QStringLiteral("xmlns:bookmark"), DesktopBookmarksNamespace);
    topLevel.setAttribute(QStringLiteral("xmlns:velpriv"), VelPrivNamespace);
    doc.appendChild(topLevel);
    doc.insertBefore(doc.createProcessingInstruction(xmlDeclarationTarget, xmlDeclarationData),
                     topLevel);
    return topLevel;
}

void VelBookmarkManager::parse() const
{
    d->documentLoaded = true;
    // Whatever the outcome, the document is a new one: even the default
    // document that stands in for a file that could not be read.
    d->urlIndex.markForRebuild();

    BookmarkStore::ReadResult read = BookmarkStore::readCollection(d->bookmarksFile);
    // A file that exists but was not read is kept aside before the next
    // save replaces it.
    d->fileUnreadable = !read.isRead() && read.status != BookmarkStore::ReadStatus::Missing;
    d->unreadableFileKept = false;
    if (read.status == BookmarkStore::ReadStatus::Missing
        || read.status == BookmarkStore::ReadStatus::FileError) {
        qCWarning(VELBOOKMARKS_LOG) << "Can't open" << d->bookmarksFile;
        d->document = QDomDocument(QStringLiteral("xbel"));
        createDefaultDocument(d->document);
        return;
    }

    d->document = read.document;
    QDomElement docElem = d->document.documentElement();
    const bool fileParsed = read.isRead();
    if (docElem.isNull()) {
        qCWarning(VELBOOKMARKS_LOG)
            << "VelBookmarkManager::parse : main tag is missing, creating default "
            << d->bookmarksFile;
        docElem = d->document.createElement(QStringLiteral("xbel"));
        d->document.appendChild(docElem);
    }

    if (docElem.tagName() != QLatin1String("xbel")) {
        qCWarning(VELBOOKMARKS_LOG)
            << "VelBookmarkManager::parse : unknown main tag " << docElem.tagName();
    }

    // Before the name is reconciled: that may save, and the file written
    // then must already say UTF-8, the encoding it is written in.
    BookmarkStore::normaliseDeclaration(d->document);

    const QString dbusNameAttribute = QStringLiteral("dbusName");
    if (d->dbusName.isNull()) {
        d->dbusName = docElem.attribute(dbusNameAttribute);
    } else if (docElem.attribute(dbusNameAttribute) != d->dbusName) {
        docElem.setAttribute(dbusNameAttribute, d->dbusName);
        // Merely reading a file that did not parse must not replace it with
        // the empty stand-in; it may still be repaired by hand.
        if (fileParsed)
            saveAs(d->bookmarksFile, true);
    }
}

QDomDocument VelBookmarkManager::internalDocument() const
{
    if (!d->documentLoaded) {
        parse();
        // The full tree is in memory now; the cache has no more use.
        d->toolbarCacheDocument = QDomDocument();
    }
    return d->document;
}

VelBookmarkGroup VelBookmarkManager::root() const
{
    return VelBookmarkGroup(internalDocument().documentElement());
}

QString VelBookmarkManager::path() const
{
    return d->bookmarksFile;
}

// Saving

bool VelBookmarkManager::save(bool toolbarCache) const
{
    return saveAs(d->bookmarksFile, toolbarCache);
}

bool VelBookmarkManager::saveAs(const QString &filename, bool toolbarCache) const
{
    // Loaded first, so that a save of an unread file writes its tree, and so
    // that a load which itself saves is over before this save opens the file.
    const QDomDocument document = internalDocument();

    BookmarkStore::Replacing replacing = BookmarkStore::Replacing::ReadableFile;
    if (d->fileUnreadable && filename == d->bookmarksFile)
        replacing = d->unreadableFileKept ? BookmarkStore::Replacing::UnreadableFileKept
                                          : BookmarkStore::Replacing::UnreadableFile;
    const BookmarkStore::WriteResult written
        = BookmarkStore::writeCollection(document, filename, replacing);
    if (!written.keptAside.isEmpty())
        d->unreadableFileKept = true;
    // Until the new file is in place the old one is still the unreadable
    // file, and must not become the backup.
    if (written.isOk() && filename == d->bookmarksFile)
        d->fileUnreadable = d->unreadableFileKept = false;

    // The cache is written after the bookmark file, so that it is never older
    // than the file it summarises (toolbar() trusts it only then), and only
    // for a file that was saved. A cache that is not rewritten is removed.
    BookmarkStore::updateToolbarCache(filename, root(), written.isOk() && toolbarCache);

    if (written.isOk())
        return true;

    // Every failure is logged and announced, so that no listener takes a
    // later failed save for a success; only the box is shown once.
    const bool tooDeep = written.status == BookmarkStore::WriteStatus::TooDeep;
    const QString message
        = QCoreApplication::translate(
              "VelBookmarkManager",
              "Unable to save bookmarks in %1. Reported error was: %2. This error message "
              "will only be shown once. The cause of the error needs to be fixed as quickly "
              "as possible, which is most likely a full hard drive.")
              .arg(filename,
                   tooDeep ? QCoreApplication::translate(
                                 "VelBookmarkManager",
                                 "the folders are nested more than %1 levels deep")
                                 .arg(BookmarkXml::maxDepth)
                           : written.message);
    if (!s_saveErrorReported.exchange(true) && mayShowMessageBox(d->errorDialogsAllowed)) {
        QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                              message, QMessageBox::Ok, QMessageBox::NoButton);
    }
    qCCritical(VELBOOKMARKS_LOG).noquote()
        << QStringLiteral("Unable to save bookmarks in %1. File reported the following "
                          "error-code: %2.")
               .arg(filename)
               .arg(int(written.fileError));
    Q_EMIT const_cast<VelBookmarkManager *>(this)->error(message);
    return false;
}

// Lookups

VelBookmarkGroup VelBookmarkManager::toolbar()
{
    if (!d->documentLoaded) {
        if (d->toolbarCacheDocument.isNull())
            d->toolbarCacheDocument = BookmarkStore::readToolbarCache(d->bookmarksFile);
        if (!d->toolbarCacheDocument.isNull())
            return VelBookmarkGroup(d->toolbarCacheDocument.firstChild().toElement());
    }

    const QDomElement toolbarElement = root().findToolbar();
    if (toolbarElement.isNull()) {
        // In memory only; the next save records it, and from then on saves
        // remove the cache instead of writing it.
        VelBookmarkGroup rootGroup = root();
        rootGroup.internalElement().setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
        return rootGroup;
    }
    return VelBookmarkGroup(toolbarElement);
}

VelBookmark VelBookmarkManager::findByAddress(const QString &address)
{
    VelBookmark result = root();
    const QStringList parts = address.split(addressSeparators(), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // Only a plain position names a node. Read as 0, as the first child,
        // the address "ERROR" of every deleted node, "/-1", "/1x" or an
        // overflowing number would let a menu holding a stale address act
        // on the wrong bookmark.
        bool ok = std::all_of(part.begin(), part.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        const uint count = ok ? part.toUInt(&ok, 10) : 0;
        if (!ok) {
            result = VelBookmark();
            break;
        }
        // One handle step per sibling: going through the group's first() and
        // next() costs several handle copies for each.
        uint seen = 0;
        QDomNode child = result.internalElement().firstChild();
        for (; !child.isNull(); child = child.nextSibling()) {
            if (child.isElement() && BookmarkXml::isNodeTag(child.nodeName())) {
                if (seen == count)
                    break;
                ++seen;
            }
        }
        result = VelBookmark(child.toElement());
    }
    if (result.isNull())
        qCWarning(VELBOOKMARKS_LOG)
            << "VelBookmarkManager::findByAddress: couldn't find item " << address;
    return result;
}

// URL index

bool VelBookmarkManager::updateAccessMetadata(const QString &url)
{
    d->urlIndex.update(this);
    const QList<VelBookmark> list = d->urlIndex.find(url);
    if (list.isEmpty())
        return false;
    for (VelBookmark bookmark : list)
        bookmark.updateAccessMetadata();
    return true;
}

void VelBookmarkManager::updateFavicon(const QString &url, const QString &iconUrl)
{
    // Keeps the index current for the URL; no icon is recorded yet, and no
    // caller relies on one being recorded.
    Q_UNUSED(iconUrl)
    d->urlIndex.update(this);
    d->urlIndex.find(url);
}

// Change notification

void VelBookmarkManager::emitChanged()
{
    emitChanged(root());
}

void VelBookmarkManager::emitChanged(const VelBookmarkGroup &group)
{
    // The edit announced may have added, moved or deleted bookmarks or
    // changed their URLs; an index left as it was would record visits on
    // deleted bookmarks and miss new ones.
    d->urlIndex.markForRebuild();
    save(true);
    Q_EMIT bookmarksChanged(group.address());
}

void VelBookmarkManager::emitConfigChanged()
{
    Q_EMIT bookmarkConfigChanged();
}

void VelBookmarkManager::notifyCompleteChange(const QString &caller)
{
    if (!d->updatesEnabled)
        return;
    parse();
    Q_EMIT changed(QStringLiteral(""), caller);
}

void VelBookmarkManager::notifyConfigChanged()
{
    VelBookmarkPreferences::self()->readSettings();
    parse();
    Q_EMIT configChanged();
}

void VelBookmarkManager::slotFileChanged(const QString &path)
{
    if (path != d->bookmarksFile)
        return;
    parse();
    Q_EMIT changed(QStringLiteral(""), QString());
}

// Settings

void VelBookmarkManager::setUpdate(bool update)
{
    d->updatesEnabled = update;
}

void VelBookmarkManager::setAutoErrorHandlingEnabled(bool enable, QWidget *parent)
{
    d->errorDialogsAllowed = enable;
    d->errorDialogParent = parent;
}

bool VelBookmarkManager::autoErrorHandlingEnabled() const
{
    return d->errorDialogsAllowed;
}

// Editor

void VelBookmarkManager::setEditorOptions(const QString &caption, bool browser)
{
    std::lock_guard<std::mutex> locker(d->editorOptionsLock);
    d->editorCaption = caption;
    d->editorIsBrowser = browser;
}

QStringList VelBookmarkManager::editorArguments(const QString &address, bool withAddress) const
{
    QStringList args;
    {
        std::lock_guard<std::mutex> locker(d->editorOptionsLock);
        if (!d->editorCaption.isEmpty())
            args << QStringLiteral("--customcaption") << d->editorCaption;
        if (!d->editorIsBrowser)
            args << QStringLiteral("--nobrowser");
    }
    if (!d->dbusName.isEmpty())
        args << QStringLiteral("--dbusObjectName") << d->dbusName;
    if (withAddress)
        args << QStringLiteral("--address") << address;
    // The path comes last, as the editor expects; one that begins with "-"
    // would be read as an option ("--help", "-rf"), so it goes absolute.
    if (d->bookmarksFile.startsWith(QLatin1Char('-')))
        args << QFileInfo(d->bookmarksFile).absoluteFilePath();
    else
        args << d->bookmarksFile;
    return args;
}

void VelBookmarkManager::launchEditor(const QStringList &arguments)
{
    // Started directly, never through a shell: the file name and the
    // address reach the editor as they are.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("velorganizer"));
    if (!program.isEmpty() && QProcess::startDetached(program, arguments))
        return;

    const QString message = QCoreApplication::translate(
        "VelBookmarkManager",
        "Cannot launch velorganizer.\n\nMost likely you do not have velorganizer currently "
        "installed");
    if (mayShowMessageBox(d->errorDialogsAllowed)) {
        QMessageBox::warning(QApplication::activeWindow(), QCoreApplication::applicationName(),
                             message, QMessageBox::Ok, QMessageBox::NoButton);
    }
    qCWarning(VELBOOKMARKS_LOG) << "Failed to start velorganizer";
    Q_EMIT error(message);
}

void VelBookmarkManager::slotEditBookmarks()
{
    launchEditor(editorArguments(QString(), false));
}

void VelBookmarkManager::slotEditBookmarksAtAddress(const QString &address)
{
    launchEditor(editorArguments(address, true));
}
