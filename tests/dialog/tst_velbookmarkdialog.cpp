/*
 * Drives the modal bookmark dialog as a user would and checks its widgets, the returned bookmark,
 * the change signals and the file on disk. init() gives a test its own temporary folder, fixture
 * file and manager, and cleanup() drops them. A test queues steps on a DialogScript and then makes
 * the blocking dialog call; the script's timer runs the steps in order while the dialog's event
 * loop is active. What the steps capture is mostly compared after the call has returned. Results
 * on disk are read back through saved() and savedRoot(), so those checks see the file and not the
 * manager's memory.
 */
#include <VelBookmarkDialog>
#include <VelBookmarkManager>
#include <VelBookmarkOwner>

#include <QDialogButtonBox>
#include <QDomDocument>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>

#include "dialogscript.h"
#include "icontheme.h"
#include "testsupport.h"
#include "treedump.h"

#include <algorithm>
#include <memory>

namespace {

// Alpha /0 (Beta /0/0, a bookmark /0/1, a separator /0/2), a bookmark /1,
// a separator /2, Gamma /3.
const char fixture[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE xbel>\n"
                       "<xbel dbusName=\"dialogtest\">\n"
                       " <folder folded=\"no\"><title>Alpha</title>\n"
                       "  <folder folded=\"no\"><title>Beta</title></folder>\n"
                       "  <bookmark href=\"https://alpha.example/\"><title>In Alpha</title>\n"
                       "   <desc>old comment</desc></bookmark>\n"
                       "  <separator/>\n"
                       " </folder>\n"
                       " <bookmark href=\"https://top.example/\"><title>Top</title></bookmark>\n"
                       " <separator/>\n"
                       " <folder folded=\"no\"><title>Gamma</title></folder>\n"
                       "</xbel>\n";

// Concrete owner for ownerDialogForOneOperation(), which needs just its bookmarkDialog();
// activating a bookmark therefore does nothing.
class Owner : public VelBookmarkOwner
{
public:
    void activateBookmark(const VelBookmark &, Qt::MouseButtons, Qt::KeyboardModifiers) override { }
};

// The field of a row, found the way a user finds it: through its label.
QLabel *labelOf(QWidget *dialog, const QString &text)
{
    // Direct children only, so that labels inside nested widgets, such as those of an input dialog
    // opened on top, are not taken for rows of this dialog.
    const QList<QLabel *> labels
        = dialog->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel *label : labels) {
        if (label->text() == text)
            return label;
    }
    // The text is compared exactly, colon included. A translated label is therefore not found
    // under its English text, and the caller gets null.
    return nullptr;
}

QLineEdit *fieldOf(QWidget *dialog, const QString &labelText)
{
    QLabel *label = labelOf(dialog, labelText);
    // The way from label to field is the buddy link. Null when the label is missing or its buddy
    // is not a line edit.
    return label ? qobject_cast<QLineEdit *>(label->buddy()) : nullptr;
}

QLineEdit *nameField(QWidget *dialog)
{
    return fieldOf(dialog, QStringLiteral("Name:"));
}

QLineEdit *locationField(QWidget *dialog)
{
    return fieldOf(dialog, QStringLiteral("Location:"));
}

QLineEdit *commentField(QWidget *dialog)
{
    return fieldOf(dialog, QStringLiteral("Comment:"));
}

QTreeWidget *treeOf(QWidget *dialog)
{
    return dialog->findChild<QTreeWidget *>();
}

QDialogButtonBox *buttonsOf(QWidget *dialog)
{
    return dialog->findChild<QDialogButtonBox *>();
}

QList<QAbstractButton *> newFolderButtons(QWidget *dialog)
{
    QList<QAbstractButton *> result;
    QDialogButtonBox *box = buttonsOf(dialog);
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons) {
        // The role tells these buttons from Ok and Cancel, whatever their text is. That keeps the
        // lookup working under MarkingTranslator, and it finds several buttons when a reused
        // dialog has collected them.
        if (box->buttonRole(button) == QDialogButtonBox::ActionRole)
            result << button;
    }
    return result;
}

// A row is shown when its label and its field are.
bool rowShown(QWidget *dialog, const QString &labelText)
{
    QLabel *label = labelOf(dialog, labelText);
    // A label without a buddy counts as a hidden row, since there is no field to show.
    if (!label || !label->buddy())
        return false;
    // A half-hidden row is reported as a warning here and then counts as not shown, because the
    // result needs both widgets visible.
    if (label->isVisible() != label->buddy()->isVisible())
        qWarning("label %s and its field differ in visibility", qPrintable(labelText));
    return label->isVisible() && label->buddy()->isVisible();
}

// The tree as lines: two spaces per level, "+" for an expanded item with
// children, "*" for the current item.
void dumpItem(const QTreeWidgetItem *item, int depth, const QTreeWidget *tree, QStringList &lines)
{
    // Two spaces per level: an item at depth 3, such as a folder inside Beta, starts with six
    // spaces.
    QString line = QString(depth * 2, QLatin1Char(' ')) + item->text(0);
    // A collapsed folder and a folder without subfolders both lack the "+", so an expected "+"
    // proves both the children and the expansion.
    if (item->childCount() && item->isExpanded())
        line += QStringLiteral(" +");
    if (tree->currentItem() == item)
        line += QStringLiteral(" *");
    lines << line;
    // Children follow their parent directly, so the lines come out in the order an expanded tree
    // shows them.
    for (int i = 0; i < item->childCount(); ++i)
        dumpItem(item->child(i), depth + 1, tree, lines);
}

QStringList treeLines(const QTreeWidget *tree)
{
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        dumpItem(tree->topLevelItem(i), 0, tree, lines);
    return lines;
}

