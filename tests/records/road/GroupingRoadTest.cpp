// Every kind of grouping on the road of totals: live through the record window against SQL, and again from the saved
// data after the table is gone, where the totals are the spilled totaller's, against what the live run showed.
#include "database/DBDatabaseDefinition.h"
#include "database/engine/QueryEngineHolder.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDRunningTotalCondition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/values/TypedValue.h"
#include "formats/valuetext/PlainValueText.h"
#include "model/groups/GroupConditions.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "model/groups/RDValueRangeList.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "records/window/DSRunningTotalContext.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/DSSummaryInfoList.h"
#include "totals/totallers/DSTotallerBase.h"
#include "records/source/DSPollClock.h"
#include "records/source/DSStatusSink.h"
#include "support/errors/CSErrorInfo.h"
#include "support/files/Storage.h"
#include "tests/document/FailingStorage.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace zentyr::test {
namespace {

// Sales on 180 days of one half-year in three regions, each with a boss of its own (a tree five deep), mixed-case
// shops, ties and a few null amounts; no group is without an amount.
const std::string salesSql =
    "CREATE TABLE sales(id INTEGER, region INTEGER, bucket INTEGER, amount NUMERIC, day DATE, boss INTEGER, "
    "shop TEXT);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 480) "
    "INSERT INTO sales SELECT i, i % 3, i % 4, CASE WHEN i % 13 = 0 THEN NULL ELSE (i * 37) % 50 / 4.0 END, "
    "date('2026-01-01', '+' || ((i * 7) % 180) || ' days'), i / 3, "
    "CASE i % 4 WHEN 0 THEN 'east' WHEN 1 THEN 'East' WHEN 2 THEN 'west' ELSE 'North' END FROM n;";

/// A total shown for each record, which `make` finds in a report (making it the first time), and what SQL says of it
/// for the record "$ID" (empty when only the saved data is compared with the live run).
struct Shown
{
    // Takes the report as an argument because build and walk call it on different documents: the
    // live report and, later, the reopened one, which has field objects of its own. It can give
    // null when a lookup fails, and both callers check for that.
    std::function<RDFieldDefinition*(RDReportDefinition&)> make;
    // A bare expression and not a whole statement, since sqlNumber puts the SELECT in front of it.
    // The report's numbers are compared in their scaled form, so amounts and counts are written
    // times 100 here: a sum of 9.25 is expected as 925.
    std::string sql;
};

/// The summary of a column at a level (0 the report, 1 the outermost group).
std::function<RDFieldDefinition*(RDReportDefinition&)> summaryOf(const wchar_t* column, std::uint16_t level,
                                                                 SummaryOperation operation, bool percentage = false)
{
    // Everything is captured by copy because the function outlives this call, but for the column
    // that copies the pointer alone. The name passed in must therefore live as long as the case
    // does, as a literal does.
    return [=](RDReportDefinition& report) -> RDFieldDefinition* {
        RDFieldManager& fields = *report.getFieldManager();
        RDDatabaseFieldDefinition* field = nullptr;
        EXPECT_OK(fields.findDatabaseField(column, field));
        // Levels count from 1 at the outermost group while the report's group pairs count from 0,
        // so level 2 asks for pair 1. The groups must be in the report by now, which is why build
        // runs `prepare` before it makes the totals.
        RDAreaPair* pair = level == 0 ? report.getReportAreaPair() : report.getGroupAreaPair(level - 1u);
        RDSummaryFieldDefinition* summary = nullptr;
        // Finds the summary of this pair, field, operation and percentage flag. Since the same
        // four values are given on every call, build and each later walk mean the same total.
        EXPECT_OK(fields.getSummaryField(
            {.areaPair = pair, .field = field, .operation = operation, .isPercentage = percentage}, summary));
        return summary;
    };
}

/// One kind of grouping.
struct RoadCase
{
    // Also the source of the test's name, which keeps its letters and digits alone, so two cases
    // must differ in more than spaces and punctuation.
    const char* what;
    // Adds the groups and their options, and is run once by build. A reopened report is not
    // prepared again: it has what the file gave it.
    std::function<void(TestReport&)> prepare;
    std::vector<Shown> shown;
    /// The records that the report keeps, as SQL's condition.
    std::string kept = "1";
    /// What orders the records, for the record "$ID": it never goes down along the report. Empty for no check.
    std::string orderKey;
    /// A running total of the amounts that starts again with each group of this level (0 for none), which the test
    /// adds up by itself.
    std::uint16_t runningTotalLevel = 0;
    /// Whether the live run's totaller keeps finished groups in a spill file (records that come in group order), or
    /// all of them in memory.
    bool spillsLive = false;
    /// A reopened report goes on with the totals saved with it.
    bool keepsSavedTotals = true;
};

// Puts the record's number in place of every "$ID", so a condition that is built from several
// parts may name it more than once. "id = $ID" with 7 becomes "id = 7", and a text without the
// mark comes back unchanged.
std::string withId(std::string sql, int id)
{
    const std::string text = std::to_string(id);
    // The search goes on behind the number just put in, not behind the three characters taken out,
    // because the two can differ in length: 7 is shorter than the mark and 480 is as long.
    for (std::size_t at = sql.find("$ID"); at != std::string::npos; at = sql.find("$ID", at + text.size()))
        sql.replace(at, 3, text);
    return sql;
}

// The expression must give one value. It is evaluated twice, because a plain double cannot tell a
// null from a zero: first it is asked whether the whole expression is null, and its number is read
// when it is not.
std::optional<double> sqlNumber(const SqliteFixture& data, const std::string& expression)
{
    if (data.number("SELECT (" + expression + ") IS NULL") != 0)
        return std::nullopt;
    return data.number("SELECT " + expression);
}

// Turns a window's value into a number, still in the report's scale. A missing value object, a
// failed read and absent bytes all count as null, so that a null total can be compared with SQL's
// null.
std::optional<double> numberOf(const FieldValueRef& value)
{
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)) || !bytes)
        return std::nullopt;
    return valueToNumber(value->getValueType(), bytes);
}

/// What the report shows of one record.
struct Row
{
    // The order's number without the scale, so that it can go into SQL as it is; the values below
    // keep theirs.
    int id = 0;
    std::vector<std::optional<double>> values;
    // Compares the doubles exactly and null only with null. The walks after a save and after
    // reopening are held to this, not to the tolerance that SQL's answers get.
    bool operator==(const Row&) const = default;
};

// googletest finds this by its name and the type of its argument and uses it for the rows in a
// failed comparison, which would otherwise be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << "order " << row.id << ":";
    for (const std::optional<double>& value : row.values)
        *out << " " << (value ? std::to_string(*value) : std::string("null"));
}

