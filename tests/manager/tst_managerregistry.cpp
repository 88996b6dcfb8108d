// The process-wide registry: one manager per file, shared by
// every caller and every thread, gone with the application object.

#include "managertest.h"
#include "testsupport.h"
#include "treedump.h"

#include <VelBookmarkManager>

#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace ManagerTest;

// Asks the registry for managers by path, by external path, as temporaries and from several
// threads, and compares the returned pointers to see whether one object or two came back. The
// tests share one temporary directory and one process-wide registry, so they use file names of
// their own. Managers a test is done with are destroyed through ManagerPtr or delete, while those
// meant to outlive the test go into leftToRegistry as guarded pointers. After the run, main()
// copies that list, lets the application object go and fails if a listed manager is still alive.
class TestManagerRegistry : public QObject
{
    Q_OBJECT

public:
    // Managers left to the registry; main() checks that the application's
    // end deleted them.
    QList<QPointer<VelBookmarkManager>> leftToRegistry;

private Q_SLOTS:
    void samePathGivesSameManager();
    void fileAndExternalManagersShareTheList();
    void pathsNamingOneFileShareOneManager_data();
    void pathsNamingOneFileShareOneManager();
    void temporaryManagersAreDistinct();
    void deletedManagerLeavesRegistry();
    void userBookmarksManager();
    void concurrentRequestsGiveOneManagerPerPath();
    void managerMadeOnWorkerBelongsToApplicationThread();
    // Has to run after temporaryManagersAreDistinct(): it leaves a temporary manager alive, which
    // the empty path would then find first. QtTest runs the slots in the order of declaration.
    void leaveManagersToTheRegistry();

private:
    QTemporaryDir m_dir;
};

// The file is not written first, so the manager starts from the default document, whose root
// carries the name given at creation.
void TestManagerRegistry::samePathGivesSameManager()
{
    const QString path = m_dir.filePath(QStringLiteral("same.xml"));
    ManagerPtr first(VelBookmarkManager::managerForFile(path, QStringLiteral("first")));
    // Held as a plain pointer, because a second owner of the same object would delete it twice.
    VelBookmarkManager *second = VelBookmarkManager::managerForFile(path, QStringLiteral("second"));
    QCOMPARE(second, first.get());
    // The second name is ignored: the default document carries the first.
    QCOMPARE(second->root().internalElement().attribute(QStringLiteral("dbusName")),
             QStringLiteral("first"));
}

// Tries both orders, external request first and then file request first, so neither kind of
// request may keep a list of its own.
void TestManagerRegistry::fileAndExternalManagersShareTheList()
{
    const QString path = m_dir.filePath(QStringLiteral("shared.xml"));
    QVERIFY(VelTest::writeFile(path, xbel(bookmark("http://a/", "A"))));
    ManagerPtr external(VelBookmarkManager::managerForExternalFile(path));
    QCOMPARE(VelBookmarkManager::managerForFile(path, QStringLiteral("x")), external.get());
    QCOMPARE(VelBookmarkManager::managerForExternalFile(path), external.get());

    // This file is not created, so the match has to come from the path alone.
    const QString other = m_dir.filePath(QStringLiteral("shared-other.xml"));
    ManagerPtr file(VelBookmarkManager::managerForFile(other, QString()));
    QCOMPARE(VelBookmarkManager::managerForExternalFile(other), file.get());
}

void TestManagerRegistry::pathsNamingOneFileShareOneManager_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("dot") << QStringLiteral("sub/./exact.xml") << true;
    QTest::newRow("dot-dot") << QStringLiteral("sub/../sub/exact.xml") << true;
    QTest::newRow("doubled slash") << QStringLiteral("sub//exact.xml") << true;
    // The prefix "relative:" is a mark for the test, which strips it and changes into the
    // temporary directory before using the rest.
    QTest::newRow("relative") << QStringLiteral("relative:sub/exact.xml") << true;
    QTest::newRow("relative with dots")
        << QStringLiteral("relative:./sub/../sub/exact.xml") << true;
    // Names are compared as they are: no case folding, no link resolving.
    QTest::newRow("other case") << QStringLiteral("sub/Exact.xml") << false;
    QTest::newRow("link") << QStringLiteral("link/exact.xml") << false;
    // The plain path is a prefix of this one, so a comparison that stops at the shorter length
    // would fail here.
    QTest::newRow("other file") << QStringLiteral("sub/exact.xml.bak") << false;
}

