// The library installs its catalogues by itself when an application object
// is made. Each case runs a child application with its own locale and XDG
// data folders holding catalogues made here, so the start-up routine sees a
// fresh process every time.

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

// One catalogue to make: "de_DE" goes into a data folder of XDG_DATA_DIRS,
// "home:de_DE" into XDG_DATA_HOME, "broken:de_DE" is a file that is no
// catalogue, "fifo:de_DE" a named pipe and "dir:de_DE" a folder in its place.
// A good catalogue translates the probe text into its own description.
struct Catalogue
{
    enum Kind { Good, Broken, Fifo, Folder };
    // Name of the folder below the temporary directory, "dirs" or "home". environment() points the
    // XDG variables at the same two names, so they have to change together.
    QString where;
    QString language;
    // Stays Good when the description carries none of the kind prefixes.
    Kind kind = Good;
};

// Prefixes are taken off in a fixed order, first the kind and then "home:". "broken:home:de_DE"
// therefore gives a broken file for de_DE in the home folder, whereas "home:broken:de_DE" would
// give a good catalogue for a language called "broken:de_DE".
Catalogue parseCatalogue(const QString &description)
{
    Catalogue c;
    QString rest = description;
    const struct
    {
        const char *prefix;
        Catalogue::Kind kind;
    } kinds[] = { { "broken:", Catalogue::Broken },
                  { "fifo:", Catalogue::Fifo },
                  { "dir:", Catalogue::Folder } };
    for (const auto &kind : kinds) {
        if (rest.startsWith(QLatin1String(kind.prefix))) {
            c.kind = kind.kind;
            rest = rest.mid(int(qstrlen(kind.prefix)));
        }
    }
    c.where = QStringLiteral("dirs");
    if (rest.startsWith(QLatin1String("home:"))) {
        c.where = QStringLiteral("home");
        rest = rest.mid(5);
    }
    c.language = rest;
    return c;
}

// Parses "label key=value key=value" lines of the probes' output.
QHash<QString, QHash<QString, QString>> parseReport(const QByteArray &output)
{
    QHash<QString, QHash<QString, QString>> result;
    for (const QByteArray &line : output.split('\n')) {
        const QStringList words = QString::fromUtf8(line).split(QLatin1Char(' '));
        // Drops empty lines and lines made of a label alone. A label has to be followed by at
        // least one more word for contains() to find it in the report.
        if (words.size() < 2)
            continue;
        // Lines that repeat a label add to the same set of fields, and a field given twice keeps
        // its later value.
        QHash<QString, QString> &fields = result[words.first()];
        // Only the first "=" divides name and value, so "a=b=c" gives "b=c" for "a". A word
        // without "=" becomes a field with an empty value.
        for (int i = 1; i < words.size(); ++i)
            fields.insert(words.at(i).section(QLatin1Char('='), 0, 0),
                          words.at(i).section(QLatin1Char('='), 1));
    }
    return result;
}

} // namespace

// A test lays out catalogue files with makeCatalogues(), starts a probe through run() and compares
// the fields it reports. The files have to be in place before the child starts, since the start-up
// load is what is being tested. The temporary directory is the only state the methods share.
class TestTranslationLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before every test function and every data row, so no row sees the
    // catalogues of another.
    void init();
    void startUpLoad_data();
    void startUpLoad();
    void languageChange_data();
    void languageChange();
    void loadedOnWorkerThread();

private:
    void makeCatalogues(const QStringList &descriptions);
    QProcessEnvironment environment(const QString &locale) const;
    QHash<QString, QHash<QString, QString>> run(const QString &program, const QStringList &args,
                                                const QString &locale);

    // Replacing the object in init() deletes the previous QTemporaryDir, which removes its folder
    // with all the files in it.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestTranslationLoader::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // Both data folders are made even if a row puts nothing into them, so the XDG variables always
    // name existing folders.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("home")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("dirs")));
}