/// Every record as the window gives it, the running total last when there is one.
std::vector<Row> walk(DSDataSourceBase& dataSource, RDReportDocument& document, const RoadCase& road)
{
    // Fields are looked up in the document that is being walked and never carried over from
    // another, so the same function serves the live and the reopened report.
    RDFieldManager& fields = *document.getFieldManager();
    RDDatabaseFieldDefinition* id = nullptr;
    EXPECT_OK(fields.findDatabaseField(L"sales.id", id));
    std::vector<RDFieldDefinition*> shown;
    for (const Shown& each : road.shown)
        shown.push_back(each.make(*document.getReportDefinition()));
    RDFieldDefinition* running = nullptr;
    // The field was added as "Running", and it is found by its name with a # in front.
    if (road.runningTotalLevel != 0)
        EXPECT_OK(fields.findFieldByName(L"#Running", running));

    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
    RefPtr<DSRunningTotalContext> context;
    // The window works out a running total through a shared context that knows which totals to
    // keep. The context is attached to its list and given to the window before the first move, so
    // that no record passes without it.
    if (running) {
        context = makeRef<DSRunningTotalContext>();
        const RefPtr<DSSummaryInfoList> list = DSSummaryInfoList::create();
        list->add(DSSummaryInfo::create(static_cast<RDRunningTotalFieldDefinition&>(*running), {}));
        EXPECT_OK(context->attach(list));
        window->setSharedContext(context.get());
    }
    std::vector<Row> rows;
    DSRecordPosition start;
    // A position made by default, with nothing set in it, is where the walk begins.
    EXPECT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    // The first record is handed to the context here, after the move has made it current. The loop
    // makes no such call and relies on moveNext for the records that follow.
    if (context)
        EXPECT_OK(context->processRecord(*window));
    // The sales have 480 records, so the guard comes into play only when the window never reports
    // its end; the test then fails on the number of rows and does not hang.
    for (int guard = 0; !window->isEndOfData() && guard < 2000; ++guard) {
        Row& row = rows.emplace_back();
        FieldValueRef value;
        EXPECT_OK(window->getCurrentValue(*id, value));
        // A missing id becomes 0, which no sale has, so judge finds no such record and reports the
        // row.
        row.id = static_cast<int>(numberOf(value).value_or(0) / numberScale);
        for (RDFieldDefinition* field : shown) {
            EXPECT_NE(field, nullptr);
            // A value that cannot be read adds nothing to the row, which differs from adding a
            // null. The row is then shorter than the case expects, and judge stops at it before it
            // pairs the values with their expressions.
            if (field && succeeded(window->getCurrentValue(*field, value)))
                row.values.push_back(numberOf(value));
        }
        // Pushed behind the shown totals, since judge looks for the running total at the back of
        // the row.
        if (running && succeeded(window->getCurrentValue(*running, value)))
            row.values.push_back(numberOf(value));

        const Status moved = window->moveNext(nullptr, false, 0);
        EXPECT_OK(moved);
        // A window that could not move may still stand on the same record, and going on could
        // repeat that row up to the guard's limit.
        if (failed(moved))
            break;
    }
    return rows;
}

/// The report's one data source, checked against the report as a print does before it reads.
DSDataSource* checkedDataSource(RDReportDocument& document, bool fromSaved)
{
    // The saved data is reached as the first data source that the manager already holds, while a
    // live run asks for one by the document's parameters. Either way the caller gets null on
    // failure and has to test for it before use.
    DataSourceManager& manager = document.savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    if (fromSaved)
        EXPECT_OK(manager.getDataSourceAt(dataSource, 0));
    else
        EXPECT_OK(manager.getDataSource(DSDataSourceParameters(&document), dataSource));
    // Comes before the caller starts the processing, for live and saved data alike.
    if (dataSource)
        EXPECT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    return dataSource ? objectCast<DSDataSource>(dataSource) : nullptr;
}

// Asserts inside a void function leave that function and not its caller, so judge goes on with its
// next value after a mismatch here.
void expectNear(const std::optional<double>& actual, const std::optional<double>& expected, const std::string& where)
{
    // Null must meet null: a total that is absent is not the same as a total of 0.
    ASSERT_EQ(actual.has_value(), expected.has_value()) << where;
    // Averages and percentages may be divided in another order by SQL, so a relative difference of
    // 1e-9 is allowed: 0.00029 for a value of 290000. Below 1 the allowance stays at 1e-9, as a
    // purely relative one would shrink to nothing at an expected 0.
    if (expected)
        EXPECT_NEAR(*actual, *expected, 1e-9 * std::max(1.0, std::fabs(*expected))) << where;
}

/// The live rows against SQL, and against a running total added up here.
void judge(const std::vector<Row>& rows, const SqliteFixture& data, const RoadCase& road)
{
    // Compares the number of rows with what SQL keeps. The check of each row's id below then finds
    // rows that should have been left out.
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(data.number("SELECT count(*) FROM sales WHERE " + road.kept)));
    std::map<int, std::vector<std::optional<double>>> judged;
    // Empty until the first row has been seen, since that row has none before it to be compared
    // with.
    std::optional<double> lastKey;
    double running = 0;
    std::optional<double> runningGroup;
    // Indexed by the running total's level, so 1 gives the region and 2 the bucket. The entry at 0
    // just fills its place, because level 0 means that there is no running total.
    const char* const levelColumns[] = {"0", "region", "bucket"};
    for (const Row& row : rows) {
        const std::string where = "order " + std::to_string(row.id);
        EXPECT_NE(data.number(withId("SELECT count(*) FROM sales WHERE id = $ID AND (" + road.kept + ")", row.id)), 0)
            << where << " should not be shown";
        if (!road.orderKey.empty()) {
            // The order key is a whole SELECT, unlike the shown expressions, and is read as a
            // plain number. For two levels, region * 10 + bucket gives 13 for order 7 (region 1,
            // bucket 3), and equal neighbours are allowed.
            const double key = data.number(withId(road.orderKey, row.id));
            if (lastKey)
                EXPECT_GE(key, *lastKey) << where;
            lastKey = key;
        }
        // Has to hold before the values are taken by index below, as walk leaves out values that
        // it could not read.
        ASSERT_EQ(row.values.size(), road.shown.size() + (road.runningTotalLevel != 0 ? 1 : 0)) << where;
        for (std::size_t index = 0; index < road.shown.size(); ++index) {
            // An empty expression marks a total that has no SQL of its own here.
            if (road.shown[index].sql.empty())
                continue;
            expectNear(row.values[index], sqlNumber(data, withId(road.shown[index].sql, row.id)),
                       where + ", value " + std::to_string(index));
        }
        if (road.runningTotalLevel != 0) {
            const double group = data.number(withId(
                std::string("SELECT ") + levelColumns[road.runningTotalLevel] + " FROM sales WHERE id = $ID", row.id));
            // An empty optional differs from every number, so the first row starts a group as
            // well. Comparing the bucket alone is enough at level 2: every region has all four
            // buckets, so going from region 0 to region 1 means going from bucket 3 to bucket 0.
            if (runningGroup != group)
                running = 0;
            runningGroup = group;
            // A null amount adds nothing and leaves the running total as it was, so the row of
            // order 13 repeats the sum of the rows before it in its group, or shows 0 when it is
            // the first.
            running += data.number(withId("SELECT coalesce(amount, 0) * 100 FROM sales WHERE id = $ID", row.id));
            expectNear(row.values.back(), running, where + ", running total");
        }
    }
}

