/*
 * Checks VelBookmark as a light handle on an element of an XBEL document: what kind it is, how
 * title, address and icon are read and written, and how its position is expressed as an address
 * such as "/1/2". Most tests parse a small document or create an element, wrap it, and compare
 * both the handle's answers and the underlying XML. The address tests cover two separate routes,
 * one that walks the tree and one that works on strings alone. Null and detached elements are
 * tested as valid input with defined answers.
 */
#include <VelBookmark>
#include <VelBookmarkGroup>

#include <testsupport.h>

#include <QtTest>

class TestVelBookmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kindByTag_data();
    void kindByTag();
    void copiesShareTheElement();
    void nullBookmarkIsNeutral();
    void fullTextReplacesLineFeeds();
    void textIsSqueezed();
    void separatorText();
    void setFullTextAppendsTitleLast();
    void setFullTextKeepsOtherTitleChildren();
    void urlEncodings();
    void rootAddress();
    void addressSkipsUnknownTags();
    void detachedAddresses();
    void deepAddressNoRecursion();
    void staticAddresses_data();
    void staticAddresses();
    void commonParent_data();
    void commonParent();
    void standaloneBookmark();
    void standaloneBookmarkStaysEditable();
};

// Only the tag name decides the kind. "xbel", the root, counts as a group like "folder", while an
// unknown tag is neither group nor separator.
void TestVelBookmark::kindByTag_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("separator");
    QTest::newRow("folder") << "folder" << true << false;
    QTest::newRow("xbel") << "xbel" << true << false;
    QTest::newRow("separator") << "separator" << false << true;
    QTest::newRow("bookmark") << "bookmark" << false << false;
    QTest::newRow("other tag") << "title" << false << false;
    QTest::newRow("case matters") << "Folder" << false << false;
}

void TestVelBookmark::kindByTag()
{
    QFETCH(QString, tag);
    QFETCH(bool, group);
    QFETCH(bool, separator);
    QDomDocument doc;
    // The element is not inserted into the document, so the kind cannot depend on its place in a
    // tree.
    const VelBookmark bk(doc.createElement(tag));
    QCOMPARE(bk.isGroup(), group);
    QCOMPARE(bk.isSeparator(), separator);
    // Null means that there is no element at all; an unsuitable tag does not make a bookmark null.
    QVERIFY(!bk.isNull());
}

void TestVelBookmark::copiesShareTheElement()
{
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><bookmark href='a'><title>One</title></bookmark>"
                       "<bookmark href='a'><title>One</title></bookmark></xbel>"));
    VelBookmarkGroup root(doc.documentElement());
    VelBookmark first = root.first();
    // Copying the handle does not copy the element, so an edit through either one is visible
    // through both.
    VelBookmark copy = first;
    copy.setFullText(QStringLiteral("Changed"));
    QCOMPARE(first.fullText(), QStringLiteral("Changed"));
    QVERIFY(first == copy);
    // Equal content, different elements: not the same node.
    VelBookmark second = root.next(first);
    second.setFullText(QStringLiteral("Changed"));
    QVERIFY(first != second);
    // Two handles without an element are equal, although they share no node.
    QVERIFY(VelBookmark() == VelBookmark());
}

void TestVelBookmark::nullBookmarkIsNeutral()
{
    VelBookmark bk;
    QVERIFY(bk.isNull());
    QVERIFY(!bk.isGroup());
    QVERIFY(!bk.isSeparator());
    QVERIFY(!bk.hasParent());
    QVERIFY(bk.fullText().isEmpty());
    QVERIFY(bk.text().isEmpty());
    QVERIFY(bk.url().isEmpty());
    // An address needs an element. The marker is "ERROR" and not an empty string, because the
    // empty address already belongs to the root.
    QCOMPARE(bk.address(), QStringLiteral("ERROR"));
    QVERIFY(bk.icon().isEmpty());
    // The setters have to accept a null bookmark and leave it null: they neither crash nor create
    // an element, as the reads below confirm.
    bk.setFullText(QStringLiteral("x"));
    bk.setUrl(QUrl(QStringLiteral("http://x/")));
    bk.setIcon(QStringLiteral("x"));
    bk.setMetaDataItem(QStringLiteral("k"), QStringLiteral("v"));
    bk.updateAccessMetadata();
    QVERIFY(bk.fullText().isEmpty());
    QVERIFY(bk.metaDataItem(QStringLiteral("k")).isNull());
    QVERIFY(!bk.showInToolbar());
    QVERIFY(bk.parentGroup().isNull());
}

