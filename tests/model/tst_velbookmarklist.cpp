/*
 * Checks how a list of bookmarks is carried by QMimeData, as used for the clipboard and for drag
 * and drop. populateMimeData writes the list both as an XBEL document and as a URL list;
 * fromMimeData turns either format back into bookmarks and prefers XBEL. Bookmarks decoded from
 * XBEL belong to the document the caller passes in, whose former content is replaced, while
 * bookmarks made from bare URLs live elsewhere and leave that document alone. Filling the mime
 * data must not alter the source document.
 */
#include <VelBookmarkGroup>
#include <VelUrlMimeData>

#include <testsupport.h>

#include <QMimeData>
#include <QtTest>

namespace {
// Three top-level entries: a bookmark with a description, a separator, and an open folder with two
// bookmarks of its own.
const char tree[]
    = "<xbel><bookmark href='http://a/'><title>A</title><desc>d</desc></bookmark>"
      "<separator/>"
      "<folder folded='no'><title>F</title><bookmark href='http://b/'><title>B</title></bookmark>"
      "<bookmark href='http://c/'><title>C</title></bookmark></folder></xbel>";
const QString xbelType = QStringLiteral("application/x-xbel");
} // namespace

class TestVelBookmarkList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void populateWritesBothFormats();
    void roundTrip();
    void canDecode_data();
    void canDecode();
    void xbelPreferredOverUrls();
    void urlsBecomeStandaloneBookmarks();
    void replacesTargetDocument();
    void mimeDataTypes();
    void emptyList();
    void singleBookmarkPopulate();
    void nonElementChildGivesNullEntry();
    void characterReferencesAboveBmp();
    void payloadDeclaresThePrefixesItUses();
};

// Collects the direct children in order. A folder is a single entry here, with its content still
// inside it.
static VelBookmark::List allChildren(const VelBookmarkGroup &group)
{
    VelBookmark::List list;
    for (VelBookmark b = group.first(); !b.isNull(); b = group.next(b))
        list.append(b);
    return list;
}

void TestVelBookmarkList::populateWritesBothFormats()
{
    QDomDocument doc = VelTest::documentFromXml(QString::fromLatin1(tree));
    // Kept for the last check: an element appended to another document without being copied would
    // be missing from this one.
    const QString before = doc.toString();
    const VelBookmark::List list = allChildren(VelBookmarkGroup(doc.documentElement()));
    QMimeData mime;
    list.populateMimeData(&mime);
    // The URL list has one entry per bookmark in the list. The separator and the folder have no
    // address and hold their places with an empty QUrl.
    QCOMPARE(mime.urls(), (QList<QUrl> { QUrl(QStringLiteral("http://a/")), QUrl(), QUrl() }));
    QDomDocument payload;
    QVERIFY(payload.setContent(mime.data(xbelType)));
    QCOMPARE(payload.doctype().name(), QStringLiteral("xbel"));
    const QDomElement root = payload.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("xbel"));
    QCOMPARE(root.childNodes().count(), 3);
    // The folder is the last of the three children and must bring both of its bookmarks along.
    QCOMPARE(VelBookmarkGroup(root.lastChildElement()).groupUrlList().size(), 2);
    // The payload starts without an XML declaration, and the children of the root are indented by
    // one space.
    QVERIFY(!mime.data(xbelType).startsWith("<?xml"));
    QVERIFY(mime.data(xbelType).contains("\n <bookmark"));
    QCOMPARE(doc.toString(), before);
}

void TestVelBookmarkList::roundTrip()
{
    QDomDocument doc = VelTest::documentFromXml(QString::fromLatin1(tree));
    const VelBookmark::List list = allChildren(VelBookmarkGroup(doc.documentElement()));
    QMimeData mime;
    list.populateMimeData(&mime);
    QDomDocument target;
    const VelBookmark::List decoded = VelBookmark::List::fromMimeData(&mime, target);
    QCOMPARE(decoded.size(), list.size());
    for (int i = 0; i < list.size(); ++i) {
        // Handles compare by the node they refer to, so a decoded copy differs from its source
        // even when the content is equal.
        QVERIFY(decoded.at(i) != list.at(i));
        QVERIFY(decoded.at(i).internalElement().ownerDocument() == target);
        QString a, b;
        QTextStream sa(&a), sb(&b);
        // Both subtrees are written out as text, so the comparison covers attributes, descriptions
        // and nested bookmarks without naming them one by one.
        list.at(i).internalElement().save(sa, 0);
        decoded.at(i).internalElement().save(sb, 0);
        sa.flush();
        sb.flush();
        QCOMPARE(b, a);
    }
    QCOMPARE(decoded.at(0).description(), QStringLiteral("d"));
    // The source folder has folded='no', so an open folder here shows that the attribute came
    // through.
    QVERIFY(decoded.at(2).toGroup().isOpen());
}