QTreeWidgetItem *itemNamed(QTreeWidget *tree, const QString &text)
{
    // Without MatchRecursive just the top level would be searched, and that holds the root item
    // alone. When several folders share a title, the first match is returned.
    const QList<QTreeWidgetItem *> found
        = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QString currentText(QWidget *dialog)
{
    const QTreeWidgetItem *item = treeOf(dialog)->currentItem();
    // The placeholder keeps "no current item" apart from a current folder whose title is empty.
    return item ? item->text(0) : QStringLiteral("<none>");
}

void clickOk(QWidget *dialog)
{
    // Looked up by its standard button, not by its text, because the operations rename it to "Add"
    // or "Update".
    QTest::mouseClick(buttonsOf(dialog)->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void clickCancel(QWidget *dialog)
{
    QTest::mouseClick(buttonsOf(dialog)->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

void setText(QLineEdit *field, const QString &text)
{
    // Selecting and deleting first makes the typed text replace what the dialog filled in, instead
    // of being added to it. The keys go through the field's normal event handling, as with a real
    // user.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Shows every text of the dialog's context marked with its disambiguation,
// and records which texts were asked for.
class MarkingTranslator : public QTranslator
{
public:
    // Called by Qt for each text looked up while this translator is installed. A text of the
    // dialog's context comes back in brackets, "Add" as "[Add]", so a test can see on screen
    // whether a text was looked up at all.
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int) const override
    {
        // A null string means "not mine": Qt then goes on to other translators or the source text,
        // so texts of Qt's own widgets stay as they are.
        if (qstrcmp(context, "VelBookmarkDialog") != 0)
            return QString();
        const QString source = QString::fromUtf8(sourceText);
        const QString comment = QString::fromUtf8(disambiguation);
        // Source and disambiguation form one key, for example "Add|@action:button". A text looked
        // up with the wrong disambiguation therefore gives a different entry and fails the
        // comparison.
        asked.insert(source + QLatin1Char('|') + comment);
        return QLatin1Char('[') + source + QLatin1Char(']');
    }
    // No catalogue file is loaded, so the base class would report the translator as empty, and
    // installTranslator() would then return false.
    bool isEmpty() const override { return false; }

    // Mutable because translate() is const in the base class but has to record the lookups.
    mutable QSet<QString> asked;
};

// The dialog calls that the data-driven tests go through; run() turns a value into the call.
// EditBookmark and EditFolder use the same dialog method, once on a bookmark and once on a folder.
enum Operation { EditBookmark, EditFolder, AddBookmark, AddBookmarks, SelectFolder, CreateFolder };

} // namespace

// Lets an Operation travel through a test data column and QFETCH. It has to stand outside the
// unnamed namespace, at global scope.
Q_DECLARE_METATYPE(Operation)

class TestVelBookmarkDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void treeShowsFoldersOnly();
    void preselection_data();
    void preselection();
    void noCurrentItemChoosesTheRoot();
    void folderDeletedWhileOpenGivesNull_data();
    void folderDeletedWhileOpenGivesNull();

    void presentation_data();
    void presentation();
    void keyboard_data();
    void keyboard();

    void addBookmarkDefaultsTitle();
    void addBookmarkWritesWhatWasTyped();
    void addBookmarksCreatesOneFolderAndSavesOnce();
    void editBookmarkWritesBack();
    void editFolderWritesHiddenUrlBack();
    void createNewFolderDefaultsName();
    void selectFolderSavesNothing();
    void cancelChangesNothing_data();
    void cancelChangesNothing();

    void newFolderButtonCaption_data();
    void newFolderButtonCaption();
    void newFolderButtonSavesAtOnce();
    void newFolderButtonCancelled();

    void textsGoThroughTheCatalogue();
    void defaultNamesAreNotTranslated();

    void reusedDialog();
    void twoDialogsOnOneManager();
    void ownerDialogForOneOperation();

private:
    // Runs @p call on a dialog answered by @p script; checks the script ran.
    template<typename Result>
    Result drive(DialogScript &script, const std::function<Result()> &call);
    QByteArray fileBytes() const { return VelTest::readFile(m_path); }
    // The collection as saved on disk.
    QDomDocument saved() const;
    VelBookmarkGroup savedRoot() const;
    VelBookmark run(VelBookmarkDialog &dialog, Operation operation, const VelBookmark &parent);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // Owned by the fixture: made in init() and deleted in cleanup(). Bookmarks a test holds are
    // handles into its tree.
    VelBookmarkManager *m_manager = nullptr;
    std::unique_ptr<VelTest::IconTheme> m_theme;
    // The document behind the group that savedRoot() returned last. The next savedRoot() call
    // replaces it, so take what is needed from one snapshot before asking for another.
    QDomDocument m_savedDoc;
};

void TestVelBookmarkDialog::init()
{
    // In place before a test makes a dialog, so that icon names can be compared. "bookmarks" is
    // added for the tree's root item, whose icon treeShowsFoldersOnly() checks.
    m_theme = std::make_unique<VelTest::IconTheme>(VelTest::IconTheme::libraryIcons()
                                                   << QStringLiteral("bookmarks"));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("bookmarks.xml"));
    // The file must exist before the manager is asked for, so that the tests start from the
    // fixture and not from an empty collection.
    QVERIFY(VelTest::writeFile(m_path, fixture));
    m_manager = VelBookmarkManager::managerForFile(m_path, QStringLiteral("dialogtest"));
    QVERIFY(m_manager);
}

void TestVelBookmarkDialog::cleanup()
{
    // The manager goes first, while the folder with its file still exists. Setting the pointer to
    // null keeps a later cleanup() from deleting it twice when init() stops at a failed check
    // before making a new one.
    delete m_manager;
    m_manager = nullptr;
    m_dir.reset();
    m_theme.reset();
}

template<typename Result>
Result TestVelBookmarkDialog::drive(DialogScript &script, const std::function<Result()> &call)
{
    // Blocks until the dialog call returns. Meanwhile the script's timer fires inside the dialog's
    // own event loop and starts the steps.
    const Result result = script.run(call);
    if (script.timedOut())
        qWarning("a dialog was left open and had to be closed");
    // qFail() is called directly because the QVERIFY and QFAIL macros contain a plain return,
    // which does not compile in a function with a result. It marks the test as failed but does not
    // stop it, so the caller's own checks still run.
    if (!script.finished() || script.timedOut())
        QTest::qFail("the dialog script did not run as planned", __FILE__, __LINE__);
    return result;
}

QDomDocument TestVelBookmarkDialog::saved() const
{
    QDomDocument doc;
    // A file that does not parse gives a warning and a document without a root element, so the
    // checks that follow fail on missing nodes.
    if (!doc.setContent(fileBytes()))
        qWarning("the saved file does not parse");
    return doc;
}

VelBookmarkGroup TestVelBookmarkDialog::savedRoot() const
{
    // Kept alive in the fixture, so the handle outlives this call.
    const_cast<TestVelBookmarkDialog *>(this)->m_savedDoc = saved();
    // The document element is the root of the collection, so addresses and first() work on it as
    // they do on the manager's root.
    return VelBookmarkGroup(m_savedDoc.documentElement());
}

VelBookmark TestVelBookmarkDialog::run(VelBookmarkDialog &dialog, Operation operation,
                                       const VelBookmark &parent)
{
    // The edit cases ignore the parent and work on fixed nodes: /0/1 is the bookmark "In Alpha"
    // and /0 the folder "Alpha". The others pass the parent on as the folder to preselect.
    switch (operation) {
    case EditBookmark:
        return dialog.editBookmark(m_manager->findByAddress(QStringLiteral("/0/1")));
    case EditFolder:
        return dialog.editBookmark(m_manager->findByAddress(QStringLiteral("/0")));
    case AddBookmark:
        return dialog.addBookmark(QStringLiteral("Page"),
                                  QUrl(QStringLiteral("https://page.example/")),
                                  QStringLiteral("text-html"), parent);
    case AddBookmarks:
        // A single tab is enough here; the order and icons of several tabs are checked in
        // addBookmarksCreatesOneFolderAndSavesOnce().
        return dialog.addBookmarks(
            { VelBookmarkOwner::FutureBookmark(
                QStringLiteral("Tab"), QUrl(QStringLiteral("https://tab.example/")), QString()) },
            QStringLiteral("Tabs"), parent.toGroup());
    case SelectFolder:
        return dialog.selectFolder(parent);
    case CreateFolder:
        return dialog.createNewFolder(QStringLiteral("Folder"), parent);
    }
    // Not reached for a listed value; it gives the function a result on the path after the switch.
    return VelBookmark();
}

void TestVelBookmarkDialog::treeShowsFoldersOnly()
{
    VelBookmarkDialog dialog(m_manager, nullptr);
    QStringList lines;
    bool topHasIcon = false;
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        lines = treeLines(treeOf(modal));
        const QTreeWidget *tree = treeOf(modal);
        topHasIcon = tree->topLevelItem(0)->icon(0).name() == QLatin1String("bookmarks");
        // A check that fails inside a step leaves the lambda, not the test. The click at its end
        // is then skipped, and the dialog stays open until the script's five-second limit closes
        // it.
        QVERIFY(tree->isHeaderHidden());
        QCOMPARE(tree->columnCount(), 1);
        QCOMPARE(tree->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(tree->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!tree->isSortingEnabled());
        QCOMPARE(tree->minimumSize(), QSize(60, 100));
        // The current item and the selection are separate things in Qt, so the selection is
        // checked on its own: one row, the root.
        QCOMPARE(tree->selectedItems().size(), 1);
        QCOMPARE(tree->selectedItems().first(), tree->topLevelItem(0));
        clickCancel(modal);
    });
    const VelBookmarkGroup result
        = drive<VelBookmarkGroup>(script, [&] { return dialog.selectFolder(); });
    QVERIFY(result.isNull());
    // The bookmarks "In Alpha" and "Top" and both separators are missing from the tree. Beta and
    // Gamma have no subfolders, hence no "+".
    QCOMPARE(lines,
             QStringList({ QStringLiteral("Bookmarks + *"), QStringLiteral("  Alpha +"),
                           QStringLiteral("    Beta"), QStringLiteral("  Gamma") }));
    QVERIFY(topHasIcon);
}

void TestVelBookmarkDialog::preselection_data()
{
    // Either an address in the manager's tree, starting with a slash, or a keyword for a parent
    // that the test builds itself.
    QTest::addColumn<QString>("parentKind");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("address");

    QTest::newRow("Beta") << "/0/0"
                          << "Beta"
                          << "/0/0";
    QTest::newRow("Gamma") << "/3"
                           << "Gamma"
                           << "/3";
    // The root's address is the empty string. The rows below expect it too, because a parent that
    // is not in the manager's current tree must lead to the root.
    QTest::newRow("root") << "root"
                          << "Bookmarks"
                          << "";
    QTest::newRow("null") << "null"
                          << "Bookmarks"
                          << "";
    // The same address exists here, but the node is another document's.
    QTest::newRow("other document") << "other"
                                    << "Bookmarks"
                                    << "";
    QTest::newRow("detached folder") << "detached"
                                     << "Bookmarks"
                                     << "";
    QTest::newRow("taken before a reload") << "stale"
                                           << "Bookmarks"
                                           << "";
}

void TestVelBookmarkDialog::preselection()
{
    QFETCH(QString, parentKind);
    QFETCH(QString, current);
    QFETCH(QString, address);

    // Declared out here so that the second document outlives the branch that fills it; the parent
    // handle points into it until the end of the test.
    QDomDocument other;
    VelBookmark parent;
    if (parentKind.startsWith(QLatin1Char('/'))) {
        parent = m_manager->findByAddress(parentKind);
    } else if (parentKind == QLatin1String("root")) {
        parent = m_manager->root();
    } else if (parentKind == QLatin1String("other")) {
        QVERIFY(other.setContent(QByteArray(fixture)));
        // Root, Alpha, Beta. The address check makes sure of the premise: a node with the address
        // /0/0 in both documents, so a dialog that compared addresses alone would preselect the
        // manager's Beta.
        parent = VelBookmarkGroup(other.documentElement()).first().toGroup().first();
        QCOMPARE(parent.address(), QStringLiteral("/0/0"));
    } else if (parentKind == QLatin1String("detached")) {
        VelBookmarkGroup root = m_manager->root();
        // Made and deleted again at once: the handle is not null, but its folder no longer hangs
        // in the tree.
        parent = root.createNewFolder(QStringLiteral("Loose"));
        root.deleteBookmark(parent);
    } else if (parentKind == QLatin1String("stale")) {
        // The handle has to be taken before the manager is told of the change, so that it belongs
        // to the tree from before the reload.
        parent = m_manager->findByAddress(QStringLiteral("/0/0"));
        m_manager->setUpdate(true);
        m_manager->notifyCompleteChange(QString());
    }

    // Read after the parent has been prepared, so the comparison at the end covers what the dialog
    // does and not the preparation.
    const QByteArray before = fileBytes();
    VelBookmarkDialog dialog(m_manager, nullptr);
    QString shown;
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        shown = currentText(modal);
        clickOk(modal);
    });
    const VelBookmarkGroup chosen
        = drive<VelBookmarkGroup>(script, [&] { return dialog.selectFolder(parent); });
    QCOMPARE(shown, current);
    QVERIFY(!chosen.isNull());
    QCOMPARE(chosen.address(), address);
    // The address alone would also fit a node of another document, so the handle itself is
    // compared with the manager's.
    QVERIFY(chosen == m_manager->findByAddress(address));
    QCOMPARE(fileBytes(), before);
}

