// Prints the tree of an XBEL bookmark file: address, kind, title and URL of
// every node.
#include <VelBookmarkGroup>
#include <VelBookmarkGroupTraverser>

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QTextStream>

namespace {

// Walks the tree depth first, writing one line per node; m_depth rises on entering a folder and
// falls on leaving it, so the two callbacks must stay paired.
class TreePrinter : public VelBookmarkGroupTraverser
{
public:
    explicit TreePrinter(QTextStream &out)
        : m_out(out)
    {
    }

    void visit(const VelBookmark &bk) override
    {
        print(bk, bk.isSeparator() ? QStringLiteral("separator") : QStringLiteral("bookmark"));
    }
    void visitEnter(const VelBookmarkGroup &group) override
    {
        // Printed before the increment, so a folder at depth 1 is indented two spaces and its
        // children four.
        print(group, QStringLiteral("folder"));
        ++m_depth;
    }
    void visitLeave(const VelBookmarkGroup &) override { --m_depth; }

private:
    void print(const VelBookmark &bk, const QString &kind)
    {
        m_out << QString(m_depth * 2, QLatin1Char(' ')) << bk.address() << ' ' << kind;
        if (!bk.isSeparator())
            m_out << " \"" << bk.fullText() << '"';
        // Folders get a title but no URL; separators get neither.
        if (!bk.isGroup() && !bk.isSeparator())
            m_out << ' ' << bk.url().toString();
        m_out << '\n';
    }

    // Held by reference, so the stream must outlive the printer.
    QTextStream &m_out;
    int m_depth = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The argument list includes the program name, so size 2 means exactly one file.
    if (args.size() != 2 || args.at(1) == QLatin1String("--help")) {
        err << "usage: xbeltree FILE.xbel\n";
        return 2;
    }

    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly)) {
        err << "xbeltree: " << args.at(1) << ": " << file.errorString() << '\n';
        return 1;
    }
    QDomDocument doc;
    QString error;
    int line = 0;
    // Namespace processing is off; on a parse failure, error and line are filled in for the
    // message below.
    if (!doc.setContent(&file, false, &error, &line)) {
        err << "xbeltree: " << args.at(1) << ":" << line << ": " << error << '\n';
        return 1;
    }
    const VelBookmarkGroup root(doc.documentElement());
    // Any well-formed XML gets this far, so the root tag is checked before anything reaches
    // stdout.
    if (root.internalElement().tagName() != QLatin1String("xbel")) {
        err << "xbeltree: " << args.at(1) << ": not an XBEL file\n";
        return 1;
    }
    out << "(root) folder\n";
    TreePrinter printer(out);
    printer.traverse(root);
    return 0;
}
