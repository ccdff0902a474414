// The instances of an OLAP grid: a grid whose slice follows the report's fields gives each instance a viewpoint of its
// own, which shows the slice that the instance's key names while the grid's viewpoint keeps its own; an instance
// is saved as the state of its viewpoint with its key and comes back opened on the grid's. The figures are SQL's.
#include "grids/DSObjectInstanceManager.h"
#include "grids/DSOlapGridInstance.h"
#include "grids/ObjectInstanceRecords.h"
#include "grids/ReportKeyPlaces.h"
#include "model/olap/RDOlapGridQualifyDimCondition.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "olap/OlapEngineState.h"
#include "model/olap/OlapHeadingFields.h"
#include "olap/OlapMessages.h"
#include "support/system/Utf8.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace zentyr::test {
namespace {

class OlapGridInstanceTest : public OlapGridReportTest
{
protected:
    void SetUp() override
    {
        OlapGridReportTest::SetUp();
        if (IsSkipped())
            return;
        // The measure that the grid slices by comes from the report, through a field that stands for it.
        RDOlapGridDefinition& definition = report().grid->olapDefinition();
        RDFieldDefinition* level = &report().fields().getOlapGenerationField(
            report().fields().getOlapDimensionField(definition.getCubeInfo(), L"Customer", L"[Customer]"), 1);
        definition.sliceConditions()[0]->setLevelFields(std::span(&level, 1));
    }

    std::vector<double> cellsBySql(const std::string& aggregate) const { return salesCellsBySql(sales(), aggregate); }

    /// The instance on a viewpoint of its own, sliced by its key, and the state of that viewpoint.
    static void showOwnSlice(DSOlapGridInstance& instance, std::wstring& state)
    {
        ASSERT_OK(instance.captureEngineState());
        bool allSet = false;
        ASSERT_OK(instance.applyEngineSlice(allSet));
        ASSERT_OK(saveEngineState(*instance.ownEngineObject(), state));
    }

