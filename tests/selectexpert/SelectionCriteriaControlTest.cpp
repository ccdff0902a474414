// The selection criteria control on a page of its own: the operators that it offers, a condition's values filled
// into its controls and read back into the condition that the page writes into the formula, the list of values that
// Return and Delete edit, and a condition that no operator of the list says, which reading keeps as it is.
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "records/selection/SelectionFormulaEdit.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/dialogs/Dialog.h"
#include "ui/select-expert/VSelectionCriteriaControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windowsx.h>

#include <functional>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using testing::ElementsAre;
using Lines = std::vector<std::wstring>;

/// A page that holds the control's controls, as the page of a wizard does.
class CriteriaPage final : public Dialog
{
public:
    CriteriaPage(const DLGTEMPLATE* form, RDReportDefinition& report) : Dialog(form, nullptr), criteria(nullptr, report)
    {}

    VSelectionCriteriaControl criteria;

protected:
    BOOL onInitDialog() override
    {
        Dialog::onInitDialog();
        EXPECT_EQ(criteria.attachControls(handle()), Status::ok);
        return TRUE;
    }
};

test::DialogTemplate criteriaTemplate()
{
    test::DialogTemplate form(L"Record filter", 260, 120, WS_POPUP | WS_CAPTION);
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    const DWORD entry = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
    form.add({test::ControlClass::comboBox, criteriaOperator, L"", 7, 7, 100, 100, list})
        .add({test::ControlClass::comboBox, criteriaPeriod, L"", 115, 7, 100, 100, list})
        .add({test::ControlClass::comboBox, criteriaFirstValue, L"", 115, 7, 100, 100, entry})
        .label(criteriaAnd, L"and", 115, 24, 30)
        .add({test::ControlClass::comboBox, criteriaSecondValue, L"", 115, 36, 100, 100, entry})
        .add({test::ControlClass::listBox, criteriaValueList, L"", 115, 24, 100, 50,
              static_cast<DWORD>(LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP)})
        .button(criteriaAdd, L"Add", 60, 30)
        .button(criteriaRemove, L"Remove", 60, 48)
        .button(IDOK, L"OK", 203, 100, true);
    return form;
}

struct SelectionCriteria : testing::Test
{
    /// Runs the step on the page, the control's fields collected from the record selection.
    void onPage(const std::function<void(CriteriaPage&, SelectionFormulaEdit&)>& step)
    {
        test::DialogTemplate form = criteriaTemplate();
        CriteriaPage page(form.get(), report.definition());
        SelectionFormulaEdit edit{.formula = report->getRecordSelection()};
        DialogDriver driver;
        driver.then([&](HWND dialog) {
            page.criteria.collectFields(report.fields(), edit);
            step(page, edit);
            page.criteria.releaseFields();
            DialogDriver::click(dialog, IDOK);
        });
        driver.startOnNextDialog();
        page.doModal();
        ASSERT_EQ(driver.stepsRun(), 1u);
    }
    /// Shows the field's condition as the page does, and gives it.
    static FieldCondition show(CriteriaPage& page, SelectionFormulaEdit& edit, RDFieldDefinition& field)
    {
        FieldCondition condition;
        bool single = true;
        EXPECT_TRUE(showFieldCondition(edit, field, condition, single));
        VSelectionCriteriaControl& criteria = page.criteria;
        criteria.setUpForCondition(condition);
        criteria.fillOperatorCombo(condition);
        criteria.fillPeriodCombo();
        criteria.setVisibility(&condition);
        criteria.fillValues(condition);
        return condition;
    }
    void select(const wchar_t* text)
    {
        report->setFormulaText(*report->getRecordSelection(), text, FormulaSyntax::zentyrScript);
    }
    std::wstring selection() const { return report->getRecordSelection()->getText(); }

    test::TestReport report;
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    RDDatabaseFieldDefinition& customer = report.column(L"Orders.Customer");
    ScriptedUser user;
};

