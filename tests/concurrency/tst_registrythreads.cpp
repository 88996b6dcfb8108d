// The manager registry under 16 threads at once: creating, looking up and
// deleting managers, on shared paths and on paths of their own, while the
// application's thread deletes others. Written for ThreadSanitizer as much
// as for the plain run: standard threads and locks only, so that every
// hand-over is one the checker can follow.

#include "testsupport.h"

#include <VelBookmarkGroup>
#include <VelBookmarkManager>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int threadCount = 16;
constexpr int rounds = 200;
constexpr int sharedPathCount = 8;

// Releases all threads at once, so that they really meet in the registry.
class StartGate
{
public:
    void arriveAndWait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (++m_waiting == threadCount)
            m_open.notify_all();
        else
            m_open.wait(lock, [this] { return m_waiting == threadCount; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_open;
    int m_waiting = 0;
};

// What a worker saw, checked on the test's thread afterwards (QTest's
// checks belong to that thread).
struct WorkerReport
{
    std::vector<VelBookmarkManager *> shared = std::vector<VelBookmarkManager *>(sharedPathCount);
    QStringList failures;
};

// Managers the workers hand to the application's thread for deletion.
class DeletionQueue
{
public:
    void push(VelBookmarkManager *manager)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_managers.push_back(manager);
    }
    std::vector<VelBookmarkManager *> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<VelBookmarkManager *> taken;
        taken.swap(m_managers);
        return taken;
    }

private:
    std::mutex m_mutex;
    std::vector<VelBookmarkManager *> m_managers;
};

} // namespace

class TestRegistryThreads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sixteenThreadsCreateLookUpAndDelete();
    void concurrentFirstRequestsForOnePathGiveOneManager();
    void userCollectionFromEveryThread();

private:
    QTemporaryDir m_dir;
};

void TestRegistryThreads::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Some shared files exist (read lazily), some do not (default document).
    for (int i = 0; i < sharedPathCount; i += 2) {
        QVERIFY(VelTest::writeFile(m_dir.filePath(QStringLiteral("shared-%1.xml").arg(i)),
                                   "<xbel><bookmark href=\"https://example.org/\">"
                                   "<title>t</title></bookmark></xbel>\n"));
    }
}

