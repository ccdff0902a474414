// A cross-tab's group by months, told in its Cross-Tab Group Options sheet to print the last date of each period: its
// headings name each month by its last day, its figures stay SQL's, and the choice is kept through a save.
#include "formats/valuetext/PlainValueText.h"
#include "tests/grids/CrossTabReportFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/ui/DialogDriver.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/group-expert/VGroupOptionsSheet.h"

#include <gmock/gmock.h>

#include <commctrl.h>

namespace zentyr::test {
namespace {

using Lines = std::vector<std::wstring>;

class CrossTabLastDate : public CrossTabReportFixture
{
protected:
    static RDGroupOptions& monthsOf(RDCrossTabObject& crossTab)
    {
        return crossTab.getColumnGroup(0)->crossTabCondition().groupOptions();
    }

    /// What the month headings of the cross-tab's grid at the report's first record print.
    static Lines printedMonths(DSDataSource& dataSource, RDCrossTabObject& crossTab)
    {
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
        EXPECT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
        RefPtr<DSValueGrid> grid;
        EXPECT_OK(dataSource.getValueGrid(*window, crossTab, grid));
        Lines printed;
        if (!grid)
            return printed;
        const RDCrossTabColumn& months = *crossTab.getColumnGroup(0);
        for (std::uint32_t i = 0; i < grid->getColumnCount(); ++i) {
            const DSGridHeading& heading = grid->getColumn(i);
            if (heading.getLevel() != 1)
                continue;
            const ValueBytes shown = months.makeGroupValue(heading.getValue(), heading.isOthers(), heading.getValue(1));
            printed.push_back(shown.isNull() ? L"" : std::wstring(valueAsText(shown.get())));
        }
        return printed;
    }

    /// SQL's months of the sales, each named by its last day as the report writes a date; "" for the sales of no day.
    Lines lastDaysBySql() const
    {
        Lines days;
        for (const std::string& row : sales.rows("SELECT DISTINCT coalesce(date(Day, 'start of month', '+1 month', "
                                                 "'-1 day'), '') FROM Sales ORDER BY 1")) {
            if (row.empty()) {
                days.emplace_back();
                continue;
            }
            const DayNumber day =
                dateToDayNumber(std::stoi(row.substr(0, 4)), std::stoi(row.substr(5, 2)), std::stoi(row.substr(8, 2)));
            std::wstring text;
            EXPECT_TRUE(formatValueAsText(ValueType::date, &day, text));
            days.push_back(text);
        }
        return days;
    }
};

TEST_F(CrossTabLastDate, AMonthsGroupPrintsTheLastDayOfEachMonthWithSqlsFiguresAndKeepsItThroughASave)
{
    makeOrders(200, printedSeed());
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    RDGroupOptions options(monthsOf(*reportCrossTab));
    ASSERT_FALSE(options.printsLastDate());

    // The sheet of the column group offers the two dates of a period, the first chosen, and the last is taken.
    DialogDriver driver;
    std::wstring asked;
    Lines choices;
    driver.then([&](HWND sheet) {
        HWND page = PropSheet_IndexToHwnd(sheet, 0);
        wchar_t text[128]{};
        GetDlgItemTextW(page, groupCommonDateText, text, 128);
        asked = text;
        choices = DialogDriver::entries(page, groupCommonDateList);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, groupCommonDateList)));
        EXPECT_EQ(SendDlgItemMessageW(page, groupCommonDateList, CB_GETCURSEL, 0, 0), 0);
        SendDlgItemMessageW(page, groupCommonDateList, CB_SETCURSEL, 1, 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(groupCommonDateList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, groupCommonDateList)));
        DialogDriver::click(sheet, IDOK);
    });
    driver.startOnNextDialog();
    ASSERT_OK(ui::runCrossTabGroupOptionsSheet(nullptr, live.definition(), options, false));
    EXPECT_EQ(asked, L"The value printed for the column will be:");
    EXPECT_THAT(choices, testing::ElementsAre(L"the first date in the period", L"the last date in the period"));
    ASSERT_TRUE(options.printsLastDate());
    monthsOf(*reportCrossTab) = options;

    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    const Lines expected = lastDaysBySql();
    ASSERT_GT(expected.size(), 6u);
    EXPECT_EQ(printedMonths(*dataSource, *reportCrossTab), expected);
    // The region's cross-tab was left as it was: the first day of each month.
    const Lines regions = printedMonths(*dataSource, *groupCrossTab);
    ASSERT_FALSE(regions.empty());
    EXPECT_NE(regions.back(), expected.back());
    EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), 1 + groupCount());

    const TempFolder folder;
    const std::wstring path = folder.file(L"last-dates.rpt");
    ASSERT_NO_FATAL_FAILURE(saveWithDataAndClose(live, path));
    RefPtr<RDReportDocument> reopened;
    RDCrossTabObject* atReport = nullptr;
    RDCrossTabObject* atGroup = nullptr;
    DSDataSource* saved = dropTableAndReadSaved(path, reopened, atReport, atGroup);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(monthsOf(*atReport).printsLastDate());
    EXPECT_FALSE(monthsOf(*atGroup).printsLastDate());
    EXPECT_EQ(printedMonths(*saved, *atReport), expected);
}

// Of a group on another kind of field, the sheet hides the choice and the options print no last date.
TEST_F(CrossTabLastDate, AGroupOnTextOffersNoDateAndPrintsNone)
{
    makeOrders(20, printedSeed());
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    RDGroupOptions options(reportCrossTab->getRowGroup(0)->getGroupOptions());
    options.setPrintLastDate(true);
    DialogDriver driver;
    bool shown = true;
    driver.then([&](HWND sheet) {
        shown = IsWindowVisible(GetDlgItem(PropSheet_IndexToHwnd(sheet, 0), groupCommonDateList)) != FALSE;
        DialogDriver::click(sheet, IDOK);
    });
    driver.startOnNextDialog();
    ASSERT_OK(ui::runCrossTabGroupOptionsSheet(nullptr, live.definition(), options, true));
    EXPECT_FALSE(shown);
    EXPECT_FALSE(options.printsLastDate());
}

} // namespace
} // namespace zentyr::test
