// A cross-tab's definition as its totaller sees it, random sales to total, and SQL's GROUP BY over the same sales to
// judge every heading and cell of the grid by.
#pragma once

#include "fields/values/TypedValue.h"
#include "support/dates/Dates.h"
#include "tests/harness/RandomSeed.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/totals/SummaryFixture.h"
#include "totals/crosstab/DSCrossTabTotaller.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <functional>
#include <map>
#include <random>

namespace zentyr::test {

/// A field that is not in it is null.
class Record final : public TotallerRecord
{
public:
    std::map<const RDFieldDefinition*, ValueBytes> values;

    Status getValueBytes(RDFieldDefinition& field, const void*& bytes) override
    {
        const auto found = values.find(&field);
        bytes = found == values.end() ? nullptr : found->second.get();
        return Status::ok;
    }
    // The cross-tab totaller stores nothing in its records.
    Status setComputedValue(RDFieldDefinition&, const void*) override { return Status::notSupported; }
    Status setOriginalOrderNumber(std::uint16_t, std::uint16_t, std::uint32_t) override { return Status::notSupported; }
};

/// A group of the fake definition, and the same group in SQL.
struct Group
{
    RDFieldDefinition* field;
    ValueType type;
    bool byMonth;
    std::string sql;
    /// A specified order whose other records keep their own groups: its heading reads "number/value", the order
    /// number raised by 10 in two digits and then the value of a record of its own group (none for a named group).
    bool ownGroups = false;
};

/// The part of a cross-tab's definition that its totaller sees.
class FakeCrossTab final : public DSCrossTabTotallerInfo
{
public:
    std::vector<Group> rows;
    std::vector<Group> columns;
    RefPtr<DSSummaryInfoList> summaries;
    std::function<bool(TotallerRecord&)> keeps;
    std::map<std::uint16_t, CrossTabGroupSort> sorts;
    GridShape shape;
    bool isDiscarding = false;

    const Group& groupAt(std::uint16_t level) const
    {
        return level <= rows.size() ? rows[level - 1u] : columns[level - rows.size() - 1u];
    }

    std::uint16_t getRowGroupCount() const override { return static_cast<std::uint16_t>(rows.size()); }
    std::uint16_t getColumnGroupCount() const override { return static_cast<std::uint16_t>(columns.size()); }
    RefPtr<DSSummaryInfoList> getSummaries() const override { return summaries; }

    Status getGroupValue(std::uint16_t level, TotallerRecord& record, ValueBytes& value) override
    {
        const Group& group = groupAt(level);
        const void* bytes = nullptr;
        RETURN_IF_ERROR(record.getValueBytes(*group.field, bytes));
        if (bytes == nullptr) {
            value.setNull();
        } else if (group.byMonth) {
            const CalendarDate date = dayNumberToDate(valueAs<DayNumber>(bytes));
            value.set(dateToDayNumber(date.year, date.month, 1));
        } else {
            value.assign(group.type, bytes);
        }
        return Status::ok;
    }
    int compareGroupValues(std::uint16_t level, const void* a, const void* b) const override
    {
        return compareTypedValues(a, b, groupAt(level).type);
    }
    Status keepsRecord(TotallerRecord& record, bool& keep) override
    {
        keep = !keeps || keeps(record);
        return Status::ok;
    }
    GridShape getShape() const override
    {
        GridShape given = shape;
        given.rowGroupCount = getRowGroupCount();
        given.columnGroupCount = getColumnGroupCount();
        return given;
    }
    CrossTabGroupSort getRowGroupSort(std::uint16_t level) const override
    {
        const auto found = sorts.find(level);
        return found == sorts.end() ? CrossTabGroupSort{} : found->second;
    }
    bool checkDataSourceState() const override { return isDiscarding; }
};

class CrossTabFixture : public SummaryFixture
{
protected:
    static constexpr const char* regions[] = {"East", "North", "South", "West"};
    static constexpr const char* products[] = {"Axle", "Bolt", "Cog", "Drum", "Gear"};
    static constexpr const char* names[] = {"ann", "bob", "cy", "dee", "eve", "fay"};

