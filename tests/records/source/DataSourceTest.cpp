/*
 * Data sources are run here over a small SQLite table, and what they deliver is compared with what
 * SQL gives for the same question. ReportOverOrders builds the report, layout, state and data
 * source as a manager would: prepare() hands over the report's changes, run() also performs the
 * first pass, and record windows then walk the result. Many tests drop the table after the first
 * run, which proves that a later run works from the saved records alone. Number values are in
 * hundredths throughout, so an amount of 1 is expected as 100.
 */
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FormulaKind.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/buffers/DSRecordBuffer.h"
#include "database/DBDatabaseDefinition.h"
#include "records/layout/DSRecordLayout.h"
#include "records/state/DSReportState.h"
#include "model/alerts/RDReportAlert.h"
#include "support/streams/CSRecordStream.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StreamFixtures.h"
#include "records/source/DSDataSource.h"
#include "records/saved/SRSavedRecords.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/source/DSSyncStatusSink.h"
#include "records/source/SourceMessages.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "fields/kinds/RDRunningTotalCondition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "records/source/DSDrillDownDataSource.h"
#include "model/groups/RDSortField.h"
#include "records/bursting/RDBurstingField.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDValueRangeList.h"
#include "support/dates/Periods.h"
#include "fields/values/TypedValue.h"
#include "records/window/DSRecordWindow.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "support/dates/Dates.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"
#include "records/window/DSRunningTotalContext.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/DSSummaryInfoList.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StateHost.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>

namespace zentyr {
namespace {

/// What a data source's manager would be: it only says, as the manager does, whether the database is deferred.
class TestOwner final : public DSDataSourceOwner
{
public:
    void removeDataSource(DSDataSourceBase&) override {}
    // Without a database definition the database counts as deferred; prepare() therefore fills in
    // the pointer before the data source gets its manager.
    bool isDatabaseDeferred() const override { return !database || database->isDatabaseDeferred(); }
    std::uint16_t indexOfDataSource(const DSDataSourceBase*) const override { return 0; }
    bool ownsMainReport() const override { return true; }
    DSDataSourceBase* findSubreportDataSource(std::uint32_t, std::uint16_t) override { return nullptr; }
    // No statistics are kept unless a test sets this pointer, and the test has to clear it again
    // before its statistics go.
    DSTimingStatistics* getTimingStatistics() override { return timing; }

    const DBDatabaseDefinition* database = nullptr;
    DSTimingStatistics* timing = nullptr;
};

/// The value of a number field in hundredths; none for null.
std::optional<double> numberOf(const FieldValueRef& value)
{
    // A missing value, a failed read and a null pointer all count as null. The bytes are copied
    // out, which asks nothing of their alignment.
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)) || !bytes)
        return std::nullopt;
    double hundredths = 0;
    std::memcpy(&hundredths, bytes, sizeof hundredths);
    return hundredths;
}

/// A report over one SQLite table of orders, with the record layout, report state and data source that its data
/// source manager would make.
struct ReportOverOrders
{
    // The table is created before the given statements run, so they may insert, update or alter
    // it. Amount and id are both placed in the details, which makes them part of the records read.
    explicit ReportOverOrders(const std::string& rows)
        : data("CREATE TABLE orders(id INTEGER, amount NUMERIC, customer TEXT); " + rows)
    {
        test::addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), amount());
        report.placeField(report.detail(), report.column(L"orders.id"));
    }
    ~ReportOverOrders()
    {
        // The data source was created on the layout and the state, so it goes first, then the
        // state, then the layout it was made from. The last two are counted by hand: each addRef
        // in prepare() is matched by a release here.
        dataSource.reset();
        if (state)
            state->release();
        if (layout)
            layout->release();
    }
    ReportOverOrders(const ReportOverOrders&) = delete;
    ReportOverOrders& operator=(const ReportOverOrders&) = delete;

    RDDatabaseFieldDefinition& amount() const { return report.column(L"orders.amount"); }

    void select(std::wstring formula) const
    {
        report->setFormulaText(*report->getRecordSelection(), std::move(formula), FormulaSyntax::zentyrScript);
    }

    /// Makes the data source on first use, and hands it the report's changes since the last analysis.
    DSDataSource& prepare()
    {
        // The levels run from 0 for the whole report to one past the number of groups, the record
        // level. A report without groups thus has levels 0 and 1, and its records are at level 1.
        const LevelRange levels{0, static_cast<std::uint16_t>(report->getGroupCount() + 1), true};
        // The three objects are made once and kept. A later call only rebuilds the layout in
        // place, so the saved records of an earlier run are still there to be recycled.
        if (!layout) {
            layout = new DSRecordLayout(report.definition());
            layout->addRef();
            EXPECT_OK(layout->build(levels, false));
            state = new DSReportState(*layout, host);
            state->addRef();
            EXPECT_OK(DSDataSource::create(*layout, report->getDatabaseDefinition(), nullptr, state, dataSource));
            // The owner needs the definition first, because isDatabaseDeferred answers from it.
            owner.database = report->getDatabaseDefinition();
            dataSource->setManager(&owner);
        } else {
            EXPECT_OK(layout->build(levels, false));
        }
        DSReportChangeSet changes;
        // The analysis fills the change set by comparing the report with what the state knows, and
        // onReportChanged then decides what the data source may keep.
        EXPECT_OK(state->buildFirstPassAnalysis(nullptr, changes, 0, false));
        EXPECT_OK(dataSource->onReportChanged(*state, changes, false));
        return *dataSource;
    }

    /// The data source, checked against the report and with its first pass run.
    DSDataSource& run(DSStatusSink* sink = nullptr)
    {
        DSDataSource& prepared = prepare();
        // A count of 0 sets no limit. The call returns when the pass is over, so a test can look
        // at the records directly afterwards.
        EXPECT_OK(prepared.startBackgroundProcessing(sink, 0, false));
        return prepared;
    }

    /// What `read` makes of a field's value at every record that a window walks, in order; the window shares
    /// `context` when one is given.
    template <typename Read>
    static auto collect(DSDataSource& walked, RDFieldDefinition& field, Read read,
                        DSRunningTotalContext* context = nullptr)
    {
        // The element type is whatever read returns for a value, so one walk serves numbers, texts
        // and bytes.
        std::vector<decltype(read(FieldValueRef()))> found;
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&walked);
        // The context has to be shared before the first move, so that the window works with it
        // from its first record on.
        window->setSharedContext(context);
        DSRecordPosition start;
        EXPECT_OK(window->moveToRecord(start, nullptr, false, 0, true));
        // The record the window starts on is processed by hand. The loop makes no such call, so
        // later records must reach the context through the window's moves.
        if (context)
            EXPECT_OK(context->processRecord(*window));
        // The guard ends the walk if moving on fails to reach the end of the data; the test then
        // fails on its counts instead of hanging.
        for (int guard = 0; !window->isEndOfData() && guard < 100000; ++guard) {
            FieldValueRef value;
            EXPECT_OK(window->getCurrentValue(field, value));
            found.push_back(read(value));
            EXPECT_OK(window->moveNext(nullptr, false, 0));
        }
        return found;
    }

    /// The texts of a field at every record that a window walks, in order; "(none)" for a null.
    std::vector<std::wstring> texts(DSDataSource& walked, RDFieldDefinition& field) const
    {
        // The empty text and null stay apart: an empty text has bytes, a null has none.
        return collect(walked, field, [](const FieldValueRef& value) {
            const void* bytes = nullptr;
            return value && succeeded(value->getValue(bytes)) && bytes
                       ? std::wstring(static_cast<const wchar_t*>(bytes))
                       : std::wstring(L"(none)");
        });
    }

    /// A column of the table, shown in the details.
    RDDatabaseFieldDefinition& show(const wchar_t* column)
    {
        RDDatabaseFieldDefinition& field = report.column(column);
        // Placing the column in the details makes it part of the records, so it has to be done
        // before the run whose records should hold it.
        report.placeField(report.detail(), field);
        return field;
    }

    /// The amounts, in hundredths, of every record that a window walks, in order; nulls are left out.
    std::vector<double> walk(DSDataSource& walked) const
    {
        std::vector<double> amounts;
        // Dropping nulls shortens the list, so a size compared with a record count is right only
        // where no amount is null.
        for (const std::optional<double>& amount : collect(walked, amount(), numberOf))
            if (amount)
                amounts.push_back(*amount);
        return amounts;
    }

    /// What a window that walks the records shows of the first group, a customer: each record's id, and the ids
    /// where a customer begins and where it ends.
    struct GroupWalk
    {
        // The ids are plain numbers here, not hundredths, so they compare directly with those
        // selected by SQL.
        std::vector<double> ids;
        std::vector<double> begins;
        std::vector<double> ends;
    };

    /// A walk of a window that skips groups as `skipGroups` and `skipLevel` ask.
    GroupWalk walkGroups(DSDataSource& walked, bool skipGroups, std::uint16_t skipLevel) const
    {
        GroupWalk shown;
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&walked);
        DSRecordPosition start;
        // The same two arguments go to the first move and to each later one, so the window skips
        // by one rule from the start.
        EXPECT_OK(window->moveToRecord(start, nullptr, skipGroups, skipLevel, true));
        for (int guard = 0; !window->isEndOfData() && guard < 20; ++guard) {
            FieldValueRef id;
            EXPECT_OK(window->getCurrentValue(report.column(L"orders.id"), id));
            shown.ids.push_back(numberOf(id).value_or(-1) / 100);
            // Level 1 is the first group and level 0 the whole report. A change at either begins a
            // new customer, while one at level 2 or deeper only begins an inner group.
            if (window->isGroupSkip() && window->getGroupSkipLevel() <= 1)
                shown.begins.push_back(shown.ids.back());
            if (window->isGroupEnd() && window->getGroupEndLevel() <= 1)
                shown.ends.push_back(shown.ids.back());
            EXPECT_OK(window->moveNext(nullptr, skipGroups, skipLevel));
        }
        return shown;
    }

    // The layout and the state are made from the report and the host, so these members have to
    // outlive them; the destructor lets go of both before any member is destroyed.
    test::TestReport report;
    test::SqliteFixture data;
    test::StateHost host;
    TestOwner owner;
    DSRecordLayout* layout = nullptr;
    DSReportState* state = nullptr;
    std::unique_ptr<DSDataSource> dataSource;
};

std::string manyOrders(int count)
{
    // Row i has the amount ((i * 37) % 1000) / 4, so row 1 has 9.25 and row 28 has 36 / 4 = 9.
    // Amounts lie between 0 and 249.75 and repeat only after 1000 rows, because 37 and 1000 share
    // no factor. The customers go round from c0 to c6 by i % 7.
    std::string sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                      std::to_string(count) +
                      ") INSERT INTO orders SELECT i, (i * 37) % 1000 / 4.0, 'c' || (i % 7) FROM n;";
    return sql;
}

// The count alone would not show a row read twice in place of another, so the sum of the amounts
// is compared with SQL's as well.
TEST(DataSource, ReadsEveryRowOnceInOnePass)
{
    ReportOverOrders orders(manyOrders(2500));
    DSDataSource& dataSource = orders.run();

    EXPECT_TRUE(dataSource.isComplete());
    EXPECT_FALSE(dataSource.isTwoPass());
    EXPECT_EQ(dataSource.getSavedRecordCount(), 2500u);
    EXPECT_EQ(dataSource.counters().recordsFetched, 2500u);
    const std::vector<double> amounts = orders.walk(dataSource);
    ASSERT_EQ(amounts.size(), 2500u);
    double sum = 0;
    for (const double hundredths : amounts)
        sum += hundredths;
    EXPECT_DOUBLE_EQ(sum / 100, orders.data.number("SELECT sum(amount) FROM orders"));
}

// A pass without rows still has to finish, or whoever waits for the first record would wait for
// good.
TEST(DataSource, AnEmptyTableGivesACompleteEmptyPass)
{
    ReportOverOrders orders("");
    DSDataSource& dataSource = orders.run();
    EXPECT_TRUE(dataSource.isComplete());
    EXPECT_EQ(dataSource.counters().recordsRead, 0u);
    EXPECT_TRUE(orders.walk(dataSource).empty());
}

TEST(DataSource, SelectsLocallyAndNumbersOnlyTheKeptRecords)
{
    ReportOverOrders orders(manyOrders(300));
    orders.select(L"Remainder({orders.id}, 3) = 0"); // no server can be asked for this
    DSDataSource& dataSource = orders.run();

    // All 300 rows are fetched because the server cannot judge the formula; recordsRead counts
    // only those kept, the 100 ids divisible by 3.
    EXPECT_EQ(dataSource.counters().recordsFetched, 300u);
    EXPECT_EQ(dataSource.counters().recordsRead, 100u);
    EXPECT_EQ(orders.walk(dataSource).size(), 100u);

    // Each kept record carries its number among the kept records in its last four bytes.
    std::set<std::uint32_t> numbers;
    const RefPtr<DSRecordBuffer> buffer = makeRef<DSRecordBuffer>(&dataSource);
    for (std::uint32_t number = 0; number < 100; ++number) {
        // readRecord takes the number by reference and may change it, so the loop counter is
        // copied.
        std::uint32_t read = number;
        ASSERT_OK(dataSource.readRecord(read, *buffer, nullptr, false, DSDataSourceBase::noRecord, true));
        numbers.insert(buffer->getStoredTrailer());
    }
    // A hundred different numbers of which the largest is 99 can only be 0 to 99, without a gap or
    // a repeat.
    EXPECT_EQ(numbers.size(), 100u);
    EXPECT_EQ(*numbers.rbegin(), 99u);
}

TEST(DataSource, StopsAtACountAndCountsThatAsComplete)
{
    ReportOverOrders orders(manyOrders(50));
    DSDataSource& dataSource = orders.prepare();
    // The run stops after 20 of the 50 rows, and the saved records still count as valid, not as
    // the remains of a broken pass.
    ASSERT_OK(dataSource.startBackgroundProcessing(nullptr, 20, true));
    EXPECT_TRUE(dataSource.passState().savedRecordsValid);
    EXPECT_EQ(dataSource.getSavedRecordCount(), 20u);
}

