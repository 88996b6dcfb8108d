/*
 * Checks what a bookmark stores besides its title and address: icon, mime type, toolbar flag,
 * visit data and description. Apart from the description, these live in metadata blocks below the
 * info child, one block per owner: the desktop owner holds the icon, the shared mime namespace the
 * mime type, and the library owner the rest. A test parses a bookmark in a chosen state, calls
 * getters or setters and inspects the values or the raw blocks. Reading is not always passive: it
 * can put an owner on an ownerless block or move an old attribute into a block, whereas reading
 * the icon leaves the document unchanged.
 */
#include <VelBookmarkGroup>

#include <testsupport.h>

#include <QDateTime>
#include <QMimeDatabase>
#include <QtTest>

namespace {

// Parses into the caller's document and returns its first bookmark. A second call with the same
// doc puts a new document in its place, so the tests finish with one bookmark before they make the
// next.
VelBookmark firstOf(QDomDocument &doc, const QString &xml)
{
    doc = VelTest::documentFromXml(xml);
    return VelBookmarkGroup(doc.documentElement()).first();
}

// Lists the raw child nodes in order, which shows both what was created and where it was put.
QStringList childNames(const QDomNode &node)
{
    QStringList names;
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling())
        names << n.nodeName();
    return names;
}

} // namespace

class TestVelBookmarkMetadata : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newBookmarkHasIconEntry();
    void icon_data();
    void icon();
    void setIconMigratesOldAttribute();
    void mimeTypeDrivesIcon();
    void ownerlessBlockIsAdopted();
    void ownedBlockWinsOverOwnerless();
    void lastOwnerlessBlockWins();
    void foreignOwnerNeverAdopted();
    void showInToolbarMigratesAttribute();
    void setShowInToolbar();
    void setMetaDataItemModes();
    void updateAccessMetadata();
    void updateAccessMetadataStoredCount_data();
    void updateAccessMetadataStoredCount();
    void description();
    void blocksAppendedInOrderOfNeed();
};

void TestVelBookmarkMetadata::newBookmarkHasIconEntry()
{
    QDomDocument doc = VelTest::documentFromXml(QStringLiteral("<xbel/>"));
    VelBookmarkGroup root(doc.documentElement());
    const QUrl url(QStringLiteral("https://example.org/"));
    const VelBookmark bk = root.addBookmark(QStringLiteral("t"), url, QString());
    // Adding a bookmark by title and URL creates its info element straight away, with the desktop
    // owner's icon entry in it.
    QCOMPARE(childNames(bk.internalElement()),
             (QStringList { QStringLiteral("title"), QStringLiteral("info") }));
    const QDomElement block = bk.metaData(DesktopMetadataOwner, false).toElement();
    QCOMPARE(block.attribute(QStringLiteral("owner")), QString(DesktopMetadataOwner));
    QCOMPARE(childNames(block), QStringList { QStringLiteral("bookmark:icon") });
    // No icon name was passed, so the icon follows from the URL. The expected name is taken from
    // the same mime database, as it can differ between systems.
    QCOMPARE(bk.icon(), QMimeDatabase().mimeTypeForUrl(url).iconName());
    QVERIFY(!bk.icon().isEmpty());
}

