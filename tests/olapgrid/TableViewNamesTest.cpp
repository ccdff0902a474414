// A field of a cube's table view matches a slice of an OLAP grid when its table is named after the slice's dimension
// and it is a level column.
#include "fields/RDDatabaseFieldDefinition.h"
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

} // namespace
} // namespace zentyr::test
