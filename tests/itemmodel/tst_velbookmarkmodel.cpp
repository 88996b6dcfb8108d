/*
 * Exercises the item model over a bookmark manager by changing the tree through the model and
 * comparing the result with the file on disk. A test writes a collection or imports one, gets a
 * manager for that path, puts a model on it, and then edits, moves, drags or reloads. Many tests
 * also attach Qt's model tester, which checks the row signals during each change, and read the
 * file back without the manager, so that a change made only in memory is noticed. Every test has
 * its own directory and manager, set up by init() and torn down by cleanup().
 */
#include <VelBookmarkDomBuilder>
#include <VelBookmarkGroup>
#include <VelBookmarkImporterBase>
#include <VelBookmarkManager>
#include <VelBookmarkModel>

#include "testsupport.h"
#include "treedump.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QMimeData>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// (moc does not read raw string literals.)
const char *const smallCollection
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE xbel>\n"
      "<xbel>\n"
      " <folder folded=\"no\"><title>Work</title>\n"
      "  <bookmark href=\"https://a.example/\"><title>A</title></bookmark>\n"
      "  <folder><title>Deep</title>\n"
      "   <bookmark href=\"https://b.example/\"><title>B</title><desc>about b</desc></bookmark>\n"
      "  </folder>\n"
      "  <separator/>\n"
      " </folder>\n"
      " <bookmark href=\"https://c.example/\"><title>C</title></bookmark>\n"
      " <folder><title>Empty</title></folder>\n"
      "</xbel>\n";

// The tree as the file on disk holds it, read without the registry.
QStringList onDisk(const QString &path)
{
    // Parses the file anew instead of asking the manager, whose tree could differ from what was
    // saved. The Plain dump leaves out the fold state: a folder reads "F Work", without
    // "(closed)".
    QDomDocument doc;
    if (!doc.setContent(VelTest::readFile(path)))
        return { QStringLiteral("<unreadable>") };
    // Nesting shows as two spaces per level, so a bookmark in a folder of the root starts with two
    // spaces and one in a folder below that with four.
    return TreeDump::of(VelBookmarkGroup(doc.documentElement()), TreeDump::Plain).lines;
}

// Walks every row so that the tester sees the whole tree.
int walk(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
{
    // Returns the number of rows below parent at every depth, parent itself not counted. For
    // smallCollection that is 7: Work, A, Deep, B, the separator, C and Empty.
    int n = 0;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        // The values are thrown away; the calls are there so that the data code runs for each
        // node, including the icon lookup.
        model.data(i);
        model.data(i, Qt::DecorationRole);
        n += 1 + walk(model, i);
    }
    return n;
}

} // namespace

// QtTest calls init() before and cleanup() after each test function, and for data-driven ones
// around each row, so no test sees the tree or file of another.
class TestVelBookmarkModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void modelTesterOnCorpus_data();
    void modelTesterOnCorpus();
    void showsTheTree();
    void editsAreSaved_data();
    void editsAreSaved();
    void refusesWhatCannotBeEdited();
    void insertAndRemoveRows();
    void moveRows();
    void folderNeverIntoItsOwnSubtree();
    void dragMoveInsideTheModel();
    void dropCopiesAndForeignData();
    void stalePayloadIsCopied();
    void addresses();
    void reloadResets();
    void fileReplacedOnDiskShowsUp();
    void readOnlyRefusesEverything();
    void applicationReloadingOnEveryChange();

private:
    // Writes xml to m_path first and only then asks for the manager, so that the manager finds the
    // content. With external set it uses the call for files that other programs change too.
    VelBookmarkManager *makeManager(const QByteArray &xml, bool external = false);
    // Held by pointer because init() creates a new directory for each test and cleanup() removes
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

VelBookmarkManager *TestVelBookmarkModel::makeManager(const QByteArray &xml, bool external)
{
    VelTest::writeFile(m_path, xml);
    return external ? VelBookmarkManager::managerForExternalFile(m_path)
                    : VelBookmarkManager::managerForFile(m_path, QString());
}