/// Makes the report of the case over the sales, with its shown totals in the details.
void build(TestReport& report, const SqliteFixture& data, const RoadCase& road)
{
    // The order of the steps counts: the table before its columns, the groups before the totals
    // that name them by level, and the totals before they are placed. Asserts end this function
    // alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    addSqliteTable(report.definition(), data, L"sales");
    // walk identifies every row by this column, so each case needs it whatever else the case
    // shows.
    report.placeField(report.detail(), report.column(L"sales.id"));
    report.placeField(report.detail(), report.column(L"sales.amount"));
    road.prepare(report);
    for (const Shown& each : road.shown) {
        RDFieldDefinition* field = each.make(report.definition());
        ASSERT_NE(field, nullptr);
        report.placeField(report.detail(), *field);
    }
    if (road.runningTotalLevel != 0) {
        RDRunningTotalFieldDefinition* total = nullptr;
        RDGroupAreaPair* group = report->getGroupAreaPair(road.runningTotalLevel - 1);
        // The condition ties the restart to the group pair itself, so the total begins anew when
        // that group changes. judge does the same on its side by watching the group's column.
        ASSERT_OK(report.fields().addRunningTotalField(
            L"Running", {.field = &report.column(L"sales.amount")},
            new RDRunningTotalCondition(RunningTotalConditionKind::onChangeOfGroup, nullptr, group), nullptr, total));
        report.placeField(report.detail(), *total);
    }
}

// Groups nest in the order in which they are added: a second call makes a group inside the first,
// at level 2.
RDGroupAreaPair& groupBy(TestReport& report, const wchar_t* column)
{
    return report.addGroup(report.column(column));
}

/// The region with the largest sum.
const std::string topRegion = "(SELECT region FROM sales GROUP BY region ORDER BY sum(amount) DESC LIMIT 1)";
// All the days lie between 2026-01-01 and 2026-06-29, which makes six months. Order 5 lies 35 days
// after the first day, on 2026-02-05, so it is totalled with every sale of February. These strings
// are joined into the cases below when the program starts, and statics of one file are set up from
// top to bottom, so a new one must stand above its first use.
const std::string sameMonth = "strftime('%Y-%m', day) = (SELECT strftime('%Y-%m', day) FROM sales WHERE id = $ID)";
const std::string sameRegion = "region = (SELECT region FROM sales WHERE id = $ID)";
// The bucket alone would not do, since each bucket number occurs in all three regions. For order 7
// this means bucket 3 within region 1. The mark "$ID" stands in it twice, and withId fills in
// both.
const std::string sameBucket = "bucket = (SELECT bucket FROM sales WHERE id = $ID) AND " + sameRegion;
/// The two buckets of the record's region with the largest sums; of equal sums the first bucket.
const std::string topBuckets = "SELECT bucket FROM sales WHERE region = (SELECT region FROM sales WHERE id = $ID) "
                               "GROUP BY bucket ORDER BY sum(amount) DESC, bucket LIMIT 2";
// Gives 1 or 0 for the record's own bucket. The ranking inside is made within the record's region,
// so the same bucket can be a top one in one region and not in another.
const std::string isTopBucket = "(SELECT bucket FROM sales WHERE id = $ID) IN (" + topBuckets + ")";

