// The drill-down view of one group, asked for by a page request: its data source holds exactly the records that SQL
// selects for the group, and its pages show that group and its totals alone.
#include "document/RDReportDocument.h"
#include "export/job/PrintExportJob.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "document/ReportSavedData.h"
#include "records/manager/DataSourceManager.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDSortField.h"
#include "model/parameters/RDReportParametersRegistry.h"
#include "records/source/DSDataSourceBase.h"
#include "fields/RDFieldManager.h"
#include "tests/harness/TempFolder.h"
#include "support/com/ComErrors.h"
#include "records/window/DSRecordWindow.h"
#include "support/dates/Periods.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace zentyr::test {
namespace {

const IID& errTarget = IID_IUnknown;

/// The ids (`id`) of the records that the view of `path` reads, in ascending order; `kind` gets its data source's kind.
std::vector<std::int64_t> viewIds(PrintExportJob& job, RDFieldDefinition& id, const std::vector<std::int32_t>& path,
                                  DSDataSourceKind* kind = nullptr)
{
    DSPageRequest request;
    request.groupPath = path;
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    EXPECT_OK(job.prepareForRequest(&request, parameters, dataSource, true));
    std::vector<std::int64_t> ids;
    if (!dataSource)
        return ids;
    if (kind)
        *kind = dataSource->getKind();
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    DSRecordPosition start;
    EXPECT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    for (int guard = 0; !window->isEndOfData() && guard < 1000; ++guard) {
        FieldValueRef value;
        EXPECT_OK(window->getCurrentValue(id, value));
        const void* bytes = nullptr;
        if (value && succeeded(value->getValue(bytes)) && bytes) {
            double hundredths = 0;
            std::memcpy(&hundredths, bytes, sizeof hundredths);
            ids.push_back(static_cast<std::int64_t>(hundredths / 100));
        }
        EXPECT_OK(window->moveNext(nullptr, false, 0));
    }
    std::ranges::sort(ids);
    return ids;
}

/// 90 sales in three regions over three months of 2024, grouped by region and then by month. The group footers show
/// each group's sum of the amounts.
struct SalesReport
{
    /// `onServer`: the details are hidden and the server groups the records, so that a month's view reads its own.
    explicit SalesReport(bool onServer = false)
        : data("CREATE TABLE sales(id INTEGER, region TEXT, placed DATE, amount DECIMAL(10,2));"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 90) "
               "INSERT INTO sales SELECT i, CASE i % 3 WHEN 0 THEN 'East' WHEN 1 THEN 'North' ELSE 'West' END, "
               "date('2024-01-01', '+' || (i - 1) || ' days'), i * 1.5 + 0.25 FROM n;")
    {
        addSqliteTable(report.definition(), data, L"sales");
        id = &report.column(L"sales.id");
        amount = &report.column(L"sales.amount");
        RDDatabaseFieldDefinition& placed = report.column(L"sales.placed");
        report.placeField(report.detail(), *id, {0, 0, 1000, 240});
        report.placeField(report.detail(), *amount, {1200, 0, 1500, 240});
        report.addGroup(report.column(L"sales.region"));
        RDGroupAreaPair& month = report.addGroup(placed);
        month.setGroupOptions(RDGroupOptions(&placed, static_cast<GroupCondition>(Period::month)));
        for (std::uint16_t level = 0; level < 2; ++level) {
            RDGroupAreaPair& group = *report->getGroupAreaPair(level);
            RDSection& footer = *report->getSection(AreaPairKind::group, 0, group.getGroupNumber(), false);
            report.placeField(footer, report.addSum(*amount, &group), {3000, 0, 1800, 240});
        }
        if (onServer) {
            report->getDetailArea()->getHeaderArea()->getOptions().showArea = false;
            report->setPerformGroupingOnServer(true);
        }
    }

    PrintExportJob& job() const { return PrintExportJob::of(*report.document); }

    /// The ids of the records that the view of `path` reads, in ascending order; `kind` gets its data source's kind.
    std::vector<std::int64_t> idsOfView(const std::vector<std::int32_t>& path, DSDataSourceKind* kind = nullptr) const
    {
        return viewIds(job(), *id, path, kind);
    }

    std::vector<std::int64_t> idsOfSql(const std::string& where) const
    {
        std::vector<std::int64_t> ids;
        for (const double each : data.numbers("SELECT id FROM sales WHERE " + where + " ORDER BY id"))
            ids.push_back(static_cast<std::int64_t>(each));
        return ids;
    }

    SqliteFixture data;
    TestReport report;
    RDDatabaseFieldDefinition* id = nullptr;
    RDDatabaseFieldDefinition* amount = nullptr;
};

/// As a number field shows it: two decimals and a comma between thousands.
std::wstring amountText(double amount)
{
    wchar_t digits[32];
    swprintf(digits, 32, L"%.2f", amount);
    std::wstring text = digits;
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(text.find(L'.')) - 3; at > 0; at -= 3)
        text.insert(static_cast<std::size_t>(at), 1, L',');
    return text;
}

