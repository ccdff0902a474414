// The tree control in a dialog, driven by its items, keys and mouse: the depth-first index, searches that have
// branches filled, the open branches kept by path, its images, and what it tells its parent (and when it keeps quiet).

#include "framework/Handles.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/controls/tree/CSTreeCtrl.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/dialogs/Dialog.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::DialogTemplate;

constexpr int treeId = 301;
/// Posted to the dialog by a test between the tree's notices, to see where they come among the thread's messages.
constexpr UINT markMessage = WM_APP + 7;

struct Heard
{
    UINT message;
    std::wstring item; ///< the text of the item, empty for none
};

/// A dialog that holds one tree and writes down every private message that the tree sends or posts to it.
class TreeDialog : public Dialog
{
public:
    TreeDialog(const DLGTEMPLATE* form, DialogDriver& driver, DWORD treeStyle)
        : Dialog(form, nullptr), m_driver(driver), m_treeStyle(treeStyle)
    {}

    CSTreeCtrl tree;
    std::vector<Heard> heard;
    /// Answers the tree's 1312 (expanding), for a parent that fills a branch when asked.
    std::function<LRESULT(HTREEITEM)> onExpanding;
    bool multipleSelection = false;

protected:
    BOOL onInitDialog() override
    {
        const RECT place{7, 7, 207, 157};
        EXPECT_EQ(tree.create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | m_treeStyle, place, handle(), treeId,
                              multipleSelection),
                  Status::ok);
        m_driver.start(handle());
        return TRUE;
    }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message >= code(TreeMessage::itemExpanding) && message <= code(TreeMessage::endLabelEdit)) {
            EXPECT_EQ(wParam, static_cast<WPARAM>(treeId));
            auto* item = reinterpret_cast<HTREEITEM>(lParam);
            heard.push_back({message, item ? tree.getItemText(item) : L""});
            result = message == code(TreeMessage::itemExpanding) && onExpanding ? onExpanding(item) : 0;
            if (message == code(TreeMessage::endLabelEdit))
                result = 1;
            return true;
        }
        if (message == markMessage) {
            heard.push_back({message, L"(mark)"});
            result = 0;
            return true;
        }
        return Dialog::handleMessage(message, wParam, lParam, result);
    }

private:
    DialogDriver& m_driver;
    DWORD m_treeStyle;
};

struct TreeRun : testing::Test
{
    ScriptedUser user;
    DialogTemplate form{L"Tree", 150, 110};
    DialogDriver driver;
    TreeDialog dialog{form.button(IDCANCEL, L"Cancel", 93, 89).get(), driver,
                      TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS};

    /// Tables: Orders (Lines), Customers; Views; Queries (claims children, has none).
    void fill()
    {
        CSTreeCtrl& tree = dialog.tree;
        HTREEITEM tables = tree.insertRootItem(L"Tables", -1, false, 0);
        HTREEITEM orders = tree.insertChildItem(tables, L"Orders", -1, false, 0);
        tree.insertChildItem(orders, L"Lines", -1, false, 0);
        tree.insertChildItem(tables, L"  Customers", -1, false, 0);
        tree.insertRootItem(L"Views", -1, false, 0);
        tree.insertRootItem(L"Queries", -1, true, 0);
    }
    HTREEITEM item(const wchar_t* text) { return dialog.tree.findItem(text, false, false); }
    std::vector<std::wstring> heardOf(TreeMessage message) const
    {
        std::vector<std::wstring> items;
        for (const Heard& each : dialog.heard)
            if (each.message == code(message))
                items.push_back(each.item);
        return items;
    }
    /// The items of the selection notices heard and the marks, in the order heard.
    std::vector<std::wstring> selectionsAndMarks() const
    {
        std::vector<std::wstring> items;
        for (const Heard& each : dialog.heard)
            if (each.message == code(TreeMessage::selChanged) || each.message == markMessage)
                items.push_back(each.item);
        return items;
    }
    void run() { EXPECT_EQ(test::runThenCancel(driver, dialog), IDCANCEL); }
};

