// The chart expert's pane of an OLAP grid: the levels that it offers from the grid's dimensions, what the second list
// lets subdivide the first, and the value grid of the choice, whose figures are SQL's.
#include "grids/DSChartValueGrid.h"
#include "model/chart/OlapChartValues.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "support/user/DesktopUser.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/VChartExpertDataOlapOptions.h"
#include "tests/olapgrid/OlapGridFixture.h"
#include "tests/ui/DialogDriver.h"
#include "ui/window/WindowClass.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using ui::OlapChartChoices;
using ui::VChartExpertDataOlapOptions;

// Each dimension comes first by its name alone, then with its levels counted from 0. Tests also
// use the position in this list: entry 6 is "Time, Level 2". A definition counts levels from 1, so
// "Level 0" here is level 1 there.
const std::vector<std::wstring> everyLevel{L"Customer",      L"Customer, Level 0", L"Customer, Level 1", L"Time",
                                           L"Time, Level 0", L"Time, Level 1",     L"Time, Level 2"};

// Tests that need another shape of grid build a second cube and report of their own, and leave the
// fixture's pair as it is.
class OlapChartPaneTest : public testing::Test
{
protected:
    SalesCube sales{SalesDatabase::sqlite};
    /// The grid shows every level of both dimensions, and the pane offers what the grid shows.
    OlapGridReport report{sales, AreaPairKind::report, true};

    /// The pane's choice over the report's grid: the first level and the second, which may be "None".
    void choose(OlapChartChoices& choices, const wchar_t* first, const wchar_t* second) const
    {
        // The grid must be chosen and read before the levels are set by name, since the names come
        // from the grid's dimensions. A failed ASSERT_OK returns from this helper only, and the
        // calling test goes on.
        choices.chooseGrid(report.grid, &report.definition());
        ASSERT_OK(choices.readGrid());
        choices.setFirstLevelField(first);
        choices.setSecondLevelField(second);
    }
};

TEST_F(OlapChartPaneTest, TheGridsDimensionsGiveEveryLevelAndTheSecondListWhatMaySubdivideTheFirst)
{
    {
        // A report made with the fixture's default arguments, in a scope of its own: one level of
        // each dimension is shown, so each gives two entries instead of three or four.
        SalesCube topLevels(SalesDatabase::sqlite);
        OlapGridReport shown(topLevels);
        OlapChartChoices choices;
        choices.chooseGrid(shown.grid, &shown.definition());
        ASSERT_OK(choices.readGrid());
        EXPECT_EQ(choices.levelFieldNames(),
                  (std::vector<std::wstring>{L"Customer", L"Customer, Level 0", L"Time", L"Time, Level 0"}))
            << "a grid that shows the top levels offers those";
    }
    OlapChartChoices choices;
    // No grid is passed, so the choice has to find one in the report's definition.
    choices.chooseGrid(nullptr, &report.definition());
    ASSERT_EQ(choices.grid(), report.grid) << "the report's only grid";
    ASSERT_OK(choices.readGrid());
    EXPECT_TRUE(choices.hasRowsAndColumns());
    EXPECT_EQ(choices.levelFieldNames(), everyLevel);

    // A first level and the whole list that may subdivide it, in order. Of the first level's own
    // dimension only deeper levels are offered, and of the other dimension every entry. "Time,
    // Level 2" is the deepest of its dimension, so no entry of Time follows it.
    struct Case
    {
        const wchar_t* first;
        std::vector<std::wstring> second;
    };
    const Case cases[] = {
        {L"Customer, Level 0",
         {L"None", L"Customer, Level 1", L"Time", L"Time, Level 0", L"Time, Level 1", L"Time, Level 2"}},
        // The dimension as it stands offers no level of its own.
        {L"Customer", {L"None", L"Time", L"Time, Level 0", L"Time, Level 1", L"Time, Level 2"}},
        {L"Time, Level 2", {L"None", L"Customer", L"Customer, Level 0", L"Customer, Level 1"}},
    };
    for (const Case& each : cases) {
        // Setting the first level is enough to change the second list; the grid is not read again
        // between the cases. The length in the failure message tells the cases apart: 17, 8 or 13
        // characters.
        choices.setFirstLevelField(each.first);
        EXPECT_EQ(choices.secondListEntries(), each.second) << std::wstring_view(each.first).size();
    }
}