// Two managers on one file would each save their own document over the
// other's edits.
void TestManagerRegistry::pathsNamingOneFileShareOneManager()
{
    QFETCH(QString, other);
    QFETCH(bool, same);
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("sub"))));
    // The result is not checked, because the link already exists from the second row on and the
    // call then fails.
    QFile::link(m_dir.filePath(QStringLiteral("sub")), m_dir.filePath(QStringLiteral("link")));
    const QString plain = m_dir.filePath(QStringLiteral("sub/exact.xml"));

    // The current directory belongs to the whole process, so it is kept here to be put back for
    // later rows and tests.
    const QString previousDir = QDir::currentPath();
    const bool relative = other.startsWith(QLatin1String("relative:"));
    if (relative) {
        // Drops the nine characters of the mark: "relative:sub/exact.xml" becomes "sub/exact.xml".
        other = other.mid(9);
        QVERIFY(QDir::setCurrent(m_dir.path()));
    } else {
        other = m_dir.path() + QLatin1Char('/') + other;
    }
    ManagerPtr a(VelBookmarkManager::managerForFile(plain, QString()));
    VelBookmarkManager *b = VelBookmarkManager::managerForExternalFile(other);
    // When both requests gave one object, a already owns it, so a second owner is made only for
    // the rows that expect two managers.
    ManagerPtr owned(same ? nullptr : b);
    // Put back before the comparisons, since a failing QCOMPARE returns from the function at once.
    QVERIFY(QDir::setCurrent(previousDir));

    QCOMPARE(b == a.get(), same);
    // Each manager keeps the path it was made with.
    QCOMPARE(a->path(), plain);
    if (!same)
        QCOMPARE(b->path(), other);
    QCOMPARE(VelBookmarkManager::managerForFile(plain, QString()), a.get());
}

// Counts on no other temporary manager being alive, because the empty path is expected to find the
// ones made here, in order of creation.
void TestManagerRegistry::temporaryManagersAreDistinct()
{
    ManagerPtr first(VelBookmarkManager::createTempManager());
    ManagerPtr second(VelBookmarkManager::createTempManager());
    QVERIFY(first.get() != second.get());
    // The empty path finds the first temporary manager still alive.
    QCOMPARE(VelBookmarkManager::managerForFile(QString(), QString()), first.get());
    first.reset();
    QCOMPARE(VelBookmarkManager::managerForFile(QString(), QString()), second.get());
}

void TestManagerRegistry::deletedManagerLeavesRegistry()
{
    const QString path = m_dir.filePath(QStringLiteral("deleted.xml"));
    // A plain pointer, so that the test decides when the object dies.
    VelBookmarkManager *old = VelBookmarkManager::managerForFile(path, QStringLiteral("old"));
    // This edit is not saved. If the old tree were handed out again, or deletion wrote it to disk,
    // the last check would find this bookmark.
    old->root().addBookmark(QStringLiteral("Unsaved"), QUrl(QStringLiteral("http://u/")),
                            QString());
    delete old;
    ManagerPtr fresh(VelBookmarkManager::managerForFile(path, QStringLiteral("new")));
    // A new object, whatever address it got: it has its own name and an empty tree.
    QCOMPARE(fresh->root().internalElement().attribute(QStringLiteral("dbusName")),
             QStringLiteral("new"));
    QVERIFY(fresh->root().first().isNull());
}

void TestManagerRegistry::userBookmarksManager()
{
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/tavrin/bookmarks.xml");
    // Checked before the manager is made, so that an unexpected location ends the test before a
    // manager is created for it.
    QVERIFY(expected.startsWith(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))));
    VelBookmarkManager *manager = VelBookmarkManager::userBookmarksManager();
    QCOMPARE(manager->path(), expected);
    QCOMPARE(VelBookmarkManager::userBookmarksManager(), manager);
    // The fixed manager is in the same list as the others: asking for its path finds it, and the
    // name "other" is ignored.
    QCOMPARE(VelBookmarkManager::managerForFile(expected, QStringLiteral("other")), manager);
    QCOMPARE(manager->root().internalElement().attribute(QStringLiteral("dbusName")),
             QStringLiteral("tavrin"));
    // Not deleted here. The registry keeps it until the application ends, and main() checks that.
    leftToRegistry << manager;
}

