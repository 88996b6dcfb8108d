#ifndef VEL_HTMLREADBACK_H
#define VEL_HTMLREADBACK_H

#include <VelBookmarkGroupTraverser>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace VelTest {

/**
 * The bookmarks and folders of a UTF-8 HTML file as Python's html.parser, a
 * reader that shares nothing with the library, finds them: one entry per
 * <A> ("A", its HREF or "<none>", its text) or <H3> ("H3", its text), in
 * document order, references resolved. False, with @p error set, when
 * python3 is not installed or fails.
 */
inline bool readWithPythonHtmlParser(const QString &path, QVector<QStringList> *entries,
                                     QString *error)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        *error = QStringLiteral("python3 is not installed");
        return false;
    }
    static const char script[] = R"(
import html.parser, json, sys
class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = None
        self.found = []
    def handle_starttag(self, tag, attrs):
        if tag in ('a', 'h3'):
            href = dict(attrs).get('href')
            self.open = [tag.upper(), '<none>' if href is None else href, '']
    def handle_data(self, data):
        if self.open is not None:
            self.open[2] += data
    def handle_endtag(self, tag):
        if self.open is not None and tag.upper() == self.open[0]:
            self.found.append([self.open[0], self.open[1], self.open[2]] if self.open[0] == 'A'
                              else ['H3', self.open[2]])
            self.open = None
reader = Reader()
with open(sys.argv[1], encoding='utf-8', errors='replace') as f:
    reader.feed(f.read())
reader.close()
json.dump(reader.found, sys.stdout)
)";
    QProcess process;
    process.start(python, { QStringLiteral("-c"), QString::fromUtf8(script), path });
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        *error = QStringLiteral("python3 failed: ")
            + QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    const QJsonArray found = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    entries->clear();
    for (const QJsonValue &entry : found) {
        QStringList fields;
        for (const QJsonValue &field : entry.toArray())
            fields << field.toString();
        entries->append(fields);
    }
    return true;
}

/**
 * What readWithPythonHtmlParser() should find in an export of the tree below
 * @p root: its bookmarks with their fully encoded URLs, and its folders.
 */
inline QVector<QStringList> htmlEntriesOf(const VelBookmarkGroup &root)
{
    struct Entries : VelBookmarkGroupTraverser
    {
        QVector<QStringList> entries;
        void visit(const VelBookmark &bk) override
        {
            if (!bk.isSeparator())
                entries.append(
                    { QStringLiteral("A"), bk.url().toString(QUrl::FullyEncoded), bk.fullText() });
        }
        void visitEnter(const VelBookmarkGroup &grp) override
        {
            entries.append({ QStringLiteral("H3"), grp.fullText() });
        }
    } entries;
    entries.traverse(root);
    return entries.entries;
}

} // namespace VelTest

#endif