TEST_F(OlapChartPaneTest, TheChoiceMakesAValueGridOfTheLevelsWhoseFiguresAreSqls)
{
    OlapChartChoices choices;
    choose(choices, L"Customer, Level 0", L"None");
    std::unique_ptr<RDValueGridDefinitionBase> made;
    ASSERT_OK(choices.createDefinition(made));
    // The cast checks the kind of the definition that was made; the static_cast further down
    // relies on it. The object stays owned by the unique_ptr.
    auto* single = dynamic_cast<RDOlapValueGridDefinition*>(made.get());
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(single->isSingleSeries());
    // "None" becomes an empty dimension name with level 0, and "Customer, Level 0" becomes level 1
    // of [Customer].
    EXPECT_EQ(single->getChartDimensions(), (std::array<std::wstring, 2>{L"[Customer]", L""}));
    EXPECT_EQ(single->getChartLevels(), (std::array<std::int32_t, 2>{1, 0}));

    choices.setSecondLevelField(L"Time, Level 0");
    // The same unique_ptr receives the second definition, so the pointer to the first must not be
    // used from here on.
    ASSERT_OK(choices.createDefinition(made));
    auto& values = static_cast<RDOlapValueGridDefinition&>(*made);
    EXPECT_EQ(values.getGridObject(), report.grid);
    EXPECT_EQ(values.getChartDimensions(), (std::array<std::wstring, 2>{L"[Customer]", L"[Time]"}));
    EXPECT_EQ(values.getChartLevels(), (std::array<std::int32_t, 2>{1, 1}));

    ComPtr<IOlapObject> view;
    ASSERT_OK(values.getViewpoint(view));
    ASSERT_TRUE(view);
    // The value grid is made without a chart object; the filling takes the report's grid, the view
    // and the definition instead.
    RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(nullptr);
    ASSERT_OK(fillOlapChartGrid(*report.grid, *view, values, *grid));
    const TextRows expected = sales.rows("SELECT region, year, SUM(amount) FROM sales JOIN customers ON customers.id "
                                         "= sales.customer_id GROUP BY region, year ORDER BY region, year");
    // One SQL row is expected for each cell. This also guards the loop below: with no cells there
    // are no rows to visit, and so no division by a column count of zero.
    ASSERT_EQ(static_cast<std::size_t>(grid->getRowCount() * grid->getColumnCount()), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // SQL orders by region and then year, which is the value grid's order row by row. With
        // three years across, entry 4 falls in row 1, column 1: the second region in the second
        // year.
        const auto row = static_cast<std::int32_t>(i) / grid->getColumnCount();
        const auto column = static_cast<std::int32_t>(i) % grid->getColumnCount();
        // The amount is the text after the last separator of the SQL row. Labels are not compared
        // here, so the check depends on both sides having the same order.
        EXPECT_NEAR(grid->getNumber(row, column, 0), std::stod(expected[i].substr(expected[i].rfind('|') + 1)), 0.005)
            << expected[i];
    }

    // Opened on the chart again, the choice is the chart's.
    values.setChartDimensions({L"[Customer]", L"[Time]"}, {2, 1});
    // A new object, so that nothing is left over from the first choice and the names can come only
    // from the definition. Level 2 of [Customer] reads back as "Customer, Level 1", and level 1 of
    // [Time] as "Time, Level 0".
    OlapChartChoices again;
    ASSERT_OK(again.initFromDefinition(values));
    EXPECT_EQ(again.firstLevelField(), L"Customer, Level 1");
    EXPECT_EQ(again.secondLevelField(), L"Time, Level 0");
}

