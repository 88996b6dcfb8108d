// The catalogues the build ships, as a German or French user meets them: a
// child application started in that locale, with the build's staged
// catalogues as its only XDG data folder, shows the library's texts
// translated without asking for it.

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Both tests are data-driven and judge a child process only by its standard output. texts() looks
// up one labelled line for each row in what the catalogue probe printed, while languageChange()
// starts the language probe in German, has it switch locale and compares the separator text before
// and after.
class TestShippedCatalogues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest pairs a slot with its table by name: the slot ending in _data runs first, and then the
    // test itself runs once per row.
    void texts_data();
    void texts();
    void languageChange_data();
    void languageChange();
};

void TestShippedCatalogues::texts_data()
{
    // The locale goes into the child's environment, "what" is the label of the probe's output
    // line, and "expected" is the full text after that label.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    // The "what" strings have to match the labels the probe prints, because texts() uses them as
    // lookup keys. A row that covers several texts joins them with " | ", so a missing, extra or
    // reordered entry fails the comparison as surely as a wrong translation. Titles such as "One"
    // and "Folder A" stay the same in all three languages.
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
        { "model headers", "Title | URL | Description", "Titel | Adresse | Beschreibung",
          "Titre | Adresse | Description" },
        { "menu",
          "Add Bookmark | Bookmark Tabs as Folder... | New Bookmark Folder... | Edit Bookmarks... "
          "| - | One | Folder A | - | Empty | Last",
          "Lesezeichen hinzufügen | Tabs als Lesezeichenordner speichern ... | Neuer "
          "Lesezeichenordner ... | Lesezeichen bearbeiten ... | - | One | Folder A | - | Empty | "
          "Last",
          "Ajouter un signet | Ajouter les onglets comme dossier de signets... | Nouveau dossier "
          "de signets... | Modifier les signets... | - | One | Folder A | - | Empty | Last" },
        { "menu tips",
          "Add a folder of bookmarks for all open tabs | Create a new bookmark folder in this menu "
          "| Edit your bookmark collection in a separate window",
          "Einen Lesezeichenordner mit allen geöffneten Tabs anlegen | Einen neuen "
          "Lesezeichenordner in diesem Menü anlegen | Die Lesezeichensammlung in einem eigenen "
          "Fenster bearbeiten",
          "Ajouter un dossier de signets pour tous les onglets ouverts | Créer un nouveau dossier "
          "de signets dans ce menu | Modifier votre collection de signets dans une fenêtre "
          "séparée" },
        { "submenu",
          "A1 | A2 | - | Open Folder in Tabs | Add Bookmark | Bookmark Tabs as Folder... | New "
          "Bookmark Folder...",
          "A1 | A2 | - | Ordner in Tabs öffnen | Lesezeichen hinzufügen | Tabs als "
          "Lesezeichenordner speichern ... | Neuer Lesezeichenordner ...",
          "A1 | A2 | - | Ouvrir le dossier dans des onglets | Ajouter un signet | Ajouter les "
          "onglets comme dossier de signets... | Nouveau dossier de signets..." },
        { "submenu tips",
          "Open all bookmarks in this folder as a new tab | Add a folder of bookmarks for all open "
          "tabs | Create a new bookmark folder in this menu",
          "Alle Lesezeichen dieses Ordners in neuen Tabs öffnen | Einen Lesezeichenordner mit "
          "allen geöffneten Tabs anlegen | Einen neuen Lesezeichenordner in diesem Menü anlegen",
          "Ouvrir tous les signets de ce dossier dans de nouveaux onglets | Ajouter un dossier de "
          "signets pour tous les onglets ouverts | Créer un nouveau dossier de signets dans ce "
          "menu" },
        { "bookmark context menu",
          "Add Bookmark Here | Copy Link Address | Properties | - | Delete Bookmark",
          "Lesezeichen hier hinzufügen | Link-Adresse kopieren | Eigenschaften | - | Lesezeichen "
          "löschen",
          "Ajouter un signet ici | Copier l'adresse du lien | Propriétés | - | Supprimer le "
          "signet" },
        { "delete bookmark box",
          "Bookmark Deletion | Are you sure you wish to remove the bookmark \"One\"?",
          "Lesezeichen löschen | Möchten Sie das Lesezeichen „One“ wirklich entfernen?",
          "Suppression du signet | Voulez-vous vraiment supprimer le signet « One » ?" },
        { "empty url box", "catalogueprobe | Cannot add bookmark with empty URL.",
          "catalogueprobe | Ein Lesezeichen ohne Adresse kann nicht hinzugefügt werden.",
          "catalogueprobe | Impossible d'ajouter un signet dont l'adresse est vide." },
        { "folder context menu",
          "Open Folder in Tabs | Add Bookmark Here | Open Folder in Bookmark Editor | Properties | "
          "- | Delete Folder",
          "Ordner in Tabs öffnen | Lesezeichen hier hinzufügen | Ordner im Lesezeichen-Editor "
          "öffnen | Eigenschaften | - | Ordner löschen",
          "Ouvrir le dossier dans des onglets | Ajouter un signet ici | Ouvrir le dossier dans "
          "l'éditeur de signets | Propriétés | - | Supprimer le dossier" },
        { "delete folder box",
          "Bookmark Folder Deletion | Are you sure you wish to remove the bookmark folder \"Folder "
          "A\"?",
          "Lesezeichenordner löschen | Möchten Sie den Lesezeichenordner „Folder A“ wirklich "
          "entfernen?",
          "Suppression du dossier de signets | Voulez-vous vraiment supprimer le dossier de "
          "signets « Folder A » ?" },
        { "browser bookmark context menu",
          "Open in New Window | Open in New Tab | Add Bookmark Here | Show in Toolbar | Copy Link "
          "Address | Properties | - | Delete Bookmark",
          "In neuem Fenster öffnen | In neuem Tab öffnen | Lesezeichen hier hinzufügen | In der "
          "Werkzeugleiste anzeigen | Link-Adresse kopieren | Eigenschaften | - | Lesezeichen "
          "löschen",
          "Ouvrir dans une nouvelle fenêtre | Ouvrir dans un nouvel onglet | Ajouter un signet ici "
          "| Afficher dans la barre d'outils | Copier l'adresse du lien | Propriétés | - | "
          "Supprimer le signet" },
        { "browser folder context menu",
          "Open Folder in Tabs | Add Bookmark Here | Show in Toolbar | Open Folder in Bookmark "
          "Editor | Properties | - | Delete Folder",
          "Ordner in Tabs öffnen | Lesezeichen hier hinzufügen | In der Werkzeugleiste anzeigen | "
          "Ordner im Lesezeichen-Editor öffnen | Eigenschaften | - | Ordner löschen",
          "Ouvrir le dossier dans des onglets | Ajouter un signet ici | Afficher dans la barre "
          "d'outils | Ouvrir le dossier dans l'éditeur de signets | Propriétés | - | Supprimer le "
          "dossier" },
    };
    // Each entry becomes six rows, so the 19 entries make 114. "separator", for instance, expects
    // "--- Trennlinie ---" under de_DE and de_AT, "--- séparateur ---" under fr_FR and fr_CA, and
    // the English text under en_US and it_IT. The literals hold characters outside ASCII, hence
    // fromUtf8().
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
        // Italian stands for a language that has no catalogue, where the user is expected to see
        // the English texts.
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
    // The cache is static, so it outlives the single row. It is filled only after every check on
    // the child has passed: a failing check leaves the function early, and the next row of that
    // locale starts a new child instead of reading half a result.
    if (!shown.contains(locale)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL outranks LANG and the single LC_ variables. LANGUAGE is a separate list of
        // preferred languages, and one inherited from the session running the test could override
        // the locale chosen here, so it is removed.
        env.insert(QStringLiteral("LANG"), locale);
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.remove(QStringLiteral("LANGUAGE"));
        // The value replaces the inherited one instead of extending it, so catalogues installed
        // system-wide are not found through this variable.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral(VEL_CATALOGUES));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(VEL_CATALOGUEPROBE), QStringList());
        // This also fails when the program could not be started at all. The limit of 60 seconds
        // keeps a hanging child from blocking the whole test run.
        QVERIFY(child.waitForFinished(60000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QHash<QString, QString> lines;
        // A line is cut at its first ": ", so "separator: --- Trennlinie ---" gives the key
        // "separator" and the rest as value, and a later ": " stays part of the value. Lines
        // without a label, such as the empty piece after the last newline, are passed over.
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const int colon = line.indexOf(": ");
            if (colon > 0)
                lines.insert(QString::fromUtf8(line.left(colon)),
                             QString::fromUtf8(line.mid(colon + 2)));
        }
        shown.insert(locale, lines);
    }
    // value() would return an empty string for an unknown label, so a line the probe did not print
    // is reported here under its own name instead of as a wrong translation.
    QVERIFY2(shown.value(locale).contains(what), qPrintable(what));
    const QString text = shown.value(locale).value(what);
    QCOMPARE(text, expected);

    // Within one menu no two entries share a mnemonic.
    if (what.contains(QLatin1String("menu")) && !what.endsWith(QLatin1String("tips"))) {
        QSet<QChar> mnemonics;
        for (const QString &entry : text.split(QLatin1String(" | "))) {
            const int marker = entry.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
            if (marker < 0)
                continue;
            const QChar key = entry.at(marker + 1).toLower();
            QVERIFY2(!mnemonics.contains(key), qPrintable(entry));
            mnemonics.insert(key);
        }
    }
}

