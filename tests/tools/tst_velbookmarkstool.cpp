// End-to-end tests of the velbookmarks tool: the built program is run through
// QProcess on collections in a temporary home, and its exit status, its
// output and the files it leaves are checked.
#include "filesystemtricks.h"
#include "testsupport.h"

#include <VelBookmark>
#include <VelBookmarkGroup>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/time.h>
#endif

namespace {

// One finished run as run() hands it back. A run that timed out or crashed keeps the -1 below,
// which equals none of the statuses the tests expect (0, 1 and 2), so it cannot pass for a proper
// exit. After a timeout both texts stay empty as well; after a crash they hold what the tool had
// written by then.
struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Empty parts are dropped, so the newline that ends the output adds no entry and size() is the
// number of printed lines: "a\nb\n" gives 2, an empty text gives 0. The tests that count the nodes
// of a listing rely on this.
QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The node at @p address, walked with the model's own navigation.
VelBookmark nodeAt(const QDomDocument &document, const QString &address)
{
    // The walk starts at the document element, so an address without parts, such as "/", names the
    // top level itself.
    VelBookmark node = VelBookmarkGroup(document.documentElement());
    // Skipping empty parts makes "/2/" the same address as "/2".
    const QStringList parts = address.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // Each part is a position among all children, separators included. For "/0/2" the first
        // round takes the first child and makes no step; the second takes that folder's first
        // child and steps twice. Parts have to be decimal numbers, because toInt() turns other
        // text into 0 and would name the first child.
        VelBookmarkGroup group = node.toGroup();
        node = group.first();
        for (int i = part.toInt(); i > 0 && !node.isNull(); --i)
            node = group.next(node);
    }
    // Null when the last part lies beyond the last child, since the inner loop stops there. A
    // caller that wants to tell this from a wrong node checks isNull(), as add() does.
    return node;
}

// Reads the saved file with plain QDom instead of through the tool, so that a test sees what is
// really stored. A file that cannot be opened gives an empty document and no message; the caller's
// comparisons have to notice it.
QDomDocument parsedFile(const QString &path)
{
    QDomDocument document;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        document.setContent(&file, false);
    return document;
}

// Makes an Internet shortcut as a favourites folder holds it, with its folder if need be. QVERIFY
// returns from this function only: when the write fails the test is marked as failed, but the
// calling test function goes on.
void writeShortcut(const QString &path, const QByteArray &url)
{
    QVERIFY(VelTest::writeFile(path, "[InternetShortcut]\r\nURL=" + url + "\r\n"));
}

// What "list" prints for the fixture collection.xbel: seven nodes, two spaces of indent per level.
// The URL at /0/0 comes again at /3, which the visit and dedupe tests need, and the top level ends
// at /4, so that the next node added there is /5. commands_data() cuts and edits this text to
// build its expectations, searching for pieces such as "/3 bookmark"; a change to the fixture or
// to a line here has to be carried over there.
const QString collectionListing
    = QStringLiteral("/0 folder \"Work\"\n"
                     "  /0/0 bookmark \"Shared in work\" "
                     "https://example.com/shared\n"
                     "  /0/1 bookmark \"Two lines\" "
                     "https://example.com/a%20b\n"
                     "/1 separator\n"
                     "/2 folder \"Empty\"\n"
                     "/3 bookmark \"Shared at top\" "
                     "https://example.com/shared\n"
                     "/4 bookmark \"Other\" https://example.com/other\n");

} // namespace

// Each private slot is one test. A slot whose name ends in _data runs before the test of the same
// name and fills the table whose rows that test fetches with QFETCH, so column names and types
// must agree between the two. Tests share nothing but the helpers and the temporary folder that
// init() renews.
class TestVelBookmarksTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void help_data();
    void help();
    void version();
    void usageErrors_data();
    void usageErrors();

    void list();
    void userCollectionByDefault();
    void unusableCollection_data();
    void unusableCollection();
    void malformedCollectionIsNotReplaced_data();
    void malformedCollectionIsNotReplaced();

    void add_data();
    void add();
    void addCreatesCollection();
    void badAddress_data();
    void badAddress();

    void importFormats_data();
    void importFormats();
    void importInto();
    void importErrors_data();
    void importErrors();

    void exportRoundTrip_data();
    void exportRoundTrip();
    void exportFrom();
    void exportOverExistingFile();
    void exportToNewFileKeepsNoEmptyCopy();
    void ieExportCountsNoSeparators();
    void exportErrors_data();
    void exportErrors();

    void visit();
    void visitEncodedUrl();
    void visitUnknownUrl();

    void saveFailure_data();
    void saveFailure();

    void commands_data();
    void commands();
    void commandErrors_data();
    void commandErrors();
    void jsonOutput();
    void escapedListing();
    void quiet();
    void libraryWarnings();

    void autoDetection_data();
    void autoDetection();
    void corpusAutoDetection_data();
    void corpusAutoDetection();
    void importFindsNothing_data();
    void importFindsNothing();

    void exportToStandardOutput();
    void exportOverCollectionRefused_data();
    void exportOverCollectionRefused();

    void concurrentAdds();
    void staleLockIsTakenOver_data();
    void staleLockIsTakenOver();
    void heldLockTimesOut();
    void unremovableLockTimesOut();
    void lockHeldThroughAnotherName_data();
    void lockHeldThroughAnotherName();
    void killedHolderDoesNotBlock();

private:
    Result run(const QStringList &arguments, int timeoutMs = 120000);
    // Only the path; nothing is created. Tests that need a filled collection copy a fixture here,
    // the others let the tool create the file or check that it does not. The tool's backup
    // (".bak") and lock (".lock") appear beside it under the same name.
    QString collection() const { return m_dir->filePath(QStringLiteral("bookmarks.xml")); }
    QString copyFixture(const QString &name, const QString &target);
    QString listing(const QString &file);

    // Holds the home, the collection and all files of the current test row. Replacing or
    // destroying it removes the folder with its content, which is why tests that take rights away
    // from a folder give them back at their end.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before every row of every test, so no row sees the files of the one before.
// If the check fails, the test function itself is not run, so that nothing works with a folder
// that does not exist.
void TestVelBookmarksTool::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Starts the built tool, waits for its end and collects its status and output. The home and the
// XDG folders point into m_dir, so a run without --file uses a collection there and not the one of
// the person running the tests. Blocks for at most @p timeoutMs; a failure to start, a timeout and
// a crash all leave exitCode at -1 and print a warning with the reason.
Result TestVelBookmarksTool::run(const QStringList &arguments, int timeoutMs)
{
    // Starts from the real environment, as the tool still needs things like the library path and
    // the locale; only the entries below are changed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir->filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir->filePath(QStringLiteral("cache")));
    // The tool must not need a display: every run goes without one.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));

    QProcess process;
    process.setProcessEnvironment(env);
    // Relative paths in the arguments are resolved here. Rows that pass "bookmarks.xml" or "x.adr"
    // depend on it.
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(VEL_TOOL_PATH), arguments);
    Result result;
    // Also false when the program could not be started; errorString() then tells the two apart in
    // the log.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone, so that it writes nothing more into the folder
        // while the test looks at it.
        process.waitForFinished();
        qWarning("velbookmarks did not finish: %s", qPrintable(process.errorString()));
        return result;
    }
    // QProcess gathers both channels while it waits, so a long output cannot block the tool on a
    // full pipe. The bytes are decoded as UTF-8 here; a test that needs the raw bytes, such as
    // exportToStandardOutput(), starts its own process.
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    // A crash is never a valid outcome, whatever the exit code would be.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    else
        qWarning("velbookmarks crashed; stderr: %s", qPrintable(result.err));
    return result;
}

// Copies a file of the test data to @p target and returns @p target, so that the call can stand in
// an initialiser. A failure is only a warning: QVERIFY returns without a value and cannot be used
// in a function that has a result. The checks that follow then fail on the missing content.
QString TestVelBookmarksTool::copyFixture(const QString &name, const QString &target)
{
    // readFile() returns nothing for a file it cannot read, so an empty result counts as a failed
    // copy. No fixture may therefore be empty.
    const QByteArray data = VelTest::readFile(VelTest::testDataDir() + QLatin1Char('/') + name);
    if (data.isEmpty() || !VelTest::writeFile(target, data))
        qWarning("cannot copy the fixture %s", qPrintable(name));
    return target;
}

// The collection as the tool itself lists it. Most tests compare this text rather than the XML, so
// they check nesting, order, titles and URLs but not what the listing leaves out, such as visit
// dates. It is a run of its own and only reads, so it can be called at any point of a test, even
// while the lock is held.
QString TestVelBookmarksTool::listing(const QString &file)
{
    const Result result = run({ QStringLiteral("--file"), file, QStringLiteral("list") });
    if (result.exitCode != 0)
        qWarning("list of %s failed: %s", qPrintable(file), qPrintable(result.err));
    return result.out;
}

// Help and usage

void TestVelBookmarksTool::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList { QStringLiteral("--help") };
    QTest::newRow("-h") << QStringList { QStringLiteral("-h") };
    QTest::newRow("help command") << QStringList { QStringLiteral("help") };
    // Without --help, "import" alone is a usage error, as usageErrors_data() shows. This row makes
    // sure that asking for help wins over the missing source.
    QTest::newRow("--help after a command")
        << QStringList { QStringLiteral("import"), QStringLiteral("--help") };
}

void TestVelBookmarksTool::help()
{
    QFETCH(QStringList, arguments);
    // No collection exists in the fresh folder and none is named, so help must not depend on one.
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, 0);
    // Help that was asked for is a result and goes to standard output; only usage errors write to
    // standard error.
    QVERIFY(result.err.isEmpty());
    QVERIFY(result.out.startsWith(QLatin1String("Usage: velbookmarks ")));
    // Each command's synopsis on a line of its own, as its usage error gives it.
    for (const char *synopsis :
         { "\n  list [ADDRESS] [--json]\n", "\n  find TEXT [--regex] [--json]\n",
           "\n  import [FORMAT] SOURCE [--into ADDRESS] [--dedupe]\n",
           "\n  export FORMAT TARGET [--from ADDRESS]\n", "\n  add URL [TITLE] [--into ADDRESS]\n",
           "\n  mkdir TITLE [--into ADDRESS]\n", "\n  remove ADDRESS...\n",
           "\n  move ADDRESS --into FOLDER [--at N]\n", "\n  rename ADDRESS TITLE\n",
           "\n  set-url ADDRESS URL\n", "\n  dedupe [--dry-run]\n", "\n  visit URL\n",
           "--file <PATH>", "--quiet", "--verbose", "--wait <SECONDS>", "Examples:" })
        QVERIFY2(result.out.contains(QLatin1String(synopsis)), synopsis);
}

void TestVelBookmarksTool::version()
{
    const Result result = run({ QStringLiteral("--version") });
    QCOMPARE(result.exitCode, 0);
    // Anchored at both ends, so that text before the name or after the three numbers makes the
    // match fail. The numbers themselves are left open, and a new release needs no change here.
    QVERIFY(QRegularExpression(QStringLiteral("^velbookmarks \\d+\\.\\d+\\.\\d+\n$"))
                .match(result.out)
                .hasMatch());
}

