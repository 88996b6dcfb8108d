/*
 * Exercises action menus, the action collection, the two standard actions and the authorization
 * lookup through their public interfaces. QtTest calls init() before and cleanup() after each test
 * function, and again for each data row, so a row starts with an empty system configuration
 * directory of its own. The functions ending in _data fill the tables that their namesakes fetch
 * from. Only authorization() writes configuration files, through writeRc().
 */
#include <VelActionCollection>
#include <VelActionMenu>
#include <VelAuthorized>
#include <VelStandardAction>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "icontheme.h"

#include <memory>

// Counts slot calls. The standard actions are connected by the SLOT() string, which is looked up
// in the meta-object, so the receiver needs Q_OBJECT and a declared slot.
class SlotCounter : public QObject
{
    Q_OBJECT
public:
    int count = 0;
public Q_SLOTS:
    void hit() { ++count; }
};

class TestVelActionServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void actionMenuHasItsMenuFromTheStart_data();
    void actionMenuHasItsMenuFromTheStart();
    void actionMenuDeletesItsMenu();
    void actionMenuSurvivesItsMenuDeletedFirst();
    void actionMenuOpensItsSubmenu();
    void actionMenuOnToolBarPopsUp();

    void collectionRegistersByName();
    void collectionForgetsDeletedActions();
    void collectionGoesBeforeItsActions();

    void standardActions_data();
    void standardActions();

    void authorization_data();
    void authorization();

private:
    void writeRc(const QString &dir, const QByteArray &content);
    // Stands in for the system-wide configuration directory during one row; resetting it also
    // deletes the directory and its files from disk.
    std::unique_ptr<QTemporaryDir> m_systemDir;
    // Value of XDG_CONFIG_DIRS before init() replaced it, put back by cleanup().
    QByteArray m_oldConfigDirs;
};

// The old value has to be read before the variable is overwritten, or cleanup() would restore the
// temporary path.
void TestVelActionServices::init()
{
    m_systemDir.reset(new QTemporaryDir);
    m_oldConfigDirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_systemDir->path()));
}

void TestVelActionServices::cleanup()
{
    // The user's file lies outside the temporary directory, so it is removed by name; left in
    // place, one row's settings would reach the next. Where no file was written, remove() just
    // returns false.
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                  + QStringLiteral("/velbookmarkrc"));
    qputenv("XDG_CONFIG_DIRS", m_oldConfigDirs);
    m_systemDir.reset();
}

// Replaces velbookmarkrc in the given directory, creating the directory if needed. The file is
// closed when the function returns, so the content is on disk before the caller asks for an
// authorization. A failed QVERIFY leaves only this helper: the test counts as failed, but the
// caller goes on.
void TestVelActionServices::writeRc(const QString &dir, const QByteArray &content)
{
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/velbookmarkrc"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

void TestVelActionServices::actionMenuHasItsMenuFromTheStart_data()
{
    // Selects the constructor: 0 takes only a parent, 1 adds a text, 2 adds an icon and a text.
    QTest::addColumn<int>("constructor");
    QTest::newRow("parent only") << 0;
    QTest::newRow("text") << 1;
    QTest::newRow("icon and text") << 2;
}

void TestVelActionServices::actionMenuHasItsMenuFromTheStart()
{
    QFETCH(int, constructor);
    QObject parent;
    VelActionMenu *action = nullptr;
    const QIcon icon(QPixmap(16, 16));
    switch (constructor) {
    case 0:
        action = new VelActionMenu(&parent);
        break;
    case 1:
        action = new VelActionMenu(QStringLiteral("Fol&der"), &parent);
        break;
    default:
        action = new VelActionMenu(icon, QStringLiteral("Fol&der"), &parent);
        break;
    }
    QVERIFY(action->menu());
    QCOMPARE(action->parent(), &parent);
    // Row 0 passes no text and expects an empty one. The other rows expect the ampersand to be
    // kept as given.
    QCOMPARE(action->text(), constructor ? QStringLiteral("Fol&der") : QString());
    // Only constructor 2 gets an icon, so rows 0 and 1 expect a null one.
    QCOMPARE(action->icon().isNull(), constructor != 2);
    // The library fills it: it must be a plain, empty QMenu.
    QVERIFY(action->menu()->actions().isEmpty());
}

void TestVelActionServices::actionMenuDeletesItsMenu()
{
    auto *action = new VelActionMenu(QStringLiteral("x"), nullptr);
    // QPointer turns null when the menu is destroyed, which makes the deletion visible after the
    // action is gone.
    QPointer<QMenu> menu = action->menu();
    menu->addAction(QStringLiteral("child"));
    delete action;
    QVERIFY(menu.isNull());
}

void TestVelActionServices::actionMenuSurvivesItsMenuDeletedFirst()
{
    auto *action = new VelActionMenu(QStringLiteral("x"), nullptr);
    // The action must notice that its menu has died: menu() has to return null afterwards instead
    // of a dangling pointer.
    delete action->menu();
    QVERIFY(!action->menu());
    delete action; // no double delete (AddressSanitizer would see it)
}

void TestVelActionServices::actionMenuOpensItsSubmenu()
{
    QMenu top;
    // Declared after top and so destroyed before it; a QAction takes itself off its widgets when
    // it dies.
    VelActionMenu action(QStringLiteral("Folder"), nullptr);
    action.menu()->addAction(QStringLiteral("Inside"));
    top.addAction(&action);
    top.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    // The right arrow key opens the submenu of the active entry, so the action has to be made
    // active first. QTRY_VERIFY keeps the event loop running while it waits for the submenu to
    // show.
    top.setActiveAction(&action);
    QTest::keyClick(&top, Qt::Key_Right);
    QTRY_VERIFY(action.menu()->isVisible());
    action.menu()->hide();
    top.hide();
}

void TestVelActionServices::actionMenuOnToolBarPopsUp()
{
    QToolBar bar;
    VelActionMenu action(QStringLiteral("Folder"), nullptr);
    bar.addAction(&action);
    auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(&action));
    QVERIFY(button);
    QCOMPARE(button->defaultAction(), &action);
    // With InstantPopup a press on the button opens the menu at once, without triggering the
    // action.
    QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
    QCOMPARE(button->text(), QStringLiteral("Folder"));
    // In a menu the action stays a plain submenu entry, not an embedded widget.
    QMenu menu;
    menu.addAction(&action);
    // A null result from requestWidget() makes QMenu draw an ordinary entry for the action.
    QVERIFY(!action.requestWidget(&menu));
}

