/*
 * Checks which keys VelBookmarkImporterBase::factory turns into an importer, which class each
 * gives, and that other keys give null. The importers are taken into unique_ptr, as they come
 * without a parent. The last test goes beyond creation and lets two of them parse the same file,
 * with an EventRecorder on each to compare what they emit.
 */
#include <VelBookmarkImporterBase>

#include "eventrecorder.h"
#include "logrecorder.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

class TestVelBookmarkImporterFactory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void knownKeys_data();
    void knownKeys();
    void unknownKeysGiveNull_data();
    void unknownKeysGiveNull();
    void eachCallGivesANewImporter();
    void createdImporterReadsItsSource();
};

void TestVelBookmarkImporterFactory::knownKeys_data()
{
    QTest::addColumn<QString>("key");
    // The class is compared by its meta-object name, so the headers of the concrete importers are
    // not needed here.
    QTest::addColumn<QByteArray>("className");
    QTest::newRow("netscape") << QStringLiteral("netscape")
                              << QByteArray("VelNSBookmarkImporterImpl");
    QTest::newRow("mozilla") << QStringLiteral("mozilla")
                             << QByteArray("VelMozillaBookmarkImporterImpl");
    QTest::newRow("xbel") << QStringLiteral("xbel") << QByteArray("VelXBELBookmarkImporterImpl");
    QTest::newRow("ie") << QStringLiteral("ie") << QByteArray("VelIEBookmarkImporterImpl");
    QTest::newRow("opera") << QStringLiteral("opera") << QByteArray("VelOperaBookmarkImporterImpl");
}

void TestVelBookmarkImporterFactory::knownKeys()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, className);
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(key));
    QVERIFY(importer);
    QCOMPARE(QByteArray(importer->metaObject()->className()), className);
    QVERIFY(importer->inherits("VelBookmarkImporterBase"));
    // Without a parent no other QObject will delete the importer, so its lifetime is up to the
    // caller.
    QCOMPARE(importer->parent(), nullptr);
}

void TestVelBookmarkImporterFactory::unknownKeysGiveNull_data()
{
    QTest::addColumn<QString>("key");
    // The lookup is exact. Case matters, and neither a trailing space, as in "opera ", nor extra
    // letters, as in "netscapes", are forgiven.
    QTest::newRow("Mozilla") << QStringLiteral("Mozilla");
    QTest::newRow("Netscape") << QStringLiteral("Netscape");
    QTest::newRow("XBEL") << QStringLiteral("XBEL");
    QTest::newRow("html") << QStringLiteral("html");
    QTest::newRow("empty") << QString();
    QTest::newRow("trailing space") << QStringLiteral("opera ");
    QTest::newRow("prefix") << QStringLiteral("netscapes");
}

void TestVelBookmarkImporterFactory::unknownKeysGiveNull()
{
    QFETCH(QString, key);
    LogRecorder log;
    QCOMPARE(VelBookmarkImporterBase::factory(key), nullptr);
    // An unknown key is answered by the null pointer alone, with nothing in the log.
    QCOMPARE(log.lines(), QStringList());
}

void TestVelBookmarkImporterFactory::eachCallGivesANewImporter()
{
    std::unique_ptr<VelBookmarkImporterBase> first(
        VelBookmarkImporterBase::factory(QStringLiteral("mozilla")));
    std::unique_ptr<VelBookmarkImporterBase> second(
        VelBookmarkImporterBase::factory(QStringLiteral("mozilla")));
    QVERIFY(first && second);
    // Both importers are still alive here, so different addresses do mean two objects and not
    // memory used twice.
    QVERIFY(first.get() != second.get());
}

// The Netscape and Mozilla importers differ only in their codec; the one
// made for "mozilla" reads UTF-8 whatever the locale says.
void TestVelBookmarkImporterFactory::createdImporterReadsItsSource()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bookmarks.html"));
    QVERIFY(
        VelTest::writeFile(path, "<DL><p>\n<DT><A HREF=\"http://a.example/\">Caf\xc3\xa9</A>\n"));
    // The locale codec is global to the process, so the guard is created before it is changed
    // below.
    VelTest::LocaleCodecGuard guard;
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));

    std::unique_ptr<VelBookmarkImporterBase> mozilla(
        VelBookmarkImporterBase::factory(QStringLiteral("mozilla")));
    std::unique_ptr<VelBookmarkImporterBase> netscape(
        VelBookmarkImporterBase::factory(QStringLiteral("netscape")));
    // The recorders have to be attached before parse, which emits the events while it runs.
    EventRecorder mozillaEvents(mozilla.get());
    EventRecorder netscapeEvents(netscape.get());
    mozilla->setSourceFile(path);
    netscape->setSourceFile(path);
    mozilla->parse();
    netscape->parse();

    QCOMPARE(mozillaEvents.events,
             QStringList { QString::fromUtf8("bookmark|Café|http://a.example/|") });
    // The file holds é as the two bytes C3 A9. ISO-8859-1 maps every byte to one character, so the
    // Netscape importer, which follows the locale, yields the two characters Ã and ©.
    QCOMPARE(netscapeEvents.events,
             QStringList { QString::fromUtf8("bookmark|CafÃ©|http://a.example/|") });
}

QTEST_GUILESS_MAIN(TestVelBookmarkImporterFactory)
#include "tst_velbookmarkimporterfactory.moc"
