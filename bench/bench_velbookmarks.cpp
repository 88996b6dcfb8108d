// The library's hot paths, each beside its floor: the cheapest thing Qt can
// do for the same job (parse the same bytes, read the same lines, write the
// same file). A job's cost is read as its ratio to the floor measured in the
// same process and the same repetition, because absolute times on a shared
// machine vary far more than the ratios do. See bench/README.md.

#include "generator.h"

#include <VelBookmark>
#include <VelBookmarkDialog>
#include <VelBookmarkDomBuilder>
#include <VelBookmarkGroup>
#include <VelBookmarkGroupTraverser>
#include <VelBookmarkManager>
#include <VelBookmarkMenu>
#include <VelBookmarkModel>
#include <VelIEBookmarkExporterImpl>
#include <VelMozillaBookmarkImporterImpl>
#include <VelNSBookmarkExporterImpl>
#include <VelOperaBookmarkExporterImpl>
#include <VelOperaBookmarkImporterImpl>
#include <VelXBELBookmarkImporterImpl>

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace {

// Points at a local of main(), which owns the folder and sets this before the first job runs.
// scratchPath() must not be called earlier.
QTemporaryDir *scratch = nullptr;

QString scratchPath(const QString &name)
{
    return scratch->filePath(name);
}

// Replaces what the file held. A failed or short write ends the program, because every figure
// taken from a damaged fixture would mislead.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("bench: cannot write %s", qPrintable(path));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("bench: cannot read %s", qPrintable(path));
    return f.readAll();
}

// One generated collection per size, written once in every form.
struct Fixture
{
    int n = 0;
    int nodes = 0;
    QString xbel, html, opera;
    QByteArray xbelBytes;
};

// Generates and writes a size on the first request and returns the cached entry afterwards. The
// reference stays valid while other sizes are added, as std::map does not move its elements. Jobs
// call this before their timed loop, so that generation is not measured.
const Fixture &fixture(int n)
{
    static std::map<int, Fixture> cache;
    auto it = cache.find(n);
    if (it != cache.end())
        return it->second;
    const BenchGen::Collection c = BenchGen::generate(n);
    Fixture f;
    f.n = n;
    f.nodes = c.nodes.size() - 1;
    const QString stem = QStringLiteral("gen-%1").arg(n);
    f.xbel = scratchPath(stem + QStringLiteral(".xml"));
    f.html = scratchPath(stem + QStringLiteral(".html"));
    f.opera = scratchPath(stem + QStringLiteral(".adr"));
    f.xbelBytes = c.toXbel();
    writeFile(f.xbel, f.xbelBytes);
    writeFile(f.html, c.toNetscape());
    writeFile(f.opera, c.toOpera());
    return cache.emplace(n, f).first->second;
}

// A manager over a private copy of the fixture, loaded, for jobs that read
// or change a loaded collection without disturbing the others.
VelBookmarkManager *loadedCopy(int n, const QString &tag)
{
    // The tag keeps jobs apart: "visit" at 1000 becomes visit-1000.xml. Jobs with the same tag and
    // size share one file, and an existing file is reused as it stands, including what an earlier
    // save wrote to it. Give a job that changes its collection a tag of its own.
    const QString path = scratchPath(QStringLiteral("%1-%2.xml").arg(tag).arg(n));
    if (!QFile::exists(path))
        writeFile(path, fixture(n).xbelBytes);
    VelBookmarkManager *m = VelBookmarkManager::managerForFile(path, QString());
    // Asking for the root here puts the cost of loading before the caller's timed loop.
    m->root();
    return m;
}

// A walk that does next to nothing per node. It is the floor against which the cost of address()
// and findByAddress() is read.
class Counter : public VelBookmarkGroupTraverser
{
public:
    int nodes = 0;
    void visit(const VelBookmark &) override { ++nodes; }
    void visitEnter(const VelBookmarkGroup &) override { ++nodes; }
};

class AddressWalker : public VelBookmarkGroupTraverser
{
public:
    // Summed so that each address has a use and the work of building it stays in the measurement.
    qint64 length = 0;
    // Belongs to the caller. When null, the lengths are summed and no address is stored, so that
    // address_all does not pay for a growing list.
    QStringList *keep = nullptr;
    void visit(const VelBookmark &bk) override { take(bk.address()); }
    void visitEnter(const VelBookmarkGroup &g) override { take(g.address()); }

private:
    void take(const QString &a)
    {
        length += a.size();
        if (keep)
            keep->append(a);
    }
};

// Counts the four importer events without building anything.
class CountingReceiver : public QObject
{
    Q_OBJECT
public:
    int events = 0;
public Q_SLOTS:
    void newBookmark(const QString &, const QString &, const QString &) { ++events; }
    void newFolder(const QString &, bool, const QString &) { ++events; }
    void newSeparator() { ++events; }
    void endFolder() { ++events; }
};

