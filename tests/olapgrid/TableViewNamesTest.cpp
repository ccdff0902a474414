// A field of a cube's table view matches a slice of an OLAP grid when its table is named after the slice's dimension
// and it is a level column; a member of the cube becomes a named group of a group on such a field.
#include "fields/RDDatabaseFieldDefinition.h"
#include "model/groups/RDValueRangeList.h"
#include "model/olap/OlapTableViewNames.h"
#include "model/olap/RDOlapGridQualifyDimCondition.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(TableViewNamesTest, ATableNameHasEachCharacterThatATableCannotHoldMadeAnUnderscore)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Sales Region", L"Sales_Region"},
        {L"Total!(All).", L"Total__All__"},
        {L"Time", L"Time"},
        {L"Ost-West, 2", L"Ost-West,_2"},
        {L"", L""},
    };
    for (const auto& [name, sanitized] : cases)
        EXPECT_EQ(sanitizeOlapName(name), sanitized) << std::string(name.begin(), name.end());
}

TEST(TableViewNamesTest, AFieldMatchesASliceWhenItIsALevelColumnOfTheTableOfTheSlicesDimension)
{
    SalesCube sales(SalesDatabase::sqlite);
    OlapGridReport report(sales);
    const RDOlapGridQualifyDimCondition* slice = report.grid->olapDefinition().sliceConditions()[0].get();
    const std::wstring dimension = slice->getDimensionName();
    ASSERT_EQ(dimension, L"Measures");

    struct Case
    {
        std::wstring table;
        std::wstring column;
        bool matches;
    };
    const Case cases[] = {
        {dimension, L"Measures, Level 1", true},
        {dimension, L"Measures, LEVEL 2", true}, // the level is found whatever its case
        {dimension, L"Measures Level 1", false}, // not a level column
        {dimension, L"Amount", false},
        {L"Customer", L"Customer, Level 1", false}, // the table of another dimension
    };
    for (const Case& c : cases) {
        RDDatabaseFieldDefinition field(nullptr, DatabaseColumn{.tableName = c.table, .name = c.column});
        EXPECT_EQ(fieldMatchesSliceDimension(slice, &field), c.matches)
            << std::string(c.column.begin(), c.column.end());
    }

    RDDatabaseFieldDefinition level(nullptr, DatabaseColumn{.tableName = dimension, .name = L"Measures, Level 1"});
    EXPECT_FALSE(fieldMatchesSliceDimension(nullptr, &level));
    EXPECT_FALSE(fieldMatchesSliceDimension(slice, nullptr));
    // A field of another kind whose formula names the level is no column of the table view.
    EXPECT_FALSE(fieldMatchesSliceDimension(
        slice, &report.fields().getOlapGenerationField(
                   report.fields().getOlapDimensionField(report.grid->olapDefinition().getCubeInfo(), L"Customer",
                                                         L"[Customer]"),
                   1)));
}

TEST(TableViewNamesTest, AMemberTakesOverTheGroupsThatNameItOrComesFirstAsAGroupOfItsOwn)
{
    const std::wstring condition = L"{Customer.Customer, Level 1} = \"[Customer].[North]\"";
    RDValueRangeList groups;
    groups.ranges = {{L"Up", L"{Customer.Customer, Level 1} = \"North\""},
                     {L"Start", L"\"North\" = {Customer.Customer, Level 1}"}, // named at the start: left alone
                     {L"Say \"hi\"", L"{Customer.Customer, Level 1} = \"Say \"\"hi\"\"\""}};
    ASSERT_OK(addNamedGroupValue(L"North", condition, groups));
    const std::vector<RDValueRange> replaced = {
        {L"Up", condition}, {L"Start", L"\"North\" = {Customer.Customer, Level 1}"}, groups.ranges[2]};
    EXPECT_EQ(groups.ranges, replaced);

    // A member whose quotes are doubled in the condition is found the same; its group keeps its name.
    ASSERT_OK(addNamedGroupValue(L"Say \"hi\"", condition, groups));
    EXPECT_EQ(groups.ranges[2], RDValueRange(L"Say \"hi\"", condition));
    EXPECT_EQ(groups.ranges.size(), 3u);

    // A member that no group names, with a condition that no group has, comes first; with one that a group has, the
    // list stays as it is.
    const std::wstring south = L"{Customer.Customer, Level 1} = \"[Customer].[South]\"";
    ASSERT_OK(addNamedGroupValue(L"South", south, groups));
    ASSERT_EQ(groups.ranges.size(), 4u);
    EXPECT_EQ(groups.ranges[0], RDValueRange(L"South", south));
    ASSERT_OK(addNamedGroupValue(L"East", south, groups));
    EXPECT_EQ(groups.ranges.size(), 4u);
}

} // namespace
} // namespace zentyr::test
