// Failed saves in a widget application: every one logs and emits error();
// only the first one of the process shows the box. No failure ever touches
// the file on disk.

#include "managertest.h"
#include "savefailure.h"
#include "testsupport.h"
#include "treedump.h"

#include <VelBookmarkManager>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ManagerTest;
using namespace SaveFailure;

class TestManagerSaveFailure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyFailureIsReportedTheBoxOnce();
    void failedWriteLeavesOldFileIntact();
    void failedWriteReportsTheWriteError();
    void readOnlyFolderLeavesOldFileIntact();
    void temporaryManagerCannotSaveWithoutName();

private:
    QTemporaryDir m_dir;
};

void TestManagerSaveFailure::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("SaveFailureTest"));
}

void TestManagerSaveFailure::everyFailureIsReportedTheBoxOnce()
{
    MessageBoxCatcher catcher;
    LogRecorder log;
    const QString path = unwritablePath(m_dir, QStringLiteral("first"));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QStringLiteral("tavrin")));
    QVERIFY(manager->autoErrorHandlingEnabled());
    QSignalSpy errors(manager.get(), &VelBookmarkManager::error);

    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral(
                             "^Unable to save bookmarks in .*first-blocker/bookmarks\\.xml\\. File "
                             "reported the following error-code: [1-9][0-9]*\\.$")));
    QVERIFY(!manager->save(true));

    QCOMPARE(errors.count(), 1);
    const QString message = errors.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QStringLiteral("Unable to save bookmarks in ") + path
                                + QStringLiteral(". Reported error was: ")),
             qPrintable(message));
    QVERIFY(message.endsWith(QStringLiteral("which is most likely a full hard drive.")));
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes.at(0).title, QStringLiteral("SaveFailureTest"));
    QCOMPARE(catcher.boxes.at(0).text, message);
    QCOMPARE(catcher.boxes.at(0).icon, QMessageBox::Critical);
    QCOMPARE(catcher.boxes.at(0).standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(log.messages(QtCriticalMsg).size(), 1);

    // Again, and through another manager: a failure each, reported each
    // time, so that no listener takes it for a success; but no second box.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("first-blocker")));
    QVERIFY(!manager->save(true));
    ManagerPtr other(VelBookmarkManager::managerForFile(
        unwritablePath(m_dir, QStringLiteral("second")), QString()));
    QSignalSpy otherErrors(other.get(), &VelBookmarkManager::error);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("second-blocker")));
    QVERIFY(!other->saveAs(other->path(), false));
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errors.at(1).at(0).toString(), message);
    QCOMPARE(otherErrors.count(), 1);
    QVERIFY(otherErrors.at(0).at(0).toString().contains(QStringLiteral("second-blocker")));
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(log.messages(QtCriticalMsg).size(), 3);

    // An edit announced after a failed save: error() comes first, and comes
    // every time.
    QStringList order;
    connect(manager.get(), &VelBookmarkManager::error, this,
            [&order] { order << QStringLiteral("error"); });
    connect(manager.get(), &VelBookmarkManager::bookmarksChanged, this,
            [&order] { order << QStringLiteral("changed"); });
    for (int i = 0; i < 2; ++i) {
        manager->root().addBookmark(QStringLiteral("A"), QUrl(QStringLiteral("http://a/")),
                                    QString());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("first-blocker")));
        manager->emitChanged();
    }
    QCOMPARE(order,
             (QStringList { QStringLiteral("error"), QStringLiteral("changed"),
                            QStringLiteral("error"), QStringLiteral("changed") }));
    QCOMPARE(catcher.boxes.size(), 1);
}

