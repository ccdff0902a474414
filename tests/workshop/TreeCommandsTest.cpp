// The workshop tree's commands from the frame: the New drop-down's entries make a custom function and a formula, which
// the formula expert then writes as a call of that function; Rename and Delete act on the selected formula; each is a
// command of the report's history, and undoing them gives back the report's records from before.

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "support/commands/CommandHistory.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/workshop-tree/VFormattingFormulasBranch.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/field-dialogs/FieldNameIds.h"
#include "ui/formula-expert/FormulaExpertIds.h"
#include "ui/formula-expert/VFormulaExpertDialog.h"
#include "ui/workshop/FormulaWorkshop.h"
#include "ui/workshop/VWorkshopTreeCommands.h"

#include <commctrl.h>

#include <array>

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

ui::VFormulaExpertDialog* expert()
{
    ui::VFormulaWorkshopFrame* frame = ui::currentWorkshopFrame();
    return frame ? frame->pane().expert() : nullptr;
}

/// What the combo box tells the list that holds it, which hands it back to the box.
void tellCombo(HWND combo, WORD code)
{
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(formulaExpertValueCombo, code),
                 reinterpret_cast<LPARAM>(combo));
}

/// Selects the formula's item in the workshop tree, which opens it, and puts the focus on the tree, as a click does.
void selectInTree(RDFieldDefinition& formula)
{
    ui::currentWorkshopFrame()->selectFormula(formula);
    SetFocus(ui::currentWorkshopFrame()->tree().handle());
}

struct TreeCommands : testing::Test
{
    TreeCommands() : amount(report.placeField(report.detail(), report.column(L"Orders.Amount"))) {}

    /// A formula, and the amount's visibility and tool tip formulas, with the history emptied.
    std::array<RDFormulaFieldDefinition*, 3> addFormulas()
    {
        RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
        RDFormulaFieldDefinition& hidden = formatAmount(FormatPropertyId::objectVisibility, L"{Orders.Amount} > 10");
        RDFormulaFieldDefinition& tip = formatAmount(FormatPropertyId::toolTipText, L"\"Amount\"");
        report.document->clearHistory();
        return {&tax, &hidden, &tip};
    }

    /// Selects each formula's item in turn, as clicks do, and gives the items.
    static std::vector<HTREEITEM> selectEach(std::initializer_list<RDFormulaFieldDefinition*> formulas)
    {
        std::vector<HTREEITEM> items;
        for (RDFormulaFieldDefinition* formula : formulas) {
            selectInTree(*formula);
            items.push_back(ui::currentWorkshopFrame()->tree().caret());
        }
        return items;
    }

    /// Gives the amount's object a formatting formula of the property.
    RDFormulaFieldDefinition& formatAmount(FormatPropertyId property, std::wstring text)
    {
        RDFormulaFieldDefinition& formula =
            createFormattingFormula(report.fields(), std::move(text), getFormatPropertyTemplate(property), property,
                                    &amount, amount.getFieldDefinition());
        amount.setConditionFormula(&formula, property);
        return formula;
    }

    /// The report's records; the save's session of the database is ended, so that the report saves again.
    std::vector<std::byte> saved() const
    {
        std::vector<std::byte> bytes = report.records();
        report.definition().getDatabaseDefinition()->endSessionSave();
        return bytes;
    }
    void run(RDFieldDefinition* formula)
    {
        driver.then([](HWND frame) {
            ADD_FAILURE() << "the workshop stayed open";
            DestroyWindow(frame);
        });
        driver.startOnNextWorkshop();
        ui::VFormulaEditorRequest request(formula, &report.fields(), nullptr);
        ui::editFormulaInWorkshop(request);
    }

    ScriptedUser user;
    WorkshopDriver driver;
    TestReport report;
    RDFieldObject& amount;
};

