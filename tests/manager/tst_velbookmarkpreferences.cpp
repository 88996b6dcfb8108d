#include "testsupport.h"

#include "velbookmarkpreferences_p.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

class TestVelBookmarkPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void defaultsWithoutFile();
    void valuesFromFile_data();
    void valuesFromFile();
    void readSettingsFollowsChange();

private:
    void writeRc(const QByteArray &text);

    QTemporaryDir m_dir;
    QString m_rc;
    int m_writes = 0;
};

void TestVelBookmarkPreferences::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // CTest pins the XDG folders; a run by hand must not reach the real ones.
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_dir.filePath(QStringLiteral("system"))));
    m_rc = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/velbookmarkrc");
    QFile::remove(m_rc);
}

void TestVelBookmarkPreferences::cleanup()
{
    QFile::remove(m_rc);
}

void TestVelBookmarkPreferences::writeRc(const QByteArray &text)
{
    QVERIFY(VelTest::writeFile(m_rc, text));
    // QSettings trusts a cached read while size and modification time stay
    // the same; files rewritten within one millisecond would look unchanged.
    QFile file(m_rc);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(++m_writes),
                             QFileDevice::FileModificationTime));
}

void TestVelBookmarkPreferences::defaultsWithoutFile()
{
    // Runs first: the object reads the (missing) file when it is created.
    VelBookmarkPreferences *preferences = VelBookmarkPreferences::self();
    QVERIFY(preferences);
    QCOMPARE(VelBookmarkPreferences::self(), preferences);
    QCOMPARE(preferences->advancedAddBookmarkDialog(), false);
    QCOMPARE(preferences->contextMenuActions(), true);
}

void TestVelBookmarkPreferences::valuesFromFile_data()
{
    QTest::addColumn<QByteArray>("rc");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<bool>("contextMenu");

    QTest::newRow("advanced dialog only")
        << QByteArray("[Bookmarks]\nAdvancedAddBookmarkDialog=true\n") << true << true;
    QTest::newRow("context menu off")
        << QByteArray("[Bookmarks]\nContextMenuActions=false\n") << false << false;
    QTest::newRow("both set") << QByteArray("[Bookmarks]\nAdvancedAddBookmarkDialog=true\n"
                                            "ContextMenuActions=false\n")
                              << true << false;
    QTest::newRow("other keys and groups around")
        << QByteArray("[General]\nx=1\n[Bookmarks]\nDynamicMenus=a, b\nFilteredToolbar=true\n"
                      "AdvancedAddBookmarkDialog=true\n[DynamicMenu-a]\nShow=true\n")
        << true << true;
    QTest::newRow("keys in another group") << QByteArray("[Other]\nAdvancedAddBookmarkDialog=true\n"
                                                         "ContextMenuActions=false\n")
                                           << false << true;
    QTest::newRow("empty file") << QByteArray() << false << true;
    QTest::newRow("spelled differently")
        << QByteArray("[Bookmarks]\nAdvancedAddBookmarkDialog=TRUE\n"
                      "ContextMenuActions=0\n")
        << true << false;
    // A value that reads as no boolean switches the setting off.
    QTest::newRow("unreadable values")
        << QByteArray("[Bookmarks]\nAdvancedAddBookmarkDialog=maybe\n"
                      "ContextMenuActions=sometimes\n")
        << false << false;
}

void TestVelBookmarkPreferences::valuesFromFile()
{
    QFETCH(QByteArray, rc);
    QFETCH(bool, advanced);
    QFETCH(bool, contextMenu);
    writeRc(rc);

    VelBookmarkPreferences::self()->readSettings();
    QCOMPARE(VelBookmarkPreferences::self()->advancedAddBookmarkDialog(), advanced);
    QCOMPARE(VelBookmarkPreferences::self()->contextMenuActions(), contextMenu);
    // Reading leaves the file alone.
    QCOMPARE(VelTest::readFile(m_rc), rc);
}

void TestVelBookmarkPreferences::readSettingsFollowsChange()
{
    VelBookmarkPreferences *preferences = VelBookmarkPreferences::self();
    writeRc("[Bookmarks]\nAdvancedAddBookmarkDialog=true\nContextMenuActions=false\n");
    preferences->readSettings();
    QCOMPARE(preferences->advancedAddBookmarkDialog(), true);
    QCOMPARE(preferences->contextMenuActions(), false);

    // Same length as before, so only the new contents tell the difference.
    writeRc("[Bookmarks]\nAdvancedAddBookmarkDialog=false\nContextMenuActions=true\n");
    QCOMPARE(preferences->advancedAddBookmarkDialog(), true);
    preferences->readSettings();
    QCOMPARE(preferences->advancedAddBookmarkDialog(), false);
    QCOMPARE(preferences->contextMenuActions(), true);

    QVERIFY(QFile::remove(m_rc));
    writeRc("[Bookmarks]\nContextMenuActions=false\n");
    preferences->readSettings();
    QCOMPARE(preferences->advancedAddBookmarkDialog(), false);
    QCOMPARE(preferences->contextMenuActions(), false);

    QVERIFY(QFile::remove(m_rc));
    preferences->readSettings();
    QCOMPARE(preferences->advancedAddBookmarkDialog(), false);
    QCOMPARE(preferences->contextMenuActions(), true);
}

QTEST_GUILESS_MAIN(TestVelBookmarkPreferences)

#include "tst_velbookmarkpreferences.moc"