    /// An instance of the sales' slice, read back: stored, with its key, on a viewpoint opened on the grid's that
    /// shows SQL's counts.
    void expectReadBack(DSOlapGridInstance& again) const
    {
        EXPECT_TRUE(again.isStored());
        EXPECT_EQ(again.getKey().getObject(), report().grid);
        EXPECT_EQ(again.getKey().getGroupValueTexts(), std::vector<std::wstring>{L"[Measures]@Sales"});
        ASSERT_NE(again.ownEngineObject(), nullptr);
        ComPtr<IOlapObject> parent;
        ASSERT_OK(getEngineParent(again.ownEngineObject(), parent));
        EXPECT_TRUE(isSameObject(parent.get(), report().grid->olapDefinition().viewpoint()));
        expectCells(viewpointCells(*again.ownEngineObject()), cellsBySql("COUNT(sales.id)"), "the instance read back");
    }
};

TEST_P(OlapGridInstanceTest, EachInstanceShowsTheSliceOfItsKeyOnAViewpointOfItsOwn)
{
    IOlapObject* gridViewpoint = report().grid->olapDefinition().viewpoint();
    const std::vector<double> sums = cellsBySql("SUM(amount)");
    const std::vector<double> counts = cellsBySql("COUNT(sales.id)");
    expectCells(viewpointCells(*gridViewpoint), sums, "the grid before");

    DSOlapGridInstance bySales = instanceFor({L"[Measures]@Sales"});
    DSOlapGridInstance byAmount = instanceFor({L"[Measures]@Amount"});
    for (DSOlapGridInstance* instance : {&bySales, &byAmount}) {
        bool has = false;
        ASSERT_OK(instance->hasEngineSlice(has));
        EXPECT_TRUE(has);
        ASSERT_OK(instance->captureEngineState());
        ASSERT_NE(instance->ownEngineObject(), nullptr);
        ComPtr<IOlapObject> parent;
        ASSERT_OK(getEngineParent(instance->ownEngineObject(), parent));
        EXPECT_TRUE(isSameObject(parent.get(), gridViewpoint)) << "opened on the grid's viewpoint";
        bool allSet = false;
        ASSERT_OK(instance->applyEngineSlice(allSet));
        EXPECT_TRUE(allSet);
    }
    expectCells(viewpointCells(*bySales.ownEngineObject()), counts, "the instance of the sales");
    expectCells(viewpointCells(*byAmount.ownEngineObject()), sums, "the instance of the amounts");
    expectCells(viewpointCells(*gridViewpoint), sums, "the grid after");

    // A key of another arrangement of the grid sets nothing: the instance keeps the slice it shows.
    DSOlapGridInstance& stale = bySales;
    stale.key().setGroupValueTexts({});
    bool allSet = true;
    ASSERT_OK(stale.applyEngineSlice(allSet));
    EXPECT_FALSE(allSet);
    expectCells(viewpointCells(*stale.ownEngineObject()), counts, "after a key of no members");

    // A member that the cube lacks is refused.
    DSOlapGridInstance lacking = instanceFor({L"[Measures]@Profit"});
    ASSERT_OK(lacking.captureEngineState());
    EXPECT_EQ(lacking.applyEngineSlice(allSet), OlapError::readingMetaDataFailed);
}

TEST_P(OlapGridInstanceTest, AGridWhoseSliceIsItsOwnReadsThroughItsViewpointAndKeepsItsMember)
{
    // A slice fixed to its member: no field of the report chooses it.
    report().grid->olapDefinition().sliceConditions()[0]->setLevelFields({});
    IOlapObject* gridViewpoint = report().grid->olapDefinition().viewpoint();
    DSOlapGridInstance instance = instanceFor({L"[Measures]@Sales"});
    bool has = true;
    ASSERT_OK(instance.hasEngineSlice(has));
    EXPECT_FALSE(has);
    ASSERT_OK(instance.captureEngineState());
    EXPECT_EQ(instance.ownEngineObject(), nullptr);
    IUnknown* handedOut = nullptr;
    ASSERT_OK(instance.getEngineObject(&handedOut));
    const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(handedOut);
    EXPECT_TRUE(isSameObject(held.get(), gridViewpoint));
    bool allSet = false;
    ASSERT_OK(instance.applyEngineSlice(allSet));
    EXPECT_TRUE(allSet);
    expectCells(viewpointCells(*gridViewpoint), cellsBySql("SUM(amount)"), "the grid's own member");
}

TEST_P(OlapGridInstanceTest, TheHeadingsLabelOfAParameterTakesTheCaptionOfTheMemberThatTheSliceShows)
{
    RDOlapGridObject& grid = *report().grid;
    RDOlapGridQualifyDimCondition& slice = *grid.olapDefinition().sliceConditions()[0];
    slice.setParameterName(L"Measure");
    RDOlapSliceFieldList list;
    list.fields.emplace_back(slice.getDimensionField());
    RDOlapGridSectionHeadingObject& heading = *grid.getHeading();
    ASSERT_OK(heading.applySliceFieldList(list, true));
    ASSERT_EQ(heading.elements().size(), 1u);
    RDOlapGridQualifyDimCondition& labelled = *heading.elements()[0]->getCondition();
    labelled.setParameterName(L"Measure");

    for (const auto& [member, caption] :
         {std::pair{L"[Measures]@Sales", L"Sales"}, {L"[Measures]@Amount", L"Amount"}}) {
        DSOlapGridInstance instance = instanceFor({member});
        ASSERT_OK(instance.captureEngineState());
        bool allSet = false;
        ASSERT_OK(instance.applyEngineSlice(allSet));
        EXPECT_EQ(labelled.getParameterValue(), caption) << "the slice of " << toUtf8(member);
    }
}

/// The caption, type and kind of each total of an axis of the viewpoint.
std::vector<std::tuple<std::wstring, long, long>> totalsOf(IOlapObject& viewpoint, OlapAxisNumber number)
{
    ComPtr<IOlapAxis> axis;
    EXPECT_OK(getViewpointAxis(viewpoint, number, axis));
    ComPtr<IOlapTotals> totals;
    long count = 0;
    EXPECT_OLAP_DONE(axis->totals(totals.put()));
    EXPECT_OLAP_DONE(totals->count(&count));
    std::vector<std::tuple<std::wstring, long, long>> found;
    for (long i = 1; i <= count; ++i) {
        ComPtr<IOlapTotal> total;
        Bstr caption;
        long type = 0;
        long kind = 0;
        EXPECT_OLAP_DONE(totals->item(Variant(i), total.put()));
        EXPECT_OLAP_DONE(total->caption(caption.put()));
        EXPECT_OLAP_DONE(total->type(&type));
        EXPECT_OLAP_DONE(total->kind(&kind));
        found.emplace_back(caption.str(), type, kind);
    }
    return found;
}

void addTotal(IOlapObject& viewpoint, OlapAxisNumber number, const wchar_t* caption, OlapTotalType type,
              OlapTotalKind kind)
{
    ComPtr<IOlapAxis> axis;
    ASSERT_OK(getViewpointAxis(viewpoint, number, axis));
    ComPtr<IOlapTotals> totals;
    ComPtr<IOlapTotal> added;
    ASSERT_OLAP_DONE(axis->totals(totals.put()));
    ASSERT_OLAP_DONE(totals->add(Bstr(caption).get(), static_cast<long>(type), static_cast<long>(kind), Bstr(L"").get(),
                                 0, added.put()));
}

// The instance's viewpoint shows the totals that the grid's does, as one total of the members shown on each axis that
// has totals there, whatever it showed before; a total of the cube's own aggregate stays one.
TEST_P(OlapGridInstanceTest, TheInstanceTakesTheTotalsOfTheGridsViewpoint)
{
    IOlapObject& gridViewpoint = *report().grid->olapDefinition().viewpoint();
    DSOlapGridInstance instance = instanceFor({L"[Measures]@Amount"});
    ASSERT_OK(instance.captureEngineState());
    IOlapObject& own = *instance.ownEngineObject();
    using Totals = std::vector<std::tuple<std::wstring, long, long>>;

    addTotal(own, OlapAxisNumber::columns, L"Old", OlapTotalType::excluded, OlapTotalKind::shownCells);
    addTotal(own, OlapAxisNumber::columns, L"Older", OlapTotalType::all, OlapTotalKind::shownCells);
    bool allSet = false;
    ASSERT_OK(instance.applyEngineSlice(allSet));
    EXPECT_EQ(totalsOf(own, OlapAxisNumber::rows), Totals{}) << "the grid shows no totals";
    EXPECT_EQ(totalsOf(own, OlapAxisNumber::columns), Totals{});

    addTotal(gridViewpoint, OlapAxisNumber::rows, L"Grand", OlapTotalType::all, OlapTotalKind::aggregate);
    ASSERT_OK(instance.applyEngineSlice(allSet));
    EXPECT_EQ(totalsOf(own, OlapAxisNumber::rows), (Totals{{L"Total", 2, 4}}));
    EXPECT_EQ(totalsOf(own, OlapAxisNumber::columns), Totals{});

    addTotal(gridViewpoint, OlapAxisNumber::columns, L"Across", OlapTotalType::all, OlapTotalKind::shownCells);
    ASSERT_OK(instance.applyEngineSlice(allSet));
    EXPECT_EQ(totalsOf(own, OlapAxisNumber::rows), (Totals{{L"Total", 2, 4}}));
    EXPECT_EQ(totalsOf(own, OlapAxisNumber::columns), (Totals{{L"Total", 2, 4}})) << "one kind for both axes";
}

/// The hex of a text as a record stream holds it: its UTF-8 and a zero.
std::string recordText(const std::wstring& text)
{
    std::string hex;
    for (const char byte : toUtf8(text)) {
        char two[3];
        std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(byte));
        hex += two;
    }
    return hex + "00";
}