TEST_F(TreeCommands, TheNewEntriesMakeAFunctionAndAFormulaThatTheExpertWritesAsItsCall)
{
    const std::vector<std::byte> before = saved();
    DialogDriver functionName, formulaName;
    driver.then([&](HWND frame) {
        functionName.then([](HWND dialog) {
            DialogDriver::setText(dialog, fieldNameEdit, L"Triple");
            DialogDriver::click(dialog, IDOK);
        });
        functionName.startOnNextDialog();
        WorkshopDriver::command(frame, workshopNewCustomFunctionCommand);
    });
    driver.thenWhen([](HWND) { return WorkshopDriver::editor() != nullptr; },
                    [](HWND) {
                        // The template waits for the arguments between its brackets.
                        WorkshopDriver::type(L"numberVar n");
                    });
    driver.then([](HWND) {
        WorkshopDriver::caretToEnd();
        WorkshopDriver::type(L" n * 3");
    });
    driver.then([&](HWND frame) {
        formulaName.then([](HWND dialog) {
            DialogDriver::setText(dialog, fieldNameEdit, L"Tripled");
            DialogDriver::click(dialog, fieldNameUseExpert);
        });
        formulaName.startOnNextDialog();
        // The function is saved first, when the pane closes it for the new formula.
        user.willPress(IDYES);
        WorkshopDriver::command(frame, workshopNewFormulaCommand);
    });
    driver.thenWhen([](HWND) { return expert() != nullptr; },
                    [](HWND) {
                        HWND tree = GetDlgItem(expert()->handle(), formulaExpertFunctionTree);
                        HTREEITEM root = TreeView_GetRoot(tree);
                        TreeView_Expand(tree, root, TVE_EXPAND);
                        TreeView_SelectItem(tree, TreeView_GetChild(tree, root));
                    });
    driver.thenWhen([](HWND) { return expert()->getArgumentInfo(0) != nullptr; },
                    [](HWND) {
                        HWND list = GetDlgItem(expert()->handle(), formulaExpertArgumentList);
                        SendMessageW(list, WM_KEYDOWN, VK_F2, 0);
                    });
    driver.thenWhen(
        [](HWND) {
            return IsWindowVisible(GetDlgItem(GetDlgItem(expert()->handle(), formulaExpertArgumentList),
                                              formulaExpertValueCombo)) != FALSE;
        },
        [](HWND) {
            HWND combo = GetDlgItem(GetDlgItem(expert()->handle(), formulaExpertArgumentList), formulaExpertValueCombo);
            SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"Orders.Amount"));
            tellCombo(combo, CBN_SELENDOK);
            tellCombo(combo, CBN_KILLFOCUS);
        });
    driver.then([](HWND frame) { WorkshopDriver::command(frame, workshopSaveAndCloseCommand); });
    run(nullptr);

    const RDCustomFunctionFieldDefinition* triple = report.fields().findCustomFunction(L"Triple");
    ASSERT_NE(triple, nullptr);
    EXPECT_EQ(triple->getText(), L"Function (numberVar n) n * 3");
    const RDFormulaFieldDefinition* tripled = report.fields().findFormulaField(L"Tripled");
    ASSERT_NE(tripled, nullptr);
    EXPECT_EQ(tripled->getText(), L"Triple ({Orders.Amount})\r\n");
    EXPECT_EQ(
        report.document->history().getUndoNames(),
        (std::vector<std::wstring>{L"Edit Formula", L"New Formula", L"Edit Custom Function", L"New Custom Function"}));
    for (int step = 0; step < 4; ++step)
        ASSERT_EQ(report.document->undo(), Status::ok);
    EXPECT_EQ(saved(), before);
}

TEST_F(TreeCommands, RenameAndDeleteActOnTheSelectedFormulaAndUndoToTheRecordsFromBefore)
{
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
    report.document->clearHistory();
    const std::vector<std::byte> before = saved();
    driver.then([&tax](HWND frame) {
        selectInTree(tax);
        WorkshopDriver::command(frame, workshopRenameCommand);
    });
    driver.thenWhen(
        [](HWND) { return TreeView_GetEditControl(ui::currentWorkshopFrame()->tree().handle()) != nullptr; },
        [](HWND frame) {
            HWND tree = ui::currentWorkshopFrame()->tree().handle();
            ASSERT_NE(TreeView_GetEditControl(tree), nullptr)
                << "Rename began no label edit; the tree has the focus: " << (GetFocus() == tree)
                << ", the frame is in front: " << (GetForegroundWindow() == frame);
            SetWindowTextW(TreeView_GetEditControl(tree), L"Levy");
            TreeView_EndEditLabelNow(tree, FALSE);
        });
    driver.then([this](HWND frame) {
        SetFocus(ui::currentWorkshopFrame()->tree().handle());
        user.willPress(IDYES);
        WorkshopDriver::command(frame, workshopDeleteCommand);
    });
    driver.then([](HWND frame) { WorkshopDriver::command(frame, workshopCloseCommand); });
    run(nullptr);

    EXPECT_EQ(report.fields().findFormulaField(L"Tax"), nullptr);
    EXPECT_EQ(report.fields().findFormulaField(L"Levy"), nullptr);
    const std::vector<std::wstring> steps = report.document->history().getUndoNames();
    ASSERT_THAT(steps, testing::SizeIs(2));
    EXPECT_EQ(steps[1], L"Rename Formula");
    ASSERT_EQ(report.document->undo(), Status::ok);
    EXPECT_NE(report.fields().findFormulaField(L"Levy"), nullptr);
    ASSERT_EQ(report.document->undo(), Status::ok);
    EXPECT_EQ(saved(), before);
}