// Command lines that are wrong in themselves, whatever the collection holds. "message" is a part
// of the error text, not the whole of it. Each row should be wrong in one way only, or another
// check of the tool may answer first with a different message.
void TestVelBookmarksTool::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString url = QStringLiteral("https://example.com/");
    QTest::newRow("no command") << QStringList() << QStringLiteral("no command given");
    QTest::newRow("unknown command")
        << QStringList { QStringLiteral("frobnicate") } << QStringLiteral("unknown command");
    QTest::newRow("unknown option")
        << QStringList { QStringLiteral("--bogus"), QStringLiteral("list") }
        << QStringLiteral("bogus");
    // --file has to come last in this row, so that nothing follows it as a value. usageErrors()
    // sees the option in the arguments and does not append its own.
    QTest::newRow("--file without a value")
        << QStringList { QStringLiteral("list"), QStringLiteral("--file") }
        << QStringLiteral("file");
    QTest::newRow("list with two arguments")
        << QStringList { QStringLiteral("list"), QStringLiteral("/0"), QStringLiteral("extra") }
        << QStringLiteral("usage: velbookmarks list");
    QTest::newRow("list of a word")
        << QStringList { QStringLiteral("list"), QStringLiteral("extra") }
        << QStringLiteral("invalid address 'extra'");
    QTest::newRow("import without source")
        << QStringList { QStringLiteral("import") }
        << QStringLiteral("usage: velbookmarks import [FORMAT] SOURCE");
    // An unknown format key is a wrong command line, as a wrong command is.
    const QString html = VelTest::testDataDir() + QLatin1String("/bookmarks.html");
    // The source named here exists, so only the format key can be at fault.
    QTest::newRow("unknown import format")
        << QStringList { QStringLiteral("import"), QStringLiteral("html"), html }
        << QStringLiteral("unknown import format 'html' (known: auto, netscape, mozilla, xbel, "
                          "ie, opera)");
    // Keys are compared with their case: "mozilla" is known, "Mozilla" is not.
    QTest::newRow("import format key in another case")
        << QStringList { QStringLiteral("import"), QStringLiteral("Mozilla"), html }
        << QStringLiteral("unknown import format 'Mozilla'");
    QTest::newRow("unknown export format")
        << QStringList { QStringLiteral("export"), QStringLiteral("html"), QStringLiteral("x.adr") }
        << QStringLiteral("unknown export format 'html'");
    // XBEL can be imported but not exported, so the key has to be checked against the list of the
    // command and not against one common list.
    QTest::newRow("xbel is not an export format")
        << QStringList { QStringLiteral("export"), QStringLiteral("xbel"), QStringLiteral("x.adr") }
        << QStringLiteral("unknown export format 'xbel'");
    // Favourites are a folder of many files, which a single output stream cannot carry.
    QTest::newRow("ie favourites to standard output")
        << QStringList { QStringLiteral("export"), QStringLiteral("ie"), QStringLiteral("-") }
        << QStringLiteral("cannot go to standard output");
    QTest::newRow("remove without address")
        << QStringList { QStringLiteral("remove") } << QStringLiteral("usage: velbookmarks remove");
    // The first address is fine and only the second is not. As usageErrors() compares the file
    // afterwards, this also shows that nothing is removed before all addresses are checked.
    QTest::newRow("remove a word")
        << QStringList { QStringLiteral("remove"), QStringLiteral("/0"), QStringLiteral("first") }
        << QStringLiteral("invalid address 'first'");
    QTest::newRow("move without --into")
        << QStringList { QStringLiteral("move"), QStringLiteral("/3") }
        << QStringLiteral("move needs --into FOLDER");
    QTest::newRow("move --at a word")
        << QStringList { QStringLiteral("move"), QStringLiteral("/3"),   QStringLiteral("--into"),
                         QStringLiteral("/0"),   QStringLiteral("--at"), QStringLiteral("end") }
        << QStringLiteral("--at needs a position");
    // A position counts from 0, so a negative number is refused just like a word.
    QTest::newRow("move --at negative")
        << QStringList { QStringLiteral("move"), QStringLiteral("/3"), QStringLiteral("--into"),
                         QStringLiteral("/0"), QStringLiteral("--at=-1") }
        << QStringLiteral("--at needs a position");
    QTest::newRow("--at on add") << QStringList { QStringLiteral("add"), url,
                                                  QStringLiteral("--at"), QStringLiteral("0") }
                                 << QStringLiteral("--at does not apply to add");
    QTest::newRow("rename without title")
        << QStringList { QStringLiteral("rename"), QStringLiteral("/3") }
        << QStringLiteral("usage: velbookmarks rename ADDRESS TITLE");
    QTest::newRow("set-url without scheme")
        << QStringList { QStringLiteral("set-url"), QStringLiteral("/3"),
                         QStringLiteral("example.com") }
        << QStringLiteral("no scheme");
    QTest::newRow("mkdir without title")
        << QStringList { QStringLiteral("mkdir") } << QStringLiteral("usage: velbookmarks mkdir");
    // The group is opened and never closed, so the expression does not compile.
    QTest::newRow("find with a broken expression")
        << QStringList { QStringLiteral("find"), QStringLiteral("--regex"), QStringLiteral("(a") }
        << QStringLiteral("invalid regular expression '(a'");
    QTest::newRow("--json on add")
        << QStringList { QStringLiteral("add"), url, QStringLiteral("--json") }
        << QStringLiteral("--json does not apply to add");
    QTest::newRow("--dry-run on remove")
        << QStringList { QStringLiteral("remove"), QStringLiteral("/0"),
                         QStringLiteral("--dry-run") }
        << QStringLiteral("--dry-run does not apply to remove");
    QTest::newRow("--quiet and --verbose")
        << QStringList { QStringLiteral("list"), QStringLiteral("-q"), QStringLiteral("-v") }
        << QStringLiteral("--quiet and --verbose exclude each other");
    QTest::newRow("--wait a word")
        << QStringList { QStringLiteral("add"), url, QStringLiteral("--wait"),
                         QStringLiteral("long") }
        << QStringLiteral("--wait needs a number of seconds");
    QTest::newRow("export with three arguments")
        << QStringList { QStringLiteral("export"), QStringLiteral("opera"), QStringLiteral("a"),
                         QStringLiteral("b") }
        << QStringLiteral("usage: velbookmarks export");
    QTest::newRow("add without URL")
        << QStringList { QStringLiteral("add") } << QStringLiteral("usage: velbookmarks add");
    QTest::newRow("visit with two URLs")
        << QStringList { QStringLiteral("visit"), url, url } << QStringLiteral("usage");
    // An option the tool knows but the command has no use for is an error, not something to
    // ignore: the user would otherwise believe it had an effect. The rows for --at, --from, --json
    // and --dry-run check the same for other commands.
    QTest::newRow("--into on list")
        << QStringList { QStringLiteral("list"), QStringLiteral("--into"), QStringLiteral("/0") }
        << QStringLiteral("--into does not apply to list");
    QTest::newRow("--from on add") << QStringList { QStringLiteral("add"), url,
                                                    QStringLiteral("--from"), QStringLiteral("/0") }
                                   << QStringLiteral("--from does not apply to add");
    QTest::newRow("--into on export")
        << QStringList { QStringLiteral("export"), QStringLiteral("opera"), QStringLiteral("x.adr"),
                         QStringLiteral("--into"), QStringLiteral("/0") }
        << QStringLiteral("--into does not apply to export");
    QTest::newRow("URL without scheme")
        << QStringList { QStringLiteral("add"), QStringLiteral("example.com") }
        << QStringLiteral("no scheme");
    // Wrong in two places, a space in the host and letters in the port, so it cannot be read as a
    // URL even leniently.
    QTest::newRow("invalid URL") << QStringList { QStringLiteral("add"),
                                                  QStringLiteral("http://exa mple.com:80x/") }
                                 << QStringLiteral("invalid URL");
    // An empty argument is still an argument. The tool counts it as the URL and finds it invalid,
    // whereas "add without URL" above lacks it and gets the usage text.
    QTest::newRow("empty URL") << QStringList { QStringLiteral("add"), QString() }
                               << QStringLiteral("invalid URL");
    // A wrong address must not quietly name the first folder.
    QTest::newRow("address without slash")
        << QStringList { QStringLiteral("add"), url, QStringLiteral("--into"), QStringLiteral("0") }
        << QStringLiteral("invalid address '0' for --into");
    // The first part is a valid position and only the second is not, so each part has to be
    // checked.
    QTest::newRow("address with a word")
        << QStringList { QStringLiteral("add"), url, QStringLiteral("--into"),
                         QStringLiteral("/0/x") }
        << QStringLiteral("invalid address '/0/x'");
    QTest::newRow("address ERROR")
        << QStringList { QStringLiteral("export"), QStringLiteral("opera"), QStringLiteral("x.adr"),
                         QStringLiteral("--from"), QStringLiteral("ERROR") }
        << QStringLiteral("invalid address 'ERROR' for --from");
}

// Runs each row against a real collection and checks both sides of a refusal: the status and
// message, and that no file was changed or created.
void TestVelBookmarksTool::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    // On an existing collection, so that the address rows reach the check.
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    // Kept for the comparison at the end. A command line that is refused must leave the file as it
    // is, byte for byte.
    const QByteArray before = VelTest::readFile(file);
    if (!arguments.contains(QLatin1String("--file")))
        arguments << QStringLiteral("--file") << file;

    const Result result = run(arguments);
    // Status 2 stands for a wrong command line. A correct command that fails on the files or nodes
    // it meets ends with 1, as in commandErrors(), so scripts can tell the two apart.
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.startsWith(QLatin1String("velbookmarks: ")), qPrintable(result.err));
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // Every usage error also points to the help.
    QVERIFY(result.err.contains(QLatin1String("velbookmarks --help")));
    QCOMPARE(VelTest::readFile(file), before);
    QVERIFY(!QFileInfo::exists(file + QLatin1String(".bak")));
    // "x.adr" is the target the export rows name. It is relative and would appear in the working
    // folder set by run().
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("x.adr"))));
}

// list

void TestVelBookmarksTool::list()
{
    // The whole output is compared, so the row order, the indent and the quoting of the listing
    // are all fixed here.
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);
    const Result result = run({ QStringLiteral("list"), QStringLiteral("--file"), file });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, collectionListing);
    QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
    // Listing is reading: the file stays as it was, and nothing is saved.
    QCOMPARE(VelTest::readFile(file), before);
    QVERIFY(!QFileInfo::exists(file + QLatin1String(".bak")));
}

// Without --file the tool uses the collection in the user's data folder, both for reading and for
// changing it.
void TestVelBookmarksTool::userCollectionByDefault()
{
    // "data" is what run() sets as XDG_DATA_HOME; the rest of the path is where the tool looks
    // below it.
    const QString userFile = m_dir->filePath(QStringLiteral("data/tavrin/bookmarks.xml"));
    copyFixture(QStringLiteral("collection.xbel"), userFile);

    Result result = run({ QStringLiteral("list") });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, collectionListing);

    // /2 is the empty folder of the fixture, so the new bookmark becomes its first child, /2/0.
    result = run({ QStringLiteral("add"), QStringLiteral("https://user.example/"),
                   QStringLiteral("Mine"), QStringLiteral("--into"), QStringLiteral("/2") });
    QCOMPARE(result.exitCode, 0);
    const VelBookmark added = nodeAt(parsedFile(userFile), QStringLiteral("/2/0"));
    QCOMPARE(added.fullText(), QStringLiteral("Mine"));
    QCOMPARE(added.url(), QUrl(QStringLiteral("https://user.example/")));
}

// Crosses five commands with the ways a collection can be unusable. The missing file applies to
// three of them and the other three problems to all five, which makes 3 * 4 + 2 * 3 = 18 rows.
void TestVelBookmarksTool::unusableCollection_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("message");

    const QStringList commands { QStringLiteral("list"), QStringLiteral("export"),
                                 QStringLiteral("visit"), QStringLiteral("add"),
                                 QStringLiteral("import") };
    for (const QString &command : commands) {
        // Only the commands that write may start a new collection.
        if (command != QLatin1String("add") && command != QLatin1String("import")) {
            // "add" and "import" have no such row because a missing file is a normal start for
            // them; addCreatesCollection() and importFormats() cover that.
            QTest::addRow("%s, missing file", qPrintable(command))
                << command << QStringLiteral("missing")
                << QStringLiteral("cannot read: No such file or directory");
        }
        QTest::addRow("%s, directory", qPrintable(command))
            << command << QStringLiteral("directory") << QStringLiteral("cannot read");
        QTest::addRow("%s, unreadable", qPrintable(command))
            << command << QStringLiteral("unreadable")
            << QStringLiteral("cannot read: Permission denied");
        // Opening a pipe would wait for a writer for ever.
        QTest::addRow("%s, named pipe", qPrintable(command))
            << command << QStringLiteral("fifo")
            << QStringLiteral("cannot read: not a regular file");
    }
}

void TestVelBookmarksTool::unusableCollection()
{
    QFETCH(QString, command);
    QFETCH(QString, problem);
    QFETCH(QString, message);

    // For "missing" nothing is put here; the other problems are set up at this path below.
    const QString file = collection();
    if (problem == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(file));
    } else if (problem == QLatin1String("fifo")) {
        QVERIFY(VelTest::makeFifo(file));
    } else if (problem == QLatin1String("unreadable")) {
        // The permission bits do not stop root, and the command would succeed.
        if (VelTest::runningAsRoot())
            QSKIP("root reads files without read permission");
        copyFixture(QStringLiteral("collection.xbel"), file);
        // Write permission alone: the file is there and visible, but opening it for reading fails.
        // The right to read is given back at the end of the test.
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
    }

    // Gives each command complete and valid arguments, so that the collection is the only thing
    // left to complain about. "list" needs none, and "visit" and "add" share the URL.
    QStringList arguments { command };
    if (command == QLatin1String("export"))
        arguments << QStringLiteral("opera") << m_dir->filePath(QStringLiteral("out.adr"));
    else if (command == QLatin1String("import"))
        arguments << QStringLiteral("opera")
                  << VelTest::testDataDir() + QLatin1String("/hotlist.adr");
    else if (command != QLatin1String("list"))
        arguments << QStringLiteral("https://example.com/shared");
    arguments << QStringLiteral("--file") << file;

    const Result result = run(arguments);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    // The arg() overload with two strings fills both places in one pass, so a percent sign in the
    // path is not taken for a place marker. The same form is used wherever a path goes into an
    // expected message.
    QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1: %2").arg(file, message)),
             qPrintable(result.err));
    // The object found at the path must still be there, and a command that only reads must not
    // have created a missing file.
    QCOMPARE(QFileInfo::exists(file), problem != QLatin1String("missing"));
    QVERIFY(!QFileInfo::exists(file + QLatin1String(".bak")));
    // The export must fail before it opens its target.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("out.adr"))));
    if (problem == QLatin1String("unreadable"))
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Contents that exist and can be read but are no usable collection. Each row gives the start of
// the tool's message, with the reason where the tool states one.
void TestVelBookmarksTool::malformedCollectionIsNotReplaced_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // The folder is never closed, so the parser meets the end tag of xbel where it expects that of
    // the folder.
    QTest::newRow("not well-formed")
        << QByteArray("<?xml version=\"1.0\"?>\n<xbel>\n <folder><title>Kept</title>\n</xbel>\n")
        << QStringLiteral("not a bookmark file: ");
    QTest::newRow("text") << QByteArray("just some notes\n")
                          << QStringLiteral("not a bookmark file: ");
    // What the library refuses to read, the tool refuses with its reason.
    QByteArray deep = "<xbel>";
    // One level more than the 1000 the message names. All folders are closed again below, so the
    // text is well-formed and only its depth is wrong.
    for (int i = 0; i < 1001; ++i)
        deep += "<folder>";
    for (int i = 0; i < 1001; ++i)
        deep += "</folder>";
    deep += "</xbel>\n";
    QTest::newRow("nested too deep")
        << deep << QStringLiteral("not a bookmark file: nested deeper than 1000 levels");
    // The entity is declared but never used. The declaration alone is enough for the refusal.
    QTest::newRow("parameter entity")
        << QByteArray("<!DOCTYPE xbel [<!ENTITY % p \"x\">]>\n<xbel/>\n")
        << QStringLiteral("not a bookmark file: would expand XML entities too far");
    // Each reference stays below the XML reader's own limit; together they
    // pass the library's bound.
    QByteArray bomb = "<!DOCTYPE xbel [\n<!ENTITY a \"" + QByteArray(4000, 'a') + "\">\n]>\n<xbel>";
    // Each title expands to 4000 characters, and 300 of them to 1,200,000 in total, while the file
    // itself stays small.
    for (int i = 0; i < 300; ++i)
        bomb += "<folder><title>&a;</title></folder>";
    bomb += "</xbel>\n";
    QTest::newRow("entities expanding too far")
        << bomb << QStringLiteral("not a bookmark file: would expand XML entities too far");
    // Well-formed XML that parses without an error, so the name of the document element has to be
    // checked separately.
    QTest::newRow("foreign document element")
        << QByteArray("<html><body>Not bookmarks</body></html>\n")
        << QStringLiteral("not a bookmark file: the document element is <html>, not <xbel>");
}

// A file the manager cannot parse would be stood in for by an empty
// collection, and the next save would replace the user's file with it.
void TestVelBookmarksTool::malformedCollectionIsNotReplaced()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    const QString file = collection();
    QVERIFY(VelTest::writeFile(file, content));
    const QString url = QStringLiteral("https://example.com/");
    // Two commands that would start a new collection, one that changes an existing one and one
    // that reads: all four have to refuse the file.
    const QList<QStringList> commands {
        { QStringLiteral("add"), url },
        { QStringLiteral("import"), QStringLiteral("opera"),
          VelTest::testDataDir() + QLatin1String("/hotlist.adr") },
        { QStringLiteral("visit"), url },
        { QStringLiteral("list") },
    };
    // A copy of the list, because --file is appended to it. The four commands run on the same file
    // one after another, which works only as long as each leaves it untouched; the comparison
    // inside the loop makes sure of that.
    for (QStringList arguments : commands) {
        arguments << QStringLiteral("--file") << file;
        const Result result = run(arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1: %2").arg(file, message)),
                 qPrintable(result.err));
        QCOMPARE(VelTest::readFile(file), content);
        // No backup means that the tool did not even begin to save.
        QVERIFY(!QFileInfo::exists(file + QLatin1String(".bak")));
    }
}

// add

void TestVelBookmarksTool::add_data()
{
    // "arguments" is what follows "add"; the other columns are the address the tool has to report
    // and the title and href that have to be in the file.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("href");

    // The fixture's top level holds /0 to /4, so the new bookmark is /5.
    QTest::newRow("top level, with title")
        << QStringList { QStringLiteral("https://qt.io/"), QStringLiteral("Qt") }
        << QStringLiteral("/5") << QStringLiteral("Qt") << QStringLiteral("https://qt.io/");
    QTest::newRow("explicit top level")
        << QStringList { QStringLiteral("https://qt.io/"), QStringLiteral("Qt"),
                         QStringLiteral("--into"), QStringLiteral("/") }
        << QStringLiteral("/5") << QStringLiteral("Qt") << QStringLiteral("https://qt.io/");
    // The option stands before the URL and the title here, and behind them in the row above: both
    // orders have to work. Folder /0 holds two nodes, hence /0/2.
    QTest::newRow("into a folder, after its children")
        << QStringList { QStringLiteral("--into"), QStringLiteral("/0"),
                         QStringLiteral("https://qt.io/"), QStringLiteral("Qt") }
        << QStringLiteral("/0/2") << QStringLiteral("Qt") << QStringLiteral("https://qt.io/");
    QTest::newRow("into an empty folder, trailing slash")
        << QStringList { QStringLiteral("https://qt.io/"), QStringLiteral("--into"),
                         QStringLiteral("/2/") }
        << QStringLiteral("/2/0") << QStringLiteral("https://qt.io/")
        << QStringLiteral("https://qt.io/");
    // The title keeps the text as typed, while the href is percent-encoded: the two UTF-8 bytes of
    // the umlaut become %C3%BC and the space %20. The literal is split after \xbc because the "c"
    // that follows is a hexadecimal digit and would otherwise be read as part of the escape.
    QTest::newRow("title defaults to the URL, stored encoded")
        << QStringList { QString::fromUtf8("https://example.org/b\xc3\xbc"
                                           "cher/a b") }
        << QStringLiteral("/5")
        << QString::fromUtf8("https://example.org/b\xc3\xbc"
                             "cher/a b")
        << QStringLiteral("https://example.org/b%C3%BCcher/a%20b");
    // A title that is given but empty differs from one that is left out, which would be replaced
    // by the URL as in the row above.
    QTest::newRow("empty title stays empty")
        << QStringList { QStringLiteral("https://qt.io/"), QString() } << QStringLiteral("/5")
        << QString() << QStringLiteral("https://qt.io/");
}