// The receiver lives in the importer's thread, so the slots run as direct calls and the count is
// complete when parse() returns. The connections must be made before parse(), or the events go
// uncounted.
void connectCounting(VelBookmarkImporterBase *importer, CountingReceiver *r)
{
    QObject::connect(importer, &VelBookmarkImporterBase::newBookmark, r,
                     &CountingReceiver::newBookmark);
    QObject::connect(importer, &VelBookmarkImporterBase::newFolder, r,
                     &CountingReceiver::newFolder);
    QObject::connect(importer, &VelBookmarkImporterBase::newSeparator, r,
                     &CountingReceiver::newSeparator);
    QObject::connect(importer, &VelBookmarkImporterBase::endFolder, r,
                     &CountingReceiver::endFolder);
}

// Source and connections must be in place before parse(), since the builder gets the tree through
// the importer's signals. The inner block ends the builder before its manager is deleted. Creating
// and deleting the manager is part of the measured time. The importer stays with the caller, which
// makes a new one per run.
void importInto(VelBookmarkImporterBase *importer, const QString &source)
{
    VelBookmarkManager *manager = VelBookmarkManager::createTempManager();
    {
        VelBookmarkDomBuilder builder(manager->root(), manager);
        importer->setSourceFile(source);
        builder.connectImporter(importer);
        importer->parse();
    }
    benchmark::DoNotOptimize(manager->root().first().isNull());
    delete manager;
}

// Shared by the load and import floors. Looking at the first child gives the parsed document a
// use, and a parse failure stops the program instead of timing an early exit.
void parseXbel(const QByteArray &bytes)
{
    QDomDocument doc;
    if (!doc.setContent(bytes))
        qFatal("bench: fixture does not parse");
    benchmark::DoNotOptimize(doc.documentElement().firstChild().isNull());
}

// The floor of every file export: the collection serialised by QDom and
// written with one QSaveFile.
void serialiseAndWrite(const QDomDocument &doc, const QString &target)
{
    // QSaveFile writes to a temporary file and puts it in place of the target in commit(). Without
    // that call the target would keep its old content.
    QSaveFile out(target);
    out.open(QIODevice::WriteOnly);
    out.write(doc.toString(1).toUtf8());
    out.commit();
}

QDomDocument domOf(int n)
{
    QDomDocument doc;
    doc.setContent(fixture(n).xbelBytes);
    return doc;
}

// ---- jobs and floors -------------------------------------------------------

void load(benchmark::State &state)
{
    // Fetched before the loop, so that generating the collection stays out of the timing.
    const Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        VelBookmarkManager *m = VelBookmarkManager::managerForFile(f.xbel, QString());
        benchmark::DoNotOptimize(m->root().first().isNull());
        // The manager has to go before the next run, or managerForFile() could hand back the one
        // already loaded and nothing would be read. Its destruction is therefore timed too.
        delete m;
    }
}

// Reads the file in each run instead of using the bytes in memory, because load also starts from
// the file.
void load_floor(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state)
        parseXbel(readFile(f.xbel));
}

void save(benchmark::State &state)
{
    VelBookmarkManager *m = loadedCopy(int(state.range(0)), QStringLiteral("save"));
    for (auto _ : state) {
        // A failed save marks the run as an error, and RatioReporter then leaves it out of the
        // table.
        if (!m->save(true))
            state.SkipWithError("save failed");
    }
    delete m;
}

// The floor covers a backup copy and an atomic write. The document is parsed once before the loop,
// so parsing does not count.
void save_floor(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString path = scratchPath(QStringLiteral("savefloor-%1.xml").arg(n));
    // The first copy in the loop needs a source file.
    writeFile(path, fixture(n).xbelBytes);
    const QDomDocument doc = domOf(n);
    for (auto _ : state) {
        // QFile::copy() refuses to overwrite, so without this removal every run after the first
        // would skip the copying.
        QFile::remove(path + QStringLiteral(".bak"));
        QFile::copy(path, path + QStringLiteral(".bak"));
        serialiseAndWrite(doc, path);
    }
}

// Measures the parser and its signals alone, with no tree built. Compared with
// import_netscape_dom, it shows how much of an import goes into the nodes.
void import_netscape_count(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        CountingReceiver r;
        VelMozillaBookmarkImporterImpl importer;
        importer.setSourceFile(f.html);
        connectCounting(&importer, &r);
        importer.parse();
        benchmark::DoNotOptimize(r.events);
    }
}

void import_netscape_count_floor(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    static char buffer[16384];
    for (auto _ : state) {
        QFile file(f.html);
        file.open(QIODevice::ReadOnly);
        qint64 lines = 0;
        // A blank line still returns 1 for its line break, so the loop stops at the end of the
        // file or on an error, not at an empty line. At most 16383 bytes are read at a time, so a
        // longer line counts more than once, which does not matter here.
        while (file.readLine(buffer, sizeof buffer) > 0)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
}

void import_netscape_dom(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        VelMozillaBookmarkImporterImpl importer;
        importInto(&importer, f.html);
    }
}

void import_opera_dom(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        VelOperaBookmarkImporterImpl importer;
        importInto(&importer, f.opera);
    }
}

