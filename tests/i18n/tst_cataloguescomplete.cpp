// Every text of the code has a finished German and French translation. The
// check runs lupdate over the sources into a copy of each catalogue, so a
// text added to the code without a translation fails here, as does an entry
// left unfinished or one whose text is gone from the code. Translations keep
// the source's placeholders, file patterns, mnemonic marker and ellipsis.
//
// To bring the catalogues up to date: scripts/update-translations.sh, then
// translate the entries marked unfinished.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One message of a catalogue. Context, source and comment together identify it: the same source
// text under another comment is a separate message.
struct Entry
{
    QString context;
    QString source;
    QString comment;
    QString translation;
    // The type attribute of the translation element. It is empty when the attribute is absent,
    // which is how a finished translation is written.
    QString type;
};

// Walks the XML once and returns the messages in file order. On failure it sets *error, otherwise
// it leaves *error alone, so the caller must pass in an empty string. After a parse error the
// messages completed before it are still returned.
QList<Entry> readCatalogue(const QString &path, QString *error)
{
    QList<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return entries;
    }
    QXmlStreamReader xml(&file);
    // Lives outside the message because a context names itself once, ahead of its messages.
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            // The readElementText() calls below stop at the end of their own element, so the end
            // of the message still arrives here, with its fields filled.
            if (xml.isEndElement() && xml.name() == QLatin1String("message"))
                entries << entry;
            continue;
        }
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Start blank, or a message without a comment would inherit the previous one's.
            entry = Entry();
            entry.context = context;
        } else if (name == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            entry.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // Read the attribute first: readElementText() moves the reader past the start element
            // that holds it.
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            // Plural translations hold their forms in child elements, which would be a read error
            // without this flag. The texts of the forms are run together.
            entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // atEnd() also turns true on an error, so the loop alone can't tell a broken file from a
    // complete one.
    if (xml.hasError())
        *error = xml.errorString();
    return entries;
}

QString describe(const Entry &entry)
{
    return entry.context + QLatin1String(" \"") + entry.source + QLatin1Char('"')
        + (entry.comment.isEmpty() ? QString()
                                   : QLatin1String(" (") + entry.comment + QLatin1Char(')'));
}

// Sorted, because a translation may reorder its arguments: "%1 of %2" and "%2: %1" both give %1,
// %2. Repeats are kept, so using an argument twice instead of once counts as a difference.
QStringList placeholders(const QString &text)
{
    // Matches %1 to %99 and %n, each with an optional L. The whole marker is compared, so %L1 and
    // %1 differ. The percent sign in "100%" does not match.
    static const QRegularExpression marker(QStringLiteral("%(L?)([1-9][0-9]?|n)"));
    QStringList found;
    auto it = marker.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(0);
    found.sort();
    return found;
}

// File-dialog filters work by their patterns: "*.html" must survive.
QStringList filePatterns(const QString &text)
{
    // Left unsorted, unlike the placeholders, so the patterns must also keep their order.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.[A-Za-z0-9]+"));
    QStringList found;
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(0);
    return found;
}

// Single "&" marks the mnemonic; "&&" is a literal ampersand.
int mnemonicMarkers(const QString &text)
{
    int markers = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        // Step over the second half of a pair: "A && B &C" counts one marker.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
            ++i;
        else
            ++markers;
    }
    return markers;
}

bool endsWithEllipsis(const QString &text)
{
    // Three dots and the single character U+2026 count alike, so source and translation may each
    // use either.
    return text.endsWith(QLatin1String("...")) || text.endsWith(QChar(0x2026));
}

} // namespace

class TestCataloguesComplete : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogue_data();
    void catalogue();
};

// Makes one row per catalogue, tagged with its file name, so that a failure shows which language
// it concerns.
void TestCataloguesComplete::catalogue_data()
{
    QTest::addColumn<QString>("path");
    const QStringList sources
        = QString::fromUtf8(VEL_TS_FILES).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // Without a catalogue there would be nothing to check, so an empty list is a failure.
    QVERIFY(!sources.isEmpty());
    for (const QString &path : sources)
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
}

