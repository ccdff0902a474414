// A seeded round of the Group Sort Expert: a report grouped by customer and then by date, a sum and a maximum of the
// amounts in each group's footer; in each round every group takes a random Top N, Bottom N or no selection by one of
// its summaries, with the other groups discarded or kept, in the expert, and the same through the group areas'
// automation properties on a twin. The saved reports are equal, the expert's one step undoes to the bytes from before,
// and a group that had no selection gets its first one. ZENTYR_SELECT_EXPERT_SEED runs a round again;
// ZENTYR_SELECT_EXPERT_ROUNDS makes it longer.
#include "automation/report/CMReport.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "framework/Variant.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "support/commands/CommandHistory.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/RandomSeed.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/summary-dialogs/GroupSortExpertIds.h"
#include "ui/summary-dialogs/SummaryDialogsFolder.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <string>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

constexpr wchar_t seedVariable[] = L"ZENTYR_SELECT_EXPERT_SEED";
constexpr int defaultRounds = 8;

/// Customers, then dates, each group with the sum of the amounts in its footer.
struct SortedReport
{
    SortedReport()
    {
        for (std::size_t level = 0; level < 2; ++level) {
            RDGroupAreaPair& group = report.addGroup(report.column(level == 0 ? L"Orders.Customer" : L"Orders.Date"));
            sums[level] = &report.addSum(report.column(L"Orders.Amount"), &group);
            report.placeField(report.section(AreaPairKind::group, false, level), *sums[level]);
            EXPECT_OK(report.fields().getSummaryField(
                {.areaPair = &group, .field = &report.column(L"Orders.Amount"), .operation = SummaryOperation::maximum},
                maxima[level]));
            report.placeField(report.section(AreaPairKind::group, false, level), *maxima[level]);
        }
    }

    test::TestReport report;
    std::array<RDSummaryFieldDefinition*, 2> sums{};
    std::array<RDSummaryFieldDefinition*, 2> maxima{};
    /// The summary that a choice ranks the groups of a level by.
    RDSummaryFieldDefinition* basis(std::size_t level, bool byMaximum) const
    {
        return byMaximum ? maxima[level] : sums[level];
    }
};

/// A group's choice: the expert's sort kind (0 none, 2 Top N, 3 Bottom N), N and whether the others are kept.
struct Choice
{
    int kind = 0;
    int n = 1;
    bool keepOthers = false;
    /// By the maximum of the amounts instead of their sum.
    bool byMaximum = false;
};

std::wstring describe(const std::array<Choice, 2>& choices)
{
    std::wstring text;
    for (const Choice& choice : choices)
        text += L"[kind " + std::to_wstring(choice.kind) + L", n " + std::to_wstring(choice.n) +
                (choice.keepOthers ? L", others kept" : L"") + (choice.byMaximum ? L", by the maximum] " : L"] ");
    return text;
}

void chooseInExpert(SortedReport& twin, const std::array<Choice, 2>& choices)
{
    DialogDriver driver;
    for (std::size_t level = 0; level < choices.size(); ++level) {
        const Choice& choice = choices[level];
        const std::wstring basis = twin.basis(level, choice.byMaximum)->getDisplayName();
        driver.then([level, choice, basis](HWND dialog) {
            HWND tabs = GetDlgItem(dialog, groupSortTabs);
            if (TabCtrl_GetCurSel(tabs) != static_cast<int>(level)) {
                TabCtrl_SetCurSel(tabs, static_cast<int>(level));
                NMHDR header{.hwndFrom = tabs, .idFrom = groupSortTabs, .code = static_cast<UINT>(TCN_SELCHANGE)};
                SendMessageW(dialog, WM_NOTIFY, groupSortTabs, reinterpret_cast<LPARAM>(&header));
            }
            HWND kinds = GetDlgItem(dialog, groupSortKind);
            ComboBox_SetCurSel(kinds, choice.kind);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(groupSortKind, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kinds));
            if (choice.kind == 0)
                return;
            HWND basedOn = GetDlgItem(dialog, groupSortBasedOn);
            EXPECT_NE(ComboBox_SelectString(basedOn, -1, basis.c_str()), CB_ERR) << "the summary is offered";
            SetDlgItemTextW(dialog, groupSortN, std::to_wstring(choice.n).c_str());
            CheckDlgButton(dialog, groupSortIncludeOthers, choice.keepOthers ? BST_CHECKED : BST_UNCHECKED);
            test::press(dialog, groupSortIncludeOthers);
        });
    }
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    DesignerDialogRequest request(*twin.report.document, nullptr);
    driver.startOnNextDialog();
    EXPECT_OK(openDesignerDialog(DialogId::groupSortExpert, request));
    EXPECT_EQ(driver.stepsRun(), choices.size() + 1);
}