void TestVelActionServices::collectionRegistersByName()
{
    QObject owner;
    auto *collection = new VelActionCollection(&owner, QString());
    QCOMPARE(collection->parent(), &owner);
    QCOMPARE(collection->componentName(), QString());

    // These actions are destroyed before owner, and so before the collection, which therefore sees
    // them die while it still lists them.
    QAction first(nullptr), second(nullptr), unnamed(nullptr);
    first.setObjectName(QStringLiteral("first"));
    QCOMPARE(collection->addAction(QStringLiteral("add_bookmark"), &first), &first);
    // Neither the argument nor the object name gives a name here, yet the action is still listed,
    // in order of insertion.
    QCOMPARE(collection->addAction(QString(), &unnamed), &unnamed);
    QCOMPARE(collection->addAction(QStringLiteral("velbookmarkmenu"), &second), &second);
    QCOMPARE(collection->action(QStringLiteral("add_bookmark")), &first);
    QCOMPARE(collection->action(QStringLiteral("velbookmarkmenu")), &second);
    QCOMPARE(collection->action(QStringLiteral("nothing")), static_cast<QAction *>(nullptr));
    QCOMPARE(collection->actions(), (QList<QAction *> { &first, &unnamed, &second }));

    // The same name again: the newer action takes the name, both stay listed.
    QAction third(nullptr);
    collection->addAction(QStringLiteral("velbookmarkmenu"), &third);
    QCOMPARE(collection->action(QStringLiteral("velbookmarkmenu")), &third);
    // The four are first, unnamed, second and third; second has lost its name but not its place.
    QCOMPARE(collection->count(), 4);

    // An empty name falls back to the object name.
    QAction named(nullptr);
    named.setObjectName(QStringLiteral("edit_bookmarks"));
    collection->addAction(QString(), &named);
    QCOMPARE(collection->action(QStringLiteral("edit_bookmarks")), &named);

    // Registering twice keeps one entry, under the newer name.
    collection->addAction(QStringLiteral("renamed"), &first);
    QCOMPARE(collection->count(), 5);
    QCOMPARE(collection->action(QStringLiteral("renamed")), &first);
    QCOMPARE(collection->action(QStringLiteral("add_bookmark")), static_cast<QAction *>(nullptr));
    // A null action is handed back as null and adds no entry, so the count stays at 5.
    QCOMPARE(collection->addAction(QStringLiteral("null"), nullptr),
             static_cast<QAction *>(nullptr));
    QCOMPARE(collection->count(), 5);
}

void TestVelActionServices::collectionForgetsDeletedActions()
{
    VelActionCollection collection(nullptr, QStringLiteral("app"));
    QCOMPARE(collection.componentName(), QStringLiteral("app"));
    // The collection is the parent of this action and deletes it; the other has no parent, so the
    // test can delete it itself.
    auto *kept = new QAction(&collection);
    auto *gone = new QAction(nullptr);
    collection.addAction(QStringLiteral("kept"), kept);
    collection.addAction(QStringLiteral("gone"), gone);
    delete gone;
    QCOMPARE(collection.actions(), QList<QAction *> { kept });
    QCOMPARE(collection.action(QStringLiteral("gone")), static_cast<QAction *>(nullptr));
    QCOMPARE(collection.action(QStringLiteral("kept")), kept);
}

