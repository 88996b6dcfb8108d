/*
 * Drives the bookmark editor window the way a user would, with keys, actions, modal dialogs and
 * drops, and judges the result mostly by parsing the bookmark file again. Each test starts from a
 * fresh temporary directory holding the same small collection, opens a window through the real
 * command line parser, makes its changes and compares the lines of the saved tree. Changes from
 * outside are played by writing the same file behind the editor's back and waiting for the
 * manager's change signal. The window, the manager and the file share one path, so the window has
 * to go first, then the manager, then the directory.
 */
#include "options.h"
#include "organizermodel.h"
#include "organizerwindow.h"

#include <VelBookmarkDomBuilder>
#include <VelBookmarkGroup>
#include <VelBookmarkImporterBase>
#include <VelBookmarkManager>

#include "modaldialog.h"
#include "testsupport.h"
#include "treedump.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

const QByteArray collection
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE xbel>\n"
      "<xbel>\n"
      " <folder folded=\"no\"><title>Work</title>\n"
      "  <bookmark href=\"https://a.example/\"><title>Alpha</title></bookmark>\n"
      "  <folder><title>Deep</title>\n"
      "   <bookmark href=\"https://b.example/\"><title>Beta</title></bookmark>\n"
      "  </folder>\n"
      " </folder>\n"
      " <bookmark href=\"https://c.example/\"><title>Gamma</title></bookmark>\n"
      " <folder><title>Empty</title></folder>\n"
      "</xbel>\n";

// Shows what was really saved, not what the model holds. A folder becomes "F title", a bookmark "B
// title <url>" and a separator "S", with two spaces of indent for each level.
QStringList onDisk(const QString &path)
{
    QDomDocument doc;
    // A file that does not parse gives one marker line, which no expected list contains, so the
    // caller's comparison fails and prints it.
    if (!doc.setContent(VelTest::readFile(path)))
        return { QStringLiteral("<unreadable>") };
    return TreeDump::of(VelBookmarkGroup(doc.documentElement()), TreeDump::Plain).lines;
}

// Clicks the button of the open message box whose text is @p text.
std::function<void(QWidget *)> clickButton(const QString &text)
{
    // The text is captured by value because the returned function runs later, when the dialog is
    // open and the caller's argument may be gone.
    return [text](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            for (QAbstractButton *b : box->buttons()) {
                // Button texts may carry a mnemonic, so "&Cancel" has to match "Cancel". text()
                // returns a copy, and the button keeps its label.
                if (b->text().remove(QLatin1Char('&')) == text) {
                    b->click();
                    return;
                }
            }
        }
        // Reached when the widget is no message box or has no such button. Asking it to close lets
        // the modal loop end, and the test then fails on its own checks instead of waiting for an
        // answer.
        w->close();
    };
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and around every data row, so no
// row sees the file of another. The window is a local of each test and is destroyed before
// cleanup() runs.
class TestVelOrganizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void commandLine_data();
    void commandLine();
    void addressSelectsTheNode();
    void addressNamingNothing();
    void editInTheTreeSavedAndUndone();
    void inlineEditSurvivesAReload_data();
    void inlineEditSurvivesAReload();
    void detailsPane();
    void newNodesAndDelete();
    void keyboard();
    void propertiesThroughTheDialog();
    void copyAndPaste();
    void dragAndDropMovesAndUndoes();
    void folderRefusedIntoItsOwnSubtree();
    void filterKeepsAncestors();
    void ownSavesKeepTheUndoSteps();
    void fileReplacedOnDisk();
    void unsavedChangeIsNeverDroppedSilently_data();
    void unsavedChangeIsNeverDroppedSilently();
    void importCorpusFileThroughTheAction();
    void exportThroughTheActions_data();
    void exportThroughTheActions();
    void unreadableFileIsReadOnly();
    void missingFileCreatedByFirstEdit();
    void browserOnlyFields();
    void screenshot();

private:
    std::unique_ptr<OrganizerWindow> open(const QStringList &arguments = QStringList());
    std::unique_ptr<QTemporaryDir> m_dir;
    // The file open() passes to the editor and cleanup() looks the manager up by. A test that
    // wants another place changes this before it calls open(), and must leave it so until the end.
    QString m_path;
};

// Puts the file after the given arguments, so an option at the end of the list must bring its own
// value or it would swallow the path. The caller owns the window, and destroying it is what closes
// the editor.
std::unique_ptr<OrganizerWindow> TestVelOrganizer::open(const QStringList &arguments)
{
    const ParsedCommandLine parsed = parseOrganizerCommandLine(
        QStringList(QStringLiteral("velorganizer")) + arguments + QStringList(m_path));
    // QVERIFY returns without a value and so cannot be used in a function that returns one. A
    // wrong argument list is a mistake in the test itself and aborts the whole run.
    if (parsed.outcome != ParsedCommandLine::Run)
        qFatal("bad command line");
    auto window = std::make_unique<OrganizerWindow>(parsed.options);
    window->show();
    return window;
}

void TestVelOrganizer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure here makes Qt Test skip the test function, so no test works on a directory that
    // could not be created.
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("bookmarks.xml"));
    VelTest::writeFile(m_path, collection);
}

void TestVelOrganizer::cleanup()
{
    // The manager goes while its file still exists, so that it is not there to notice the
    // directory being removed. Deleting a null pointer does nothing, which covers tests that never
    // opened a window.
    delete VelBookmarkManager::managerForExternalFile(m_path);
    m_dir.reset();
}

