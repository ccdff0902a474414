/*
 * Runs grouped reports over a generated SQLite table and compares the totals seen at each record
 * with SQL's answers, for live data and for data saved in the report file. A run takes a fixed
 * path: build the report, get its data source through checkedDataSource, start processing, then
 * walk a record window. GroupedOrders builds the common report, and SavedOrders saves it, drops
 * the table and reopens the file, so the reopened report has only its saved records and totals to
 * work from. The later tests change the report or the saved bytes in between and expect the same
 * figures.
 */
#include "database/DBDatabaseDefinition.h"
#include "database/engine/QueryEngineHolder.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "document/ReportSavedData.h"
#include "fields/values/TypedValue.h"
#include "model/groups/RDSortField.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/buffers/DSDataSourceRecord.h"
#include "records/source/DSDataSource.h"
#include "totals/totallers/DSTotallerBase.h"
#include "records/window/DSRecordWindow.h"
#include "records/saved/SavedDataMessages.h"
#include "support/errors/CSErrorInfo.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSOleStreamFile.h"
#include "totals/totallers/TotallerMessages.h"
#include "support/streams/CipherSettings.h"
#include "support/streams/CSCompressStream.h"
#include "support/files/CSMemFile.h"
#include "support/files/Storage.h"
#include "tests/harness/SavedStreams.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>

namespace zentyr::test {
namespace {

// Orders in three regions of four buckets each, with null amounts, tied amounts and a group of nulls only.
const std::string ordersSql =
    "CREATE TABLE orders(id INTEGER, region INTEGER, bucket INTEGER, amount NUMERIC, shop TEXT);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
    "INSERT INTO orders SELECT i, i % 3, i % 4, CASE WHEN i % 11 = 0 OR (i % 3 = 2 AND i % 4 = 1) THEN NULL "
    "ELSE (i * 37) % 50 / 4.0 END, 'Main' FROM n;";

// Pairs a report operation with the SQL expression that must give the same number. The expression
// is placed between SELECT and FROM, and the WHERE clause narrows the rows to one group.
struct Operation
{
    SummaryOperation operation;
    const char* sql; ///< of the amounts of one group
};

// Each expression is multiplied by 100, counts too, because the report holds numbers in
// hundredths: a count of 40 is read as 4000. The order here sets the order of the totals in
// RoadFields and in judge.
const Operation operations[] = {
    {SummaryOperation::sum, "sum(amount) * 100"},
    {SummaryOperation::count, "count(amount) * 100"},
    {SummaryOperation::average, "avg(amount) * 100"},
    {SummaryOperation::maximum, "max(amount) * 100"},
    {SummaryOperation::distinctCount, "count(DISTINCT amount) * 100"},
};

// The spreads, which SQL has no function for: variances of amounts in hundredths are a hundred times those of the
// amounts, and a deviation ten times.
const Operation spreads[] = {
    {SummaryOperation::populationVariance, "(avg(amount * amount) - avg(amount) * avg(amount)) * 100"},
    {SummaryOperation::sampleVariance,
     "(sum(amount * amount) - sum(amount) * sum(amount) / count(amount)) / (count(amount) - 1) * 100"},
    {SummaryOperation::minimum, "min(amount) * 100"},
};

// A missing value, a failed read and a null value all come back as nullopt, so callers that must
// tell a failure from a null check the status of the read themselves.
std::optional<double> numberOf(const FieldValueRef& value)
{
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)) || !bytes)
        return std::nullopt;
    return valueToNumber(value->getValueType(), bytes);
}

void reportChain(Status status, const char* what)
{
    // Walks from the current error down through its causes and adds one failure for each code. It
    // does nothing on success, and it does not stop the test: callers assert the status right
    // after it.
    if (failed(status))
        for (CSErrorRef error = getCurrentError(); error; error = error->cause())
            ADD_FAILURE() << what << ": chain " << static_cast<int>(error->code());
}

/// The fields that the road reads: the order's number and every operation at each level (report, region, bucket).
struct RoadFields
{
    /// Finds them in a report, making the totals that it lacks.
    explicit RoadFields(RDReportDefinition& report, std::span<const Operation> kinds = operations) : kinds(kinds)
    {
        RDFieldManager& fields = *report.getFieldManager();
        // A constructor cannot use gtest's fatal assertions, which return from the function, so
        // failures here are recorded and the construction goes on.
        EXPECT_OK(fields.findDatabaseField(L"orders.id", id));
        RDDatabaseFieldDefinition* amount = nullptr;
        EXPECT_OK(fields.findDatabaseField(L"orders.amount", amount));
        // The report must already have its two groups. The order of levels, report then region
        // then bucket, is the one judge follows, and the totals are compared by position.
        RDAreaPair* const pairs[] = {report.getReportAreaPair(), report.getGroupAreaPair(0),
                                     report.getGroupAreaPair(1)};
        for (std::size_t level = 0; level < 3; ++level)
            for (const Operation& each : kinds) {
                RDSummaryFieldDefinition* summary = nullptr;
                EXPECT_OK(fields.getSummaryField(
                    {.areaPair = pairs[level], .field = amount, .operation = each.operation}, summary));
                // Read level by level, total n belongs to level n / kinds.size(). With the five
                // usual operations total 7 is at level 1, position 2: the average of the region.
                summaries[level].push_back(summary);
            }
    }

    // Only a view of the operations, so the array behind it must outlive this object; operations
    // and spreads last for the whole program.
    std::span<const Operation> kinds;
    RDDatabaseFieldDefinition* id = nullptr;
    std::vector<RDSummaryFieldDefinition*> summaries[3];
};

/// A report over the orders grouped by region, then bucket, that shows every total of RoadFields.
struct GroupedOrders
{
    explicit GroupedOrders(const SqliteFixture& data)
    {
        // The table comes first because the columns are looked up in it, and the region group is
        // added before the bucket group, which makes region group 0 and bucket group 1.
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.id"));
        report.placeField(report.detail(), report.column(L"orders.amount"));
        report.addGroup(report.column(L"orders.region"));
        report.addGroup(report.column(L"orders.bucket"));
        // Built here and not as a plain member, since RoadFields asks for the area pairs of both
        // groups and these exist only now.
        fields.emplace(report.definition());
        // Level 0 goes into a report section. The other levels are one ahead of the group index,
        // so level 1 goes to group 0 and level 2 to group 1.
        for (std::size_t level = 0; level < 3; ++level)
            for (RDSummaryFieldDefinition* summary : fields->summaries[level])
                report.placeField(level == 0 ? report.section(AreaPairKind::report, false)
                                             : report.section(AreaPairKind::group, false, level - 1),
                                  *summary);
    }

    TestReport report;
    std::optional<RoadFields> fields;
};

/// The report's data source, checked against the report as a print does before it reads.
DSDataSourceBase* checkedDataSource(RDReportDocument& document, bool fromSaved)
{
    DataSourceManager& manager = document.savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    // A reopened report must bring exactly one data source with it, which is taken by position. A
    // live report gets its data source from the parameters of the document.
    if (fromSaved) {
        EXPECT_EQ(manager.getDataSourceCount(), 1u);
        EXPECT_OK(manager.getDataSourceAt(dataSource, 0));
    } else {
        EXPECT_OK(manager.getDataSource(DSDataSourceParameters(&document), dataSource));
    }
    if (dataSource)
        EXPECT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    // Null when no data source was found. Otherwise this is the pointer as the check left it, so
    // callers should use it and not one fetched earlier.
    return dataSource;
}

