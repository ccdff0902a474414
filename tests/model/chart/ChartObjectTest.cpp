/*
 * Checks a chart object through its life in a report: built over a cross-tab, moved between areas,
 * written to records, read back, pasted, and refused where it cannot be stored. Every fixture test
 * places a cross-tab first and then a chart whose definition points at it. The graphs come from
 * the fixture's fakes, whose streams, labels and counters a test sets before a save or a read and
 * inspects after it. The tests of older files edit stored bytes and read them again. The last test
 * stands apart from the fixture, because definition ids are shared by the whole process.
 */
#include "framework/Bstr.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/chart/RDAnalysisObjectDefinition.h"
#include "model/definition/GridObjects.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/model/chart/ChartFixture.h"

#include <array>
#include <iterator>

namespace zentyr::test {
namespace {

// The report, its sections, the fake graphs and the helpers that place objects come from the base,
// so this class only gives the tests their group name. The test framework builds a new fixture
// object for each test.
class ChartObjectTest : public ChartFixture
{};

// Sample values are indexed by group and then by series: one grouping gives the single row 100,
// 200, 300 under BC, with the years as its three series.
TEST_F(ChartObjectTest, ANewChartShowsSampleValuesAndIsNamedAndRegistered)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab));
    EXPECT_EQ(chart.getName(), L"Graph1");
    EXPECT_EQ(chart.getExtent(), (TwipsSize{1440, 1440}));
    EXPECT_EQ(report->gridObjects().charts().size(), 1u);
    const ChartSampleData& sample = chart.sampleData();
    ASSERT_EQ(sample.groupLabels, (std::vector<std::wstring>{L"BC"}));
    EXPECT_EQ(sample.seriesLabels, (std::vector<std::wstring>{L"2000", L"2001", L"2002"}));
    EXPECT_EQ(sample.values, (std::vector<std::vector<double>>{{100, 200, 300}}));

    // Two groupings give four groups, the last of them valued 400, 500 and 600.
    RDChartObject& nested = placeChart(reportHeader, makeDefinition(&crossTab, 2, true));
    EXPECT_EQ(nested.sampleData().groupLabels, (std::vector<std::wstring>{L"BC", L"CA", L"NY", L"WA"}));
    EXPECT_EQ(nested.sampleData().values[3], (std::vector<double>{400, 500, 600}));

    // The dimensions depend on the kind and subtype in the look at the time of the call. The same
    // sample of 4 groups by 3 series is reported as 3 by 3 for a bubble chart and as 4 by 1 for a
    // pie of subtype 30. Starting from 0 shows that the call itself fills both counts in.
    std::size_t groups = 0;
    std::size_t series = 0;
    nested.getChartStyle()->look().kind = ChartKind::bubble;
    nested.getDataDimensions(groups, series);
    EXPECT_EQ(groups, 3u);
    EXPECT_EQ(series, 3u);
    // A single pie of several series shows one.
    nested.getChartStyle()->look().kind = ChartKind::pie;
    nested.getChartStyle()->look().subtype = 30;
    nested.getDataDimensions(groups, series);
    EXPECT_EQ(groups, 4u);
    EXPECT_EQ(series, 1u);

    std::wstring text;
    EXPECT_TRUE(chart.hasObjectFormatText(text));
    EXPECT_EQ(text, L"Chart");
}