// Each case is filled in by position: name, preparation, totals, kept records, order key, running
// total level, live spilling, saved totals. A case that sets a later member must therefore spell
// out those before it, which is why "1" and 0 stand in several of them.
const RoadCase roadCases[] = {
    {"months of a date",
     [](TestReport& report) {
         RDGroupAreaPair& byMonth = groupBy(report, L"sales.day");
         // The options are copied, changed and set back as a whole; changing the copy alone would
         // leave the group as it was.
         RDGroupOptions options = byMonth.getGroupOptions();
         // The name is read together with the type of the column, as a date's conditions are those
         // of its own type.
         options.setGroupCondition(*parseGroupConditionName(L"monthly", ValueType::date));
         byMonth.setGroupOptions(options);
     },
     {{summaryOf(L"sales.amount", 1, SummaryOperation::sum),
       "(SELECT sum(amount) * 100 FROM sales WHERE " + sameMonth + ")"},
      {summaryOf(L"sales.amount", 1, SummaryOperation::count),
       "(SELECT count(amount) * 100 FROM sales WHERE " + sameMonth + ")"},
      {summaryOf(L"sales.region", 1, SummaryOperation::distinctCount),
       "(SELECT count(DISTINCT region) * 100 FROM sales WHERE " + sameMonth + ")"},
      {summaryOf(L"sales.amount", 1, SummaryOperation::maximum),
       "(SELECT max(amount) * 100 FROM sales WHERE " + sameMonth + ")"}},
     "1",
     "SELECT strftime('%Y%m', day) FROM sales WHERE id = $ID"},
    {"two levels with a running total",
     [](TestReport& report) {
         // The region is added first and so becomes level 1, the bucket level 2. The case's
         // running total is at level 2 and starts again with every bucket, and its live totaller
         // is expected to be spilled already.
         groupBy(report, L"sales.region");
         groupBy(report, L"sales.bucket");
     },
     {{summaryOf(L"sales.amount", 2, SummaryOperation::sum),
       "(SELECT sum(amount) * 100 FROM sales WHERE " + sameBucket + ")"},
      {summaryOf(L"sales.amount", 1, SummaryOperation::average),
       "(SELECT avg(amount) * 100 FROM sales WHERE " + sameRegion + ")"},
      {summaryOf(L"sales.amount", 0, SummaryOperation::sum), "(SELECT sum(amount) * 100 FROM sales)"}},
     "1",
     "SELECT region * 10 + bucket FROM sales WHERE id = $ID",
     2,
     true},
    {"two levels of formulas, sorted here",
     [](TestReport& report) {
         // Groups on formulas are sorted here rather than by the server, and so totalled in memory.
         report.addGroup(report.addFormula(L"Region", L"{sales.region}"));
         // The inner of the two groups. The running total of this case stands at level 1, so it
         // goes on across the buckets of a region and starts again with the next region.
         report.addGroup(report.addFormula(L"Bucket", L"{sales.bucket}"));
     },
     {{summaryOf(L"sales.amount", 2, SummaryOperation::sum),
       "(SELECT sum(amount) * 100 FROM sales WHERE " + sameBucket + ")"},
      {summaryOf(L"sales.amount", 1, SummaryOperation::count),
       "(SELECT count(amount) * 100 FROM sales WHERE " + sameRegion + ")"},
      {summaryOf(L"sales.amount", 1, SummaryOperation::minimum),
       "(SELECT min(amount) * 100 FROM sales WHERE " + sameRegion + ")"}},
     "1",
     "SELECT region * 10 + bucket FROM sales WHERE id = $ID",
     1},
    {"percentages of the grand total",
     [](TestReport& report) { groupBy(report, L"sales.region"); },
     {{summaryOf(L"sales.amount", 1, SummaryOperation::sum, true),
       "(SELECT 10000.0 * sum(amount) FROM sales WHERE " + sameRegion + ") / (SELECT sum(amount) FROM sales)"},
      {summaryOf(L"sales.amount", 1, SummaryOperation::count, true),
       "(SELECT 10000.0 * count(amount) FROM sales WHERE " + sameRegion + ") / (SELECT count(amount) FROM sales)"}},
     "1",
     "SELECT region FROM sales WHERE id = $ID"},
    {"the top region and the others",
     [](TestReport& report) {
         RDGroupAreaPair& byRegion = groupBy(report, L"sales.region");
         RDSummaryFieldDefinition* sum = nullptr;
         EXPECT_OK(report.fields().getSummaryField(
             {.areaPair = &byRegion, .field = &report.column(L"sales.amount"), .operation = SummaryOperation::sum},
             sum));
         report.placeField(report.section(AreaPairKind::group, false), *sum);
         // Orders the regions by their sums, the largest first, which is what makes the first one
         // the top region.
         EXPECT_TRUE(report->setGroupSortField(0, std::make_unique<RDSortField>(sum, SortDirection::descending)));
         // Keeps one region as a group of its own and gathers the others into a second. The
         // expected sum takes the sales on the record's side of that split: for a record outside
         // the top region both comparisons are 0, so all the sales of the other regions are added
         // up. The order key is 0 for the top region and 1 for the rest, which puts the others
         // last.
         byRegion.getGroupOptions().setGroupSortOptions(1, false, false);
     },
     {{summaryOf(L"sales.amount", 1, SummaryOperation::sum),
       "(SELECT sum(amount) * 100 FROM sales WHERE (region = " + topRegion +
           ") = ((SELECT region FROM sales WHERE id = $ID) = " + topRegion + "))"}},
     "1",
     "SELECT region <> " + topRegion + " FROM sales WHERE id = $ID",
     0,
     false},
    {"the top two buckets of each region and the others",
     [](TestReport& report) {
         groupBy(report, L"sales.region");
         RDGroupAreaPair& byBucket = groupBy(report, L"sales.bucket");
         RDSummaryFieldDefinition* sum = nullptr;
         EXPECT_OK(report.fields().getSummaryField(
             {.areaPair = &byBucket, .field = &report.column(L"sales.amount"), .operation = SummaryOperation::sum},
             sum));
         // The 1 asks for the section of the second group, the bucket, whose sum this is.
         report.placeField(report.section(AreaPairKind::group, false, 1), *sum);
         // The index is that of the sort field, which is 0 although the sum belongs to the inner
         // group. The order key expects the regions themselves to keep going upwards.
         EXPECT_TRUE(report->setGroupSortField(0, std::make_unique<RDSortField>(sum, SortDirection::descending)));
         // Two buckets of each region stay groups and the other two become one. A record of a top
         // bucket expects the sum of that bucket, any other record the sum of both remaining ones.
         // The key for region 2 is 20 for the top buckets and 21 for the others, so the order
         // between the two top buckets is not checked.
         byBucket.getGroupOptions().setGroupSortOptions(2, false, false);
     },
     {{summaryOf(L"sales.amount", 2, SummaryOperation::sum),
       "(SELECT sum(amount) * 100 FROM sales WHERE " + sameRegion + " AND CASE WHEN " + isTopBucket +
           " THEN bucket = (SELECT bucket FROM sales WHERE id = $ID) ELSE bucket NOT IN (" + topBuckets + ") END)"},
      {summaryOf(L"sales.amount", 2, SummaryOperation::count),
       "(SELECT count(amount) * 100 FROM sales WHERE " + sameRegion + " AND CASE WHEN " + isTopBucket +
           " THEN bucket = (SELECT bucket FROM sales WHERE id = $ID) ELSE bucket NOT IN (" + topBuckets + ") END)"},
      {summaryOf(L"sales.amount", 1, SummaryOperation::sum),
       "(SELECT sum(amount) * 100 FROM sales WHERE " + sameRegion + ")"}},
     "1",
     "SELECT region * 10 + CASE WHEN " + isTopBucket + " THEN 0 ELSE 1 END FROM sales WHERE id = $ID"},
    {"groups in a specified order",
     [](TestReport& report) {
         RDGroupAreaPair& byRegion = groupBy(report, L"sales.region");
         RDGroupOptions options = byRegion.getGroupOptions();
         RDValueRangeList named;
         // The order of this list is the order of the groups, and not that of their values: region
         // 2 has key 0 and region 0 has key 1.
         named.ranges = {{L"Two", L"{sales.region} = 2"}, {L"Zero", L"{sales.region} = 0"}};
         // Sales that no range takes in go together into one group at the end. Here they are just
         // those of region 1, so its totals can still be judged with the plain condition on the
         // region.
         named.othersMode = OthersMode::oneGroup;
         options.setSortDirection(SortDirection::specified);
         options.setSpecifiedGroups(&named);
         byRegion.setGroupOptions(options);
     },
     {{summaryOf(L"sales.amount", 1, SummaryOperation::sum),
       "(SELECT sum(amount) * 100 FROM sales WHERE " + sameRegion + ")"},
      {summaryOf(L"sales.amount", 1, SummaryOperation::count),
       "(SELECT count(amount) * 100 FROM sales WHERE " + sameRegion + ")"}},
     "1",
     "SELECT CASE region WHEN 2 THEN 0 WHEN 0 THEN 1 ELSE 2 END FROM sales WHERE id = $ID"},
    {"group selection",
     [](TestReport& report) {
         groupBy(report, L"sales.region");
         // The limit is in whole amounts, as SQL's HAVING has it, without the scale of 100 that
         // shown totals carry. It is written again in the case's condition for kept records, and
         // the two must be changed together.
         report->setFormulaText(*report->getGroupSelection(), L"Sum ({sales.amount}, {sales.region}) < 1900",
                                FormulaSyntax::zentyrScript);
     },
     {{summaryOf(L"sales.amount", 1, SummaryOperation::sum),
       "(SELECT sum(amount) * 100 FROM sales WHERE " + sameRegion + ")"}},
     "region IN (SELECT region FROM sales GROUP BY region HAVING sum(amount) < 1900)",
     "SELECT region FROM sales WHERE id = $ID",
     0,
     true},
    {"a hierarchy of bosses",
     [](TestReport& report) {
         // Each sale is a group of its own, placed below the sale that its boss column names:
         // order 10 is under 3, 3 is under 1, and 1 names 0, which no sale has. The expected sum
         // is the record's own amount without those below it, and so null for order 13. The case
         // gives no order key, so the order of the records is not checked.
         RDGroupAreaPair& byId = groupBy(report, L"sales.id");
         RDGroupOptions options = byId.getGroupOptions();
         options.setHierarchical(true);
         options.setInstanceIDField(&report.column(L"sales.id"));
         options.setParentIDField(&report.column(L"sales.boss"));
         byId.setGroupOptions(options);
     },
     {{summaryOf(L"sales.amount", 1, SummaryOperation::sum), "(SELECT amount * 100 FROM sales WHERE id = $ID)"}}},
};