void TestVelBookmarkModel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // If this fails, QtTest does not run the test function that was to follow.
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("bookmarks.xml"));
}

void TestVelBookmarkModel::cleanup()
{
    // The manager goes before the directory, so that it is never left alive with its file removed
    // beneath it.
    if (VelBookmarkManager *m = VelBookmarkManager::managerForFile(m_path, QString()))
        delete m;
    m_dir.reset();
}

void TestVelBookmarkModel::modelTesterOnCorpus_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    const QString corpus = VelTest::corpusDir();
    // A skip in the data function keeps the test function from running at all, so a machine
    // without the corpus reports a skip and not a failure.
    if (corpus.isEmpty())
        QSKIP("the corpus is absent (VELBOOKMARKS_CORPUS_DIR)");
    // Paths are relative to the corpus directory. The second field is the key that
    // VelBookmarkImporterBase::factory() gets, so it must match the kind of source in that row.
    const struct
    {
        const char *file;
        const char *format;
    } rows[] = {
        { "netscape/shaarli-firefox_nested.htm", "mozilla" },
        { "netscape/shaarli-chromium_nested.htm", "mozilla" },
        { "netscape/cpannsb-mozilla.html", "mozilla" },
        { "netscape/453815472-bookmarks.html", "mozilla" },
        { "opera/cosimo-opera-1150.adr", "opera" },
        { "opera/alycolas-bookmarks.adr", "opera" },
        { "ie/falkonbm-Favorites", "ie" },
    };
    for (const auto &row : rows)
        QTest::newRow(row.file) << corpus + QLatin1Char('/') + QLatin1String(row.file)
                                << QString::fromLatin1(row.format);
}

void TestVelBookmarkModel::modelTesterOnCorpus()
{
    QFETCH(QString, file);
    QFETCH(QString, format);
    // No file exists at this path yet; the importer fills the tree, and save() below writes it for
    // the first time.
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(m_path, QString());
    {
        std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(format));
        QVERIFY(importer);
        // Importer and builder live only in this block, so both are gone before the model is
        // created on the finished tree.
        VelBookmarkDomBuilder builder(manager->root(), manager);
        importer->setSourceFile(file);
        builder.connectImporter(importer.get());
        importer->parse();
    }
    QVERIFY(manager->save());
    const TreeDump expected = TreeDump::of(manager->root());
    // Guards against an import that yields next to nothing, with which the comparisons below would
    // pass without testing much.
    QVERIFY(expected.bookmarks > 5);

    VelBookmarkModel model(manager);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(walk(model), expected.bookmarks + expected.folders + expected.separators);

    // Changes under the tester's eyes: each one checked against the rules
    // of the signals it sends.
    const QModelIndex first = model.index(0, 0);
    QVERIFY(
        model.setData(first.sibling(0, VelBookmarkModel::TitleColumn), QStringLiteral("Renamed")));
    const QModelIndex folder = model.insertFolder(QModelIndex(), 1, QStringLiteral("New"));
    QVERIFY(folder.isValid());
    // The old first row goes into the new folder, which thereby slides up from row 1 to row 0.
    // That is why the last removal in this sequence names row 0 of the root.
    QVERIFY(model.moveRows(QModelIndex(), 0, 1, folder, 0));
    QCOMPARE(model.rowCount(folder), 1);
    QVERIFY(model.insertSeparator(folder, -1).isValid());
    // Removes the moved node with everything below it; the separator appended just before stays as
    // the folder's only row.
    QVERIFY(model.removeRows(0, 1, folder));
    QCOMPARE(model.rowCount(folder), 1);
    QVERIFY(model.removeRows(0, 1));
    const TreeDump after = TreeDump::of(manager->root());
    QCOMPARE(walk(model), after.bookmarks + after.folders + after.separators);
    // The added folder and separator are gone again by now, and so is the original first node with
    // its subtree. The total must therefore be smaller by at least one.
    QVERIFY(after.bookmarks + after.folders + after.separators
            < expected.bookmarks + expected.folders + expected.separators);
    QCOMPARE(onDisk(m_path), TreeDump::of(manager->root(), TreeDump::Plain).lines);
}