// Each good catalogue translates the one probe text into its own description, prefix included. The
// text the child shows therefore tells which file it came from, even when two files serve the same
// language.
void TestTranslationLoader::makeCatalogues(const QStringList &descriptions)
{
    for (const QString &description : descriptions) {
        const Catalogue c = parseCatalogue(description);
        // For "fr_CA" this comes to dirs/locale/fr_CA/LC_MESSAGES below the temporary directory,
        // and for "home:de_DE" to home/locale/de_DE/LC_MESSAGES.
        const QString folder = m_dir->filePath(c.where + QLatin1String("/locale/") + c.language
                                               + QLatin1String("/LC_MESSAGES"));
        QVERIFY(QDir().mkpath(folder));
        const QString qm = folder + QLatin1String("/velbookmarks5_qt.qm");
        if (c.kind == Catalogue::Broken) {
            QFile file(qm);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("this is not a message catalogue\n");
            continue;
        }
        if (c.kind == Catalogue::Fifo) {
            QCOMPARE(::mkfifo(QFile::encodeName(qm).constData(), 0600), 0);
            continue;
        }
        if (c.kind == Catalogue::Folder) {
            // Makes a folder that bears the catalogue's file name, so the path exists but cannot
            // be read as a file.
            QVERIFY(QDir().mkpath(qm));
            continue;
        }
        // One source file serves all good catalogues in turn and is truncated each time. It lies
        // beside "home" and "dirs", not inside them.
        const QString ts = m_dir->filePath(QStringLiteral("probe.ts"));
        QFile source(ts);
        QVERIFY(source.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Without a matching translation, a lookup gives back the source text, which is why
        // "which" is the winner reported when nothing was loaded. The description is written
        // without XML escaping, so it must not contain "<" or "&".
        source.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                     "<TS version=\"2.1\"><context><name>VelI18nProbe</name>\n"
                     "<message><source>which</source><translation>");
        source.write(description.toUtf8());
        source.write("</translation></message></context></TS>\n");
        // Closing flushes the buffered text to disk, where lrelease, a separate process, reads it.
        source.close();
        QProcess lrelease;
        lrelease.start(QStringLiteral(VEL_LRELEASE),
                       { QStringLiteral("-silent"), ts, QStringLiteral("-qm"), qm });
        QVERIFY(lrelease.waitForFinished());
        QCOMPARE(lrelease.exitCode(), 0);
        QVERIFY(QFile::exists(qm));
    }
}

// Starts from the system environment so the child still finds its libraries, and then overrides
// everything that selects a language or a data folder. Both XDG variables are replaced, so
// catalogues in the tester's home or the system folders play no part.
QProcessEnvironment TestTranslationLoader::environment(const QString &locale) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), m_dir->filePath(QStringLiteral("dirs")));
    return env;
}

QHash<QString, QHash<QString, QString>>
TestTranslationLoader::run(const QString &program, const QStringList &args, const QString &locale)
{
    // Any failure is logged and gives an empty report. Callers therefore check that the label they
    // need is there before they compare its fields.
    QProcess child;
    child.setProcessEnvironment(environment(locale));
    child.start(program, args);
    // The order matters: exit status and exit code mean something only once the child has
    // finished.
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        qWarning() << "child failed:" << child.readAllStandardOutput()
                   << child.readAllStandardError();
        return {};
    }
    // A missing or broken catalogue is skipped without a word.
    const QByteArray errors = child.readAllStandardError();
    // Any output on stderr fails the run, Qt's own warnings included, so a probe must write its
    // report to standard output only.
    if (!errors.isEmpty()) {
        qWarning() << "child wrote to stderr:" << errors;
        return {};
    }
    return parseReport(child.readAllStandardOutput());
}