void chooseThroughAutomation(SortedReport& twin, const std::array<Choice, 2>& choices)
{
    CMReport& automation = CMReport::attachTo(*twin.report.document);
    ComPtr<IAreas> areas;
    ASSERT_EQ(static_cast<IReport*>(&automation)->get_Areas(areas.put()), S_OK);
    for (std::size_t level = 0; level < choices.size(); ++level) {
        const Choice& choice = choices[level];
        if (choice.kind == 0)
            continue;
        ComPtr<IArea> area;
        ASSERT_EQ(areas->get_Item(Variant(level == 0 ? L"GH1" : L"GH2"), area.put()), S_OK);
        ComPtr<IDispatch> sum = twin.basis(level, choice.byMaximum)->getProxyInterface<IDispatch>();
        ComPtr<ISummaryFieldDefinition> summary;
        ASSERT_EQ(sum->QueryInterface(IID_PPV_ARGS(summary.put())), S_OK);
        // Each setting that changes the group's selection answers S_FALSE.
        // The summary is chosen once the group is ranked: an unranked group keeps no summary to rank it by.
        ASSERT_TRUE(SUCCEEDED(area->put_TopOrBottomNGroupSortOrder(choice.kind == 2 ? ztTopNGroups : ztBottomNGroups)));
        ASSERT_TRUE(SUCCEEDED(area->put_TopOrBottomNSortField(summary.get())));
        ASSERT_TRUE(SUCCEEDED(area->put_NumberOfTopOrBottomNGroups(static_cast<short>(choice.n))));
        ASSERT_TRUE(SUCCEEDED(area->put_DiscardOtherGroups(choice.keepOthers ? VARIANT_FALSE : VARIANT_TRUE)));
    }
}

TEST(GroupSortRound, RandomTopAndBottomNInTheExpertGiveTheReportThatTheSameChoicesThroughAutomationGive)
{
    zentyr::test::InstalledProxies proxies;
    ScriptedUser user;
    installSummaryDialogsFolder(true);
    const std::uint32_t seed = zentyr::test::printedSeed(seedVariable, "group sort");
    SCOPED_TRACE(testing::Message() << "group sort seed " << seed);
    std::mt19937 random(seed);
    const int rounds = zentyr::test::roundCount(L"ZENTYR_SELECT_EXPERT_ROUNDS", defaultRounds);
    for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
        std::array<Choice, 2> choices;
        for (Choice& choice : choices) {
            constexpr int kinds[] = {0, 2, 3};
            choice.kind = kinds[random() % 3];
            choice.n = static_cast<int>(random() % 5) + 1;
            choice.keepOthers = random() % 2 == 0;
            choice.byMaximum = random() % 2 == 0;
        }
        const std::wstring described = describe(choices);
        SCOPED_TRACE(testing::Message() << "round " << round << ": "
                                        << std::string(described.begin(), described.end()));
        SortedReport byExpert;
        SortedReport byScript;
        const std::vector<std::byte> before = byExpert.report.records();
        ASSERT_EQ(before, byScript.report.records()) << "the twins start equal";
        chooseInExpert(byExpert, choices);
        chooseThroughAutomation(byScript, choices);
        EXPECT_EQ(byExpert.report.records(), byScript.report.records());
        for (std::size_t level = 0; level < choices.size(); ++level) {
            const RDGroupOptions& options =
                byExpert.report->getGroupAreaPair(static_cast<std::uint16_t>(level))->getGroupOptions();
            EXPECT_EQ(options.getTopN(), choices[level].kind == 0 ? 0 : choices[level].n) << "group " << level;
            // The report ranks the group by the summary chosen.
            if (choices[level].kind != 0)
                EXPECT_TRUE(std::ranges::any_of(byExpert.report->groupSortFields(),
                                                [&](const auto& sort) {
                                                    return sort->getField() ==
                                                           byExpert.basis(level, choices[level].byMaximum);
                                                }))
                    << "group " << level;
        }
        const bool anyChosen = choices[0].kind != 0 || choices[1].kind != 0;
        if (!anyChosen)
            continue;
        ASSERT_EQ(byExpert.report.document->history().getUndoNames().size(), 1u);
        ASSERT_OK(byExpert.report.document->history().undo());
        EXPECT_EQ(byExpert.report.records(), before);
    }
    installSummaryDialogsFolder(false);
    std::printf("%d group sort rounds\n", rounds);
}

} // namespace
} // namespace zentyr::ui
