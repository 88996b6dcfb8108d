// End-to-end tests of the velbookmarks tool: the built program is run through
// QProcess on collections in a temporary home, and its exit status, its
// output and the files it leaves are checked.
#include "testsupport.h"

#include <VelBookmark>
#include <VelBookmarkGroup>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The node at @p address, walked with the model's own navigation.
VelBookmark nodeAt(const QDomDocument &document, const QString &address)
{
    VelBookmark node = VelBookmarkGroup(document.documentElement());
    const QStringList parts = address.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        VelBookmarkGroup group = node.toGroup();
        node = group.first();
        for (int i = part.toInt(); i > 0 && !node.isNull(); --i)
            node = group.next(node);
    }
    return node;
}

QDomDocument parsedFile(const QString &path)
{
    QDomDocument document;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        document.setContent(&file, false);
    return document;
}

void writeShortcut(const QString &path, const QByteArray &url)
{
    QVERIFY(VelTest::writeFile(path, "[InternetShortcut]\r\nURL=" + url + "\r\n"));
}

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
    void exportErrors_data();
    void exportErrors();

    void visit();
    void visitEncodedUrl();
    void visitUnknownUrl();

    void saveFailure_data();
    void saveFailure();

private:
    Result run(const QStringList &arguments);
    QString collection() const { return m_dir->filePath(QStringLiteral("bookmarks.xml")); }
    QString copyFixture(const QString &name, const QString &target);
    QString listing(const QString &file);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestVelBookmarksTool::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

Result TestVelBookmarksTool::run(const QStringList &arguments)
{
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
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(VEL_TOOL_PATH), arguments);
    Result result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        qWarning("velbookmarks did not finish: %s", qPrintable(process.errorString()));
        return result;
    }
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    // A crash is never a valid outcome, whatever the exit code would be.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    else
        qWarning("velbookmarks crashed; stderr: %s", qPrintable(result.err));
    return result;
}

QString TestVelBookmarksTool::copyFixture(const QString &name, const QString &target)
{
    const QByteArray data = VelTest::readFile(VelTest::testDataDir() + QLatin1Char('/') + name);
    if (data.isEmpty() || !VelTest::writeFile(target, data))
        qWarning("cannot copy the fixture %s", qPrintable(name));
    return target;
}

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
    QTest::newRow("--help after a command")
        << QStringList { QStringLiteral("import"), QStringLiteral("--help") };
}

void TestVelBookmarksTool::help()
{
    QFETCH(QStringList, arguments);
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, 0);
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
    QVERIFY(QRegularExpression(QStringLiteral("^velbookmarks \\d+\\.\\d+\\.\\d+\n$"))
                .match(result.out)
                .hasMatch());
}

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
    QTest::newRow("unknown import format")
        << QStringList { QStringLiteral("import"), QStringLiteral("html"), html }
        << QStringLiteral("unknown import format 'html' (known: auto, netscape, mozilla, xbel, "
                          "ie, opera)");
    QTest::newRow("import format key in another case")
        << QStringList { QStringLiteral("import"), QStringLiteral("Mozilla"), html }
        << QStringLiteral("unknown import format 'Mozilla'");
    QTest::newRow("unknown export format")
        << QStringList { QStringLiteral("export"), QStringLiteral("html"), QStringLiteral("x.adr") }
        << QStringLiteral("unknown export format 'html'");
    QTest::newRow("xbel is not an export format")
        << QStringList { QStringLiteral("export"), QStringLiteral("xbel"), QStringLiteral("x.adr") }
        << QStringLiteral("unknown export format 'xbel'");
    QTest::newRow("ie favourites to standard output")
        << QStringList { QStringLiteral("export"), QStringLiteral("ie"), QStringLiteral("-") }
        << QStringLiteral("cannot go to standard output");
    QTest::newRow("remove without address")
        << QStringList { QStringLiteral("remove") } << QStringLiteral("usage: velbookmarks remove");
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
    QTest::newRow("invalid URL") << QStringList { QStringLiteral("add"),
                                                  QStringLiteral("http://exa mple.com:80x/") }
                                 << QStringLiteral("invalid URL");
    QTest::newRow("empty URL") << QStringList { QStringLiteral("add"), QString() }
                               << QStringLiteral("invalid URL");
    // A wrong address must not quietly name the first folder.
    QTest::newRow("address without slash")
        << QStringList { QStringLiteral("add"), url, QStringLiteral("--into"), QStringLiteral("0") }
        << QStringLiteral("invalid address '0' for --into");
    QTest::newRow("address with a word")
        << QStringList { QStringLiteral("add"), url, QStringLiteral("--into"),
                         QStringLiteral("/0/x") }
        << QStringLiteral("invalid address '/0/x'");
    QTest::newRow("address ERROR")
        << QStringList { QStringLiteral("export"), QStringLiteral("opera"), QStringLiteral("x.adr"),
                         QStringLiteral("--from"), QStringLiteral("ERROR") }
        << QStringLiteral("invalid address 'ERROR' for --from");
}

