// The Netscape reader against the strict line rules it grew from: wherever
// those rules understand a line as a bookmark or a folder, the reader gives
// exactly the same event. The rules are kept here, as they were written, so
// that a change of the reader cannot move them along with it. They run over
// every Netscape file of the corpus and over a generated set of lines.

#include <VelCharsets>
#include <VelMozillaBookmarkImporterImpl>

#include "eventrecorder.h"
#include "testsupport.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The strict rules read a line in pieces of at most this many bytes.
constexpr int pieceSize = 16383;

bool startsWithUpper(const QByteArray &line, const char *prefix)
{
    const int n = int(qstrlen(prefix));
    return line.size() >= n && qstrnicmp(line.constData(), prefix, n) == 0;
}

QString decoded(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

// Whether @p text is a run of well-formed attributes (a name, and a value
// in double, single or no quotes), each after a blank: then the first '>'
// after it ends the tag, whichever way a reader takes the tag apart.
bool wellFormedAttributes(const QByteArray &text)
{
    static const QRegularExpression attributes(QStringLiteral(
        "^(?:\\s+[^\\s=\"'<>/]+(?:\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s\"'=<>`]+))?)*\\s*$"));
    return attributes.match(QString::fromLatin1(text)).hasMatch();
}

// Whether the title after a tag, up to the first '<', is the whole title:
// nothing but the closing tag @p closing (upper case) starts with '<'.
bool titleEndsAtItsTag(const QByteArray &rest, const char *closing)
{
    const int lt = rest.indexOf('<');
    return lt < 0 || startsWithUpper(rest.mid(lt), closing);
}

QByteArray textAfterTag(const QByteArray &line, int gt)
{
    if (gt < 0)
        return QByteArray();
    const int lt = line.indexOf('<', gt + 1);
    return line.mid(gt + 1, lt < 0 ? -1 : lt - gt - 1);
}

/**
 * The strict rules for one line (without its line end): the bookmark or
 * folder event they find, as EventRecorder writes it, or an empty string.
 * @p understood is set when the line is one the rules read as its writer
 * meant it; lines that show one of the faults the reader mends (a line
 * longer than one piece, an HREF value not in double quotes or holding a
 * character reference, a '>' in a quoted value before the tag's end, a '<'
 * in a title) are not.
 */
QString strictEvent(const QByteArray &raw, bool *understood)
{
    *understood = false;
    if (raw.size() + 1 > pieceSize)
        return QString();
    QByteArray line = raw.trimmed();
    while (startsWithUpper(line, "<HR>"))
        line = line.mid(4).trimmed();
    if (line.isEmpty())
        return QString();

    const bool plain = startsWithUpper(line, "<DT><A HREF=");
    if (plain || startsWithUpper(line, "<DT><H3><A HREF=")) {
        const int firstQuote = line.indexOf('"');
        const int secondQuote = firstQuote < 0 ? -1 : line.indexOf('"', firstQuote + 1);
        if (secondQuote < 0)
            return QString();
        const QByteArray url = line.mid(firstQuote + 1, secondQuote - firstQuote - 1);
        const int gt = line.indexOf('>', secondQuote + 1);
        const QByteArray title = textAfterTag(line, gt);
        *understood = firstQuote == (plain ? 12 : 16) && !url.contains('&')
            && (gt < 0 ? wellFormedAttributes(line.mid(secondQuote + 1))
                       : wellFormedAttributes(line.mid(secondQuote + 1, gt - secondQuote - 1))
                        && titleEndsAtItsTag(line.mid(gt + 1), "</A>"));
        return QStringLiteral("bookmark|") + VelCharsets::resolveEntities(decoded(title))
            + QLatin1Char('|') + decoded(url) + QLatin1Char('|');
    }
    if (startsWithUpper(line, "<DT><H3")) {
        int gt = line.indexOf('>', 7);
        const bool closed = gt >= 0;
        if (gt < 0)
            gt = line.size();
        const QByteArray name = textAfterTag(line, gt);
        QByteArray attributes = gt > 8 ? line.mid(8, gt - 8) : QByteArray();
        const bool folded = attributes.startsWith("FOLDED");
        if (folded && (attributes.size() == 6 || attributes.at(6) == ' '))
            attributes.remove(0, attributes.size() == 6 ? 6 : 7);
        const char after = line.size() > 7 ? line.at(7) : '\0';
        // The FOLDED keyword anywhere but first is read since.
        static const QRegularExpression laterKeyword(QStringLiteral("\\sFOLDED(\\s|$)"));
        *understood = (after == '>' || after == ' ' || after == '\t')
            && (folded || !laterKeyword.match(QString::fromLatin1(line.mid(7, gt - 7))).hasMatch())
            && wellFormedAttributes(line.mid(7, gt - 7))
            && (!closed || titleEndsAtItsTag(line.mid(gt + 1), "</H3>"));
        return QStringLiteral("folder|") + VelCharsets::resolveEntities(decoded(name))
            + QLatin1Char('|') + (folded ? QLatin1String("closed") : QLatin1String("open"))
            + QLatin1Char('|') + decoded(attributes);
    }
    return QString();
}

struct Strict
{
    QStringList events; // of the understood lines, in order
    QList<QByteArray> lines; // those lines
    int found = 0; // bookmark and folder lines, understood or not
};

// The strict rules over a whole file: the header up to the first line
// that holds "<DL>", then line by line.
Strict strictReading(const QByteArray &content)
{
    Strict strict;
    bool header = true;
    for (const QByteArray &line : content.split('\n')) {
        if (header) {
            header = !line.contains("<DL>");
            continue;
        }
        bool understood = false;
        const QString event = strictEvent(line, &understood);
        if (event.isEmpty())
            continue;
        ++strict.found;
        if (understood) {
            strict.events << event;
            strict.lines << line;
        }
    }
    return strict;
}

QStringList entryEvents(const QStringList &events)
{
    QStringList entries;
    for (const QString &event : events) {
        if (event.startsWith(QLatin1String("bookmark|"))
            || event.startsWith(QLatin1String("folder|")))
            entries << event;
    }
    return entries;
}

// A line of the generated set: the pieces real files are made of, and the
// ones the reader mends, put together at random.
QByteArray generatedLine(QRandomGenerator &random)
{
    auto pick = [&](const QList<QByteArray> &choices) {
        return choices.at(int(random.bounded(choices.size())));
    };
    QByteArray line = pick({ "", "", "    ", "\t", "<HR>", "<hr> <HR>  " });
    const int kind = int(random.bounded(10));
    if (kind == 0)
        return line + pick({ "</DL><p>", "</DL>", "</dl><P>", "<DL><p>", "<DD>Text <b>", "" });
    line += pick({ "<DT>", "<DT>", "<dt>", "<DT> " });
    QByteArray attributes;
    const int count = int(random.bounded(4));
    for (int i = 0; i < count; ++i) {
        attributes
            += pick({ " ADD_DATE=\"1\"", " ICON=\"data:image/png;base64,AAAA\"", " TAGS='a,b'",
                      " SUBSCRIBE", " TITLE=\"a>b\"", " X=bare", " LAST_MODIFIED=\"12\"" });
        if (random.bounded(30) == 0)
            attributes += " ICON=\"" + QByteArray(int(random.bounded(70000)), 'I') + '"';
    }
    const QByteArray title = pick({ "Title", "", "Tom &amp; Jerry", "a < b", "caf\xc3\xa9",
                                    "x<i>y</i>", "  spaced  ", "&#33;&lt;&gt;" });
    if (kind < 7) {
        const QByteArray href = pick(
            { "HREF=\"http://a.example/\"", "HREF=\"http://b.example/?x=1&amp;y=2\"", "href=\"u\"",
              "HREF='http://c.example/'", "HREF=http://d.example/", "HREF=\"\"",
              "HREF=\"http://e.example/?q=a>b\"", "HREF=\"http://unclosed.example/" });
        const bool first = random.bounded(2) == 0;
        line += pick({ "<A ", "<a ", "<H3><A " })
            + (first ? href + attributes : attributes.mid(1) + ' ' + href);
        line += pick({ ">", ">", " >", "" }) + title + pick({ "</A>", "</a>", "", "</A> <DD>x" });
    } else {
        line += pick({ "<H3", "<h3", "<H3X" }) + pick({ " FOLDED", "", " folded", "  FOLDED" })
            + attributes + pick({ ">", ">", "" }) + title + pick({ "</H3>", "</h3>", "" });
    }
    if (random.bounded(20) == 0) {
        // Around the piece size of the strict rules and the reader's chunks.
        const int target
            = int(pick({ "16382", "16383", "16384", "65535", "65536", "65537" }).toInt());
        if (line.size() < target)
            line.insert(line.indexOf('>') + 1, QByteArray(target - line.size(), 'f'));
    }
    return line;
}

} // namespace

