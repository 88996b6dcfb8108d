/*
 * Plays short scripts of bookmark events into a VelBookmarkDomBuilder and checks the tree that it
 * writes into a QDomDocument. In most tests a script goes from ScriptedImporter::parse to a
 * Worker, whose signals are relayed through the importer to the builder, which adds nodes below
 * the group it was constructed with. The result is then compared as lines of a TreeDump, as
 * attributes of the DOM elements, or as recorded log lines. A builder has to be connected before
 * the script is played, because events emitted earlier are lost to it. The cases centre on
 * nesting: folders left open, ends without a folder, and several builders on one importer.
 */
#include <VelBookmarkDomBuilder>
#include <VelBookmarkImporterBase>

#include "eventrecorder.h"
#include "logrecorder.h"
#include "testsupport.h"
#include "treedump.h"

#include <QtTest>

namespace {

// The text as LogRecorder lists it, with the message type in front. QTest::ignoreMessage further
// down matches the bare message and so goes without that prefix.
const QString emptyStackWarning = QStringLiteral(
    "warning: m_stack is empty. This should not happen when importing a valid bookmarks file!");

// One scripted event: "b|title|url|info", "f|name|open or closed|info", "s" or "e".
using Script = QStringList;

// An object with the four importer signals that is not an importer, like the
// private workers of the Opera and IE readers.
class Worker : public QObject
{
    Q_OBJECT
public:
    // Emits one signal for each step, in script order. Title and name are read with at(), so they
    // must be present, while value() turns missing later parts into null strings: "b|A|a" gives
    // title A, url a and no info. Any step other than "b", "f" or "s" counts as an end of folder,
    // and a field cannot contain "|" itself.
    void play(const Script &script)
    {
        for (const QString &step : script) {
            const QStringList p = step.split(QLatin1Char('|'));
            if (p.at(0) == QLatin1String("b"))
                Q_EMIT newBookmark(p.at(1), p.value(2), p.value(3));
            else if (p.at(0) == QLatin1String("f"))
                Q_EMIT newFolder(p.at(1), p.value(2) == QLatin1String("open"), p.value(3));
            else if (p.at(0) == QLatin1String("s"))
                Q_EMIT newSeparator();
            else
                Q_EMIT endFolder();
        }
    }
Q_SIGNALS:
    // The names and argument lists have to agree with the importer signals, since this class is
    // handed to connectImporter and setupSignalForwards without being an importer.
    void newBookmark(const QString &text, const QString &url, const QString &additionalInfo);
    void newFolder(const QString &text, bool open, const QString &additionalInfo);
    void newSeparator();
    void endFolder();
};

// An importer whose "file" is a script, played through a worker the way
// the Opera and IE importers relay theirs.
class ScriptedImporter : public VelBookmarkImporterBase
{
    Q_OBJECT
public:
    explicit ScriptedImporter(const Script &script)
        : m_script(script)
    {
    }
    // The worker can live on the stack because signals within one thread are delivered directly:
    // by the time play returns, every event has reached the receivers. The script is left
    // untouched, so a second parse would play it again.
    void parse() override
    {
        Worker worker;
        setupSignalForwards(&worker, this);
        worker.play(m_script);
    }
    QString findDefaultLocation(bool) const override { return QString(); }

private:
    Script m_script;
};

} // namespace

class TestVelBookmarkDomBuilder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buildsEventsInOrder();
    void foldedFromOpenFlag_data();
    void foldedFromOpenFlag();
    void emptyAdditionalInfoStillWritten();
    void unclosedFolderKeepsNodesNested();
    void surplusEndFolderKeepsFollowingNodes_data();
    void surplusEndFolderKeepsFollowingNodes();
    void builderOnSubfolderNeverClimbsOut();
    void twoBuildersReceiveEveryEvent();
    void connectsAnyObjectWithTheSignals();
    void setupSignalForwardsRelaysToOtherObject();
    void nullGroupIsHarmless();
};

// Returning by value is cheap and keeps the tree intact, as copies of a QDomDocument share the
// same data. The group made from documentElement() writes into that shared tree.
static QDomDocument emptyDocument()
{
    return VelTest::documentFromXml(QStringLiteral("<!DOCTYPE xbel><xbel/>"));
}

