#include "testsupport.h"

#include <VelConfig>
#include <VelConfigGroup>
#include <VelSharedConfig>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

// Within one process QSettings hands back the values it has cached, typed as
// they were written; only a fresh process reads the written text. So round
// trips are read back by this program run as a child with --read-entry.
static QJsonValue entryAsJson(const VelConfigGroup &group, const QString &key, const QString &type)
{
    if (type == QLatin1String("bool"))
        return group.readEntry(key, false);
    if (type == QLatin1String("list"))
        return QJsonArray::fromStringList(group.readEntry(key, QStringList()));
    if (type == QLatin1String("path"))
        return group.readPathEntry(key, QString());
    return group.readEntry(key, QString());
}

static int readEntryChild(const QStringList &args)
{
    // file group key type
    VelConfig config(args.at(0), VelConfig::SimpleConfig);
    const QJsonArray result { entryAsJson(config.group(args.at(1)), args.at(2), args.at(3)) };
    std::fputs(QJsonDocument(result).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}

static QJsonValue readInFreshProcess(const QString &file, const QString &group, const QString &key,
                                     const QString &type)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--read-entry"), file, group, key, type });
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        return QJsonValue(QJsonValue::Undefined);
    return QJsonDocument::fromJson(child.readAllStandardOutput()).array().at(0);
}

class TestVelConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void handWrittenFile_data();
    void handWrittenFile();
    void readingLeavesFileAlone();
    void defaultsWhenAbsent();
    void groupsAndKeys();
    void pathEntries_data();
    void pathEntries();
    void relativeNameInConfigLocation();
    void systemFilesGiveDefaults();
    void sharedConfigIsOneObject();
    void groupOutlivesConfig();
    void failedWriteReported_data();
    void failedWriteReported();

private:
    QTemporaryDir m_dir;
    int m_fileCount = 0;
    QString freshFile() { return m_dir.filePath(QStringLiteral("rc%1").arg(++m_fileCount)); }
};

void TestVelConfig::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // CTest pins the XDG folders; a run by hand must not reach the real ones.
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_dir.filePath(QStringLiteral("system"))));
}

void TestVelConfig::roundTrip_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("true") << "bool" << QVariant(true);
    QTest::newRow("false") << "bool" << QVariant(false);
    QTest::newRow("string") << "string" << QVariant(QStringLiteral("Bookmarks"));
    QTest::newRow("string with commas") << "string" << QVariant(QStringLiteral("a, b,c"));
    QTest::newRow("string with outer spaces") << "string" << QVariant(QStringLiteral("  x  "));
    QTest::newRow("string with quotes and backslash")
        << "string" << QVariant(QStringLiteral("say \"hi\" \\ there; # not a comment"));
    QTest::newRow("string with line break") << "string" << QVariant(QStringLiteral("one\ntwo"));
    QTest::newRow("non-ASCII string") << "string" << QVariant(QStringLiteral("Grüße, 書签"));
    QTest::newRow("empty string") << "string" << QVariant(QString());
    QTest::newRow("list") << "list"
                          << QVariant(
                                 QStringList { QStringLiteral("opera"), QStringLiteral("ns") });
    QTest::newRow("list items with commas")
        << "list"
        << QVariant(
               QStringList { QStringLiteral("a,b"), QStringLiteral("c, d"), QStringLiteral("e") });
    QTest::newRow("one-item list") << "list" << QVariant(QStringList { QStringLiteral("only") });
    QTest::newRow("empty list") << "list" << QVariant(QStringList());
    QTest::newRow("path with spaces and comma")
        << "path" << QVariant(QStringLiteral("/home/u/My files, old/bookmarks.html"));
}