TEST(DataSource, ADeferredDatabaseGivesTenMadeUpRecordsInTwoPasses)
{
    ReportOverOrders orders(manyOrders(50));
    // Both the database definition and the host are told, since the owner answers from the
    // definition and the report state was made with the host.
    orders.report->getDatabaseDefinition()->setDatabaseDeferred(true);
    orders.host.deferred = true;
    DSDataSource& dataSource = orders.run();
    EXPECT_TRUE(dataSource.isTwoPass());
    // The ten records do not come from the table, which holds 50 rows.
    EXPECT_EQ(dataSource.getSavedRecordCount(), 10u);
}

TEST(DataSource, TheDatabaseIsNotDeferredUnlessAsked)
{
    // Twelve rows, so that real data cannot be taken for the ten made-up records.
    ReportOverOrders orders(manyOrders(12));
    EXPECT_FALSE(orders.report->getDatabaseDefinition()->isDatabaseDeferred()) << "a new database definition";
    EXPECT_EQ(orders.run().getSavedRecordCount(), 12u) << "real rows, not made-up ones";
}

TEST(DataSource, AFailedQueryHaltsTheDataSourceAndLeavesTheReportUsable)
{
    ReportOverOrders orders(manyOrders(5));
    DSDataSource& dataSource = orders.prepare();
    // The table goes after prepare(), so the data source is set up properly and only the query
    // itself fails.
    orders.data.execute("DROP TABLE orders");
    EXPECT_NE(dataSource.startBackgroundProcessing(nullptr, 0, false), Status::ok);
    EXPECT_TRUE(dataSource.isHalted());
    // A failed pass still counts as finished and closes its reading; both flags matter to readers
    // that would otherwise go on waiting.
    EXPECT_TRUE(dataSource.passState().firstPassFinished) << "no reader waits for records that will not come";
    EXPECT_FALSE(dataSource.passState().readingOpen);

    // A reader is told that there is nothing, and does not wait.
    const RefPtr<DSRecordBuffer> buffer = makeRef<DSRecordBuffer>(&dataSource);
    std::uint32_t number = 0;
    // The status may be a failure here and is not judged. What counts is that the buffer says it
    // is at the end.
    ignoreStatus(dataSource.readRecord(number, *buffer, nullptr, false, DSDataSourceBase::noRecord, true));
    EXPECT_TRUE(buffer->isAtEnd());
}

TEST(DataSource, DeliversRecordsInTheReportsSortOrder)
{
    ReportOverOrders orders(manyOrders(1500));
    orders.report->setRecordSortField(0, std::make_unique<RDSortField>(&orders.amount(), SortDirection::descending));
    DSDataSource& dataSource = orders.run();

    std::vector<double> expected;
    // The list holds amounts only. The 1500 rows contain equal amounts, but equal numbers look
    // alike in the list, so their order among themselves cannot upset the comparison.
    for (const double amount : orders.data.numbers("SELECT amount FROM orders ORDER BY amount DESC"))
        expected.push_back(amount * 100);
    EXPECT_EQ(orders.walk(dataSource), expected);
}

TEST(DataSource, CompletesTheMergeOfItsSortedBatchesOnRequest)
{
    ReportOverOrders orders(manyOrders(2500)); // three batches
    // With sorting refused to the server, the data source sorts each batch itself and merges the
    // batches as readers ask for records.
    orders.host.serverSorts = false;
    orders.report->setRecordSortField(0, std::make_unique<RDSortField>(&orders.amount(), SortDirection::descending));
    DSDataSource& dataSource = orders.run();
    // A reader that wants the first record only merges no further than it needs.
    const RefPtr<DSRecordBuffer> first = makeRef<DSRecordBuffer>(&dataSource);
    std::uint32_t number = 0;
    ASSERT_OK(dataSource.readRecord(number, *first, nullptr, false, DSDataSourceBase::noRecord, true));
    // If one read had already finished the merge, completeSort would have nothing to do and the
    // test would show nothing.
    ASSERT_FALSE(dataSource.getDataView().isSortComplete());

    ASSERT_OK(dataSource.completeSort());
    EXPECT_TRUE(dataSource.getDataView().isSortComplete());
    std::vector<double> expected;
    for (const double amount : orders.data.numbers("SELECT amount FROM orders ORDER BY amount DESC"))
        expected.push_back(amount * 100);
    // Walking after the completed merge also checks that the record already delivered is still in
    // its place.
    EXPECT_EQ(orders.walk(dataSource), expected);
}

TEST(DataSource, TimesItsPassesAndItsReadingOfTheDatabase)
{
    ReportOverOrders orders(manyOrders(100));
    DSTimingStatistics timing(*orders.report.document);
    // The owner gets the statistics before the first run, so that the first pass is timed.
    orders.owner.timing = &timing;
    orders.run();
    EXPECT_EQ(timing.getCount(TimingCategory::firstPass), 1u);
    EXPECT_EQ(timing.getCount(TimingCategory::readingDatabase), 1u);

    // A changed selection recycles the saved records: a pass, but no reading of the database.
    orders.select(L"{orders.amount} < 100");
    orders.run();
    EXPECT_EQ(timing.getCount(TimingCategory::readingDatabase), 1u);
    // The statistics were declared after the orders and are destroyed before them, so the owner
    // must not point to them while the data source is torn down.
    orders.owner.timing = nullptr;
}

TEST(DataSource, AChangedSelectionRecyclesTheSavedRecordsWithoutTheDatabase)
{
    ReportOverOrders orders(manyOrders(200));
    EXPECT_EQ(orders.run().getSavedRecordCount(), 200u);

    // Any attempt to query the table again now fails the run, so a complete second run must have
    // used the saved records.
    orders.data.execute("DROP TABLE orders"); // a new read of the database would fail
    orders.select(L"{orders.amount} < 100");
    DSDataSource& dataSource = orders.run();
    const double kept = orders.walk(dataSource).size();
    // The selection has to keep some records and drop others; otherwise a filter that does nothing
    // could pass.
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 200);
    // The count the data source gives for selected records has to match what a window delivers.
    EXPECT_EQ(dataSource.getSelectedRecordCount(), kept);
    EXPECT_TRUE(dataSource.isComplete());
}

/// Groups in a specified order that discard the records of no named group.
void nameCustomerGroups(RDGroupAreaPair& group, std::vector<RDValueRange> ranges)
{
    // The options are taken out, changed and set as a whole, so the group's other options stay as
    // they were.
    RDGroupOptions options = group.getGroupOptions();
    RDValueRangeList named;
    named.ranges = std::move(ranges);
    // With OthersMode::discard a record that matches no named range is left out of the data
    // instead of going to a group for the rest.
    named.othersMode = OthersMode::discard;
    options.setSortDirection(SortDirection::specified);
    options.setSpecifiedGroups(&named);
    group.setGroupOptions(options);
}

TEST(DataSource, NamedGroupsThatDiscardTheOthersDropTheirRecordsAndRefilterWithoutTheDatabase)
{
    ReportOverOrders orders(manyOrders(700));
    RDGroupAreaPair& group = orders.report.addGroup(orders.report.column(L"orders.customer"));
    // The groups are named Five and then Three, and the records are expected in that order.
    nameCustomerGroups(group, {{L"Five", L"{orders.customer} = 'c5'"}, {L"Three", L"{orders.customer} = 'c3'"}});
    // Ordering by customer descending puts c5 before c3, which matches the order of the names;
    // within a group the rows keep their order by id.
    const auto expected = [&](const char* customers) {
        std::vector<double> amounts;
        for (const double amount : orders.data.numbers(std::string("SELECT amount FROM orders WHERE customer IN (") +
                                                       customers + ") ORDER BY customer DESC, id"))
            amounts.push_back(amount * 100);
        return amounts;
    };
    DSDataSource& dataSource = orders.run();
    EXPECT_EQ(orders.walk(dataSource), expected("'c3', 'c5'"));
    // Each of the seven customers has 100 of the 700 rows, so two named groups keep 200.
    EXPECT_EQ(dataSource.getSavedRecordCount(), expected("'c3', 'c5'").size());

    // Naming other groups filters the saved records again: they still hold every record that the first run kept.
    const std::vector<double> before = expected("'c3'");
    orders.data.execute("DROP TABLE orders");
    // Only one of the two groups is named now, so the records of c5 have to drop out although
    // nothing can be read again.
    nameCustomerGroups(group, {{L"Three", L"{orders.customer} = 'c3'"}});
    DSDataSource& again = orders.run();
    EXPECT_TRUE(again.isComplete());
    EXPECT_EQ(orders.walk(again), before);
}

TEST(DataSource, TheBurstingIndexSettlesAChangedSelectionAsTheRecordsWould)
{
    struct Case
    {
        const wchar_t* selection;
        const char* where;
        /// None where the indexes answer a part of the selection.
        std::optional<BurstingResultKind> kind;
    };
    const Case cases[] = {
        {L"{orders.customer} = 'c3'", "customer = 'c3'", BurstingResultKind::exact},
        {L"{orders.customer} in ['c1', 'c5'] and Remainder({orders.id}, 2) = 0",
         "customer IN ('c1', 'c5') AND id % 2 = 0", std::nullopt},
        // A null makes the whole formula false; and no index answers the amounts, so the records judge every one.
        {L"{orders.customer} = 'c2' or {orders.amount} > 240",
         "customer IS NOT NULL AND (customer = 'c2' OR amount > 240)", BurstingResultKind::unusable},
        {L"not ({orders.customer} = 'c3')", "customer <> 'c3'", std::nullopt},
    };
    // Each case first runs without a selection, to save all records with an index on the customer,
    // and is then selected with the table gone. Three answers are compared: the records delivered,
    // their count, and how much the index settled.
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.where);
        // Every eleventh row gets a null customer, because a null has to fail "not equal to c3"
        // just as it fails "equal to c3".
        ReportOverOrders orders(manyOrders(3500) + "UPDATE orders SET customer = NULL WHERE id % 11 = 0;");
        orders.report->addBurstingField(std::make_unique<RDBurstingField>(&orders.report.column(L"orders.customer")));
        EXPECT_EQ(orders.run().getSavedRecordCount(), 3500u);
        std::vector<double> expected;
        for (const double amount :
             orders.data.numbers(std::string("SELECT amount FROM orders WHERE ") + each.where + " ORDER BY id"))
            expected.push_back(amount * 100);

        orders.data.execute("DROP TABLE orders"); // the saved records and their index must do
        orders.select(each.selection);
        DSDataSource& dataSource = orders.run();
        EXPECT_TRUE(dataSource.isComplete());
        EXPECT_EQ(orders.walk(dataSource), expected);
        EXPECT_EQ(dataSource.getSelectedRecordCount(), expected.size());
        // A case without a kind only demands that the index helped; whether it settled the
        // selection exactly or narrowed it is left open.
        if (each.kind)
            EXPECT_EQ(dataSource.getPrefilterResult(), *each.kind);
        else
            EXPECT_NE(dataSource.getPrefilterResult(), BurstingResultKind::unusable);
    }
}

TEST(DataSource, ADataSourceThatSharesAnothersRecordsTakesThemOverWithoutTheDatabase)
{
    ReportOverOrders orders(manyOrders(1200));
    // The sort happens in the data source, so there is a finished order that the second one has to
    // take over along with the records.
    orders.host.serverSorts = false;
    orders.report->setRecordSortField(0, std::make_unique<RDSortField>(&orders.amount(), SortDirection::ascending));
    DSDataSource& shared = orders.run();
    const std::vector<double> sharedOrder = orders.walk(shared);
    // The second data source is created after this, so any read of its own would fail.
    orders.data.execute("DROP TABLE orders");

    std::unique_ptr<DSDataSource> linked;
    // It is made from the same layout and state as the first, and differs only in having another
    // data source to share from.
    ASSERT_OK(
        DSDataSource::create(*orders.layout, orders.report->getDatabaseDefinition(), nullptr, orders.state, linked));
    linked->setManager(&orders.owner);
    linked->setSharedDataSource(&shared);
    // The shared data source counts its users, so it is known to be in use as long as the linked
    // one refers to it.
    EXPECT_EQ(shared.getUseCount(), 1u);
    ASSERT_OK(linked->onReportChanged(*orders.state, DSReportChangeSet(), false));
    ASSERT_OK(linked->startBackgroundProcessing(nullptr, 0, false));

    EXPECT_TRUE(linked->isComplete());
    // The very same object is expected, not a copy with equal records.
    EXPECT_EQ(linked->getSavedRecords(false), shared.getSavedRecords(false));
    EXPECT_EQ(orders.walk(*linked), sharedOrder);
    EXPECT_TRUE(std::ranges::is_sorted(sharedOrder));
    // The shared records are as they were.
    EXPECT_EQ(orders.walk(shared), sharedOrder);
    // Destroying the linked data source has to give its use back; a count left at 1 would keep the
    // shared one looking busy.
    linked.reset();
    EXPECT_EQ(shared.getUseCount(), 0u);
}

TEST(DataSource, ATextBesideItsRecordKeepsTheBurstingIndexFromSettlingSelection)
{
    // The second customer has 400 letters, too many to lie inside the record, so the record holds
    // a reference to the text in its place.
    ReportOverOrders orders(
        "INSERT INTO orders VALUES (1, 1, 'short'), (2, 2, printf('%.400c', 'x')), (3, 3, 'end'), (4, 4, NULL)");
    orders.report->addBurstingField(std::make_unique<RDBurstingField>(&orders.report.column(L"orders.customer")));
    RDDatabaseFieldDefinition& customer = orders.show(L"orders.customer");
    EXPECT_TRUE(orders.run().isComplete());

    // The index knows the long text only by its reference: the records must judge.
    orders.data.execute("DROP TABLE orders");
    // Both a short and the long text are asked for, so an index that compared the reference with
    // the text would lose record 2.
    orders.select(L"{orders.customer} = 'end' or {orders.customer} = '" + std::wstring(400, L'x') + L"'");
    DSDataSource& dataSource = orders.run();
    EXPECT_TRUE(dataSource.isComplete());
    const std::vector<std::wstring> expected{std::wstring(400, L'x'), L"end"};
    EXPECT_EQ(orders.texts(dataSource, customer), expected);
    // One text beside its record is enough to make the index unusable for the column, and each
    // record is judged by the formula.
    EXPECT_EQ(dataSource.getPrefilterResult(), BurstingResultKind::unusable);
}

