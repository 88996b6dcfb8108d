// The catalogues the build ships, as a German or French user meets them: a
// child application started in that locale, with the build's staged
// catalogues as its only XDG data folder, shows the library's texts
// translated without asking for it.

#include <QProcess>
#include <QTest>

class TestShippedCatalogues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts_data();
    void texts();
};

void TestShippedCatalogues::texts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    const struct
    {
        const char *what;
        const char *en;
        const char *de;
        const char *fr;
    } texts[] = {
        { "separator", "--- separator ---", "--- Trennlinie ---", "--- séparateur ---" },
        { "standard add bookmark", "Add Bookmark", "Lesezeichen hinzufügen", "Ajouter un signet" },
        { "standard edit bookmarks", "Edit Bookmarks...", "Lesezeichen bearbeiten ...",
          "Modifier les signets..." },
        { "dialog add bookmark", "Add Bookmark", "Lesezeichen hinzufügen", "Ajouter un signet" },
        { "mozilla open filter", "*.html|HTML Files (*.html)", "*.html|HTML-Dateien (*.html)",
          "*.html|Fichiers HTML (*.html)" },
        { "opera save filter", "Opera Bookmark Files (*.adr)", "Opera-Lesezeichendateien (*.adr)",
          "Fichiers de signets Opera (*.adr)" },
        { "dialog select folder", "Select Folder", "Ordner auswählen", "Sélectionner un dossier" },
    };
    for (const auto &text : texts) {
        // de_AT and fr_CA have no catalogue of their own: the language part's.
        QTest::addRow("de_DE %s", text.what)
            << "de_DE.UTF-8" << text.what << QString::fromUtf8(text.de);
        QTest::addRow("de_AT %s", text.what)
            << "de_AT.UTF-8" << text.what << QString::fromUtf8(text.de);
        QTest::addRow("fr_FR %s", text.what)
            << "fr_FR.UTF-8" << text.what << QString::fromUtf8(text.fr);
        QTest::addRow("fr_CA %s", text.what)
            << "fr_CA.UTF-8" << text.what << QString::fromUtf8(text.fr);
        QTest::addRow("en_US %s", text.what)
            << "en_US.UTF-8" << text.what << QString::fromUtf8(text.en);
        QTest::addRow("it_IT %s", text.what)
            << "it_IT.UTF-8" << text.what << QString::fromUtf8(text.en);
    }
}

void TestShippedCatalogues::texts()
{
    QFETCH(QString, locale);
    QFETCH(QString, what);
    QFETCH(QString, expected);

    // One child per locale serves all rows of that locale.
    static QHash<QString, QHash<QString, QString>> shown;
    if (!shown.contains(locale)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), locale);
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral(VEL_CATALOGUES));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(VEL_CATALOGUEPROBE), QStringList());
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QHash<QString, QString> lines;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const int colon = line.indexOf(": ");
            if (colon > 0)
                lines.insert(QString::fromUtf8(line.left(colon)),
                             QString::fromUtf8(line.mid(colon + 2)));
        }
        shown.insert(locale, lines);
    }
    QVERIFY2(shown.value(locale).contains(what), qPrintable(what));
    QCOMPARE(shown.value(locale).value(what), expected);
}

QTEST_GUILESS_MAIN(TestShippedCatalogues)
#include "tst_shippedcatalogues.moc"
