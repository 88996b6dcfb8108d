/*
 * Exercises the folder operations on an XBEL bookmark tree: walking the children, inserting,
 * moving and deleting them, finding the toolbar folder and reading the open state. A test
 * typically parses a short XML string, wraps the root or one of its folders in a VelBookmarkGroup,
 * calls an operation and checks titles, addresses or raw child nodes. Handles refer to shared DOM
 * nodes, so a change made through one group is visible through the other handles and in the
 * document. The table-driven tests come in pairs: the slot ending in _data fills the rows, and Qt
 * Test then runs its partner once per row.
 */
#include <VelBookmarkGroup>

#include <testsupport.h>

#include <QtTest>

namespace {

// A folder whose children are title, info, bookmark A, a separator, folder B, desc.
const char mixedFolder[] = "<xbel><folder><title>F</title><info/>"
                           "<bookmark href='http://a/'><title>A</title></bookmark>"
                           "<separator/><folder><title>B</title></folder><desc>d</desc>"
                           "</folder></xbel>";

// Renders the direct children, in document order, as strings that can be compared in one step. An
// element becomes its tag name, a colon and its own title, so a bookmark titled A gives
// "bookmark:A". A title element has no title child of its own and gives "title:".
QStringList childTags(const QDomElement &e)
{
    QStringList tags;
    // Walks nodes rather than elements, so that a comment is listed too, as "#comment", and its
    // position can be checked.
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
        tags << (n.isElement() ? QString(n.toElement().tagName() + QLatin1Char(':')
                                         + VelBookmark(n.toElement()).fullText())
                               : n.nodeName());
    return tags;
}

} // namespace

class TestVelBookmarkGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void navigationSkipsUnknownTags();
    void indexOfForeignChild();
    void nullGroup();
    void createNewFolder();
    void createNewSeparator();
    void addBookmarkMovesExistingElement();
    void moveBookmark_data();
    void moveBookmark();
    void moveBookmarkRefusedLeavesTree();
    void folderIntoItsOwnSubtreeIsRefused_data();
    void folderIntoItsOwnSubtreeIsRefused();
    void deleteBookmarkKeepsHandle();
    void findToolbar();
    void findToolbarOnMarkedRoot();
    void groupUrlList();
    void isOpen_data();
    void isOpen();
};

void TestVelBookmarkGroup::navigationSkipsUnknownTags()
{
    QDomDocument doc = VelTest::documentFromXml(QString::fromLatin1(mixedFolder));
    const VelBookmarkGroup folder = VelBookmarkGroup(doc.documentElement()).first().toGroup();
    const VelBookmark a = folder.first();
    QCOMPARE(a.fullText(), QStringLiteral("A"));
    // Title, info and desc are not bookmarks, so stepping through the folder yields A, the
    // separator and B, and then a null bookmark.
    const VelBookmark sep = folder.next(a);
    QVERIFY(sep.isSeparator());
    const VelBookmark b = folder.next(sep);
    QCOMPARE(b.fullText(), QStringLiteral("B"));
    // The index counts the known children alone: A is 0, the separator 1 and B 2, although B is
    // the fifth element in the folder.
    QCOMPARE(folder.indexOf(b), 2);
    QVERIFY(folder.next(b).isNull());
    QVERIFY(folder.previous(a).isNull());
    QVERIFY(folder.previous(b) == sep);
    // The last element child is desc, an unknown tag. A backward search, selected by false, has to
    // step from there to B.
    QVERIFY(folder.nextKnownTag(folder.internalElement().lastChildElement(), false)
            == b.internalElement());
}

void TestVelBookmarkGroup::indexOfForeignChild()
{
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><folder><bookmark/></folder><folder><bookmark/></folder></xbel>"));
    const VelBookmarkGroup root(doc.documentElement());
    const VelBookmarkGroup first = root.first().toGroup();
    const VelBookmarkGroup second = root.next(first).toGroup();
    // The two bookmarks have the same content, so node identity has to tell them apart: the one in
    // the second folder has no index in the first. A null handle likewise gives -1.
    QCOMPARE(first.indexOf(second.first()), -1);
    QCOMPARE(second.indexOf(second.first()), 0);
    QCOMPARE(first.indexOf(VelBookmark()), -1);
}

