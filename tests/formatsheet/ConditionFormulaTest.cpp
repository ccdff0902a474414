// A condition formula set from a page of the Format Editor: its button opens the formula workshop, the formula
// written there becomes the object's after OK as part of the one "Format Object", and the undo takes it away.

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

} // namespace
} // namespace zentyr::ui::test
