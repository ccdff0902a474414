// The key of a chart's instance in a group of the report, as the report's records are read: each group around the
// chart's grid gives the value of the summary that ranks it, cut to a whole number (200 when none ranks it), and its
// condition's value as text, so that a chart the user changed stays with its group when the groups come in another
// order. The figures are SQL's.
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "grids/DSChartInstance.h"
#include "grids/DSGridManager.h"
#include "grids/DSObjectInstanceManager.h"
#include "grids/ObjectInstanceKeyBuilder.h"
#include "grids/ObjectInstanceRecords.h"
#include "grids/ReportKeyPlaces.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/system/Utf8.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TestReport.h"
#include "tests/model/chart/FakeChartGraphs.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace zentyr::test {
namespace {

/// The groups that a chart's key names, by customer: its numbers and its texts.
using GroupKeys = std::map<std::string, std::pair<std::vector<std::uint32_t>, std::vector<std::wstring>>>;

/// Orders grouped by customer and, within, by week; a chart of the weeks' sums in each customer's header.
struct GroupChartReport
{
    /// `customers` orders the customers' groups; `ranking`, when given, ranks them by the sum of their amounts.
    /// `outer` is the field of the groups around the chart.
    explicit GroupChartReport(SortDirection customers = SortDirection::ascending,
                              std::optional<SortDirection> ranking = std::nullopt,
                              const wchar_t* outer = L"orders.customer")
        : data("CREATE TABLE orders(id INTEGER, customer TEXT, amount REAL, week INTEGER);"
               "INSERT INTO orders VALUES (1, 'Avalon', 120.9, 1), (2, 'Brook', -45.5, 2), (3, 'Avalon', 30, 10),"
               " (4, 'Brook', -10, 3), (5, 'Cobalt', 12.99, 3);")
    {
        addSqliteTable(report.definition(), data, L"orders");
        RDGroupAreaPair& byCustomer = report.addGroup(report.column(outer));
        RDGroupOptions options = byCustomer.getGroupOptions();
        options.setSortDirection(customers);
        byCustomer.setGroupOptions(options);
        RDGroupAreaPair& byWeek = report.addGroup(report.column(L"orders.week"));
        if (ranking) {
            RDSummaryFieldDefinition* total = nullptr;
            EXPECT_OK(report->getFieldManager()->getSummaryField(
                {.areaPair = &byCustomer, .field = &report.column(L"orders.amount")}, total));
            EXPECT_TRUE(report->setGroupSortField(0, std::make_unique<RDSortField>(total, *ranking)));
        }

        auto grid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
        EXPECT_OK(grid->addCondition(byWeek.getGroupOptions()));
        RDSummaryFieldDefinition* weekly = nullptr;
        EXPECT_OK(report->getFieldManager()->getSummaryField(
            {.areaPair = &byWeek, .field = &report.column(L"orders.amount")}, weekly));
        grid->addSummaryField(weekly);
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        EXPECT_OK(style->createGraph());
        RDSection& header = report.section(AreaPairKind::group, true);
        auto* definition = new RDChartDefinition(&report.definition(), std::move(grid), style.release());
        chart = &report.place(std::make_unique<RDChartObject>(header, definition), header);
        chart->setAreaPair(header.getAreaPair());
    }

    DataSourceManager& manager() const { return report.document->savedData().manager(); }

    /// The data source of the report, its records read.
    DSDataSource* read() const
    {
        DSDataSourceBase* found = nullptr;
        EXPECT_OK(manager().getDataSource(DSDataSourceParameters(report.document.get()), found));
        EXPECT_OK(manager().checkForDataSourceChanges(found, {}));
        auto* source = found ? objectCast<DSDataSource>(found) : nullptr;
        if (source)
            EXPECT_OK(source->startBackgroundProcessing(nullptr, 0, false));
        return source;
    }

    /// Calls `visit` at the first record of each customer, in report order.
    template <typename Visit>
    void walkCustomers(DSDataSource& source, Visit visit) const
    {
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&source);
        ASSERT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
        std::string last;
        for (int guard = 0; !window->isEndOfData() && guard < 100; ++guard) {
            FieldValueRef value;
            ASSERT_OK(window->getCurrentValue(report.column(L"orders.customer"), value));
            const void* bytes = nullptr;
            ASSERT_NE(value, nullptr);
            ASSERT_OK(value->getValue(bytes));
            const std::string customer = bytes ? toUtf8(valueAsText(bytes)) : "NULL";
            if (customer != last)
                visit(*window, customer);
            last = customer;
            if (failed(window->moveNext(nullptr, false, 0)))
                break;
        }
    }

