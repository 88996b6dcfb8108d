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

/// What vet() makes of a document.
enum class Verdict {
    Readable,
    /// Elements nest deeper than the limit.
    TooDeep,
    /// Entities would expand the document beyond maxEntityExpansion.
    EntityExpansion,
};

/**
 * Characters that references to declared entities may add to a document in
 * all. Plenty for the few entities a hand-written file may declare.
 */
constexpr int maxEntityExpansion = 1 << 20;

/**
 * Whether the library reads @p xml at all, checked before QDom sees it and
 * read the way the library reads documents (QXmlStreamReader, no name-space
 * processing).
 *
 * Elements may nest at most @p depthLimit levels. Declared entities may add
 * at most maxEntityExpansion characters: the readers bound each entity's
 * expansion, but not how often one is referenced, so a file of a few
 * hundred kilobytes that declares one long entity and refers to it many
 * times would expand to gigabytes. The bound counts every reference in the
 * text at the longest expansion the reader allows. Parameter entities are
 * refused outright, since the reader expands them while it reads the
 * document type, before anything can be counted; bookmark files never need
 * them (XBEL's own document type is external and never fetched).
 *
 * Costs a few linear passes at most and stops at the first fault; a
 * document that is not well-formed is only read up to its error.
 */
Verdict vet(const QByteArray &xml, int depthLimit = maxDepth);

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
VELBOOKMARKS_EXPORT int declareLibraryPrefixes(QDomElement root);

} // namespace BookmarkXml

#endif