// kind selects what the mime data holds: 0 is a URL list, 1 an XBEL payload and 2 plain text.
void TestVelBookmarkList::canDecode_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("decodable");
    QTest::newRow("urls only") << 0 << true;
    // The payload for this row is a root without children. The presence of the format decides, not
    // the number of bookmarks in it.
    QTest::newRow("xbel only") << 1 << true;
    QTest::newRow("plain text only") << 2 << false;
}

void TestVelBookmarkList::canDecode()
{
    QFETCH(int, kind);
    QFETCH(bool, decodable);
    QMimeData mime;
    if (kind == 0)
        mime.setUrls({ QUrl(QStringLiteral("http://a/")) });
    else if (kind == 1)
        mime.setData(xbelType, "<xbel/>");
    else
        mime.setText(QStringLiteral("just text"));
    QCOMPARE(VelBookmark::List::canDecode(&mime), decodable);
}

// The two formats name different addresses, so the result shows which one was read. XBEL wins and
// the URL list is not merged in: one bookmark comes back, not two.
void TestVelBookmarkList::xbelPreferredOverUrls()
{
    QMimeData mime;
    mime.setUrls({ QUrl(QStringLiteral("http://url-list/")) });
    mime.setData(xbelType,
                 "<xbel><bookmark href='http://xbel/'><title>X</title></bookmark></xbel>");
    QDomDocument target;
    const VelBookmark::List decoded = VelBookmark::List::fromMimeData(&mime, target);
    QCOMPARE(decoded.size(), 1);
    QCOMPARE(decoded.first().url(), QUrl(QStringLiteral("http://xbel/")));
}

void TestVelBookmarkList::urlsBecomeStandaloneBookmarks()
{
    QMimeData mime;
    const QUrl first(QStringLiteral("http://example.org/a%20b"));
    const QUrl second(QStringLiteral("https://example.org/\u00e9"));
    mime.setUrls({ first, second });
    QDomDocument target = VelTest::documentFromXml(QStringLiteral("<keep/>"));
    const VelBookmark::List decoded = VelBookmark::List::fromMimeData(&mime, target);
    QCOMPARE(decoded.size(), 2);
    // A bare URL brings no title, so its display form serves as one.
    QCOMPARE(decoded.at(0).fullText(), first.toDisplayString());
    QCOMPARE(decoded.at(1).url(), second);
    // The URL path builds its bookmarks outside the target document, which therefore keeps its own
    // root element.
    QVERIFY(decoded.at(0).internalElement().ownerDocument() != target);
    QCOMPARE(target.documentElement().tagName(), QStringLiteral("keep"));
    // Null QDom nodes can be queried without a check and give empty strings. The chain is
    // therefore empty when the block, the icon element or its name is absent.
    QVERIFY(decoded.at(0)
                .metaData(DesktopMetadataOwner, false)
                .namedItem(QStringLiteral("bookmark:icon"))
                .toElement()
                .attribute(QStringLiteral("name"))
                .isEmpty());
}

// Decoding XBEL overwrites the target document: the old root and its child are gone afterwards. A
// caller must not pass a document whose content it still needs.
void TestVelBookmarkList::replacesTargetDocument()
{
    QMimeData mime;
    mime.setData(xbelType, "<xbel><separator/></xbel>");
    QDomDocument target = VelTest::documentFromXml(QStringLiteral("<old><child/></old>"));
    const VelBookmark::List decoded = VelBookmark::List::fromMimeData(&mime, target);
    QCOMPARE(decoded.size(), 1);
    QVERIFY(decoded.first().isSeparator());
    QCOMPARE(target.documentElement().tagName(), QStringLiteral("xbel"));
}

void TestVelBookmarkList::mimeDataTypes()
{
    const QStringList types = VelBookmark::List::mimeDataTypes();
    // XBEL stands first, and the URL formats follow in the order VelUrlMimeData gives them.
    QCOMPARE(types.first(), xbelType);
    QCOMPARE(types.mid(1), VelUrlMimeData::mimeDataTypes());
    QVERIFY(types.contains(QStringLiteral("text/uri-list")));
}

