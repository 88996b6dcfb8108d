// A bookmark file that exists but cannot be read stands in as an empty
// collection; saving must not be the end of the old file.

#include "managertest.h"
#include "savefailure.h"
#include "treedump.h"

#include <VelBookmarkManager>

#include <logrecorder.h>
#include <testsupport.h>

#include <QTemporaryDir>
#include <QtTest>

using namespace ManagerTest;

namespace {

QStringList keptCopies(const QString &dir)
{
    return QDir(dir).entryList({ QStringLiteral("bookmarks.xml.unreadable-*") }, QDir::Files,
                               QDir::Name);
}

} // namespace

class TestManagerUnreadable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unparsableFileIsKeptBeforeFirstSave_data();
    void unparsableFileIsKeptBeforeFirstSave();
    void keptCopiesAreNeverOverwritten();
    void backupSurvivesAnUnreadableFile();
    void backupSurvivesAFailedReplaceOfAnUnreadableFile();
    void readableFileLeavesNoCopy();
    void canReadFileJudgesAsTheLoadDoes_data();
    void canReadFileJudgesAsTheLoadDoes();
    void canReadFileOfNoFile();
};

void TestManagerUnreadable::unparsableFileIsKeptBeforeFirstSave_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray whole = xbel(bookmark("http://a/", "A") + bookmark("http://b/", "B"));
    QTest::newRow("truncated by a crash") << whole.left(whole.size() - 20);
    QTest::newRow("hand-edited badly") << QByteArray(whole).replace("</title>", "</titel>");
    QTest::newRow("not XML at all") << QByteArray("\x00\x01garbage", 9);
}

void TestManagerUnreadable::unparsableFileIsKeptBeforeFirstSave()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(VelTest::writeFile(path, content));

    LogRecorder log;
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QStringLiteral("t")));
    VelBookmarkGroup root = manager->root();
    QVERIFY(root.first().isNull()); // read as an empty collection
    QCOMPARE(VelTest::readFile(path), content); // reading alone writes nothing

    root.addBookmark(QStringLiteral("New"), QUrl(QStringLiteral("http://new/")), QString());
    QVERIFY(manager->save(true));

    const QStringList kept = keptCopies(dir.path());
    QCOMPARE(kept.size(), 1);
    QCOMPARE(VelTest::readFile(dir.filePath(kept.first())), content);
    const QString keptPath = dir.filePath(kept.first());
    QVERIFY2(log.count(keptPath) == 1, qPrintable(log.warnings().join(QLatin1Char('\n'))));

    // The second save overwrites the one backup of the old file; the kept
    // copy stays, and no further copy is made.
    root.addBookmark(QStringLiteral("Newer"), QUrl(QStringLiteral("http://newer/")), QString());
    QVERIFY(manager->save(true));
    QVERIFY(VelTest::readFile(path + QStringLiteral(".bak")) != content);
    QCOMPARE(keptCopies(dir.path()), kept);
    QCOMPARE(VelTest::readFile(dir.filePath(kept.first())), content);

    manager.reset();
    ManagerPtr reread(VelBookmarkManager::managerForFile(path, QStringLiteral("t")));
    QCOMPARE(TreeDump::stored(reread->root()),
             (QStringList { QStringLiteral("B New <http://new/>"),
                            QStringLiteral("B Newer <http://newer/>") }));
}

void TestManagerUnreadable::keptCopiesAreNeverOverwritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QStringLiteral("t")));

    // Two broken files in a row, each replaced by a save, within one second:
    // the second copy needs a name of its own.
    const QList<QByteArray> broken { QByteArray("<xbel><bookmark>first"),
                                     QByteArray("<xbel><folder>second") };
    for (const QByteArray &content : broken) {
        QVERIFY(VelTest::writeFile(path, content));
        manager->notifyCompleteChange(QString());
        QVERIFY(manager->root().first().isNull());
        QVERIFY(manager->save(false));
    }
    const QStringList kept = keptCopies(dir.path());
    QCOMPARE(kept.size(), 2);
    QList<QByteArray> contents;
    for (const QString &name : kept)
        contents << VelTest::readFile(dir.filePath(name));
    std::sort(contents.begin(), contents.end());
    QCOMPARE(contents, broken);
}

void TestManagerUnreadable::backupSurvivesAnUnreadableFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    const QString backup = path + QStringLiteral(".bak");
    const QByteArray good = xbel(bookmark("http://a/", "A"));
    QVERIFY(VelTest::writeFile(path, good));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    manager->root().addBookmark(QStringLiteral("B"), QUrl(QStringLiteral("http://b/")), QString());
    QVERIFY(manager->save(false));
    QCOMPARE(VelTest::readFile(backup), good);

    // The file is then damaged outside, and read as an empty collection.
    const QByteArray current = VelTest::readFile(path);
    const QByteArray broken = current.left(current.size() / 2);
    QVERIFY(VelTest::writeFile(path, broken));
    manager->notifyCompleteChange(QString());
    QVERIFY(manager->root().first().isNull());

    // The save keeps the broken file aside and leaves the backup as it was:
    // it is the only intact copy of the collection.
    manager->root().addBookmark(QStringLiteral("C"), QUrl(QStringLiteral("http://c/")), QString());
    QVERIFY(manager->save(false));
    QCOMPARE(VelTest::readFile(backup), good);
    const QStringList kept = keptCopies(dir.path());
    QCOMPARE(kept.size(), 1);
    QCOMPARE(VelTest::readFile(dir.filePath(kept.first())), broken);

    // The file is readable again, so the next save backs it up as usual.
    const QByteArray rewritten = VelTest::readFile(path);
    QVERIFY(manager->save(false));
    QCOMPARE(VelTest::readFile(backup), rewritten);
}

