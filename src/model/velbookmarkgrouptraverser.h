#ifndef VELBOOKMARKGROUPTRAVERSER_H
#define VELBOOKMARKGROUPTRAVERSER_H

#include <VelBookmarkGroup>

/**
 * Depth-first walk over a subtree. traverse() calls visitEnter() when a
 * folder is entered, visit() for every bookmark and separator and
 * visitLeave() when a folder is left; the start group itself produces no
 * call. The walk is iterative, so depth is bounded only by memory.
 */
class VELBOOKMARKS_EXPORT VelBookmarkGroupTraverser
{
public:
    /// Destroys the traverser.
    virtual ~VelBookmarkGroupTraverser();
    /// Walks the subtree below @p root, calling the hooks in document order.
    void traverse(const VelBookmarkGroup &root);

    /// Called for every bookmark and separator; does nothing by default.
    virtual void visit(const VelBookmark &);
    /// Called when a folder is entered, before its children; does nothing by default.
    virtual void visitEnter(const VelBookmarkGroup &);
    /// Called when a folder is left, after its children; does nothing by default.
    virtual void visitLeave(const VelBookmarkGroup &);
};

#endif
