// The captions of the data explorer's tree items, and the tree's rules for filling a branch again as it opens: the
// placeholder that goes on collapse, the folders that are read anew, and the action entries that fill their parent.

#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/explorer/DBTableTreeNode.h"
#include "ui/explorer/ExplorerDialogIds.h"
#include "ui/explorer/VDataExplorerDialog.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

TEST(TreeNodeCaptions, fixedNamesTakeTheirCaptionsAndDescriptionsShowAsTheOptionsSay)
{
    DbItem item(DbItemKind::fileDataSource);
    item.setName(L"Metadata / Query");
    DBTableTreeNode node(item, nullptr);
    EXPECT_EQ(node.getText(CaptionMode::name), L"Vodezozi Dido / Query");
    item.setName(L"Orders");
    EXPECT_EQ(node.getText(CaptionMode::nameAndDescription), L"Orders"); // no empty brackets
    item.setDescription(L"the orders");
    EXPECT_EQ(node.getText(CaptionMode::name), L"Orders");
    EXPECT_EQ(node.getText(CaptionMode::description), L"the orders");
    EXPECT_EQ(node.getText(CaptionMode::nameAndDescription), L"Orders [the orders]");
    EXPECT_EQ(getDataExplorerCaption(L"current connections"), L"current connections"); // compared exactly
}

HTREEITEM childOf(const VDataExplorerTree& tree, HTREEITEM parent, std::wstring_view text)
{
    for (HTREEITEM item = parent ? tree.getChildItem(parent) : tree.getRootItem(); item;
         item = tree.getNextSiblingItem(item)) {
        if (tree.getItemText(item) == text)
            return item;
    }
    return nullptr;
}

struct TreeRules : testing::Test
{
    ~TreeRules() override { releaseDataExplorerModel(); }

    ScriptedUser user;
    DialogDriver driver;
};

TEST_F(TreeRules, anEmptyBranchLosesItsPlaceholderOnCollapseAndIsFilledAnewWhenOpened)
{
    VDataExplorerDialog dialog({.mode = ExplorerMode::addToReport}, nullptr);
    VDataExplorerTree& tree = dialog.tree();
    // As the user opens and closes a branch, by the keys, which the control tells of (a program's expansion it does
    // not tell of).
    driver.then([&](HWND) {
        tree.selectItem(childOf(tree, nullptr, L"Favorites"), true);
        DialogDriver::keyIn(tree.handle(), VK_RIGHT);
    });
    driver.then([&](HWND) {
        HTREEITEM favourites = childOf(tree, nullptr, L"Favorites");
        EXPECT_EQ(tree.getItemText(tree.getChildItem(favourites)), L"...no items found...");
        tree.selectItem(favourites, true);
        DialogDriver::keyIn(tree.handle(), VK_LEFT);
    });
    driver.then([&](HWND) {
        HTREEITEM favourites = childOf(tree, nullptr, L"Favorites");
        EXPECT_FALSE(tree.getChildItem(favourites));
        EXPECT_FALSE(dataExplorerModel()->findByName(DbSearch::down, L"Favorites", 1)->hasChildren());
        DialogDriver::keyIn(tree.handle(), VK_RIGHT);
    });
    driver.then([&](HWND) {
        HTREEITEM favourites = childOf(tree, nullptr, L"Favorites");
        EXPECT_EQ(tree.getItemText(tree.getChildItem(favourites)), L"...no items found...");
    });
    driver.then([&](HWND window) { DialogDriver::click(window, dataExplorerCloseButton); });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    EXPECT_EQ(driver.stepsRun(), 5u);
}

TEST_F(TreeRules, anItemOpenedBesideTheSelectedOneBecomesTheCaretItem)
{
    VDataExplorerDialog dialog({.mode = ExplorerMode::addToReport}, nullptr);
    VDataExplorerTree& tree = dialog.tree();
    std::wstring selected;
    driver.then([&](HWND) {
        tree.selectItem(childOf(tree, nullptr, L"Favorites"), true);
        // As the control asks when the user clicks the expand button of an item that is not selected.
        tree.onItemExpanding(childOf(tree, nullptr, L"History"), true);
        selected = tree.getItemText(TreeView_GetSelection(tree.handle()));
    });
    driver.then([&](HWND window) { DialogDriver::click(window, dataExplorerCloseButton); });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    EXPECT_EQ(selected, L"History");
}

TEST_F(TreeRules, createNewConnectionIsFilledAgainOnlyForATreeOfAnotherMode)
{
    // Opens "Create New Connection" in a tree of the mode, and gives its first child as the tree left it.
    const auto firstDriverIn = [&](ExplorerMode mode) {
        VDataExplorerDialog dialog({.mode = mode}, nullptr);
        VDataExplorerTree& tree = dialog.tree();
        DbItem* first = nullptr;
        DialogDriver steps;
        // Closed and opened again by the keys, as the user would; the model keeps the branch open between trees.
        steps.then([&](HWND) {
            HTREEITEM folder = childOf(tree, nullptr, L"Create New Connection");
            tree.selectItem(folder, true);
            DialogDriver::keyIn(tree.handle(), tree.isExpanded(folder) ? VK_LEFT : VK_RIGHT);
        });
        steps.then([&](HWND) {
            if (!tree.isExpanded(childOf(tree, nullptr, L"Create New Connection")))
                DialogDriver::keyIn(tree.handle(), VK_RIGHT);
        });
        steps.then([&](HWND window) {
            first = &dataExplorerModel()->findByName(DbSearch::down, L"Create New Connection", 1)->childAt(0);
            DialogDriver::click(window, dataExplorerCloseButton);
        });
        steps.startOnNextDialog();
        dialog.doModal();
        return first;
    };
    DbItem* first = firstDriverIn(ExplorerMode::addToReport);
    ASSERT_TRUE(first);
    first->setMark(true); // a trace that only the same item keeps
    DbItem* again = firstDriverIn(ExplorerMode::addToReport);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isMarked());
    DbItem* other = firstDriverIn(ExplorerMode::logOn);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->isMarked());
}

TEST_F(TreeRules, databaseFilesOfTheQueryDriverNeedAnOpenReport)
{
    DataExplorerContext context{.mode = ExplorerMode::addToReport};
    DataExplorerFiller filler(context);
    DbItem query(DbItemKind::dataSourceType);
    query.setObject(nullptr);
    query.setName(L"Queries");
    // The driver is read from the engine object; an item of the query driver without one stands in here.
    class QueryDriver final : public DbEngineObject
    {
    public:
        Status getName(std::wstring& name) const override { return name = L"Queries", Status::ok; }
        Status getDescription(std::wstring& text) const override { return text.clear(), Status::ok; }
        Status getType(std::int32_t& type) const override { return type = 2, Status::ok; }
        Status getDriverName(std::wstring& driver) const override { return driver = L"ztdb_query.dll", Status::ok; }
        Status getConnection(ComPtr<IUnknown>&) const override { return Status::notSupported; }
    };
    query.setObject(std::make_shared<QueryDriver>());
    EXPECT_FALSE(filler.fillItem(query, 0, true));
    EXPECT_FALSE(query.hasChildren());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].caption, L"Operation not available !");
    EXPECT_EQ(user.messages[0].text,
              L"This operation is only available against an opened report.\r\nPlease open or create a report first.");
}

} // namespace
} // namespace zentyr::ui
