// Set OLAP Cube Location's Select, driven by control id, when the chosen cube cannot be logged on: the user is told,
// and the dialog keeps the location it showed, the texts that it does not show with it.
#include "companions/olap/ConnectionDialog.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/olapgrid/OlapGridFixture.h"
#include "tests/ui/DialogDriver.h"
#include "ui/olap-location/OlapLocationIds.h"
#include "ui/olap-location/VOlapCubeLocationDialog.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(CubeLocationSelectTest, ACubeThatCannotLogOnLeavesTheDialogWithTheLocationItShowed)
{
    const SalesCube sales(SalesDatabase::sqlite);
    OlapGridReport report(sales);
    const std::wstring missingCube = sales.cubeFile() + L".gone";
    ScriptedUser user;
    ui::VOlapCubeLocationDialog dialog(report.definition(), report.grid->getCubeInfo(), nullptr);
    DialogDriver browser;
    DialogDriver asked; // the engine's connection dialog, which the failed logon shows
    std::wstring shownCube;
    DialogDriver driver;
    driver.then([&](HWND window) {
        browser.then([&](HWND browserWindow) {
            DialogDriver::setText(browserWindow, olap::cubeFileEdit, missingCube.c_str());
            DialogDriver::setText(browserWindow, olap::dataSourceEdit, sales.databaseFile().c_str());
            DialogDriver::setText(browserWindow, olap::cubeEdit, L"Budget");
            asked.then([](HWND askedWindow) { DialogDriver::click(askedWindow, IDOK); });
            asked.startOnNextDialog();
            DialogDriver::click(browserWindow, IDOK);
        });
        browser.startOnNextDialog();
        DialogDriver::click(window, olapLocationSelectButton);
    });
    driver.thenWhen([&](HWND) { return !user.messages.empty(); },
                    [&](HWND window) {
                        shownCube = DialogDriver::text(window, olapLocationCubeEdit);
                        DialogDriver::click(window, IDOK);
                    });
    driver.startOnNextDialog();
    ASSERT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(asked.stepsRun(), 1u);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].text.find(L"OLAP Cube connection failed."), std::wstring::npos);
    EXPECT_EQ(shownCube, L"Sales");

    const RDOlapCubeInfo& grids = *report.grid->getCubeInfo();
    EXPECT_EQ(dialog.driver(), grids.location().driverName.value_or(L""));
    RDOlapCubeInfo* chosen = nullptr;
    ASSERT_OK(dialog.createCubeInfo(chosen));
    EXPECT_EQ(chosen, &grids) << "OK gives the location that the dialog showed, hidden texts and all";
}

} // namespace
} // namespace zentyr::test