// Checks one added bookmark in three places: the line the tool prints, the node in the saved file,
// and the backup.
void TestVelBookmarksTool::add()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, address);
    QFETCH(QString, title);
    QFETCH(QString, href);

    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);
    const Result result
        = run(QStringList { QStringLiteral("--file"), file, QStringLiteral("add") } + arguments);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QStringLiteral("Added %1 \"%2\"\n").arg(address, title));

    // Held in a variable because the checks below walk from the node to its folder and look up a
    // second address in the same tree.
    const QDomDocument saved = parsedFile(file);
    const VelBookmark added = nodeAt(saved, address);
    QVERIFY(!added.isNull());
    QVERIFY(!added.isGroup() && !added.isSeparator());
    QCOMPARE(added.fullText(), title);
    // The attribute itself is read, because url() would give a QUrl and hide whether the text was
    // stored encoded.
    QCOMPARE(added.internalElement().attribute(QStringLiteral("href")), href);
    // No sibling follows, so the node went to the end of its folder.
    QVERIFY(added.parentGroup().next(added).isNull());
    // The rest of the collection is still there, and the old file is kept.
    QCOMPARE(nodeAt(saved, QStringLiteral("/4")).fullText(), QStringLiteral("Other"));
    // The backup is the file as it was right before this change, byte for byte.
    QCOMPARE(VelTest::readFile(file + QLatin1String(".bak")), before);
}

// Three ways to begin a collection: in an empty file, at a path whose folders do not exist, and at
// the user's default place.
void TestVelBookmarksTool::addCreatesCollection()
{
    // An empty file is a collection not started yet: nothing to keep aside.
    const QString empty = m_dir->filePath(QStringLiteral("empty.xml"));
    QVERIFY(VelTest::writeFile(empty, QByteArray()));
    Result started = run(
        { QStringLiteral("--file"), empty, QStringLiteral("mkdir"), QStringLiteral("First") });
    QCOMPARE(started.exitCode, 0);
    QVERIFY2(started.err.isEmpty(), qPrintable(started.err));
    QCOMPARE(listing(empty), QStringLiteral("/0 folder \"First\"\n"));
    // The tool sets a broken file aside under a name of this pattern. None may appear here, as an
    // empty file holds nothing worth keeping.
    QCOMPARE(QDir(m_dir->path())
                 .entryList({ QStringLiteral("empty.xml.unreadable*") }, QDir::Files)
                 .size(),
             0);
    // Read as an empty tree too, without a word of a broken file.
    QVERIFY(VelTest::writeFile(empty, QByteArray()));
    // The file is emptied again first, because mkdir has just filled it.
    started = run(
        { QStringLiteral("--file"), empty, QStringLiteral("list"), QStringLiteral("--json") });
    QCOMPARE(started.exitCode, 0);
    // simplified() folds line breaks and indentation into single spaces, so the layout of the
    // empty array does not matter.
    QCOMPARE(started.out.simplified(), QStringLiteral("[ ]"));
    QVERIFY2(started.err.isEmpty(), qPrintable(started.err));

    // Neither "new" nor "new/folder" exists; the save has to create both.
    const QString file = m_dir->filePath(QStringLiteral("new/folder/bookmarks.xml"));
    Result result = run({ QStringLiteral("--file"), file, QStringLiteral("add"),
                          QStringLiteral("https://qt.io/"), QStringLiteral("Qt") });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QStringLiteral("Added /0 \"Qt\"\n"));
    QCOMPARE(listing(file), QStringLiteral("/0 bookmark \"Qt\" https://qt.io/\n"));

    // The user's collection is created where applications look for it.
    result = run({ QStringLiteral("add"), QStringLiteral("https://qt.io/") });
    QCOMPARE(result.exitCode, 0);
    // No title was given, so the URL is printed twice, once as the title and once as the address.
    QCOMPARE(listing(m_dir->filePath(QStringLiteral("data/tavrin/bookmarks.xml"))),
             QStringLiteral("/0 bookmark \"https://qt.io/\" https://qt.io/\n"));
}

// Well-formed addresses that name no folder of the fixture, each tried with the three commands
// that take one. The last node at the top is /4, so /5 is the first free position. The largest
// position is 2 to the 32nd, whose low 32 bits are all zero: cut to 32 bits it would become 0 and
// name the folder "Work".
void TestVelBookmarksTool::badAddress_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");

    for (const char *command : { "add", "import", "export" }) {
        QTest::addRow("%s, beyond the last node", command)
            << QString::fromLatin1(command) << QStringLiteral("/5")
            << QStringLiteral("no folder at address /5");
        QTest::addRow("%s, below a bookmark", command)
            << QString::fromLatin1(command) << QStringLiteral("/3/0")
            << QStringLiteral("no folder at address /3/0");
        QTest::addRow("%s, a bookmark", command)
            << QString::fromLatin1(command) << QStringLiteral("/0/1")
            << QStringLiteral("/0/1 is a bookmark, not a folder");
        QTest::addRow("%s, a separator", command)
            << QString::fromLatin1(command) << QStringLiteral("/1")
            << QStringLiteral("/1 is a separator, not a folder");
        // Too big for a position; it must not wrap round to the first node.
        QTest::addRow("%s, position out of range", command)
            << QString::fromLatin1(command) << QStringLiteral("/4294967296")
            << QStringLiteral("no folder at address /4294967296");
    }
}

// The address is correct in form and fails only against this collection, so the status is 1 and
// not the 2 of usageErrors().
void TestVelBookmarksTool::badAddress()
{
    QFETCH(QString, command);
    QFETCH(QString, address);
    QFETCH(QString, message);

    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);
    const QString target = m_dir->filePath(QStringLiteral("out.adr"));
    QStringList arguments { QStringLiteral("--file"), file, command };
    // "add" and "import" take the folder as the place to write to, with --into; "export" takes it
    // as the place to read from, with --from.
    if (command == QLatin1String("add")) {
        arguments << QStringLiteral("https://qt.io/") << QStringLiteral("--into") << address;
    } else if (command == QLatin1String("import")) {
        arguments << QStringLiteral("opera")
                  << VelTest::testDataDir() + QLatin1String("/hotlist.adr")
                  << QStringLiteral("--into") << address;
    } else {
        arguments << QStringLiteral("opera") << target << QStringLiteral("--from") << address;
    }

    const Result result = run(arguments);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1: %2").arg(file, message)),
             qPrintable(result.err));
    QCOMPARE(VelTest::readFile(file), before);
    QVERIFY(!QFileInfo::exists(file + QLatin1String(".bak")));
    // Made by no command here unless the export starts writing before it has resolved the address.
    QVERIFY(!QFileInfo::exists(target));
}

// import

void TestVelBookmarksTool::importFormats_data()
{
    // "summary" is the count in the report and "expected" the listing of a new collection after
    // the import. The report counts all nodes at all levels, for example 4 nodes for 2 bookmarks,
    // 1 folder and 1 separator.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("expected");

    const QString data = VelTest::testDataDir() + QLatin1Char('/');
    // Shared by the first two rows, which read the same file under two keys and have to give the
    // same result. The bytes \xe2\x80\x93 are a dash in UTF-8, so a wrong decoding shows up in the
    // title.
    const QString html = QString::fromUtf8("/0 folder \"News & weather\"\n"
                                           "  /0/0 bookmark \"Nachrichten \xe2\x80\x93 heute\" "
                                           "https://news.example/\n"
                                           "/1 separator\n"
                                           "/2 bookmark \"Top\" https://top.example/\n");
    QTest::newRow("mozilla") << QStringLiteral("mozilla") << data + QLatin1String("bookmarks.html")
                             << QStringLiteral("4 nodes (2 bookmarks, 1 folder, 1 separator)")
                             << html;
    // The tests run in a UTF-8 locale, whose codec the netscape key uses.
    QTest::newRow("netscape") << QStringLiteral("netscape")
                              << data + QLatin1String("bookmarks.html")
                              << QStringLiteral("4 nodes (2 bookmarks, 1 folder, 1 separator)")
                              << html;
    QTest::newRow("opera") << QStringLiteral("opera") << data + QLatin1String("hotlist.adr")
                           << QStringLiteral("3 nodes (2 bookmarks, 1 folder, 0 separators)")
                           << QString::fromUtf8("/0 folder \"Trips\"\n"
                                                "  /0/0 bookmark \"Z\xc3\xbcrich\" "
                                                "https://www.zuerich.com/\n"
                                                "/1 bookmark \"Top\" https://top.example/\n");
    QTest::newRow("xbel") << QStringLiteral("xbel") << data + QLatin1String("collection.xbel")
                          << QStringLiteral("7 nodes (4 bookmarks, 2 folders, 1 separator)")
                          << collectionListing;
    // A bare name here; importFormats() makes the folder and fills it. The expected order is by
    // character code, in which "Z" comes before "a". An order that ignored case would put "a"
    // first.
    QTest::newRow("ie") << QStringLiteral("ie") << QStringLiteral("favourites")
                        << QStringLiteral("4 nodes (3 bookmarks, 1 folder, 0 separators)")
                        << QStringLiteral("/0 folder \"Sub\"\n"
                                          "  /0/0 bookmark \"b\" https://b.example/\n"
                                          "/1 bookmark \"Z\" https://z.example/\n"
                                          "/2 bookmark \"a\" https://a.example/\n");
    // The sample that comes with the program, read from its own place, so that a change to it that
    // breaks the import is noticed. Its 13 nodes also cover a folder inside a folder and a
    // separator between folders.
    QTest::newRow("shipped sample")
        << QStringLiteral("mozilla") << QStringLiteral(VEL_SAMPLES_DIR "/sample-bookmarks.html")
        << QStringLiteral("13 nodes (8 bookmarks, 4 folders, 1 separator)")
        << QString::fromUtf8(
               "/0 folder \"Toolbar\"\n"
               "  /0/0 bookmark \"Qt\" https://www.qt.io/\n"
               "  /0/1 bookmark \"Qt 5 documentation\" https://doc.qt.io/qt-5/\n"
               "/1 separator\n"
               "/2 folder \"Reference\"\n"
               "  /2/0 bookmark \"C++17 reference\" https://en.cppreference.com/w/cpp/17\n"
               "  /2/1 folder \"Formats & standards\"\n"
               "    /2/1/0 bookmark \"Extensible Markup Language (XML) 1.0\" "
               "https://www.w3.org/TR/xml/\n"
               "    /2/1/1 bookmark \"RFC 3986 \xe2\x80\x93 URI syntax\" "
               "https://www.rfc-editor.org/rfc/rfc3986\n"
               "/3 folder \"Reading\"\n"
               "  /3/0 bookmark \"Lesezeichen \xe2\x80\x93 Wikipedia\" "
               "https://de.wikipedia.org/wiki/Lesezeichen_(Internet)\n"
               "  /3/1 bookmark \"Project Gutenberg\" https://www.gutenberg.org/\n"
               "/4 bookmark \"Debian\" https://www.debian.org/\n");
}

void TestVelBookmarksTool::importFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, source);
    QFETCH(QString, summary);
    QFETCH(QString, expected);

    // The shortcuts are written here because the row can only give a name: the temporary folder
    // does not exist yet when a data function builds its rows with the test data path. From here
    // on source is an absolute path.
    if (format == QLatin1String("ie")) {
        source = m_dir->filePath(source);
        writeShortcut(source + QLatin1String("/a.url"), "https://a.example/");
        writeShortcut(source + QLatin1String("/Z.url"), "https://z.example/");
        writeShortcut(source + QLatin1String("/Sub/b.url"), "https://b.example/");
    }
    // Read after the source is complete, for the comparison at the end.
    const QByteArray sourceBefore = VelTest::readFile(source);

    // Into a fresh collection, which the import creates.
    const QString file = collection();
    // The collection does not exist yet, so the addresses in the listing start at /0.
    const Result result
        = run({ QStringLiteral("--file"), file, QStringLiteral("import"), format, source });
    QCOMPARE(result.exitCode, 0);
    // The report ends with the source. When the tool finds the format by itself it adds " as " and
    // the key, which autoDetection() checks.
    QCOMPARE(result.out, QStringLiteral("Imported %1 from %2\n").arg(summary, source));
    QCOMPARE(listing(file), expected);
    // Reading a source never writes to it (an XBEL source has a manager too).
    QCOMPARE(VelTest::readFile(source), sourceBefore);
    if (format == QLatin1String("xbel"))
        QVERIFY(!QFileInfo::exists(source + QLatin1String(".bak")));
}

// The imported nodes go behind the two that folder /0 already holds and become /0/2 and /0/3. The
// nodes at the top level keep their addresses.
void TestVelBookmarksTool::importInto()
{
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const Result result
        = run({ QStringLiteral("--file"), file, QStringLiteral("import"), QStringLiteral("opera"),
                VelTest::testDataDir() + QLatin1String("/hotlist.adr"), QStringLiteral("--into"),
                QStringLiteral("/0") });
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.startsWith(QLatin1String("Imported 3 nodes ")));
    // Compared as lists of lines, so a failure names the first line that differs and does not
    // print two long texts.
    QCOMPARE(
        lines(listing(file)),
        lines(QString::fromUtf8("/0 folder \"Work\"\n"
                                "  /0/0 bookmark \"Shared in work\" https://example.com/shared\n"
                                "  /0/1 bookmark \"Two lines\" https://example.com/a%20b\n"
                                "  /0/2 folder \"Trips\"\n"
                                "    /0/2/0 bookmark \"Z\xc3\xbcrich\" https://www.zuerich.com/\n"
                                "  /0/3 bookmark \"Top\" https://top.example/\n"
                                "/1 separator\n"
                                "/2 folder \"Empty\"\n"
                                "/3 bookmark \"Shared at top\" https://example.com/shared\n"
                                "/4 bookmark \"Other\" https://example.com/other\n")));
}