void TestVelBookmarkDialog::noCurrentItemChoosesTheRoot()
{
    VelBookmarkDialog dialog(m_manager, nullptr);
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        // Takes away the preselected Gamma, leaving the tree with no current item. OK must then
        // give the root, not the folder passed in and not a null group.
        treeOf(modal)->setCurrentItem(nullptr);
        clickOk(modal);
    });
    const VelBookmarkGroup chosen = drive<VelBookmarkGroup>(script, [&] {
        return dialog.selectFolder(m_manager->findByAddress(QStringLiteral("/3")));
    });
    QVERIFY(chosen == m_manager->root());
}

void TestVelBookmarkDialog::folderDeletedWhileOpenGivesNull_data()
{
    QTest::addColumn<Operation>("operation");
    // The four operations that put something into a folder or return one. The edit operations have
    // no folder to lose and are left out.
    QTest::newRow("selectFolder") << SelectFolder;
    QTest::newRow("createNewFolder") << CreateFolder;
    QTest::newRow("addBookmark") << AddBookmark;
    QTest::newRow("addBookmarks") << AddBookmarks;
}

// Gamma, preselected, is deleted while the dialog is open. Its address then
// names nothing; deleting Alpha too would put Gamma's address on... nothing
// else either, so the bookmark at /1 is moved after Gamma first: once Gamma
// is gone, its address names that bookmark, which must never take a folder.
void TestVelBookmarkDialog::folderDeletedWhileOpenGivesNull()
{
    QFETCH(Operation, operation);
    VelBookmarkGroup root = m_manager->root();
    const VelBookmarkGroup gamma = m_manager->findByAddress(QStringLiteral("/3")).toGroup();
    // The order becomes Alpha /0, separator /1, Gamma /2, Top /3. Deleting Gamma later moves Top
    // up to /2, the address Gamma had.
    QVERIFY(root.moveBookmark(m_manager->findByAddress(QStringLiteral("/1")), gamma));
    QCOMPARE(gamma.address(), QStringLiteral("/2"));
    // Puts the new order on disk before the bytes are read and the spy starts, so the move counts
    // neither as a file change nor as a signal of the dialog.
    m_manager->save();
    const QByteArray before = fileBytes();
    QSignalSpy changes(m_manager, &VelBookmarkManager::bookmarksChanged);

    VelBookmarkDialog dialog(m_manager, nullptr);
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        QCOMPARE(currentText(modal), QStringLiteral("Gamma"));
        // Deletes in memory without a save or a notification. The file still holds Gamma, so it
        // must equal the earlier bytes, and a signal counted afterwards could come just from the
        // dialog's side.
        VelBookmarkGroup(m_manager->root()).deleteBookmark(gamma);
        // Makes sure of the trap: the old address is no folder now.
        QVERIFY(!m_manager->findByAddress(QStringLiteral("/2")).isGroup());
        clickOk(modal);
    });
    const VelBookmark result
        = drive<VelBookmark>(script, [&] { return run(dialog, operation, gamma); });
    QVERIFY(result.isNull());
    QCOMPARE(changes.count(), 0);
    QCOMPARE(fileBytes(), before);
    // Nothing went into the bookmark that took Gamma's place.
    const VelBookmark top = m_manager->findByAddress(QStringLiteral("/2"));
    // The fallen-back address leads to "Top", which must still be the same bookmark with no folder
    // or bookmark element put inside it.
    QCOMPARE(top.fullText(), QStringLiteral("Top"));
    QVERIFY(top.internalElement().firstChildElement(QStringLiteral("folder")).isNull());
    QVERIFY(top.internalElement().firstChildElement(QStringLiteral("bookmark")).isNull());
}

void TestVelBookmarkDialog::presentation_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("okText");
    // An empty name means a button without a theme icon.
    QTest::addColumn<QString>("okIcon");
    QTest::addColumn<int>("newFolderButtonCount");
    // The next four columns say whether the part is visible; the three texts after them are
    // compared even when their row is hidden.
    QTest::addColumn<bool>("location");
    QTest::addColumn<bool>("name");
    QTest::addColumn<bool>("comment");
    QTest::addColumn<bool>("tree");
    QTest::addColumn<QString>("nameText");
    QTest::addColumn<QString>("locationText");
    QTest::addColumn<QString>("commentText");

    QTest::newRow("editBookmark") << EditBookmark << "Bookmark Properties"
                                  << "Update"
                                  << "" << 0 << true << true << true << false << "In Alpha"
                                  << "https://alpha.example/"
                                  << "old comment";
    // A folder has no address of its own to edit, so the location row is hidden and its text
    // empty, while name and comment stay.
    QTest::newRow("editBookmark on a folder")
        << EditFolder << "Bookmark Properties"
        << "Update"
        << "" << 0 << false << true << true << false << "Alpha"
        << ""
        << "";
    QTest::newRow("addBookmark") << AddBookmark << "Add Bookmark"
                                 << "Add"
                                 << "bookmark-new" << 1 << true << true << true << true << "Page"
                                 << "https://page.example/"
                                 << "";
    QTest::newRow("addBookmarks") << AddBookmarks << "Add Bookmarks"
                                  << "Add"
                                  << "bookmark-new" << 1 << false << true << true << true << "Tabs"
                                  << ""
                                  << "";
    // Selecting needs the tree alone. This row is the one with every field hidden, which is where
    // the tree's width is at stake.
    QTest::newRow("selectFolder") << SelectFolder << "Select Folder"
                                  << "OK"
                                  << "" << 1 << false << false << false << true << ""
                                  << ""
                                  << "";
    QTest::newRow("createNewFolder") << CreateFolder << "New Folder"
                                     << "OK"
                                     << "" << 0 << false << true << true << true << "Folder"
                                     << ""
                                     << "";
}