TEST(GroupView, ReadsExactlyTheRecordsOfItsGroup)
{
    SalesReport sales;
    ASSERT_HRESULT_SUCCEEDED(sales.job().readRecords(errTarget, false));
    struct Case
    {
        std::vector<std::int32_t> path;
        const char* where;
    };
    // Regions sort East, North, West; months January to March.
    const Case cases[] = {
        {{0}, "region = 'East'"},
        {{2}, "region = 'West'"},
        {{1, 0}, "region = 'North' AND placed < '2024-02-01'"},
        {{1, 1}, "region = 'North' AND placed >= '2024-02-01' AND placed < '2024-03-01'"},
        {{0, 2}, "region = 'East' AND placed >= '2024-03-01'"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.where);
        const std::vector<std::int64_t> expected = sales.idsOfSql(each.where);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(sales.idsOfView(each.path), expected);
    }
    // A view selection read anew narrows the group's view too.
    std::uint32_t page = 1;
    DSPageRequest west;
    west.groupPath = {2};
    EXPECT_HRESULT_SUCCEEDED(sales.job().findText(&west, L"{sales.amount} > 100", L"89", 0, 0, page, errTarget));
    EXPECT_EQ(sales.idsOfView({2}), sales.idsOfSql("region = 'West' AND amount > 100"));
    EXPECT_EQ(sales.idsOfView({1, 0}), sales.idsOfSql("region = 'North' AND amount > 100"))
        << "March is now the first month";
    page = 1;
    EXPECT_HRESULT_SUCCEEDED(sales.job().findText(nullptr, L"", L"89", 0, 0, page, errTarget));
    // The whole report is still read as before.
    EXPECT_EQ(sales.idsOfView({}), sales.idsOfSql("1 = 1"));
    EXPECT_FALSE(sales.report.document->isBusy());
}

/// A month of a report that the server grouped reads its records alone: the server is asked for the region and the
/// days of the month.
TEST(GroupView, AGroupThatReadsAloneAsksTheServerForItsRecords)
{
    SalesReport sales(true);
    ASSERT_HRESULT_SUCCEEDED(sales.job().readRecords(errTarget, false));
    const DataSourceManager& manager = sales.report.document->savedData().manager();
    ASSERT_EQ(manager.readingLevels().size(), 2u) << "the server groups by region and month";
    DSDataSourceKind kind = DSDataSourceKind::drillDown;
    EXPECT_EQ(sales.idsOfView({1, 1}, &kind),
              sales.idsOfSql("region = 'North' AND placed >= '2024-02-01' AND placed < '2024-03-01'"));
    EXPECT_EQ(kind, DSDataSourceKind::reading);
    EXPECT_EQ(sales.idsOfView({2, 2}), sales.idsOfSql("region = 'West' AND placed >= '2024-03-01'"));
    EXPECT_FALSE(sales.report.document->isBusy());
}

/// With the best region first by its total and the others gathered after it, the view of the Others group shows
/// every record of the other regions, and their total.
TEST(GroupView, TheOthersOfATopNShowEveryOtherGroupsRecords)
{
    SalesReport sales;
    RDGroupAreaPair& byRegion = *sales.report->getGroupAreaPair(0);
    RDSummaryFieldDefinition& sum = sales.report.addSum(*sales.amount, &byRegion);
    ASSERT_TRUE(sales.report->setGroupSortField(0, std::make_unique<RDSortField>(&sum, SortDirection::descending)));
    byRegion.getGroupOptions().setGroupSortOptions(1, false, false);
    PrintExportJob& job = sales.job();
    ASSERT_HRESULT_SUCCEEDED(job.readRecords(errTarget, false));

    const std::string top =
        sales.data.rows("SELECT region FROM sales GROUP BY region ORDER BY SUM(amount) DESC LIMIT 1").front();
    EXPECT_EQ(sales.idsOfView({0}), sales.idsOfSql("region = '" + top + "'"));
    EXPECT_EQ(sales.idsOfView({1}), sales.idsOfSql("region <> '" + top + "'"));
    DSPageRequest others;
    others.groupPath = {1};
    std::uint32_t page = 1;
    EXPECT_HRESULT_SUCCEEDED(job.findText(
        &others, L"", amountText(sales.data.number("SELECT SUM(amount) FROM sales WHERE region <> '" + top + "'")), 0,
        0, page, errTarget));
    EXPECT_FALSE(sales.report.document->isBusy());
}

