/*
 * Builds a small bookmark tree in memory, adds a bookmark to its folder and returns 0 only if the
 * new entry has the expected address.
 */
#include <VelBookmark>
#include <VelBookmarkGroup>

#include <QCoreApplication>
#include <QDomDocument>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QDomDocument doc;
    doc.setContent(QStringLiteral("<xbel><bookmark href='https://example.org/'/><folder/></xbel>"));
    VelBookmarkGroup root(doc.documentElement());
    // The folder is the root's second child, index 1, and its new bookmark index 0, hence "/1/0".
    VelBookmarkGroup folder = root.next(root.first()).toGroup();
    const VelBookmark bm = folder.addBookmark(
        QStringLiteral("Consumer"), QUrl(QStringLiteral("https://example.org/\u00e4")), QString());
    QTextStream(stdout) << bm.address() << ' ' << bm.fullText() << ' '
                        << bm.internalElement().attribute(QStringLiteral("href")) << '\n';
    QTextStream(stdout) << "separator: " << root.createNewSeparator().fullText() << '\n';
    return bm.address() == QLatin1String("/1/0") ? 0 : 1;
}