TEST_F(TreeRun, NumbersEveryItemDepthFirstWhetherOpenOrNot)
{
    std::vector<int> indexes;
    std::vector<std::wstring> atIndexes;
    HTREEITEM past = reinterpret_cast<HTREEITEM>(1);
    driver.then([&](HWND) {
        fill();
        for (const wchar_t* text : {L"Tables", L"Orders", L"Lines", L"Customers", L"Views", L"Queries"})
            indexes.push_back(dialog.tree.getItemIndex(item(text)));
        for (int index = 0; index < 6; ++index)
            atIndexes.push_back(dialog.tree.getItemText(dialog.tree.getItemAtIndex(index)));
        past = dialog.tree.getItemAtIndex(6);
        indexes.push_back(dialog.tree.getItemIndex(nullptr));
        EXPECT_FALSE(dialog.tree.isExpanded(item(L"Tables")));
        EXPECT_EQ(dialog.tree.getItemAtIndex(-1), nullptr);
    });
    run();
    EXPECT_THAT(indexes, testing::ElementsAre(0, 1, 2, 3, 4, 5, -1));
    EXPECT_THAT(atIndexes, testing::ElementsAre(L"Tables", L"Orders", L"Lines", L"  Customers", L"Views", L"Queries"));
    EXPECT_EQ(past, nullptr);
}

// A filling search asks the parent to fill each unfilled branch that it enters, in search order, and stops at the
// first match; texts are compared without their leading spaces, ignoring case, or in part.
TEST_F(TreeRun, SearchesHaveUnfilledBranchesFilled)
{
    std::vector<std::wstring> found;
    dialog.onExpanding = [&](HTREEITEM branch) {
        CSTreeCtrl& tree = dialog.tree;
        if (tree.getItemText(branch) == L"Queries" && !tree.hasChildItems(branch)) {
            tree.insertChildItem(branch, L"Open orders", -1, false, 0);
            tree.insertChildItem(branch, L"Late orders", -1, true, 0);
        }
        return LRESULT{0};
    };
    driver.then([&](HWND) {
        fill();
        CSTreeCtrl& tree = dialog.tree;
        auto text = [&](HTREEITEM at) { return at ? tree.getItemText(at) : std::wstring(L"(none)"); };
        found.push_back(text(tree.findItem(L"customers", false, false)));
        found.push_back(text(tree.findItem(L"open", true, false))); // not filled yet
        found.push_back(text(tree.findItem(L"OPEN", true, true)));
        found.push_back(text(tree.findItem(L"late orders", false, true)));
        found.push_back(text(tree.findItem(L"Ord", false, false))); // whole texts only
        found.push_back(text(tree.findItem(L"ORD", true, false)));  // the first in search order
        found.push_back(text(tree.findItemFrom(L"s", item(L"Views"), true, false)));
        found.push_back(text(tree.findChildByText(L"ORDERS", item(L"Tables"), false)));
        found.push_back(text(tree.findChildByText(L"orders", item(L"Tables"), true)));
        found.push_back(text(tree.findChildByText(L"customers", item(L"Tables"), false))); // not trimmed
    });
    run();
    EXPECT_THAT(found, testing::ElementsAre(L"  Customers", L"(none)", L"Open orders", L"Late orders", L"(none)",
                                            L"Orders", L"Views", L"Orders", L"Orders", L"(none)"));
    // The first filling search entered Queries alone; the second found Late orders in it, having offered the
    // unfilled Late orders nothing, since the match came first.
    EXPECT_THAT(heardOf(TreeMessage::itemExpanding), testing::ElementsAre(L"Queries"));
}

TEST_F(TreeRun, KeepsQuietWithNotificationsOffAndWhileDeletingEverything)
{
    bool onAfterDeleting = false;
    std::size_t heardBefore = 0;
    driver.then([&](HWND) {
        fill();
        dialog.tree.m_notificationsOn = false;
        dialog.tree.expandItem(item(L"Tables"), true);
        dialog.tree.selectItem(item(L"Orders"), true);
        dialog.tree.m_notificationsOn = true;
    });
    driver.then([&](HWND) {
        heardBefore = dialog.heard.size();
        dialog.tree.selectItem(item(L"Views"), true);
    });
    driver.then([&](HWND) {
        dialog.heard.clear();
        dialog.tree.deleteAllItems(); // the system moves the selection while it deletes
        onAfterDeleting = dialog.tree.m_notificationsOn;
    });
    run();
    EXPECT_EQ(heardBefore, 0u);
    EXPECT_TRUE(dialog.heard.empty());
    EXPECT_TRUE(onAfterDeleting);
    EXPECT_EQ(dialog.tree.handle(), nullptr);
}

