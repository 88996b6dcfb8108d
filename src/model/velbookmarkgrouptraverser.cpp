/*
 * Walks a bookmark tree with one cursor and a stack of the groups still open, the root at the
 * bottom.
 */
#include "velbookmarkgrouptraverser.h"

#include <QVector>

VelBookmarkGroupTraverser::~VelBookmarkGroupTraverser() = default;

void VelBookmarkGroupTraverser::traverse(const VelBookmarkGroup &root)
{
    QVector<VelBookmarkGroup> stack;
    stack.append(root);
    VelBookmark bk = root.first();
    for (;;) {
        if (bk.isNull()) {
            // Only the root is left and its children are used up.
            if (stack.count() == 1)
                return;
            visitLeave(stack.last());
            bk = stack.takeLast();
            // The folder just left is the cursor, so the walk resumes at its next sibling.
            bk = stack.last().next(bk);
        } else if (bk.isGroup()) {
            VelBookmarkGroup gp = bk.toGroup();
            visitEnter(gp);
            bk = gp.first();
            stack.append(gp);
        } else {
            visit(bk);
            // Looked up after the hook, so visit() must leave bk attached or its later siblings
            // are skipped.
            bk = stack.last().next(bk);
        }
    }
}

void VelBookmarkGroupTraverser::visit(const VelBookmark &) { }
void VelBookmarkGroupTraverser::visitEnter(const VelBookmarkGroup &) { }
void VelBookmarkGroupTraverser::visitLeave(const VelBookmarkGroup &) { }