/// Saves the report with its data, closes it and drops its table, so that only the file holds its records.
void saveAndDropTheTable(TestReport& report, SqliteFixture& data, const std::wstring& path)
{
    // The flag has to be set before the save, or the file would be written without records. The
    // connections are closed before the table is dropped, so that the report no longer holds the
    // database when that happens.
    report.document->setSaveDataWithReport(true);
    ASSERT_OK(report.document->saveDocument(path));
    ASSERT_OK(report->getDatabaseDefinition()->closeConnections(false));
    report.document->closeDocument();
    data.execute("DROP TABLE sales");
    // Lets go of the engine that the live run shared, so that the reopened report cannot get its
    // records through it.
    releaseSharedQueryEngine();
}

// A failure to open is recorded but the document is still returned, so the caller's own checks on
// the data source decide how far the test goes.
RefPtr<RDReportDocument> reopen(const std::wstring& path)
{
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    EXPECT_OK(reopened->openDocument(path));
    return reopened;
}

class GroupingRoad : public ::testing::TestWithParam<RoadCase>
{};

TEST_P(GroupingRoad, AnswersAsSqlLiveAndTheSameFromTheSavedTotals)
{
    const RoadCase& road = GetParam();
    TempFolder folder;
    const std::wstring path = folder.file(L"sales.rpt");
    // A second database with the same sales. SQL's answers come from here, apart from the one that
    // the report reads and that loses its table.
    SqliteFixture judgeData(salesSql);
    std::vector<Row> live;
    {
        SqliteFixture data(salesSql);
        TestReport report;
        ASSERT_NO_FATAL_FAILURE(build(report, data, road));
        DSDataSource* dataSource = checkedDataSource(*report.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        ASSERT_NE(dataSource->getTotaller(), nullptr);
        // Looked at before the first save, which turns any totaller into the spilled form and
        // would hide the difference between the cases.
        EXPECT_EQ(dataSource->getTotaller()->isSpilled(), road.spillsLive);
        live = walk(*dataSource, *report.document, road);
        judge(live, judgeData, road);

        // Saving converts the totaller to its spilled form, which the report then goes on with.
        report.document->setSaveDataWithReport(true);
        ASSERT_OK(report.document->saveDocument(path));
        ASSERT_TRUE(dataSource->getTotaller()->isSpilled());
        // The same data source is walked again after the save, so this compares the totals as they
        // were first made with those read back from the spilled form.
        EXPECT_EQ(walk(*dataSource, *report.document, road), live);
        // Saves a second time over the same file, now from totals that are spilled already, and it
        // is this file that is reopened.
        ASSERT_NO_FATAL_FAILURE(saveAndDropTheTable(report, data, path));
    }
    const RefPtr<RDReportDocument> reopened = reopen(path);
    DSDataSource* dataSource = checkedDataSource(*reopened, true);
    ASSERT_NE(dataSource, nullptr);
    // Must be asked before the processing starts: only then does it show that the totals came with
    // the file and were not made again from the saved records.
    EXPECT_EQ(dataSource->passState().totallerComplete, road.keepsSavedTotals);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    ASSERT_NE(dataSource->getTotaller(), nullptr);
    // Saved totals are always in the spilled form.
    if (road.keepsSavedTotals)
        EXPECT_TRUE(dataSource->getTotaller()->isSpilled());
    EXPECT_EQ(reopened->getLastErrorStatus(), Status::ok);
    const std::vector<Row> saved = walk(*dataSource, *reopened, road);
    // The rows are taken by index below, so a difference in length has to end the test here.
    ASSERT_EQ(saved.size(), live.size());
    for (std::size_t index = 0; index < live.size(); ++index)
        EXPECT_EQ(saved[index], live[index]) << "record " << index << " of the live run, order " << live[index].id;
}

// Test names may hold nothing but letters, digits and underscores, so the rest of the description
// is dropped: "months of a date" becomes "monthsofadate".
INSTANTIATE_TEST_SUITE_P(Kinds, GroupingRoad, ::testing::ValuesIn(roadCases),
                         [](const ::testing::TestParamInfo<RoadCase>& info) {
                             std::string name;
                             // isalnum is undefined for negative values, which a plain char can
                             // have, hence the cast.
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

/// The totals of each group of two levels (region, bucket) and of the report, added up here from the rows that the
/// window showed, against the three totals that the rows show.
void expectTotalsOfTheRowsShown(const std::vector<Row>& rows, const SqliteFixture& data)
{
    std::map<int, double> regions;
    std::map<int, double> buckets;
    double all = 0;
    // A null amount counts as 0. Amounts are whole quarters, so times 100 they are whole numbers,
    // which doubles add without rounding; that is why the totals below may be compared exactly.
    const auto amountOf = [&](int id) {
        return data.number("SELECT coalesce(amount, 0) * 100 FROM sales WHERE id = " + std::to_string(id));
    };
    for (const Row& row : rows) {
        const double amount = amountOf(row.id);
        // The groups are worked out from the id with the same remainders that fill the table, so a
        // change to the formulas there has to be made here too. Order 7 goes to region 1 and to
        // bucket key 13.
        regions[row.id % 3] += amount;
        buckets[row.id % 3 * 10 + row.id % 4] += amount;
        all += amount;
    }
    // A second pass, because a total is complete only after all rows have been added. Only rows
    // that were shown count, so the check also holds for a run that kept a part of the sales.
    for (const Row& row : rows) {
        ASSERT_EQ(row.values.size(), 3u);
        EXPECT_EQ(row.values[0], buckets[row.id % 3 * 10 + row.id % 4]) << "order " << row.id;
        EXPECT_EQ(row.values[1], regions[row.id % 3]) << "order " << row.id;
        EXPECT_EQ(row.values[2], all) << "order " << row.id;
    }
}

// The order of the totals is fixed: expectTotalsOfTheRowsShown reads them as bucket, region and
// report. Their SQL is empty because they are added up from the rows instead.
const RoadCase twoLevels{"two levels",
                         [](TestReport& report) {
                             groupBy(report, L"sales.region");
                             groupBy(report, L"sales.bucket");
                         },
                         {{summaryOf(L"sales.amount", 2, SummaryOperation::sum), ""},
                          {summaryOf(L"sales.amount", 1, SummaryOperation::sum), ""},
                          {summaryOf(L"sales.amount", 0, SummaryOperation::sum), ""}}};

/// Saves the report into files that fail their first change, their second, and so on until a save makes fewer changes;
/// after each failed save, `check` is called with the number of the change that failed. Returns that of the last save.
std::size_t failEachChangeOfASave(TestReport& report, const std::wstring& path,
                                  const std::function<void(std::size_t)>& check)
{
    // Counts the changes from 1. If a save makes 12 changes, the passes 1 to 12 fail, and the 13th
    // makes 12 changes, fewer than 13, meets no failure and ends the loop with 13.
    std::size_t failAt = 1;
    for (; failAt < 100; ++failAt) {
        Status status = Status::ok;
        std::size_t changes = 0;
        {
            // In force for this one save. The block ends before `check` is called, so that the
            // saves and reads made there run on files that do not fail.
            const FailingCompoundFiles files(failAt);
            status = report.document->saveDocument(path);
            // Has to be read while the object still exists.
            changes = files.changes();
        }
        if (changes < failAt)
            break;
        EXPECT_TRUE(failed(status)) << "the save went on after its change " << failAt << " failed";
        check(failAt);
        // An assert in `check` leaves the check alone, so the loop has to ask whether one failed.
        if (::testing::Test::HasFatalFailure())
            break;
    }
    return failAt;
}

TEST(GroupingRoadFailures, ASaveThatFailsAtAnyWriteLeavesTheTotalsAsTheyWere)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"sales.rpt");
    SqliteFixture data(salesSql);
    TestReport report;
    ASSERT_NO_FATAL_FAILURE(build(report, data, twoLevels));
    // Taken before any records are read, so that what reading and saving put into the folder shows
    // up in the comparison at the end.
    const std::vector<std::wstring> temporaryBefore = temporaryFolderContents();
    DSDataSource* dataSource = checkedDataSource(*report.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    const std::vector<Row> live = walk(*dataSource, *report.document, twoLevels);
    // Makes sure that the first rows are right, since the rows after every failed save are
    // compared with them.
    expectTotalsOfTheRowsShown(live, data);
    report.document->setSaveDataWithReport(true);

    const std::size_t failAt = failEachChangeOfASave(report, path, [&](std::size_t failAt) {
        // The totals written into a file that was thrown away are not the report's.
        EXPECT_FALSE(dataSource->getTotallerStream().exists()) << "after its change " << failAt << " failed";
        // The records and totals must be available again after the failure, whether they were kept
        // or have to be made anew.
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        EXPECT_EQ(walk(*dataSource, *report.document, twoLevels), live) << "after its change " << failAt << " failed";
    });
    // A loop that ended on its first pass would have called the check not even once, and the test
    // would prove nothing.
    EXPECT_GT(failAt, 10u);
    // The report's spill files go with it, and no failed save leaves one behind.
    ASSERT_OK(report->getDatabaseDefinition()->closeConnections(false));
    report.document->closeDocument();
    // Compared after the document is closed, as its own temporary files may exist until then.
    EXPECT_EQ(temporaryFolderContents(), temporaryBefore);
}

/// The names of the streams that a file holds, at its root; read from a copy, since the report holds the file.
std::set<std::wstring> streamNamesOf(const std::wstring& path)
{
    std::set<std::wstring> names;
    const std::wstring copy = path + L".copy";
    // FALSE lets the copy replace the one from an earlier call, as the test lists the same file
    // many times.
    if (!CopyFileW(path.c_str(), copy.c_str(), FALSE)) {
        ADD_FAILURE() << "cannot copy the file: " << GetLastError();
        return names;
    }
    ComPtr<IStorage> storage;
    EXPECT_OK(openCompoundFile(copy, storage));
    ComPtr<IEnumSTATSTG> elements;
    if (!storage || storage->EnumElements(0, nullptr, 0, elements.put()) != S_OK)
        return names;
    // Next gives S_OK while it delivers an element and S_FALSE at the end, which stops the loop.
    for (STATSTG element{}; elements->Next(1, &element, nullptr) == S_OK;) {
        if (element.type == STGTY_STREAM)
            names.insert(element.pwcsName);
        // The name was allocated for the caller and has to be freed for every element, storages
        // included. The set has made its own copy by then.
        CoTaskMemFree(element.pwcsName);
    }
    return names;
}

TEST(GroupingRoadFailures, ASaveAfterAFailedOneSucceedsAndTheReopenedReportHasItsRecords)
{
    // The save after a failed one keeps the data or not; either way the file holds only what it wrote, and the save
    // with data after it keeps the records.
    for (const bool nextKeepsData : {true, false}) {
        SCOPED_TRACE(nextKeepsData ? "saved again with its data" : "saved again without data");
        TempFolder folder;
        const std::wstring path = folder.file(L"sales.rpt");
        SqliteFixture data(salesSql);
        std::vector<Row> live;
        std::set<std::wstring> withoutData;
        {
            TestReport report;
            ASSERT_NO_FATAL_FAILURE(build(report, data, twoLevels));
            ASSERT_OK(report.document->saveDocument(path));
            // The yardstick for later: the streams of a file that was saved before any data was
            // read. A save without data must leave just these, also when the save before it broke
            // off halfway.
            withoutData = streamNamesOf(path);
            DSDataSource* dataSource = checkedDataSource(*report.document, false);
            ASSERT_NE(dataSource, nullptr);
            ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
            live = walk(*dataSource, *report.document, twoLevels);
            report.document->setSaveDataWithReport(true);
            // Each save fails at a later change than the one before, and the one after it must not fail.
            const std::size_t failAt = failEachChangeOfASave(report, path, [&](std::size_t failAt) {
                // The flag governs the save that comes right after the failed one. The failing
                // saves themselves are always made with data, so it has to be true again when this
                // check ends.
                report.document->setSaveDataWithReport(nextKeepsData);
                ASSERT_OK(report.document->saveDocument(path)) << "after a save that failed at its change " << failAt;
                if (!nextKeepsData) {
                    EXPECT_EQ(streamNamesOf(path), withoutData) << "after its change " << failAt << " failed";
                    // Records that lay in the file it left are read again.
                    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
                    EXPECT_EQ(walk(*dataSource, *report.document, twoLevels), live);
                    // Turned on again for the save below and for the next failing one.
                    report.document->setSaveDataWithReport(true);
                    const Status saved = report.document->saveDocument(path);
                    // Reports every link of the error chain, from the outermost error to its first
                    // cause, before the assert ends the check; nothing is reported when the save
                    // succeeded.
                    for (CSErrorRef error = getCurrentError(); failed(saved) && error; error = error->cause())
                        ADD_FAILURE() << "chain " << static_cast<int>(error->code());
                    ASSERT_OK(saved) << "after a save that failed at its change " << failAt << " and one without data";
                }
            });
            EXPECT_GT(failAt, 10u);
            ASSERT_OK(report->getDatabaseDefinition()->closeConnections(false));
            report.document->closeDocument();
        }
        data.execute("DROP TABLE sales");
        releaseSharedQueryEngine();
        // What is opened here was written by the last pass of the loop, the save in which no
        // change failed. The table is gone by now, so the records can come from nowhere else.
        const RefPtr<RDReportDocument> reopened = reopen(path);
        DSDataSource* dataSource = checkedDataSource(*reopened, true);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        EXPECT_EQ(walk(*dataSource, *reopened, twoLevels), live);
        reopened->closeDocument();
    }
}

/// A value's bytes as a text, up to its terminator; nullopt for no value.
std::optional<std::wstring> textOf(const FieldValueRef& value)
{
    // Meant for values that are texts: the bytes are read as wide characters up to the terminator,
    // which those of a number would not have. The result is a copy and stays valid when the value
    // is used again.
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)) || !bytes)
        return std::nullopt;
    return std::wstring(static_cast<const wchar_t*>(bytes));
}