/// What SQL gives for each operation of the groups of one order, at each level (report, region, bucket), in hundredths
/// as the report holds every number, counts too.
/// Only the orders that `selected` keeps count.
std::vector<std::optional<double>> judge(const SqliteFixture& data, int orderId, const std::string& selected,
                                         std::span<const Operation> kinds)
{
    // The groups are named through the order's own region and bucket, so the caller needs only an
    // order id. The first condition holds for all rows and stands for the whole report.
    static const char* const conditions[] = {
        "1",
        "region = (SELECT region FROM orders WHERE id = %d)",
        "region = (SELECT region FROM orders WHERE id = %d) AND bucket = (SELECT bucket FROM orders WHERE id = %d)",
    };
    std::vector<std::optional<double>> expected;
    for (const char* condition : conditions) {
        char where[256];
        // The id is passed twice for the longest condition. The shorter ones use one or none of
        // the arguments, and snprintf ignores those left over.
        std::snprintf(where, sizeof where, condition, orderId, orderId);
        // The parentheses keep an OR inside the selection from binding more loosely than the AND
        // that follows.
        const std::string kept = "(" + selected + ") AND " + where;
        for (const Operation& each : kinds) {
            const std::string sql = std::string("SELECT ") + each.sql + " FROM orders WHERE " + kept;
            // Despite its name this counts the amounts that are not null. Orders 5, 17 and 29 are
            // in region 2, bucket 1, whose amounts are all null: there the result is 0, the count
            // is expected as 0 and the other totals as empty.
            const std::string nulls = "SELECT count(amount) FROM orders WHERE " + kept;
            // Of a group without values only the count has one (0); SQL's distinct count says 0 where the report's
            // is empty.
            if (data.number(nulls) == 0 && each.operation != SummaryOperation::count)
                expected.push_back(std::nullopt);
            else
                expected.push_back(data.number(sql));
        }
    }
    return expected;
}

/// Every record's totals, read through a window, each beside SQL's, and the records in the order of their groups.
void expectTotalsOfEveryRecord(DSDataSourceBase& dataSource, const RoadFields& fields, const SqliteFixture& judgeData,
                               const std::string& selected = "1")
{
    // Groups are numbered region * 4 + bucket, from 0 to 11, so -1 lies below the first. Order 5
    // is in region 2 and bucket 1 and gets number 9.
    int lastGroup = -1;
    // Keeps SQL's answers by group number, because all records of a bucket share the same totals
    // at all three levels. Without it, each record would repeat two queries for each total.
    std::map<int, std::vector<std::optional<double>>> judged;
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
    DSRecordPosition start;
    // A position as it is constructed stands for the start of the data, so this moves the window
    // to the first record.
    const Status moved = window->moveToRecord(start, nullptr, false, 0, true);
    reportChain(moved, "first record");
    ASSERT_OK(moved);
    int records = 0;
    // The limit lies above the 600 rows of the table. It ends the loop if the window never reports
    // the end of the data, and the count after the loop then fails.
    for (; !window->isEndOfData() && records < 1000; ++records) {
        FieldValueRef value;
        ASSERT_OK(window->getCurrentValue(*fields.id, value));
        // Ids are held in hundredths like other numbers, so order 5 is read as 500 and divided
        // back to 5.
        const int orderId = static_cast<int>(numberOf(value).value_or(0) / numberScale);
        std::vector<std::optional<double>> totals;
        for (const auto& level : fields.summaries)
            for (RDSummaryFieldDefinition* summary : level) {
                const Status read = window->getCurrentValue(*summary, value);
                reportChain(read, "total");
                ASSERT_OK(read);
                totals.push_back(numberOf(value));
            }
        // Region and bucket are worked out from the id by the same remainders as in ordersSql, so
        // the grouping of the report is checked against something it did not supply.
        const int region = orderId % 3;
        const int bucket = orderId % 4;
        // Equal numbers are records of the same group. A smaller one means that a group came out
        // of order or was split.
        EXPECT_GE(region * 4 + bucket, lastGroup) << "order " << orderId;
        lastGroup = region * 4 + bucket;
        auto& expected = judged[region * 4 + bucket];
        // Looking up a new group number inserts an empty list, which is the sign that SQL has not
        // been asked yet. A filled list is never empty, as judge adds an entry for each level and
        // operation.
        if (expected.empty())
            expected = judge(judgeData, orderId, selected, fields.kinds);
        ASSERT_EQ(totals.size(), expected.size());
        for (std::size_t index = 0; index < totals.size(); ++index) {
            // An empty total must be empty on both sides. Checking this first also keeps the
            // comparison below from reading a value that is not there.
            ASSERT_EQ(totals[index].has_value(), expected[index].has_value())
                << "order " << orderId << ", total " << index;
            // The tolerance grows with the value but not below 1e-9: a total of 250000 may differ
            // by 0.00025. Averages and variances are rounded differently when the sums are made in
            // another order.
            if (expected[index])
                EXPECT_NEAR(*totals[index], *expected[index], 1e-9 * std::max(1.0, std::fabs(*expected[index])))
                    << "order " << orderId << ", total " << index;
        }
        ASSERT_OK(window->moveNext(nullptr, false, 0));
    }
    // Comparing totals alone would not notice missing records, so the number of records walked
    // must be the number that SQL selects.
    EXPECT_EQ(records, static_cast<int>(judgeData.number("SELECT count(*) FROM orders WHERE " + selected)));
}

TEST(TotalsRoad, EveryTotalThroughTheRecordWindowIsSqlsGroupBy)
{
    struct Case
    {
        const wchar_t* selection; ///< none when empty
        // The SQL divides by 2.0 because SQLite keeps a whole amount in a NUMERIC column as an
        // integer. With / 2 an amount of 11 would give 5, which is not above 5, where the formula
        // gives 5.5. Null amounts drop out under NOT as well, since the negation of null is null.
        const char* sql;
    };
    // On a column the server selects; through a formula the records are selected here.
    const Case cases[] = {
        {L"", "1"},
        {L"{orders.amount} > 3", "amount > 3"},
        {L"{@Half} > 1.5", "amount / 2.0 > 1.5"},
        {L"{orders.id} > 100 and not ({@Half} > 5)", "id > 100 AND NOT (amount / 2.0 > 5)"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.sql);
        SqliteFixture data(ordersSql);
        GroupedOrders orders(data);
        // Added before the selection is set, because two of the selections refer to it by name.
        orders.report.addFormula(L"Half", L"{orders.amount} / 2");
        if (*each.selection)
            orders.report->setFormulaText(*orders.report->getRecordSelection(), each.selection,
                                          FormulaSyntax::zentyrScript);
        // Fetched only after the selection is in place, so that the data source is made and
        // checked for the report as it will run.
        DSDataSourceBase* dataSource = checkedDataSource(*orders.report.document, false);
        ASSERT_NE(dataSource, nullptr);
        const Status ran = dataSource->startBackgroundProcessing(nullptr, 0, false);
        reportChain(ran, "run");
        ASSERT_OK(ran);
        expectTotalsOfEveryRecord(*dataSource, *orders.fields, data, each.sql);
    }
}

