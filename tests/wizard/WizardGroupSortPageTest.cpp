// The report wizard's group sorting page, driven by control id: a group's top five by the chosen summary, and none
// again; groups without summaries are not offered; Next goes past the chart page when the first two groups have
// nothing to chart.

#include "tests/wizard/ChoicePagesWizard.h"

#include <gmock/gmock.h>

#include <map>

namespace zentyr::ui {
namespace {

using test::currentPage;
using test::destinationOf;
using test::DialogDriver;

// Checks the radio button and clears the others whose ids lie from groupSortNoneRadio to
// groupSortTopRadio. CheckRadioButton sends the page no notification, so BN_CLICKED follows by
// hand.
void click(HWND page, int radio)
{
    CheckRadioButton(page, groupSortNoneRadio, groupSortTopRadio, radio);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(radio, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, radio)));
}

// CB_SETCURSEL raises no CBN_SELCHANGE, so the page is told of the new entry by a message of its
// own.
void choose(HWND page, int combo, int entry)
{
    SendDlgItemMessageW(page, combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, combo)));
}

int entryCount(HWND page, int combo)
{
    return static_cast<int>(SendDlgItemMessageW(page, combo, CB_GETCOUNT, 0, 0));
}

// Holds the summaries that a test wants until the wizard's choices exist. A test sets grouped,
// calls summarize and queues its steps before runWithSummaries.
struct GroupSortingPage : test::ChoicePageTest
{
    GroupSortingPage() : ChoicePageTest(test::groupSortingPageIndex) {}

    /// The choices' groups, with these summaries of the amount.
    void summarize(std::size_t group, std::initializer_list<SummaryOperation> operations)
    {
        // Operations are appended, so a second call for the same group adds to the first until
        // summaries is cleared.
        for (const SummaryOperation operation : operations)
            summaries[group].push_back(operation);
    }

    INT_PTR runWithSummaries()
    {
        // The groups are there to be filled only once run() hands over the choices, so the
        // summaries are added in this callback. A key must be a valid position in info.groups.
        return run(WizardKind::standard, [this](WizardInfo& info) {
            for (const auto& [group, operations] : summaries)
                for (const SummaryOperation operation : operations)
                    info.groups[group]->summaries.push_back(
                        std::make_unique<SummaryWizardInfo>(&column(L"orders.amount"), operation));
        });
    }

    // Keyed by the group's position in grouped, counted from 0.
    std::map<std::size_t, std::vector<SummaryOperation>> summaries;
};

TEST_F(GroupSortingPage, TopFiveByTheChosenSummaryAndNoneAgain)
{
    grouped = {&column(L"orders.region"), &column(L"orders.id")};
    // Only the region gets summaries, so the group combo is expected to offer one entry for the
    // two groups.
    summarize(0, {SummaryOperation::sum, SummaryOperation::count});
    int groupEntries = -1, summaryEntries = -1;
    bool summaryComboEnabled = true;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        groupEntries = entryCount(page, groupSortGroupCombo);
        summaryEntries = entryCount(page, groupSortSummaryCombo);
        summaryComboEnabled = IsWindowEnabled(GetDlgItem(page, groupSortSummaryCombo));
        // The summary combo is disabled until an order is chosen, so the radio button comes first.
        // Entry 1 is then the count, the second summary given above.
        click(page, groupSortTopRadio);
        choose(page, groupSortSummaryCombo, 1);
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    EXPECT_EQ(runWithSummaries(), IDOK);
    EXPECT_EQ(groupEntries, 1) << "a group without summaries is not offered";
    EXPECT_EQ(summaryEntries, 2);
    EXPECT_FALSE(summaryComboEnabled) << "no order chosen yet";
    const GroupWizardInfo& group = *choices->groups[0];
    // The step enters no number, so 5 is what the page itself supplies for a top order.
    EXPECT_EQ(group.options.getTopN(), 5);
    // The order is stored on the chosen summary alone: the sum at 0 stays without one, and the
    // count at 1 carries it.
    EXPECT_EQ(group.summaries[0]->groupSortDirection, SummaryWizardInfo::noGroupSort);
    EXPECT_EQ(group.summaries[1]->groupSortDirection, 1);

    // The page opens on the order that the choices hold, and None undoes it.
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        EXPECT_EQ(IsDlgButtonChecked(page, groupSortTopRadio), BST_CHECKED);
        EXPECT_EQ(SendDlgItemMessageW(page, groupSortSummaryCombo, CB_GETCURSEL, 0, 0), 1);
        click(page, groupSortNoneRadio);
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    // Set before the second run so that it starts from the first run's choices; the queued step
    // expects the top order and entry 1 to be still there.
    keepChoices = true;
    EXPECT_EQ(runWithSummaries(), IDOK);
    EXPECT_EQ(choices->groups[0]->options.getTopN(), 0);
    // Both the number of groups and the direction on the summaries have to be reset, so each is
    // checked.
    for (const auto& summary : choices->groups[0]->summaries)
        EXPECT_EQ(summary->groupSortDirection, SummaryWizardInfo::noGroupSort);
}

TEST_F(GroupSortingPage, NextGoesPastTheChartWhenTheFirstTwoGroupsHaveNothingToChart)
{
    grouped = {&column(L"orders.region"), &column(L"orders.id"), &column(L"orders.amount")};
    // Position 2 is the third group, which does not count for the chart: Next is expected to name
    // the record filter page.
    summarize(2, {SummaryOperation::sum});
    LRESULT next = -1;
    driver.then([&](HWND sheet) {
        next = destinationOf(currentPage(sheet), PSN_WIZNEXT);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(runWithSummaries(), IDCANCEL);
    EXPECT_EQ(next, wizardRecordFilterPageTemplate);

    // Without this the third group's sum would stay in the map and be added again in the second
    // run.
    summaries.clear();
    summarize(1, {SummaryOperation::sum});
    driver.then([&](HWND sheet) {
        next = destinationOf(currentPage(sheet), PSN_WIZNEXT);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(runWithSummaries(), IDCANCEL);
    // With a sum in the second group there is something to chart, and 0 is the property sheet's
    // answer for going on to the next page in order.
    EXPECT_EQ(next, 0);
}

} // namespace
} // namespace zentyr::ui