// The rows cover the lookup order: first the name in the desktop owner's block, then the icon
// attribute on the element, then a default that depends on the kind of bookmark. The names www and
// bookmark_folder are translated on the way out.
void TestVelBookmarkMetadata::icon_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("icon");
    // %1 takes the owner of the block and %2 the icon name.
    const QString block
        = QStringLiteral("<info><metadata owner='%1'><bookmark:icon name='%2'/></metadata></info>");
    const QString desktop = QString(DesktopMetadataOwner);
    QTest::newRow("old attribute www") << "<bookmark icon='www'/>"
                                       << "internet-web-browser";
    QTest::newRow("stored bookmark_folder")
        << "<folder>" + block.arg(desktop, QStringLiteral("bookmark_folder")) + "</folder>"
        << "folder-bookmarks";
    QTest::newRow("stored name wins over attribute")
        << "<bookmark icon='old'>" + block.arg(desktop, QStringLiteral("new")) + "</bookmark>"
        << "new";
    // An empty stored name counts as no name, so the attribute is used although the block exists.
    QTest::newRow("empty stored name falls back to attribute")
        << "<bookmark icon='old'>" + block.arg(desktop, QString()) + "</bookmark>"
        << "old";
    QTest::newRow("folder default") << "<folder/>"
                                    << "folder-bookmarks";
    QTest::newRow("separator default") << "<separator/>"
                                       << "edit-clear";
    // The block belongs to another owner, so its icon x must not be taken and the folder default
    // applies.
    QTest::newRow("other owner ignored") << "<folder>"
            + block.arg(QStringLiteral("http://other/"), QStringLiteral("x")) + "</folder>"
                                         << "folder-bookmarks";
    QTest::newRow("case-sensitive www") << "<bookmark icon='WWW'/>"
                                        << "WWW";
}

void TestVelBookmarkMetadata::icon()
{
    QFETCH(QString, xml);
    QFETCH(QString, icon);
    QDomDocument doc;
    const VelBookmark bk = firstOf(doc, QStringLiteral("<xbel>%1</xbel>").arg(xml));
    const QString before = doc.toString();
    QCOMPARE(bk.icon(), icon);
    QCOMPARE(doc.toString(), before); // reading the icon never writes
}

void TestVelBookmarkMetadata::setIconMigratesOldAttribute()
{
    QDomDocument doc;
    VelBookmark bk = firstOf(
        doc, QStringLiteral("<xbel><bookmark href='https://example.org/' icon='www'/></xbel>"));
    // Setting the icon stores it in the metadata and drops the attribute, so a single place holds
    // the name from then on. Reading it still gives the translated name.
    bk.setIcon(QStringLiteral("www"));
    QVERIFY(!bk.internalElement().hasAttribute(QStringLiteral("icon")));
    QCOMPARE(bk.icon(), QStringLiteral("internet-web-browser"));

    VelBookmark other = firstOf(
        doc, QStringLiteral("<xbel><bookmark href='https://example.org/' icon='www'/></xbel>"));
    // An empty name clears the icon, so the mime type of the URL decides. The attribute has to go
    // as well, or the fallback to it would bring www back.
    other.setIcon(QString());
    QVERIFY(!other.internalElement().hasAttribute(QStringLiteral("icon")));
    QCOMPARE(other.icon(), QMimeDatabase().mimeTypeForUrl(other.url()).iconName());

    // An empty attribute is left where it is.
    VelBookmark empty = firstOf(doc, QStringLiteral("<xbel><bookmark icon=''/></xbel>"));
    empty.setIcon(QStringLiteral("x"));
    QVERIFY(empty.internalElement().hasAttribute(QStringLiteral("icon")));
}

void TestVelBookmarkMetadata::mimeTypeDrivesIcon()
{
    QDomDocument doc;
    VelBookmark bk = firstOf(
        doc, QStringLiteral("<xbel><bookmark href='https://example.org/a.html'/></xbel>"));
    // The getter reports a stored type alone; it does not guess one from the .html ending of the
    // address.
    QVERIFY(bk.mimeType().isEmpty());
    bk.setMimeType(QStringLiteral("application/pdf"));
    QCOMPARE(bk.mimeType(), QStringLiteral("application/pdf"));
    const QMimeType pdf = QMimeDatabase().mimeTypeForName(QStringLiteral("application/pdf"));
    // The expected icon depends on the installed mime database. QSKIP leaves the function, so the
    // check of the block below is dropped too when the type is unknown.
    if (!pdf.isValid())
        QSKIP("the mime database does not know application/pdf");
    // The stored type contradicts the .html address, so this shows that the stored type takes
    // precedence when the icon is chosen.
    QCOMPARE(bk.icon(), pdf.iconName());
    const QDomElement block = bk.metaData(SharedMimeInfoNamespace, false).toElement();
    QCOMPARE(block.firstChildElement().tagName(), QStringLiteral("mime:mime-type"));
}