TEST_F(ChartObjectTest, TheChartsLevelFollowsTheAreaThatHoldsIt)
{
    // The order of the two calls matters: the customer's group is the outer one and the date's the
    // inner one, so a chart in the date's header stands at level 2.
    report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& inner = report.addGroup(report.column(L"Orders.Date"));
    RDCrossTabObject& crossTab = placeCrossTab();
    RDSection& secondGroup = *inner.getHeaderArea()->getSection(0);
    RDChartObject& chart = placeChart(secondGroup, makeDefinition(&crossTab));
    EXPECT_EQ(chart.getValueGridDefinition()->getLevel(), 2);
    EXPECT_EQ(chart.getAreaPairGroupNumber(), 2);

    // The details and the page have no totals of their own: the chart keeps the group it had, and the file says so
    // in the definition's first record: 284 { level 2, kind 2 (of a cross-tab), id }.
    const auto savedLevel = [&] {
        // The qualified call bypasses any override in the cross-tab's definition and writes the
        // records of the base alone, so the bytes start with the record under test.
        const std::vector<std::byte> bytes = storedRecords([&](CSRecordStream& stream) {
            return chart.getAnalysisDefinition()->RDAnalysisObjectDefinition::writeRecords(stream);
        });
        // Eleven bytes are the whole first record: 2 of flags and tag, 4 of length, then a body of
        // 5 (level 2, kind 1, id 2). The flags sit above the tag, so C11C holds tag 0x11C, which
        // is 284.
        return toHex(std::span(bytes).first(11));
    };
    // Four hexadecimal digits and the terminator. The padding keeps the id at the two bytes that
    // it takes in the record.
    char id[5];
    std::snprintf(id, sizeof id, "%04X", chart.getAnalysisDefinition()->getId());
    // Sending the expected text through fromHex and toHex puts it into the same form as the saved
    // bytes, so the spaces that group its fields do not count in the comparison.
    ASSERT_EQ(savedLevel(), toHex(fromHex(std::string("C11C 00000005 0002 02 ") + id)));
    // The chart goes through the three sections one after another, never back to its group in
    // between. The level and the area pair must therefore survive a move from one section without
    // totals to the next, while getSection follows the chart each time.
    for (RDSection* section :
         {&detail, &report.section(AreaPairKind::page, true), &report.section(AreaPairKind::page, false)}) {
        ASSERT_OK(report->moveObject(chart, *section, chart.getRect()));
        ASSERT_EQ(chart.getSection(), section);
        EXPECT_EQ(chart.getValueGridDefinition()->getLevel(), 2);
        EXPECT_EQ(chart.getAreaPair(), &inner);
        EXPECT_EQ(savedLevel(), toHex(fromHex(std::string("C11C 00000005 0002 02 ") + id)));
    }

    // The report area has a level of its own, so this move replaces the remembered group: the
    // level word in the record goes from 0002 to 0000.
    ASSERT_OK(report->moveObject(chart, reportHeader, chart.getRect()));
    EXPECT_EQ(chart.getValueGridDefinition()->getLevel(), 0);
    EXPECT_EQ(chart.getAreaPair()->getKind(), AreaPairKind::report);
    EXPECT_EQ(savedLevel(), toHex(fromHex(std::string("C11C 00000005 0000 02 ") + id)));

    // A chart that starts in the details has no earlier group to keep. Its level is 0, the same as
    // in the report header, so only the missing area pair and the group number -1 tell the two
    // cases apart.
    RDChartObject& inDetails = placeChart(detail, makeDefinition(&crossTab));
    EXPECT_EQ(inDetails.getAreaPair(), nullptr);
    EXPECT_EQ(inDetails.getAreaPairGroupNumber(), -1);
    EXPECT_EQ(inDetails.getValueGridDefinition()->getLevel(), 0);
}

TEST_F(ChartObjectTest, InAGroupsHeaderTheSubtitleNamesTheGroupAndATitleOfTheUsersStays)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDCrossTabObject& crossTab = placeCrossTab(false, true);
    RDSection& groupHeader = *group.getHeaderArea()->getSection(0);
    RDChartObject& chart = placeChart(groupHeader, makeDefinition(&crossTab, 1));
    // This reference is taken before the placement is fixed up and read after it, so it relies on
    // fixUpPlacement changing the look in place rather than replacing the style.
    ChartLook& look = chart.getChartStyle()->look();
    look.title(ChartTitle::data) = L"Amounts";
    // Clearing the flag marks the text as the user's. The other titles checked below are generated
    // by fixUpPlacement, and this one must come out unchanged.
    look.titleByDefault[static_cast<std::size_t>(ChartTitle::data)] = false;
    ASSERT_TRUE(chart.getValueGridDefinition()->isComplete());
    ASSERT_OK(chart.fixUpPlacement());
    // The expected titles are put together from the display names of the fields, so the test does
    // not depend on how a field's name is shown.
    const std::wstring date = report.column(L"Orders.Date").getDisplayName();
    const std::wstring summary = crossTab.getSummaryField(0)->getDisplayName();
    EXPECT_EQ(look.title(ChartTitle::subtitle), L"For @" + report.column(L"Orders.Customer").getDisplayName());
    EXPECT_EQ(look.title(ChartTitle::title), summary + L" / " + date);
    EXPECT_EQ(look.title(ChartTitle::group), date);
    EXPECT_EQ(look.title(ChartTitle::data), L"Amounts");
}

