#include "testsupport.h"

#include <VelBackup>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestVelBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copyMade_data();
    void copyMade();
    void olderBackupReplaced();
    void missingSourceGivesFalse_data();
    void missingSourceGivesFalse();
    void backupOntoItselfRefused();
    void permissionsOfPrivateFileKept();
    void failedCopyKeepsOlderBackup();
    void missingBackupFolderGivesFalse();
};

void TestVelBackup::copyMade_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ownFolder");
    QTest::addColumn<QString>("extension");

    QByteArray large(300 * 1024, '\0');
    for (int i = 0; i < large.size(); ++i)
        large[i] = char((qint64(i) * 7919) % 251);

    QTest::newRow("beside, default extension") << QByteArray("<xbel/>\n") << false << QString();
    QTest::newRow("beside, .bak") << QByteArray("<xbel/>\n") << false << QStringLiteral(".bak");
    QTest::newRow("backup folder given") << QByteArray("abc") << true << QStringLiteral(".bak");
    QTest::newRow("empty file") << QByteArray() << false << QStringLiteral(".bak");
    QTest::newRow("larger than one read, binary") << large << true << QStringLiteral("~");
}

void TestVelBackup::copyMade()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ownFolder);
    QFETCH(QString, extension);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString file = tmp.filePath(QStringLiteral("data/bookmarks.xml"));
    QVERIFY(VelTest::writeFile(file, content));
    const QString backupDir = ownFolder ? tmp.filePath(QStringLiteral("backups")) : QString();
    if (ownFolder)
        QVERIFY(QDir().mkpath(backupDir));

    const bool ok = extension.isNull() ? VelBackup::simpleBackupFile(file, backupDir)
                                       : VelBackup::simpleBackupFile(file, backupDir, extension);
    QVERIFY(ok);

    const QString expected = (ownFolder ? backupDir : tmp.filePath(QStringLiteral("data")))
        + QStringLiteral("/bookmarks.xml") + (extension.isNull() ? QStringLiteral("~") : extension);
    QVERIFY2(QFileInfo::exists(expected), qPrintable(expected));
    QCOMPARE(VelTest::readFile(expected), content);
    QCOMPARE(VelTest::readFile(file), content);
    if (ownFolder)
        QVERIFY(!QFileInfo::exists(file + extension));
}

void TestVelBackup::olderBackupReplaced()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("bookmarks.xml"));
    const QString backup = file + QStringLiteral(".bak");
    // The old backup is longer, so a copy that did not truncate would show.
    QVERIFY(VelTest::writeFile(backup, QByteArray("an older and much longer backup text")));
    QVERIFY(VelTest::writeFile(file, QByteArray("new")));

    QVERIFY(VelBackup::simpleBackupFile(file, QString(), QStringLiteral(".bak")));
    QCOMPARE(VelTest::readFile(backup), QByteArray("new"));
    // No temporary file of the atomic write stays behind.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestVelBackup::missingSourceGivesFalse_data()
{
    QTest::addColumn<QString>("relativeName");
    QTest::newRow("no such file") << QStringLiteral("missing.xml");
    QTest::newRow("a folder") << QStringLiteral("folder");
    QTest::newRow("empty name") << QString();
}

void TestVelBackup::missingSourceGivesFalse()
{
    QFETCH(QString, relativeName);
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("folder")));
    const QString file = relativeName.isEmpty() ? QString() : tmp.filePath(relativeName);

    QVERIFY(!VelBackup::simpleBackupFile(file, QString(), QStringLiteral(".bak")));
    QVERIFY(!VelBackup::simpleBackupFile(file, tmp.path(), QStringLiteral(".bak")));
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

void TestVelBackup::backupOntoItselfRefused()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(VelTest::writeFile(file, QByteArray("keep me")));

    QVERIFY(!VelBackup::simpleBackupFile(file, QString(), QString()));
    QVERIFY(!VelBackup::simpleBackupFile(file, tmp.path() + QStringLiteral("/./"), QString()));
    QCOMPARE(VelTest::readFile(file), QByteArray("keep me"));
}

void TestVelBackup::permissionsOfPrivateFileKept()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("bookmarks.xml"));
    const QString backup = file + QStringLiteral(".bak");
    QVERIFY(VelTest::writeFile(file, QByteArray("private")));
    QVERIFY(VelTest::writeFile(backup, QByteArray("old")));
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QVERIFY(QFile::setPermissions(file, ownerOnly));
    // An older backup that others could read must not pass that on.
    QVERIFY(QFile::setPermissions(backup, ownerOnly | QFile::ReadGroup | QFile::ReadOther));

    QVERIFY(VelBackup::simpleBackupFile(file, QString(), QStringLiteral(".bak")));
    const QFile::Permissions mask = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(backup).permissions() & mask, ownerOnly);
    QCOMPARE(VelTest::readFile(backup), QByteArray("private"));
}

void TestVelBackup::failedCopyKeepsOlderBackup()
{
    if (VelTest::runningAsRoot())
        QSKIP("root may write into a read-only folder");
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("bookmarks.xml"));
    const QString backupDir = tmp.filePath(QStringLiteral("locked"));
    const QString backup = backupDir + QStringLiteral("/bookmarks.xml.bak");
    QVERIFY(VelTest::writeFile(file, QByteArray("new")));
    QVERIFY(VelTest::writeFile(backup, QByteArray("old")));
    QVERIFY(QFile::setPermissions(backupDir, QFile::ReadOwner | QFile::ExeOwner));

    QVERIFY(!VelBackup::simpleBackupFile(file, backupDir, QStringLiteral(".bak")));
    QCOMPARE(VelTest::readFile(backup), QByteArray("old"));

    QFile::setPermissions(backupDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestVelBackup::missingBackupFolderGivesFalse()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(VelTest::writeFile(file, QByteArray("new")));
    const QString folder = tmp.filePath(QStringLiteral("no/such/folder"));

    QVERIFY(!VelBackup::simpleBackupFile(file, folder, QStringLiteral(".bak")));
    QVERIFY(!QFileInfo::exists(folder));
}

QTEST_GUILESS_MAIN(TestVelBackup)

#include "tst_velbackup.moc"
