/*
 * Reads and edits one node of an XBEL tree through a QDomElement handle, so copies of a bookmark
 * act on the same node and a null handle yields empty answers or ignored writes. Title and
 * description are child elements and the URL is an attribute, while icon, MIME type and the
 * library's own items sit in metadata blocks that metaData() finds or creates by owner. Addresses
 * such as "/1/2" list child positions from the root down; address() derives them from the tree,
 * and the static helpers work on the text alone.
 */
#include "velbookmark.h"
#include "velxml_p.h"

#include <VelBookmarkGroup>
#include <VelStringHandler>

#include <QCoreApplication>
#include <QDateTime>
#include <QDomDocument>
#include <QMimeDatabase>
#include <QVector>

#include <limits>

namespace {

const QString tagTitle = QStringLiteral("title");
const QString tagDesc = QStringLiteral("desc");
const QString tagInfo = QStringLiteral("info");
const QString tagMetadata = QStringLiteral("metadata");
const QString attrOwner = QStringLiteral("owner");
// The prefix is part of the node name that is compared and written; it is not resolved as an XML
// namespace.
const QString tagIcon = QStringLiteral("bookmark:icon");
const QString tagMimeType = QStringLiteral("mime:mime-type");

// The first child node called @p name, created and appended when asked for.
QDomNode cd(QDomNode node, const QString &name, bool create)
{
    // Looks at direct children only, so a title inside a nested bookmark is not taken for the
    // folder's own.
    QDomNode subnode = node.namedItem(name);
    if (create && subnode.isNull()) {
        subnode = node.ownerDocument().createElement(name);
        node.appendChild(subnode);
    }
    return subnode;
}

// Text of the first child element @p name, line feeds shown as spaces.
QString childText(const QDomElement &element, const QString &name)
{
    const QDomElement child = element.namedItem(name).toElement();
    QString text = child.text();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Sets the first text child of the first @p name child, creating both.
void setChildText(QDomElement &element, const QString &name, const QString &text)
{
    if (element.isNull())
        return;
    // A newly created element has no children, and setData() needs a text node to write to, hence
    // the empty one added first.
    QDomNode child = cd(element, name, true);
    if (!child.hasChildNodes())
        child.appendChild(element.ownerDocument().createTextNode(QString()));
    child.firstChild().toText().setData(text);
}

} // namespace

VelBookmark::VelBookmark() = default;

VelBookmark::VelBookmark(const QDomElement &elem)
    : element(elem)
{
}

bool VelBookmark::isGroup() const
{
    // A null element has an empty tag name, so a null bookmark is neither a group nor a separator.
    const QString tag = element.tagName();
    return tag == QLatin1String("folder") || tag == QLatin1String("xbel");
}

bool VelBookmark::isSeparator() const
{
    return element.tagName() == QLatin1String("separator");
}

bool VelBookmark::isNull() const
{
    return element.isNull();
}

bool VelBookmark::hasParent() const
{
    // The parent of the top element is the document node, which is not an element, so the root
    // counts as having no parent.
    return element.parentNode().isElement();
}

QString VelBookmark::fullText() const
{
    if (isSeparator())
        return QCoreApplication::translate("VelBookmark", "--- separator ---",
                                           "Bookmark separator");
    return childText(element, tagTitle);
}

QString VelBookmark::text() const
{
    return VelStringHandler::csqueeze(fullText(), 40);
}

void VelBookmark::setFullText(const QString &fullText)
{
    setChildText(element, tagTitle, fullText);
}

QUrl VelBookmark::url() const
{
    return QUrl(element.attribute(QStringLiteral("href")), QUrl::TolerantMode);
}

void VelBookmark::setUrl(const QUrl &url)
{
    if (element.isNull())
        return;
    element.setAttribute(QStringLiteral("href"), url.toString());
}

// The name in the metadata block wins over the icon attribute. Only when both are empty is an icon
// chosen from the kind of node, and for a plain bookmark from its MIME type.
QString VelBookmark::icon() const
{
    QString name;
    const QDomNode block = metaData(DesktopMetadataOwner, false);
    if (!block.isNull())
        name = block.namedItem(tagIcon).toElement().attribute(QStringLiteral("name"));
    if (name.isEmpty())
        name = element.attribute(QStringLiteral("icon"));

    // These two names are translated on reading only; the stored value stays as it is.
    if (name == QLatin1String("www"))
        return QStringLiteral("internet-web-browser");
    if (name == QLatin1String("bookmark_folder"))
        return QStringLiteral("folder-bookmarks");
    if (!name.isEmpty())
        return name;
    if (isGroup())
        return QStringLiteral("folder-bookmarks");
    if (isSeparator())
        return QStringLiteral("edit-clear");
    // A null bookmark gets this far because every lookup above yields an empty string for it; it
    // must not reach the MIME guess.
    if (element.isNull())
        return QString();

    QMimeDatabase db;
    const QString type = mimeType();
    // A stored type is preferred to a guess from the URL. A stored name the MIME database does not
    // know gives an invalid type and so an empty icon name.
    const QMimeType mime = type.isEmpty() ? db.mimeTypeForUrl(url()) : db.mimeTypeForName(type);
    return mime.isValid() ? mime.iconName() : QString();
}

void VelBookmark::setIcon(const QString &icon)
{
    QDomNode block = metaData(DesktopMetadataOwner, true);
    // Leaves a null bookmark untouched, as there is no element to hold the block.
    if (block.isNull())
        return;
    QDomElement entry = cd(block, tagIcon, true).toElement();
    entry.setAttribute(QStringLiteral("name"), icon);

    // The old attribute would otherwise keep answering once the stored name is cleared.
    if (!element.attribute(QStringLiteral("icon")).isEmpty())
        element.removeAttribute(QStringLiteral("icon"));
}

QString VelBookmark::description() const
{
    if (isSeparator())
        return QString();
    return childText(element, tagDesc);
}

void VelBookmark::setDescription(const QString &description)
{
    setChildText(element, tagDesc, description);
}

QString VelBookmark::mimeType() const
{
    const QDomNode block = metaData(SharedMimeInfoNamespace, false);
    if (block.isNull())
        return QString();
    return block.namedItem(tagMimeType).toElement().attribute(QStringLiteral("type"));
}

void VelBookmark::setMimeType(const QString &mimeType)
{
    QDomNode block = metaData(SharedMimeInfoNamespace, true);
    if (block.isNull())
        return;
    cd(block, tagMimeType, true).toElement().setAttribute(QStringLiteral("type"), mimeType);
}

// Reading may change the document: a showintoolbar attribute is moved into the library's metadata
// on the first call. With "yes" in the attribute, the item becomes "yes", the attribute goes, and
// later calls read the item directly. Any other value is stored as "no".
bool VelBookmark::showInToolbar() const
{
    const QString attr = QStringLiteral("showintoolbar");
    if (element.hasAttribute(attr)) {
        // The value has to be read before the attribute is removed below.
        const bool show = element.attribute(attr) == QLatin1String("yes");
        // Handles share the element; the migration writes through a copy.
        QDomElement elem = element;
        elem.removeAttribute(attr);
        const_cast<VelBookmark *>(this)->setShowInToolbar(show);
    }
    return metaDataItem(attr) == QLatin1String("yes");
}

void VelBookmark::setShowInToolbar(bool show)
{
    setMetaDataItem(QStringLiteral("showintoolbar"),
                    show ? QStringLiteral("yes") : QStringLiteral("no"), Overwrite);
}

VelBookmarkGroup VelBookmark::parentGroup() const
{
    // For the root the parent is the document node, so toElement() gives a null element and the
    // result is a null group.
    return VelBookmarkGroup(element.parentNode().toElement());
}

VelBookmarkGroup VelBookmark::toGroup() const
{
    return VelBookmarkGroup(element);
}

QString VelBookmark::address() const
{
    if (element.isNull())
        return QStringLiteral("ERROR");

    // Walk up iteratively: trees may be nested far deeper than the stack
    // allows. A position of -1 stands for a step that has no parent element
    // (the node is not in a document's tree), which reads "ERROR".
    constexpr int noRoot = -2;
    QVector<int> positions;
    QDomElement current = element;
    // The walk goes from the node upwards and stops at the xbel element, which adds no step of its
    // own. The node at position 2 in the folder at position 1 collects 2, then 1.
    while (current.tagName() != QLatin1String("xbel")) {
        const QDomNode parent = current.parentNode();
        if (parent.isNull()) {
            positions.append(noRoot);
            break;
        }
        // A step is also -1 when the element has a parent element but its tag is not a node tag.
        // Such a step is printed as "/-1".
        const bool counted = parent.isElement() && BookmarkXml::isNodeTag(current.tagName());
        positions.append(counted ? BookmarkXml::nodesBefore(current) : -1);
        current = parent.toElement();
        if (current.isNull()) {
            // The parent is the document node or a non-element: there is no root above.
            positions.append(noRoot);
            break;
        }
    }

    QString result;
    // Positions were collected from the bottom up, so they are read backwards: 2, 1 becomes
    // "/1/2". A noRoot mark is always the last one collected and therefore comes out first.
    for (int i = positions.size() - 1; i >= 0; --i) {
        if (positions.at(i) == noRoot)
            result += QLatin1String("ERROR");
        else
            result += QLatin1Char('/') + QString::number(positions.at(i));
    }
    return result;
}

int VelBookmark::positionInParent() const
{
    return parentGroup().indexOf(*this);
}

QDomElement VelBookmark::internalElement() const
{
    return element;
}

VelBookmark VelBookmark::standaloneBookmark(const QString &text, const QUrl &url,
                                            const QString &icon)
{
    // A QDomDocument frees its private part when its last handle goes, and
    // the nodes left behind then point at freed memory: any later edit of
    // the bookmark would write there. So the private documents are one per
    // thread and live until the thread ends; the bookmark's root is never
    // inserted into it, so nothing piles up there once the handles are gone.
    thread_local QDomDocument doc(QStringLiteral("xbel"));
    // Building the node through a temporary group lets addBookmark() give it the same form as a
    // bookmark in a collection.
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
    VelBookmarkGroup grp(root);
    grp.addBookmark(text, url, icon);
    return grp.first();
}

// "/1/2" gives "/1". Text without a slash, such as "ERROR", comes back whole, because left()
// returns the entire string for a negative length.
QString VelBookmark::parentAddress(const QString &address)
{
    return address.left(address.lastIndexOf(QLatin1Char('/')));
}

// "/1/2" gives 2. A last step that is not a number gives 0, so "ERROR" cannot be told from a first
// child here.
int VelBookmark::positionInParent(const QString &address)
{
    return address.midRef(address.lastIndexOf(QLatin1Char('/')) + 1).toInt();
}

// "/1/2" gives "/1/1"; a first child such as "/1/0" has no predecessor and gives a null string.
QString VelBookmark::previousAddress(const QString &address)
{
    const int pos = positionInParent(address);
    if (pos == 0)
        return QString();
    return parentAddress(address) + QLatin1Char('/') + QString::number(pos - 1);
}

// Pure text arithmetic: "/1/2" gives "/1/3" whether or not a node exists there, so the caller has
// to look it up.
QString VelBookmark::nextAddress(const QString &address)
{
    return parentAddress(address) + QLatin1Char('/')
        + QString::number(positionInParent(address) + 1);
}

QString VelBookmark::commonParent(const QString &first, const QString &second)
{
    const QString error = QStringLiteral("ERROR");
    if (first == error || second == error)
        return error;

    // The added slash makes the comparison work on whole steps. "/1/2" and "/1/23" part after the
    // shared 2, the last common slash is at index 2, and the result is "/1". When one address lies
    // below the other, or both are equal, the upper one itself is returned.
    const QString a = first + QLatin1Char('/');
    const QString b = second + QLatin1Char('/');
    const int len = qMin(a.length(), b.length());
    int lastSlash = 0;
    for (int i = 0; i < len && a.at(i) == b.at(i); ++i) {
        if (a.at(i) == QLatin1Char('/'))
            lastSlash = i;
    }
    return a.left(lastSlash);
}

bool VelBookmark::operator==(const VelBookmark &other) const
{
    // Compares the node behind the handles, not its content: two bookmarks with equal title and
    // URL differ, while two null bookmarks are equal.
    return element == other.element;
}

// Finds the block of an owner among the metadata children of info. Even without create it may
// write, since an ownerless block is stamped when the library asks for its own.
QDomNode VelBookmark::metaData(const QString &owner, bool create) const
{
    if (element.isNull())
        return QDomNode();
    QDomNode infoNode = cd(element, tagInfo, create);
    if (infoNode.isNull())
        return QDomNode();

    const bool library = owner == LibraryMetadataOwner;
    QDomElement candidate;
    for (QDomNode n = infoNode.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement() || n.nodeName() != tagMetadata)
            continue;
        QDomElement block = n.toElement();
        const QString blockOwner = block.attribute(attrOwner);
        if (blockOwner == owner)
            return block;
        // The search goes on, because a later block that names the library takes precedence; of
        // several ownerless blocks the last one is kept.
        if (library && blockOwner.isEmpty())
            candidate = block;
    }

