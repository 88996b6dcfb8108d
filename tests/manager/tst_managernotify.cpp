// Change notification: which operation emits which signal, the reload
// paths, and the watch that reloads an external file when another program
// changes, replaces, deletes or re-creates it.

#include "managertest.h"
#include "testsupport.h"
#include "treedump.h"

#include "velbookmarkpreferences_p.h"

#include <VelBookmarkManager>

#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

using namespace ManagerTest;

// Managers made with managerForFile() are told of a change by hand, while those made with
// managerForExternalFile() have to notice it themselves. The first kind can be checked at once,
// the second only after the event loop has run.
class TestManagerNotify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void metaObjectTable();
    void notifyCompleteChangeReloads();
    void notifyCompleteChangeWithUpdatesOff();
    void notifyConfigChangedRereadsSettings();
    void emitConfigChanged();
    void fileChangeSlotIgnoresOtherPaths();
    void watchReloadsOnChange();
    void watchReloadsOnAtomicReplace();
    void watchReloadsOnDeleteAndCreate();
    void watchOfFileThatDidNotExist();
    void handlesKeepTheOldTree();

private:
    QString write(const QString &name, const QByteArray &data);
    QTemporaryDir m_dir;
};

// The name may contain a subdirectory, as in "watch/change.xml". filePath() only joins the names
// and creates nothing. A failed write is logged, not fatal, since QVERIFY cannot be used in a
// function that returns a value.
QString TestManagerNotify::write(const QString &name, const QByteArray &data)
{
    const QString path = m_dir.filePath(name);
    if (!VelTest::writeFile(path, data))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// Another program saving the way careful programs do: a new file renamed
// over the old one.
static bool replaceAtomically(const QString &path, const QByteArray &data)
{
    // The temporary file lies beside the target, so the rename stays within one file system. The C
    // function is used because it replaces an existing file, which QFile::rename() refuses to do.
    const QString temporary = path + QStringLiteral(".new");
    return VelTest::writeFile(temporary, data)
        && ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData())
        == 0;
}

// Compares the class's own signals and slots, in order, with a fixed table. A renamed, reordered,
// added or removed method fails here, as does a changed parameter type. Such a change would
// otherwise surface only at run time, in a string-based connect.
void TestManagerNotify::metaObjectTable()
{
    // Applications connect to these by their string signatures.
    const QMetaObject &mo = VelBookmarkManager::staticMetaObject;
    QCOMPARE(mo.className(), "VelBookmarkManager");
    QCOMPARE(mo.superClass(), &QObject::staticMetaObject);
    const struct
    {
        QMetaMethod::MethodType type;
        const char *signature;
        QMetaMethod::Access access;
    } table[] = {
        { QMetaMethod::Signal, "bookmarkCompleteChange(QString)", QMetaMethod::Public },
        { QMetaMethod::Signal, "bookmarksChanged(QString)", QMetaMethod::Public },
        { QMetaMethod::Signal, "bookmarkConfigChanged()", QMetaMethod::Public },
        { QMetaMethod::Signal, "changed(QString,QString)", QMetaMethod::Public },
        { QMetaMethod::Signal, "configChanged()", QMetaMethod::Public },
        { QMetaMethod::Signal, "error(QString)", QMetaMethod::Public },
        { QMetaMethod::Slot, "slotEditBookmarks()", QMetaMethod::Public },
        { QMetaMethod::Slot, "slotEditBookmarksAtAddress(QString)", QMetaMethod::Public },
        { QMetaMethod::Slot, "notifyCompleteChange(QString)", QMetaMethod::Public },
        { QMetaMethod::Slot, "notifyConfigChanged()", QMetaMethod::Public },
        { QMetaMethod::Slot, "slotFileChanged(QString)", QMetaMethod::Private },
    };
    // methodCount() includes what is inherited from QObject; methodOffset() is the index of the
    // first own method. The difference must be the 11 rows of the table. Checked first, this also
    // keeps the indexes in the loop within range.
    QCOMPARE(mo.methodCount() - mo.methodOffset(), int(sizeof(table) / sizeof(table[0])));
    for (int i = 0; i < int(sizeof(table) / sizeof(table[0])); ++i) {
        const QMetaMethod method = mo.method(mo.methodOffset() + i);
        // Signatures are compared in normalized form, in which a parameter "const QString &" reads
        // as "QString".
        QCOMPARE(method.methodSignature(), QByteArray(table[i].signature));
        QCOMPARE(method.methodType(), table[i].type);
        QCOMPARE(method.access(), table[i].access);
    }
}