// Runs all four event kinds through one balanced script. B and the separator come between "f" and
// "e" and must be indented below F, while Z comes after the end and must be back at the top level.
void TestVelBookmarkDomBuilder::buildsEventsInOrder()
{
    QDomDocument doc = emptyDocument();
    VelBookmarkGroup root(doc.documentElement());
    VelBookmarkDomBuilder builder(root, nullptr);
    ScriptedImporter importer(
        { QStringLiteral("b|A|http://a.example/"), QStringLiteral("f|F|open|ADD_DATE=\"1\""),
          QStringLiteral("b|B|http://b.example/x y|extra"), QStringLiteral("s"),
          QStringLiteral("e"), QStringLiteral("b|Z|http://z.example/") });
    builder.connectImporter(&importer);
    importer.parse();

    const TreeDump dump = TreeDump::of(root);
    QCOMPARE(dump.lines,
             QStringList({ QStringLiteral("B A <http://a.example/>"), QStringLiteral("F F (open)"),
                           QStringLiteral("  B B <http://b.example/x y>"), QStringLiteral("  S"),
                           QStringLiteral("B Z <http://z.example/>") }));

    // The folder is the second child of the root, after bookmark A.
    const VelBookmarkGroup folder = root.next(root.first()).toGroup();
    QCOMPARE(folder.internalElement().attribute(QStringLiteral("netscapeinfo")),
             QStringLiteral("ADD_DATE=\"1\""));
    const VelBookmark b = folder.first();
    QCOMPARE(b.internalElement().attribute(QStringLiteral("netscapeinfo")),
             QStringLiteral("extra"));
    // addBookmark stores the fully encoded form of the tolerant parse.
    QCOMPARE(b.internalElement().attribute(QStringLiteral("href")),
             QStringLiteral("http://b.example/x%20y"));
}

void TestVelBookmarkDomBuilder::foldedFromOpenFlag_data()
{
    // The attribute is the inverse of the signal's flag: an open folder is stored with
    // folded="no", a closed one with "yes".
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("folded");
    QTest::newRow("open") << QStringLiteral("open") << QStringLiteral("no");
    QTest::newRow("closed") << QStringLiteral("closed") << QStringLiteral("yes");
}

void TestVelBookmarkDomBuilder::foldedFromOpenFlag()
{
    QFETCH(QString, flag);
    QFETCH(QString, folded);
    QDomDocument doc = emptyDocument();
    VelBookmarkGroup root(doc.documentElement());
    VelBookmarkDomBuilder builder(root, nullptr);
    // The row's flag completes the step, so "closed" gives "f|Folder|closed", which the worker
    // emits with open set to false.
    ScriptedImporter importer({ QStringLiteral("f|Folder|") + flag });
    builder.connectImporter(&importer);
    importer.parse();

    const VelBookmarkGroup folder = root.first().toGroup();
    QVERIFY(folder.isGroup());
    QCOMPARE(folder.internalElement().attribute(QStringLiteral("folded")), folded);
    QCOMPARE(folder.isOpen(), flag == QLatin1String("open"));
    QCOMPARE(folder.fullText(), QStringLiteral("Folder"));
}

// Neither step has an info part, so both signals carry a null string, and the attribute must be
// written all the same.
void TestVelBookmarkDomBuilder::emptyAdditionalInfoStillWritten()
{
    QDomDocument doc = emptyDocument();
    VelBookmarkGroup root(doc.documentElement());
    VelBookmarkDomBuilder builder(root, nullptr);
    ScriptedImporter importer(
        { QStringLiteral("b|A|http://a.example/"), QStringLiteral("f|F|closed") });
    builder.connectImporter(&importer);
    importer.parse();

    const QDomElement bookmark = root.first().internalElement();
    const QDomElement folder = root.next(root.first()).internalElement();
    QVERIFY(bookmark.hasAttribute(QStringLiteral("netscapeinfo")));
    QVERIFY(folder.hasAttribute(QStringLiteral("netscapeinfo")));
    // QDomElement::attribute returns its second argument only if the attribute is absent, so an
    // empty result means that it is present and empty.
    QCOMPARE(bookmark.attribute(QStringLiteral("netscapeinfo"), QStringLiteral("missing")),
             QString());
    QCOMPARE(folder.attribute(QStringLiteral("netscapeinfo"), QStringLiteral("missing")),
             QString());
}