    /// The key of the chart at the first record of each customer, and the customers in report order.
    std::pair<GroupKeys, std::vector<std::string>> keysOfGroups(DSDataSource& source) const
    {
        GroupKeys keys;
        std::vector<std::string> order;
        walkCustomers(source, [&](DSRecordWindow& window, const std::string& customer) {
            DSObjectInstanceKey key;
            EXPECT_OK(buildObjectInstanceKey(key, window, *chart));
            EXPECT_EQ(key.getObject(), chart);
            EXPECT_EQ(key.getDataSource(), &source);
            keys[customer] = {key.getGroupSortValues(), key.getGroupValueTexts()};
            order.push_back(customer);
        });
        return {keys, order};
    }

    /// Record 69 of the chart's key, 28 bytes long: the chart's two leading locator words, `middle` (the sort values,
    /// the texts and the data source's index, as fromHex reads them), then its four other locator words.
    testing::AssertionResult hasKeyRecord(const DSObjectInstanceKey& key, const std::string& middle) const
    {
        const ReportKeyPlaces places(*report.document);
        std::uint16_t words[6] = {};
        if (failed(places.locateObject(*chart, words)))
            return testing::AssertionFailure() << "the chart has no place";
        const auto word = [](std::uint16_t value) {
            char text[8];
            std::snprintf(text, sizeof text, "%04X ", value);
            return std::string(text);
        };
        const auto bytes =
            storedRecords([&](CSRecordStream& stream) { return writeObjectInstanceKey(stream, key, places); });
        return hasBytes(bytes, "E045 0701 0000001C " + word(words[0]) + word(words[1]) + middle + " " + word(words[2]) +
                                   word(words[3]) + word(words[4]) + word(words[5]));
    }

    FakeChartGraphs graphs;
    SqliteFixture data;
    TestReport report;
    RDChartObject* chart = nullptr;
};

