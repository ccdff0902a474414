// A round of random standard reports: each is made once through the wizard's pages, driven by control id as a user
// goes, and once by a host that fills the same choices and applies them. The choices are the fields to show, a group
// by region or none (its summaries are the sums that the summaries page gives), a chart of the group or none, and a
// filter on the region or none. The two reports hold the same objects at the same places, select the same records,
// and read the rows that SQL selects, with SQL's sum. ZENTYR_STANDARD_WIZARD_SEED runs a round again;
// ZENTYR_STANDARD_WIZARD_ROUNDS makes it longer.

#include "designer/wizard/WizardApplication.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "support/user/DialogRegistry.h"
#include "tests/harness/TestDeadline.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/RandomSeed.h"
#include "tests/model/chart/FakeChartGraphs.h"
#include "tests/wizard/ChoicePagesWizard.h"
#include "tests/wizard/WizardRoundReports.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/select-expert/VSelectionCriteriaControl.h"
#include "ui/wizard/VReportWizardSheet.h"
#include "ui/wizard/WizardFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>

namespace zentyr::ui {
namespace {

using test::currentPage;
using test::DialogDriver;
using test::press;

constexpr int defaultRounds = 4;
const wchar_t* const columns[] = {L"id", L"amount", L"region"};

struct RoundChoices
{
    std::vector<int> fields;
    bool grouped = false;
    int chartType = VWizardChartPageBase::noChart;
    std::wstring region;
};

RoundChoices draw(std::mt19937& random)
{
    RoundChoices round;
    std::vector<int> all{0, 1, 2};
    std::shuffle(all.begin(), all.end(), random);
    all.resize(std::uniform_int_distribution<std::size_t>(1, 3)(random));
    round.fields = all;
    round.grouped = random() % 2 == 0;
    round.chartType = static_cast<int>(random() % 4);
    const wchar_t* regions[] = {L"", L"North", L"South"};
    round.region = regions[random() % 3];
    return round;
}

/// Whether a number is shown: the summaries page then sums it for the group.
bool showsNumber(const RoundChoices& round)
{
    return std::ranges::any_of(round.fields, [](int field) { return field != 2; });
}

struct StandardWizardRound : testing::Test
{
    StandardWizardRound() { installWizardFolder(true); }
    ~StandardWizardRound() override
    {
        installWizardFolder(false);
        releaseDataExplorerModel();
    }

    zentyr::test::SqliteFixture data{R"(
        CREATE TABLE orders(id INTEGER, amount NUMERIC, region TEXT);
        INSERT INTO orders VALUES (1, 12.5, 'North'), (2, 7.25, 'South'), (3, 100, 'North'), (4, 0.5, 'East'),
                                  (5, 33.75, 'South'), (6, 2, 'West'))"};
    ScriptedUser user;
    test::FakeChartGraphs graphs;
};

void next(HWND sheet)
{
    PropSheet_PressButton(sheet, PSBTN_NEXT);
}

TEST_F(StandardWizardRound, ThePagesMakeTheReportThatTheSameChoicesMakeFromAHost)
{
    std::mt19937 random(zentyr::test::printedSeed(L"ZENTYR_STANDARD_WIZARD_SEED", "standard wizard round"));
    const int rounds = test::wizardRounds(L"ZENTYR_STANDARD_WIZARD_ROUNDS", defaultRounds);
    for (int round = 0; round < rounds && !HasFatalFailure(); ++round) {
        test::restartTestTime();
        const RoundChoices chosen = draw(random);
        const bool summed = chosen.grouped && showsNumber(chosen);
        const int chartType = summed ? chosen.chartType : VWizardChartPageBase::noChart;
        SCOPED_TRACE(testing::Message() << "round " << round << ", grouped " << chosen.grouped << ", chart "
                                        << chartType << ", region '"
                                        << std::string(chosen.region.begin(), chosen.region.end()) << "'");

        // Through the pages: data, fields, grouping; with a group its summaries and group sorting, with a sum the
        // chart; then the record filter.
        const auto drive = [&](DialogDriver& driver) {
            std::size_t steps = 0;
            const auto step = [&](DialogDriver::Step each) {
                driver.then(std::move(each));
                ++steps;
            };
            step([](HWND sheet) { next(sheet); });
            step([&](HWND sheet) {
                test::showColumns(currentPage(sheet), columns, chosen.fields);
                next(sheet);
            });
            step([&](HWND sheet) {
                if (chosen.grouped) {
                    HWND page = currentPage(sheet);
                    ASSERT_TRUE(zentyr::test::selectTreeItem(page, groupPageAvailableTree, L"region"));
                    press(page, groupPageAddButton);
                }
                next(sheet);
            });
            if (chosen.grouped)
                step([](HWND sheet) { next(sheet); });
            if (summed) {
                step([](HWND sheet) { next(sheet); });
                step([&](HWND sheet) {
                    HWND page = currentPage(sheet);
                    const int radio = chartPageNoChartRadio + chartType;
                    CheckRadioButton(page, chartPageNoChartRadio, chartPagePieRadio, radio);
                    SendMessageW(page, WM_COMMAND, MAKEWPARAM(radio, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(page, radio)));
                    next(sheet);
                });
            }
            step([&](HWND sheet) {
                if (!chosen.region.empty())
                    test::filterOnValue(currentPage(sheet), L"region", chosen.region);
                DialogDriver::click(sheet, wizardFinishButtonId);
            });
            return steps;
        };
        const auto choose = [&](test::TestReport& hosted, WizardInfo& choices) {
            const auto columnOf = [&hosted](const wchar_t* name) -> RDFieldDefinition& {
                return hosted.column((std::wstring(L"orders.") + name).c_str());
            };
            for (const int field : chosen.fields)
                choices.addField(columnOf(columns[field]));
            if (chosen.grouped) {
                auto& group = *choices.groups.emplace_back(
                    std::make_unique<GroupWizardInfo>(RDGroupOptions(&columnOf(L"region"))));
                choices.putGroupFieldsFirst();
                for (RDFieldDefinition* field : choices.getFields())
                    if (isNumericType(field->getValueType()))
                        group.summaries.push_back(
                            std::make_unique<SummaryWizardInfo>(field, SummaryOperation::sum, nullptr, 0, true));
            }
            if (chartType != VWizardChartPageBase::noChart) {
                auto* style = new RDChartStyle(&hosted.definition());
                ASSERT_OK(style->createGraph());
                VWizardChartPageBase::kindOfType(chartType, false, style->look().kind, style->look().subtype);
                choices.chart->definition = std::make_unique<RDChartDefinition>(
                    &hosted.definition(), std::make_unique<RDGroupValueGridDefinition>(&hosted.definition()), style);
                choices.chart->context = style;
            } else {
                choices.chart->wanted = false;
            }
            pruneChartChoice(choices);
        };
        const bool showsAmount = std::ranges::find(chosen.fields, 1) != chosen.fields.end();
        test::compareWizardRound(data, WizardKind::standard, chosen.region, showsAmount, drive, choose);
    }
}

} // namespace
} // namespace zentyr::ui