// Two folders are opened but only one end arrives. It closes Inner, so B must land in Outer beside
// Inner, and leaving Outer open must not be reported.
void TestVelBookmarkDomBuilder::unclosedFolderKeepsNodesNested()
{
    QDomDocument doc = emptyDocument();
    VelBookmarkGroup root(doc.documentElement());
    LogRecorder log;
    {
        // The inner block destroys builder and importer before the log is read, so that a message
        // from their destruction would be caught too.
        VelBookmarkDomBuilder builder(root, nullptr);
        ScriptedImporter importer({ QStringLiteral("f|Outer|open"), QStringLiteral("f|Inner|open"),
                                    QStringLiteral("b|A|a"), QStringLiteral("e"),
                                    QStringLiteral("b|B|b") });
        builder.connectImporter(&importer);
        importer.parse();
    }
    // A Plain dump leaves out the open or closed mark that the default dump adds to folders.
    QCOMPARE(TreeDump::of(root, TreeDump::Plain).lines,
             QStringList({ QStringLiteral("F Outer"), QStringLiteral("  F Inner"),
                           QStringLiteral("    B A <a>"), QStringLiteral("  B B <b>") }));
    QCOMPARE(log.lines(), QStringList());
}

void TestVelBookmarkDomBuilder::surplusEndFolderKeepsFollowingNodes_data()
{
    // Each row gives a script, the tree expected from it and the number of warnings. Together the
    // rows show that a surplus end is reported only once another event follows it, whatever its
    // kind.
    QTest::addColumn<Script>("script");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<int>("warnings");

    // The usual end of a foreign file: its last "</DL>" closes the list that
    // the header opened. Nothing follows, so nothing is worth a warning.
    QTest::newRow("surplus end as last event")
        << Script({ QStringLiteral("f|F|open"), QStringLiteral("b|A|a"), QStringLiteral("e"),
                    QStringLiteral("e") })
        << QStringList({ QStringLiteral("F F"), QStringLiteral("  B A <a>") }) << 0;
    // A Safari export closes its first folder this way and goes on.
    QTest::newRow("nodes after a surplus end")
        << Script({ QStringLiteral("b|A|a"), QStringLiteral("e"), QStringLiteral("f|G|closed"),
                    QStringLiteral("b|B|b"), QStringLiteral("e"), QStringLiteral("s"),
                    QStringLiteral("b|C|c") })
        << QStringList({ QStringLiteral("B A <a>"), QStringLiteral("F G"),
                         QStringLiteral("  B B <b>"), QStringLiteral("S"),
                         QStringLiteral("B C <c>") })
        << 1;
    // The first end is followed by the second and the second by a bookmark, so both are reported,
    // and A still arrives at the top level.
    QTest::newRow("two surplus ends in a row")
        << Script({ QStringLiteral("e"), QStringLiteral("e"), QStringLiteral("b|A|a") })
        << QStringList({ QStringLiteral("B A <a>") }) << 2;
    // Bookmark A opens no folder, so the end after it is surplus again, and the separator that
    // follows brings the second warning.
    QTest::newRow("two separate surplus ends")
        << Script({ QStringLiteral("e"), QStringLiteral("b|A|a"), QStringLiteral("e"),
                    QStringLiteral("s") })
        << QStringList({ QStringLiteral("B A <a>"), QStringLiteral("S") }) << 2;
}

void TestVelBookmarkDomBuilder::surplusEndFolderKeepsFollowingNodes()
{
    QFETCH(Script, script);
    QFETCH(QStringList, tree);
    QFETCH(int, warnings);

    QDomDocument doc = emptyDocument();
    VelBookmarkGroup root(doc.documentElement());
    LogRecorder log;
    {
        VelBookmarkDomBuilder builder(root, nullptr);
        ScriptedImporter importer(script);
        builder.connectImporter(&importer);
        importer.parse();
    }
    QCOMPARE(TreeDump::of(root, TreeDump::Plain).lines, tree);
    // The vector holds the warning text as often as the row says. A count of 0 gives an empty
    // list, so any other log line fails the test as well.
    QCOMPARE(log.lines(), QStringList(QVector<QString>(warnings, emptyStackWarning).toList()));
}

// The group given to the builder is its floor, even when it has a parent in the document. The
// leading "e" must not lead out of Target: A has to end up inside it, not beside it at the level
// of the bookmark x.
void TestVelBookmarkDomBuilder::builderOnSubfolderNeverClimbsOut()
{
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral(
        "<xbel><folder><title>Target</title></folder><bookmark href=\"x\"/></xbel>"));
    VelBookmarkGroup root(doc.documentElement());
    VelBookmarkGroup target = root.first().toGroup();
    VelBookmarkDomBuilder builder(target, nullptr);
    ScriptedImporter importer({ QStringLiteral("e"), QStringLiteral("b|A|a") });
    builder.connectImporter(&importer);
    // This swallows one such warning, and the test fails if it never comes. It has to be set up
    // before parse, which triggers the message.
    QTest::ignoreMessage(QtWarningMsg,
                         "m_stack is empty. This should not happen when importing a valid "
                         "bookmarks file!");
    importer.parse();

    // The bookmark x has no title, which leaves two spaces after its B.
    QCOMPARE(TreeDump::of(root, TreeDump::Plain).lines,
             QStringList({ QStringLiteral("F Target"), QStringLiteral("  B A <a>"),
                           QStringLiteral("B  <x>") }));
}

