// A condition formula set from a page of the Format Editor: its button opens the formula workshop, the formula
// written there becomes the object's after OK as part of the one "Format Object", and the undo takes it away; a
// field's display string takes the page of its value's format away while it is there.

#include "fields/RDFormulaFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/workshop/FormulaWorkshop.h"
#include "ui/workshop/WorkshopIds.h"

#include <commctrl.h>

namespace zentyr::ui::test {
namespace {

using ConditionFormula = FormatSheetTest;

TEST_F(ConditionFormula, ABorderFormulaWrittenInTheWorkshopBecomesTheObjectsAndUndoesAway)
{
    RDFieldObject& amount = placeField(L"Orders.Amount");
    const std::vector<std::byte> before = saved();
    zentyr::test::WorkshopDriver workshop;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Border")); });
    driver.then([&](HWND sheet) {
        workshop.startOnNextWorkshop();
        workshop.thenWhen([](HWND) { return zentyr::test::WorkshopDriver::editor() != nullptr; },
                          [](HWND frame) {
                              zentyr::test::WorkshopDriver::type(L"ztRed");
                              zentyr::test::WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                          });
        DialogDriver::click(shownPage(sheet), borderColourFormula);
    });
    driver.thenWhen([](HWND) { return currentWorkshopFrame() == nullptr; },
                    [](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = format({&amount});
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(amount.getAdornment().getConditionFormula(FormatPropertyId::foreColor), nullptr)
        << "nothing changes before the command runs";
    runAndUndo(std::move(command), before);
    const RDFormulaFieldDefinition* formula = amount.getAdornment().getConditionFormula(FormatPropertyId::foreColor);
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->getText(), L"ztRed");
}

TEST_F(ConditionFormula, ADisplayStringTakesTheValuesPageAwayAndItsRemovalBringsItBackBeforeHyperlink)
{
    RDFieldObject& customer = placeField(L"Orders.Customer");
    zentyr::test::WorkshopDriver workshop;
    std::vector<std::vector<std::wstring>> tabs;
    // Writes the text as the display string's formula, over what it was.
    const auto writeDisplayString = [&](const wchar_t* text) {
        driver.then([&, text](HWND sheet) {
            tabs.push_back(tabNames(sheet));
            workshop.startOnNextWorkshop();
            workshop.thenWhen([](HWND) { return zentyr::test::WorkshopDriver::editor() != nullptr; },
                              [text](HWND frame) {
                                  const auto end =
                                      static_cast<std::int32_t>(zentyr::test::WorkshopDriver::editorText().size());
                                  zentyr::test::WorkshopDriver::editor()->editor().setSelection(0, end);
                                  zentyr::test::WorkshopDriver::type(*text ? std::wstring_view(text) : L"\b");
                                  zentyr::test::WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                              });
            DialogDriver::click(shownPage(sheet), commonDisplayStringFormula);
        });
        driver.thenWhen([](HWND) { return currentWorkshopFrame() == nullptr; }, [](HWND) {});
    };
    writeDisplayString(L"\"Ask us\"");
    writeDisplayString(L"");
    writeDisplayString(L"\"Ask us\"");
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = format({&customer});
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    // A field that opens with a display string has no page of its value's format.
    driver.then([&](HWND sheet) {
        tabs.push_back(tabNames(sheet));
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(format({&customer}), nullptr);
    const std::vector<std::wstring> all{L"Common", L"Border", L"Font", L"Paragraph", L"Hyperlink"};
    const std::vector<std::wstring> withoutParagraph{L"Common", L"Border", L"Font", L"Hyperlink"};
    EXPECT_EQ(tabs, (std::vector<std::vector<std::wstring>>{all, withoutParagraph, all, withoutParagraph}));
}

} // namespace
} // namespace zentyr::ui::test
