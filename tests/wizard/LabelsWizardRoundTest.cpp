// A round of random mailing-label reports: each is made once through the wizard's pages, driven by control id as a
// user goes, and once by a host that fills the same choices and applies them. The two reports hold the same objects
// in the same sections at the same places, select the same records, and read the rows that SQL selects, with SQL's
// sum. ZENTYR_LABELS_WIZARD_SEED runs a round again; ZENTYR_LABELS_WIZARD_ROUNDS makes it longer.

#include "designer/wizard/WizardApplication.h"
#include "document/ReportSavedData.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/values/TypedValue.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/user/DialogRegistry.h"
#include "tests/harness/TestDeadline.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/RandomSeed.h"
#include "tests/wizard/ChoicePagesWizard.h"
#include "tests/wizard/WizardRoundReports.h"
#include "ui/select-expert/VSelectionCriteriaControl.h"
#include "ui/wizard/VReportWizardSheet.h"
#include "ui/wizard/WizardFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cwchar>
#include <random>
#include <sstream>

namespace zentyr::ui {
namespace {

using test::currentPage;
using test::DialogDriver;
using test::objectsOf;
using test::press;
using test::readRows;

constexpr int defaultRounds = 6;
const wchar_t* const columns[] = {L"id", L"amount", L"region"};

/// What a round chooses: the fields to show in their order, the label's size, and a filter on the region or none.
struct RoundChoices
{
    std::vector<int> fields;
    Twips width = 0;
    Twips height = 0;
    std::wstring region;
};

RoundChoices draw(std::mt19937& random)
{
    RoundChoices round;
    std::vector<int> all{0, 1, 2};
    std::shuffle(all.begin(), all.end(), random);
    all.resize(std::uniform_int_distribution<std::size_t>(1, 3)(random));
    round.fields = all;
    const Twips widths[] = {1440, 2520, 3600};
    const Twips heights[] = {720, 1080, 1440};
    round.width = widths[random() % 3];
    round.height = heights[random() % 3];
    const wchar_t* regions[] = {L"", L"North", L"South", L"East"};
    round.region = regions[random() % 4];
    return round;
}

/// A length in the inches that the labels page shows.
std::wstring inches(Twips twips)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%.3f", twips / 1440.0);
    return text;
}

struct LabelsWizardRound : testing::Test
{
    LabelsWizardRound() { installWizardFolder(true); }
    ~LabelsWizardRound() override
    {
        installWizardFolder(false);
        releaseDataExplorerModel();
    }

    zentyr::test::SqliteFixture data{R"(
        CREATE TABLE orders(id INTEGER, amount NUMERIC, region TEXT);
        INSERT INTO orders VALUES (1, 12.5, 'North'), (2, 7.25, 'South'), (3, 100, 'North'), (4, 0.5, 'East'),
                                  (5, 33.75, 'South'), (6, 2, 'West'))"};
    ScriptedUser user;
};

TEST_F(LabelsWizardRound, ThePagesMakeTheReportThatTheSameChoicesMakeFromAHost)
{
    std::mt19937 random(zentyr::test::printedSeed(L"ZENTYR_LABELS_WIZARD_SEED", "labels wizard round"));
    const int rounds = test::wizardRounds(L"ZENTYR_LABELS_WIZARD_ROUNDS", defaultRounds);
    for (int round = 0; round < rounds && !HasFatalFailure(); ++round) {
        test::restartTestTime();
        const RoundChoices chosen = draw(random);
        SCOPED_TRACE(testing::Message() << "round " << round << ", region '"
                                        << std::string(chosen.region.begin(), chosen.region.end()) << "'");
        // Through the pages: data, fields, the label's size, the record filter.
        const auto drive = [&](DialogDriver& driver) {
            driver.then([](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_NEXT); });
            driver.then([&](HWND sheet) {
                test::showColumns(currentPage(sheet), columns, chosen.fields);
                PropSheet_PressButton(sheet, PSBTN_NEXT);
            });
            driver.then([&](HWND sheet) {
                HWND page = currentPage(sheet);
                for (const auto& [box, twips] :
                     {std::pair{labelsWidthEdit, chosen.width}, {labelsHeightEdit, chosen.height}}) {
                    SetDlgItemTextW(page, box, inches(twips).c_str());
                    SendMessageW(page, WM_COMMAND, MAKEWPARAM(box, EN_KILLFOCUS),
                                 reinterpret_cast<LPARAM>(GetDlgItem(page, box)));
                }
                PropSheet_PressButton(sheet, PSBTN_NEXT);
            });
            driver.then([&](HWND sheet) {
                if (!chosen.region.empty())
                    test::filterOnValue(currentPage(sheet), L"region", chosen.region);
                DialogDriver::click(sheet, wizardFinishButtonId);
            });
            return std::size_t{4};
        };
        const auto choose = [&](test::TestReport& hosted, WizardInfo& choices) {
            for (const int field : chosen.fields)
                choices.addField(hosted.column((std::wstring(L"orders.") + columns[field]).c_str()));
            chooseDefaultLabel(choices);
            choices.labelLayout.labelName.clear();
            choices.labelLayout.labelDescription.clear();
            choices.labelLayout.detailWidth = chosen.width;
            choices.labelLayout.detailHeight = chosen.height;
        };
        const bool showsAmount = std::ranges::find(chosen.fields, 1) != chosen.fields.end();
        test::compareWizardRound(data, WizardKind::mailingLabels, chosen.region, showsAmount, drive, choose);
    }
}

} // namespace
} // namespace zentyr::ui
