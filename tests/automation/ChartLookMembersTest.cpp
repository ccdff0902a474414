// The members of a chart's automation object that set its axes, grid lines, scales, legend and look: where each sits
// in the interface, which values each takes, and that what a host sets is still there after the report is saved and
// read again.

#include "automation/chart/RDChartObjectProxy.h"
#include "automation/report/CMReport.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/chart/RDChartStyle.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "support/com/CSProxy.h"
#include "tests/automation/ChartAutomation.h"
#include "tests/harness/EditSink.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

#include <cmath>

namespace zentyr::test {
namespace {

// Sets chart members in two ways, by direct calls on the interface and by dispatch id through put
// and get, and then compares the getters' answers with the fields of the style's look(). The two
// can differ: the legend's place is stored under other numbers than the host gives, and the series
// axis answers with fixed values whatever is put. Changes are also followed through the document's
// modified flag, the host's edit sink and a save and reload. GoogleTest builds the fixture anew
// for every test, so expected starting values are those of a fresh chart.
class ChartLookMembers : public ChartAutomation
{};

TEST_F(ChartLookMembers, EachMemberHasItsPlaceAndDispatchIdInTheInterface)
{
    struct Row
    {
        const wchar_t* name;
        DISPID id;
        int index; ///< of the getter; the setter follows it
    };
    // The interface's table: the getter's place after IDispatch's own seven methods.
    constexpr Row rows[] = {
        {L"Y2AxisTitle", 361, 49},
        {L"MaxDataAxisValue", 362, 51},
        {L"MinDataAxisValue", 363, 53},
        {L"MaxData2AxisValue", 367, 55},
        {L"MinData2AxisValue", 368, 57},
        {L"MaxSeriesAxisValue", 413, 59},
        {L"MinSeriesAxisValue", 414, 61},
        {L"DataPoint", 364, 63},
        {L"GroupAxisGridline", 415, 65},
        {L"SeriesAxisGridline", 416, 67},
        {L"DataAxisGridline", 417, 69},
        {L"Data2AxisGridline", 418, 71},
        {L"EnableShowLegend", 366, 73},
        {L"LegendPosition", 412, 75},
        {L"GraphDirection", 372, 77},
        {L"PieSize", 419, 79},
        {L"SliceDetachment", 420, 81},
        {L"BarSize", 421, 83},
        {L"MarkerSize", 422, 85},
        {L"MarkerShape", 423, 87},
        {L"DataAxisNumberFormat", 424, 89},
        {L"Data2AxisNumberFormat", 425, 91},
        {L"SeriesAxisNumberFormat", 426, 93},
        {L"AutoRangeDataAxis", 427, 95},
        {L"AutoRangeData2Axis", 428, 97},
        {L"AutoRangeSeriesAxis", 429, 99},
        {L"DataAxisDivisionMethod", 430, 101},
        {L"Data2AxisDivisionMethod", 431, 103},
        {L"SeriesAxisDivisionMethod", 432, 105},
        {L"DataAxisDivisionNumber", 433, 107},
        {L"Data2AxisDivisionNumber", 434, 109},
        {L"SeriesAxisDivisionNumber", 435, 111},
        {L"GraphColor", 436, 113},
        {L"DataValueNumberFormat", 437, 115},
        {L"ViewingAngle", 438, 117},
        {L"ZAxisTitle", 458, 119},
    };
    // The ids do not follow the table's order: DataPoint has id 364 but sits at 63, after
    // MinSeriesAxisValue with id 414 at 61. Hosts may bind by either, so both are checked.
    for (const Row& row : rows) {
        EXPECT_EQ(idOf(row.name), row.id) << row.name;
        // ElementsAre wants exactly these two entries in this order. For Y2AxisTitle that is the
        // getter at 49 and the setter at 50; a further entry under the same id would fail.
        EXPECT_THAT(placesOf(row.id), testing::ElementsAre(std::make_pair(INVOKE_PROPERTYGET, row.index),
                                                           std::make_pair(INVOKE_PROPERTYPUT, row.index + 1)))
            << row.name;
    }
}

TEST_F(ChartLookMembers, ValuesOutsideAMembersSetAreRefusedAndLeaveTheStyleAsItWas)
{
    struct Row
    {
        DISPID id;
        // Tried before the taken values, so the first refusal is tested against the value that the
        // chart starts with.
        std::vector<std::int32_t> refused;
        std::vector<std::int32_t> taken;
    };
    // The sets are not all plain ranges. PieSize takes 32 and 48 but refuses 40 between them, and
    // MarkerShape takes 1, 4, 5 and 8 only out of the numbers tried. DataValueNumberFormat refuses
    // 8 and 12, which the axis formats take.
    const Row rows[] = {
        {364, {-1, 3, 4}, {0, 1, 2}},                 // DataPoint
        {415, {-1, 4}, {0, 1, 2, 3}},                 // GroupAxisGridline
        {418, {-1, 4}, {3, 0}},                       // Data2AxisGridline
        {372, {2, -1}, {0, 1}},                       // GraphDirection
        {419, {40, 1, 65, -16}, {64, 48, 32, 0, 16}}, // PieSize
        {420, {3, -1}, {2, 1, 0}},                    // SliceDetachment
        {421, {5, -1}, {0, 4, 3}},                    // BarSize
        {422, {5, -1}, {4, 0, 2}},                    // MarkerSize
        {423, {0, 2, 3, 6, 7, 9}, {4, 5, 8, 1}},      // MarkerShape
        {424, {-1, 13}, {8, 12, 0}},                  // DataAxisNumberFormat
        {425, {-1, 13}, {12}},                        // Data2AxisNumberFormat
        {437, {8, 12, -1}, {7, 0}},                   // DataValueNumberFormat: no custom format
        {430, {2, -1}, {1, 0}},                       // DataAxisDivisionMethod
        {433, {0, 101, -5}, {100, 1, 7}},             // DataAxisDivisionNumber
        {434, {0, 101}, {100}},                       // Data2AxisDivisionNumber
        {436, {2, -1}, {1, 0}},                       // GraphColor
        {438, {0, 17}, {16, 1, 9}},                   // ViewingAngle
    };
    for (const Row& row : rows) {
        for (const std::int32_t value : row.refused) {
            // Read again for each refused value, so a change is blamed on the value that caused
            // it.
            const Variant before = get(row.id);
            EXPECT_EQ(put(row.id, Variant(value)), E_INVALIDARG) << row.id << " " << value;
            EXPECT_EQ(asInt(get(row.id)), asInt(before)) << row.id << " " << value;
        }
        for (const std::int32_t value : row.taken) {
            EXPECT_EQ(put(row.id, Variant(value)), S_OK) << row.id << " " << value;
            // The getter must answer with the same number that was put, not with a number used
            // inside the style.
            EXPECT_EQ(asInt(get(row.id)), value) << row.id << " " << value;
        }
    }
    // A refusal carries no error information.
    SetErrorInfo(0, nullptr);
    // Called on the interface itself, so no dispatch call comes between the refusal and the look
    // at the error object. The cast is needed to pass a bare number as the enum.
    EXPECT_EQ(chart->put_PieSize(static_cast<ZTPieSize>(40)), E_INVALIDARG);
    ComPtr<IErrorInfo> error;
    // S_FALSE is GetErrorInfo's answer when the thread has no error object. The object was cleared
    // before the call, so one left by an earlier step cannot disturb this.
    EXPECT_EQ(GetErrorInfo(0, error.put()), S_FALSE);
    // The series axis refuses as the others do, though it keeps nothing.
    EXPECT_EQ(put(426, Variant(13)), E_INVALIDARG);
    // The same bounds as on the data axis: a division method of 2 is refused, and so are division
    // numbers of 0 and 101.
    EXPECT_EQ(put(432, Variant(2)), E_INVALIDARG);
    EXPECT_EQ(put(435, Variant(0)), E_INVALIDARG);
    EXPECT_EQ(put(435, Variant(101)), E_INVALIDARG);
}

TEST_F(ChartLookMembers, SizesCarryTheEngineValuesThatGoWithThem)
{
    // Indexed by the size that is put, as is the next array: size 1 stores a riser width of 36 and
    // a marker size of 500.
    constexpr std::int16_t riserWidths[] = {11, 36, 51, 81, 99};
    constexpr std::int16_t markerSizes[] = {250, 500, 750, 1000, 1250};
    for (int size = 0; size < 5; ++size) {
        ASSERT_EQ(chart->put_BarSize(static_cast<ZTBarSize>(size)), S_OK);
        // Setting a size must write this second field too. If only the size itself were stored,
        // the two would disagree.
        EXPECT_EQ(look().barSizeValue, riserWidths[size]) << size;
        ASSERT_EQ(chart->put_MarkerSize(static_cast<ZTMarkerSize>(size)), S_OK);
        EXPECT_EQ(look().markerSizeValue, markerSizes[size]) << size;
    }
    ASSERT_EQ(chart->put_PieSize(ztSmallPieSize), S_OK);
    // A pie's size needs no table: the number put is itself the engine value, so both fields hold
    // 48.
    EXPECT_EQ(look().pieSize, 48);
    EXPECT_EQ(look().pieSizeValue, 48);
}

TEST_F(ChartLookMembers, AxisLimitsAreStoredAsGivenAndLeaveTheAutoRangeAlone)
{
    ASSERT_EQ(chart->put_MinDataAxisValue(50.25), S_OK);
    // A maximum below the minimum is taken as it is.
    ASSERT_EQ(chart->put_MaxDataAxisValue(-1e-9), S_OK);
    ASSERT_EQ(chart->put_MinData2AxisValue(-7.5), S_OK);
    ASSERT_EQ(chart->put_MaxData2AxisValue(1e12), S_OK);
    double value = 0;
    ASSERT_EQ(chart->get_MaxDataAxisValue(&value), S_OK);
    // Exact equality is meant, since the limit must pass through without arithmetic. Neither -1e-9
    // nor 1e12 fits a float exactly, so a narrowing on the way would show here.
    EXPECT_EQ(value, -1e-9);
    ASSERT_EQ(chart->get_MinDataAxisValue(&value), S_OK);
    EXPECT_EQ(value, 50.25);
    // Read from the style and not through the getters, which shows that the limits landed on the
    // second data axis.
    EXPECT_EQ(look().axis(ValueAxis::data2).minimum, -7.5);
    EXPECT_EQ(look().axis(ValueAxis::data2).maximum, 1e12);
    // Starts as the opposite of the expected answer, so the getter has to write it.
    VARIANT_BOOL autoRange = VARIANT_FALSE;
    ASSERT_EQ(chart->get_AutoRangeDataAxis(&autoRange), S_OK);
    EXPECT_EQ(autoRange, VARIANT_TRUE) << "the new chart's range follows the data, and still does";

    ASSERT_EQ(chart->put_AutoRangeDataAxis(VARIANT_FALSE), S_OK);
    ASSERT_EQ(chart->get_AutoRangeDataAxis(&autoRange), S_OK);
    EXPECT_EQ(autoRange, VARIANT_FALSE);
    // Any value but 0 is true.
    ASSERT_EQ(put(428, Variant(static_cast<short>(5))), S_OK);
    ASSERT_EQ(chart->get_AutoRangeData2Axis(&autoRange), S_OK);
    // The 5 comes back as VARIANT_TRUE, which is -1, and not as the number given.
    EXPECT_EQ(autoRange, VARIANT_TRUE);
}

TEST_F(ChartLookMembers, TheSeriesAxisKeepsNothingButRecordsAChangeThatAsksForOne)
{
    // Cleared so that the flag reflects the next four calls and nothing from setting up the
    // report.
    report.document->setModified(false);
    ASSERT_EQ(chart->put_MaxSeriesAxisValue(0.0), S_OK);
    ASSERT_EQ(chart->put_SeriesAxisNumberFormat(ztNoDecimal), S_OK);
    ASSERT_EQ(chart->put_SeriesAxisDivisionMethod(ztAutomaticDivision), S_OK);
    ASSERT_EQ(chart->put_AutoRangeSeriesAxis(VARIANT_FALSE), S_OK);
    EXPECT_FALSE(report.document->isModified()) << "values that ask for no change record none";

    ASSERT_EQ(chart->put_MaxSeriesAxisValue(5.0), S_OK);
    EXPECT_TRUE(report.document->isModified());
    // Starts at 1 so that the 0.0 must come from the getter.
    double limit = 1;
    ASSERT_EQ(chart->get_MaxSeriesAxisValue(&limit), S_OK);
    EXPECT_EQ(limit, 0.0);
    ASSERT_EQ(chart->put_SeriesAxisNumberFormat(ztTwoDecimal), S_OK);
    ASSERT_EQ(chart->put_SeriesAxisDivisionNumber(12), S_OK);
    EXPECT_EQ(asInt(get(426)), 0);
    // 12 was put and accepted, yet 0 is read, a number that this member's own setter refuses. A
    // host cannot put back what it reads here.
    EXPECT_EQ(asInt(get(435)), 0);
    EXPECT_EQ(asInt(get(432)), 0);

    // The flag can be switched on, and reads false all the same; switching it off does nothing.
    look().axis(ValueAxis::series).autoRange = false;
    // The field was set to false directly in the style, beneath the member, so the true seen next
    // can only come from this call.
    ASSERT_EQ(chart->put_AutoRangeSeriesAxis(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(look().axis(ValueAxis::series).autoRange);
    VARIANT_BOOL flag = VARIANT_TRUE;
    ASSERT_EQ(chart->get_AutoRangeSeriesAxis(&flag), S_OK);
    // The getter does not report the field, which holds true at this point.
    EXPECT_EQ(flag, VARIANT_FALSE);
    // Switching the flag on may have marked the document, so the mark is cleared before the call
    // that must record nothing.
    report.document->setModified(false);
    ASSERT_EQ(chart->put_AutoRangeSeriesAxis(VARIANT_FALSE), S_OK);
    // The call above returned S_OK and still left the field true: success does not mean that the
    // flag was switched off.
    EXPECT_TRUE(look().axis(ValueAxis::series).autoRange);
    EXPECT_FALSE(report.document->isModified());
}

TEST_F(ChartLookMembers, TheLegendTakesTheOlderPlacesAndNeverACustomOne)
{
    struct Case
    {
        // Held as a plain integer because the cases mix enumerators with bare numbers, some of
        // which are refused.
        std::int32_t given;
        HRESULT result;
        // The style's own number for the place, which differs from the number given: ztPlaceLeft
        // is stored as 1, while a given 1 is stored as 2 and reads back as ztPlaceBottom.
        std::int32_t stored;
        ZTLegendPosition read;
    };
    constexpr Case cases[] = {
        {ztPlaceBottom, S_OK, 2, ztPlaceBottom},
        {ztPlaceLeft, S_OK, 1, ztPlaceLeft},
        {0, S_OK, 0, ztPlaceRight},
        {1, S_OK, 2, ztPlaceBottom},
        {ztPlaceCustom, S_OK, 2, ztPlaceBottom},
        {2, S_OK, 2, ztPlaceBottom},
        {3, E_INVALIDARG, 2, ztPlaceBottom},
        {8, E_INVALIDARG, 2, ztPlaceBottom},
        {ztPlaceRight, S_OK, 0, ztPlaceRight},
    };
    // The cases run in order on one chart, and their order matters. The refused 3 and 8 expect the
    // 2 that the case before them left in the style.
    for (const Case& each : cases) {
        EXPECT_EQ(chart->put_LegendPosition(static_cast<ZTLegendPosition>(each.given)), each.result) << each.given;
        EXPECT_EQ(look().legendPosition, each.stored) << each.given;
        ZTLegendPosition read{};
        ASSERT_EQ(chart->get_LegendPosition(&read), S_OK);
        EXPECT_EQ(read, each.read) << each.given;
    }
    // A place that the style does not know leaves the out-parameter alone.
    look().legendPosition = 9;
    // The caller's own starting value survives although the call answers S_OK, so a host must set
    // the variable beforehand to notice this.
    ZTLegendPosition untouched = ztPlaceLeft;
    ASSERT_EQ(chart->get_LegendPosition(&untouched), S_OK);
    EXPECT_EQ(untouched, ztPlaceLeft);

    ASSERT_EQ(chart->put_EnableShowLegend(VARIANT_FALSE), S_OK);
    // The style keeps the flag as a number, and VARIANT_FALSE is stored as 0.
    EXPECT_EQ(look().legendShown, 0);
    VARIANT_BOOL shown = VARIANT_TRUE;
    ASSERT_EQ(chart->get_EnableShowLegend(&shown), S_OK);
    EXPECT_EQ(shown, VARIANT_FALSE);
}

TEST_F(ChartLookMembers, TheZAxisTitleIsTheSeriesTitleAndAsksTheHostUnderThatName)
{
    ConnectedSink connected;
    connect(connected);
    // A plain pointer for reading what the sink recorded. The connected object above holds the
    // sink and must stay in scope while this is used.
    EditSink* sink = connected.sink.get();
    ASSERT_EQ(chart->put_ZAxisTitle(Bstr(L"Years").get()), S_OK);
    // The host is asked about 361 and not about 458, the id under which ZAxisTitle itself is
    // called.
    EXPECT_THAT(sink->asked, testing::ElementsAre(361));
    Bstr title;
    // Read through the other member, which shows that the two titles share one text.
    ASSERT_EQ(chart->get_SeriesTitle(title.put()), S_OK);
    EXPECT_EQ(std::wstring(title.get()), L"Years");

    // A host that declines leaves every kind of member as it was, with S_OK.
    sink->answer = S_FALSE;
    sink->asked.clear();
    EXPECT_EQ(chart->put_ViewingAngle(ztViewingAngle5), S_OK);
    EXPECT_EQ(chart->put_MaxSeriesAxisValue(3.0), S_OK);
    EXPECT_EQ(chart->put_LegendPosition(ztPlaceLeft), S_OK);
    EXPECT_EQ(chart->put_GraphColor(ztBlackAndWhiteGraph), S_OK);
    // The ids come in the order of the calls. 413 is among them, so the host is asked even for the
    // series axis, which keeps no value.
    EXPECT_THAT(sink->asked, testing::ElementsAre(438, 413, 412, 436));
    // 1 is the viewing angle that the chart had before the declined change, as 0 is its legend
    // place and its colour setting below.
    EXPECT_EQ(look().viewingAngle, 1);
    EXPECT_EQ(look().legendPosition, 0);
    EXPECT_EQ(look().graphColor, 0);
}

TEST_F(ChartLookMembers, AnUnchangedValueRecordsNothingAndAGoneChartAnswersNothing)
{
    ASSERT_EQ(chart->put_ViewingAngle(ztViewingAngle3), S_OK);
    ASSERT_EQ(chart->put_MinDataAxisValue(2.5), S_OK);
    // Cleared after the values are in place, so the flag shows only whether putting the same
    // values again counts as a change.
    report.document->setModified(false);
    EXPECT_EQ(chart->put_ViewingAngle(ztViewingAngle3), S_OK);
    EXPECT_EQ(chart->put_MinDataAxisValue(2.5), S_OK);
    // Right is where a new chart's legend already stands, so this too asks for nothing new.
    EXPECT_EQ(chart->put_LegendPosition(ztPlaceRight), S_OK);
    EXPECT_FALSE(report.document->isModified());
    // The next double above 2.5 is larger by about 4.4e-16. A comparison with a tolerance would
    // take the two as equal and record nothing.
    EXPECT_EQ(chart->put_MinDataAxisValue(std::nextafter(2.5, 3.0)), S_OK);
    EXPECT_TRUE(report.document->isModified()) << "limits are compared exactly";

    // Reaches the chart behind the interface so that its section can delete it while the host
    // still holds the interface. The reference is not used after the deletion.
    RDChartObject& placed = *getProxiedObject<RDChartObject>(chart.get());
    placed.getSection()->deleteObject(placed);
    double limit = 7;
    EXPECT_EQ(chart->get_MaxDataAxisValue(&limit), E_POINTER);
    // 7 is what the variable held before the failing call.
    EXPECT_EQ(limit, 7) << "a failing getter leaves its answer alone";
    EXPECT_EQ(chart->put_MaxDataAxisValue(1.0), E_POINTER);
    EXPECT_EQ(chart->put_BarSize(ztSmallBarSize), E_POINTER);
    ZTLegendPosition place = ztPlaceLeft;
    EXPECT_EQ(chart->get_LegendPosition(&place), E_POINTER);
    EXPECT_EQ(chart->put_EnableShowLegend(VARIANT_FALSE), E_POINTER);
    Bstr title;
    EXPECT_EQ(chart->get_ZAxisTitle(title.put()), E_POINTER);
}

TEST_F(ChartLookMembers, WhatAHostSetsIsThereAfterSavingAndReading)
{
    ASSERT_EQ(chart->put_MaxDataAxisValue(1250.5), S_OK);
    ASSERT_EQ(chart->put_MinData2AxisValue(-3.25), S_OK);
    ASSERT_EQ(chart->put_AutoRangeDataAxis(VARIANT_FALSE), S_OK);
    ASSERT_EQ(chart->put_DataPoint(ztShowDataPointValue), S_OK);
    ASSERT_EQ(chart->put_DataAxisGridline(ztMajorAndMinorGridlines), S_OK);
    ASSERT_EQ(chart->put_GroupAxisGridline(ztMinorGridlines), S_OK);
    ASSERT_EQ(chart->put_EnableShowLegend(VARIANT_FALSE), S_OK);
    ASSERT_EQ(chart->put_LegendPosition(ztPlaceLeft), S_OK);
    ASSERT_EQ(chart->put_GraphDirection(ztHorizontalGraph), S_OK);
    // The pie's size and the slice detachment are put on a bar chart and accepted. The live chart
    // holds them even though saving a bar chart does not keep them.
    ASSERT_EQ(chart->put_PieSize(ztMinimumPieSize), S_OK);
    ASSERT_EQ(chart->put_SliceDetachment(ztLargestSliceDetached), S_OK);
    ASSERT_EQ(chart->put_BarSize(ztSmallBarSize), S_OK);
    ASSERT_EQ(chart->put_MarkerSize(ztLargeMarkers), S_OK);
    ASSERT_EQ(chart->put_MarkerShape(ztDiamondMarker), S_OK);
    ASSERT_EQ(chart->put_DataAxisNumberFormat(ztCustomNumberFormat), S_OK);
    ASSERT_EQ(chart->put_Data2AxisDivisionMethod(ztManualDivision), S_OK);
    ASSERT_EQ(chart->put_Data2AxisDivisionNumber(40), S_OK);
    ASSERT_EQ(chart->put_GraphColor(ztBlackAndWhiteGraph), S_OK);
    ASSERT_EQ(chart->put_DataValueNumberFormat(ztPercentOneDecimal), S_OK);
    ASSERT_EQ(chart->put_ViewingAngle(ztViewingAngle12), S_OK);

    // The header, the copy and its look are all references into this reopened report, so it has to
    // stay alive until the last check.
    const auto reopened = report.roundTrip();
    const RDSection& header = reopened->section(AreaPairKind::report);
    const RDChartObject* copy = nullptr;
    // The section's objects have mixed types, so the cast picks out the chart. It gives null for
    // the others, which are passed over.
    for (std::size_t index = 0; index < header.getObjectCount(); ++index) {
        if (const auto* each = dynamic_cast<const RDChartObject*>(header.getObjectAt(index)))
            copy = each;
    }
    ASSERT_NE(copy, nullptr);
    const ChartLook& read = copy->getChartStyle()->look();
    // Three data-axis fields and three of the second data axis are checked, so a reader that
    // swapped the axes would be caught.
    EXPECT_EQ(read.axis(ValueAxis::data).maximum, 1250.5);
    EXPECT_EQ(read.axis(ValueAxis::data2).minimum, -3.25);
    EXPECT_FALSE(read.axis(ValueAxis::data).autoRange);
    EXPECT_EQ(read.dataPoint, 2);
    EXPECT_EQ(read.dataAxisGridline, 3);
    EXPECT_EQ(read.groupAxisGridline, 1);
    EXPECT_EQ(read.legendShown, 0);
    EXPECT_EQ(read.legendPosition, 1);
    EXPECT_EQ(read.graphDirection, 0);
    EXPECT_EQ(read.barSize, 1);
    // The engine value comes back along with the size: size 1 goes with 36, as in the table of
    // riser widths above.
    EXPECT_EQ(read.barSizeValue, 36);
    EXPECT_EQ(read.markerSize, 4);
    EXPECT_EQ(read.markerShape, 5);
    EXPECT_EQ(read.axis(ValueAxis::data).numberFormat, 8);
    EXPECT_EQ(read.axis(ValueAxis::data2).divisionMethod, 1);
    EXPECT_EQ(read.axis(ValueAxis::data2).divisionNumber, 40);
    EXPECT_EQ(read.graphColor, 1);
    EXPECT_EQ(read.dataValueNumberFormat, 6);
    // A bar chart keeps no pie's settings and no viewing angle: a pie keeps its own.
    ASSERT_EQ(chart->put_GraphType(ztPie), S_OK);
    ASSERT_EQ(chart->put_PieSize(ztSmallPieSize), S_OK);
    // Saves the first report again, in which the chart is now a pie, and not the reopened one.
    const auto again = report.roundTrip();
    const RDSection& pieHeader = again->section(AreaPairKind::report);
    const RDChartObject* pie = nullptr;
    for (std::size_t index = 0; index < pieHeader.getObjectCount(); ++index) {
        if (const auto* each = dynamic_cast<const RDChartObject*>(pieHeader.getObjectAt(index)))
            pie = each;
    }
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->getChartStyle()->look().pieSize, 48);
    // Nothing set this after the change to a pie. It is the detachment put at the start, while the
    // chart still had bars, so changing the type did not reset it.
    EXPECT_EQ(pie->getChartStyle()->look().sliceDetachment, 2);
}

} // namespace
} // namespace zentyr::test
