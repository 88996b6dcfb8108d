/*
 * Checks the default behaviour of the VelBookmarkOwner interface and the value semantics of its
 * nested FutureBookmark. Compile-time assertions pin down the type traits, and Qt Test slots cover
 * the rest at run time. A small owner that implements just the activation hook stands in for a
 * real one: it appends what it receives to a list, so a test calls an inherited method and then
 * reads that list to see whether and how the call reached the hook. Every test builds its own
 * owner, manager or records, so the slots share no state and do not depend on their order.
 */
#include <VelBookmarkDialog>
#include <VelBookmarkManager>
#include <VelBookmarkOwner>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>
#include <type_traits>

// A future bookmark is fixed at construction: there is no empty one to fill in.
static_assert(!std::is_default_constructible<VelBookmarkOwner::FutureBookmark>::value,
              "FutureBookmark has no default constructor");
static_assert(std::is_copy_constructible<VelBookmarkOwner::FutureBookmark>::value
                  && std::is_copy_assignable<VelBookmarkOwner::FutureBookmark>::value,
              "FutureBookmark is a value");
// Being abstract is what makes the override in MinimalOwner necessary; an interface with a default
// activation would let an owner silently ignore clicks.
static_assert(std::is_abstract<VelBookmarkOwner>::value, "owners implement activateBookmark");
static_assert(std::has_virtual_destructor<VelBookmarkOwner>::value,
              "owners are deleted through the interface");

namespace {

// One recorded call. The bookmark is held by value, so the entry stays usable after the reference
// passed to the hook has gone.
struct Activation
{
    VelBookmark bookmark;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
};

// Overrides only what every owner must implement.
class MinimalOwner : public VelBookmarkOwner
{
public:
    void activateBookmark(const VelBookmark &bookmark, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers modifiers) override
    {
        activations.append({ bookmark, buttons, modifiers });
    }

    // In call order. Public so that tests can read it directly; empty means no default method
    // reached the hook.
    QList<Activation> activations;
};

} // namespace

class TestVelBookmarkOwner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with enableOption() by the _data suffix and runs that slot once per row,
    // so the two must be renamed together.
    void enableOption_data();
    void enableOption();
    void defaultsOfAMinimalOwner();
    void openInNewTabAndWindowActLikeALeftClick();
    void openFolderinTabsDoesNothingByDefault();
    void bookmarkDialogIsNewAndOwnedByTheCaller();
    void futureBookmarkKeepsItsFields();
    void futureBookmarkCopiesOutliveTheOriginal();
    void futureBookmarkAssignment();
};

void TestVelBookmarkOwner::enableOption_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("OfferAddBookmark") << int(VelBookmarkOwner::OfferAddBookmark) << true;
    QTest::newRow("OfferEditBookmarks") << int(VelBookmarkOwner::OfferEditBookmarks) << true;
    // From here on the rows are expected to be off: a value outside the two named options must
    // give false rather than fall through to true.
    QTest::newRow("2") << 2 << false;
    QTest::newRow("3") << 3 << false;
    QTest::newRow("1000") << 1000 << false;
    QTest::newRow("INT_MAX") << std::numeric_limits<int>::max() << false;
    // Read unsigned, a negative value is a huge one.
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("INT_MIN") << std::numeric_limits<int>::min() << false;
}

void TestVelBookmarkOwner::enableOption()
{
    QFETCH(int, option);
    QFETCH(bool, enabled);
    const MinimalOwner owner;
    // The column is a plain int because several rows have no enumerator; the cast turns them into
    // the parameter type. The const owner also requires enableOption() to be callable on a const
    // object.
    QCOMPARE(owner.enableOption(static_cast<VelBookmarkOwner::BookmarkOption>(option)), enabled);
}

void TestVelBookmarkOwner::defaultsOfAMinimalOwner()
{
    const MinimalOwner owner;
    QVERIFY(owner.pageTitle().isEmpty());
    QVERIFY(owner.pageUrl().isEmpty());
    QVERIFY(owner.pageIcon().isEmpty());
    QVERIFY(!owner.hasTabs());
    QVERIFY(owner.openTabBookmarks().isEmpty());
    QVERIFY(owner.activations.isEmpty());
}

void TestVelBookmarkOwner::openInNewTabAndWindowActLikeALeftClick()
{
    const VelBookmark bookmark = VelBookmark::standaloneBookmark(
        QStringLiteral("Example"), QUrl(QStringLiteral("https://example.org/")), QString());
    MinimalOwner owner;
    // Through the interface, as the context menus call them.
    VelBookmarkOwner *asOwner = &owner;
    asOwner->openInNewTab(bookmark);
    asOwner->openInNewWindow(bookmark);

    // Checked before the loop, which would pass without comparing anything if the list were empty.
    QCOMPARE(owner.activations.size(), 2);
    for (const Activation &activation : qAsConst(owner.activations)) {
        QVERIFY(activation.bookmark == bookmark);
        QCOMPARE(activation.buttons, Qt::MouseButtons(Qt::LeftButton));
        QCOMPARE(activation.modifiers, Qt::KeyboardModifiers(Qt::NoModifier));
    }
}

// The folder holds one bookmark, so a default that opened the contents would leave one activation
// here instead of none.
void TestVelBookmarkOwner::openFolderinTabsDoesNothingByDefault()
{
    std::unique_ptr<VelBookmarkManager> manager(VelBookmarkManager::createTempManager());
    VelBookmarkGroup root = manager->root();
    VelBookmarkGroup folder = root.createNewFolder(QStringLiteral("Folder"));
    folder.addBookmark(QStringLiteral("One"), QUrl(QStringLiteral("https://one.example/")),
                       QString());
    MinimalOwner owner;
    owner.openFolderinTabs(folder);
    QVERIFY(owner.activations.isEmpty());
}

