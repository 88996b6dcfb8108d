#ifndef VELFUZZSUPPORT_H
#define VELFUZZSUPPORT_H

#include <VelBookmarkGroup>

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

class VelBookmarkImporterBase;
class VelBookmarkManager;

namespace VelFuzz {

/**
 * Sets up what every target needs once: an application object, a scratch
 * folder under $TMPDIR, and a message handler that drops the library's
 * warnings (hostile input produces one per run) but still aborts on fatal
 * messages.
 */
void initialise();

/// A path in the scratch folder.
QString scratchPath(const QString &name);

/// Writes @p size bytes to @p path, replacing it; aborts when that fails.
void writeScratch(const QString &path, const uint8_t *data, size_t size);

/// One line per node in document order: kind, title and URL, indented.
QStringList dumpTree(const VelBookmarkGroup &root);

/**
 * Imports with @p importer into a new temporary manager, saves that
 * collection to the scratch folder and reads it back with a manager of its
 * own: a collection the library wrote must read back as the same tree.
 * Aborts when it does not.
 */
void importAndCheckRoundTrip(VelBookmarkImporterBase *importer);

/// Aborts with @p what on stderr when @p condition is false.
void check(bool condition, const char *what);

} // namespace VelFuzz

#endif