/// Whether the storage holds a stream whose name begins so.
bool hasStreamNamed(IStorage& storage, std::wstring_view prefix)
{
    ComPtr<IEnumSTATSTG> elements;
    if (storage.EnumElements(0, nullptr, 0, elements.put()) != S_OK)
        return false;
    bool found = false;
    // The loop goes on after a match, because each element comes with a name that the caller has
    // to free. The name is compared before it is freed.
    for (STATSTG element{}; elements->Next(1, &element, nullptr) == S_OK;) {
        found = found || std::wstring_view(element.pwcsName).starts_with(prefix);
        CoTaskMemFree(element.pwcsName);
    }
    return found;
}

/// The bytes of the first stream whose name begins so.
bool readStreamNamed(IStorage& storage, std::wstring_view prefix, std::vector<std::uint8_t>& bytes)
{
    ComPtr<IEnumSTATSTG> elements;
    if (storage.EnumElements(0, nullptr, 0, elements.put()) != S_OK)
        return false;
    std::wstring name;
    for (STATSTG element{}; elements->Next(1, &element, nullptr) == S_OK;) {
        // The name is copied before its memory goes, and only the first match is kept. The stream
        // itself is opened after the enumeration.
        if (name.empty() && std::wstring_view(element.pwcsName).starts_with(prefix))
            name = element.pwcsName;
        CoTaskMemFree(element.pwcsName);
    }
    CSOleStreamFile file;
    // Without a match the name is still empty, and the caller gets false with its bytes untouched.
    if (name.empty() || failed(file.openStream(storage, name)))
        return false;
    bytes.resize(file.getLength());
    return succeeded(file.readExactly(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
}

/// A report over the orders, saved with its data and reopened after its table is gone. The judge keeps a copy of the
/// table.
struct SavedOrders
{
    /// Runs the report as `prepare` leaves it and saves it with its data.
    explicit SavedOrders(const std::function<void(GroupedOrders&)>& prepare = {})
    {
        SqliteFixture data(ordersSql);
        GroupedOrders orders(data);
        // Changes to the report have to come before the run, so that the saved records and totals
        // already include them.
        if (prepare)
            prepare(orders);
        DSDataSourceBase* dataSource = checkedDataSource(*orders.report.document, false);
        EXPECT_NE(dataSource, nullptr);
        if (!dataSource)
            return;
        EXPECT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        // Must be set before saving, or the file would hold the report without the records and
        // totals that the tests read back.
        orders.report.document->setSaveDataWithReport(true);
        EXPECT_OK(orders.report.document->saveDocument(path));
        // Connections are closed before the table is dropped, since an open read could make SQLite
        // refuse the drop. The shared query engine is released last, so nothing of the live run
        // carries over to the reopened report.
        EXPECT_OK(orders.report->getDatabaseDefinition()->closeConnections(false));
        orders.report.document->closeDocument();
        data.execute("DROP TABLE orders");
        releaseSharedQueryEngine();
    }

    /// Opens the saved report and gives its one data source, checked as a print does before it reads.
    DSDataSource* reopen()
    {
        // Replaces the document of an earlier call. The returned data source belongs to the
        // document held here, so it is to be used only while this object keeps that document.
        reopened = RDReportDocument::create();
        EXPECT_OK(reopened->openDocument(path));
        DSDataSourceBase* dataSource = checkedDataSource(*reopened, true);
        return dataSource ? objectCast<DSDataSource>(dataSource) : nullptr;
    }

    /// Changes the bytes of the saved totals in the file.
    void changeSavedTotals(const std::function<void(std::vector<std::uint8_t>&)>& change) const
    {
        // The space at the end of the prefix is part of the match and keeps out streams whose
        // names merely begin with the same word. Call this between construction and reopen, as it
        // changes the file on disk.
        changeSavedStream(L"TotallerStream ", change);
    }

    /// Changes the bytes of the first saved stream whose name begins so.
    void changeSavedStream(std::wstring_view prefix,
                           const std::function<void(std::vector<std::uint8_t>&)>& change) const
    {
        // The qualifier is needed: a plain call would find this member, which takes no path, and
        // hide the free function of the same name.
        test::changeSavedStream(path, prefix, change);
    }

    TempFolder folder;
    // Built from folder, so it must be declared after it. Both are ready before the constructor
    // body saves the report.
    const std::wstring path = folder.file(L"orders.rpt");
    // A second table made from the same SQL. It keeps its rows when the constructor drops the
    // other one, so SQL can still judge the reopened report.
    SqliteFixture judgeData{ordersSql};
    RefPtr<RDReportDocument> reopened;
};

// Checks both that the saved totals are right and that they are the ones used: they are complete
// before any run, the totaller reads them from their spilled form, and walking the records does
// not replace it.
TEST(TotalsRoad, EveryTotalOfSavedDataIsSqlsWhenTheTableIsGone)
{
    SavedOrders saved;
    DSDataSource* dataSource = saved.reopen();
    ASSERT_NE(dataSource, nullptr);
    EXPECT_EQ(saved.reopened->getLastErrorStatus(), Status::ok);
    EXPECT_EQ(dataSource->getSavedRecordCount(), 600u);
    // The totals were saved with the records, and are read back rather than made again.
    EXPECT_TRUE(dataSource->passState().totallerComplete);
    EXPECT_TRUE(dataSource->getTotallerStream().exists());
    // As a print does before it reads.
    const Status started = dataSource->startBackgroundProcessing(nullptr, 0, false);
    reportChain(started, "reopened run");
    ASSERT_OK(started);
    ASSERT_NE(dataSource->getTotaller(), nullptr);
    EXPECT_TRUE(dataSource->getTotaller()->isSpilled());
    // Remembered so that the comparison after the walk shows the same totaller still in place, not
    // one rebuilt along the way.
    const DSTotallerBase* loaded = dataSource->getTotaller();
    expectTotalsOfEveryRecord(*dataSource, RoadFields(*saved.reopened->getReportDefinition()), saved.judgeData);
    EXPECT_EQ(dataSource->getTotaller(), loaded);
}

/// The amounts of the records of each group of region and bucket, read through a window, never rise.
void expectAmountsFallWithinEachGroup(DSDataSourceBase& dataSource, RDReportDefinition& report)
{
    RDDatabaseFieldDefinition* id = nullptr;
    RDDatabaseFieldDefinition* amount = nullptr;
    ASSERT_OK(report.getFieldManager()->findDatabaseField(L"orders.id", id));
    ASSERT_OK(report.getFieldManager()->findDatabaseField(L"orders.amount", amount));
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
    DSRecordPosition start;
    ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    int lastGroup = -1;
    std::optional<double> lastAmount;
    for (int records = 0; !window->isEndOfData() && records < 1000; ++records) {
        FieldValueRef value;
        ASSERT_OK(window->getCurrentValue(*id, value));
        const int orderId = static_cast<int>(numberOf(value).value_or(0) / numberScale);
        ASSERT_OK(window->getCurrentValue(*amount, value));
        const std::optional<double> shown = numberOf(value);
        // A new group starts afresh, since its first amount may well be higher than the last one
        // of the group before.
        if (orderId % 3 * 4 + orderId % 4 != lastGroup)
            lastAmount.reset();
        lastGroup = orderId % 3 * 4 + orderId % 4;
        // Null amounts are passed over without forgetting the last value, so 9, null, 10 still
        // fails. Equal amounts are allowed, as the table has many ties.
        if (shown) {
            if (lastAmount)
                EXPECT_LE(*shown, *lastAmount) << "order " << orderId;
            lastAmount = shown;
        }
        ASSERT_OK(window->moveNext(nullptr, false, 0));
    }
}

// Runs twelve combinations: three selections, with and without an earlier run, with and without a
// sort. Even the simplest selection drops a whole group, as region 2, bucket 1 holds only null
// amounts.
TEST(TotalsRoad, AReopenedReportSelectsAgainFromItsSavedRecords)
{
    // Selections that the saved records can answer: they are filtered here, not read again, whether the report ran
    // from them before or not; some drop the first records of the first groups, or whole groups.
    struct Case
    {
        const wchar_t* selection;
        const char* sql;
    };
    const Case cases[] = {
        {L"{orders.amount} > 3", "amount > 3"},
        {L"{orders.amount} > 11", "amount > 11"},
        {L"{orders.id} > 100 and {orders.bucket} <> 0", "id > 100 AND bucket <> 0"},
    };
    // The records are only grouped, or also sorted by amount within their groups.
    const auto sortByAmount = [](GroupedOrders& orders) {
        RDReportDefinition& report = orders.report.definition();
        // The current number of sort fields is used as the index, which appends the new one at the
        // end. Descending order is what expectAmountsFallWithinEachGroup looks for.
        EXPECT_TRUE(report.setRecordSortField(
            report.recordSortFields().size(),
            std::make_unique<RDSortField>(&orders.report.column(L"orders.amount"), SortDirection::descending)));
    };
    for (const Case& each : cases)
        for (const bool ranBefore : {false, true})
            for (const bool sorted : {false, true}) {
                SCOPED_TRACE(std::string(each.sql) + (ranBefore ? ", ran before" : ", first run") +
                             (sorted ? ", sorted by amount" : ""));
                // The sort belongs to the report before it is saved. Without one an empty function
                // is passed, which SavedOrders skips.
                SavedOrders saved(sorted ? std::function<void(GroupedOrders&)>(sortByAmount) : nullptr);
                DSDataSource* dataSource = saved.reopen();
                ASSERT_NE(dataSource, nullptr);
                // The earlier run uses the report without a selection, so totals over all 600
                // records are in place when the selection arrives and must not be shown for it.
                if (ranBefore)
                    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
                RDReportDefinition& report = *saved.reopened->getReportDefinition();
                report.setFormulaText(*report.getRecordSelection(), each.selection, FormulaSyntax::zentyrScript);
                // A separate variable goes to the check so that the result can be compared with
                // the old pointer. The same data source means that its saved records are still
                // there to be filtered.
                DSDataSourceBase* checked = dataSource;
                ASSERT_OK(saved.reopened->savedData().manager().checkForDataSourceChanges(checked, {}));
                EXPECT_EQ(checked, dataSource) << "the saved records were dropped";
                const Status started = dataSource->startBackgroundProcessing(nullptr, 0, false);
                reportChain(started, "reselected run");
                ASSERT_OK(started);
                expectTotalsOfEveryRecord(*dataSource, RoadFields(report), saved.judgeData, each.sql);
                if (sorted)
                    expectAmountsFallWithinEachGroup(*dataSource, report);
            }
}

/// Places the spreads and least values at every level, beside the road's totals.
void placeSpreads(GroupedOrders& orders)
{
    // The summaries stay with the report's definition, so this object can go at the end of the
    // function. Placing them in sections makes them part of the report that is then run and saved.
    const RoadFields placed(orders.report.definition(), spreads);
    for (std::size_t level = 0; level < 3; ++level)
        for (RDSummaryFieldDefinition* summary : placed.summaries[level])
            orders.report.placeField(level == 0 ? orders.report.section(AreaPairKind::report, false)
                                                : orders.report.section(AreaPairKind::group, false, level - 1),
                                     *summary);
}

TEST(TotalsRoad, SpreadsAndLeastValuesAreSqlsLiveAndFromSavedData)
{
    {
        // The live half has its own scope, so its report and table are gone before the saved half
        // builds another pair.
        SqliteFixture data(ordersSql);
        GroupedOrders orders(data);
        placeSpreads(orders);
        DSDataSourceBase* dataSource = checkedDataSource(*orders.report.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        SCOPED_TRACE("live");
        expectTotalsOfEveryRecord(*dataSource, RoadFields(orders.report.definition(), spreads), data);
    }
    // The extra totals are placed before the save, so the saved stream holds them and the totaller
    // is complete on reopening.
    SavedOrders saved(placeSpreads);
    DSDataSource* dataSource = saved.reopen();
    ASSERT_NE(dataSource, nullptr);
    EXPECT_TRUE(dataSource->passState().totallerComplete);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    SCOPED_TRACE("saved");
    expectTotalsOfEveryRecord(*dataSource, RoadFields(*saved.reopened->getReportDefinition(), spreads),
                              saved.judgeData);
}

// Follows one added total through the whole cycle: the saved totals are dropped, new ones are made
// from the saved records, and those are saved and read back.
TEST(TotalsRoad, SavedTotalsOfAReportAsItWasMakeWayForThoseOfTheReportAsItIs)
{
    SavedOrders saved;
    DSDataSource* dataSource = saved.reopen();
    ASSERT_NE(dataSource, nullptr);
    const DSTotallerStream before = dataSource->getTotallerStream();
    ASSERT_TRUE(before.exists());
    // A new total: those saved do not hold it, and go.
    RDReportDefinition& report = *saved.reopened->getReportDefinition();
    RDFieldManager& fields = *report.getFieldManager();
    RDDatabaseFieldDefinition* amount = nullptr;
    ASSERT_OK(fields.findDatabaseField(L"orders.amount", amount));
    RDSummaryFieldDefinition* smallest = nullptr;
    // The usual operations do not include a minimum, so this total is new to the report and to its
    // saved data. Group 0 is the region.
    ASSERT_OK(fields.getSummaryField(
        {.areaPair = report.getGroupAreaPair(0), .field = amount, .operation = SummaryOperation::minimum}, smallest));
    RDSection& footer = *report.getSection(AreaPairKind::group, 0, 0, false);
    const FieldObjectStyle style{getNewObjectDefaultFont(*report.getFontManager(), NewObjectFontKind::field)};
    // Inserting a field object puts the total into the report proper. The check that follows
    // compares the report with what its saved totals were made for.
    report.insertObject(std::make_unique<RDFieldObject>(&footer, *smallest, style), footer, TestReport::someRect);
    DSDataSourceBase* checked = dataSource;
    ASSERT_OK(saved.reopened->savedData().manager().checkForDataSourceChanges(checked, {}));
    // The data source itself stays and only its totals go. The table has been dropped, so the run
    // below can draw only on the saved records.
    EXPECT_FALSE(dataSource->getTotallerStream().exists());
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));

    // Takes the data source and the total as arguments because it runs twice, the second time on a
    // report opened anew. The id field is likewise looked up through the source's own document.
    const auto expectSmallest = [&](DSDataSource& source, RDSummaryFieldDefinition& total) {
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&source);
        DSRecordPosition start;
        ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
        RDDatabaseFieldDefinition* id = nullptr;
        ASSERT_OK(source.getReportDocument()->getFieldManager()->findDatabaseField(L"orders.id", id));
        int records = 0;
        for (; !window->isEndOfData() && records < 1000; ++records) {
            FieldValueRef value;
            ASSERT_OK(window->getCurrentValue(*id, value));
            const int orderId = static_cast<int>(numberOf(value).value_or(0) / numberScale);
            ASSERT_OK(window->getCurrentValue(total, value));
            // The numbers can be compared exactly: amounts are quarters, so a hundred times the
            // least one is a whole number. Each region has some amounts that are not null.
            EXPECT_EQ(numberOf(value), saved.judgeData.number("SELECT min(amount) * 100 FROM orders WHERE region = " +
                                                              std::to_string(orderId % 3)))
                << "order " << orderId;
            ASSERT_OK(window->moveNext(nullptr, false, 0));
        }
        EXPECT_EQ(records, 600);
    };
    expectSmallest(*dataSource, *smallest);

    // Saved again, the totals that come back hold the new one.
    ASSERT_OK(saved.reopened->saveDocument(saved.path));
    // The document is closed before its file is opened again. Its fields belong to the old
    // definition, which is why the amount and the minimum are looked up once more below.
    saved.reopened->closeDocument();
    DSDataSource* again = saved.reopen();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->passState().totallerComplete);
    RDReportDefinition& reopenedReport = *saved.reopened->getReportDefinition();
    RDDatabaseFieldDefinition* reopenedAmount = nullptr;
    ASSERT_OK(reopenedReport.getFieldManager()->findDatabaseField(L"orders.amount", reopenedAmount));
    RDSummaryFieldDefinition* reopenedSmallest = nullptr;
    ASSERT_OK(reopenedReport.getFieldManager()->getSummaryField({.areaPair = reopenedReport.getGroupAreaPair(0),
                                                                 .field = reopenedAmount,
                                                                 .operation = SummaryOperation::minimum},
                                                                reopenedSmallest));
    ASSERT_OK(again->startBackgroundProcessing(nullptr, 0, false));
    expectSmallest(*again, *reopenedSmallest);
}