void TestTranslationLoader::startUpLoad_data()
{
    // "translators" lists the installed translators in order of installation and "winner" is the
    // translation the probe text ends up with. Qt asks the translator installed last first, so the
    // winner belongs to the last name in the list.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("catalogues");
    QTest::addColumn<QString>("translators");
    QTest::addColumn<QString>("winner");

    // Splits at spaces, so a description cannot contain one.
    const auto list = [](const char *descriptions) {
        return QString::fromLatin1(descriptions).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    // An English locale comes down to "en", which is installed once.
    QTest::newRow("english locale loads en alone") << "en_US.UTF-8" << list("en de") << "en"
                                                   << "en";
    QTest::newRow("english territory catalogue")
        << "en_GB.UTF-8" << list("en en_GB de") << "en,en_GB"
        << "en_GB";
    QTest::newRow("C locale loads en alone") << "C.UTF-8" << list("en de") << "en"
                                             << "en";
    // All three French candidates exist here, and only the first is loaded. The next two rows take
    // away the leading candidate each time and so show the order: fr_CA, then fr-CA, then fr.
    QTest::newRow("full name first") << "fr_CA.UTF-8" << list("en fr_CA fr-CA fr") << "en,fr_CA"
                                     << "fr_CA";
    QTest::newRow("then the BCP 47 name") << "fr_CA.UTF-8" << list("en fr-CA fr") << "en,fr-CA"
                                          << "fr-CA";
    QTest::newRow("then the language part") << "fr_CA.UTF-8" << list("en fr") << "en,fr"
                                            << "fr";
    // A missing English catalogue does not keep the one for the locale from loading.
    QTest::newRow("language part without en") << "de_AT.UTF-8" << list("de") << "de"
                                              << "de";
    QTest::newRow("broken catalogue skipped")
        << "fr_CA.UTF-8" << list("en broken:fr_CA broken:fr-CA fr") << "en,fr"
        << "fr";
    // Opening a pipe would block the application's start for good.
    QTest::newRow("pipe and folder skipped")
        << "fr_CA.UTF-8" << list("en fifo:fr_CA dir:fr-CA fr") << "en,fr"
        << "fr";
    // The translators are named by language alone, so both files would appear as "de_DE". Only the
    // winner, "home:de_DE", shows which of the two was read.
    QTest::newRow("data home before data dirs")
        << "de_DE.UTF-8" << list("en de_DE home:de_DE") << "en,de_DE"
        << "home:de_DE";
    QTest::newRow("other languages only") << "it_IT.UTF-8" << list("en de fr") << "en"
                                          << "en";
    // With nothing to install the list is empty and the probe text stays untranslated.
    QTest::newRow("no catalogue at all") << "de_DE.UTF-8" << QStringList() << ""
                                         << "which";
}

void TestTranslationLoader::startUpLoad()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, catalogues);
    QFETCH(QString, translators);
    QFETCH(QString, winner);

    makeCatalogues(catalogues);
    const auto report = run(QStringLiteral(VEL_LANGUAGEPROBE), {}, locale);
    // Fields of an absent label read as empty strings, which the row without catalogues would take
    // for the expected translators.
    QVERIFY(report.contains(QStringLiteral("start")));
    const auto start = report.value(QStringLiteral("start"));
    QCOMPARE(start.value(QStringLiteral("translators")), translators);
    QCOMPARE(start.value(QStringLiteral("winner")), winner);
    // One watcher has to exist even where no catalogue was found. languageChange() checks that
    // there is still only one after a change.
    QCOMPARE(start.value(QStringLiteral("watchers")), QStringLiteral("1"));
}

void TestTranslationLoader::languageChange_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("translators");
    QTest::addColumn<QString>("winner");

    // Translators from the start stay installed and new ones go on top. From "en,de", a change to
    // French gives "en,de,en,fr", where fr is last and wins.
    QTest::newRow("new locale installs translators that win")
        << QStringList { QStringLiteral("--change"), QStringLiteral("fr_FR.UTF-8") }
        << "en,de,en,fr"
        << "fr";
    // There is no Portuguese catalogue, so only "en" is added. It has to be installed a second
    // time to come out above "de".
    QTest::newRow("new locale with only en")
        << QStringList { QStringLiteral("--change"), QStringLiteral("pt_BR.UTF-8") } << "en,de,en"
        << "en";
    QTest::newRow("unchanged name loads nothing")
        << QStringList { QStringLiteral("--resend") } << "en,de"
        << "de";
}