TEST_F(TreeRun, TellsOfExpandingSelectingAndForbidsWhatTheParentRefuses)
{
    dialog.onExpanding = [&](HTREEITEM branch) { return LRESULT{dialog.tree.getItemText(branch) == L"Queries"}; };
    bool queriesOpen = true, tablesOpen = false;
    driver.then([&](HWND) {
        fill();
        dialog.tree.expandItem(item(L"Tables"), true);
        dialog.tree.expandItem(item(L"Queries"), true);
        dialog.tree.selectItem(item(L"Views"), true);
    });
    driver.then([&](HWND) {
        queriesOpen = dialog.tree.isExpanded(item(L"Queries"));
        tablesOpen = dialog.tree.isExpanded(item(L"Tables"));
        // Closed by the user, so that the system asks first.
        dialog.tree.selectItem(item(L"Tables"), true);
        SetFocus(dialog.tree.handle());
    });
    driver.then([&](HWND) { DialogDriver::keyIn(dialog.tree.handle(), VK_LEFT); });
    run();
    EXPECT_TRUE(tablesOpen);
    EXPECT_FALSE(queriesOpen);
    EXPECT_THAT(heardOf(TreeMessage::itemExpanding), testing::ElementsAre(L"Tables", L"Queries"));
    EXPECT_THAT(heardOf(TreeMessage::itemExpanded), testing::ElementsAre(L"Tables"));
    EXPECT_THAT(heardOf(TreeMessage::itemCollapsing), testing::ElementsAre(L"Tables"));
    EXPECT_THAT(heardOf(TreeMessage::selChanging), testing::ElementsAre(L"Views", L"Tables"));
    EXPECT_THAT(heardOf(TreeMessage::selChanged), testing::ElementsAre(L"Views", L"Tables"));
}

// A posted notice whose item is deleted before its turn never comes, whether the item goes alone, with its branch or
// with everything, and whether or not the control gives its handle to a new item; the others come in their place
// among the thread's messages.
TEST_F(TreeRun, NoticesOfItemsDeletedBeforeTheirTurnNeverCome)
{
    driver.then([&](HWND window) {
        fill();
        CSTreeCtrl& tree = dialog.tree;
        tree.selectItem(item(L"Lines"), true); // opens Tables and Orders on the way
        tree.selectItem(item(L"Views"), true);
        PostMessageW(window, markMessage, 0, 0);
        tree.deleteItem(item(L"Tables"));
        tree.selectItem(item(L"Queries"), true);
    });
    driver.then([&](HWND) {
        CSTreeCtrl& tree = dialog.tree;
        tree.selectItem(item(L"Views"), true);
        tree.deleteAllItems();
        fill();
        tree.selectItem(item(L"Queries"), true);
    });
    run();
    EXPECT_THAT(selectionsAndMarks(), testing::ElementsAre(L"Views", L"(mark)", L"Queries", L"Queries"));
    EXPECT_THAT(heardOf(TreeMessage::itemExpanded), testing::IsEmpty());
}

TEST_F(TreeRun, KeepsOpenBranchesByPath)
{
    std::vector<std::wstring> paths{L"Elsewhere.Gone"};
    bool ordersOpen = false, tablesOpen = true;
    driver.then([&](HWND) {
        fill();
        dialog.tree.expandBranch(item(L"Tables"), true, true);
        dialog.tree.saveExpandedState(paths);
        dialog.tree.expandItem(item(L"Orders"), false);
        dialog.tree.saveExpandedState(paths);
        dialog.tree.expandItem(item(L"Tables"), false);
        dialog.tree.restoreExpandedState({L"Orders.Tables"});
        ordersOpen = dialog.tree.isExpanded(item(L"Orders"));
        tablesOpen = dialog.tree.isExpanded(item(L"Tables"));
        EXPECT_EQ(dialog.tree.getItemPath(item(L"Lines")), L"Lines.Orders.Tables");
    });
    run();
    EXPECT_THAT(paths, testing::ElementsAre(L"Elsewhere.Gone", L"Tables"));
    EXPECT_TRUE(ordersOpen);
    EXPECT_FALSE(tablesOpen);
}