    CrossTabFixture()
    {
        crossTab.summaries =
            listOf({describe(SummaryOperation::sum, amount), describe(SummaryOperation::count, amount),
                    describe(SummaryOperation::average, amount), describe(SummaryOperation::distinctCount, name)});
        sales.execute("CREATE TABLE Sales(Region TEXT, Product TEXT, Day TEXT, Cents INTEGER, Name TEXT)");
    }

    Group regionGroup() { return {&region, ValueType::string, false, "Region"}; }
    Group productGroup() { return {&product, ValueType::string, false, "Product"}; }
    Group monthGroup() { return {&when, ValueType::date, true, "substr(Day, 1, 7)"}; }

    /// Random sales with nulls in every column, and many ties: the same record to the totaller and to SQL.
    void makeSales(std::uint32_t count, std::uint32_t seed)
    {
        std::mt19937 random(seed);
        const auto pick = [&](std::uint32_t size) { return static_cast<std::uint32_t>(random() % size); };
        std::string insert = "BEGIN;";
        for (std::uint32_t i = 0; i < count; ++i) {
            Record& record = records.emplace_back();
            std::string row;
            const auto addText = [&](RDFieldDefinition& field, const char* const* choices, std::uint32_t size) {
                const std::uint32_t choice = pick(size + 1);
                if (choice == size) {
                    row += "NULL,";
                    return;
                }
                record.values[&field].setText(toWide(choices[choice]));
                row += std::string("'") + choices[choice] + "',";
            };
            addText(region, regions, std::size(regions));
            addText(product, products, std::size(products));
            if (pick(20) == 0) {
                row += "NULL,";
            } else {
                const DayNumber day = dateToDayNumber(2025, 1, 1) + static_cast<DayNumber>(pick(365));
                const CalendarDate date = dayNumberToDate(day);
                record.values[&when].set(day);
                char text[16];
                std::snprintf(text, sizeof text, "'%04d-%02d-%02d',", date.year, date.month, date.day);
                row += text;
            }
            if (pick(10) == 0) {
                row += "NULL,";
            } else {
                const int cents = static_cast<int>(pick(amountChoices)) * 50 - 2000; // ties, zeros and negative amounts
                record.values[&amount].set(static_cast<double>(cents));
                row += std::to_string(cents) + ",";
            }
            addText(name, names, std::size(names));
            row.pop_back();
            insert += "INSERT INTO Sales VALUES (" + row + ");";
        }
        sales.execute(insert + "COMMIT;");
    }

    RefPtr<DSCrossTabGrid> total()
    {
        DSCrossTabTotaller totaller(crossTab);
        EXPECT_OK(totaller.init());
        for (Record& record : records)
            EXPECT_OK(totaller.addRecord(record));
        EXPECT_OK(totaller.buildGrid());
        RefPtr<DSCrossTabGrid> grid = totaller.takeGrid(true);
        return grid;
    }

    /// The columns of a row as TextRows writes it.
    static std::vector<std::string> columnsOf(const std::string& row)
    {
        std::vector<std::string> columns;
        for (std::size_t start = 0;;) {
            const std::size_t bar = row.find('|', start);
            columns.push_back(row.substr(start, bar - start));
            if (bar == std::string::npos)
                return columns;
            start = bar + 1;
        }
    }