/// Calls `visit` with the window at each record of the data source in turn, and gives the number of records.
int forEachRecord(DSDataSourceBase& dataSource, const std::function<void(DSRecordWindow&)>& visit)
{
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
    DSRecordPosition start;
    EXPECT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    int records = 0;
    // An assert inside `visit` leaves only the visit, so a fatal failure is looked for before each
    // record. The limit of 1000 lies above the 480 sales and ends a walk whose window never does.
    for (; !window->isEndOfData() && records < 1000 && !::testing::Test::HasFatalFailure(); ++records) {
        visit(*window);
        EXPECT_OK(window->moveNext(nullptr, false, 0));
    }
    return records;
}

// A group's name is a text, whatever the type of the field that the group is on: the name of a group on a number or a
// date is the value text of its condition value, whole.
TEST(GroupingRoadNames, TheNameOfAGroupOnANumberOrADateIsItsValueText)
{
    // The two queries give 3 regions and 180 days: the day is the id times 7, modulo 180, and as 7
    // and 180 share no factor, 480 sales reach every one of the 180 days.
    const struct
    {
        const wchar_t* column;
        const char* distinct;
    } cases[] = {{L"sales.region", "SELECT count(DISTINCT region) FROM sales"},
                 {L"sales.day", "SELECT count(DISTINCT day) FROM sales"}};
    SqliteFixture data(salesSql);
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.distinct));
        TestReport report;
        addSqliteTable(report.definition(), data, L"sales");
        RDDatabaseFieldDefinition& condition = report.column(each.column);
        report.placeField(report.detail(), condition);
        groupBy(report, each.column);
        RDGroupNameFieldDefinition& name = report.fields().getGroupNameField(GroupNameKind::reportGroup, 0);
        report.placeField(report.detail(), name);
        DSDataSource* dataSource = checkedDataSource(*report.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));

        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
        DSRecordPosition start;
        ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
        std::set<std::wstring> names;
        int records = 0;
        for (; !window->isEndOfData() && records < 1000; ++records) {
            FieldValueRef value;
            ASSERT_OK(window->getCurrentValue(condition, value));
            const void* bytes = nullptr;
            ASSERT_OK(value->getValue(bytes));
            std::wstring expected;
            // The expected text is made from the group's own column, and before the name is read,
            // because the name goes into the same `value` and the bytes belong to what it held
            // until then.
            ASSERT_TRUE(formatValueAsText(condition.getValueType(), bytes, expected));
            ASSERT_OK(window->getCurrentValue(name, value));
            ASSERT_EQ(textOf(value), expected) << "record " << records;
            EXPECT_TRUE(value->comparesAsString());
            names.insert(expected);
            ASSERT_OK(window->moveNext(nullptr, false, 0));
        }
        EXPECT_EQ(records, 480);
        // As many different names as different values, so no two values are cut down to the same
        // text.
        EXPECT_EQ(static_cast<double>(names.size()), data.number(each.distinct));
        ASSERT_OK(report->getDatabaseDefinition()->closeConnections(false));
    }
}