void TestVelBookmarkModel::showsTheTree()
{
    VelBookmarkManager *manager = makeManager(smallCollection);
    VelBookmarkModel model(manager);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 3);
    const QModelIndex work = model.index(0, 0);
    QCOMPARE(work.data().toString(), QStringLiteral("Work"));
    QCOMPARE(work.data(VelBookmarkModel::KindRole).toInt(), int(VelBookmarkModel::FolderNode));
    QVERIFY(model.hasChildren(work));
    // A folder without rows reports no children but still accepts drops, otherwise nothing could
    // be dragged into it.
    QVERIFY(!model.hasChildren(model.index(2, 0))); // the empty folder
    QVERIFY(model.flags(model.index(2, 0)) & Qt::ItemIsDropEnabled);
    QCOMPARE(model.rowCount(work), 3);
    const QModelIndex sep = model.index(2, 0, work);
    QCOMPARE(sep.data(VelBookmarkModel::KindRole).toInt(), int(VelBookmarkModel::SeparatorNode));
    QCOMPARE(sep.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
    // A separator has a display text of its own, and its kind is told through KindRole and the
    // accessible description, so code should not recognise one by its title.
    QCOMPARE(sep.data().toString(), QStringLiteral("--- separator ---"));
    QVERIFY(!(model.flags(sep) & Qt::ItemIsEditable));
    QVERIFY(model.flags(sep) & Qt::ItemNeverHasChildren);
    const QModelIndex b = model.index(0, 0, model.index(1, 0, work));
    QCOMPARE(b.data().toString(), QStringLiteral("B"));
    QCOMPARE(b.sibling(0, VelBookmarkModel::UrlColumn).data().toString(),
             QStringLiteral("https://b.example/"));
    QCOMPARE(b.sibling(0, VelBookmarkModel::DescriptionColumn).data().toString(),
             QStringLiteral("about b"));
    QCOMPARE(b.data(VelBookmarkModel::UrlRole).toUrl(), QUrl(QStringLiteral("https://b.example/")));
    QVERIFY(b.data(Qt::DecorationRole).canConvert<QIcon>());
    QCOMPARE(b.parent().parent(), work);
    // Each part of an address is a position counted from 0: /0/1/0 is Work, then its second child
    // Deep, then Deep's first child B.
    QCOMPARE(model.bookmarkForIndex(b), manager->findByAddress(QStringLiteral("/0/1/0")));
    // The invalid index stands for the root folder and not for a null bookmark.
    QCOMPARE(model.bookmarkForIndex(QModelIndex()), VelBookmark(manager->root()));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("URL"));
}

void TestVelBookmarkModel::editsAreSaved_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("line");
    // /1 is the bookmark C and /2 the folder Empty. The title contains markup characters and
    // quotes, which have to survive being written to XML and read back.
    QTest::newRow("title") << "/1" << int(VelBookmarkModel::TitleColumn)
                           << QVariant(QStringLiteral("Sea <&> \"x\""))
                           << "B Sea <&> \"x\" <https://c.example/>";
    QTest::newRow("url typed") << "/1" << int(VelBookmarkModel::UrlColumn)
                               << QVariant(QStringLiteral("d.example/x y"))
                               << "B C <http://d.example/x y>";
    // A value that is already a QUrl keeps its own scheme.
    QTest::newRow("url as QUrl") << "/1" << int(VelBookmarkModel::UrlColumn)
                                 << QVariant(QUrl(QStringLiteral("ftp://e.example/")))
                                 << "B C <ftp://e.example/>";
    QTest::newRow("folder title") << "/2" << int(VelBookmarkModel::TitleColumn)
                                  << QVariant(QStringLiteral("Full")) << "F Full";
}