void import_xbel_dom(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        VelXBELBookmarkImporterImpl importer;
        importInto(&importer, f.xbel);
        // The XBEL importer reads through the registry's manager of its
        // source: drop it so that every run reads the file again.
        delete VelBookmarkManager::managerForFile(f.xbel, QString());
    }
}

// Importing into a tree: the floor is parsing the same collection as XBEL.
void import_dom_floor(benchmark::State &state)
{
    // Parses the bytes held in memory. The import jobs read a file as well, so their ratios
    // include that reading.
    const Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state)
        parseXbel(f.xbelBytes);
}

// The suffix names the target, such as export-1000.adr, and also selects the preparation: "html"
// needs a file to replace, while "ie" writes a folder tree. A new exporter with such a need
// requires its own branch here.
template<typename Exporter> void exportJob(benchmark::State &state, const QString &suffix)
{
    const int n = int(state.range(0));
    VelBookmarkManager *m = loadedCopy(n, QStringLiteral("export"));
    const VelBookmarkGroup root = m->root();
    const QString target = scratchPath(QStringLiteral("export-%1.%2").arg(n).arg(suffix));
    // The Netscape exporter only replaces a file that exists.
    if (suffix == QLatin1String("html"))
        writeFile(target, "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n");
    for (auto _ : state) {
        // Each run starts without the tree of the one before. The removal is timed, and
        // export_ie_floor removes its folder inside the loop as well, so both sides carry that
        // cost.
        if (suffix == QLatin1String("ie"))
            QDir(target).removeRecursively();
        Exporter exporter(target);
        exporter.write(root);
    }
    if (suffix == QLatin1String("ie"))
        QDir(target).removeRecursively();
}

void export_netscape(benchmark::State &state)
{
    exportJob<VelNSBookmarkExporterImpl>(state, QStringLiteral("html"));
}
void export_opera(benchmark::State &state)
{
    exportJob<VelOperaBookmarkExporterImpl>(state, QStringLiteral("adr"));
}
void export_ie(benchmark::State &state)
{
    exportJob<VelIEBookmarkExporterImpl>(state, QStringLiteral("ie"));
}

// The floor of the file exports: one walk writing each node's title and URL,
// encoded once and written with one QSaveFile.
void export_file_floor(benchmark::State &state)
{
    const int n = int(state.range(0));
    // The same tag as in exportJob(), so job and floor walk the same collection.
    VelBookmarkManager *m = loadedCopy(n, QStringLiteral("export"));
    const VelBookmarkGroup root = m->root();
    const QString target = scratchPath(QStringLiteral("exportfloor-%1").arg(n));
    class Text : public VelBookmarkGroupTraverser
    {
    public:
        QString text;
        void visit(const VelBookmark &bk) override
        {
            text += bk.fullText() + QLatin1Char('\n') + bk.url().toString() + QLatin1Char('\n');
        }
        void visitEnter(const VelBookmarkGroup &g) override
        {
            text += g.fullText() + QLatin1Char('\n');
        }
    };
    for (auto _ : state) {
        // A new walker per run, because its text would otherwise go on growing.
        Text walk;
        walk.traverse(root);
        QSaveFile out(target);
        out.open(QIODevice::WriteOnly);
        out.write(walk.text.toUtf8());
        out.commit();
    }
}

// The IE floor: as many small files as the collection has bookmarks.
void export_ie_floor(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString dir = scratchPath(QStringLiteral("iefloor-%1").arg(n));
    // The collection is generated here just for its number of bookmarks, outside the timed loop.
    const int files = BenchGen::generate(n).bookmarks;
    for (auto _ : state) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        for (int i = 0; i < files; ++i) {
            QSaveFile out(dir + QStringLiteral("/%1.url").arg(i));
            out.open(QIODevice::WriteOnly);
            // The content is the same for each file, as the cost being measured is that of
            // creating and committing many files.
            out.write("[InternetShortcut]\r\nURL=https://example.org/\r\n");
            out.commit();
        }
    }
    QDir(dir).removeRecursively();
}

// The walk is the same as in traverse_floor, so the ratio shows what address() adds to it.
void address_all(benchmark::State &state)
{
    VelBookmarkManager *m = loadedCopy(int(state.range(0)), QStringLiteral("walk"));
    const VelBookmarkGroup root = m->root();
    for (auto _ : state) {
        AddressWalker w;
        w.traverse(root);
        benchmark::DoNotOptimize(w.length);
    }
}

// The addresses are gathered before the loop, so the time covers the lookups and not the walk that
// found them. The list holds folders as well as bookmarks.
void find_all(benchmark::State &state)
{
    VelBookmarkManager *m = loadedCopy(int(state.range(0)), QStringLiteral("walk"));
    QStringList addresses;
    AddressWalker w;
    w.keep = &addresses;
    w.traverse(m->root());
    for (auto _ : state) {
        for (const QString &a : qAsConst(addresses))
            benchmark::DoNotOptimize(m->findByAddress(a).isNull());
    }
}

