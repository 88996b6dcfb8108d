// The file and directory dialogs through which the Opera and Internet
// Explorer importers ask where the foreign bookmarks are. Each dialog is
// looked at and cancelled: what it returns for a chosen file is the dialog's
// business.

#include <VelIEBookmarkImporterImpl>
#include <VelOperaBookmarkImporterImpl>

#include "modaldialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QtTest>

namespace {

// The defaults are what a test sees when no QFileDialog came up. AcceptOpen is then no proof of a
// dialog, but AnyFile, the empty filter list and dirsOnly being false make the tests fail.
struct SeenDialog
{
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    bool dirsOnly = false;
    QStringList filters;
    QString directory;
    QStringList others;
};

// Calls findDefaultLocation in the second lambda while the first one handles the modal widget that
// the call brings up. The findings travel out through seen, the return value of the importer
// through result.
SeenDialog cancelDialog(const VelBookmarkImporterBase &importer, bool forSaving, QString *result)
{
    SeenDialog seen;
    *result = withModalDialog<QString>(
        [&](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog) {
                // A widget of another kind is noted by class name, so that a failing comparison
                // prints what appeared, and is closed so that the blocked call can return.
                seen.others << QString::fromLatin1(widget->metaObject()->className());
                widget->close();
                return;
            }
            seen.mode = dialog->acceptMode();
            seen.fileMode = dialog->fileMode();
            seen.dirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
            seen.filters = dialog->nameFilters();
            seen.directory = dialog->directory().absolutePath();
            // Rejecting comes last, after everything has been read from the dialog, and acts like
            // the user's Cancel.
            dialog->reject();
        },
        [&]() { return importer.findDefaultLocation(forSaving); });
    return seen;
}

} // namespace

class TestImporterDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void operaAsksForHotlist_data();
    void operaAsksForHotlist();
    void ieAsksForDirectory_data();
    void ieAsksForDirectory();
};

void TestImporterDialogs::operaAsksForHotlist_data()
{
    QTest::addColumn<bool>("forSaving");
    QTest::addColumn<QString>("filter");
    QTest::newRow("open") << false << QStringLiteral("*.adr|Opera Bookmark Files (*.adr)");
    QTest::newRow("save") << true << QStringLiteral("Opera Bookmark Files (*.adr)");
}

void TestImporterDialogs::operaAsksForHotlist()
{
    QFETCH(bool, forSaving);
    QFETCH(QString, filter);
    const QString operaDir = QDir::homePath() + QStringLiteral("/.opera");
    // mkpath also succeeds when the directory is already there.
    QVERIFY(QDir().mkpath(operaDir));

    VelOperaBookmarkImporterImpl importer;
    // A start value that is not empty shows that the empty string compared below really came from
    // the importer.
    QString result = QStringLiteral("unset");
    const SeenDialog seen = cancelDialog(importer, forSaving, &result);

    QCOMPARE(seen.others, QStringList());
    QCOMPARE(seen.mode, forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The list built from one string demands exactly one name filter.
    QCOMPARE(seen.filters, QStringList(filter));
    QCOMPARE(seen.directory, operaDir);
    QCOMPARE(result, QString());
}

void TestImporterDialogs::ieAsksForDirectory_data()
{
    QTest::addColumn<bool>("forSaving");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void TestImporterDialogs::ieAsksForDirectory()
{
    QFETCH(bool, forSaving);
    VelIEBookmarkImporterImpl importer;
    QString result = QStringLiteral("unset");
    const SeenDialog seen = cancelDialog(importer, forSaving, &result);

    QCOMPARE(seen.others, QStringList());
    // Open mode is expected for saving too, since both rows choose a directory.
    QCOMPARE(seen.mode, QFileDialog::AcceptOpen);
    // Qt 5 reports a directories-only dialog with a deprecated mode of its
    // own; what matters is that no file can be picked.
    QVERIFY(seen.fileMode != QFileDialog::AnyFile && seen.fileMode != QFileDialog::ExistingFile
            && seen.fileMode != QFileDialog::ExistingFiles);
    QVERIFY(seen.dirsOnly);
    QCOMPARE(result, QString());
}

// QTEST_MAIN is used here because file dialogs are widgets and need a QApplication.
QTEST_MAIN(TestImporterDialogs)
#include "tst_importerdialogs.moc"