/// Ctrl-clicks the item, as the user adds it to the selection or takes it away.
void controlClick(HTREEITEM item)
{
    HWND tree = ui::currentWorkshopFrame()->tree().handle();
    RECT place{};
    TreeView_GetItemRect(tree, item, &place, TRUE);
    const LPARAM at = MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at);
    PostMessageW(tree, WM_LBUTTONUP, MK_CONTROL, at);
}

// Formatting formulas opened one after the other, then both selected with a Ctrl-click, which closes the editor, and
// deleted together: the folder, rebuilt after the deletion, no longer holds the formula that it showed last, the
// formula field that was not selected stays, and undo gives the report back as it was.
TEST_F(TreeCommands, DeletingFormattingFormulasThatTheEditorShowedTakesThemAwayAndUndoBringsThemBack)
{
    const auto [tax, hidden, tip] = addFormulas();
    const std::vector<std::byte> before = saved();
    std::vector<HTREEITEM> items;
    bool shownWithOne = false, shownWithTwo = true;
    driver.then([&](HWND) {
        items = selectEach({tax, hidden, tip});
        shownWithOne = !ui::currentWorkshopFrame()->pane().isEmpty();
    });
    driver.then([&](HWND) { controlClick(items[1]); });
    driver.then([&](HWND frame) {
        shownWithTwo = !ui::currentWorkshopFrame()->pane().isEmpty();
        WorkshopDriver::command(frame, workshopDeleteCommand);
    });
    driver.then([](HWND frame) { WorkshopDriver::command(frame, workshopCloseCommand); });
    run(nullptr);

    EXPECT_TRUE(shownWithOne);
    EXPECT_FALSE(shownWithTwo) << "two selected items show nothing";
    EXPECT_EQ(amount.getConditionFormula(FormatPropertyId::toolTipText), nullptr);
    EXPECT_EQ(amount.getConditionFormula(FormatPropertyId::objectVisibility), nullptr);
    EXPECT_NE(report.fields().findFormulaField(L"Tax"), nullptr);
    ASSERT_EQ(report.document->history().getUndoNames().size(), 1u);
    ASSERT_EQ(report.document->undo(), Status::ok);
    EXPECT_EQ(saved(), before);
}

// A selection of a formula and two formatting formulas of one object is deleted as one "Delete": the formatting
// formulas as one run of their handler's, which clears both on their object; undo gives back the records from before.
TEST_F(TreeCommands, AFormulaAndTwoFormattingFormulasSelectedTogetherGoAsOneDeleteThatUndoes)
{
    const auto [tax, hidden, tip] = addFormulas();
    const std::vector<std::byte> before = saved();
    std::size_t marked = 0;
    std::vector<HTREEITEM> items;
    driver.then([&](HWND) { items = selectEach({tax, hidden, tip}); });
    // The three marked together, as Ctrl-clicks leave them once the editor has closed.
    driver.then([&](HWND frame) {
        ui::VLazyTreeCtrl& tree = ui::currentWorkshopFrame()->tree();
        ASSERT_EQ(ui::currentWorkshopFrame()->pane().close(false), Status::ok);
        for (HTREEITEM item : items)
            tree.setMark(item, true);
        SetFocus(tree.handle());
        marked = tree.getSelectedCount();
        for (int question = 0; question < 3; ++question)
            user.willPress(IDYES);
        WorkshopDriver::command(frame, workshopDeleteCommand);
    });
    driver.then([](HWND frame) { WorkshopDriver::command(frame, workshopCloseCommand); });
    run(nullptr);

    EXPECT_EQ(marked, 3u);
    EXPECT_EQ(report.fields().findFormulaField(L"Tax"), nullptr);
    EXPECT_EQ(amount.getConditionFormula(FormatPropertyId::objectVisibility), nullptr);
    EXPECT_EQ(amount.getConditionFormula(FormatPropertyId::toolTipText), nullptr);
    EXPECT_EQ(report.document->history().getUndoNames(), std::vector<std::wstring>{L"Delete"});
    ASSERT_EQ(report.document->undo(), Status::ok);
    EXPECT_EQ(saved(), before);
}