TEST(TotalsRoad, SavedTotalsGoWithEverySaveAndACopyLeavesThemWhereTheyAre)
{
    SavedOrders saved;
    DSDataSource* dataSource = saved.reopen();
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    // The stream's number and start are kept to show that saving a copy does not point the open
    // report at the copy's totals.
    const DSTotallerStream before = dataSource->getTotallerStream();
    ASSERT_TRUE(before.exists());

    // A copy elsewhere takes the totals along, and the report goes on with the stream that it had.
    const std::wstring copyPath = saved.folder.file(L"copy.rpt");
    ASSERT_OK(saved.reopened->saveDocument(copyPath, SaveKind::copy));
    EXPECT_EQ(dataSource->getTotallerStream().number, before.number);
    EXPECT_EQ(dataSource->getTotallerStream().start, before.start);
    // Saved again over itself, the totals are copied into the new file.
    ASSERT_OK(saved.reopened->saveDocument(saved.path));
    saved.reopened->closeDocument();

    // Both files have to give complete totals on their own. The address of the path tells the
    // trace which of the two is being read.
    for (const std::wstring* path : {&saved.path, &copyPath}) {
        SCOPED_TRACE(path == &copyPath ? "the copy" : "saved again");
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        ASSERT_OK(document->openDocument(*path));
        auto* again = objectCast<DSDataSource>(checkedDataSource(*document, true));
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->passState().totallerComplete);
        ASSERT_OK(again->startBackgroundProcessing(nullptr, 0, false));
        // Opening and running record no error on the document, so the totals were not silently
        // refused and made again.
        EXPECT_EQ(document->getLastErrorStatus(), Status::ok);
        expectTotalsOfEveryRecord(*again, RoadFields(*document->getReportDefinition()), saved.judgeData);
        document->closeDocument();
    }
}