/// A clock that moves on a poll interval at every reading, so that every record's poll gives the host a turn.
class RushingClock final : public DSPollClock
{
public:
    std::uint32_t now() const override { return m_now += 300; }

private:
    // The member is mutable because now() is const for its callers, yet each reading has to move
    // the time.
    mutable std::uint32_t m_now = 1000;
};

// A formula that chooses by null tests between one constant and itself has that value at every record, null or not,
// beside one whose choices differ; the value follows the formula's new text at the next reading.
TEST(DataSource, StoresAFormulaOfOneValueWhateverTheRecordAtEveryRecord)
{
    // Every fifth customer is null, so both branches of the formulas are taken. "Same" gives 2
    // either way, while "Differs" shows that the null test itself still works.
    ReportOverOrders orders(manyOrders(300) + " UPDATE orders SET customer = NULL WHERE id % 5 = 0;");
    RDFormulaFieldDefinition& same = orders.report.addFormula(L"Same", L"if IsNull ({orders.customer}) then 2 else 2");
    RDFormulaFieldDefinition& differs =
        orders.report.addFormula(L"Differs", L"if IsNull ({orders.customer}) then 2 else 3");
    orders.report.placeField(orders.report.detail(), same);
    orders.report.placeField(orders.report.detail(), differs);
    orders.select(L"{@Same} > 0 and {@Differs} > 0"); // computed while reading, and kept with the records
    const auto valuesOf = [&](RDFieldDefinition& field) {
        std::vector<double> values;
        // A null comes back as -1, which neither formula can give, so a value that was not
        // computed shows up.
        for (const std::optional<double>& value : ReportOverOrders::collect(*orders.dataSource, field, numberOf))
            values.push_back(value.value_or(-1));
        return values;
    };
    DSDataSource& dataSource = orders.run();
    ASSERT_TRUE(dataSource.isComplete());
    EXPECT_EQ(valuesOf(same), std::vector<double>(300, 200));
    EXPECT_EQ(valuesOf(differs),
              orders.data.numbers("SELECT CASE WHEN customer IS NULL THEN 200 ELSE 300 END FROM orders ORDER BY id"));

    // A value remembered for the whole reading must not survive the new text: all 300 records have
    // to turn from 200 to 500.
    orders.report->setFormulaText(same, L"if IsNull ({orders.customer}) then 5 else 5", FormulaSyntax::zentyrScript);
    orders.select(L"{@Same} = 5 and {@Differs} > 0");
    dataSource.invalidate(true); // read from the database again, not recycled
    ASSERT_TRUE(orders.run().isComplete());
    // The counter stands at 300 and not at 600, so it began again with the second reading.
    EXPECT_EQ(dataSource.counters().recordsFetched, 300u);
    EXPECT_EQ(valuesOf(same), std::vector<double>(300, 500));
    EXPECT_EQ(valuesOf(differs),
              orders.data.numbers("SELECT CASE WHEN customer IS NULL THEN 200 ELSE 300 END FROM orders ORDER BY id"));
}

// A formula of two of the row's fields is worked out from the row as its evaluation works it out, nulls left to the
// evaluation; a formula compiled again on other fields between two readings gives its new values.
TEST(DataSource, StoresAnArithmeticOfTwoFieldsAsItsEvaluationWould)
{
    // Some rows lack the amount, some the id, and some both: row 10 is divisible by 5 and leaves 3
    // when divided by 7. Each operand is thus null on its own and together with the other.
    ReportOverOrders orders(manyOrders(400) + " UPDATE orders SET amount = NULL WHERE id % 5 = 0;" +
                            " UPDATE orders SET id = NULL WHERE id % 7 = 3;");
    RDFormulaFieldDefinition& product = orders.report.addFormula(L"Product", L"{orders.id} * {orders.amount}");
    RDFormulaFieldDefinition& sum = orders.report.addFormula(L"Sum", L"{orders.amount} + {orders.id}");
    RDFormulaFieldDefinition& difference = orders.report.addFormula(L"Difference", L"{orders.id} - {orders.amount}");
    for (RDFormulaFieldDefinition* formula : {&product, &sum, &difference})
        orders.report.placeField(orders.report.detail(), *formula);
    // Computed while reading, and kept with the records.
    orders.select(L"IsNull ({@Product}) or IsNull ({@Sum}) or IsNull ({@Difference}) or {@Product} > -1");
    const auto valuesOf = [&](RDFieldDefinition& field) {
        std::vector<double> values;
        // A null comes back as -1, the same stand for null that the SQL below uses.
        for (const std::optional<double>& value : ReportOverOrders::collect(*orders.dataSource, field, numberOf))
            values.push_back(value.value_or(-1));
        return values;
    };
    // The rows are ordered by rowid, as inserted, because some ids are null by now. The factor 100
    // brings SQL's numbers to hundredths.
    const auto judged = [&](const char* expression) {
        return orders.data.numbers("SELECT COALESCE(100 * (" + std::string(expression) +
                                   "), -1) FROM orders ORDER BY rowid");
    };
    DSDataSource& dataSource = orders.run();
    ASSERT_TRUE(dataSource.isComplete());
    EXPECT_EQ(valuesOf(product), judged("id * amount"));
    EXPECT_EQ(valuesOf(sum), judged("amount + id"));
    EXPECT_EQ(valuesOf(difference), judged("id - amount"));

    // The formula changes its second field from amount to id. A reading that still used the old
    // pair of fields would give the product or nulls where the amount is missing.
    orders.report->setFormulaText(product, L"{orders.id} + {orders.id}", FormulaSyntax::zentyrScript);
    orders.select(L"IsNull ({@Product}) or IsNull ({@Sum}) or {@Product} > -1");
    dataSource.invalidate(true); // read from the database again, not recycled
    ASSERT_TRUE(orders.run().isComplete());
    // All 400 rows were fetched anew, so the values below come from a reading with the new formula
    // and not from a recalculation.
    EXPECT_EQ(dataSource.counters().recordsFetched, 400u);
    EXPECT_EQ(valuesOf(product), judged("id + id"));
    EXPECT_EQ(valuesOf(sum), judged("amount + id"));
}

TEST(DataSource, NamesWhatARecyclingPassDoesAgainInItsProgress)
{
    ReportOverOrders orders(manyOrders(60));
    RDFormulaFieldDefinition& scaled = orders.report.addFormula(L"Scaled", L"{orders.amount} * 2");
    orders.report.placeField(orders.report.detail(), scaled);
    orders.select(L"{@Scaled} > 0"); // computed while reading, and kept with the records
    DSDataSource& dataSource = orders.run();
    const RushingClock clock; // every record's progress is due
    // The clock is set after the first run, so only the recycling pass is polled at this pace.
    dataSource.setPollClock(clock);

    // Only a formula changes, so the saved records can stay and the second pass has just this to
    // compute; its progress text has to say so.
    orders.report->setFormulaText(scaled, L"{orders.amount} * 10", FormulaSyntax::zentyrScript);
    const RefPtr<DSSyncStatusSink> sink = makeRef<DSSyncStatusSink>(nullptr);
    orders.run(sink.get());
    EXPECT_TRUE(dataSource.isComplete());
    // The sink keeps the last text it was given, which is why it can be read after the run.
    EXPECT_EQ(sink->snapshot().text, L"Recalculating Formulas");
}

/// A window of the host whose timer cancels the data source once it has read some records.
struct CancellingHost
{
    static LRESULT CALLBACK handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_TIMER)
            return DefWindowProcW(window, message, wParam, lParam);
        auto* self = reinterpret_cast<CancellingHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // The timer may fire before the first records are read, and then does nothing. The first
        // firing that finds at least "after" records read cancels the run and stops the timer.
        if (!self->cancelled && self->dataSource->counters().recordsRead >= self->after) {
            self->cancelled = true; // once, as a user presses Cancel once
            self->dataSource->setCancelled(true, false);
            KillTimer(window, 1);
        }
        return 0;
    }

    CancellingHost(DSDataSource& target, std::uint32_t records) : dataSource(&target), after(records)
    {
        const WNDCLASSW type{.lpfnWndProc = handle, .lpszClassName = L"CancellingHost"};
        // Registering the class again for a later host fails because the name is taken, which does
        // no harm: the window is then created from the class registered first.
        RegisterClassW(&type);
        window = CreateWindowExW(0, L"CancellingHost", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // The timer starts last, when the window already holds the pointer that the handler reads.
        SetTimer(window, 1, USER_TIMER_MINIMUM, nullptr); // its messages come between records, as the user's would
    }
    ~CancellingHost() { DestroyWindow(window); }
    CancellingHost(const CancellingHost&) = delete;
    CancellingHost& operator=(const CancellingHost&) = delete;

    DSDataSource* dataSource;
    std::uint32_t after;
    bool cancelled = false;
    HWND window = nullptr;
};

TEST(DataSource, ACancelInAOnePassReportKeepsTheRecordsReadSoFar)
{
    // With 20000 rows the pass is long enough for the timer to fire well before the end; with a
    // few hundred it could be over first.
    ReportOverOrders orders(manyOrders(20000));
    DSDataSource& dataSource = orders.prepare();
    // Messages are handled only when the poll gives the host a turn. With this clock that happens
    // at every record, so the timer's message is seen soon after it is due.
    const RushingClock clock;
    dataSource.setPollClock(clock);
    CancellingHost host(dataSource, 25);
    ASSERT_OK(dataSource.startBackgroundProcessing(nullptr, 0, false));

    // The cancel has been turned into an early end: the flag is cleared, and the records read so
    // far count as the complete data.
    EXPECT_FALSE(dataSource.isCancelled());
    EXPECT_TRUE(dataSource.isComplete());
    const std::uint32_t kept = dataSource.getSavedRecordCount();
    // At least 25 records were read when the cancel came. The exact number depends on the timer,
    // so only its bounds are checked.
    EXPECT_GE(kept, 25u);
    EXPECT_LT(kept, 20000u);
    EXPECT_EQ(orders.walk(dataSource).size(), kept);
}

TEST(DataSource, ACancelledRecyclingPassDropsItsHalfBuiltFilterAndTheNextRunStartsAfresh)
{
    ReportOverOrders orders(manyOrders(20000));
    EXPECT_TRUE(orders.run().isComplete());
    std::vector<double> expected;
    for (const double amount : orders.data.numbers("SELECT amount FROM orders WHERE amount < 100 ORDER BY id"))
        expected.push_back(amount * 100);
    orders.data.execute("DROP TABLE orders"); // every pass below recycles the saved records

    orders.select(L"{orders.amount} < 100");
    // Only prepare() is called, so that the clock and the cancelling host can be put in place
    // before the recycling pass starts.
    DSDataSource& dataSource = orders.prepare();
    const RushingClock clock;
    dataSource.setPollClock(clock);
    {
        // The host lives in its own block, so that it is gone before the next run and cannot
        // disturb it.
        CancellingHost host(dataSource, 25);
        ASSERT_OK(dataSource.startBackgroundProcessing(nullptr, 0, false));
        ASSERT_TRUE(host.cancelled);
    }
    EXPECT_FALSE(dataSource.isComplete());
    // Here a part of the result is not kept, unlike in a first reading: a filter over some of the
    // records would pass the rest off as rejected. It is dropped and its position returns to 0.
    EXPECT_EQ(dataSource.getDataView().filter(), nullptr);
    EXPECT_EQ(dataSource.counters().filterIndex, 0u);

    DSDataSource& again = orders.run();
    EXPECT_TRUE(again.isComplete());
    // The next run has to judge all saved records from the first one on, not from where the
    // cancelled pass stopped.
    EXPECT_EQ(orders.walk(again), expected);
}

TEST(DataSource, RecordsSortedOnAFormulaFollowItsNewValuesWhenItChanges)
{
    // The order is tested both ways because a sort by the server and one made here leave the saved
    // records in different orders before the formula changes.
    for (const bool serverSorts : {true, false}) {
        SCOPED_TRACE(serverSorts ? "the server may sort" : "sorted here");
        ReportOverOrders orders(manyOrders(2500));
        orders.host.serverSorts = serverSorts;
        RDFormulaFieldDefinition& key = orders.report.addFormula(L"Key", L"{orders.amount}");
        orders.report.placeField(orders.report.detail(), key);
        orders.select(L"{@Key} >= 0"); // computed while reading, and kept with the records
        // The records are sorted on the formula and not on the amount, so new formula values make
        // the saved order wrong.
        orders.report->setRecordSortField(0, std::make_unique<RDSortField>(&key, SortDirection::ascending));
        const std::vector<double> ascending = orders.walk(orders.run());
        EXPECT_TRUE(std::ranges::is_sorted(ascending));

        orders.data.execute("DROP TABLE orders");
        // Ascending order of the negated amounts is descending order of the amounts: amounts 1, 2
        // and 3 give the keys -1, -2 and -3, and the walk has to show 3, 2, 1.
        orders.report->setFormulaText(key, L"-{orders.amount}", FormulaSyntax::zentyrScript);
        orders.select(L"{@Key} <= 0");
        const std::vector<double> descending = orders.walk(orders.run());
        EXPECT_TRUE(std::ranges::is_sorted(descending, std::greater<>()));
        // Key <= 0 holds for all amounts, so a shorter list would mean that records were lost in
        // sorting again.
        EXPECT_EQ(descending.size(), 2500u);
    }
}

