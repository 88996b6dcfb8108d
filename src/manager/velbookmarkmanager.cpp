#include "velbookmarkmanager.h"

#include "velbookmarkmanager_p.h"
#include "velbookmarkmanagerregistry_p.h"
#include "velbookmarkpreferences_p.h"
#include "velbookmarks_debug_p.h"
#include "velwidgetguard_p.h"
#include "velxml_p.h"

#include <VelBackup>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <QXmlStreamReader>

#include <atomic>

namespace {

const QLatin1String xmlDeclarationTarget("xml");
const QLatin1String xmlDeclarationData("version=\"1.0\" encoding=\"UTF-8\"");
const QLatin1String toolbarCacheSuffix(".tbcache");

// Only the first failed save of the process is reported: a full disk would
// otherwise raise one box per edit. Atomic because managers of different
// files may save on different threads.
std::atomic<bool> s_saveErrorReported { false };

/**
 * Reads @p device into a new document named @p doctypeName, without
 * name-space processing.
 *
 * The stream-reader overload of setContent is used because the byte-array
 * one decodes character references above U+FFFF ("&#128578;") into
 * unrelated private-use characters, which the next save would write back.
 *
 * A file that does not parse gives a document without any node: the parser
 * keeps what it read before the error, and a truncated tree must not pass
 * for the whole collection.
 */
QDomDocument readDocument(QIODevice *device, const QString &doctypeName)
{
    const QByteArray xml = device->readAll();
    // Refused before QDom sees them, and read as files that do not parse: a
    // tree nested without bound takes QDom quadratic time to build and
    // overflows the stack when it is written or released, and entities can
    // expand a small file into gigabytes.
    const BookmarkXml::Verdict verdict = BookmarkXml::vet(xml);
    if (verdict != BookmarkXml::Verdict::Readable) {
        const auto *file = qobject_cast<const QFileDevice *>(device);
        const QString path = file ? file->fileName() : QString();
        if (verdict == BookmarkXml::Verdict::TooDeep)
            qCWarning(VELBOOKMARKS_LOG) << "Bookmark file nested deeper than"
                                        << BookmarkXml::maxDepth << "levels, not read:" << path;
        else
            qCWarning(VELBOOKMARKS_LOG)
                << "Bookmark file would expand XML entities too far, not read:" << path;
        return QDomDocument(doctypeName);
    }
    QDomDocument doc(doctypeName);
    QXmlStreamReader reader(xml);
    // Prefixed names ("bookmark:icon") are plain names to the library, also in
    // files that never declare the prefix; the reader would reject those.
    reader.setNamespaceProcessing(false);
    if (!doc.setContent(&reader, false))
        return QDomDocument(doctypeName);
    return doc;
}

/**
 * Leaves exactly one XML declaration in @p doc, the UTF-8 one, as its first
 * node. The file is always written as UTF-8, so a declaration naming another
 * encoding would make the next load misread it; and XML allows the
 * declaration nowhere but at the very start, so one placed after a comment
 * would make the written file unreadable. Other processing instructions stay.
 */
void normaliseDeclaration(QDomDocument &doc)
{
    for (QDomNode node = doc.firstChild(); !node.isNull();) {
        const QDomNode next = node.nextSibling();
        if (node.isProcessingInstruction()
            && node.toProcessingInstruction().target() == xmlDeclarationTarget)
            doc.removeChild(node);
        node = next;
    }
    const QDomProcessingInstruction declaration
        = doc.createProcessingInstruction(xmlDeclarationTarget, xmlDeclarationData);
    doc.insertBefore(declaration, doc.firstChild());
}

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

/**
 * Keeps the bookmark file at @p path, which the manager could not read, under
 * a name of its own beside it: the path, ".unreadable-", a time stamp and,
 * when that name is taken, a counter. Earlier copies are never overwritten.
 * Returns the name kept, or an empty string when the file could be neither
 * copied nor moved aside.
 */
QString keepUnreadableFile(const QString &path)
{
    const QString stem = path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = stem;
    for (int n = 1; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
        kept = stem + QLatin1Char('-') + QString::number(n);
    // A file that could not even be opened cannot be copied, but it can still
    // be moved aside when its folder is writable.
    if (QFile::copy(path, kept) || QFile::rename(path, kept))
        return kept;
    return QString();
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
    d->fileUnreadable = false;

    QFile file(d->bookmarksFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(VELBOOKMARKS_LOG) << "Can't open" << d->bookmarksFile;
        d->fileUnreadable = QFileInfo::exists(d->bookmarksFile);
        d->document = QDomDocument(QStringLiteral("xbel"));
        createDefaultDocument(d->document);
        return;
    }

    d->document = readDocument(&file, QStringLiteral("xbel"));
    file.close();

    QDomElement docElem = d->document.documentElement();
    const bool fileParsed = !docElem.isNull();
    d->fileUnreadable = !fileParsed;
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
    normaliseDeclaration(d->document);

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

    d->urlIndex.markForRebuild();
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

    if (!filename.isEmpty())
        QDir().mkpath(QFileInfo(filename).absolutePath());

    // The text goes to a temporary file that replaces the old one only when
    // all of it was written: a failed save never truncates the collection.
    // A tree deeper than the library reads back would be written only to be
    // refused by the next load; QDom would overflow the stack writing one
    // much deeper. The old file stays.
    const bool tooDeep = BookmarkXml::depthBelow(document) > BookmarkXml::maxDepth;

    QSaveFile file(filename);
    bool saved = false;
    if (!tooDeep && file.open(QIODevice::WriteOnly)) {
        VelBackup::simpleBackupFile(file.fileName(), QString(), QStringLiteral(".bak"));
        QString text = document.toString(1);
        // QDom writes control characters as they are, and a file holding one
        // does not parse again: one stray byte in an imported title would
        // cost the whole collection.
        BookmarkXml::replaceUnwritableCharacters(text);
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        stream << text;
        stream.flush();
        if (stream.status() != QTextStream::Ok)
            file.cancelWriting();
        // The empty collection that stands in for an unreadable file must
        // not be the end of it: the file may be repaired, or its bookmarks
        // recovered by hand, so it is kept aside before it is replaced.
        if (d->fileUnreadable && filename == d->bookmarksFile && QFileInfo::exists(filename)) {
            const QString kept = keepUnreadableFile(filename);
            if (kept.isEmpty()) {
                qCWarning(VELBOOKMARKS_LOG)
                    << "Not replacing the unreadable bookmark file, it could not be kept aside:"
                    << filename;
                file.cancelWriting();
            } else {
                qCWarning(VELBOOKMARKS_LOG)
                    << "The unreadable bookmark file is replaced; its old content is kept in"
                    << kept;
                d->fileUnreadable = false;
            }
        }
        saved = file.commit();
    }

    // The cache is written after the bookmark file, so that it is never older
    // than the file it summarises (toolbar() trusts it only then), and only
    // for a file that was saved. A cache that is not rewritten is removed.
    const QString cacheName = filename + toolbarCacheSuffix;
    const VelBookmarkGroup rootGroup = root();
    if (saved && toolbarCache && !rootGroup.isToolbarGroup()) {
        QSaveFile cacheFile(cacheName);
        if (cacheFile.open(QIODevice::WriteOnly)) {
            QString text;
            QTextStream textStream(&text, QIODevice::WriteOnly);
            rootGroup.findToolbar().save(textStream, 1);
            textStream.flush();
            BookmarkXml::replaceUnwritableCharacters(text);
            cacheFile.write(text.toUtf8());
            cacheFile.commit();
        }
    } else {
        QFile::remove(cacheName);
    }

    if (saved)
        return true;

    if (!s_saveErrorReported.exchange(true)) {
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
                               : file.errorString());
        if (mayShowMessageBox(d->errorDialogsAllowed)) {
            QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                                  message, QMessageBox::Ok, QMessageBox::NoButton);
        }
        qCCritical(VELBOOKMARKS_LOG).noquote()
            << QStringLiteral("Unable to save bookmarks in %1. File reported the following "
                              "error-code: %2.")
                   .arg(filename)
                   .arg(int(tooDeep ? QFileDevice::WriteError : file.error()));
        Q_EMIT const_cast<VelBookmarkManager *>(this)->error(message);
    }
    return false;
}

// Lookups

VelBookmarkGroup VelBookmarkManager::toolbar()
{
    if (!d->documentLoaded) {
        const QString cacheName = d->bookmarksFile + toolbarCacheSuffix;
        if (d->toolbarCacheDocument.isNull()) {
            const QFileInfo bookmarksInfo(d->bookmarksFile);
            const QFileInfo cacheInfo(cacheName);
            // saveAs() writes the cache right after the file, often within
            // the same millisecond, so an equal time still means "current".
            if (cacheInfo.exists() && bookmarksInfo.exists()
                && bookmarksInfo.lastModified() <= cacheInfo.lastModified()) {
                QFile cacheFile(cacheName);
                if (cacheFile.open(QIODevice::ReadOnly))
                    d->toolbarCacheDocument = readDocument(&cacheFile, QStringLiteral("cache"));
            }
        }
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
        bool ok = false;
        uint count = part.toUInt(&ok, 10);
        if (!ok)
            count = 0;
        const VelBookmarkGroup group = result.toGroup();
        VelBookmark bk = group.first();
        for (uint i = 0; i < count && !bk.isNull(); ++i)
            bk = group.next(bk);
        result = bk;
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
