// Set OLAP Cube Location, driven by control id: the texts of a grid's cube, and Select, which picks a cube in the
// engine's cube browser and logs on to it at once.
#include "companions/olap/ConnectionDialog.h"
#include "olap/OlapCubeStrings.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/olapgrid/OlapGridFixture.h"
#include "tests/ui/DialogDriver.h"
#include "ui/olap-location/OlapLocationIds.h"
#include "ui/olap-location/VOlapCubeLocationDialog.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentyr::test {
namespace {

using ui::VOlapCubeLocationDialog;

// `report` is built from `sales`, so `sales` has to be declared first; members are destroyed in
// reverse order, so the cube also outlives the report that reads it.
class OlapCubeLocationDialogTest : public testing::Test
{
protected:
    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};

    // Copies of the dialog's three texts. They are taken in a driver step while the window is up,
    // because the checks run after doModal has returned.
    struct Shown
    {
        std::wstring serverType;
        std::wstring server;
        std::wstring cube;
    };

    // Needs a live window, so it is called from within driver steps and not after doModal.
    static Shown shownIn(HWND dialog)
    {
        return {DialogDriver::text(dialog, olapLocationServerTypeEdit),
                DialogDriver::text(dialog, olapLocationServerEdit), DialogDriver::text(dialog, olapLocationCubeEdit)};
    }

    /// Chooses the sales cube in the browser that Select opens, by the browser's own controls.
    /// `beforeOk` arms what is to drive the window that comes next.
    void chooseInBrowser(DialogDriver& browser, const wchar_t* cube, std::function<void()> beforeOk = {}) const
    {
        // The step runs after this function has returned, so `cube` and `beforeOk` are captured by
        // value. `cube` is still only a pointer: its text must live until the browser has been
        // driven, as a string literal does.
        browser.then([this, cube, beforeOk](HWND dialog) {
            DialogDriver::setText(dialog, olap::cubeFileEdit, sales.cubeFile().c_str());
            DialogDriver::setText(dialog, olap::dataSourceEdit, sales.databaseFile().c_str());
            DialogDriver::setText(dialog, olap::cubeEdit, cube);
            // Called before the click, since OK can bring up the next window. The default is an
            // empty std::function, which tests false here; calling it would throw.
            if (beforeOk)
                beforeOk();
            DialogDriver::click(dialog, IDOK);
        });
        // Only arms the driver for a window that does not exist yet, so callers click Select after
        // this call, not before it.
        browser.startOnNextDialog();
    }
};

TEST_F(OlapCubeLocationDialogTest, ItShowsTheGridsCubeOrNothingAndCancelChangesNothing)
{
    // Taken before either dialog is made, so the check at the end covers both rounds of the loop.
    const std::size_t cubes = report->getOlapCubeManager()->size();
    // The casts give both entries the same type, which the braced list needs: a bare nullptr
    // beside a cube pointer would not compile.
    for (const RDOlapCubeInfo* current : {static_cast<const RDOlapCubeInfo*>(report.grid->getCubeInfo()),
                                          static_cast<const RDOlapCubeInfo*>(nullptr)}) {
        SCOPED_TRACE(current ? "the grid's cube" : "no cube");
        VOlapCubeLocationDialog dialog(report.definition(), current, nullptr);
        Shown shown;
        DialogDriver driver;
        driver.then([&](HWND window) {
            shown = shownIn(window);
            DialogDriver::click(window, IDCANCEL);
        });
        driver.startOnNextDialog();
        EXPECT_EQ(dialog.doModal(), IDCANCEL);
        EXPECT_EQ(shown.serverType, current ? L"Zentyr OLAP" : L"");
        EXPECT_EQ(shown.server, L"");
        EXPECT_EQ(shown.cube, current ? L"Sales" : L"");
    }
    // The count is the same after showing and cancelling twice, so neither round left an entry in
    // the report's list.
    EXPECT_EQ(report->getOlapCubeManager()->size(), cubes);
}

