#include "velbookmarkgroup.h"
#include "velxml_p.h"

#include <QDomDocument>

namespace {

// QDom does not refuse to insert a node into its own subtree: it detaches the
// node from the document and closes a loop, so the folder and everything in
// it would vanish from the next save and any walk of it would never end.
bool isSelfOrAncestor(const QDomNode &node, const QDomNode &of)
{
    if (node.isNull())
        return false;
    for (QDomNode n = of; !n.isNull(); n = n.parentNode()) {
        if (n == node)
            return true;
    }
    return false;
}

} // namespace

VelBookmarkGroup::VelBookmarkGroup() = default;

VelBookmarkGroup::VelBookmarkGroup(const QDomElement &elem)
    : VelBookmark(elem)
{
}

bool VelBookmarkGroup::isOpen() const
{
    return element.attribute(QStringLiteral("folded")) == QLatin1String("no");
}

bool VelBookmarkGroup::isToolbarGroup() const
{
    return element.attribute(QStringLiteral("toolbar")) == QLatin1String("yes");
}

QDomElement VelBookmarkGroup::nextKnownTag(const QDomElement &start, bool goNext) const
{
    for (QDomElement elem = start; !elem.isNull();
         elem = goNext ? elem.nextSiblingElement() : elem.previousSiblingElement()) {
        if (BookmarkXml::isNodeTag(elem.tagName()))
            return elem;
    }
    return QDomElement();
}

VelBookmark VelBookmarkGroup::first() const
{
    return VelBookmark(nextKnownTag(element.firstChildElement(), true));
}

VelBookmark VelBookmarkGroup::previous(const VelBookmark &current) const
{
    return VelBookmark(nextKnownTag(current.internalElement().previousSiblingElement(), false));
}

VelBookmark VelBookmarkGroup::next(const VelBookmark &current) const
{
    return VelBookmark(nextKnownTag(current.internalElement().nextSiblingElement(), true));
}

int VelBookmarkGroup::indexOf(const VelBookmark &child) const
{
    const QDomElement elem = child.internalElement();
    if (element.isNull() || elem.isNull() || elem.parentNode() != element
        || !BookmarkXml::isNodeTag(elem.tagName()))
        return -1;
    return BookmarkXml::nodesBefore(elem);
}

VelBookmarkGroup VelBookmarkGroup::createNewFolder(const QString &text)
{
    if (isNull())
        return VelBookmarkGroup();
    QDomDocument doc = element.ownerDocument();
    QDomElement groupElem = doc.createElement(QStringLiteral("folder"));
    element.appendChild(groupElem);
    QDomElement textElem = doc.createElement(QStringLiteral("title"));
    groupElem.appendChild(textElem);
    textElem.appendChild(doc.createTextNode(text));
    return VelBookmarkGroup(groupElem);
}

VelBookmark VelBookmarkGroup::createNewSeparator()
{
    if (isNull())
        return VelBookmark();
    QDomElement sepElem = element.ownerDocument().createElement(QStringLiteral("separator"));
    element.appendChild(sepElem);
    return VelBookmark(sepElem);
}

VelBookmark VelBookmarkGroup::addBookmark(const VelBookmark &bm)
{
    if (isSelfOrAncestor(bm.internalElement(), element))
        return bm;
    element.appendChild(bm.internalElement());
    return bm;
}

VelBookmark VelBookmarkGroup::addBookmark(const QString &text, const QUrl &url, const QString &icon)
{
    if (isNull())
        return VelBookmark();
    QDomDocument doc = element.ownerDocument();
    QDomElement elem = doc.createElement(QStringLiteral("bookmark"));
    elem.setAttribute(QStringLiteral("href"), url.toString(QUrl::FullyEncoded));

    QDomElement textElem = doc.createElement(QStringLiteral("title"));
    elem.appendChild(textElem);
    textElem.appendChild(doc.createTextNode(text));

    // The icon entry, even for an empty name, as setIcon() would make it on
    // a bookmark without metadata; built here while the element is still
    // detached, since setIcon() searches for each level first and every
    // insertion into the document walks the ancestors. Imports make one per
    // bookmark.
    QDomElement info = doc.createElement(QStringLiteral("info"));
    elem.appendChild(info);
    QDomElement block = doc.createElement(QStringLiteral("metadata"));
    info.appendChild(block);
    static const QString desktopOwner(DesktopMetadataOwner);
    block.setAttribute(QStringLiteral("owner"), desktopOwner);
    QDomElement entry = doc.createElement(QStringLiteral("bookmark:icon"));
    block.appendChild(entry);
    entry.setAttribute(QStringLiteral("name"), icon);

    // Made here and still detached, so it cannot hold the group: no
    // walk of the group's ancestors is needed before appending it.
    element.appendChild(elem);
    return VelBookmark(elem);
}

bool VelBookmarkGroup::moveBookmark(const VelBookmark &item, const VelBookmark &after)
{
    QDomNode inserted;
    QDomElement itemElem = item.internalElement();
    if (isSelfOrAncestor(itemElem, element))
        return false;
    if (!after.isNull()) {
        // The DOM checks that "after" is our child and refuses otherwise.
        inserted = element.insertAfter(itemElem, after.internalElement());
    } else {
        const QDomElement firstChild = nextKnownTag(element.firstChildElement(), true);
        if (firstChild == itemElem)
            return true;
        if (!firstChild.isNull())
            inserted = element.insertBefore(itemElem, firstChild);
        else
            inserted = element.appendChild(itemElem);
    }
    return !inserted.isNull();
}

void VelBookmarkGroup::deleteBookmark(const VelBookmark &bk)
{
    // removeChild refuses nodes that are not our direct children.
    element.removeChild(bk.internalElement());
}

QDomElement VelBookmarkGroup::findToolbar() const
{
    if (element.isNull())
        return QDomElement();
    // Pre-order and iterative: depth is bounded by memory, not by the stack.
    QList<QDomElement> stack;
    stack.append(element);
    while (!stack.isEmpty()) {
        const QDomElement current = stack.takeLast();
        if (current.attribute(QStringLiteral("toolbar")) == QLatin1String("yes"))
            return current;
        QList<QDomElement> folders;
        for (QDomElement e = current.firstChildElement(QStringLiteral("folder")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("folder")))
            folders.append(e);
        for (int i = folders.size() - 1; i >= 0; --i)
            stack.append(folders.at(i));
    }
    return QDomElement();
}

QList<QUrl> VelBookmarkGroup::groupUrlList() const
{
    QList<QUrl> urlList;
    for (VelBookmark bm = first(); !bm.isNull(); bm = next(bm)) {
        if (bm.isSeparator() || bm.isGroup())
            continue;
        urlList << bm.url();
    }
    return urlList;
}