TEST_F(TreeRun, TheFirstImageIsOneAndStateImageZeroShowsNone)
{
    std::vector<int> images;
    driver.then([&](HWND) {
        HDC screen = GetDC(nullptr);
        BitmapHandle picture(CreateCompatibleBitmap(screen, 16, 16));
        ReleaseDC(nullptr, screen);
        images.push_back(dialog.tree.addImage(picture.get()));
        images.push_back(dialog.tree.addImage(picture.get()));
        HTREEITEM pictured = dialog.tree.insertRootItem(L"Pictured", 2, false, 7);
        HTREEITEM plain = dialog.tree.insertRootItem(L"Plain", -1, false, 0);
        images.push_back(dialog.tree.getImage(pictured));
        images.push_back(dialog.tree.getImage(plain));
        images.push_back(static_cast<int>(dialog.tree.getItemData(pictured)));
        images.push_back(TreeView_GetImageList(dialog.tree.handle(), TVSIL_STATE) != nullptr);
    });
    run();
    EXPECT_THAT(images, testing::ElementsAre(1, 2, 2, 0, 7, 1));
}

/// Presses the left button on the item's label, as the mouse does, with the keys given.
void clickItem(CSTreeCtrl& tree, HTREEITEM item, WPARAM keys = 0)
{
    RECT label{};
    tree.getItemRect(item, label, true);
    POINT point{label.left + 3, (label.top + label.bottom) / 2};
    POINT onScreen = point;
    ClientToScreen(tree.handle(), &onScreen);
    SetCursorPos(onScreen.x, onScreen.y);
    PostMessageW(tree.handle(), WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(point.x, point.y));
    PostMessageW(tree.handle(), WM_LBUTTONUP, keys, MAKELPARAM(point.x, point.y));
}

TEST_F(TreeRun, ClickingTheCaretItemAgainTellsOfTheSelectionAgain)
{
    driver.then([&](HWND) {
        fill();
        dialog.tree.selectItem(item(L"Views"), true);
    });
    driver.then([&](HWND) {
        dialog.heard.clear();
        clickItem(dialog.tree, item(L"Views"));
    });
    run();
    EXPECT_THAT(heardOf(TreeMessage::selChanging), testing::ElementsAre(L"Views"));
    EXPECT_THAT(heardOf(TreeMessage::selChanged), testing::ElementsAre(L"Views"));
}

TEST_F(TreeRun, ACtrlClickInMultipleSelectionIsToldEvenWithNotificationsOff)
{
    dialog.multipleSelection = true;
    std::vector<std::wstring> marked;
    driver.then([&](HWND) {
        fill();
        dialog.tree.selectItem(item(L"Tables"), true);
        dialog.tree.m_notificationsOn = false;
    });
    driver.then([&](HWND) {
        dialog.heard.clear();
        clickItem(dialog.tree, item(L"Views"), MK_CONTROL);
    });
    driver.then([&](HWND) { clickItem(dialog.tree, item(L"Queries"), MK_CONTROL); });
    driver.then([&](HWND) {
        std::vector<HTREEITEM> items;
        dialog.tree.getSelectedItems(items);
        for (HTREEITEM each : items)
            marked.push_back(dialog.tree.getItemText(each));
    });
    run();
    EXPECT_THAT(marked, testing::ElementsAre(L"Tables", L"Views", L"Queries"));
    EXPECT_THAT(heardOf(TreeMessage::selChanged), testing::ElementsAre(L"Views", L"Queries"));
}