void TestVelConfig::roundTrip()
{
    QFETCH(QString, type);
    QFETCH(QVariant, value);
    const QString file = freshFile();
    const QString key = QStringLiteral("Key");
    {
        VelConfig config(file, VelConfig::SimpleConfig);
        VelConfigGroup group = config.group(QStringLiteral("Bookmarks"));
        if (type == QLatin1String("bool"))
            group.writeEntry(key, value.toBool());
        else if (type == QLatin1String("list"))
            group.writeEntry(key, value.toStringList());
        else if (type == QLatin1String("path"))
            group.writePathEntry(key, value.toString());
        else
            group.writeEntry(key, value.toString());
        QVERIFY(config.sync());
    }
    QVERIFY(VelTest::readFile(file).startsWith("[Bookmarks]\n"));

    const QJsonValue expected = type == QLatin1String("list")
        ? QJsonValue(QJsonArray::fromStringList(value.toStringList()))
        : QJsonValue::fromVariant(value);
    QCOMPARE(readInFreshProcess(file, QStringLiteral("Bookmarks"), key, type), expected);
}

void TestVelConfig::handWrittenFile_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("true") << "Advanced"
                          << "bool" << QVariant(true);
    QTest::newRow("false") << "Context"
                           << "bool" << QVariant(false);
    QTest::newRow("upper case TRUE") << "Upper"
                                     << "bool" << QVariant(true);
    QTest::newRow("1 as bool") << "One"
                               << "bool" << QVariant(true);
    QTest::newRow("unreadable bool gives the default") << "Garbage"
                                                       << "bool" << QVariant(true);
    QTest::newRow("unreadable bool as variant is invalid") << "Garbage"
                                                           << "variant-bool" << QVariant();
    QTest::newRow("true as variant") << "Advanced"
                                     << "variant-bool" << QVariant(true);
    QTest::newRow("UTF-8 text") << "Name"
                                << "string" << QVariant(QStringLiteral("Grüße"));
    QTest::newRow("quoted text with comma") << "Quoted"
                                            << "string" << QVariant(QStringLiteral("x, y"));
    QTest::newRow("unquoted text with comma")
        << "Unquoted"
        << "string" << QVariant(QStringLiteral("Hello, world"));
    QTest::newRow("list") << "Menus"
                          << "list"
                          << QVariant(QStringList { QStringLiteral("opera"), QStringLiteral("ns"),
                                                    QStringLiteral("a,b") });
    QTest::newRow("one item list") << "Single"
                                   << "list" << QVariant(QStringList { QStringLiteral("opera") });
    QTest::newRow("empty value as list") << "Empty"
                                         << "list" << QVariant(QStringList());
    QTest::newRow("@Invalid() as list") << "Invalid"
                                        << "list" << QVariant(QStringList());
    QTest::newRow("empty value as text") << "Empty"
                                         << "string" << QVariant(QString());
    QTest::newRow("key of another group") << "Show"
                                          << "string" << QVariant(QStringLiteral("default"));
}

static const char handWritten[] = "; written by hand\n"
                                  "[Bookmarks]\n"
                                  "Advanced=true\n"
                                  "Context = false\n"
                                  "Upper=TRUE\n"
                                  "One=1\n"
                                  "Garbage=maybe\n"
                                  "Name=Gr\xc3\xbc\xc3\x9f"
                                  "e\n"
                                  "Quoted=\"x, y\"\n"
                                  "Unquoted=Hello, world\n"
                                  "Menus=opera, ns, \"a,b\"\n"
                                  "Single=opera\n"
                                  "Empty=\n"
                                  "Invalid=@Invalid()\n"
                                  "\n"
                                  "[DynamicMenu-opera]\n"
                                  "Show=true\n";

