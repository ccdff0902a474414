// The cross-tab totaller and the grid that it builds, against SQL's GROUP BY over the same random sales: the order and
// number of the headings, and the sum, count, average and distinct count of every cell, subtotal and grand total.
#include "grids/GridMessages.h"
#include "tests/grids/CrossTabFixture.h"

#include <gtest/gtest-spi.h>
#include <optional>
#include <string>

namespace zentyr::test {
namespace {

using CrossTabTotallerTest = CrossTabFixture;

// Each shape replaces the groups and the sales, then compares one whole grid with SQL. The sparse
// shapes spread few records over many possible cells, so empty cells and missing columns come up,
// and the last three leave out the row groups, the column groups or both.
TEST_F(CrossTabTotallerTest, EveryCellAndTotalIsWhatSqlGroupsGive)
{
    struct Shape
    {
        const char* name;
        std::vector<Group> rows;
        std::vector<Group> columns;
        std::uint32_t records;
    };
    // Drawn once, so that every shape starts from the same seed and a failure can be repeated from
    // one number.
    const std::uint32_t seed = printedSeed();
    const Shape shapes[] = {
        {"two row groups by months", {regionGroup(), productGroup()}, {monthGroup()}, 1500},
        {"sparse: many empty cells", {regionGroup(), productGroup()}, {monthGroup()}, 60},
        {"one row group by two column groups", {monthGroup()}, {regionGroup(), productGroup()}, 800},
        {"sparse: rows that lack whole outer columns", {monthGroup()}, {regionGroup(), productGroup()}, 40},
        {"column groups only", {}, {productGroup(), regionGroup()}, 300},
        {"row groups only", {productGroup()}, {}, 300},
        {"no groups", {}, {}, 100},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // The records and the Sales table hold the same sales for the two sides of the comparison,
        // so both are emptied together. Sales left from the shape before would no longer fit the
        // new count.
        records.clear();
        sales.execute("DELETE FROM Sales");
        crossTab.rows = shape.rows;
        crossTab.columns = shape.columns;
        makeSales(shape.records, seed);
        // The pointer that total() returns is a temporary; it lives to the end of this statement
        // and so keeps the grid alive during the check.
        checkAgainstSql(*total());
    }
}

/// A variable of the environment set for one test, and put back as it was after it.
class ScopedVariable
{
public:
    ScopedVariable(const wchar_t* name, const wchar_t* value) : m_name(name)
    {
        // The old value is copied before the variable is set, because the pointer from _wgetenv
        // may not outlive a change to the environment.
        if (const wchar_t* before = _wgetenv(name))
            m_before = before;
        _wputenv((m_name + L"=" + value).c_str());
    }
    // With _wputenv, an empty value after the equals sign removes the variable, so one that was
    // not set before is unset again.
    ~ScopedVariable() { _wputenv((m_name + L"=" + m_before.value_or(L"")).c_str()); }
    // A copy would put the old value back a second time, at the end of its own life.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::wstring m_name;
    // Empty when the variable was not set.
    std::optional<std::wstring> m_before;
};

TEST_F(CrossTabTotallerTest, ASeedFromTheEnvironmentGivesTheSameSalesAndTheSameGridAgain)
{
    crossTab.rows = {regionGroup(), productGroup()};
    crossTab.columns = {monthGroup()};
    // Returns the sales in the order of their insertion, followed by the text of the cells row by
    // row, so one comparison covers both the input and the grid.
    const auto cases = [&](std::uint32_t seed) {
        records.clear();
        sales.execute("DELETE FROM Sales");
        makeSales(400, seed);
        // quote() turns NULL into the word NULL and puts text in quotation marks. Without it, one
        // NULL would make the whole joined string NULL and hide the other fields.
        TextRows made = sales.rows("SELECT quote(Region) || quote(Product) || quote(Day) || quote(Cents) || "
                                   "quote(Name) FROM Sales ORDER BY rowid");
        const RefPtr<DSCrossTabGrid> grid = total();
        for (std::uint32_t r = 0; r < grid->getRowCount(); ++r)
            for (std::uint32_t c = 0; c < grid->getColumnCount(); ++c)
                made.push_back(shownCell(grid->getValues(r, c)));
        return made;
    };
    // Above 2147483647 but within 32 bits, so a seed read as a signed number would not pass.
    const ScopedVariable given(seedVariable, L"4000000007");
    ASSERT_EQ(printedSeed(), 4000000007u);
    const TextRows first = cases(printedSeed());
    EXPECT_EQ(cases(printedSeed()), first);
    EXPECT_NE(cases(4000000008u), first);
    // A sign, one more than the largest 32-bit value, trailing text and a leading space: a lenient
    // parser could take any of these for a number.
    for (const wchar_t* wrong : {L"-1", L"4294967296", L"12x", L" 5"}) {
        // Nested inside the outer variable: each pass ends by putting 4000000007 back.
        const ScopedVariable bad(seedVariable, wrong);
        EXPECT_NONFATAL_FAILURE((void)printedSeed(), "ZENTYR_CROSSTAB_SEED is not a number");
    }
}

TEST_F(CrossTabTotallerTest, ARecordLeftOutIsInNoCellAndNoTotal)
{
    crossTab.rows = {regionGroup()};
    crossTab.columns = {monthGroup(), productGroup()};
    // Leaves out the product Cog but keeps a record whose product is null.
    crossTab.keeps = [&](TotallerRecord& record) {
        const void* bytes = nullptr;
        EXPECT_OK(record.getValueBytes(product, bytes));
        return bytes == nullptr || std::wstring_view(valueAsText(bytes)) != L"Cog";
    };
    // The same rule for the SQL side. IS NOT keeps rows with a NULL product, which <> would drop,
    // and the counts would then differ.
    excluded = " AND Product IS NOT 'Cog'";
    makeSales(600, printedSeed());
    checkAgainstSql(*total());
}

TEST_F(CrossTabTotallerTest, ACellWhoseBytesDifferFromItsColumnsStillStandsInThatColumn)
{
    // 0 and -0 are one group with different bytes; West lacks the column of 5.00, so its cells are placed one by one.
    crossTab.rows = {regionGroup()};
    crossTab.columns = {{&amount, ValueType::currency, false, "Amount"}};
    const auto add = [&](const wchar_t* where, double cents) {
        Record& record = records.emplace_back();
        record.values[&region].setText(where);
        record.values[&amount].set(cents);
    };
    add(L"East", 0.0);
    add(L"East", 500.0);
    add(L"West", -0.0);
    add(L"West", -0.0);
    const RefPtr<DSCrossTabGrid> grid = total();
    ASSERT_TRUE(grid);
    // East, West and the grand total; the columns are 0, 5.00 and the total. A separate column for
    // -0 would make four.
    ASSERT_EQ(grid->getRowCount(), 3u);
    ASSERT_EQ(grid->getColumnCount(), 3u);
    // The count of each cell; -1 for an empty one.
    const auto countAt = [&](std::uint32_t row, std::uint32_t column) -> std::int64_t {
        const DSSummaryValues* values = grid->getValues(row, column);
        // Result 1 is the count; a cell may have no values object at all or one without bytes, and
        // both read as empty.
        const void* bytes = values ? values->getResultInfo(1).bytes : nullptr;
        return bytes ? static_cast<std::int64_t>(valueAs<std::uint32_t>(bytes)) : -1;
    };
    // West has two records of -0, so its row is 2 under the column of 0, nothing under 5.00 and 2
    // in total. With East's 1, 1 and 2, the last row is 3, 1 and 4.
    const std::int64_t expected[3][3] = {{1, 1, 2}, {2, -1, 2}, {3, 1, 4}};
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 0; c < 3; ++c)
            EXPECT_EQ(countAt(r, c), expected[r][c]) << "row " << r << ", column " << c;
}

TEST_F(CrossTabTotallerTest, MoreRowsThanAGridHoldsAreRefused)
{
    crossTab.rows = {{&code, ValueType::int32, false, "Code"}};
    DSCrossTabTotaller totaller(crossTab);
    EXPECT_OK(totaller.init());
    Record record;
    // Every code is new, so each record adds a row heading. One Record is reused throughout, so
    // the totaller has to take the value during the call. All records are accepted; the refusal
    // comes only when the grid is built, and no grid can be taken after it.
    for (std::int32_t i = 0; i < 70000; ++i) {
        record.values[&code].set(i);
        ASSERT_OK(totaller.addRecord(record));
    }
    EXPECT_EQ(totaller.buildGrid(), GridError::tooManyHeadings);
    EXPECT_FALSE(totaller.takeGrid(true));
}

TEST_F(CrossTabTotallerTest, ATotallerTakesRecordsOnlyBetweenItsStartAndItsGrid)
{
    crossTab.rows = {regionGroup()};
    crossTab.columns = {monthGroup()};
    makeSales(20, 1);
    DSCrossTabTotaller totaller(crossTab);
    EXPECT_EQ(totaller.addRecord(records.front()), Status::notSupported);
    ASSERT_OK(totaller.init());
    // The only record offered so far was refused, so this also shows that a grid can be built from
    // no records.
    ASSERT_OK(totaller.buildGrid());
    const RefPtr<DSCrossTabGrid> kept = totaller.takeGrid(false);
    ASSERT_TRUE(kept);
    // Passing false left the grid with the totaller, so the same object comes back here; passing
    // true gives it up, and the next call returns null.
    EXPECT_EQ(totaller.takeGrid(true).get(), kept.get());
    EXPECT_FALSE(totaller.takeGrid(true));
    // Giving the grid away does not start the totaller afresh: it still refuses records and a
    // second build.
    EXPECT_EQ(totaller.addRecord(records.front()), Status::notSupported);
    EXPECT_EQ(totaller.buildGrid(), Status::notSupported);
}

} // namespace
} // namespace zentyr::test