void TestShippedCatalogues::languageChange_data()
{
    // Only the target locale varies, since languageChange() starts every child in German. The
    // second column is the separator text expected after the change.
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("separator");

    QTest::newRow("German to French") << "fr_FR.UTF-8" << QString::fromUtf8("--- séparateur ---");
    // No Italian catalogue: the English one, installed again on top, wins
    // over the German one.
    QTest::newRow("German to Italian") << "it_IT.UTF-8"
                                       << "--- separator ---";
}

// A system language changed while the application runs: the library's texts
// follow it.
void TestShippedCatalogues::languageChange()
{
    QFETCH(QString, to);
    QFETCH(QString, separator);

    // The child has to begin in German whatever the tester's own locale is, because the first
    // comparison below relies on it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral(VEL_CATALOGUES));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(VEL_LANGUAGEPROBE), { QStringLiteral("--change"), to });
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    // The probe prints a line beginning with "skip" when it cannot change the locale. It may be
    // the first line or a later one, hence the two conditions, and it has to be looked for before
    // the reports are compared.
    if (output.startsWith(QLatin1String("skip")) || output.contains(QLatin1String("\nskip")))
        QSKIP("the system locale cannot be changed at run time without Qt's private headers");
    // Picks the separator field out of the report line with the given label. Fields are divided by
    // spaces, so the text arrives with underscores: "separator=---_Trennlinie_---" is cut at the
    // next space and turned back into "--- Trennlinie ---". The space added to the label keeps it
    // from matching a longer word. If no line matches, the result is a null string, which equals
    // none of the expected texts.
    const auto separatorOf = [&output](const QString &label) {
        for (const QString &line : output.split(QLatin1Char('\n'))) {
            if (line.startsWith(label + QLatin1Char(' ')))
                return line.section(QLatin1String("separator="), 1)
                    .section(QLatin1Char(' '), 0, 0)
                    .replace(QLatin1Char('_'), QLatin1Char(' '));
        }
        return QString();
    };
    // Proves that the German catalogue was in force first. Without it, the Italian row, which
    // expects English afterwards, would also pass in a child that had never loaded German.
    QCOMPARE(separatorOf(QStringLiteral("start")), QStringLiteral("--- Trennlinie ---"));
    QCOMPARE(separatorOf(QStringLiteral("after")), separator);
}

// This process only starts children and compares strings, so a QCoreApplication is enough and it
// needs no display itself. The moc file is included below because the Q_OBJECT class is defined in
// this source file.
QTEST_GUILESS_MAIN(TestShippedCatalogues)
#include "tst_shippedcatalogues.moc"