TEST(DataSource, KeepsTextsTooLongForTheirRecordAndMemoValuesBesideIt)
{
    // Two ways of storing are covered: an ordinary text column whose value does not fit into the
    // record, and a memo column. In both, a short value or a null stands next to the long one.
    struct Case
    {
        std::string rows;
        const wchar_t* column;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {"INSERT INTO orders VALUES (1, 1, 'short'), (2, 2, printf('%.400c', 'x')), (3, 3, 'end')",
         L"orders.customer",
         {L"short", std::wstring(400, L'x'), L"end"}},
        {"ALTER TABLE orders ADD COLUMN note MEMO; INSERT INTO orders VALUES (1, 1, 'a', 'first'), "
         "(2, 2, 'b', NULL), (3, 3, 'c', printf('%.700c', 'm'))",
         L"orders.note",
         {L"first", L"(none)", std::wstring(700, L'm')}},
    };
    for (const Case& each : cases) {
        ReportOverOrders orders(each.rows);
        RDDatabaseFieldDefinition& shown = orders.show(each.column);
        EXPECT_EQ(orders.texts(orders.run(), shown), each.expected);
    }
}

// Each row is read into the block of the row before: a shorter text, a null or a text beside its record leaves nothing
// of the longer one before it in the kept records, whose bytes are as a zeroed record with the row's values written in.
TEST(DataSource, KeepsEachRowsBytesAsIfItsRecordStartedZeroed)
{
    struct Row
    {
        double id;
        std::optional<double> amount;
        std::optional<std::wstring> customer;
    };
    // 300 letters do not fit the record, so this one text goes beside it.
    const std::wstring beside(300, L'w');
    // The order matters. A long text is followed by a short one, a null amount comes after a
    // present one, and the text beside its record is followed by one letter and by the empty text,
    // so each row could show what the one before left behind.
    const Row rows[] = {
        {1, 10.5, L"abcdefghij"}, {2, 2, L"ab"}, {3, 3, std::nullopt}, {4, std::nullopt, L"abcd"},
        {5, 5, beside},           {6, 6, L"x"},  {7, 7, L""},
    };
    ReportOverOrders orders("INSERT INTO orders VALUES (1, 10.5, 'abcdefghij'), (2, 2, 'ab'), (3, 3, NULL), "
                            "(4, NULL, 'abcd'), (5, 5, printf('%.300c', 'w')), (6, 6, 'x'), (7, 7, '')");
    orders.show(L"orders.customer");
    DSDataSource& run = orders.run();
    SRSavedRecords* records = run.getSavedRecords(false);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->getRecordCount(), std::size(rows));
    const std::size_t size = records->databaseRecordSize();
    for (std::uint32_t number = 0; number < std::size(rows); ++number) {
        const Row& row = rows[number];
        std::vector<std::uint8_t> expected(size, 0);
        // A value that is present sets its bit in the map at the start of the record and writes
        // its bytes at its slot's offset. Slot 10, for example, has bit 2 of byte 1. A null leaves
        // both bit and bytes at zero.
        auto put = [&](const DSFieldSlotItem& slot, const void* bytes, std::size_t length) {
            expected[slot.getIndex() / 8u] |= static_cast<std::uint8_t>(1u << (slot.getIndex() % 8u));
            std::memcpy(expected.data() + slot.getByteOffset(), bytes, length);
        };
        // The slots come from the state's own view of the record, so the test does not assume the
        // order of the fields or their offsets.
        for (const DSFieldSlotItem* slot : orders.state->recordDatabaseView()) {
            const std::wstring name = slot->getField()->getName();
            if (name == orders.report.column(L"orders.id").getName()) {
                const double hundredths = row.id * 100;
                put(*slot, &hundredths, sizeof hundredths);
            } else if (name == orders.amount().getName() && row.amount) {
                const double hundredths = *row.amount * 100;
                put(*slot, &hundredths, sizeof hundredths);
            } else if (name != orders.report.column(L"orders.customer").getName() || !row.customer) {
                // This branch also catches a null amount, because its name is not the customer's;
                // the slot then stays zero like any other null.
                continue;
            } else if (*row.customer == beside) {
                // Two zero bytes and four of 0xFF where the text lies beside the record, then where it lies there
                // (the first such text) and its bytes with the terminator's (602).
                const std::uint8_t reference[] = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x5A, 0x02, 0, 0};
                put(*slot, reference, sizeof reference);
            } else {
                // The terminating zero is written too. An empty text therefore adds only zero
                // bytes, and differs from a null by its bit alone.
                put(*slot, row.customer->c_str(), (row.customer->size() + 1) * sizeof(wchar_t));
            }
        }
        // The number of the record among the kept ones ends it.
        std::memcpy(expected.data() + size - sizeof number, &number, sizeof number);
        std::vector<std::byte> read(size);
        // Only the database part of the record is asked for, and it is read straight into the
        // vector.
        SRRecordTarget target{.database = read};
        ASSERT_OK(records->getRecord(number, {.database = true}, target));
        EXPECT_EQ(std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(read.data()),
                                            reinterpret_cast<const std::uint8_t*>(read.data()) + size),
                  expected)
            << "record " << number;
    }
}

// Memo values lie beside the records in the order they were read; each record finds its own by the number it carries,
// sorted here or by the server, and again when a changed selection recycles the records with the database gone.
TEST(DataSource, EachSortedRecordFindsItsOwnMemoValueAsSqlGivesIt)
{
    for (const bool serverSorts : {true, false}) {
        SCOPED_TRACE(serverSorts ? "the server may sort" : "sorted here");
        // Distinct amounts (2503 is prime), so that SQL's order is the only one; a null note every third record.
        ReportOverOrders orders(
            "ALTER TABLE orders ADD COLUMN note MEMO; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
            "WHERE i < 2500) INSERT INTO orders SELECT i, (i * 37) % 2503 / 4.0, 'c' || (i % 7), CASE WHEN i % 3 = 0 "
            "THEN NULL ELSE 'note of ' || i || ' ' || printf('%.600c', 'm') END FROM n;");
        orders.host.serverSorts = serverSorts;
        RDDatabaseFieldDefinition& note = orders.show(L"orders.note");
        orders.report->setRecordSortField(0,
                                          std::make_unique<RDSortField>(&orders.amount(), SortDirection::descending));
        // The table's name is a parameter because the second comparison reads the copy made before
        // the original was dropped.
        const auto expected = [&](const char* table, const char* where) {
            std::vector<std::wstring> notes;
            for (const std::string& text : orders.data.rows(std::string("SELECT ifnull(note, '(none)') FROM ") + table +
                                                            where + " ORDER BY amount DESC"))
                notes.emplace_back(text.begin(), text.end());
            return notes;
        };
        // After sorting, a record's place no longer tells where its memo lies. A note looked up by
        // place would belong to another amount, and as each note contains its row's number, that
        // shows.
        EXPECT_EQ(orders.texts(orders.run(), note), expected("orders", ""));

        // The copy lets SQL still answer for the selected rows, while the data source, which knows
        // only "orders", cannot read any more.
        orders.data.execute("CREATE TABLE kept AS SELECT * FROM orders; DROP TABLE orders");
        orders.select(L"{orders.amount} < 100");
        EXPECT_EQ(orders.texts(orders.run(), note), expected("kept", " WHERE amount < 100"));
    }
}

TEST(DataSource, KeepsBlobValuesWithTheirRecords)
{
    ReportOverOrders orders("ALTER TABLE orders ADD COLUMN picture BLOB; INSERT INTO orders VALUES (1, 1, 'a', "
                            "x'00FF10'), (2, 2, 'b', NULL), (3, 3, 'c', randomblob(5000))");
    RDDatabaseFieldDefinition& picture = orders.show(L"orders.picture");
    ASSERT_TRUE(picture.isBlobType());
    DSDataSource& dataSource = orders.run();

    // A blob is read through a global memory handle, not as plain bytes. A null has no handle and
    // gives an empty vector.
    const auto pictures = orders.collect(dataSource, picture, [](const FieldValueRef& value) {
        HGLOBAL memory = nullptr;
        std::vector<std::uint8_t> bytes;
        if (value && succeeded(value->getGlobalHandle(memory)) && memory) {
            const auto* locked = static_cast<const std::uint8_t*>(GlobalLock(memory));
            // The bytes are copied while the memory is locked, because the pointer holds only
            // until the unlock.
            bytes.assign(locked, locked + GlobalSize(memory));
            GlobalUnlock(memory);
        }
        return bytes;
    });
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0], (std::vector<std::uint8_t>{0x00, 0xFF, 0x10}));
    EXPECT_TRUE(pictures[1].empty());
    // The third picture is random, so only its length can be compared with the table.
    EXPECT_EQ(pictures[2].size(), orders.data.number("SELECT length(picture) FROM orders WHERE id = 3"));
}

TEST(DataSource, ACancelInATwoPassReportAsksWhetherToUseTheDataReadSoFar)
{
    // Both answers start from the same situation, and only what happens to the records already
    // read may differ.
    for (const int answer : {IDYES, IDNO}) {
        ReportOverOrders orders(manyOrders(20000));
        orders.host.serverSorts = false; // sorted here, so in two passes
        orders.report->setRecordSortField(0, std::make_unique<RDSortField>(&orders.amount(), SortDirection::ascending));
        DSDataSource& dataSource = orders.prepare();
        // The question is put only for a report that needs two passes, so this is checked before
        // the run.
        ASSERT_TRUE(dataSource.isTwoPass());
        const RushingClock clock;
        dataSource.setPollClock(clock);
        ScriptedUser user;
        user.willPress(answer);
        // The host is declared after the clock and the user, so it is the first of them to go.
        CancellingHost host(dataSource, 25);
        ASSERT_OK(dataSource.startBackgroundProcessing(nullptr, 0, false));

        // One cancel brings up one message box, although polls go on after it.
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].caption, L"Use Data Read So Far");
        if (answer == IDYES) {
            EXPECT_TRUE(dataSource.isComplete());
            const std::uint32_t kept = dataSource.getSavedRecordCount();
            EXPECT_GE(kept, 25u);
            EXPECT_LT(kept, 20000u);
            std::vector<double> amounts = orders.walk(dataSource);
            EXPECT_EQ(amounts.size(), kept);
            // The records kept are only some of the table, but the second pass still has to sort
            // and number them as if they were all.
            EXPECT_TRUE(std::ranges::is_sorted(amounts));
        } else {
            // Nothing half-read is left to print, and the next change of the report starts afresh.
            EXPECT_FALSE(dataSource.passState().savedRecordsValid);
            EXPECT_FALSE(dataSource.passState().readingOpen);
            // On No the records already saved are thrown away as well, and the count goes back to
            // 0.
            EXPECT_EQ(dataSource.getSavedRecordCount(), 0u);
            // The next run asks again.
            orders.prepare();
            // The first host has cancelled once and stopped its timer, so a new one is needed to
            // cancel the second run.
            CancellingHost again(dataSource, 25);
            ASSERT_OK(dataSource.startBackgroundProcessing(nullptr, 0, false));
            EXPECT_EQ(user.messages.size(), 2u);
        }
    }
}

TEST(DataSource, StoresTheAlertsThatFiredWithTheirCounts)
{
    ReportOverOrders orders(manyOrders(3));
    const auto late = makeRef<RDReportAlert>(&orders.report.definition());
    late->setName(L"Late");
    ASSERT_TRUE(orders.report->addAlert(*late));
    DSDataSource& dataSource = orders.run();
    dataSource.addTriggeredAlert(*late, {.record = 0, .level = 1, .message = L"first"});
    dataSource.addTriggeredAlert(*late, {.record = 2, .level = 1, .message = L"third"});
    dataSource.setUnicodeConverted(true, false);
    ASSERT_TRUE(dataSource.findAlertFiring(*late, 1, false));
    // Firings are numbered from 0 in the order they were added, so position 1 is the one from
    // record 2.
    EXPECT_EQ(dataSource.findAlertFiring(*late, 1, false)->message, L"third");
    EXPECT_EQ(dataSource.findAlertFiring(*late, 1, false)->record, 2u);
    EXPECT_FALSE(dataSource.findAlertFiring(*late, 2, false));

    // The record's length is the sum of its parts: 2 for the children, 2 for the converted flag, 2
    // for the number of alerts, 5 for the name with its zero, 2 for the second flag and 4 for the
    // count make 17.
    const auto bytes = test::storedRecords([&](CSRecordStream& stream) { return dataSource.writeBaseRecords(stream); });
    // Record 66 of 17 bytes: no children, converted, one alert by its name, the second flag clear, the alert's count.
    // The firings themselves are not kept.
    EXPECT_TRUE(test::hasBytes(bytes, "E042 0701 00000011  0000  0001  0001 'Late' 00  0000  00000002"));
    // The alerts are cleared first, so the count found afterwards can only come from the bytes
    // read back.
    dataSource.clearTriggeredAlerts();
    ASSERT_OK(test::loadRecords(bytes, [&](CSRecordStream& stream) { return dataSource.readBaseRecords(stream); }));
    EXPECT_EQ(dataSource.getAlertCount(*late, false), 2u);
    // The stored count is 2, but there is no firing to show for it. Callers have to expect a null
    // pointer even for positions below the count.
    EXPECT_FALSE(dataSource.findAlertFiring(*late, 0, false));
    // Firings counted on from a stored count are counted, and have nothing to stand beside.
    dataSource.addTriggeredAlert(*late, {.record = 3, .level = 1, .message = L"fourth"});
    // The new firing raises the stored count to 3, yet position 2 finds nothing: a firing without
    // its predecessors has no position it could be given.
    EXPECT_EQ(dataSource.getAlertCount(*late, false), 3u);
    EXPECT_FALSE(dataSource.findAlertFiring(*late, 2, false));
    EXPECT_TRUE(dataSource.isUnicodeConverted());
    EXPECT_FALSE(dataSource.isUnicodeConverted2());
}