// Line feeds are replaced on reading only. The stored title keeps them, both when it comes from
// the file and when it is set through setFullText(), so reading a title does not alter the
// document.
void TestVelBookmark::fullTextReplacesLineFeeds()
{
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><bookmark><title>two\nwords</title></bookmark></xbel>"));
    const VelBookmark bk = VelBookmarkGroup(doc.documentElement()).first();
    QCOMPARE(bk.fullText(), QStringLiteral("two words"));
    QCOMPARE(bk.internalElement().firstChildElement().text(), QStringLiteral("two\nwords"));

    VelBookmark edited = bk;
    edited.setFullText(QStringLiteral("a\nb"));
    QCOMPARE(edited.internalElement().firstChildElement().text(), QStringLiteral("a\nb"));
    QCOMPARE(edited.fullText(), QStringLiteral("a b"));
}

void TestVelBookmark::textIsSqueezed()
{
    QDomDocument doc;
    VelBookmark bk(doc.createElement(QStringLiteral("bookmark")));
    // Four times ten digits and an X give 41 characters, one more than text() may show. The X
    // marks the end, so the checks can tell that the middle is shortened and both ends remain.
    const QString longText = QStringLiteral("0123456789").repeated(4) + QStringLiteral("X");
    bk.setFullText(longText);
    QCOMPARE(bk.fullText(), longText);
    QVERIFY(bk.text().length() <= 40);
    QVERIFY(bk.text().startsWith(QLatin1Char('0')));
    QVERIFY(bk.text().endsWith(QLatin1Char('X')));
    // Exactly 40 characters is still within the limit and has to come back unchanged.
    bk.setFullText(longText.left(40));
    QCOMPARE(bk.text(), longText.left(40));
}

void TestVelBookmark::separatorText()
{
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><separator><title>ignored</title></separator></xbel>"));
    const VelBookmark sep = VelBookmarkGroup(doc.documentElement()).first();
    QVERIFY(sep.isSeparator());
    // A separator reports a fixed text, even though this one carries a title element.
    QCOMPARE(sep.fullText(), QStringLiteral("--- separator ---"));
}

void TestVelBookmark::setFullTextAppendsTitleLast()
{
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><bookmark><info/><desc>d</desc></bookmark></xbel>"));
    VelBookmark bk = VelBookmarkGroup(doc.documentElement()).first();
    bk.setFullText(QStringLiteral("New"));
    // The missing title is created behind the existing <info> and <desc>, not in front of them.
    QCOMPARE(bk.internalElement().lastChildElement().tagName(), QStringLiteral("title"));
    QCOMPARE(bk.fullText(), QStringLiteral("New"));
}

// The title is "old" followed by a <b> element. Reading joins the text of all children, so after
// the edit the result is "new" plus the untouched "bold".
void TestVelBookmark::setFullTextKeepsOtherTitleChildren()
{
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><bookmark><title>old<b>bold</b></title></bookmark></xbel>"));
    VelBookmark bk = VelBookmarkGroup(doc.documentElement()).first();
    bk.setFullText(QStringLiteral("new"));
    // Only the first child (the text node) changes; the rest stays.
    QCOMPARE(bk.fullText(), QStringLiteral("newbold"));
}

void TestVelBookmark::urlEncodings()
{
    QDomDocument doc(QStringLiteral("xbel"));
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(root);
    VelBookmarkGroup group(root);
    const QUrl url(QStringLiteral("http://example.org/a b/\u00e9"));
    VelBookmark added = group.addBookmark(QStringLiteral("t"), url, QString());
    QCOMPARE(added.internalElement().attribute(QStringLiteral("href")),
             QStringLiteral("http://example.org/a%20b/%C3%A9"));
    QCOMPARE(added.url(), url);

    added.setUrl(url);
    QCOMPARE(added.internalElement().attribute(QStringLiteral("href")), url.toString());
    QCOMPARE(added.url(), url);

    VelBookmark noHref(doc.createElement(QStringLiteral("bookmark")));
    QVERIFY(noHref.url().isEmpty());
}

void TestVelBookmark::rootAddress()
{
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral("<xbel><folder/></xbel>"));
    const VelBookmarkGroup root(doc.documentElement());
    // The root's address is empty, and each level below appends a slash and an index, which gives
    // "/0" for the first child.
    QCOMPARE(root.address(), QString());
    QVERIFY(!root.hasParent());
    QVERIFY(root.parentGroup().isNull());
    QCOMPARE(root.first().address(), QStringLiteral("/0"));
    QVERIFY(root.first().hasParent());
    // Having no parent is specific to the root here: its child finds its way back to the same
    // element.
    QVERIFY(root.first().parentGroup() == root);
}

