// The drill-down panel on its own, over fields offered by hand: what a stored or pasted choice shows, that the display
// tree holds one section's fields once each, the buttons and what they allow, the trees' selection rules, and what
// apply writes into the state's link.

#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDReportPartLink.h"
#include "support/options/PasteReportPartInfoOptions.h"
#include "tests/ui/location/TreeNodes.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/hyperlink-panels/HyperlinkPanelIds.h"
#include "ui/hyperlink-panels/VHyperLinkReportPartDrillDown.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace zentyr::ui::test {
namespace {

/// Handles what the trees posted to the panel, until nothing is left.
void settle()
{
    MSG message{};
    // A null window takes messages for every window of this thread, so what the trees and the
    // panel post to each other is handled too. The tests drain the queue before they check
    // anything, because a result that hangs on a posted message is not there when the call that
    // caused it returns.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Owns the host window, the state and the panel of one test. The panel is handed pointers to
// source and state, so both are declared before it and are destroyed after it.
struct DrillDownPanel : testing::Test
{
    DrillDownPanel()
    {
        // The popup is never shown. The tests read item states, texts and enabled flags, which
        // need no visible window.
        host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
        // open() and the tests write through both pointers, so they have to exist before the first
        // of those calls.
        state.format = std::make_unique<RDReportObjectFormat>();
        state.reportPartLink = std::make_unique<RDReportPartLink>();
    }
    ~DrillDownPanel() override
    {
        // There is no window when open() was not reached or create failed. The panel's window goes
        // before its host and before the members it points to.
        if (panel.handle())
            DestroyWindow(panel.handle());
        DestroyWindow(host);
        // These options outlive the test, so a copied name left here would be offered for pasting
        // in the next one.
        getPasteReportPartInfoOptions().objectName.clear();
    }

    /// Opens the panel on a stored drill-down choice.
    void open(const std::wstring& stored = {})
    {
        state.format->hyperlinkType = HyperlinkType::drillDown;
        state.reportPartLink->setText(RDReportPartLink::Item::objectName, stored);
        panel.setFieldSource(&source);
        panel.setHyperlink(&state);
        // The state and the field source are in place before the window is created, so the panel
        // has its data from the start. A failed ASSERT returns from this helper only, which is why
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(panel.create(host), Status::ok);
        settle();
    }

    HWND tree(int id) const { return GetDlgItem(panel.handle(), id); }

    /// The display tree as "Category: field, field".
    std::wstring displayed() const
    {
        HWND display = tree(drillDownDisplayTree);
        HTREEITEM root = TreeView_GetRoot(display);
        // An empty tree gives an empty text, which differs from a section left without fields:
        // that would read "DetailSection1:".
        if (!root)
            return {};
        std::wstring text = zentyr::test::nodeText(display, root) + L":";
        // Fields are joined in tree order by one space, without commas: Id and Amount give
        // "DetailSection1: Id Amount".
        for (HTREEITEM field = TreeView_GetChild(display, root); field; field = TreeView_GetNextSibling(display, field))
            text += L" " + zentyr::test::nodeText(display, field);
        return text;
    }

    /// Selects the item alone, as a click on it does once its section is open.
    void select(int treeId, const std::wstring& parent, const std::wstring& text)
    {
        HWND control = tree(treeId);
        // An empty parent leaves this null, and the search below then runs over the top level,
        // which is how a section itself is selected.
        HTREEITEM under = parent.empty() ? nullptr : zentyr::test::childNode(control, nullptr, parent);
        if (under) {
            TreeView_Expand(control, under, TVE_EXPAND);
            // Opening a section makes the panel close the others and can move the selection. That
            // has to be over before the item is selected, or it could undo the choice.
            settle();
        }
        HTREEITEM item = zentyr::test::childNode(control, under, text);
        ASSERT_TRUE(item) << text;
        TreeView_SelectItem(control, item);
        settle();
    }

    void press(int id)
    {
        // The notice goes straight to the panel and not through the button, so it arrives even
        // when the button is disabled. What a button allows is therefore checked separately with
        // enabled().
        SendMessageW(panel.handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(panel.handle(), id)));
        settle();
    }

    bool enabled(int id) const { return IsWindowEnabled(GetDlgItem(panel.handle(), id)) != FALSE; }

    // Reads the link and not the tree, so it follows the panel's changes only after apply().
    std::wstring storedList() const { return state.reportPartLink->getObjectName(); }

    HWND host = nullptr;
    // The order matters: the first section is the one selected on opening, so it is the one that
    // Add All takes until another is selected. The section without fields is there to be left out.
    DrillDownList source{{L"GroupHeaderSection2", {L"Region", L"Total"}},
                         {L"DetailSection1", {L"Id", L"Amount", L"Note"}},
                         {L"DetailSection2", {}}};
    VFormatObjectState state;
    VHyperLinkReportPartDrillDown panel;
};

TEST_F(DrillDownPanel, OffersEverySectionThatHasFieldsAndAStoredChoiceOfTwoSectionsShowsTheSecondOnly)
{
    // Total belongs to GroupHeaderSection2, the empty piece between the two semicolons names no
    // field, and Amount and Id belong to DetailSection1. The fields keep the order of the stored
    // text, not that of the source, where Id comes first.
    ASSERT_NO_FATAL_FAILURE(open(L"Total;;Amount;Id"));
    HWND available = tree(drillDownAvailableTree);
    EXPECT_EQ(zentyr::test::nodeText(available, TreeView_GetSelection(available)), L"GroupHeaderSection2");
    EXPECT_EQ(TreeView_GetCount(available), 7u) << "two sections with five fields; the empty section is left out";
    // Amount's section replaced Total's.
    EXPECT_EQ(displayed(), L"DetailSection1: Amount Id");
    // A section is selected: nothing to add alone, everything to add, nothing to take away or move.
    EXPECT_FALSE(enabled(drillDownAddButton));
    EXPECT_TRUE(enabled(drillDownAddAllButton));
    EXPECT_TRUE(enabled(drillDownRemoveAllButton));
    for (const int id : {drillDownRemoveButton, drillDownUpButton, drillDownDownButton})
        EXPECT_FALSE(enabled(id)) << id;
    // The stored text was "Total;;Amount;Id" and the tree now holds only Amount and Id, so there
    // is a change to write.
    EXPECT_TRUE(panel.apply());
    EXPECT_EQ(storedList(), L"Amount;Id");
    EXPECT_TRUE(state.linkChanged);
}

TEST_F(DrillDownPanel, AFieldThatIsShownAlreadyInAnyCaseOrNamedAsItsSectionIsNotAddedAgain)
{
    // Of the four names AMOUNT repeats Amount and "orders" repeats its section, which leaves
    // Amount and Id.
    source = {{L"Orders", {L"Amount", L"AMOUNT", L"orders", L"Id"}}};
    ASSERT_NO_FATAL_FAILURE(open());
    press(drillDownAddAllButton);
    EXPECT_EQ(displayed(), L"Orders: Amount Id");
    // The available tree still lists AMOUNT; the duplicate is refused on adding. This takes the
    // path of a single field, where the press above took that of a whole section.
    select(drillDownAvailableTree, L"Orders", L"AMOUNT");
    press(drillDownAddButton);
    EXPECT_EQ(displayed(), L"Orders: Amount Id");
}

TEST_F(DrillDownPanel, AddingMovesTheSelectionOnAndUpAndDownReorderWithinTheirLimits)
{
    ASSERT_NO_FATAL_FAILURE(open());
    select(drillDownAvailableTree, L"DetailSection1", L"Id");
    EXPECT_TRUE(enabled(drillDownAddButton));
    press(drillDownAddButton);
    HWND available = tree(drillDownAvailableTree);
    EXPECT_EQ(zentyr::test::nodeText(available, TreeView_GetSelection(available)), L"Amount") << "the next field";
    // No new selection is needed between presses: each add moves on, from Id to Amount and then to
    // Note.
    press(drillDownAddButton);
    press(drillDownAddButton);
    EXPECT_EQ(displayed(), L"DetailSection1: Id Amount Note");

    select(drillDownDisplayTree, L"DetailSection1", L"Id");
    EXPECT_FALSE(enabled(drillDownUpButton));
    EXPECT_TRUE(enabled(drillDownDownButton));
    press(drillDownDownButton);
    // The second press works on the same field, since a moved field stays selected: Id Amount Note
    // becomes Amount Id Note, then Amount Note Id.
    press(drillDownDownButton);
    EXPECT_EQ(displayed(), L"DetailSection1: Amount Note Id");
    EXPECT_TRUE(enabled(drillDownUpButton));
    EXPECT_FALSE(enabled(drillDownDownButton));
    press(drillDownUpButton);
    EXPECT_EQ(displayed(), L"DetailSection1: Amount Id Note");
    HWND display = tree(drillDownDisplayTree);
    EXPECT_EQ(zentyr::test::nodeText(display, TreeView_GetSelection(display)), L"Id") << "the moved field stays chosen";

    // The section alone selected: nothing to move or take away.
    select(drillDownDisplayTree, L"", L"DetailSection1");
    for (const int id : {drillDownRemoveButton, drillDownUpButton, drillDownDownButton})
        EXPECT_FALSE(enabled(id)) << id;

    // A field of another section replaces the choice.
    select(drillDownAvailableTree, L"GroupHeaderSection2", L"Total");
    press(drillDownAddButton);
    EXPECT_EQ(displayed(), L"GroupHeaderSection2: Total");
}

TEST_F(DrillDownPanel, RemovingTheLastFieldOrAllEmptiesTheTreeAndApplyWritesAnEmptyReportAndContext)
{
    // open() writes only the object name, so this report and the context below are still in the
    // link when apply() runs and have to be emptied by it.
    state.reportPartLink->setText(RDReportPartLink::Item::reportUri, L"C:\\reports\\sales.rpt");
    state.reportPartLink->setText(RDReportPartLink::Item::dataContext, L"/East");
    ASSERT_NO_FATAL_FAILURE(open(L"Id;Amount"));
    select(drillDownDisplayTree, L"DetailSection1", L"Id");
    press(drillDownRemoveButton);
    EXPECT_EQ(displayed(), L"DetailSection1: Amount");
    select(drillDownDisplayTree, L"DetailSection1", L"Amount");
    press(drillDownRemoveButton);
    EXPECT_EQ(displayed(), L"") << "the section goes with its last field";
    EXPECT_FALSE(enabled(drillDownRemoveAllButton));

    // Only the display tree's selection was changed so far, so the available tree still has its
    // first section selected and that one is added.
    press(drillDownAddAllButton);
    EXPECT_EQ(displayed(), L"GroupHeaderSection2: Region Total");
    press(drillDownRemoveAllButton);
    EXPECT_EQ(displayed(), L"");
    // Fills the tree again so that apply() has a list to write.
    press(drillDownAddAllButton);

    EXPECT_TRUE(panel.apply());
    EXPECT_EQ(storedList(), L"Region;Total");
    EXPECT_EQ(state.reportPartLink->getReportUri(), L"");
    EXPECT_EQ(state.reportPartLink->getDataContext(), L"");
    // The first apply set the flag; it is cleared to show that an apply without changes leaves it
    // alone.
    state.linkChanged = false;
    EXPECT_FALSE(panel.apply()) << "nothing new";
    EXPECT_FALSE(state.linkChanged);
}

TEST_F(DrillDownPanel, PastingShowsTheCopiedObjectNameAsAListAndOnlyWhenAPartWasCopied)
{
    getPasteReportPartInfoOptions().objectName = L"Note;Id";
    ASSERT_NO_FATAL_FAILURE(open(L"Region"));
    // The copied name is already there, but the panel has not been told that a part can be pasted,
    // so this must change nothing.
    panel.paste();
    EXPECT_EQ(displayed(), L"GroupHeaderSection2: Region") << "no part to paste";

    panel.setPasteAvailable(true);
    // Ctrl+V in the panel pastes, as the button would.
    HWND display = tree(drillDownDisplayTree);
    // The message is never posted. It is handed to preTranslateMessage directly, which returns
    // true when it has used the key.
    MSG key{.hwnd = display, .message = WM_KEYDOWN, .wParam = 'V'};
    BYTE keys[256]{};
    GetKeyboardState(keys);
    // The high bit marks a key as held in this thread's keyboard state. It is cleared again before
    // the queue is drained, so that no later message or test finds Ctrl down.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    EXPECT_TRUE(panel.preTranslateMessage(key));
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    settle();
    EXPECT_EQ(displayed(), L"DetailSection1: Note Id");
}

TEST_F(DrillDownPanel, ADragOrdersRemovesOrAddsAField)
{
    ASSERT_NO_FATAL_FAILURE(open(L"Id;Amount;Note"));
    HWND display = tree(drillDownDisplayTree);
    HWND available = tree(drillDownAvailableTree);
    // The point of the panel over an item of a tree, or over nothing when there is none.
    const auto pointOver = [this](HWND control, HTREEITEM item) {
        RECT box{};
        // TRUE asks for the rectangle of the item's text alone, so the middle of it lies on the
        // label and not on the empty part of the row.
        TreeView_GetItemRect(control, item, &box, TRUE);
        POINT point{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        // The mouse messages below are sent to the panel, so the point has to be in the panel's
        // client coordinates and not the tree's.
        MapWindowPoints(control, panel.handle(), &point, 1);
        return point;
    };
    // Plays a whole drag without a mouse: the tree's notice that a drag began, one move and the
    // release. The target point is an argument and is measured before select() runs, so selecting
    // must not shift the target item.
    const auto drag = [&](HWND from, int fromId, const std::wstring& parent, const std::wstring& text, POINT to) {
        ASSERT_NO_FATAL_FAILURE(select(fromId, parent, text));
        SendMessageW(panel.handle(), code(TreeMessage::beginDrag), fromId,
                     reinterpret_cast<LPARAM>(TreeView_GetSelection(from)));
        SendMessageW(panel.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
        // The coordinates travel as 16-bit words: -200 is sent as 0xFF38 and is -200 again only
        // when read as signed.
        SendMessageW(panel.handle(), WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        settle();
    };
    // Looks the item up anew for each drag, since a drop changes the display tree and an older
    // handle may no longer be valid.
    const auto itemOf = [](HWND control, const std::wstring& parent, const std::wstring& text) {
        return zentyr::test::childNode(control, zentyr::test::childNode(control, nullptr, parent), text);
    };

    // Dropped on Id, Note moves before it.
    drag(display, drillDownDisplayTree, L"DetailSection1", L"Note",
         pointOver(display, itemOf(display, L"DetailSection1", L"Id")));
    EXPECT_EQ(displayed(), L"DetailSection1: Note Id Amount");
    // Dropped outside the display tree, a field goes.
    drag(display, drillDownDisplayTree, L"DetailSection1", L"Id", POINT{-200, -200});
    EXPECT_EQ(displayed(), L"DetailSection1: Note Amount");
    // A field of the available tree dropped on the display tree is added, and its section replaces the choice.
    drag(available, drillDownAvailableTree, L"GroupHeaderSection2", L"Total",
         pointOver(display, itemOf(display, L"DetailSection1", L"Note")));
    EXPECT_EQ(displayed(), L"GroupHeaderSection2: Total");
}

TEST_F(DrillDownPanel, ReadOnlyDisablesBothTreesAndEveryButton)
{
    // With two fields shown and a section selected, Add All and Remove All would be enabled, so
    // the check below does not pass merely because there is nothing to do.
    ASSERT_NO_FATAL_FAILURE(open(L"Id;Amount"));
    panel.setReadOnly(true);
    for (const int id : {drillDownAddButton, drillDownAddAllButton, drillDownRemoveButton, drillDownRemoveAllButton,
                         drillDownUpButton, drillDownDownButton, drillDownDisplayTree, drillDownAvailableTree})
        EXPECT_FALSE(enabled(id)) << id;
    panel.setReadOnly(false);
    EXPECT_TRUE(enabled(drillDownAvailableTree));
}

TEST_F(DrillDownPanel, ASectionIsNeverSelectedWithOthersAndOpeningOneClosesTheRest)
{
    ASSERT_NO_FATAL_FAILURE(open());
    HWND available = tree(drillDownAvailableTree);
    HTREEITEM group = zentyr::test::childNode(available, nullptr, L"GroupHeaderSection2");
    HTREEITEM detail = zentyr::test::childNode(available, nullptr, L"DetailSection1");
    TreeView_Expand(available, group, TVE_EXPAND);
    settle();
    // The first section is open by now, so this shows both effects: that section closes and the
    // newly opened one becomes selected.
    TreeView_Expand(available, detail, TVE_EXPAND);
    settle();
    EXPECT_FALSE(TreeView_GetItemState(available, group, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(TreeView_GetSelection(available), detail);

    // Ctrl+clicks that mark a field, then a section, leave the section alone marked.
    HTREEITEM id = zentyr::test::childNode(available, detail, L"Id");
    HTREEITEM amount = zentyr::test::childNode(available, detail, L"Amount");
    TreeView_SelectItem(available, id);
    settle();
    // Setting the state bit marks an item without moving the tree's selection or sending a notice.
    // With Id selected above, three items are now marked, as Ctrl+clicks would leave them.
    TreeView_SetItemState(available, amount, TVIS_SELECTED, TVIS_SELECTED);
    TreeView_SetItemState(available, group, TVIS_SELECTED, TVIS_SELECTED);
    // The notice has to be sent by hand for that reason. It names the section as the item that
    // changed, and the panel then clears the marks on both fields.
    SendMessageW(panel.handle(), code(TreeMessage::selChanged), drillDownAvailableTree,
                 reinterpret_cast<LPARAM>(group));
    settle();
    EXPECT_FALSE(TreeView_GetItemState(available, id, TVIS_SELECTED) & TVIS_SELECTED);
    EXPECT_FALSE(TreeView_GetItemState(available, amount, TVIS_SELECTED) & TVIS_SELECTED);
    EXPECT_TRUE(TreeView_GetItemState(available, group, TVIS_SELECTED) & TVIS_SELECTED);

    // A double click acts as ">".
    TreeView_SelectItem(available, amount);
    settle();
    // The double click names the field that was just selected, and the display tree, empty until
    // now, receives it with its section.
    SendMessageW(panel.handle(), code(TreeMessage::doubleClick), drillDownAvailableTree,
                 reinterpret_cast<LPARAM>(amount));
    settle();
    EXPECT_EQ(displayed(), L"DetailSection1: Amount");
}

} // namespace
} // namespace zentyr::ui::test