// Each firing of a record-level alert keeps the selected record that fired it, counted from 0, and the message there:
// in the first pass, and again when a changed selection recycles the saved records without the database.
TEST(DataSource, EachFiringOfAnAlertKeepsItsRecordAndItsMessage)
{
    ReportOverOrders orders(manyOrders(300));
    const auto big = makeRef<RDReportAlert>(&orders.report.definition());
    big->setName(L"Big");
    big->setEnabled(true);
    ASSERT_TRUE(orders.report->addAlert(*big));
    ASSERT_OK(big->setFormulaText(FormulaKind::alertCondition, L"{orders.amount} > 200", FormulaSyntax::zentyrScript));
    // The message is a formula too, so each firing has to keep the customer of its own record and
    // not that of the last one evaluated.
    ASSERT_OK(big->setFormulaText(FormulaKind::alertMessage, L"{orders.customer}", FormulaSyntax::zentyrScript));
    const auto firings = [&](DSDataSource& source) {
        test::TextRows rows;
        // The count says how many firings there are, and each position below it has to give one. A
        // missing firing turns the whole result into "none", which no expected list equals.
        for (std::uint32_t position = 0; position < source.getAlertCount(*big, false); ++position) {
            const DSAlertFiring* firing = source.findAlertFiring(*big, position, false);
            if (!firing)
                return test::TextRows{"none"};
            EXPECT_EQ(firing->level, 1u) << "the record level of a report without groups";
            rows.push_back(std::to_string(firing->record) + "|" +
                           std::string(firing->message.begin(), firing->message.end()));
        }
        return rows;
    };
    // The selected records in their order, each with its place among them, and those that fire the alert.
    const auto expected = [&](const std::string& selection) {
        // ROW_NUMBER counts from 1 and the data source from 0, hence the subtraction. The
        // numbering runs over the selected rows before the alert's own test is applied.
        return orders.data.rows("SELECT place - 1, customer FROM (SELECT ROW_NUMBER() OVER (ORDER BY id) AS place, "
                                "amount, customer FROM orders WHERE " +
                                selection + ") WHERE amount > 200 ORDER BY place");
    };
    // Both lists are fetched while the table still exists.
    const test::TextRows all = expected("1 = 1"), cheaper = expected("amount < 240");
    ASSERT_GT(cheaper.size(), 0u);
    // The cheaper list has to be shorter but not empty, so that the second run must drop some
    // firings and renumber the others.
    ASSERT_LT(cheaper.size(), all.size());
    EXPECT_EQ(firings(orders.run()), all);

    orders.data.execute("DROP TABLE orders"); // a new read of the database would fail
    orders.select(L"{orders.amount} < 240");
    EXPECT_EQ(firings(orders.run()), cheaper);
}

TEST(DataSource, SavedDataOfThe8BitFormCountsAsConvertedOnceItsRecordsAreReadAgain)
{
    ReportOverOrders orders(manyOrders(30));
    DSDataSource& dataSource = orders.prepare();
    // The flags are set by hand on a data source that has not read yet, which imitates saved data
    // without needing a file.
    dataSource.setUnicodeConverted(false, false); // as record 66 of an older file says
    ASSERT_OK(dataSource.startBackgroundProcessing(nullptr, 0, false));
    EXPECT_TRUE(dataSource.isComplete());
    // Reading from the database sets both flags, since the new records no longer have the old
    // form.
    EXPECT_TRUE(dataSource.isUnicodeConverted());
    EXPECT_TRUE(dataSource.isUnicodeConverted2());
}

TEST(DataSource, AReportChangeThrowsAwayOnlyWhatItMakesWrong)
{
    ReportOverOrders orders(manyOrders(40));
    DSDataSource& dataSource = orders.run();
    ASSERT_TRUE(dataSource.isComplete());

    // Nothing changed: the quick path keeps everything.
    orders.prepare();
    EXPECT_TRUE(dataSource.isComplete());

    // A formula shown while printing needs no record read again.
    orders.report.placeField(orders.report.detail(), orders.report.addFormula(L"Shown", L"PageNumber"));
    orders.prepare();
    EXPECT_TRUE(dataSource.passState().savedRecordsValid);
    EXPECT_TRUE(dataSource.passState().totallerComplete);

    // A database field that the records lack empties them, and the next pass reads them again.
    orders.report.placeField(orders.report.detail(), orders.report.column(L"orders.customer"));
    orders.prepare();
    // The customer was in neither the details nor a formula before, so no saved record holds it
    // and recycling could not supply it.
    EXPECT_FALSE(dataSource.passState().savedRecordsValid);
    EXPECT_EQ(dataSource.getSavedRecordCount(), 0u);
    // The data source started is the same object as before; emptying it must leave it able to read
    // again.
    ASSERT_OK(dataSource.startBackgroundProcessing(nullptr, 0, false));
    EXPECT_TRUE(dataSource.isComplete());
    EXPECT_EQ(dataSource.getSavedRecordCount(), 40u);
}

TEST(DataSource, TheQueryEnginesLimitsEndTheDataOrFailTheRun)
{
    {
        ReportOverOrders orders(manyOrders(50));
        // The limit belongs to the database definition's poll callback and stands for the whole
        // first pass: 10 of the 50 rows are kept.
        orders.report->getDatabaseDefinition()->getPollCallback().setLimits({.throughFirstPass = 10});
        DSDataSource& dataSource = orders.run();
        EXPECT_TRUE(dataSource.isComplete());
        // Reaching the limit counts as the end of the data, so the run succeeds and is complete.
        EXPECT_EQ(dataSource.getSavedRecordCount(), 10u);
    }
    {
        ReportOverOrders orders(manyOrders(50));
        orders.report->getDatabaseDefinition()->getPollCallback().setLimits(
            {.throughFirstPass = 10, .isExceedingAnError = true});
        DSDataSource& dataSource = orders.prepare();
        // With isExceedingAnError set, the same limit halts the data source and the run returns a
        // failure.
        EXPECT_NE(dataSource.startBackgroundProcessing(nullptr, 0, false), Status::ok);
        EXPECT_TRUE(dataSource.isHalted());
        EXPECT_FALSE(dataSource.passState().readingOpen);
    }
}

TEST(DataSource, UpdateMessagesHaltAndOneAsksToStopAtOnce)
{
    ReportOverOrders orders(manyOrders(3));
    DSDataSource& dataSource = orders.run();
    // The result of onUpdate and the halted state are separate answers: 1003 does neither, 1001
    // halts but returns false, and 1005 returns true.
    EXPECT_FALSE(dataSource.onUpdate(1003, 0));
    EXPECT_FALSE(dataSource.isHalted());
    EXPECT_FALSE(dataSource.onUpdate(1001, 0));
    EXPECT_TRUE(dataSource.isHalted());
    EXPECT_TRUE(dataSource.onUpdate(1005, 0));
}

TEST(DataSource, ReportsProgressToItsSink)
{
    ReportOverOrders orders(manyOrders(40));
    const RefPtr<DSSyncStatusSink> sink = makeRef<DSSyncStatusSink>(nullptr);
    orders.run(sink.get());
    const DSSyncStatusSink::Snapshot shown = sink->snapshot();
    // The total is the number of rows, and the current count has to reach it by the end, not stop
    // at the last interval at which a report was due.
    EXPECT_EQ(shown.total, 40u);
    EXPECT_EQ(shown.current, 40u);
    EXPECT_TRUE(shown.active);
}

/// The running total's value at every record that a window walks with the context.
std::vector<std::optional<double>> runningValues(DSDataSource& dataSource, RDRunningTotalFieldDefinition& total)
{
    // The context collects the running values and the list tells it which totals to keep. The list
    // has to be attached before the walk, because the first record is already processed there.
    const RefPtr<DSRunningTotalContext> context = makeRef<DSRunningTotalContext>();
    const RefPtr<DSSummaryInfoList> list = DSSummaryInfoList::create();
    list->add(DSSummaryInfo::create(total, {}));
    EXPECT_OK(context->attach(list));
    return ReportOverOrders::collect(dataSource, total, numberOf, context.get());
}

// The third argument of addRunningTotalField says when the total starts again, the fourth which
// records it takes.
TEST(RunningTotalContext, ResetsOnAChangeOfFieldAndCountsANullAsAChange)
{
    ReportOverOrders orders("INSERT INTO orders VALUES (1, 1, 'A'), (2, 2, 'A'), (3, 5, 'B'), (4, 1, NULL), "
                            "(5, 3, NULL), (6, 4, 'A')");
    RDRunningTotalFieldDefinition* total = nullptr;
    ASSERT_OK(orders.report.fields().addRunningTotalField(
        L"Spent", {.field = &orders.amount()},
        new RDRunningTotalCondition(RunningTotalConditionKind::onChangeOfField,
                                    &orders.report.column(L"orders.customer")),
        nullptr, total));
    orders.report.placeField(orders.report.detail(), *total);
    DSDataSource& dataSource = orders.run();

    // The customers are A, A, B, null, null, A. The total grows from 1 to 3, starts again with B
    // at 5, again at the first null with 1, goes on to 4 at the second null, and starts again with
    // A at 4. Two nulls in a row are thus no change.
    const std::vector<std::optional<double>> expected{100, 300, 500, 100, 400, 400};
    EXPECT_EQ(runningValues(dataSource, *total), expected);
}

/// The values at each record of a running total of the amounts, or of their share of the group's total, that starts
/// again with each group by id.
std::vector<std::optional<double>> groupRunningValues(const char* rows, bool isPercentage)
{
    ReportOverOrders orders(rows);
    // The group has to exist before the total, whose reset condition points to it.
    RDGroupAreaPair& byId = orders.report.addGroup(orders.report.column(L"orders.id"));
    RDRunningTotalFieldDefinition* total = nullptr;
    EXPECT_OK(orders.report.fields().addRunningTotalField(
        isPercentage ? L"GroupShare" : L"GroupSpent", {.field = &orders.amount(), .isPercentage = isPercentage},
        new RDRunningTotalCondition(RunningTotalConditionKind::onChangeOfGroup, nullptr, &byId), nullptr, total));
    // A failed call leaves no field to use; the empty list then fails the caller's comparison
    // instead of ending the program.
    if (!total)
        return {};
    orders.report.placeField(orders.report.detail(), *total);
    return runningValues(orders.run(), *total);
}

TEST(RunningTotalContext, StartsAgainWithEachGroup)
{
    // Group 1 holds only the amount 1. Group 2 goes from 2 to 5, and group 3 from 4 to 9.
    const std::vector<std::optional<double>> expected{100, 200, 500, 400, 900};
    EXPECT_EQ(groupRunningValues(
                  "INSERT INTO orders VALUES (1, 1, 'A'), (2, 2, 'B'), (2, 3, 'B'), (3, 4, 'C'), (3, 5, 'C')", false),
              expected);
}

TEST(RunningTotalContext, APercentageOfAGroupKnowsTheGroupsTotalAhead)
{
    // Each value is the share, so far, of its group's whole total.
    const std::vector<std::optional<double>> values = groupRunningValues(
        "INSERT INTO orders VALUES (1, 1, 'A'), (2, 2, 'B'), (2, 3, 'B'), (3, 1, 'C'), (3, 3, 'C')", true);
    ASSERT_EQ(values.size(), 5u);
    // The values are dereferenced below, so a null has to stop the test here.
    ASSERT_TRUE(values[0] && values[1] && values[2] && values[3] && values[4]);
    // Group 1 has a single record and thus stands at the whole. Dividing by it leaves the scale of
    // percentages out of the comparison.
    EXPECT_DOUBLE_EQ(*values[1] / *values[0], 0.4);
    EXPECT_DOUBLE_EQ(*values[2], *values[0]);
    EXPECT_DOUBLE_EQ(*values[3] / *values[4], 0.25);
}

TEST(RunningTotalContext, CountsOnlyTheRecordsOfItsFormula)
{
    ReportOverOrders orders("INSERT INTO orders VALUES (1, 1, 'A'), (2, 2, 'A'), (3, 5, 'B')");
    RDFormulaFieldDefinition& large = orders.report.addFormula(L"Large", L"{orders.amount} > 1");
    orders.report.placeField(orders.report.detail(), large);
    RDRunningTotalFieldDefinition* total = nullptr;
    // There is no reset here; the formula in the fourth place decides which records are added.
    ASSERT_OK(orders.report.fields().addRunningTotalField(
        L"LargeSum", {.field = &orders.amount()}, nullptr,
        new RDRunningTotalCondition(RunningTotalConditionKind::onFormula, nullptr, nullptr, &large), total));
    orders.report.placeField(orders.report.detail(), *total);
    DSDataSource& dataSource = orders.run();

    // The amount 1 is not over 1, so the total has no value yet and is null, not 0. Then 2 and 5
    // give 2 and 7.
    const std::vector<std::optional<double>> expected{std::nullopt, 200, 700};
    EXPECT_EQ(runningValues(dataSource, *total), expected);
}

// A formula that only a running total reads is computed while printing, at the total, before the total takes it:
// alone, shown beside it, or shown and selected on; as a sum, as a share of the whole and as a share of each group,
// whose totals are known ahead.
TEST(RunningTotalContext, SumsAFormulaThatOnlyItReads)
{
    enum class Total { sum, shareOfAll, shareOfGroup };
    struct Case
    {
        Total total;
        std::vector<std::optional<double>> expected;
    };
    // The formula gives 2, 6 and 8, so the sums are 2, 8 and 16. As shares of 16 these are 12.5,
    // 50 and 100 percent. By customer, A has 2 of 8 and then 8 of 8, or 25 and 100 percent, and B
    // has its whole at once.
    const Case cases[] = {{Total::sum, {200, 800, 1600}},
                          {Total::shareOfAll, {1250, 5000, 10000}},
                          {Total::shareOfGroup, {2500, 10000, 10000}}};
    for (const Case& each : cases) {
        // 0 leaves the formula to the total alone, 1 also shows it in the details, and 2 also
        // selects on it, which moves its computing into the reading of the records.
        for (const int shown : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "total " << static_cast<int>(each.total) << ", shown " << shown);
            ReportOverOrders orders("INSERT INTO orders VALUES (1, 1, 'A'), (2, 3, 'A'), (3, 4, 'B')");
            RDFormulaFieldDefinition& doubled = orders.report.addFormula(L"Doubled", L"{orders.amount} * 2");
            if (shown > 0)
                orders.report.placeField(orders.report.detail(), doubled);
            if (shown > 1)
                orders.select(L"{@Doubled} > 0");
            RDRunningTotalCondition* reset = nullptr;
            // Only the share of each group needs a group and a reset; for the other totals the
            // pointer stays null and the total runs through the whole report.
            if (each.total == Total::shareOfGroup)
                reset = new RDRunningTotalCondition(RunningTotalConditionKind::onChangeOfGroup, nullptr,
                                                    &orders.report.addGroup(orders.report.column(L"orders.customer")));
            RDRunningTotalFieldDefinition* total = nullptr;
            ASSERT_OK(orders.report.fields().addRunningTotalField(
                L"DoubledSum", {.field = &doubled, .isPercentage = each.total != Total::sum}, reset, nullptr, total));
            orders.report.placeField(orders.report.detail(), *total);
            DSDataSource& dataSource = orders.run();

            EXPECT_EQ(runningValues(dataSource, *total), each.expected);
        }
    }
}