// Apart from the one taken from the test data, the sources are relative names that importErrors()
// creates, or leaves missing, in the temporary folder. The message comes from looking at the
// source, not from parsing it, except for the broken XBEL file.
void TestVelBookmarksTool::importErrors_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");

    const QString data = VelTest::testDataDir() + QLatin1Char('/');
    QTest::newRow("missing source") << QStringLiteral("mozilla") << QStringLiteral("missing.html")
                                    << QStringLiteral("cannot read: No such file or directory");
    QTest::newRow("missing ie folder") << QStringLiteral("ie") << QStringLiteral("missing")
                                       << QStringLiteral("cannot read: No such file or directory");
    QTest::newRow("folder for a file format") << QStringLiteral("opera") << QStringLiteral("folder")
                                              << QStringLiteral("cannot read: Is a directory");
    QTest::newRow("file for ie") << QStringLiteral("ie") << data + QLatin1String("hotlist.adr")
                                 << QStringLiteral("not a directory");
    QTest::newRow("unreadable source") << QStringLiteral("opera") << QStringLiteral("unreadable")
                                       << QStringLiteral("cannot read: Permission denied");
    QTest::newRow("unreadable ie folder") << QStringLiteral("ie") << QStringLiteral("closed")
                                          << QStringLiteral("cannot read: Permission denied");
    QTest::newRow("named pipe") << QStringLiteral("mozilla") << QStringLiteral("fifo")
                                << QStringLiteral("cannot read: not a regular file");
    // The format can only be found by reading, and reading a pipe would wait for a writer. The
    // kind of file therefore has to be checked before the content, also for "auto" and for XBEL.
    QTest::newRow("named pipe, format by content")
        << QStringLiteral("auto") << QStringLiteral("fifo")
        << QStringLiteral("cannot read: not a regular file");
    QTest::newRow("named pipe as xbel") << QStringLiteral("xbel") << QStringLiteral("fifo")
                                        << QStringLiteral("cannot read: not a regular file");
    QTest::newRow("xbel source not well-formed")
        << QStringLiteral("xbel") << QStringLiteral("broken.xbel")
        << QStringLiteral("not a bookmark file");
    // Importing the collection into itself would read the same file that is about to be changed.
    QTest::newRow("xbel source is the collection")
        << QStringLiteral("xbel") << QStringLiteral("bookmarks.xml")
        << QStringLiteral("is the collection itself");
    // The same file spelled differently: comparing the two texts would not notice it.
    QTest::newRow("xbel source is the collection by another path")
        << QStringLiteral("xbel") << QStringLiteral("./sub/../bookmarks.xml")
        << QStringLiteral("is the collection itself");
}

// Prepares every kind of bad source, runs one import and checks that the collection was neither
// changed nor backed up nor given anything of the source.
void TestVelBookmarksTool::importErrors()
{
    QFETCH(QString, format);
    QFETCH(QString, source);
    QFETCH(QString, message);

    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("folder"))));
    // Has to exist for "./sub/../bookmarks.xml" to lead back to the collection when the system
    // resolves the path.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("sub"))));
    QVERIFY(VelTest::writeFile(m_dir->filePath(QStringLiteral("broken.xbel")), "<xbel><folder>"));
    // Made for every row; only the rows that name it touch it.
    QVERIFY(VelTest::makeFifo(m_dir->filePath(QStringLiteral("fifo"))));
    if (source == QLatin1String("unreadable") || source == QLatin1String("closed")) {
        if (VelTest::runningAsRoot())
            QSKIP("root reads files and folders without read permission");
        const QString path = m_dir->filePath(source);
        if (source == QLatin1String("closed")) {
            QVERIFY(QDir().mkpath(path));
            // Without the rights to read and to enter it, the folder cannot be listed.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        } else {
            // A proper hotlist, so that with read permission the import would work and only the
            // missing right can make it fail.
            QVERIFY(VelTest::writeFile(
                path, VelTest::readFile(VelTest::testDataDir() + QLatin1String("/hotlist.adr"))));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
    }

    // Relative sources and collection, as a user types them.
    const Result result = run({ QStringLiteral("--file"), QStringLiteral("bookmarks.xml"),
                                QStringLiteral("import"), format, source });
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    // The source appears in the message just as it was given, not as an absolute path.
    QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1: %2").arg(source, message)),
             qPrintable(result.err));
    QCOMPARE(VelTest::readFile(file), before);
    QVERIFY(!QFileInfo::exists(file + QLatin1String(".bak")));
    // Both rights and the right to enter the folder are given back, so that the temporary folder
    // can be emptied when it is removed.
    if (source == QLatin1String("unreadable") || source == QLatin1String("closed"))
        QFile::setPermissions(m_dir->filePath(source),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
}

// export

void TestVelBookmarksTool::exportRoundTrip_data()
{
    // The target is relative and is placed in the temporary folder by the test.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("target");
    QTest::newRow("netscape") << QStringLiteral("netscape") << QStringLiteral("out.html");
    QTest::newRow("mozilla") << QStringLiteral("mozilla") << QStringLiteral("out.html");
    QTest::newRow("opera") << QStringLiteral("opera") << QStringLiteral("out.adr");
    QTest::newRow("ie") << QStringLiteral("ie") << QStringLiteral("favourites");
    // Two levels that do not exist yet. The favourites writer has to make both, while the formats
    // that write a file refuse a missing folder, as exportErrors_data() shows.
    QTest::newRow("ie, folder to be made")
        << QStringLiteral("ie") << QStringLiteral("new/favourites");
}

// The fixture holds what every format keeps: no separators (Opera and IE
// turn them into bookmarks) and names already in the order of an IE listing.
void TestVelBookmarksTool::exportRoundTrip()
{
    QFETCH(QString, format);
    QFETCH(QString, target);
    target = m_dir->filePath(target);

    const QString original = copyFixture(QStringLiteral("roundtrip.xbel"), collection());
    const QString expected = listing(original);
    // Guards the comparison at the end: if listing the original failed, two empty texts would
    // otherwise compare as equal.
    QCOMPARE(lines(expected).size(), 8);

    Result result
        = run({ QStringLiteral("--file"), original, QStringLiteral("export"), format, target });
    QCOMPARE(result.exitCode, 0);
    // The 8 nodes are the 8 lines checked above, 5 bookmarks and 3 folders.
    QCOMPARE(result.out,
             QStringLiteral("Exported 8 nodes (5 bookmarks, 3 folders, 0 separators) to %1\n")
                 .arg(target));
    QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
    // A new file is only the export, without a backup of a file that was
    // never there.
    QVERIFY(!QFileInfo::exists(target + QLatin1String(".beforevel")));

    // A file that does not exist, so the imported nodes get the same addresses as the originals.
    const QString copy = m_dir->filePath(QStringLiteral("copy.xml"));
    result = run({ QStringLiteral("--file"), copy, QStringLiteral("import"), format, target });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(listing(copy), expected);
}

// --from exports what the folder holds, not the folder: /1 itself is not in the result, and its
// child "Gamma" comes back as /0.
void TestVelBookmarksTool::exportFrom()
{
    const QString file = copyFixture(QStringLiteral("roundtrip.xbel"), collection());
    const QString target = m_dir->filePath(QStringLiteral("beta.adr"));
    Result result
        = run({ QStringLiteral("--file"), file, QStringLiteral("export"), QStringLiteral("opera"),
                target, QStringLiteral("--from"), QStringLiteral("/1") });
    QCOMPARE(result.exitCode, 0);
    // Folder "Gamma" and the bookmark in it make 2 nodes; a count that included the folder /1
    // would be 3.
    QVERIFY(result.out.startsWith(QLatin1String("Exported 2 nodes ")));

    const QString copy = m_dir->filePath(QStringLiteral("copy.xml"));
    QCOMPARE(run({ QStringLiteral("--file"), copy, QStringLiteral("import"),
                   QStringLiteral("opera"), target })
                 .exitCode,
             0);
    QCOMPARE(listing(copy),
             QString::fromUtf8("/0 folder \"Gamma\"\n"
                               "  /0/0 bookmark \"G\xc3\xa4mma\" "
                               "https://gamma.example/\n"));
}

// The target already exists and holds something else. The export replaces it and keeps the old
// content under the same name with ".beforevel" added.
void TestVelBookmarksTool::exportOverExistingFile()
{
    const QString file = copyFixture(QStringLiteral("roundtrip.xbel"), collection());
    const QString target = m_dir->filePath(QStringLiteral("browser.html"));
    // A valid but empty bookmark file, so that it differs from the export and the copy can be told
    // from it.
    const QByteArray browsers = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n</DL><p>\n";
    QVERIFY(VelTest::writeFile(target, browsers));

    const Result result = run({ QStringLiteral("--file"), file, QStringLiteral("export"),
                                QStringLiteral("mozilla"), target });
    QCOMPARE(result.exitCode, 0);
    // The browser's own file is kept beside the export.
    QCOMPARE(VelTest::readFile(target + QLatin1String(".beforevel")), browsers);
    const QByteArray exported = VelTest::readFile(target);
    QVERIFY(exported.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"));
    // The file has to say which encoding it is in, so that a reader need not guess.
    QVERIFY(exported.contains("charset=UTF-8"));
    // Either form of the tag is accepted, with or without a space before the bracket.
    QVERIFY(exported.contains("<DT><A HREF=\"https://root.example/b\" >Root b</A>\n")
            || exported.contains("<DT><A HREF=\"https://root.example/b\">Root b</A>\n"));
}

// A new export replaces nothing, so it leaves no copy of a replaced file
// either, not even when copies of earlier exports are still there (the user
// removed the export itself).
void TestVelBookmarksTool::exportToNewFileKeepsNoEmptyCopy()
{
    const QString file = copyFixture(QStringLiteral("roundtrip.xbel"), collection());
    const QString target = m_dir->filePath(QStringLiteral("fresh.html"));
    const QByteArray first = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n</DL><p>\n";
    QVERIFY(VelTest::writeFile(target + QLatin1String(".beforevel"), first));

    const Result result = run({ QStringLiteral("--file"), file, QStringLiteral("export"),
                                QStringLiteral("mozilla"), target });
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(VelTest::readFile(target).startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"));
    QCOMPARE(VelTest::readFile(target + QLatin1String(".beforevel")), first);
    // The pattern also finds copies with something added to the name, and hidden files are
    // included. The list has to be the export and the old copy, nothing else.
    const QStringList left
        = QDir(m_dir->path())
              .entryList({ QStringLiteral("fresh.html*") }, QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(
        left,
        (QStringList { QStringLiteral("fresh.html"), QStringLiteral("fresh.html.beforevel") }));
}

// Favourites folders cannot hold separators; the report says they were
// left out instead of counting them as exported.
void TestVelBookmarksTool::ieExportCountsNoSeparators()
{
    const QString file = collection();
    QVERIFY(
        VelTest::writeFile(file,
                           "<?xml version=\"1.0\"?>\n<!DOCTYPE xbel>\n<xbel>\n"
                           " <bookmark href=\"https://a.example/\"><title>A</title></bookmark>\n"
                           " <separator/>\n"
                           " <bookmark href=\"https://b.example/\"><title>B</title></bookmark>\n"
                           "</xbel>\n"));
    const QString target = m_dir->filePath(QStringLiteral("favourites"));
    const Result result = run(
        { QStringLiteral("--file"), file, QStringLiteral("export"), QStringLiteral("ie"), target });
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The node count is 2 and not 3, and the number of separators moves to the second half of the
    // line. Other formats report separators within the count.
    QCOMPARE(result.out,
             QStringLiteral("Exported 2 nodes (2 bookmarks, 0 folders) to %1; 1 separator left "
                            "out (favourites have none)\n")
                 .arg(target));
    // One file per bookmark, named after its title, and none that stands for the separator.
    QCOMPARE(QDir(target).entryList(QDir::Files, QDir::Name),
             (QStringList { QStringLiteral("A.url"), QStringLiteral("B.url") }));
}

// Targets that cannot be written, each failing at another point: before the writer starts, inside
// the writer, or while it creates folders. Where the system's reason may differ, the row gives
// only the start of the message.
void TestVelBookmarksTool::exportErrors_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");

    // For rows that need nothing besides the common preparation. exportErrors() acts on the setup
    // value "clash" alone.
    const QString fixture;
    QTest::newRow("target in a missing folder")
        << fixture << QStringLiteral("mozilla") << QStringLiteral("missing/out.html")
        << QStringLiteral("cannot write: ");
    // "regular" is a file, so the path goes through something that is not a folder.
    QTest::newRow("target below a regular file")
        << fixture << QStringLiteral("opera") << QStringLiteral("regular/out.adr")
        << QStringLiteral("cannot write: ");
    QTest::newRow("target is a folder")
        << fixture << QStringLiteral("netscape") << QStringLiteral("folder")
        << QStringLiteral("cannot write: Is a directory");
    QTest::newRow("ie target is a file")
        << fixture << QStringLiteral("ie") << QStringLiteral("regular")
        << QStringLiteral("not a directory");
    QTest::newRow("ie target below a regular file")
        << fixture << QStringLiteral("ie") << QStringLiteral("regular/favourites")
        << QStringLiteral("cannot create the directory");
    // Names the writers cannot create: reported by the library's log only.
    QTest::newRow("opera writer fails")
        << fixture << QStringLiteral("opera") << QString(250, QLatin1Char('o'))
        << QStringLiteral("cannot write the export");
    // At 250 characters the name itself stays within the 255 bytes that common file systems allow,
    // but a name made from it by adding a few more characters does not.
    QTest::newRow("netscape writer fails")
        << fixture << QStringLiteral("mozilla") << QString(250, QLatin1Char('n'))
        << QStringLiteral("cannot write the export");
    // A file already where the folder Alpha is to be made.
    QTest::newRow("ie writer fails on a folder")
        << QStringLiteral("clash") << QStringLiteral("ie") << QStringLiteral("favourites")
        << QStringLiteral("cannot write the export");
    QTest::newRow("read-only folder")
        << fixture << QStringLiteral("opera") << QStringLiteral("readonly/out.adr")
        << QStringLiteral("cannot write");
}

// Every failed export has to end with status 1, name the target and the reason, and leave no
// unfinished file at the top of the folder.
void TestVelBookmarksTool::exportErrors()
{
    QFETCH(QString, setup);
    QFETCH(QString, format);
    QFETCH(QString, target);
    QFETCH(QString, message);

    const QString file = copyFixture(QStringLiteral("roundtrip.xbel"), collection());
    // writeFile() also creates the folder "favourites". The fixture has a folder "Alpha", for
    // which the writer now finds a file of the same name in the way.
    if (setup == QLatin1String("clash"))
        QVERIFY(VelTest::writeFile(m_dir->filePath(QStringLiteral("favourites/Alpha")), "a file"));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("folder"))));
    QVERIFY(VelTest::writeFile(m_dir->filePath(QStringLiteral("regular")), "a file"));
    if (target.startsWith(QLatin1String("readonly/"))) {
        if (VelTest::runningAsRoot())
            QSKIP("root writes into read-only folders");
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("readonly"))));
        // The right to write into the folder is what creating a file needs; it stays possible to
        // list and enter it.
        QVERIFY(QFile::setPermissions(m_dir->filePath(QStringLiteral("readonly")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // Taken when all preparations are done, so that any later difference comes from the export.
    const QStringList before
        = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const Result result
        = run({ QStringLiteral("--file"), file, QStringLiteral("export"), format, target });
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1: %2").arg(target, message)),
             qPrintable(result.err));
    // Nothing is left behind at the top: no half export, no placeholder.
    if (format != QLatin1String("ie"))
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Called for all rows. Where the folder was not made, the call has no effect and its result is
    // not used. For the read-only row it restores the right to write, which removing the folder's
    // content needs.
    QFile::setPermissions(m_dir->filePath(QStringLiteral("readonly")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// visit

void TestVelBookmarksTool::visit()
{
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    // Kept in a variable because the same command runs twice.
    const QStringList arguments { QStringLiteral("--file"), file, QStringLiteral("visit"),
                                  QStringLiteral("https://example.com/shared") };

    Result result = run(arguments);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out,
             QStringLiteral("Recorded a visit on 2 bookmarks of https://example.com/shared\n"));
    QDomDocument saved = parsedFile(file);
    for (const char *address : { "/0/0", "/3" }) {
        const VelBookmark visited = nodeAt(saved, QLatin1String(address));
        // No visit was recorded before, so the count starts at 1. The first visit also sets the
        // date it was visited and the date it was added.
        QCOMPARE(visited.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));
        QVERIFY(!visited.metaDataItem(QStringLiteral("time_visited")).isEmpty());
        QVERIFY(!visited.metaDataItem(QStringLiteral("time_added")).isEmpty());
    }
    // Null means that the item is not there at all: a bookmark with another URL gets no count, not
    // even 0.
    QVERIFY(
        nodeAt(saved, QStringLiteral("/4")).metaDataItem(QStringLiteral("visit_count")).isNull());

    // The second run has to read the stored count and raise it to 2, not start over at 1.
    QCOMPARE(run(arguments).exitCode, 0);
    saved = parsedFile(file);
    QCOMPARE(nodeAt(saved, QStringLiteral("/0/0")).metaDataItem(QStringLiteral("visit_count")),
             QStringLiteral("2"));
    QCOMPARE(nodeAt(saved, QStringLiteral("/3")).metaDataItem(QStringLiteral("visit_count")),
             QStringLiteral("2"));
}

// The given URL is brought into the stored form before the comparison. Otherwise the space would
// not match the %20 in the file and the bookmark would not be found.
void TestVelBookmarksTool::visitEncodedUrl()
{
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    // Stored as https://example.com/a%20b; typed as a user reads it.
    const Result result = run({ QStringLiteral("--file"), file, QStringLiteral("visit"),
                                QStringLiteral("https://example.com/a b") });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(nodeAt(parsedFile(file), QStringLiteral("/0/1"))
                 .metaDataItem(QStringLiteral("visit_count")),
             QStringLiteral("1"));
}

// All three commands run on the same copy, which has to stay as it was after each of them.
void TestVelBookmarksTool::visitUnknownUrl()
{
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);
    // Paths are compared exactly: another case or a trailing slash is another URL.
    for (const char *url : { "https://example.com/nothing", "https://example.com/Shared",
                             "https://example.com/shared/" }) {
        const Result result
            = run({ QStringLiteral("--file"), file, QStringLiteral("visit"), QLatin1String(url) });
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1: no bookmark has the URL %2")
                                         .arg(file, QLatin1String(url))),
                 qPrintable(result.err));
        QCOMPARE(VelTest::readFile(file), before);
    }
}