void TestVelBookmarksTool::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    // On an existing collection, so that the address rows reach the check.
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);
    if (!arguments.contains(QLatin1String("--file")))
        arguments << QStringLiteral("--file") << file;

    const Result result = run(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.startsWith(QLatin1String("velbookmarks: ")), qPrintable(result.err));
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(result.err.contains(QLatin1String("velbookmarks --help")));
    QCOMPARE(VelTest::readFile(file), before);
    QVERIFY(!QFileInfo::exists(file + QLatin1String(".bak")));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("x.adr"))));
}

// list

void TestVelBookmarksTool::list()
{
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

void TestVelBookmarksTool::userCollectionByDefault()
{
    const QString userFile = m_dir->filePath(QStringLiteral("data/tavrin/bookmarks.xml"));
    copyFixture(QStringLiteral("collection.xbel"), userFile);

    Result result = run({ QStringLiteral("list") });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, collectionListing);

    result = run({ QStringLiteral("add"), QStringLiteral("https://user.example/"),
                   QStringLiteral("Mine"), QStringLiteral("--into"), QStringLiteral("/2") });
    QCOMPARE(result.exitCode, 0);
    const VelBookmark added = nodeAt(parsedFile(userFile), QStringLiteral("/2/0"));
    QCOMPARE(added.fullText(), QStringLiteral("Mine"));
    QCOMPARE(added.url(), QUrl(QStringLiteral("https://user.example/")));
}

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
            QTest::addRow("%s, missing file", qPrintable(command))
                << command << QStringLiteral("missing")
                << QStringLiteral("cannot read: No such file or directory");
        }
        QTest::addRow("%s, directory", qPrintable(command))
            << command << QStringLiteral("directory") << QStringLiteral("cannot read");
        QTest::addRow("%s, unreadable", qPrintable(command))
            << command << QStringLiteral("unreadable")
            << QStringLiteral("cannot read: Permission denied");
    }
}

void TestVelBookmarksTool::unusableCollection()
{
    QFETCH(QString, command);
    QFETCH(QString, problem);
    QFETCH(QString, message);

    const QString file = collection();
    if (problem == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(file));
    } else if (problem == QLatin1String("unreadable")) {
        if (VelTest::runningAsRoot())
            QSKIP("root reads files without read permission");
        copyFixture(QStringLiteral("collection.xbel"), file);
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
    }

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
    QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1: %2").arg(file, message)),
             qPrintable(result.err));
    QCOMPARE(QFileInfo::exists(file), problem != QLatin1String("missing"));
    QVERIFY(!QFileInfo::exists(file + QLatin1String(".bak")));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("out.adr"))));
    if (problem == QLatin1String("unreadable"))
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestVelBookmarksTool::malformedCollectionIsNotReplaced_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("not well-formed")
        << QByteArray("<?xml version=\"1.0\"?>\n<xbel>\n <folder><title>Kept</title>\n</xbel>\n")
        << QStringLiteral("not a bookmark file: ");
    QTest::newRow("text") << QByteArray("just some notes\n")
                          << QStringLiteral("not a bookmark file: ");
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
    const QList<QStringList> commands {
        { QStringLiteral("add"), url },
        { QStringLiteral("import"), QStringLiteral("opera"),
          VelTest::testDataDir() + QLatin1String("/hotlist.adr") },
        { QStringLiteral("visit"), url },
        { QStringLiteral("list") },
    };
    for (QStringList arguments : commands) {
        arguments << QStringLiteral("--file") << file;
        const Result result = run(arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1: %2").arg(file, message)),
                 qPrintable(result.err));
        QCOMPARE(VelTest::readFile(file), content);
        QVERIFY(!QFileInfo::exists(file + QLatin1String(".bak")));
    }
}

