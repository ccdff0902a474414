// The mailing-label wizard through the dialog registry, page by page as a user goes: past the link page with one
// table, two fields to show, the built-in label, and a filter; the report that it makes is a labels report that reads
// the rows that SQL selects, with SQL's sum.

#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "document/ReportSavedData.h"
#include "fields/values/TypedValue.h"
#include "model/RDReportDefinition.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/system/Profile.h"
#include "support/system/SettingsKey.h"
#include "support/user/DialogRegistry.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/PrivateRegistry.h"
#include "tests/harness/TempFolder.h"
#include "tests/wizard/ChoicePagesWizard.h"
#include "ui/select-expert/VSelectionCriteriaControl.h"
#include "ui/wizard/WizardFolder.h"

#include <gmock/gmock.h>

#include <optional>

namespace zentyr::ui {
namespace {

using test::currentIndex;
using test::currentPage;
using test::DialogDriver;
using test::press;

// Each test queues one step for each visit to a page, runs the wizard through the dialog registry,
// and checks afterwards what the steps noted while the windows still existed. The first test
// finishes the wizard and reads the new report's records through a record window, with numberOf
// turning a field's value into a number, or into nothing when it is null or cannot be read. The
// other two work on the labels page and cancel, so they check its boxes and not a report.
std::optional<double> numberOf(const FieldValueRef& value)
{
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)) || !bytes)
        return std::nullopt;
    return valueToNumber(value->getValueType(), bytes);
}

struct MailingLabelsWizard : test::ChoicePageTest
{
    // The folder is installed after the base fixture is built and taken out before the base is
    // destroyed, so the report and the driver outlive it.
    MailingLabelsWizard() : ChoicePageTest(0) { installWizardFolder(true); }
    ~MailingLabelsWizard() override { installWizardFolder(false); }
};

TEST_F(MailingLabelsWizard, MakesALabelsReportOfTheFieldsChosenThatReadsTheRowsThatSqlSelects)
{
    // These count all the wizard's pages, including the links page at 1 that is passed over, so
    // the first Next goes from 0 to 2.
    constexpr int fieldsPage = 2, labelsPage = 3, filterPage = 4;
    // A value still at -1 afterwards means that the step which should set it never ran.
    int afterData = -1, afterFields = -1, afterLabels = -1;
    std::wstring width, across;
    driver.then([](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_NEXT); });
    driver.then([&](HWND sheet) {
        afterData = currentIndex(sheet);
        HWND page = currentPage(sheet);
        // A failed ASSERT leaves only this step, not the test, and the sheet is then left on the
        // fields page because Next is not pressed.
        ASSERT_TRUE(test::selectTreeItem(page, fieldsPageAvailableTree, L"region"));
        press(page, fieldsPageAddButton);
        ASSERT_TRUE(test::selectTreeItem(page, fieldsPageAvailableTree, L"amount"));
        press(page, fieldsPageAddButton);
        PropSheet_PressButton(sheet, PSBTN_NEXT);
    });
    driver.then([&](HWND sheet) {
        afterFields = currentIndex(sheet);
        width = DialogDriver::text(currentPage(sheet), labelsWidthEdit);
        across = DialogDriver::text(currentPage(sheet), labelsAcrossCount);
        PropSheet_PressButton(sheet, PSBTN_NEXT);
    });
    driver.then([&](HWND sheet) {
        afterLabels = currentIndex(sheet);
        HWND page = currentPage(sheet);
        ASSERT_TRUE(test::selectTreeItem(page, recordFilterAvailableTree, L"region"));
        press(page, recordFilterAddButton);
        HWND combo = GetDlgItem(page, criteriaOperator);
        // The search begins at the top of the list with -1 and matches the start of an entry.
        // Selecting by message does not tell the page, so the notice that a user's choice would
        // send follows by hand; without it the page would not learn of the new operator.
        SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"is equal to"));
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(criteriaOperator, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        SetDlgItemTextW(page, criteriaFirstValue, L"North");
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    ReportWizardRequest request(nullptr, 7, report.document.get());
    driver.startOnNextDialog();
    ASSERT_EQ(dialogRegistry().run(DialogId::reportWizard, request), Status::ok) << errorChainText();
    EXPECT_EQ(driver.stepsRun(), 4u);
    EXPECT_EQ(afterData, fieldsPage) << "one table needs no links";
    EXPECT_EQ(afterFields, labelsPage);
    EXPECT_EQ(afterLabels, filterPage);
    // At 1440 twips to the inch, 2520 / 1440 is 1.75, shown with three decimals.
    EXPECT_EQ(width, L"1.750") << "the built-in label is 2520 twips wide";
    EXPECT_NE(across, L"0") << "the built-in label fits the page";

    EXPECT_EQ(report->settings().reportKind, ReportKind::mailingLabel);
    EXPECT_EQ(report->getRecordSelection()->getText(), L"{orders.region} = \"North\"");
    DataSourceManager& manager = report.document->savedData().manager();
    DSDataSourceBase* source = nullptr;
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), source));
    ASSERT_OK(manager.checkForDataSourceChanges(source, {}));
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(source);
    DSRecordPosition start;
    ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    RDDatabaseFieldDefinition& amount = report.column(L"orders.amount");
    int records = 0;
    double total = 0;
    // The limit of 100 ends the loop if the window never reports the end of its data; the record
    // count would then differ from SQL's and fail the test instead of hanging it.
    for (; !window->isEndOfData() && records < 100; ++records) {
        FieldValueRef value;
        ASSERT_OK(window->getCurrentValue(amount, value));
        // A null amount adds 0 but its record is still counted, which agrees with SQL, where sum
        // passes over nulls and count(*) does not.
        total += numberOf(value).value_or(0) / numberScale;
        ASSERT_OK(window->moveNext(nullptr, false, 0));
    }
    EXPECT_EQ(records, static_cast<int>(data.number("SELECT count(*) FROM orders WHERE region = 'North'")));
    EXPECT_DOUBLE_EQ(total, data.number("SELECT sum(amount) FROM orders WHERE region = 'North'"));
}

