// The Cross-Tab Expert through the designer's dialog registry, driven by control id on its rows/columns page: a
// cross-tab built in it is the same cross-tab that the model's own calls make, its insertion is one step that undoes
// to the saved records, and the expert over an existing cross-tab changes it as one step.
#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "support/commands/CommandHistory.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/crosstab-expert/CrossTabExpertFolder.h"
#include "ui/controls/lists/CSDragListBox.h"
#include "ui/crosstab-expert/CrossTabExpertIds.h"
#include "ui/grid-format/GridFormatIds.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/controls/colour/ColourPickerMessages.h"
#include "ui/grid-format/GridStyles.h"
#include "ui/summary-dialogs/GroupSortExpertIds.h"
#include "ui/summary-dialogs/SummaryDialogIds.h"
#include "ui/summary-dialogs/SummaryDialogsFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::isEnabled;
using test::press;
using test::selectTreeItem;
using Lines = std::vector<std::wstring>;

// The available-fields tree names the columns by their own names, the lists by the fields' display names.

HWND pageOf(HWND sheet)
{
    return FindWindowExW(sheet, nullptr, L"#32770", nullptr);
}

void selectLine(HWND page, int list, int line)
{
    SendDlgItemMessageW(page, list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, list)));
}

/// Customers down, dates across, the sum of the amounts in the cells.
void chooseCustomersByDates(HWND page)
{
    for (const auto& [column, add] : {std::pair{L"Customer", crossTabPageAddRow},
                                      {L"Date", crossTabPageAddColumn},
                                      {L"Amount", crossTabPageAddSummary}}) {
        selectTreeItem(page, crossTabPageTree, column);
        press(page, add);
    }
}

struct CrossTabExpert : testing::Test
{
    CrossTabExpert() { installCrossTabExpertFolder(true); }
    ~CrossTabExpert() override { installCrossTabExpertFolder(false); }

    RDSection& header() const { return report.section(AreaPairKind::report); }

    Status insert()
    {
        DesignerDialogRequest request(*report.document, nullptr);
        request.section = &header();
        request.left = 120;
        request.top = 60;
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::crossTabExpert, request);
    }

    Status format(RDReportObject& crossTab)
    {
        DesignerDialogRequest request(*report.document, nullptr);
        request.object = &crossTab;
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::crossTabFormat, request);
    }

    /// A cross-tab as the model's own calls make it: customers down, the columns across, the sum of the amounts.
    static void insertFromModel(test::TestReport& into, std::initializer_list<const wchar_t*> columns)
    {
        RDDatabaseFieldDefinition& rows = into.column(L"Orders.Customer");
        VCrossTabDescription view;
        ASSERT_OK(view.appendGroupDescription(RDGroupOptions(&rows), -1, rows.getDisplayName(), 0, view.rowGroups()));
        for (const wchar_t* name : columns) {
            RDDatabaseFieldDefinition& column = into.column(name);
            ASSERT_OK(view.appendGroupDescription(RDGroupOptions(&column), -1, column.getDisplayName(), 0,
                                                  view.columnGroups()));
        }
        ASSERT_OK(view.addSummarizedField({.field = &into.column(L"Orders.Amount")}));
        CrossTabDescription detached;
        ASSERT_OK(view.makeDetached(detached));
        ASSERT_OK(into.document->history().doCommandConfirmed(std::make_unique<RDInsertCrossTabCommand>(
            *into.document, detached, into.section(AreaPairKind::report), TwipsRect{120, 60, 120, 60})));
    }

    static RDCrossTabObject* crossTabOf(const test::TestReport& in)
    {
        for (const auto& object : in.section(AreaPairKind::report).objects())
            if (RDCrossTabObject* found = object->asCrossTab())
                return found;
        return nullptr;
    }
    RDCrossTabObject* crossTab() const { return crossTabOf(report); }

    /// What the report's cross-tab is made of: each group's field and alias, each summary's field and operation.
    static Lines contents(const test::TestReport& in)
    {
        Lines lines;
        const RDCrossTabObject* found = crossTabOf(in);
        VCrossTabDescription view;
        if (!found || failed(found->crossTabDefinition().fillViewDescription(view)))
            return lines;
        for (const auto& [kind, groups] : {std::pair{L"row ", &view.rowGroups()}, {L"column ", &view.columnGroups()}})
            for (const auto& group : *groups)
                lines.push_back(kind + group->groupOptions.getConditionField()->getDisplayName() + L" as " +
                                group->alias);
        for (const auto& summary : view.summarizedFields())
            lines.push_back(L"summary " + summary->values().field->getDisplayName() + L" by " +
                            std::to_wstring(static_cast<int>(summary->operation)));
        return lines;
    }

    ScriptedUser user;
    test::TestReport report;
    /// Given the same cross-tab by the model's own calls.
    test::TestReport twin;
    RDDatabaseFieldDefinition& customer = report.column(L"Orders.Customer");
    RDDatabaseFieldDefinition& date = report.column(L"Orders.Date");
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    DialogDriver driver;
};