void traverse_floor(benchmark::State &state)
{
    VelBookmarkManager *m = loadedCopy(int(state.range(0)), QStringLiteral("walk"));
    const VelBookmarkGroup root = m->root();
    for (auto _ : state) {
        Counter c;
        c.traverse(root);
        benchmark::DoNotOptimize(c.nodes);
    }
}

// Picks up to count URLs spread over the walk order. With 2500 URLs and a count of 1000 the step
// is 2, and positions 0, 2, ... 1998 are taken. With 300 URLs the division gives 0, which qMax
// raises to 1, so all 300 are returned. With a step of 0 the first URL would be repeated until the
// list was full.
QStringList someUrls(VelBookmarkManager *m, int count)
{
    QStringList urls;
    class Urls : public VelBookmarkGroupTraverser
    {
    public:
        QStringList all;
        void visit(const VelBookmark &bk) override
        {
            // Separators reach visit() too and must not end up among the URLs.
            if (!bk.isSeparator())
                all.append(bk.url().toString());
        }
    } walk;
    walk.traverse(m->root());
    const int step = qMax(1, walk.all.size() / count);
    for (int i = 0; i < walk.all.size() && urls.size() < count; i += step)
        urls.append(walk.all.at(i));
    return urls;
}

void update_access(benchmark::State &state)
{
    VelBookmarkManager *m = loadedCopy(int(state.range(0)), QStringLiteral("visit"));
    // One run covers the whole list, so the reported time is for up to 1000 visits and not for
    // one. The list must not be empty, as first() is called on it next.
    const QStringList urls = someUrls(m, 1000);
    m->updateAccessMetadata(urls.first()); // the index is built once, on first use
    for (auto _ : state) {
        for (const QString &url : urls)
            benchmark::DoNotOptimize(m->updateAccessMetadata(url));
    }
}

// A hash lookup and one attribute write per URL.
void update_access_floor(benchmark::State &state)
{
    VelBookmarkManager *m = loadedCopy(int(state.range(0)), QStringLiteral("visit"));
    const QStringList urls = someUrls(m, 1000);
    QHash<QString, QDomElement> index;
    class Index : public VelBookmarkGroupTraverser
    {
    public:
        QHash<QString, QDomElement> *index = nullptr;
        void visit(const VelBookmark &bk) override
        {
            // insert() replaces an earlier entry, so of several bookmarks with one URL the last in
            // walk order stays in the index.
            index->insert(bk.url().toString(), bk.internalElement());
        }
    } walk;
    walk.index = &index;
    walk.traverse(m->root());
    int n = 0;
    for (auto _ : state) {
        for (const QString &url : urls) {
            // A QDomElement is a handle to a shared node, so setting the attribute on this copy
            // changes the manager's document. The index is filled before the loop, as the job's
            // index is.
            QDomElement e = index.value(url);
            e.setAttribute(QStringLiteral("visits"), ++n);
        }
    }
}

// Takes the first bookmarks in walk order, leaving out separators. The walk goes on to the end
// after the list is full but adds nothing more, and a small collection gives a shorter list. The
// elements belong to the manager's document, so the manager must outlive the list's use.
VelBookmark::List firstBookmarks(VelBookmarkManager *m, int count)
{
    VelBookmark::List list;
    class Take : public VelBookmarkGroupTraverser
    {
    public:
        VelBookmark::List *list = nullptr;
        int count = 0;
        void visit(const VelBookmark &bk) override
        {
            if (list->size() < count && !bk.isSeparator())
                list->append(bk);
        }
    } walk;
    walk.list = &list;
    walk.count = count;
    walk.traverse(m->root());
    return list;
}

void mime_roundtrip(benchmark::State &state)
{
    VelBookmarkManager *m = loadedCopy(int(state.range(0)), QStringLiteral("mime"));
    const VelBookmark::List list = firstBookmarks(m, 1000);
    for (auto _ : state) {
        // A new MIME object and target document per run, so that nothing carries over from the
        // previous round trip.
        QMimeData mime;
        list.populateMimeData(&mime);
        QDomDocument target;
        benchmark::DoNotOptimize(VelBookmark::List::fromMimeData(&mime, target).size());
    }
}

// The same nodes serialised by QDom and parsed back.
void mime_roundtrip_floor(benchmark::State &state)
{
    VelBookmarkManager *m = loadedCopy(int(state.range(0)), QStringLiteral("mime"));
    const VelBookmark::List list = firstBookmarks(m, 1000);
    for (auto _ : state) {
        QString text;
        QTextStream stream(&text);
        // The nodes need one common root element, because several elements side by side are not a
        // well-formed document.
        stream << "<xbel>";
        for (const VelBookmark &bk : list)
            bk.internalElement().save(stream, 0);
        stream << "</xbel>";
        stream.flush();
        QDomDocument back;
        back.setContent(text.toUtf8());
        benchmark::DoNotOptimize(back.documentElement().firstChild().isNull());
    }
}