// A formula of constants alone has the same value for each record, and reopening must not take it
// for one that needs computing again, which would also cost the saved totals.
TEST(TotalsRoad, ConstantFormulasKeepTheSavedFormulasAndTotalsValid)
{
    SavedOrders saved([](GroupedOrders& orders) {
        orders.report.placeField(orders.report.section(AreaPairKind::report),
                                 orders.report.addFormula(L"Three", L"1 + 2"));
    });
    ComPtr<IStorage> storage;
    ASSERT_OK(openCompoundFile(saved.path, storage));
    EXPECT_TRUE(hasStreamNamed(*storage, L"ConstantRecordsStream "));
    // Lets go of the file before the report is opened from the same path.
    storage = nullptr;

    DSDataSource* dataSource = saved.reopen();
    ASSERT_NE(dataSource, nullptr);
    EXPECT_EQ(saved.reopened->getLastErrorStatus(), Status::ok);
    // Nothing is computed again from the saved records.
    EXPECT_TRUE(dataSource->passState().formulasValid);
    EXPECT_TRUE(dataSource->passState().totallerComplete);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    const RDReportDefinition& report = *saved.reopened->getReportDefinition();
    expectTotalsOfEveryRecord(*dataSource, RoadFields(*saved.reopened->getReportDefinition()), saved.judgeData);

    RDFormulaFieldDefinition* three = report.getFieldManager()->findFormulaField(L"Three");
    ASSERT_NE(three, nullptr);
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    DSRecordPosition start;
    ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    FieldValueRef value;
    ASSERT_OK(window->getCurrentValue(*three, value));
    // 1 + 2 is 3, held in hundredths as 300. The formula was not marked for computing, so this
    // value comes from the saved constants.
    EXPECT_EQ(numberOf(value), 3 * numberScale);
}

TEST(TotalsRoad, AReportWithAColumnKnownBeforeReadingIsSavedWithItsData)
{
    // The column's value lies with the data source's constant values, which go into a stream of their own.
    SavedOrders saved([](GroupedOrders& orders) {
        RDDatabaseFieldDefinition& shop = orders.report.column(L"orders.shop");
        // The column description is copied, changed and set back, since the field takes a new
        // description as a whole.
        DatabaseColumn column = shop.getColumn();
        column.isKnownBeforeReading = true;
        shop.setColumn(column);
        orders.report.placeField(orders.report.section(AreaPairKind::report), shop);
    });
    ComPtr<IStorage> storage;
    ASSERT_OK(openCompoundFile(saved.path, storage));
    EXPECT_TRUE(hasStreamNamed(*storage, L"ConstantRecordsStream "));
    // The stream of constants stands beside the totals and does not take their place; both must be
    // in the file.
    EXPECT_TRUE(hasStreamNamed(*storage, L"TotallerStream "));
}