// Saving

void TestVelBookmarksTool::saveFailure_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("cause");

    for (const char *command : { "add", "import", "visit" }) {
        // A visit needs a bookmark to record it on, and below a regular file there can be no
        // collection to read. The other two commands can start a new one and get as far as
        // creating its folder.
        if (qstrcmp(command, "visit") != 0)
            QTest::addRow("%s, folder is a regular file", command)
                << QString::fromLatin1(command) << QStringLiteral("regular");
        QTest::addRow("%s, no room for the temporary file", command)
            << QString::fromLatin1(command) << QStringLiteral("longname");
        QTest::addRow("%s, read-only folder", command)
            << QString::fromLatin1(command) << QStringLiteral("readonly");
        QTest::addRow("%s, the disk fills up", command)
            << QString::fromLatin1(command) << QStringLiteral("full");
    }
}

// A save that fails must be reported as a failure, and leave the old file.
void TestVelBookmarksTool::saveFailure()
{
    // Sets up one cause, runs the command and then checks the message and the old file. The causes
    // differ only in the preparation and, for the full disk, in the limit held during the run.
    QFETCH(QString, command);
    QFETCH(QString, cause);

    QString file;
    if (cause == QLatin1String("regular")) {
        // A file stands where the folder of the collection would have to be.
        QVERIFY(VelTest::writeFile(m_dir->filePath(QStringLiteral("regular")), "a file"));
        file = m_dir->filePath(QStringLiteral("regular/bookmarks.xml"));
    } else if (cause == QLatin1String("longname")) {
        // The name itself is allowed, and so is its lock file (".lock"); the
        // atomic save's temporary file beside it, a few characters longer,
        // is not.
        file = copyFixture(QStringLiteral("collection.xbel"),
                           m_dir->filePath(QString(246, QLatin1Char('b')) + QLatin1String(".xml")));
    } else if (cause == QLatin1String("full")) {
        file = copyFixture(QStringLiteral("collection.xbel"), collection());
    } else {
        if (VelTest::runningAsRoot())
            QSKIP("root writes into read-only folders");
        // The copy has to be made before the folder loses its write permission two lines on, or
        // the fixture could not be put there.
        file = copyFixture(QStringLiteral("collection.xbel"),
                           m_dir->filePath(QStringLiteral("readonly/bookmarks.xml")));
        QVERIFY(QFile::setPermissions(m_dir->filePath(QStringLiteral("readonly")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // Empty for the row with the regular file, where no collection exists before or after.
    const QByteArray before = VelTest::readFile(file);

    QStringList arguments { QStringLiteral("--file"), file, command };
    if (command == QLatin1String("add"))
        arguments << QStringLiteral("https://qt.io/");
    else if (command == QLatin1String("import"))
        arguments << QStringLiteral("opera")
                  << VelTest::testDataDir() + QLatin1String("/hotlist.adr");
    else
        arguments << QStringLiteral("https://example.com/shared");

    Result result;
    if (cause == QLatin1String("full")) {
        // Inherited by the tool: the lock and the backup fit, the new text
        // does not.
        VelTest::FileSizeLimit limit(rlim_t(before.size()) + 16);
        // The largest file allowed is the old one plus 16 bytes. A copy of the old text fits, but
        // a text with one more bookmark or with the data of a visit does not. If the limit were
        // not in force the save would succeed, and the checks below would fail for a misleading
        // reason. The enclosing block ends the object's life right after the run.
        QVERIFY(limit.isActive());
        result = run(arguments);
    } else {
        result = run(arguments);
    }
    QCOMPARE(result.exitCode, 1);
    // No success report may be printed before the save is known to have worked.
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1: cannot save: ").arg(file)),
             qPrintable(result.err));
    // The file system's reason, not the text the library writes for a
    // message box.
    QVERIFY2(!result.err.contains(QLatin1String("will only be shown once")),
             qPrintable(result.err));
    // The name has 246 + 4 = 250 characters, and with ".lock" exactly 255, the usual limit. The
    // lock can therefore be taken, and the save is the first step that meets a name too long.
    if (cause == QLatin1String("longname"))
        QVERIFY2(result.err.contains(QLatin1String("cannot save: File name too long")),
                 qPrintable(result.err));
    if (cause == QLatin1String("full"))
        QVERIFY2(result.err.contains(QLatin1String("cannot save: File too large")),
                 qPrintable(result.err));
    // The new text must not be written over the old file in place, as a failure half way would
    // then leave a damaged collection.
    QCOMPARE(VelTest::readFile(file), before);
    if (cause == QLatin1String("readonly"))
        QFile::setPermissions(m_dir->filePath(QStringLiteral("readonly")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
}

// Commands on the collection fixture: what each prints, and the collection after it.

void TestVelBookmarksTool::commands_data()
{
    QTest::addColumn<QList<QStringList>>("prepare");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("after");

    // Single lines of the listing without indent, each with its newline. "find" prints its hits
    // like this, and so does "list" for the content of a folder. A row that needs one of them
    // inside a full listing puts the two spaces in front, and a row that goes on after the line
    // trims the newline.
    const QString work = QStringLiteral("/0 folder \"Work\"\n");
    const QString shared
        = QStringLiteral("/0/0 bookmark \"Shared in work\" https://example.com/shared\n");
    const QString twoLines
        = QStringLiteral("/0/1 bookmark \"Two lines\" https://example.com/a%20b\n");
    const QString top
        = QStringLiteral("/3 bookmark \"Shared at top\" https://example.com/shared\n");
    const QString other = QStringLiteral("/4 bookmark \"Other\" https://example.com/other\n");
    const QList<QStringList> none;

    // The text is looked for without regard to case, and the hits come in the order of the
    // collection, not sorted by title.
    QTest::newRow("find, ignoring case")
        << none << QStringList { QStringLiteral("find"), QStringLiteral("SHARED") } << shared + top
        << collectionListing;
    // "work" is the title of the folder and also part of "Shared in work". A folder that matches
    // does not bring its other content with it.
    QTest::newRow("find a folder and a bookmark by title")
        << none << QStringList { QStringLiteral("find"), QStringLiteral("work") } << work + shared
        << collectionListing;
    // This text appears in no title, only in the encoded URL.
    QTest::newRow("find by the URL text")
        << none << QStringList { QStringLiteral("find"), QStringLiteral("a%20b") } << twoLines
        << collectionListing;
    // The expression ignores case too: "^two" finds "Two lines" and "OTHER$" finds "Other".
    QTest::newRow("find --regex") << none
                                  << QStringList { QStringLiteral("find"),
                                                   QStringLiteral("--regex"),
                                                   QStringLiteral("^two|OTHER$") }
                                  << twoLines + other << collectionListing;
    // Finding nothing is no error: the status stays 0 and nothing is printed.
    QTest::newRow("find nothing") << none
                                  << QStringList { QStringLiteral("find"), QStringLiteral("zebra") }
                                  << QString() << collectionListing;
    // The content of the folder is listed, not the folder itself, and without indent at its first
    // level. A bookmark, in the next row, is listed itself.
    QTest::newRow("list a folder")
        << none << QStringList { QStringLiteral("list"), QStringLiteral("/0") } << shared + twoLines
        << collectionListing;
    QTest::newRow("list a bookmark")
        << none << QStringList { QStringLiteral("list"), QStringLiteral("/3") } << top
        << collectionListing;
    QTest::newRow("list an empty folder")
        << none << QStringList { QStringLiteral("list"), QStringLiteral("/2/") } << QString()
        << collectionListing;

    // The report names the node by the address it had before it was removed. Only the inside of /0
    // changes, so /3 and /4 stay valid.
    QTest::newRow("remove a bookmark")
        << none << QStringList { QStringLiteral("remove"), QStringLiteral("/0/1") }
        << QStringLiteral("Removed ") + twoLines
        << QStringLiteral("/0 folder \"Work\"\n"
                          "  /0/0 bookmark \"Shared in work\" https://example.com/shared\n"
                          "/1 separator\n"
                          "/2 folder \"Empty\"\n")
            + top + other;
    // All addresses mean the collection as it was before the command, so /3 is still "Shared at
    // top" although /0 goes first. The node /0/0 goes with its folder and is part of the "2
    // nodes", and the second /3 is the same node again; neither gets a line of its own.
    QTest::newRow("remove a folder with a node inside it, and more")
        << none
        << QStringList { QStringLiteral("remove"), QStringLiteral("/0"), QStringLiteral("/0/0"),
                         QStringLiteral("/3"), QStringLiteral("/3") }
        << QStringLiteral("Removed /0 folder \"Work\" with 2 nodes\nRemoved ") + top
        << QStringLiteral("/0 separator\n"
                          "/1 folder \"Empty\"\n"
                          "/2 bookmark \"Other\" https://example.com/other\n");

    // The two nodes already in /0 move up by one. The node taken away was the last at the top
    // level, so no other address changes.
    QTest::newRow("move to the front of a folder")
        << none
        << QStringList { QStringLiteral("move"), QStringLiteral("/4"),   QStringLiteral("--into"),
                         QStringLiteral("/0"),   QStringLiteral("--at"), QStringLiteral("0") }
        << QStringLiteral("Moved \"Other\" to /0/0\n")
        << QStringLiteral("/0 folder \"Work\"\n"
                          "  /0/0 bookmark \"Other\" https://example.com/other\n"
                          "  /0/1 bookmark \"Shared in work\" https://example.com/shared\n"
                          "  /0/2 bookmark \"Two lines\" https://example.com/a%20b\n"
                          "/1 separator\n"
                          "/2 folder \"Empty\"\n"
                          "/3 bookmark \"Shared at top\" https://example.com/shared\n");
    // Without --at the node goes to the end. The top level keeps its five nodes, as only the
    // inside of /0 loses one, and the new position is /5.
    QTest::newRow("move out to the end of the top level")
        << none
        << QStringList { QStringLiteral("move"), QStringLiteral("/0/0"), QStringLiteral("--into"),
                         QStringLiteral("/") }
        << QStringLiteral("Moved \"Shared in work\" to /5\n")
        << QStringLiteral("/0 folder \"Work\"\n"
                          "  /0/0 bookmark \"Two lines\" https://example.com/a%20b\n"
                          "/1 separator\n"
                          "/2 folder \"Empty\"\n")
            + top + other
            + QStringLiteral("/5 bookmark \"Shared in work\" https://example.com/shared\n");
    // The address printed is the one after the move: the folder /2 is /1 then.
    QTest::newRow("move a separator, the address after it")
        << none
        << QStringList { QStringLiteral("move"), QStringLiteral("/1"), QStringLiteral("--into"),
                         QStringLiteral("/2") }
        << QStringLiteral("Moved separator to /1/0\n")
        << QStringLiteral("/0 folder \"Work\"\n") + QStringLiteral("  ") + shared
            + QStringLiteral("  ") + twoLines
            + QStringLiteral("/1 folder \"Empty\"\n"
                             "  /1/0 separator\n"
                             "/2 bookmark \"Shared at top\" https://example.com/shared\n"
                             "/3 bookmark \"Other\" https://example.com/other\n");
    // The position counts without the node that is moved: of five nodes four remain, at 0 to 3,
    // and 4 is the place behind them. The folder takes its two bookmarks along, and their
    // addresses follow it.
    QTest::newRow("move within its folder, to the end")
        << none
        << QStringList { QStringLiteral("move"), QStringLiteral("/0"),   QStringLiteral("--into"),
                         QStringLiteral("/"),    QStringLiteral("--at"), QStringLiteral("4") }
        << QStringLiteral("Moved \"Work\" to /4\n")
        << QStringLiteral("/0 separator\n"
                          "/1 folder \"Empty\"\n"
                          "/2 bookmark \"Shared at top\" https://example.com/shared\n"
                          "/3 bookmark \"Other\" https://example.com/other\n"
                          "/4 folder \"Work\"\n"
                          "  /4/0 bookmark \"Shared in work\" https://example.com/shared\n"
                          "  /4/1 bookmark \"Two lines\" https://example.com/a%20b\n");

    // The same listing with one title changed, which also shows that nothing else moves.
    QString renamed = collectionListing;
    renamed.replace(QStringLiteral("\"Empty\""), QStringLiteral("\"Still empty\""));
    QTest::newRow("rename a folder")
        << none
        << QStringList { QStringLiteral("rename"), QStringLiteral("/2"),
                         QStringLiteral("Still empty") }
        << QStringLiteral("Renamed /2 to \"Still empty\"\n") << renamed;
    // The space in the argument is stored as %20, and the report shows the stored form.
    QString newUrl = collectionListing;
    newUrl.replace(QStringLiteral("example.com/other"), QStringLiteral("example.com/new%20path"));
    QTest::newRow("set-url, stored as add stores it")
        << none
        << QStringList { QStringLiteral("set-url"), QStringLiteral("/4"),
                         QStringLiteral("https://example.com/new path") }
        << QStringLiteral("Set the URL of /4 \"Other\" to https://example.com/new%20path\n")
        << newUrl;
    // Folder /0 is put together from its lines with the new one behind them; from /1 on the
    // fixture's listing is taken over as it is.
    QTest::newRow("mkdir in a folder")
        << none
        << QStringList { QStringLiteral("mkdir"), QStringLiteral("New"), QStringLiteral("--into"),
                         QStringLiteral("/0") }
        << QStringLiteral("Created folder /0/2 \"New\"\n")
        << QStringLiteral("/0 folder \"Work\"\n  ") + shared + QStringLiteral("  ") + twoLines
            + QStringLiteral("  /0/2 folder \"New\"\n")
            + collectionListing.mid(collectionListing.indexOf(QLatin1String("/1 separator")));
    QTest::newRow("mkdir at the top level")
        << none << QStringList { QStringLiteral("mkdir"), QStringLiteral("Top") }
        << QStringLiteral("Created folder /5 \"Top\"\n")
        << collectionListing + QStringLiteral("/5 folder \"Top\"\n");

    // The same lines as the real run gives, but with "Would remove", and the collection stays as
    // it was.
    QTest::newRow("dedupe --dry-run")
        << none << QStringList { QStringLiteral("dedupe"), QStringLiteral("--dry-run") }
        << QStringLiteral("Would remove ") + top.trimmed()
            + QStringLiteral(" (duplicate of /0/0)\nWould remove 1 duplicate bookmark of 1 URL\n")
        << collectionListing;
    // /0/0 comes first in the collection and is kept, /3 has the same URL and goes. "Other" moves
    // up to /3. The titles differ, so only the URL decides.
    QTest::newRow("dedupe") << none << QStringList { QStringLiteral("dedupe") }
                            << QStringLiteral("Removed ") + top.trimmed()
            + QStringLiteral(" (duplicate of /0/0)\nRemoved 1 duplicate bookmark of 1 URL\n")
                            << collectionListing.left(
                                   collectionListing.indexOf(QLatin1String("/3 bookmark")))
            + QStringLiteral("/3 bookmark \"Other\" https://example.com/other\n");
    // The first of a URL stays; the address it is named by is the one after
    // the duplicates before it went.
    QTest::newRow("dedupe, kept addresses after the change")
        << QList<QStringList> { { QStringLiteral("add"), QStringLiteral("https://example.com/x") },
                                { QStringLiteral("add"), QStringLiteral("https://example.com/x"),
                                  QStringLiteral("Again") } }
        << QStringList { QStringLiteral("dedupe") }
        << QStringLiteral("Removed ") + top.trimmed()
            + QStringLiteral(" (duplicate of /0/0)\n"
                             "Removed /6 bookmark \"Again\" https://example.com/x (duplicate of "
                             "/4)\n"
                             "Removed 2 duplicate bookmarks of 2 URLs\n")
        << collectionListing.left(collectionListing.indexOf(QLatin1String("/3 bookmark")))
            + QStringLiteral("/3 bookmark \"Other\" https://example.com/other\n"
                             "/4 bookmark \"https://example.com/x\" https://example.com/x\n");
    // With /3 gone, no URL is left that occurs twice. The command then says so and does not save.
    QTest::newRow("nothing to dedupe")
        << QList<QStringList> { { QStringLiteral("remove"), QStringLiteral("/3") } }
        << QStringList { QStringLiteral("dedupe") } << QStringLiteral("No duplicate bookmarks\n")
        << collectionListing.left(collectionListing.indexOf(QLatin1String("/3 bookmark")))
            + QStringLiteral("/3 bookmark \"Other\" https://example.com/other\n");

    // A file the collection already holds: its bookmarks are skipped, and so
    // are the folders and separators that would arrive without them (the
    // file is not even rewritten).
    QTest::newRow("import --dedupe of what is held changes nothing")
        << none
        << QStringList { QStringLiteral("import"), QStringLiteral("--dedupe"),
                         QStringLiteral("@data@/collection.xbel"), QStringLiteral("--into"),
                         QStringLiteral("/2") }
        << QStringLiteral("Imported 0 nodes (0 bookmarks, 0 folders, 0 separators) from "
                          "@data@/collection.xbel as xbel; skipped 4 bookmarks already in the "
                          "collection, and 2 folders and 1 separator without a new bookmark\n")
        << collectionListing;
    // The first import names its format, the second lets the tool find it, and both read the same
    // URLs. The listing still has the nodes of the first import, /5 to /7, and none twice.
    QTest::newRow("import --dedupe again changes nothing")
        << QList<QStringList> { { QStringLiteral("import"), QStringLiteral("netscape"),
                                  QStringLiteral("@data@/bookmarks.html") } }
        << QStringList { QStringLiteral("import"), QStringLiteral("--dedupe"),
                         QStringLiteral("@data@/bookmarks.html") }
        << QStringLiteral("Imported 0 nodes (0 bookmarks, 0 folders, 0 separators) from "
                          "@data@/bookmarks.html as mozilla; skipped 2 bookmarks already in the "
                          "collection, and 1 folder and 1 separator without a new bookmark\n")
        << collectionListing
            + QStringLiteral("/5 folder \"News & weather\"\n"
                             "  /5/0 bookmark \"Nachrichten \u2013 heute\" https://news.example/\n"
                             "/6 separator\n"
                             "/7 bookmark \"Top\" https://top.example/\n");
    // Partly new: the new bookmark arrives with the separator beside it; the
    // folders that hold only known URLs (or nothing) stay out.
    QTest::newRow("import --dedupe keeps what is new")
        << QList<QStringList> { { QStringLiteral("remove"), QStringLiteral("/4") } }
        << QStringList { QStringLiteral("import"), QStringLiteral("xbel"),
                         QStringLiteral("@data@/collection.xbel"), QStringLiteral("--dedupe") }
        << QStringLiteral("Imported 2 nodes (1 bookmark, 0 folders, 1 separator) from "
                          "@data@/collection.xbel; skipped 3 bookmarks already in the "
                          "collection, and 2 folders without a new bookmark\n")
        << collectionListing.left(collectionListing.indexOf(QLatin1String("/4 bookmark")))
            + QStringLiteral("/4 separator\n"
                             "/5 bookmark \"Other\" https://example.com/other\n");
    // A new bookmark in a folder brings the folder, and nothing of the
    // folder that has nothing new.
    QTest::newRow("import --dedupe, a new bookmark in its folder")
        << QList<QStringList> { { QStringLiteral("remove"), QStringLiteral("/0/1") } }
        << QStringList { QStringLiteral("import"), QStringLiteral("--dedupe"),
                         QStringLiteral("@data@/collection.xbel"), QStringLiteral("--into"),
                         QStringLiteral("/2") }
        << QStringLiteral("Imported 3 nodes (1 bookmark, 1 folder, 1 separator) from "
                          "@data@/collection.xbel as xbel; skipped 3 bookmarks already in the "
                          "collection, and 1 folder without a new bookmark\n")
        << QStringLiteral("/0 folder \"Work\"\n  ") + shared
            + QStringLiteral("/1 separator\n"
                             "/2 folder \"Empty\"\n"
                             "  /2/0 folder \"Work\"\n"
                             "    /2/0/0 bookmark \"Two lines\" https://example.com/a%20b\n"
                             "  /2/1 separator\n")
            + top + other;
    // No report is printed, but the bookmark is added all the same.
    QTest::newRow("--quiet reports nothing")
        << none
        << QStringList { QStringLiteral("--quiet"), QStringLiteral("add"),
                         QStringLiteral("https://qt.io/"), QStringLiteral("Qt") }
        << QString() << collectionListing + QStringLiteral("/5 bookmark \"Qt\" https://qt.io/\n");
}

// Runs one row of commands_data() and checks the output, the collection and the files beside it.
void TestVelBookmarksTool::commands()
{
    QFETCH(QList<QStringList>, prepare);
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QString, after);

    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    // Copies of the steps, as the placeholder is replaced in them. Each step must succeed, or the
    // row would test another state than it describes.
    for (QStringList step : prepare) {
        for (QString &argument : step)
            argument.replace(QLatin1String("@data@"), VelTest::testDataDir());
        const Result prepared = run(QStringList { QStringLiteral("--file"), file } + step);
        QVERIFY2(prepared.exitCode == 0, qPrintable(prepared.err));
    }
    // Read after the preparation, so that the comparisons below concern the command under test
    // alone.
    const QByteArray before = VelTest::readFile(file);
    const QString listedBefore = listing(file);
    for (QString &argument : arguments)
        argument.replace(QLatin1String("@data@"), VelTest::testDataDir());
    output.replace(QLatin1String("@data@"), VelTest::testDataDir());

    const Result result = run(QStringList { QStringLiteral("--file"), file } + arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The whole output is compared, not a part, so an additional line is a failure too.
    QCOMPARE(result.out, output);
    QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
    QCOMPARE(listing(file), after);
    // A command that changes nothing leaves the file as it was; one that
    // changes saves once, keeping the old file.
    if (after == listedBefore)
        QCOMPARE(VelTest::readFile(file), before);
    else
        QCOMPARE(VelTest::readFile(file + QLatin1String(".bak")), before);
    // The lock must be gone after every command, whether it saved or not.
    QVERIFY(!QFileInfo::exists(file + QLatin1String(".lock")));
}

// Commands that are correct in form but cannot be carried out on the fixture.
void TestVelBookmarksTool::commandErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString url = QStringLiteral("https://example.com/new");
    // Takes the row as function arguments, so that the lists can be written in braces; the <<
    // operator of a test row would need each type spelled out.
    const auto row = [](const char *name, const QStringList &arguments, const QString &message) {
        QTest::newRow(name) << arguments << message;
    };
    row("list beyond the end", { QStringLiteral("list"), QStringLiteral("/9") },
        QStringLiteral("no node at address /9"));
    row("remove beyond the end", { QStringLiteral("remove"), QStringLiteral("/9") },
        QStringLiteral("no node at address /9"));
    // The first address exists and the second does not. The folder /0 must still be there
    // afterwards, so all addresses are looked up before anything is removed.
    row("remove: all addresses or nothing",
        { QStringLiteral("remove"), QStringLiteral("/0"), QStringLiteral("/3/1") },
        QStringLiteral("no node at address /3/1"));
    row("remove the top level", { QStringLiteral("remove"), QStringLiteral("/") },
        QStringLiteral("cannot remove the top level"));
    row("move into a bookmark",
        { QStringLiteral("move"), QStringLiteral("/3"), QStringLiteral("--into"),
          QStringLiteral("/4") },
        QStringLiteral("/4 is a bookmark, not a folder"));
    row("move into a separator",
        { QStringLiteral("move"), QStringLiteral("/3"), QStringLiteral("--into"),
          QStringLiteral("/1") },
        QStringLiteral("/1 is a separator, not a folder"));
    // The folder would become its own ancestor and be cut off from the tree.
    row("move a folder into itself",
        { QStringLiteral("move"), QStringLiteral("/0"), QStringLiteral("--into"),
          QStringLiteral("/0") },
        QStringLiteral("cannot move the folder /0 into itself"));
    // Folder /0 holds two nodes, so 0, 1 and 2 are possible, with 2 as the end. 3 is the first
    // position that would leave a gap.
    row("move beyond the end of the folder",
        { QStringLiteral("move"), QStringLiteral("/3"), QStringLiteral("--into"),
          QStringLiteral("/0"), QStringLiteral("--at"), QStringLiteral("3") },
        QStringLiteral("--at 3 is beyond the end of the folder (it holds 2 nodes)"));
    row("move the top level",
        { QStringLiteral("move"), QStringLiteral("/"), QStringLiteral("--into"),
          QStringLiteral("/0") },
        QStringLiteral("cannot move the top level"));
    row("move a missing node",
        { QStringLiteral("move"), QStringLiteral("/7"), QStringLiteral("--into"),
          QStringLiteral("/0") },
        QStringLiteral("no node at address /7"));
    row("rename a separator",
        { QStringLiteral("rename"), QStringLiteral("/1"), QStringLiteral("x") },
        QStringLiteral("/1 is a separator, which has no title"));
    // /2 is a folder but an empty one, so it has no node 0.
    row("rename a missing node",
        { QStringLiteral("rename"), QStringLiteral("/2/0"), QStringLiteral("x") },
        QStringLiteral("no node at address /2/0"));
    row("set-url of a folder", { QStringLiteral("set-url"), QStringLiteral("/0"), url },
        QStringLiteral("/0 is a folder, not a bookmark"));
    row("set-url of a separator", { QStringLiteral("set-url"), QStringLiteral("/1"), url },
        QStringLiteral("/1 is a separator, not a bookmark"));
    row("mkdir in a bookmark",
        { QStringLiteral("mkdir"), QStringLiteral("x"), QStringLiteral("--into"),
          QStringLiteral("/3") },
        QStringLiteral("/3 is a bookmark, not a folder"));
}

// The counterpart of commands() for failures: status 1, nothing on standard output, the reason
// with the path of the collection, and no trace on disk, neither a backup nor a lock.
void TestVelBookmarksTool::commandErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);
    const Result result = run(QStringList { QStringLiteral("--file"), file } + arguments);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1: %2").arg(file, message)),
             qPrintable(result.err));
    QCOMPARE(VelTest::readFile(file), before);
    QVERIFY(!QFileInfo::exists(file + QLatin1String(".bak")));
    QVERIFY(!QFileInfo::exists(file + QLatin1String(".lock")));
}

// Checks the JSON form of "list" and "find": one flat array in the order of the listing, where
// nesting shows only in the address and the depth.
void TestVelBookmarksTool::jsonOutput()
{
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    // Recorded first so that /4 has dates while the other nodes have none, and both cases can be
    // checked.
    QCOMPARE(run({ QStringLiteral("--file"), file, QStringLiteral("visit"),
                   QStringLiteral("https://example.com/other") })
                 .exitCode,
             0);

    Result result
        = run({ QStringLiteral("--file"), file, QStringLiteral("list"), QStringLiteral("--json") });
    QCOMPARE(result.exitCode, 0);
    QJsonParseError error;
    QJsonDocument json = QJsonDocument::fromJson(result.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(json.isArray());
    const QJsonArray nodes = json.array();
    QStringList addresses;
    for (const QJsonValue &node : nodes)
        addresses << node.toObject().value(QStringLiteral("address")).toString();
    QCOMPARE(addresses,
             QStringList({ QStringLiteral("/0"), QStringLiteral("/0/0"), QStringLiteral("/0/1"),
                           QStringLiteral("/1"), QStringLiteral("/2"), QStringLiteral("/3"),
                           QStringLiteral("/4") }));

    const QJsonObject folder = nodes.at(0).toObject();
    QCOMPARE(folder.value(QStringLiteral("kind")).toString(), QStringLiteral("folder"));
    QCOMPARE(folder.value(QStringLiteral("title")).toString(), QStringLiteral("Work"));
    // isNull() is true for an explicit null only; for a key that is missing the value would be
    // undefined. This checks that the key is there even where it has no meaning.
    QVERIFY(folder.value(QStringLiteral("url")).isNull());
    // -1 is the value for a missing or non-numeric depth, which plain toInt() would report as 0
    // and so hide at the top level.
    QCOMPARE(folder.value(QStringLiteral("depth")).toInt(-1), 0);
    const QJsonObject inner = nodes.at(2).toObject();
    QCOMPARE(inner.value(QStringLiteral("kind")).toString(), QStringLiteral("bookmark"));
    QCOMPARE(inner.value(QStringLiteral("title")).toString(), QStringLiteral("Two lines"));
    QCOMPARE(inner.value(QStringLiteral("url")).toString(),
             QStringLiteral("https://example.com/a%20b"));
    QCOMPARE(inner.value(QStringLiteral("depth")).toInt(-1), 1);
    QVERIFY(inner.value(QStringLiteral("visited")).isNull());
    const QJsonObject separator = nodes.at(3).toObject();
    QCOMPARE(separator.value(QStringLiteral("kind")).toString(), QStringLiteral("separator"));
    QVERIFY(separator.value(QStringLiteral("title")).isNull());
    const QJsonObject visited = nodes.at(6).toObject();
    const QDateTime when
        = QDateTime::fromString(visited.value(QStringLiteral("visited")).toString(), Qt::ISODate);
    QVERIFY(when.isValid());
    // Within ten minutes of now in either direction. That leaves room for a slow machine, but a
    // wrong time zone, off by half an hour or more, would show.
    QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTimeUtc())) < 600);
    // The bookmark had no date before, so its first visit sets both to the same moment.
    QCOMPARE(visited.value(QStringLiteral("added")).toString(),
             visited.value(QStringLiteral("visited")).toString());
    // All nodes carry all keys, whatever their kind, so a reader of the output need not ask first
    // whether one is present.
    for (const QJsonValue &node : nodes) {
        for (const char *key :
             { "address", "kind", "title", "url", "description", "added", "visited", "depth" })
            QVERIFY2(node.toObject().contains(QLatin1String(key)), key);
    }

    result = run({ QStringLiteral("--file"), file, QStringLiteral("find"), QStringLiteral("--json"),
                   QStringLiteral("shared") });
    QCOMPARE(result.exitCode, 0);
    json = QJsonDocument::fromJson(result.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    // The same two hits as in the text form, /0/0 and then /3.
    QCOMPARE(json.array().size(), 2);
    QCOMPARE(json.array().at(1).toObject().value(QStringLiteral("address")).toString(),
             QStringLiteral("/3"));

    result = run({ QStringLiteral("--file"), file, QStringLiteral("find"), QStringLiteral("--json"),
                   QStringLiteral("zebra") });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(result.out.toUtf8()).array().size(), 0);
    // array() gives an empty array for text that is no JSON as well, so the size of 0 alone would
    // not prove that "[]" was printed.
    QVERIFY(QJsonDocument::fromJson(result.out.toUtf8()).isArray());
}