// Prepares one file per size, then measures opening a new manager and asking it for the toolbar.
// The floor in the table is the load job, so a ratio below 1 is the time saved against a full
// load.
void toolbar_cache(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString path = scratchPath(QStringLiteral("toolbar-%1.xml").arg(n));
    if (!QFile::exists(path)) {
        writeFile(path, fixture(n).xbelBytes);
        VelBookmarkManager *m = VelBookmarkManager::managerForFile(path, QString());
        // A toolbar folder of the usual size, so that a cache is written: the
        // last top-level folder, not the wide one.
        VelBookmarkGroup last;
        // Goes through the top level without descending, so that last ends up as the final folder
        // there. It stays null if the top level has no folder.
        for (VelBookmark bk = m->root().first(); !bk.isNull(); bk = m->root().next(bk)) {
            if (bk.isGroup())
                last = bk.toGroup();
        }
        last.internalElement().setAttribute(QStringLiteral("toolbar"), QStringLiteral("yes"));
        m->save(true);
        // The timed loop has to start from the files on disk, not from this manager with its tree
        // in memory.
        delete m;
    }
    for (auto _ : state) {
        VelBookmarkManager *m = VelBookmarkManager::managerForFile(path, QString());
        benchmark::DoNotOptimize(m->toolbar().isNull());
        delete m;
    }
}

// Where the velbookmarks tool is, and the bare parse-and-save program beside it.
QString programPath(const char *name)
{
    // Looks in the folder of the running benchmark, so both programs must be built into the same
    // place. The path is known once main() has created the application object.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

// Waits without a time limit, since large sizes can take longer than the default of 30 seconds.
// The program's error output goes straight to the console. A program that does not start also ends
// up as a failed run, because waitForFinished() then returns false.
void runProgram(benchmark::State &state, const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        state.SkipWithError("program failed");
}

void tool_import(benchmark::State &state)
{
#ifdef VEL_TOOL_PATH
    const Fixture &f = fixture(int(state.range(0)));
    const QString target = scratchPath(QStringLiteral("tool-%1.xml").arg(f.n));
    for (auto _ : state) {
        // Each import must begin without a target, or it would be handed the collection of the run
        // before.
        QFile::remove(target);
        runProgram(state, QStringLiteral(VEL_TOOL_PATH),
                   { QStringLiteral("--file"), target, QStringLiteral("import"),
                     QStringLiteral("xbel"), f.xbel });
    }
#else
    state.SkipWithError("built without the tool");
#endif
}

// Starting a process is part of both sides, so the ratio compares whole program runs.
void tool_import_floor(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    const QString target = scratchPath(QStringLiteral("toolfloor-%1.xml").arg(f.n));
    for (auto _ : state)
        runProgram(state, programPath("bench_parse_save"), { f.xbel, target });
}

// A collection whose top level holds @p n entries of one kind: bookmarks, or
// folders each holding one bookmark (a wide folder of subfolders, the case
// where a walk per child made menus and the dialog quadratic).
QString flatCollection(int n, bool folders)
{
    // The flag becomes 0 or 1 in the name, so 1000 folders give flat-1000-1.xml and 1000 bookmarks
    // flat-1000-0.xml. The file is written once and then shared by the list, menu and dialog jobs,
    // which must not change it.
    const QString path = scratchPath(QStringLiteral("flat-%1-%2.xml").arg(n).arg(folders));
    if (QFile::exists(path))
        return path;
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray bookmark = "<bookmark href=\"https://example.org/" + QByteArray::number(i)
            + "\"><title>Entry " + QByteArray::number(i) + "</title></bookmark>";
        if (folders)
            xml += "<folder><title>Folder " + QByteArray::number(i) + "</title>" + bookmark
                + "</folder>\n";
        else
            xml += bookmark + "\n";
    }
    writeFile(path, xml + "</xbel>\n");
    return path;
}

// The tool's listing of a top level of @p n bookmarks: it counts addresses
// while it walks, where asking every node for its address would walk back
// over all the siblings before it.
void tool_list(benchmark::State &state)
{
#ifdef VEL_TOOL_PATH
    const QString path = flatCollection(int(state.range(0)), false);
    for (auto _ : state)
        runProgram(state, QStringLiteral(VEL_TOOL_PATH),
                   { QStringLiteral("--file"), path, QStringLiteral("list") });
#else
    state.SkipWithError("built without the tool");
#endif
}

void tool_list_floor(benchmark::State &state)
{
    // The floor parses the same flat file and also writes it out again, although a listing writes
    // no collection.
    const int n = int(state.range(0));
    const QString path = flatCollection(n, false);
    const QString target = scratchPath(QStringLiteral("listfloor-%1.xml").arg(n));
    for (auto _ : state)
        runProgram(state, programPath("bench_parse_save"), { path, target });
}

// The call runs directly, as the menu lives in this thread, so the actions are there to be counted
// on return.
void showMenu(QMenu *menu)
{
    // What QMenu does before it is drawn: the library fills on this signal.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    // An application's event loop handles what new widgets post before the
    // menu goes; left queued, each widget's destruction would search them all.
    QCoreApplication::sendPostedEvents();
}