// Puts a constant value into the data source by hand, then follows it through a repeated check of
// the report and into the bytes of the saved file.
TEST(TotalsRoad, ConstantValuesOutliveTheChecksOfTheReportAndGoIntoTheSavedData)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"orders.rpt");
    SqliteFixture data(ordersSql);
    GroupedOrders orders(data);
    RDDatabaseFieldDefinition& shop = orders.report.column(L"orders.shop");
    DatabaseColumn column = shop.getColumn();
    column.isKnownBeforeReading = true;
    shop.setColumn(column);
    orders.report.placeField(orders.report.section(AreaPairKind::report), shop);
    auto* dataSource = objectCast<DSDataSource>(checkedDataSource(*orders.report.document, false));
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    const DSFieldSlot* slot = dataSource->findFieldSlot(shop);
    ASSERT_NE(slot, nullptr);
    // A column known before reading has one place for the whole source instead of one in each
    // record. The value written below would not be found if the slot were of another kind.
    ASSERT_EQ(slot->kind, FieldSlotKind::sourceLevel);
    // The value that the data source keeps for the whole run.
    const std::wstring_view text = L"Main";
    // Room for five characters, four letters and the end mark. The vector starts as zeros, so
    // copying only the letters leaves the mark in place.
    std::vector<std::uint8_t> bytes((text.size() + 1) * sizeof(wchar_t));
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(wchar_t));
    dataSource->getDataSourceRecord().setValueBlock(DSDataSourceRecord::Side::others, slot->nullBit, bytes);

    // Makes a new window on each call, so the value is read afresh from the data source. It
    // returns a value and therefore uses checks that do not leave the function; a missing value
    // shows as (none).
    const auto shown = [&] {
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
        DSRecordPosition start;
        EXPECT_OK(window->moveToRecord(start, nullptr, false, 0, true));
        FieldValueRef value;
        EXPECT_OK(window->getCurrentValue(shop, value));
        const void* valueBytes = nullptr;
        return value && succeeded(value->getValue(valueBytes)) ? std::wstring(valueAsText(valueBytes)) : L"(none)";
    };
    EXPECT_EQ(shown(), text);
    // Checked again as the next print does, the report is the same and the value stays.
    DSDataSourceBase* checked = dataSource;
    ASSERT_OK(orders.report.document->savedData().manager().checkForDataSourceChanges(checked, {}));
    // The check finds no change in the report, so it must not clear the constants: they are set
    // once and no record would bring them back.
    EXPECT_EQ(shown(), text);

    orders.report.document->setSaveDataWithReport(true);
    ASSERT_OK(orders.report.document->saveDocument(path));
    ASSERT_OK(orders.report->getDatabaseDefinition()->closeConnections(false));
    // Closed before the file is opened as a storage, so that what is read is the finished file.
    orders.report.document->closeDocument();
    ComPtr<IStorage> storage;
    ASSERT_OK(openCompoundFile(path, storage));
    std::vector<std::uint8_t> saved;
    ASSERT_TRUE(readStreamNamed(*storage, L"ConstantRecordsStream ", saved));
    // Searches the raw stream, with no unpacking, for the ten bytes of the text with its end mark.
    // They must lie there just as they do in memory.
    EXPECT_NE(std::search(saved.begin(), saved.end(), bytes.begin(), bytes.end()), saved.end());
}

// Each kind of damage gets a report saved anew, and the bytes are changed before reopening. The
// run must succeed all the same, with the unusable stream let go and the totals equal to SQL's.
TEST(TotalsRoad, DamagedSavedTotalsAreMadeAgainFromTheSavedRecords)
{
    for (const StreamDamage& damage : streamDamages()) {
        SCOPED_TRACE(damage.what);
        SavedOrders saved;
        saved.changeSavedTotals(damage.change);
        DSDataSource* dataSource = saved.reopen();
        ASSERT_NE(dataSource, nullptr);
        const Status started = dataSource->startBackgroundProcessing(nullptr, 0, false);
        reportChain(started, "reopened run");
        ASSERT_OK(started);
        // The reason stays on the document, and the saved records give the totals again.
        EXPECT_TRUE(failed(saved.reopened->getLastErrorStatus()));
        EXPECT_FALSE(dataSource->getTotallerStream().exists());
        expectTotalsOfEveryRecord(*dataSource, RoadFields(*saved.reopened->getReportDefinition()), saved.judgeData);
    }
}

TEST(TotalsRoad, DamagedSavedRecordsUnderDamagedTotalsGiveTheirReason)
{
    SavedOrders saved;
    // An empty stream leaves no saved totals to use, which forces the run to read the saved
    // records.
    saved.changeSavedTotals([](std::vector<std::uint8_t>& bytes) { bytes.clear(); });
    saved.changeSavedStream(L"SavedRecordsStream ", [](std::vector<std::uint8_t>& bytes) {
        // Leaves the first quarter as it was saved and changes each seventh byte from there: in a
        // stream of 400 bytes those at 100, 107, 114 and so on. Exclusive or with a mask that is
        // not zero alters each byte it touches.
        for (std::size_t at = bytes.size() / 4; at < bytes.size(); at += 7)
            bytes[at] ^= 0x5A;
    });
    DSDataSource* dataSource = saved.reopen();
    ASSERT_NE(dataSource, nullptr);
    const Status started = dataSource->startBackgroundProcessing(nullptr, 0, false);
    ASSERT_TRUE(failed(started));
    // The totals are made again from the saved records, and reading them fails: the host must learn why, which
    // the reader of the saved records has recorded.
    const CSErrorRef chain = setCurrentErrorCode(started);
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(chain->hasCode(SavedDataError::databaseRecordNotRead));
    std::wstring text;
    // The status is dropped on purpose; what counts here is that there is a text to show.
    static_cast<void>(getErrorText(chain, text));
    EXPECT_FALSE(text.empty()) << "a failure with no description tells the host nothing";
}

TEST(TotalsRoad, TextGroupsFollowTheReportsCaseOption)
{
    // Six kinds of customer with 50 orders each. The CASE has no branch for a remainder of 5, so
    // those customers are null. Without case there are three groups, alpha, beta and null; with
    // case there are six.
    const std::string sql = "CREATE TABLE orders(id INTEGER, customer TEXT, amount NUMERIC);"
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                            "INSERT INTO orders SELECT i, CASE i % 6 WHEN 0 THEN 'alpha' WHEN 1 THEN 'Alpha' WHEN 2 "
                            "THEN 'ALPHA' WHEN 3 THEN 'beta' WHEN 4 THEN 'Beta' END, i % 7 FROM n;";
    for (const bool ignoreCase : {true, false}) {
        SCOPED_TRACE(ignoreCase ? "without case" : "with case");
        SqliteFixture data(sql);
        TestReport report;
        // Set before the data source is made, since it decides which records fall into one group.
        report->setCaseInsensitiveCompare(ignoreCase);
        addSqliteTable(report.definition(), data, L"orders");
        RDDatabaseFieldDefinition& id = report.column(L"orders.id");
        report.placeField(report.detail(), id);
        RDGroupAreaPair& byCustomer = report.addGroup(report.column(L"orders.customer"));
        RDSummaryFieldDefinition& sum = report.addSum(report.column(L"orders.amount"), &byCustomer);
        RDSummaryFieldDefinition* count = nullptr;
        ASSERT_OK(report.fields().getSummaryField(
            {.areaPair = &byCustomer, .field = &report.column(L"orders.amount"), .operation = SummaryOperation::count},
            count));
        report.placeField(report.section(AreaPairKind::group, false), sum);
        report.placeField(report.section(AreaPairKind::group, false), *count);
        DSDataSourceBase* dataSource = checkedDataSource(*report.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));

        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
        DSRecordPosition start;
        ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
        int records = 0;
        for (; !window->isEndOfData() && records < 1000; ++records) {
            FieldValueRef value;
            ASSERT_OK(window->getCurrentValue(id, value));
            const std::string orderId = std::to_string(static_cast<int>(numberOf(value).value_or(0) / numberScale));
            // IS is used because = never holds between two nulls: order 5 has a null customer and
            // would match no row, not even its own.
            const std::string same =
                ignoreCase ? "lower(customer) IS (SELECT lower(customer) FROM orders WHERE id = " + orderId + ")"
                           : "customer IS (SELECT customer FROM orders WHERE id = " + orderId + ")";
            ASSERT_OK(window->getCurrentValue(sum, value));
            EXPECT_EQ(numberOf(value), data.number("SELECT sum(amount) * 100 FROM orders WHERE " + same))
                << "order " << orderId;
            ASSERT_OK(window->getCurrentValue(*count, value));
            // For order 6, an alpha, the count is 150 without case and 50 with case, held as 15000
            // and 5000.
            EXPECT_EQ(numberOf(value), data.number("SELECT count(amount) * 100 FROM orders WHERE " + same))
                << "order " << orderId;
            ASSERT_OK(window->moveNext(nullptr, false, 0));
        }
        EXPECT_EQ(records, 300);
    }
}

