/*
 * Gives fuzz targets a common setup and a round-trip check: what an importer builds must survive
 * being saved and loaded again. Trees are compared as flat text, one line per node, evened out for
 * the differences that XML itself brings about. initialise() has to run first, because the scratch
 * helpers use the folder it creates. A failed check ends in abort(), which a fuzzer records as a
 * crash.
 */
#include "fuzzsupport.h"

#include <VelBookmarkDomBuilder>
#include <VelBookmarkGroupTraverser>
#include <VelBookmarkImporterBase>
#include <VelBookmarkManager>

#include "velxml_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Null until initialise() runs; the exit handler registered there deletes it.
QTemporaryDir *s_scratch = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

// Turns a tree into lines during one traversal. Enter and leave keep depth in step with the
// nesting, so a node read back at another level gives a different line even when its kind, title
// and URL agree. Neither member is reset, so one instance serves one dump.
class Dumper : public VelBookmarkGroupTraverser
{
public:
    QStringList lines;
    int depth = 0;

    void visit(const VelBookmark &bk) override
    {
        add(bk.isSeparator() ? QStringLiteral("separator") : QStringLiteral("bookmark"), bk);
    }
    void visitEnter(const VelBookmarkGroup &group) override
    {
        // Written before depth grows, so a folder stands one column left of its children:
        // "folder|News|" is followed by " bookmark|Home|" and so on.
        add(QStringLiteral("folder"), group);
        ++depth;
    }
    void visitLeave(const VelBookmarkGroup &) override { --depth; }

private:
    void add(const QString &kind, const VelBookmark &bk)
    {
        // XML reads every line end in text as a line feed, and the library
        // shows line feeds as spaces; titles are compared as shown.
        QString title = bk.fullText();
        title.replace(QLatin1Char('\r'), QLatin1Char(' '));
        // The reader drops text made of XML white space only, so such a
        // title reads back empty.
        if (std::all_of(title.cbegin(), title.cend(), [](QChar c) {
                return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
            }))
            title.clear();
        // The href is taken as stored, not through a QUrl, whose parsing could rewrite it and hide
        // a difference.
        QString line = QString(depth, QLatin1Char(' ')) + kind + QLatin1Char('|') + title
            + QLatin1Char('|') + bk.internalElement().attribute(QStringLiteral("href"));
        // Characters XML cannot carry are written as U+FFFD.
        BookmarkXml::replaceUnwritableCharacters(line);
        lines.append(line);
    }
};

struct ManagerDeleter
{
    void operator()(VelBookmarkManager *manager) const { delete manager; }
};
using ManagerPtr = std::unique_ptr<VelBookmarkManager, ManagerDeleter>;

} // namespace

namespace VelFuzz {

// Unlike assert(), this stays active when NDEBUG is defined, so callers may pass conditions that
// do the work themselves, such as opening a file.
void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

void initialise()
{
    // QCoreApplication keeps referring to argc and argv for as long as it lives, so they must not
    // be plain locals.
    static int argc = 1;
    static char name[] = "velfuzz";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietHandler);
    // QTemporaryDir replaces the X characters with random ones, which keeps parallel fuzzing
    // processes apart.
    s_scratch = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/velfuzz-XXXXXX"));
    check(s_scratch->isValid(), "scratch folder");
    // libFuzzer leaves through exit(); the folder goes with it.
    std::atexit([] { delete s_scratch; });
}

QString scratchPath(const QString &name)
{
    return s_scratch->filePath(name);
}

void writeScratch(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "open scratch file");
    // write() returns the number of bytes taken or -1, so the comparison catches short writes as
    // well as errors. For size 0 both sides are 0 and the file stays empty.
    check(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size),
          "write scratch file");
}

QStringList dumpTree(const VelBookmarkGroup &root)
{
    Dumper dumper;
    dumper.traverse(root);
    return dumper.lines;
}

void importAndCheckRoundTrip(VelBookmarkImporterBase *importer)
{
    ManagerPtr manager(VelBookmarkManager::createTempManager());
    const VelBookmarkGroup root = manager->root();
    {
        VelBookmarkDomBuilder builder(root, manager.get());
        // Must come before parse(): what the importer reports while parsing reaches the builder
        // only through this connection.
        builder.connectImporter(importer);
        importer->parse();
    }
    // Taken before saving, so that the comparison does not depend on what saveAs() may do to the
    // tree in memory.
    const QStringList imported = dumpTree(root);

    const QString saved = scratchPath(QStringLiteral("roundtrip.xml"));
    // The name is the same for every input, so a file from an earlier run has to go; otherwise a
    // refused save would seem to have left it.
    QFile::remove(saved);
    if (!manager->saveAs(saved, false)) {
        // A collection the library refuses to write is left where it is;
        // the refusal is the outcome, as long as nothing was written.
        check(!QFile::exists(saved), "refused save left a file");
        return;
    }
    ManagerPtr reread(VelBookmarkManager::managerForFile(saved, QString()));
    const QStringList readBack = dumpTree(reread->root());
    if (readBack != imported) {
        std::fprintf(stderr, "imported %d nodes, read back %d\n", int(imported.size()),
                     int(readBack.size()));
        // Stops at the shorter list: with 3 and 5 nodes only indexes 0 to 2 are compared, and if
        // those agree the counts above are the only clue.
        for (int i = 0; i < qMin(imported.size(), readBack.size()); ++i) {
            if (imported.at(i) != readBack.at(i)) {
                // Hex makes control characters and look-alike letters visible.
                std::fprintf(stderr, "first difference at %d:\n  %s\n  %s\n", i,
                             imported.at(i).toUtf8().toHex().constData(),
                             readBack.at(i).toUtf8().toHex().constData());
                break;
            }
        }
        check(false, "saved collection reads back as the imported tree");
    }
}

} // namespace VelFuzz