std::string hexWord(std::uint32_t value, int digits)
{
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

TEST_P(OlapGridInstanceTest, TheRecordsHoldTheViewpointsStateAndTheKeyAndReadBackOpenedOnTheGrids)
{
    const ReportKeyPlaces places(*report().document);
    DSOlapGridInstance instance = instanceFor({L"[Measures]@Sales"});
    std::wstring state;
    ASSERT_NO_FATAL_FAILURE(showOwnSlice(instance, state));
    const auto key = storedRecords(
        [&](CSRecordStream& stream) { return writeObjectInstanceKey(stream, instance.getKey(), places); });
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return instance.writeRecords(stream, places); });
    // Record 120 with a 32-bit length, the state's text, the key's record 69, then record 121 without a length.
    const std::string text = recordText(state);
    EXPECT_TRUE(hasBytes(bytes, "E078 0701 " + hexWord(static_cast<std::uint32_t>(text.size() / 2), 8) + text +
                                    toHex(key) + "2079 0701"));

    std::unique_ptr<DSObjectInstance> read;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return readObjectInstance(stream, places, read); }));
    auto* again = dynamic_cast<DSOlapGridInstance*>(read.get());
    ASSERT_NE(again, nullptr);
    expectReadBack(*again);

    // A cut anywhere is refused.
    expectTruncationsFail(bytes, [&](std::span<const std::byte> cut) {
        return loadRecords(cut, [&](CSRecordStream& stream) { return readObjectInstance(stream, places, read); });
    });
}