TEST_F(OlapChartPaneTest, AChartOfTheWholeGridHasSeriesThoughNoSecondLevelIsChosen)
{
    OlapChartChoices choices;
    choose(choices, L"Customer, Level 0", L"None");
    // Set before the definition is made, which carries the option. The same two levels without it
    // give a single series, as the test above shows.
    choices.setAxisFilterOption(true);
    std::unique_ptr<RDValueGridDefinitionBase> made;
    ASSERT_OK(choices.createDefinition(made));
    auto& values = static_cast<RDOlapValueGridDefinition&>(*made);
    EXPECT_TRUE(values.getAxisFilterOption());
    // The chart takes the grid's rows as its series and its columns as its groups.
    EXPECT_FALSE(values.isSingleSeries());
    EXPECT_EQ(values.getConditionLevelCount(), 2);
    ASSERT_OK(values.refreshFromGrid()); // as when the grid changes or the report is opened again
    // Asked again because a refresh must not work out a single series from the empty second
    // dimension.
    EXPECT_FALSE(values.isSingleSeries());
}

/// The Data page as the pane sees it, on a window for it to stand on.
struct PaneOwner : ui::ChartDataPaneOwner
{
    // The class has to be registered before a window of it can be created. The window is made
    // without WS_VISIBLE and is never shown, so tests on it ask whether controls are enabled: that
    // does not depend on a parent being visible, as IsWindowVisible does.
    PaneOwner()
    {
        ui::registerPlainWindowClass(L"ZentyrOlapPane", 0, IDC_ARROW, GetSysColorBrush(COLOR_3DFACE));
        window.reset(CreateWindowExW(0, L"ZentyrOlapPane", L"", WS_OVERLAPPEDWINDOW, 0, 0, 600, 300, nullptr, nullptr,
                                     nullptr, nullptr));
    }
    int placementLevel() const override { return 0; }
    ValueGridKind currentLayout() const override { return ValueGridKind::olap; }
    bool isPlacementBlocked() const override { return false; }
    void enableSheetOk(bool enabled) override { okEnabled = enabled; }
    bool isSheetOkEnabled() const override { return okEnabled; }
    void endSheet(INT_PTR) override {}

    // Tests declare the owner before its panes, so that the panes are destroyed while this window
    // still stands.
    WindowHandle window;
    bool okEnabled = false;
};

TEST_F(OlapChartPaneTest, ThePaneListsTheLevelsRefillsItsSecondListAndBuildsTheChoice)
{
    PaneOwner owner;
    VChartExpertDataOlapOptions pane(&owner);
    // Neither a grid nor an earlier definition is given: the pane settles on the report's grid and
    // a first level by itself, before it has a window.
    pane.initialise(nullptr, nullptr, &report.definition());
    ASSERT_TRUE(pane.isAvailable());
    EXPECT_TRUE(pane.isComplete()) << "the first level of the first dimension is chosen";
    ASSERT_OK(pane.create(owner.window.get()));
    HWND window = pane.handle();
    EXPECT_EQ(DialogDriver::entries(window, chartOlapOnChangeOf), everyLevel);
    EXPECT_EQ(DialogDriver::entries(window, chartOlapSubdivided).front(), L"None");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, chartOlapOtherDimensions)));

    // Chooses an entry as a user does: CB_SETCURSEL alone would change the box without telling the
    // pane, so the notification follows by hand.
    const auto choose = [&](int id, int entry) {
        SendDlgItemMessageW(window, id, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    };
    choose(chartOlapOnChangeOf, 6); // Time, Level 2
    EXPECT_EQ(DialogDriver::entries(window, chartOlapSubdivided),
              (std::vector<std::wstring>{L"None", L"Customer", L"Customer, Level 0", L"Customer, Level 1"}));
    // The index counts in the list as refilled by the step before, with "None" at 0. Before the
    // refill the same index named an entry of Time, so the two choices cannot change places.
    choose(chartOlapSubdivided, 2); // Customer, Level 0
    std::unique_ptr<RDValueGridDefinitionBase> built;
    ASSERT_OK(pane.buildDefinition(built));
    const auto& values = static_cast<const RDOlapValueGridDefinition&>(*built);
    EXPECT_EQ(values.getChartDimensions(), (std::array<std::wstring, 2>{L"[Time]", L"[Customer]"}));
    // The first choice comes first in both arrays: "Time, Level 2" gives level 3 and "Customer,
    // Level 0" gives level 1.
    EXPECT_EQ(values.getChartLevels(), (std::array<std::int32_t, 2>{3, 1}));
    EXPECT_FALSE(values.getAxisFilterOption());
}

