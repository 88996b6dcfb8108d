// The quick nesting scan that stands in for the full vetting when the tree
// builder checks well-formedness itself must reach the same verdict on
// every well-formed document: markup hidden in comments, processing
// instructions, CDATA sections and quoted values counts for nothing,
// empty elements count for their level, and a document that declares
// anything is vetted in full.

#include "velxml_p.h"

#include <QtTest>

Q_DECLARE_METATYPE(BookmarkXml::Verdict)

class TestXmlVetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boundsAgreeWithFullVetting_data();
    void boundsAgreeWithFullVetting();
    void boundsLeaveWellFormednessToTheReader();
};

namespace {

constexpr int limit = 3;

} // namespace

void TestXmlVetting::boundsAgreeWithFullVetting_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<BookmarkXml::Verdict>("verdict");
    using V = BookmarkXml::Verdict;

    QTest::newRow("at the limit") << QByteArray("<a><b><c/></b></a>") << V::Readable;
    QTest::newRow("past the limit") << QByteArray("<a><b><c><d></d></c></b></a>") << V::TooDeep;
    QTest::newRow("empty element past the limit")
        << QByteArray("<a><b><c><d/></c></b></a>") << V::TooDeep;
    QTest::newRow("siblings at the limit")
        << QByteArray("<a><b><c/><c></c><c/></b><b/></a>") << V::Readable;
    QTest::newRow("tags in a comment") << QByteArray("<a><!-- <b><c><d> --></a>") << V::Readable;
    QTest::newRow("tags in CDATA") << QByteArray("<a><![CDATA[<b><c><d>]]></a>") << V::Readable;
    QTest::newRow("tags in a processing instruction")
        << QByteArray("<?xml version=\"1.0\"?><a><?pi <b><c><d>?></a>") << V::Readable;
    QTest::newRow("quoted > and />")
        << QByteArray("<a x=\"1>2\" y='/>'><b z=\">\"><c w=\"/\"/></b></a>") << V::Readable;
    QTest::newRow("quoted / does not close")
        << QByteArray("<a><b x=\"/\"><c y='/'><d/></c></b></a>") << V::TooDeep;
    QTest::newRow("other quote inside a value")
        << QByteArray("<a x=\"it's >\"><b y='say \"/>\"'><c><d/></c></b></a>") << V::TooDeep;
    QTest::newRow("external document type with a bracket in its literal")
        << QByteArray("<!DOCTYPE a SYSTEM \"x[y].dtd\"><a><b><c/></b></a>") << V::Readable;
    QTest::newRow("end tag with spaces") << QByteArray("<a><b ><c\n/></b\n></a >") << V::Readable;

    QTest::newRow("not XML at all") << QByteArray("just text <a/>") << V::NotWellFormed;
    QTest::newRow("a second document element") << QByteArray("<a/><b/>") << V::NotWellFormed;
    // Constructs cut by the 64 KiB pieces the document is read in.
    QTest::newRow("comment across pieces")
        << ("<a><!--" + QByteArray("<b>").repeated(30000) + "--></a>") << V::Readable;
    QTest::newRow("value across pieces")
        << ("<a x=\"" + QByteArray(70000, '>') + "\"><b><c><d/></c></b></a>") << V::TooDeep;

    // An internal subset may declare entities: vetted in full.
    QByteArray bomb = "<!DOCTYPE a [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]><a>";
    bomb += QByteArray("&e;").repeated(400) + "</a>";
    QTest::newRow("entity bomb") << bomb << V::EntityExpansion;
    QTest::newRow("declared but harmless")
        << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]><a><b>&e;</b></a>") << V::Readable;
}

void TestXmlVetting::boundsAgreeWithFullVetting()
{
    QFETCH(QByteArray, xml);
    QFETCH(BookmarkXml::Verdict, verdict);
    const qint64 size = BookmarkXml::maxDocumentSize;
    QCOMPARE(BookmarkXml::read(xml, size, limit, BookmarkXml::Checks::All).verdict, verdict);
    const BookmarkXml::Reading bounds
        = BookmarkXml::read(xml, size, limit, BookmarkXml::Checks::Bounds);
    QCOMPARE(bounds.verdict, verdict);
    if (verdict == BookmarkXml::Verdict::Readable)
        QVERIFY(!bounds.text.isEmpty());
}

void TestXmlVetting::boundsLeaveWellFormednessToTheReader()
{
    // Only the full vetting tells a broken document; the bounds pass it on
    // to the reader, which refuses it while building.
    const QByteArray broken = "<a><b></c></a>";
    const qint64 size = BookmarkXml::maxDocumentSize;
    QCOMPARE(BookmarkXml::read(broken, size, limit, BookmarkXml::Checks::All).verdict,
             BookmarkXml::Verdict::NotWellFormed);
    const BookmarkXml::Reading bounds
        = BookmarkXml::read(broken, size, limit, BookmarkXml::Checks::Bounds);
    QCOMPARE(bounds.verdict, BookmarkXml::Verdict::Readable);
    QXmlStreamReader reader(bounds.text);
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY(reader.hasError());

    // A surplus end tag would let a scan undercount what follows it: such a
    // document is vetted in full.
    const QByteArray surplus = "<a></a></x><b><c><d><e/></d></c></b>";
    QCOMPARE(BookmarkXml::read(surplus, size, limit, BookmarkXml::Checks::Bounds).verdict,
             BookmarkXml::Verdict::NotWellFormed);
}

QTEST_GUILESS_MAIN(TestXmlVetting)
#include "tst_xmlvetting.moc"