TEST(DataSource, AChangedFormulaIsComputedAgainFromTheSavedRecords)
{
    ReportOverOrders orders("INSERT INTO orders VALUES (1, 1, 'a'), (2, 2, 'b'), (3, 3, 'c')");
    RDFormulaFieldDefinition& scaled = orders.report.addFormula(L"Scaled", L"{orders.amount} * 2");
    orders.report.placeField(orders.report.detail(), scaled);
    orders.select(L"{@Scaled} > 0"); // so that it is computed while the records are read, and kept with them
    DSDataSource& dataSource = orders.run();

    // The amounts are still in the saved records, and the formula's new values can be worked out
    // from them alone.
    orders.data.execute("DROP TABLE orders");
    orders.report->setFormulaText(scaled, L"{orders.amount} * 10", FormulaSyntax::zentyrScript);
    orders.run();
    EXPECT_TRUE(dataSource.isComplete());

    // Ten times 1, 2 and 3, in hundredths; values of the old text would be 200, 400 and 600.
    const std::vector<std::optional<double>> expected{1000, 2000, 3000};
    EXPECT_EQ(orders.collect(dataSource, scaled, numberOf), expected);
}

/// Groups by id of sums 1, 5 and 4.
constexpr const char* groupsByIdRows = "INSERT INTO orders VALUES (1, 1, 'a'), (2, 2, 'b'), (2, 3, 'b'), (3, 4, 'c')";

/// Groups by id, of which group selection keeps those whose sum is over 2; the data source run.
DSDataSource& selectGroupsOverTwo(ReportOverOrders& orders)
{
    // Of the sums 1, 5 and 4, the first is not over 2, so group selection rejects id 1 and with it
    // record 0. The other three records remain.
    orders.report.addGroup(orders.report.column(L"orders.id"));
    orders.report->setFormulaText(*orders.report->getGroupSelection(), L"Sum ({orders.amount}, {orders.id}) > 2",
                                  FormulaSyntax::zentyrScript);
    return orders.run();
}

TEST(DataSource, EachRecordKnowsTheTotalsOfItsGroups)
{
    ReportOverOrders orders(groupsByIdRows);
    RDGroupAreaPair& byId = orders.report.addGroup(orders.report.column(L"orders.id"));
    RDSummaryFieldDefinition& grand = orders.report.addSum(orders.amount());
    RDSummaryFieldDefinition& perGroup = orders.report.addSum(orders.amount(), &byId);
    // The totals stand in the footers of the report and of the group, which is what makes them
    // part of the report's data.
    orders.report.placeField(orders.report.section(AreaPairKind::report, false), grand);
    orders.report.placeField(orders.report.section(AreaPairKind::group, false), perGroup);
    DSDataSource& dataSource = orders.run();

    const auto grands = orders.collect(dataSource, grand, numberOf);
    const auto groups = orders.collect(dataSource, perGroup, numberOf);
    const double sum = orders.data.number("SELECT sum(amount) FROM orders") * 100;
    // Each record, the first included, already gives the final sum of 10: totals are known ahead
    // and do not grow along the walk.
    EXPECT_EQ(grands, (std::vector<std::optional<double>>(4, sum)));
    // The two records of id 2 both show 2 + 3 = 5, as a total belongs to the group and not to the
    // record.
    EXPECT_EQ(groups, (std::vector<std::optional<double>>{100, 500, 500, 400}));
}

/// Rows whose ids come in no order, many records to an id.
std::string scatteredIds(int count, int ids)
{
    // Row i gets the id (i * 7919) % ids. With 211 ids, row 1 has 112 and row 2 has 13, so
    // neighbouring rows fall into different groups and each group is spread over the whole table.
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
           ") INSERT INTO orders SELECT (i * 7919) % " + std::to_string(ids) + ", (i * 37) % 1000 / 4.0, 'c' FROM n;";
}

/// Groups by id with the sum of the amounts of each, in their group footers.
RDSummaryFieldDefinition& sumAmountsById(ReportOverOrders& orders)
{
    // The sum is made for this group and placed in the group section, so a window can ask for it
    // at any record.
    RDGroupAreaPair& byId = orders.report.addGroup(orders.report.column(L"orders.id"));
    RDSummaryFieldDefinition& perGroup = orders.report.addSum(orders.amount(), &byId);
    orders.report.placeField(orders.report.section(AreaPairKind::group, false), perGroup);
    return perGroup;
}

/// Each record's id and the sum of its id's amounts, in hundredths, in the order of the ids, as SQL gives them.
std::pair<std::vector<std::optional<double>>, std::vector<std::optional<double>>>
idsAndSums(const test::SqliteFixture& data, const std::string& table)
{
    std::vector<std::optional<double>> ids;
    std::vector<std::optional<double>> sums;
    // Rows of one id share one sum, so it does not matter that their order among themselves is
    // left open.
    for (const double id : data.numbers("SELECT id FROM " + table + " ORDER BY id"))
        ids.push_back(id * 100);
    // The inner query repeats the sum for every row, which gives a list of the same length as a
    // walk over the records.
    for (const double sum : data.numbers("SELECT (SELECT sum(amount) FROM " + table + " AS b WHERE b.id = a.id) FROM " +
                                         table + " AS a ORDER BY id"))
        sums.push_back(sum * 100);
    return {ids, sums};
}

TEST(DataSource, GroupsSortedHereInTwoPassesHaveSqlsTotals)
{
    // Rows arrive in no order of their group, and the server is not asked to sort them.
    ReportOverOrders orders(scatteredIds(3000, 211));
    // Without this the server could deliver the groups in order, and one pass would do.
    orders.host.serverSorts = false;
    RDSummaryFieldDefinition& perGroup = sumAmountsById(orders);
    DSDataSource& dataSource = orders.run();
    ASSERT_TRUE(dataSource.isTwoPass());

    const auto [ids, sums] = idsAndSums(orders.data, "orders");
    EXPECT_EQ(orders.collect(dataSource, orders.report.column(L"orders.id"), numberOf), ids);
    // 3000 records are spread over 211 groups, so each group has records from several batches, and
    // its sum is right only if the merge brings them together before totalling.
    EXPECT_EQ(orders.collect(dataSource, perGroup, numberOf), sums);
}

TEST(DataSource, GroupsOnATextColumnSortedHereHaveSqlsTotals)
{
    ReportOverOrders orders(manyOrders(2500)); // three batches, the customers in no order
    orders.host.serverSorts = false;
    RDDatabaseFieldDefinition& customer = orders.show(L"orders.customer");
    RDGroupAreaPair& byCustomer = orders.report.addGroup(customer);
    RDSummaryFieldDefinition& perCustomer = orders.report.addSum(orders.amount(), &byCustomer);
    orders.report.placeField(orders.report.section(AreaPairKind::group, false), perCustomer);
    DSDataSource& dataSource = orders.run();
    ASSERT_TRUE(dataSource.isTwoPass());

    std::vector<std::wstring> customers;
    // The customer's text is rebuilt from the id: the number after the c is id % 7, as manyOrders
    // made it.
    for (const double id : orders.data.numbers("SELECT id FROM orders ORDER BY customer, id"))
        customers.push_back(L"c" + std::to_wstring(static_cast<int>(id) % 7));
    std::vector<std::optional<double>> sums;
    for (const double sum : orders.data.numbers("SELECT (SELECT sum(amount) FROM orders AS b WHERE b.customer = "
                                                "a.customer) FROM orders AS a ORDER BY customer"))
        sums.push_back(sum * 100);
    EXPECT_EQ(orders.texts(dataSource, customer), customers);
    EXPECT_EQ(orders.collect(dataSource, perCustomer, numberOf), sums);
}

TEST(DataSource, ARecycledSelectionTotalsItsGroupsAsSqlDoes)
{
    for (const bool serverSorts : {true, false}) {
        SCOPED_TRACE(serverSorts ? "sorted by the server" : "sorted here");
        ReportOverOrders orders(scatteredIds(2600, 97));
        orders.host.serverSorts = serverSorts;
        RDSummaryFieldDefinition& perGroup = sumAmountsById(orders);
        EXPECT_EQ(orders.run().getSavedRecordCount(), 2600u);

        // SQL keeps a copy of the rows that the new selection will pass, to give the expected
        // totals once the original table is gone.
        orders.data.execute("CREATE TABLE kept AS SELECT * FROM orders WHERE amount < 120");
        orders.data.execute("DROP TABLE orders");
        orders.select(L"{orders.amount} < 120");
        DSDataSource& dataSource = orders.run();
        const auto [ids, sums] = idsAndSums(orders.data, "kept");
        EXPECT_EQ(orders.collect(dataSource, orders.report.column(L"orders.id"), numberOf), ids);
        // The sums have to cover the selected records only. Totals left from the first run would
        // include the amounts of 120 and more.
        EXPECT_EQ(orders.collect(dataSource, perGroup, numberOf), sums);
    }
}

TEST(DataSource, MonthsGroupedHereOrByTheServerHaveSqlsTotals)
{
    for (const bool serverSorts : {true, false}) {
        SCOPED_TRACE(serverSorts ? "sorted by the server" : "sorted here");
        // 400 different days from 1 January 2024 reach to 3 February 2025. January and February
        // thus occur in both years, and a grouping by the month's number alone would merge them.
        ReportOverOrders orders(manyOrders(1500) + "ALTER TABLE orders ADD COLUMN day DATE; UPDATE orders SET day = "
                                                   "date('2024-01-01', '+' || ((id * 7919) % 400) || ' days');");
        orders.host.serverSorts = serverSorts;
        RDGroupAreaPair& byMonth = orders.report.addGroup(orders.report.column(L"orders.day"));
        RDGroupOptions options = byMonth.getGroupOptions();
        // Group conditions on dates are given as periods, so the period is cast to the type that
        // the options take.
        options.setGroupCondition(static_cast<GroupCondition>(Period::month));
        byMonth.setGroupOptions(options);
        RDSummaryFieldDefinition& perMonth = orders.report.addSum(orders.amount(), &byMonth);
        orders.report.placeField(orders.report.section(AreaPairKind::group, false), perMonth);
        DSDataSource& dataSource = orders.run();

        std::vector<std::optional<double>> expected;
        // The SQL compares year and month together, and orders by them so that the list follows
        // the groups.
        for (const double sum : orders.data.numbers(
                 "SELECT (SELECT sum(amount) FROM orders AS b WHERE strftime('%Y-%m', b.day) = strftime('%Y-%m', "
                 "a.day)) FROM orders AS a ORDER BY strftime('%Y-%m', a.day)"))
            expected.push_back(sum * 100);
        EXPECT_EQ(orders.collect(dataSource, perMonth, numberOf), expected);
    }
}

TEST(DataSource, ComputesASectionsPrintTimeFormulasAtTheWindowsRecord)
{
    ReportOverOrders orders(manyOrders(5));
    RDFormulaFieldDefinition& scaled = orders.report.addFormula(L"Scaled", L"{orders.amount} * 2");
    orders.report.placeField(orders.report.detail(), scaled);
    DSDataSource& dataSource = orders.run();

    // Formatting computes them, section by section; a window alone holds no value of theirs.
    std::vector<std::optional<double>> values;
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
    DSRecordPosition start;
    ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    for (int guard = 0; !window->isEndOfData() && guard < 10; ++guard) {
        // The formulas of a section are computed for the record the window stands on, so this has
        // to come after each move and before the value is read.
        ASSERT_OK(dataSource.evaluatePrintTimeOrder(orders.report.detail(), *window));
        FieldValueRef value;
        ASSERT_OK(window->getCurrentValue(scaled, value));
        values.push_back(numberOf(value));
        ASSERT_OK(window->moveNext(nullptr, false, 0));
    }
    std::vector<std::optional<double>> expected;
    for (const double amount : orders.data.numbers("SELECT amount * 2 FROM orders ORDER BY id"))
        expected.push_back(amount * 100);
    EXPECT_EQ(values, expected);
}

TEST(DataSource, SpecialFieldsShowWhatTheyWereWhenTheRecordsWereRead)
{
    ReportOverOrders orders(manyOrders(3));
    RDSpecialVarFieldDefinition* title = nullptr;
    RDSpecialVarFieldDefinition* selection = nullptr;
    RDSpecialVarFieldDefinition* dataDate = nullptr;
    ASSERT_OK(orders.report.fields().getSpecialVarField(SpecialVarType::reportTitle, title));
    ASSERT_OK(orders.report.fields().getSpecialVarField(SpecialVarType::recordSelection, selection));
    ASSERT_OK(orders.report.fields().getSpecialVarField(SpecialVarType::dataDate, dataDate));
    for (RDSpecialVarFieldDefinition* special : {title, selection, dataDate})
        orders.report.placeField(orders.report.detail(), *special);
    // The title is set before the run, because the field is to show what it was at that time.
    orders.report.document->getSummaryInfo().setTitle(L"Sales by region");
    orders.select(L"{orders.amount} > 0");
    DSDataSource& dataSource = orders.run();

    EXPECT_EQ(orders.texts(dataSource, *title), std::vector<std::wstring>(3, L"Sales by region"));
    // The field shows the text of the selection formula itself, as it was given.
    EXPECT_EQ(orders.texts(dataSource, *selection), std::vector<std::wstring>(3, L"{orders.amount} > 0"));
    // Records read from the database now are of today.
    const auto days = orders.collect(dataSource, *dataDate, [](const FieldValueRef& value) {
        const void* bytes = nullptr;
        // A missing date becomes -1, which differs from today's number and so fails the
        // comparison.
        return value && succeeded(value->getValue(bytes)) && bytes ? *static_cast<const std::int32_t*>(bytes) : -1;
    });
    EXPECT_EQ(days, std::vector<std::int32_t>(3, getTodayDayNumber()));
    EXPECT_EQ(dataSource.getSavedDataDate(), getTodayDayNumber());

    // The document's update message lays them out again; the records stay.
    orders.report.document->getSummaryInfo().setTitle(L"Sales by month");
    // The message is handled without asking for a stop, which is what false says.
    EXPECT_FALSE(dataSource.onUpdate(1053, 0));
    // The new title appears at every record without another run, so the special fields were laid
    // out again in records that stayed.
    EXPECT_EQ(orders.texts(dataSource, *title), std::vector<std::wstring>(3, L"Sales by month"));
    EXPECT_TRUE(dataSource.isComplete());
}

