// A field of a cube's table view matches a slice of an OLAP grid when its table is named after the slice's dimension
// and it is a level column; a member of the cube becomes a named group of a group on such a field.
#include "fields/RDDatabaseFieldDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDValueRangeList.h"
#include "model/olap/OlapMemberPaths.h"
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

TEST(TableViewNamesTest, MemberPathsQuoteStripAndTellTheirDepth)
{
    struct Quoting
    {
        std::wstring path;
        bool odbo;
        std::wstring quoted;
        std::wstring left;
    };
    const Quoting quoting[] = {
        {L"\\\\A\\\\B", true, L"[A].[B]", L"A].[B"},
        {L"\\\\A\\\\B", false, L"@A@B", L"@A@B"},
        {L"\\\\[D].[A]", true, L"[D].[A]", L"[D].[A]"},
        {L"A", true, L"[A]", L"A"},
    };
    for (const Quoting& c : quoting) {
        std::wstring path = c.path;
        EXPECT_EQ(quoteMemberPath(path, c.odbo), c.quoted);
        EXPECT_EQ(path, c.left);
    }

    EXPECT_EQ(stripMemberKeySuffixes(L"[A$1].[B$2]"), L"[A].[B]");
    EXPECT_EQ(stripMemberKeySuffixes(L"$A.[B]"), L"$A.[B]");
    EXPECT_EQ(stripMemberKeySuffixes(L"[A$1"), L"[A");

    EXPECT_TRUE(memberPathHasDepth(L"\\\\North", 0));
    EXPECT_TRUE(memberPathHasDepth(L"\\\\North\\\\Alice", 1));
    EXPECT_FALSE(memberPathHasDepth(L"\\\\North\\\\Alice", 0));
    EXPECT_FALSE(memberPathHasDepth(L"North", 0));
}

// The report's groups on the level columns of the slice's dimension take the members that the slice selects.
TEST(TableViewNamesTest, WhileTheColumnsChooseMembersAGroupOnASlicesLevelGetsTheSelectedMembersOfItsLevel)
{
    SalesCube sales(SalesDatabase::sqlite);
    OlapGridReport report(sales);
    RDOlapGridDefinition& definition = report.grid->olapDefinition();
    RDOlapGridQualifyDimCondition& slice = *definition.sliceConditions()[0];
    ASSERT_EQ(slice.getDimensionKey(), L"[Measures]");

    const SqliteFixture view{"CREATE TABLE Measures(\"Measures, Level 0\" TEXT, \"Measures, Level 1\" TEXT);"};
    addSqliteTable(report.definition(), view, L"Measures");
    RDFieldDefinition* top = &report.column(L"Measures.Measures, Level 0");
    RDFieldDefinition* below = &report.column(L"Measures.Measures, Level 1");
    RDFieldDefinition* levels[] = {below, top};
    slice.setLevelFields(levels);
    RDOlapDimensionSelection* chosen = RDOlapDimensionSelection::createForDimension(L"Measures");
    chosen->setHasMembers(1);
    for (const wchar_t* path : {L"\\\\Amount", L"\\\\Amount\\\\Net", L"\\\\Say \"hi\""})
        chosen->members().add({path, 0});
    slice.setSelection(chosen);
    chosen->release();

    RDGroupAreaPair& onTop = report.addGroup(*top);
    RDGroupOptions options(top);
    options.setSortDirection(SortDirection::specified);
    RDValueRangeList named;
    const std::wstring topRef = top->getFormulaForm();
    named.ranges = {{L"Old", topRef + L" = \"@Amount\""}, {L"Kept", topRef + L" = \"Orders\""}};
    options.setSpecifiedGroups(&named);
    onTop.setGroupOptions(options);

    // Without a selection on the columns nothing changes.
    ASSERT_EQ(report.grid->getDistinctDimension(0), nullptr);
    ASSERT_OK(report.grid->synchronizeGroups());
    EXPECT_EQ(*onTop.getGroupOptions().getSpecifiedGroups(), named);

    RDOlapDimensionSelection* columns = RDOlapDimensionSelection::createForDimension(L"Time");
    for (RDGridColumn* column : definition.columns())
        olapConditionOf(*column).setSelection(columns);
    columns->release();
    ASSERT_OK(report.grid->synchronizeGroups());

    // The members at depth 0 only, each by its path as quoting leaves it: the group that names one takes its condition
    // in the cube's form; one that no group names comes first.
    const std::vector<RDValueRange> expected = {
        {L"@Say \"hi\"", topRef + L" = \"[Measures]@Say \"\"hi\"\"\""},
        {L"Old", topRef + L" = \"[Measures]@Amount\""},
        {L"Kept", topRef + L" = \"Orders\""},
    };
    EXPECT_EQ(onTop.getGroupOptions().getSpecifiedGroups()->ranges, expected);

    // A group in another order, or on a field that the slice does not list, is left alone.
    RDGroupAreaPair& onBelow = report.addGroup(*below);
    ASSERT_OK(report.grid->synchronizeGroups());
    EXPECT_EQ(onBelow.getGroupOptions().getSpecifiedGroups(), nullptr);
}

} // namespace
} // namespace zentyr::test
