// "Copy Link Address" puts the bookmark on the clipboard and on the X11
// selection. The offscreen platform has no selection, so this test runs
// itself under a virtual X server (xvfb-run, from Debian's xvfb package);
// without one it skips.

#include <VelBookmark>
#include <VelBookmarkContextMenu>
#include <VelBookmarkManager>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QtTest>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "menutest.h"

namespace {
const char childMarker[] = "VEL_TEST_UNDER_XVFB";
}

class TestBookmarkSelection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copyReachesClipboardAndSelection();
};

void TestBookmarkSelection::copyReachesClipboardAndSelection()
{
    if (!qEnvironmentVariableIsSet(childMarker))
        QSKIP("xvfb-run not found: install Debian's xvfb package (scripts/setup-deps.sh)");
    QClipboard *clipboard = QGuiApplication::clipboard();
    QVERIFY2(clipboard->supportsSelection(), "the X server offers no selection");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    QVERIFY(VelTest::writeFile(path, MenuTest::sampleCollection()));
    std::unique_ptr<VelBookmarkManager> manager(
        VelBookmarkManager::managerForFile(path, QString()));

    clipboard->setText(QStringLiteral("old"), QClipboard::Selection);
    clipboard->setText(QStringLiteral("old"), QClipboard::Clipboard);
    VelBookmarkContextMenu menu(manager->findByAddress(QStringLiteral("/1/0")), manager.get(),
                                nullptr);
    emit menu.aboutToShow();
    MenuTest::entry(&menu, QStringLiteral("Copy Link Address"))->trigger();

    for (QClipboard::Mode mode : { QClipboard::Selection, QClipboard::Clipboard }) {
        QTRY_VERIFY(clipboard->mimeData(mode)
                    && VelBookmark::List::canDecode(clipboard->mimeData(mode)));
        const QMimeData *data = clipboard->mimeData(mode);
        QCOMPARE(data->urls(), QList<QUrl> { QUrl(QStringLiteral("https://a1.example/")) });
        QDomDocument doc;
        const VelBookmark::List list = VelBookmark::List::fromMimeData(data, doc);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).fullText(), QStringLiteral("A1"));
    }
    // Two objects: the selection and the clipboard must not share one.
    QVERIFY(clipboard->mimeData(QClipboard::Selection)
            != clipboard->mimeData(QClipboard::Clipboard));
}

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet(childMarker)) {
        // Run again under a private X server; execvp returns only on failure.
        setenv(childMarker, "1", 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Under AddressSanitizer: libxkbcommon-x11 strndup()s key names out
        // of X replies that are not NUL-terminated, which is legal but trips
        // the strict string check of the sanitizer run.
        if (const char *asan = getenv("ASAN_OPTIONS")) {
            const std::string options = std::string(asan) + ":strict_string_checks=0";
            setenv("ASAN_OPTIONS", options.c_str(), 1);
        }
        std::vector<char *> args { const_cast<char *>("xvfb-run"), const_cast<char *>("-a"),
                                   const_cast<char *>("-s"),
                                   const_cast<char *>("-screen 0 1024x768x24"), argv[0] };
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        unsetenv(childMarker);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    TestBookmarkSelection test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bookmarkselection.moc"