TEST(DataSource, TheRecordsBesideTheCurrentOneShowTheirOwnNumbers)
{
    ReportOverOrders orders(manyOrders(5));
    RDSpecialVarFieldDefinition* number = nullptr;
    ASSERT_OK(orders.report.fields().getSpecialVarField(SpecialVarType::recordNumber, number));
    orders.report.placeField(orders.report.detail(), *number);
    DSDataSource& dataSource = orders.run();
    const auto shown = [&](DSRecordWindow& window, DSRecordWindow::Which which) -> std::optional<double> {
        FieldValueRef value;
        // The record number depends on which of the window's three records is asked, so each must
        // answer with its own and not with that of the current one.
        EXPECT_OK(window.getFieldValue(*number, value, which));
        const void* bytes = nullptr;
        if (!value || failed(value->getValue(bytes)) || !bytes)
            return std::nullopt;
        // The value is converted by its own type and then divided by the number scale, so that it
        // compares with a plain count.
        return valueToNumber(value->getValueType(), bytes) / numberScale;
    };
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
    DSRecordPosition start;
    ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    // Record numbers as shown begin with 1.
    for (int current = 1; !window->isEndOfData() && current < 10; ++current) {
        SCOPED_TRACE(current);
        EXPECT_EQ(shown(*window, DSRecordWindow::Which::current), current);
        // Before the first record there is no previous one, and after the last no next one, so
        // neither is asked for there.
        if (current > 1)
            EXPECT_EQ(shown(*window, DSRecordWindow::Which::previous), current - 1);
        if (!window->isLastRecord())
            EXPECT_EQ(shown(*window, DSRecordWindow::Which::next), current + 1);
        // A window moved to the place of this one numbers its records alike.
        DSRecordPosition place;
        // The second window did not walk here but jumped, so it cannot have counted the records on
        // its way and has to take the number from the position.
        window->getPosition(place);
        const RefPtr<DSRecordWindow> again = makeRef<DSRecordWindow>(&dataSource);
        ASSERT_OK(again->moveToRecord(place, nullptr, false, 0, true));
        EXPECT_EQ(shown(*again, DSRecordWindow::Which::current), current);
        if (current > 1)
            EXPECT_EQ(shown(*again, DSRecordWindow::Which::previous), current - 1);
        if (!again->isLastRecord())
            EXPECT_EQ(shown(*again, DSRecordWindow::Which::next), current + 1);
        ASSERT_OK(window->moveNext(nullptr, false, 0));
    }
}

TEST(DataSource, AWindowPastTheLastRecordStillAnswersTheReportsOwnValues)
{
    ReportOverOrders orders(manyOrders(3));
    RDSpecialVarFieldDefinition* title = nullptr;
    ASSERT_OK(orders.report.fields().getSpecialVarField(SpecialVarType::reportTitle, title));
    orders.report.placeField(orders.report.detail(), *title);
    orders.report.document->getSummaryInfo().setTitle(L"Sales by region");
    // No amount comes near a million, so the run ends with no selected record.
    orders.select(L"{orders.amount} > 1000000");
    DSDataSource& dataSource = orders.run();
    ASSERT_EQ(orders.data.numbers("SELECT amount FROM orders WHERE amount > 1000000").size(), 0u);

    // A report without records still prints its headers: the title is the report's, not a record's.
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
    DSRecordPosition start;
    ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    // Moving to the start of empty data succeeds, and the window stands at the end at once.
    ASSERT_TRUE(window->isEndOfData());
    FieldValueRef shown;
    ASSERT_OK(window->getCurrentValue(*title, shown));
    const void* bytes = nullptr;
    ASSERT_TRUE(shown && succeeded(shown->getValue(bytes)) && bytes);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(bytes)), L"Sales by region");
    FieldValueRef amount;
    ASSERT_OK(window->getCurrentValue(orders.amount(), amount));
    // A field of the record has no value here, in contrast to the title; the call still succeeds
    // and gives an empty reference.
    EXPECT_FALSE(amount);
}

TEST(DataSource, AWindowSkipsTheRecordsOfGroupsThatGroupSelectionRejects)
{
    ReportOverOrders orders(groupsByIdRows);
    DSDataSource& dataSource = selectGroupsOverTwo(orders);
    // The record with the amount 1 is missing because its whole group was rejected, not because of
    // its own amount.
    EXPECT_EQ(orders.walk(dataSource), (std::vector<double>{200, 300, 400}));
}

TEST(DataSource, AWindowThatReusesItsBuffersLeavesAloneTheRecordsThatOthersHold)
{
    ReportOverOrders orders(manyOrders(6));
    DSDataSource& dataSource = orders.run();
    const std::vector<double> ids = orders.data.numbers("SELECT id * 100 FROM orders ORDER BY id");

    // Each record is held on, as a totaller holds the record it positions; the walk itself reads every record.
    std::vector<RefPtr<DSRecordBuffer>> held;
    std::vector<double> walked;
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
    DSRecordPosition start;
    ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    for (std::size_t guard = 0; !window->isEndOfData() && guard <= ids.size(); ++guard) {
        FieldValueRef id;
        ASSERT_OK(window->getCurrentValue(orders.report.column(L"orders.id"), id));
        walked.push_back(numberOf(id).value_or(-1));
        // Holding every other record makes the window alternate between a buffer that it may use
        // again and one that it must leave alone.
        if (guard % 2 == 0) // the others are reused
            held.emplace_back(window->current());
        // Moving this way may read the next record into a buffer that nobody else refers to.
        ASSERT_OK(window->moveNextReusing(nullptr, false, 0));
    }
    EXPECT_EQ(walked, ids);
    std::vector<double> kept;
    for (const RefPtr<DSRecordBuffer>& record : held) {
        FieldValueRef id;
        ASSERT_OK(record->getFieldValue(orders.report.column(L"orders.id"), id));
        kept.push_back(numberOf(id).value_or(-1));
    }
    // Of six records, the first, third and fifth are held. If the window had written into a held
    // buffer, a later id would stand here.
    EXPECT_EQ(kept, (std::vector<double>{ids[0], ids[2], ids[4]}));
}

TEST(DataSource, ARecordReadIntoAReusedBufferHasTheBytesOfOneReadIntoANewOne)
{
    // Long texts first, then short ones and nulls, so that a reused buffer held longer texts in the same slots.
    for (const bool sorted : {false, true}) {
        // Both the unsorted and the sorted case are tried, so that records are read in either
        // direction through the long and the short names.
        ReportOverOrders orders("INSERT INTO orders VALUES (1, 1, 'a customer of a long name'), "
                                "(2, 2, 'another customer of a long name'), (3, 3, 'b'), (4, 4, NULL), (5, 5, 'cc'), "
                                "(6, 6, NULL), (7, 7, 'd');");
        orders.show(L"orders.customer");
        if (sorted)
            orders.report->setRecordSortField(
                0, std::make_unique<RDSortField>(&orders.report.column(L"orders.id"), SortDirection::descending));
        DSDataSource& dataSource = orders.run();

        using Blocks = std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>;
        // Holding every record, as a totaller holds the one it positions, makes the walk read each into a new buffer.
        const auto walk = [&](bool holding) {
            std::vector<Blocks> read;
            std::vector<RefPtr<DSRecordBuffer>> held;
            const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
            DSRecordPosition start;
            EXPECT_OK(window->moveToRecord(start, nullptr, false, 0, true));
            for (int guard = 0; !window->isEndOfData() && guard < 20; ++guard) {
                FieldValueRef customer;
                EXPECT_OK(window->getCurrentValue(orders.report.column(L"orders.customer"), customer));
                // The blocks are copied into vectors at once, since the next move may overwrite
                // the buffer they lie in.
                const auto values = window->current()->getStoredBlock(StoredBlock::values);
                const auto formulas = window->current()->getStoredBlock(StoredBlock::formulas);
                read.emplace_back(std::vector(values.begin(), values.end()),
                                  std::vector(formulas.begin(), formulas.end()));
                if (holding)
                    held.emplace_back(window->current());
                EXPECT_OK(window->moveNextReusing(nullptr, false, 0));
            }
            return read;
        };
        const std::vector<Blocks> fresh = walk(true);
        // The records read into new buffers are the measure: bytes that a longer text left behind
        // in a reused buffer would make the second walk differ.
        ASSERT_EQ(fresh.size(), 7u) << sorted;
        EXPECT_EQ(walk(false), fresh) << sorted;
    }
}

TEST(DataSource, AnOuterGroupBeginsAndEndsAroundTheInnerGroupsThatGroupSelectionRejects)
{
    // Customers hold two ids each; the ids whose sum is not over 2 are rejected, the first of b's and c's among them.
    ReportOverOrders orders("INSERT INTO orders VALUES (1, 1, 'a'), (2, 5, 'a'), (3, 4, 'b'), (4, 2, 'b'), "
                            "(5, 1, 'c'), (6, 9, 'c'), (7, 2, 'd'), (8, 3, 'd')");
    orders.report.addGroup(orders.report.column(L"orders.customer"));
    orders.report.addGroup(orders.report.column(L"orders.id"));
    orders.report->setFormulaText(*orders.report->getGroupSelection(), L"Sum ({orders.amount}, {orders.id}) > 2",
                                  FormulaSyntax::zentyrScript);
    DSDataSource& dataSource = orders.run();

    // A customer begins where the customer of the record before differs, and ends where that of the next does.
    const std::vector<double> kept =
        orders.data.numbers("SELECT id FROM orders WHERE amount > 2 ORDER BY customer, id");
    const std::vector<double> customerBegins = orders.data.numbers(
        "SELECT id FROM orders AS o WHERE amount > 2 AND NOT EXISTS (SELECT 1 FROM orders AS p WHERE p.amount > 2 AND "
        "p.customer = o.customer AND p.id < o.id) ORDER BY customer, id");
    const std::vector<double> customerEnds = orders.data.numbers(
        "SELECT id FROM orders AS o WHERE amount > 2 AND NOT EXISTS (SELECT 1 FROM orders AS p WHERE p.amount > 2 AND "
        "p.customer = o.customer AND p.id > o.id) ORDER BY customer, id");

    // No groups are skipped here; what is left out is only what group selection rejects.
    const ReportOverOrders::GroupWalk walked = orders.walkGroups(dataSource, false, 0);
    EXPECT_EQ(walked.ids, kept);
    // Customer a, for example, begins with id 2, because id 1, its real first record, was
    // rejected. Taking the begin from the unfiltered data would lose it.
    EXPECT_EQ(walked.begins, customerBegins);
    EXPECT_EQ(walked.ends, customerEnds);
}

TEST(DataSource, AWindowThatSkipsGroupsShowsTheFirstAndLastRecordOfEach)
{
    // Customers of three records, one and two; then a first customer of one record.
    for (const char* rows : {"INSERT INTO orders VALUES (1, 1, 'a'), (2, 5, 'a'), (3, 4, 'a'), (4, 2, 'b'), "
                             "(5, 1, 'c'), (6, 9, 'c')",
                             "INSERT INTO orders VALUES (1, 1, 'a'), (2, 5, 'b'), (3, 4, 'b')"}) {
        SCOPED_TRACE(rows);
        ReportOverOrders orders(rows);
        orders.report.addGroup(orders.report.column(L"orders.customer"));
        DSDataSource& dataSource = orders.run();
        // In the first table the walk shows 1 and 3 for a, 4 for b, whose only record is both
        // first and last, and 5 and 6 for c. Record 2 is passed over.
        const std::vector<double> expected =
            orders.data.numbers("SELECT id FROM orders WHERE id IN (SELECT min(id) FROM orders GROUP BY customer) OR "
                                "id IN (SELECT max(id) FROM orders GROUP BY customer) ORDER BY id");

        // Skipping is asked for at level 1, the customer.
        const ReportOverOrders::GroupWalk walked = orders.walkGroups(dataSource, true, 1);
        EXPECT_EQ(walked.ids, expected);
        // Each customer still ends on its last record.
        EXPECT_EQ(walked.ends, orders.data.numbers("SELECT max(id) FROM orders GROUP BY customer ORDER BY customer"));
    }
}

TEST(DataSource, EvaluatesGroupSelectionThroughAnotherWindowsRecords)
{
    ReportOverOrders orders(groupsByIdRows);
    DSDataSource& dataSource = selectGroupsOverTwo(orders);

    std::vector<bool> verdicts;
    for (std::uint32_t number = 0; number < 4; ++number) {
        // Each record is read into a buffer of its own, and the window is built around that buffer
        // instead of being moved there.
        const RefPtr<DSRecordBuffer> record = makeRef<DSRecordBuffer>(&dataSource);
        std::uint32_t read = number;
        // The fourth argument is false, so group selection plays no part in the reading and the
        // rejected record 0 is delivered too.
        ASSERT_OK(dataSource.readRecord(read, *record, nullptr, false, DSDataSourceBase::noRecord, true));
        ASSERT_EQ(read, number);
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(record.get(), &dataSource);
        bool passes = false;
        ASSERT_OK(dataSource.evaluateWithWindow(*window, passes));
        verdicts.push_back(passes);
    }
    // Only the record of id 1 fails, its sum being 1; the other groups have 5 and 4.
    EXPECT_EQ(verdicts, (std::vector<bool>{false, true, true, true}));
    // The data source's own window shows its record being read again.
    EXPECT_EQ(dataSource.getWindow().current(), &dataSource.getCurrentRecord());
}

