// The lazily filled tree and the drag-source tree over a model of the test's: children filled on first opening, a
// failing fill shown and refused, and drags that reach only a window that takes them.

#include "tests/harness/ScriptedUser.h"
#include "ui/controls/tree/DragSourceTreeCtrl.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/window/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::ui {
namespace {

// Every tree item in these tests carries a Node pointer as its LPARAM, and both casts back from a
// drag rely on that. The nodes live in the model, so the model must outlast the trees that are
// filled from it.
struct Node final : DragSourceItem
{
    Node(std::wstring name, bool draggable) : name(std::move(name)), draggable(draggable) {}
    // Answers with itself only for the dialog-list purpose and only when marked draggable. Null is
    // the refusal: it keeps tables from starting a drag and leaves the heading out of a drop even
    // when it is selected.
    const void* dragObject(int purpose) const override
    {
        return purpose == dragIntoDialogList && draggable ? this : nullptr;
    }
    std::wstring name;
    bool draggable;
};

/// Tables at the root, each with its fields as children; a table named "Broken" cannot be opened.
struct TableModel final : LazyTreeModel
{
    Status fillRootItems(VLazyTreeCtrl& tree) override
    {
        // Counted before the refusal below, so a fill that fails is counted too.
        ++rootFills;
        if (failRoot)
            return Status::notSupported;
        for (Node* table : {&orders, &customers, &broken})
            tree.insertRootItem(table->name, -1, true, reinterpret_cast<LPARAM>(table));
        return Status::ok;
    }
    Status fillChildItems(VLazyTreeCtrl& tree, HTREEITEM item) override
    {
        ++childFills;
        // The branch is told apart by its text, not by its node, so renaming the table in the
        // model would make it open like the others.
        if (tree.getItemText(item) == L"Broken")
            return Status::notSupported;
        // The same three nodes go under whichever table is opened. After Orders and Customers are
        // both open, two items named Amount share one Node, so a search by text has to start from
        // the wanted table.
        for (Node* field : {&amount, &customer, &heading})
            tree.insertChildItem(item, field->name, -1, false, reinterpret_cast<LPARAM>(field));
        return Status::ok;
    }
    Node orders{L"Orders", false}, customers{L"Customers", false}, broken{L"Broken", false};
    Node amount{L"Amount", true}, customer{L"Customer", true}, heading{L"Heading", false};
    int rootFills = 0, childFills = 0;
    bool failRoot = false;
};

/// A window that takes drops when told to and keeps what it was given.
class DropTarget : public Window
{
public:
    bool takes = true;
    std::vector<std::wstring> dropped;
    int drops = 0;

    void make(int x)
    {
        // A list, as the lists of a dialog take drops: a static text would let the point through to what lies below.
        const HWND window = CreateWindowExW(0, L"ListBox", L"", WS_POPUP | WS_VISIBLE, x, 300, 100, 100, nullptr,
                                            nullptr, nullptr, nullptr);
        ASSERT_EQ(subclass(window), Status::ok);
    }

protected:
    // Plays the receiving side of a drag in two steps: first a query, answered with the value of
    // takes, then the delivery. Everything else returns false and is left to the window's usual
    // handling.
    bool handleMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) override
    {
        if (message == dragQueryDrop) {
            result = takes;
            return true;
        }
        if (message == dragDropItems) {
            ++drops;
            // The message brings a pointer to the sender's vector. Names are copied out here, so
            // the test can compare them once the drag is over. The downcast holds because
            // TableModel hands out nothing but Nodes.
            for (DragSourceItem* item : *reinterpret_cast<std::vector<DragSourceItem*>*>(lParam))
                dropped.push_back(static_cast<Node*>(item)->name);
            result = 0;
            return true;
        }
        return false;
    }
};

/// The tree's parent, bound so that the tree's notifications come back to the tree; it counts the expansions that
/// it is told of.
class TreeParent : public Window
{
public:
    int toldOfExpanding = 0;

protected:
    // Reports the message as handled with a result of 0, which does not stop the expansion: the
    // test that turns notification on still sees the branch filled.
    bool handleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override
    {
        if (message != code(TreeMessage::itemExpanding))
            return false;
        ++toldOfExpanding;
        result = 0;
        return true;
    }
};

struct FieldTrees : testing::Test
{
    void SetUp() override
    {
        parent = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 20, 20, 220, 260, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_TRUE(parent);
        // Bound before any tree is created, because the tree sends its notifications to this
        // window and they must come back to it from the start.
        ASSERT_EQ(parentObject.subclass(parent), Status::ok);
    }
    void TearDown() override { parentObject.destroyWindow(); }
    Status make(VLazyTreeCtrl& tree)
    {
        return tree.create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                           {0, 0, 200, 240}, parent, 77, true);
    }
    /// The point in the tree's client area of an item's text.
    static LPARAM at(CSTreeCtrl& tree, HTREEITEM item)
    {
        RECT rect{};
        tree.getItemRect(item, rect, true);
        return MAKELPARAM(rect.left + 2, rect.top + 2);
    }
    // Gives a point ten pixels inside the target in the tree's own client coordinates, as mouse
    // messages carry them. If the tree's client area starts at (20, 20) on the screen, a target at
    // (300, 300) gives (290, 290), which lies outside the tree.
    static LPARAM over(CSTreeCtrl& tree, const DropTarget& target)
    {
        RECT place{};
        GetWindowRect(target.handle(), &place);
        POINT point{place.left + 10, place.top + 10};
        ScreenToClient(tree.handle(), &point);
        return MAKELPARAM(point.x, point.y);
    }

    ScriptedUser user;
    TableModel model;
    HWND parent = nullptr;
    TreeParent parentObject;
};

