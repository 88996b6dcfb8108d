/*
 * Tests the menu entries for a single bookmark and for a folder: the texts, tips and icons they
 * derive from the stored data, and where a chosen bookmark is sent. Bookmarks are made in a small
 * document in memory, with no manager or file behind it, and wrapped in an action. When an action
 * has an owner, the choice goes to that owner together with the mouse buttons and modifiers;
 * without one it goes to the desktop's URL opener, which is caught here through a private scheme.
 * The document and the catcher are shared by all tests, so bookmarks pile up and the list of
 * caught addresses depends on the order of the tests.
 */
#include <VelBookmarkAction>
#include <VelBookmarkActionInterface>
#include <VelBookmarkActionMenu>
#include <VelBookmarkGroup>
#include <VelStringHandler>

#include <QDesktopServices>
#include <QMenu>
#include <QtTest>

#include "icontheme.h"
#include "menutest.h"

// Stands in for the desktop's URL handler for the "bookmarktest" scheme.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices finds this by the name given in initTestCase(), so it has to stay a slot
    // with one QUrl argument.
    void open(const QUrl &url) { urls.append(url); }
};

class TestVelBookmarkAction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void bookmarkEntry_data();
    void bookmarkEntry();
    void interfaceThroughBothRoutes();
    void ownerReceivesButtonsAndModifiers();
    void triggeredUsesCurrentModifiers();
    void withoutOwnerTheDesktopOpens();
    void folderEntry_data();
    void folderEntry();
    void folderEntryWithGivenText();
    void editsThroughTheHandleShow();

private:
    // Adds a bookmark to the shared root and returns a handle to it. The description comes before
    // the icon here, while addBookmark() takes the icon third.
    VelBookmark make(const QString &title, const QUrl &url, const QString &description = QString(),
                     const QString &icon = QString());
    QDomDocument m_doc;
    // Wraps the root element of m_doc. Nothing empties it between tests, so a test should use the
    // handle it got back and not count on positions.
    VelBookmarkGroup m_root;
    std::unique_ptr<VelTest::IconTheme> m_theme;
    UrlCatcher m_catcher;
};

void TestVelBookmarkAction::initTestCase()
{
    m_doc = VelTest::documentFromXml(QStringLiteral("<xbel/>"));
    m_root = VelBookmarkGroup(m_doc.documentElement());
    // Only these three names are given to the theme, so an icon name expected in the data tables
    // must be one of them.
    m_theme.reset(new VelTest::IconTheme(QStringList { QStringLiteral("internet-web-browser"),
                                                       QStringLiteral("folder-blue"),
                                                       QStringLiteral("folder-bookmarks") }));
    QDesktopServices::setUrlHandler(QStringLiteral("bookmarktest"), &m_catcher, "open");
}

void TestVelBookmarkAction::cleanupTestCase()
{
    // The handler was registered with a bare pointer to m_catcher, so it has to be removed before
    // that object is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("bookmarktest"));
    m_theme.reset();
}

VelBookmark TestVelBookmarkAction::make(const QString &title, const QUrl &url,
                                        const QString &description, const QString &icon)
{
    VelBookmark bookmark = m_root.addBookmark(title, url, icon);
    if (!description.isEmpty())
        bookmark.setDescription(description);
    return bookmark;
}

// The first four columns are the stored values and the last four what the action must show. The
// status tip is the address, and the tool tip is too unless there is a description.
void TestVelBookmarkAction::bookmarkEntry_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QString>("iconName"); // empty: not checked

    QTest::newRow("plain") << "Example" << QUrl("https://example.org/a?b=c") << QString() << "www"
                           << "Example"
                           << "https://example.org/a?b=c"
                           << "https://example.org/a?b=c"
                           << "internet-web-browser"; // the stored "www", read as the model maps it
    // Each "&" is doubled, since Qt reads a single one as the mark of an underlined letter. One
    // becomes two and two become four.
    QTest::newRow("ampersands are no mnemonics")
        << "Fish & Chips && more" << QUrl("https://fish.example/") << QString() << QString()
        << "Fish && Chips &&&& more"
        << "https://fish.example/"
        << "https://fish.example/" << QString();
    QTest::newRow("description wins the tool tip only")
        << "Described" << QUrl("https://d.example/") << "What it is about" << QString()
        << "Described"
        << "What it is about"
        << "https://d.example/" << QString();
    QTest::newRow("local file as a plain path")
        << "Notes" << QUrl::fromLocalFile("/tmp/some notes.txt") << QString() << QString()
        << "Notes"
        << "/tmp/some notes.txt"
        << "/tmp/some notes.txt" << QString();
    // %C3%A9 is the UTF-8 form of one accented letter and %20 is a space. They are decoded in the
    // path and in the query alike.
    QTest::newRow("encoded address shown decoded")
        << "Caf\u00e9" << QUrl("https://cafe.example/%C3%A9t%C3%A9?q=%20x") << QString()
        << "folder-blue"
        << "Caf\u00e9"
        << "https://cafe.example/\u00e9t\u00e9?q= x"
        << "https://cafe.example/\u00e9t\u00e9?q= x"
        << "folder-blue";
    // The title has 60 characters and must be squeezed to the limit of 40, while the address, 21 +
    // 80 = 101 characters long, appears in full in both tips.
    const QString longTitle = QString(60, QLatin1Char('x'));
    QTest::newRow("long title squeezed, long URL not")
        << longTitle << QUrl("https://long.example/" + QString(80, QLatin1Char('p'))) << QString()
        << QString() << VelStringHandler::csqueeze(longTitle, 40)
        << "https://long.example/" + QString(80, QLatin1Char('p'))
        << "https://long.example/" + QString(80, QLatin1Char('p')) << QString();
}

