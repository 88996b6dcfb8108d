/*
 * Builds a bookmark tree of a requested size from a fixed-seed random sequence and prints it in
 * three file formats. Nodes sit in one flat vector and refer to each other by index, with the root
 * at index 0. Builder appends nodes while it draws numbers, so the order of the draws is part of
 * the result: one draw more or less changes what follows it. The writers walk the finished tree
 * depth first and leave it unchanged.
 */
#include "generator.h"

#include <QtGlobal>

namespace BenchGen {
namespace {

// A fixed linear congruential generator: std:: distributions differ between
// standard libraries, and the collections must not.
class Random
{
public:
    explicit Random(quint64 seed)
        : m_state(seed)
    {
    }
    // Drops the low 33 bits of the state, which are the weakest in this kind of generator, so the
    // result lies in 0 to 2^31 - 1.
    quint32 next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(m_state >> 33);
    }
    // Both ends are included and lo must not exceed hi. between(5, 50) takes the remainder by 46
    // and adds 5.
    int between(int lo, int hi) { return lo + int(next() % quint32(hi - lo + 1)); }
    bool percent(int p) { return int(next() % 100u) < p; }
    bool permille(int p) { return int(next() % 1000u) < p; }

private:
    quint64 m_state;
};

const char *const words[]
    = { "News", "Qt",   "Recipes", "Café", "Straße",    "Музыка", "日本語", "Bücher", "Travel",
        "Docs", "Wiki", "Forum",   "Maps", "Übersicht", "Météo",  "Ελλάδα", "Blog",   "Shop" };
// This count is the divisor for the draws in titleFor(), so a longer or shorter list changes the
// generated collections.
constexpr int wordCount = int(sizeof(words) / sizeof(words[0]));

// Draws a word, then one of four endings, the last of them empty. The serial at the end keeps
// titles of the same kind apart even when word and ending repeat.
QString titleFor(Random &rng, int serial)
{
    QString title = QString::fromUtf8(words[rng.between(0, wordCount - 1)]);
    switch (rng.between(0, 3)) {
    case 0:
        title += QStringLiteral(" & more");
        break;
    case 1:
        title += QStringLiteral(" <b>\"quoted\"</b>");
        break;
    case 2:
        title
            += QStringLiteral(" \u2014 ") + QString::fromUtf8(words[rng.between(0, wordCount - 1)]);
        break;
    default:
        break;
    }
    return title + QLatin1Char(' ') + QString::number(serial);
}

class Builder
{
public:
    Builder(Collection &c, int target)
        : m_c(c)
        , m_target(target)
        , m_rng(20261224)
    {
        // The root goes in directly rather than through addFolder(), so it has no title and is not
        // counted in folders.
        m_c.nodes.append(Node { Node::Folder, QString(), QString(), {} });
    }

    void build()
    {
        // The one wide folder a tenth of the collection, placed first so
        // that it exists at every size.
        const int wide = addFolder(0);
        // Integer division: a target of 9 gives 0, and the wide folder is then present but empty.
        // Its leaves are added without separators, so it holds exactly this many bookmarks.
        const int wideCount = m_target / 10;
        for (int i = 0; i < wideCount; ++i)
            addLeaf(wide, false);
        // fill() checks the target before each child and a leaf adds at most one bookmark, so the
        // total stops exactly at the target. The last tree may be cut short.
        while (m_c.bookmarks < m_target)
            fill(addFolder(0), 1);
    }

private:
    int add(int parent, Node node)
    {
        m_c.nodes.append(node);
        const int index = m_c.nodes.size() - 1;
        // The parent is looked up by index after the append, because growing the vector may move
        // its nodes and would leave an earlier reference dangling.
        m_c.nodes[parent].children.append(index);
        return index;
    }
    int addFolder(int parent)
    {
        ++m_c.folders;
        return add(parent, Node { Node::Folder, titleFor(m_rng, m_c.folders), QString(), {} });
    }
    void addLeaf(int parent, bool mayBeSeparator)
    {
        // A separator uses up one of the folder's child places but does not count towards the
        // target.
        if (mayBeSeparator && m_rng.percent(3)) {
            ++m_c.separators;
            add(parent, Node { Node::Separator, QString(), QString(), {} });
            return;
        }
        // Numbering starts at 1. For n = 250 the address has host56 (250 % 97), path 2 (250 / 100)
        // and id 250, so addresses are distinct while hosts repeat.
        const int n = ++m_c.bookmarks;
        const QString url
            = QStringLiteral("https://host%1.example.org/path/%2/page.html?id=%3&lang=de")
                  .arg(n % 97)
                  .arg(n / 100)
                  .arg(n);
        add(parent, Node { Node::Bookmark, titleFor(m_rng, n), url, {} });
    }
    void fill(int folder, int depth)
    {
        const int children = m_rng.between(5, 50);
        for (int i = 0; i < children && m_c.bookmarks < m_target; ++i) {
            // About 0.7 subfolders per folder: each top-level folder is a
            // small tree (some 90 bookmarks, now and then six levels deep),
            // and the top level grows with N (about 1 200 entries at 100 000).
            if (depth < 6 && m_rng.permille(25))
                fill(addFolder(folder), depth + 1);
            else
                addLeaf(folder, true);
        }
    }

