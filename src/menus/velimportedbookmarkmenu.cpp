/*
 * Fills a menu from a foreign bookmark file the first time it is about to be shown. slotNSLoad()
 * makes a short-lived VelBookmarkMenuImporter, which picks a parser by type and turns its signals
 * into actions, separators and submenus while parse() runs. A stack of menus tracks the open
 * folders: newFolder() pushes, endFolder() pops, and new entries go to the menu on top. Folders
 * nested too deeply are counted instead of built, so that their ends still pair up.
 */
#include "velimportedbookmarkmenu.h"
#include "velimportedbookmarkactionmenu.h"
#include "velimportedbookmarkmenu_p.h"

#include "velbookmarks_debug_p.h"
#include "velxml_p.h"

#include <VelBookmarkAction>
#include <VelBookmarkImporterBase>
#include <VelStringHandler>

#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QUrl>

#include <memory>

namespace {

// As deep as an import into a collection may nest folders. Every level is
// a QMenu and a menu object, built and, when the menu goes, deleted
// recursively: a hostile file nested a hundred thousand levels deep would
// cost hundreds of megabytes and overflow the stack.
constexpr int maxFolderDepth = BookmarkXml::maxDepth - 8;

} // namespace

VelImportedBookmarkActionMenu::VelImportedBookmarkActionMenu(const QIcon &icon, const QString &text,
                                                             QObject *parent)
    : VelActionMenu(icon, text, parent)
    , VelBookmarkActionInterface(VelBookmark())
{
}

VelImportedBookmarkActionMenu::~VelImportedBookmarkActionMenu() = default;

VelImportedBookmarkMenu::VelImportedBookmarkMenu(VelBookmarkManager *manager,
                                                 VelBookmarkOwner *owner, QMenu *parentMenu,
                                                 const QString &type, const QString &location)
    : VelBookmarkMenu(manager, owner, parentMenu, QString())
    , m_type(type)
    , m_location(location)
{
    connect(parentMenu, &QMenu::aboutToShow, this, &VelImportedBookmarkMenu::slotNSLoad);
}

VelImportedBookmarkMenu::VelImportedBookmarkMenu(VelBookmarkManager *manager,
                                                 VelBookmarkOwner *owner, QMenu *parentMenu)
    : VelBookmarkMenu(manager, owner, parentMenu, QString())
{
}

VelImportedBookmarkMenu::~VelImportedBookmarkMenu() = default;

// The inherited clear() deletes the child menus and created entries. Here they come from a single
// read that is not repeated, so a rebuild must leave them alone.
void VelImportedBookmarkMenu::clear() { }

void VelImportedBookmarkMenu::refill() { }

void VelImportedBookmarkMenu::slotNSLoad()
{
    // Once only, even when the load yields nothing: later showings trigger nothing.
    disconnect(parentMenu(), &QMenu::aboutToShow, nullptr, nullptr);
    // The importer lives for this call only; the entries and submenus it made stay behind,
    // recorded in their menus.
    VelBookmarkMenuImporter importer(this, manager());
    importer.loadFile(m_location, m_type);
}

VelBookmarkMenuImporter::VelBookmarkMenuImporter(VelImportedBookmarkMenu *menu,
                                                 VelBookmarkManager *manager)
    : m_first(menu)
    , m_manager(manager)
{
}

VelBookmarkMenuImporter::~VelBookmarkMenuImporter() = default;

void VelBookmarkMenuImporter::loadFile(const QString &location, const QString &type)
{
    // The starting menu goes in before any signal can arrive, so the slots can take m_stack.last()
    // without checking for an empty stack.
    m_stack.append(m_first);
    const std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    if (!importer)
        return;
    // Read on the GUI thread while the menu opens: a named pipe or a device
    // named in the settings would block it, or never end.
    const QFileInfo source(location);
    // An "ie" source has to be an existing directory. For the other types a regular file passes,
    // and so does a path that does not exist, which is left to the importer; a directory, pipe or
    // device is refused.
    const bool readable
        = type == QLatin1String("ie") ? source.isDir() : source.isFile() || !source.exists();
    if (!readable) {
        qCWarning(VELBOOKMARKS_LOG) << "Not a bookmark file, left out of the menu:" << location;
        return;
    }
    importer->setSourceFile(location);
    attachImporter(importer.get());
    // Set before parse(), because the slots that run during it name the location in their
    // warnings.
    m_location = location;
    importer->parse();
}