void TestVelBookmarkModel::editsAreSaved()
{
    QFETCH(QString, address);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, line);
    VelBookmarkManager *manager = makeManager(smallCollection);
    VelBookmarkModel model(manager);
    // One edit has to give exactly one signal on either side: dataChanged for the views and
    // bookmarksChanged from the manager. A second one would mean redundant repaints or saves.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy saved(manager, &VelBookmarkManager::bookmarksChanged);
    const QModelIndex index = model.indexForAddress(address, column);
    QVERIFY(index.isValid());
    QVERIFY(model.setData(index, value));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(saved.count(), 1);
    // The signal carries the address of the folder whose content changed. Both /1 and /2 lie
    // directly in the root, whose address is the empty string.
    QCOMPARE(saved.at(0).at(0).toString(), QString()); // the parent folder: the root
    QVERIFY(onDisk(m_path).contains(line));
}

void TestVelBookmarkModel::refusesWhatCannotBeEdited()
{
    VelBookmarkManager *manager = makeManager(smallCollection);
    const QByteArray before = VelTest::readFile(m_path);
    VelBookmarkModel model(manager);
    QSignalSpy saved(manager, &VelBookmarkManager::bookmarksChanged);
    // Refused in turn: a URL for a folder, a title for a separator, and a role that is not the
    // edit role.
    QVERIFY(!model.setData(model.index(0, VelBookmarkModel::UrlColumn), QStringLiteral("x:y")));
    QVERIFY(!model.setData(model.indexForAddress(QStringLiteral("/0/2")), QStringLiteral("t")));
    QVERIFY(!model.setData(model.index(1, 0), QStringLiteral("t"), Qt::DisplayRole));
    // An unchanged value is no change: nothing saved.
    QVERIFY(model.setData(model.index(1, 0), QStringLiteral("C")));
    QCOMPARE(saved.count(), 0);
    QCOMPARE(VelTest::readFile(m_path), before);
}

void TestVelBookmarkModel::insertAndRemoveRows()
{
    VelBookmarkManager *manager = makeManager(smallCollection);
    VelBookmarkModel model(manager);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex work = model.index(0, 0);
    QVERIFY(model
                .insertBookmark(work, 0, QStringLiteral("First"),
                                QUrl(QStringLiteral("https://f.example/")))
                .isValid());
    // The new separator takes row 1 of the root, which pushes C to row 2 and Empty to row 3; hence
    // the address /3 below.
    QVERIFY(model.insertSeparator(QModelIndex(), 1).isValid());
    const QModelIndex empty = model.indexForAddress(QStringLiteral("/3"));
    QCOMPARE(empty.data().toString(), QStringLiteral("Empty"));
    // Row -1 means append.
    QVERIFY(model.insertFolder(empty, -1, QStringLiteral("Inner")).isValid());
    // insertRows() has no content to give, so it creates bookmarks with empty title and URL: the
    // two "  B  <>" lines below.
    QVERIFY(model.insertRows(1, 2, work));
    QCOMPARE(onDisk(m_path),
             QStringList({ "F Work", "  B First <https://f.example/>", "  B  <>", "  B  <>",
                           "  B A <https://a.example/>", "  F Deep", "    B B <https://b.example/>",
                           "  S", "S", "B C <https://c.example/>", "F Empty", "  F Inner" }));
    // Rows 1 to 3 of Work are the two blank bookmarks and A. The call after it takes the separator
    // out of the root.
    QVERIFY(model.removeRows(1, 3, work));
    QVERIFY(model.removeRows(1, 1));
    // The root now has rows 0 to 2, and this asks for rows 2 to 6. The whole request is refused
    // instead of being cut down to the one row that exists.
    QVERIFY(!model.removeRows(2, 5));
    QCOMPARE(onDisk(m_path),
             QStringList({ "F Work", "  B First <https://f.example/>", "  F Deep",
                           "    B B <https://b.example/>", "  S", "B C <https://c.example/>",
                           "F Empty", "  F Inner" }));
    QCOMPARE(model.rowCount(work), 3);
}