void TestManagerNotify::notifyCompleteChangeReloads()
{
    const QString path = write(QStringLiteral("complete.xml"), xbel(bookmark("http://a/", "A")));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // Makes the manager load the file now. Otherwise the new content seen below could come from a
    // late first load instead of from the reload.
    QCOMPARE(TreeDump::stored(manager->root()).size(), 1);
    QSignalSpy changed(manager.get(), &VelBookmarkManager::changed);
    QSignalSpy bookmarksChanged(manager.get(), &VelBookmarkManager::bookmarksChanged);

    QVERIFY(
        VelTest::writeFile(path, xbel(bookmark("http://b/", "B") + bookmark("http://c/", "C"))));
    // The text given here is handed on as the second argument of changed(), as checked below.
    manager->notifyCompleteChange(QStringLiteral("abc"));
    QCOMPARE(changed.count(), 1);
    const QString address = changed.at(0).at(0).toString();
    // Null and empty compare equal as QStrings, so the difference needs this explicit check: the
    // address of the root is empty but not null.
    QVERIFY(address.isEmpty() && !address.isNull());
    QCOMPARE(changed.at(0).at(1).toString(), QStringLiteral("abc"));
    // The parentheses are needed: the preprocessor does not respect braces, so the comma in the
    // list would otherwise split the macro's arguments.
    QCOMPARE(
        TreeDump::stored(manager->root()),
        (QStringList { QStringLiteral("B B <http://b/>"), QStringLiteral("B C <http://c/>") }));
    // A reload reports itself through changed() only; bookmarksChanged() stays silent.
    QCOMPARE(bookmarksChanged.count(), 0);
}

// With updates off, a notification neither reloads nor emits, so the one old bookmark stays
// although the file on disk is empty by now.
void TestManagerNotify::notifyCompleteChangeWithUpdatesOff()
{
    const QString path = write(QStringLiteral("off.xml"), xbel(bookmark("http://a/", "A")));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(TreeDump::stored(manager->root()).size(), 1);
    manager->setUpdate(false);
    QSignalSpy changed(manager.get(), &VelBookmarkManager::changed);
    QVERIFY(VelTest::writeFile(path, xbel(QByteArray())));
    manager->notifyCompleteChange(QStringLiteral("abc"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(TreeDump::stored(manager->root()).size(), 1);

    // Switching updates back on does not catch up by itself: the count of 1 below comes from the
    // notification that follows.
    manager->setUpdate(true);
    manager->notifyCompleteChange(QString());
    QCOMPARE(changed.count(), 1);
    // A null caller arrives as null and is not turned into an empty string.
    QVERIFY(changed.at(0).at(1).toString().isNull());
    QVERIFY(TreeDump::stored(manager->root()).isEmpty());
}

void TestManagerNotify::notifyConfigChangedRereadsSettings()
{
    const QString rc = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/velbookmarkrc");
    QVERIFY(rc.startsWith(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))));
    QFile::remove(rc);
    // Reads the setting while the file does not exist, so it holds its default, false. Only a real
    // re-read can make it true further down.
    QVERIFY(!VelBookmarkPreferences::self()->advancedAddBookmarkDialog());

    const QString path = write(QStringLiteral("config.xml"), xbel(bookmark("http://a/", "A")));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(TreeDump::stored(manager->root()).size(), 1);
    // Reloads whatever setUpdate() says.
    manager->setUpdate(false);
    QSignalSpy configChanged(manager.get(), &VelBookmarkManager::configChanged);
    QSignalSpy changed(manager.get(), &VelBookmarkManager::changed);

    // Written by hand, behind the back of the settings object that is already loaded.
    QVERIFY(VelTest::writeFile(rc, "[Bookmarks]\nAdvancedAddBookmarkDialog=true\n"));
    QVERIFY(VelTest::writeFile(path, xbel(QByteArray())));
    manager->notifyConfigChanged();
    // The tree is reloaded as well, yet only configChanged() tells of it; changed() is not
    // emitted.
    QCOMPARE(configChanged.count(), 1);
    QCOMPARE(changed.count(), 0);
    QVERIFY(VelBookmarkPreferences::self()->advancedAddBookmarkDialog());
    // This key is not in the file written above, so it keeps its default.
    QVERIFY(VelBookmarkPreferences::self()->contextMenuActions());
    QVERIFY(TreeDump::stored(manager->root()).isEmpty());
    // Later tests in this process should find the defaults again. The removal at the start of the
    // test covers a run that ended before this point.
    QFile::remove(rc);
}