// One node is one line, whatever its title holds; the JSON form gives the
// title back exactly.
void TestVelBookmarksTool::escapedListing()
{
    // Written as another program may write it: references to characters a
    // title or URL may hold in XML but a line of the listing may not (a
    // title reads line ends as spaces).
    const QString file = collection();
    // Written by hand and not added with the tool, because the characters have to arrive as
    // references in the XML.
    QVERIFY(
        VelTest::writeFile(file,
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel>\n"
                           " <bookmark href=\"https://example.com/a&#9;b&#10;c\"><title>Say \"hi\" "
                           "\\ now&#10;and&#9;tab"
                           "&#13;&#x85; \xc3\xa4</title></bookmark>\n</xbel>\n"));
    // The title as the model gives it: the line feed has become a space, while the tab, the
    // carriage return and U+0085 (the bytes \xc2\x85) are kept.
    const QString title = QString::fromUtf8("Say \"hi\" \\ now and\ttab\r\xc2\x85 \xc3\xa4");
    QCOMPARE(
        listing(file),
        QString::fromUtf8("/0 bookmark \"Say \\\"hi\\\" \\\\ now and\\ttab\\r\\u0085 \xc3\xa4\" "
                          "https://example.com/a\\tb\\nc\n"));

    const Result result = run({ QStringLiteral("--file"), file, QStringLiteral("list"),
                                QStringLiteral("/0"), QStringLiteral("--json") });
    QCOMPARE(result.exitCode, 0);
    // Listing a single bookmark still gives an array, with this one node at depth 0.
    const QJsonObject node = QJsonDocument::fromJson(result.out.toUtf8()).array().at(0).toObject();
    QCOMPARE(node.value(QStringLiteral("title")).toString(), title);
    QCOMPARE(node.value(QStringLiteral("url")).toString(),
             QStringLiteral("https://example.com/a\tb\nc"));
    QCOMPARE(node.value(QStringLiteral("depth")).toInt(-1), 0);
}

