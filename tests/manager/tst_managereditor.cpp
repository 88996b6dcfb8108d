// Launching the external editor: the exact command line, seen by a fake
// velorganizer on the search path, and the report when it cannot start.

#include "managertest.h"
#include "savefailure.h"
#include "testsupport.h"

#include <VelBookmarkManager>

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ManagerTest;

namespace {

// Records its arguments, NUL-separated, then renames the record into place
// so that the test never reads it half-written.
const QByteArray fakeOrganizer
    = "#!/bin/sh\n"
      "out=\"$VEL_FAKE_ORGANIZER_OUT\"\n"
      "for arg in \"$@\"; do printf '%s\\0' \"$arg\"; done > \"$out.part\"\n"
      "mv \"$out.part\" \"$out\"\n";

// Sets PATH while it lives and puts the old value back when its scope ends, also when a failed
// check returns early. PATH belongs to the whole process, so objects of this class must be nested
// and never overlap in any other way.
class SearchPath
{
public:
    explicit SearchPath(const QByteArray &path)
        : m_previous(qgetenv("PATH"))
    {
        qputenv("PATH", path);
    }
    ~SearchPath() { qputenv("PATH", m_previous); }

private:
    // Read before the constructor body sets the new value; the destructor depends on this order.
    const QByteArray m_previous;
};

} // namespace

// The tests put a fake velorganizer first on PATH, let a manager start it and read back the
// arguments that the script recorded. launch() does this for the tests of the command line. The
// last two tests set PATH to a folder without a usable program instead, and check the error signal
// together with the log or the message boxes. initTestCase() has to run first, as it writes the
// script and sets the application name that later checks expect.
class TestManagerEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void pathLikeAnOptionIsPassedAbsolute_data();
    void pathLikeAnOptionIsPassedAbsolute();
    void userBookmarksCaption_data();
    void userBookmarksCaption();
    void missingEditorIsReportedEveryTime();
    void editorThatCannotStartIsReported();

private:
    // Returns the recorded arguments, or a list with the single entry "error" or "no launch".
    QStringList launch(VelBookmarkManager *manager, const QString &address, bool atAddress);

    QTemporaryDir m_dir;
    QString m_fakeDir;
    QString m_output;
    // Numbers the output files, so that each launch waits for a record of its own.
    int m_launches = 0;
};

// The name EditorTest is used twice later: as the caption when there is no display name, and as
// the title of the message boxes. The script needs its execute permission, or the search along
// PATH would pass over it.
void TestManagerEditor::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("EditorTest"));
    m_fakeDir = m_dir.filePath(QStringLiteral("bin"));
    const QString program = m_fakeDir + QStringLiteral("/velorganizer");
    QVERIFY(VelTest::writeFile(program, fakeOrganizer));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Starts the editor through one of the two slots and turns the script's record into a list.
// Failures come back as one-word lists, so the caller's comparison fails with a readable
// difference instead of a crash or an empty list.
QStringList TestManagerEditor::launch(VelBookmarkManager *manager, const QString &address,
                                      bool atAddress)
{
    // A new file name each time: with a fixed name, the wait below would end at once on the record
    // of an earlier launch.
    m_output = m_dir.filePath(QStringLiteral("args-%1").arg(++m_launches));
    qputenv("VEL_FAKE_ORGANIZER_OUT", QFile::encodeName(m_output));
    // The fake folder goes in front, so it wins over an installed editor. The old PATH stays
    // behind it because the script itself needs mv.
    SearchPath path(QFile::encodeName(m_fakeDir) + ':' + qgetenv("PATH"));
    QSignalSpy errors(manager, &VelBookmarkManager::error);
    if (atAddress)
        manager->slotEditBookmarksAtAddress(address);
    else
        manager->slotEditBookmarks();
    if (!errors.isEmpty())
        return QStringList { QStringLiteral("error") };
    // The editor runs as a separate process, so its record may appear some time after the slot
    // returns; the wait ends as soon as the file exists.
    if (!QTest::qWaitFor([this] { return QFile::exists(m_output); }, 20000))
        return QStringList { QStringLiteral("no launch") };
    QStringList args;
    const QList<QByteArray> parts = VelTest::readFile(m_output).split('\0');
    // A NUL ends every argument, so split() leaves an empty part after the last one, which the
    // loop skips. Empty arguments in the middle are kept: "--address", "" and the file give four
    // parts, of which three are used.
    for (int i = 0; i + 1 < parts.size(); ++i)
        args << QString::fromLocal8Bit(parts.at(i));
    return args;
}