void menuJob(benchmark::State &state, bool folders)
{
    const int n = int(state.range(0));
    VelBookmarkManager *m
        = VelBookmarkManager::managerForFile(flatCollection(n, folders), QString());
    m->root();
    for (auto _ : state) {
        // Declared before the bookmark menu, so it is destroyed after the object that fills it.
        // Building, filling and destroying are all within the timing.
        QMenu menu;
        VelBookmarkMenu bookmarks(m, nullptr, &menu);
        showMenu(&menu);
        benchmark::DoNotOptimize(menu.actions().size());
    }
}

void menu_fill(benchmark::State &state)
{
    menuJob(state, false);
}
void menu_fill_folders(benchmark::State &state)
{
    menuJob(state, true);
}

// Opening one folder entry of a root menu: the folder holds a tenth of the
// generated collection.
void menu_submenu(benchmark::State &state)
{
    VelBookmarkManager *m = loadedCopy(int(state.range(0)), QStringLiteral("menu"));
    QMenu menu;
    VelBookmarkMenu bookmarks(m, nullptr, &menu);
    showMenu(&menu);
    // Found here once, before the timing, by taking the first entry that has a submenu. The loop
    // looks again after each refill, because the refill can replace the actions and leave this
    // pointer dangling.
    QMenu *wide = nullptr;
    for (QAction *a : menu.actions()) {
        if (a->menu()) {
            wide = a->menu();
            break;
        }
    }
    for (auto _ : state) {
        m->notifyCompleteChange(QString()); // marks the menus dirty: every show refills
        showMenu(&menu);
        for (QAction *a : menu.actions()) {
            if (a->menu()) {
                wide = a->menu();
                break;
            }
        }
        showMenu(wide);
        benchmark::DoNotOptimize(wide->actions().size());
    }
}

// The floor adds n plain entries. For menu_submenu that is more than the entries of the two menus
// it opens, so a ratio below 1 is possible there.
void menu_floor(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        QMenu menu;
        for (int i = 0; i < n; ++i) {
            // The menu is the parent, so the actions are deleted with it at the end of each run.
            auto *a = new QAction(QStringLiteral("Entry %1").arg(i), &menu);
            menu.addAction(a);
        }
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(menu.actions().size());
    }
}

// The dialog's folder tree over a top level of @p n folders, shown and
// dismissed at once.
void dialog_tree(benchmark::State &state)
{
    const int n = int(state.range(0));
    VelBookmarkManager *m = VelBookmarkManager::managerForFile(flatCollection(n, true), QString());
    m->root();
    for (auto _ : state) {
        VelBookmarkDialog dialog(m);
        // Queued before the dialog opens, because selectFolder() holds the loop until the dialog
        // is closed. The rejection is delivered by the dialog's own event loop. With the dialog as
        // context, the timer cannot fire on a dialog that is gone.
        QTimer::singleShot(0, &dialog, &QDialog::reject);
        benchmark::DoNotOptimize(dialog.selectFolder().isNull());
    }
}

void dialog_tree_floor(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        QTreeWidget tree;
        // The tree owns this item and the item owns the folders below it, so leaving the scope
        // frees them all, inside the timing.
        auto *top = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("Bookmarks")));
        for (int i = 0; i < n; ++i)
            new QTreeWidgetItem(top, QStringList(QStringLiteral("Folder %1").arg(i)));
        tree.expandAll();
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}

// A tree view filled with the whole generated collection, every folder
// expanded: the model answers the view's questions about every row.
void model_view(benchmark::State &state)
{
    VelBookmarkManager *m = loadedCopy(int(state.range(0)), QStringLiteral("model"));
    for (auto _ : state) {
        // The model is declared before the view so that the view goes first and never refers to a
        // destroyed model.
        VelBookmarkModel model(m);
        QTreeView view;
        view.setModel(&model);
        view.expandAll();
        // Asking for the next row makes the view finish its item layout, so postponed work cannot
        // slip out of the timing.
        benchmark::DoNotOptimize(view.indexBelow(model.index(0, 0)).isValid());
    }
}

// Adds the children of one node, calling itself for folders, so the depth of the recursion is the
// nesting of the collection. A child is an index into c.nodes. The third, empty item gives each
// row three columns.
void addItems(const BenchGen::Collection &c, const BenchGen::Node &node, QStandardItem *parent)
{
    for (int child : node.children) {
        const BenchGen::Node &n = c.nodes.at(child);
        QList<QStandardItem *> row { new QStandardItem(n.title), new QStandardItem(n.url),
                                     new QStandardItem() };
        // The subtree is filled before its row is attached. Until then the items belong to no
        // model, so adding them sends no change signals to one.
        if (n.kind == BenchGen::Node::Folder)
            addItems(c, n, row.first());
        parent->appendRow(row);
    }
}