void TestVelOrganizer::commandLine_data()
{
    // The values of each row below must follow this order and these types. The outcome is stored
    // as an int so that the enum needs no metatype declaration.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("browser");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("file");
    // What the manager passes, in its order.
    QTest::newRow("manager, no options") << QStringList({ "--nobrowser", "/c/b.xml" })
                                         << int(ParsedCommandLine::Run) << "" << false << ""
                                         << ""
                                         << "/c/b.xml";
    // Of the options given here, --address takes "/2/0" as its value, which leaves "/c/b.xml" as
    // the only positional argument.
    QTest::newRow("manager, every option")
        << QStringList({ "--customcaption", "Reader", "--dbusObjectName", "tavrin", "--address",
                         "/2/0", "/c/b.xml" })
        << int(ParsedCommandLine::Run) << "Reader" << true << "tavrin"
        << "/2/0"
        << "/c/b.xml";
    // A relative name is expected back as an absolute path, resolved against the directory the
    // test runs in.
    QTest::newRow("relative file")
        << QStringList({ "x.xml" }) << int(ParsedCommandLine::Run) << "" << true << ""
        << "" << QDir::current().absoluteFilePath("x.xml");
    // Everything after "--" is positional, so "-x.xml" is taken as a file name and not as an
    // unknown option.
    QTest::newRow("file starting with a dash")
        << QStringList({ "--", "-x.xml" }) << int(ParsedCommandLine::Run) << "" << true << ""
        << "" << QDir::current().absoluteFilePath("-x.xml");
    QTest::newRow("no file: the user's own")
        << QStringList() << int(ParsedCommandLine::Run) << "" << true << ""
        << ""
        << QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + "/tavrin/bookmarks.xml";
    // In this row and the others that do not end in Run, the last four values only fill the
    // columns: commandLine() returns before it fetches them.
    QTest::newRow("two files") << QStringList({ "a", "b" }) << int(ParsedCommandLine::Error) << ""
                               << true << ""
                               << ""
                               << "";
    QTest::newRow("unknown option")
        << QStringList({ "--frobnicate", "a" }) << int(ParsedCommandLine::Error) << "" << true << ""
        << ""
        << "";
    QTest::newRow("address without value")
        << QStringList({ "--address" }) << int(ParsedCommandLine::Error) << "" << true << ""
        << ""
        << "";
    QTest::newRow("help") << QStringList({ "--help" }) << int(ParsedCommandLine::ShowHelp) << ""
                          << true << ""
                          << ""
                          << "";
    QTest::newRow("version") << QStringList({ "--version" }) << int(ParsedCommandLine::ShowVersion)
                             << "" << true << ""
                             << ""
                             << "";
}

// Checks the outcome first, then what belongs to that outcome: the option names in the help, the
// program name in the version, some message for an error, and the parsed options only for Run.
void TestVelOrganizer::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, outcome);
    // The parser expects the program name as the first element, as in the argument list of a real
    // start.
    const ParsedCommandLine parsed
        = parseOrganizerCommandLine(QStringList(QStringLiteral("velorganizer")) + arguments);
    QCOMPARE(int(parsed.outcome), outcome);
    if (outcome == ParsedCommandLine::ShowHelp) {
        for (const char *option :
             { "--customcaption", "--nobrowser", "--dbusObjectName", "--address" })
            QVERIFY2(parsed.text.contains(QLatin1String(option)), option);
    }
    // Only the start of the text is compared, so the check holds for every release numbered
    // 0.something.
    if (outcome == ParsedCommandLine::ShowVersion)
        QVERIFY(parsed.text.startsWith(QStringLiteral("velorganizer 0.")));
    if (outcome == ParsedCommandLine::Error)
        QVERIFY(!parsed.text.isEmpty());
    if (outcome != ParsedCommandLine::Run)
        return;
    QFETCH(QString, caption);
    QFETCH(bool, browser);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, file);
    QCOMPARE(parsed.options.caption, caption);
    QCOMPARE(parsed.options.browser, browser);
    QCOMPARE(parsed.options.name, name);
    QCOMPARE(parsed.options.address, address);
    // The rows have no column for this flag. An empty address in a row stands for an option that
    // was not given, so the flag must be false exactly there.
    QCOMPARE(parsed.options.hasAddress, !address.isEmpty());
    QCOMPARE(parsed.options.file, file);
}

void TestVelOrganizer::addressSelectsTheNode()
{
    // /0/1/0 is read level by level: the first top node is Work, the second node in it is Deep,
    // and the first node in that is Beta.
    auto w = open({ QStringLiteral("--customcaption"), QStringLiteral("Reader"),
                    QStringLiteral("--address"), QStringLiteral("/0/1/0") });
    // The window hands out indexes of its source model, while the view works on the filter proxy.
    // Each index has to go through mapFromSource() before the view or its selection is asked about
    // it.
    const QModelIndex current = w->currentIndex();
    QCOMPARE(current.data().toString(), QStringLiteral("Beta"));
    QCOMPARE(current.data(VelBookmarkModel::AddressRole).toString(), QStringLiteral("/0/1/0"));
    // Revealed: every folder above it is open in the view.
    QVERIFY(w->view()->isExpanded(w->proxy()->mapFromSource(current.parent())));
    QVERIFY(w->view()->isExpanded(w->proxy()->mapFromSource(current.parent().parent())));
    QVERIFY(w->view()->selectionModel()->isSelected(w->proxy()->mapFromSource(current)));
    QCOMPARE(w->titleEdit()->text(), QStringLiteral("Beta"));
    QVERIFY(w->windowTitle().contains(QStringLiteral("Reader")));
}

void TestVelOrganizer::addressNamingNothing()
{
    // The collection has only the top rows 0 to 2, so 7 fails at the first step. The editor is
    // expected to fall back to the first node and to name the address in the status bar.
    auto w = open({ QStringLiteral("--address"), QStringLiteral("/7/3") });
    QCOMPARE(w->currentIndex(), w->model()->index(0, 0));
    QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("/7/3")));
}