void TestVelBookmarkDialog::presentation()
{
    QFETCH(Operation, operation);
    QFETCH(QString, title);
    QFETCH(QString, okText);
    QFETCH(QString, okIcon);
    QFETCH(int, newFolderButtonCount);
    QFETCH(bool, location);
    QFETCH(bool, name);
    QFETCH(bool, comment);
    QFETCH(bool, tree);
    QFETCH(QString, nameText);
    QFETCH(QString, locationText);
    QFETCH(QString, commentText);

    VelBookmarkDialog dialog(m_manager, nullptr);
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        QCOMPARE(modal->windowTitle(), title);
        QPushButton *ok = buttonsOf(modal)->button(QDialogButtonBox::Ok);
        // The platform may put a mnemonic into a standard button's text, so "&OK" and "OK" have to
        // count as the same.
        QCOMPARE(ok->text().remove(QLatin1Char('&')), okText);
        QCOMPARE(ok->icon().name(), okIcon);
        const QList<QAbstractButton *> newFolder = newFolderButtons(modal);
        QCOMPARE(newFolder.size(), newFolderButtonCount);
        for (QAbstractButton *button : newFolder) {
            // Compared with its "&", unlike the OK button: this text comes from the dialog, so its
            // mnemonic is part of what is checked.
            QCOMPARE(button->text(), QStringLiteral("&New Folder..."));
            QCOMPARE(button->icon().name(), QStringLiteral("folder-new"));
        }
        QCOMPARE(rowShown(modal, QStringLiteral("Location:")), location);
        QCOMPARE(rowShown(modal, QStringLiteral("Name:")), name);
        QCOMPARE(rowShown(modal, QStringLiteral("Comment:")), comment);
        QCOMPARE(treeOf(modal)->isVisible(), tree);
        QCOMPARE(nameField(modal)->text(), nameText);
        QCOMPARE(locationField(modal)->text(), locationText);
        QCOMPARE(commentField(modal)->text(), commentText);
        QCOMPARE(nameField(modal)->minimumWidth(), 300);
        QCOMPARE(locationField(modal)->minimumWidth(), 300);
        QCOMPARE(commentField(modal)->minimumWidth(), 300);
        // The fields line up in one column, the tree below them, the buttons last.
        for (QLineEdit *field : { locationField(modal), commentField(modal) }) {
            // Compared just between visible fields, since the position of a hidden one says
            // nothing about the layout.
            if (field->isVisible() && nameField(modal)->isVisible()) {
                QCOMPARE(field->x(), nameField(modal)->x());
                QCOMPARE(field->width(), nameField(modal)->width());
            }
        }
        // No gap where a row is hidden: shown rows follow each other at the
        // form's spacing.
        QWidget *previous = nullptr;
        for (QLineEdit *field : { nameField(modal), locationField(modal), commentField(modal) }) {
            if (!field->isVisible())
                continue;
            // Measures from the bottom of the last shown field to the top of this one. A field at
            // y 10 with height 24 and the next at y 40 leave a gap of 6, which passes; a hidden
            // row that kept its space would push the gap past the limit of 12.
            if (previous)
                QVERIFY2(field->y() - (previous->y() + previous->height()) < 12,
                         qPrintable(QString::number(field->y() - previous->y())));
            previous = field;
        }
        if (tree && comment)
            QVERIFY(treeOf(modal)->y() > commentField(modal)->y());
        QVERIFY(buttonsOf(modal)->y() > commentField(modal)->y());
        // The tree is as wide as the fields would be, also with every row hidden.
        if (tree)
            QVERIFY2(treeOf(modal)->width() >= 300,
                     qPrintable(QString::number(treeOf(modal)->width())));
        // Cancelling ends the call for each operation in the same way, so one null check below
        // covers the whole table.
        clickCancel(modal);
    });
    const VelBookmark result = drive<VelBookmark>(script, [&] {
        return run(dialog, operation, m_manager->findByAddress(QStringLiteral("/3")));
    });
    QVERIFY(result.isNull());
}

void TestVelBookmarkDialog::keyboard_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("fields");
    // The button texts as a set. Their order depends on the platform, so the test reads it from
    // the screen.
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("addBookmark") << AddBookmark
                                 << QStringList({ "Name:", "Location:", "Comment:", "tree" })
                                 << QStringList({ "Add", "&New Folder...", "Cancel" });
    QTest::newRow("editBookmark") << EditBookmark
                                  << QStringList({ "Name:", "Location:", "Comment:" })
                                  << QStringList({ "Update", "Cancel" });
    QTest::newRow("selectFolder") << SelectFolder << QStringList({ "tree" })
                                  << QStringList({ "OK", "&New Folder...", "Cancel" });
}

// Focus starts in the first field (the tree when no field is shown), Tab walks
// the fields from top to bottom, then the tree, then the buttons as they are
// shown from left to right (in the platform's order), and comes back round.
// Enter accepts, Escape cancels.
void TestVelBookmarkDialog::keyboard()
{
    QFETCH(Operation, operation);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, buttons);

    // Names a focused widget as the data columns do: "tree", a button's text, or the text of the
    // label whose buddy it is. For anything else it gives the class name, so that an unexpected
    // stop shows up readably in the failure.
    auto describe = [](QWidget *modal, QWidget *widget) -> QString {
        if (!widget)
            return QStringLiteral("<nothing>");
        if (widget == treeOf(modal))
            return QStringLiteral("tree");
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            return button->text();
        const QList<QLabel *> labels = modal->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (label->buddy() == widget)
                return label->text();
        }
        return QString::fromLatin1(widget->metaObject()->className());
    };

    // The cancelling pass runs first, while the collection is still the fixture, and then the
    // accepting one. The file is read again for each pass.
    for (const bool accept : { false, true }) {
        const QByteArray before = fileBytes();
        VelBookmarkDialog dialog(m_manager, nullptr);
        QStringList visited;
        QStringList shownButtons;
        DialogScript script;
        script.on("VelBookmarkDialog", [&](QWidget *modal) {
            // Key focus belongs to the active window; before that focusWidget() could still be
            // null or lie elsewhere.
            QVERIFY(QTest::qWaitForWindowActive(modal));
            QList<QAbstractButton *> boxButtons = buttonsOf(modal)->buttons();
            // Sorted by position on screen, because the order in which the box lists its buttons
            // need not be the order shown. mapTo() converts to the dialog's coordinates, since a
            // button's own x() is relative to its parent.
            std::sort(boxButtons.begin(), boxButtons.end(),
                      [modal](QAbstractButton *a, QAbstractButton *b) {
                          return a->mapTo(modal, QPoint()).x() < b->mapTo(modal, QPoint()).x();
                      });
            for (QAbstractButton *button : qAsConst(boxButtons))
                shownButtons << button->text();
            // One visit more than there are widgets, to see the round close: addBookmark has four
            // fields and three buttons, so eight visits, and the eighth must be "Name:" again.
            for (int i = 0; i <= fields.size() + buttons.size(); ++i) {
                QWidget *focus = QApplication::focusWidget();
                visited << describe(modal, focus);
                QTest::keyClick(focus ? focus : modal, Qt::Key_Tab);
            }
            // Back in the first widget; a field passes Enter on to the default button.
            QTest::keyClick(QApplication::focusWidget(), accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        const VelBookmark result = drive<VelBookmark>(script, [&] {
            return run(dialog, operation, m_manager->findByAddress(QStringLiteral("/0/0")));
        });
        // Equal size and each expected text present: the right buttons are there, in whatever
        // order. The next check then ties the Tab order to the order on screen.
        QCOMPARE(shownButtons.size(), buttons.size());
        for (const QString &button : qAsConst(buttons))
            QVERIFY2(shownButtons.contains(button), qPrintable(button));
        QCOMPARE(visited, QStringList() << fields << shownButtons << fields.first());
        QCOMPARE(result.isNull(), !accept);
        // Just the cancelling pass promises an unchanged file; accepting addBookmark saves.
        if (!accept)
            QCOMPARE(fileBytes(), before);
        if (accept && operation == SelectFolder)
            QCOMPARE(result.address(), QStringLiteral("/0/0"));
        // The new bookmark must be inside Beta, the folder passed in, because Tab moved through
        // the tree without changing its current item.
        if (accept && operation == AddBookmark)
            QCOMPARE(result.parentGroup().address(), QStringLiteral("/0/0"));
    }
}

void TestVelBookmarkDialog::addBookmarkDefaultsTitle()
{
    QSignalSpy changes(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager, nullptr);
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        // The field starts empty: the default title is not offered to the user but filled in once
        // the dialog is accepted.
        QCOMPARE(nameField(modal)->text(), QString());
        clickOk(modal);
    });
    const VelBookmark added = drive<VelBookmark>(script, [&] {
        return dialog.addBookmark(QString(), QUrl(QStringLiteral("https://new.example/")),
                                  QStringLiteral("text-html"),
                                  m_manager->findByAddress(QStringLiteral("/0/0")));
    });
    QVERIFY(!added.isNull());
    QCOMPARE(added.fullText(), QStringLiteral("New Bookmark"));
    // Beta has no children in the fixture, so the new bookmark is its first: /0/0/0.
    QCOMPARE(added.address(), QStringLiteral("/0/0/0"));
    QCOMPARE(changes.count(), 1);
    // The signal names the folder that changed, not the bookmark that was added.
    QCOMPARE(changes.first().first().toString(), QStringLiteral("/0/0"));

    // Alpha, then Beta, then the first entry in Beta, read from the saved file.
    const VelBookmark onDisk = savedRoot().first().toGroup().first().toGroup().first();
    QCOMPARE(onDisk.fullText(), QStringLiteral("New Bookmark"));
    QCOMPARE(onDisk.url(), QUrl(QStringLiteral("https://new.example/")));
    QCOMPARE(onDisk.icon(), QStringLiteral("text-html"));
    QCOMPARE(onDisk.description(), QString());
}