// --quiet silences the report of a successful change, here an import, but not a listing and not an
// error.
void TestVelBookmarksTool::quiet()
{
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    // Reports go; what was asked for (a listing) stays.
    Result result
        = run({ QStringLiteral("-q"), QStringLiteral("--file"), file, QStringLiteral("import"),
                VelTest::testDataDir() + QLatin1String("/hotlist.adr") });
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.isEmpty());
    QVERIFY(result.err.isEmpty());
    // The import put the folder of the hotlist behind the fixture's last node, at /5, and the
    // bookmark in it is /5/0.
    result = run({ QStringLiteral("--quiet"), QStringLiteral("--file"), file,
                   QStringLiteral("list"), QStringLiteral("/5") });
    QCOMPARE(result.out,
             QString::fromUtf8("/5/0 bookmark \"Z\xc3\xbcrich\" https://www.zuerich.com/\n"));
    // Errors are never quiet.
    result = run({ QStringLiteral("-q"), QStringLiteral("--file"), file, QStringLiteral("remove"),
                   QStringLiteral("/9") });
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.err.contains(QLatin1String("no node at address /9")));
}

// The library's log in the tool's own words: a warning of the Opera reader.
void TestVelBookmarksTool::libraryWarnings()
{
    // A hotlist with one normal entry and one whose name is a line of 2 MiB, longer than the
    // reader accepts. The import succeeds nevertheless and only warns.
    const QString source = m_dir->filePath(QStringLiteral("long.adr"));
    QVERIFY(VelTest::writeFile(source,
                               "Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n"
                               "#URL\n\tNAME=Kept\n\tURL=https://kept.example/\n\n#URL\n\tNAME="
                                   + QByteArray(2 * 1024 * 1024, 'x') + "\n\n"));
    const QString file = collection();
    Result result = run({ QStringLiteral("--file"), file, QStringLiteral("import"),
                          QStringLiteral("opera"), source });
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.startsWith(QLatin1String("velbookmarks: warning: Opera hotlist contains "
                                                 "a line longer than")),
             qPrintable(result.err));
    // The name of the logging category belongs to the library and must not appear in the tool's
    // messages.
    QVERIFY(!result.err.contains(QLatin1String("vel.bookmarks")));
    // One long line gives one warning, and nothing else is written beside it.
    QCOMPARE(lines(result.err).size(), 1);

    // The same import again into the same collection; with --quiet the warning goes too, while the
    // status stays 0.
    result = run({ QStringLiteral("--quiet"), QStringLiteral("--file"), file,
                   QStringLiteral("import"), QStringLiteral("opera"), source });
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.isEmpty(), qPrintable(result.err));

    // Debug messages only when asked for, in the same form.
    result = run({ QStringLiteral("--verbose"), QStringLiteral("--file"), file,
                   QStringLiteral("import"), source });
    QCOMPARE(result.exitCode, 0);
    // The debug messages follow the course of an import: finding the format, taking the lock,
    // saving. No format key is given here, as the first message appears only when the tool has to
    // look at the content. The warning is still printed among them.
    QVERIFY2(result.err.contains(
                 QStringLiteral("velbookmarks: debug: the content of %1 says opera\n").arg(source)),
             qPrintable(result.err));
    QVERIFY2(result.err.contains(
                 QStringLiteral("velbookmarks: debug: holding the lock %1.lock\n").arg(file)),
             qPrintable(result.err));
    QVERIFY(result.err.contains(QStringLiteral("velbookmarks: debug: saved %1\n").arg(file)));
    QVERIFY(result.err.contains(QLatin1String("velbookmarks: warning: Opera hotlist contains")));
}

// Format by content

void TestVelBookmarksTool::autoDetection_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("format");
    const QString data = VelTest::testDataDir() + QLatin1Char('/');
    QTest::newRow("auto, html") << QStringList { QStringLiteral("auto"),
                                                 data + QLatin1String("bookmarks.html") }
                                << QStringLiteral("mozilla");
    QTest::newRow("no key, html") << QStringList { data + QLatin1String("bookmarks.html") }
                                  << QStringLiteral("mozilla");
    QTest::newRow("no key, opera")
        << QStringList { data + QLatin1String("hotlist.adr") } << QStringLiteral("opera");
    QTest::newRow("no key, xbel") << QStringList { data + QLatin1String("roundtrip.xbel") }
                                  << QStringLiteral("xbel");
    // The two HTML keys differ in the encoding. Bytes that are not valid UTF-8 rule out "mozilla"
    // and leave "netscape".
    QTest::newRow("no key, latin-1 html")
        << QStringList { QStringLiteral("latin1.html") } << QStringLiteral("netscape");
    QTest::newRow("no key, ie folder")
        << QStringList { QStringLiteral("favourites") } << QStringLiteral("ie");
}

void TestVelBookmarksTool::autoDetection()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, format);

    // Also creates the folder "favourites". Both sources are made for every row, though most rows
    // read a file of the test data.
    writeShortcut(m_dir->filePath(QStringLiteral("favourites/a.url")), "https://a.example/");
    // No charset said, and bytes that are not UTF-8.
    QVERIFY(VelTest::writeFile(
        m_dir->filePath(QStringLiteral("latin1.html")),
        "<DL><p>\n<DT><A HREF=\"https://z.example/\">Z\xfcrich</A>\n</DL><p>\n"));
    // Relative in some rows and absolute in others; the report repeats it as it was given.
    const QString source = arguments.constLast();
    const QString file = collection();
    const Result result
        = run(QStringList { QStringLiteral("--file"), file, QStringLiteral("import") } + arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.endsWith(QStringLiteral(" from %1 as %2\n").arg(source, format)),
             qPrintable(result.out));
    // Finding the right format is not enough; nodes have to arrive as well.
    QVERIFY(!listing(file).isEmpty());
}

// Makes one row for each entry of the corpus, so a new sample is tested without a change here.
void TestVelBookmarksTool::corpusAutoDetection_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("formats");

    const QDir corpus(QStringLiteral(VEL_CORPUS_DIR));
    // Skipping in a data function skips the whole test, so no row is run without the corpus.
    if (!corpus.exists())
        QSKIP("no corpus (VELBOOKMARKS_CORPUS_DIR)");
    // The folder of the corpus tells which formats are right for what it holds. HTML files may
    // come out as either of two keys, depending on their encoding.
    const QList<QPair<QString, QStringList>> folders {
        { QStringLiteral("netscape"), { QStringLiteral("netscape"), QStringLiteral("mozilla") } },
        { QStringLiteral("opera"), { QStringLiteral("opera") } },
        { QStringLiteral("xbel"), { QStringLiteral("xbel") } },
        { QStringLiteral("ie"), { QStringLiteral("ie") } },
    };
    for (const auto &folder : folders) {
        const QDir dir(corpus.filePath(folder.first));
        // Folders are listed too, since a sample of favourites is a folder. Sorting by name gives
        // the rows a fixed order.
        const QStringList entries
            = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &entry : entries) {
            QStringList formats = folder.second;
            // A Pocket export is an HTML list, not the Netscape layout: no
            // <DL> and no Netscape DOCTYPE.
            if (entry == QLatin1String("dandavison-ril_export.html"))
                formats = QStringList();
            QTest::addRow("%s/%s", qPrintable(folder.first), qPrintable(entry))
                << dir.filePath(entry) << formats;
        }
    }
}

void TestVelBookmarksTool::corpusAutoDetection()
{
    QFETCH(QString, source);
    QFETCH(QStringList, formats);

    const QString file = collection();
    const Result result = run({ QStringLiteral("--file"), file, QStringLiteral("import"), source });
    // An empty list marks a file that belongs to no known format. It has to be refused, and the
    // collection, which did not exist before, must not be created.
    if (formats.isEmpty()) {
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QLatin1String("cannot tell its format")),
                 qPrintable(result.err));
        QVERIFY(!QFileInfo::exists(file));
        return;
    }
    // Not well-formed (an undeclared entity): detected as XBEL, and then
    // refused with the reason, as an explicit "xbel" is.
    if (source.endsWith(QLatin1String("arora-all.xbel"))) {
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QLatin1String("not a bookmark file: not well-formed")),
                 qPrintable(result.err));
        return;
    }
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The format is the last word of the report, behind " as ". Taking it from the end works
    // whatever the path contains, and trimmed() removes the newline.
    const QString format = result.out.section(QLatin1Char(' '), -1).trimmed();
    QVERIFY2(formats.contains(format), qPrintable(result.out));
    QVERIFY(result.out.startsWith(QLatin1String("Imported ")));
}

// Two outcomes that look alike. A file that gives no bookmarks and shows no sign of the format is
// an error with status 1, as the user probably named the wrong file or format. A file that is
// recognised but empty is imported with 0 nodes and status 0.
void TestVelBookmarksTool::importFindsNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // As 37 is odd, the formula runs through all 256 byte values before it repeats; the 4096 bytes
    // are 16 such rounds, starting with 11, 48, 85. The content is the same in every run, so a
    // failure can be repeated.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 37 + 11) % 256);
    QTest::newRow("binary file as opera")
        << QStringLiteral("opera") << binary << 1
        << QStringLiteral("no bookmarks found in @src@: is it an Opera hotlist file?");
    QTest::newRow("notes as mozilla")
        << QStringLiteral("mozilla") << QByteArray("just some notes\n") << 1
        << QStringLiteral("no bookmarks found in @src@: is it a Mozilla (UTF-8 Netscape) "
                          "bookmark file?");
    QTest::newRow("opera hotlist as netscape")
        << QStringLiteral("netscape")
        << QByteArray("Opera Hotlist version 2.0\n\n#URL\n\tNAME=A\n\tURL=https://a.example/\n")
        << 1 << QStringLiteral("no bookmarks found in @src@: is it a Netscape bookmark file?");
    QTest::newRow("binary file, format by content")
        << QStringLiteral("auto") << binary << 1 << QStringLiteral("@src@: cannot tell its format");
    QTest::newRow("empty file, format by content")
        << QStringLiteral("auto") << QByteArray() << 1
        << QStringLiteral("@src@: cannot tell its format");
    QTest::newRow("empty hotlist")
        << QStringLiteral("opera")
        << QByteArray("Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n") << 0
        << QStringLiteral("Imported 0 nodes (0 bookmarks, 0 folders, 0 separators) from @src@");
    QTest::newRow("empty netscape file, by content")
        << QStringLiteral("auto")
        << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n</DL><p>\n") << 0
        << QStringLiteral("Imported 0 nodes (0 bookmarks, 0 folders, 0 separators) from @src@ as "
                          "mozilla");
    // The content column is not used for this format; the test makes an empty folder instead.
    QTest::newRow("empty favourites folder")
        << QStringLiteral("ie") << QByteArray() << 0
        << QStringLiteral("Imported 0 nodes (0 bookmarks, 0 folders, 0 separators) from @src@");
}