// The same tree in a bare QStandardItemModel built from the generator's
// nodes, in the same view.
void model_view_floor(benchmark::State &state)
{
    // Generated before the loop, so the floor pays for building the items but not for making up
    // the data.
    const BenchGen::Collection c = BenchGen::generate(int(state.range(0)));
    for (auto _ : state) {
        QStandardItemModel model;
        // Node 0 is the root. Its children become the top-level rows and it gets no row itself.
        addItems(c, c.nodes.at(0), model.invisibleRootItem());
        QTreeView view;
        view.setModel(&model);
        view.expandAll();
        benchmark::DoNotOptimize(view.indexBelow(model.index(0, 0)).isValid());
    }
}

// ---- the table ---------------------------------------------------------------

struct Job
{
    // Used to register the benchmark, to find its times again in RatioReporter and to select it
    // after --memory. Two rows with the same name must also have the same function, because main()
    // registers a name once.
    const char *name;
    void (*job)(benchmark::State &);
    const char *floorName;
    void (*floor)(benchmark::State &);
};

// A job becomes part of the run, the ratio table and the memory mode by its row here. Several jobs
// can share a floor, which is then measured once per size and repetition.
const Job jobs[] = {
    { "load", load, "load_floor", load_floor },
    { "save", save, "save_floor", save_floor },
    { "import_netscape_count", import_netscape_count, "import_netscape_count_floor",
      import_netscape_count_floor },
    { "import_netscape_dom", import_netscape_dom, "import_dom_floor", import_dom_floor },
    { "import_opera_dom", import_opera_dom, "import_dom_floor", import_dom_floor },
    { "import_xbel_dom", import_xbel_dom, "import_dom_floor", import_dom_floor },
    { "export_netscape", export_netscape, "export_file_floor", export_file_floor },
    { "export_opera", export_opera, "export_file_floor", export_file_floor },
    { "export_ie", export_ie, "export_ie_floor", export_ie_floor },
    { "address_all", address_all, "traverse_floor", traverse_floor },
    { "find_all", find_all, "traverse_floor", traverse_floor },
    { "update_access", update_access, "update_access_floor", update_access_floor },
    { "mime_roundtrip", mime_roundtrip, "mime_roundtrip_floor", mime_roundtrip_floor },
    { "toolbar_cache", toolbar_cache, "load", load },
    { "tool_import", tool_import, "tool_import_floor", tool_import_floor },
    { "tool_list", tool_list, "tool_list_floor", tool_list_floor },
    { "menu_fill", menu_fill, "menu_floor", menu_floor },
    { "menu_fill_folders", menu_fill_folders, "menu_floor", menu_floor },
    { "menu_submenu", menu_submenu, "menu_floor", menu_floor },
    { "dialog_tree", dialog_tree, "dialog_tree_floor", dialog_tree_floor },
    { "model_view", model_view, "model_view_floor", model_view_floor },
};

// The growth column needs both 10 000 and 100 000, which Finalize() names directly. Without either
// of them the column stays empty.
const int sizes[] = { 1000, 10000, 100000 };

// Collects every repetition, passes everything on to the console, and ends
// with one table of ratios (median of the per-repetition ratios job/floor)
// and growth (median time at 100 000 over median time at 10 000).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // Aggregates such as the mean arrive as runs too. Storing them would mix summary
            // values in with the single repetitions, so they are passed over, as are failed runs.
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            // The time is in the benchmark's own unit, milliseconds as main() registers them,
            // which is what the table heading says.
            m_times[run.benchmark_name()][run.repetition_index] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %8s %12s %12s %8s %8s\n", "job", "N", "job ms", "floor ms", "ratio",
                    "growth");
        for (const Job &job : jobs) {
            for (int n : sizes) {
                // A negative result means that job and floor have no repetition in common, for
                // example when a filter left one of them out or it failed. Such a row is not
                // printed.
                const double ratio = medianRatio(key(job.name, n), key(job.floorName, n));
                if (ratio < 0)
                    continue;
                const double t = median(key(job.name, n)), tf = median(key(job.floorName, n));
                char growth[16] = "";
                // If the median is 5 ms at 10 000 and 60 ms at 100 000, the growth is 12.0. A job
                // with linear cost stays near 10, and one with quadratic cost approaches 100.
                if (n == 100000 && median(key(job.name, 10000)) > 0)
                    std::snprintf(growth, sizeof growth, "%.1f", t / median(key(job.name, 10000)));
                std::printf("%-28s %8d %12.3f %12.3f %8.3f %8s\n", job.name, n, t, tf, ratio,
                            growth);
            }
        }
    }