// A default-constructed group wraps no element. Its queries must give null, empty, false or -1,
// and its creating calls must return a null bookmark, so a caller can test the result of the call.
void TestVelBookmarkGroup::nullGroup()
{
    VelBookmarkGroup group;
    QVERIFY(group.isNull());
    QVERIFY(group.first().isNull());
    QVERIFY(group.createNewFolder(QStringLiteral("x")).isNull());
    QVERIFY(group.createNewSeparator().isNull());
    QVERIFY(group.addBookmark(QStringLiteral("x"), QUrl(QStringLiteral("http://x/")), QString())
                .isNull());
    QVERIFY(group.groupUrlList().isEmpty());
    QCOMPARE(group.indexOf(VelBookmark()), -1);
    QVERIFY(!group.isOpen());
    QVERIFY(!group.isToolbarGroup());
    QVERIFY(group.findToolbar().isNull());
}

void TestVelBookmarkGroup::createNewFolder()
{
    QDomDocument doc = VelTest::documentFromXml(QString::fromLatin1(mixedFolder));
    VelBookmarkGroup folder = VelBookmarkGroup(doc.documentElement()).first().toGroup();
    const VelBookmarkGroup created = folder.createNewFolder(QStringLiteral("New"));
    // lastChild follows the raw DOM order, so the new folder stands behind the trailing desc. Its
    // index is still 3, because just A, the separator and B count before it.
    QVERIFY(folder.internalElement().lastChild() == created.internalElement());
    QCOMPARE(folder.indexOf(created), 3);
    QVERIFY(!created.isOpen());
    QVERIFY(!created.isToolbarGroup());
    QCOMPARE(created.fullText(), QStringLiteral("New"));
    // Unlike a bookmark added from a title and a URL, a new folder gets no info element; its title
    // is the sole child.
    QVERIFY(created.internalElement().namedItem(QStringLiteral("info")).isNull());
    QCOMPARE(childTags(created.internalElement()), QStringList { QStringLiteral("title:") });
}

void TestVelBookmarkGroup::createNewSeparator()
{
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral("<xbel><bookmark/></xbel>"));
    VelBookmarkGroup root(doc.documentElement());
    const VelBookmark sep = root.createNewSeparator();
    QVERIFY(sep.isSeparator());
    // An address is the path of zero-based positions from the root. The existing bookmark is "/0",
    // so the appended separator is "/1".
    QCOMPARE(sep.address(), QStringLiteral("/1"));
}

// A DOM node has one parent, so adding a bookmark that sits in another folder moves it instead of
// copying it. The returned handle and x name the same element, and x therefore reports the new
// place: second folder, first child, "/1/0".
void TestVelBookmarkGroup::addBookmarkMovesExistingElement()
{
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral(
        "<xbel><folder><bookmark><title>x</title></bookmark></folder><folder/></xbel>"));
    const VelBookmarkGroup root(doc.documentElement());
    VelBookmarkGroup from = root.first().toGroup();
    VelBookmarkGroup to = root.next(from).toGroup();
    const VelBookmark x = from.first();
    QVERIFY(to.addBookmark(x) == x);
    QVERIFY(from.first().isNull());
    QCOMPARE(x.address(), QStringLiteral("/1/0"));
}

// Each row gives a document with x either in the first folder or beside it, the title of the
// bookmark x should follow, and the folder's complete child list after the move.
void TestVelBookmarkGroup::moveBookmark_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("predecessor"); // title of the predecessor, empty for none
    QTest::addColumn<QStringList>("expected");

    const QString x = QStringLiteral("<bookmark><title>x</title></bookmark>");
    // Moving x to where it already stands counts as success and must leave the order alone.
    QTest::newRow("already first")
        << QStringLiteral("<xbel><folder>%1<bookmark><title>A</title></bookmark></folder></xbel>")
               .arg(x)
        << QString() << QStringList { QStringLiteral("bookmark:x"), QStringLiteral("bookmark:A") };
    // There is no child to insert before or after, so x has to become the folder's first child.
    QTest::newRow("empty folder") << QStringLiteral("<xbel><folder/>%1</xbel>").arg(x) << QString()
                                  << QStringList { QStringLiteral("bookmark:x") };
    // The front is the place before the first bookmark, not before the first node: the comment and
    // the title stay ahead of x.
    QTest::newRow("front stays behind title")
        << QStringLiteral(
               "<xbel><folder><!--c--><title>F</title><bookmark><title>A</title></bookmark>"
               "<bookmark><title>B</title></bookmark></folder>%1</xbel>")
               .arg(x)
        << QString()
        << QStringList { QStringLiteral("#comment"), QStringLiteral("title:"),
                         QStringLiteral("bookmark:x"), QStringLiteral("bookmark:A"),
                         QStringLiteral("bookmark:B") };
    // x has to land directly behind A, between A and B, and not at the end of the folder.
    QTest::newRow("after predecessor")
        << QStringLiteral("<xbel><folder><bookmark><title>A</title></bookmark>"
                          "<bookmark><title>B</title></bookmark></folder>%1</xbel>")
               .arg(x)
        << QStringLiteral("A")
        << QStringList { QStringLiteral("bookmark:A"), QStringLiteral("bookmark:x"),
                         QStringLiteral("bookmark:B") };
}

