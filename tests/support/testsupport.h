#ifndef VEL_TESTSUPPORT_H
#define VEL_TESTSUPPORT_H

#include <QDomDocument>
#include <QMap>
#include <QString>
#include <QTextCodec>

namespace VelTest {

/// Reads a whole file; empty when it cannot be read.
QByteArray readFile(const QString &path);
/// Writes a whole file, creating its folder; false on failure.
bool writeFile(const QString &path, const QByteArray &data);

/// A document parsed from @p xml; fails the test (QFAIL-style message) on error.
QDomDocument documentFromXml(const QString &xml);

/**
 * Nests @p depth "folder" elements below the document element and returns
 * the deepest one. QDom walks all ancestors of the parent on every insertion,
 * so the chain is built bottom up; createNewFolder() in a loop would be
 * quadratic in the depth.
 */
QDomElement nestFolders(QDomDocument &doc, int depth);

/**
 * Takes the tree below @p node apart, iteratively. QDom deletes nodes
 * recursively, so dropping a document nested many thousands of levels deep
 * would overflow the stack.
 */
void dismantle(QDomNode node);

/// The corpus folder when @p dir holds its MANIFEST.md, else an empty string.
QString existingCorpusDir(const QString &dir);

// Both macros come from the test program's own target (vel_add_test).
#ifdef VEL_CORPUS_DIR
/// The corpus folder, or an empty string when it is absent.
inline QString corpusDir()
{
    return existingCorpusDir(QStringLiteral(VEL_CORPUS_DIR));
}
#endif
#ifdef VEL_TESTDATA_DIR
/// The test's fixture folder (tests/<area>/testdata).
inline QString testDataDir()
{
    return QStringLiteral(VEL_TESTDATA_DIR);
}
#endif

/// True when the process may not write to a read-only folder (root can).
bool runningAsRoot();

/**
 * @p xml read as a name-space aware reader reads it (QXmlStreamReader with
 * its defaults): the reader's error, empty when there is none, and the URI
 * of every prefixed element and attribute name, keyed by the qualified name.
 */
struct NamespaceRead
{
    QString error;
    QMap<QString, QString> uris;
};
NamespaceRead namespaceAwareRead(const QByteArray &xml);

/// Restores the locale's codec when a test changed it.
class LocaleCodecGuard
{
public:
    LocaleCodecGuard()
        : m_saved(QTextCodec::codecForLocale())
    {
    }
    ~LocaleCodecGuard() { QTextCodec::setCodecForLocale(m_saved); }

private:
    QTextCodec *m_saved;
};

} // namespace VelTest

// Skips the current test when the corpus is missing.
#define VEL_REQUIRE_CORPUS(dir)                                                                    \
    const QString dir = VelTest::corpusDir();                                                      \
    if (dir.isEmpty())                                                                             \
        QSKIP("the bookmark corpus is not available (VELBOOKMARKS_CORPUS_DIR)");

#endif
