// The report wizard's summaries page, driven by control id: the sums that its first showing gives, the operations that
// a field's type offers with their second field or N or P, moving a summary across groups, and what leaving it drops.

#include "fields/RDFieldDefinition.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/wizard/ChoicePagesWizard.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::currentPage;
using test::destinationOf;
using test::DialogDriver;
using test::Lines;
using test::press;

/// The tree's lines depth first: a group's name, its summaries, the next group's name, ...
Lines treeLines(HWND page)
{
    HWND tree = GetDlgItem(page, summariesTree);
    Lines lines;
    for (HTREEITEM item = TreeView_GetRoot(tree); item;) {
        lines.push_back(test::itemText(tree, item));
        HTREEITEM next = TreeView_GetChild(tree, item);
        while (!next && item) {
            next = TreeView_GetNextSibling(tree, item);
            if (!next)
                item = TreeView_GetParent(tree, item);
        }
        item = next;
    }
    return lines;
}

/// Selects the tree's line at the depth-first position.
void selectLine(HWND page, int position)
{
    HWND tree = GetDlgItem(page, summariesTree);
    int at = 0;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextVisible(tree, item))
        if (at++ == position) {
            TreeView_SelectItem(tree, item);
            return;
        }
}

Lines operationEntries(HWND page)
{
    return DialogDriver::entries(page, summariesOperationCombo);
}

