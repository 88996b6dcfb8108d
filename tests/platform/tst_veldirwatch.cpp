/*
 * Checks that a file watcher reports changes, creation and removal of single files by the path
 * they were added under. Each test makes a fixture in its own temporary folder, adds paths to a
 * watch, connects three signal spies, and only then touches the disk. The waits run the event
 * loop, so the change comes first and its report is collected afterwards. The paths and the counts
 * of the other signals are then compared, as a wrong kind of report is a failure too.
 */
#include "testsupport.h"

#include <VelDirWatch>

#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

// Generous: notification only has to come, not to come fast.
static const int timeout = 10000;

class TestVelDirWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot ending in _data with the slot of the same name, which then runs once
    // for each row.
    void changeReportsDirty_data();
    void changeReportsDirty();
    void missingFileReportsCreated_data();
    void missingFileReportsCreated();
    void deleteThenRecreate();
    void removedFolderWatchedAgain();
    void atomicReplaceKeepsWatching_data();
    void atomicReplaceKeepsWatching();
    void removeFileStopsReports();
};

namespace {

// One recorder per signal on the same watch, so that a test can wait for one kind of report and
// still count the others. Signals emitted before it is built are not recorded, and the watch must
// outlive its use.
struct Spies
{
    explicit Spies(VelDirWatch *watch)
        : dirty(watch, &VelDirWatch::dirty)
        , created(watch, &VelDirWatch::created)
        , deleted(watch, &VelDirWatch::deleted)
    {
    }
    QSignalSpy dirty;
    QSignalSpy created;
    QSignalSpy deleted;
};

// Truncates and rewrites the existing file, so the path keeps the same file underneath, unlike a
// replace by rename. The destructor closes the file and flushes the data before the caller starts
// to wait. One call may cause several notifications, which is why the tests look at the first
// dirty report and not at an exact count.
bool rewriteInPlace(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

} // namespace

void TestVelDirWatch::changeReportsDirty_data()
{
    QTest::addColumn<QString>("given");
    QTest::newRow("clean path") << QStringLiteral("bookmarks.xml");
    // Signals carry the path as it was given, not a cleaned form of it.
    QTest::newRow("path with dot segments") << QStringLiteral("sub/../bookmarks.xml");
    QTest::newRow("doubled separator") << QStringLiteral("sub//../bookmarks.xml");
}

void TestVelDirWatch::changeReportsDirty()
{
    QFETCH(QString, given);
    QTemporaryDir tmp;
    // The folder has to exist, or the system could not resolve "sub/.." in the two indirect rows.
    QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("sub")));
    const QString file = tmp.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(VelTest::writeFile(file, QByteArray("one")));
    const QString path = tmp.path() + QLatin1Char('/') + given;

    VelDirWatch watch;
    watch.addFile(path);
    QVERIFY(watch.contains(path));
    Spies spies(&watch);

    // The change goes through the plain name while the watch knows only the given spelling, so
    // both must lead to the same file.
    QVERIFY(rewriteInPlace(file, QByteArray("two, longer")));
    QVERIFY(spies.dirty.wait(timeout));
    QCOMPARE(spies.dirty.first().at(0).toString(), path);
    QCOMPARE(spies.created.count(), 0);
    QCOMPARE(spies.deleted.count(), 0);
}

void TestVelDirWatch::missingFileReportsCreated_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("folder exists") << QStringLiteral("bookmarks.xml");
    QTest::newRow("folders missing too") << QStringLiteral("a/b/bookmarks.xml");
}

void TestVelDirWatch::missingFileReportsCreated()
{
    QFETCH(QString, relative);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(relative);

    VelDirWatch watch;
    watch.addFile(path);
    Spies spies(&watch);

    // In the second row the folders a and b appear together with the file, so the watch has to
    // have started from a folder further up.
    QVERIFY(VelTest::writeFile(path, QByteArray("<xbel/>")));
    QVERIFY(spies.created.wait(timeout));
    QCOMPARE(spies.created.first().at(0).toString(), path);
    QCOMPARE(spies.deleted.count(), 0);

    // From now on the file itself is watched.
    spies.dirty.clear();
    // The recorder was emptied just before, because the creation itself may have been reported as
    // dirty as well.
    QVERIFY(rewriteInPlace(path, QByteArray("<xbel>changed</xbel>")));
    QVERIFY(spies.dirty.wait(timeout));
    QCOMPARE(spies.dirty.first().at(0).toString(), path);
}

void TestVelDirWatch::deleteThenRecreate()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(VelTest::writeFile(path, QByteArray("one")));

    VelDirWatch watch;
    watch.addFile(path);
    Spies spies(&watch);

    QVERIFY(QFile::remove(path));
    QVERIFY(spies.deleted.wait(timeout));
    QCOMPARE(spies.deleted.first().at(0).toString(), path);
    // Being watched belongs to the path, not to the file: the entry outlives the deletion, and no
    // second addFile is made before the file returns.
    QVERIFY(watch.contains(path));

    QVERIFY(VelTest::writeFile(path, QByteArray("back")));
    QVERIFY(spies.created.wait(timeout));
    QCOMPARE(spies.created.first().at(0).toString(), path);
    // Still the one report from the removal; the return of the file must not add another.
    QCOMPARE(spies.deleted.count(), 1);

    spies.dirty.clear();
    QVERIFY(rewriteInPlace(path, QByteArray("back again")));
    QVERIFY(spies.dirty.wait(timeout));
}