void TestVelBookmarkMetadata::ownerlessBlockIsAdopted()
{
    QDomDocument doc;
    const VelBookmark bk
        = firstOf(doc,
                  QStringLiteral("<xbel><bookmark><info><metadata><showintoolbar>yes</"
                                 "showintoolbar></metadata></info></bookmark></xbel>"));
    // The flag is looked up in the library owner's block. As just an ownerless block exists, it is
    // taken over by writing the owner attribute into it, so this read changes the document.
    QVERIFY(bk.showInToolbar());
    const QDomElement block
        = bk.internalElement().namedItem(QStringLiteral("info")).firstChildElement();
    QCOMPARE(block.attribute(QStringLiteral("owner")), QString(LibraryMetadataOwner));
}

// Adoption is a fallback. While a block with the right owner exists, the ownerless one is neither
// read nor given an owner, even though it comes first.
void TestVelBookmarkMetadata::ownedBlockWinsOverOwnerless()
{
    QDomDocument doc;
    const VelBookmark bk = firstOf(
        doc,
        QStringLiteral("<xbel><bookmark><info><metadata><k>anonymous</k></metadata>"
                       "<metadata owner='%1'><k>owned</k></metadata></info></bookmark></xbel>")
            .arg(QString(LibraryMetadataOwner)));
    QCOMPARE(bk.metaDataItem(QStringLiteral("k")), QStringLiteral("owned"));
    const QDomElement anonymous
        = bk.internalElement().namedItem(QStringLiteral("info")).firstChildElement();
    QVERIFY(!anonymous.hasAttribute(QStringLiteral("owner")));
}

// A missing owner and an empty owner both count as ownerless. With two such blocks the later one
// supplies the value, hence "two".
void TestVelBookmarkMetadata::lastOwnerlessBlockWins()
{
    QDomDocument doc;
    const VelBookmark bk
        = firstOf(doc,
                  QStringLiteral("<xbel><bookmark><info><metadata><k>one</k></metadata><metadata "
                                 "owner=''><k>two</k></metadata>"
                                 "</info></bookmark></xbel>"));
    QCOMPARE(bk.metaDataItem(QStringLiteral("k")), QStringLiteral("two"));
    // A key that is not present gives a null string, not merely an empty one.
    QVERIFY(bk.metaDataItem(QStringLiteral("missing")).isNull());
}

// The ownerless block holds an icon named x, but a lookup for the desktop owner must not claim it
// the way the library owner's lookup does. The bookmark has no address, so the expected icon is
// the one for an empty QUrl.
void TestVelBookmarkMetadata::foreignOwnerNeverAdopted()
{
    QDomDocument doc;
    const VelBookmark bk
        = firstOf(doc,
                  QStringLiteral("<xbel><bookmark><info><metadata><bookmark:icon "
                                 "name='x'/></metadata></info></bookmark></xbel>"));
    // The owner-less block is not the desktop block: the icon falls back.
    QVERIFY(bk.metaData(DesktopMetadataOwner, false).isNull());
    QCOMPARE(bk.icon(), QMimeDatabase().mimeTypeForUrl(QUrl()).iconName());
}