void TestVelBookmarkModel::moveRows()
{
    VelBookmarkManager *manager = makeManager(smallCollection);
    VelBookmarkModel model(manager);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex work = model.index(0, 0);
    // Down within one folder: A to after the separator (Qt counts before the move).
    QVERIFY(model.moveRows(work, 0, 1, work, 3));
    QCOMPARE(model.index(2, 0, work).data().toString(), QStringLiteral("A"));
    // Up and out: the separator to the front of the root.
    QVERIFY(model.moveRows(work, 1, 1, QModelIndex(), 0));
    // Two rows at once into the empty folder.
    const QModelIndex empty = model.indexForAddress(QStringLiteral("/3"));
    // Both rows leave from above the target, so Empty slides from row 3 to row 1 during the move.
    // Work and C keep their order inside it.
    QVERIFY(model.moveRows(QModelIndex(), 1, 2, empty, 0));
    QCOMPARE(
        onDisk(m_path),
        QStringList({ "S", "F Empty", "  F Work", "    F Deep", "      B B <https://b.example/>",
                      "    B A <https://a.example/>", "  B C <https://c.example/>" }));
}

void TestVelBookmarkModel::folderNeverIntoItsOwnSubtree()
{
    VelBookmarkManager *manager = makeManager(smallCollection);
    const QByteArray before = VelTest::readFile(m_path);
    VelBookmarkModel model(manager);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex work = model.index(0, 0);
    const QModelIndex deep = model.index(1, 0, work);
    // Direct moves are tried into Work itself and into Deep, its grandchild level, since the check
    // has to look at every ancestor of the target and not just at the target.
    QVERIFY(!model.moveRows(QModelIndex(), 0, 1, work, 0));
    QVERIFY(!model.moveRows(QModelIndex(), 0, 1, deep, 0));
    std::unique_ptr<QMimeData> mime(model.mimeData({ work }));
    QVERIFY(!model.canDropMimeData(mime.get(), Qt::MoveAction, 0, 0, deep));
    QVERIFY(!model.dropMimeData(mime.get(), Qt::MoveAction, 0, 0, deep));
    QVERIFY(!model.dropMimeData(mime.get(), Qt::MoveAction, -1, 0, work));
    // Onto a bookmark inside it: its folder is inside too.
    QVERIFY(!model.canDropMimeData(mime.get(), Qt::MoveAction, -1, 0, model.index(0, 0, deep)));
    // None of the refused attempts may have written the file or changed the rows.
    QCOMPARE(VelTest::readFile(m_path), before);
    QCOMPARE(model.rowCount(), 3);
    // A copy is taken when the drag starts, so copying into itself is sound.
    QVERIFY(model.dropMimeData(mime.get(), Qt::CopyAction, 0, 0, deep));
    // Four spaces mean two levels down: Work, Deep, then the copy of Work. The payload was fixed
    // before the drop, so the copy does not contain itself.
    QVERIFY(onDisk(m_path).contains(QStringLiteral("    F Work")));
}

