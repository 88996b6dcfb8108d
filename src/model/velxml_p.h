//
//  W A R N I N G
//  -------------
//
// This file is not part of the VelBookmarks API. It is an implementation
// detail of the library and may change, or vanish, from one version to the
// next without notice.
//

#ifndef VELXML_P_H
#define VELXML_P_H

#include <velbookmarks_export.h>

#include <QByteArray>
#include <QDomElement>
#include <QDomNode>
#include <QIODevice>
#include <QString>

/**
 * Limits and repairs shared by every place that reads or writes bookmark
 * XML.
 *
 * QDom serialises, copies and deletes trees recursively, and it walks all
 * ancestors on every insertion, so a document nested without bound takes
 * time quadratic in its depth to build and overflows the stack when it is
 * written or released. The library therefore holds every document it reads
 * or builds from outside input to maxDepth levels of elements, and refuses
 * to write one that is deeper.
 */
namespace BookmarkXml {

/**
 * The deepest element nesting the library reads, builds on import or
 * writes; the document element counts as level 1. Far beyond any real
 * collection, and shallow enough that QDom's recursion stays well inside
 * a 512 KiB thread stack.
 */
constexpr int maxDepth = 1000;

/// What read() makes of a document.
enum class Verdict {
    Readable,
    /// Elements nest deeper than the limit.
    TooDeep,
    /// Entities (or attribute defaults) would expand the document beyond
    /// maxEntityExpansion, or it declares a parameter entity.
    EntityExpansion,
    /// The document is larger than maxDocumentSize.
    TooLarge,
    /// The document is not well-formed XML (a NUL character, an encoding
    /// the reader does not know, a premature end ...).
    NotWellFormed,
};

/**
 * Characters that references to declared entities may add to a document in
 * all. Plenty for the few entities a hand-written file may declare.
 */
constexpr int maxEntityExpansion = 1 << 20;

/**
 * The largest document, in bytes, that the library reads: a collection, a
 * toolbar cache or a drag payload. About 775 000 bookmarks, whose tree
 * takes some 3 GB in memory; a larger file is damage or an attack.
 */
constexpr qint64 maxDocumentSize = qint64(256) * 1024 * 1024;

/// A document as read(): its verdict and, when readable, its text.
struct Reading
{
    Verdict verdict = Verdict::NotWellFormed;
    /// The whole document as the XML reader decodes it; empty unless readable.
    QString text;
    /// Why a document that is not well-formed was refused, with its line and column.
    QString error;
};

/**
 * Reads a document from @p device (to its end) or @p xml, decodes it as
 * QXmlStreamReader does (byte order marks, UTF-16 and UTF-32 without them,
 * the encoding the XML declaration names) and vets what it decoded, the
 * way the library reads documents (no name-space processing).
 *
 * The document is refused when it is larger than @p sizeLimit bytes
 * (checked before anything is read when the device knows its size), as soon
 * as a NUL character is decoded, or when it is not well-formed. Elements may
 * nest at most @p depthLimit levels. Declared entities may add at most
 * maxEntityExpansion characters: the reader bounds each entity's expansion,
 * but not how often one is referenced, so a file of a few hundred kilobytes
 * that declares one long entity and refers to it many times would expand to
 * gigabytes. What every element and text adds beyond its own length in the
 * file is counted (attribute defaults of the document type included), so
 * the bound holds whatever the encoding. Parameter entities are refused
 * outright, since the reader expands them while it reads the document type,
 * before anything can be counted; bookmark files never need them (XBEL's
 * own document type is external and never fetched).
 *
 * A readable text is the one to build the tree from, through a
 * QXmlStreamReader on the text itself: then the tree is made of exactly
 * what was vetted.
 */
/// What read() checks of a document.
enum class Checks {
    /// Everything, well-formedness included: for callers that build no tree.
    All,
    /**
     * The bounds only, for callers that build the tree from the text
     * through a QXmlStreamReader, which refuses what is not well-formed by
     * itself. A document without an internal document type subset is then
     * only scanned for its nesting, which costs a fraction of the full
     * tokenising pass; a verdict of Readable does not say it is well-formed.
     */
    Bounds,
};

VELBOOKMARKS_AUTOTEST_EXPORT Reading read(QIODevice *device, qint64 sizeLimit = maxDocumentSize,
                                          int depthLimit = maxDepth, Checks checks = Checks::All);
/// read() of a document in memory.
VELBOOKMARKS_AUTOTEST_EXPORT Reading read(const QByteArray &xml, qint64 sizeLimit = maxDocumentSize,
                                          int depthLimit = maxDepth, Checks checks = Checks::All);

/// The number of element levels from @p node down to its deepest element; iterative.
int depthBelow(const QDomNode &node);

/// The number of elements from @p node up to its topmost ancestor, @p node included.
int depthOf(const QDomNode &node);

/**
 * Replaces, in serialised XML, every character that XML 1.0 cannot carry
 * (C0 controls other than tab, line feed and carriage return, U+FFFE,
 * U+FFFF, unpaired surrogates) by U+FFFD. QDom writes such characters as
 * they are, and a file holding one does not parse again: a single title
 * imported with a stray control byte would cost the whole collection.
 * Returns the number of characters replaced.
 */
VELBOOKMARKS_AUTOTEST_EXPORT int replaceUnwritableCharacters(QString &xml);

/// Whether @p tag names a node of the tree: "folder", "bookmark" or "separator".
bool isNodeTag(const QString &tag);

/**
 * How many folders, bookmarks and separators come before @p node among its
 * siblings: its position in its parent when it is one of them itself.
 */
int nodesBefore(const QDomNode &node);

/**
 * Declares on @p root each of the library's name-space prefixes ("mime",
 * "bookmark", "velpriv") that an element or attribute name at or below
 * @p root uses and @p root does not declare, with the URI of the default
 * document. The library reads prefixed names as plain names, but
 * name-space aware readers refuse a document with an undeclared prefix, and
 * a collection read from a file without the declarations gets prefixed
 * metadata on its first edit. Returns the number of declarations added.
 */
int declareLibraryPrefixes(QDomElement root);

/**
 * declareLibraryPrefixes() for a document already serialised as
 * @p serialised: element names are looked up in the text, where QDom
 * escapes every "<" that is not markup, and the tree is walked only when the
 * text holds something that may be a prefixed attribute name. A whole
 * collection then costs a search of its text instead of a walk of its
 * tree. When declarations were added, the caller serialises again.
 */
int declareLibraryPrefixes(QDomElement root, const QString &serialised);

} // namespace BookmarkXml

#endif