void TestVelConfig::handWrittenFile()
{
    QFETCH(QString, key);
    QFETCH(QString, type);
    QFETCH(QVariant, expected);
    const QString file = freshFile();
    QVERIFY(VelTest::writeFile(file, QByteArray(handWritten)));

    VelConfig config(file);
    const VelConfigGroup group(&config, QStringLiteral("Bookmarks"));
    if (type == QLatin1String("bool")) {
        QCOMPARE(group.readEntry(key, true), expected.toBool());
    } else if (type == QLatin1String("variant-bool")) {
        const QVariant value = group.readEntry(key, QVariant(true));
        QCOMPARE(value.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(value, expected);
        // What the library's preferences make of it.
        QCOMPARE(value.toBool(), expected.toBool());
    } else if (type == QLatin1String("list")) {
        QCOMPARE(group.readEntry(key, QStringList { QStringLiteral("default") }),
                 expected.toStringList());
    } else {
        QCOMPARE(group.readEntry(key, QStringLiteral("default")), expected.toString());
    }
}

void TestVelConfig::readingLeavesFileAlone()
{
    const QString file = freshFile();
    QVERIFY(VelTest::writeFile(file, QByteArray(handWritten)));
    {
        VelConfig config(file);
        VelConfigGroup group = config.group(QStringLiteral("Bookmarks"));
        QVERIFY(group.readEntry(QStringLiteral("Advanced"), false));
        QCOMPARE(
            config.groupList(),
            (QStringList { QStringLiteral("Bookmarks"), QStringLiteral("DynamicMenu-opera") }));
        QVERIFY(config.sync());
    }
    // Comments and layout of the user's file survive a reader.
    QCOMPARE(VelTest::readFile(file), QByteArray(handWritten));
}

void TestVelConfig::defaultsWhenAbsent()
{
    const QString file = freshFile();
    {
        VelConfig config(file);
        QVERIFY(!config.hasGroup(QStringLiteral("Bookmarks")));
        QVERIFY(config.groupList().isEmpty());
        const VelConfigGroup group = config.group(QStringLiteral("Bookmarks"));
        QVERIFY(group.isValid());
        QVERIFY(!group.exists());
        QVERIFY(!group.hasKey(QStringLiteral("Key")));
        QCOMPARE(group.readEntry(QStringLiteral("Key"), true), true);
        QCOMPARE(group.readEntry(QStringLiteral("Key"), false), false);
        QCOMPARE(group.readEntry(QStringLiteral("Key"), QVariant(true)), QVariant(true));
        QCOMPARE(group.readEntry(QStringLiteral("Key"), "fallback"), QStringLiteral("fallback"));
        QCOMPARE(group.readEntry(QStringLiteral("Key"), QStringList { QStringLiteral("x") }),
                 QStringList { QStringLiteral("x") });
        QCOMPARE(group.readPathEntry(QStringLiteral("Key"), QStringLiteral("~/x")),
                 QStringLiteral("~/x"));
        QVERIFY(config.sync());
    }
    // Reading creates nothing.
    QVERIFY(!QFileInfo::exists(file));

    const VelConfigGroup null;
    QVERIFY(!null.isValid());
    QCOMPARE(null.readEntry(QStringLiteral("Key"), true), true);
}

void TestVelConfig::groupsAndKeys()
{
    const QString file = freshFile();
    {
        VelConfig config(file);
        VelConfigGroup bookmarks = config.group(QStringLiteral("Bookmarks"));
        bookmarks.writeEntry(QStringLiteral("DynamicMenus"),
                             QStringList { QStringLiteral("opera") });
        bookmarks.writeEntry(QStringLiteral("FilteredToolbar"), true);
        VelConfigGroup menu(&config, QStringLiteral("DynamicMenu-opera"));
        menu.writeEntry(QStringLiteral("Show"), true);
        menu.writeEntry(QStringLiteral("Name"), "Opera");
        menu.writeEntry(QStringLiteral("Type"), QStringLiteral("opera"));

        QVERIFY(config.hasGroup(QStringLiteral("Bookmarks")));
        QVERIFY(config.hasGroup(QStringLiteral("DynamicMenu-opera")));
        QVERIFY(!config.hasGroup(QStringLiteral("DynamicMenu-ns")));
        QVERIFY(menu.exists());
        QVERIFY(bookmarks.hasKey(QStringLiteral("FilteredToolbar")));
        QVERIFY(!bookmarks.hasKey(QStringLiteral("Show")));
        QCOMPARE(menu.keyList().size(), 3);

        bookmarks.deleteEntry(QStringLiteral("FilteredToolbar"));
        QVERIFY(!bookmarks.hasKey(QStringLiteral("FilteredToolbar")));
        menu.writeEntry(QStringLiteral("Show"), false);
        QCOMPARE(menu.readEntry(QStringLiteral("Show"), true), false);
        QVERIFY(menu.sync());
    }
    {
        VelConfig config(file);
        QCOMPARE(
            config.groupList(),
            (QStringList { QStringLiteral("Bookmarks"), QStringLiteral("DynamicMenu-opera") }));
        QCOMPARE(config.group(QStringLiteral("DynamicMenu-opera"))
                     .readEntry(QStringLiteral("Name"), QString()),
                 QStringLiteral("Opera"));
        config.deleteGroup(QStringLiteral("DynamicMenu-opera"));
        QVERIFY(!config.hasGroup(QStringLiteral("DynamicMenu-opera")));
        QVERIFY(config.sync());
    }
    const QByteArray text = VelTest::readFile(file);
    QVERIFY(!text.contains("DynamicMenu-opera"));
    QVERIFY(!text.contains("FilteredToolbar"));
    QVERIFY(text.contains("[Bookmarks]\nDynamicMenus=opera\n"));
}

void TestVelConfig::pathEntries_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("expected");

    const QString home = QDir::homePath();
    QTest::newRow("absolute") << QByteArray("/srv/bookmarks.html")
                              << QStringLiteral("/srv/bookmarks.html");
    QTest::newRow("tilde") << QByteArray("~/.opera/opera6.adr")
                           << home + QStringLiteral("/.opera/opera6.adr");
    QTest::newRow("tilde alone") << QByteArray("~") << home;
    QTest::newRow("$HOME") << QByteArray("$HOME/bm.html") << home + QStringLiteral("/bm.html");
    QTest::newRow("other user's tilde stays")
        << QByteArray("~bob/bm.html") << QStringLiteral("~bob/bm.html");
    QTest::newRow("$HOME not at the start stays")
        << QByteArray("/x/$HOME/bm.html") << QStringLiteral("/x/$HOME/bm.html");
    QTest::newRow("other variables stay")
        << QByteArray("$HOMEDIR/bm.html") << QStringLiteral("$HOMEDIR/bm.html");
    QTest::newRow("no shell expansion") << QByteArray("\"$(touch pwned)/`id`/bm.html\"")
                                        << QStringLiteral("$(touch pwned)/`id`/bm.html");
}