void TestVelBookmarkDialog::addBookmarkWritesWhatWasTyped()
{
    VelBookmarkDialog dialog(m_manager, nullptr);
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        setText(nameField(modal), QStringLiteral("Typed "));
        // Typed through an input method: QTest types ASCII only.
        nameField(modal)->insert(QStringLiteral("\u00e4"));
        // Tolerant parsing: the space is taken as part of the path.
        setText(locationField(modal), QStringLiteral("https://typed.example/a b"));
        setText(commentField(modal), QStringLiteral("a comment"));
        QTreeWidget *tree = treeOf(modal);
        // The click goes to the viewport, which receives the mouse events of an item view, and
        // visualItemRect() gives its rectangle in that widget's coordinates.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(itemNamed(tree, QStringLiteral("Gamma"))).center());
        QCOMPARE(currentText(modal), QStringLiteral("Gamma"));
        clickOk(modal);
    });
    const VelBookmark added = drive<VelBookmark>(script, [&] {
        return dialog.addBookmark(QStringLiteral("Page"),
                                  QUrl(QStringLiteral("https://page.example/")), QString(),
                                  VelBookmark());
    });
    // The parent passed in was null, so the root was preselected. /3/0 shows that the clicked
    // folder decides where the bookmark goes.
    QCOMPARE(added.address(), QStringLiteral("/3/0"));
    const VelBookmarkGroup root = savedRoot();
    // The whole stored tree is compared, so an entry added in a second place would show as well.
    // The typed space is stored as %20.
    QCOMPARE(TreeDump::stored(root),
             QStringList({ "F Alpha", "  F Beta", "  B In Alpha <https://alpha.example/>", "  S",
                           "B Top <https://top.example/>", "S", "F Gamma",
                           "  B Typed \u00e4 <https://typed.example/a%20b>" }));
    // Three next() calls lead from Alpha over Top and the separator to Gamma, since separators
    // count as entries here just as they do in addresses.
    const VelBookmark onDisk = root.next(root.next(root.next(root.first()))).toGroup().first();
    QCOMPARE(onDisk.description(), QStringLiteral("a comment"));
}

void TestVelBookmarkDialog::addBookmarksCreatesOneFolderAndSavesOnce()
{
    const QList<VelBookmarkOwner::FutureBookmark> tabs = {
        { QStringLiteral("One"), QUrl(QStringLiteral("https://one.example/")),
          QStringLiteral("i1") },
        { QStringLiteral("Two"), QUrl(QStringLiteral("https://two.example/")),
          QStringLiteral("i2") },
        { QStringLiteral("Three"), QUrl(QStringLiteral("https://three.example/")), QString() },
    };
    QSignalSpy changes(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager, nullptr);
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        setText(commentField(modal), QStringLiteral("for later"));
        clickOk(modal);
    });
    const VelBookmarkGroup folder = drive<VelBookmarkGroup>(script, [&] {
        return dialog.addBookmarks(tabs, QStringLiteral("Reading"),
                                   m_manager->findByAddress(QStringLiteral("/0")).toGroup());
    });
    QVERIFY(!folder.isNull());
    // Alpha already holds /0/0 to /0/2, so the new folder is appended as /0/3.
    QCOMPARE(folder.address(), QStringLiteral("/0/3"));
    // One folder and three bookmarks are made, yet a single change is announced, for the folder
    // that received them. A signal per bookmark would give a larger count.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toString(), QStringLiteral("/0"));

    const VelBookmarkGroup alpha = savedRoot().first().toGroup();
    QCOMPARE(TreeDump::stored(alpha),
             QStringList({ "F Beta", "B In Alpha <https://alpha.example/>", "S", "F Reading",
                           "  B One <https://one.example/>", "  B Two <https://two.example/>",
                           "  B Three <https://three.example/>" }));
    // Uses the document that savedRoot() has just loaded for alpha above. The last folder inside
    // the first one is "Reading".
    const VelBookmarkGroup reading = m_savedDoc.documentElement()
                                         .firstChildElement(QStringLiteral("folder"))
                                         .lastChildElement(QStringLiteral("folder"));
    // The typed comment belongs to the new folder.
    QCOMPARE(reading.description(), QStringLiteral("for later"));
    QCOMPARE(reading.first().icon(), QStringLiteral("i1"));
    QCOMPARE(reading.next(reading.first()).icon(), QStringLiteral("i2"));
}

void TestVelBookmarkDialog::editBookmarkWritesBack()
{
    QSignalSpy changes(m_manager, &VelBookmarkManager::bookmarksChanged);
    const VelBookmark bookmark = m_manager->findByAddress(QStringLiteral("/0/1"));
    VelBookmarkDialog dialog(m_manager, nullptr);
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        setText(nameField(modal), QStringLiteral("Renamed"));
        setText(locationField(modal), QStringLiteral("https://renamed.example/x"));
        setText(commentField(modal), QStringLiteral("new comment"));
        clickOk(modal);
    });
    const VelBookmark edited
        = drive<VelBookmark>(script, [&] { return dialog.editBookmark(bookmark); });
    // The edit works on the bookmark passed in and returns that one, not a copy at a new place.
    QVERIFY(edited == bookmark);
    QCOMPARE(changes.count(), 1);
    // For an edit too the signal carries the parent's address: the bookmark is /0/1, the announced
    // group /0.
    QCOMPARE(changes.first().first().toString(), QStringLiteral("/0"));
    const VelBookmarkGroup alpha = savedRoot().first().toGroup();
    // The second entry of Alpha, after Beta.
    const VelBookmark onDisk = alpha.next(alpha.first());
    QCOMPARE(onDisk.fullText(), QStringLiteral("Renamed"));
    QCOMPARE(onDisk.url(), QUrl(QStringLiteral("https://renamed.example/x")));
    QCOMPARE(onDisk.description(), QStringLiteral("new comment"));
}

void TestVelBookmarkDialog::editFolderWritesHiddenUrlBack()
{
    // Alpha has neither an address nor a description in the fixture, so what is found on disk
    // later comes from the edit.
    const VelBookmark alpha = m_manager->findByAddress(QStringLiteral("/0"));
    VelBookmarkDialog dialog(m_manager, nullptr);
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        QVERIFY(!rowShown(modal, QStringLiteral("Location:")));
        setText(nameField(modal), QStringLiteral("Alpha 2"));
        clickOk(modal);
    });
    const VelBookmark edited
        = drive<VelBookmark>(script, [&] { return dialog.editBookmark(alpha); });
    QVERIFY(edited == alpha);
    const QDomElement onDisk
        = saved().documentElement().firstChildElement(QStringLiteral("folder"));
    QCOMPARE(VelBookmark(onDisk).fullText(), QStringLiteral("Alpha 2"));
    // The folder's own (empty) URL text went back with the rest.
    QVERIFY(onDisk.hasAttribute(QStringLiteral("href")));
    // hasAttribute() above tells an empty href from a missing one; attribute() returns an empty
    // string for both.
    QCOMPARE(onDisk.attribute(QStringLiteral("href")), QString());
    QCOMPARE(VelBookmark(onDisk).description(), QString());
}

