// The Select Expert, driven by control id through the designer's dialog registry: a condition chosen in it becomes
// the report's selection as one "Edit Formula" step, the records printed are those of SQL's WHERE, and the server is
// handed the condition; an existing selection is read back into tabs, a value that does not fit its field is refused
// with the compiler's message and writes nothing, and undo gives the saved records back.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "export/job/PrintExportJob.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/field/RDFieldObject.h"
#include "support/commands/CommandHistory.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/selectexpert/SelectExpertSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/records/manager/RecordWalk.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/InterfaceLanguage.h"
#include "ui/controls/values/BrowseDataIds.h"
#include "ui/select-expert/SelectExpertFolder.h"
#include "ui/select-expert/SelectExpertIds.h"
#include "ui/select-expert/VSelectExpertDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <commctrl.h>
#include <windowsx.h>

namespace zentyr::ui {
namespace {

using test::chooseOperator;
using test::DialogDriver;
using test::isEnabled;
using test::press;
using test::typeValue;
using testing::ElementsAre;
using Lines = std::vector<std::wstring>;

const std::string ordersSql =
    "CREATE TABLE orders(id INTEGER, region INTEGER, amount NUMERIC, customer TEXT, placed DATE);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
    "INSERT INTO orders SELECT i, i % 4, (i * 37) % 50 / 4.0, "
    "CASE i % 3 WHEN 0 THEN 'Ann' WHEN 1 THEN 'Bo' ELSE 'Cy' END, "
    "date('2024-01-01', '+' || i || ' days') FROM n;";

std::wstring shownOperator(HWND dialog)
{
    return test::selectedEntry(dialog, selectExpertOperator);
}

Lines tabLabels(HWND dialog)
{
    HWND tabs = GetDlgItem(dialog, selectExpertTabs);
    Lines labels;
    for (int item = 0; item < TabCtrl_GetItemCount(tabs); ++item) {
        wchar_t text[128] = {};
        TCITEMW data{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = 127};
        TabCtrl_GetItem(tabs, item, &data);
        labels.emplace_back(text);
    }
    return labels;
}

/// Picks a tab as the user's click does: the control's selection moves, then its owner is told.
void pickTab(HWND dialog, int tab)
{
    HWND tabs = GetDlgItem(dialog, selectExpertTabs);
    TabCtrl_SetCurSel(tabs, tab);
    NMHDR header{.hwndFrom = tabs, .idFrom = selectExpertTabs, .code = static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(dialog, WM_NOTIFY, selectExpertTabs, reinterpret_cast<LPARAM>(&header));
}

/// Picks the tab of that label; false when there is none.
bool pickTabNamed(HWND dialog, const std::wstring& label)
{
    const Lines labels = tabLabels(dialog);
    const auto found = std::ranges::find(labels, label);
    if (found == labels.end())
        return false;
    pickTab(dialog, static_cast<int>(found - labels.begin()));
    return true;
}

bool isShown(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

struct SelectExpert : testing::Test
{
    SelectExpert()
    {
        installSelectExpertFolder(true);
        report.placeField(report.detail(), id);
        amountObject = &report.placeField(report.detail(), amount);
        report.document->setModified(false);
    }
    ~SelectExpert() override { installSelectExpertFolder(false); }

    Status open(RDReportObject* object = nullptr)
    {
        DesignerDialogRequest request(*report.document, nullptr);
        request.object = object;
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::selectExpert, request);
    }

    RDFormulaFieldDefinition& recordSelection() const { return *report->getRecordSelection(); }
    RDFormulaFieldDefinition& groupSelection() const { return *report->getGroupSelection(); }
    void select(const wchar_t* text) const
    {
        report->setFormulaText(recordSelection(), text, FormulaSyntax::zentyrScript);
        report.document->setModified(false);
    }
    std::vector<double> printedIds() const { return test::printedNumbers(*report.document, id); }
    std::vector<double> sqlIds(const std::string& where) const
    {
        return data.numbers("SELECT id FROM orders WHERE " + where + " ORDER BY id");
    }
    std::wstring query() const
    {
        std::wstring text;
        EXPECT_HRESULT_SUCCEEDED(PrintExportJob::of(*report.document).sqlQueryString(IID_IUnknown, text));
        return text;
    }
    Lines undoNames() const { return report.document->history().getUndoNames(); }

    const test::SqliteFixture data{ordersSql};
    test::TestReport report;
    const bool hasTable = (test::addSqliteTable(report.definition(), data, L"orders"), true);
    RDDatabaseFieldDefinition& id = report.column(L"orders.id");
    RDDatabaseFieldDefinition& amount = report.column(L"orders.amount");
    RDDatabaseFieldDefinition& region = report.column(L"orders.region");
    RDDatabaseFieldDefinition& customer = report.column(L"orders.customer");
    RDDatabaseFieldDefinition& placed = report.column(L"orders.placed");
    RDFieldObject* amountObject = nullptr;
    ScriptedUser user;
    DialogDriver driver;
};

// The main road: the field of the object opens the first tab; a range chosen there is the record selection that the
// server is handed, the rows printed are SQL's, and the change is one step that undoes to the saved records.
TEST_F(SelectExpert, ARangeChosenIsOneStepThatTheServerSelectsByAndThatUndoes)
{
    Lines labels;
    bool okWithOneValue = true, okWithBoth = false;
    driver.then([&](HWND dialog) {
        labels = tabLabels(dialog);
        chooseOperator(dialog, ConditionOperator::between);
        typeValue(dialog, selectExpertFirstValue, L"3");
        okWithOneValue = isEnabled(dialog, IDOK);
        typeValue(dialog, selectExpertSecondValue, L"9");
        okWithBoth = isEnabled(dialog, IDOK);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open(amountObject));
    ASSERT_EQ(driver.stepsRun(), 1u);
    EXPECT_THAT(labels, ElementsAre(amount.getDisplayName(), L"<New>"));
    EXPECT_FALSE(okWithOneValue) << "a range needs both of its values";
    EXPECT_TRUE(okWithBoth);
    EXPECT_EQ(recordSelection().getText(), L"{orders.amount} in 3.00 to 9.00");
    EXPECT_EQ(undoNames(), Lines{L"Edit Formula"});
    EXPECT_EQ(printedIds(), sqlIds("amount BETWEEN 3 AND 9"));
    const std::wstring sql = query();
    EXPECT_NE(sql.find(L" WHERE "), std::wstring::npos) << toUtf8(sql);
    EXPECT_NE(sql.find(L"\"orders\".\"amount\""), std::wstring::npos) << toUtf8(sql);

    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(recordSelection().getText(), L"");
    EXPECT_EQ(printedIds(), sqlIds("1"));
    EXPECT_EQ(query().find(L" WHERE "), std::wstring::npos) << toUtf8(query());
}

// Both selections changed in one run are one step, whose undo gives back the saved records of before and whose redo
// the records of the change.
TEST_F(SelectExpert, BothSelectionsChangedAreOneStepThatUndoesToTheSavedRecords)
{
    test::TestReport plain;
    RDFieldDefinition& total = plain.column(L"Orders.Amount");
    RDGroupAreaPair& group = plain.addGroup(plain.column(L"Orders.Customer"));
    RDFieldObject& totalObject = plain.placeField(plain.detail(), total);
    RDSummaryFieldDefinition& sum = plain.addSum(total, &group);
    plain.placeField(plain.section(AreaPairKind::group, false, 0), sum);
    const std::wstring sumForm = sum.getFormulaForm();
    const std::vector<std::byte> before = plain.records();
    driver.then([&](HWND dialog) {
        chooseOperator(dialog, ConditionOperator::greater);
        typeValue(dialog, selectExpertFirstValue, L"5");
        press(dialog, selectExpertShowFormula);
        press(dialog, selectExpertGroupSet);
        SetDlgItemTextW(dialog, selectExpertFormula, (sumForm + L" < 100").c_str());
        DialogDriver::click(dialog, IDOK);
    });
    DesignerDialogRequest request(*plain.document, nullptr);
    request.object = &totalObject;
    driver.startOnNextDialog();
    ASSERT_OK(openDesignerDialog(DialogId::selectExpert, request));
    ASSERT_EQ(driver.stepsRun(), 1u);
    EXPECT_EQ(plain->getRecordSelection()->getText(), L"{Orders.Amount} > 5.00");
    EXPECT_EQ(plain->getGroupSelection()->getText(), sumForm + L" < 100");
    EXPECT_EQ(plain.document->history().getUndoNames(), Lines{L"Edit Formula"});
    const std::vector<std::byte> after = plain.records();

    ASSERT_OK(plain.document->history().undo());
    EXPECT_EQ(plain->getRecordSelection()->getText(), L"");
    EXPECT_EQ(plain->getGroupSelection()->getText(), L"");
    const std::vector<std::byte> undone = plain.records();
    ASSERT_EQ(undone.size(), before.size());
    EXPECT_EQ(std::ranges::mismatch(undone, before).in1 - undone.begin(), static_cast<std::ptrdiff_t>(before.size()));
    ASSERT_OK(plain.document->history().redo());
    EXPECT_EQ(plain.records(), after);
}

// An existing selection is read back: one tab a field, each with its operator and values; a test of two fields
// shows as a formula that cannot be edited here. OK without a change makes no step.
// In a Japanese or Korean user interface the operator and its buttons change sides with the value controls, and the
// tab key visits the operator's group first; in English the template's layout stays.
TEST_F(SelectExpert, JapaneseAndKoreanPutTheOperatorRightOfTheValues)
{
    static constexpr int operatorGroup[] = {selectExpertOperator, selectExpertWildcards, selectExpertAdd,
                                            selectExpertRemove};
    static constexpr int valueGroup[] = {selectExpertFieldText, selectExpertFirstValue, selectExpertSecondValue,
                                         selectExpertValueList, selectExpertAnd,        selectExpertComposite,
                                         selectExpertPeriod};
    static constexpr int all[] = {selectExpertTabs,        selectExpertOperator,   selectExpertWildcards,
                                  selectExpertPeriod,      selectExpertFirstValue, selectExpertAnd,
                                  selectExpertSecondValue, selectExpertValueList,  selectExpertAdd,
                                  selectExpertRemove,      selectExpertFieldText,  selectExpertComposite,
                                  selectExpertNew};
    static constexpr int exchangedOrder[] = {selectExpertTabs,       selectExpertOperator,  selectExpertWildcards,
                                             selectExpertAdd,        selectExpertRemove,    selectExpertPeriod,
                                             selectExpertFirstValue, selectExpertAnd,       selectExpertSecondValue,
                                             selectExpertValueList,  selectExpertFieldText, selectExpertComposite,
                                             selectExpertNew};
    // The operator's group moves by the difference of the right edges, the values' by that of the left ones.
    test::expectExchangedInJapaneseAndKorean(
        driver, {all, operatorGroup, valueGroup, true, exchangedOrder}, [&] { EXPECT_OK(open(amountObject)); },
        [](const test::Places& places, LANGID language) {
            if (language == test::english)
                EXPECT_LT(places.at(selectExpertOperator).right, places.at(selectExpertFirstValue).left);
            else
                EXPECT_GT(places.at(selectExpertOperator).left, places.at(selectExpertFirstValue).right);
        });
}

TEST_F(SelectExpert, AnExistingSelectionIsReadBackIntoItsTabs)
{
    select(L"{orders.region} = 1 and {orders.customer} in [\"Ann\", \"Cy\"] and {orders.amount} > {orders.id}");
    Lines labels, list;
    std::wstring regionOperator, regionValue, customerOperator, amountOperator;
    bool compositeShown = false, operatorEnabled = true, deleteEnabled = true;
    driver.then([&](HWND dialog) {
        labels = tabLabels(dialog);
        pickTabNamed(dialog, L"orders.region");
        regionOperator = shownOperator(dialog);
        regionValue = DialogDriver::text(dialog, selectExpertFirstValue);
        pickTabNamed(dialog, L"orders.customer");
        customerOperator = shownOperator(dialog);
        list = DialogDriver::lines(dialog, selectExpertValueList);
        pickTabNamed(dialog, L"orders.id");
        amountOperator = shownOperator(dialog);
        compositeShown = isShown(dialog, selectExpertComposite);
        operatorEnabled = isEnabled(dialog, selectExpertOperator);
        deleteEnabled = isEnabled(dialog, selectExpertDelete);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open());
    ASSERT_EQ(driver.stepsRun(), 1u);
    // The fields in the order of the report's, each once; both fields of the last test have its tab.
    EXPECT_THAT(labels, ElementsAre(L"orders.id", L"orders.amount", L"orders.region", L"orders.customer", L"<New>"));
    EXPECT_EQ(regionOperator, L"is equal to");
    EXPECT_EQ(regionValue, L"1.00");
    EXPECT_EQ(customerOperator, L"is one of");
    EXPECT_THAT(list, ElementsAre(L"Ann", L"Cy"));
    EXPECT_EQ(amountOperator, L"formula:");
    EXPECT_TRUE(compositeShown);
    EXPECT_FALSE(operatorEnabled);
    EXPECT_FALSE(deleteEnabled);
    EXPECT_TRUE(undoNames().empty()) << "nothing changed";
}

// A value that does not fit its field is refused with the compiler's message, the dialog stays on the tab with the
// focus on the value, and nothing is written when the user gives up.
TEST_F(SelectExpert, AValueThatDoesNotFitItsFieldIsRefusedAndNothingIsWritten)
{
    select(L"{orders.region} = 2");
    RDFieldObject& placedObject = report.placeField(report.detail(), placed);
    for (const auto& [object, text] :
         {std::pair<RDFieldObject*, const wchar_t*>{&placedObject, L"not a date"}, {amountObject, L"many"}}) {
        SCOPED_TRACE(toUtf8(text));
        user.messages.clear();
        bool stillOpen = false, focusOnValue = false;
        driver.then([&](HWND dialog) {
            chooseOperator(dialog, ConditionOperator::equal);
            typeValue(dialog, selectExpertFirstValue, text);
            press(dialog, IDOK);
            stillOpen = IsWindowVisible(dialog) != FALSE;
            HWND focus = GetFocus();
            HWND value = GetDlgItem(dialog, selectExpertFirstValue);
            focusOnValue = focus == value || IsChild(value, focus);
            DialogDriver::click(dialog, IDCANCEL);
        });
        ASSERT_OK(open(object));
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(focusOnValue);
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_FALSE(user.messages[0].text.empty());
        EXPECT_EQ(recordSelection().getText(), L"{orders.region} = 2");
        EXPECT_TRUE(undoNames().empty());
    }
}

// Deleting a tab takes its field's tests out of the formula and shows the tab before it; the list operators take
// the typed value into their list.
TEST_F(SelectExpert, DeletingATabRemovesItsTestsAndAListTakesTheTypedValue)
{
    select(L"{orders.region} = 1 and {orders.amount} < 5");
    Lines before, afterDelete;
    int currentAfterDelete = -2;
    std::wstring shownAfterDelete;
    driver.then([&](HWND dialog) {
        before = tabLabels(dialog);
        pickTab(dialog, 1);
        press(dialog, selectExpertDelete);
        afterDelete = tabLabels(dialog);
        currentAfterDelete = TabCtrl_GetCurSel(GetDlgItem(dialog, selectExpertTabs));
        shownAfterDelete = shownOperator(dialog);
        chooseOperator(dialog, ConditionOperator::notOneOf);
        typeValue(dialog, selectExpertFirstValue, L"1");
        press(dialog, selectExpertAdd);
        typeValue(dialog, selectExpertFirstValue, L"3");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open());
    EXPECT_THAT(before, ElementsAre(L"orders.amount", L"orders.region", L"<New>"));
    EXPECT_THAT(afterDelete, ElementsAre(L"orders.amount", L"<New>"));
    EXPECT_EQ(currentAfterDelete, 0);
    EXPECT_EQ(shownAfterDelete, L"is less than");
    EXPECT_EQ(recordSelection().getText(), L"not ({orders.amount} in [1.00, 3.00])");
    EXPECT_EQ(undoNames(), Lines{L"Edit Formula"});
    EXPECT_EQ(printedIds(), sqlIds("amount NOT IN (1, 3)"));
}

// The formula display: its text is compiled before another tab is shown, and a text that does not compile keeps it
// in charge with the message shown.
TEST_F(SelectExpert, TheFormulaDisplayIsCompiledBeforeATabIsShown)
{
    select(L"{orders.region} = 1");
    std::wstring shown;
    std::size_t messagesAfterBadText = 0;
    int tabAfterBadText = 0;
    Lines labels;
    driver.then([&](HWND dialog) {
        pickTab(dialog, 0);
        press(dialog, selectExpertShowFormula);
        shown = DialogDriver::text(dialog, selectExpertFormula);
        SendMessageW(dialog, formulaDisplayFocusedMessage, 0, 0);
        SetDlgItemTextW(dialog, selectExpertFormula, L"{orders.region} = ");
        pickTab(dialog, 0);
        messagesAfterBadText = user.messages.size();
        tabAfterBadText = TabCtrl_GetCurSel(GetDlgItem(dialog, selectExpertTabs));
        SetDlgItemTextW(dialog, selectExpertFormula, L"{orders.region} = 2 and {orders.customer} = \"Bo\"");
        pickTab(dialog, 0);
        labels = tabLabels(dialog);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open());
    EXPECT_EQ(shown, L"{orders.region} = 1");
    EXPECT_EQ(messagesAfterBadText, 1u);
    EXPECT_EQ(tabAfterBadText, -1);
    EXPECT_THAT(labels, ElementsAre(L"orders.region", L"orders.customer", L"<New>"));
    EXPECT_EQ(recordSelection().getText(), L"{orders.region} = 2 and {orders.customer} = \"Bo\"");
    EXPECT_EQ(printedIds(), sqlIds("region = 2 AND customer = 'Bo'"));
}

// Return typed in the value of a test of one value presses OK, as in any dialog; in the value of a list it adds the
// value to the list, and OK is pressed after.
TEST_F(SelectExpert, ReturnInTheValuePressesOkOrAddsToTheList)
{
    struct Case
    {
        ConditionOperator test;
        bool closes;
        const wchar_t* selection;
    };
    for (const Case& each : {Case{ConditionOperator::greater, true, L"{orders.amount} > 5.00"},
                             Case{ConditionOperator::oneOf, false, L"{orders.amount} in [5.00]"}}) {
        bool stillOpen = false;
        Lines listed;
        DialogDriver steps;
        steps.then([&](HWND dialog) {
            chooseOperator(dialog, each.test);
            SetFocus(GetDlgItem(dialog, selectExpertFirstValue));
            typeValue(dialog, selectExpertFirstValue, L"5");
            DialogDriver::key(dialog, VK_RETURN);
        });
        steps.then([&](HWND dialog) {
            stillOpen = true;
            listed = DialogDriver::lines(dialog, selectExpertValueList);
            DialogDriver::click(dialog, IDOK);
        });
        DesignerDialogRequest request(*report.document, nullptr);
        request.object = amountObject;
        steps.startOnNextDialog();
        ASSERT_OK(openDesignerDialog(DialogId::selectExpert, request));
        EXPECT_EQ(stillOpen, !each.closes) << toUtf8(each.selection);
        EXPECT_EQ(listed, each.closes ? Lines{} : Lines{L"5"});
        EXPECT_EQ(recordSelection().getText(), each.selection);
        select(L"");
    }
}

// A parameter of the field's type is offered among the values of "is equal to" and not among those of "is less than",
// whichever was opened first.
TEST_F(SelectExpert, AParameterIsOfferedForEqualToOnly)
{
    RDPromptingVarFieldDefinition* limit = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"Limit", {.valueType = amount.getValueType()}, limit));
    const std::wstring parameter = limit->getFormulaForm();
    const auto offered = [](HWND dialog) {
        SendDlgItemMessageW(dialog, selectExpertFirstValue, CB_SHOWDROPDOWN, TRUE, 0);
        SendDlgItemMessageW(dialog, selectExpertFirstValue, CB_SHOWDROPDOWN, FALSE, 0);
        return DialogDriver::entries(dialog, selectExpertFirstValue);
    };
    Lines forEqual, forLess, forEqualAgain;
    driver.then([&](HWND dialog) {
        chooseOperator(dialog, ConditionOperator::equal);
        forEqual = offered(dialog);
        chooseOperator(dialog, ConditionOperator::less);
        forLess = offered(dialog);
        chooseOperator(dialog, ConditionOperator::equal);
        forEqualAgain = offered(dialog);
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_OK(open(amountObject));
    EXPECT_THAT(forEqual, testing::Contains(parameter));
    EXPECT_THAT(forLess, testing::Not(testing::Contains(parameter)));
    EXPECT_FALSE(forLess.empty()) << "the field's own values";
    EXPECT_THAT(forEqualAgain, testing::Contains(parameter));
}

// Browse Data for "is between" fills the first value, and the next Browse the second; OK selects between the two.
TEST_F(SelectExpert, BrowsingARangeFillsTheFirstValueAndThenTheSecond)
{
    DialogDriver first, second;
    Lines offered;
    std::wstring low, lowAfterSecond, high;
    const auto pick = [&](int line) {
        return [&, line](HWND browse) {
            offered = DialogDriver::lines(browse, browseDataList);
            SendDlgItemMessageW(browse, browseDataList, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
            DialogDriver::click(browse, IDOK);
        };
    };
    first.then(pick(1));
    second.then(pick(4));
    driver.then([&](HWND dialog) {
        chooseOperator(dialog, ConditionOperator::between);
        first.startOnNextDialog();
        DialogDriver::click(dialog, selectExpertBrowse);
    });
    driver.thenWhen([&](HWND dialog) { return first.stepsRun() == 1 && IsWindowEnabled(dialog); },
                    [&](HWND dialog) {
                        low = DialogDriver::text(dialog, selectExpertFirstValue);
                        second.startOnNextDialog();
                        DialogDriver::click(dialog, selectExpertBrowse);
                    });
    driver.thenWhen([&](HWND dialog) { return second.stepsRun() == 1 && IsWindowEnabled(dialog); },
                    [&](HWND dialog) {
                        lowAfterSecond = DialogDriver::text(dialog, selectExpertFirstValue);
                        high = DialogDriver::text(dialog, selectExpertSecondValue);
                        DialogDriver::click(dialog, IDOK);
                    });
    ASSERT_OK(open(amountObject));
    ASSERT_EQ(driver.stepsRun(), 3u);
    ASSERT_GE(offered.size(), 5u);
    EXPECT_EQ(low, offered[1]);
    EXPECT_EQ(lowAfterSecond, offered[1]);
    EXPECT_EQ(high, offered[4]);
    EXPECT_EQ(recordSelection().getText(), L"{orders.amount} in " + offered[1] + L" to " + offered[4]);
}

// A summary of a group belongs to the group selection: changing only it is one step, of the group selection alone.
TEST_F(SelectExpert, ASummaryGoesToTheGroupSelection)
{
    RDGroupAreaPair& group = report.addGroup(region);
    RDSummaryFieldDefinition& sum = report.addSum(amount, &group);
    RDFieldObject& object = report.placeField(report.section(AreaPairKind::group, false, 0), sum);
    select(L"{orders.id} < 50");
    bool groupChosen = false;
    driver.then([&](HWND dialog) {
        groupChosen = IsDlgButtonChecked(dialog, selectExpertGroupSet) == BST_CHECKED;
        chooseOperator(dialog, ConditionOperator::greater);
        typeValue(dialog, selectExpertFirstValue, L"40");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open(&object));
    EXPECT_TRUE(groupChosen);
    EXPECT_EQ(recordSelection().getText(), L"{orders.id} < 50");
    EXPECT_EQ(groupSelection().getText(), sum.getFormulaForm() + L" > 40.00");
    EXPECT_EQ(undoNames(), Lines{L"Edit Formula"});
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(groupSelection().getText(), L"");
}

// OK with nothing changed is no step, though empty selections in the statement syntax are shown in the expression
// syntax while the expert is open; they keep their own syntax after it.
TEST_F(SelectExpert, OkWithNothingChangedIsNoStepAndEmptySelectionsKeepTheirSyntax)
{
    report->setFormulaText(recordSelection(), L"", FormulaSyntax::dedudOvovoz);
    report->setFormulaText(groupSelection(), L" ", FormulaSyntax::dedudOvovoz);
    report.document->setModified(false);
    FormulaSyntax shown = FormulaSyntax::dedudOvovoz;
    driver.then([&](HWND dialog) {
        shown = recordSelection().getSyntax();
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open(amountObject));
    EXPECT_EQ(shown, FormulaSyntax::zentyrScript);
    EXPECT_TRUE(undoNames().empty());
    EXPECT_EQ(recordSelection().getSyntax(), FormulaSyntax::dedudOvovoz);
    EXPECT_EQ(groupSelection().getSyntax(), FormulaSyntax::dedudOvovoz);
    EXPECT_FALSE(report.document->isModified());
}

// A set is not switched away from a condition that cannot be taken: the choice stays with the record set.
TEST_F(SelectExpert, ASetIsNotSwitchedAwayFromAConditionThatCannotBeTaken)
{
    bool shown = false, recordChosen = false, groupChosen = true;
    driver.then([&](HWND dialog) {
        press(dialog, selectExpertShowFormula);
        chooseOperator(dialog, ConditionOperator::equal);
        typeValue(dialog, selectExpertFirstValue, L"many");
        shown = IsWindowVisible(GetDlgItem(dialog, selectExpertGroupSet)) != FALSE;
        // The radio button checks itself as it is clicked, then tells the dialog.
        CheckRadioButton(dialog, selectExpertRecordSet, selectExpertGroupSet, selectExpertGroupSet);
        press(dialog, selectExpertGroupSet);
        recordChosen = IsDlgButtonChecked(dialog, selectExpertRecordSet) == BST_CHECKED;
        groupChosen = IsDlgButtonChecked(dialog, selectExpertGroupSet) == BST_CHECKED;
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_OK(open(amountObject));
    EXPECT_TRUE(shown) << "the choice of set shows with the formula";
    EXPECT_TRUE(recordChosen);
    EXPECT_FALSE(groupChosen);
    EXPECT_EQ(user.messages.size(), 1u);
    EXPECT_TRUE(undoNames().empty());
}

} // namespace
} // namespace zentyr::ui
