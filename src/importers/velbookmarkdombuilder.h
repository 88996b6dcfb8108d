#ifndef VELBOOKMARKDOMBUILDER_H
#define VELBOOKMARKDOMBUILDER_H

#include <velbookmarks_export.h>

#include <VelBookmarkGroup>

#include <QObject>

#include <memory>

class VelBookmarkManager;
class VelBookmarkDomBuilderPrivate;

/**
 * Turns the events of an importer into bookmark nodes under one folder of
 * a bookmark document.
 *
 * Each bookmark and folder it creates carries the event's additional info in
 * its "netscapeinfo" attribute (read back by the Netscape exporter), and each
 * folder a "folded" attribute from the event's open flag.
 *
 * The builder never leaves the folder given to the constructor: a surplus
 * endFolder() that would close it is dropped and what follows is still built
 * in that folder. Such a surplus is only worth a warning when more events
 * follow it, since most foreign files end by closing one list more than
 * they opened; the warning is then logged once, at the next event.
 *
 * The builder neither saves nor announces: after the import the caller
 * saves the document and notifies through the manager.
 */
class VELBOOKMARKS_EXPORT VelBookmarkDomBuilder : public QObject
{
    Q_OBJECT
public:
    /// A builder that adds what it is told to the end of @p group, a folder of @p manager's
    /// document.
    VelBookmarkDomBuilder(const VelBookmarkGroup &group, VelBookmarkManager *manager);
    ~VelBookmarkDomBuilder() override;

    /// Connects the four signals of @p importer to the slots of this builder.
    void connectImporter(const QObject *importer);

protected Q_SLOTS:
    /// Adds a bookmark titled @p text for @p url to the current folder.
    void newBookmark(const QString &text, const QString &url, const QString &additionalInfo);
    /// Adds a folder titled @p text, open when @p open, and makes it the current folder.
    void newFolder(const QString &text, bool open, const QString &additionalInfo);
    /// Adds a separator to the current folder.
    void newSeparator();
    /// Makes the current folder's parent current again.
    void endFolder();

private:
    const std::unique_ptr<VelBookmarkDomBuilderPrivate> d;
};

#endif