void TestVelBookmarkDialog::createNewFolderDefaultsName()
{
    QSignalSpy changes(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager, nullptr);
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        // The name is left empty while a comment is typed, so the default name and the comment
        // have to reach the same folder.
        setText(commentField(modal), QStringLiteral("folder comment"));
        clickOk(modal);
    });
    const VelBookmarkGroup folder = drive<VelBookmarkGroup>(script, [&] {
        return dialog.createNewFolder(QString(), m_manager->findByAddress(QStringLiteral("/3")));
    });
    QCOMPARE(folder.fullText(), QStringLiteral("New Folder"));
    // Gamma is empty in the fixture, so its first child is /3/0.
    QCOMPARE(folder.address(), QStringLiteral("/3/0"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toString(), QStringLiteral("/3"));
    // Gamma is the last folder below the root, and the new folder its first entry.
    const VelBookmarkGroup onDisk
        = VelBookmarkGroup(saved().documentElement().lastChildElement(QStringLiteral("folder")))
              .first()
              .toGroup();
    QVERIFY(onDisk.isGroup());
    QCOMPARE(onDisk.fullText(), QStringLiteral("New Folder"));
    QCOMPARE(onDisk.description(), QStringLiteral("folder comment"));
}

void TestVelBookmarkDialog::selectFolderSavesNothing()
{
    const QByteArray before = fileBytes();
    QSignalSpy changes(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager, nullptr);
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) { clickOk(modal); });
    const VelBookmark beta = m_manager->findByAddress(QStringLiteral("/0/0"));
    const VelBookmarkGroup chosen
        = drive<VelBookmarkGroup>(script, [&] { return dialog.selectFolder(beta); });
    QVERIFY(chosen == beta);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(fileBytes(), before);
    // Equal bytes alone could not tell a save of unchanged content from no save at all, so the
    // backup name beside the file is checked as well.
    QVERIFY(!QFile::exists(m_path + QStringLiteral(".bak")));
}

void TestVelBookmarkDialog::cancelChangesNothing_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("how");
    // Three ways to dismiss the dialog times six operations give 18 rows, named like "addBookmark,
    // Escape".
    for (const QString &how :
         { QStringLiteral("Cancel"), QStringLiteral("Escape"), QStringLiteral("close") }) {
        QTest::addRow("editBookmark, %s", qPrintable(how)) << EditBookmark << how;
        QTest::addRow("editBookmark on a folder, %s", qPrintable(how)) << EditFolder << how;
        QTest::addRow("addBookmark, %s", qPrintable(how)) << AddBookmark << how;
        QTest::addRow("addBookmarks, %s", qPrintable(how)) << AddBookmarks << how;
        QTest::addRow("selectFolder, %s", qPrintable(how)) << SelectFolder << how;
        QTest::addRow("createNewFolder, %s", qPrintable(how)) << CreateFolder << how;
    }
}

void TestVelBookmarkDialog::cancelChangesNothing()
{
    QFETCH(Operation, operation);
    QFETCH(QString, how);
    const QByteArray before = fileBytes();
    // The tree in memory is compared too: a change that was made but not saved would leave the
    // file as it was.
    const QStringList treeBefore = TreeDump::stored(m_manager->root());
    QSignalSpy changes(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager, nullptr);
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        // Typed changes are dropped with the dialog.
        if (nameField(modal)->isVisible())
            setText(nameField(modal), QStringLiteral("Changed"));
        // Typed without asking whether the row is shown, so that a leftover text in a hidden
        // comment field is covered as well.
        setText(commentField(modal), QStringLiteral("Changed"));
        // Button, key and window closing reach the dialog by different routes, and each must end
        // in the same null result.
        if (how == QLatin1String("Cancel"))
            clickCancel(modal);
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            modal->close();
    });
    const VelBookmark result = drive<VelBookmark>(script, [&] {
        return run(dialog, operation, m_manager->findByAddress(QStringLiteral("/0/0")));
    });
    QVERIFY(result.isNull());
    QCOMPARE(changes.count(), 0);
    QCOMPARE(fileBytes(), before);
    QCOMPARE(TreeDump::stored(m_manager->root()), treeBefore);
}

void TestVelBookmarkDialog::newFolderButtonCaption_data()
{
    QTest::addColumn<QString>("folderTitle");
    QTest::addColumn<QString>("caption");
    // 56 characters. With the limit of 40 that csqueeze() has by default, 37 remain beside the
    // dots: 19 from the start, "A folder title of w", and 18 from the end, "acters, to squeeze".
    const QString longTitle
        = QStringLiteral("A folder title of well over forty characters, to squeeze");
    // An empty title stands for the root, whose caption names no folder.
    QTest::newRow("root") << QString() << "Create New Bookmark Folder";
    QTest::newRow("short title") << "Gamma"
                                 << "Create New Bookmark Folder in Gamma";
    QTest::newRow("long title")
        << longTitle << "Create New Bookmark Folder in A folder title of w...acters, to squeeze";
}

void TestVelBookmarkDialog::newFolderButtonCaption()
{
    QFETCH(QString, folderTitle);
    QFETCH(QString, caption);

    VelBookmark parent = m_manager->root();
    if (!folderTitle.isEmpty()) {
        parent = m_manager->findByAddress(QStringLiteral("/3"));
        // Changes the title in memory without saving, and before the bytes are read, so the final
        // comparison still covers the dialog alone.
        parent.setFullText(folderTitle);
    }
    const QByteArray before = fileBytes();
    VelBookmarkDialog dialog(m_manager, nullptr);
    QString shownCaption;
    QString shownLabel;
    // Starts with a text the dialog would not give, so that the empty value expected below proves
    // the input dialog was really read.
    QString preset = QStringLiteral("<unset>");
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        // The click does not return until the input dialog is closed; the next step answers that
        // one while this step is still waiting.
        QTest::mouseClick(newFolderButtons(modal).first(), Qt::LeftButton);
    });
    script.on("QInputDialog", [&](QWidget *modal) {
        auto *input = qobject_cast<QInputDialog *>(modal);
        shownCaption = input->windowTitle();
        shownLabel = input->labelText();
        preset = input->textValue();
        QCOMPARE(input->textEchoMode(), QLineEdit::Normal);
        // The input dialog must be a child of the bookmark dialog, so that it is modal on top of
        // it.
        QCOMPARE(input->parentWidget(), &dialog);
        input->reject();
    });
    // Runs on the same bookmark dialog, once the first step has finished and the script no longer
    // counts the widget as busy.
    script.on("VelBookmarkDialog", [&](QWidget *modal) { clickCancel(modal); });
    drive<VelBookmarkGroup>(script, [&] { return dialog.selectFolder(parent); });
    QCOMPARE(shownCaption, caption);
    QCOMPARE(shownLabel, QStringLiteral("New folder:"));
    QCOMPARE(preset, QString());
    QCOMPARE(fileBytes(), before);
}

// The folder is saved as soon as it is made, the tree is rebuilt with it as
// the current item, and it stays when the dialog is then cancelled.
void TestVelBookmarkDialog::newFolderButtonSavesAtOnce()
{
    QSignalSpy changes(m_manager, &VelBookmarkManager::bookmarksChanged);
    VelBookmarkDialog dialog(m_manager, nullptr);
    QStringList treeAfter;
    QStringList fileAfter;
    QStringList secondTree;
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        // This step opens two input dialogs one after the other, and the two "QInputDialog" steps
        // answer them in that order. Each click returns once its input dialog is gone, so the
        // lines after it see the result.
        QTest::mouseClick(newFolderButtons(modal).first(), Qt::LeftButton);
        treeAfter = treeLines(treeOf(modal));
        // Read while the bookmark dialog is still open; a save that waited for OK would not be in
        // the file yet.
        fileAfter = TreeDump::stored(savedRoot());
        // An empty name is taken as it is: no default applies here.
        QTest::mouseClick(newFolderButtons(modal).first(), Qt::LeftButton);
        secondTree = treeLines(treeOf(modal));
    });
    script.on("QInputDialog", [&](QWidget *modal) {
        auto *input = qobject_cast<QInputDialog *>(modal);
        QTest::keyClicks(input->findChild<QLineEdit *>(), QStringLiteral("Delta"));
        QTest::keyClick(input->findChild<QLineEdit *>(), Qt::Key_Return);
    });
    script.on("QInputDialog", [&](QWidget *modal) {
        // Return without typing accepts an empty name.
        QTest::keyClick(modal->findChild<QLineEdit *>(), Qt::Key_Return);
    });
    script.on("VelBookmarkDialog", [&](QWidget *modal) { clickCancel(modal); });
    const VelBookmark result = drive<VelBookmark>(script, [&] {
        return dialog.addBookmark(QStringLiteral("Page"),
                                  QUrl(QStringLiteral("https://page.example/")), QString(),
                                  m_manager->findByAddress(QStringLiteral("/0/0")));
    });
    QVERIFY(result.isNull());
    QCOMPARE(treeAfter,
             QStringList({ "Bookmarks +", "  Alpha +", "    Beta +", "      Delta *", "  Gamma" }));
    // The second folder went into Delta, the current item after the first. Its line is eight
    // spaces for depth 4, no title, and then " *" for the current item.
    QCOMPARE(secondTree,
             QStringList({ "Bookmarks +", "  Alpha +", "    Beta +", "      Delta +", "         *",
                           "  Gamma" }));
    QCOMPARE(
        fileAfter,
        QStringList({ "F Alpha", "  F Beta", "    F Delta", "  B In Alpha <https://alpha.example/>",
                      "  S", "B Top <https://top.example/>", "S", "F Gamma" }));
    // One signal per folder, each naming the parent: Beta at /0/0 for the first, Delta at /0/0/0
    // for the second.
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).first().toString(), QStringLiteral("/0/0"));
    QCOMPARE(changes.at(1).first().toString(), QStringLiteral("/0/0/0"));
    // Cancelling the dialog afterwards keeps both folders and adds no bookmark.
    QCOMPARE(TreeDump::stored(savedRoot()),
             QStringList({ "F Alpha", "  F Beta", "    F Delta", "      F ",
                           "  B In Alpha <https://alpha.example/>", "  S",
                           "B Top <https://top.example/>", "S", "F Gamma" }));
}

