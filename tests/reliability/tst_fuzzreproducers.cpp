// The fuzzers' findings, kept: every file in testdata/fuzz/<reader>/ goes
// through the same check as its fuzz target (fuzz/), so a fault once found
// stays fixed. A reader's collection must save and read back as the tree
// it imported, characters that XML cannot carry reading back as U+FFFD.

#include "reliabilitytest.h"
#include "testsupport.h"

#include <VelIEBookmarkImporterImpl>
#include <VelMozillaBookmarkImporterImpl>
#include <VelNSBookmarkImporterImpl>
#include <VelOperaBookmarkImporterImpl>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Reliability;

namespace {

// As the fuzz targets compare: carriage returns in titles read back as
// spaces, characters XML cannot carry as U+FFFD.
QString comparable(QString line)
{
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    for (QChar &c : line) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF)
            c = QChar::ReplacementCharacter;
    }
    return line;
}

} // namespace

class TestFuzzReproducers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importedCollectionReadsBack_data();
    void importedCollectionReadsBack();
};

void TestFuzzReproducers::importedCollectionReadsBack_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("file");
    const QDir root(VelTest::testDataDir() + QStringLiteral("/fuzz"));
    const QStringList readers = { QStringLiteral("netscape"), QStringLiteral("mozilla"),
                                  QStringLiteral("opera"), QStringLiteral("ieshortcut") };
    int rows = 0;
    for (const QString &reader : readers) {
        // The HTML findings hold for both HTML readers.
        const QString folder
            = reader == QLatin1String("mozilla") ? QStringLiteral("netscape") : reader;
        for (const QString &name : QDir(root.filePath(folder)).entryList(QDir::Files)) {
            QTest::newRow(qPrintable(reader + QLatin1Char('/') + name))
                << reader << root.filePath(folder + QLatin1Char('/') + name);
            ++rows;
        }
    }
    QVERIFY(rows > 0);
}

void TestFuzzReproducers::importedCollectionReadsBack()
{
    QFETCH(QString, reader);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QString source = file;
    std::unique_ptr<VelBookmarkImporterBase> importer;
    if (reader == QLatin1String("netscape")) {
        importer.reset(new VelNSBookmarkImporterImpl);
    } else if (reader == QLatin1String("mozilla")) {
        importer.reset(new VelMozillaBookmarkImporterImpl);
    } else if (reader == QLatin1String("opera")) {
        importer.reset(new VelOperaBookmarkImporterImpl);
    } else {
        // As the fuzz target lays it out: one shortcut in one folder.
        source = dir.filePath(QStringLiteral("favourites"));
        QVERIFY(VelTest::writeFile(source + QStringLiteral("/Folder/Shortcut.url"),
                                   VelTest::readFile(file)));
        importer.reset(new VelIEBookmarkImporterImpl);
    }

    const RoundTrip trip = importSaveAndReload(importer.get(), source, dir);
    QVERIFY(!trip.imported.isEmpty());
    QVERIFY(trip.saved);
    QStringList expected;
    for (const QString &line : trip.imported)
        expected << comparable(line);
    QCOMPARE(trip.readBack, expected);
}

QTEST_GUILESS_MAIN(TestFuzzReproducers)

#include "tst_fuzzreproducers.moc"