// The expected lists fix the order too: caption, --nobrowser, name, address and, last, the file.
// An empty caption or name leaves its option out.
void TestManagerEditor::commandLine_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("browser");
    QTest::addColumn<bool>("atAddress");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("expected"); // "FILE" stands for the bookmark file

    const QString file = QStringLiteral("FILE");
    QTest::newRow("empty name, default options")
        << QStringLiteral("plain.xml") << QString() << QString() << false << false << QString()
        << QStringList { QStringLiteral("--nobrowser"), file };
    QTest::newRow("caption, browser, name, address")
        << QStringLiteral("full.xml") << QStringLiteral("tavrin") << QStringLiteral("Reader")
        << true << true << QStringLiteral("/2/0")
        << QStringList { QStringLiteral("--customcaption"),
                         QStringLiteral("Reader"),
                         QStringLiteral("--dbusObjectName"),
                         QStringLiteral("tavrin"),
                         QStringLiteral("--address"),
                         QStringLiteral("/2/0"),
                         file };
    QTest::newRow("caption, not a browser")
        << QStringLiteral("caption.xml") << QStringLiteral("viewer") << QStringLiteral("My Viewer")
        << false << false << QString()
        << QStringList { QStringLiteral("--customcaption"), QStringLiteral("My Viewer"),
                         QStringLiteral("--nobrowser"),     QStringLiteral("--dbusObjectName"),
                         QStringLiteral("viewer"),          file };
    // The address is empty but was asked for, so it must be passed as an empty argument and not
    // left out.
    QTest::newRow("empty address")
        << QStringLiteral("root.xml") << QString() << QString() << true << true << QString()
        << QStringList { QStringLiteral("--address"), QString(), file };
    // Handed over as they are, never through a shell.
    QTest::newRow("shell characters")
        << QStringLiteral("my $(touch pwned) `touch pwned`; bookmarks & co.xml")
        << QStringLiteral("n'a\"me") << QStringLiteral("$HOME; rm") << false << true
        << QStringLiteral("/0 | touch pwned")
        << QStringList { QStringLiteral("--customcaption"),  QStringLiteral("$HOME; rm"),
                         QStringLiteral("--nobrowser"),      QStringLiteral("--dbusObjectName"),
                         QStringLiteral("n'a\"me"),          QStringLiteral("--address"),
                         QStringLiteral("/0 | touch pwned"), file };
}

// Compares the whole argument list for one row, then makes sure that no part of it was run as a
// command.
void TestManagerEditor::commandLine()
{
    QFETCH(QString, fileName);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, browser);
    QFETCH(bool, atAddress);
    QFETCH(QString, address);
    QFETCH(QStringList, expected);

    const QString path = m_dir.filePath(QStringLiteral("files/") + fileName);
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, name));
    // The row with neither a caption nor a browser skips the call, and so tests the options a new
    // manager starts with.
    if (!caption.isEmpty() || browser)
        manager->setEditorOptions(caption, browser);
    // Anchored at both ends, so that only the entry that is exactly FILE becomes the path and no
    // other argument is touched.
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^FILE$")), path);
    QCOMPARE(launch(manager.get(), address, atAddress), expected);
    // A shell would create the file in its working folder, so both the temporary folder and the
    // current one are checked.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
}

void TestManagerEditor::pathLikeAnOptionIsPassedAbsolute_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("--help") << QStringLiteral("--help");
    QTest::newRow("-rf") << QStringLiteral("-rf");
    QTest::newRow("-") << QStringLiteral("-");
}

// A relative name such as -rf would look like an option on the command line. The editor must get
// the full path, here the working folder followed by /-rf, while path() still returns the name as
// it was given.
void TestManagerEditor::pathLikeAnOptionIsPassedAbsolute()
{
    QFETCH(QString, fileName);
    // A collection named relative to the working folder, as a user may
    // pass it to an application.
    const QString folder = m_dir.filePath(QStringLiteral("cwd"));
    QVERIFY(QDir().mkpath(folder));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder));
    ManagerPtr manager(VelBookmarkManager::managerForFile(fileName, QString()));
    const QStringList args = launch(manager.get(), QStringLiteral("/0"), true);
    // Put back before the comparisons, because a failed one returns at once and would leave later
    // tests in the wrong folder.
    QDir::setCurrent(previous);
    QCOMPARE(manager->path(), fileName);
    // Last, as always, but never read as an option.
    QCOMPARE(args,
             (QStringList { QStringLiteral("--nobrowser"), QStringLiteral("--address"),
                            QStringLiteral("/0"), folder + QLatin1Char('/') + fileName }));
}