// Each customer's key holds the sum that ranks the customers, cut toward zero as SQL's CAST does (150.9 is 150, -55.5
// is -55), or 200 where no sum ranks them; and the customer's name. The customers come in the ranking's order.
TEST(ChartInstanceKey, EachGroupGivesItsRankingSumCutToAWholeNumberOrTwoHundredAndItsConditionsText)
{
    const struct
    {
        const char* name;
        std::optional<SortDirection> ranking;
        const char* orderBy;
    } cases[] = {
        {"unranked", std::nullopt, "customer"},
        {"smallest sum first", SortDirection::ascending, "sum(amount)"},
        {"largest sum first", SortDirection::descending, "sum(amount) DESC"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const GroupChartReport fixture(SortDirection::ascending, each.ranking);
        DSDataSource* source = fixture.read();
        ASSERT_NE(source, nullptr);
        const auto [keys, order] = fixture.keysOfGroups(*source);

        const std::string number = each.ranking ? "CAST(sum(amount) AS INTEGER)" : "200";
        GroupKeys expected;
        std::vector<std::string> expectedOrder;
        for (const std::string& row : fixture.data.rows("SELECT customer, " + number +
                                                        " FROM orders GROUP BY customer ORDER BY " + each.orderBy)) {
            const std::size_t bar = row.find('|');
            const std::string customer = row.substr(0, bar);
            expected[customer] = {{static_cast<std::uint32_t>(std::stoi(row.substr(bar + 1)))}, {fromUtf8(customer)}};
            expectedOrder.push_back(customer);
        }
        EXPECT_EQ(keys, expected);
        EXPECT_EQ(order, expectedOrder);
    }
}

// Record 69 of a customer's key, byte by byte: the two leading locator words, one sort value (-55 as a 32-bit word),
// one text, the data source's index, the four other locator words.
TEST(ChartInstanceKey, TheKeysRecordHoldsTheRankingValueAndTheConditionsText)
{
    const GroupChartReport fixture(SortDirection::ascending, SortDirection::ascending);
    DSDataSource* source = fixture.read();
    ASSERT_NE(source, nullptr);
    std::optional<DSObjectInstanceKey> brook;
    fixture.walkCustomers(*source, [&](DSRecordWindow& window, const std::string& customer) {
        if (customer != "Brook")
            return;
        brook.emplace();
        EXPECT_OK(buildObjectInstanceKey(*brook, window, *fixture.chart));
    });
    ASSERT_TRUE(brook.has_value());

    EXPECT_TRUE(fixture.hasKeyRecord(*brook, "0001 FFFFFFC9 0001 'Brook' 00 0000"));
}

// Grouped on a number, a key holds the group's value as the user reads it, in two decimals, and the ranking sum on the
// same scale, cut to a whole number: the amounts' groups as SQL gives them, and the record of the 12.99 group byte by
// byte.
TEST(ChartInstanceKey, AGroupOfANumberNamesItsValueAndItsRankingOnTheScaleTheUserReads)
{
    const GroupChartReport fixture(SortDirection::ascending, SortDirection::ascending, L"orders.amount");
    DSDataSource* source = fixture.read();
    ASSERT_NE(source, nullptr);
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(source);
    ASSERT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
    std::vector<std::pair<std::vector<std::uint32_t>, std::vector<std::wstring>>> groups;
    std::optional<DSObjectInstanceKey> small;
    for (int guard = 0; !window->isEndOfData() && guard < 100; ++guard) {
        DSObjectInstanceKey key;
        ASSERT_OK(buildObjectInstanceKey(key, *window, *fixture.chart));
        const std::pair seen{key.getGroupSortValues(), key.getGroupValueTexts()};
        if (groups.empty() || groups.back() != seen)
            groups.push_back(seen);
        if (seen.second == std::vector<std::wstring>{L"12.99"} && !small)
            small.emplace(key);
        if (failed(window->moveNext(nullptr, false, 0)))
            break;
    }
    std::vector<std::pair<std::vector<std::uint32_t>, std::vector<std::wstring>>> expected;
    for (const std::string& row : fixture.data.rows("SELECT printf('%.2f', amount), CAST(sum(amount) AS INTEGER)"
                                                    " FROM orders GROUP BY amount ORDER BY sum(amount)")) {
        const std::size_t bar = row.find('|');
        expected.push_back(
            {{static_cast<std::uint32_t>(std::stoi(row.substr(bar + 1)))}, {fromUtf8(row.substr(0, bar))}});
    }
    EXPECT_EQ(groups, expected);

    ASSERT_TRUE(small.has_value());
    EXPECT_TRUE(fixture.hasKeyRecord(*small, "0001 0000000C 0001 '12.99' 00 0000"));
}

// A chart that the user changed for Brook, kept from a report whose customers came A to Z, is Brook's again when they
// come Z to A: the group's first record is now another's.
TEST(ChartInstanceKey, AChangedChartStaysWithItsGroupsValueWhenTheGroupsComeInAnotherOrder)
{
    GroupKeys before;
    {
        const GroupChartReport fixture(SortDirection::ascending);
        DSDataSource* source = fixture.read();
        ASSERT_NE(source, nullptr);
        before = fixture.keysOfGroups(*source).first;
    }
    ASSERT_EQ(before.count("Brook"), 1u);

    const GroupChartReport fixture(SortDirection::descending);
    DSDataSource* source = fixture.read();
    ASSERT_NE(source, nullptr);
    DSObjectInstanceKey kept(fixture.chart, source);
    kept.setGroupSortValues(before["Brook"].first);
    kept.setGroupValueTexts(before["Brook"].second);
    auto changed = std::make_unique<DSChartInstance>(kept);
    changed->setViewWindow({0, 0, 0, 0}, true);
    const DSObjectInstance* keptInstance = changed.get();
    ASSERT_OK(fixture.manager().getObjectInstanceManager()->addInstance(std::move(changed)));

    std::vector<std::string> order;
    fixture.walkCustomers(*source, [&](DSRecordWindow& window, const std::string& customer) {
        order.push_back(customer);
        DSObjectInstance* shown = nullptr;
        EXPECT_OK(fixture.manager().getGridManager()->getInstance(window, *fixture.chart, shown));
        ASSERT_NE(shown, nullptr) << customer;
        EXPECT_EQ(shown == keptInstance, customer == "Brook") << customer;
    });
    EXPECT_EQ(order, (std::vector<std::string>{"Cobalt", "Brook", "Avalon"}));
}

} // namespace
} // namespace zentyr::test