void TestVelBookmarkDialog::newFolderButtonCancelled()
{
    const QByteArray before = fileBytes();
    VelBookmarkDialog dialog(m_manager, nullptr);
    QStringList treeAfter;
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        QTest::mouseClick(newFolderButtons(modal).first(), Qt::LeftButton);
        // Taken after the input dialog was dismissed and before OK, to show that the tree was left
        // as it was and Gamma is still current.
        treeAfter = treeLines(treeOf(modal));
        clickOk(modal);
    });
    script.on("QInputDialog", [&](QWidget *modal) {
        QTest::keyClicks(modal->findChild<QLineEdit *>(), QStringLiteral("Never"));
        // Escape after typing: the typed name must be dropped, not used.
        QTest::keyClick(modal->findChild<QLineEdit *>(), Qt::Key_Escape);
    });
    const VelBookmarkGroup chosen = drive<VelBookmarkGroup>(script, [&] {
        return dialog.selectFolder(m_manager->findByAddress(QStringLiteral("/3")));
    });
    // Dismissing the input dialog does not end the bookmark dialog; its OK still returns the
    // folder that was preselected.
    QCOMPARE(chosen.address(), QStringLiteral("/3"));
    QCOMPARE(treeAfter, QStringList({ "Bookmarks +", "  Alpha +", "    Beta", "  Gamma *" }));
    QCOMPARE(fileBytes(), before);
}

// Every text is looked up in the dialog's context with the disambiguation
// translators need, and what is shown is the catalogue's text.
void TestVelBookmarkDialog::textsGoThroughTheCatalogue()
{
    MarkingTranslator translator;
    // Installed before the dialog is built, because a text is translated at the moment it is set.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QStringList seen;
    DialogScript script;
    auto look = [&](QWidget *modal) {
        seen << modal->windowTitle() << buttonsOf(modal)->button(QDialogButtonBox::Ok)->text();
        // The direct labels include those of hidden rows, so the field captions are collected
        // whatever the operation shows.
        for (QLabel *label : modal->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            seen << label->text();
        seen << treeOf(modal)->topLevelItem(0)->text(0);
    };
    // These four steps answer the first four calls below: editBookmark, createNewFolder,
    // addBookmarks and selectFolder. The fifth call, addBookmark, is answered by the steps after
    // the loop.
    for (int i = 0; i < 4; ++i) {
        script.on("VelBookmarkDialog", [&](QWidget *modal) {
            look(modal);
            clickCancel(modal);
        });
    }
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        look(modal);
        for (QAbstractButton *button : newFolderButtons(modal))
            seen << button->text();
        QTest::mouseClick(newFolderButtons(modal).first(), Qt::LeftButton);
    });
    script.on("QInputDialog", [&](QWidget *modal) {
        // The root is the current item at this point, so this is the caption without a folder
        // name.
        seen << modal->windowTitle() << qobject_cast<QInputDialog *>(modal)->labelText();
        qobject_cast<QInputDialog *>(modal)->reject();
    });
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        // Under a folder with a title, the other caption.
        treeOf(modal)->setCurrentItem(itemNamed(treeOf(modal), QStringLiteral("Gamma")));
        QTest::mouseClick(newFolderButtons(modal).first(), Qt::LeftButton);
    });
    script.on("QInputDialog", [&](QWidget *modal) {
        seen << modal->windowTitle();
        qobject_cast<QInputDialog *>(modal)->reject();
    });
    // Ends the addBookmark dialog after both input dialogs have been rejected.
    script.on("VelBookmarkDialog", [&](QWidget *modal) { clickCancel(modal); });
    // The calls share one dialog and one script, so their order must match the order of the steps.
    // run() is used directly, since there is no single result to return.
    script.run<bool>([&] {
        VelBookmarkDialog dialog(m_manager, nullptr);
        dialog.editBookmark(m_manager->findByAddress(QStringLiteral("/1")));
        dialog.createNewFolder(QString(), VelBookmark());
        dialog.addBookmarks({}, QString(), VelBookmarkGroup());
        dialog.selectFolder(VelBookmark());
        dialog.addBookmark(QString(), QUrl(), QString(), VelBookmark());
        return true;
    });
    // Taken out before the checks, so that a failing one cannot end the test with the translator
    // still installed for the comparison texts.
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(script.finished());

    // Compared as a whole set: a text that is missing fails, and so does one that is new in the
    // dialog's context. "OK" is not listed because its text does not come from that context.
    const QSet<QString> expected = {
        QStringLiteral("Name:|@label:textbox"),
        QStringLiteral("Location:|@label:textbox"),
        QStringLiteral("Comment:|@label:textbox"),
        QStringLiteral("Bookmarks|name of the container of all browser bookmarks"),
        QStringLiteral("Bookmark Properties|@title:window"),
        QStringLiteral("Add Bookmark|@title:window"),
        QStringLiteral("Add Bookmarks|@title:window"),
        QStringLiteral("Select Folder|@title:window"),
        QStringLiteral("New Folder|@title:window"),
        QStringLiteral("Update|@action:button"),
        QStringLiteral("Add|@action:button"),
        QStringLiteral("&New Folder...|@action:button"),
        QStringLiteral("Create New Bookmark Folder|@title:window"),
        QStringLiteral("Create New Bookmark Folder in %1|@title:window"),
        QStringLiteral("New folder:|@label:textbox"),
    };
    QCOMPARE(translator.asked, expected);
    // Having been asked for is not enough; the marked text must also have been on screen. The last
    // entry shows that the folder title is put into the translated text in place of %1.
    for (const char *text :
         { "[Name:]", "[Location:]", "[Comment:]", "[Bookmarks]", "[Bookmark Properties]",
           "[Update]", "[New Folder]", "[Add Bookmarks]", "[Select Folder]", "[Add Bookmark]",
           "[Add]", "[&New Folder...]", "[Create New Bookmark Folder]", "[New folder:]",
           "[Create New Bookmark Folder in Gamma]" })
        QVERIFY2(seen.contains(QString::fromUtf8(text)), text);
}

// "New Folder" and "New Bookmark" name what is stored, not what is shown:
// they stay English whatever the catalogue says.
void TestVelBookmarkDialog::defaultNamesAreNotTranslated()
{
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    DialogScript script;
    // One OK for each of the three calls below, with nothing typed, so the defaults apply.
    for (int i = 0; i < 3; ++i)
        script.on("VelBookmarkDialog", [&](QWidget *modal) { clickOk(modal); });
    const QStringList titles = script.run<QStringList>([&] {
        VelBookmarkDialog dialog(m_manager, nullptr);
        // Elements of a braced list are evaluated from left to right, so the calls run in this
        // order, and the folders and the bookmark are stored in it too.
        return QStringList { dialog.createNewFolder(QString(), VelBookmark()).fullText(),
                             dialog
                                 .addBookmark(QString(), QUrl(QStringLiteral("https://x.example/")),
                                              QString(), VelBookmark())
                                 .fullText(),
                             dialog.addBookmarks({}, QString(), VelBookmarkGroup()).fullText() };
    });
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(script.finished());
    // The marking translator would have turned a looked-up name into "[New Folder]"; the plain
    // text shows that no lookup took place for the stored name.
    QCOMPARE(titles, QStringList({ "New Folder", "New Bookmark", "New Folder" }));
    // Skips the seven lines of the fixture: Alpha, Beta, In Alpha, a separator, Top, a separator
    // and Gamma.
    QCOMPARE(
        TreeDump::stored(savedRoot()).mid(7),
        QStringList({ "F New Folder", "B New Bookmark <https://x.example/>", "F New Folder" }));
}