// OK waits for a summarized field; a cross-tab made in the expert saves as the same one from the model, and its one
// step undoes to the records from before.
TEST_F(CrossTabExpert, ACrossTabBuiltInTheExpertIsTheModelsCrossTabAndUndoesAsOneStep)
{
    const std::vector<std::byte> before = report.records();
    bool okAtFirst = true, okWithSummary = false;
    Lines rows, columns, summaries;
    driver.then([&](HWND sheet) {
        HWND page = pageOf(sheet);
        okAtFirst = isEnabled(sheet, IDOK);
        chooseCustomersByDates(page);
        okWithSummary = isEnabled(sheet, IDOK);
        rows = DialogDriver::lines(page, crossTabPageRows);
        columns = DialogDriver::lines(page, crossTabPageColumns);
        summaries = DialogDriver::lines(page, crossTabPageSummaries);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_OK(insert());
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_FALSE(okAtFirst);
    EXPECT_TRUE(okWithSummary);
    EXPECT_THAT(rows, testing::ElementsAre(customer.getDisplayName()));
    EXPECT_THAT(columns, testing::ElementsAre(date.getDisplayName()));
    EXPECT_THAT(summaries, testing::ElementsAre(L"Sum of " + amount.getDisplayName()));
    ASSERT_NE(crossTab(), nullptr);
    EXPECT_EQ(report.document->history().getUndoNames(), Lines{L"Insert Cross-Tab"});
    const Lines fromExpert = contents(report);
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(report.records(), before);

    insertFromModel(twin, {L"Orders.Date"});
    EXPECT_EQ(contents(twin), fromExpert);
    EXPECT_THAT(fromExpert, testing::ElementsAre(L"row Orders.Customer as Orders.Customer",
                                                 L"column Orders.Date as Orders.Date", L"summary Orders.Amount by 0"));
}

// A new cross-tab's Style tab starts at the first predefined style; a style chosen there is what the inserted
// cross-tab looks like.
TEST_F(CrossTabExpert, AStyleChosenOnTheStyleTabIsTheInsertedCrossTabsLook)
{
    LRESULT firstShown = -1;
    driver.then([&](HWND sheet) {
        HWND page = pageOf(sheet);
        chooseCustomersByDates(page);
        HWND tabs = GetDlgItem(sheet, crossTabSheetTabs);
        TabCtrl_SetCurSel(tabs, 1);
        NMHDR header{.hwndFrom = tabs, .idFrom = crossTabSheetTabs, .code = static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(sheet, WM_NOTIFY, crossTabSheetTabs, reinterpret_cast<LPARAM>(&header));
        HWND style = GetDlgItem(sheet, crossTabSheetTabs);
        for (HWND child = FindWindowExW(sheet, nullptr, L"#32770", nullptr); child;
             child = FindWindowExW(sheet, child, L"#32770", nullptr))
            if (IsWindowVisible(child))
                style = child;
        firstShown = SendDlgItemMessageW(style, gridStyleList, LB_GETCURSEL, 0, 0);
        selectLine(style, gridStyleList, static_cast<int>(GridStyle::basicBlue));
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_OK(insert());
    EXPECT_EQ(firstShown, static_cast<LRESULT>(GridStyle::original));
    ASSERT_NE(crossTab(), nullptr);
    VCrossTabDescription view;
    ASSERT_OK(crossTab()->crossTabDefinition().fillViewDescription(view));
    ASSERT_EQ(view.rowGroups().size(), 1u);
    EXPECT_EQ(view.rowGroups()[0]->colour, 0xFF0000);
    EXPECT_EQ(view.options().rowGrandTotalColour, 0x808080);
    EXPECT_EQ(report.document->history().getUndoNames(), Lines{L"Insert Cross-Tab"});
}

// A string summarized is counted; the same field twice in the rows takes a numbered alias; removing the last entry of
// a list gives the selection back to the field chosen before; moving a row reorders; Cancel changes nothing.
TEST_F(CrossTabExpert, TheListsCountStringsNumberAliasesAndGiveTheSelectionBack)
{
    RDRunningTotalFieldDefinition* running = nullptr;
    ASSERT_OK(report.fields().addRunningTotalField(L"Running", {.field = &amount}, nullptr, nullptr, running));
    const std::vector<std::byte> before = report.records();
    Lines summaries, rows, moved;
    std::wstring treeAfterRemove;
    bool removeBackToTree = false, browseOnARow = false, browseOnARunningTotal = true;
    driver.then([&](HWND sheet) {
        HWND page = pageOf(sheet);
        selectTreeItem(page, crossTabPageTree, L"Customer");
        press(page, crossTabPageAddSummary);
        selectTreeItem(page, crossTabPageTree, L"Running");
        press(page, crossTabPageAddSummary);
        summaries = DialogDriver::lines(page, crossTabPageSummaries);
        for (const wchar_t* column : {L"Customer", L"Customer", L"Date"}) {
            selectTreeItem(page, crossTabPageTree, column);
            press(page, crossTabPageAddRow);
        }
        rows = DialogDriver::lines(page, crossTabPageRows);
        selectLine(page, crossTabPageRows, 2);
        browseOnARow = isEnabled(page, crossTabPageBrowse);
        selectLine(page, crossTabPageSummaries, 1);
        browseOnARunningTotal = isEnabled(page, crossTabPageBrowse);
        selectLine(page, crossTabPageRows, 2);
        press(page, crossTabPageRowUp);
        moved = DialogDriver::lines(page, crossTabPageRows);
        selectTreeItem(page, crossTabPageTree, L"Amount");
        press(page, crossTabPageAddColumn);
        press(page, crossTabPageRemoveColumn);
        HWND tree = GetDlgItem(page, crossTabPageTree);
        treeAfterRemove = test::itemText(tree, TreeView_GetSelection(tree));
        removeBackToTree = GetFocus() == tree;
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(insert(), Status::ok) << "a cancel is no failure";
    EXPECT_THAT(summaries, testing::ElementsAre(L"Count of " + customer.getDisplayName(), running->getDisplayName()));
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_TRUE(browseOnARow) << "an entry on a database field shows its values";
    EXPECT_FALSE(browseOnARunningTotal);
    EXPECT_THAT(moved,
                testing::ElementsAre(customer.getDisplayName(), date.getDisplayName(), customer.getDisplayName()));
    EXPECT_EQ(treeAfterRemove, L"Amount");
    EXPECT_TRUE(removeBackToTree);
    EXPECT_EQ(report.records(), before);
    EXPECT_TRUE(report.document->history().getUndoNames().empty());
}

// Find Field goes on from the item after the selected one, so that the same text finds the next field that holds it,
// and from the top when no item after it does.
TEST_F(CrossTabExpert, FindFieldFindsTheNextFieldThatHoldsTheTextAndThenStartsAtTheTop)
{
    report.addFormula(L"Big order", L"{Orders.Amount} > 100");
    report.addFormula(L"Small order", L"{Orders.Amount} < 10");
    std::wstring startText;
    Lines found;
    driver.then([&](HWND sheet) {
        HWND page = pageOf(sheet);
        HWND tree = GetDlgItem(page, crossTabPageTree);
        // The tree may write a formula's name with its prefix.
        const auto naming = [](HWND in, HTREEITEM item) {
            const std::wstring text = test::itemText(in, item);
            return text.find(L"Big order") != std::wstring::npos ? std::wstring(L"Big order") : text;
        };
        ASSERT_TRUE(test::selectTreeItemBy(tree, L"Big order", naming));
        for (int search = 0; search < 2; ++search) {
            DialogDriver find;
            find.then([&](HWND dialog) {
                if (search == 0)
                    startText = DialogDriver::text(dialog, findFieldEdit);
                DialogDriver::setText(dialog, findFieldEdit, L" order");
                DialogDriver::click(dialog, IDOK);
            });
            find.startOnNextDialog();
            press(page, crossTabPageFind);
            found.push_back(test::itemText(tree, TreeView_GetSelection(tree)));
        }
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(insert(), Status::ok) << "a cancel is no failure";
    EXPECT_THAT(startText, testing::HasSubstr(L"Big order"));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_THAT(found[0], testing::HasSubstr(L"Small order"));
    EXPECT_THAT(found[1], testing::HasSubstr(L"Big order"));
    EXPECT_TRUE(user.messages.empty());
}

// Fields dragged from the tree onto the lists are added as their buttons add them; an entry dragged over another of
// its list takes its place, onto another list it moves there after the entry under the pointer, and onto the tree it
// goes. The cross-tab made so is the model's own.
TEST_F(CrossTabExpert, FieldsAndEntriesDraggedWithTheMouseBuildTheModelsCrossTab)
{
    bool dragged = true;
    Lines columns, reordered, rows;
    driver.then([&](HWND sheet) {
        HWND page = pageOf(sheet);
        HWND tree = GetDlgItem(page, crossTabPageTree);
        const auto list = [&](int id) { return GetDlgItem(page, id); };
        for (const auto& [column, id] : {std::pair{L"Customer", crossTabPageRows},
                                         {L"Date", crossTabPageColumns},
                                         {L"Amount", crossTabPageColumns},
                                         {L"Amount", crossTabPageSummaries}})
            dragged =
                dragged && test::dragTreeItem(page, crossTabPageTree, column, list(id), test::listPlace(list(id), -1));
        columns = DialogDriver::lines(page, crossTabPageColumns);
        const auto drag = [&](int from, int entry, HWND target, POINT place) {
            dragged = dragged && test::dragListEntry(list(from), entry, target, place, CSDragListBox::dragDistance);
        };
        drag(crossTabPageColumns, 1, list(crossTabPageColumns), test::listPlace(list(crossTabPageColumns), 0));
        reordered = DialogDriver::lines(page, crossTabPageColumns);
        drag(crossTabPageColumns, 0, list(crossTabPageRows), test::listPlace(list(crossTabPageRows), 0));
        rows = DialogDriver::lines(page, crossTabPageRows);
        drag(crossTabPageRows, 1, tree, {10, 10});
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_OK(insert());
    EXPECT_TRUE(dragged) << "the tree and the lists held the mouse while they dragged";
    EXPECT_THAT(columns, testing::ElementsAre(date.getDisplayName(), amount.getDisplayName()));
    EXPECT_THAT(reordered, testing::ElementsAre(amount.getDisplayName(), date.getDisplayName()));
    EXPECT_THAT(rows, testing::ElementsAre(customer.getDisplayName(), amount.getDisplayName()));
    insertFromModel(twin, {L"Orders.Date"});
    EXPECT_EQ(contents(report), contents(twin));
}

// The second and third groups of one field take the field's name followed by 1 and 2 as their aliases.
TEST_F(CrossTabExpert, TheSameFieldAddedAgainTakesTheNextNumberedAlias)
{
    driver.then([&](HWND sheet) {
        HWND page = pageOf(sheet);
        for (int times = 0; times < 3; ++times) {
            selectTreeItem(page, crossTabPageTree, L"Customer");
            press(page, crossTabPageAddRow);
        }
        selectTreeItem(page, crossTabPageTree, L"Amount");
        press(page, crossTabPageAddSummary);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_OK(insert());
    ASSERT_NE(crossTab(), nullptr);
    VCrossTabDescription view;
    ASSERT_OK(crossTab()->crossTabDefinition().fillViewDescription(view));
    Lines aliases;
    for (const auto& group : view.rowGroups())
        aliases.push_back(group->alias);
    const std::wstring name = customer.getDisplayName();
    EXPECT_THAT(aliases, testing::ElementsAre(name, name + L"1", name + L"2"));
}

// Over an existing cross-tab the expert shows its groups and summaries; a column added there is one "Format
// Cross-Tab" step that saves as the model's cross-tab with that column and undoes to the records before.
TEST_F(CrossTabExpert, TheExpertOverAnExistingCrossTabChangesItAsOneStep)
{
    insertFromModel(report, {L"Orders.Date"});
    ASSERT_NE(crossTab(), nullptr);
    report.document->history().clear();
    const std::vector<std::byte> before = report.records();
    Lines rows, summaries;
    bool okShown = false;
    driver.then([&](HWND sheet) {
        HWND page = pageOf(sheet);
        okShown = isEnabled(sheet, IDOK);
        rows = DialogDriver::lines(page, crossTabPageRows);
        summaries = DialogDriver::lines(page, crossTabPageSummaries);
        selectTreeItem(page, crossTabPageTree, L"Customer");
        press(page, crossTabPageAddColumn);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_OK(format(*crossTab()));
    EXPECT_TRUE(okShown);
    EXPECT_THAT(rows, testing::ElementsAre(customer.getDisplayName()));
    EXPECT_THAT(summaries, testing::ElementsAre(L"Sum of " + amount.getDisplayName()));
    EXPECT_EQ(report.document->history().getUndoNames().size(), 1u);
    VCrossTabDescription view;
    ASSERT_OK(crossTab()->crossTabDefinition().fillViewDescription(view));
    ASSERT_EQ(view.columnGroups().size(), 2u);
    EXPECT_EQ(view.columnGroups()[1]->groupOptions.getConditionField(), &customer);
    // The new column takes the next alias of its field, which the rows use already.
    EXPECT_THAT(contents(report),
                testing::ElementsAre(L"row Orders.Customer as Orders.Customer", L"column Orders.Date as Orders.Date",
                                     L"column Orders.Customer as Orders.Customer1", L"summary Orders.Amount by 0"));
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(report.records(), before);
}

/// Shows a tab of the sheet as a click on it would, and gives the page that the tab shows.
HWND showTab(HWND sheet, int tab)
{
    HWND tabs = GetDlgItem(sheet, crossTabSheetTabs);
    TabCtrl_SetCurSel(tabs, tab);
    NMHDR header{.hwndFrom = tabs, .idFrom = crossTabSheetTabs, .code = static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(sheet, WM_NOTIFY, crossTabSheetTabs, reinterpret_cast<LPARAM>(&header));
    HWND shown = nullptr;
    for (HWND child = FindWindowExW(sheet, nullptr, L"#32770", nullptr); child;
         child = FindWindowExW(sheet, child, L"#32770", nullptr))
        if (IsWindowVisible(child))
            shown = child;
    return shown;
}

void clickBox(HWND page, int id)
{
    SendDlgItemMessageW(page, id, BM_CLICK, 0, 0);
}

// Customize Style with customers and dates down and dates across: the innermost groups and the grand totals suppress
// nothing; the outer row group, with the labels indented, loses its subtotal and so its label, takes yellow and a
// new alias; empty rows are left out. The inserted cross-tab holds all of it, and the colour makes the style custom.
TEST_F(CrossTabExpert, CustomizeStyleGivesTheGroupsTheirColoursAliasesAndSuppressions)
{
    Lines rows, columns;
    bool innermostSubtotal = true, grandTotalAlias = true, outerSubtotal = false, labelLocked = true;
    bool labelChecked = false, orientationEnabled = true;
    LRESULT styleShown = -1;
    driver.then([&](HWND sheet) {
        HWND page = pageOf(sheet);
        chooseCustomersByDates(page);
        selectTreeItem(page, crossTabPageTree, L"Date");
        press(page, crossTabPageAddRow);
        HWND layout = showTab(sheet, 2);
        rows = DialogDriver::lines(layout, crossTabLayoutRows);
        columns = DialogDriver::lines(layout, crossTabLayoutColumns);
        orientationEnabled = isEnabled(layout, crossTabLayoutVertical);
        innermostSubtotal = isEnabled(layout, crossTabLayoutSuppressSubtotal); // the date column, chosen first
        selectLine(layout, crossTabLayoutRows, 2);
        grandTotalAlias = isEnabled(layout, crossTabLayoutAlias);
        selectLine(layout, crossTabLayoutRows, 0);
        outerSubtotal = isEnabled(layout, crossTabLayoutSuppressSubtotal);
        clickBox(layout, crossTabLayoutIndent);
        clickBox(layout, crossTabLayoutSuppressSubtotal);
        labelChecked = IsDlgButtonChecked(layout, crossTabLayoutSuppressLabel) == BST_CHECKED;
        labelLocked = !isEnabled(layout, crossTabLayoutSuppressLabel);
        SendMessageW(layout, messageNumber(ColourPickerMessage::selectionEnded), RGB(255, 255, 0),
                     crossTabLayoutColour);
        SetDlgItemTextW(layout, crossTabLayoutAlias, L"Buyer");
        clickBox(layout, crossTabLayoutSuppressEmptyRows);
        HWND style = showTab(sheet, 1);
        styleShown = SendDlgItemMessageW(style, gridStyleList, LB_GETCURSEL, 0, 0);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_OK(insert());
    const std::wstring grandTotal = L"Grand Total";
    EXPECT_THAT(rows, testing::ElementsAre(customer.getDisplayName(), date.getDisplayName(), grandTotal));
    EXPECT_THAT(columns, testing::ElementsAre(date.getDisplayName(), grandTotal));
    EXPECT_FALSE(orientationEnabled) << "one summarized field";
    EXPECT_FALSE(innermostSubtotal);
    EXPECT_FALSE(grandTotalAlias);
    EXPECT_TRUE(outerSubtotal);
    EXPECT_TRUE(labelChecked);
    EXPECT_TRUE(labelLocked);
    EXPECT_EQ(styleShown, static_cast<LRESULT>(GridStyle::custom));
    ASSERT_NE(crossTab(), nullptr);
    VCrossTabDescription view;
    ASSERT_OK(crossTab()->crossTabDefinition().fillViewDescription(view));
    ASSERT_EQ(view.rowGroups().size(), 2u);
    const VCrossTabGroupDescription& outer = *view.rowGroups()[0];
    EXPECT_EQ(outer.colour, static_cast<std::int32_t>(RGB(255, 255, 0)));
    EXPECT_EQ(outer.alias, L"Buyer");
    EXPECT_TRUE(outer.groupOptions.suppressesSubtotalInGrid());
    EXPECT_TRUE(outer.groupOptions.suppressesLabelInGrid());
    EXPECT_FALSE(view.rowGroups()[1]->groupOptions.suppressesSubtotalInGrid());
    EXPECT_TRUE(view.options().indentRowLabels);
    EXPECT_TRUE(view.options().suppressEmptyRows);
    EXPECT_EQ(report.document->history().getUndoNames(), Lines{L"Insert Cross-Tab"});
}

// Another group's alias, or the grand totals', is refused with its message and the tab is not left; an empty one
// too; a change of Suppress Empty Rows alone leaves the style as it was chosen.
TEST_F(CrossTabExpert, CustomizeStyleRefusesAnAliasInUseAndKeepsTheStyleForOptionsOfNoLook)
{
    int tabAfterGrandTotal = -1, tabAfterEmpty = -1;
    LRESULT styleShown = -1;
    driver.then([&](HWND sheet) {
        HWND page = pageOf(sheet);
        chooseCustomersByDates(page);
        HWND layout = showTab(sheet, 2);
        selectLine(layout, crossTabLayoutRows, 0);
        SetDlgItemTextW(layout, crossTabLayoutAlias, L"Grand Total");
        showTab(sheet, 0);
        tabAfterGrandTotal = TabCtrl_GetCurSel(GetDlgItem(sheet, crossTabSheetTabs));
        SetDlgItemTextW(layout, crossTabLayoutAlias, L"");
        showTab(sheet, 0);
        tabAfterEmpty = TabCtrl_GetCurSel(GetDlgItem(sheet, crossTabSheetTabs));
        SetDlgItemTextW(layout, crossTabLayoutAlias, customer.getDisplayName().c_str()); // its own
        clickBox(layout, crossTabLayoutSuppressEmptyRows);
        HWND style = showTab(sheet, 1);
        styleShown = SendDlgItemMessageW(style, gridStyleList, LB_GETCURSEL, 0, 0);
        DialogDriver::click(sheet, IDCANCEL);
    });
    ASSERT_OK(insert()); // a cancelled expert is no failure
    EXPECT_EQ(tabAfterGrandTotal, 2);
    EXPECT_EQ(tabAfterEmpty, 2);
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text, L"The alias \"Grand Total\" is in use in the grid.  Please enter a unique alias.");
    EXPECT_EQ(user.messages[1].text, L"Invalid alias.  Please enter a non-empty alias.");
    EXPECT_EQ(styleShown, static_cast<LRESULT>(GridStyle::original));
    EXPECT_EQ(crossTab(), nullptr);
}

// Format Grid Lines from Customize Style: the grid lines turned off there reach the cross-tab, its grand totals' kinds
// drawn like those beside them, and the style becomes custom. A predefined style chosen afterwards on the Style tab
// asks before it takes the place of that look, and stays chosen when Customize Style is passed through unchanged.
TEST_F(CrossTabExpert, FormatGridLinesFromCustomizeStyleWritesTheLinesAndMakesTheStyleCustom)
{
    LRESULT styleShown = -1, styleShownAgain = -1;
    std::wstring button;
    DialogDriver lines;
    driver.then([&](HWND sheet) {
        chooseCustomersByDates(pageOf(sheet));
        HWND layout = showTab(sheet, 2);
        button = DialogDriver::text(layout, crossTabLayoutGridLines);
        lines.startOnNextDialog();
        lines.then([](HWND dialog) {
            CheckDlgButton(dialog, gridLinesShowCheck, BST_UNCHECKED);
            press(dialog, gridLinesShowCheck);
            DialogDriver::click(dialog, IDOK);
        });
        PostMessageW(layout, WM_COMMAND, MAKEWPARAM(crossTabLayoutGridLines, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(layout, crossTabLayoutGridLines)));
    });
    driver.thenWhen([&](HWND) { return lines.stepsRun() == 1; },
                    [&](HWND sheet) {
                        HWND style = showTab(sheet, 1);
                        styleShown = SendDlgItemMessageW(style, gridStyleList, LB_GETCURSEL, 0, 0);
                        selectLine(style, gridStyleList, static_cast<int>(GridStyle::basicBlue));
                        user.willPress(IDYES); // the custom look gives way to the chosen style
                        showTab(sheet, 2);
                        style = showTab(sheet, 1);
                        styleShownAgain = SendDlgItemMessageW(style, gridStyleList, LB_GETCURSEL, 0, 0);
                        showTab(sheet, 2);
                        DialogDriver::click(sheet, IDOK);
                    });
    ASSERT_OK(insert());
    EXPECT_EQ(button, L"Format Grid Lines");
    EXPECT_EQ(styleShown, static_cast<LRESULT>(GridStyle::custom));
    EXPECT_EQ(styleShownAgain, static_cast<LRESULT>(GridStyle::basicBlue));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_THAT(user.messages[0].text, testing::StartsWith(L"You have selected a new style."));
    ASSERT_NE(crossTab(), nullptr);
    VCrossTabDescription view;
    ASSERT_OK(crossTab()->crossTabDefinition().fillViewDescription(view));
    EXPECT_FALSE(view.options().showGridLines);
    const RDGridLines& made = view.options().gridLines;
    for (const auto [grandTotal, like] :
         {std::pair{GridLineKind::grandTotalCellVertical, GridLineKind::cellVertical},
          {GridLineKind::grandTotalRowLabelHorizontal, GridLineKind::rowLabelHorizontal}}) {
        EXPECT_EQ(made.getLineWidth(grandTotal), made.getLineWidth(like));
        EXPECT_EQ(made.getLineColour(grandTotal), made.getLineColour(like));
    }
}

// The cross-tab's own Top N and Sort Expert: a tab for its row group, the Top 2 customers by the sum of the amounts,
// the others discarded; OK's "Format Cross-Tab" step gives the row group that selection, ranked by the summarized
// field, and undoes to the saved records.
TEST_F(CrossTabExpert, TheCrossTabsTopNExpertRanksItsRowGroupByASummarizedField)
{
    installSummaryDialogsFolder(true);
    insertFromModel(report, {L"Orders.Date"});
    ASSERT_NE(crossTab(), nullptr);
    report.document->history().clear();
    const std::vector<std::byte> before = report.records();
    std::wstring caption, basedOn;
    Lines tabs, sortedBy;
    driver.then([&](HWND dialog) {
        wchar_t title[128]{};
        GetWindowTextW(dialog, title, 128);
        caption = title;
        HWND tabControl = GetDlgItem(dialog, groupSortTabs);
        for (int at = 0; at < TabCtrl_GetItemCount(tabControl); ++at) {
            wchar_t text[128]{};
            TCITEMW item{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = 128};
            TabCtrl_GetItem(tabControl, at, &item);
            tabs.emplace_back(text);
        }
        HWND kinds = GetDlgItem(dialog, groupSortKind);
        SendMessageW(kinds, CB_SETCURSEL, 1, 0); // All
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(groupSortKind, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kinds));
        sortedBy = DialogDriver::lines(dialog, groupSortList);
        SendMessageW(kinds, CB_SETCURSEL, 2, 0); // Top N
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(groupSortKind, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kinds));
        basedOn = DialogDriver::text(dialog, groupSortBasedOn);
        SetDlgItemTextW(dialog, groupSortN, L"2");
        DialogDriver::click(dialog, IDOK);
    });
    DesignerDialogRequest request(*report.document, nullptr);
    request.object = crossTab();
    driver.startOnNextDialog();
    ASSERT_OK(openDesignerDialog(DialogId::crossTabGroupSortExpert, request));
    installSummaryDialogsFolder(false);
    EXPECT_EQ(caption, L"Cross-Tab Top N and Sort Expert");
    EXPECT_THAT(tabs, testing::ElementsAre(customer.getDisplayName()));
    EXPECT_THAT(sortedBy, testing::ElementsAre(L"Sum of " + amount.getDisplayName())) << "as the list of All names it";
    EXPECT_EQ(basedOn, L"Sum of " + amount.getDisplayName());
    EXPECT_EQ(report.document->history().getUndoNames(), Lines{L"Format Cross-Tab"});
    VCrossTabDescription view;
    ASSERT_OK(crossTab()->crossTabDefinition().fillViewDescription(view));
    ASSERT_EQ(view.rowGroups().size(), 1u);
    const RDGroupOptions& rows = view.rowGroups()[0]->groupOptions;
    EXPECT_EQ(rows.getTopN(), 2);
    EXPECT_TRUE(rows.getDiscardOthers());
    EXPECT_EQ(rows.summarySorts(), (std::vector<SummarySort>{{SortDirection::descending, 0}}));
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(report.records(), before);
}

/// Ticks "Show as a percentage of" in a summary dialog and chooses Column, as a user's clicks would.
void shareOfAColumnGroup(HWND dialog)
{
    CheckDlgButton(dialog, summaryPercentage, BST_CHECKED);
    press(dialog, summaryPercentage);
    CheckRadioButton(dialog, summaryRow, summaryColumn, summaryColumn);
    press(dialog, summaryColumn);
}

// Change Summary on the expert's summary: a maximum, as a share of the date column's total, chosen from the column
// groups' list; the inserted cross-tab's summary holds it, as the model's own call with the same values makes it. The
// lists offer no innermost group, whose total is each cell itself: one row group leaves the grand total alone. The
// entry then reads as the percentage that it is.
TEST_F(CrossTabExpert, ChangeSummaryMakesItAShareOfAColumnGroupsTotal)
{
    Lines shares, rowShares;
    bool directionEnabledAtFirst = true;
    DialogDriver summary;
    driver.then([&](HWND sheet) {
        HWND page = pageOf(sheet);
        chooseCustomersByDates(page);
        selectTreeItem(page, crossTabPageTree, L"Customer");
        press(page, crossTabPageAddColumn); // dates, then customers across
        selectLine(page, crossTabPageSummaries, 0);
        summary.startOnNextDialog();
        summary.then([&](HWND dialog) {
            directionEnabledAtFirst = isEnabled(dialog, summaryRow);
            SendDlgItemMessageW(dialog, summaryOperation, CB_SETCURSEL, 4, 0); // "Maximum"
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(summaryOperation, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, summaryOperation)));
            CheckDlgButton(dialog, summaryPercentage, BST_CHECKED);
            press(dialog, summaryPercentage);
            rowShares = DialogDriver::entries(dialog, summaryPercentageOf);
            shareOfAColumnGroup(dialog);
            shares = DialogDriver::entries(dialog, summaryPercentageOf);
            DialogDriver::click(dialog, IDOK);
        });
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(crossTabPageChangeSummary, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, crossTabPageChangeSummary)));
    });
    Lines summarized;
    driver.thenWhen([&](HWND) { return summary.stepsRun() == 1; },
                    [&](HWND sheet) {
                        summarized = DialogDriver::lines(pageOf(sheet), crossTabPageSummaries);
                        DialogDriver::click(sheet, IDOK);
                    });
    ASSERT_OK(insert());
    EXPECT_FALSE(directionEnabledAtFirst) << "Row and Column wait for the percentage";
    const std::wstring maximum = L"Max of " + amount.getDisplayName();
    EXPECT_THAT(summarized, testing::ElementsAre(L"Percentage of " + maximum));
    EXPECT_THAT(rowShares, testing::ElementsAre(L"Total: " + maximum));
    EXPECT_THAT(shares, testing::ElementsAre(L"Total: " + maximum, date.getDisplayName() + L": " + maximum));
    ASSERT_NE(crossTab(), nullptr);
    VCrossTabDescription view;
    ASSERT_OK(crossTab()->crossTabDefinition().fillViewDescription(view));
    ASSERT_EQ(view.summarizedFields().size(), 1u);
    const VCrossTabSummarizedField& made = *view.summarizedFields()[0];
    EXPECT_EQ(made.operation, SummaryOperation::maximum);
    EXPECT_EQ(made.percentage, CrossTabPercentage::shareOfRow) << "a column group's total runs across the row";
    EXPECT_EQ(made.percentageOf, 1u);
}

// Edit Summary on a cross-tab's summary object offers the cross-tab's groups and the fields that the records give a
// value of; its OK is one "Change Summary" step that makes the summary a share of the row group's total and undoes to
// the saved records.
TEST_F(CrossTabExpert, EditSummaryOfACrossTabsSummaryIsOneChangeSummaryStep)
{
    installSummaryDialogsFolder(true);
    insertFromModel(report, {L"Orders.Date"});
    ASSERT_NE(crossTab(), nullptr);
    report.addFormula(L"Doubled", L"{Orders.Amount} * 2");
    report.addFormula(L"Running", L"WhilePrintingRecords; Global NumberVar total := total + {Orders.Amount}");
    report.document->history().clear();
    const std::vector<std::byte> before = report.records();
    Lines shares, fields;
    driver.then([&](HWND dialog) {
        fields = DialogDriver::entries(dialog, summaryField);
        CheckDlgButton(dialog, summaryPercentage, BST_CHECKED);
        press(dialog, summaryPercentage);
        shares = DialogDriver::entries(dialog, summaryPercentageOf);
        DialogDriver::click(dialog, IDOK);
    });
    DesignerDialogRequest request(*report.document, nullptr);
    request.object = crossTab()->getSummary(0);
    driver.startOnNextDialog();
    ASSERT_OK(openDesignerDialog(DialogId::editSummary, request));
    installSummaryDialogsFolder(false);
    const std::wstring sum = L"Sum of " + amount.getDisplayName();
    EXPECT_THAT(shares, testing::ElementsAre(L"Total: " + sum, customer.getDisplayName() + L": " + sum));
    EXPECT_THAT(fields, testing::Contains(L"Doubled"));
    EXPECT_THAT(fields, testing::Not(testing::Contains(L"Running")))
        << "a formula that keeps a total while printing has no value of each record to total";
    EXPECT_EQ(report.document->history().getUndoNames(), Lines{L"Change Summary"});
    const auto* changed =
        dynamic_cast<const RDSummaryFieldDefinition*>(crossTab()->getSummary(0)->getFieldDefinition());
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->getCrossTabPercentage(), CrossTabPercentage::shareOfColumn);
    EXPECT_EQ(changed->getPercentageLevel(), 1);
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(report.records(), before);
}

} // namespace
} // namespace zentyr::ui