void TestVelBookmarkGroup::moveBookmark()
{
    QFETCH(QString, xml);
    QFETCH(QString, predecessor);
    QFETCH(QStringList, expected);
    QDomDocument doc = VelTest::documentFromXml(xml);
    const VelBookmarkGroup root(doc.documentElement());
    VelBookmarkGroup folder = root.first().toGroup();
    // x is either inside the folder or the root's second child.
    VelBookmark x;
    // Searching the root level and then the folder covers both starting places of x. Wrapping the
    // element in a fresh group at each step is harmless, as the groups refer to the same DOM
    // element.
    for (QDomElement e : { doc.documentElement(), folder.internalElement() })
        for (VelBookmark b = VelBookmarkGroup(e).first(); !b.isNull();
             b = VelBookmarkGroup(e).next(b))
            if (b.fullText() == QLatin1String("x"))
                x = b;
    QVERIFY(!x.isNull());
    // Stays null when the row names no predecessor; a null predecessor asks moveBookmark for the
    // front of the folder.
    VelBookmark after;
    for (VelBookmark b = folder.first(); !b.isNull(); b = folder.next(b))
        if (!predecessor.isEmpty() && b.fullText() == predecessor)
            after = b;
    QVERIFY(folder.moveBookmark(x, after));
    QCOMPARE(childTags(folder.internalElement()), expected);
}

// A predecessor that is not a child of the target makes the move fail. Here y lies in the second
// folder while the target is the third, so the call returns false. x must still be at its old
// address, which means it may not be left detached once the predecessor is refused.
void TestVelBookmarkGroup::moveBookmarkRefusedLeavesTree()
{
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><folder><bookmark><title>x</title></bookmark></folder>"
                       "<folder><bookmark><title>y</title></bookmark></folder><folder/></xbel>"));
    const VelBookmarkGroup root(doc.documentElement());
    VelBookmarkGroup f1 = root.first().toGroup();
    VelBookmarkGroup f2 = root.next(f1).toGroup();
    VelBookmarkGroup f3 = root.next(f2).toGroup();
    const VelBookmark x = f1.first();
    const VelBookmark y = f2.first();
    QVERIFY(!f3.moveBookmark(x, y));
    QCOMPARE(x.address(), QStringLiteral("/0/0"));
    QCOMPARE(y.address(), QStringLiteral("/1/0"));
}

// The flags choose the call and its arguments: move picks moveBookmark over addBookmark,
// withPredecessor passes a bookmark that lies in the target, and intoItself makes the moved folder
// its own target.
void TestVelBookmarkGroup::folderIntoItsOwnSubtreeIsRefused_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("withPredecessor");
    QTest::addColumn<bool>("intoItself");
    QTest::newRow("addBookmark into a subfolder") << false << false << false;
    QTest::newRow("addBookmark into itself") << false << false << true;
    QTest::newRow("moveBookmark to the front of a subfolder") << true << false << false;
    QTest::newRow("moveBookmark after a bookmark of a subfolder") << true << true << false;
    QTest::newRow("moveBookmark into itself") << true << false << true;
}

// The DOM let a folder be put below itself: it left the document with its
// whole subtree, so the next save lost it.
void TestVelBookmarkGroup::folderIntoItsOwnSubtreeIsRefused()
{
    QFETCH(bool, move);
    QFETCH(bool, withPredecessor);
    QFETCH(bool, intoItself);
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><folder><title>F</title><folder><title>G</title>"
                       "<bookmark><title>b</title></bookmark></folder></folder></xbel>"));
    const VelBookmarkGroup root(doc.documentElement());
    const VelBookmarkGroup f = root.first().toGroup();
    // The first known child of F is the folder G, since the title is skipped. The target is
    // therefore F itself or its direct subfolder G.
    VelBookmarkGroup target = intoItself ? f : f.first().toGroup();
    const VelBookmark b = f.first().toGroup().first();
    // The serialised text covers the whole tree, so comparing it afterwards shows a lost or
    // shifted node wherever it was.
    const QString before = doc.toString();

    // The two calls refuse in different ways. moveBookmark returns false, while addBookmark
    // returns the handle it was given, just as after a successful move, so its result does not
    // reveal the refusal.
    if (move)
        QVERIFY(!target.moveBookmark(f, withPredecessor ? b : VelBookmark()));
    else
        QVERIFY(target.addBookmark(f) == f);

    QCOMPARE(doc.toString(), before);
    QCOMPARE(f.address(), QStringLiteral("/0"));
    QCOMPARE(b.address(), QStringLiteral("/0/0/0"));
}