    Collection &m_c;
    const int m_target;
    Random m_rng;
};

// Escapes the double quote as well as <, > and &, so the result fits both element text and the
// quoted attributes. The & in the generated addresses needs this.
QByteArray xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

void xbelNode(const Collection &c, int index, int depth, QByteArray &out)
{
    const Node &node = c.nodes.at(index);
    const QByteArray indent(depth, ' ');
    switch (node.kind) {
    case Node::Separator:
        out += indent + "<separator/>\n";
        break;
    case Node::Bookmark:
        out += indent + "<bookmark href=\"" + xmlEscaped(node.url)
            + "\" added=\"2026-01-01T00:00:00Z\"><title>" + xmlEscaped(node.title)
            + "</title></bookmark>\n";
        break;
    case Node::Folder:
        out += indent + "<folder folded=\"yes\"><title>" + xmlEscaped(node.title) + "</title>\n";
        for (int child : node.children)
            xbelNode(c, child, depth + 1, out);
        out += indent + "</folder>\n";
        break;
    }
}

void netscapeNode(const Collection &c, int index, QByteArray &out)
{
    const Node &node = c.nodes.at(index);
    switch (node.kind) {
    case Node::Separator:
        out += "<HR>\n";
        break;
    case Node::Bookmark:
        out += "<DT><A HREF=\"" + xmlEscaped(node.url) + "\" ADD_DATE=\"1767225600\">"
            + xmlEscaped(node.title) + "</A>\n";
        break;
    case Node::Folder:
        out += "<DT><H3 ADD_DATE=\"1767225600\">" + xmlEscaped(node.title) + "</H3>\n<DL><p>\n";
        for (int child : node.children)
            netscapeNode(c, child, out);
        out += "</DL><p>\n";
        break;
    }
}

// Names and addresses go out unescaped, since this format is plain text by lines. A line with a
// single "-" closes the folder, after its children.
void operaNode(const Collection &c, int index, QByteArray &out)
{
    const Node &node = c.nodes.at(index);
    switch (node.kind) {
    case Node::Separator:
        out += "#SEPERATOR\n\n";
        break;
    case Node::Bookmark:
        out += "#URL\n\tNAME=" + node.title.toUtf8() + "\n\tURL=" + node.url.toUtf8() + "\n\n";
        break;
    case Node::Folder:
        out += "#FOLDER\n\tNAME=" + node.title.toUtf8() + "\n\n";
        for (int child : node.children)
            operaNode(c, child, out);
        out += "-\n\n";
        break;
    }
}

} // namespace

Collection generate(int bookmarkCount)
{
    Collection c;
    Builder(c, bookmarkCount).build();
    return c;
}

QByteArray Collection::toXbel() const
{
    QByteArray out
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel version=\"1.0\">\n";
    // The root itself is not written; its children become the top level. nodes.at(0) requires a
    // root to exist, as it does in what generate() returns.
    for (int child : nodes.at(0).children)
        xbelNode(*this, child, 1, out);
    return out + "</xbel>\n";
}

QByteArray Collection::toNetscape() const
{
    QByteArray out = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                     "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                     "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
    for (int child : nodes.at(0).children)
        netscapeNode(*this, child, out);
    return out + "</DL><p>\n";
}

QByteArray Collection::toOpera() const
{
    QByteArray out = "Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n";
    for (int child : nodes.at(0).children)
        operaNode(*this, child, out);
    return out;
}

} // namespace BenchGen
