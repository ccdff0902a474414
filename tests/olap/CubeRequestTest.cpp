// The cube's answers at every combination of levels, with and without members chosen, judged by SQL of the test's own.
#include "companions/olap/CubeQuery.h"
#include "tests/olap/SalesCubeSource.h"

namespace zentyr::test {
namespace {

using olap::CubeRequest;
using olap::CubeRow;
using olap::CubeSource;

// Brings the cube's values to the form in which they are compared with the SQL rows. Null and
// empty both become NULL, and every number goes through a double, so an integer and a floating 3
// read alike.
std::string cellText(const Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return "NULL";
    if (value.type() == VT_BSTR)
        return toUtf8(bstrView(value.bstrVal));
    // Converted as a copy, since changeType works in place and the row is const.
    Variant number(value);
    EXPECT_EQ(number.changeType(VT_R8), S_OK);
    return numberText(number.dblVal);
}

// Writes one line for a row, keys first and then values, as in North|12.5|1.
TextRows asText(const std::vector<CubeRow>& rows)
{
    TextRows text;
    for (const CubeRow& row : rows) {
        std::string& line = text.emplace_back();
        for (const Variant& key : row.keys)
            line += cellText(key) + "|";
        for (const Variant& value : row.values)
            line += cellText(value) + "|";
        // Takes off the last separator. The row must have at least one key or value, or there
        // would be nothing to take off.
        line.pop_back();
    }
    return text;
}

// Pairs a request to the cube with the parts of the SQL that must give the same rows.
struct RequestCase
{
    const char* name;
    // First the axes, each a dimension and the number of its levels: {0, 2} is region and name.
    // Then the chosen members, each a dimension and a path from its top level: {1, {2021, 2}} is
    // the second quarter of 2021.
    CubeRequest request;
    const char* columns; ///< the grouped columns of the judging SQL, empty for the grand total
    const char* where;   ///< its condition, empty for none
};

// Customer levels are c.region and c.name; time levels s.year, s.quarter and s.month.
std::vector<RequestCase> requestCases()
{
    // Key columns follow the order of the axes, so quarters by customer begins with the year.
    // Members of one dimension add up, while different dimensions narrow each other. In the last
    // case North covers North and Birch, and 2021 covers its second quarter, so repeated and
    // overlapping members must not count a sale twice.
    return {
        {"grand total", {}, "", ""},
        {"regions", {{{0, 1}}, {}}, "c.region", ""},
        {"customers within regions", {{{0, 2}}, {}}, "c.region, c.name", ""},
        {"years, quarters and months", {{{1, 3}}, {}}, "s.year, s.quarter, s.month", ""},
        {"regions by year", {{{0, 1}, {1, 1}}, {}}, "c.region, s.year", ""},
        {"quarters by customer", {{{1, 2}, {0, 2}}, {}}, "s.year, s.quarter, c.region, c.name", ""},
        {"the North by year", {{{1, 1}}, {{0, {Variant(L"North")}}}}, "s.year", "c.region = 'North'"},
        {"one quarter by customer",
         {{{0, 2}}, {{1, {Variant(2021), Variant(2)}}}},
         "c.region, c.name",
         "s.year = 2021 AND s.quarter = 2"},
        {"two regions in one year, by month",
         {{{1, 3}}, {{0, {Variant(L"North")}}, {0, {Variant(L"West")}}, {1, {Variant(2022)}}}},
         "s.year, s.quarter, s.month",
         "c.region IN ('North', 'West') AND s.year = 2022"},
        {"a member that no fact has", {{{0, 1}}, {{0, {Variant(L"East")}}}}, "c.region", "c.region = 'East'"},
        {"members with members of their own, and members of another one",
         {{{0, 2}, {1, 2}},
          {{0, {Variant(L"South"), Variant(L"Cedar")}},
           {0, {Variant(L"North")}},
           {0, {Variant(L"North"), Variant(L"Birch")}},
           {0, {Variant(L"South"), Variant(L"Elm")}},
           {0, {Variant(L"North")}},
           {1, {Variant(2021), Variant(2)}},
           {1, {Variant(2021)}}}},
         "c.region, c.name, s.year, s.quarter",
         "(c.region = 'North' OR (c.region = 'South' AND c.name IN ('Cedar', 'Elm'))) AND s.year = 2021"},
    };
}

// For regions by year this selects c.region, s.year, the sum and the count, grouped and ordered by
// the two columns. The sum and count stand last because the cube's rows hold their values after
// the keys.
std::string judgingSql(const RequestCase& each)
{
    const std::string columns = each.columns;
    std::string sql = "SELECT " + (columns.empty() ? "" : columns + ", ") +
                      "sum(s.amount), count(s.id) FROM sales s JOIN customers c ON c.id = s.customer_id";
    if (*each.where)
        sql += std::string(" WHERE ") + each.where;
    // The rows are compared in order, so the SQL has to sort as the cube does. The grand total has
    // no grouping and gives a single row, whereas a region without facts gives none.
    if (!columns.empty())
        sql += " GROUP BY " + columns + " ORDER BY " + columns;
    return sql;
}

using CubeRequestTest = SalesCubeSourceTest;

// Each case is named in its failure message, since all of them run in one loop. A request that
// fails ends the test, but a wrong answer lets the remaining cases run.
TEST_P(CubeRequestTest, EveryCellSubtotalAndTotalIsThatOfSql)
{
    for (const RequestCase& each : requestCases()) {
        std::vector<CubeRow> rows;
        ASSERT_OLAP_DONE(olap::runCubeRequest(*m_cube, each.request, rows)) << each.name;
        const TextRows expected = m_sales->rows(judgingSql(each));
        EXPECT_EQ(asText(rows), expected) << each.name;
    }
}

// The region's name holds quotes and an OR. Put into the SQL as it is, it would end its literal
// after the O; as a bound value it matches just the one customer.
TEST_P(CubeRequestTest, AMemberIsABoundValueAndNeverSql)
{
    // In this SQL the quotes are doubled, so the stored name is O'Hare' OR '1'='1. The customer
    // has a single sale, so the answer must be 12.5 and a count of 1.
    m_sales->execute("INSERT INTO customers VALUES (8, 'O''Hare'' OR ''1''=''1', 'Hawthorn');"
                     "INSERT INTO sales VALUES (1000, 8, 2020, 1, 1, 12.5)");
    std::vector<CubeRow> rows;
    const CubeRequest request{{{0, 2}}, {{0, {Variant(L"O'Hare' OR '1'='1")}}}};
    ASSERT_OLAP_DONE(olap::runCubeRequest(*m_cube, request, rows));
    EXPECT_EQ(asText(rows), TextRows{"O'Hare' OR '1'='1|Hawthorn|12.5|1"});
}

// Uses a cube of its own, with one measure for each kind of aggregation and a single dimension
// whose levels are columns of the fact table, so the judging SQL needs no join.
TEST_P(CubeRequestTest, EveryAggregationIsThatOfSql)
{
    // The definition starts right after the opening parenthesis, so that its header is the first
    // line and no blank one comes before it.
    SalesCube sales(GetParam(), R"(zentyr-cube 1
cube Sales
fact sales
measure Sum sum amount
measure Count count amount
measure Average average amount
measure Least minimum amount
measure Most maximum amount
measure Buyers distinct-count customer_id
dimension Time
level Year year
level Quarter quarter
)");
    std::wstring message;
    const std::unique_ptr<CubeSource> cube =
        CubeSource::open(*olap::parseConnectionText(sales.connectionText()), message);
    ASSERT_TRUE(cube) << toUtf8(message);
    std::vector<CubeRow> rows;
    // Dimension 0 is Time here, the only one of this cube, and not the customers as in the cases
    // above.
    ASSERT_OLAP_DONE(olap::runCubeRequest(*cube, {{{0, 2}}, {{0, {Variant(2021)}}}}, rows));
    // The SQL lists its aggregates in the order in which the cube declares its measures, because
    // the values are compared by position.
    EXPECT_EQ(asText(rows), sales.rows("SELECT year, quarter, sum(amount), count(amount), avg(amount), min(amount), "
                                       "max(amount), count(DISTINCT customer_id) FROM sales WHERE year = 2021 "
                                       "GROUP BY year, quarter ORDER BY year, quarter"));
}

// Runs each test once for every database listed. The printed name becomes part of the test's name,
// so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Databases, CubeRequestTest, testing::Values(SalesDatabase::sqlite, SalesDatabase::postgres),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test