void TestVelOrganizer::editInTheTreeSavedAndUndone()
{
    auto w = open();
    // Key events and shortcuts depend on focus, and focus needs an active window, so the test
    // waits for that before it presses anything.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const QModelIndex gamma = w->model()->index(1, 0);
    w->setCurrentIndex(gamma);
    w->view()->setFocus();
    QTest::keyClick(w->view(), Qt::Key_F2);
    // The delegate creates the line edit as a descendant of the view when F2 starts the editing,
    // so it can only be looked up after the key press.
    auto *editor = w->view()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    // The old title is replaced as a whole. Without the selection the typed text could be added to
    // "Gamma".
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Delta"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Return reaches the commit through the event loop, so the file is polled here. The undo and
    // redo further down act within the call and are checked at once.
    QTRY_VERIFY(onDisk(m_path).contains(QStringLiteral("B Delta <https://c.example/>")));
    QCOMPARE(w->undoStack()->count(), 1);
    // The key goes to the view, not to the editor: a line edit has an undo of its own, and the one
    // meant here is the window's.
    QTest::keyClick(w->view(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(onDisk(m_path).contains(QStringLiteral("B Gamma <https://c.example/>")));
    QVERIFY(w->action(QStringLiteral("redo"))->isEnabled());
    w->action(QStringLiteral("redo"))->trigger();
    QVERIFY(onDisk(m_path).contains(QStringLiteral("B Delta <https://c.example/>")));
}

void TestVelOrganizer::inlineEditSurvivesAReload_data()
{
    // "reload" names what happens while the title is being typed, "theirs" is the new file content
    // and is used only by the "replace" rows, and "expected" is the file at the end.
    QTest::addColumn<QString>("reload");
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<QStringList>("expected");
    // Typed in two parts, " Del" before the reload and "ta" after it, so "Gamma Delta" on disk
    // proves that the first part survived.
    const QStringList renamed = { "F Work",
                                  "  B Alpha <https://a.example/>",
                                  "  F Deep",
                                  "    B Beta <https://b.example/>",
                                  "B Gamma Delta <https://c.example/>",
                                  "F Empty" };
    // The echo of the editor's own save, and a reload asked for by a program
    // that changed nothing: the file as the editor left it.
    QTest::newRow("own save") << "save" << QByteArray() << renamed;
    QTest::newRow("notifyCompleteChange") << "notify" << QByteArray() << renamed;
    // Another program changes the file elsewhere: the node is where it was.
    QByteArray appended = collection;
    // The new bookmark goes behind the last node and becomes /3, so Gamma stays at /1 and its text
    // can go back to it.
    appended.replace("</xbel>",
                     "<bookmark href=\"https://t.example/\"><title>Theirs</title>"
                     "</bookmark></xbel>");
    QTest::newRow("replaced, node in place")
        << "replace" << appended
        << (renamed + QStringList(QStringLiteral("B Theirs <https://t.example/>")));
    // Another program puts a node before it: its address names another node
    // now, which must not get the text.
    QByteArray moved = collection;
    // The new bookmark becomes /0, which pushes Work from /0 to /1 and Gamma from /1 to /2. An
    // editor that trusted the address alone would rename Work.
    moved.replace("<xbel>\n",
                  "<xbel>\n<bookmark href=\"https://t.example/\"><title>Theirs</title>"
                  "</bookmark>\n");
    QTest::newRow("replaced, node moved")
        << "replace" << moved
        << QStringList({ "B Theirs <https://t.example/>", "F Work",
                         "  B Alpha <https://a.example/>", "  F Deep",
                         "    B Beta <https://b.example/>", "B Gamma <https://c.example/>",
                         "F Empty" });
}

// Starts an inline edit, lets a reload reset the model in the middle of it, and then checks one of
// two ends: the editor comes back on the same node with its text, or it stays closed and the text
// is offered in the status bar.
void TestVelOrganizer::inlineEditSurvivesAReload()
{
    QFETCH(QString, reload);
    QFETCH(QByteArray, theirs);
    QFETCH(QStringList, expected);
    auto w = open();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // The spy has to exist before the first change, so that the signal for the "save" row's own
    // write is counted however early it comes.
    QSignalSpy reloaded(w->manager(), &VelBookmarkManager::changed);
    w->setCurrentIndex(w->model()->index(1, 0));
    if (reload == QLatin1String("save")) {
        // A comment typed in the details pane is saved when F2 takes the
        // focus to the tree; the file watch echoes that save while the
        // title is being typed.
        w->descriptionEdit()->setFocus();
        QTest::keyClicks(w->descriptionEdit(), QStringLiteral("the third"));
    }
    w->view()->setFocus();
    // Confirms that the comment was written when the focus moved. Without a save at this point
    // there would be no echo to wait for below.
    if (reload == QLatin1String("save"))
        QVERIFY(VelTest::readFile(m_path).contains("the third"));
    QTest::keyClick(w->view(), Qt::Key_F2);
    // A guarded pointer turns null when the editor is deleted, which is how the test sees the
    // reset later. A plain pointer would be left dangling.
    QPointer<QLineEdit> editor = w->view()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    // An inline editor starts with its text selected. End drops the selection, so " Del" is added
    // to "Gamma" and gives "Gamma Del".
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral(" Del"));

    if (reload == QLatin1String("notify")) {
        w->manager()->notifyCompleteChange(QStringLiteral("elsewhere"));
    } else if (reload == QLatin1String("replace")) {
        // QSaveFile writes a temporary file and renames it over the target on commit, so the
        // editor never reads a half-written document.
        QSaveFile out(m_path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(theirs);
        QVERIFY(out.commit());
    }
    // In the "save" row nothing was triggered just above. The signal awaited is the late echo of
    // the comment saved before F2.
    QTRY_VERIFY(reloaded.count() >= 1);
    // The reset closed the editor it found.
    QTRY_VERIFY(!editor);

    // Looked up anew because the first editor is gone. This may be null or a different line edit.
    auto *again = w->view()->findChild<QLineEdit *>();
    // The expected list also selects the branch: only the "node moved" row still has Gamma under
    // its old title.
    if (expected.contains(QStringLiteral("B Gamma <https://c.example/>"))) {
        // Not reopened on the node now at that address; the text is shown
        // so that the user can type it again.
        QVERIFY(!again || !again->isVisible());
        // Both parts count here, the old title and the typed " Del", since the status bar is the
        // only place where the user can still find them.
        QVERIFY2(w->statusBar()->currentMessage().contains(QStringLiteral("Gamma Del")),
                 qPrintable(w->statusBar()->currentMessage()));
        QTRY_COMPARE(onDisk(m_path), expected);
        // Row 1 is Work after the move, and it must have kept its own title.
        QCOMPARE(w->model()->index(1, 0).data().toString(), QStringLiteral("Work"));
        return;
    }
    QVERIFY(again);
    QVERIFY(again->isVisible());
    QCOMPARE(again->text(), QStringLiteral("Gamma Del"));
    // The selection has to be restored along with the editor, or the commit would go to another
    // row than the one shown.
    QCOMPARE(w->currentIndex(), w->model()->index(1, 0));
    // Typing goes on where it stopped, and the commit saves it.
    QTest::keyClicks(again, QStringLiteral("ta"));
    QTest::keyClick(again, Qt::Key_Return);
    QTRY_COMPARE(onDisk(m_path), expected);
    QCOMPARE(w->model()->index(1, 0).data().toString(), QStringLiteral("Gamma Delta"));
    // One step, undone as one.
    w->action(QStringLiteral("undo"))->trigger();
    QVERIFY(onDisk(m_path).contains(QStringLiteral("B Gamma <https://c.example/>")));
}

// Edits one bookmark through its three fields, checks the saved file after them, and then takes
// back every step.
void TestVelOrganizer::detailsPane()
{
    auto w = open({ QStringLiteral("--address"), QStringLiteral("/1") });
    QCOMPARE(w->urlEdit()->text(), QStringLiteral("https://c.example/"));
    // Stands in for typing and leaving a field. setText() clears the modified flag, so it is set
    // again by hand before the signal goes out; an unmodified field is taken as untouched, as the
    // check further down shows.
    const auto edit = [](QLineEdit *e, const QString &text) {
        e->setText(text);
        e->setModified(true);
        Q_EMIT e->editingFinished();
    };
    edit(w->urlEdit(), QStringLiteral("d.example/page"));
    edit(w->descriptionEdit(), QStringLiteral("A note"));
    edit(w->titleEdit(), QStringLiteral("Delta"));
    QVERIFY(onDisk(m_path).contains(QStringLiteral("B Delta <http://d.example/page>")));
    QDomDocument doc;
    // The plain dump lines carry title and URL but no description, so the file is parsed here to
    // read it.
    QVERIFY(doc.setContent(VelTest::readFile(m_path)));
    // Walks to the second top node: first() is Work, its parent group is the root, and next()
    // after Work is the bookmark just edited.
    QCOMPARE(VelBookmarkGroup(doc.documentElement())
                 .first()
                 .parentGroup()
                 .next(VelBookmarkGroup(doc.documentElement()).first())
                 .description(),
             QStringLiteral("A note"));
    // Focus leaving an untouched field changes nothing.
    Q_EMIT w->titleEdit()->editingFinished();
    // One step for each of the three edits, and none for the signal sent from the unmodified title
    // field.
    QCOMPARE(w->undoStack()->count(), 3);
    // A folder has no URL to edit.
    w->setCurrentIndex(w->model()->index(0, 0));
    QVERIFY(!w->urlEdit()->isEnabled());
    QCOMPARE(w->titleEdit()->text(), QStringLiteral("Work"));
    // Runs until the stack is empty, three times here, and so also shows that the steps can be
    // undone in a row.
    while (w->undoStack()->canUndo())
        w->action(QStringLiteral("undo"))->trigger();
    QCOMPARE(VelTest::readFile(m_path).contains("https://c.example/"), true);
    QVERIFY(onDisk(m_path).contains(QStringLiteral("B Gamma <https://c.example/>")));
}

// Creates three nodes, deletes a folder after a refused attempt, and undoes it all. The count of
// undos at the end depends on each of these being one step.
void TestVelOrganizer::newNodesAndDelete()
{
    auto w = open({ QStringLiteral("--address"), QStringLiteral("/1") });
    const QStringList before = onDisk(m_path);
    // Gamma is current when the first action runs. Each new node has to become current in turn for
    // the next one to land behind it.
    w->action(QStringLiteral("new_folder"))->trigger();
    w->action(QStringLiteral("new_separator"))->trigger();
    w->action(QStringLiteral("new_bookmark"))->trigger();
    // Each lands after the one before: after Gamma, in order.
    QCOMPARE(
        onDisk(m_path).mid(4, 4),
        QStringList({ "B Gamma <https://c.example/>", "F New Folder", "S", "B New Bookmark <>" }));
    // Deleting asks first; "Cancel" keeps everything.
    w->setCurrentIndex(w->model()->index(0, 0));
    // The first callback answers the dialog and the second causes it. The action does not return
    // until the box is answered, so both must be given together.
    withModalDialog<int>(clickButton(QStringLiteral("Cancel")), [&]() {
        w->action(QStringLiteral("delete"))->trigger();
        return 0;
    });
    QCOMPARE(onDisk(m_path).first(), QStringLiteral("F Work"));
    QString question;
    withModalDialog<int>(
        [&](QWidget *dialog) {
            // The text is read before the click, because the click ends the dialog.
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                question = box->text();
            clickButton(QStringLiteral("Delete"))(dialog);
        },
        [&]() {
            w->action(QStringLiteral("delete"))->trigger();
            return 0;
        });
    QVERIFY2(question.contains(QStringLiteral("everything in it")), qPrintable(question));
    QCOMPARE(onDisk(m_path).first(), QStringLiteral("B Gamma <https://c.example/>"));
    // Three creations and one deletion make four steps. The cancelled deletion added none, or the
    // tree would not be back at its start and undo would still be enabled.
    for (int i = 0; i < 4; ++i)
        w->action(QStringLiteral("undo"))->trigger();
    QCOMPARE(onDisk(m_path), before);
    QVERIFY(!w->action(QStringLiteral("undo"))->isEnabled());
}

void TestVelOrganizer::keyboard()
{
    auto w = open({ QStringLiteral("--address"), QStringLiteral("/1") });
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->view()->setFocus();
    // Delete asks; Return takes the default, which is "Cancel".
    bool asked = false;
    // The flag proves that the question appeared. Without it the test would also pass if the
    // Delete key did nothing, since the bookmark would be there either way.
    withModalDialog<int>(
        [&asked](QWidget *dialog) {
            asked = true;
            QTest::keyClick(dialog, Qt::Key_Return);
        },
        [&]() {
            QTest::keyClick(w->view(), Qt::Key_Delete);
            return 0;
        });
    QVERIFY(onDisk(m_path).contains(QStringLiteral("B Gamma <https://c.example/>")));
    QVERIFY(asked);
    // Shortcuts reach a window that is active again once the box is gone.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    withModalDialog<int>(clickButton(QStringLiteral("Delete")), [&]() {
        QTest::keyClick(w->view(), Qt::Key_Delete);
        return 0;
    });
    // The same key with the other answer removes the bookmark, so the earlier result came from the
    // answer and not from a dead shortcut.
    QVERIFY(!onDisk(m_path).contains(QStringLiteral("B Gamma <https://c.example/>")));
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // The undo is given by keyboard as well, which works only because the window was made active
    // again after the dialog.
    QTest::keyClick(w->view(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(onDisk(m_path).contains(QStringLiteral("B Gamma <https://c.example/>")));
    QTest::keyClick(w->view(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(w->filterEdit()->hasFocus());
}

// Changes title and comment through one dialog, where the details pane would make two steps, and
// checks that a single undo takes back both.
void TestVelOrganizer::propertiesThroughTheDialog()
{
    auto w = open({ QStringLiteral("--address"), QStringLiteral("/1") });
    const QStringList before = onDisk(m_path);
    QString title;
    withModalDialog<int>(
        [&](QWidget *dialog) {
            // The library's dialog: name, location and comment, in that order.
            const QList<QLineEdit *> fields = dialog->findChildren<QLineEdit *>();
            auto *box = qobject_cast<QDialog *>(dialog);
            // If another dialog turns up it is closed and the title stays empty, so the comparison
            // after the call fails without indexing past the end of the list.
            if (fields.size() < 3 || !box) {
                dialog->close();
                return;
            }
            title = fields.at(0)->text();
            fields.at(0)->setText(QStringLiteral("Gamma Ray"));
            // The middle field, the location, is left alone, which is why the URL is still the old
            // one in the saved line.
            fields.at(2)->setText(QStringLiteral("from the dialog"));
            box->accept();
        },
        [&]() {
            w->action(QStringLiteral("properties"))->trigger();
            return 0;
        });
    QCOMPARE(title, QStringLiteral("Gamma"));
    QVERIFY(onDisk(m_path).contains(QStringLiteral("B Gamma Ray <https://c.example/>")));
    QVERIFY(VelTest::readFile(m_path).contains("from the dialog"));
    // The tree and the details show it, and one step takes it back.
    QCOMPARE(w->model()->index(1, 0).data().toString(), QStringLiteral("Gamma Ray"));
    QCOMPARE(w->titleEdit()->text(), QStringLiteral("Gamma Ray"));
    QCOMPARE(w->undoStack()->count(), 1);
    w->action(QStringLiteral("undo"))->trigger();
    QCOMPARE(onDisk(m_path), before);
    // The dump compared above does not show comments, so the raw file is searched to see that the
    // comment is gone too.
    QVERIFY(!VelTest::readFile(m_path).contains("from the dialog"));
}

// Covers both sources of a paste: nodes copied in the editor, which keep their structure, and
// plain URLs from another program.
void TestVelOrganizer::copyAndPaste()
{
    auto w = open({ QStringLiteral("--address"), QStringLiteral("/0") });
    const QStringList before = onDisk(m_path);
    w->action(QStringLiteral("copy"))->trigger();
    QVERIFY(
        QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/x-xbel")));
    // One URL for one copied node, although the folder holds two bookmarks further down.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->urls().size(), 1);
    // Into the open folder Work itself: a copy of it, at its top.
    w->action(QStringLiteral("paste"))->trigger();
    QCOMPARE(
        onDisk(m_path).mid(0, 6),
        QStringList({ "F Work", "  F Work", "    B Alpha <https://a.example/>", "    F Deep",
                      "      B Beta <https://b.example/>", "  B Alpha <https://a.example/>" }));
    // The pasted copy becomes the current node. It sits at the top of Work, so its address is /0/0
    // and Alpha moves on to /0/1.
    QCOMPARE(w->currentIndex().data(VelBookmarkModel::AddressRole).toString(),
             QStringLiteral("/0/0"));
    w->action(QStringLiteral("undo"))->trigger();
    QCOMPARE(onDisk(m_path), before);
    // URLs another program copied: bookmarks after the selected one.
    auto *mime = new QMimeData;
    // The clipboard takes ownership of the object in setMimeData(), so it is created with new and
    // not deleted here.
    mime->setUrls({ QUrl(QStringLiteral("https://x.example/")) });
    QGuiApplication::clipboard()->setMimeData(mime);
    w->setCurrentIndex(w->model()->index(1, 0));
    w->action(QStringLiteral("paste"))->trigger();
    QCOMPARE(onDisk(m_path).at(5), QStringLiteral("B https://x.example/ <https://x.example/>"));
}

// Calls the proxy model directly with the arguments a view would pass, since a real drag runs a
// platform loop that a test can hardly steer.
void TestVelOrganizer::dragAndDropMovesAndUndoes()
{
    auto w = open();
    const QStringList before = onDisk(m_path);
    QSortFilterProxyModel *proxy = w->proxy();
    // What the view does for a drag of Gamma onto the folder Empty.
    const QModelIndex gamma = proxy->index(1, 0);
    // mimeData() hands a new object to the caller, so a smart pointer holds it. The index is one
    // of the proxy's, as the view would pass it.
    std::unique_ptr<QMimeData> mime(proxy->mimeData({ gamma }));
    const QModelIndex empty = proxy->index(2, 0);
    QVERIFY(proxy->canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, empty));
    // A view passes row and column -1 for a drop onto an item.
    proxy->dropMimeData(mime.get(), Qt::MoveAction, -1, -1, empty);
    QCOMPARE(onDisk(m_path).mid(4), QStringList({ "F Empty", "  B Gamma <https://c.example/>" }));
    QCOMPARE(w->undoStack()->count(), 1);
    // A copy of a folder from inside the tree, dropped at the top.
    std::unique_ptr<QMimeData> work(proxy->mimeData({ proxy->index(0, 0) }));
    QVERIFY(proxy->dropMimeData(work.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    // The copy and the original of Work have the same four lines, so this holds with or without
    // the drop. The count that follows tells the difference: 6 lines and 4 copied ones make 10.
    QCOMPARE(onDisk(m_path).mid(0, 4), before.mid(0, 4));
    QCOMPARE(onDisk(m_path).size(), 10);
    // The first undo removes the copy, the second puts Gamma back. The single redo after them must
    // bring back only the move.
    w->action(QStringLiteral("undo"))->trigger();
    w->action(QStringLiteral("undo"))->trigger();
    QCOMPARE(onDisk(m_path), before);
    w->action(QStringLiteral("redo"))->trigger();
    QCOMPARE(onDisk(m_path).mid(4), QStringList({ "F Empty", "  B Gamma <https://c.example/>" }));
}

// A folder moved below itself would be cut off from the root together with all it holds. Both the
// query and the drop itself have to refuse, because a drop can be called without asking first.
void TestVelOrganizer::folderRefusedIntoItsOwnSubtree()
{
    auto w = open();
    // The raw bytes are kept, not the dump, so that even a rewrite with the same tree would be
    // noticed.
    const QByteArray before = VelTest::readFile(m_path);
    QSortFilterProxyModel *proxy = w->proxy();
    const QModelIndex work = proxy->index(0, 0);
    // Row 1 in Work is Deep, after Alpha at row 0.
    const QModelIndex deep = proxy->index(1, 0, work);
    QVERIFY(deep.isValid());
    std::unique_ptr<QMimeData> mime(proxy->mimeData({ work }));
    QVERIFY(!proxy->canDropMimeData(mime.get(), Qt::MoveAction, 0, 0, deep));
    QVERIFY(!proxy->dropMimeData(mime.get(), Qt::MoveAction, 0, 0, deep));
    // The same refusal for a drop onto the folder itself, which a view reports with row and column
    // -1.
    QVERIFY(!proxy->dropMimeData(mime.get(), Qt::MoveAction, -1, -1, work));
    QCOMPARE(VelTest::readFile(m_path), before);
    QCOMPARE(w->undoStack()->count(), 0);
}

void TestVelOrganizer::filterKeepsAncestors()
{
    auto w = open();
    // The text is in another case than the file and occurs only in Beta's URL, so this checks that
    // case is ignored and that URLs are searched as well as titles.
    QTest::keyClicks(w->filterEdit(), QStringLiteral("b.EXAMPLE"));
    QSortFilterProxyModel *proxy = w->proxy();
    QCOMPARE(proxy->rowCount(), 1);
    const QModelIndex work = proxy->index(0, 0);
    QCOMPARE(work.data().toString(), QStringLiteral("Work"));
    // Alpha is filtered out although its parent is shown: Work is there only as the way to Beta,
    // and Deep is its one remaining child.
    QCOMPARE(proxy->rowCount(work), 1);
    QCOMPARE(proxy->index(0, 0, proxy->index(0, 0, work)).data().toString(),
             QStringLiteral("Beta"));
    // The match lies two levels down and would stay hidden if the filter did not open the folders
    // above it.
    QVERIFY(w->view()->isExpanded(work));
    w->filterEdit()->clear();
    QCOMPARE(proxy->rowCount(), 3);
}

// The editor's save comes back as a change of the file. Taking that echo for someone else's change
// would clear the undo stack after every edit.
void TestVelOrganizer::ownSavesKeepTheUndoSteps()
{
    auto w = open();
    QSignalSpy reloaded(w->manager(), &VelBookmarkManager::changed);
    QVERIFY(w->model()->setData(w->model()->index(1, 0), QStringLiteral("Delta")));
    // The file watch reports the editor's own save as a change of the file.
    QTRY_VERIFY(reloaded.count() >= 1);
    QCOMPARE(w->undoStack()->count(), 1);
    QCOMPARE(w->model()->index(1, 0).data().toString(), QStringLiteral("Delta"));
    // The step was recorded before the reload, so this shows that it still finds its node in the
    // reloaded tree.
    w->action(QStringLiteral("undo"))->trigger();
    QVERIFY(onDisk(m_path).contains(QStringLiteral("B Gamma <https://c.example/>")));
}

// The counterpart of the echo test: the content differs from what the editor saved, so the tree is
// replaced and the old undo steps have to go.
void TestVelOrganizer::fileReplacedOnDisk()
{
    auto w = open();
    QVERIFY(w->model()->setData(w->model()->index(1, 0), QStringLiteral("Delta")));
    QSignalSpy reloaded(w->manager(), &VelBookmarkManager::changed);
    // Waits until the echo of the editor's own save is over, so that what follows can only be a
    // reaction to the foreign file.
    QTRY_VERIFY(reloaded.count() >= 1);
    reloaded.clear();
    QSaveFile out(m_path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("<xbel><folder><title>Theirs</title>"
              "<bookmark href=\"https://t.example/\"><title>T</title></bookmark></folder></xbel>");
    QVERIFY(out.commit());
    QTRY_COMPARE(w->model()->index(0, 0).data().toString(), QStringLiteral("Theirs"));
    QCOMPARE(w->proxy()->rowCount(), 1);
    // Their change ends the steps that named the old tree.
    QCOMPARE(w->undoStack()->count(), 0);
    QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("another program")));
    // And the editor goes on on their file.
    QVERIFY(w->model()->setData(w->model()->index(0, 0), QStringLiteral("Ours now")));
    QCOMPARE(onDisk(m_path), QStringList({ "F Ours now", "  B T <https://t.example/>" }));
}

void TestVelOrganizer::unsavedChangeIsNeverDroppedSilently_data()
{
    // "answer" is the button to press, "expected" the file afterwards and "shown" the title of the
    // first row in the tree. File and tree have to agree whichever answer is given.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("shown");
    QTest::newRow("keep mine") << "Keep Mine" << QStringList({ "F New Folder" }) << "New Folder";
    QTest::newRow("load theirs") << "Load Theirs"
                                 << QStringList({ "B Theirs <https://t.example/>" }) << "Theirs";
}

// Brings the editor into a state where its change exists only in memory, lets another program
// write the file, and checks that the user is asked which of the two to keep.
void TestVelOrganizer::unsavedChangeIsNeverDroppedSilently()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, expected);
    // The collection in a folder of its own, which goes away and comes back.
    const QString folder = m_dir->filePath(QStringLiteral("sub"));
    // Redirects the member itself, so that open() and cleanup() use the new path too.
    m_path = folder + QStringLiteral("/bookmarks.xml");
    VelTest::writeFile(m_path, "<xbel/>");
    auto w = open();
    QSignalSpy reloaded(w->manager(), &VelBookmarkManager::changed);
    // A file where the folder was: no save can make its way there.
    QVERIFY(QDir(folder).removeRecursively());
    // The removal has to be noticed before the next steps, or its signal could be mixed up with
    // the later ones.
    QTRY_VERIFY(reloaded.count() >= 1);
    VelTest::writeFile(folder, "in the way");
    w->action(QStringLiteral("new_folder"))->trigger();
    QVERIFY2(w->bannerText().contains(QStringLiteral("could not be saved")),
             qPrintable(w->bannerText()));
    // The failed save does not take the change back: the new folder is still the one row of the
    // tree.
    QCOMPARE(w->model()->rowCount(), 1);
    // Another program writes its version: the editor asks before it drops its own.
    QString question;
    withModalDialog<int>(
        [&](QWidget *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                question = box->text();
            clickButton(answer)(dialog);
        },
        [&]() {
            // The foreign write belongs in this callback because no call of the test raises the
            // question; it comes from the event loop after the file changed, when the answering
            // callback must already be in place.
            reloaded.clear();
            // The plain file has to go first, since it occupies the name of the folder the
            // bookmark file is written into.
            QFile::remove(folder);
            VelTest::writeFile(m_path,
                               "<xbel><bookmark href=\"https://t.example/\"><title>Theirs</title>"
                               "</bookmark></xbel>");
            // Gives up after ten seconds and leaves the question empty, so the check below fails
            // with a message.
            if (!QTest::qWaitFor([&]() { return !question.isEmpty(); }, 10000))
                return 0;
            // Lets the events that follow the answer run before the callback ends.
            QTest::qWait(50);
            return 0;
        });
    QVERIFY2(question.contains(QStringLiteral("could not be saved")), qPrintable(question));
    // With "Keep Mine" the editor writes its own tree over theirs, so the file changes once more
    // after the answer; hence the polling.
    QTRY_COMPARE(onDisk(m_path), expected);
    QFETCH(QString, shown);
    QTRY_COMPARE(w->model()->index(0, 0).data().toString(), shown);
}

// Imports the same file twice, directly through the library and through the action, and expects
// the same nodes from both, the second time inside a new folder behind the existing ones.
void TestVelOrganizer::importCorpusFileThroughTheAction()
{
    const QString corpus = VelTest::corpusDir();
    if (corpus.isEmpty())
        QSKIP("the corpus is absent (VELBOOKMARKS_CORPUS_DIR)");
    const QString source = corpus + QStringLiteral("/netscape/shaarli-firefox_nested.htm");
    // What the importer makes of the file on its own.
    QDomDocument expected = VelTest::documentFromXml(QStringLiteral("<!DOCTYPE xbel><xbel/>"));
    {
        std::unique_ptr<VelBookmarkImporterBase> importer(
            VelBookmarkImporterBase::factory(QStringLiteral("mozilla")));
        // The builder puts the nodes into the group it is given, here the root of an empty
        // document. It has to be connected before parse(), because it builds from what the
        // importer reports while parsing.
        VelBookmarkDomBuilder builder(VelBookmarkGroup(expected.documentElement()), nullptr);
        importer->setSourceFile(source);
        builder.connectImporter(importer.get());
        importer->parse();
    }
    QStringList expectedLines;
    // The action puts the nodes into a folder of their own, one level deeper than in the direct
    // import, hence two more spaces on each line.
    for (const QString &line :
         TreeDump::of(VelBookmarkGroup(expected.documentElement()), TreeDump::Plain).lines)
        expectedLines << QStringLiteral("  ") + line;
    // Guards against an empty result on both sides, which would compare as equal.
    QVERIFY(expectedLines.size() > 10);

    auto w = open();
    const QStringList before = onDisk(m_path);
    QString title;
    withModalDialog<int>(
        [&](QWidget *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            if (!files) {
                dialog->close();
                return;
            }
            title = files->windowTitle();
            files->selectFile(source);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog *>(files)->accept();
        },
        [&]() {
            w->action(QStringLiteral("import_mozilla"))->trigger();
            return 0;
        });
    QCOMPARE(title, QStringLiteral("Import Bookmarks"));
    const QStringList after = onDisk(m_path);
    // The file must consist of the old lines, one line for the new folder and then the imported
    // nodes. The three comparisons cover it without a gap.
    QCOMPARE(after.mid(0, before.size()), before);
    QCOMPARE(after.at(before.size()), QStringLiteral("F Imported from shaarli-firefox_nested.htm"));
    QCOMPARE(after.mid(before.size() + 1), expectedLines);
    QCOMPARE(w->currentIndex().data().toString(),
             QStringLiteral("Imported from shaarli-firefox_nested.htm"));
    w->action(QStringLiteral("undo"))->trigger();
    QCOMPARE(onDisk(m_path), before);
    // Cancelling the file dialog imports nothing.
    withModalDialog<int>([](QWidget *dialog) { dialog->close(); },
                         [&]() {
                             w->action(QStringLiteral("import_opera"))->trigger();
                             return 0;
                         });
    QCOMPARE(onDisk(m_path), before);
}

// "target" is a name inside the temporary directory and "format" the name the library's importer
// factory knows the result by; it differs from the action's name for the html row.
void TestVelOrganizer::exportThroughTheActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("format");
    QTest::newRow("html") << "export_netscape"
                          << "out.html"
                          << "mozilla";
    QTest::newRow("opera") << "export_opera"
                           << "out.adr"
                           << "opera";
    QTest::newRow("ie") << "export_ie"
                        << "favorites"
                        << "ie";
}

void TestVelOrganizer::exportThroughTheActions()
{
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(QString, format);
    const QString out = m_dir->filePath(target);
    // This format is a folder, not a single file, and the dialog can only be pointed at a folder
    // that exists.
    if (format == QLatin1String("ie"))
        QVERIFY(QDir().mkpath(out));
    auto w = open();
    withModalDialog<int>(
        [&](QWidget *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            if (!files) {
                dialog->close();
                return;
            }
            // The dialog opens where the last one was left (the corpus, after
            // the import test), and its folder model fills in the background;
            // the answer is given whole and taken as it is, so that nothing
            // the model does meanwhile turns the choice into a folder.
            if (format == QLatin1String("ie")) {
                files->setDirectory(out);
            } else {
                files->setDirectory(QFileInfo(out).absolutePath());
                files->selectFile(out);
            }
            static_cast<QDialog *>(files)->done(QDialog::Accepted);
        },
        [&]() {
            w->action(action)->trigger();
            return 0;
        });
    // Read back with the library's importer of that format.
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral("<!DOCTYPE xbel><xbel/>"));
    {
        // Reading the export back checks its content without tying the test to the exact text of
        // each format.
        std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(format));
        VelBookmarkDomBuilder builder(VelBookmarkGroup(doc.documentElement()), nullptr);
        importer->setSourceFile(out);
        builder.connectImporter(importer.get());
        importer->parse();
    }
    const TreeDump back = TreeDump::of(VelBookmarkGroup(doc.documentElement()), TreeDump::Plain);
    // Alpha, Beta and Gamma: the nested ones have to come through as well, not just the top level.
    QCOMPARE(back.bookmarks, 3);
    QVERIFY2(back.lines.contains(QStringLiteral("B Gamma <https://c.example/>")),
             qPrintable(back.lines.join(QLatin1Char('\n'))));
    QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("Exported")));
    // A new file leaves nothing beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({ "bookmarks.xml", target }));
}