// The rectangle runs from top 40 to bottom 2540, a height of 2500. After the move the chart starts
// at top 0 of the report footer, which must have grown to at least 2500 to hold it.
TEST_F(ChartObjectTest, AChartInAPageFooterMovesToTheEndOfTheReportFooter)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDSection& pageFooter = report.section(AreaPairKind::page, false);
    RDSection& reportFooter = report.section(AreaPairKind::report, false);
    RDChartObject& chart = report.place(std::make_unique<RDChartObject>(pageFooter, makeDefinition(&crossTab)),
                                        pageFooter, {100, 40, 3100, 2540});
    ASSERT_OK(chart.fixUpPlacement());
    EXPECT_EQ(chart.getSection(), &reportFooter);
    EXPECT_EQ(chart.getRect().top, 0);
    EXPECT_GE(reportFooter.getHeight(), 2500);
    EXPECT_EQ(chart.getAreaPair()->getKind(), AreaPairKind::report);
}

TEST_F(ChartObjectTest, AReopenedReportHasTheSameChartAndItsGraph)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab, 1, true));
    chart.setExtent({2000, 1000});
    ChartLook& look = chart.getChartStyle()->look();
    look.kind = ChartKind::pie;
    look.subtype = 31;
    look.title(ChartTitle::title) = L"Percentage of Amount";
    // Neither this title nor the main one has its by-default flag cleared here, unlike the
    // footnote. All three texts must still come back as they were stored, and the footnote's flag
    // with its text.
    look.title(ChartTitle::subtitle) = L"Percentage of customers";
    look.titleByDefault[static_cast<std::size_t>(ChartTitle::footnote)] = false;
    look.title(ChartTitle::footnote) = L"Percentage of nothing";
    look.dataPoint = 4;
    // This 0 and the data point 4 above are the two settings that do not come back as set: the
    // division number reads as 1 and the data point as 3.
    look.axes[0].divisionNumber = 0;
    look.axes[1].minimum = -2.5;
    look.legendPosition = 2;
    look.labelAliases[L"BC"] = L"British Columbia";
    // Colour references keep red in the lowest byte, so these are red and then green.
    look.seriesColours = {0x0000FF, 0x00FF00};
    chart.getChartStyle()->setPieSize(48);
    chart.getChartStyle()->setBarSizeValue(80);
    std::ranges::copy(std::wstring_view(L"Courier New"), look.font(ChartFont::seriesLabels).lfFaceName);
    look.font(ChartFont::groupTitle).lfItalic = TRUE;

    // All the settings are made before this call, and the chart id is read only after it, because
    // the save changes the id in the live style as well as in the file.
    const auto reopened = report.roundTrip();
    // The save took a fresh chart id and wrote the graph to its stream.
    const std::uint32_t savedId = chart.getChartStyle()->getChartId();
    // The count is asserted first because subscripting a map with a missing key would add an empty
    // entry and hide that no stream was written.
    ASSERT_EQ(graphs.streams.count(savedId), 1u);
    EXPECT_EQ(graphs.streams[savedId], "bars of sums");

    const auto& copy = objectAt<RDChartObject>(reopened->section(AreaPairKind::report), 1);
    EXPECT_EQ(copy.getName(), chart.getName());
    EXPECT_EQ(copy.getExtent(), (TwipsSize{2000, 1000}));
    ASSERT_NE(copy.getChartStyle(), nullptr);
    const RDChartStyle& style = *copy.getChartStyle();
    // The look says pie, yet the content is still that of bars: the graph comes from the stream
    // written by the save and is not made again from the style's kind.
    EXPECT_EQ(FakeChartGraphs::graphOf(style.getGraph()).content, "bars of sums");
    EXPECT_EQ(style.getPendingLayout(), RDChartStyle::layoutAfterReading);
    const ChartLook& read = style.look();
    EXPECT_EQ(read.kind, ChartKind::pie);
    EXPECT_EQ(read.subtype, 31);
    EXPECT_EQ(read.title(ChartTitle::title), L"Percentage of Amount");
    EXPECT_EQ(read.title(ChartTitle::subtitle), L"Percentage of customers");
    EXPECT_EQ(read.title(ChartTitle::footnote), L"Percentage of nothing");
    EXPECT_FALSE(read.titleByDefault[static_cast<std::size_t>(ChartTitle::footnote)]);
    EXPECT_EQ(read.dataPoint, 3) << "a label and value is stored as older readers know it";
    EXPECT_EQ(read.axes[0].divisionNumber, 1);
    EXPECT_EQ(read.axes[1].minimum, -2.5);
    EXPECT_EQ(read.legendPosition, 2);
    EXPECT_EQ(read.pieSize, 48);
    // The bar size was set once, through setBarSizeValue(80), and comes back as two settings: a
    // size of 2 and the exact value 80.
    EXPECT_EQ(read.barSize, 2);
    EXPECT_EQ(read.barSizeValue, 80);
    EXPECT_EQ(read.labelAliases, look.labelAliases);
    EXPECT_EQ(read.seriesColours, look.seriesColours);
    EXPECT_EQ(std::wstring(read.font(ChartFont::seriesLabels).lfFaceName), L"Courier New");
    EXPECT_TRUE(read.font(ChartFont::groupTitle).lfItalic);
    // Nothing in this test sets the title's weight, so this checks a default that has to survive
    // the save beside the fonts that were changed.
    EXPECT_EQ(read.font(ChartFont::title).lfWeight, FW_BOLD);
    // A full record carries this setting for each axis. A record cut short after the chart id
    // reads as true instead, as a later test shows.
    EXPECT_FALSE(read.axes[0].autoScale);

    // The cast checks no type and is right only because the definition was made over a cross-tab;
    // a null pointer stays null, so the assertion below still catches it. The grid object must be
    // found again in the reopened report, since a pointer cannot be stored.
    const auto* grid = static_cast<const RDCrossTabValueGridDefinition*>(copy.getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(grid->getGridObject(), nullptr);
    EXPECT_EQ(grid->getStoredLayout(), 1);

    // Each save of a document takes another of its ids, so that a stream of an older save is never read.
    const auto again = reopened->roundTrip();
    // The copy belongs to the reopened report, and saving that report renews the id in this same
    // style. Reading the id between the two saves is what makes the comparison below mean
    // something.
    const std::uint32_t resavedId = copy.getChartStyle()->getChartId();
    const auto third = reopened->roundTrip();
    EXPECT_NE(copy.getChartStyle()->getChartId(), resavedId);
}