TEST(TotalsRoad, TheOthersOfATopNTotalEveryGroupBeyondIt)
{
    SqliteFixture data(ordersSql);
    TestReport report;
    addSqliteTable(report.definition(), data, L"orders");
    RDDatabaseFieldDefinition& id = report.column(L"orders.id");
    report.placeField(report.detail(), id);
    RDGroupAreaPair& byRegion = report.addGroup(report.column(L"orders.region"));
    RDSummaryFieldDefinition& sum = report.addSum(report.column(L"orders.amount"), &byRegion);
    report.placeField(report.section(AreaPairKind::group, false), sum);
    // The groups are ranked by their own sum, highest first, and the option below keeps one of
    // them. The other two regions are joined into a single group that follows it.
    ASSERT_TRUE(report->setGroupSortField(0, std::make_unique<RDSortField>(&sum, SortDirection::descending)));
    byRegion.getGroupOptions().setGroupSortOptions(1, false, false);
    DSDataSourceBase* dataSource = checkedDataSource(*report.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    // A pass over records that are all read finishes nothing again: the totaller was finished once, at the end of
    // the data, and selecting the top group a second time would take the others' records from its counts again.
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));

    const int top =
        static_cast<int>(data.number("SELECT region FROM orders GROUP BY region ORDER BY sum(amount) DESC LIMIT 1"));
    const double topSum = data.number("SELECT sum(amount) * 100 FROM orders WHERE region = " + std::to_string(top));
    // The joined group must show the sum over both remaining regions, not the sum of the region
    // that a record came from.
    const double othersSum = data.number("SELECT sum(amount) * 100 FROM orders WHERE region <> " + std::to_string(top));
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    DSRecordPosition start;
    ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    int records = 0;
    bool inOthers = false;
    for (; !window->isEndOfData() && records < 1000; ++records) {
        FieldValueRef value;
        ASSERT_OK(window->getCurrentValue(id, value));
        const int orderId = static_cast<int>(numberOf(value).value_or(0) / numberScale);
        const bool isTop = orderId % 3 == top;
        // The top group comes first, then the others as one.
        EXPECT_FALSE(isTop && inOthers) << "order " << orderId;
        // Stays set from the first record outside the top region, so a later record of that region
        // fails the check above.
        inOthers = inOthers || !isTop;
        ASSERT_OK(window->getCurrentValue(sum, value));
        EXPECT_EQ(numberOf(value), isTop ? topSum : othersSum) << "order " << orderId;
        ASSERT_OK(window->moveNext(nullptr, false, 0));
    }
    // The records of the other regions are joined and not left out, so the walk still meets all
    // 600.
    EXPECT_EQ(records, 600);
}

// Changes the unpacked region and packs it again, so the packing itself stays valid and only the
// reader of the region can object. The run afterwards must make the totals anew from the saved
// records.
TEST(TotalsRoad, SavedTotalsGarbledWithinTheirPackingAreRefusedAndMadeAgain)
{
    // The region of spilled totals (little-endian): a 38-byte header, whose first words are the layout version and
    // the header's size and whose third is the number of levels, then a header of 44 bytes a level.
    struct Damage
    {
        const char* what;
        std::function<void(std::vector<std::byte>&)> change;
        /// Where the reader of the region refused it.
        Status site;
    };
    // Fills count bytes from the given offset. The assertion keeps the range inside the region,
    // and it leaves only this function when it fails.
    const auto fill = [](std::vector<std::byte>& region, std::size_t from, std::size_t count, std::uint8_t value) {
        ASSERT_LE(from + count, region.size());
        std::fill_n(region.begin() + static_cast<std::ptrdiff_t>(from), count, std::byte{value});
    };
    // With two-byte words in little-endian order, the bytes 00 09 make the version 0x0900, and
    // offset 4 is the third word, the number of levels. The three level headers take 3 * 44 = 132
    // bytes, from 38 to 169.
    const Damage damages[] = {
        {"a layout version never written", [&](auto& region) { fill(region, 0, 1, 0x00), fill(region, 1, 1, 0x09); },
         TotallerError::layoutVersion},
        {"a huge number of levels", [&](auto& region) { fill(region, 4, 2, 0xFF); }, TotallerError::spillHeaderRead},
        {"level headers of huge counts", [&](auto& region) { fill(region, 38, 3 * 44, 0xFF); },
         TotallerError::levelHeaderRead},
        {"everything after the header", [&](auto& region) { fill(region, 38, region.size() - 38, 0xA5); },
         TotallerError::levelHeaderRead},
    };
    // The same key and start vector serve to unpack and to pack again; with others the block could
    // not be read back at all, and the test would stop short of the region.
    const Encipherment cipher = CipherSetup{installationStreamKey(), spillFileIV()};
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        SavedOrders saved;
        saved.changeSavedTotals([&](std::vector<std::uint8_t>& bytes) {
            CSMemFile packed(std::as_bytes(std::span(bytes)));
            CSMemFile region;
            std::uint32_t size = 0;
            ASSERT_OK(CSCompressStream().decompress(packed, 0, static_cast<std::uint32_t>(bytes.size()), region, size,
                                                    cipher));
            std::vector<std::byte> changed = region.detach();
            damage.change(changed);
            CSMemFile source(changed);
            CSMemFile repacked;
            std::uint32_t length = 0;
            ASSERT_OK(CSCompressStream().compress(&source, 0, static_cast<std::uint32_t>(changed.size()), repacked,
                                                  length, cipher));
            // The saved data names the block's old length: the new one must fit in it for its reader to get it.
            ASSERT_LE(length, bytes.size());
            const std::span<const std::byte> block = repacked.bytes();
            // The stream keeps its old length. A shorter block is put at its start and the rest is
            // filled with zeros.
            std::fill(bytes.begin(), bytes.end(), 0);
            std::memcpy(bytes.data(), block.data(), block.size());
        });
        DSDataSource* dataSource = saved.reopen();
        ASSERT_NE(dataSource, nullptr);
        // Loading the saved data reads the totals: the region is unpacked, and its reader refuses it.
        ASSERT_NE(dataSource->getSavedRecords(true), nullptr);
        // The document keeps the outer error, that loading failed, while the current error chain
        // names the step that refused the region. The absence of copyingIn shows that the block
        // had already been copied in by then.
        EXPECT_EQ(saved.reopened->getLastErrorStatus(), TotallerError::loadingSpilled);
        ASSERT_NE(getCurrentError(), nullptr);
        EXPECT_TRUE(getCurrentError()->hasCode(damage.site));
        EXPECT_FALSE(getCurrentError()->hasCode(TotallerError::copyingIn));
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        EXPECT_FALSE(dataSource->getTotallerStream().exists());
        expectTotalsOfEveryRecord(*dataSource, RoadFields(*saved.reopened->getReportDefinition()), saved.judgeData);
    }
}