void TestVelDirWatch::removedFolderWatchedAgain()
{
    QTemporaryDir tmp;
    // A folder below the temporary one, so that it can go away while its parent stays.
    const QString dir = tmp.filePath(QStringLiteral("tavrin"));
    const QString path = dir + QStringLiteral("/bookmarks.xml");
    QVERIFY(VelTest::writeFile(path, QByteArray("one")));

    VelDirWatch watch;
    watch.addFile(path);
    Spies spies(&watch);

    // This takes away the file and the folder that held it, so a watch on that folder alone would
    // miss the return of either.
    QVERIFY(QDir(dir).removeRecursively());
    QVERIFY(spies.deleted.wait(timeout));

    QVERIFY(VelTest::writeFile(path, QByteArray("two")));
    QVERIFY(spies.created.wait(timeout));
    QCOMPARE(spies.created.first().at(0).toString(), path);
}

void TestVelDirWatch::atomicReplaceKeepsWatching_data()
{
    QTest::addColumn<bool>("useSaveFile");
    QTest::addColumn<bool>("keepOldOpen");
    QTest::newRow("QSaveFile") << true << false;
    QTest::newRow("temporary file renamed over it") << false << false;
    // The old file then lives on, and a watch on it alone would never see
    // another change at the path.
    QTest::newRow("renamed over while the old file is open") << false << true;
}

void TestVelDirWatch::atomicReplaceKeepsWatching()
{
    QFETCH(bool, useSaveFile);
    QFETCH(bool, keepOldOpen);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(VelTest::writeFile(path, QByteArray("original")));
    // Declared outside the condition so that the handle stays open to the end of the test, well
    // past the replace.
    QFile old(path);
    if (keepOldOpen)
        QVERIFY(old.open(QIODevice::ReadOnly));

    VelDirWatch watch;
    watch.addFile(path);
    Spies spies(&watch);

    if (useSaveFile) {
        // QSaveFile writes to a temporary file and puts it in place of the target on commit, so
        // the path gets a new file.
        QSaveFile save(path);
        QVERIFY(save.open(QIODevice::WriteOnly));
        save.write("replaced");
        QVERIFY(save.commit());
    } else {
        const QString temp = tmp.filePath(QStringLiteral(".bookmarks.xml.new"));
        QVERIFY(VelTest::writeFile(temp, QByteArray("replaced")));
        // QFile::rename refuses to overwrite an existing file, whereas rename replaces it in one
        // step on POSIX systems. The temporary file lies in the same folder, so both names are on
        // one file system.
        QCOMPARE(
            std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()),
            0);
    }
    QVERIFY(spies.dirty.wait(timeout));
    QCOMPARE(spies.dirty.first().at(0).toString(), path);

    // Let stragglers of the replace arrive, so that what follows is counted
    // for the in-place write alone. An in-place write reaches only a watch on
    // the new file, not the folder.
    QTest::qWait(300);
    const int before = spies.dirty.count();
    QVERIFY(rewriteInPlace(path, QByteArray("edited after the replace")));
    // Compares against the earlier count, so a report counts whether it comes at once or later.
    QTRY_VERIFY_WITH_TIMEOUT(spies.dirty.count() > before, timeout);

    // The path existed all along: a replace is a change, not a removal.
    QCOMPARE(spies.deleted.count(), 0);
    QCOMPARE(spies.created.count(), 0);
}

void TestVelDirWatch::removeFileStopsReports()
{
    QTemporaryDir tmp;
    const QString dropped = tmp.filePath(QStringLiteral("dropped.xml"));
    const QString kept = tmp.filePath(QStringLiteral("kept.xml"));
    QVERIFY(VelTest::writeFile(dropped, QByteArray("a")));
    QVERIFY(VelTest::writeFile(kept, QByteArray("b")));

    VelDirWatch watch;
    watch.addFile(dropped);
    watch.addFile(kept);
    // Removed before the spies exist, and with a second file still in the same folder, so dropping
    // one entry must not end the watch for its neighbour.
    watch.removeFile(dropped);
    QVERIFY(!watch.contains(dropped));
    QVERIFY(watch.contains(kept));
    Spies spies(&watch);

    // The kept file changes last, so its report comes after any for the other.
    QVERIFY(rewriteInPlace(dropped, QByteArray("changed")));
    QVERIFY(QFile::remove(dropped));
    QVERIFY(rewriteInPlace(kept, QByteArray("changed")));
    QVERIFY(spies.dirty.wait(timeout));

    // The dropped file was both changed and deleted, so all three signals are searched for its
    // path.
    const auto all = QList<QSignalSpy *> { &spies.dirty, &spies.created, &spies.deleted };
    for (QSignalSpy *spy : all) {
        for (const QList<QVariant> &args : qAsConst(*spy))
            QCOMPARE(args.at(0).toString(), kept);
    }
}

QTEST_GUILESS_MAIN(TestVelDirWatch)

#include "tst_veldirwatch.moc"