// These connections are matched by signature text at run time: a slot renamed or given other
// parameters still compiles, but its events no longer arrive.
void VelBookmarkMenuImporter::attachImporter(VelBookmarkImporterBase *importer)
{
    connect(importer, SIGNAL(newBookmark(QString, QString, QString)), this,
            SLOT(newBookmark(QString, QString, QString)));
    connect(importer, SIGNAL(newFolder(QString, bool, QString)), this,
            SLOT(newFolder(QString, bool, QString)));
    connect(importer, SIGNAL(newSeparator()), this, SLOT(newSeparator()));
    connect(importer, SIGNAL(endFolder()), this, SLOT(endFolder()));
}

// A surplus end is reported only when another event follows it, so extra ends that merely close
// the file leave the last one unreported. Three surplus ends in a row log two warnings, and a
// bookmark after them a third.
void VelBookmarkMenuImporter::reportSurplusEnd()
{
    if (!m_surplusEnd)
        return;
    m_surplusEnd = false;
    qCWarning(VELBOOKMARKS_LOG)
        << "Imported bookmark file closes more folders than it opens, extra ends ignored:"
        << m_location;
}

void VelBookmarkMenuImporter::newBookmark(const QString &text, const QString &url,
                                          const QString &additionalInfo)
{
    Q_UNUSED(additionalInfo)
    if (m_skippedLevels > 0)
        return;
    reportSurplusEnd();
    // The menu accessors used here are protected; VelBookmarkMenu names this class a friend.
    VelBookmarkMenu *menu = m_stack.last();
    const VelBookmark bookmark = VelBookmark::standaloneBookmark(
        text, QUrl(url, QUrl::TolerantMode), QStringLiteral("html"));
    auto *action = new VelBookmarkAction(bookmark, menu->owner(), menu);
    menu->parentMenu()->addAction(action);
    menu->createdActions().append(action);
}

void VelBookmarkMenuImporter::newFolder(const QString &text, bool open,
                                        const QString &additionalInfo)
{
    Q_UNUSED(open)
    Q_UNUSED(additionalInfo)
    if (m_skippedLevels > 0) {
        // Subfolders of a skipped folder are counted too: one skipped folder holding another goes
        // 1, 2, and their two ends bring it back to 0, so neither end pops a menu that was built.
        ++m_skippedLevels;
        return;
    }
    reportSurplusEnd();
    // The stack also holds the starting menu, so its size is one more than the number of open
    // folders. With a limit of 3, sizes 1 to 3 pass and size 4 is refused, which gives three
    // levels.
    if (m_stack.size() > maxFolderDepth) {
        qCWarning(VELBOOKMARKS_LOG) << "Menu leaves out folders nested deeper than"
                                    << maxFolderDepth << "levels:" << m_location;
        m_skippedLevels = 1;
        return;
    }
    VelBookmarkMenu *menu = m_stack.last();
    // A single ampersand in a menu text marks a shortcut key, so "R&D" is stored as "R&&D".
    // Doubling comes after squeezing, or the cut could split a pair.
    QString title = VelStringHandler::csqueeze(text, 40);
    title.replace(QLatin1Char('&'), QLatin1String("&&"));
    auto *action = new VelImportedBookmarkActionMenu(QIcon::fromTheme(QStringLiteral("folder")),
                                                     title, menu);
    menu->parentMenu()->addAction(action);
    menu->createdActions().append(action);
    // This constructor connects no load; the submenu is filled by the events that follow, up to
    // the matching endFolder().
    auto *subMenu = new VelImportedBookmarkMenu(m_manager, m_first->owner(), action->menu());
    menu->subMenus().append(subMenu);
    m_stack.append(subMenu);
}

void VelBookmarkMenuImporter::newSeparator()
{
    if (m_skippedLevels > 0)
        return;
    reportSurplusEnd();
    m_stack.last()->parentMenu()->addSeparator();
}

void VelBookmarkMenuImporter::endFolder()
{
    if (m_skippedLevels > 0) {
        --m_skippedLevels;
        return;
    }
    reportSurplusEnd();
    if (m_stack.size() > 1)
        m_stack.removeLast();
    else
        m_surplusEnd = true;
}
