#ifndef VELBOOKMARKACTION_H
#define VELBOOKMARKACTION_H

#include <velbookmarks_export.h>

#include <VelBookmarkActionInterface>

#include <QAction>

class VelBookmarkOwner;

/**
 * The menu entry of one bookmark. Its text is the bookmark's title (with
 * "&" shown as itself, never as a mnemonic), its icon the bookmark's icon,
 * its tool tip the description or else the URL, and its status tip the URL.
 * Choosing it hands the bookmark to the owner, or, without an owner, opens
 * the URL with the desktop's URL handler.
 */
class VELBOOKMARKS_EXPORT VelBookmarkAction : public QAction, public VelBookmarkActionInterface
{
    Q_OBJECT
public:
    /// @p owner may be null; it is not owned and must outlive the action.
    VelBookmarkAction(const VelBookmark &bookmark, VelBookmarkOwner *owner, QObject *parent);
    ~VelBookmarkAction() override;

public Q_SLOTS:
    /// Opens the bookmark as if chosen with @p mb and @p km held.
    void slotSelected(Qt::MouseButtons mb, Qt::KeyboardModifiers km);

private Q_SLOTS:
    void slotTriggered();

private:
    Q_DISABLE_COPY(VelBookmarkAction)
    VelBookmarkOwner *const m_owner;
};

#endif
