#ifndef VEL_MENUTEST_H
#define VEL_MENUTEST_H

// Shared pieces of the menu tests: an owner that records what the menus ask
// and do, a collection on disk, a fake bookmark editor on the search path,
// and a readable dump of a QMenu.

#include <VelBookmark>
#include <VelBookmarkDialog>
#include <VelBookmarkGroup>
#include <VelBookmarkManager>
#include <VelBookmarkOwner>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMenu>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "testsupport.h"
#include "treedump.h"

namespace MenuTest {

struct Activation
{
    QString title;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
};

class RecordingOwner : public VelBookmarkOwner
{
public:
    QString title = QStringLiteral("Current page");
    QUrl url = QUrl(QStringLiteral("https://example.org/current"));
    QString icon = QStringLiteral("text-html");
    bool tabs = true;
    bool offerAdd = true;
    bool offerEdit = true;
    QList<FutureBookmark> tabList;
    QList<Activation> activations;
    QStringList openedFolders; // folder titles
    QStringList newTabs;
    QStringList newWindows;
    int dialogs = 0;

    QString pageTitle() const override { return title; }
    QUrl pageUrl() const override { return url; }
    QString pageIcon() const override { return icon; }
    bool hasTabs() const override { return tabs; }
    QList<FutureBookmark> openTabBookmarks() const override { return tabList; }
    bool enableOption(BookmarkOption option) const override
    {
        if (option == OfferAddBookmark)
            return offerAdd;
        if (option == OfferEditBookmarks)
            return offerEdit;
        return false;
    }
    void activateBookmark(const VelBookmark &bookmark, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers modifiers) override
    {
        activations.append({ bookmark.fullText(), buttons, modifiers });
    }
    void openFolderinTabs(const VelBookmarkGroup &folder) override
    {
        openedFolders.append(folder.isNull() ? QStringLiteral("<null>") : folder.fullText());
    }
    VelBookmarkDialog *bookmarkDialog(VelBookmarkManager *manager, QWidget *parent) override
    {
        ++dialogs;
        return VelBookmarkOwner::bookmarkDialog(manager, parent);
    }
    void openInNewTab(const VelBookmark &bookmark) override { newTabs.append(bookmark.fullText()); }
    void openInNewWindow(const VelBookmark &bookmark) override
    {
        newWindows.append(bookmark.fullText());
    }
};

/// A collection used by most menu tests: a root with a bookmark, a folder
/// of two bookmarks, a separator, an empty folder and a last bookmark.
inline QByteArray sampleCollection()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE xbel>\n"
           "<xbel>\n"
           " <bookmark href=\"https://one.example/\"><title>One</title></bookmark>\n"
           " <folder><title>Folder A</title><desc>About A</desc>\n"
           "  <bookmark href=\"https://a1.example/\"><title>A1</title></bookmark>\n"
           "  <bookmark href=\"https://a2.example/\"><title>A2</title></bookmark>\n"
           " </folder>\n"
           " <separator/>\n"
           " <folder><title>Empty</title></folder>\n"
           " <bookmark href=\"https://last.example/\"><title>Last</title></bookmark>\n"
           "</xbel>\n";
}

/// Titles of a menu's entries, "-" for a separator.
inline QStringList entries(const QMenu *menu)
{
    QStringList out;
    for (const QAction *action : menu->actions())
        out << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

/// The entry titled @p text (mnemonic markers included), or null.
inline QAction *entry(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

/// The tree of the collection file at @p path as it is on disk.
inline QStringList diskTree(const QString &path)
{
    const QDomDocument doc = VelTest::documentFromXml(QString::fromUtf8(VelTest::readFile(path)));
    return TreeDump::of(VelBookmarkGroup(doc.documentElement()), TreeDump::Plain).lines;
}

/// Puts a fake "velorganizer" on PATH while the object lives, or takes every
/// folder holding one off it.
class EditorOnPath
{
public:
    /// No editor, a recording stand-in, or the real velorganizer of the build.
    enum Kind { NoEditor, RecordingEditor, RealEditor };

    explicit EditorOnPath(bool present)
        : EditorOnPath(present ? RecordingEditor : NoEditor)
    {
    }
    explicit EditorOnPath(Kind kind)
        : m_previous(qgetenv("PATH"))
    {
        QByteArray path = "/usr/bin:/bin";
#ifdef VEL_ORGANIZER_DIR
        // The library looks for its editor on the search path; where a test
        // only checks that the entry is offered, it finds the real one.
        if (kind == RealEditor) {
            m_real = true;
            path = QByteArray(VEL_ORGANIZER_DIR) + ':' + path;
        }
#endif
        if (kind == RecordingEditor || (kind == RealEditor && !m_real)) {
            const QString program = m_dir.filePath(QStringLiteral("velorganizer"));
            // Records its arguments, one per line, beside itself.
            VelTest::writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            path = QFile::encodeName(m_dir.path()) + ':' + path;
        }
        qputenv("PATH", path);
    }
    /// Whether the build's own editor is the one on the path.
    bool isReal() const
    {
        return m_real;
    }
    ~EditorOnPath()
    {
        qputenv("PATH", m_previous);
    }
    /// The arguments of the last start of the fake editor, once it has run.
    QString argumentsFile() const
    {
        return m_dir.filePath(QStringLiteral("velorganizer.args"));
    }
    EditorOnPath(const EditorOnPath &) = delete;
    EditorOnPath &operator=(const EditorOnPath &) = delete;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_real = false;
};

/// Writes "velbookmarkrc" in the user's configuration folder.
inline bool writeRc(const QByteArray &content)
{
    return VelTest::writeFile(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/velbookmarkrc"),
        content);
}

inline void removeRc()
{
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                  + QStringLiteral("/velbookmarkrc"));
}

} // namespace MenuTest

#endif