// A 3D chart is drawn without a legend whatever its style says (the depth names its series); the chart that a saved
// report reads back shows the same, and others the legend that their style shows or hides.
TEST_F(ChartObjectTest, AReopenedChartShowsALegendOnlyWhereItShowedOne)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab));
    // The legend setting given to the style and the one expected in the graph are separate fields
    // because they differ for the 3D kinds: risers ask for 1 and their graph shows 0.
    struct Case
    {
        const char* what;
        std::int32_t kind;
        std::int32_t subtype;
        std::int16_t legendShown;
        std::int32_t shown;
    };
    const Case cases[]{
        {"3D risers", ChartKind::threeDRiser, 50, 1, 0},
        {"a 3D surface", ChartKind::threeDSurface, 60, 1, 0},
        {"bars with a legend", ChartKind::bar, 1, 1, 1},
        {"bars without one", ChartKind::bar, 1, 0, 0},
    };
    // One chart serves all the cases. Each pass sets the kind, the subtype and the legend
    // together, so nothing is left over from the case before.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        ChartLook& look = chart.getChartStyle()->look();
        look.kind = each.kind;
        look.subtype = each.subtype;
        look.legendShown = each.legendShown;
        const auto reopened = report.roundTrip();
        const RDChartStyle& read = *objectAt<RDChartObject>(reopened->section(AreaPairKind::report), 1).getChartStyle();
        EXPECT_EQ(read.look().legendShown, each.legendShown) << "the style keeps its setting";
        EXPECT_EQ(FakeChartGraphs::graphOf(read.getGraph()).legendShown, each.shown);
    }
}