// One dialog, several operations: the tree is built once, new-folder buttons
// accumulate, and what an operation does not touch stays as the last one left it.
void TestVelBookmarkDialog::reusedDialog()
{
    VelBookmarkDialog dialog(m_manager, nullptr);
    QList<int> buttonCounts;
    QList<QTreeWidget *> trees;
    QStringList okTexts;
    QList<bool> nameRows;
    // Runs at the start of each step, before the click, and records the state in which the
    // operation showed the dialog.
    auto look = [&](QWidget *modal) {
        buttonCounts << newFolderButtons(modal).size();
        trees << treeOf(modal);
        okTexts << buttonsOf(modal)->button(QDialogButtonBox::Ok)->text();
        nameRows << rowShown(modal, QStringLiteral("Name:"));
    };
    DialogScript script;
    // Five steps for the five calls below, in the same order: two addBookmark, then selectFolder,
    // createNewFolder and editBookmark.
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        look(modal);
        clickOk(modal);
    });
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        look(modal);
        // The previous bookmark's comment is gone.
        QCOMPARE(commentField(modal)->text(), QString());
        clickOk(modal);
    });
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        look(modal);
        clickOk(modal);
    });
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        look(modal);
        clickOk(modal);
    });
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        look(modal);
        // The name row is still hidden here, yet the field behind it is filled with the title of
        // the bookmark being edited, so OK writes "Top" back.
        QCOMPARE(nameField(modal)->text(), QStringLiteral("Top"));
        clickOk(modal);
    });
    const QStringList results = script.run<QStringList>([&] {
        QStringList addresses;
        const VelBookmark gamma = m_manager->findByAddress(QStringLiteral("/3"));
        VelBookmark first = dialog.addBookmark(
            QStringLiteral("First"), QUrl(QStringLiteral("https://1.example/")), QString(), gamma);
        first.setDescription(QStringLiteral("stays out of the next one"));
        addresses << first.address();
        addresses << dialog
                         .addBookmark(QStringLiteral("Second"),
                                      QUrl(QStringLiteral("https://2.example/")), QString(), gamma)
                         .address();
        addresses << dialog.selectFolder(gamma).address();
        // The name row, hidden by selectFolder, is not touched here.
        addresses << dialog.createNewFolder(QStringLiteral("Made"), gamma).address();
        addresses << dialog.editBookmark(m_manager->findByAddress(QStringLiteral("/1"))).address();
        return addresses;
    });
    QVERIFY(script.finished());
    // Gamma fills up in order: the bookmarks become /3/0 and /3/1 and the folder /3/2. The plain
    // /3 is Gamma itself, returned by selectFolder.
    QCOMPARE(results, QStringList({ "/3/0", "/3/1", "/3", "/3/2", "/1" }));
    // Both addBookmark calls and selectFolder add a button each, giving 1, 2 and 3. Creating a
    // folder and editing add none, and the earlier ones stay.
    QCOMPARE(buttonCounts, QList<int>({ 1, 2, 3, 3, 3 }));
    // selectFolder and createNewFolder leave the button text alone, so it still reads "Add" from
    // before, where a new dialog would show "OK".
    QCOMPARE(okTexts, QStringList({ "Add", "Add", "Add", "Add", "Update" }));
    // Hidden by selectFolder in the third call and not shown again by the two after it.
    QCOMPARE(nameRows, QList<bool>({ true, true, false, false, false }));
    QCOMPARE(trees.size(), 5);
    // Compares pointers: it must be the same tree widget each time, not an equal one built anew.
    for (QTreeWidget *tree : qAsConst(trees))
        QCOMPARE(tree, trees.first());
    // Skips the six lines before Gamma, which the operations did not add to.
    QCOMPARE(TreeDump::stored(savedRoot().toGroup()).mid(6),
             QStringList({ "F Gamma", "  B First <https://1.example/>",
                           "  B Second <https://2.example/>", "  F Made" }));
}

void TestVelBookmarkDialog::twoDialogsOnOneManager()
{
    VelBookmarkDialog first(m_manager, nullptr);
    VelBookmarkDialog second(m_manager, nullptr);
    QStringList secondBefore;
    QStringList secondAfter;
    QStringList firstAfter;
    QStringList third;
    DialogScript script;
    // Answers second.selectFolder() on Beta, the call in which that dialog first shows its tree,
    // before the new folder exists.
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        secondBefore = treeLines(treeOf(modal));
        clickOk(modal);
    });
    // Answers the first dialog, which makes "Epsilon" inside Gamma and shows it in its own tree.
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        QTest::mouseClick(newFolderButtons(modal).first(), Qt::LeftButton);
        firstAfter = treeLines(treeOf(modal));
        clickOk(modal);
    });
    script.on("QInputDialog", [&](QWidget *modal) {
        QTest::keyClicks(modal->findChild<QLineEdit *>(), QStringLiteral("Epsilon"));
        QTest::keyClick(modal->findChild<QLineEdit *>(), Qt::Key_Return);
    });
    // The second dialog again, now that the collection holds one folder more than its tree.
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        secondAfter = treeLines(treeOf(modal));
        clickOk(modal);
    });
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        third = treeLines(treeOf(modal));
        clickCancel(modal);
    });
    script.run<bool>([&] {
        const VelBookmark gamma = m_manager->findByAddress(QStringLiteral("/3"));
        // The order carries the test: second is shown before first adds the folder, and once more
        // afterwards. Swapping the first two calls would let it see "Epsilon" from the start.
        second.selectFolder(m_manager->findByAddress(QStringLiteral("/0/0")));
        first.selectFolder(gamma);
        second.selectFolder(gamma);
        // Constructed after the change, so it serves as the counterpart: a new dialog must list
        // "Epsilon".
        VelBookmarkDialog fresh(m_manager, nullptr);
        fresh.selectFolder(VelBookmark());
        return true;
    });
    QVERIFY(script.finished());
    QCOMPARE(secondBefore, QStringList({ "Bookmarks +", "  Alpha +", "    Beta *", "  Gamma" }));
    QCOMPARE(firstAfter,
             QStringList({ "Bookmarks +", "  Alpha +", "    Beta", "  Gamma +", "    Epsilon *" }));
    // The second dialog keeps the tree it was built with.
    QCOMPARE(secondAfter, QStringList({ "Bookmarks +", "  Alpha +", "    Beta", "  Gamma *" }));
    // The null parent makes the root current, and Gamma now has its "+" for the new child.
    QCOMPARE(third,
             QStringList({ "Bookmarks + *", "  Alpha +", "    Beta", "  Gamma +", "    Epsilon" }));
}

// The way menus use it: a dialog from the owner for one operation, deleted
// afterwards (the sanitizer pass checks that nothing is left behind).
void TestVelBookmarkDialog::ownerDialogForOneOperation()
{
    Owner owner;
    // Declared before the dialog is made and destroyed at the end of the test, so the parent
    // outlives the dialog that is deleted by hand.
    QWidget window;
    VelBookmarkDialog *dialog = owner.bookmarkDialog(m_manager, &window);
    DialogScript script;
    script.on("VelBookmarkDialog", [&](QWidget *modal) {
        QCOMPARE(modal->parentWidget(), &window);
        clickOk(modal);
    });
    const VelBookmarkGroup folder = drive<VelBookmarkGroup>(script, [&] {
        return dialog->createNewFolder(QStringLiteral("From the owner"), VelBookmark());
    });
    // The folder is a handle into the manager's tree, so its address can still be read after the
    // dialog is gone.
    delete dialog;
    // The null parent means the root, whose entries /0 to /3 are taken by the fixture; the new
    // folder is appended as /4.
    QCOMPARE(folder.address(), QStringLiteral("/4"));
    QCOMPARE(TreeDump::stored(savedRoot()).last(), QStringLiteral("F From the owner"));
}

// Creates a QApplication, which widgets need; the main function for tests without a user interface
// would not do here.
QTEST_MAIN(TestVelBookmarkDialog)
#include "tst_velbookmarkdialog.moc"
