/*
 * Checks how an analysis object's definition and its value grid choose a layout, are written and
 * read, and follow the cross-tab they draw from. A grid keeps its stored layout and multi-group
 * option and works out the effective ones from the groups that the cross-tab has. In the record
 * form the cross-tab is known by its number alone until resolveAfterLoad turns that into a
 * pointer, so the tests read first and resolve second; the archive form needs no such step. Later
 * tests delete or change the cross-tab under living grids and look at what the grids then report.
 */
#include "model/chart/RDAnalysisObjectDefinition.h"
#include "model/crosstab/CrossTabDescription.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "support/streams/StreamMessages.h"
#include "tests/model/chart/ChartFixture.h"

namespace zentyr::test {
namespace {

class ValueGridDefinitionTest : public ChartFixture
{
protected:
    // The qualified call picks the base class's own writer even when a chart definition is passed
    // in, so the bytes hold the analysis records and nothing that a derived class would add.
    static std::vector<std::byte> recordsOfDefinition(const RDAnalysisObjectDefinition& definition)
    {
        return storedRecords(
            [&](CSRecordStream& stream) { return definition.RDAnalysisObjectDefinition::writeRecords(stream); });
    }

    // Reads the records only. The grid's cross-tab is still unresolved afterwards, and a test that
    // needs it calls resolveAfterLoad itself.
    Status readDefinition(std::span<const std::byte> bytes, RDAnalysisObjectDefinition& definition)
    {
        return loadRecords(bytes, [&](CSRecordStream& stream) {
            return definition.readAnalysisRecords(stream, &report.definition());
        });
    }
};

struct LayoutCase
{
    // Whether the cross-tab is given row groups and column groups; together they decide if the
    // stored layout and the option count at all.
    bool rows;
    bool columns;
    std::int32_t stored;
    bool multiGroup;
    // What getLayout must answer, as opposed to the stored value, which the grid keeps beside it.
    std::int32_t expected;
};

TEST_F(ValueGridDefinitionTest, TheLayoutOfACrossTabChartFollowsTheGroupsThatTheCrossTabHas)
{
    // With both sorts of groups the option lifts layout 0 to 2 and layout 1 to 3, and without it
    // the stored value stands. With one sort only, the stored value is ignored: rows alone give 0
    // and columns alone give 1, so a stored 3 on rows alone becomes 0.
    constexpr LayoutCase cases[] = {
        {true, false, 0, true, 0},  // no column groups: rows, whatever the option says
        {true, true, 0, true, 2},   // one row group and the option: nested
        {false, true, 0, false, 1}, // no row groups: columns
        {true, true, 0, false, 0},  {true, true, 1, true, 3},  {true, false, 1, false, 0}, {false, true, 2, false, 1},
        {true, false, 3, false, 0}, {true, true, 2, false, 2}, {true, true, 5, false, 5}, // out of the table: as stored
    };
    for (const LayoutCase& each : cases) {
        RDCrossTabObject& crossTab = placeCrossTab(each.rows, each.columns);
        const RDCrossTabValueGridDefinition grid(&report.definition(), &crossTab, 0, each.stored, each.multiGroup);
        EXPECT_EQ(grid.getLayout(), each.expected)
            << each.rows << each.columns << " stored " << each.stored << " multi " << each.multiGroup;
        // The effective option needs groups on both sides, whatever was stored.
        EXPECT_EQ(grid.getMultiGroupSetting(), each.multiGroup && each.rows && each.columns);
        // The cross-tab goes while the grid still refers to it, and the next case starts without
        // it.
        ASSERT_OK(report->deleteObject(crossTab, false));
    }
    // With no cross-tab, the stored layout stands.
    const RDCrossTabValueGridDefinition alone(&report.definition(), nullptr, 0, 3, true);
    EXPECT_EQ(alone.getLayout(), 3);
    EXPECT_TRUE(alone.getMultiGroupSetting());
}

TEST_F(ValueGridDefinitionTest, ADefinitionWritesItsLevelKindAndIdAroundTheCrossTabsRecord)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    const RDChartDefinition* definition = makeDefinition(&crossTab, 1, true);
    // The raw pointer from makeDefinition is the caller's to free, so it gets an owner at once.
    const std::unique_ptr<const RDChartDefinition> owner(definition);
    const std::uint16_t id = definition->getId();
    // Four hex digits and the terminator: the id has 16 bits, so the format never needs more.
    char idHex[5];
    std::snprintf(idHex, sizeof idHex, "%04X", id);
    char gridHex[3];
    std::snprintf(gridHex, sizeof gridHex, "%02X", crossTab.getGridId());
    // 284 { level 0, kind 2, id } 290 { grid id, layout 1, summary 0, multi-group 1, has a cross-tab } 291 { } 285
    const std::string expected = std::string("C11C 00000005 0000 02 ") + idHex + " C122 00000008 " + gridHex +
                                 " 01 0000 0001 0001  C123 00000000  011D";
    // The lengths count the content: 5 is level (2), kind (1) and id (2); 8 is grid id (1), layout
    // (1), summary, multi-group and the cross-tab flag (2 each). Numbers stand high byte first,
    // unlike in the archive form.
    EXPECT_TRUE(hasBytes(recordsOfDefinition(*definition), expected));