void TestVelBookmarkMetadata::showInToolbarMigratesAttribute()
{
    QDomDocument doc;
    const VelBookmark bk
        = firstOf(doc, QStringLiteral("<xbel><bookmark showintoolbar='yes'/></xbel>"));
    // The first read moves the attribute into the library owner's metadata and removes it from the
    // element, which the next two checks confirm.
    QVERIFY(bk.showInToolbar());
    QVERIFY(!bk.internalElement().hasAttribute(QStringLiteral("showintoolbar")));
    QCOMPARE(bk.metaDataItem(QStringLiteral("showintoolbar")), QStringLiteral("yes"));

    // A value other than "yes" counts as off. "maybe" is therefore stored as "no" and not carried
    // over as it was.
    const VelBookmark off
        = firstOf(doc, QStringLiteral("<xbel><bookmark showintoolbar='maybe'/></xbel>"));
    QVERIFY(!off.showInToolbar());
    QCOMPARE(off.metaDataItem(QStringLiteral("showintoolbar")), QStringLiteral("no"));

    // With no attribute there is nothing to move, so the read must not create an info element.
    const VelBookmark none = firstOf(doc, QStringLiteral("<xbel><bookmark/></xbel>"));
    QVERIFY(!none.showInToolbar());
    QVERIFY(none.internalElement().namedItem(QStringLiteral("info")).isNull());
}

void TestVelBookmarkMetadata::setShowInToolbar()
{
    QDomDocument doc;
    VelBookmark bk = firstOf(doc, QStringLiteral("<xbel><bookmark/></xbel>"));
    bk.setShowInToolbar(true);
    QVERIFY(bk.showInToolbar());
    // Switching off stores "no" and keeps the item, so the setting remains explicit.
    bk.setShowInToolbar(false);
    QVERIFY(!bk.showInToolbar());
    QCOMPARE(bk.metaDataItem(QStringLiteral("showintoolbar")), QStringLiteral("no"));
}

void TestVelBookmarkMetadata::setMetaDataItemModes()
{
    QDomDocument doc;
    VelBookmark bk
        = firstOf(doc,
                  QStringLiteral("<xbel><bookmark><info><metadata "
                                 "owner='%1'><empty/></metadata></info></bookmark></xbel>")
                      .arg(QString(LibraryMetadataOwner)));
    // KeepExisting writes when the item is absent and leaves a present value alone, so "first"
    // survives the second call. Overwrite replaces it in either case.
    bk.setMetaDataItem(QStringLiteral("k"), QStringLiteral("first"), VelBookmark::KeepExisting);
    bk.setMetaDataItem(QStringLiteral("k"), QStringLiteral("second"), VelBookmark::KeepExisting);
    QCOMPARE(bk.metaDataItem(QStringLiteral("k")), QStringLiteral("first"));
    bk.setMetaDataItem(QStringLiteral("k"), QStringLiteral("third"), VelBookmark::Overwrite);
    QCOMPARE(bk.metaDataItem(QStringLiteral("k")), QStringLiteral("third"));
    // An element that exists without text counts as unset, so KeepExisting fills it.
    bk.setMetaDataItem(QStringLiteral("empty"), QStringLiteral("filled"),
                       VelBookmark::KeepExisting);
    QCOMPARE(bk.metaDataItem(QStringLiteral("empty")), QStringLiteral("filled"));
}

void TestVelBookmarkMetadata::updateAccessMetadata()
{
    QDomDocument doc;
    VelBookmark bk
        = firstOf(doc, QStringLiteral("<xbel><bookmark><title>t</title></bookmark></xbel>"));
    // Taken before the visit, as a lower bound for the stored times, which are seconds since the
    // epoch.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    bk.updateAccessMetadata();
    const QString added = bk.metaDataItem(QStringLiteral("time_added"));
    QVERIFY(added.toLongLong() >= before);
    // The first visit creates the three items in this order, and the count starts at 1.
    QCOMPARE(childNames(bk.metaData(LibraryMetadataOwner, false)),
             (QStringList { QStringLiteral("time_added"), QStringLiteral("time_visited"),
                            QStringLiteral("visit_count") }));
    QCOMPARE(bk.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("1"));

    // Make the first visit look old, so that the second one is surely later.
    bk.setMetaDataItem(QStringLiteral("time_added"), QStringLiteral("1000"));
    bk.setMetaDataItem(QStringLiteral("time_visited"), QStringLiteral("1000"));
    bk.updateAccessMetadata();
    // A later visit keeps the time the bookmark was added, renews the time of the last visit and
    // raises the count from 1 to 2.
    QCOMPARE(bk.metaDataItem(QStringLiteral("time_added")), QStringLiteral("1000"));
    QVERIFY(bk.metaDataItem(QStringLiteral("time_visited")).toLongLong() >= before);
    QCOMPARE(bk.metaDataItem(QStringLiteral("visit_count")), QStringLiteral("2"));
}