// Two signals have similar names: this call emits bookmarkConfigChanged(), while configChanged()
// belongs to notifyConfigChanged(). No file is involved, so a temporary manager will do.
void TestManagerNotify::emitConfigChanged()
{
    ManagerPtr manager(VelBookmarkManager::createTempManager());
    QSignalSpy spy(manager.get(), &VelBookmarkManager::bookmarkConfigChanged);
    QSignalSpy configChanged(manager.get(), &VelBookmarkManager::configChanged);
    manager->emitConfigChanged();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(configChanged.count(), 0);
}

void TestManagerNotify::fileChangeSlotIgnoresOtherPaths()
{
    const QString path = write(QStringLiteral("slot.xml"), xbel(bookmark("http://a/", "A")));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    QCOMPARE(TreeDump::stored(manager->root()).size(), 1);
    QSignalSpy changed(manager.get(), &VelBookmarkManager::changed);
    QVERIFY(VelTest::writeFile(path, xbel(QByteArray())));

    // The slot is private, so it is called by name. The call returns false if no slot matches,
    // hence the check. Manager and test share a thread, so it runs at once and its effect can be
    // tested on the next line. The path differs from the manager's own by its suffix and must be
    // ignored, although the collection itself has changed on disk.
    QVERIFY(QMetaObject::invokeMethod(manager.get(), "slotFileChanged",
                                      Q_ARG(QString, path + QStringLiteral(".tbcache"))));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(TreeDump::stored(manager->root()).size(), 1);

    QVERIFY(QMetaObject::invokeMethod(manager.get(), "slotFileChanged", Q_ARG(QString, path)));
    QCOMPARE(changed.count(), 1);
    QVERIFY(changed.at(0).at(1).toString().isNull());
    QVERIFY(TreeDump::stored(manager->root()).isEmpty());
}

void TestManagerNotify::watchReloadsOnChange()
{
    const QString path
        = write(QStringLiteral("watch/change.xml"), xbel(bookmark("http://a/", "A")));
    ManagerPtr manager(VelBookmarkManager::managerForExternalFile(path));
    // Loads the first content, so that the later comparison shows a reload.
    QCOMPARE(TreeDump::stored(manager->root()), QStringList { QStringLiteral("B A <http://a/>") });
    QSignalSpy changed(manager.get(), &VelBookmarkManager::changed);

    QVERIFY(VelTest::writeFile(path, xbel(bookmark("http://b/", "B"))));
    // Runs the event loop until the watch has reported. One write may be noticed more than once,
    // so the count is only given a lower bound.
    QTRY_VERIFY(changed.count() >= 1);
    QCOMPARE(changed.at(0).at(0).toString(), QString());
    // The comparison above treats null and empty as equal; this line tells them apart.
    QVERIFY(!changed.at(0).at(0).toString().isNull());
    QVERIFY(changed.at(0).at(1).toString().isNull());
    QCOMPARE(TreeDump::stored(manager->root()), QStringList { QStringLiteral("B B <http://b/>") });
}