/// Saved with its records after a group's view was shown, the report reopens with the same views.
TEST(GroupView, AReportSavedWithDataShowsTheSameGroupsWhenReopened)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"sales.rpt");
    SalesReport sales;
    ASSERT_HRESULT_SUCCEEDED(sales.job().readRecords(errTarget, false));
    const std::vector<std::int64_t> west = sales.idsOfView({2});
    const std::vector<std::int64_t> northFebruary = sales.idsOfView({1, 1});
    ASSERT_EQ(west, sales.idsOfSql("region = 'West'"));
    sales.report.document->setSaveDataWithReport(true);
    ASSERT_OK(sales.report.document->saveDocument(path));

    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    RDDatabaseFieldDefinition* id = nullptr;
    ASSERT_OK(reopened->getFieldManager()->findDatabaseField(L"sales.id", id));
    PrintExportJob& job = PrintExportJob::of(*reopened);
    EXPECT_EQ(viewIds(job, *id, {2}), west);
    EXPECT_EQ(viewIds(job, *id, {1, 1}), northFebruary);
    EXPECT_EQ(viewIds(job, *id, {}).size(), 90u);
    EXPECT_FALSE(reopened->isBusy());
    reopened->closeDocument();
}

TEST(GroupView, ItsPagesShowTheGroupAndItsTotalsAlone)
{
    SalesReport sales;
    PrintExportJob& job = sales.job();
    ASSERT_HRESULT_SUCCEEDED(job.readRecords(errTarget, false));
    DSPageRequest west;
    west.groupPath = {2};
    std::uint32_t page = 1;
    const double westTotal = sales.data.number("SELECT SUM(amount) FROM sales WHERE region = 'West'");
    page = 1;
    ASSERT_HRESULT_SUCCEEDED(job.findText(&west, L"", amountText(westTotal), 0, 0, page, errTarget));
    EXPECT_EQ(page, 1u);
    const double februaryTotal = sales.data.number(
        "SELECT SUM(amount) FROM sales WHERE region = 'West' AND placed >= '2024-02-01' AND placed < '2024-03-01'");
    page = 1;
    EXPECT_HRESULT_SUCCEEDED(job.findText(&west, L"", amountText(februaryTotal), 0, 0, page, errTarget));

    // A month within a region shows its own total, not that of the month before.
    DSPageRequest northFebruary;
    northFebruary.groupPath = {1, 1};
    const std::string north = "SELECT SUM(amount) FROM sales WHERE region = 'North' AND placed ";
    page = 1;
    EXPECT_HRESULT_SUCCEEDED(job.findText(
        &northFebruary, L"", amountText(sales.data.number(north + ">= '2024-02-01' AND placed < '2024-03-01'")), 0, 0,
        page, errTarget));
    page = 1;
    EXPECT_TRUE(FAILED(job.findText(&northFebruary, L"", amountText(sales.data.number(north + "< '2024-02-01'")), 0, 0,
                                    page, errTarget)));

    // The total of another region is not in the view, though the whole report shows it.
    const double eastTotal = sales.data.number("SELECT SUM(amount) FROM sales WHERE region = 'East'");
    page = 1;
    EXPECT_HRESULT_SUCCEEDED(job.findText(nullptr, L"", amountText(eastTotal), 0, 0, page, errTarget));
    page = 1;
    EXPECT_TRUE(FAILED(job.findText(&west, L"", amountText(eastTotal), 0, 0, page, errTarget)));
    EXPECT_EQ(page, 0u);

    // The same group's view a second time is served by the same entry, and a view of a group that is not there fails.
    const std::size_t entries = sales.report.document->getReportParametersRegistry().entries().size();
    std::uint32_t pages = 0;
    ASSERT_HRESULT_SUCCEEDED(job.countPages(&west, pages, errTarget));
    EXPECT_GE(pages, 1u);
    EXPECT_EQ(sales.report.document->getReportParametersRegistry().entries().size(), entries);
    DSPageRequest missing;
    missing.groupPath = {7};
    pages = 0;
    EXPECT_TRUE(FAILED(job.countPages(&missing, pages, errTarget)));

    // The group tree of the view is that of the report, from the root that the viewer asks for.
    const auto treeOf = [&](const DSPageRequest* request) {
        std::wstring file;
        const VARIANT all{};
        EXPECT_HRESULT_SUCCEEDED(job.writeTotallerEtfFile(request, {2}, 0, 2, all, file, errTarget));
        std::vector<std::uint8_t> bytes = file.empty() ? std::vector<std::uint8_t>() : readFileBytes(file);
        DeleteFileW(file.c_str());
        return bytes;
    };
    const std::vector<std::uint8_t> tree = treeOf(&west);
    EXPECT_FALSE(tree.empty());
    EXPECT_EQ(tree, treeOf(nullptr));

    // A view drilled into from a point of the West view where nothing stands is refused by the page it points at.
    DSPageRequest drilled;
    drilled.containingGroupPath = {2};
    drilled.containingPageNumber = 1;
    drilled.xOffset = 20000;
    drilled.yOffset = 20000;
    drilled.groupPath = {2, 0};
    drilled.reportName = L"Notes";
    ASSERT_TRUE(drilled.isDrilledView());
    EXPECT_EQ(job.countPages(&drilled, pages, errTarget), automationErrorCode(31561));
    EXPECT_EQ(job.progress(), PrintingProgress::failed);
    EXPECT_FALSE(sales.report.document->isBusy());
}

} // namespace
} // namespace zentyr::test