void TestVelBookmarksTool::importFindsNothing()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    const QString source = m_dir->filePath(QStringLiteral("source"));
    if (format == QLatin1String("ie"))
        QVERIFY(QDir().mkpath(source));
    else
        QVERIFY(VelTest::writeFile(source, content));
    // The path of the source is known only now, so the rows carry a placeholder for it.
    message.replace(QLatin1String("@src@"), source);
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);

    const Result result
        = run({ QStringLiteral("--file"), file, QStringLiteral("import"), format, source });
    QCOMPARE(result.exitCode, exitCode);
    // On success the message is the complete output; on failure it is a part of the error text. In
    // both cases the collection keeps its content.
    if (exitCode == 0) {
        QCOMPARE(result.out, message + QLatin1Char('\n'));
        QCOMPARE(listing(file), collectionListing);
    } else {
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1").arg(message)),
                 qPrintable(result.err));
        QCOMPARE(VelTest::readFile(file), before);
        QVERIFY(!QFileInfo::exists(file + QLatin1String(".bak")));
    }
}

// Export to standard output, and over the collection itself

void TestVelBookmarksTool::exportToStandardOutput()
{
    const QString file = copyFixture(QStringLiteral("roundtrip.xbel"), collection());
    const QString target = m_dir->filePath(QStringLiteral("out.html"));
    // The export to a file comes first and serves as the reference.
    QCOMPARE(run({ QStringLiteral("--file"), file, QStringLiteral("export"),
                   QStringLiteral("mozilla"), target })
                 .exitCode,
             0);
    const QStringList before
        = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // Started here and not through run(), which decodes the output to text. The comparison has to
    // be made on the bytes.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("data")));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(VEL_TOOL_PATH),
                  { QStringLiteral("--file"), file, QStringLiteral("export"),
                    QStringLiteral("mozilla"), QStringLiteral("-"), QStringLiteral("--from"),
                    QStringLiteral("/") });
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    // --from / names the top level, the same as leaving the option out, as in the reference.
    QCOMPARE(process.readAllStandardOutput(), VelTest::readFile(target));
    QVERIFY(process.readAllStandardError().isEmpty());
    // Nothing is left behind: no file named "-", no scratch copy.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// Different ways to name a file of the collection as the target: directly, by a longer path, as
// the backup, and through a link.
void TestVelBookmarksTool::exportOverCollectionRefused_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("target");
    QTest::newRow("opera over the collection")
        << QStringLiteral("opera") << QStringLiteral("bookmarks.xml");
    QTest::newRow("netscape over the collection, another path")
        << QStringLiteral("netscape") << QStringLiteral("./sub/../bookmarks.xml");
    QTest::newRow("mozilla over the backup")
        << QStringLiteral("mozilla") << QStringLiteral("bookmarks.xml.bak");
    QTest::newRow("opera through a link") << QStringLiteral("opera") << QStringLiteral("link.adr");
}

void TestVelBookmarksTool::exportOverCollectionRefused()
{
    QFETCH(QString, format);
    QFETCH(QString, target);

    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    // Makes the tool save once, so that a backup exists for the row that aims at it.
    QCOMPARE(run({ QStringLiteral("--file"), file, QStringLiteral("add"),
                   QStringLiteral("https://qt.io/") })
                 .exitCode,
             0);
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("sub"))));
    // The link has the ending of an export file, so the name alone does not give away where it
    // leads.
    QVERIFY(QFile::link(file, m_dir->filePath(QStringLiteral("link.adr"))));
    const QByteArray before = VelTest::readFile(file);
    const QByteArray backup = VelTest::readFile(file + QLatin1String(".bak"));

    // The collection is given as a relative path too, so neither side is spelled like the absolute
    // path the file was created under.
    const Result result = run({ QStringLiteral("--file"), QStringLiteral("bookmarks.xml"),
                                QStringLiteral("export"), format, target });
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(
                 QStringLiteral("velbookmarks: %1: is the collection's own file").arg(target)),
             qPrintable(result.err));
    // Neither the collection nor its backup may be touched in any of the rows, not just the one
    // that was named.
    QCOMPARE(VelTest::readFile(file), before);
    QCOMPARE(VelTest::readFile(file + QLatin1String(".bak")), backup);
}

// Concurrency: every change holds the collection's lock

void TestVelBookmarksTool::concurrentAdds()
{
    const QString file = collection();
    constexpr int count = 20;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < count; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(m_dir->path());
        // start() does not wait for the program, so the runs overlap. The 60 seconds of --wait
        // leave each enough time to let the others go first.
        process->start(QStringLiteral(VEL_TOOL_PATH),
                       { QStringLiteral("--file"), file, QStringLiteral("add"),
                         QStringLiteral("https://example.com/%1").arg(i),
                         QStringLiteral("Page %1").arg(i), QStringLiteral("--wait"),
                         QStringLiteral("60") });
        processes.push_back(std::move(process));
    }
    for (const auto &process : processes) {
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
    }
    const QStringList listed = lines(listing(file));
    // One line for each writer, so none was lost and none was added twice.
    QCOMPARE(listed.size(), count);
    for (int i = 0; i < count; ++i) {
        // The leading space and the comparison at the end of the line keep the numbers apart: the
        // URL ending in /1 does not match the line of /11.
        const QString url = QStringLiteral(" https://example.com/%1").arg(i);
        QVERIFY2(std::any_of(listed.cbegin(), listed.cend(),
                             [&](const QString &line) { return line.endsWith(url); }),
                 qPrintable(url));
    }
    QVERIFY(!QFileInfo::exists(file + QLatin1String(".lock")));
}

void TestVelBookmarksTool::staleLockIsTakenOver_data()
{
    QTest::addColumn<QString>("kind");
    // A holder killed with SIGKILL leaves its lock file behind: this one,
    // with the pid of a process that has gone.
    QTest::newRow("holder gone") << QStringLiteral("dead");
    // One that names no process at all, from long ago.
    QTest::newRow("no holder named, old") << QStringLiteral("garbage");
}

// A lock file that no running process holds has to be taken over, or one killed run would block
// the collection for good.
void TestVelBookmarksTool::staleLockIsTakenOver()
{
    QFETCH(QString, kind);
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QString lockPath = file + QLatin1String(".lock");
    if (kind == QLatin1String("dead")) {
        // A real lock is taken for a moment to get the content that QLockFile writes on this
        // machine. At the end of the block the lock is released and its file removed.
        QByteArray content;
        {
            QLockFile lock(lockPath);
            QVERIFY(lock.tryLock(0));
            content = VelTest::readFile(lockPath);
        }
        QProcess gone;
        gone.start(QStringLiteral(VEL_TOOL_PATH), { QStringLiteral("--version") });
        QVERIFY(gone.waitForStarted());
        // The number has to be read while the process is known to be started; QProcess gives 0 for
        // one that has ended. After the wait below it belongs to no running process.
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        QList<QByteArray> fields = content.split('\n');
        QVERIFY(fields.size() >= 3);
        // The first lines of the lock file are the process number and the application name. They
        // are exchanged, and the host name behind them is kept, because a process number can only
        // be checked on the machine it comes from.
        fields[0] = QByteArray::number(pid);
        fields[1] = "velbookmarks";
        QVERIFY(VelTest::writeFile(lockPath, fields.join('\n')));
    } else {
        QVERIFY(VelTest::writeFile(lockPath, "not a lock\n"));
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::ReadWrite));
        // Puts the last change one hour back. The file names no process that could be looked up,
        // so only its age shows that it is abandoned.
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    }

    QElapsedTimer timer;
    timer.start();
    const Result result
        = run({ QStringLiteral("--file"), file, QStringLiteral("add"),
                QStringLiteral("https://qt.io/"), QStringLiteral("--wait"), QStringLiteral("30") });
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // Less than the 30 seconds of --wait, so the lock was taken over at once or soon, and not just
    // after the waiting time had run out.
    QVERIFY(timer.elapsed() < 20000);
    // The seven nodes of the fixture and the new one.
    QCOMPARE(lines(listing(file)).size(), 8);
    QVERIFY(!QFileInfo::exists(lockPath));
}

// The test itself is the other program that holds the lock. The tool gives up after the time it
// was told to wait and says who holds it.
void TestVelBookmarksTool::heldLockTimesOut()
{
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);
    QLockFile lock(file + QLatin1String(".lock"));
    QVERIFY(lock.tryLock(0));

    const Result result
        = run({ QStringLiteral("--file"), file, QStringLiteral("add"),
                QStringLiteral("https://qt.io/"), QStringLiteral("--wait"), QStringLiteral("1") });
    QCOMPARE(result.exitCode, 1);
    // The holder is this test program, so its own name and process number are expected. The host
    // follows and is left out, as it depends on the machine.
    QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1: locked by %2 (process %3 on ")
                                     .arg(file, QCoreApplication::applicationName())
                                     .arg(QCoreApplication::applicationPid())),
             qPrintable(result.err));
    QVERIFY(result.err.contains(QLatin1String("gave up after 1 second")));
    QCOMPARE(VelTest::readFile(file), before);
    // Readers do not wait.
    QCOMPARE(listing(file), collectionListing);

    // With the lock gone the same change succeeds, so it was the lock and nothing else that
    // stopped it.
    lock.unlock();
    QCOMPARE(run({ QStringLiteral("--file"), file, QStringLiteral("add"),
                   QStringLiteral("https://qt.io/") })
                 .exitCode,
             0);
}

// The lock belongs to the file, not to the name it was reached by: two
// writers naming one collection through a link, or by another path, must
// still wait for each other, or the later save drops the earlier change.
void TestVelBookmarksTool::lockHeldThroughAnotherName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("symbolic link") << QStringLiteral("link");
    QTest::newRow("link to the folder") << QStringLiteral("folder link");
}

// Locks the collection under its real name and lets the tool change it through a link. The tool
// has to find the lock beside the real file, not look for one beside the link.
void TestVelBookmarksTool::lockHeldThroughAnotherName()
{
    QFETCH(QString, name);
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);
    QString other;
    if (name == QLatin1String("link")) {
        other = m_dir->filePath(QStringLiteral("other-name.xbel"));
        QVERIFY(QFile::link(file, other));
    } else {
        // Here the file name is the same and only the folder is reached through a link, so looking
        // at the file alone would not show it.
        const QString folderLink = m_dir->filePath(QStringLiteral("folder-link"));
        QVERIFY(QFile::link(QFileInfo(file).absolutePath(), folderLink));
        other = folderLink + QLatin1Char('/') + QFileInfo(file).fileName();
    }
    QLockFile lock(file + QLatin1String(".lock"));
    QVERIFY(lock.tryLock(0));

    const Result result
        = run({ QStringLiteral("--file"), other, QStringLiteral("add"),
                QStringLiteral("https://qt.io/"), QStringLiteral("--wait"), QStringLiteral("1") });
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QLatin1String("locked by")), qPrintable(result.err));
    QCOMPARE(VelTest::readFile(file), before);

    lock.unlock();
    // The change is made through the link and looked up under the real name: both lead to one
    // file.
    const Result added = run({ QStringLiteral("--file"), other, QStringLiteral("add"),
                               QStringLiteral("https://qt.io/") });
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    QVERIFY(listing(file).contains(QLatin1String("https://qt.io/")));
    // The save has to go to the file behind the link. Replacing the link by a new file would leave
    // two collections that no longer agree.
    QVERIFY(QFileInfo(other).isSymLink() || QFileInfo(QFileInfo(other).absolutePath()).isSymLink());
}

// A lock file that names no holder but cannot be taken over (a folder has
// its name; in a shared sticky folder, another user's file) is waited for
// like a held one: the command gives up after --wait, it does not spin.
void TestVelBookmarksTool::unremovableLockTimesOut()
{
#ifndef Q_OS_UNIX
    QSKIP("sets the time of a folder with utimes()");
#else
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);
    const QString lockPath = file + QLatin1String(".lock");
    // A folder in the place of the lock file: it can neither be opened as a lock nor removed like
    // a file.
    QVERIFY(QDir().mkdir(lockPath));
    // The time of last access and that of last change, in seconds since 1970, both many years
    // back. The lock looks abandoned, which invites the tool to take it over.
    const timeval old[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    QVERIFY(::utimes(QFile::encodeName(lockPath).constData(), old) == 0);

    // Allows 30 seconds instead of the usual two minutes: the command should give up after one,
    // and one that goes on trying is stopped early.
    const Result result
        = run({ QStringLiteral("--file"), file, QStringLiteral("add"),
                QStringLiteral("https://qt.io/"), QStringLiteral("--wait"), QStringLiteral("1") },
              30000);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QLatin1String("gave up after 1 second")), qPrintable(result.err));
    // One attempt may be reported. More of them would mean that the tool tries again and again
    // without waiting.
    QVERIFY2(result.err.count(QLatin1String("taking over")) <= 1, qPrintable(result.err.left(500)));
    QCOMPARE(VelTest::readFile(file), before);
    // The folder is not the tool's to remove and has to be there still.
    QVERIFY(QFileInfo(lockPath).isDir());
#endif
}

// A real holder, killed in the middle of its work: an import of a large file
// holds the lock from before it reads the collection until it has saved.
void TestVelBookmarksTool::killedHolderDoesNotBlock()
{
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);
    const QString source = m_dir->filePath(QStringLiteral("large.html"));
    {
        // Built in a block of its own, so that the large text is freed before the tool runs.
        QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
        for (int i = 0; i < 300000; ++i)
            html += "<DT><A HREF=\"https://example.com/" + QByteArray::number(i) + "\">Page "
                + QByteArray::number(i) + "</A>\n";
        html += "</DL><p>\n";
        QVERIFY(VelTest::writeFile(source, html));
    }
    const QString lockPath = file + QLatin1String(".lock");

    // Started directly because run() waits for the end, and this run has to be stopped before
    // that.
    QProcess holder;
    holder.start(QStringLiteral(VEL_TOOL_PATH),
                 { QStringLiteral("--file"), file, QStringLiteral("import"), source });
    QVERIFY(holder.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    // Looks every 2 milliseconds, so that the kill follows closely on the lock. The loop also ends
    // when the import has finished or failed, or after 30 seconds; the check below then tells
    // whether the lock was seen.
    while (!QFileInfo::exists(lockPath) && holder.state() == QProcess::Running
           && timer.elapsed() < 30000)
        QThread::msleep(2);
    QVERIFY2(QFileInfo::exists(lockPath), "the import never took the lock");
    // kill() ends the process at once and gives it no chance to clean up, which is why the lock
    // file stays behind.
    holder.kill();
    QVERIFY(holder.waitForFinished());
    // Confirms that the import was really cut off; a normal exit would mean that it had finished
    // first and the test had shown nothing.
    QCOMPARE(holder.exitStatus(), QProcess::CrashExit);
    // Killed before it saved: the collection is as it was, and the lock is
    // still there.
    QCOMPARE(VelTest::readFile(file), before);
    QVERIFY(QFileInfo::exists(lockPath));

    Result result
        = run({ QStringLiteral("--file"), file, QStringLiteral("add"),
                QStringLiteral("https://qt.io/"), QStringLiteral("--wait"), QStringLiteral("30") });
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The fixture's seven nodes and the new one: nothing of the killed import has arrived.
    QCOMPARE(lines(listing(file)).size(), 8);

    // The whole import, run to its end where stderr is not a terminal: no
    // progress line however long it takes.
    result = run({ QStringLiteral("--file"), file, QStringLiteral("import"), source });
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.err.isEmpty(), qPrintable(result.err.left(200)));
    QVERIFY(result.out.startsWith(QLatin1String("Imported 300000 nodes ")));
}

// A main function with a QCoreApplication, so the tests need no display either. heldLockTimesOut()
// uses its name and process number. The class is declared in this source file, so the code moc
// generates for it has to be included below.
QTEST_GUILESS_MAIN(TestVelBookmarksTool)
#include "tst_velbookmarkstool.moc"