// Only bookmarks, folders and separators take an index. In the folder at "/1", title, desc and
// info are passed over, the bookmark is 0, the separator 1 and the inner folder 2. There
// <unknown/> is passed over too, so the second bookmark is "/1/2/1".
void TestVelBookmark::addressSkipsUnknownTags()
{
    QDomDocument doc = VelTest::documentFromXml(
        QStringLiteral("<xbel><bookmark/><folder><title/><desc/><info/><bookmark/><separator/>"
                       "<folder><bookmark/><unknown/><bookmark/></folder></folder></xbel>"));
    const VelBookmarkGroup root(doc.documentElement());
    const VelBookmarkGroup folder = root.next(root.first()).toGroup();
    const VelBookmark third = folder.next(folder.next(folder.first()));
    QCOMPARE(third.address(), QStringLiteral("/1/2"));
    QCOMPARE(third.positionInParent(), 2);
    const VelBookmarkGroup inner = third.toGroup();
    QCOMPARE(inner.next(inner.first()).address(), QStringLiteral("/1/2/1"));
}

void TestVelBookmark::detachedAddresses()
{
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral("<xbel/>"));
    // Created by the document but not appended to it, so the way up from this element does not end
    // at the root.
    QDomElement detached = doc.createElement(QStringLiteral("folder"));
    VelBookmarkGroup group(detached);
    QCOMPARE(group.address(), QStringLiteral("ERROR"));
    QCOMPARE(group.positionInParent(), -1);
    const VelBookmark child = group.addBookmark(QStringLiteral("c"), QUrl(), QString());
    // A child's address is built on that of its parent, so the marker stays visible at the front
    // while the index is still correct.
    QCOMPARE(child.address(), QStringLiteral("ERROR/0"));
    QCOMPARE(VelBookmark::commonParent(QStringLiteral("ERROR"), QStringLiteral("/0")),
             QStringLiteral("ERROR"));
}

void TestVelBookmark::deepAddressNoRecursion()
{
    // Far deeper than a recursive walk would survive on a default stack.
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral("<xbel/>"));
    const int depth = 100000;
    const QDomElement deepest = VelTest::nestFolders(doc, depth);
    const QString address = VelBookmark(deepest).address();
    // Each level adds the two characters "/0", so 100000 levels give 200000 characters. A skipped
    // or doubled level would change the length.
    QCOMPARE(address.size(), depth * 2);
    QVERIFY(address.startsWith(QStringLiteral("/0/0/0")));
    // The tree is taken apart while doc is still in scope, because the nested nodes would
    // otherwise be freed recursively, one stack frame or more per level.
    VelTest::dismantle(doc);
}

// These functions work on the address string alone; no document exists here, so the results say
// nothing about whether such an entry is present.
void TestVelBookmark::staticAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("next");
    QTest::newRow("first child") << "/0/3/0"
                                 << "/0/3" << 0 << QString() << "/0/3/1";
    // The last part is handled as a whole number, not as a single digit: 10 goes to 9 and to 11.
    QTest::newRow("eleventh") << "/0/3/10"
                              << "/0/3" << 10 << "/0/3/9"
                              << "/0/3/11";
    QTest::newRow("top level") << "/5"
                               << "" << 5 << "/4"
                               << "/6";
    // The root has no index and is treated as position 0 below an empty parent, so its next
    // address is "/1" and it has no previous one.
    QTest::newRow("root") << ""
                          << "" << 0 << QString() << "/1";
    // A part that is not a number counts as 0. It therefore has no previous address, and the next
    // one is "/1/1".
    QTest::newRow("not a number") << "/1/x"
                                  << "/1" << 0 << QString() << "/1/1";
    QTest::newRow("error") << "ERROR"
                           << "ERROR" << 0 << QString() << "ERROR/1";
}

void TestVelBookmark::staticAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, parent);
    QFETCH(int, position);
    QFETCH(QString, previous);
    QFETCH(QString, next);
    QCOMPARE(VelBookmark::parentAddress(address), parent);
    QCOMPARE(VelBookmark::positionInParent(address), position);
    QCOMPARE(VelBookmark::previousAddress(address), previous);
    // QCOMPARE treats a null and an empty string as equal, so this line is needed to prove that
    // "no previous address" is a null string and not the empty address of the root.
    QCOMPARE(VelBookmark::previousAddress(address).isNull(), previous.isNull());
    QCOMPARE(VelBookmark::nextAddress(address), next);
}