TEST_F(FieldTrees, FillsABranchOnceWhenItIsFirstOpened)
{
    VLazyTreeCtrl tree(model);
    ASSERT_EQ(make(tree), Status::ok);
    EXPECT_EQ(model.rootFills, 1);
    HTREEITEM orders = tree.findChildByText(L"Orders", nullptr, false);
    ASSERT_TRUE(orders);
    // Creating the tree fills the root level only; the table has no children until it is expanded.
    EXPECT_EQ(tree.getChildCount(orders), 0u);
    tree.expandItem(orders, true);
    EXPECT_EQ(tree.getChildCount(orders), 3u);
    // Closing and opening again must find the three children already there, so the fill count
    // stays at 1.
    tree.expandItem(orders, false);
    tree.expandItem(orders, true);
    EXPECT_EQ(model.childFills, 1);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(FieldTrees, AFailingFillIsShownAndRefusesTheExpansionOrTheTree)
{
    VLazyTreeCtrl tree(model);
    ASSERT_EQ(make(tree), Status::ok);
    HTREEITEM broken = tree.findChildByText(L"Broken", nullptr, false);
    tree.expandItem(broken, true);
    // A refused fill leaves the branch closed, and the user gets exactly one message.
    EXPECT_FALSE(tree.isExpanded(broken));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Not supported.");

    model.failRoot = true;
    VLazyTreeCtrl refused(model);
    // A failure at the root makes creation itself fail with the model's status and leaves no
    // window behind. The message list keeps growing within a test, so the second message brings it
    // to 2.
    EXPECT_EQ(make(refused), Status::notSupported);
    EXPECT_EQ(refused.handle(), nullptr);
    EXPECT_EQ(user.messages.size(), 2u);
}

TEST_F(FieldTrees, TellsTheParentOfExpansionsOnlyWhenAsked)
{
    VLazyTreeCtrl tree(model);
    ASSERT_EQ(make(tree), Status::ok);
    tree.expandItem(tree.findChildByText(L"Orders", nullptr, false), true);
    EXPECT_EQ(parentObject.toldOfExpanding, 0);
    tree.m_notifyParent = true;
    // Another table is needed here: Orders is already filled, so opening it again would not raise
    // childFills to 2.
    tree.expandItem(tree.findChildByText(L"Customers", nullptr, false), true);
    EXPECT_EQ(parentObject.toldOfExpanding, 1);
    EXPECT_EQ(model.childFills, 2);
}

TEST_F(FieldTrees, DragsTheSelectedDraggableItemsToAWindowThatTakesThem)
{
    DragSourceTreeCtrl tree(model);
    ASSERT_EQ(make(tree), Status::ok);
    HTREEITEM orders = tree.findChildByText(L"Orders", nullptr, false);
    // The fields exist as items only after this expansion; the searches below would find nothing
    // before it.
    tree.expandItem(orders, true);
    HTREEITEM amount = tree.findChildByText(L"Amount", orders, false);
    HTREEITEM customer = tree.findChildByText(L"Customer", orders, false);
    HTREEITEM heading = tree.findChildByText(L"Heading", orders, false);
    DropTarget target, refusing;
    // The targets cover 300 to 400 and 450 to 550 across, clear of each other and of the parent,
    // which ends at 240. Each point therefore hits one window only.
    target.make(300);
    refusing.make(450);
    refusing.takes = false;

    tree.beginDrag(orders); // a table does not travel
    EXPECT_FALSE(tree.isDragging());

    tree.selectItem(amount, true);
    tree.setMark(heading, true);
    tree.beginDrag(customer); // not selected yet: it joins the selection
    EXPECT_TRUE(tree.isDragging());
    EXPECT_TRUE(tree.isSelected(customer) && tree.isSelected(amount));
    // The capture is what brings mouse messages to the tree while the pointer is over another
    // window, so it has to be held during the drag and given up at its end.
    EXPECT_EQ(GetCapture(), tree.handle());
    SendMessageW(tree.handle(), WM_MOUSEMOVE, 0, over(tree, target));
    SendMessageW(tree.handle(), WM_LBUTTONUP, 0, over(tree, target));
    EXPECT_FALSE(tree.isDragging());
    EXPECT_NE(GetCapture(), tree.handle());
    EXPECT_EQ(target.drops, 1);
    EXPECT_EQ(target.dropped, (std::vector<std::wstring>{L"Amount", L"Customer"})); // the heading stays

    tree.beginDrag(amount);
    // The refusing window answers the query with 0, so the drag ends without a delivery.
    SendMessageW(tree.handle(), WM_LBUTTONUP, 0, over(tree, refusing));
    EXPECT_FALSE(tree.isDragging());
    EXPECT_EQ(refusing.drops, 0);

    tree.beginDrag(amount);
    // Escape ends the drag at once. The button release that follows lands on a willing target, yet
    // must not deliver, so drops stays at 1.
    SendMessageW(tree.handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(tree.isDragging());
    SendMessageW(tree.handle(), WM_LBUTTONUP, 0, over(tree, target)); // an ordinary release
    EXPECT_EQ(target.drops, 1);

    tree.beginDrag(amount);
    // The system sends this message when a window has to give up its capture, for instance when
    // another dialog appears; the drag must not survive it.
    SendMessageW(tree.handle(), WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(tree.isDragging());
    target.destroyWindow();
    refusing.destroyWindow();
    tree.destroyWindow();
}

} // namespace
} // namespace zentyr::ui