// add

void TestVelBookmarksTool::add_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("href");

    QTest::newRow("top level, with title")
        << QStringList { QStringLiteral("https://qt.io/"), QStringLiteral("Qt") }
        << QStringLiteral("/5") << QStringLiteral("Qt") << QStringLiteral("https://qt.io/");
    QTest::newRow("explicit top level")
        << QStringList { QStringLiteral("https://qt.io/"), QStringLiteral("Qt"),
                         QStringLiteral("--into"), QStringLiteral("/") }
        << QStringLiteral("/5") << QStringLiteral("Qt") << QStringLiteral("https://qt.io/");
    QTest::newRow("into a folder, after its children")
        << QStringList { QStringLiteral("--into"), QStringLiteral("/0"),
                         QStringLiteral("https://qt.io/"), QStringLiteral("Qt") }
        << QStringLiteral("/0/2") << QStringLiteral("Qt") << QStringLiteral("https://qt.io/");
    QTest::newRow("into an empty folder, trailing slash")
        << QStringList { QStringLiteral("https://qt.io/"), QStringLiteral("--into"),
                         QStringLiteral("/2/") }
        << QStringLiteral("/2/0") << QStringLiteral("https://qt.io/")
        << QStringLiteral("https://qt.io/");
    QTest::newRow("title defaults to the URL, stored encoded")
        << QStringList { QString::fromUtf8("https://example.org/b\xc3\xbc"
                                           "cher/a b") }
        << QStringLiteral("/5")
        << QString::fromUtf8("https://example.org/b\xc3\xbc"
                             "cher/a b")
        << QStringLiteral("https://example.org/b%C3%BCcher/a%20b");
    QTest::newRow("empty title stays empty")
        << QStringList { QStringLiteral("https://qt.io/"), QString() } << QStringLiteral("/5")
        << QString() << QStringLiteral("https://qt.io/");
}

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

    const QDomDocument saved = parsedFile(file);
    const VelBookmark added = nodeAt(saved, address);
    QVERIFY(!added.isNull());
    QVERIFY(!added.isGroup() && !added.isSeparator());
    QCOMPARE(added.fullText(), title);
    QCOMPARE(added.internalElement().attribute(QStringLiteral("href")), href);
    QVERIFY(added.parentGroup().next(added).isNull());
    // The rest of the collection is still there, and the old file is kept.
    QCOMPARE(nodeAt(saved, QStringLiteral("/4")).fullText(), QStringLiteral("Other"));
    QCOMPARE(VelTest::readFile(file + QLatin1String(".bak")), before);
}

void TestVelBookmarksTool::addCreatesCollection()
{
    const QString file = m_dir->filePath(QStringLiteral("new/folder/bookmarks.xml"));
    Result result = run({ QStringLiteral("--file"), file, QStringLiteral("add"),
                          QStringLiteral("https://qt.io/"), QStringLiteral("Qt") });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QStringLiteral("Added /0 \"Qt\"\n"));
    QCOMPARE(listing(file), QStringLiteral("/0 bookmark \"Qt\" https://qt.io/\n"));

    // The user's collection is created where applications look for it.
    result = run({ QStringLiteral("add"), QStringLiteral("https://qt.io/") });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(listing(m_dir->filePath(QStringLiteral("data/tavrin/bookmarks.xml"))),
             QStringLiteral("/0 bookmark \"https://qt.io/\" https://qt.io/\n"));
}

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