TEST_P(OlapGridInstanceTest, TheArchiveHoldsTheKeyAndTheViewpointsStateAndTheManagerReadsItsKind)
{
    const ReportKeyPlaces places(*report().document);
    DSOlapGridInstance instance = instanceFor({L"[Measures]@Sales"});
    std::wstring state;
    ASSERT_NO_FATAL_FAILURE(showOwnSlice(instance, state));
    ASSERT_LT(state.size(), 0xFFFEu);

    const auto bytes = storedArchive([&](CSArchive& archive) { return instance.writeArchive(archive); });
    // The key: no sort values and its one text, wide; the state, as a text that is not null, wide.
    const auto wide = [](std::wstring_view text) {
        std::string hex;
        for (const wchar_t character : text)
            hex += hexWord(static_cast<std::uint8_t>(character), 2) +
                   hexWord(static_cast<std::uint8_t>(character >> 8), 2);
        return hex;
    };
    const std::string stateLength = state.size() < 0xFF
                                        ? hexWord(static_cast<std::uint32_t>(state.size()), 2)
                                        : "FF" + hexWord(static_cast<std::uint32_t>(state.size() & 0xFF), 2) +
                                              hexWord(static_cast<std::uint32_t>(state.size() >> 8), 2);
    EXPECT_TRUE(hasBytes(bytes, "0000 0100 FFFEFF 10 " + wide(L"[Measures]@Sales") + " 0000 FFFEFF " + stateLength +
                                    wide(state)));

    DSOlapGridInstance again;
    ASSERT_OK(
        loadArchive(bytes, [&](CSArchive& archive) { return again.readArchive(archive, *report().grid, places); }));
    expectReadBack(again);

    // The manager reads the instances of an OLAP grid by their kind, 3.
    std::vector<std::byte> stored = fromHex("0100 0300");
    stored.insert(stored.end(), bytes.begin(), bytes.end());
    DSObjectInstanceManager manager(*report().document);
    EXPECT_OK(
        loadArchive(stored, [&](CSArchive& archive) { return manager.loadInstancesOf(archive, *report().grid); }));
}

INSTANTIATE_TEST_SUITE_P(Databases, OlapGridInstanceTest,
                         testing::Values(SalesDatabase::sqlite, SalesDatabase::postgres),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test
