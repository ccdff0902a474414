// A designing host opens the printer setup dialog through the report's designer interface: the user chooses an
// orientation and the main report takes the printer chosen; Escape leaves the report's printer and says so. Without
// a printer the paper-only dialog stands in, with the same orientation buttons. A dialog that cannot be made is no
// cancel.

#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// The orientation buttons of the setup dialog, whichever of its two forms shows.
constexpr int portraitRadio = 1056;
constexpr int landscapeRadio = 1057;

/// What a click on an orientation button does.
void chooseOrientation(HWND dialog, int radio)
{
    CheckRadioButton(dialog, portraitRadio, landscapeRadio, radio);
    DialogDriver::click(dialog, radio);
}

class PrinterSetupHost : public DesignerTest
{
protected:
    ZTPaperOrientation orientation() const
    {
        ZTPaperOrientation value = ztDefaultPaperOrientation;
        EXPECT_EQ(host.report().get_PaperOrientation(&value), S_OK);
        return value;
    }
};

TEST_F(PrinterSetupHost, TheReportTakesThePrinterChosenAndEscapeLeavesIt)
{
    ASSERT_EQ(host.report().put_PaperOrientation(ztPortrait), S_OK);
    DialogDriver driver;
    driver.then([](HWND dialog) { chooseOrientation(dialog, landscapeRadio); });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    driver.startOnNextDialog();
    LONG cancelled = -1;
    ASSERT_EQ(designer->PrinterSetupEx(0, &cancelled), S_OK);
    EXPECT_EQ(driver.stepsRun(), 2u) << "the dialog showed";
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(orientation(), ztLandscape);

    for (const bool extended : {true, false}) {
        DialogDriver escape;
        escape.then([](HWND dialog) { chooseOrientation(dialog, portraitRadio); });
        escape.then([](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); });
        escape.startOnNextDialog();
        cancelled = -1;
        ASSERT_EQ(extended ? designer->PrinterSetupEx(0, &cancelled) : designer->PrinterSetup(0), S_OK);
        EXPECT_EQ(escape.stepsRun(), 2u);
        if (extended)
            EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(orientation(), ztLandscape) << "the report keeps its printer";
    }
    EXPECT_EQ(designer->PrinterSetupEx(0, nullptr), E_POINTER);
}

// A setup dialog whose window cannot be made, in either of its two forms, answers as the member always answers, S_OK,
// and is no cancel: the out-argument is 0, and the report keeps its printer.
TEST_F(PrinterSetupHost, ADialogThatCannotBeMadeIsNoCancelAndLeavesThePrinter)
{
    ASSERT_EQ(host.report().put_PaperOrientation(ztLandscape), S_OK);
    const RefusedDialogs refusal(2);
    LONG cancelled = -1;
    EXPECT_EQ(designer->PrinterSetupEx(0, &cancelled), S_OK);
    EXPECT_GE(refusal.refused(), 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(orientation(), ztLandscape);
}

} // namespace
} // namespace zentyr::test
