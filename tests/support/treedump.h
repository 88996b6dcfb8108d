#ifndef VEL_TREEDUMP_H
#define VEL_TREEDUMP_H

#include <VelBookmarkGroupTraverser>

#include <QStringList>

/**
 * The tree below a group as one line per node, indented two spaces per
 * level: "B title <url>", "F title (open|closed)", "S", so that two trees
 * compare with QCOMPARE, and counted by kind.
 *
 * What a line shows is chosen with Details: the folder's open state, and
 * the href as stored in the document instead of the URL as QUrl gives it
 * back (which decodes and normalises; the stored text is what a saved file
 * must reproduce).
 */
class TreeDump : public VelBookmarkGroupTraverser
{
public:
    enum Detail {
        Plain = 0,
        FolderState = 1,
        StoredHref = 2,
    };

    explicit TreeDump(int details = FolderState)
        : m_details(details)
    {
    }

    QStringList lines;
    int bookmarks = 0;
    int folders = 0;
    int separators = 0;

    static TreeDump of(const VelBookmarkGroup &root, int details = FolderState)
    {
        TreeDump dump(details);
        dump.traverse(root);
        return dump;
    }

    /// The lines of the tree as a collection stores it: stored hrefs, no folder state.
    static QStringList stored(const VelBookmarkGroup &root) { return of(root, StoredHref).lines; }

    void visit(const VelBookmark &bk) override
    {
        if (bk.isSeparator()) {
            ++separators;
            lines << indent() + QStringLiteral("S");
        } else {
            ++bookmarks;
            const QString url = (m_details & StoredHref)
                ? bk.internalElement().attribute(QStringLiteral("href"))
                : bk.url().toString();
            lines << indent() + QStringLiteral("B ") + bk.fullText() + QStringLiteral(" <") + url
                    + QLatin1Char('>');
        }
    }
    void visitEnter(const VelBookmarkGroup &grp) override
    {
        ++folders;
        QString line = indent() + QStringLiteral("F ") + grp.fullText();
        if (m_details & FolderState)
            line += grp.isOpen() ? QStringLiteral(" (open)") : QStringLiteral(" (closed)");
        lines << line;
        ++m_depth;
    }
    void visitLeave(const VelBookmarkGroup &) override { --m_depth; }

    /// The kind letter of a line ('B', 'F' or 'S'), whatever its depth.
    static QChar kind(const QString &line)
    {
        for (const QChar c : line) {
            if (c != QLatin1Char(' '))
                return c;
        }
        return QChar();
    }

private:
    QString indent() const { return QString(m_depth * 2, QLatin1Char(' ')); }

    int m_details;
    int m_depth = 0;
};

#endif
