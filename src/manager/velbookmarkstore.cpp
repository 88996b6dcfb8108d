#include "velbookmarkstore_p.h"

#include "velbookmarks_debug_p.h"
#include "velreplacefile_p.h"
#include "velxml_p.h"

#include <VelBackup>
#include <VelBookmarkGroup>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamReader>

namespace BookmarkStore {

namespace {

const QLatin1String xmlDeclarationTarget("xml");
const QLatin1String xmlDeclarationData("version=\"1.0\" encoding=\"UTF-8\"");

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
    // be moved aside when its folder is writable. What is no regular file (a
    // pipe, a device) is only ever moved: reading it may never end.
    if ((QFileInfo(path).isFile() && QFile::copy(path, kept)) || QFile::rename(path, kept))
        return kept;
    return QString();
}

/**
 * Whether something that is no regular file (a named pipe, a device, a
 * socket) has the name @p path; a link to a regular file is fine. Opening a
 * pipe for reading waits for a writer, for ever if none comes, and a device
 * may never end.
 */
bool isSpecialFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

bool isFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

// Why the vetting refused a document, in the words of the warnings.
QString refusal(const BookmarkXml::Reading &reading)
{
    switch (reading.verdict) {
    case BookmarkXml::Verdict::TooDeep:
        return QStringLiteral("nested deeper than %1 levels").arg(BookmarkXml::maxDepth);
    case BookmarkXml::Verdict::EntityExpansion:
        return QStringLiteral("would expand XML entities too far");
    case BookmarkXml::Verdict::TooLarge:
        return QStringLiteral("larger than %1 bytes").arg(BookmarkXml::maxDocumentSize);
    case BookmarkXml::Verdict::NotWellFormed:
        return QStringLiteral("not well-formed: ") + reading.error;
    case BookmarkXml::Verdict::Readable:
        break;
    }
    return QString();
}

// Writes @p text to @p out as UTF-8 in slices that never part a surrogate
// pair; false when a write fails.
bool writeUtf8(QIODevice &out, const QString &text)
{
    constexpr int slice = 1 << 20;
    for (int at = 0; at < text.size();) {
        int length = qMin(slice, text.size() - at);
        if (at + length < text.size() && text.at(at + length - 1).isHighSurrogate())
            ++length;
        const QByteArray bytes = QStringView(text).mid(at, length).toUtf8();
        // A write that stops short (a full disk, a file size limit) sets no
        // error yet; the next one fails and sets the error that says why.
        for (qint64 done = 0; done < bytes.size();) {
            const qint64 written = out.write(bytes.constData() + done, bytes.size() - done);
            if (written <= 0)
                return false;
            done += written;
        }
        at += length;
    }
    return true;
}

} // namespace

QString toolbarCacheName(const QString &bookmarksFile)
{
    return bookmarksFile + QLatin1String(".tbcache");
}

ReadResult readDocument(QIODevice *device, const QString &doctypeName)
{
    ReadResult result;
    result.document = QDomDocument(doctypeName);
    result.status = ReadStatus::NotParsed;

    // Refused before QDom sees them, and read as files that do not parse: a
    // tree nested without bound takes QDom quadratic time to build and
    // overflows the stack when it is written or released, entities can
    // expand a small file into gigabytes, and a huge file is damage.
    // QDom's reader below refuses what is not well-formed, with its own
    // message; the vetting need only hold the bounds.
    BookmarkXml::Reading reading = BookmarkXml::read(
        device, BookmarkXml::maxDocumentSize, BookmarkXml::maxDepth, BookmarkXml::Checks::Bounds);
    if (reading.verdict != BookmarkXml::Verdict::Readable) {
        result.message = refusal(reading);
        const auto *file = qobject_cast<const QFileDevice *>(device);
        const QString path = file ? file->fileName() : QString();
        switch (reading.verdict) {
        case BookmarkXml::Verdict::TooDeep:
            qCWarning(VELBOOKMARKS_LOG) << "Bookmark file nested deeper than"
                                        << BookmarkXml::maxDepth << "levels, not read:" << path;
            break;
        case BookmarkXml::Verdict::EntityExpansion:
            qCWarning(VELBOOKMARKS_LOG)
                << "Bookmark file would expand XML entities too far, not read:" << path;
            break;
        case BookmarkXml::Verdict::TooLarge:
            qCWarning(VELBOOKMARKS_LOG)
                << "Bookmark file larger than" << BookmarkXml::maxDocumentSize
                << "bytes, not read:" << path;
            break;
        default:
            break;
        }
        return result;
    }

    // The tree is built from the text that was vetted, through the
    // stream-reader overload of setContent: the byte-array one decodes
    // character references above U+FFFF ("&#128578;") into unrelated
    // private-use characters, which the next save would write back.
    QXmlStreamReader reader(reading.text);
    reading.text = QString(); // the reader holds its own copy
    // Prefixed names ("bookmark:icon") are plain names to the library, also in
    // files that never declare the prefix; the reader would reject those.
    reader.setNamespaceProcessing(false);
    QDomDocument doc(doctypeName);
    QString errorMessage;
    int errorLine = 0;
    int errorColumn = 0;
    if (!doc.setContent(&reader, false, &errorMessage, &errorLine, &errorColumn)) {
        result.message = QStringLiteral("not well-formed: %1 (line %2, column %3)")
                             .arg(errorMessage)
                             .arg(errorLine)
                             .arg(errorColumn);
        return result;
    }
    if (doc.documentElement().isNull()) {
        result.message = QStringLiteral("no document element");
        return result;
    }
    result.document = doc;
    result.status = ReadStatus::Read;
    return result;
}

