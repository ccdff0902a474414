// Insert Summary and Edit Summary, driven by control id through the designer's dialog registry: the operations that
// each type of field offers, the N and P that an operation takes and their checks, the totals that a percentage may
// be a share of, and the one command of OK, which makes the same report as the command made from its settings and
// undoes to the saved records.
#include "designer/commands/groups/SummaryInsertCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/groups/GroupConditions.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/objects/field/RDFieldObject.h"
#include "support/commands/CommandHistory.h"
#include "support/system/Utf8.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/selectexpert/SelectExpertSteps.h"
#include "tests/groupexpert/GroupDialogSteps.h"
#include "tests/ui/DialogDriver.h"
#include "ui/summary-dialogs/SummaryDialogIds.h"
#include "ui/summary-dialogs/SummaryDialogsFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windowsx.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::isEnabled;
using test::press;
using test::selectedEntry;
using testing::ElementsAre;
using Lines = std::vector<std::wstring>;

/// Chooses the entry of that text, as the user's pick does.
void choose(HWND dialog, int id, const std::wstring& text)
{
    HWND combo = GetDlgItem(dialog, id);
    ComboBox_SetCurSel(combo, ComboBox_FindStringExact(combo, -1, text.c_str()));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void chooseAt(HWND dialog, int id, int item)
{
    HWND combo = GetDlgItem(dialog, id);
    ComboBox_SetCurSel(combo, item);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

struct SummaryDialogs : testing::Test
{
    SummaryDialogs() { installSummaryDialogsFolder(true); }
    ~SummaryDialogs() override { installSummaryDialogsFolder(false); }

    Status open(DialogId id, RDReportObject& object)
    {
        DesignerDialogRequest request(*report.document, nullptr);
        request.object = &object;
        driver.startOnNextDialog();
        return openDesignerDialog(id, request);
    }
    Lines undoNames() const { return report.document->history().getUndoNames(); }

    test::TestReport report;
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    RDDatabaseFieldDefinition& customer = report.column(L"Orders.Customer");
    RDDatabaseFieldDefinition& date = report.column(L"Orders.Date");
    RDDatabaseFieldDefinition& notes = report.column(L"Orders.Notes");
    ScriptedUser user;
    DialogDriver driver;
};

// Each type of field offers its operations and starts on its first; an operation's N or P starts at its default
// and is checked on OK.
TEST_F(SummaryDialogs, EachTypeOffersItsOperationsAndTheirNOrPIsChecked)
{
    struct Case
    {
        RDDatabaseFieldDefinition* field;
        std::size_t count;
        const wchar_t* first;
    };
    for (const Case& row : {Case{&amount, 19, L"Sum"}, Case{&customer, 8, L"Maximum"}, Case{&notes, 1, L"Count"}}) {
        SCOPED_TRACE(toUtf8(row.field->getDisplayName()));
        RDFieldObject& object = report.placeField(report.detail(), *row.field);
        Lines operations;
        std::wstring chosen;
        driver.then([&](HWND dialog) {
            operations = DialogDriver::entries(dialog, summaryOperation);
            chosen = selectedEntry(dialog, summaryOperation);
            DialogDriver::click(dialog, IDCANCEL);
        });
        ASSERT_OK(open(DialogId::insertSummary, object));
        EXPECT_EQ(operations.size(), row.count);
        EXPECT_EQ(chosen, row.first);
    }

    RDFieldObject& object = report.placeField(report.detail(), amount);
    std::wstring percentile, nth;
    bool parameterShown = false, stillOpen = false;
    std::size_t refusals = 0;
    driver.then([&](HWND dialog) {
        choose(dialog, summaryOperation, L"Pth percentile, P is:");
        percentile = DialogDriver::text(dialog, summaryParameter);
        parameterShown = IsWindowVisible(GetDlgItem(dialog, summaryParameter)) != FALSE;
        choose(dialog, summaryOperation, L"Nth largest, N is:");
        nth = DialogDriver::text(dialog, summaryParameter);
        SetDlgItemTextW(dialog, summaryParameter, L"0");
        press(dialog, IDOK);
        stillOpen = IsWindowVisible(dialog) != FALSE;
        refusals = user.messages.size();
        choose(dialog, summaryOperation, L"Pth percentile, P is:");
        SetDlgItemTextW(dialog, summaryParameter, L"0");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open(DialogId::insertSummary, object));
    EXPECT_EQ(percentile, L"50");
    EXPECT_TRUE(parameterShown);
    EXPECT_EQ(nth, L"1");
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(refusals, 1u);
    EXPECT_EQ(user.messages[0].text, L"Please enter an integer between 1 and 100.");
    ASSERT_EQ(undoNames(), Lines{L"Insert Summary"});
    const auto summaries = report.fields().fields<RDSummaryFieldDefinition>();
    ASSERT_EQ(std::ranges::distance(summaries), 1);
    EXPECT_EQ((*summaries.begin())->getOperation(), SummaryOperation::percentile);
    EXPECT_EQ((*summaries.begin())->getOperationParameter(), 0);
}

// The grand total offers no percentage; at the third group, a sum may be a share of the grand total or of the groups
// above, and starts on the group just above.
TEST_F(SummaryDialogs, APercentageIsAShareOfATotalAboveItsLocation)
{
    report.addGroup(customer);
    report.addGroup(date);
    report.addGroup(amount);
    RDFieldObject& object = report.placeField(report.detail(), amount);
    Lines locations, shares;
    bool percentageAtGrandTotal = true;
    std::wstring chosenShare;
    driver.then([&](HWND dialog) {
        locations = DialogDriver::entries(dialog, summaryLocation);
        percentageAtGrandTotal = isEnabled(dialog, summaryPercentage);
        chooseAt(dialog, summaryLocation, 3);
        CheckDlgButton(dialog, summaryPercentage, BST_CHECKED);
        press(dialog, summaryPercentage);
        shares = DialogDriver::entries(dialog, summaryPercentageOf);
        chosenShare = selectedEntry(dialog, summaryPercentageOf);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open(DialogId::insertSummary, object));
    ASSERT_EQ(locations.size(), 4u);
    EXPECT_EQ(locations[0], L"Grand Total (Report Footer)");
    EXPECT_FALSE(percentageAtGrandTotal);
    EXPECT_THAT(shares, ElementsAre(L"Grand Total: Sum of Orders.Amount", L"Group #1: Sum of Orders.Amount",
                                    L"Group #2: Sum of Orders.Amount"));
    EXPECT_EQ(chosenShare, L"Group #2: Sum of Orders.Amount");
    const auto summaries = report.fields().fields<RDSummaryFieldDefinition>();
    ASSERT_EQ(std::ranges::distance(summaries), 1);
    const RDSummaryFieldDefinition& made = **summaries.begin();
    EXPECT_EQ(made.getGroupLevel(), 3);
    EXPECT_TRUE(made.isPercentageFlagSet());
    EXPECT_EQ(made.getPercentageLevel(), 2);
}

// OK is one "Insert Summary" step, which places the summary that the command of the same settings places, and whose
// undo gives the saved records back.
TEST_F(SummaryDialogs, InsertIsOneStepEqualToItsCommandAndUndoes)
{
    report.addGroup(customer);
    RDFieldObject& object = report.placeField(report.detail(), amount);
    const std::vector<std::byte> before = report.records();
    driver.then([&](HWND dialog) {
        chooseAt(dialog, summaryLocation, 1);
        choose(dialog, summaryOperation, L"Average");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open(DialogId::insertSummary, object));
    EXPECT_EQ(undoNames(), Lines{L"Insert Summary"});

    test::TestReport scripted;
    scripted.addGroup(scripted.column(L"Orders.Customer"));
    scripted.placeField(scripted.detail(), scripted.column(L"Orders.Amount"));
    const SummaryInsertion insertion{.groupNumber = 1,
                                     .summarizedField = &scripted.column(L"Orders.Amount"),
                                     .operation = SummaryOperation::average};
    ASSERT_OK(scripted.document->history().doCommand(std::make_unique<RDInsertSummaryGroupCommand>(
        *scripted.document, insertion, std::span<const RDGroupOptions* const>{})));
    // The same summary, its object in the same section at the same place.
    const auto placedSummary = [](test::TestReport& made) -> std::pair<std::wstring, TwipsRect> {
        for (const std::unique_ptr<RDReportObject>& object : made.section(AreaPairKind::group, false, 0).objects())
            if (const auto* total = dynamic_cast<const RDSummaryFieldDefinition*>(object->getFieldDefinition()))
                return {total->getFormulaForm(), object->getRect()};
        return {};
    };
    const auto [dialogForm, dialogRect] = placedSummary(report);
    const auto [scriptForm, scriptRect] = placedSummary(scripted);
    EXPECT_EQ(dialogForm, L"Average ({Orders.Amount}, {Orders.Customer})");
    EXPECT_EQ(dialogForm, scriptForm);
    EXPECT_EQ(dialogRect, scriptRect);

    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(report.records(), before);
}

// Insert Group... asks for a new group by date: it is listed after the report's groups and chosen, and OK makes it
// with the summary in its footer in the one "Insert Summary" step, as the command given the group does; before the
// OK the report has no new group, and the undo gives back the bytes from before.
TEST_F(SummaryDialogs, InsertGroupAsksForANewGroupThatTheOneStepMakesWithTheSummary)
{
    report.addGroup(customer);
    RDFieldObject& object = report.placeField(report.detail(), amount);
    const std::vector<std::byte> before = report.records();
    Lines locations;
    std::wstring chosenLocation;
    std::size_t groupsBeforeOk = 0;
    bool fieldChosen = false;
    DialogDriver sheet;
    driver.then([&](HWND dialog) {
        sheet.startOnNextDialog();
        sheet.then([&](HWND window) {
            HWND common = PropSheet_GetCurrentPageHwnd(window);
            fieldChosen = test::chooseText(common, groupCommonFieldCombo, {date.getDisplayName(), L"Date"});
            DialogDriver::click(window, IDOK);
        });
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(summaryInsertGroup, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, summaryInsertGroup)));
    });
    driver.thenWhen([&](HWND) { return sheet.stepsRun() == 1; },
                    [&](HWND dialog) {
                        locations = DialogDriver::entries(dialog, summaryLocation);
                        chosenLocation = DialogDriver::text(dialog, summaryLocation);
                        groupsBeforeOk = report->getGroupCount();
                        DialogDriver::click(dialog, IDOK);
                    });
    ASSERT_OK(open(DialogId::insertSummary, object));
    EXPECT_TRUE(fieldChosen);
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[2], L"Group #2 Name: Orders.Date");
    EXPECT_EQ(chosenLocation, locations[2]);
    EXPECT_EQ(groupsBeforeOk, 1u) << "the new group waits for the command";
    EXPECT_EQ(undoNames(), Lines{L"Insert Summary"});
    ASSERT_EQ(report->getGroupCount(), 2u);
    EXPECT_EQ(report->getGroupAreaPair(1)->getGroupOptions().getConditionField(), &date);

    test::TestReport scripted;
    scripted.addGroup(scripted.column(L"Orders.Customer"));
    scripted.placeField(scripted.detail(), scripted.column(L"Orders.Amount"));
    // The sheet groups dates by week unless told otherwise.
    const RDGroupOptions byDate(&scripted.column(L"Orders.Date"), *parseGroupConditionName(L"weekly", ValueType::date));
    const RDGroupOptions* newGroups[] = {&byDate};
    const SummaryInsertion insertion{.groupNumber = 2, .summarizedField = &scripted.column(L"Orders.Amount")};
    ASSERT_OK(scripted.document->history().doCommand(
        std::make_unique<RDInsertSummaryGroupCommand>(*scripted.document, insertion, newGroups)));
    const auto placedSummary = [](test::TestReport& made) -> std::pair<std::wstring, TwipsRect> {
        for (const std::unique_ptr<RDReportObject>& each : made.section(AreaPairKind::group, false, 1).objects())
            if (const auto* total = dynamic_cast<const RDSummaryFieldDefinition*>(each->getFieldDefinition()))
                return {total->getFormulaForm(), each->getRect()};
        return {};
    };
    const auto [dialogForm, dialogRect] = placedSummary(report);
    EXPECT_EQ(dialogForm, L"Sum ({Orders.Amount}, {Orders.Date}, \"weekly\")");
    EXPECT_EQ(std::pair(dialogForm, dialogRect), placedSummary(scripted));

    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(report->getGroupCount(), 1u);
    EXPECT_EQ(report.records(), before);
}

// Edit Summary shows the summary of the object and changes it with one "Change Summary" step that undoes.
TEST_F(SummaryDialogs, EditShowsTheSummaryAndChangesItAsOneStep)
{
    RDGroupAreaPair& group = report.addGroup(customer);
    RDSummaryFieldDefinition& sum = report.addSum(amount, &group);
    RDFieldObject& object = report.placeField(report.section(AreaPairKind::group, false, 0), sum);
    const std::vector<std::byte> before = report.records();
    std::wstring shownField, shownOperation;
    driver.then([&](HWND dialog) {
        shownOperation = selectedEntry(dialog, summaryOperation);
        choose(dialog, summaryOperation, L"Maximum");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open(DialogId::editSummary, object));
    EXPECT_EQ(shownOperation, L"Sum");
    EXPECT_EQ(undoNames(), Lines{L"Change Summary"});
    const auto* shown = dynamic_cast<const RDSummaryFieldDefinition*>(object.getFieldDefinition());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getOperation(), SummaryOperation::maximum);
    EXPECT_EQ(shown->getGroupLevel(), 1);
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(report.records(), before);
}

} // namespace
} // namespace zentyr::ui