void TestManagerSaveFailure::failedWriteLeavesOldFileIntact()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a file size limit to fail a write half-way");
#else
    const QString dir = m_dir.filePath(QStringLiteral("disk-full"));
    const QString path = dir + QStringLiteral("/bookmarks.xml");
    const QByteArray original = xbel(bookmark("http://old/", "Old"));
    QVERIFY(VelTest::writeFile(path, original));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    for (int i = 0; i < 500; ++i) {
        manager->root().addBookmark(QStringLiteral("Page %1").arg(i),
                                    QUrl(QStringLiteral("http://page/%1").arg(i)), QString());
    }
    MessageBoxCatcher catcher;
    bool saved = true;
    {
        // The old file and its backup fit; the new text does not.
        FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        saved = manager->save(true);
    }
    QVERIFY(!saved);
    QCOMPARE(VelTest::readFile(path), original);
    // No temporary file is left behind, and no cache for a tree that is not on disk.
    const QStringList left = entries(dir);
    QVERIFY2(left == QStringList { QStringLiteral("bookmarks.xml") }
                 || left
                     == (QStringList { QStringLiteral("bookmarks.xml"),
                                       QStringLiteral("bookmarks.xml.bak") }),
             qPrintable(left.join(QLatin1Char(' '))));
    if (left.size() == 2)
        QCOMPARE(VelTest::readFile(path + QStringLiteral(".bak")), original);
    QVERIFY(catcher.boxes.isEmpty());

    // Once there is room again the same tree saves.
    QVERIFY(manager->save(true));
    manager.reset();
    ManagerPtr again(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(TreeDump::stored(again->root()).size(), 501);
#endif
}

void TestManagerSaveFailure::failedWriteReportsTheWriteError()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a file size limit to fail a write half-way");
#else
    // A disk that fills up while the text is written: the error the write
    // met is what the log and the signal report, not a code 0 ("no error")
    // left behind once the save file has been closed.
    const QString path = m_dir.filePath(QStringLiteral("fills-up/bookmarks.xml"));
    const QByteArray original = xbel(bookmark("http://old/", "Old"));
    QVERIFY(VelTest::writeFile(path, original));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    for (int i = 0; i < 500; ++i) {
        manager->root().addBookmark(QStringLiteral("Page %1").arg(i),
                                    QUrl(QStringLiteral("http://page/%1").arg(i)), QString());
    }
    MessageBoxCatcher catcher;
    QSignalSpy errors(manager.get(), &VelBookmarkManager::error);
    LogRecorder log;
    bool saved = true;
    {
        FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        saved = manager->save(false);
    }
    QVERIFY(!saved);
    QCOMPARE(VelTest::readFile(path), original);
    const QStringList critical = log.messages(QtCriticalMsg);
    QCOMPARE(critical.size(), 1);
    QVERIFY2(critical.at(0).endsWith(
                 QStringLiteral("error-code: %1.").arg(int(QFileDevice::WriteError))),
             qPrintable(critical.at(0)));
    QCOMPARE(errors.count(), 1);
    const QString message = errors.at(0).at(0).toString();
    const QString reported = QStringLiteral(". Reported error was: ");
    const int at = message.indexOf(reported);
    QVERIFY2(at > 0, qPrintable(message));
    const QString reason = message.mid(at + reported.size()).section(QStringLiteral(". "), 0, 0);
    QVERIFY2(!reason.isEmpty() && reason != QStringLiteral("Unknown error"), qPrintable(message));
#endif
}

void TestManagerSaveFailure::readOnlyFolderLeavesOldFileIntact()
{
    if (VelTest::runningAsRoot())
        QSKIP("root may write into a read-only folder");
    const QString dir = m_dir.filePath(QStringLiteral("read-only"));
    const QString path = dir + QStringLiteral("/bookmarks.xml");
    const QByteArray original = xbel(bookmark("http://old/", "Old"));
    QVERIFY(VelTest::writeFile(path, original));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    manager->root().addBookmark(QStringLiteral("New"), QUrl(QStringLiteral("http://new/")),
                                QString());
    QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    const bool saved = manager->save(true);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!saved);
    QCOMPARE(VelTest::readFile(path), original);
    QCOMPARE(entries(dir), QStringList { QStringLiteral("bookmarks.xml") });
}

void TestManagerSaveFailure::temporaryManagerCannotSaveWithoutName()
{
    ManagerPtr manager(VelBookmarkManager::createTempManager());
    QVERIFY(!manager->save(false));
    const QString path = m_dir.filePath(QStringLiteral("temporary.xml"));
    QVERIFY(manager->saveAs(path, false));
    QVERIFY(QFile::exists(path));
}

QTEST_MAIN(TestManagerSaveFailure)
#include "tst_managersavefailure.moc"
