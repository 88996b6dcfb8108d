#include "velbookmarkstore_p.h"

#include "velbookmarks_debug_p.h"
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
    // be moved aside when its folder is writable.
    if (QFile::copy(path, kept) || QFile::rename(path, kept))
        return kept;
    return QString();
}

// Why the vetting refused a document, in the words of the warnings.
QString refusal(BookmarkXml::Verdict verdict)
{
    if (verdict == BookmarkXml::Verdict::TooDeep)
        return QStringLiteral("nested deeper than %1 levels").arg(BookmarkXml::maxDepth);
    return QStringLiteral("would expand XML entities too far");
}

QString parseError(const QString &error, qint64 line, qint64 column)
{
    return QStringLiteral("not well-formed: %1 (line %2, column %3)")
        .arg(error)
        .arg(line)
        .arg(column);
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

    const QByteArray xml = device->readAll();
    // Refused before QDom sees them, and read as files that do not parse: a
    // tree nested without bound takes QDom quadratic time to build and
    // overflows the stack when it is written or released, and entities can
    // expand a small file into gigabytes.
    const BookmarkXml::Verdict verdict = BookmarkXml::vet(xml);
    if (verdict != BookmarkXml::Verdict::Readable) {
        const auto *file = qobject_cast<const QFileDevice *>(device);
        const QString path = file ? file->fileName() : QString();
        if (verdict == BookmarkXml::Verdict::TooDeep) {
            result.message
                = QStringLiteral("nested deeper than %1 levels").arg(BookmarkXml::maxDepth);
            qCWarning(VELBOOKMARKS_LOG) << "Bookmark file nested deeper than"
                                        << BookmarkXml::maxDepth << "levels, not read:" << path;
        } else {
            qCWarning(VELBOOKMARKS_LOG)
                << "Bookmark file would expand XML entities too far, not read:" << path;
        }
        return result;
    }

    // The stream-reader overload of setContent: the byte-array one decodes
    // character references above U+FFFF ("&#128578;") into unrelated
    // private-use characters, which the next save would write back.
    QXmlStreamReader reader(xml);
    // Prefixed names ("bookmark:icon") are plain names to the library, also in
    // files that never declare the prefix; the reader would reject those.
    reader.setNamespaceProcessing(false);
    QDomDocument doc(doctypeName);
    QString errorMessage;
    int errorLine = 0;
    int errorColumn = 0;
    if (!doc.setContent(&reader, false, &errorMessage, &errorLine, &errorColumn)) {
        result.message = parseError(errorMessage, errorLine, errorColumn);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = QFileInfo::exists(path) ? ReadStatus::FileError : ReadStatus::Missing;
        result.message = file.errorString();
        return result;
    }
    const QByteArray xml = file.readAll();
    const BookmarkXml::Verdict verdict = BookmarkXml::vet(xml);
    if (verdict != BookmarkXml::Verdict::Readable) {
        result.message = refusal(verdict);
        return result;
    }
    // The reader that readDocument() hands to QDom, run to the end without a
    // tree: QDom refuses exactly what this reader reports as an error.
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    bool hasDocumentElement = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            hasDocumentElement = true;
    }
    if (reader.hasError()) {
        result.message
            = parseError(reader.errorString(), reader.lineNumber(), reader.columnNumber());
        return result;
    }
    if (!hasDocumentElement) {
        result.message = QStringLiteral("no document element");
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
    // Declared in memory too: the next save needs them as well.
    BookmarkXml::declareLibraryPrefixes(document.documentElement());

    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // An unreadable file is no backup: it would replace the last good one.
        if (replacing == Replacing::ReadableFile)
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
    result.fileError = file.error();
    result.message = file.errorString();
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
    QSaveFile cacheFile(cacheName);
    if (!cacheFile.open(QIODevice::WriteOnly))
        return;
    // The folder is written alone, away from the declarations on the root
    // above it; the copy carries those its subtree needs.
    const QDomElement standalone = toolbar.cloneNode(true).toElement();
    BookmarkXml::declareLibraryPrefixes(standalone);
    QString text;
    QTextStream textStream(&text, QIODevice::WriteOnly);
    standalone.save(textStream, 1);
    textStream.flush();
    BookmarkXml::replaceUnwritableCharacters(text);
    cacheFile.write(text.toUtf8());
    cacheFile.commit();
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
    QFile cacheFile(cacheName);
    if (!cacheFile.open(QIODevice::ReadOnly))
        return QDomDocument();
    // A cache that does not parse is still a cache: it answers a null
    // toolbar until the collection is read.
    return readDocument(&cacheFile, QStringLiteral("cache")).document;
}

} // namespace BookmarkStore