class TestNetscapeDifferential : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void strictRulesReadTheSame_data();
    void strictRulesReadTheSame();

private:
    QStringList read(const QByteArray &content);

    QTemporaryDir m_dir;
};

void TestNetscapeDifferential::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QStringList TestNetscapeDifferential::read(const QByteArray &content)
{
    const QString path = m_dir.filePath(QStringLiteral("differential.html"));
    if (!VelTest::writeFile(path, content))
        return { QStringLiteral("could not write the file") };
    // The Mozilla importer: UTF-8, as the strict rules decode here.
    VelMozillaBookmarkImporterImpl importer;
    importer.setSourceFile(path);
    EventRecorder recorder(&importer);
    importer.parse();
    return entryEvents(recorder.events);
}

void TestNetscapeDifferential::strictRulesReadTheSame_data()
{
    QTest::addColumn<QByteArray>("content");
    QRandomGenerator random(20261224);
    QByteArray generated = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    for (int i = 0; i < 6000; ++i)
        generated += generatedLine(random) + (random.bounded(8) == 0 ? "\r\n" : "\n");
    QTest::newRow("generated") << generated;

    const QString corpus = VelTest::corpusDir();
    if (corpus.isEmpty())
        return;
    const QDir dir(corpus + QStringLiteral("/netscape"));
    for (const QString &file : dir.entryList(QDir::Files, QDir::Name))
        QTest::newRow(file.toUtf8().constData()) << VelTest::readFile(dir.filePath(file));
}