void TestCataloguesComplete::catalogue()
{
    QFETCH(QString, path);

    // lupdate writes into a copy: the catalogue as it would be after an
    // update with the texts the code has now.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString updated = dir.filePath(QFileInfo(path).fileName());
    QVERIFY(QFile::copy(path, updated));
    // The copy takes over the permissions of the original, and lupdate could not write to it if
    // the sources are read-only.
    QFile::setPermissions(updated, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    // The "src" argument below is relative to this folder.
    lupdate.setWorkingDirectory(QStringLiteral(VEL_SOURCE_DIR));
    lupdate.start(QStringLiteral(VEL_LUPDATE),
                  { QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                    QStringLiteral("src"), QStringLiteral("-ts"), updated });
    // Also false when lupdate could not be started, not just after two minutes.
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

    QString error;
    const QList<Entry> committed = readCatalogue(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The error string can be used again because the check above has shown it is still empty.
    const QList<Entry> entries = readCatalogue(updated, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // An empty result would pass the loops below without a single check.
    QVERIFY(!entries.isEmpty());

    // Problems are collected, not failed one by one, so a single run lists what needs translating.
    QStringList problems;
    // Looks at the file as committed, where any type mark counts as a problem, before the updated
    // copy is judged.
    for (const Entry &entry : committed) {
        if (!entry.type.isEmpty())
            problems << QLatin1String("marked ") + entry.type + QLatin1String(" in the file: ")
                    + describe(entry);
    }
    for (const Entry &entry : entries) {
        if (entry.type == QLatin1String("unfinished")) {
            // A text that lupdate has just added has no counterpart in the committed file. Those
            // already marked unfinished there were reported by the loop above and are not listed
            // twice.
            const bool known
                = std::any_of(committed.cbegin(), committed.cend(), [&](const Entry &c) {
                      return c.context == entry.context && c.source == entry.source
                          && c.comment == entry.comment;
                  });
            if (!known)
                problems << QLatin1String("text of the code missing from the file: ")
                        + describe(entry);
            continue;
        }
        // lupdate keeps entries whose text is gone and marks them, so they show up here.
        if (entry.type == QLatin1String("vanished") || entry.type == QLatin1String("obsolete")) {
            problems << QLatin1String("text no longer in the code: ") + describe(entry);
            continue;
        }
        // Catches an entry that counts as finished but holds nothing or just white space.
        if (entry.translation.trimmed().isEmpty()) {
            problems << QLatin1String("empty translation: ") + describe(entry);
            continue;
        }
        if (placeholders(entry.translation) != placeholders(entry.source))
            problems << QLatin1String("placeholders differ: ") + describe(entry)
                    + QLatin1String(" -> ") + entry.translation;
        if (filePatterns(entry.translation) != filePatterns(entry.source))
            problems << QLatin1String("file patterns differ: ") + describe(entry)
                    + QLatin1String(" -> ") + entry.translation;
        // Compares the number of markers, not the letter, since a translation usually needs
        // another mnemonic.
        if (mnemonicMarkers(entry.translation) != mnemonicMarkers(entry.source))
            problems << QLatin1String("mnemonic marker differs: ") + describe(entry)
                    + QLatin1String(" -> ") + entry.translation;
        if (endsWithEllipsis(entry.source) != endsWithEllipsis(entry.translation))
            problems << QLatin1String("ellipsis differs: ") + describe(entry)
                    + QLatin1String(" -> ") + entry.translation;
    }
    if (!problems.isEmpty())
        QFAIL(qPrintable(QLatin1String("\n  ") + problems.join(QLatin1String("\n  "))
                         + QLatin1String("\nRun scripts/update-translations.sh and translate the "
                                         "entries it marks unfinished.")));
}

// The test needs no window system: it handles files and runs a process.
QTEST_GUILESS_MAIN(TestCataloguesComplete)
#include "tst_cataloguescomplete.moc"