// An empty list still writes a well-formed payload whose root has no children, so the format is
// present but decodes to nothing.
void TestVelBookmarkList::emptyList()
{
    QMimeData mime;
    VelBookmark::List().populateMimeData(&mime);
    QVERIFY(mime.urls().isEmpty());
    QDomDocument payload;
    QVERIFY(payload.setContent(mime.data(xbelType)));
    QVERIFY(payload.documentElement().firstChild().isNull());
    QDomDocument target;
    QVERIFY(VelBookmark::List::fromMimeData(&mime, target).isEmpty());
    // Mime data without a usable format gives an empty list as well.
    QMimeData nothing;
    QVERIFY(VelBookmark::List::fromMimeData(&nothing, target).isEmpty());
}

// A single bookmark writes the same formats as a list, so its data can be read back with the
// list's decoder.
void TestVelBookmarkList::singleBookmarkPopulate()
{
    QDomDocument doc = VelTest::documentFromXml(QString::fromLatin1(tree));
    QMimeData mime;
    VelBookmarkGroup(doc.documentElement()).first().populateMimeData(&mime);
    QCOMPARE(mime.urls(), QList<QUrl> { QUrl(QStringLiteral("http://a/")) });
    QDomDocument target;
    QCOMPARE(VelBookmark::List::fromMimeData(&mime, target).first().fullText(),
             QStringLiteral("A"));
}

// Decoding makes an entry for each child node of the root, comments included. The comment becomes
// a null bookmark at index 0 instead of being skipped, so users of the list have to expect null
// entries.
void TestVelBookmarkList::nonElementChildGivesNullEntry()
{
    QMimeData mime;
    mime.setData(xbelType, "<xbel><!-- note --><bookmark/></xbel>");
    QDomDocument target;
    const VelBookmark::List decoded = VelBookmark::List::fromMimeData(&mime, target);
    QCOMPARE(decoded.size(), 2);
    QVERIFY(decoded.at(0).isNull());
    QVERIFY(!decoded.at(1).isNull());
}

// Another program may write characters outside the BMP as references; they
// were decoded into unrelated private-use characters.
void TestVelBookmarkList::characterReferencesAboveBmp()
{
    QMimeData mime;
    // The decimal reference 128578 is 0x1F642, which is above 0xFFFF and takes a surrogate pair in
    // a QString. The decoded title is therefore four UTF-16 units long: a, the two halves of the
    // pair, and b.
    mime.setData(xbelType, "<xbel><bookmark><title>a&#128578;b</title></bookmark></xbel>");
    QDomDocument target;
    const VelBookmark::List decoded = VelBookmark::List::fromMimeData(&mime, target);
    QCOMPARE(decoded.size(), 1);
    const char32_t smile = 0x1F642;
    QCOMPARE(decoded.first().fullText(),
             QLatin1Char('a') + QString::fromUcs4(&smile, 1) + QLatin1Char('b'));
}

void TestVelBookmarkList::payloadDeclaresThePrefixesItUses()
{
    // The source document declares its prefixes on its root, which the
    // payload does not carry.
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel xmlns:bookmark=\"%1\" xmlns:mime=\"%2\">"
                       "<bookmark href=\"http://a/\"><title>A</title></bookmark>"
                       "<bookmark href=\"http://b/\"><title>B</title></bookmark></xbel>")
            .arg(DesktopBookmarksNamespace, SharedMimeInfoNamespace));
    VelBookmarkGroup root(doc.documentElement());
    VelBookmark a = root.first();
    // These two setters give the first bookmark the elements bookmark:icon and mime:mime-type. The
    // second bookmark stays without prefixed names.
    a.setIcon(QStringLiteral("www"));
    a.setMimeType(QStringLiteral("text/html"));

    QMimeData withPrefixes;
    allChildren(root).populateMimeData(&withPrefixes);
    const QByteArray payload = withPrefixes.data(xbelType);
    const VelTest::NamespaceRead read = VelTest::namespaceAwareRead(payload);
    // A namespace-aware reader reports an undeclared prefix as an error, so the payload has to
    // declare both prefixes itself.
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.uris.value(QStringLiteral("bookmark:icon")), DesktopBookmarksNamespace);
    QCOMPARE(read.uris.value(QStringLiteral("mime:mime-type")), SharedMimeInfoNamespace);
    // One declaration per prefix is enough for the whole payload; a higher count would mean that
    // they are repeated.
    QCOMPARE(payload.count("xmlns:"), 2);

    // A payload without prefixed names stays as it was.
    QMimeData plain;
    root.next(a).populateMimeData(&plain);
    QVERIFY(!plain.data(xbelType).contains("xmlns"));
}

QTEST_GUILESS_MAIN(TestVelBookmarkList)
#include "tst_velbookmarklist.moc"
