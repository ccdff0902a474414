// The definition of a chart over an OLAP grid: its stored forms, judged by bytes written out by hand, its binding to
// the grid by number after reading, and how it follows the grid's dimensions.
#include "model/chart/RDOlapValueGridDefinition.h"
#include "support/streams/CSArchive.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/olapchart/NorthSlice.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zentyr::test {
namespace {

// `report` is built from `sales`, so their order matters. The definitions in the tests refer to
// this report and its grid.
class OlapValueGridDefinitionTest : public testing::Test
{
protected:
    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};

    // Reads one definition through the base class's reader, which picks the kind from the records.
    // The static_cast relies on the kind checked just before it, and release() passes ownership to
    // the typed pointer. The result is not yet bound to a grid: callers run resolveAfterLoad for
    // that.
    std::unique_ptr<RDOlapValueGridDefinition> read(std::span<const std::byte> bytes)
    {
        std::unique_ptr<RDValueGridDefinitionBase> made;
        EXPECT_OK(loadRecords(bytes, [&](CSRecordStream& stream) {
            return RDValueGridDefinitionBase::readNext(stream, &report.definition(), made);
        }));
        EXPECT_TRUE(made && made->getKind() == ValueGridKind::olap);
        return std::unique_ptr<RDOlapValueGridDefinition>(static_cast<RDOlapValueGridDefinition*>(made.release()));
    }

    // The grid's number as the one byte it takes in the record, written as two digits: 10 gives
    // "0A". The third char is for the terminator.
    std::string gridHex() const
    {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(report.grid->getGridId()));
        return hex;
    }
};

