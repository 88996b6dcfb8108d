// Every file of the corpus (Netscape HTML, XBEL, Opera hotlists, Internet
// Explorer trees), read from the corpus folder (never copied here), exported
// to an Opera hotlist and to an Internet Explorer tree and imported back:
// every bookmark comes back, and through the hotlist every separator too,
// in its place.

#include <VelBookmarkDomBuilder>
#include <VelIEBookmarkExporterImpl>
#include <VelIEBookmarkImporterImpl>
#include <VelMozillaBookmarkImporterImpl>
#include <VelOperaBookmarkExporterImpl>
#include <VelOperaBookmarkImporterImpl>
#include <VelXBELBookmarkImporterImpl>

#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

QDomDocument importInto(VelBookmarkImporterBase *importer, const QString &path)
{
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral("<!DOCTYPE xbel><xbel/>"));
    VelBookmarkDomBuilder builder(VelBookmarkGroup(doc.documentElement()), nullptr);
    importer->setSourceFile(path);
    builder.connectImporter(importer);
    importer->parse();
    return doc;
}

std::unique_ptr<VelBookmarkImporterBase> importerFor(const QString &format)
{
    if (format == QLatin1String("netscape"))
        return std::unique_ptr<VelBookmarkImporterBase>(new VelMozillaBookmarkImporterImpl);
    if (format == QLatin1String("xbel"))
        return std::unique_ptr<VelBookmarkImporterBase>(new VelXBELBookmarkImporterImpl);
    if (format == QLatin1String("opera"))
        return std::unique_ptr<VelBookmarkImporterBase>(new VelOperaBookmarkImporterImpl);
    return std::unique_ptr<VelBookmarkImporterBase>(new VelIEBookmarkImporterImpl);
}

QString url(const VelBookmark &bk)
{
    return bk.url().toString(QUrl::FullyEncoded);
}

// The tree as an Opera hotlist carries it: structure, titles without
// trailing white space (lines are trimmed on reading), URLs compared once
// encoded (the hotlist holds them decoded), separators.
class HotlistView : public VelBookmarkGroupTraverser
{
public:
    QStringList lines;
    int bookmarks = 0;
    int separators = 0;

    void visit(const VelBookmark &bk) override
    {
        if (bk.isSeparator()) {
            ++separators;
            lines << indent() + QStringLiteral("S");
            return;
        }
        ++bookmarks;
        lines << indent() + QStringLiteral("B ") + chopped(bk.fullText()) + QStringLiteral(" <")
                + url(bk) + QLatin1Char('>');
    }
    void visitEnter(const VelBookmarkGroup &grp) override
    {
        lines << indent() + QStringLiteral("F ") + chopped(grp.fullText());
        ++m_depth;
    }
    void visitLeave(const VelBookmarkGroup &) override { --m_depth; }

private:
    static QString chopped(QString s)
    {
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        return s;
    }
    QString indent() const { return QString(m_depth * 2, QLatin1Char(' ')); }
    int m_depth = 0;
};

// What an Internet Explorer tree keeps of the bookmarks: their URLs. Names
// are made file-safe and numbered, children are listed by name, folders of
// one title share a directory and separators have no place.
class Urls : public VelBookmarkGroupTraverser
{
public:
    QStringList urls;
    int separators = 0;

    void visit(const VelBookmark &bk) override
    {
        if (bk.isSeparator())
            ++separators;
        else
            urls << url(bk);
    }
};

} // namespace

class TestCorpusExports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrips_data();
    void roundTrips();
};

void TestCorpusExports::roundTrips_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("path");
    const QString corpus = VelTest::corpusDir();
    if (corpus.isEmpty()) {
        QTest::newRow("no corpus") << QString() << QString();
        return;
    }
    for (const QString &format :
         { QStringLiteral("netscape"), QStringLiteral("xbel"), QStringLiteral("opera") }) {
        const QDir dir(corpus + QLatin1Char('/') + format);
        for (const QString &file : dir.entryList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(format + QLatin1Char('/') + file))
                << format << dir.filePath(file);
    }
    const QDir ie(corpus + QStringLiteral("/ie"));
    for (const QString &tree : ie.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        QTest::newRow(qPrintable(QStringLiteral("ie/") + tree))
            << QStringLiteral("ie") << ie.filePath(tree);
}

void TestCorpusExports::roundTrips()
{
    VEL_REQUIRE_CORPUS(corpus);
    QFETCH(QString, format);
    QFETCH(QString, path);

    const QDomDocument doc = importInto(importerFor(format).get(), path);
    const VelBookmarkGroup root(doc.documentElement());
    HotlistView original;
    original.traverse(root);
    if (original.bookmarks == 0)
        QSKIP("the reader finds no bookmark in this file (see the corpus import tests)");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // Opera: the same tree, separators included.
    const QString hotlist = dir.filePath(QStringLiteral("bookmarks.adr"));
    VelOperaBookmarkExporterImpl(hotlist).write(root);
    VelOperaBookmarkImporterImpl operaImporter;
    const QDomDocument fromOpera = importInto(&operaImporter, hotlist);
    HotlistView back;
    back.traverse(VelBookmarkGroup(fromOpera.documentElement()));
    QCOMPARE(back.bookmarks, original.bookmarks);
    QCOMPARE(back.separators, original.separators);
    QCOMPARE(back.lines.size(), original.lines.size());
    for (int i = 0; i < back.lines.size(); ++i)
        QCOMPARE(back.lines.at(i), original.lines.at(i));

    // Internet Explorer: every bookmark, and nothing in place of the
    // separators.
    const QString tree = dir.filePath(QStringLiteral("Favorites"));
    VelIEBookmarkExporterImpl(tree).write(root);
    VelIEBookmarkImporterImpl ieImporter;
    const QDomDocument fromIe = importInto(&ieImporter, tree);
    Urls before;
    before.traverse(root);
    Urls after;
    after.traverse(VelBookmarkGroup(fromIe.documentElement()));
    std::sort(before.urls.begin(), before.urls.end());
    std::sort(after.urls.begin(), after.urls.end());
    QCOMPARE(after.urls.size(), before.urls.size());
    QCOMPARE(after.urls, before.urls);
    QCOMPARE(after.separators, 0);
}

QTEST_GUILESS_MAIN(TestCorpusExports)
#include "tst_corpusexports.moc"
