// The importers and the Netscape exporter in a program without a widget
// application: where they would show a dialog or a message box, they must
// neither crash nor block.

#include <VelIEBookmarkImporterImpl>
#include <VelMozillaBookmarkImporterImpl>
#include <VelNSBookmarkExporterImpl>
#include <VelOperaBookmarkImporterImpl>

#include "logrecorder.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

class TestNetscapeWithoutWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void missingExportTargetIsLogged();
    void dialogDefaultLocationIsEmpty_data();
    void dialogDefaultLocationIsEmpty();
};

void TestNetscapeWithoutWidgets::missingExportTargetIsLogged()
{
    // The target is a path inside a fresh directory and is not created, so the exporter meets a
    // missing file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("bookmarks.html"));
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><bookmark href=\"http://a.example/\"><title>A</title></bookmark>"
                       "</xbel>"));
    // Recording starts after the document has been built, so messages from the XML parsing stay
    // out of the comparison.
    LogRecorder log;
    VelNSBookmarkExporterImpl(target).write(VelBookmarkGroup(doc.documentElement()));
    QCOMPARE(log.lines(),
             QStringList(QStringLiteral(
                             "warning: Netscape bookmarks file not found, export aborted: \"%1\"")
                             .arg(target)));
    // Hidden files are listed too: the aborted export must leave neither the target nor a
    // temporary file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void TestNetscapeWithoutWidgets::dialogDefaultLocationIsEmpty_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("mozilla") << QStringLiteral("mozilla");
    QTest::newRow("regression: opera opened a file dialog without a widget application")
        << QStringLiteral("opera");
    QTest::newRow("regression: ie opened a directory dialog without a widget application")
        << QStringLiteral("ie");
}

void TestNetscapeWithoutWidgets::dialogDefaultLocationIsEmpty()
{
    QFETCH(QString, type);
    QScopedPointer<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    // An unknown type fails the row here instead of dereferencing a null pointer below.
    QVERIFY(importer);
    // Asked first for opening, then for saving. With no dialog possible, both give the same empty
    // string as a cancelled dialog.
    QCOMPARE(importer->findDefaultLocation(false), QString());
    QCOMPARE(importer->findDefaultLocation(true), QString());
}

// The guiless main creates a QCoreApplication and no QApplication, which is the condition under
// test. QTEST_MAIN would take it away.
QTEST_GUILESS_MAIN(TestNetscapeWithoutWidgets)
#include "tst_netscapewithoutwidgets.moc"