TEST_F(OlapValueGridDefinitionTest, ItsRecordsHoldTheGridTheDimensionsAndLevelsAndReadBackBoundByNumber)
{
    RDOlapValueGridDefinition definition(&report.definition());
    definition.setGridObject(report.grid);
    definition.setChartDimensions({L"[Customer]", L"[Time]"}, {1, 2});
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return definition.writeRecords(stream); });
    // 292 { grid, layout 1, detail 0, multi-group, no texts, no slices, has a grid, 2 levels, 2 names, own view } 293
    const std::string expected = "C124 0000002B " + gridHex() +
                                 " 01 00 0001 0000 0000 0001 0002 00000001 00000002 0002 '[Customer]' 00 '[Time]' 00"
                                 " 0000  C125 00000000";
    // The length 0000002B is 43 bytes: 3 for grid, layout and detail, 10 for the five words, 8 for
    // the two levels, 2 for the count of names, 11 and 7 for the names with their ending zeros,
    // and 2 for the last word.
    EXPECT_TRUE(hasBytes(bytes, expected));

    const auto again = read(bytes);
    // Reading keeps only the grid's number; the pointer stays null until resolveAfterLoad looks it
    // up in the report.
    EXPECT_EQ(again->getGridObject(), nullptr);
    ASSERT_OK(again->resolveAfterLoad());
    EXPECT_EQ(again->getGridObject(), report.grid);
    EXPECT_EQ(again->getChartDimensions(), definition.getChartDimensions());
    EXPECT_EQ(again->getChartLevels(), definition.getChartLevels());
    EXPECT_FALSE(again->isSingleSeries());
    EXPECT_EQ(again->getConditionLevelCount(), 2);

    // A record from before the lists: levels 0 and 0, no names, and a grid behind it, the last one when its number
    // is no grid's.
    const auto older = read(fromHex("C124 00000009 7F 01 00 0001 0000 0000  C125 00000000"));
    // This record is 9 bytes long, 3 single bytes and 3 words, and ends before the lists, so
    // levels and names keep their defaults instead of failing the read.
    EXPECT_EQ(older->getChartLevels(), (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(older->getChartDimensions(), (std::array<std::wstring, 2>{}));
    ASSERT_OK(older->resolveAfterLoad());
    // 7F stands in the grid's place and matches no grid, so the lookup falls back to the report's
    // grid.
    EXPECT_EQ(older->getGridObject(), report.grid);
}

TEST_F(OlapValueGridDefinitionTest, SliceConditionsAndTheirTextsTravelInBothStoredForms)
{
    RDOlapValueGridDefinition definition(&report.definition());
    definition.setGridObject(report.grid);
    // The blank second name makes this a chart of a single series, which the check below expects
    // to survive both forms.
    definition.setChartDimensions({L"[Time]", L""}, {2, 0});
    definition.setAxisFilterOption(true);
    ASSERT_OK(definition.setSliceConditions(northSlice(report)));

    // Shared by both stored forms, so that they are held to the same result. The ASSERT on the
    // size leaves only this lambda, before element 0 is read.
    const auto check = [&](const RDOlapValueGridDefinition& copy) {
        EXPECT_EQ(copy.getGridObject(), report.grid);
        ASSERT_EQ(copy.sliceConditions().size(), 1u);
        EXPECT_EQ(copy.sliceConditions()[0]->getDimensionKey(), L"[Customer]");
        EXPECT_EQ(copy.sliceConditions()[0]->getMemberName(), OptionalText(L"[Customer]@North"));
        EXPECT_EQ(copy.getSliceMemberTexts(), definition.getSliceMemberTexts());
        EXPECT_TRUE(copy.getAxisFilterOption());
        EXPECT_TRUE(copy.isSingleSeries());
        EXPECT_EQ(copy.getChartLevels(), definition.getChartLevels());
    };
    const auto records = read(storedRecords([&](CSRecordStream& stream) { return definition.writeRecords(stream); }));
    // The record form needs this step before its grid can be compared.
    ASSERT_OK(records->resolveAfterLoad());
    check(*records);

    RDOlapValueGridDefinition loaded(&report.definition());
    ASSERT_OK(roundTripArchive([&](CSArchive& archive) { return definition.storeToArchive(archive); },
                               [&](CSArchive& archive) { return loaded.loadFromArchive(archive); }));
    // The archive form is checked straight after loading: its grid is already bound, without
    // resolveAfterLoad.
    check(loaded);
}

// In each pair, entry 0 is the group and entry 1 the series; names and levels go together by
// index. An empty name with level 0 means that there is no series.
struct RefreshCase
{
    const char* what;
    std::array<std::wstring, 2> names;
    std::array<std::int32_t, 2> levels;
    std::array<std::wstring, 2> expectedNames;
    std::array<std::int32_t, 2> expectedLevels;
};

TEST_F(OlapValueGridDefinitionTest, FollowingTheGridKeepsTheChartToDimensionsAndLevelsThatTheGridHas)
{
    // The grid shows Customer at levels 1 to 2 on its rows and Time at 1 to 3 on its columns.
    const RefreshCase cases[] = {
        {"a group that the grid lost", {L"[Product]", L"[Time]"}, {2, 1}, {L"[Customer]", L""}, {1, 0}},
        {"levels past the deepest", {L"[Customer]", L"[Time]"}, {5, 9}, {L"[Customer]", L"[Time]"}, {2, 3}},
        {"a series that is the group", {L"[Customer]", L"[Customer]"}, {1, 1}, {L"[Customer]", L""}, {1, 0}},
        {"the group deeper down", {L"[Customer]", L"[Customer]"}, {1, 2}, {L"[Customer]", L"[Customer]"}, {1, 2}},
        {"a series that the grid lost", {L"[Time]", L"[Product]"}, {1, 1}, {L"[Time]", L""}, {1, 0}},
    };
    // Levels are cut to the deepest shown: 5 becomes 2 for Customer and 9 becomes 3 for Time.
    // Losing the group resets the chart to the first row dimension at level 1 and drops the series
    // too, even though the grid still has Time. The same dimension may serve twice only when the
    // series lies deeper: levels 1 and 2 stay, 1 and 1 lose the series.
    for (const RefreshCase& each : cases) {
        SCOPED_TRACE(each.what);
        RDOlapValueGridDefinition definition(&report.definition());
        definition.setGridObject(report.grid);
        definition.setChartDimensions(each.names, each.levels);
        ASSERT_OK(definition.refreshFromGrid());
        EXPECT_TRUE(definition.testAndClearChanged());
        // The first call also resets the flag, so a second one without a change in between gives
        // false.
        EXPECT_FALSE(definition.testAndClearChanged());
        EXPECT_EQ(definition.getChartDimensions(), each.expectedNames);
        EXPECT_EQ(definition.getChartLevels(), each.expectedLevels);
        // Multi-group has to follow the names: it holds exactly when a series is left after the
        // refresh.
        EXPECT_EQ(definition.getMultiGroup(), !each.expectedNames[1].empty());
    }
}

TEST_F(OlapValueGridDefinitionTest, AGridThatGoesLeavesTheChartWithoutOne)
{
    RDOlapValueGridDefinition definition(&report.definition());
    definition.setGridObject(report.grid);
    // A grid alone makes the definition complete; no dimensions have been set here.
    EXPECT_TRUE(definition.isComplete());
    ASSERT_OK(report->deleteObject(*report.grid, false));
    // Nothing was called on the definition since the deletion, so it has let go of the grid by
    // itself and holds no dangling pointer.
    EXPECT_EQ(definition.getGridObject(), nullptr);
    EXPECT_FALSE(definition.isComplete());
}

} // namespace
} // namespace zentyr::test
