#ifndef VEL_TREEDUMP_H
#define VEL_TREEDUMP_H

#include <VelBookmarkGroupTraverser>

#include <QStringList>

/**
 * The tree below a group as one line per node, indented by depth:
 * "B title <url>", "F title (open|closed)", "S", so that two trees can be
 * compared with QCOMPARE and counted.
 */
class TreeDump : public VelBookmarkGroupTraverser
{
public:
    explicit TreeDump(bool withFolderState = true)
        : m_withFolderState(withFolderState)
    {
    }

    QStringList lines;
    int bookmarks = 0;
    int folders = 0;
    int separators = 0;

    static TreeDump of(const VelBookmarkGroup &root, bool withFolderState = true)
    {
        TreeDump dump(withFolderState);
        dump.traverse(root);
        return dump;
    }

    void visit(const VelBookmark &bk) override
    {
        if (bk.isSeparator()) {
            ++separators;
            lines << indent() + QStringLiteral("S");
        } else {
            ++bookmarks;
            lines << indent() + QStringLiteral("B ") + bk.fullText() + QStringLiteral(" <")
                    + bk.url().toString() + QLatin1Char('>');
        }
    }
    void visitEnter(const VelBookmarkGroup &grp) override
    {
        ++folders;
        QString line = indent() + QStringLiteral("F ") + grp.fullText();
        if (m_withFolderState)
            line += grp.isOpen() ? QStringLiteral(" (open)") : QStringLiteral(" (closed)");
        lines << line;
        ++m_depth;
    }
    void visitLeave(const VelBookmarkGroup &) override { --m_depth; }

private:
    QString indent() const { return QString(m_depth * 2, QLatin1Char(' ')); }

    bool m_withFolderState;
    int m_depth = 0;
};

#endif