void TestVelBookmarkAction::bookmarkEntry()
{
    QFETCH(QString, title);
    QFETCH(QUrl, url);
    QFETCH(QString, description);
    QFETCH(QString, icon);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, statusTip);
    QFETCH(QString, iconName);

    QObject parent;
    auto *action = new VelBookmarkAction(make(title, url, description, icon), nullptr, &parent);
    QCOMPARE(action->parent(), &parent);
    QCOMPARE(action->text(), text);
    // Left alone, QAction derives the icon text from the text with the "&" marks taken out. Being
    // equal even with doubled ampersands means that the action sets it itself.
    QCOMPARE(action->iconText(), text);
    QCOMPARE(action->toolTip(), toolTip);
    QCOMPARE(action->statusTip(), statusTip);
    QCOMPARE(action->whatsThis(), statusTip);
    if (!iconName.isEmpty())
        QCOMPARE(action->icon().name(), iconName);

    // In a menu the title reads as it is, with no underlined letter.
    QMenu menu;
    // The menu does not take ownership. The action still belongs to the parent object, which is
    // declared earlier and so outlives the menu.
    menu.addAction(action);
    QCOMPARE(QKeySequence::mnemonic(action->text()), QKeySequence());
}

// Callers may reach the interface by dynamic_cast or by its name through qt_metacast(). Both must
// give the same address, and that may differ from the QAction's own address because the interface
// is a second base class.
void TestVelBookmarkAction::interfaceThroughBothRoutes()
{
    const VelBookmark bookmark = make(QStringLiteral("x"), QUrl(QStringLiteral("https://x/")));
    VelBookmarkAction action(bookmark, nullptr, nullptr);
    VelBookmarkActionMenu folder(m_root.createNewFolder(QStringLiteral("f")), nullptr);
    for (QAction *entry : QList<QAction *> { &action, &folder }) {
        auto *viaCast = dynamic_cast<VelBookmarkActionInterface *>(entry);
        QVERIFY(viaCast);
        QCOMPARE(entry->qt_metacast("VelBookmarkActionInterface"), static_cast<void *>(viaCast));
        QCOMPARE(entry->qt_metacast(entry->metaObject()->className()), static_cast<void *>(entry));
        QCOMPARE(entry->qt_metacast("QAction"), static_cast<void *>(entry));
        // A name that the entry does not implement must give null, not some unrelated pointer.
        QVERIFY(!entry->qt_metacast("VelBookmarkMenu"));
    }
    QCOMPARE(action.metaObject()->className(), "VelBookmarkAction");
    QCOMPARE(folder.metaObject()->className(), "VelBookmarkActionMenu");
    QVERIFY(folder.qt_metacast("VelActionMenu"));
    QVERIFY(dynamic_cast<VelBookmarkActionInterface *>(&action)->bookmark() == bookmark);
}