void TestVelBookmark::commonParent_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("common");
    QTest::newRow("siblings") << "/0/1"
                              << "/0/2"
                              << "/0";
    // "/1" is a prefix of "/10" as text, yet they are two different children of the root, so what
    // they share is the root, the empty address.
    QTest::newRow("per level, not per character") << "/1"
                                                  << "/10"
                                                  << "";
    // The result may be one of the two arguments: an address is its own common parent, and in the
    // next row an ancestor is returned as it is.
    QTest::newRow("itself") << "/3/4"
                            << "/3/4"
                            << "/3/4";
    QTest::newRow("ancestor") << "/1/2"
                              << "/1/2/3"
                              << "/1/2";
    QTest::newRow("with root") << "/1/2"
                               << ""
                               << "";
    QTest::newRow("error first") << "ERROR"
                                 << "/0"
                                 << "ERROR";
    QTest::newRow("error second") << "/0"
                                  << "ERROR"
                                  << "ERROR";
    // As text the two share "/0/1", but 12 and 1 are different folders, so the answer stops at
    // "/0".
    QTest::newRow("deep prefix") << "/0/12/3"
                                 << "/0/1/3"
                                 << "/0";
}

void TestVelBookmark::commonParent()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, common);
    QCOMPARE(VelBookmark::commonParent(a, b), common);
}

// A stand-alone bookmark lives in a small XBEL document of its own, so it offers the same title,
// address and metadata access as one from a collection.
void TestVelBookmark::standaloneBookmark()
{
    const QUrl url(QStringLiteral("https://example.org/page"));
    const VelBookmark bk = VelBookmark::standaloneBookmark(QStringLiteral("Page"), url, QString());
    QVERIFY(!bk.isNull());
    QCOMPARE(bk.fullText(), QStringLiteral("Page"));
    QCOMPARE(bk.url(), url);
    const QDomElement icon = bk.metaData(DesktopMetadataOwner, false)
                                 .namedItem(QStringLiteral("bookmark:icon"))
                                 .toElement();
    QVERIFY(!icon.isNull());
    // The attribute exists with an empty value when no icon is given. Both checks are needed,
    // because attribute() also returns an empty string for an attribute that is missing.
    QVERIFY(icon.hasAttribute(QStringLiteral("name")));
    QVERIFY(icon.attribute(QStringLiteral("name")).isEmpty());
    QCOMPARE(bk.internalElement().ownerDocument().doctype().name(), QStringLiteral("xbel"));
}

void TestVelBookmark::standaloneBookmarkStaysEditable()
{
    // Regression: the bookmark outlived its private document, and edits that
    // create elements wrote into freed memory.
    VelBookmark bk = VelBookmark::standaloneBookmark(
        QStringLiteral("A"), QUrl(QStringLiteral("http://a/")), QStringLiteral("www"));
    // A second stand-alone bookmark is created while the first is in use, to show that each has
    // its own document: the edits below must not change this one.
    VelBookmark other = VelBookmark::standaloneBookmark(
        QStringLiteral("B"), QUrl(QStringLiteral("http://b/")), QString());
    QVERIFY(!bk.internalElement().ownerDocument().isNull());
    bk.setDescription(QStringLiteral("described"));
    bk.setMimeType(QStringLiteral("text/html"));
    bk.setShowInToolbar(true);
    QCOMPARE(bk.description(), QStringLiteral("described"));
    // The bookmark was created with the icon "www", but icon() answers with a different name.
    QCOMPARE(bk.icon(), QStringLiteral("internet-web-browser"));
    QVERIFY(bk.showInToolbar());
    QCOMPARE(other.fullText(), QStringLiteral("B"));

    QDomDocument doc = VelTest::documentFromXml(QStringLiteral("<xbel/>"));
    VelBookmarkGroup root(doc.documentElement());
    root.addBookmark(bk);
    // The handle made before the insertion now has an address in the collection, so addBookmark()
    // placed this very element there, together with the description set earlier.
    QCOMPARE(bk.address(), QStringLiteral("/0"));
    QCOMPARE(root.first().description(), QStringLiteral("described"));
}

// Nothing here needs a window or a widget, so the tests run with a QCoreApplication and without a
// display.
QTEST_GUILESS_MAIN(TestVelBookmark)
#include "tst_velbookmark.moc"