/// A clock that moves on half a second at every reading, so that every record's progress is shown.
class RushingClock final : public DSPollClock
{
public:
    // Advances by 600 with every call, however little real time has passed: the first reading
    // gives 1600 and the second 2200. The interface declares it const, so the counter is mutable.
    std::uint32_t now() const override { return m_now += 600; }

private:
    mutable std::uint32_t m_now = 1000;
};

/// Presses Cancel once, when it is shown that many records.
class CancellingSink final : public DSStatusSink
{
public:
    // Keeps a reference to the data source, which must live as long as the sink is in use.
    CancellingSink(DSDataSourceBase& dataSource, std::uint32_t after) : m_dataSource(dataSource), m_after(after) {}

    bool showReadingRecords(std::uint32_t count, std::uint32_t /*total*/, bool /*converting*/,
                            bool /*recycling*/) override
    {
        // At least, and not exactly, that many records, so a count that skips the number still
        // triggers it. The flag keeps later calls from cancelling again.
        if (!m_pressed && count >= m_after) {
            m_pressed = true;
            m_dataSource.setCancelled(true, false);
        }
        // The answer is the same before and after the press, so it is setCancelled that ends the
        // run and not this return value.
        return true;
    }

private:
    DSDataSourceBase& m_dataSource;
    std::uint32_t m_after;
    bool m_pressed = false;
};