void TestVelBookmarkModel::dragMoveInsideTheModel()
{
    VelBookmarkManager *manager = makeManager(smallCollection);
    VelBookmarkModel model(manager);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex work = model.index(0, 0);
    const QModelIndex a = model.index(0, 0, work);
    const QModelIndex c = model.index(1, 0);
    // Both columns of a row selected, and a bookmark inside a dragged folder:
    // each node travels once.
    const QModelIndex deep = model.index(1, 0, work);
    std::unique_ptr<QMimeData> mime(
        model.mimeData({ c, c.sibling(1, 1), a, deep, model.index(0, 0, deep) }));
    QVERIFY(mime->hasFormat(QStringLiteral("application/x-xbel")));
    QCOMPARE(mime->urls().size(), 4);
    // C is listed for two columns and B lies inside the selected Deep, so only C, A and Deep are
    // left as nodes to move; B travels with its folder.
    QCOMPARE(model.draggedNodes(mime.get()).size(), 3);
    // A persistent index has to follow the node to its new parent. It would become invalid if the
    // move were done as a removal plus an insertion.
    QPersistentModelIndex movedC(c);
    const QModelIndex empty = model.index(2, 0);
    QVERIFY(model.canDropMimeData(mime.get(), Qt::MoveAction, 0, 0, empty));
    // Done by the model; false keeps the dragging view from removing the rows.
    QVERIFY(!model.dropMimeData(mime.get(), Qt::MoveAction, 0, 0, empty));
    QVERIFY(movedC.isValid());
    QCOMPARE(movedC.parent().data().toString(), QStringLiteral("Empty"));
    // The nodes land in document order, A, Deep, C, and not in the order of the selection, which
    // began with C.
    QCOMPARE(onDisk(m_path),
             QStringList({ "F Work", "  S", "F Empty", "  B A <https://a.example/>", "  F Deep",
                           "    B B <https://b.example/>", "  B C <https://c.example/>" }));
    // Dropped onto a bookmark: after it.
    std::unique_ptr<QMimeData> sep(model.mimeData({ model.index(0, 0, model.index(0, 0)) }));
    QVERIFY(!model.dropMimeData(sep.get(), Qt::MoveAction, -1, 0, movedC));
    QCOMPARE(onDisk(m_path).mid(5), QStringList({ "  B C <https://c.example/>", "  S" }));
}

void TestVelBookmarkModel::dropCopiesAndForeignData()
{
    VelBookmarkManager *manager = makeManager(smallCollection);
    VelBookmarkModel model(manager);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::unique_ptr<QMimeData> mime(model.mimeData({ model.index(0, 0) }));
    // Row -1 on the invalid index drops onto the empty area of the view: the copy is appended as
    // the root's row 3, with Work's three children.
    QVERIFY(model.dropMimeData(mime.get(), Qt::CopyAction, -1, 0, QModelIndex()));
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.rowCount(model.index(3, 0)), 3);

    // Another program's URLs: new bookmarks titled with them.
    QMimeData urls;
    urls.setUrls({ QUrl(QStringLiteral("https://x.example/")),
                   QUrl(QStringLiteral("https://y.example/p")) });
    QVERIFY(model.canDropMimeData(&urls, Qt::CopyAction, 0, 0, model.index(2, 0)));
    // Here a move returns true, unlike for the model's own nodes: data from elsewhere can only be
    // inserted, so this is handled as a copy.
    QVERIFY(model.dropMimeData(&urls, Qt::MoveAction, 0, 0, model.index(2, 0)));
    QCOMPARE(model.rowCount(model.index(2, 0)), 2);
    // Another program's XBEL payload, dropped between two rows.
    QMimeData xbel;
    xbel.setData(
        QStringLiteral("application/x-xbel"),
        "<!DOCTYPE xbel><xbel><folder><title>Theirs</title><bookmark href=\"https://t.example/\">"
        "<title>T</title></bookmark></folder></xbel>");
    QVERIFY(model.dropMimeData(&xbel, Qt::CopyAction, 1, 0, QModelIndex()));
    const QStringList disk = onDisk(m_path);
    QVERIFY(disk.contains(QStringLiteral("  B https://y.example/p <https://y.example/p>")));
    QCOMPARE(disk.mid(5, 2), QStringList({ "F Theirs", "  B T <https://t.example/>" }));
    // Text that is neither a URL list nor XBEL has to be turned down by the query and by the drop
    // alike.
    QMimeData text;
    text.setText(QStringLiteral("plain words"));
    QVERIFY(!model.canDropMimeData(&text, Qt::CopyAction, 0, 0, QModelIndex()));
    QVERIFY(!model.dropMimeData(&text, Qt::CopyAction, 0, 0, QModelIndex()));
}