// stored is the text in visit_count before the visit, and expected is the text after it. Text that
// cannot be read as a count is taken as 0, so one visit gives 1.
void TestVelBookmarkMetadata::updateAccessMetadataStoredCount_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not a number") << QStringLiteral("many") << QStringLiteral("1");
    QTest::newRow("empty") << QString() << QStringLiteral("1");
    QTest::newRow("a count") << QStringLiteral("41") << QStringLiteral("42");
    // 4294967296 is 2 to the power of 32 and does not fit a 32-bit integer. It is treated like
    // unreadable text and the count starts again at 1.
    QTest::newRow("beyond 32 bits") << QStringLiteral("4294967296") << QStringLiteral("1");
    // Adding one overflowed a signed integer, whose behaviour is undefined.
    QTest::newRow("largest count stays")
        << QStringLiteral("2147483647") << QStringLiteral("2147483647");
}

void TestVelBookmarkMetadata::updateAccessMetadataStoredCount()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QDomDocument doc;
    // The count is planted in a block that already carries the library owner, so the update finds
    // this block and works on its value.
    VelBookmark bk
        = firstOf(doc,
                  QStringLiteral("<xbel><bookmark><info><metadata "
                                 "owner='%1'><visit_count>%2</visit_count></metadata></info>"
                                 "</bookmark></xbel>")
                      .arg(QString(LibraryMetadataOwner), stored));
    bk.updateAccessMetadata();
    QCOMPARE(bk.metaDataItem(QStringLiteral("visit_count")), expected);
}

void TestVelBookmarkMetadata::description()
{
    QDomDocument doc;
    VelBookmark bk
        = firstOf(doc, QStringLiteral("<xbel><bookmark><title>t</title><info/></bookmark></xbel>"));
    QVERIFY(bk.description().isEmpty());
    // A line break in the text is turned into a space, so the description stays on one line.
    bk.setDescription(QStringLiteral("line\nbreak"));
    QCOMPARE(bk.description(), QStringLiteral("line break"));
    // The new desc element goes behind the title and the info element that were already there.
    QCOMPARE(
        childNames(bk.internalElement()),
        (QStringList { QStringLiteral("title"), QStringLiteral("info"), QStringLiteral("desc") }));

    // A separator reports no description, even if its element has a desc child.
    const VelBookmark sep
        = firstOf(doc, QStringLiteral("<xbel><separator><desc>d</desc></separator></xbel>"));
    QVERIFY(sep.description().isEmpty());
}

// A block is created when a setter first needs it and is appended to info. The order of the owners
// therefore mirrors the order of the calls: mime type, toolbar flag, icon.
void TestVelBookmarkMetadata::blocksAppendedInOrderOfNeed()
{
    QDomDocument doc;
    VelBookmark bk
        = firstOf(doc, QStringLiteral("<xbel><bookmark><title>t</title></bookmark></xbel>"));
    bk.setMimeType(QStringLiteral("text/html"));
    bk.setShowInToolbar(true);
    bk.setIcon(QStringLiteral("i"));
    QStringList owners;
    const QDomNode info = bk.internalElement().namedItem(QStringLiteral("info"));
    for (QDomElement e = info.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        owners << e.attribute(QStringLiteral("owner"));
    QCOMPARE(owners,
             (QStringList { QString(SharedMimeInfoNamespace), QString(LibraryMetadataOwner),
                            QString(DesktopMetadataOwner) }));
}

QTEST_GUILESS_MAIN(TestVelBookmarkMetadata)
#include "tst_velbookmarkmetadata.moc"