void TestManagerEditor::userBookmarksCaption_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("expectedCaption");
    QTest::newRow("display name") << QStringLiteral("Reader Display")
                                  << QStringLiteral("Reader Display");
    // Without a display name, Qt falls back to the application name that initTestCase() set.
    QTest::newRow("no display name") << QString() << QStringLiteral("EditorTest");
}

// The manager is held by a plain pointer, since the test did not make it and must not delete it.
// Each row asks for it again after changing the display name, and --nobrowser must be missing from
// the command line.
void TestManagerEditor::userBookmarksCaption()
{
    QFETCH(QString, displayName);
    QFETCH(QString, expectedCaption);
    QGuiApplication::setApplicationDisplayName(displayName);
    VelBookmarkManager *manager = VelBookmarkManager::userBookmarksManager();
    // The latest caller's caption wins, and the editor is told it serves a browser.
    QCOMPARE(launch(manager, QString(), false),
             (QStringList { QStringLiteral("--customcaption"), expectedCaption,
                            QStringLiteral("--dbusObjectName"), QStringLiteral("tavrin"),
                            manager->path() }));
    // Cleared again, because the display name is global and would carry over into later tests.
    QGuiApplication::setApplicationDisplayName(QString());
}

// Two attempts must give two signals, two boxes and two log lines, so a failure is not reported
// just once for each process or manager.
void TestManagerEditor::missingEditorIsReportedEveryTime()
{
    const QString emptyDir = m_dir.filePath(QStringLiteral("empty-bin"));
    QVERIFY(QDir().mkpath(emptyDir));
    // PATH is replaced here and not extended, so that an installed editor cannot be found; the
    // next line makes sure of it.
    SearchPath path(QFile::encodeName(emptyDir));
    QVERIFY(QStandardPaths::findExecutable(QStringLiteral("velorganizer")).isEmpty());

    ManagerPtr manager(VelBookmarkManager::managerForFile(
        m_dir.filePath(QStringLiteral("missing.xml")), QString()));
    // Has to exist before the first attempt: a box waits in its own event loop, and without the
    // catcher's timer nothing would close it.
    MessageBoxCatcher catcher;
    LogRecorder log;
    QSignalSpy errors(manager.get(), &VelBookmarkManager::error);
    manager->slotEditBookmarks();
    manager->slotEditBookmarksAtAddress(QStringLiteral("/0"));

    const QString message = QStringLiteral(
        "Cannot launch velorganizer.\n\nMost likely you do not have velorganizer currently "
        "installed");
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errors.at(0).at(0).toString(), message);
    QCOMPARE(errors.at(1).at(0).toString(), message);
    QCOMPARE(catcher.boxes.size(), 2);
    for (const auto &box : catcher.boxes) {
        QCOMPARE(box.title, QStringLiteral("EditorTest"));
        QCOMPARE(box.text, message);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QCOMPARE(log.messages(QtWarningMsg),
             (QStringList { QStringLiteral("Failed to start velorganizer"),
                            QStringLiteral("Failed to start velorganizer") }));

    // Without boxes the report still goes to the log and the signal.
    manager->setAutoErrorHandlingEnabled(false, nullptr);
    // The signal count goes up to three while the number of boxes stays at two.
    manager->slotEditBookmarks();
    QCOMPARE(errors.count(), 3);
    QCOMPARE(catcher.boxes.size(), 2);
}

// The program exists and is executable, so the search along PATH finds it, but the system cannot
// run it because its interpreter does not exist. The failure therefore comes from the start itself
// and not from the search, and must be reported in the same way.
void TestManagerEditor::editorThatCannotStartIsReported()
{
    const QString brokenDir = m_dir.filePath(QStringLiteral("broken-bin"));
    const QString program = brokenDir + QStringLiteral("/velorganizer");
    QVERIFY(VelTest::writeFile(program, "#!/nonexistent/interpreter\n"));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    SearchPath path(QFile::encodeName(brokenDir));
    QCOMPARE(QStandardPaths::findExecutable(QStringLiteral("velorganizer")), program);

    ManagerPtr manager(VelBookmarkManager::managerForFile(
        m_dir.filePath(QStringLiteral("broken.xml")), QString()));
    // Boxes are off and there is no catcher in this test; an open box would wait for an answer.
    manager->setAutoErrorHandlingEnabled(false, nullptr);
    QSignalSpy errors(manager.get(), &VelBookmarkManager::error);
    QTest::ignoreMessage(QtWarningMsg, "Failed to start velorganizer");
    manager->slotEditBookmarks();
    QCOMPARE(errors.count(), 1);
}

// Needs the full application and not the core one, because the error reports open message boxes.
QTEST_MAIN(TestManagerEditor)
#include "tst_managereditor.moc"