void TestVelBookmarksTool::badAddress()
{
    QFETCH(QString, command);
    QFETCH(QString, address);
    QFETCH(QString, message);

    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);
    const QString target = m_dir->filePath(QStringLiteral("out.adr"));
    QStringList arguments { QStringLiteral("--file"), file, command };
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
    QVERIFY(!QFileInfo::exists(target));
}

// import

void TestVelBookmarksTool::importFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("expected");

    const QString data = VelTest::testDataDir() + QLatin1Char('/');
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
    QTest::newRow("ie") << QStringLiteral("ie") << QStringLiteral("favourites")
                        << QStringLiteral("4 nodes (3 bookmarks, 1 folder, 0 separators)")
                        << QStringLiteral("/0 folder \"Sub\"\n"
                                          "  /0/0 bookmark \"b\" https://b.example/\n"
                                          "/1 bookmark \"Z\" https://z.example/\n"
                                          "/2 bookmark \"a\" https://a.example/\n");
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

    if (format == QLatin1String("ie")) {
        source = m_dir->filePath(source);
        writeShortcut(source + QLatin1String("/a.url"), "https://a.example/");
        writeShortcut(source + QLatin1String("/Z.url"), "https://z.example/");
        writeShortcut(source + QLatin1String("/Sub/b.url"), "https://b.example/");
    }
    const QByteArray sourceBefore = VelTest::readFile(source);

    // Into a fresh collection, which the import creates.
    const QString file = collection();
    const Result result
        = run({ QStringLiteral("--file"), file, QStringLiteral("import"), format, source });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QStringLiteral("Imported %1 from %2\n").arg(summary, source));
    QCOMPARE(listing(file), expected);
    // Reading a source never writes to it (an XBEL source has a manager too).
    QCOMPARE(VelTest::readFile(source), sourceBefore);
    if (format == QLatin1String("xbel"))
        QVERIFY(!QFileInfo::exists(source + QLatin1String(".bak")));
}

void TestVelBookmarksTool::importInto()
{
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const Result result
        = run({ QStringLiteral("--file"), file, QStringLiteral("import"), QStringLiteral("opera"),
                VelTest::testDataDir() + QLatin1String("/hotlist.adr"), QStringLiteral("--into"),
                QStringLiteral("/0") });
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.startsWith(QLatin1String("Imported 3 nodes ")));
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
    QTest::newRow("xbel source not well-formed")
        << QStringLiteral("xbel") << QStringLiteral("broken.xbel")
        << QStringLiteral("not a bookmark file");
    QTest::newRow("xbel source is the collection")
        << QStringLiteral("xbel") << QStringLiteral("bookmarks.xml")
        << QStringLiteral("is the collection itself");
    QTest::newRow("xbel source is the collection by another path")
        << QStringLiteral("xbel") << QStringLiteral("./sub/../bookmarks.xml")
        << QStringLiteral("is the collection itself");
}