void TestNetscapeDifferential::strictRulesReadTheSame()
{
    QFETCH(QByteArray, content);
    const Strict strict = strictReading(content);

    // Line by line: the understood lines alone, each read after the others
    // as the only entry of its line.
    QByteArray lines = "<DL><p>\n";
    for (const QByteArray &line : strict.lines)
        lines += line + '\n';
    const QStringList alone = read(lines);
    QCOMPARE(alone.size(), strict.events.size());
    for (int i = 0; i < alone.size(); ++i) {
        if (alone.at(i) != strict.events.at(i)) {
            qWarning() << "line" << strict.lines.at(i).left(300);
            QCOMPARE(alone.at(i), strict.events.at(i));
        }
    }

    // In the whole file: the same events, in the same order, between the
    // ones the reader finds besides (the lines the strict rules lose).
    const QStringList whole = read(content);
    int at = 0;
    for (const QString &event : strict.events) {
        while (at < whole.size() && whole.at(at) != event)
            ++at;
        QVERIFY2(at < whole.size(),
                 qPrintable(QStringLiteral("lost in the file: ") + event.left(300)));
        ++at;
    }
    QVERIFY(whole.size() >= strict.events.size());
    // The generated lines are made to exercise both: a set the strict rules
    // hardly understand would prove nothing.
    if (qstrcmp(QTest::currentDataTag(), "generated") == 0)
        QVERIFY(strict.events.size() >= 500);
    qInfo("%d of %d entry lines understood by the strict rules; the reader finds %d entries",
          int(strict.events.size()), strict.found, int(whole.size()));
}

QTEST_GUILESS_MAIN(TestNetscapeDifferential)
#include "tst_netscapedifferential.moc"