void chooseOperation(HWND page, const wchar_t* text)
{
    HWND combo = GetDlgItem(page, summariesOperationCombo);
    SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(summariesOperationCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

/// Types the number into the N or P box and leaves it.
void typeParameter(HWND page, const wchar_t* text)
{
    HWND edit = GetDlgItem(page, summariesParameterEdit);
    SetWindowTextW(edit, text);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(summariesParameterEdit, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
}

/// The texts of an extended combo box's entries.
Lines extendedEntries(HWND page, int id)
{
    HWND combo = GetDlgItem(page, id);
    Lines lines;
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT at = 0; at < count; ++at) {
        wchar_t text[256] = {};
        COMBOBOXEXITEMW row{.mask = CBEIF_TEXT, .iItem = at, .pszText = text, .cchTextMax = 255};
        SendMessageW(combo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row));
        lines.push_back(text);
    }
    return lines;
}

struct SummariesPage : test::ChoicePageTest
{
    SummariesPage() : ChoicePageTest(test::summariesPageIndex) {}

    const SummaryWizardInfo& summary(std::size_t group, std::size_t at) const
    {
        return *choices->groups[group]->summaries[at];
    }
};

// Each group gets a sum of every number displayed; a second equal summary goes when the page is left; moving the
// second group's first summary up puts it at the end of the first group.
TEST_F(SummariesPage, GroupsStartWithSumsOfTheNumbersShownAndSummariesMoveAcrossGroups)
{
    RDFieldDefinition& amount = column(L"orders.amount");
    RDFieldDefinition& region = column(L"orders.region");
    RDFieldDefinition& id = column(L"orders.id");
    chosen = {&region, &amount};
    grouped = {&region, &id};
    Lines shown, added, moved;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        shown = treeLines(page);
        selectLine(page, 1);
        ASSERT_TRUE(test::selectTreeItem(page, summariesAvailableTree, L"amount"));
        press(page, summariesAddButton);
        added = treeLines(page);
        selectLine(page, 4); // the second group's first summary
        EXPECT_TRUE(test::isEnabled(page, summariesUpButton));
        press(page, summariesUpButton);
        moved = treeLines(page);
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    EXPECT_EQ(run(), IDOK);
    const std::wstring sum = SummaryWizardInfo(&amount).getDisplayText();
    EXPECT_THAT(shown, testing::ElementsAre(region.getDisplayName(), sum, id.getDisplayName(), sum));
    EXPECT_THAT(added, testing::ElementsAre(region.getDisplayName(), sum, sum, id.getDisplayName(), sum));
    EXPECT_THAT(moved, testing::ElementsAre(region.getDisplayName(), sum, sum, sum, id.getDisplayName()));
    // Leaving the page kept one sum of each kind in the first group, and the second has none.
    ASSERT_EQ(choices->groups[0]->summaries.size(), 1u);
    EXPECT_TRUE(summary(0, 0).forReport);
    EXPECT_TRUE(choices->groups[1]->summaries.empty());
}

// A number worked out while the report prints has no value for each record to add up: the first showing sums only the
// numbers that the records give.
TEST_F(SummariesPage, GroupsStartWithoutSumsOfNumbersWorkedOutWhilePrinting)
{
    RDFieldDefinition& amount = column(L"orders.amount");
    RDFieldDefinition& region = column(L"orders.region");
    RDFieldDefinition& tally = report.addFormula(L"Tally", L"WhilePrintingRecords; Global NumberVar n := n + 1");
    chosen = {&region, &tally, &amount};
    grouped = {&region};
    Lines shown;
    driver.then([&](HWND sheet) {
        shown = treeLines(currentPage(sheet));
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    ASSERT_TRUE(tally.isNumericType() && tally.isEvaluatedWhilePrintingRecords());
    EXPECT_THAT(shown, testing::ElementsAre(region.getDisplayName(), SummaryWizardInfo(&amount).getDisplayText()));
}

// A text's summary is a maximum among the operations of texts; P starts at 50 and is cut to 100, N starts at 1 and is
// at least 1; a weighted average asks for its second field, among the numbers only.
TEST_F(SummariesPage, AFieldsTypeGivesItsOperationsAndEachOperationItsArgument)
{
    RDFieldDefinition& region = column(L"orders.region");
    chosen = {&region};
    grouped = {&region};
    Lines textOperations, numberOperations, secondFields;
    int percentile = -1, cutPercentile = -1, nth = -1, leastNth = -1;
    bool secondShown = false, parameterShown = true;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        selectLine(page, 0);
        ASSERT_TRUE(test::selectTreeItem(page, summariesAvailableTree, L"region"));
        press(page, summariesAddButton);
        selectLine(page, 1);
        textOperations = operationEntries(page);
        ASSERT_TRUE(test::selectTreeItem(page, summariesAvailableTree, L"amount"));
        press(page, summariesAddButton);
        selectLine(page, 2);
        numberOperations = operationEntries(page);
        chooseOperation(page, L"Pth percentile, P is:");
        percentile = summary(0, 1).parameter;
        typeParameter(page, L"250");
        cutPercentile = summary(0, 1).parameter;
        chooseOperation(page, L"Nth largest, N is:");
        nth = summary(0, 1).parameter;
        typeParameter(page, L"0");
        leastNth = summary(0, 1).parameter;
        chooseOperation(page, L"Weighted average with");
        secondShown = IsWindowVisible(GetDlgItem(page, summariesSecondFieldCombo));
        parameterShown = IsWindowVisible(GetDlgItem(page, summariesParameterEdit));
        secondFields = extendedEntries(page, summariesSecondFieldCombo);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_EQ(summary(0, 0).operation, SummaryOperation::maximum);
    EXPECT_THAT(textOperations,
                testing::ElementsAre(L"Maximum", L"Minimum", L"Count", L"Distinct count", L"Mode",
                                     L"Nth largest, N is:", L"Nth smallest, N is:", L"Nth most frequent, N is:"));
    EXPECT_EQ(numberOperations.size(), 19u);
    EXPECT_EQ(percentile, 50);
    EXPECT_EQ(cutPercentile, 100);
    EXPECT_EQ(nth, 1);
    EXPECT_EQ(leastNth, 1);
    EXPECT_TRUE(secondShown);
    EXPECT_FALSE(parameterShown);
    EXPECT_THAT(secondFields, testing::Contains(L"amount"));
    EXPECT_THAT(secondFields, testing::Contains(L"id"));
    EXPECT_THAT(secondFields, testing::Not(testing::Contains(L"region")));
    EXPECT_THAT(secondFields, testing::Not(testing::Contains(region.getDisplayName())));
    EXPECT_EQ(summary(0, 1).operation, SummaryOperation::weightedAverage);
}

TEST_F(SummariesPage, NextWithoutSummariesGoesToTheRecordFilterPage)
{
    grouped = {&column(L"orders.region")};
    LRESULT without = -1, with = -1;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        without = destinationOf(page, PSN_WIZNEXT);
        selectLine(page, 0);
        ASSERT_TRUE(test::selectTreeItem(page, summariesAvailableTree, L"amount"));
        press(page, summariesAddButton);
        with = destinationOf(page, PSN_WIZNEXT);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_EQ(without, wizardRecordFilterPageTemplate);
    EXPECT_EQ(with, 0);
}

} // namespace
} // namespace zentyr::ui