void TestVelBookmarksTool::importErrors()
{
    QFETCH(QString, format);
    QFETCH(QString, source);
    QFETCH(QString, message);

    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QByteArray before = VelTest::readFile(file);
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("folder"))));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("sub"))));
    QVERIFY(VelTest::writeFile(m_dir->filePath(QStringLiteral("broken.xbel")), "<xbel><folder>"));
    if (source == QLatin1String("unreadable") || source == QLatin1String("closed")) {
        if (VelTest::runningAsRoot())
            QSKIP("root reads files and folders without read permission");
        const QString path = m_dir->filePath(source);
        if (source == QLatin1String("closed")) {
            QVERIFY(QDir().mkpath(path));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        } else {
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
    QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1: %2").arg(source, message)),
             qPrintable(result.err));
    QCOMPARE(VelTest::readFile(file), before);
    QVERIFY(!QFileInfo::exists(file + QLatin1String(".bak")));
    if (source == QLatin1String("unreadable") || source == QLatin1String("closed"))
        QFile::setPermissions(m_dir->filePath(source),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
}

// export

void TestVelBookmarksTool::exportRoundTrip_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("target");
    QTest::newRow("netscape") << QStringLiteral("netscape") << QStringLiteral("out.html");
    QTest::newRow("mozilla") << QStringLiteral("mozilla") << QStringLiteral("out.html");
    QTest::newRow("opera") << QStringLiteral("opera") << QStringLiteral("out.adr");
    QTest::newRow("ie") << QStringLiteral("ie") << QStringLiteral("favourites");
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
    QCOMPARE(lines(expected).size(), 8);

    Result result
        = run({ QStringLiteral("--file"), original, QStringLiteral("export"), format, target });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out,
             QStringLiteral("Exported 8 nodes (5 bookmarks, 3 folders, 0 separators) to %1\n")
                 .arg(target));
    QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
    // A new file is only the export, without a backup of a file that was
    // never there.
    QVERIFY(!QFileInfo::exists(target + QLatin1String(".beforevel")));

    const QString copy = m_dir->filePath(QStringLiteral("copy.xml"));
    result = run({ QStringLiteral("--file"), copy, QStringLiteral("import"), format, target });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(listing(copy), expected);
}