void TestManagerNotify::watchReloadsOnAtomicReplace()
{
    const QString path
        = write(QStringLiteral("watch/replace.xml"), xbel(bookmark("http://a/", "A")));
    ManagerPtr manager(VelBookmarkManager::managerForExternalFile(path));
    QSignalSpy changed(manager.get(), &VelBookmarkManager::changed);

    // Twice: after the first rename the watch is on a new file.
    for (const QByteArray &title : { QByteArray("B"), QByteArray("C") }) {
        // Taken anew in each round, because the round before may have produced more than one
        // signal.
        const int before = changed.count();
        QVERIFY(replaceAtomically(path, xbel(bookmark("http://" + title + "/", title))));
        QTRY_VERIFY(changed.count() > before);
        QTRY_COMPARE(
            TreeDump::stored(manager->root()),
            QStringList { QStringLiteral("B %1 <http://%1/>").arg(QString::fromLatin1(title)) });
    }
}

void TestManagerNotify::watchReloadsOnDeleteAndCreate()
{
    const QString path
        = write(QStringLiteral("watch/delete.xml"), xbel(bookmark("http://a/", "A")));
    ManagerPtr manager(VelBookmarkManager::managerForExternalFile(path));
    QSignalSpy changed(manager.get(), &VelBookmarkManager::changed);

    // Registered before the deletion, as the reload that fails to open the file runs later, inside
    // the waiting loop.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't open.*delete")));
    QVERIFY(QFile::remove(path));
    QTRY_VERIFY(changed.count() >= 1);
    // The default document stands in for the deleted file.
    QVERIFY(TreeDump::stored(manager->root()).isEmpty());
    // An empty tree alone could also be an empty collection. The namespace attribute shows that
    // this is the default document.
    QCOMPARE(manager->root().internalElement().attribute(QStringLiteral("xmlns:velpriv")),
             QString(VelPrivNamespace));

    // Counted after the deletion has been handled, so the wait below needs a further signal, from
    // the file's return.
    const int before = changed.count();
    QVERIFY(VelTest::writeFile(path, xbel(bookmark("http://back/", "Back"))));
    QTRY_VERIFY(changed.count() > before);
    // Retried because the watch may report the new file before its content is complete.
    QTRY_COMPARE(TreeDump::stored(manager->root()),
                 QStringList { QStringLiteral("B Back <http://back/>") });
}

// The file is missing when the manager is made. The manager starts with an empty tree and has to
// pick up the file once it appears.
void TestManagerNotify::watchOfFileThatDidNotExist()
{
    const QString path = m_dir.filePath(QStringLiteral("watch/later/new.xml"));
    ManagerPtr manager(VelBookmarkManager::managerForExternalFile(path));
    QVERIFY(TreeDump::stored(manager->root()).isEmpty());
    // No name was given, and the default document of an external file has none.
    QVERIFY(!manager->root().internalElement().hasAttribute(QStringLiteral("dbusName")));
    QSignalSpy changed(manager.get(), &VelBookmarkManager::changed);
    QVERIFY(VelTest::writeFile(path, xbel(bookmark("http://n/", "N"))));
    QTRY_VERIFY(changed.count() >= 1);
    QTRY_COMPARE(TreeDump::stored(manager->root()),
                 QStringList { QStringLiteral("B N <http://n/>") });
}

void TestManagerNotify::handlesKeepTheOldTree()
{
    const QString path = write(QStringLiteral("handles.xml"), xbel(bookmark("http://a/", "A")));
    ManagerPtr manager(VelBookmarkManager::managerForFile(path, QString()));
    // Taken before the reload, so it refers to an element of the first tree.
    const VelBookmark before = manager->root().first();
    QVERIFY(VelTest::writeFile(path, xbel(bookmark("http://b/", "B"))));
    manager->notifyCompleteChange(QString());
    QCOMPARE(before.fullText(), QStringLiteral("A"));
    QCOMPARE(manager->root().first().fullText(), QStringLiteral("B"));
    // A reload builds a new document instead of refilling the old one. The old handle stays
    // readable, but it no longer belongs to the manager's document, so an edit through it would
    // not reach the current tree.
    QVERIFY(before.internalElement().ownerDocument() != manager->internalDocument());
}

QTEST_GUILESS_MAIN(TestManagerNotify)
#include "tst_managernotify.moc"