/// Types the length into the box and leaves it.
void typeLength(HWND page, int box, const wchar_t* text)
{
    SetDlgItemTextW(page, box, text);
    // Setting the text moves no focus, so the notice that a user causes by leaving the box is sent
    // by hand. The counts and the label type are read after it.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(box, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(page, box)));
}

// A label of no width fits once across, one wider than the page not at all; typing a length makes the label the
// user's own.
TEST_F(MailingLabelsWizard, TheCountsFollowTheLengthsTyped)
{
    std::wstring noWidth, tooWide;
    LRESULT type = -1;
    driver.then([](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_NEXT); });
    driver.then([](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_NEXT); });
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        typeLength(page, labelsWidthEdit, L"0");
        noWidth = DialogDriver::text(page, labelsAcrossCount);
        // 100 inches are 144000 twips, far wider than the page, so not one label fits across.
        typeLength(page, labelsWidthEdit, L"100");
        tooWide = DialogDriver::text(page, labelsAcrossCount);
        // Read after both lengths and before Cancel, while the combo box still exists.
        type = SendDlgItemMessageW(page, labelsTypeCombo, CB_GETCURSEL, 0, 0);
        DialogDriver::click(sheet, IDCANCEL);
    });
    ReportWizardRequest request(nullptr, 7, report.document.get());
    driver.startOnNextDialog();
    EXPECT_EQ(dialogRegistry().run(DialogId::reportWizard, request), Status::userCancelled);
    EXPECT_EQ(driver.stepsRun(), 3u);
    // A width of 0 has to be handled apart, since the page's width cannot be divided by it.
    EXPECT_EQ(noWidth, L"1");
    EXPECT_EQ(tooWide, L"0");
    EXPECT_EQ(type, 0) << "User-Defined Label";
    EXPECT_NE(report->settings().reportKind, ReportKind::mailingLabel) << "a cancelled wizard changes nothing";
}

