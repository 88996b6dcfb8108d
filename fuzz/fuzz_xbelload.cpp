// A manager loading a bookmark file: the tree walked with addresses and
// lookups, the toolbar found, the collection saved and read back.

#include "fuzzsupport.h"

#include <VelBookmarkGroupTraverser>
#include <VelBookmarkManager>

#include <QFile>

#include <memory>

namespace {

// Checks that address() and findByAddress() agree on the nodes the traversal reports, with folders
// checked on entry. The manager must be the one that owns the walked tree, since lookups go
// through it.
class AddressWalk : public VelBookmarkGroupTraverser
{
public:
    explicit AddressWalk(VelBookmarkManager *manager)
        : m_manager(manager)
    {
    }
    void visit(const VelBookmark &bk) override { checkAddress(bk); }
    void visitEnter(const VelBookmarkGroup &group) override { checkAddress(group); }

private:
    void checkAddress(const VelBookmark &bk)
    {
        const QString address = bk.address();
        VelFuzz::check(m_manager->findByAddress(address) == bk,
                       "findByAddress(address()) is the node");
        // The results from here on are dropped: the calls only have to survive whatever the input
        // put in the node.
        bk.parentGroup().indexOf(bk);
        bk.icon();
        bk.description();
        bk.showInToolbar();
    }
    VelBookmarkManager *m_manager;
};

struct ManagerDeleter
{
    void operator()(VelBookmarkManager *manager) const { delete manager; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    VelFuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = VelFuzz::scratchPath(QStringLiteral("bookmarks.xml"));
    const QString copy = VelFuzz::scratchPath(QStringLiteral("copy.xml"));
    VelFuzz::writeScratch(path, data, size);
    // Without this, a copy left by the previous input could be mistaken for this one's.
    QFile::remove(copy);

    // Lives for one run only, as every input is written to the same path.
    std::unique_ptr<VelBookmarkManager, ManagerDeleter> manager(
        VelBookmarkManager::managerForFile(path, QString()));
    const VelBookmarkGroup root = manager->root();
    VelFuzz::check(!root.isNull(), "a loaded collection has a root");
    AddressWalk(manager.get()).traverse(root);
    root.findToolbar();
    // Taken before saving, as the reference for the tree read back.
    const QStringList loaded = VelFuzz::dumpTree(root);

    // A refused save is not a failure here; the trees are compared only when a copy was written.
    if (manager->saveAs(copy, true)) {
        std::unique_ptr<VelBookmarkManager, ManagerDeleter> reread(
            VelBookmarkManager::managerForFile(copy, QString()));
        VelFuzz::check(VelFuzz::dumpTree(reread->root()) == loaded,
                       "a saved collection reads back as the same tree");
        // Looks for the toolbar in the reread collection too, after the comparison, so it can't
        // affect it.
        reread->toolbar();
    }
    return 0;
}