TEST_F(TreeRun, ACancelledLabelEditIsStillTold)
{
    bool editing = false;
    std::wstring after;
    // Another program's window that comes to the front takes the focus from the edit box, which ends the edit before
    // the user has typed: the edit is begun again, afresh, until it is open when the user comes to type.
    int editsBegun = 0;
    const auto beginEdit = [&] {
        dialog.heard.clear();
        SetFocus(dialog.tree.handle());
        TreeView_EditLabel(dialog.tree.handle(), item(L"Views"));
        ++editsBegun;
    };
    driver.then([&](HWND) {
        fill();
        beginEdit();
    });
    driver.thenWhen(
        [&](HWND) {
            if (TreeView_GetEditControl(dialog.tree.handle()))
                return true;
            if (editsBegun < 5)
                beginEdit();
            return false;
        },
        [&](HWND window) {
            HWND edit = TreeView_GetEditControl(dialog.tree.handle());
            editing = edit != nullptr;
            SetWindowTextW(edit, L"Changed");
            // Straight to the edit box: the focus is nobody's while another program's window is in front, and Escape
            // pressed in the dialog would close it with the edit still open.
            DialogDriver::keyIn(edit ? edit : window, VK_ESCAPE);
        });
    driver.thenWhen([&](HWND) { return TreeView_GetEditControl(dialog.tree.handle()) == nullptr; },
                    [&](HWND) { after = dialog.tree.getItemText(dialog.tree.getItemAtIndex(4)); });
    run();
    EXPECT_TRUE(editing);
    EXPECT_THAT(heardOf(TreeMessage::beginLabelEdit), testing::ElementsAre(L"Views"));
    EXPECT_THAT(heardOf(TreeMessage::endLabelEdit), testing::ElementsAre(L"Views"));
    EXPECT_EQ(after, L"Views");
}

/// A tree that knows two commands of its popups: Delete, enabled while an item is selected, and Show Types, checked.
class CommandTree final : public CSTreeCtrl
{
public:
    static constexpr UINT deleteId = 11, showTypesId = 12, otherId = 13;

    bool updateCommand(CommandUpdate& command) override
    {
        if (command.id == deleteId)
            command.enabled = caret() != nullptr;
        else if (command.id == showTypesId)
            command.checked = true;
        else
            return false;
        return true;
    }
};

TEST(TreeMenus, APopupTakesTheTreesCommandStatesAndKeepsThoseOfCommandsItDoesNotKnow)
{
    const WindowHandle parent(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                                              GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(parent);
    CommandTree tree;
    ASSERT_EQ(tree.create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 150, 150}, parent.get(), treeId, false), Status::ok);

    const MenuHandle popup(CreatePopupMenu());
    AppendMenuW(popup.get(), MF_STRING, CommandTree::deleteId, L"&Delete");
    AppendMenuW(popup.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup.get(), MF_STRING, CommandTree::showTypesId, L"Show &Types");
    AppendMenuW(popup.get(), MF_STRING | MF_GRAYED, CommandTree::otherId, L"&Other");
    AppendMenuW(popup.get(), MF_STRING, CommandTree::otherId + 1, L"&Enabled");
    AppendMenuW(popup.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), L"&More");
    const auto state = [&](UINT id) { return GetMenuState(popup.get(), id, MF_BYCOMMAND); };

    // Nothing is selected: Delete is greyed; the commands that the tree does not know keep their states.
    SendMessageW(tree.handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.get()), 0);
    EXPECT_TRUE(state(CommandTree::deleteId) & MF_GRAYED);
    EXPECT_TRUE(state(CommandTree::showTypesId) & MF_CHECKED);
    EXPECT_TRUE(state(CommandTree::otherId) & MF_GRAYED);
    EXPECT_FALSE(state(CommandTree::otherId + 1) & (MF_GRAYED | MF_DISABLED));

    tree.selectItem(tree.insertRootItem(L"Orders", -1, false, 0), true);
    SendMessageW(tree.handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.get()), 0);
    EXPECT_FALSE(state(CommandTree::deleteId) & (MF_GRAYED | MF_DISABLED));
    tree.destroyWindow();
}

} // namespace
} // namespace zentyr::ui