    /// A group value as SQL shows it.
    static std::string sqlText(const Group& group, const ValueBytes& value)
    {
        if (value.isNull())
            return "NULL";
        // Whole numbers, in the hundredths that numbers are held in.
        if (group.type == ValueType::number)
            return std::to_string(static_cast<long long>(valueAs<double>(value.get()) / numberScale));
        if (!group.byMonth)
            return toUtf8(valueAsText(value.get()));
        const CalendarDate date = dayNumberToDate(valueAs<DayNumber>(value.get()));
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d", date.year, date.month);
        return text;
    }
    static std::string headingText(const Group& group, const DSGridHeading& heading)
    {
        if (!group.ownGroups || heading.getValue().isNull())
            return sqlText(group, heading.getValue());
        const int order = static_cast<int>(valueAs<double>(heading.getValue().get()) / numberScale);
        char number[8];
        std::snprintf(number, sizeof number, "%02d/", order + 10);
        const ValueBytes& own = heading.getValue(1);
        return number + (own.isNull() ? std::string() : toUtf8(valueAsText(own.get())));
    }
    static std::string sqlLiteral(const std::string& text) { return text == "NULL" ? text : "'" + text + "'"; }

    /// The headings of a row or column tree as SQL orders its groups: a group's members, then the group itself.
    TextRows expectedHeadings(const std::vector<Group>& groups) const
    {
        TextRows headings;
        if (groups.empty())
            return {"0"};
        std::string select;
        for (const Group& group : groups)
            select += (select.empty() ? "" : ", ") + group.sql;
        std::vector<std::string> last;
        for (const std::string& row :
             sales.rows("SELECT DISTINCT " + select + " FROM Sales" + where("") + " ORDER BY " + select)) {
            const std::vector<std::string> parts = columnsOf(row);
            std::size_t same = 0;
            while (!last.empty() && same < parts.size() && parts[same] == last[same])
                ++same;
            for (std::size_t level = last.empty() ? 0 : last.size() - 1; level > same; --level)
                headings.push_back(std::to_string(level) + ":" + last[level - 1]);
            headings.push_back(std::to_string(parts.size()) + ":" + parts.back());
            last = parts;
        }
        for (std::size_t level = last.size() - 1; level > 0; --level)
            headings.push_back(std::to_string(level) + ":" + last[level - 1]);
        headings.push_back("0");
        return headings;
    }

    static TextRows shownHeadings(const std::vector<Group>& groups, std::uint32_t count,
                                  const std::function<const DSGridHeading&(std::uint32_t)>& heading)
    {
        TextRows shown;
        for (std::uint32_t i = 0; i < count; ++i) {
            const DSGridHeading& each = heading(i);
            EXPECT_EQ(each.getIndex(), i);
            shown.push_back(each.getLevel() == 0 ? "0"
                                                 : std::to_string(each.getLevel()) + ":" +
                                                       headingText(groups[each.getLevel() - 1u], each));
        }
        return shown;
    }

    /// The SQL condition of a heading: its own group and those of the headings that it belongs to, which follow it.
    static std::string pathOf(const std::vector<Group>& groups, std::uint32_t index, std::uint32_t count,
                              const std::function<const DSGridHeading&(std::uint32_t)>& heading)
    {
        std::string condition;
        std::uint16_t level = heading(index).getLevel();
        for (std::uint32_t i = index; i < count && level > 0; ++i) {
            if (heading(i).getLevel() != level)
                continue;
            const Group& group = groups[level - 1u];
            condition += " AND " + group.sql + " IS " + sqlLiteral(headingText(group, heading(i)));
            --level;
        }
        return condition;
    }

    std::string where(const std::string& path) const { return " WHERE 1" + excluded + path; }

    static std::string shownCell(const DSSummaryValues* cell)
    {
        if (cell == nullptr)
            return "empty";
        if (cell->size() != 4)
            return "detached";
        const auto number = [&](std::size_t index) {
            const void* bytes = cell->getResultInfo(index).bytes;
            return bytes ? numberText(valueAs<double>(bytes)) : "NULL";
        };
        const auto whole = [&](std::size_t index) {
            const void* bytes = cell->getResultInfo(index).bytes;
            return bytes ? std::to_string(valueAs<std::uint32_t>(bytes)) : "NULL";
        };
        return number(0) + "|" + whole(1) + "|" + number(2) + "|" + whole(3);
    }