/// The value of the item of that name in a category; "(none)" when it has none.
std::wstring itemValue(const DSPerformanceCategory& category, std::wstring_view name)
{
    const auto found = std::ranges::find(category.items(), name, &DSPerformanceItem::name);
    return found == category.items().end() ? L"(none)" : found->value;
}

TEST(DataSource, TellsWhatItsLastRunPushedToTheServerAndWhatChanged)
{
    struct Case
    {
        const wchar_t* selection;
        const wchar_t* onServer;
    };
    const Case cases[] = {
        {L"{orders.amount} > 100", L"Yes"},
        {L"{orders.amount} > 100 and Remainder({orders.id}, 3) = 0", L"Partial"},
        {L"Remainder({orders.id}, 3) = 0", L"No"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.onServer);
        ReportOverOrders orders(manyOrders(50));
        orders.report.addGroup(orders.report.column(L"orders.customer"));
        // A first run without a selection gives the later change something to be compared with.
        DSDataSource& first = orders.run();
        std::vector<std::unique_ptr<DSPerformanceCategory>> categories;
        ASSERT_OK(first.collectPerformanceInfo(categories));
        ASSERT_EQ(categories.size(), 2u);
        EXPECT_EQ(categories[0]->getTitle(), L"Processing");
        // The report, and a group for each of the seven customers.
        EXPECT_EQ(itemValue(*categories[0], L"Number of Nodes in Group Tree"), L"8");

        // The server can take the comparison of the amount but not the Remainder call. The three
        // cases therefore send it the whole formula, a part of it, or nothing.
        orders.select(each.selection);
        DSDataSource& dataSource = orders.run();
        // The list is emptied first, so that the count of two categories is that of the second
        // call alone.
        categories.clear();
        ASSERT_OK(dataSource.collectPerformanceInfo(categories));
        ASSERT_EQ(categories.size(), 2u);
        EXPECT_EQ(itemValue(*categories[0], L"Record Selection Done on Database Server"), each.onServer);
        EXPECT_EQ(itemValue(*categories[0], L"Require Two Passes"), dataSource.isTwoPass() ? L"Yes" : L"No");
        EXPECT_EQ(categories[1]->getTitle(), L"Latest Report Changes");
        EXPECT_EQ(itemValue(*categories[1], L"Record Selection Formula"), L"Changed");
        // The groups stayed as they were, so the list of changes has no entry for them.
        EXPECT_EQ(itemValue(*categories[1], L"Report Groups"), L"(none)");
    }
}

/// An object that says it is a chart, as the charts of a later version will.
class ChartStandIn final : public RDReportObject
{
public:
    const ObjectKindRow& kind() const override { return ObjectKinds::chart; }
};

TEST(DataSource, ObjectsWhoseDataAreNotRecordsOfTheirOwnAreReady)
{
    ReportOverOrders orders(manyOrders(5));
    DSDataSource& dataSource = orders.run();
    bool allReady = false;
    ASSERT_OK(dataSource.prepareSubreportData(nullptr, allReady, false, true));
    // The flag was false before the call and has to be left so, which shows that nothing was
    // looked at.
    EXPECT_FALSE(allReady); // an inactive call touches nothing
    ASSERT_OK(dataSource.prepareSubreportData(nullptr, allReady, true, true));
    EXPECT_TRUE(allReady);

    // The layout holds the report's sections themselves, so it sees the new object.
    orders.report.section(AreaPairKind::report, true).addObject(std::make_unique<ChartStandIn>());
    // The flag is still true from the call before, so it is cleared to show that the next call
    // sets it.
    allReady = false;
    ASSERT_OK(dataSource.prepareSubreportData(nullptr, allReady, true, false));
    EXPECT_TRUE(allReady) << "a chart's data are made when first asked for";
}

TEST(DrillDownDataSource, ShowsOneGroupNumberedFromItsFirstRecord)
{
    struct Case
    {
        const char* rows;
        const wchar_t* groupColumn;
    };
    // The second group holds records 1 and 2 in both tables. In the first it is found by a number,
    // in the second by a text.
    const Case cases[] = {
        {"INSERT INTO orders VALUES (1, 1, 'A'), (2, 2, 'B'), (2, 3, 'B'), (3, 4, 'C')", L"orders.id"},
        {"INSERT INTO orders VALUES (1, 1, 'A'), (2, 2, 'B'), (3, 3, 'B'), (4, 4, 'C')", L"orders.customer"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.rows));
        ReportOverOrders orders(each.rows);
        orders.report.addGroup(orders.report.column(each.groupColumn));
        DSDataSource& main = orders.run();

        DSDataSourceParameters parameters(orders.report.document.get());
        // The path has one step, and 1 means the second group because groups are counted from 0.
        parameters.setGroupPath(GroupPath(std::array<std::int32_t, 1>{1}));
        DSDrillDownDataSource drillDown(main, parameters);
        ASSERT_NE(drillDown.getDrillDownParameters(), nullptr);
        // The drill-down has the two records of B, and the first of them is record 1 of the main
        // data.
        EXPECT_EQ(drillDown.getSavedRecordCount(), 2u);
        EXPECT_EQ(drillDown.getFirstRecordNumber(), 1u);
        EXPECT_GE(drillDown.getRecordCount(), main.getRecordCount());

        const RefPtr<DSRecordBuffer> buffer = makeRef<DSRecordBuffer>(&main);
        std::uint32_t number = 0;
        ASSERT_OK(drillDown.readRecord(number, *buffer, nullptr, false, DSDataSourceBase::noRecord, true));
        EXPECT_FALSE(buffer->isAtEnd());
        // Numbers given to the drill-down count within its group, and the number comes back in the
        // same terms: 0 here is record 1 of the main data source.
        EXPECT_EQ(number, 0u);
        EXPECT_TRUE(buffer->doGroupsBegin()) << "the start of the range";
        // The group has only the records 0 and 1, so 2 is past its end, although the main data
        // source has another record there.
        number = 2;
        ASSERT_OK(drillDown.readRecord(number, *buffer, nullptr, false, DSDataSourceBase::noRecord, true));
        EXPECT_TRUE(buffer->isAtEnd());

        drillDown.setCancelled(true, false);
        EXPECT_TRUE(main.isCancelled()) << "a drill-down view's cancel reaches the data source that reads";
    }
}

/// A formula computed before reading keeps its value for the run; once its text changes, the next run computes it
/// again.
TEST(DataSource, AConstantFormulaThatChangesIsComputedAgain)
{
    ReportOverOrders orders(manyOrders(5));
    // BeforeReadingRecords has the formula computed once, before the first record, so its value is
    // shared by all five.
    RDFormulaFieldDefinition& rate = orders.report.addFormula(L"Rate", L"BeforeReadingRecords; 10");
    orders.report.placeField(orders.report.detail(), rate);
    DSDataSource& dataSource = orders.run();
    EXPECT_EQ(ReportOverOrders::collect(dataSource, rate, numberOf), std::vector<std::optional<double>>(5, 1000.0));

    orders.report->setFormulaText(rate, L"BeforeReadingRecords; 20", FormulaSyntax::zentyrScript);
    orders.run();
    EXPECT_TRUE(dataSource.isComplete());
    // A value kept from the first run would still be 1000 at each record.
    EXPECT_EQ(ReportOverOrders::collect(dataSource, rate, numberOf), std::vector<std::optional<double>>(5, 2000.0));
}

/// Saved records of the older 8-bit form are read again at a refresh, though nothing in the report changed, and count
/// as converted after it.
TEST(DataSource, ARefreshOfSavedRecordsOfTheOlderFormReadsThemAgain)
{
    ReportOverOrders orders(manyOrders(20));
    DSDataSource& dataSource = orders.run();
    dataSource.setUnicodeConverted(false, false);
    const DSReportChangeSet nothing;
    // The last argument marks a refresh. With an empty set of changes, only the old form of the
    // records can be the reason to read again.
    ASSERT_OK(dataSource.onReportChanged(*orders.state, nothing, true));
    EXPECT_FALSE(dataSource.isComplete());
    ASSERT_OK(dataSource.startBackgroundProcessing(nullptr, 0, false));
    EXPECT_TRUE(dataSource.isComplete());
    EXPECT_TRUE(dataSource.isUnicodeConverted() && dataSource.isUnicodeConverted2());
    // All 20 records are there once, so the second reading replaced the old ones and did not add
    // to them.
    EXPECT_EQ(orders.walk(dataSource).size(), 20u);
}

/// Children attached before the current pass are released as stale, those of the current pass stay; the alerts that
/// fired in children count for the parent only when asked to look into them.
TEST(DataSource, StaleChildrenGoAndTheirAlertsCountForTheParentWhenAsked)
{
    ReportOverOrders parent(manyOrders(3));
    ReportOverOrders older(manyOrders(3));
    ReportOverOrders newer(manyOrders(3));
    DSDataSource& main = parent.prepare();
    DSDataSource& first = older.prepare();
    DSDataSource& second = newer.prepare();
    main.addChild(first);
    // The pass is renewed between the two children, which makes the first one a child of an
    // earlier pass and the second one of the current pass.
    main.renewChildPass();
    main.addChild(second);
    EXPECT_EQ(first.getUseCount(), 1u);

    const auto late = makeRef<RDReportAlert>(&parent.report.definition());
    first.addTriggeredAlert(*late, {.message = L"older 1"});
    first.addTriggeredAlert(*late, {.message = L"older 2"});
    second.addTriggeredAlert(*late, {.message = L"newer 1"});
    // Two firings of the first child and one of the second; the parent itself has none, as the
    // count without its children shows.
    EXPECT_EQ(main.getAlertCount(*late, true), 3u);
    EXPECT_EQ(main.getAlertCount(*late, false), 0u);
    EXPECT_TRUE(main.isAlertTriggered(*late, true));
    EXPECT_FALSE(main.isAlertTriggered(*late, false));
    // The children's firings follow one another, as their counts are summed.
    std::vector<std::wstring> messages;
    // The loop goes one position past the three firings, to see that the end gives nothing.
    for (std::uint32_t position = 0; position < 4; ++position) {
        const DSAlertFiring* firing = main.findAlertFiring(*late, position, true);
        messages.push_back(firing ? firing->message : L"none");
    }
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"older 1", L"older 2", L"newer 1", L"none"}));
    // There are firings in the children, but a lookup that is not asked to look into them must not
    // find one.
    EXPECT_FALSE(main.findAlertFiring(*late, 0, false));

    // Only the child from before the renewal goes. It loses its one user, and its two firings no
    // longer count for the parent.
    main.releaseChildren(DSDataSourceBase::ReleaseMode::stale);
    ASSERT_EQ(main.children().size(), 1u);
    EXPECT_EQ(main.children()[0], &second);
    EXPECT_EQ(first.getUseCount(), 0u);
    EXPECT_EQ(main.getAlertCount(*late, true), 1u);
    main.releaseChildren(DSDataSourceBase::ReleaseMode::all);
    EXPECT_TRUE(main.children().empty());
}

/// A group path reads as each level's group field and the name of its group; levels below the groups are children.
TEST(DataSource, AGroupPathReadsAsItsGroupsNames)
{
    ReportOverOrders orders(manyOrders(20));
    RDDatabaseFieldDefinition& customer = orders.report.column(L"orders.customer");
    orders.report.addGroup(customer);
    DSDataSource& dataSource = orders.run();
    std::wstring text;
    // The first step, 1, is the second customer, which is c1 because the names start with c0. The
    // report has only one group level, so the second step, 4, names no group and is written as a
    // child index.
    ASSERT_OK(dataSource.getGroupPathText(text, GroupPath(std::array<std::int32_t, 2>{1, 4})));
    const auto second = orders.data.rows("SELECT DISTINCT customer FROM orders ORDER BY customer LIMIT 1 OFFSET 1");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(text,
              L"/" + customer.getName() + L"[" + std::wstring(second[0].begin(), second[0].end()) + L"]/ChildIndex[4]");
}

/// Reading with group selection moves to the next record that passes, forward or backward, and ends at the first
/// record or at the limit after a rejected one.
TEST(DataSource, AReadWithGroupSelectionMovesToTheNearestRecordThatPasses)
{
    // The four records have the sums 1, 5, 5 and 4 for their groups, so only record 0 fails and 1,
    // 2 and 3 pass.
    ReportOverOrders orders(groupsByIdRows); // record 0 is in the one group that group selection rejects
    DSDataSource& dataSource = selectGroupsOverTwo(orders);
    struct Case
    {
        std::uint32_t from;
        bool forward;
        std::uint32_t limit;
        std::optional<std::uint32_t> read; ///< none: end of data
    };
    constexpr std::uint32_t none = DSDataSourceBase::noRecord;
    // From 0 forward the next that passes is 1, but with the limit at 0 the search ends there.
    // From 0 backward nothing is left to try. From 3 or 1 backward the starting record itself
    // passes and is delivered. 9 lies beyond the data.
    for (const Case& each : {Case{0, true, none, 1}, Case{0, true, 0, std::nullopt}, Case{0, false, none, std::nullopt},
                             Case{3, false, none, 3}, Case{1, false, 1, 1}, Case{9, true, none, std::nullopt}}) {
        SCOPED_TRACE(::testing::Message()
                     << each.from << (each.forward ? " forward to " : " backward to ") << each.limit);
        const RefPtr<DSRecordBuffer> buffer = makeRef<DSRecordBuffer>(&dataSource);
        std::uint32_t number = each.from;
        // The fourth argument turns group selection on, and the number comes back changed when the
        // read had to move on.
        ASSERT_OK(dataSource.readRecord(number, *buffer, nullptr, true, each.limit, each.forward));
        EXPECT_EQ(buffer->isAtEnd(), !each.read.has_value());
        if (each.read)
            EXPECT_EQ(number, *each.read);
    }
}

} // namespace
} // namespace zentyr