// A list of three values shows them in the list with the last in the value box; Return adds a typed value once,
// Delete takes the selected one out, and what is read is written into the formula.
TEST_F(SelectionCriteria, AListIsShownEditedByTheKeysAndWrittenBack)
{
    select(L"{Orders.Amount} in [1, 2, 3] and {Orders.Customer} = \"Ann\"");
    Lines collected, shown, afterEnter, afterDelete;
    std::wstring firstValue;
    bool offersFormula = true;
    onPage([&](CriteriaPage& page, SelectionFormulaEdit& edit) {
        for (const FieldUse& field : page.criteria.fields())
            collected.push_back(field->getDisplayName());
        FieldCondition condition = show(page, edit, amount);
        HWND dialog = page.handle();
        shown = DialogDriver::lines(dialog, criteriaValueList);
        firstValue = DialogDriver::text(dialog, criteriaFirstValue);
        const Lines operators = DialogDriver::entries(dialog, criteriaOperator);
        offersFormula = std::ranges::find(operators, L"formula:") != operators.end();
        SetFocus(GetDlgItem(dialog, criteriaFirstValue));
        SetDlgItemTextW(dialog, criteriaFirstValue, L"7");
        EXPECT_TRUE(page.criteria.handleEnter());
        EXPECT_TRUE(page.criteria.handleEnter()) << "the same text again is only selected";
        afterEnter = DialogDriver::lines(dialog, criteriaValueList);
        HWND list = GetDlgItem(dialog, criteriaValueList);
        ListBox_SetCurSel(list, 0);
        SetFocus(list);
        EXPECT_TRUE(page.criteria.handleDelete());
        afterDelete = DialogDriver::lines(dialog, criteriaValueList);
        page.criteria.readValues(condition);
        EXPECT_TRUE(replaceFieldCondition(edit, condition));
    });
    EXPECT_THAT(collected, ElementsAre(L"Orders.Amount", L"Orders.Customer"));
    EXPECT_THAT(shown, ElementsAre(L"1.00", L"2.00", L"3.00"));
    EXPECT_EQ(firstValue, L"3.00");
    EXPECT_FALSE(offersFormula);
    EXPECT_THAT(afterEnter, ElementsAre(L"1.00", L"2.00", L"3.00", L"7"));
    EXPECT_THAT(afterDelete, ElementsAre(L"2.00", L"3.00", L"7"));
    EXPECT_EQ(selection(), L"{Orders.Customer} = \"Ann\" and\r\n{Orders.Amount} in [2.00, 3.00, 7.00]");
}

// Deleting the last value of the list selects the new last one.
TEST_F(SelectionCriteria, DeletingTheLastValueSelectsTheNewLast)
{
    select(L"{Orders.Amount} in [1, 2, 3]");
    int selected = -2;
    onPage([&](CriteriaPage& page, SelectionFormulaEdit& edit) {
        show(page, edit, amount);
        HWND list = GetDlgItem(page.handle(), criteriaValueList);
        ListBox_SetCurSel(list, 2);
        page.criteria.removeFromList();
        selected = ListBox_GetCurSel(list);
    });
    EXPECT_EQ(selected, 1);
}

// Values that differ only in case are two values: Return on the second selects it and adds nothing.
TEST_F(SelectionCriteria, ReturnOnAValueThatTheListHoldsBesideOneOfAnotherCaseSelectsIt)
{
    select(L"{Orders.Customer} in [\"ann\", \"Ann\"]");
    Lines afterEnter;
    int selected = -1;
    onPage([&](CriteriaPage& page, SelectionFormulaEdit& edit) {
        show(page, edit, customer);
        HWND dialog = page.handle();
        SetFocus(GetDlgItem(dialog, criteriaFirstValue));
        SetDlgItemTextW(dialog, criteriaFirstValue, L"Ann");
        EXPECT_TRUE(page.criteria.handleEnter());
        afterEnter = DialogDriver::lines(dialog, criteriaValueList);
        selected = ListBox_GetCurSel(GetDlgItem(dialog, criteriaValueList));
    });
    EXPECT_THAT(afterEnter, ElementsAre(L"ann", L"Ann"));
    EXPECT_EQ(selected, 1);
}

// A test that no operator of the list says shows no operator, and reading keeps it: the formula keeps its text.
TEST_F(SelectionCriteria, AConditionThatTheListCannotSayIsKeptAsWritten)
{
    select(L"{Orders.Customer} startswith [\"A\", \"B\"]");
    int chosen = 0;
    std::wstring before;
    onPage([&](CriteriaPage& page, SelectionFormulaEdit& edit) {
        before = selection();
        FieldCondition condition = show(page, edit, customer);
        chosen = ComboBox_GetCurSel(GetDlgItem(page.handle(), criteriaOperator));
        page.criteria.readValues(condition);
        EXPECT_NE(condition.test, ConditionOperator::anyValue) << "which would take the tests out";
        EXPECT_TRUE(replaceFieldCondition(edit, condition));
    });
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(selection(), before);
}

} // namespace
} // namespace zentyr::ui