    /// Every heading and every cell of the grid, judged by SQL.
    void checkAgainstSql(const DSCrossTabGrid& grid)
    {
        const auto row = [&](std::uint32_t i) -> const DSGridHeading& { return grid.getRow(i); };
        const auto column = [&](std::uint32_t i) -> const DSGridHeading& { return grid.getColumn(i); };
        EXPECT_EQ(shownHeadings(crossTab.rows, grid.getRowCount(), row), expectedHeadings(crossTab.rows));
        EXPECT_EQ(shownHeadings(crossTab.columns, grid.getColumnCount(), column), expectedHeadings(crossTab.columns));
        checkCells(grid, [&](std::uint32_t r) { return pathOf(crossTab.rows, r, grid.getRowCount(), row); });
    }

    /// Every cell, judged by SQL over the records that the row's condition and the column's path select.
    void checkCells(const DSCrossTabGrid& grid, const std::function<std::string(std::uint32_t)>& rowCondition)
    {
        const auto column = [&](std::uint32_t i) -> const DSGridHeading& { return grid.getColumn(i); };
        for (std::uint32_t r = 0; r < grid.getRowCount(); ++r)
            for (std::uint32_t c = 0; c < grid.getColumnCount(); ++c) {
                const std::string path = rowCondition(r) + pathOf(crossTab.columns, c, grid.getColumnCount(), column);
                const std::string sql = "SELECT CASE WHEN count(*) = 0 THEN 'empty' ELSE "
                                        "coalesce(sum(Cents), 'NULL') || '|' || count(Cents) || '|' || "
                                        "coalesce(avg(Cents), 'NULL') || '|' || "
                                        "coalesce(nullif(count(DISTINCT Name), 0), 'NULL') END FROM Sales" +
                                        where(path);
                const std::string expected = sales.rows(sql).at(0);
                // A distinct count of no values has no value.
                std::string shown = shownCell(grid.getValues(r, c));
                EXPECT_TRUE(sameCell(shown, expected)) << "row " << r << ", column " << c << path;
            }
    }

    /// Whether a cell is what SQL gives: the average to a part in 10^10, the rest exactly. SQL divides in another
    /// order, and the shown average is already rounded to 13 digits, so rounding both again to a fixed number of
    /// digits would split a quotient that lies near a rounding boundary.
    static testing::AssertionResult sameCell(const std::string& shown, const std::string& expected)
    {
        constexpr std::size_t averageColumn = 2;
        constexpr double averageTolerance = 1e-10;
        const std::vector<std::string> got = columnsOf(shown);
        const std::vector<std::string> want = columnsOf(expected);
        bool same = got.size() == want.size();
        for (std::size_t i = 0; same && i < got.size(); ++i)
            if (i == averageColumn && got.size() >= 4 && got[i] != "NULL" && want[i] != "NULL")
                same =
                    std::abs(std::stod(got[i]) - std::stod(want[i])) <= averageTolerance * std::abs(std::stod(want[i]));
            else
                same = got[i] == want[i];
        if (same)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "shown \"" << shown << "\" against SQL's \"" << expected << "\"";
    }

    /// The seed of a test's random sales: the one that ZENTYR_CROSSTAB_SEED gives, so that a failure is made again
    /// from the seed that its run printed, or else a new one each run.
    static std::uint32_t printedSeed() { return test::printedSeed(seedVariable, "cross-tab"); }

    static constexpr const wchar_t* seedVariable = L"ZENTYR_CROSSTAB_SEED";

    RDFieldDefinition& region = addColumn(L"Region", ValueType::string);
    RDFieldDefinition& product = addColumn(L"Product", ValueType::string);
    RDFieldDefinition& when = addColumn(L"Day", ValueType::date);
    RDFieldDefinition& code = addColumn(L"Code", ValueType::int32);
    SqliteFixture sales;
    FakeCrossTab crossTab;
    std::vector<Record> records;
    /// The number of distinct amounts: few make many ties.
    std::uint32_t amountChoices = 200;
    /// The SQL condition of the records that the cross-tab leaves out.
    std::string excluded;
};

} // namespace zentyr::test