/// The items below the item, depth first, and whether each one that holds others is open.
struct Branch
{
    std::size_t items = 0;
    bool allOpen = true;
};
Branch branchBelow(const ui::VLazyTreeCtrl& tree, HTREEITEM item)
{
    Branch branch;
    std::vector<HTREEITEM> pending{item};
    while (!pending.empty()) {
        const HTREEITEM each = pending.back();
        pending.pop_back();
        if (tree.getChildItem(each) && !tree.isExpanded(each))
            branch.allOpen = false;
        for (HTREEITEM child = tree.getChildItem(each); child; child = tree.getNextSiblingItem(child)) {
            ++branch.items;
            pending.push_back(child);
        }
    }
    return branch;
}

// The Workshop Tree toolbar's Expand node opens every branch below the selected item, and "Show formatting formula
// nodes only" takes the objects without formatting formulas out of their folder and, pressed again, brings them back.
TEST_F(TreeCommands, ExpandNodeOpensTheWholeBranchAndTheFormattingSwitchLeavesOutObjectsWithoutFormulas)
{
    addFormulas();
    report.placeField(report.detail(), report.column(L"Orders.Customer"));
    struct State
    {
        int expand = -1, only = -1;
        bool checked = false;
    };
    const auto stateNow = [] {
        State state;
        ui::VFormulaWorkshopFrame& frame = *ui::currentWorkshopFrame();
        bool checked = false;
        state.expand = frame.commandState(workshopExpandNodeCommand, checked);
        state.only = frame.commandState(workshopFormattingOnlyCommand, state.checked);
        return state;
    };
    const auto formatting = [] { return ui::currentWorkshopFrame()->treeModel().formattingFolder()->root(); };
    State before, expanded, only;
    Branch opened, pruned, back;
    driver.then([&](HWND frame) {
        ui::VLazyTreeCtrl& tree = ui::currentWorkshopFrame()->tree();
        tree.selectItem(formatting(), true);
        SetFocus(tree.handle());
        before = stateNow();
        WorkshopDriver::command(frame, workshopExpandNodeCommand);
    });
    driver.then([&](HWND frame) {
        opened = branchBelow(ui::currentWorkshopFrame()->tree(), formatting());
        expanded = stateNow();
        WorkshopDriver::command(frame, workshopFormattingOnlyCommand);
    });
    driver.then([&](HWND frame) {
        pruned = branchBelow(ui::currentWorkshopFrame()->tree(), formatting());
        only = stateNow();
        WorkshopDriver::command(frame, workshopFormattingOnlyCommand);
    });
    driver.then([&](HWND frame) {
        ui::VLazyTreeCtrl& tree = ui::currentWorkshopFrame()->tree();
        tree.expandBranch(formatting(), true, true);
        back = branchBelow(tree, formatting());
        WorkshopDriver::command(frame, workshopCloseCommand);
    });
    run(nullptr);

    EXPECT_EQ(before.expand, 1);
    EXPECT_EQ(before.only, 1);
    EXPECT_FALSE(before.checked);
    EXPECT_TRUE(opened.allOpen);
    // The report's areas and sections, the two objects and the amount's two formulas.
    EXPECT_GT(opened.items, 4u);
    EXPECT_TRUE(expanded.expand > 0 && expanded.only > 0);
    EXPECT_TRUE(only.checked);
    EXPECT_EQ(pruned.items, opened.items - 1) << "the customer's object has no formula";
    EXPECT_EQ(back.items, opened.items);
}