void TestVelBookmarksTool::exportFrom()
{
    const QString file = copyFixture(QStringLiteral("roundtrip.xbel"), collection());
    const QString target = m_dir->filePath(QStringLiteral("beta.adr"));
    Result result
        = run({ QStringLiteral("--file"), file, QStringLiteral("export"), QStringLiteral("opera"),
                target, QStringLiteral("--from"), QStringLiteral("/1") });
    QCOMPARE(result.exitCode, 0);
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

void TestVelBookmarksTool::exportOverExistingFile()
{
    const QString file = copyFixture(QStringLiteral("roundtrip.xbel"), collection());
    const QString target = m_dir->filePath(QStringLiteral("browser.html"));
    const QByteArray browsers = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n</DL><p>\n";
    QVERIFY(VelTest::writeFile(target, browsers));

    const Result result = run({ QStringLiteral("--file"), file, QStringLiteral("export"),
                                QStringLiteral("mozilla"), target });
    QCOMPARE(result.exitCode, 0);
    // The browser's own file is kept beside the export.
    QCOMPARE(VelTest::readFile(target + QLatin1String(".beforevel")), browsers);
    const QByteArray exported = VelTest::readFile(target);
    QVERIFY(exported.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"));
    QVERIFY(exported.contains("charset=UTF-8"));
    QVERIFY(exported.contains("<DT><A HREF=\"https://root.example/b\" >Root b</A>\n")
            || exported.contains("<DT><A HREF=\"https://root.example/b\">Root b</A>\n"));
}

void TestVelBookmarksTool::exportErrors_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");

    const QString fixture;
    QTest::newRow("target in a missing folder")
        << fixture << QStringLiteral("mozilla") << QStringLiteral("missing/out.html")
        << QStringLiteral("cannot write: ");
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

void TestVelBookmarksTool::exportErrors()
{
    QFETCH(QString, setup);
    QFETCH(QString, format);
    QFETCH(QString, target);
    QFETCH(QString, message);

    const QString file = copyFixture(QStringLiteral("roundtrip.xbel"), collection());
    if (setup == QLatin1String("clash"))
        QVERIFY(VelTest::writeFile(m_dir->filePath(QStringLiteral("favourites/Alpha")), "a file"));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("folder"))));
    QVERIFY(VelTest::writeFile(m_dir->filePath(QStringLiteral("regular")), "a file"));
    if (target.startsWith(QLatin1String("readonly/"))) {
        if (VelTest::runningAsRoot())
            QSKIP("root writes into read-only folders");
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("readonly"))));
        QVERIFY(QFile::setPermissions(m_dir->filePath(QStringLiteral("readonly")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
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
    QFile::setPermissions(m_dir->filePath(QStringLiteral("readonly")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// visit

void TestVelBookmarksTool::visit()
{
    const QString file = copyFixture(QStringLiteral("collection.xbel"), collection());
    const QStringList arguments { QStringLiteral("--file"), file, QStringLiteral("visit"),
                                  QStringLiteral("https://example.com/shared") };

    Result result = run(arguments);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out,
             QStringLiteral("Recorded a visit on 2 bookmarks of https://example.com/shared\n"));
    QDomDocument saved = parsedFile(file);
    for (const char *address : { "/0/0", "/3" }) {
        const VelBookmark visited = nodeAt(saved, QLatin1String(address));
        QCOMPARE(visited.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));
        QVERIFY(!visited.metaDataItem(QStringLiteral("time_visited")).isEmpty());
        QVERIFY(!visited.metaDataItem(QStringLiteral("time_added")).isEmpty());
    }
    QVERIFY(
        nodeAt(saved, QStringLiteral("/4")).metaDataItem(QStringLiteral("visit_count")).isNull());

    QCOMPARE(run(arguments).exitCode, 0);
    saved = parsedFile(file);
    QCOMPARE(nodeAt(saved, QStringLiteral("/0/0")).metaDataItem(QStringLiteral("visit_count")),
             QStringLiteral("2"));
    QCOMPARE(nodeAt(saved, QStringLiteral("/3")).metaDataItem(QStringLiteral("visit_count")),
             QStringLiteral("2"));
}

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
        if (qstrcmp(command, "visit") != 0)
            QTest::addRow("%s, folder is a regular file", command)
                << QString::fromLatin1(command) << QStringLiteral("regular");
        QTest::addRow("%s, no room for the temporary file", command)
            << QString::fromLatin1(command) << QStringLiteral("longname");
        QTest::addRow("%s, read-only folder", command)
            << QString::fromLatin1(command) << QStringLiteral("readonly");
    }
}

// A save that fails must be reported as a failure, and leave the old file.
void TestVelBookmarksTool::saveFailure()
{
    QFETCH(QString, command);
    QFETCH(QString, cause);

    QString file;
    if (cause == QLatin1String("regular")) {
        QVERIFY(VelTest::writeFile(m_dir->filePath(QStringLiteral("regular")), "a file"));
        file = m_dir->filePath(QStringLiteral("regular/bookmarks.xml"));
    } else if (cause == QLatin1String("longname")) {
        // The name itself is allowed; the atomic save's temporary file beside
        // it, a few characters longer, is not.
        file = copyFixture(QStringLiteral("collection.xbel"),
                           m_dir->filePath(QString(248, QLatin1Char('b')) + QLatin1String(".xml")));
    } else {
        if (VelTest::runningAsRoot())
            QSKIP("root writes into read-only folders");
        file = copyFixture(QStringLiteral("collection.xbel"),
                           m_dir->filePath(QStringLiteral("readonly/bookmarks.xml")));
        QVERIFY(QFile::setPermissions(m_dir->filePath(QStringLiteral("readonly")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QByteArray before = VelTest::readFile(file);

    QStringList arguments { QStringLiteral("--file"), file, command };
    if (command == QLatin1String("add"))
        arguments << QStringLiteral("https://qt.io/");
    else if (command == QLatin1String("import"))
        arguments << QStringLiteral("opera")
                  << VelTest::testDataDir() + QLatin1String("/hotlist.adr");
    else
        arguments << QStringLiteral("https://example.com/shared");

    const Result result = run(arguments);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.contains(QStringLiteral("velbookmarks: %1: cannot save: ").arg(file)),
             qPrintable(result.err));
    QCOMPARE(VelTest::readFile(file), before);
    if (cause == QLatin1String("readonly"))
        QFile::setPermissions(m_dir->filePath(QStringLiteral("readonly")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
}

QTEST_GUILESS_MAIN(TestVelBookmarksTool)
#include "tst_velbookmarkstool.moc"