// Shows that a file the editor cannot parse is never written to, by the menu or by the model, and
// that the lock ends as soon as the file becomes readable.
void TestVelOrganizer::unreadableFileIsReadOnly()
{
    // Cut off in the middle of a bookmark, with three elements left open. Saving a tree built from
    // the readable part would lose whatever the user might still rescue.
    const QByteArray broken = "<xbel><folder><title>Half</title><bookmark href=\"x\">";
    VelTest::writeFile(m_path, broken);
    auto w = open();
    QVERIFY(w->isReadOnly());
    QVERIFY2(w->bannerText().contains(QStringLiteral("not well-formed")),
             qPrintable(w->bannerText()));
    QVERIFY(w->windowTitle().contains(QStringLiteral("read-only")));
    for (const char *name : { "new_bookmark", "new_folder", "new_separator", "delete", "undo",
                              "import_mozilla", "properties", "rename" })
        QVERIFY2(!w->action(QLatin1String(name))->isEnabled(), name);
    // Triggering a disabled action has no effect. The model is then asked directly, since it must
    // refuse on its own when no action stands in between.
    w->action(QStringLiteral("new_folder"))->trigger();
    QVERIFY(!w->model()->insertFolder(QModelIndex(), 0, QStringLiteral("x")).isValid());
    QCOMPARE(VelTest::readFile(m_path), broken);
    // The directory listing shows that no backup or temporary file was left behind either.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({ "bookmarks.xml" }));
    // Mended by someone else: the editor may change it again.
    QSaveFile out(m_path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(collection);
    QVERIFY(out.commit());
    // The change is picked up by the file watch, so the state is polled. The edit that follows has
    // to reach the disk again.
    QTRY_VERIFY(!w->isReadOnly());
    QVERIFY(w->bannerText().isEmpty());
    QVERIFY(w->model()->setData(w->model()->index(1, 0), QStringLiteral("Delta")));
    QVERIFY(onDisk(m_path).contains(QStringLiteral("B Delta <https://c.example/>")));
}

void TestVelOrganizer::missingFileCreatedByFirstEdit()
{
    QFile::remove(m_path);
    // Neither of the two folders exists, so the first save has to create them as well as the file.
    m_path = m_dir->filePath(QStringLiteral("new/folder/bookmarks.xml"));
    auto w = open();
    QVERIFY(!w->isReadOnly());
    QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("created")));
    QCOMPARE(w->model()->rowCount(), 0);
    // Opening and showing an empty tree must not write anything; only the edit below may create
    // the file.
    QVERIFY(!QFile::exists(m_path));
    w->action(QStringLiteral("new_folder"))->trigger();
    QCOMPARE(onDisk(m_path), QStringList({ "F New Folder" }));
}