void TestTranslationLoader::languageChange()
{
    QFETCH(QStringList, args);
    QFETCH(QString, translators);
    QFETCH(QString, winner);

    // All cases start in German with the same three catalogues, so the first two translators are
    // "en,de" in every row.
    makeCatalogues({ QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr") });
    const auto report = run(QStringLiteral(VEL_LANGUAGEPROBE), args, QStringLiteral("de_DE.UTF-8"));
    // Comes before the check for "after", as a probe that could not change the locale need not
    // report that line.
    if (report.contains(QStringLiteral("skip")))
        QSKIP("the system locale cannot be changed at run time without Qt's private headers");
    QVERIFY(report.contains(QStringLiteral("after")));
    const auto start = report.value(QStringLiteral("start"));
    const auto after = report.value(QStringLiteral("after"));
    QCOMPARE(start.value(QStringLiteral("translators")), QStringLiteral("en,de"));
    QCOMPARE(after.value(QStringLiteral("translators")), translators);
    QCOMPARE(after.value(QStringLiteral("winner")), winner);
    QCOMPARE(after.value(QStringLiteral("watchers")), QStringLiteral("1"));
    // The change event itself and one per installed translator reach the
    // application: the watcher never swallows one.
    const int installed = translators.split(QLatin1Char(',')).size() - 2;
    // The two translators from the start are subtracted: "en,de,en,fr" has four names, so two are
    // new and the count must rise by three. For "en,de,en" it rises by two, and for the resent
    // event, which installs nothing, by one.
    QCOMPARE(after.value(QStringLiteral("languageChanges")).toInt(),
             start.value(QStringLiteral("languageChanges")).toInt() + 1 + installed);
}

// The probe gets the library's path as an argument and loads it on a worker thread. It reports
// twice: "loaded" describes the state before the posted event is delivered and "delivered" the
// state after it.
void TestTranslationLoader::loadedOnWorkerThread()
{
    makeCatalogues({ QStringLiteral("en"), QStringLiteral("de") });
    const auto report = run(QStringLiteral(VEL_THREADPROBE), { QStringLiteral(VEL_LIBRARY) },
                            QStringLiteral("de_DE.UTF-8"));
    QVERIFY(report.contains(QStringLiteral("loaded")));
    QVERIFY(report.contains(QStringLiteral("delivered")));
    const auto loaded = report.value(QStringLiteral("loaded"));
    const auto delivered = report.value(QStringLiteral("delivered"));

    // Nothing is installed on the worker thread...
    QCOMPARE(loaded.value(QStringLiteral("translators")), QString());
    QCOMPARE(loaded.value(QStringLiteral("winner")), QStringLiteral("which"));
    // ...but once the application thread has delivered the posted event.
    QCOMPARE(delivered.value(QStringLiteral("translators")), QStringLiteral("en,de"));
    QCOMPARE(delivered.value(QStringLiteral("winner")), QStringLiteral("de"));
    QCOMPARE(delivered.value(QStringLiteral("madeOffThread")), QStringLiteral("0"));
    // A "note" line means the probe could not count the objects, so the two comparisons below
    // would have nothing to go by. The checks above have already run by then.
    if (report.contains(QStringLiteral("note")))
        QSKIP("without Qt's private headers the loader's deletion is not tracked");
    // The one object the load made on the worker, the loader, is gone.
    QCOMPARE(loaded.value(QStringLiteral("loadObjectsAlive")), QStringLiteral("1"));
    // The count of 1 before delivery is what gives this 0 its meaning: the loader was seen alive
    // and then deleted, not just missed by the counting.
    QCOMPARE(delivered.value(QStringLiteral("loadObjectsAlive")), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestTranslationLoader)
#include "tst_translationloader.moc"