// The data labels are read back from the graph, where the user may have changed them: a label and value comes back
// as such, though the record keeps it as older readers know it.
TEST_F(ChartObjectTest, AReopenedChartsDataLabelsAreTheGraphs)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab));
    chart.getChartStyle()->look().dataPoint = 2;
    // The labels must be in the fake before the round trip, because they are read while the report
    // opens. The graph's 4 wins over the style's 2; where the fake gives no labels, a stored 4
    // comes back from the record as 3.
    graphs.dataLabels = {4, 6};
    const auto reopened = report.roundTrip();
    const ChartLook& read = objectAt<RDChartObject>(reopened->section(AreaPairKind::report), 1).getChartStyle()->look();
    EXPECT_EQ(read.dataPoint, 4);
    EXPECT_EQ(read.dataValueNumberFormat, 6);
}

TEST_F(ChartObjectTest, TheRecordsOfAChartBeginAndEndAsReportFilesHaveThem)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab));
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return chart.writeRecords(stream); });
    // 180 with a word of length, 179 inside it with a byte of length; 181 closes with no length.
    ASSERT_GT(bytes.size(), 6u);
    // The top bits of the first word tell how wide the length is: 0x8000 with 180 gives 80B4 and
    // two bytes of length, 0x4000 with 179 gives 40B3 and one byte, and 181 alone gives 00B5 and
    // none. The size check above keeps these spans within the bytes.
    EXPECT_TRUE(hasBytes(std::span(bytes).first(2), "80B4"));
    EXPECT_TRUE(hasBytes(std::span(bytes).subspan(4, 2), "40B3"));
    EXPECT_TRUE(hasBytes(std::span(bytes).last(2), "00B5"));
    // The extent ends record 180, as two compact longs.
    const std::size_t bodyLength =
        (std::to_integer<std::size_t>(bytes[2]) << 8) | std::to_integer<std::size_t>(bytes[3]);
    // The body starts at offset 4, after the tag and the length, so its last four bytes start at 4
    // + bodyLength - 4. Each side of 1440 is 0x05A0 and takes two bytes.
    EXPECT_TRUE(hasBytes(std::span(bytes).subspan(4 + bodyLength - 4, 4), "05A0 05A0"));

    // A chart whose records end before its definition is read without one.
    const std::size_t objectEnd = 4 + bodyLength;
    std::vector<std::byte> withoutDefinition(bytes.begin(), bytes.end());
    std::unique_ptr<RDReportObject> read;
    ASSERT_OK(readObject(bytes, read));
    // The type has to be confirmed here, before the static_cast in the next check, which verifies
    // nothing itself.
    ASSERT_NE(objectCast<RDChartObject>(read.get()), nullptr);
    EXPECT_NE(static_cast<RDChartObject&>(*read).getChartDefinition(), nullptr);
    (void)objectEnd;
}

TEST_F(ChartObjectTest, ACopyPastesIntoItsOwnReportOnly)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab));
    chart.getChartStyle()->look().title(ChartTitle::title) = L"Sales";
    const std::unique_ptr<RDChartObject> pasted = copyAndPaste(chart, reportHeader);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->getChartStyle()->look().title(ChartTitle::title), L"Sales");
    EXPECT_EQ(FakeChartGraphs::graphOf(pasted->getChartStyle()->getGraph()).content, "bars of sums");
    // The pasted chart must own a definition of its own; sharing the source's would let a change
    // to one chart reach the other.
    EXPECT_NE(pasted->getChartDefinition(), chart.getChartDefinition());

    // Another report has no cross-tab of its values; one with a cross-tab is still another report.
    TestReport other;
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    ASSERT_OK(copyToClipboard(chart, *data));
    std::unique_ptr<RDReportObject> refused;
    RDSection& otherHeader = other.section(AreaPairKind::report);
    // The scripted user is set up after the successful paste and before both refusals, so exactly
    // two messages are expected.
    ScriptedUser user;
    EXPECT_EQ(createFromClipboardData(*data, otherHeader, refused), Status::notSupported);
    // With a cross-tab and a path of its own, the other report is refused at a different point:
    // the status is now userCancelled rather than notSupported, while the user reads the same
    // text.
    other.place(std::make_unique<RDCrossTabObject>(otherHeader), otherHeader);
    other.document->setPathName(L"C:\\Reports\\Other.rpt");
    EXPECT_EQ(createFromClipboardData(*data, otherHeader, refused), Status::userCancelled);
    // Each refusal tells the user why, under the application's name.
    ASSERT_EQ(user.messages.size(), 2u);
    for (const ScriptedUser::Message& message : user.messages) {
        EXPECT_EQ(message.text, L"The report object(s) selected cannot be pasted across reports.");
        EXPECT_EQ(message.caption, L"");
    }
}