void TestVelActionServices::collectionGoesBeforeItsActions()
{
    // It does not own them: they survive it and may be deleted later.
    auto *collection = new VelActionCollection(nullptr);
    QPointer<QAction> action = new QAction(nullptr);
    collection->addAction(QStringLiteral("a"), action);
    delete collection;
    QVERIFY(!action.isNull());
    // Runs the action's destruction once the collection is gone, so nothing in it may still depend
    // on the collection.
    delete action.data();
}

void TestVelActionServices::standardActions_data()
{
    QTest::addColumn<bool>("add");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iconName");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("objectName");
    QTest::newRow("add bookmark") << true << QStringLiteral("Add Bookmark")
                                  << QStringLiteral("bookmark-new")
                                  << QKeySequence(QStringLiteral("Ctrl+B"))
                                  << QStringLiteral("bookmark_add");
    // An empty QKeySequence is the expected value for an action without a shortcut.
    QTest::newRow("edit bookmarks")
        << false << QStringLiteral("Edit Bookmarks...") << QStringLiteral("bookmarks-organize")
        << QKeySequence() << QStringLiteral("bookmarks_edit");
}

void TestVelActionServices::standardActions()
{
    QFETCH(bool, add);
    QFETCH(QString, text);
    QFETCH(QString, iconName);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, objectName);

    // Created before the actions and kept until the end of the test, because the icon names
    // compared below come from icons looked up in a theme.
    const VelTest::IconTheme theme(VelTest::IconTheme::libraryIcons());
    SlotCounter receiver;
    QObject parent;
    QAction *action = add ? VelStandardAction::addBookmark(&receiver, SLOT(hit()), &parent)
                          : VelStandardAction::editBookmarks(&receiver, SLOT(hit()), &parent);
    QVERIFY(action);
    QCOMPARE(action->parent(), &parent);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(action->objectName(), objectName);
    QCOMPARE(action->icon().name(), iconName);
    // The connection is direct within one thread, so the slot has run by the time trigger()
    // returns.
    action->trigger();
    QCOMPARE(receiver.count, 1);

    // A second call makes a second action.
    QAction *another = add ? VelStandardAction::addBookmark(&receiver, SLOT(hit()), &parent)
                           : VelStandardAction::editBookmarks(&receiver, SLOT(hit()), &parent);
    QVERIFY(another != action);
    another->trigger();
    // One more call, from 1 to 2, shows that the second action is connected exactly once.
    QCOMPARE(receiver.count, 2);
}

void TestVelActionServices::authorization_data()
{
    // The first two columns hold file contents, where a null array means that no file is written.
    // The last two hold the expected answers for the actions "bookmarks" and "other".
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<bool>("bookmarks");
    QTest::addColumn<bool>("other");

    QTest::newRow("no files") << QByteArray() << QByteArray() << true << true;
    // The same key outside the Authorization group has no effect.
    QTest::newRow("other groups only")
        << QByteArray("[Bookmarks]\nbookmarks=false\n") << QByteArray() << true << true;
    QTest::newRow("user switches off")
        << QByteArray("[Authorization]\nbookmarks=false\n") << QByteArray() << false << true;
    QTest::newRow("user says no") << QByteArray("[Authorization]\nbookmarks=no\nother=true\n")
                                  << QByteArray() << false << true;
    QTest::newRow("administrator switches off")
        << QByteArray() << QByteArray("[Authorization]\nbookmarks=false\n") << false << true;
    // A false in the system file wins over a true in the user's file, so the user can add
    // restrictions but not remove them.
    QTest::newRow("user cannot lift the administrator's restriction")
        << QByteArray("[Authorization]\nbookmarks=true\n")
        << QByteArray("[Authorization]\nbookmarks=false\n") << false << true;
    QTest::newRow("garbage value allows")
        << QByteArray("[Authorization]\nbookmarks=perhaps\n") << QByteArray() << true << true;
    // An unclosed group header, an empty key, stray bytes and nested brackets must all be read as
    // no restriction.
    QTest::newRow("malformed file")
        << QByteArray("[Authorization\n=\n\xff\xfe=false\n[[]]\n") << QByteArray() << true << true;
}

void TestVelActionServices::authorization()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, system);
    QFETCH(bool, bookmarks);
    QFETCH(bool, other);
    // Tests for null, the mark the data rows use for a missing file. The files have to be in place
    // before the first query below.
    if (!user.isNull())
        writeRc(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), user);
    if (!system.isNull())
        writeRc(m_systemDir->path(), system);
    QCOMPARE(VelAuthorized::authorizeAction(QStringLiteral("bookmarks")), bookmarks);
    QCOMPARE(VelAuthorized::authorizeAction(QStringLiteral("other")), other);
    // An empty action name is allowed in every row, whatever the files say.
    QVERIFY(VelAuthorized::authorizeAction(QString()));
}

// Supplies the application object that the menu and tool bar tests need. The moc output is
// included below because the Q_OBJECT classes are defined in a source file, not in a header.
QTEST_MAIN(TestVelActionServices)
#include "tst_velactionservices.moc"
