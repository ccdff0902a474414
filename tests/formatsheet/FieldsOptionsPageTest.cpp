// The Fields page of the Options sheet: each button opens the Format Editor of its value type's defaults, whose OK
// changes only the page's copies; the sheet's OK writes them into the new objects' defaults, its Cancel nothing.

#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/NewObjectOptions.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/option-pages/FieldsOptionsIds.h"
#include "ui/option-pages/VFieldsOptionsPage.h"
#include "ui/option-pages/VOptionsSheet.h"

#include <commctrl.h>

namespace zentyr::ui::test {
namespace {

/// The place of the Fields page in the sheet.
constexpr int fieldsPage = 5;

// The new objects' defaults are shared by the whole program, so the fixture copies the ones that
// its tests edit when it is built and puts them back when it is destroyed.
struct FieldsOptionsPage : FormatSheetTest
{
    // Restoring here rather than at the end of a test also covers one that an ASSERT ends early.
    // The field formats are not part of it.
    ~FieldsOptionsPage() override
    {
        NewObjectOptions& options = getNewObjectOptions();
        for (const ValueType type : {ValueType::number, ValueType::string, ValueType::boolean}) {
            *options.getCommonFormat(type) = commonBefore[index(type)];
            *options.getBorderFormat(type) = borderBefore[index(type)];
        }
    }

    // The place of a type in the two arrays below, whose initialisers must keep the order number,
    // string, boolean. Any type other than number and string lands on 2, so only these three may
    // be passed.
    static std::size_t index(ValueType type)
    {
        return type == ValueType::number ? 0 : type == ValueType::string ? 1 : 2;
    }

    /// On the Fields page: presses the type's button, lets `edit` set the Format Editor's controls, and presses its
    /// OK; the outer steps wait until it has closed.
    void editDefaults(int button, DialogDriver::Step edit)
    {
        // The Format Editor runs while the outer driver's step is still inside its click, so it
        // needs a driver of its own.
        auto inner = std::make_shared<DialogDriver>();
        inners.push_back(inner);
        // Shared because the steps run after this function has returned, when a plain local
        // variable would be gone.
        auto closed = std::make_shared<bool>(false);
        inner->then(std::move(edit));
        inner->then([closed](HWND editor) {
            DialogDriver::click(editor, IDOK);
            *closed = true;
        });
        driver.then([inner, button](HWND sheet) {
            // The inner driver must be waiting before the click, since the click is what opens the
            // editor.
            inner->startOnNextDialog();
            DialogDriver::click(PropSheet_GetCurrentPageHwnd(sheet), button);
        });
        // Both conditions are needed: the flag shows that OK was pressed, and the sheet is enabled
        // again only after the modal editor has let go of it.
        driver.thenWhen([closed](HWND sheet) { return *closed && IsWindowEnabled(sheet); }, [](HWND) {});
    }

    // Returns the identifier of the button that closed the sheet. The steps must be queued before
    // the call, as it runs until they close the sheet.
    INT_PTR runSheet()
    {
        driver.startOnNextDialog();
        VOptionsSheet sheet(nullptr);
        return sheet.run();
    }

    std::array<RDReportObjectFormat, 3> commonBefore{*getNewObjectOptions().getCommonFormat(ValueType::number),
                                                     *getNewObjectOptions().getCommonFormat(ValueType::string),
                                                     *getNewObjectOptions().getCommonFormat(ValueType::boolean)};
    std::array<RDAdornmentType, 3> borderBefore{*getNewObjectOptions().getBorderFormat(ValueType::number),
                                                *getNewObjectOptions().getBorderFormat(ValueType::string),
                                                *getNewObjectOptions().getBorderFormat(ValueType::boolean)};
    std::vector<std::shared_ptr<DialogDriver>> inners;
};

void suppress(HWND editor)
{
    setCheck(shownPage(editor), commonSuppressCheck, BST_CHECKED);
}

TEST_F(FieldsOptionsPage, TheSheetsOKWritesTheEditedDefaultsAndItsCancelNothing)
{
    NewObjectOptions& options = getNewObjectOptions();
    // Without this start value, the check after Cancel would prove nothing.
    ASSERT_TRUE(options.getCommonFormat(ValueType::number)->visible);
    // Cancel comes first because OK leaves the default changed, and a later Cancel could then no
    // longer show that the value stayed as it was.
    for (const int answer : {IDCANCEL, IDOK}) {
        std::vector<std::wstring> tabs;
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, fieldsPage); });
        editDefaults(fieldsOptionsNumberButton, [&](HWND editor) {
            tabs = tabNames(editor);
            suppress(editor);
        });
        driver.then([answer](HWND sheet) { DialogDriver::click(sheet, answer); });
        EXPECT_EQ(runSheet(), answer);
        EXPECT_EQ(tabs.at(0), L"Common");
        EXPECT_EQ(options.getCommonFormat(ValueType::number)->visible, answer == IDCANCEL) << answer;
        EXPECT_TRUE(options.getCommonFormat(ValueType::boolean)->visible) << "another type keeps its own";
    }
}

TEST_F(FieldsOptionsPage, TheSecondEditOfATypeBeforeOKIsTheOneKept)
{
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, fieldsPage); });
    // Both edits happen in one run of the sheet: the first picks entry 1, the second entry 2, and
    // the double line of the second must be what OK writes.
    for (const int style : {1, 2})
        editDefaults(fieldsOptionsStringButton, [style](HWND editor) {
            PropSheet_SetCurSel(editor, nullptr, pageNamed(editor, L"Border"));
            choose(shownPage(editor), borderBottomList, style);
        });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    EXPECT_EQ(runSheet(), IDOK);
    EXPECT_EQ(getNewObjectOptions().getBorderFormat(ValueType::string)->bottomLineStyle, LineStyle::doubleLine);
    EXPECT_EQ(getNewObjectOptions().getBorderFormat(ValueType::number)->bottomLineStyle,
              borderBefore[index(ValueType::number)].bottomLineStyle);
}

TEST_F(FieldsOptionsPage, TheFieldFormatsGoBackIntoTheDefaultsOfTheirTypes)
{
    RDDefaultFieldFormats& defaults = getDefaultFieldFormats();
    RDFieldFormat before;
    // Serves both as the expected starting value and as the copy that is put back at the end.
    defaults.copyToFieldFormat(before, ValueType::number);
    VFieldsOptionsPage page;
    page.loadDefaults();
    // A blob has no field format, so the page returns null for it.
    ASSERT_TRUE(page.fieldFormat(ValueType::number) && !page.fieldFormat(ValueType::blob));
    EXPECT_EQ(page.fieldFormat(ValueType::number)->number().decimalPlaces, before.number().decimalPlaces);
    page.fieldFormat(ValueType::number)->number().setDecimalPlaces(4);
    // The 4 set above is so far only in the page's copy; this call carries it into the defaults.
    page.saveDefaults();
    RDFieldFormat after;
    defaults.copyToFieldFormat(after, ValueType::number);
    EXPECT_EQ(after.number().decimalPlaces, 4);
    // Put back by hand, because the fixture's destructor restores only common and border formats.
    defaults.setFromFieldFormat(before, ValueType::number);
    defaults.reapplySystemDefaults();
}

} // namespace
} // namespace zentyr::ui::test