// Deleting takes the element out of its folder, but a handle that the caller holds still reads its
// title and URL. The address depends on the place in the tree, so a detached bookmark reports
// "ERROR".
void TestVelBookmarkGroup::deleteBookmarkKeepsHandle()
{
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral(
        "<xbel><folder><bookmark href='http://a/'><title>A</title></bookmark></folder>"
        "<bookmark><title>B</title></bookmark></xbel>"));
    VelBookmarkGroup root(doc.documentElement());
    VelBookmarkGroup folder = root.first().toGroup();
    const VelBookmark a = folder.first();
    const VelBookmark b = root.next(folder);
    folder.deleteBookmark(b); // not a child of folder: nothing happens
    QCOMPARE(b.address(), QStringLiteral("/1"));
    folder.deleteBookmark(a);
    QVERIFY(folder.first().isNull());
    QCOMPARE(a.fullText(), QStringLiteral("A"));
    QCOMPARE(a.url(), QUrl(QStringLiteral("http://a/")));
    QCOMPARE(a.address(), QStringLiteral("ERROR"));
}

// The search runs depth first in document order. "nested" lies three levels below "two" yet is
// found before "later", which is nearer to the root; a search level by level would return "later".
// The marked bookmark is passed over because it is not a folder, and "deeper" comes after the
// folder that encloses it.
void TestVelBookmarkGroup::findToolbar()
{
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral(
        "<xbel><folder><title>one</title></folder>"
        "<folder><title>two</title><bookmark toolbar='yes'/><folder><folder><folder toolbar='yes'>"
        "<title>nested</title><folder toolbar='yes'><title>deeper</title></folder>"
        "</folder></folder></folder></folder>"
        "<folder toolbar='yes'><title>later</title></folder></xbel>"));
    const VelBookmarkGroup root(doc.documentElement());
    QCOMPARE(VelBookmarkGroup(root.findToolbar()).fullText(), QStringLiteral("nested"));
}

// The root takes part in the search and comes first, so its mark wins over the marked folder
// inside it. With no mark in the document the result is null.
void TestVelBookmarkGroup::findToolbarOnMarkedRoot()
{
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel toolbar='yes'><folder toolbar='yes'/></xbel>"));
    const VelBookmarkGroup root(doc.documentElement());
    QVERIFY(root.findToolbar() == doc.documentElement());
    QVERIFY(root.isToolbarGroup());
    QDomDocument none = VelTest::documentFromXml(QStringLiteral("<xbel><folder/></xbel>"));
    QVERIFY(VelBookmarkGroup(none.documentElement()).findToolbar().isNull());
}

void TestVelBookmarkGroup::groupUrlList()
{
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral(
        "<xbel><bookmark href='http://a/'/><separator/>"
        "<folder><bookmark href='http://inner/'/></folder><bookmark href='http://z/'/></xbel>"));
    const QList<QUrl> urls = VelBookmarkGroup(doc.documentElement()).groupUrlList();
    // The parentheses around the expected list stop the preprocessor from taking its comma as the
    // start of another macro argument.
    QCOMPARE(
        urls,
        (QList<QUrl> { QUrl(QStringLiteral("http://a/")), QUrl(QStringLiteral("http://z/")) }));
}

// A folder is open for the exact value "no" alone. Other text, a different case, an empty value
// and a missing attribute read as closed.
void TestVelBookmarkGroup::isOpen_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<bool>("open");
    QTest::newRow("no") << "folded='no'" << true;
    QTest::newRow("yes") << "folded='yes'" << false;
    QTest::newRow("upper case") << "folded='NO'" << false;
    QTest::newRow("empty") << "folded=''" << false;
    // The empty fragment leaves the folder element without the attribute.
    QTest::newRow("missing") << "" << false;
}

void TestVelBookmarkGroup::isOpen()
{
    QFETCH(QString, attribute);
    QFETCH(bool, open);
    QDomDocument doc
        = VelTest::documentFromXml(QStringLiteral("<xbel><folder %1/></xbel>").arg(attribute));
    QCOMPARE(VelBookmarkGroup(doc.documentElement()).first().toGroup().isOpen(), open);
}

// Runs the slots under a QCoreApplication, so no window system is needed. Because the class is
// declared in a source file, the moc output has to be included below for its meta-object to be
// compiled.
QTEST_GUILESS_MAIN(TestVelBookmarkGroup)
#include "tst_velbookmarkgroup.moc"
