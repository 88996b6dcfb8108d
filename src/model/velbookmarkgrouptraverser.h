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
    virtual ~VelBookmarkGroupTraverser();
    void traverse(const VelBookmarkGroup &root);

    virtual void visit(const VelBookmark &);
    virtual void visitEnter(const VelBookmarkGroup &);
    virtual void visitLeave(const VelBookmarkGroup &);
};

#endif