TEST(GroupingRoadFailures, ACancelledRunTotalsWhatItKeptAndSavesIt)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"sales.rpt");
    SqliteFixture judgeData(salesSql);
    const std::vector<std::wstring> temporaryBefore = temporaryFolderContents();
    std::vector<Row> live;
    {
        SqliteFixture data(salesSql);
        TestReport report;
        ASSERT_NO_FATAL_FAILURE(build(report, data, twoLevels));
        DSDataSource* dataSource = checkedDataSource(*report.document, false);
        ASSERT_NE(dataSource, nullptr);
        const RushingClock clock;
        // Set before the processing starts, so that the progress reaches the sink often enough to
        // cancel near its 100th record.
        dataSource->setPollClock(clock);
        const RefPtr<CancellingSink> sink = makeRef<CancellingSink>(*dataSource, 100);
        ASSERT_OK(dataSource->startBackgroundProcessing(sink.get(), 0, false));
        // A one-pass report keeps what it read.
        EXPECT_TRUE(dataSource->isComplete());
        const std::uint32_t kept = dataSource->getSavedRecordCount();
        // The run may read somewhat further than the record at which it was cancelled, so the
        // number is not fixed. Fewer than 480 shows that the cancel took effect at all.
        EXPECT_GE(kept, 100u);
        EXPECT_LT(kept, 480u);
        live = walk(*dataSource, *report.document, twoLevels);
        EXPECT_EQ(live.size(), kept);
        // The totals have to be those of the kept records, not of all the sales; they are added up
        // from the rows for that reason.
        expectTotalsOfTheRowsShown(live, judgeData);

        ASSERT_NO_FATAL_FAILURE(saveAndDropTheTable(report, data, path));
    }
    const RefPtr<RDReportDocument> reopened = reopen(path);
    DSDataSource* dataSource = checkedDataSource(*reopened, true);
    ASSERT_NE(dataSource, nullptr);
    // The cancelled run's totals count as complete in the file, for the records that it holds.
    EXPECT_TRUE(dataSource->passState().totallerComplete);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    EXPECT_EQ(walk(*dataSource, *reopened, twoLevels), live);
    reopened->closeDocument();
    EXPECT_EQ(temporaryFolderContents(), temporaryBefore);
}

// A cancel that comes while one record's formula goes round stops the formula too: the run then reads no further.
TEST(GroupingRoadFailures, ACancelStopsAFormulasLoopWhateverItsLimit)
{
    SqliteFixture data(salesSql);
    TestReport report;
    addSqliteTable(report.definition(), data, L"sales");
    RDFormulaFieldDefinition& spin =
        report.addFormula(L"spin", L"option loop 1000000000; numberVar i; while true do i := i + 1; i");
    report.placeField(report.detail(), spin);
    DSDataSource* dataSource = checkedDataSource(*report.document, false);
    ASSERT_NE(dataSource, nullptr);
    // Cancelled before the evaluation begins, which keeps the test on one thread and free of
    // timing.
    dataSource->setCancelled(true, false);
    // The window is never moved to a record; the formula reads no field and needs none.
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    EXPECT_EQ(spin.evaluate(window.get()), Status::userCancelled);
    EXPECT_TRUE(dataSource->isCancelled() || dataSource->isStopReading());
    ASSERT_OK(report->getDatabaseDefinition()->closeConnections(false));
}

// The records beyond a first N that are kept together are one group, named with the options' name for them, whatever
// their own values; live, from the spilled totals that a save makes, and from the saved data once the table is gone.
TEST(GroupingRoadNames, TheGroupOfTheRecordsBeyondAFirstNIsNamedForThem)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"sales.rpt");
    SqliteFixture data(salesSql);
    // Asked while the table exists and kept as a number, since the check from the saved data runs
    // after the table has been dropped.
    const double top = data.number("SELECT " + topRegion);
    // Used for the live and for the reopened document, so it takes the data source and the fields
    // from the document it is given.
    const auto expectNames = [&](RDReportDocument& document, bool fromSaved, const char* when) {
        SCOPED_TRACE(when);
        DSDataSource* dataSource = checkedDataSource(document, fromSaved);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        RDFieldManager& fields = *document.getFieldManager();
        RDDatabaseFieldDefinition* region = nullptr;
        ASSERT_OK(fields.findDatabaseField(L"sales.region", region));
        RDGroupNameFieldDefinition& name = fields.getGroupNameField(GroupNameKind::reportGroup, 0);
        const int records = forEachRecord(*dataSource, [&](DSRecordWindow& window) {
            FieldValueRef value;
            ASSERT_OK(window.getCurrentValue(*region, value));
            const void* bytes = nullptr;
            ASSERT_OK(value->getValue(bytes));
            std::wstring expected = L"The rest";
            // The value is scaled and SQL's number is not, hence the factor. A missing region
            // becomes -1, which matches no region, so it is expected under the common name.
            if (numberOf(value).value_or(-1) == top * numberScale)
                ASSERT_TRUE(formatValueAsText(region->getValueType(), bytes, expected));
            ASSERT_OK(window.getCurrentValue(name, value));
            EXPECT_EQ(textOf(value), expected) << "record " << window.getCurrentRecordNumber();
        });
        EXPECT_EQ(records, 480);
    };
    {
        TestReport report;
        addSqliteTable(report.definition(), data, L"sales");
        report.placeField(report.detail(), report.column(L"sales.id"));
        RDGroupAreaPair& byRegion = groupBy(report, L"sales.region");
        RDSummaryFieldDefinition* sum = nullptr;
        ASSERT_OK(report.fields().getSummaryField(
            {.areaPair = &byRegion, .field = &report.column(L"sales.amount"), .operation = SummaryOperation::sum},
            sum));
        report.placeField(report.section(AreaPairKind::group, false), *sum);
        ASSERT_TRUE(report->setGroupSortField(0, std::make_unique<RDSortField>(sum, SortDirection::descending)));
        RDGroupOptions options = byRegion.getGroupOptions();
        options.setGroupSortOptions(1, false, false);
        // Set on the copy together with the sort options, and in force only once the copy is given
        // back to the group.
        options.setTopNOthersName(L"The rest");
        byRegion.setGroupOptions(options);
        report.placeField(report.detail(), report.fields().getGroupNameField(GroupNameKind::reportGroup, 0));
        ASSERT_NO_FATAL_FAILURE(expectNames(*report.document, false, "live"));
        ASSERT_NO_FATAL_FAILURE(saveAndDropTheTable(report, data, path));
    }
    const RefPtr<RDReportDocument> reopened = reopen(path);
    // The name of the common group has to come from the saved options here, as nothing in this
    // part sets it again.
    ASSERT_NO_FATAL_FAILURE(expectNames(*reopened, true, "from the saved data"));
    reopened->closeDocument();
}
} // namespace
} // namespace zentyr::test