// Each builder must keep its own place in the tree. Both get the same four events from one
// importer, and each must nest A in its own F and return to its own start for the separator.
void TestVelBookmarkDomBuilder::twoBuildersReceiveEveryEvent()
{
    QDomDocument doc
        = VelTest::documentFromXml(QStringLiteral("<xbel><folder><title>One</title></folder>"
                                                  "<folder><title>Two</title></folder></xbel>"));
    VelBookmarkGroup root(doc.documentElement());
    const VelBookmarkGroup one = root.first().toGroup();
    const VelBookmarkGroup two = root.next(one).toGroup();
    VelBookmarkDomBuilder first(one, nullptr);
    VelBookmarkDomBuilder second(two, nullptr);
    ScriptedImporter importer({ QStringLiteral("f|F|open"), QStringLiteral("b|A|a"),
                                QStringLiteral("e"), QStringLiteral("s") });
    first.connectImporter(&importer);
    second.connectImporter(&importer);
    importer.parse();

    const QStringList expected
        = { QStringLiteral("F F"), QStringLiteral("  B A <a>"), QStringLiteral("S") };
    QCOMPARE(TreeDump::of(one, TreeDump::Plain).lines, expected);
    QCOMPARE(TreeDump::of(two, TreeDump::Plain).lines, expected);
}

void TestVelBookmarkDomBuilder::connectsAnyObjectWithTheSignals()
{
    QDomDocument doc = emptyDocument();
    VelBookmarkGroup root(doc.documentElement());
    VelBookmarkDomBuilder builder(root, nullptr);
    Worker worker;
    // The worker is connected straight to the builder, with no importer relaying in between.
    builder.connectImporter(&worker);
    worker.play({ QStringLiteral("f|F|closed"), QStringLiteral("s"), QStringLiteral("e"),
                  QStringLiteral("b|A|a") });
    QCOMPARE(TreeDump::of(root).lines,
             QStringList({ QStringLiteral("F F (closed)"), QStringLiteral("  S"),
                           QStringLiteral("B A <a>") }));
}

void TestVelBookmarkDomBuilder::setupSignalForwardsRelaysToOtherObject()
{
    // The scripts are empty because neither importer is parsed; the two serve only as caller and
    // receiver of the relay.
    ScriptedImporter caller({});
    ScriptedImporter destination({});
    // The recorder listens to the destination alone, so an event shows up only if the destination
    // emits it again with its arguments intact.
    EventRecorder recorder(&destination);
    Worker worker;
    // The call does not involve the object it is made on.
    caller.setupSignalForwards(&worker, &destination);
    worker.play({ QStringLiteral("b|T|u|i"), QStringLiteral("f|F|open|x"), QStringLiteral("s"),
                  QStringLiteral("e") });
    QCOMPARE(recorder.events,
             QStringList({ QStringLiteral("bookmark|T|u|i"), QStringLiteral("folder|F|open|x"),
                           QStringLiteral("separator"), QStringLiteral("end") }));
}

// A builder on a null group has no document to write into: every event is
// dropped quietly, and an unbalanced end still counts as one.
void TestVelBookmarkDomBuilder::nullGroupIsHarmless()
{
    LogRecorder log;
    VelBookmarkDomBuilder builder(VelBookmarkGroup(), nullptr);
    // The first end matches the folder even though no node could be written for it. The second is
    // surplus and is reported when bookmark B follows, which makes exactly one warning.
    ScriptedImporter importer({ QStringLiteral("f|F|open"), QStringLiteral("b|A|a"),
                                QStringLiteral("s"), QStringLiteral("e"), QStringLiteral("e"),
                                QStringLiteral("b|B|b") });
    builder.connectImporter(&importer);
    importer.parse();
    QCOMPARE(log.lines(), QStringList(emptyStackWarning));
}

// No widgets are used, so an application object without a GUI is enough. The moc file is included
// after it because classes with Q_OBJECT are defined in this source file.
QTEST_GUILESS_MAIN(TestVelBookmarkDomBuilder)
#include "tst_velbookmarkdombuilder.moc"