// The levels are chosen only for a chart that does not take the entire grid: the box turns them off and on, and a
// chart of the entire grid opens with them off.
TEST_F(OlapChartPaneTest, AChartOfTheEntireGridChoosesNoLevels)
{
    // Whether the first and the second list of levels are enabled, in that order.
    const auto levelsEnabled = [](HWND window) {
        return std::pair{IsWindowEnabled(GetDlgItem(window, chartOlapOnChangeOf)) != FALSE,
                         IsWindowEnabled(GetDlgItem(window, chartOlapSubdivided)) != FALSE};
    };
    // Returns the state of the box after the click, so that the callers' assertions also prove
    // that the click toggled it.
    const auto click = [](HWND window) {
        SendDlgItemMessageW(window, chartOlapEntireGrid, BM_CLICK, 0, 0);
        return IsDlgButtonChecked(window, chartOlapEntireGrid) == BST_CHECKED;
    };
    PaneOwner owner;
    VChartExpertDataOlapOptions pane(&owner);
    pane.initialise(nullptr, nullptr, &report.definition());
    ASSERT_OK(pane.create(owner.window.get()));
    EXPECT_EQ(levelsEnabled(pane.handle()), std::pair(true, true));
    ASSERT_TRUE(click(pane.handle()));
    EXPECT_EQ(levelsEnabled(pane.handle()), std::pair(false, false));
    // The box changes the pane's choices at once, not only the look of its controls.
    EXPECT_TRUE(pane.choices().axisFilterOption());
    ASSERT_FALSE(click(pane.handle()));
    EXPECT_EQ(levelsEnabled(pane.handle()), std::pair(true, true));

    OlapChartChoices whole;
    choose(whole, L"Customer, Level 0", L"None");
    whole.setAxisFilterOption(true);
    std::unique_ptr<RDValueGridDefinitionBase> made;
    ASSERT_OK(whole.createDefinition(made));
    // A second pane on the same owner window while the first still exists; the controls of the two
    // share their ids and are told apart by the handle of their pane.
    VChartExpertDataOlapOptions reopened(&owner);
    reopened.initialise(nullptr, made.get(), &report.definition());
    ASSERT_TRUE(reopened.isAvailable());
    ASSERT_OK(reopened.create(owner.window.get()));
    EXPECT_EQ(IsDlgButtonChecked(reopened.handle(), chartOlapEntireGrid), BST_CHECKED);
    EXPECT_EQ(levelsEnabled(reopened.handle()), std::pair(false, false));
}

TEST_F(OlapChartPaneTest, AChartOnALevelTheGridNoLongerShowsOpensOnTheDeepestLevelOfItsDimension)
{
    SalesCube topLevels(SalesDatabase::sqlite);
    OlapGridReport shown(topLevels); // shows the top level of each dimension only
    // CB_GETCURSEL gives a negative value when nothing is selected. The index is checked before
    // use, and an empty text then fails the comparison instead of reading outside the list.
    const auto chosenEntry = [](HWND window) {
        const auto at = SendDlgItemMessageW(window, chartOlapOnChangeOf, CB_GETCURSEL, 0, 0);
        const std::vector<std::wstring> entries = DialogDriver::entries(window, chartOlapOnChangeOf);
        return at >= 0 && static_cast<std::size_t>(at) < entries.size() ? entries[static_cast<std::size_t>(at)]
                                                                        : std::wstring();
    };
    // The dimension and level that the chart was saved with, counted from 1, and the entry that
    // should be chosen when it opens. Level 3 of [Time] would be "Time, Level 2", which this grid
    // does not offer.
    struct Case
    {
        std::wstring dimension;
        std::int32_t level;
        const wchar_t* opened;
    };
    const Case cases[] = {
        {L"[Time]", 3, L"Time, Level 0"},         // the grid shows the years only: the chart stays on time
        {L"[Time]", 1, L"Time, Level 0"},         // a level that is shown is the one chosen
        {L"[Customer]", 2, L"Customer, Level 0"}, // the first dimension's own deepest level
        {L"[Product]", 1, L"Customer, Level 0"},  // a dimension the grid lacks: the first level offered
    };
    for (const Case& each : cases) {
        // Declared before the pane, which is given a pointer to it, so that it outlives the pane
        // in each round of the loop.
        RDOlapValueGridDefinition values(&shown.definition());
        values.setGridObject(shown.grid);
        values.setChartDimensions({each.dimension, L""}, {each.level, 0});
        PaneOwner owner;
        VChartExpertDataOlapOptions pane(&owner);
        pane.initialise(nullptr, &values, &shown.definition());
        ASSERT_TRUE(pane.isAvailable());
        ASSERT_OK(pane.create(owner.window.get()));
        EXPECT_EQ(chosenEntry(pane.handle()), each.opened) << each.dimension << L" " << each.level;
        // The list shows what the user sees and the choices hold what a definition is built from;
        // both must have moved to the same level.
        EXPECT_EQ(pane.choices().firstLevelField(), each.opened) << each.dimension << L" " << each.level;
    }
}