// Opens the editor twice, with and without the browser fields. The inner block destroys the first
// window before its manager is deleted.
void TestVelOrganizer::browserOnlyFields()
{
    {
        auto w = open({ QStringLiteral("--address"), QStringLiteral("/1") });
        QVERIFY(w->toolbarBox()->isVisible());
        w->toolbarBox()->click();
        QVERIFY(VelTest::readFile(m_path).contains("showintoolbar"));
        w->action(QStringLiteral("undo"))->trigger();
        QVERIFY(!w->toolbarBox()->isChecked() || !VelTest::readFile(m_path).contains(">yes<"));
    }
    // The second window must not find the manager of the first one, which was set up without
    // --nobrowser.
    delete VelBookmarkManager::managerForExternalFile(m_path);
    auto w = open({ QStringLiteral("--nobrowser") });
    QVERIFY(!w->toolbarBox()->isVisible());
}

void TestVelOrganizer::screenshot()
{
    // The picture in the README: the editor on a collection of the corpus.
    const QString corpus = VelTest::corpusDir();
    if (corpus.isEmpty())
        QSKIP("the corpus is absent (VELBOOKMARKS_CORPUS_DIR)");
    // The fixture is removed so that the manager starts with an empty document and the picture
    // shows nothing but the imported nodes.
    QFile::remove(m_path);
    {
        VelBookmarkManager *m = VelBookmarkManager::managerForFile(m_path, QString());
        std::unique_ptr<VelBookmarkImporterBase> importer(
            VelBookmarkImporterBase::factory(QStringLiteral("mozilla")));
        VelBookmarkDomBuilder builder(m->root(), m);
        importer->setSourceFile(corpus + QStringLiteral("/netscape/shaarli-chromium_nested.htm"));
        builder.connectImporter(importer.get());
        importer->parse();
        // The window created below reads the file, so the imported tree has to be on disk before
        // that.
        QVERIFY(m->save());
        delete m;
    }
    // Style, font and size are fixed so that the picture depends little on the desktop it is taken
    // on. They apply to the whole application and stay set, which matters to no other test as this
    // one runs last.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    auto w = open({ QStringLiteral("--customcaption"), QStringLiteral("Tavrin"),
                    QStringLiteral("--address"), QStringLiteral("/4/1/0") });
    w->resize(960, 560);
    w->view()->expandAll();
    w->view()->setFocus();
    // Ties the address to the node the picture is meant to show, so a changed corpus is noticed
    // before the picture is written.
    QCOMPARE(w->currentIndex().data().toString(), QStringLiteral("Welcome :: CheckiO"));
    // The window is grabbed only once it is on the screen, when its layout has settled at the new
    // size.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QImage picture = w->grab().toImage();
    QVERIFY(!picture.isNull());
    // The environment variable sends the picture elsewhere; without it the one in the configured
    // directory is overwritten.
    const QString out = qEnvironmentVariableIsSet("VEL_ORGANIZER_SCREENSHOT")
        ? qEnvironmentVariable("VEL_ORGANIZER_SCREENSHOT")
        : QStringLiteral(VEL_SCREENSHOT_DIR "/velorganizer.png");
    QVERIFY(picture.save(out));
}

// Creates the QApplication that widgets need, then runs the private slots in the order they are
// declared.
QTEST_MAIN(TestVelOrganizer)
#include "tst_velorganizer.moc"