// The workers only collect pointers, and all comparisons run on the test's own thread after the
// joins.
void TestManagerRegistry::concurrentRequestsGiveOneManagerPerPath()
{
    const int threadCount = 8;
    const int pathCount = 24;
    QStringList paths;
    for (int i = 0; i < pathCount; ++i) {
        paths << m_dir.filePath(QStringLiteral("threads/%1.xml").arg(i));
        // Every other file exists, so external managers also read on construction.
        if (i % 2 == 0)
            QVERIFY(VelTest::writeFile(paths.last(), xbel(bookmark("http://a/", "A"))));
    }

    // Standard threads and a standard start gate, which thread checkers can
    // follow; every thread waits at the gate until all are ready.
    std::vector<std::vector<VelBookmarkManager *>> results(threadCount);
    // Guards waiting, which all threads count up.
    std::mutex gateMutex;
    std::condition_variable gate;
    int waiting = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // t is captured by value because the loop changes it while earlier threads are still
        // running.
        threads.emplace_back([&, t] {
            std::vector<int> order(pathCount);
            for (int i = 0; i < pathCount; ++i)
                order[i] = i;
            // Seeding with the thread number gives the threads different orders that repeat from
            // run to run, so first requests for a path meet in varied ways.
            std::mt19937 random(t);
            std::shuffle(order.begin(), order.end(), random);
            // Each thread writes only to its own inner vector, and the outer one has its full size
            // beforehand, so the results need no lock.
            std::vector<VelBookmarkManager *> &mine = results[t];
            mine.assign(pathCount, nullptr);
            {
                std::unique_lock<std::mutex> lock(gateMutex);
                // The eighth thread opens the gate for the seven others. The predicate keeps a
                // waiter from going on after a spurious wake-up.
                if (++waiting == threadCount)
                    gate.notify_all();
                else
                    gate.wait(lock, [&] { return waiting == threadCount; });
            }
            for (int i : order) {
                // A third of the paths are asked for as external files.
                mine[i] = (i % 3 == 0) ? VelBookmarkManager::managerForExternalFile(paths.at(i))
                                       : VelBookmarkManager::managerForFile(paths.at(i), QString());
            }
        });
    }
    // The results may be read only after the joins, which also make the workers' writes visible
    // here.
    for (std::thread &thread : threads)
        thread.join();

    for (int i = 0; i < pathCount; ++i) {
        VelBookmarkManager *manager = results[0][i];
        QVERIFY(manager);
        for (int t = 1; t < threadCount; ++t)
            QCOMPARE(results[t][i], manager);
        QCOMPARE(manager->path(), paths.at(i));
        // A later request must give the same object, so the pointer the threads got is the one the
        // registry kept.
        QCOMPARE(VelBookmarkManager::managerForFile(paths.at(i), QString()), manager);
    }
    // Deletes through the first thread's list only, since the other seven hold the same pointers.
    for (int i = 0; i < pathCount; ++i)
        delete results[0][i];
}

void TestManagerRegistry::managerMadeOnWorkerBelongsToApplicationThread()
{
    // Signals, slots and the watch of a manager work on the application's
    // thread, whichever thread asked first.
    const QString path = m_dir.filePath(QStringLiteral("worker.xml"));
    QVERIFY(VelTest::writeFile(path, xbel(bookmark("http://a/", "A"))));
    VelBookmarkManager *made = nullptr;
    // The worker ends straight after the call and runs no event loop, so a manager bound to it
    // would receive no queued signals or watch events.
    std::thread worker([&] { made = VelBookmarkManager::managerForExternalFile(path); });
    worker.join();
    ManagerPtr manager(made);
    QCOMPARE(manager->thread(), QCoreApplication::instance()->thread());

    QSignalSpy changed(manager.get(), &VelBookmarkManager::changed);
    QVERIFY(VelTest::writeFile(path, xbel(bookmark("http://b/", "B"))));
    // The notice arrives through the event loop, which QTRY_VERIFY keeps running. One write may be
    // reported more than once, hence at least one.
    QTRY_VERIFY(changed.count() >= 1);
    QCOMPARE(TreeDump::stored(manager->root()), QStringList { QStringLiteral("B B <http://b/>") });
}

// Leaves one manager of each kind, by file, by external file and temporary, without an owner in
// the test.
void TestManagerRegistry::leaveManagersToTheRegistry()
{
    leftToRegistry << VelBookmarkManager::managerForFile(m_dir.filePath(QStringLiteral("left.xml")),
                                                         QString());
    leftToRegistry << VelBookmarkManager::managerForExternalFile(
        m_dir.filePath(QStringLiteral("left-external.xml")));
    leftToRegistry << VelBookmarkManager::createTempManager();
    for (const auto &manager : qAsConst(leftToRegistry))
        QVERIFY(manager);
}

int main(int argc, char **argv)
{
    int result = 0;
    QList<QPointer<VelBookmarkManager>> left;
    {
        QCoreApplication app(argc, argv);
        TestManagerRegistry test;
        result = QTest::qExec(&test, argc, argv);
        // Copied out because the test object dies at the end of this block, just before the
        // application object. The guarded pointers turn null when their managers are deleted.
        left = test.leftToRegistry;
        // An empty list would let the check below pass without testing anything, so it counts as a
        // failure. A failing test run keeps its own result instead.
        if (left.isEmpty() && result == 0) {
            fprintf(stderr, "no manager was left to the registry\n");
            return 1;
        }
    }
    // The application object is gone: so must be every manager still listed.
    for (const auto &manager : qAsConst(left)) {
        if (manager) {
            fprintf(stderr, "FAIL: a manager outlived the application object: %s\n",
                    qPrintable(manager->path()));
            return 1;
        }
    }
    return result;
}

#include "tst_managerregistry.moc"