    if (!candidate.isNull()) {
        // Blocks written before owners existed belong to the library.
        candidate.setAttribute(attrOwner, QString(LibraryMetadataOwner));
        return candidate;
    }
    if (!create)
        return QDomNode();
    QDomElement block = element.ownerDocument().createElement(tagMetadata);
    infoNode.appendChild(block);
    block.setAttribute(attrOwner, owner);
    return block;
}

QString VelBookmark::metaDataItem(const QString &key) const
{
    // A null block has no child elements, so a missing block, a missing key and an empty item all
    // give an empty string.
    const QDomNode block = metaData(LibraryMetadataOwner, false);
    for (QDomElement e = block.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == key)
            return e.text();
    }
    return QString();
}

void VelBookmark::setMetaDataItem(const QString &key, const QString &value,
                                  MetaDataOverwriteMode mode)
{
    QDomNode block = metaData(LibraryMetadataOwner, true);
    if (block.isNull())
        return;
    QDomNode item = cd(block, key, true);
    if (!item.hasChildNodes())
        item.appendChild(element.ownerDocument().createTextNode(QString()));
    QDomText text = item.firstChild().toText();
    // KeepExisting writes only while the item is empty, which includes one just created above.
    if (mode == Overwrite || text.data().isEmpty())
        text.setData(value);
}

void VelBookmark::updateAccessMetadata()
{
    // As an unsigned 32-bit number the time in seconds runs past 2038, where a signed one would
    // end.
    const quint32 now = quint32(QDateTime::currentDateTimeUtc().toSecsSinceEpoch());
    const QString nowText = QString::number(now);
    // Only the first call sets time_added; later calls find it filled and change just the visit
    // time and count.
    setMetaDataItem(QStringLiteral("time_added"), nowText, KeepExisting);
    setMetaDataItem(QStringLiteral("time_visited"), nowText, Overwrite);

    bool ok = false;
    const int count = metaDataItem(QStringLiteral("visit_count")).toInt(&ok);
    // A count read from the file may already be the largest one; adding to it
    // would overflow.
    const int next = !ok ? 1 : count == std::numeric_limits<int>::max() ? count : count + 1;
    setMetaDataItem(QStringLiteral("visit_count"), QString::number(next), Overwrite);
}