ReadResult readCollection(const QString &path)
{
    if (isSpecialFile(path)) {
        qCWarning(VELBOOKMARKS_LOG) << "Bookmark file is not a regular file, not read:" << path;
        ReadResult result;
        result.document = QDomDocument(QStringLiteral("xbel"));
        result.status = ReadStatus::FileError;
        result.message = QStringLiteral("not a regular file");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReadResult result;
        result.document = QDomDocument(QStringLiteral("xbel"));
        const bool exists = QFileInfo::exists(path);
        result.status = exists ? ReadStatus::FileError : ReadStatus::Missing;
        result.message = file.errorString();
        return result;
    }
    return readDocument(&file, QStringLiteral("xbel"));
}

ReadResult checkCollection(const QString &path)
{
    ReadResult result;
    result.status = ReadStatus::NotParsed;
    if (isSpecialFile(path)) {
        result.status = ReadStatus::FileError;
        result.message = QStringLiteral("not a regular file");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = QFileInfo::exists(path) ? ReadStatus::FileError : ReadStatus::Missing;
        result.message = file.errorString();
        return result;
    }
    // The vetting reads the whole document through the reader that
    // readDocument() hands to QDom, which refuses exactly what it reports.
    const BookmarkXml::Reading reading = BookmarkXml::read(&file);
    if (reading.verdict != BookmarkXml::Verdict::Readable) {
        result.message = refusal(reading);
        return result;
    }
    result.status = ReadStatus::Read;
    return result;
}

void normaliseDeclaration(QDomDocument &document)
{
    // The file is always written as UTF-8, so a declaration naming another
    // encoding would make the next load misread it; and XML allows the
    // declaration nowhere but at the very start, so one placed after a
    // comment would make the written file unreadable.
    for (QDomNode node = document.firstChild(); !node.isNull();) {
        const QDomNode next = node.nextSibling();
        if (node.isProcessingInstruction()
            && node.toProcessingInstruction().target() == xmlDeclarationTarget)
            document.removeChild(node);
        node = next;
    }
    const QDomProcessingInstruction declaration
        = document.createProcessingInstruction(xmlDeclarationTarget, xmlDeclarationData);
    document.insertBefore(declaration, document.firstChild());
}

WriteResult writeCollection(const QDomDocument &document, const QString &path, Replacing replacing)
{
    WriteResult result;

    if (!path.isEmpty())
        QDir().mkpath(QFileInfo(path).absolutePath());

    // A tree deeper than the library reads back would be written only to be
    // refused by the next load; QDom would overflow the stack writing one
    // much deeper. The old file stays.
    if (BookmarkXml::depthBelow(document) > BookmarkXml::maxDepth) {
        result.status = WriteStatus::TooDeep;
        result.fileError = QFileDevice::WriteError;
        return result;
    }

    // The text goes to a temporary file that replaces the old one only when
    // all of it was written: a failed save never truncates the collection.

    QSaveFile file(path);
    QFileDevice::FileError writeError = QFileDevice::NoError;
    QString writeErrorString;
    if (file.open(QIODevice::WriteOnly)) {
        // An unreadable file is no backup: it would replace the last good one.
        if (replacing == Replacing::ReadableFile) {
            const QString backupName = file.fileName() + QLatin1String(".bak");
            if (isFolder(backupName))
                qCWarning(VELBOOKMARKS_LOG)
                    << "Not backing up the bookmark file, a folder has the backup's name:"
                    << backupName;
            else
                VelBackup::simpleBackupFile(file.fileName(), QString(), QStringLiteral(".bak"));
        }
        QString text = document.toString(1);
        // Declared in memory too: the next save needs them as well.
        if (BookmarkXml::declareLibraryPrefixes(document.documentElement(), text) > 0)
            text = document.toString(1);
        // QDom writes control characters as they are, and a file holding one
        // does not parse again: one stray byte in an imported title would
        // cost the whole collection.
        BookmarkXml::replaceUnwritableCharacters(text);
        // Encoded and written a slice at a time, so that a large collection
        // is not in memory as its text and its bytes at once beside the tree.
        // The save file forgets a failed write once it is closed (its
        // error reads "no error" after the commit), so the failure is noted
        // here, where the report can still name it.
        if (!writeUtf8(file, text) || !file.flush()) {
            writeError
                = file.error() != QFileDevice::NoError ? file.error() : QFileDevice::WriteError;
            writeErrorString = file.errorString();
            file.cancelWriting();
        }
        text = QString();
        // The empty collection that stands in for an unreadable file must
        // not be the end of it: the file may be repaired, or its bookmarks
        // recovered by hand, so it is kept aside before it is replaced.
        if (replacing == Replacing::UnreadableFile && QFileInfo::exists(path)) {
            result.keptAside = keepUnreadableFile(path);
            if (result.keptAside.isEmpty()) {
                qCWarning(VELBOOKMARKS_LOG)
                    << "Not replacing the unreadable bookmark file, it could not be kept aside:"
                    << path;
                file.cancelWriting();
            } else {
                qCWarning(VELBOOKMARKS_LOG)
                    << "The unreadable bookmark file is replaced; its old content is kept in"
                    << result.keptAside;
            }
        }
        if (file.commit()) {
            result.status = WriteStatus::Ok;
            return result;
        }
    }
    result.status = WriteStatus::FileError;
    result.fileError = writeError != QFileDevice::NoError ? writeError : file.error();
    result.message = writeError != QFileDevice::NoError ? writeErrorString : file.errorString();
    return result;
}

