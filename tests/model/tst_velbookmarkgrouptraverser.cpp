/*
 * Checks the order in which a traverser walks a bookmark tree and how it copes with edits made
 * during the walk. One helper logs the hook calls as text, the other empties each folder it
 * enters; a test parses a document, calls traverse on a group and compares the log. Bookmarks and
 * separators reach visit, while a folder is bracketed by visitEnter and visitLeave around its
 * content. The group handed to traverse is not reported itself, and the logs grow over successive
 * walks because nothing clears them.
 */
#include <VelBookmarkGroupTraverser>

#include <testsupport.h>

#include <QtTest>

namespace {

class Recorder : public VelBookmarkGroupTraverser
{
public:
    QStringList calls;
    void visit(const VelBookmark &bk) override
    {
        // A separator is recognised by its kind and logged as S, so it does not depend on a title.
        calls << QStringLiteral("visit(%1)")
                     .arg(bk.isSeparator() ? QStringLiteral("S") : bk.fullText());
    }
    void visitEnter(const VelBookmarkGroup &g) override
    {
        calls << QStringLiteral("enter(%1)").arg(g.fullText());
    }
    void visitLeave(const VelBookmarkGroup &g) override
    {
        calls << QStringLiteral("leave(%1)").arg(g.fullText());
    }
};

// Deletes every bookmark it visits: the walk must go on with the next one.
class Pruner : public VelBookmarkGroupTraverser
{
public:
    QStringList entered;
    void visitEnter(const VelBookmarkGroup &g) override
    {
        entered << g.fullText();
        // Empty the folder before the walk looks inside it.
        VelBookmarkGroup group = g;
        // The hook receives a const group, so it edits through a copy that refers to the same
        // element. first() is asked anew on each turn because the previous answer has just been
        // deleted; null ends the loop.
        while (!group.first().isNull())
            group.deleteBookmark(group.first());
    }
};

} // namespace

class TestVelBookmarkGroupTraverser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void order_data();
    void order();
    void subtreeOnly();
    void hookEditsAffectWalk();
    void deepTree();
    void reusable();
};

void TestVelBookmarkGroupTraverser::order_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("calls");
    // The starting group is not announced, so a root without children leaves the log empty.
    QTest::newRow("empty root") << "<xbel/>" << QStringList();
    QTest::newRow("mixed") << "<xbel><bookmark><title>A</title></bookmark><folder><title>F</title>"
                              "<bookmark><title>B</title></bookmark><separator/></folder>"
                              "<bookmark><title>Z</title></bookmark></xbel>"
                           << QStringList { "visit(A)", "enter(F)", "visit(B)",
                                            "visit(S)", "leave(F)", "visit(Z)" };
    // F2 is left before F1: a folder's leave call comes after everything inside it, even when that
    // is just an empty folder.
    QTest::newRow("nested empty")
        << "<xbel><folder><title>F1</title><folder><title>F2</title></folder></folder></xbel>"
        << QStringList { "enter(F1)", "enter(F2)", "leave(F2)", "leave(F1)" };
    // An unknown tag is passed over together with its content, so the bookmark inside the element
    // named other is not reported.
    QTest::newRow("unknown tags are silent") << "<xbel><title>r</title><info/><folder><title>F</"
                                                "title><desc/><info/><other><bookmark/></other>"
                                                "</folder></xbel>"
                                             << QStringList { "enter(F)", "leave(F)" };
}

void TestVelBookmarkGroupTraverser::order()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, calls);
    QDomDocument doc = VelTest::documentFromXml(xml);
    Recorder r;
    r.traverse(VelBookmarkGroup(doc.documentElement()));
    QCOMPARE(r.calls, calls);
}

// A walk started at F must end with F's content. The bookmark "after" is F's next sibling and may
// not be reached, and F gives no enter or leave call as it is the starting group.
void TestVelBookmarkGroupTraverser::subtreeOnly()
{
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral(
        "<xbel><folder><title>F</title><bookmark><title>in</title></bookmark></folder>"
        "<bookmark><title>after</title></bookmark></xbel>"));
    Recorder r;
    r.traverse(VelBookmarkGroup(doc.documentElement()).first().toGroup());
    QCOMPARE(r.calls, QStringList { QStringLiteral("visit(in)") });
}

// F is emptied in its own visitEnter, so G is gone before the walk looks for children and is not
// entered. The walk must still get from the emptied F to its sibling H.
void TestVelBookmarkGroupTraverser::hookEditsAffectWalk()
{
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><folder><title>F</title><folder><title>G</title></folder></folder>"
                       "<folder><title>H</title></folder></xbel>"));
    Pruner p;
    p.traverse(VelBookmarkGroup(doc.documentElement()));
    QCOMPARE(p.entered, (QStringList { QStringLiteral("F"), QStringLiteral("H") }));
}

void TestVelBookmarkGroupTraverser::deepTree()
{
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral("<xbel/>"));
    // At this nesting depth a walk that used a stack frame per level could run out of stack.
    const int depth = 100000;
    QDomElement leaf = doc.createElement(QStringLiteral("bookmark"));
    VelTest::nestFolders(doc, depth).appendChild(leaf);
    VelBookmark(leaf).setFullText(QStringLiteral("leaf"));
    Recorder r;
    r.traverse(VelBookmarkGroup(doc.documentElement()));
    // 100000 enter calls, 100000 leave calls and one visit make 200001. The enter calls fill
    // indexes 0 to 99999, so the leaf is logged at index 100000.
    QCOMPARE(r.calls.size(), 2 * depth + 1);
    QCOMPARE(r.calls.at(depth), QStringLiteral("visit(leaf)"));
    VelTest::dismantle(doc);
}

// A finished walk must leave no position behind: the second traverse starts from the beginning
// again and adds the same call to the log.
void TestVelBookmarkGroupTraverser::reusable()
{
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><bookmark><title>A</title></bookmark></xbel>"));
    Recorder r;
    r.traverse(VelBookmarkGroup(doc.documentElement()));
    r.traverse(VelBookmarkGroup(doc.documentElement()));
    QCOMPARE(r.calls, (QStringList { QStringLiteral("visit(A)"), QStringLiteral("visit(A)") }));
}

QTEST_GUILESS_MAIN(TestVelBookmarkGroupTraverser)
#include "tst_velbookmarkgrouptraverser.moc"