    // Read back, the definition keeps the stored id and finds the cross-tab by its number.
    RDAnalysisObjectDefinition read(&report.definition());
    ASSERT_OK(readDefinition(fromHex(expected), read));
    EXPECT_EQ(read.getId(), id);
    auto* grid = static_cast<RDCrossTabValueGridDefinition*>(read.getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getKind(), ValueGridKind::crossTab);
    // Reading leaves the pointer null; the number is looked up only in the next step, when the
    // report's objects can be searched.
    EXPECT_EQ(grid->getGridObject(), nullptr);
    ASSERT_OK(read.resolveAfterLoad());
    EXPECT_EQ(grid->getGridObject(), &crossTab);
    EXPECT_EQ(grid->getSummary(), crossTab.getSummaryField(0));
    EXPECT_EQ(grid->getStoredLayout(), 1);
    EXPECT_TRUE(grid->getStoredMultiGroup());
    EXPECT_TRUE(grid->isComplete());
}

TEST_F(ValueGridDefinitionTest, ReadingTellsTheKindByTheRecordAndRefusesWhatItDoesNotKnow)
{
    // A record of before the flag: it always had a cross-tab; one whose number no cross-tab has takes the last.
    const RDCrossTabObject& first = placeCrossTab();
    RDCrossTabObject& last = placeCrossTab(true, false);
    // A new cross-tab's number starts at random: the stored one is chosen apart from both.
    std::uint8_t storedGridId = 0x63;
    // At most two numbers are taken, so the loop ends at 0x65 at the latest and the number still
    // fits two hex digits.
    while (storedGridId == first.getGridId() || storedGridId == last.getGridId())
        ++storedGridId;
    // nextId only looks at the counter and does not use a number up. The stored id lies 50 above
    // it, beyond the id that the definition takes when it is made: with a counter of 100, 150 is
    // stored and 151 must come next.
    const std::uint32_t counter = RDAnalysisObjectDefinition::nextId();
    const std::uint16_t storedId = static_cast<std::uint16_t>(counter + 50);
    char idHex[5];
    std::snprintf(idHex, sizeof idHex, "%04X", storedId);
    char gridHex[3];
    std::snprintf(gridHex, sizeof gridHex, "%02X", storedGridId);
    RDAnalysisObjectDefinition read(&report.definition());
    // The grid's record is 6 long instead of 8, because the word for the cross-tab flag is not
    // there.
    ASSERT_OK(readDefinition(fromHex(std::string("C11C 00000005 0001 02 ") + idHex + " C122 00000006 " + gridHex +
                                     " 00 0000 0000  C123 00000000  011D"),
                             read));
    EXPECT_EQ(read.getId(), storedId);
    // Ids stay unique: the next definition comes after the stored one.
    EXPECT_EQ(RDAnalysisObjectDefinition::nextId(), storedId + 1u);
    EXPECT_EQ(RDAnalysisObjectDefinition(&report.definition()).getId(), storedId + 1u);
    ASSERT_OK(read.resolveAfterLoad());
    auto* grid = static_cast<RDCrossTabValueGridDefinition*>(read.getValueGridDefinition());
    // The stored number matches neither cross-tab, so the one placed last is taken and not the
    // first.
    EXPECT_EQ(grid->getGridObject(), &last);

    // An unknown value grid, and a definition without its first record.
    RDAnalysisObjectDefinition other(&report.definition());
    // The kind byte is still 2 here; it is the number of the record in the grid's place that is
    // refused.
    EXPECT_EQ(readDefinition(fromHex("C11C 00000005 0000 02 0001  C12F 00000000  011D"), other), Status::notSupported);
    EXPECT_EQ(readDefinition(fromHex("0065"), other), StreamError::recordNotFound);
    std::unique_ptr<RDValueGridDefinitionBase> made;
    EXPECT_EQ(RDValueGridDefinitionBase::create(4, &report.definition(), made), Status::notSupported);
    EXPECT_EQ(made, nullptr);
}

TEST_F(ValueGridDefinitionTest, ACrossTabGridWithNoCrossTabInItsReportFailsAfterLoading)
{
    RDAnalysisObjectDefinition read(&report.definition());
    // The record says that there is a cross-tab, with number 1, but none was placed. Reading
    // cannot tell and succeeds; the failure belongs to the resolving step.
    ASSERT_OK(readDefinition(
        fromHex("C11C 00000005 0000 02 0001 C122 00000008 01 00 0000 0000 0001 C123 00000000 011D"), read));
    EXPECT_EQ(read.resolveAfterLoad(), Status::notSupported);
    EXPECT_FALSE(read.getValueGridDefinition()->isComplete());
}

TEST_F(ValueGridDefinitionTest, DeletingTheCrossTabLeavesTheChartWithoutItsSummary)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    const RDCrossTabValueGridDefinition grid(&report.definition(), &crossTab, 0, 0, false);
    EXPECT_TRUE(grid.isComplete());
    ASSERT_OK(report->deleteObject(crossTab, false));
    EXPECT_EQ(grid.getGridObject(), nullptr);
    EXPECT_EQ(grid.getSummary(), nullptr);
    EXPECT_FALSE(grid.isComplete());
    // The index outlives the summary it stood for, so completeness has to be judged by the summary
    // and not by the index.
    EXPECT_EQ(grid.getSummaryIndex(), 0);
}