private:
    // Must give the name the library builds for a benchmark with one argument, such as
    // "load/1000", or the stored times are not found.
    static std::string key(const char *name, int n)
    {
        return std::string(name) + '/' + std::to_string(n);
    }
    // Takes a copy, as sorting would disturb the caller's order. An even number of values gives
    // the mean of the middle two: 4, 1, 3, 2 gives 2.5. The -1 for an empty list cannot be
    // mistaken for a time or a ratio.
    static double medianOf(std::vector<double> v)
    {
        if (v.empty())
            return -1;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    double median(const std::string &k) const
    {
        auto it = m_times.find(k);
        if (it == m_times.end())
            return -1;
        std::vector<double> v;
        for (const auto &rep : it->second)
            v.push_back(rep.second);
        return medianOf(v);
    }
    // Pairs job and floor by repetition before taking the median, so that a slow phase of the
    // machine affects both sides of a ratio. It can differ from the quotient of the printed
    // medians: job times 10, 20, 30 over floors 10, 10, 30 give ratios 1, 2, 1 and a median of 1,
    // while the medians 20 and 10 would give 2.
    double medianRatio(const std::string &job, const std::string &floor) const
    {
        auto j = m_times.find(job), f = m_times.find(floor);
        if (j == m_times.end() || f == m_times.end())
            return -1;
        std::vector<double> ratios;
        for (const auto &rep : j->second) {
            auto other = f->second.find(rep.first);
            // Repetitions without a partner are dropped, as is a floor of zero, which cannot be
            // divided by.
            if (other != f->second.end() && other->second > 0)
                ratios.push_back(rep.second / other->second);
        }
        return medianOf(ratios);
    }

    // Benchmark name with size, then repetition index, then time in milliseconds.
    std::map<std::string, std::map<int64_t, double>> m_times;
};

// The peak resident size of this process since resetPeak(), in KiB.
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            // From a line such as "VmHWM:   1234 kB" this cuts the label, trims the blanks and
            // keeps the 1234 before the unit.
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    // Used if the status file cannot be opened or lacks the line. On Linux ru_maxrss is in KiB as
    // well.
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Forgets the peak so far, so that the fixture's generation is not counted.
void resetPeak()
{
    // The peak drops to the current resident size, not to zero, so memory still held, such as the
    // cached fixture, stays in the figure. If the file cannot be opened, the old peak remains.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// --memory JOB N: one run of JOB at size N in this process, then its peak
// resident size; run.sh starts one process per job so that peaks are the
// job's own. "dom" is the floor: the collection parsed by QDom alone.
int peakMemory(const char *jobName, int n)
{
    void (*fn)(benchmark::State &) = nullptr;
    // Looks through both columns, so a floor can be measured by name too. A name found in several
    // rows leads to the same function each time.
    for (const Job &job : jobs) {
        if (!std::strcmp(job.name, jobName))
            fn = job.job;
        if (!std::strcmp(job.floorName, jobName))
            fn = job.floor;
    }
    // Has to come before resetPeak(), or generating the collection would set the peak. The job
    // then finds the fixture in the cache.
    fixture(n);
    // Handled before the check for an unknown name, because "dom" has no row in the table.
    if (!std::strcmp(jobName, "dom")) {
        resetPeak();
        // Still alive when the peak is read in the next statement, so the figure covers the
        // complete tree.
        const QDomDocument doc = domOf(n);
        std::printf("%s %d peak_kb %ld\n", jobName, n, peakKb());
        return 0;
    }
    if (!fn) {
        std::fprintf(stderr, "bench: no job %s\n", jobName);
        return 2;
    }
    // With the iteration count fixed at one, the library does not repeat the job to reach a
    // minimum time, which could raise the peak.
    benchmark::RegisterBenchmark(jobName, fn)->Arg(n)->Iterations(1);
    resetPeak();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("%s %d peak_kb %ld\n", jobName, n, peakKb());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin when the application object is created, so this must come
    // first. A value set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never the user's own files: every location the library looks at is
    // inside the scratch folder.
    QTemporaryDir dir;
    // The folder is declared before the application and is therefore removed after the application
    // is gone.
    scratch = &dir;
    // Each variable gets its own subfolder named in lower case, so HOME becomes "home" inside the
    // scratch folder. This too has to precede the application object.
    for (const char *var : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME" })
        qputenv(var, dir.path().toLocal8Bit() + '/' + QByteArray(var).toLower());
    QApplication app(argc, argv);

    // Handled before the table is registered, so that the process runs the one requested job and
    // nothing else.
    if (argc == 4 && !std::strcmp(argv[1], "--memory"))
        return peakMemory(argv[2], std::atoi(argv[3]));

    for (const Job &job : jobs) {
        for (const char *name : { job.name, job.floorName }) {
            // Comparing the pointers is enough here, as name is a copy of one of the two and the
            // names within a row differ.
            auto *fn = name == job.name ? job.job : job.floor;
            static std::map<std::string, bool> registered;
            // The map is keyed by text, so a floor shared by several rows is registered once.
            // "load" is registered by its own row and skipped as the floor of toolbar_cache.
            if (registered[name])
                continue;
            registered[name] = true;
            auto *b = benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
            for (int n : sizes)
                b->Arg(n);
        }
    }
    // Reads the library's own options, such as a filter or the number of repetitions, so it must
    // come before the run.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

#include "bench_velbookmarks.moc"