void TestVelConfig::pathEntries()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, expected);
    const QString file = freshFile();
    QVERIFY(VelTest::writeFile(file, "[DynamicMenu-x]\nLocation=" + stored + '\n'));

    VelConfig config(file);
    const VelConfigGroup group = config.group(QStringLiteral("DynamicMenu-x"));
    QCOMPARE(group.readPathEntry(QStringLiteral("Location"), QString()), expected);
    QCOMPARE(group.readPathEntry(QStringLiteral("Missing"), QStringLiteral("/default")),
             QStringLiteral("/default"));
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("pwned"))));
}

void TestVelConfig::relativeNameInConfigLocation()
{
    const QString expected
        = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                          + QStringLiteral("/tst_velconfigrc"));
    QFile::remove(expected);
    {
        VelConfig config(QStringLiteral("tst_velconfigrc"), VelConfig::NoGlobals,
                         QStandardPaths::GenericConfigLocation);
        QCOMPARE(config.filePath(), expected);
        config.group(QStringLiteral("Bookmarks"))
            .writeEntry(QStringLiteral("ContextMenuActions"), false);
    }
    // Written at the latest when the last object on the file goes away.
    QCOMPARE(VelTest::readFile(expected), QByteArray("[Bookmarks]\nContextMenuActions=false\n"));
    QVERIFY(expected.startsWith(QDir::cleanPath(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")))
                                + QLatin1Char('/')));
}

void TestVelConfig::systemFilesGiveDefaults()
{
    const QString name = QStringLiteral("cascaderc");
    const QString system = m_dir.filePath(QStringLiteral("system/") + name);
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1Char('/') + name;
    QVERIFY(VelTest::writeFile(system,
                               "[Bookmarks]\nContextMenuActions=false\nName=system\n"
                               "[Site]\nKey=value\n"));
    QVERIFY(VelTest::writeFile(user, "[Bookmarks]\nName=user\n"));

    {
        VelConfig config(name, VelConfig::NoGlobals);
        VelConfigGroup group = config.group(QStringLiteral("Bookmarks"));
        QCOMPARE(group.readEntry(QStringLiteral("ContextMenuActions"), true), false);
        QCOMPARE(group.readEntry(QStringLiteral("Name"), QString()), QStringLiteral("user"));
        QVERIFY(config.hasGroup(QStringLiteral("Site")));
        QCOMPARE(config.groupList(),
                 (QStringList { QStringLiteral("Bookmarks"), QStringLiteral("Site") }));

        // The user's own value wins over the system default, and only the
        // user's file is written.
        group.writeEntry(QStringLiteral("ContextMenuActions"), true);
        QCOMPARE(group.readEntry(QStringLiteral("ContextMenuActions"), false), true);
        QVERIFY(config.sync());
    }
    {
        VelConfig simple(name, VelConfig::SimpleConfig);
        QVERIFY(!simple.hasGroup(QStringLiteral("Site")));
        QCOMPARE(
            simple.group(QStringLiteral("Bookmarks")).readEntry(QStringLiteral("Name"), QString()),
            QStringLiteral("user"));
    }
    QCOMPARE(VelTest::readFile(system),
             QByteArray("[Bookmarks]\nContextMenuActions=false\nName=system\n[Site]\nKey=value\n"));
    QVERIFY(VelTest::readFile(user).contains("ContextMenuActions=true"));
}