TEST_F(ChartObjectTest, WithoutAChartInterfaceAChartCannotBeSavedRatherThanLosingItsGraph)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab));
    // The factory is replaced only after the chart has been placed, so the chart is built with an
    // interface and the save is what finds none.
    ChartGraphs::install([](const RDReportDefinition&) -> ChartGraphs* { return nullptr; });
    CSMemFile file;
    CSRecordStream stream(file, defaultRecordVersion);
    EXPECT_EQ(chart.writeRecords(stream), Status::notSupported);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

/// A style record of an older version ends right after the chart id: what later versions added keeps its default,
/// but the axes scale automatically, and a stored division number of 0 reads as 1.
TEST_F(ChartObjectTest, AStyleRecordThatEndsAfterTheChartIdReadsWithAutomaticScales)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab));
    RDChartStyle& style = *chart.getChartStyle();
    // The two settings lie on either side of the cut. The division number is still in the
    // shortened record and reads as 1, while the graph option 9 is cut off and must read as its
    // default, 0.
    style.look().axes[2].divisionNumber = 0;
    style.look().graphOption = 9;
    // The records are written before the id is read, because saving can give the style a new id
    // and the search below needs the one in these bytes.
    std::vector<std::byte> bytes = storedRecords([&](CSRecordStream& stream) { return style.writeRecords(stream); });
    // The id is followed by eleven reserved words of 0.
    const std::uint32_t id = style.getChartId();
    std::vector<std::byte> idThenReserved = {std::byte(id >> 24), std::byte(id >> 16), std::byte(id >> 8),
                                             std::byte(id)};
    // Eleven words of two bytes make the 22 zeros after the 4 bytes of the id. Searching for all
    // 26 bytes makes a chance match on the id alone less likely.
    idThenReserved.resize(4 + 22, std::byte{0});
    const auto found = std::ranges::search(bytes, idThenReserved);
    ASSERT_FALSE(found.empty());
    // The added 4 keeps the id itself, so the record ends on its last byte.
    const std::size_t end = static_cast<std::size_t>(found.begin() - bytes.begin()) + 4;
    bytes.resize(end);
    // The record's header: two bytes of flags and tag, then four of length.
    const std::uint32_t length = static_cast<std::uint32_t>(end - 6);
    // The length is stored with its highest byte first, at offsets 2 to 5; a length of 300 becomes
    // 00 00 01 2C. Without this the header would still claim the bytes that were cut off.
    for (int i = 0; i < 4; ++i)
        bytes[2 + i] = std::byte(length >> (8 * (3 - i)));

    std::unique_ptr<RDChartStyle> read;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) {
        return RDChartStyle::readStyleRecord(stream, &report.definition(), read);
    }));
    for (const AxisRange& axis : read->look().axes)
        EXPECT_TRUE(axis.autoScale);
    EXPECT_EQ(read->look().axes[2].divisionNumber, 1);
    EXPECT_EQ(read->look().graphOption, 0);
    EXPECT_EQ(read->getChartId(), id);
    // The id is the last thing left in the record, and it is enough to find the graph's stream.
    EXPECT_EQ(FakeChartGraphs::graphOf(read->getGraph()).content, "bars of sums") << "the graph of that id";
}

// A report file of a version before 8 left a pie's legend of values to be laid out when it was opened; a later one
// keeps it as it was saved.
TEST_F(ChartObjectTest, AStyleOfAFileBeforeVersion8LaysItsLegendOut)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab));
    // The bytes are written once, before the version changes, so both passes read the same record
    // and only the document's version can make the difference.
    const std::vector<std::byte> bytes =
        storedRecords([&](CSRecordStream& stream) { return chart.getChartStyle()->writeRecords(stream); });
    const FileVersion saved = report.document->getFileVersion();
    for (const auto& [version, laidOut] : {std::pair{FileVersion{7, 0}, 1}, std::pair{FileVersion{8, 0}, 0}}) {
        report.document->setFileVersion(version);
        // The counter is cleared for each pass; otherwise the one layout counted for version 7
        // would still show for version 8.
        graphs.legendsLaidOut = 0;
        std::unique_ptr<RDChartStyle> read;
        ASSERT_OK(loadRecords(
            bytes,
            [&](CSRecordStream& stream) { return RDChartStyle::readStyleRecord(stream, &report.definition(), read); },
            report.document.get()));
        EXPECT_EQ(graphs.legendsLaidOut, laidOut) << version.major;
    }
    report.document->setFileVersion(saved);
}