void TestRegistryThreads::sixteenThreadsCreateLookUpAndDelete()
{
    QStringList sharedPaths;
    for (int i = 0; i < sharedPathCount; ++i)
        sharedPaths << m_dir.filePath(QStringLiteral("shared-%1.xml").arg(i));

    StartGate gate;
    DeletionQueue forApplicationThread;
    std::atomic<int> running { threadCount };
    std::vector<WorkerReport> reports(threadCount);
    std::vector<std::thread> threads;

    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            WorkerReport &report = reports[size_t(t)];
            auto fail = [&](const QString &what) {
                if (report.failures.size() < 10)
                    report.failures << QStringLiteral("thread %1: %2").arg(t).arg(what);
            };
            gate.arriveAndWait();
            for (int round = 0; round < rounds; ++round) {
                // Shared paths: every thread must get the one manager.
                const int s = (t + round) % sharedPathCount;
                VelBookmarkManager *shared = (round % 3 == 0)
                    ? VelBookmarkManager::managerForExternalFile(sharedPaths.at(s))
                    : VelBookmarkManager::managerForFile(sharedPaths.at(s),
                                                         QStringLiteral("thread%1").arg(t));
                if (!shared || shared->path() != sharedPaths.at(s))
                    fail(QStringLiteral("shared path %1 gave a wrong manager").arg(s));
                else if (report.shared[size_t(s)] && report.shared[size_t(s)] != shared)
                    fail(QStringLiteral("shared path %1 gave two managers").arg(s));
                report.shared[size_t(s)] = shared;

                // A path of this thread's own: created, found again, deleted
                // here or handed to the application's thread.
                const QString own
                    = m_dir.filePath(QStringLiteral("own-%1-%2.xml").arg(t).arg(round));
                VelBookmarkManager *mine = VelBookmarkManager::managerForFile(own, QString());
                if (!mine || mine->path() != own)
                    fail(QStringLiteral("own path gave a wrong manager"));
                else if (VelBookmarkManager::managerForFile(own, QStringLiteral("x")) != mine)
                    fail(QStringLiteral("own path gave two managers"));

                // The user's collection, asked for by everyone.
                if (round % 16 == t % 16) {
                    VelBookmarkManager *user = VelBookmarkManager::userBookmarksManager();
                    if (!user || !user->path().endsWith(QLatin1String("/tavrin/bookmarks.xml")))
                        fail(QStringLiteral("user collection gave a wrong manager"));
                }

                // A temporary manager: never found by path here, since the
                // empty path would find any thread's.
                VelBookmarkManager *temporary = VelBookmarkManager::createTempManager();
                if (!temporary || !temporary->path().isEmpty())
                    fail(QStringLiteral("temporary manager has a path"));

                if (round % 2 == 0) {
                    delete mine;
                    delete temporary;
                } else {
                    forApplicationThread.push(mine);
                    forApplicationThread.push(temporary);
                }
            }
            --running;
        });
    }

    // Meanwhile the application's thread deletes what it is handed, so
    // removals race with the workers' lookups and insertions.
    int deletedHere = 0;
    while (running.load() > 0) {
        for (VelBookmarkManager *manager : forApplicationThread.take()) {
            delete manager;
            ++deletedHere;
        }
        std::this_thread::yield();
    }
    for (std::thread &thread : threads)
        thread.join();
    for (VelBookmarkManager *manager : forApplicationThread.take()) {
        delete manager;
        ++deletedHere;
    }
    QCOMPARE(deletedHere, threadCount * rounds); // half the rounds, two managers each

    for (const WorkerReport &report : reports)
        QVERIFY2(report.failures.isEmpty(), qPrintable(report.failures.join(QLatin1Char('\n'))));
    for (int s = 0; s < sharedPathCount; ++s) {
        VelBookmarkManager *manager
            = VelBookmarkManager::managerForFile(sharedPaths.at(s), QString());
        for (int t = 0; t < threadCount; ++t)
            QCOMPARE(reports[size_t(t)].shared[size_t(s)], manager);
        // Made on workers, they belong to this thread, and they work here.
        QCOMPARE(manager->thread(), QCoreApplication::instance()->thread());
        QVERIFY(!manager->root().isNull());
    }

    // Every own-path manager is gone from the registry: asking again makes
    // a new one, without the name the first one got.
    const QString own = m_dir.filePath(QStringLiteral("own-3-7.xml"));
    std::unique_ptr<VelBookmarkManager> again(
        VelBookmarkManager::managerForFile(own, QStringLiteral("again")));
    QCOMPARE(again->root().internalElement().attribute(QStringLiteral("dbusName")),
             QStringLiteral("again"));
}

void TestRegistryThreads::concurrentFirstRequestsForOnePathGiveOneManager()
{
    // Repeated, because the window between the read lock and the write lock
    // is small: all threads ask for a new path at the same moment.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString path = m_dir.filePath(QStringLiteral("race-%1.xml").arg(attempt));
        StartGate gate;
        std::vector<VelBookmarkManager *> got(threadCount);
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&, t] {
                gate.arriveAndWait();
                got[size_t(t)] = (t % 2) ? VelBookmarkManager::managerForExternalFile(path)
                                         : VelBookmarkManager::managerForFile(path, QString());
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        std::unique_ptr<VelBookmarkManager> manager(got[0]);
        for (int t = 1; t < threadCount; ++t)
            QCOMPARE(got[size_t(t)], got[0]);
        QCOMPARE(VelBookmarkManager::managerForFile(path, QString()), manager.get());
    }
}

void TestRegistryThreads::userCollectionFromEveryThread()
{
    // Once the manager exists, asking for it takes only the read lock, so
    // nothing but the manager itself orders what each call writes into it
    // (the editor caption of the latest caller).
    VelBookmarkManager *user = VelBookmarkManager::userBookmarksManager();
    StartGate gate;
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&] {
            gate.arriveAndWait();
            for (int i = 0; i < 500; ++i) {
                if (VelBookmarkManager::userBookmarksManager() != user)
                    ++wrong;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(wrong.load(), 0);
}

QTEST_GUILESS_MAIN(TestRegistryThreads)

#include "tst_registrythreads.moc"