TEST_F(OlapCubeLocationDialogTest, SelectingACubeShowsItsPlaceAndLeavesTheReportWithItLoggedOn)
{
    // Starts without a cube, so the cube text is blank at first and any text in it later must come
    // from the choice.
    VOlapCubeLocationDialog dialog(report.definition(), nullptr, nullptr);
    Shown shown;
    DialogDriver browser;
    DialogDriver driver;
    driver.then([&](HWND window) {
        // The browser's driver is armed first, because the click on Select is what opens the
        // browser.
        chooseInBrowser(browser, L"Sales");
        DialogDriver::click(window, olapLocationSelectButton);
    });
    // Waits for the cube text to be filled before reading. Without the condition the step could
    // copy the blank texts and press OK before the choice had arrived.
    driver.thenWhen([](HWND window) { return !DialogDriver::text(window, olapLocationCubeEdit).empty(); },
                    [&](HWND window) {
                        shown = shownIn(window);
                        DialogDriver::click(window, IDOK);
                    });
    driver.startOnNextDialog();
    ASSERT_EQ(dialog.doModal(), IDOK);
    // Shows that the browser really came up and was driven, so the texts below come from it.
    EXPECT_EQ(browser.stepsRun(), 1u);
    // After a choice the server type shows the connection's data source, here the database file,
    // and not the "Zentyr OLAP" shown for the grid's own cube.
    EXPECT_EQ(shown.serverType, sales.databaseFile()) << "the data source of the chosen connection";
    EXPECT_EQ(shown.server, L"");
    EXPECT_EQ(shown.cube, L"Sales");
    EXPECT_EQ(dialog.driver(), L"ztdb_olap.dll");

    RDOlapCubeInfo* chosen = nullptr;
    ASSERT_OK(dialog.createCubeInfo(chosen));
    ASSERT_NE(chosen, nullptr);
    EXPECT_NE(chosen, report.grid->getCubeInfo()) << "another location than the grid's";
    EXPECT_TRUE(chosen->getConnection()) << "logged on when it was chosen";
    // The location keeps its connection text scrambled, so it is unscrambled before comparing.
    // With value_or a missing text shows up as a plain mismatch.
    EXPECT_EQ(unscrambleCubeString(chosen->location().connectionUri.value_or(L"")),
              L"olap:sqlite:CUBEFILE=\"" + sales.cubeFile() + L"\";DATASOURCE=\"" + sales.databaseFile() +
                  L"\";CUBE=\"Sales\"");
    // A second call must hand back the same pointer: the entry is found again, not added twice.
    RDOlapCubeInfo* again = nullptr;
    ASSERT_OK(dialog.createCubeInfo(again));
    EXPECT_EQ(again, chosen) << "the report's one entry of the cube";
}

TEST_F(OlapCubeLocationDialogTest, ACancelledBrowserShowsNothingAndAFailingChoiceIsShownWhileTheTextsStay)
{
    ScriptedUser user;
    // Starts with the grid's cube, so that texts which stay can be told from texts that were
    // blanked or replaced.
    VOlapCubeLocationDialog dialog(report.definition(), report.grid->getCubeInfo(), nullptr);
    DialogDriver cancelled;
    DialogDriver browser;
    HWND shownOver = nullptr;
    // The number of messages between the two choices, which keeps the cancelled browser's silence
    // apart from the failing choice's message.
    std::size_t toldAfterCancel = 0;
    Shown shown;
    DialogDriver driver;
    driver.then([&](HWND window) {
        shownOver = window;
        // Each click on Select opens a browser of its own, so the cancelled one and the failing
        // one each have their driver. The count of steps run by this one tells the next step that
        // the cancel is over.
        cancelled.then([](HWND browserWindow) { DialogDriver::click(browserWindow, IDCANCEL); });
        cancelled.startOnNextDialog();
        DialogDriver::click(window, olapLocationSelectButton);
    });
    // A connection without a cube is no place for a grid: the user is told so over the dialog.
    driver.thenWhen([&](HWND) { return cancelled.stepsRun() == 1; },
                    [&](HWND window) {
                        // Copied before the failing choice is started, which adds a message of its
                        // own.
                        toldAfterCancel = user.messages.size();
                        chooseInBrowser(browser, L"");
                        DialogDriver::click(window, olapLocationSelectButton);
                    });
    // Waits for the message and not for a change of text, because the texts are expected to stay
    // as they were.
    driver.thenWhen([&](HWND) { return !user.messages.empty(); },
                    [&](HWND window) {
                        shown = shownIn(window);
                        DialogDriver::click(window, IDCANCEL);
                    });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
    EXPECT_EQ(toldAfterCancel, 0u) << "a cancelled browser tells nothing";
    // An ASSERT, since the lines below read the first message and must not run on an empty list.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].text.find(L"Reading OLAP meta data failed."), std::wstring::npos)
        << std::string(user.messages[0].text.begin(), user.messages[0].text.end());
    // Only the handle's value is compared here; the window itself has already closed.
    EXPECT_EQ(user.messages[0].owner, shownOver);
    EXPECT_EQ(shown.serverType, L"Zentyr OLAP");
    EXPECT_EQ(shown.cube, L"Sales");
}

} // namespace
} // namespace zentyr::test