void TestVelBookmarkModel::stalePayloadIsCopied()
{
    VelBookmarkManager *manager = makeManager(smallCollection);
    VelBookmarkModel model(manager);
    VelBookmarkModel other(manager);
    // The payload remembers the nodes of this model's current tree, which only a move needs; the
    // XBEL in it is enough for a copy.
    std::unique_ptr<QMimeData> mime(model.mimeData({ model.index(1, 0) }));
    // Into another model of the same manager: the payload is not its own.
    QVERIFY(other.draggedNodes(mime.get()).isEmpty());
    // The reload replaces the tree, so the nodes remembered in the payload no longer belong to it
    // and even the model that made the payload disowns them.
    manager->notifyCompleteChange(QString());
    QVERIFY(model.draggedNodes(mime.get()).isEmpty());
    // With no nodes left to move, the move turns into a copy and returns true. The root then reads
    // C, Work, C, Empty.
    QVERIFY(model.dropMimeData(mime.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("C"));
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("C"));
}

void TestVelBookmarkModel::addresses()
{
    VelBookmarkManager *manager = makeManager(smallCollection);
    VelBookmarkModel model(manager);
    QCOMPARE(model.indexForAddress(QStringLiteral("/0/1/0")).data().toString(),
             QStringLiteral("B"));
    QCOMPARE(model.indexForAddress(QStringLiteral("/0/1/0"), 2).column(), 2);
    QCOMPARE(model.indexForAddress(QStringLiteral("/0/1/0"))
                 .data(VelBookmarkModel::AddressRole)
                 .toString(),
             QStringLiteral("/0/1/0"));
    // Covers the root itself, positions out of range, a child below the bookmark A, parts that are
    // not a number or are negative, and a missing leading slash. The string is passed as message
    // so that a failure names it.
    for (const char *nothing : { "", "/", "/9", "/0/0/0", "ERROR", "/x", "/-1", "0" })
        QVERIFY2(!model.indexForAddress(QString::fromLatin1(nothing)).isValid(), nothing);
    const VelBookmark b = manager->findByAddress(QStringLiteral("/0/1/0"));
    QCOMPARE(model.indexForBookmark(b, 1), model.indexForAddress(QStringLiteral("/0/1/0"), 1));
    // A standalone bookmark is no part of the manager's document, so there is no row for it.
    QVERIFY(!model
                 .indexForBookmark(
                     VelBookmark::standaloneBookmark(QStringLiteral("x"), QUrl(), QString()))
                 .isValid());
    QVERIFY(!model.indexForBookmark(VelBookmark()).isValid());
}

void TestVelBookmarkModel::reloadResets()
{
    VelBookmarkManager *manager = makeManager(smallCollection);
    VelBookmarkModel model(manager);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QCOMPARE(model.rowCount(), 3);
    VelTest::writeFile(
        m_path, "<xbel><bookmark href=\"https://n.example/\"><title>N</title></bookmark></xbel>");
    // The file was rewritten without the manager's knowledge; this call makes it read the file
    // again, and the model has to answer with exactly one reset.
    manager->notifyCompleteChange(QStringLiteral("test"));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("N"));
    // Edits after the reload reach the new tree and the file.
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("M")));
    QCOMPARE(onDisk(m_path), QStringList({ "B M <https://n.example/>" }));
}