void updateToolbarCache(const QString &path, const VelBookmarkGroup &root, bool wanted)
{
    const QString cacheName = toolbarCacheName(path);
    // Without a toolbar folder the cache would be empty, and an empty cache
    // answers a null toolbar where the collection answers its root.
    const QDomElement toolbar
        = wanted && !root.isToolbarGroup() ? root.findToolbar() : QDomElement();
    if (toolbar.isNull()) {
        QFile::remove(cacheName);
        return;
    }
    if (isFolder(cacheName)) {
        qCWarning(VELBOOKMARKS_LOG)
            << "Not writing the toolbar cache, a folder has its name:" << cacheName;
        return;
    }
    // The folder is written alone, away from the declarations on the root
    // above it; the copy carries those its subtree needs.
    const QDomElement standalone = toolbar.cloneNode(true).toElement();
    BookmarkXml::declareLibraryPrefixes(standalone);
    QString text;
    QTextStream textStream(&text, QIODevice::WriteOnly);
    standalone.save(textStream, 1);
    textStream.flush();
    BookmarkXml::replaceUnwritableCharacters(text);
    const QByteArray bytes = text.toUtf8();
    // Replaced, never written through: a link planted at the cache's name
    // could otherwise point the write at the collection or any other file.
    // The cache shows what the collection holds, so it is no more readable
    // than the collection.
    QFile collection(path);
    const QFileDevice::Permissions permissions = collection.exists()
        ? collection.permissions()
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    VelReplaceFile::write(cacheName, permissions, [&bytes](QFileDevice &file) {
        return file.write(bytes) == bytes.size();
    });
}

QDomDocument readToolbarCache(const QString &bookmarksFile)
{
    const QString cacheName = toolbarCacheName(bookmarksFile);
    const QFileInfo bookmarksInfo(bookmarksFile);
    const QFileInfo cacheInfo(cacheName);
    // The cache is written right after the file, often within the same
    // millisecond, so an equal time still means "current".
    if (!cacheInfo.exists() || !bookmarksInfo.exists()
        || bookmarksInfo.lastModified() > cacheInfo.lastModified())
        return QDomDocument();
    // Pipes and devices are never read (that may never end), and a cache too
    // large to be one is not read either: both count as no cache, which is
    // what a cache that cannot be read is.
    if (!cacheInfo.isFile()) {
        qCWarning(VELBOOKMARKS_LOG)
            << "Toolbar cache is not a regular file, not read:" << cacheName;
        return QDomDocument();
    }
    if (cacheInfo.size() > BookmarkXml::maxDocumentSize) {
        qCWarning(VELBOOKMARKS_LOG) << "Toolbar cache larger than" << BookmarkXml::maxDocumentSize
                                    << "bytes, not read:" << cacheName;
        return QDomDocument();
    }
    QFile cacheFile(cacheName);
    if (!cacheFile.open(QIODevice::ReadOnly))
        return QDomDocument();
    // A cache that does not parse is still a cache: it answers a null
    // toolbar until the collection is read.
    return readDocument(&cacheFile, QStringLiteral("cache")).document;
}

} // namespace BookmarkStore