// A label type of the labels file gives the page its whole layout, its printing direction with it; typing a length
// afterwards makes the label the user's own and keeps the rest of the type's values.
TEST_F(MailingLabelsWizard, ALabelTypeBringsItsWholeLayoutAndATypedLengthKeepsTheRest)
{
    // Both objects must last until the dialog has closed, as the wizard finds the folder through
    // the registry and the labels file in the folder. The registry object comes first so that it
    // is in place when the value below is written.
    const test::PrivateRegistry machine(HKEY_LOCAL_MACHINE);
    const test::TempFolder shared;
    ASSERT_TRUE(SettingsKey::create(HKEY_LOCAL_MACHINE, installationKey).writeText(commonFilesValue, shared.file(L"")));
    // The two quoted texts become the entry "Make (Label 1)". Lengths are in points, 72 to the
    // inch, so 252 shows as 3.500 and 18 as 0.250.
    const std::string record = "\"Make\" \"Label 1\" 36 18 36 18 252 72 9 0\r\n";
    test::writeFileBytes(shared.file(L"labels_XX.txt"), std::vector<std::uint8_t>(record.begin(), record.end()));

    std::vector<std::wstring> types;
    bool acrossBefore = false, downAfter = false;
    std::wstring width, widthTyped, left;
    LRESULT typeAfterTyping = -1;
    driver.then([](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_NEXT); });
    driver.then([](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_NEXT); });
    // The user's own direction, kept in the choices by going on and coming back.
    driver.then([](HWND sheet) {
        // CheckRadioButton clears the other button of the pair but sends the page no click, so
        // leaving the page with Next is what lets it take up the direction.
        CheckRadioButton(currentPage(sheet), labelsAcrossRadio, labelsDownRadio, labelsAcrossRadio);
        PropSheet_PressButton(sheet, PSBTN_NEXT);
    });
    driver.then([](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_BACK); });
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        types = DialogDriver::entries(page, labelsTypeCombo);
        // Noted before the type is chosen: if Down were already checked, finding it checked
        // afterwards would prove nothing about the type.
        acrossBefore = IsDlgButtonChecked(page, labelsAcrossRadio) == BST_CHECKED;
        // Entry 0 is the user's own label, so 1 is the one type in the file. CB_SETCURSEL sends no
        // notice either, and the page fills in the layout only on the CBN_SELCHANGE that follows.
        SendDlgItemMessageW(page, labelsTypeCombo, CB_SETCURSEL, 1, 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(labelsTypeCombo, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, labelsTypeCombo)));
        downAfter = IsDlgButtonChecked(page, labelsDownRadio) == BST_CHECKED;
        width = DialogDriver::text(page, labelsWidthEdit);
        // The type's width has been read by now, since typing replaces it. The left margin is read
        // after typing, to show that this box alone has changed.
        typeLength(page, labelsWidthEdit, L"4");
        widthTyped = DialogDriver::text(page, labelsWidthEdit);
        left = DialogDriver::text(page, labelsLeftEdit);
        typeAfterTyping = SendDlgItemMessageW(page, labelsTypeCombo, CB_GETCURSEL, 0, 0);
        DialogDriver::click(sheet, IDCANCEL);
    });
    ReportWizardRequest request(nullptr, 7, report.document.get());
    driver.startOnNextDialog();
    EXPECT_EQ(dialogRegistry().run(DialogId::reportWizard, request), Status::userCancelled);
    // The labels page is visited twice, so the five steps are data, fields, labels, filter and
    // labels again.
    EXPECT_EQ(driver.stepsRun(), 5u);
    EXPECT_EQ(types, (std::vector<std::wstring>{L"User-Defined Label", L"Make (Label 1)"}));
    EXPECT_TRUE(acrossBefore);
    EXPECT_TRUE(downAfter) << "the type's direction, Down Then Across";
    EXPECT_EQ(width, L"3.500") << "252 points";
    // The typed text stays as it was entered and is not rewritten as 4.000.
    EXPECT_EQ(widthTyped, L"4");
    EXPECT_EQ(left, L"0.250") << "the type's left margin stays";
    EXPECT_EQ(typeAfterTyping, 0) << "User-Defined Label";
}

} // namespace
} // namespace zentyr::ui
