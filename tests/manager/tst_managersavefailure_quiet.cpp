// The first failed save of a process when boxes are not allowed, or not
// possible: logged and announced through error(), no box.

#include "managertest.h"
#include "savefailure.h"

#include <VelBookmarkManager>

#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace ManagerTest;
using namespace SaveFailure;

class TestManagerSaveFailureQuiet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failureWithoutBox();

private:
    QTemporaryDir m_dir;
};

void TestManagerSaveFailureQuiet::failureWithoutBox()
{
    MessageBoxCatcher catcher;
    LogRecorder log;
    ManagerPtr manager(VelBookmarkManager::managerForFile(
        unwritablePath(m_dir, QStringLiteral("quiet")), QString()));
    QSignalSpy errors(manager.get(), &VelBookmarkManager::error);

#ifdef VEL_SAVE_FROM_WORKER
    // Boxes belong to the application's thread; from elsewhere the failure
    // is only logged and announced.
    bool saved = true;
    std::thread worker([&] { saved = manager->save(true); });
    worker.join();
#else
    QWidget parent;
    manager->setAutoErrorHandlingEnabled(false, &parent);
    QVERIFY(!manager->autoErrorHandlingEnabled());
    const bool saved = manager->save(true);
#endif
    QVERIFY(!saved);
    QCOMPARE(errors.count(), 1);
    QVERIFY(
        errors.at(0).at(0).toString().startsWith(QStringLiteral("Unable to save bookmarks in ")));
    QCOMPARE(log.messages(QtCriticalMsg).size(), 1);
    QVERIFY(catcher.boxes.isEmpty());
}

QTEST_MAIN(TestManagerSaveFailureQuiet)
#include "tst_managersavefailure_quiet.moc"
