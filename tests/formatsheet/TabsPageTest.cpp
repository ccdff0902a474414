// The Tabs page of the Text Format sheet driven by control id: stops are kept in order of position, a position set
// again changes its stop's alignment, a position outside the page is refused, and the stops go back in twips.

#include "pages/text/RDTabStop.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/dialogs/MeasurementExchange.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/VTabsFormatPage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// Runs a sheet holding the Tabs page alone. Tests queue through then(), not the driver directly,
// because run() compares the number of steps queued with the number that ran.
struct TabsPageTest : testing::Test
{
    void then(DialogDriver::Step step)
    {
        driver.then(std::move(step));
        ++steps;
    }
    /// Types a position and presses Set, with the alignment's radio button chosen first.
    void setStop(const wchar_t* position, int radio = tabsLeftRadio)
    {
        // Only the pointer is captured, so the position must live until run() has finished, as a
        // string literal does. The radio button and the text are set before the Set button is
        // clicked, since Set acts on both.
        then([position, radio](HWND sheet) {
            HWND page = PropSheet_GetCurrentPageHwnd(sheet);
            CheckRadioButton(page, tabsLeftRadio, tabsDecimalRadio, radio);
            DialogDriver::click(page, radio);
            SetDlgItemTextW(page, tabsPositionCombo, position);
            DialogDriver::click(page, tabsSetButton);
        });
    }
    // The page is declared before the sheet that refers to it, and its stops are read after the
    // dialog has closed. The step count catches a sheet that ended before the last step.
    std::vector<RDTabStop> run(const std::vector<RDTabStop>& stops)
    {
        VTabsFormatPage page;
        page.setTabStops(stops);
        CSPropertySheet sheet(L"Text Format", nullptr);
        sheet.addPage(page);
        driver.startOnNextDialog();
        EXPECT_EQ(sheet.doModal(), IDOK);
        EXPECT_EQ(driver.stepsRun(), steps);
        return page.tabStops();
    }
    // Rounds instead of cutting off: with 1440 twips to the unit, 1.15 may multiply to just under
    // 1656, which a plain cast would turn into 1655.
    static Twips twips(double units) { return static_cast<Twips>(std::lround(units * unit)); }

    inline static const int unit = twipsPerUnit(getMeasurementUnits());
    ScriptedUser user;
    DialogDriver driver;
    std::size_t steps = 0;
};

// The positions go in as 2.5, 1.25, 1.15 and 2.50. The last equals the first, so it turns that
// left stop into a decimal one instead of adding a fourth.
TEST_F(TabsPageTest, StopsStayInOrderAndASecondSetChangesTheAlignment)
{
    std::vector<std::wstring> listed;
    setStop(L"2.5");
    setStop(L"1.25", tabsCentreRadio);
    setStop(L"1.15", tabsRightRadio);
    setStop(L"2.50", tabsDecimalRadio);
    then([&](HWND sheet) {
        listed = DialogDriver::entries(PropSheet_GetCurrentPageHwnd(sheet), tabsPositionCombo);
        DialogDriver::click(sheet, IDOK);
    });
    const std::vector<RDTabStop> stops = run({});
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"1.15", L"1.25", L"2.50"}));
    ASSERT_EQ(stops.size(), 3u);
    const RDTabStop expected[] = {
        {TabKind::right, twips(1.15)}, {TabKind::centre, twips(1.25)}, {TabKind::decimal, twips(2.5)}};
    for (std::size_t at = 0; at < 3; ++at) {
        EXPECT_EQ(stops[at].kind, expected[at].kind) << at;
        EXPECT_EQ(stops[at].position, expected[at].position) << at;
    }
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(TabsPageTest, APositionOutsideThePageIsNoStop)
{
    // Zero, a negative, a value just over the limit and a word are each refused with one message;
    // 500 itself is still accepted.
    for (const wchar_t* position : {L"0", L"-1", L"500.01", L"two"})
        setStop(position);
    setStop(L"500");
    std::wstring shown;
    then([&](HWND sheet) {
        shown = DialogDriver::text(PropSheet_GetCurrentPageHwnd(sheet), tabsPositionCombo);
        DialogDriver::click(sheet, IDOK);
    });
    // Starts with a stop at 1, which the refused positions must leave alone.
    const std::vector<RDTabStop> stops = run({{TabKind::left, twips(1)}});
    ASSERT_EQ(user.messages.size(), 4u);
    for (const auto& message : user.messages)
        EXPECT_EQ(message.text, L"This is not a valid tab stop.");
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].position, twips(1));
    EXPECT_EQ(stops[1].position, twips(500));
    EXPECT_EQ(shown, L"500.00");
}

} // namespace
} // namespace zentyr::ui
