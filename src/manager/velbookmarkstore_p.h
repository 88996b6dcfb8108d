#ifndef VELBOOKMARKSTORE_P_H
#define VELBOOKMARKSTORE_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It exists for the
// convenience of the library's own implementation and tests, and may change
// from version to version without notice.
//

#include <QDomDocument>
#include <QFileDevice>
#include <QString>

class VelBookmarkGroup;

/**
 * Reading and writing of bookmark files and of their toolbar caches.
 *
 * Everything that touches a collection on disk lives here: reading with the
 * library's vetting, normalising the declaration, the atomic write with its
 * backup, keeping a file that could not be read aside before it is
 * replaced, and the toolbar cache, whose format is written and read only
 * here. Nothing here reports to the user: the manager decides what a result
 * means for its state and reports it (message box, critical log, error()).
 */
namespace BookmarkStore {

/// The name of the toolbar cache of @p bookmarksFile.
QString toolbarCacheName(const QString &bookmarksFile);

/// What became of a read.
enum class ReadStatus {
    /// The file was read; the document holds its tree.
    Read,
    /// No file exists at the path.
    Missing,
    /// The file exists but could not be opened or read.
    FileError,
    /// The file was read but is not a document the library reads (not
    /// well-formed, empty, refused by the vetting); the document is empty.
    NotParsed,
};

struct ReadResult
{
    /// Has no document element unless the status is Read.
    QDomDocument document;
    ReadStatus status = ReadStatus::Missing;
    /// Why the file was not read (English, for logs); empty when it was.
    QString message;

    bool isRead() const { return status == ReadStatus::Read; }
};

/**
 * Reads @p device into a new document named @p doctypeName, without
 * name-space processing, after the library's vetting (BookmarkXml::read():
 * size and depth bounds, entity expansion in whatever encoding, the first
 * fault ending the read); the tree is built from the very text that was
 * vetted. A document that is refused or does not parse gives a document
 * without any node, never the part read before the fault: a truncated tree
 * must not pass for the whole collection. Refusals by the vetting are
 * logged here, with the file name.
 */
ReadResult readDocument(QIODevice *device, const QString &doctypeName);

/**
 * Reads the collection at @p path as a document named "xbel". Something
 * that is no regular file (a pipe, a device; a link to a regular file is
 * fine) is not opened at all: a FileError, with a warning. Its XML
 * declaration is normalised only when the caller asks (normaliseDeclaration()),
 * because the manager may have to save before that.
 */
ReadResult readCollection(const QString &path);

/**
 * Checks the collection at @p path by the rules readCollection() reads it
 * by, without building a tree and without logging. The document of the
 * result is always empty; the status and message say what a read would
 * make of the file.
 */
ReadResult checkCollection(const QString &path);

/**
 * Leaves exactly one XML declaration in @p document, the UTF-8 one, as its
 * first node. Other processing instructions stay.
 */
void normaliseDeclaration(QDomDocument &document);

/// What became of a write.
enum class WriteStatus {
    Ok,
    /// The file could not be opened, written or committed; see fileError and message.
    FileError,
    /// The tree is deeper than the library reads back; nothing was written.
    TooDeep,
};

struct WriteResult
{
    WriteStatus status = WriteStatus::FileError;
    /// The save file's error code for a FileError, WriteError for TooDeep.
    QFileDevice::FileError fileError = QFileDevice::NoError;
    /// The save file's error string for a FileError; empty otherwise.
    QString message;
    /// The unreadable file that was at the path has been kept aside (even
    /// when the write itself failed afterwards), under this name.
    QString keptAside;

    bool isOk() const { return status == WriteStatus::Ok; }
};

/// What the file that a write replaces was to the manager.
enum class Replacing {
    /// Read, or missing: it is backed up to "<path>.bak" first.
    ReadableFile,
    /// It could not be read: it is kept aside first, and not backed up.
    UnreadableFile,
    /// It could not be read and an earlier write kept it aside already; it
    /// is not backed up.
    UnreadableFileKept,
};

/**
 * Writes @p document to @p path atomically, as UTF-8: the text goes to a
 * temporary file that replaces the old one only when all of it was written.
 * Missing folders are created.
 *
 * A readable previous file is backed up to "<path>.bak" first. One that
 * could not be read never is, since the backup is the last good copy of the
 * collection; it is copied (or moved) aside instead under a name of its own,
 * and when that fails it is not replaced.
 */
WriteResult writeCollection(const QDomDocument &document, const QString &path, Replacing replacing);

/**
 * Brings the toolbar cache of the collection at @p path up to date with
 * @p root, just written there: with @p wanted and a toolbar folder that is
 * not the root itself, the folder is written to the cache (through a
 * temporary file renamed over the cache's name, so a link there is
 * replaced, never followed; a folder there is left alone, with a warning);
 * otherwise (no folder at all included) the cache is removed. Failures are
 * not reported: the cache is only a shortcut, and toolbar() falls back to
 * the collection.
 */
void updateToolbarCache(const QString &path, const VelBookmarkGroup &root, bool wanted);

/**
 * The toolbar cache of @p bookmarksFile, read as a document named "cache",
 * when both files exist and the cache is not older than the collection.
 * Otherwise, or when the cache cannot be opened, is no regular file or is
 * larger than the library reads, a null document (no cache).
 */
QDomDocument readToolbarCache(const QString &bookmarksFile);

} // namespace BookmarkStore

#endif