// The commands of a custom function's context menu reach the handler of its folder: Delete there takes the function
// out of the report as a step that undoes, and Disconnect, for a function of the report's own, stays disabled.
TEST_F(TreeCommands, TheCustomFunctionMenusCommandsReachTheHandlerOfItsFolder)
{
    RDCustomFunctionFieldDefinition& triple = report.fields().addCustomFunction(L"Triple");
    triple.setText(L"Function (NumberVar n) n * 3", FormulaSyntax::zentyrScript);
    report.document->clearHistory();
    constexpr UINT newFunction = 45519, deleteFunction = 45523, disconnect = 46635;
    int newState = -1, deleteState = -1, disconnectState = -1;
    driver.thenWhen(WorkshopDriver::textEditorShown, [&](HWND frame) {
        selectInTree(triple);
        bool checked = false;
        ui::VFormulaWorkshopFrame& workshop = *ui::currentWorkshopFrame();
        newState = workshop.commandState(newFunction, checked);
        deleteState = workshop.commandState(deleteFunction, checked);
        disconnectState = workshop.commandState(disconnect, checked);
        WorkshopDriver::command(frame, deleteFunction);
    });
    driver.then([](HWND frame) { WorkshopDriver::command(frame, workshopCloseCommand); });
    run(&triple);

    EXPECT_EQ(newState, 1);
    EXPECT_EQ(deleteState, 1);
    EXPECT_EQ(disconnectState, 0);
    EXPECT_EQ(report.fields().findCustomFunction(L"Triple"), nullptr);
    ASSERT_EQ(report.document->history().getUndoNames().size(), 1u);
    ASSERT_EQ(report.document->undo(), Status::ok);
    EXPECT_NE(report.fields().findCustomFunction(L"Triple"), nullptr);
}

// New in a context menu is the selected folder's to decide: the formula fields take a new formula, the selection
// formulas none; on the toolbar New stays enabled, to show the New drop-down.
TEST_F(TreeCommands, NewInAContextMenuIsEnabledOnlyWhereTheFolderMakesItems)
{
    // A report that reads a table, which has the selection formulas' folder.
    const SqliteFixture data{"CREATE TABLE shops(id INTEGER);"};
    addSqliteTable(report.definition(), data, L"shops");
    struct Offered
    {
        bool inMenu = false;
        int onToolbar = -1;
    };
    Offered formulas, selections;
    const auto offeredAt = [](ui::WorkshopCategory category) {
        ui::VFormulaWorkshopFrame& frame = *ui::currentWorkshopFrame();
        frame.tree().selectItem(frame.treeModel().findRootOfCategory(frame.tree(), category), true);
        SetFocus(frame.tree().handle());
        Offered offered;
        const HMENU menu = CreatePopupMenu();
        if (frame.treeCommands().fillContextMenu(menu))
            offered.inMenu = (GetMenuState(menu, workshopNewCommand, MF_BYCOMMAND) & MF_GRAYED) == 0;
        DestroyMenu(menu);
        bool checked = false;
        offered.onToolbar = frame.commandState(workshopNewCommand, checked);
        return offered;
    };
    driver.then([&](HWND) { formulas = offeredAt(ui::WorkshopCategory::formulaFields); });
    driver.then([&](HWND frame) {
        selections = offeredAt(ui::WorkshopCategory::selectionFormulas);
        WorkshopDriver::command(frame, workshopCloseCommand);
    });
    run(nullptr);

    EXPECT_TRUE(formulas.inMenu);
    EXPECT_FALSE(selections.inMenu);
    EXPECT_EQ(formulas.onToolbar, 1);
    EXPECT_EQ(selections.onToolbar, 1);
}

// Of two selected items, the one that a Ctrl-click takes out leaves the other, which the caret moves to and the pane
// opens, so that the commands act on what the pane shows.
TEST_F(TreeCommands, TakingOneOfTwoItemsOutOfTheSelectionOpensTheOther)
{
    const auto [tax, hidden, tip] = addFormulas();
    static_cast<void>(tip);
    std::vector<HTREEITEM> items;
    bool emptyWithTwo = false;
    RDFieldDefinition* shown = nullptr;
    HTREEITEM caret = nullptr;
    driver.then([&](HWND) { items = selectEach({tax, hidden}); });
    driver.then([&](HWND) { controlClick(items[0]); });
    driver.then([&](HWND) {
        emptyWithTwo = ui::currentWorkshopFrame()->pane().isEmpty();
        controlClick(items[0]);
    });
    driver.then([&](HWND frame) {
        shown = ui::currentWorkshopFrame()->pane().shownObject();
        caret = ui::currentWorkshopFrame()->tree().caret();
        WorkshopDriver::command(frame, workshopCloseCommand);
    });
    run(nullptr);

    EXPECT_TRUE(emptyWithTwo);
    EXPECT_EQ(shown, hidden);
    EXPECT_EQ(caret, items[1]);
}

} // namespace
} // namespace zentyr::test