void TestVelBookmarkModel::fileReplacedOnDiskShowsUp()
{
    VelBookmarkManager *manager = makeManager(smallCollection, true);
    VelBookmarkModel model(manager);
    QTreeView view;
    view.setModel(&model);
    // An attached view with expanded rows holds indexes into the old tree while the reset comes
    // in.
    view.expandAll();
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Another program saves as editors do: a new file renamed over the old one.
    QSaveFile out(m_path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("<xbel><folder><title>Theirs</title></folder></xbel>");
    QVERIFY(out.commit());
    // The notice arrives through the event loop, which this macro keeps running while it waits.
    // More than one reset is allowed, as one replacement may be reported several times.
    QTRY_VERIFY(reset.count() >= 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Theirs"));
}

void TestVelBookmarkModel::readOnlyRefusesEverything()
{
    VelBookmarkManager *manager = makeManager(smallCollection);
    const QByteArray before = VelTest::readFile(m_path);
    VelBookmarkModel model(manager);
    // Switching the mode changes the flags of all rows at once; layoutChanged makes views ask for
    // them again.
    int layoutChanges = 0;
    connect(&model, &QAbstractItemModel::layoutChanged, this,
            [&layoutChanges]() { ++layoutChanges; });
    model.setReadOnly(true);
    QCOMPARE(layoutChanges, 1);
    QVERIFY(model.isReadOnly());
    const QModelIndex c = model.index(1, 0);
    QVERIFY(!(model.flags(c) & Qt::ItemIsEditable));
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsDropEnabled));
    // The invalid index matters as well: its flags decide about drops on the empty area of a view.
    QVERIFY(!(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled));
    QVERIFY(model.flags(c) & Qt::ItemIsDragEnabled); // copying out is harmless
    QVERIFY(!model.setData(c, QStringLiteral("x")));
    QVERIFY(!model.insertFolder(QModelIndex(), 0, QStringLiteral("x")).isValid());
    QVERIFY(!model.insertSeparator(QModelIndex(), 0).isValid());
    QVERIFY(!model.removeRows(0, 1));
    QVERIFY(!model.moveRows(QModelIndex(), 1, 1, model.index(0, 0), 0));
    std::unique_ptr<QMimeData> mime(model.mimeData({ c }));
    QVERIFY(!model.dropMimeData(mime.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    // insertCopies() reports how many nodes it inserted, so a refusal is 0 and not false.
    VelBookmark::List copies;
    copies.append(model.bookmarkForIndex(c));
    QCOMPARE(model.insertCopies(QModelIndex(), 0, copies), 0);
    QCOMPARE(VelTest::readFile(m_path), before);
    model.setReadOnly(false);
    // The index taken in read-only mode is still good afterwards: switching modes moves no rows,
    // and editing works again at once.
    QVERIFY(model.setData(c, QStringLiteral("x")));
}

void TestVelBookmarkModel::applicationReloadingOnEveryChange()
{
    // An application may relay bookmarksChanged() to a reload, as the
    // library's documentation suggests for menus: the model resets from
    // inside its own change and must come out of it whole.
    VelBookmarkManager *manager = makeManager(smallCollection);
    // Connected before the model exists, so the reload runs ahead of anything the model itself
    // connects to this signal.
    connect(manager, &VelBookmarkManager::bookmarksChanged, manager,
            [manager]() { manager->notifyCompleteChange(QString()); });
    VelBookmarkModel model(manager);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(model.setData(model.index(1, 0), QStringLiteral("C2")));
    // The reset during the insertion may invalidate the returned index, so four rows in the root
    // count as success too.
    QVERIFY(model.insertFolder(QModelIndex(), 0, QStringLiteral("F")).isValid()
            || model.rowCount() == 4);
    // The root is F, Work, C2, Empty at this point. F moves into Work, and Work, then at row 0, is
    // removed together with F, which leaves C2 and Empty.
    QVERIFY(model.moveRows(QModelIndex(), 0, 1, model.index(1, 0), 0));
    QVERIFY(model.removeRows(0, 1));
    walk(model);
    QCOMPARE(onDisk(m_path), QStringList({ "B C2 <https://c.example/>", "F Empty" }));
}

// The tree view needs a QApplication, which this macro creates when the widgets module is in use.
QTEST_MAIN(TestVelBookmarkModel)
#include "tst_velbookmarkmodel.moc"