void TestManagerUnreadable::backupSurvivesAFailedReplaceOfAnUnreadableFile()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a file size limit to fail a write half-way");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    const QString backup = path + QStringLiteral(".bak");
    const QByteArray good = xbel(bookmark("http://a/", "A"));
    const QByteArray broken("<xbel><bookmark>");
    QVERIFY(VelTest::writeFile(backup, good));
    QVERIFY(VelTest::writeFile(path, broken));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QVERIFY(manager->root().first().isNull());
    manager->setAutoErrorHandlingEnabled(false, nullptr);
    for (int i = 0; i < 500; ++i) {
        manager->root().addBookmark(QStringLiteral("Page %1").arg(i),
                                    QUrl(QStringLiteral("http://page/%1").arg(i)), QString());
    }
    bool saved = true;
    {
        // The broken file can be kept aside; the new text does not fit.
        SaveFailure::FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Unable to save")));
        saved = manager->save(false);
    }
    QVERIFY(!saved);
    QCOMPARE(VelTest::readFile(path), broken);
    QCOMPARE(keptCopies(dir.path()).size(), 1);

    // The file in place is still the broken one: the retry neither backs it
    // up over the good backup nor keeps a second copy of it.
    QVERIFY(manager->save(false));
    QCOMPARE(VelTest::readFile(backup), good);
    QCOMPARE(keptCopies(dir.path()).size(), 1);
#endif
}

void TestManagerUnreadable::readableFileLeavesNoCopy()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(VelTest::writeFile(path, xbel(bookmark("http://a/", "A"))));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QStringLiteral("t")));
    manager->root().addBookmark(QStringLiteral("B"), QUrl(QStringLiteral("http://b/")), QString());
    QVERIFY(manager->save(true));
    QVERIFY(keptCopies(dir.path()).isEmpty());

    // A missing file is no unreadable one either.
    const QString fresh = dir.filePath(QStringLiteral("fresh/bookmarks.xml"));
    ManagerPtr other(VelBookmarkManager::managerForFile(fresh, QStringLiteral("t")));
    QVERIFY(other->save(true));
    QVERIFY(keptCopies(dir.filePath(QStringLiteral("fresh"))).isEmpty());
}

void TestManagerUnreadable::canReadFileJudgesAsTheLoadDoes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("reason");

    const QByteArray whole = xbel(bookmark("http://a/", "A") + bookmark("http://b/", "B"));
    QTest::newRow("readable") << whole << true << QString();
    QTest::newRow("foreign root, read with a warning")
        << QByteArray("<opml><bookmark href=\"http://a/\"/></opml>") << true << QString();
    QTest::newRow("truncated") << whole.left(whole.size() - 20) << false
                               << QStringLiteral("not well-formed: ");
    QTest::newRow("badly edited") << QByteArray(whole).replace("</title>", "</titel>") << false
                                  << QStringLiteral("not well-formed: ");
    QTest::newRow("empty") << QByteArray() << false << QStringLiteral("not well-formed: ");
    QTest::newRow("nested too deep")
        << xbel(QByteArray("<folder>").repeated(1000) + QByteArray("</folder>").repeated(1000))
        << false << QStringLiteral("nested deeper than 1000 levels");
    QTest::newRow("entities expanding too far")
        << QByteArray("<!DOCTYPE xbel [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]><xbel><title>"
                      + QByteArray("&e;").repeated(300) + "</title></xbel>")
        << false << QStringLiteral("would expand XML entities too far");
    QTest::newRow("parameter entity")
        << QByteArray("<!DOCTYPE xbel [<!ENTITY % p \"\">]><xbel/>") << false
        << QStringLiteral("would expand XML entities too far");
}

void TestManagerUnreadable::canReadFileJudgesAsTheLoadDoes()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(VelTest::writeFile(path, content));

    QString given = QStringLiteral("left alone when readable");
    QCOMPARE(VelBookmarkManager::canReadFile(path, &given), readable);
    if (readable)
        QVERIFY(given.isEmpty());
    else
        QVERIFY2(given.startsWith(reason), qPrintable(given));
    QCOMPARE(VelBookmarkManager::canReadFile(path), readable);

    // The load agrees: what the check refuses is read as an empty collection
    // and kept aside by the first save, what it passes is read whole.
    LogRecorder log;
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QStringLiteral("t")));
    QCOMPARE(manager->root().first().isNull(), !readable);
    QVERIFY(manager->save(false));
    QCOMPARE(keptCopies(dir.path()).size(), readable ? 0 : 1);
}

void TestManagerUnreadable::canReadFileOfNoFile()
{
    QTemporaryDir dir;
    QString reason;
    QVERIFY(!VelBookmarkManager::canReadFile(dir.filePath(QStringLiteral("missing.xml")), &reason));
    QVERIFY(!reason.isEmpty());
    reason.clear();
    QVERIFY(!VelBookmarkManager::canReadFile(dir.path(), &reason));
    QVERIFY(!reason.isEmpty());
}

QTEST_MAIN(TestManagerUnreadable)
#include "tst_managerunreadable.moc"
