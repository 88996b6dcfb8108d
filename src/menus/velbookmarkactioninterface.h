#ifndef VELBOOKMARKACTIONINTERFACE_H
#define VELBOOKMARKACTIONINTERFACE_H

#include <velbookmarks_export.h>

#include <VelBookmark>

/**
 * The bookmark behind a menu entry. Entry actions derive from it beside
 * QAction, so that a menu can find the bookmark of any of its entries with a
 * dynamic_cast (or qt_metacast("VelBookmarkActionInterface")).
 */
class VELBOOKMARKS_EXPORT VelBookmarkActionInterface
{
public:
    /// Carries @p bookmark.
    explicit VelBookmarkActionInterface(const VelBookmark &bookmark);
    /// Destroys the interface part; the bookmark stays.
    virtual ~VelBookmarkActionInterface();

    /// A handle on the bookmark: edits through it change the document.
    VelBookmark bookmark() const;

private:
    const VelBookmark m_bookmark;
};

#endif