/// The user at the desktop, who sees real boxes; counts them.
struct CountingUser : DesktopUser
{
    // Installing returns the interface that was in place, and the destructor puts it back. Such
    // objects must therefore end in the reverse order of their making, as locals do.
    CountingUser() : previous(installUserInterface(this)) {}
    ~CountingUser() override { installUserInterface(previous); }
    int showMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) override
    {
        // Counted before the box opens, because the call below returns only when the box has been
        // closed.
        ++shown;
        return DesktopUser::showMessageBox(owner, text, caption, type);
    }
    UserInterface* previous;
    int shown = 0;
};

TEST_F(OlapChartPaneTest, AGridWhoseCubeCannotBeOpenedIsToldOnceAndOffersNoChart)
{
    report.grid->olapDefinition().setViewpoint(nullptr); // nothing left to open the cube with
    CountingUser user;
    std::wstring message;
    DialogDriver driver;
    // Runs while the box is open. The message is posted, not sent, so this step returns before the
    // box handles IDOK and closes.
    driver.then([&](HWND box) {
        message = DialogDriver::text(box, 0xFFFF); // the box's text
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    // Must come before initialise: the box opens inside that call and blocks it, so nothing after
    // it could answer the box.
    driver.startOnNextDialog();
    PaneOwner owner;
    VChartExpertDataOlapOptions pane(&owner);
    pane.initialise(nullptr, nullptr, &report.definition());
    EXPECT_FALSE(pane.isAvailable());
    EXPECT_FALSE(pane.isComplete());
    EXPECT_EQ(message, L"Unable to open OLAP cube.");
    // The pane still gets its window though it has no chart to offer. Showing and hiding it then
    // gives a second box the chance to appear, which the count would reveal.
    ASSERT_OK(pane.create(owner.window.get()));
    ShowWindow(pane.handle(), SW_SHOW);
    ShowWindow(pane.handle(), SW_HIDE);
    EXPECT_EQ(user.shown, 1) << "shown as the pane is made, not as it is shown";
}

TEST_F(OlapChartPaneTest, AGridOfTheDetailsIsNeverChosen)
{
    SalesCube otherSales(SalesDatabase::sqlite);
    // The grid stands in the details here. It is passed explicitly, both to the choice and to the
    // pane, and is still refused: the choice stays without a grid instead of keeping the one it
    // was given.
    OlapGridReport details(otherSales, AreaPairKind::detail);
    OlapChartChoices choices;
    choices.chooseGrid(details.grid, &details.definition());
    EXPECT_EQ(choices.grid(), nullptr);
    PaneOwner owner;
    VChartExpertDataOlapOptions pane(&owner);
    pane.initialise(details.grid, nullptr, &details.definition());
    EXPECT_FALSE(pane.isAvailable());
}

} // namespace
} // namespace zentyr::test