// A chart drawn from a summary that the cross-tab's new description leaves out takes the first summary, as the chart
// saved and opened again would; a chart on a summary that stays keeps it.
TEST_F(ValueGridDefinitionTest, AChartOnASummaryThatGoesTakesTheFirstAndOneOnASummaryThatStaysKeepsIt)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    ASSERT_OK(
        crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount"), .operation = SummaryOperation::count}));
    ASSERT_EQ(crossTab.getSummaryCount(), 2u);
    // One grid on each summary, by index: 1 is the added count, 0 the sum that was there before.
    const RDCrossTabValueGridDefinition onCount(&report.definition(), &crossTab, 1, 0, false);
    const RDCrossTabValueGridDefinition onSum(&report.definition(), &crossTab, 0, 0, false);
    ASSERT_EQ(onCount.getSummary(), crossTab.getSummaryField(1));

    CrossTabDescription description;
    ASSERT_OK(crossTab.crossTabDefinition().fillDescription(description));
    // The description was filled from the cross-tab, so its groups stay as they are and only the
    // list of summaries is made anew, without the count.
    description.setSummarizedFields({});
    ASSERT_OK(description.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    ASSERT_OK(crossTab.crossTabDefinition().applyDescription(description));

    ASSERT_EQ(crossTab.getSummaryCount(), 1u);
    // Index 1 no longer exists, so the grid moves to index 0 and both grids now draw the same
    // summary.
    EXPECT_EQ(onCount.getSummary(), crossTab.getSummaryField(0));
    EXPECT_EQ(onCount.getSummaryIndex(), 0);
    EXPECT_TRUE(onCount.isComplete());
    EXPECT_EQ(onSum.getSummary(), crossTab.getSummaryField(0));
}

TEST_F(ValueGridDefinitionTest, TheArchiveFormCarriesTheGridAndFindsItsCrossTabAgain)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    const std::unique_ptr<RDChartDefinition> definition(makeDefinition(&crossTab, 2, true));
    const auto bytes = storedArchive([&](CSArchive& archive) { return definition->storeAnalysis(archive); });
    char gridHex[3];
    std::snprintf(gridHex, sizeof gridHex, "%02X", crossTab.getGridId());
    // kind 2; level 0, grid id, layout 2, summary 0, multi-group 1, has a cross-tab 1, each little-endian
    EXPECT_TRUE(hasBytes(bytes, std::string("0200 0000 ") + gridHex + " 0200 0000 0100 0100"));
    // No resolveAfterLoad follows: loading from the archive already finds the cross-tab by its
    // number.
    RDAnalysisObjectDefinition loaded(&report.definition());
    ASSERT_OK(loadArchive(bytes, [&](CSArchive& archive) { return loaded.loadAnalysis(archive); }));
    const auto* grid = static_cast<const RDCrossTabValueGridDefinition*>(loaded.getValueGridDefinition());
    EXPECT_EQ(grid->getGridObject(), &crossTab);
    EXPECT_EQ(grid->getLayout(), 2);
    // The archive form begins with the kind as a little-endian word, so these two bytes are kind
    // 5, which is refused before anything else is needed.
    EXPECT_EQ(loadArchive(fromHex("0500"), [&](CSArchive& archive) { return loaded.loadAnalysis(archive); }),
              Status::notSupported);
}

} // namespace
} // namespace zentyr::test