void TestVelBookmarkOwner::bookmarkDialogIsNewAndOwnedByTheCaller()
{
    // Declared before the dialogs are made and released at the end of the function, so the manager
    // outlives both of them.
    std::unique_ptr<VelBookmarkManager> manager(VelBookmarkManager::createTempManager());
    QWidget parent;
    MinimalOwner owner;

    VelBookmarkDialog *first = owner.bookmarkDialog(manager.get(), &parent);
    VelBookmarkDialog *second = owner.bookmarkDialog(manager.get(), nullptr);
    QVERIFY(first);
    QVERIFY(second);
    QVERIFY(first != second);
    // Compares the text of the runtime class name, so a subclass with its own Q_OBJECT would fail
    // here.
    QCOMPARE(first->metaObject()->className(), "VelBookmarkDialog");
    QCOMPARE(first->parentWidget(), &parent);
    // A plain child widget would be embedded in its parent; the dialog must stay a top-level
    // window even though it has one.
    QVERIFY(first->isWindow());
    QVERIFY(!second->parentWidget());
    QVERIFY(!first->isVisible());

    // The caller deletes it; a parent would too, but the owner keeps nothing.
    QPointer<VelBookmarkDialog> watch(first);
    // Deleting a child removes it from its parent's list, so the parent on the stack does not
    // delete it again. The QPointer turns null once the object is destroyed.
    delete first;
    QVERIFY(watch.isNull());
    // Created without a parent, so nothing else would free this one.
    delete second;
}

void TestVelBookmarkOwner::futureBookmarkKeepsItsFields()
{
    const QUrl url(QStringLiteral("https://example.org/path?q=1#frag"));
    const VelBookmarkOwner::FutureBookmark future(QStringLiteral("Title \u00e9"), url,
                                                  QStringLiteral("text-html"));
    QCOMPARE(future.title(), QStringLiteral("Title \u00e9"));
    QCOMPARE(future.url(), url);
    QCOMPARE(future.icon(), QStringLiteral("text-html"));

    // With no default constructor, an empty record has to be spelled out with three empty values.
    const VelBookmarkOwner::FutureBookmark empty { QString(), QUrl(), QString() };
    QVERIFY(empty.title().isEmpty());
    QVERIFY(empty.url().isEmpty());
    QVERIFY(empty.icon().isEmpty());
}

void TestVelBookmarkOwner::futureBookmarkCopiesOutliveTheOriginal()
{
    QList<VelBookmarkOwner::FutureBookmark> list;
    {
        // Held on the heap in an inner scope so that the original and the local copy are both
        // destroyed before the list is read. Two direct appends and one through the copy give the
        // three entries expected below.
        auto original = std::make_unique<VelBookmarkOwner::FutureBookmark>(
            QStringLiteral("Tab"), QUrl(QStringLiteral("https://tab.example/")),
            QStringLiteral("tab-icon"));
        list.append(*original);
        list.append(*original);
        const VelBookmarkOwner::FutureBookmark copy(*original);
        list.append(copy);
    }
    QCOMPARE(list.size(), 3);
    for (const VelBookmarkOwner::FutureBookmark &entry : qAsConst(list)) {
        QCOMPARE(entry.title(), QStringLiteral("Tab"));
        QCOMPARE(entry.url(), QUrl(QStringLiteral("https://tab.example/")));
        QCOMPARE(entry.icon(), QStringLiteral("tab-icon"));
    }
}

void TestVelBookmarkOwner::futureBookmarkAssignment()
{
    VelBookmarkOwner::FutureBookmark a(QStringLiteral("A"), QUrl(QStringLiteral("https://a/")),
                                       QStringLiteral("a"));
    const VelBookmarkOwner::FutureBookmark b(
        QStringLiteral("B"), QUrl(QStringLiteral("https://b/")), QStringLiteral("b"));

    // The reference makes source and target the same object, so an assignment that released the
    // old data before taking the new would lose the fields checked next.
    VelBookmarkOwner::FutureBookmark &self = a;
    a = self;
    QCOMPARE(a.title(), QStringLiteral("A"));
    QCOMPARE(a.url(), QUrl(QStringLiteral("https://a/")));
    QCOMPARE(a.icon(), QStringLiteral("a"));

    // Takes a copy while a still holds "A"; after a = b it shows that assigning replaces what a
    // refers to and does not write into a record that c also uses.
    VelBookmarkOwner::FutureBookmark c(a);
    a = c; // already sharing
    QCOMPARE(a.title(), QStringLiteral("A"));

    a = b;
    QCOMPARE(a.title(), QStringLiteral("B"));
    QCOMPARE(a.url(), QUrl(QStringLiteral("https://b/")));
    QCOMPARE(a.icon(), QStringLiteral("b"));
    // The record a held before is still c's.
    QCOMPARE(c.title(), QStringLiteral("A"));
    QCOMPARE(c.icon(), QStringLiteral("a"));
}

// Supplies main() with an application object, which the widgets in the dialog test need. The moc
// output is included afterwards because the Q_OBJECT class is defined in this source file, not in
// a header.
QTEST_MAIN(TestVelBookmarkOwner)
#include "tst_velbookmarkowner.moc"