/// Every group's sum, count and maximum at both levels of a report grouped by region and bucket, against SQL.
void expectGroupTotalsOfRegionsAndBuckets(DSDataSourceBase& dataSource, RDReportDefinition& report,
                                          const SqliteFixture& judgeData)
{
    // This list and the SQL below it run in parallel, so a change in one needs the same change in
    // the other.
    const SummaryOperation kinds[] = {SummaryOperation::sum, SummaryOperation::count, SummaryOperation::maximum};
    const char* const sqlOf[] = {"sum(amount) * 100", "count(amount) * 100", "max(amount) * 100"};
    RDFieldManager& fields = *report.getFieldManager();
    RDDatabaseFieldDefinition* region = nullptr;
    RDDatabaseFieldDefinition* bucket = nullptr;
    RDDatabaseFieldDefinition* amount = nullptr;
    ASSERT_OK(fields.findDatabaseField(L"orders.region", region));
    ASSERT_OK(fields.findDatabaseField(L"orders.bucket", bucket));
    ASSERT_OK(fields.findDatabaseField(L"orders.amount", amount));
    std::vector<RDSummaryFieldDefinition*> totals;
    for (std::size_t group = 0; group < 2; ++group)
        for (const SummaryOperation kind : kinds) {
            RDSummaryFieldDefinition* summary = nullptr;
            ASSERT_OK(fields.getSummaryField(
                {.areaPair = report.getGroupAreaPair(group), .field = amount, .operation = kind}, summary));
            // The totals lie three to a group level: index / 3 gives the level and index % 3 the
            // operation. Index 4 is the count at the bucket level.
            totals.push_back(summary);
        }

    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
    DSRecordPosition start;
    ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    std::set<int> groupsSeen;
    for (int records = 0; !window->isEndOfData() && records < 1000; ++records) {
        FieldValueRef value;
        ASSERT_OK(window->getCurrentValue(*region, value));
        // Group values are read from the record itself, because this report carries no order id
        // from which they could be worked out.
        const std::string regionValue = std::to_string(static_cast<int>(*numberOf(value) / numberScale));
        ASSERT_OK(window->getCurrentValue(*bucket, value));
        const std::string bucketValue = std::to_string(static_cast<int>(*numberOf(value) / numberScale));
        groupsSeen.insert(std::stoi(regionValue) * 4 + std::stoi(bucketValue));
        const std::string wheres[] = {"region = " + regionValue,
                                      "region = " + regionValue + " AND bucket = " + bucketValue};
        for (std::size_t index = 0; index < totals.size(); ++index) {
            ASSERT_OK(window->getCurrentValue(*totals[index], value));
            const std::string& where = wheres[index / 3];
            // Counting the amounts that are not null finds groups without values. Their sum and
            // maximum are expected empty, while the count, at remainder 1, is expected as 0.
            const std::optional<double> expected =
                judgeData.number("SELECT count(amount) FROM orders WHERE " + where) == 0 && index % 3 != 1
                    ? std::nullopt
                    : std::optional<double>(
                          judgeData.number(std::string("SELECT ") + sqlOf[index % 3] + " FROM orders WHERE " + where));
            EXPECT_EQ(numberOf(value), expected) << where << ", total " << index;
        }
        ASSERT_OK(window->moveNext(nullptr, false, 0));
    }
    // Counts groups and not records, since grouping on the server may change how many records
    // arrive. Three regions of four buckets give 12, the one with only null amounts included.
    EXPECT_EQ(groupsSeen.size(), 12u);
}

// The same totals are expected four times: grouped on the server and here, and each of these live
// and again from the saved file.
TEST(TotalsRoad, GroupTotalsAreTheSameGroupedOnTheServerOrHereLiveAndSaved)
{
    for (const bool onServer : {false, true}) {
        SCOPED_TRACE(onServer ? "on the server" : "here");
        TempFolder folder;
        const std::wstring path = folder.file(L"orders.rpt");
        SqliteFixture judgeData(ordersSql);
        {
            SqliteFixture data(ordersSql);
            TestReport report;
            addSqliteTable(report.definition(), data, L"orders");
            report.placeField(report.detail(), report.column(L"orders.amount"));
            // Hides the detail areas, so the report prints group totals and no single order.
            for (RDArea* area : {report->getDetailArea()->getHeaderArea(), report->getDetailArea()->getFooterArea()})
                area->getOptions().showArea = false;
            // The entries of a braced list are evaluated from left to right, so region becomes the
            // outer group and bucket the inner one.
            RDGroupAreaPair* pairs[] = {&report.addGroup(report.column(L"orders.region")),
                                        &report.addGroup(report.column(L"orders.bucket"))};
            report->setPerformGroupingOnServer(onServer);
            for (std::size_t group = 0; group < 2; ++group)
                for (const SummaryOperation kind :
                     {SummaryOperation::sum, SummaryOperation::count, SummaryOperation::maximum}) {
                    RDSummaryFieldDefinition* summary = nullptr;
                    ASSERT_OK(report.fields().getSummaryField(
                        {.areaPair = pairs[group], .field = &report.column(L"orders.amount"), .operation = kind},
                        summary));
                    report.placeField(report.section(AreaPairKind::group, false, group), *summary);
                }
            DSDataSourceBase* dataSource = checkedDataSource(*report.document, false);
            ASSERT_NE(dataSource, nullptr);
            ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
            expectGroupTotalsOfRegionsAndBuckets(*dataSource, report.definition(), judgeData);

            report.document->setSaveDataWithReport(true);
            ASSERT_OK(report.document->saveDocument(path));
            ASSERT_OK(report->getDatabaseDefinition()->closeConnections(false));
            report.document->closeDocument();
            data.execute("DROP TABLE orders");
        }
        // Called after the inner scope has ended, when the live report and its table are gone, so
        // the reopened report starts without an engine from the first run.
        releaseSharedQueryEngine();

        // The totals of records that the server grouped come back as they were saved.
        const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        ASSERT_OK(reopened->openDocument(path));
        auto* dataSource = objectCast<DSDataSource>(checkedDataSource(*reopened, true));
        ASSERT_NE(dataSource, nullptr);
        // The totals have to come complete from the file. With the table dropped, the server
        // cannot group the orders a second time.
        EXPECT_TRUE(dataSource->passState().totallerComplete);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        expectGroupTotalsOfRegionsAndBuckets(*dataSource, *reopened->getReportDefinition(), judgeData);
        reopened->closeDocument();
    }
}

} // namespace
} // namespace zentyr::test