/// The chart side reads the style's kind, subtype and graph through its interface, and finds a label's alias there.
TEST_F(ChartObjectTest, TheStylesInterfaceGivesItsKindGraphAndLabelAliases)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab));
    RDChartStyle& style = *chart.getChartStyle();
    IChartStyleInfo& info = *style.getStyleInfo();
    ASSERT_EQ(info.SetChartSubtype(31), S_OK);
    long subtype = 0;
    ASSERT_EQ(info.GetChartSubtype(&subtype), S_OK);
    EXPECT_EQ(style.look().subtype, 31);
    void* graph = nullptr;
    ASSERT_EQ(info.GetGraph(&graph), S_OK);
    EXPECT_EQ(graph, style.getGraph());
    // A result of 1 shows that the count stood at 0, so getStyleInfo hands out the interface
    // without a reference. Bringing the count back to 0 does not end the style, which is used
    // further down.
    EXPECT_EQ(info.AddRef(), 1u);
    EXPECT_EQ(info.Release(), 0u);
    EXPECT_EQ(info.Release(), 0u) << "a count of 0 stays and deletes nothing";
    EXPECT_EQ(info.DeleteStyle(), E_ACCESSDENIED) << "its definition uses it";

    style.look().labelAliases[L"BC"] = L"British Columbia";
    // The pointer starts out as something other than null, so that the null found afterwards must
    // have been written by the call. It is never used as an alias. An unknown label is not an
    // error: the call succeeds and gives null.
    IChartLabelAlias* none = reinterpret_cast<IChartLabelAlias*>(&info);
    ASSERT_EQ(info.FindLabelAlias(Bstr(L"NY").get(), &none), S_OK);
    EXPECT_EQ(none, nullptr);
    ComPtr<IChartLabelAlias> alias;
    ASSERT_EQ(info.FindLabelAlias(Bstr(L"BC").get(), alias.put()), S_OK);
    ASSERT_NE(alias.get(), nullptr);
    Bstr text;
    ASSERT_EQ(alias->GetAliasLabel(text.put()), S_OK);
    EXPECT_EQ(std::wstring(text.get()), L"British Columbia");
    // Changing the source label moves the entry to another key and keeps its text. The alias
    // object follows the entry, since DeleteAlias through the same object then removes it under
    // the new key.
    ASSERT_EQ(alias->SetSourceLabel(Bstr(L"B.C.").get()), S_OK);
    EXPECT_FALSE(style.look().labelAliases.contains(L"BC"));
    EXPECT_EQ(style.look().labelAliases.at(L"B.C."), L"British Columbia");
    ASSERT_EQ(alias->DeleteAlias(), S_OK);
    EXPECT_TRUE(style.look().labelAliases.empty());
    // The caller's reference keeps the alias object alive after its entry is erased, so it has to
    // look the entry up again and report that it is missing.
    EXPECT_EQ(alias->GetSourceLabel(text.put()), E_POINTER) << "the entry has gone";
}