void TestVelBookmarkAction::ownerReceivesButtonsAndModifiers()
{
    MenuTest::RecordingOwner owner;
    VelBookmarkAction action(make(QStringLiteral("Chosen"), QUrl(QStringLiteral("bookmarktest:a"))),
                             &owner, nullptr);
    // Called directly, because triggered() could not carry a mouse button. Buttons and modifiers
    // must reach the owner unchanged.
    action.slotSelected(Qt::MiddleButton, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(owner.activations.size(), 1);
    QCOMPARE(owner.activations.at(0).title, QStringLiteral("Chosen"));
    QCOMPARE(owner.activations.at(0).buttons, Qt::MouseButtons(Qt::MiddleButton));
    QCOMPARE(owner.activations.at(0).modifiers, Qt::ControlModifier | Qt::ShiftModifier);
    // With an owner the desktop is never asked.
    QVERIFY(m_catcher.urls.isEmpty());
}

// triggered() tells nothing about keys, so the action has to look up the modifiers held at that
// moment. No mouse button is involved, and the owner is told NoButton.
void TestVelBookmarkAction::triggeredUsesCurrentModifiers()
{
    MenuTest::RecordingOwner owner;
    auto *action = new VelBookmarkAction(
        make(QStringLiteral("Keyed"), QUrl(QStringLiteral("https://k/"))), &owner, nullptr);
    QMenu menu;
    menu.addAction(action);
    // Hands the action to the menu, which deletes it. The owner is declared before the menu and
    // therefore outlives both.
    action->setParent(&menu);
    menu.popup(QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Return acts on the highlighted entry, so one has to be made active first.
    menu.setActiveAction(action);
    // Choosing it with Return while Ctrl is held.
    QTest::keyClick(&menu, Qt::Key_Return, Qt::ControlModifier);
    QTRY_COMPARE(owner.activations.size(), 1);
    QCOMPARE(owner.activations.at(0).title, QStringLiteral("Keyed"));
    QCOMPARE(owner.activations.at(0).modifiers, Qt::KeyboardModifiers(Qt::ControlModifier));
    QCOMPARE(owner.activations.at(0).buttons, Qt::MouseButtons(Qt::NoButton));
}

void TestVelBookmarkAction::withoutOwnerTheDesktopOpens()
{
    // The catcher is shared, so earlier addresses have to go before the counts below mean
    // anything.
    m_catcher.urls.clear();
    VelBookmarkAction action(
        make(QStringLiteral("Desk"), QUrl(QStringLiteral("bookmarktest:/desk?x=1"))), nullptr,
        nullptr);
    action.trigger();
    QCOMPARE(m_catcher.urls, QList<QUrl> { QUrl(QStringLiteral("bookmarktest:/desk?x=1")) });
    // Without an owner, buttons and modifiers make no difference: the address is opened the same
    // way, which makes two in all.
    action.slotSelected(Qt::MiddleButton, Qt::ControlModifier);
    QCOMPARE(m_catcher.urls.size(), 2);
}

void TestVelBookmarkAction::folderEntry_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("iconName");
    // A folder has no address to show, so its description alone feeds the tool tip. Ampersands are
    // doubled as for bookmarks.
    QTest::newRow("with description") << "News & Weather"
                                      << "Daily reading"
                                      << "folder-blue"
                                      << "News && Weather"
                                      << "Daily reading"
                                      << "folder-blue";
    // The empty description is set as the tool tip, and QAction then
    // derives one from the text: no description of another folder shows.
    QTest::newRow("without description") << "Plain" << QString() << QString() << "Plain"
                                         << "Plain"
                                         << "folder-bookmarks";
}

void TestVelBookmarkAction::folderEntry()
{
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, icon);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, iconName);
    VelBookmarkGroup folder = m_root.createNewFolder(title);
    if (!description.isEmpty())
        folder.setDescription(description);
    if (!icon.isEmpty())
        folder.setIcon(icon);
    QObject parent;
    auto *action = new VelBookmarkActionMenu(folder, &parent);
    QCOMPARE(action->parent(), &parent);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->iconText(), text);
    QCOMPARE(action->toolTip(), toolTip);
    QCOMPARE(action->icon().name(), iconName);
    // The submenu exists from the start, even for a folder with nothing in it.
    QVERIFY(action->menu());
    QVERIFY(dynamic_cast<VelBookmarkActionInterface *>(action)->bookmark() == folder);
}

// When the caller supplies the text, it is used exactly as given: the "&" is not doubled, and the
// folder's icon and description are left aside. Qt drops the "&" for the tool tip and keeps the
// spaces on both sides of it, hence the two spaces in the expected text.
void TestVelBookmarkAction::folderEntryWithGivenText()
{
    VelBookmarkGroup folder = m_root.createNewFolder(QStringLiteral("Stored"));
    folder.setDescription(QStringLiteral("ignored"));
    folder.setIcon(QStringLiteral("folder-blue"));
    VelBookmarkActionMenu action(folder, QStringLiteral("Given & kept"), nullptr);
    QCOMPARE(action.text(), QStringLiteral("Given & kept"));
    QVERIFY(action.icon().isNull());
    // No tool tip of its own: Qt derives one from the text.
    QCOMPARE(action.toolTip(), QStringLiteral("Given  kept"));
    QVERIFY(action.menu());
}

// The action's bookmark and the test's handle refer to the same element of the document, not to
// copies, so a title changed through one is read through the other.
void TestVelBookmarkAction::editsThroughTheHandleShow()
{
    VelBookmark bookmark = make(QStringLiteral("Before"), QUrl(QStringLiteral("https://b/")));
    VelBookmarkAction action(bookmark, nullptr, nullptr);
    bookmark.setFullText(QStringLiteral("After"));
    QCOMPARE(dynamic_cast<VelBookmarkActionInterface &>(action).bookmark().fullText(),
             QStringLiteral("After"));
    // A detached element stays alive as long as the action holds it.
    m_root.deleteBookmark(bookmark);
    // deleteBookmark() takes the element out of the tree, but the handle still keeps it readable,
    // so a menu that is open during a deletion does not lose its data.
    QCOMPARE(action.bookmark().fullText(), QStringLiteral("After"));
}

QTEST_MAIN(TestVelBookmarkAction)
#include "tst_velbookmarkaction.moc"
