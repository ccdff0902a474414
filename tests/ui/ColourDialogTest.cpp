// The colour dialog opens on the low 24 bits of the colour given, and gives back what the user chose.

#include "tests/ui/DialogDriver.h"
#include "ui/dialogs/CSColourDialog.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

constexpr int redBox = 706, greenBox = 707, blueBox = 708; // the system's edit boxes of the colour's parts

TEST(ColourDialog, OpensOnTheColourWithoutItsHighBitsAndGivesTheChoice)
{
    CSColourDialog colours(0x7F102030, CC_FULLOPEN, nullptr);
    DialogDriver driver;
    std::wstring red, green, blue;
    driver.startOnNextDialog();
    driver.then([&](HWND dialog) {
        red = DialogDriver::text(dialog, redBox);
        green = DialogDriver::text(dialog, greenBox);
        blue = DialogDriver::text(dialog, blueBox);
        EXPECT_EQ(Window::fromHandle(dialog), &colours);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(colours.doModal(), IDOK);
    EXPECT_EQ(red, L"48");
    EXPECT_EQ(green, L"32");
    EXPECT_EQ(blue, L"16");
    EXPECT_EQ(colours.colour(), static_cast<COLORREF>(0x102030));
}

// The system ends a dialog that it could not make as it ends a cancelled one: only a dialog that was shown is
// cancelled.
TEST(ColourDialog, EscapeIsACancelAndADialogThatCannotBeMadeIsAFailure)
{
    CSColourDialog colours(RGB(1, 2, 3), 0, nullptr);
    DialogDriver driver;
    driver.startOnNextDialog();
    driver.then([](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); });
    EXPECT_EQ(colours.doModal(), IDCANCEL);
    EXPECT_EQ(driver.stepsRun(), 1u);

    const test::RefusedDialogs refusal;
    EXPECT_EQ(colours.doModal(), -1);
    EXPECT_EQ(refusal.refused(), 1);
    EXPECT_EQ(colours.colour(), RGB(1, 2, 3));
}

} // namespace
} // namespace zentyr::ui