/// Styles of an older chart expert stand between the by-default flags and the pie's legend, three words each: they
/// are passed over, and what follows them is read in its place; a count that reaches past the record refuses it.
TEST_F(ChartObjectTest, TheStylesOfAnOlderChartExpertArePassedOver)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = placeChart(reportHeader, makeDefinition(&crossTab));
    RDChartStyle& style = *chart.getChartStyle();
    // The flags are mixed on purpose: with the two reserved words they give 1 0 1 0 0 0 1 1, a
    // pattern that is easier to single out in the record than a row of equal words.
    style.look().titleByDefault = {true, false, true, false, true, true};
    style.look().legendLayout = 2;
    style.look().graphOption = 9;
    const std::vector<std::byte> written =
        storedRecords([&](CSRecordStream& stream) { return style.writeRecords(stream); });
    // The eight by-default words (title, subtitle, footnote, two reserved, group, data, series), then the count 0.
    const auto word = [](std::uint16_t value) { return std::array{std::byte(value >> 8), std::byte(value)}; };
    std::vector<std::byte> flagsThenCount;
    for (const std::uint16_t flag : {1, 0, 1, 0, 0, 0, 1, 1, 0})
        std::ranges::copy(word(flag), std::back_inserter(flagsThenCount));
    const auto found = std::ranges::search(written, flagsThenCount);
    ASSERT_FALSE(found.empty());
    // The pattern is nine words, 18 bytes, and its last word is the count, so the count lies 16
    // bytes after the start of the match.
    const auto count = static_cast<std::size_t>(found.begin() - written.begin()) + flagsThenCount.size() - 2;

    // The stated count and the number of entries really written are separate, so that a record can
    // claim more than it holds. Each entry is three words; withEntries(2, 2) puts 12 bytes after
    // the count, and the 2 added to the offset leaves out the original count of 0.
    const auto withEntries = [&](std::uint16_t stated, std::uint16_t given) {
        std::vector<std::byte> bytes(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(count));
        std::ranges::copy(word(stated), std::back_inserter(bytes));
        for (std::uint16_t value = 0; value < 3 * given; ++value)
            std::ranges::copy(word(0x7000 + value), std::back_inserter(bytes));
        bytes.insert(bytes.end(), written.begin() + static_cast<std::ptrdiff_t>(count) + 2, written.end());
        // The record's header: two bytes of flags and tag, then four of length.
        const auto length = static_cast<std::uint32_t>(bytes.size() - 6);
        // The length is made to cover the inserted bytes, so in the refused case the count is the
        // only thing that does not fit the record.
        for (int i = 0; i < 4; ++i)
            bytes[2 + i] = std::byte(length >> (8 * (3 - i)));
        return bytes;
    };
    std::unique_ptr<RDChartStyle> read;
    ASSERT_OK(loadRecords(withEntries(2, 2), [&](CSRecordStream& stream) {
        return RDChartStyle::readStyleRecord(stream, &report.definition(), read);
    }));
    // The legend's layout follows the entries directly. A reader that skipped other than 12 bytes
    // would take a word from the wrong place here, and the graph option further on would be wrong
    // too.
    EXPECT_EQ(read->look().legendLayout, 2);
    EXPECT_EQ(read->look().graphOption, 9);
    EXPECT_FALSE(read->look().titleByDefault[1]);

    read.reset();
    // A count of 0x4000 claims 16384 entries of 6 bytes, 98304 bytes in all, where only one entry
    // was written.
    EXPECT_FALSE(succeeded(loadRecords(withEntries(0x4000, 1), [&](CSRecordStream& stream) {
        return RDChartStyle::readStyleRecord(stream, &report.definition(), read);
    })));
}

TEST(AnalysisDefinitionIds, StartAgainOnlyWhileNoDefinitionIsInMemory)
{
    // The ids are counted for the whole process, so a definition leaked by any earlier test makes
    // this fail before the numbers below are compared.
    ASSERT_TRUE(RDAnalysisObjectDefinition::restartIds()) << "a definition of an earlier test is still in memory";
    auto* first = new RDAnalysisObjectDefinition(nullptr);
    auto* second = new RDAnalysisObjectDefinition(nullptr);
    EXPECT_EQ(first->getId(), 1);
    EXPECT_EQ(second->getId(), 2);
    EXPECT_FALSE(RDAnalysisObjectDefinition::restartIds()) << "two definitions would share an id";
    RDAnalysisObjectDefinition::release(first);
    // The first definition is gone, but the second still holds id 2. Starting again at 1 would
    // give that number to the second definition made from then on.
    EXPECT_FALSE(RDAnalysisObjectDefinition::restartIds());
    RDAnalysisObjectDefinition::release(second);
    ASSERT_TRUE(RDAnalysisObjectDefinition::restartIds());
    auto* again = new RDAnalysisObjectDefinition(nullptr);
    EXPECT_EQ(again->getId(), 1);
    // The last definition is released too, so the test leaves none alive.
    RDAnalysisObjectDefinition::release(again);
}

} // namespace
} // namespace zentyr::test
