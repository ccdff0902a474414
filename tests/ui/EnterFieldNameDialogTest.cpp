// Enter Field Name, driven by control id: the caption and the refusals of each kind of field, the name's limit, and
// "Use Expert".
#include "fields/RDFieldManager.h"
#include "support/user/DesktopUser.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/field-dialogs/VEnterFieldNameDialog.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// The text of a Windows message box is a static control with the id -1, which is 0xFFFF as a word.
constexpr int messageTextId = 0xFFFF;

std::wstring caption(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 255);
    return text;
}

bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// Setting the text makes the edit notify its dialog as typing does, which the state of OK depends
// on.
void type(HWND dialog, const std::wstring& name)
{
    SetDlgItemTextW(dialog, fieldNameEdit, name.c_str());
}

// The tests run with the desktop's own user interface, so a refusal opens a real message box that
// a step must find and close.
struct EnterFieldName : testing::Test
{
    EnterFieldName()
    {
        // These two names are the ones that the refused cases repeat in other capitals.
        report.addFormula(L"Tax", L"1");
        report.fields().addSQLExpressionField(L"Margin");
    }
    // Installing gives back the interface that stood before; `TearDown` puts it back before
    // `desktop` is destroyed.
    void SetUp() override { scripted = installUserInterface(&desktop); }
    void TearDown() override { installUserInterface(scripted); }

    /// Types the name and presses `button`; notes the message box that answers, if one does, and closes it. The
    /// dialog is then cancelled when it is still open.
    INT_PTR enter(VEnterFieldNameDialog& dialog, const std::wstring& name, int button = IDOK)
    {
        // Cleared because one fixture serves several calls, and an accepted name leaves it empty.
        message.clear();
        DialogDriver driver;
        driver.then([&](HWND window) {
            shownCaption = caption(window);
            type(window, name);
            DialogDriver::click(window, button);
        });
        driver.then([&](HWND window) {
            // The box has the dialog's caption and the same window class, so the handles are
            // compared to tell them apart. The driver's steps go on in the box's own loop while
            // the dialog waits.
            if (HWND box = FindWindowW(L"#32770", shownCaption.c_str()); box && box != window) {
                message = DialogDriver::text(box, messageTextId);
                // Posted, so that the step ends before the box closes.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
        });
        driver.then([&](HWND window) {
            focusOnName = GetFocus() == GetDlgItem(window, fieldNameEdit);
            DialogDriver::click(window, IDCANCEL);
        });
        // Must come before `doModal`, which does not return until the dialog is closed.
        driver.startOnNextDialog();
        return dialog.doModal();
    }

    test::TestReport report;
    DesktopUser desktop;
    UserInterface* scripted = nullptr;
    std::wstring shownCaption, message;
    bool focusOnName = false;
};

TEST_F(EnterFieldName, ANameThatItsKindHasInAnyCaseIsRefusedAndANewOneAccepted)
{
    struct Case
    {
        FieldKind kind;
        const wchar_t* name;
        const wchar_t* caption;
        const wchar_t* message;
    };
    const Case cases[] = {
        {FieldKind::formula, L"TAX", L"Formula Name", L"Formula name already exists!"},
        {FieldKind::formula, L"", L"Formula Name", L"Empty formula name!"},
        {FieldKind::sqlExpression, L"margin", L"SQL Expression Name", L"SQL expression name already exists!"},
        {FieldKind::parameter, L"", L"Parameter Name", L"Empty parameter field name!"},
        {FieldKind::runningTotal, L"", L"Running Total Name", L"Empty running total name!"},
        {FieldKind::customFunction, L"2nd", L"Custom Function Name",
         L"A custom function name can only use letters, numbers, and the underscore, and cannot begin with a number."},
        {FieldKind::customFunction, L"", L"Custom Function Name", L"The custom function name cannot be empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption + std::wstring(L" / ") + c.name);
        // A refused name leaves the dialog open, so the third step of `enter` ends it: IDCANCEL
        // here means refused.
        VEnterFieldNameDialog dialog(report.fields(), c.kind, nullptr);
        // An empty name disables OK; the command still meets the check.
        EXPECT_EQ(enter(dialog, c.name), IDCANCEL);
        EXPECT_EQ(shownCaption, c.caption);
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(focusOnName);
    }
    // The name of another kind is free, and the name is given back.
    VEnterFieldNameDialog parameter(report.fields(), FieldKind::parameter, nullptr);
    EXPECT_EQ(enter(parameter, L"Tax"), IDOK);
    EXPECT_EQ(parameter.name(), L"Tax");
    EXPECT_EQ(message, L"");
}

TEST_F(EnterFieldName, RenamingShowsTheFirst255CharactersOfTheOldNameAndKeepsOKForANonEmptyName)
{
    const std::wstring longName(300, L'n');
    VEnterFieldNameDialog rename(report.fields(), FieldKind::formula, longName, nullptr);
    std::wstring shown;
    // Set against the expected results, so a step that did not run would fail the test.
    bool okWithName = false, okWithout = true;
    DialogDriver driver;
    driver.then([&](HWND window) {
        shown = caption(window);
        HWND edit = GetDlgItem(window, fieldNameEdit);
        // Room for 400 characters, more than the 300 given: the cut at 255 is then the dialog's
        // and not that of this call.
        std::wstring text(400, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), 400)));
        EXPECT_EQ(text, longName.substr(0, 255));
        okWithName = enabled(window, IDOK);
        type(window, L"");
        okWithout = enabled(window, IDOK);
        DialogDriver::click(window, IDCANCEL);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(rename.doModal(), IDCANCEL);
    EXPECT_EQ(shown, L"Rename Formula");
    EXPECT_TRUE(okWithName);
    EXPECT_FALSE(okWithout);
    EXPECT_EQ(rename.helpId(), 16733U + 20000U);
    EXPECT_EQ(VEnterFieldNameDialog(report.fields(), FieldKind::sqlExpression, nullptr).helpId(), 16733U + 20002U);
}

TEST_F(EnterFieldName, UseExpertActsAsOKAndIsNotedOnlyForAValidName)
{
    // "tax" meets the formula "Tax", so the button acts as a refused OK, the third step cancels
    // and the flag stays unset.
    VEnterFieldNameExpertDialog taken(report.fields(), FieldKind::formula, enterFieldNameExpertTemplate, nullptr);
    EXPECT_EQ(enter(taken, L"tax", fieldNameUseExpert), IDCANCEL);
    EXPECT_EQ(message, L"Formula name already exists!");
    EXPECT_FALSE(taken.getUseExpert());
    // Another template with the same class: the button and the edit are found by the same ids.
    VEnterFieldNameExpertDialog fresh(report.fields(), FieldKind::formula, newFormattingFormulaTemplate, nullptr);
    EXPECT_EQ(enter(fresh, L"Discount", fieldNameUseExpert), IDOK);
    EXPECT_TRUE(fresh.getUseExpert());
    EXPECT_EQ(fresh.name(), L"Discount");
}

} // namespace
} // namespace zentyr::ui