void TestVelConfig::sharedConfigIsOneObject()
{
    const QString name = QStringLiteral("sharedrc");
    VelSharedConfig::Ptr first = VelSharedConfig::openConfig(name, VelConfig::NoGlobals,
                                                             QStandardPaths::GenericConfigLocation);
    VelSharedConfig::Ptr second = VelSharedConfig::openConfig(
        name, VelConfig::NoGlobals, QStandardPaths::GenericConfigLocation);
    QVERIFY(first);
    QCOMPARE(first.get(), second.get());
    VelSharedConfig::Ptr other = VelSharedConfig::openConfig(QStringLiteral("otherrc"));
    QVERIFY(other.get() != first.get());

    VelConfigGroup(first, QStringLiteral("Bookmarks"))
        .writeEntry(QStringLiteral("DynamicMenus"), QStringList { QStringLiteral("a") });
    // A private object on the same file sees the change before any sync.
    VelConfig privateConfig(name);
    QCOMPARE(privateConfig.group(QStringLiteral("Bookmarks"))
                 .readEntry(QStringLiteral("DynamicMenus"), QStringList()),
             QStringList { QStringLiteral("a") });
    QVERIFY(second->sync());
    QVERIFY(VelTest::readFile(first->filePath()).contains("DynamicMenus=a"));

    // Once released, a later open starts afresh and still sees the file.
    first.reset();
    second.reset();
    VelSharedConfig::Ptr again = VelSharedConfig::openConfig(name);
    QCOMPARE(VelConfigGroup(again, QStringLiteral("Bookmarks"))
                 .readEntry(QStringLiteral("DynamicMenus"), QStringList()),
             QStringList { QStringLiteral("a") });
}

void TestVelConfig::groupOutlivesConfig()
{
    const QString file = freshFile();
    VelConfigGroup group;
    {
        VelConfig config(file);
        group = config.group(QStringLiteral("Bookmarks"));
    }
    group.writeEntry(QStringLiteral("Key"), QStringLiteral("value"));
    QVERIFY(group.sync());
    QCOMPARE(VelTest::readFile(file), QByteArray("[Bookmarks]\nKey=value\n"));
}

void TestVelConfig::failedWriteReported_data()
{
    QTest::addColumn<QString>("relative");
    // Both fail for root as well, unlike a read-only folder.
    QTest::newRow("folder in the way") << QStringLiteral("isfolder");
    QTest::newRow("file in the way of the folder") << QStringLiteral("isfile/rc");
}

void TestVelConfig::failedWriteReported()
{
    QFETCH(QString, relative);
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("isfolder")));
    QVERIFY(VelTest::writeFile(tmp.filePath(QStringLiteral("isfile")), QByteArray("x")));

    VelConfig config(tmp.filePath(relative));
    VelConfigGroup group = config.group(QStringLiteral("Bookmarks"));
    group.writeEntry(QStringLiteral("Key"), true);
    QVERIFY(!config.sync());
    QVERIFY(!group.sync());
    QCOMPARE(VelTest::readFile(tmp.filePath(QStringLiteral("isfile"))), QByteArray("x"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args.at(1) == QLatin1String("--read-entry"))
        return readEntryChild(args.mid(2));
    TestVelConfig test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_velconfig.moc"
