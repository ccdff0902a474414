// The automation object of a chart. It answers the members of any report object through RDReportObjectProxy, and adds
// what the chart's definition and style hold: where its data comes from, its kind, and its titles. Setting a title
// stops its being made from the data.
//
// A designer host edits the chart with the chart library's dialogs through ChartObjectDesigning.
//
// Its setters follow the protocol of PropertySetter.h: a host's sinks are asked first, the chart's section must be in
// design, an unchanged value changes nothing, and a change enters the document's history before it is made.
#pragma once

#include "automation/objects/RDReportObjectMembers.h"
#include "automation/chart/ChartFonts.h"
#include "automation/chart/ChartObjectDesigning.h"
#include "model/chart/ChartLook.h"
#include "model/chart/RDChartObject.h"

namespace zentyr {

// Turns the chart's automation properties into calls on a few private helpers. A typical member is
// a single forwarding line that supplies what differs: a DISPID, the title, axis, font or look
// field meant, and for many setters a range check already worked out. Several property names stand
// for one stored value, so a value put through one name is read back through its siblings. The
// series axis is the exception among the axes: its limits, number format, division and range flags
// are answered with constants, and their setters go through helpers of their own. Font objects and
// the designer's interface live in two members that refer back to this proxy.
class ChartConditions;
// Named here only for the pointer-to-member parameter of putPairedSize, so a declaration is
// enough. ChartLook and AxisRange are different: the inline getters below reach into their fields
// and need the full definitions.
class RDChartStyle;

/// A font member's getter and setter by reference, for one of the chart's text elements.
#define CHART_FONT(Name, element)                                                                                      \
    STDMETHODIMP get_##Name(IFontDisp** font) override                                                                 \
    {                                                                                                                  \
        return getFont(element, font);                                                                                 \
    }                                                                                                                  \
    STDMETHODIMP putref_##Name(IFontDisp* font) override                                                               \
    {                                                                                                                  \
        return putFont(element, font);                                                                                 \
    }
/// A title's flag that says it is made from the data, under its member's id.
#define CHART_TITLE_BY_DEFAULT(Name, member, title)                                                                    \
    STDMETHODIMP get_##Name(VARIANT_BOOL* value) override                                                              \
    {                                                                                                                  \
        return getByDefault(title, value);                                                                             \
    }                                                                                                                  \
    STDMETHODIMP put_##Name(VARIANT_BOOL value) override                                                               \
    {                                                                                                                  \
        return putByDefault(member, title, value);                                                                     \
    }

/// A gridline member of one axis (0 to 3), kept in the style's look under its member's id.
#define CHART_GRIDLINE(Name, field, member)                                                                            \
    STDMETHODIMP get_##Name(ZTGridlineType* value) override                                                            \
    {                                                                                                                  \
        return getField(value, &ChartLook::field);                                                                     \
    }                                                                                                                  \
    STDMETHODIMP put_##Name(ZTGridlineType value) override                                                             \
    {                                                                                                                  \
        return putGridline(member, value, &ChartLook::field);                                                          \
    }

// The inner Proxy ties the class to the RDChartObject model, the IGraphObject interface and the
// RDReportObjectProxy base; the two member templates are wrapped around it. The class is final, so
// the overrides that forward to one another here, such as put_ZAxisTitle to put_Y2AxisTitle,
// cannot be redirected by a derived class.
class RDChartObjectProxy final
    : public RDHyperlinkMembers<RDReportObjectMembers<Proxy<RDChartObject, IGraphObject, RDReportObjectProxy>>>
{
    DECLARE_CLASS(RDChartObjectProxy, RDReportObjectProxy)

public:
    // Only the base needs the chart. The two data members set themselves up from `this` in their
    // own initializers, which run after the bases are built.
    explicit RDChartObjectProxy(RDChartObject& chart) : RDHyperlinkMembers(chart) {}

    // A host can only read this one: the class declares no put_DataType beside it, unlike the
    // graph type that follows.
    STDMETHODIMP get_DataType(ZTGraphDataType* type) override;
    STDMETHODIMP get_GraphType(ZTGraphType* type) override;
    STDMETHODIMP put_GraphType(ZTGraphType type) override;
    STDMETHODIMP get_Title(BSTR* text) override { return getTitle(ChartTitle::title, text); }
    // The id and the title travel separately because the relation is not one to one: the id says
    // which property the host used, the title says which text changes. A new title property needs
    // both.
    STDMETHODIMP put_Title(BSTR text) override { return putTitle(titleId, ChartTitle::title, text); }
    STDMETHODIMP get_SubTitle(BSTR* text) override { return getTitle(ChartTitle::subtitle, text); }
    STDMETHODIMP put_SubTitle(BSTR text) override { return putTitle(subtitleId, ChartTitle::subtitle, text); }
    STDMETHODIMP get_FootNote(BSTR* text) override { return getTitle(ChartTitle::footnote, text); }
    STDMETHODIMP put_FootNote(BSTR text) override { return putTitle(footnoteId, ChartTitle::footnote, text); }
    STDMETHODIMP get_GroupsTitle(BSTR* text) override { return getTitle(ChartTitle::group, text); }
    // GroupsTitle and XAxisTitle both mean ChartTitle::group, so text put through one is what the
    // other answers. They still pass different ids, 357 here and 359 for the X axis, and swapping
    // these would report the wrong property.
    STDMETHODIMP put_GroupsTitle(BSTR text) override { return putTitle(groupsTitleId, ChartTitle::group, text); }
    STDMETHODIMP get_SeriesTitle(BSTR* text) override { return getTitle(ChartTitle::series, text); }
    // SeriesTitle shares ChartTitle::series with Y2AxisTitle, and through forwarding with
    // ZAxisTitle and Data2Title. This setter passes id 358; the other three names end at id 361.
    STDMETHODIMP put_SeriesTitle(BSTR text) override { return putTitle(seriesTitleId, ChartTitle::series, text); }
    STDMETHODIMP get_XAxisTitle(BSTR* text) override { return getTitle(ChartTitle::group, text); }
    STDMETHODIMP put_XAxisTitle(BSTR text) override { return putTitle(xAxisTitleId, ChartTitle::group, text); }
    STDMETHODIMP get_YAxisTitle(BSTR* text) override { return getTitle(ChartTitle::data, text); }
    STDMETHODIMP put_YAxisTitle(BSTR text) override { return putTitle(yAxisTitleId, ChartTitle::data, text); }
    STDMETHODIMP get_Y2AxisTitle(BSTR* text) override { return getTitle(ChartTitle::series, text); }
    STDMETHODIMP put_Y2AxisTitle(BSTR text) override { return putTitle(y2AxisTitleId, ChartTitle::series, text); }

    // Axes, grid lines, scales and look
    STDMETHODIMP get_MaxDataAxisValue(double* value) override { return getLimit(ValueAxis::data, true, value); }
    STDMETHODIMP put_MaxDataAxisValue(double value) override
    {
        // The flag picks the end of the range: true is the maximum, false the minimum. The four
        // limit setters of the data axes pass no verdict on the value, unlike the setters of
        // enumerated values, so a check on a limit belongs in putLimit.
        return putLimit(maxDataAxisId, ValueAxis::data, true, value);
    }
    STDMETHODIMP get_MinDataAxisValue(double* value) override { return getLimit(ValueAxis::data, false, value); }
    STDMETHODIMP put_MinDataAxisValue(double value) override
    {
        return putLimit(minDataAxisId, ValueAxis::data, false, value);
    }
    STDMETHODIMP get_MaxData2AxisValue(double* value) override { return getLimit(ValueAxis::data2, true, value); }
    STDMETHODIMP put_MaxData2AxisValue(double value) override
    {
        // The second data axis has its own limits under ValueAxis::data2. It differs in this from
        // its title, which it shares with the series axis.
        return putLimit(maxData2AxisId, ValueAxis::data2, true, value);
    }
    STDMETHODIMP get_MinData2AxisValue(double* value) override { return getLimit(ValueAxis::data2, false, value); }
    STDMETHODIMP put_MinData2AxisValue(double value) override
    {
        return putLimit(minData2AxisId, ValueAxis::data2, false, value);
    }
    // Answers 0.0 whatever was put before, since the series axis has no limits to read.
    STDMETHODIMP get_MaxSeriesAxisValue(double* value) override { return getConstant(value, 0.0); }
    STDMETHODIMP put_MaxSeriesAxisValue(double value) override
    {
        // Any double is accepted, and the last argument says whether it asks for a change. It is
        // compared with the 0.0 that the getter answers: putting 0.0 changes nothing, while
        // putting 5.0 counts as a change, yet the next get still answers 0.0.
        return touchSeriesAxis(maxSeriesAxisId, true, value != 0.0);
    }
    STDMETHODIMP get_MinSeriesAxisValue(double* value) override { return getConstant(value, 0.0); }
    STDMETHODIMP put_MinSeriesAxisValue(double value) override
    {
        return touchSeriesAxis(minSeriesAxisId, true, value != 0.0);
    }
    STDMETHODIMP get_DataPoint(ZTGraphDataPoint* value) override { return getField(value, &ChartLook::dataPoint); }
    STDMETHODIMP put_DataPoint(ZTGraphDataPoint value) override
    {
        // An automation client can pass any integer where an enumeration is declared, so the range
        // is tested here and handed on as a verdict: 2 passes, 3 and -1 do not.
        return putField(dataPointId, value, value >= 0 && value <= 2, &ChartLook::dataPoint);
    }
    // These four lines differ in the look's field and the id. The range test is not in the macro
    // but in putGridline, so one edit there changes it for all four axes.
    CHART_GRIDLINE(GroupAxisGridline, groupAxisGridline, groupGridlineId)
    CHART_GRIDLINE(SeriesAxisGridline, seriesAxisGridline, seriesGridlineId)
    CHART_GRIDLINE(DataAxisGridline, dataAxisGridline, dataGridlineId)
    CHART_GRIDLINE(Data2AxisGridline, data2AxisGridline, data2GridlineId)
    STDMETHODIMP get_EnableShowLegend(VARIANT_BOOL* value) override;
    STDMETHODIMP put_EnableShowLegend(VARIANT_BOOL value) override;
    STDMETHODIMP get_LegendPosition(ZTLegendPosition* value) override;
    STDMETHODIMP put_LegendPosition(ZTLegendPosition value) override;
    STDMETHODIMP get_GraphDirection(ZTGraphDirection* value) override
    {
        return getField(value, &ChartLook::graphDirection);
    }
    STDMETHODIMP put_GraphDirection(ZTGraphDirection value) override
    {
        // Two directions exist, so the test names both values instead of a range.
        return putField(directionId, value, value == 0 || value == 1, &ChartLook::graphDirection);
    }
    STDMETHODIMP get_PieSize(ZTPieSize* value) override { return getField(value, &ChartLook::pieSize); }
    STDMETHODIMP put_PieSize(ZTPieSize value) override;
    STDMETHODIMP get_SliceDetachment(ZTSliceDetachment* value) override
    {
        return getField(value, &ChartLook::sliceDetachment);
    }
    STDMETHODIMP put_SliceDetachment(ZTSliceDetachment value) override
    {
        return putField(sliceDetachmentId, value, value >= 0 && value <= 2, &ChartLook::sliceDetachment);
    }
    STDMETHODIMP get_BarSize(ZTBarSize* value) override { return getField(value, &ChartLook::barSize); }
    STDMETHODIMP put_BarSize(ZTBarSize value) override;
    STDMETHODIMP get_MarkerSize(ZTMarkerSize* value) override { return getField(value, &ChartLook::markerSize); }
    STDMETHODIMP put_MarkerSize(ZTMarkerSize value) override;
    STDMETHODIMP get_MarkerShape(ZTMarkerShape* value) override { return getField(value, &ChartLook::markerShape); }
    STDMETHODIMP put_MarkerShape(ZTMarkerShape value) override;
    STDMETHODIMP get_DataAxisNumberFormat(ZTNumberFormat* value) override
    {
        return getAxis(value, ValueAxis::data, &AxisRange::numberFormat);
    }
    STDMETHODIMP put_DataAxisNumberFormat(ZTNumberFormat value) override
    {
        // The axis formats run from 0 to 12. The format of the data values, further down, stops at
        // 7, so the two tests must not be merged.
        return putAxis(dataNumberFormatId, ValueAxis::data, &AxisRange::numberFormat, value, value >= 0 && value <= 12);
    }
    STDMETHODIMP get_Data2AxisNumberFormat(ZTNumberFormat* value) override
    {
        return getAxis(value, ValueAxis::data2, &AxisRange::numberFormat);
    }
    STDMETHODIMP put_Data2AxisNumberFormat(ZTNumberFormat value) override
    {
        return putAxis(data2NumberFormatId, ValueAxis::data2, &AxisRange::numberFormat, value,
                       value >= 0 && value <= 12);
    }
    // The constant has to be of the property's own enumeration: getConstant deduces one type from
    // both arguments and does not compile when they differ.
    STDMETHODIMP get_SeriesAxisNumberFormat(ZTNumberFormat* value) override { return getConstant(value, ztNoDecimal); }
    STDMETHODIMP put_SeriesAxisNumberFormat(ZTNumberFormat value) override
    {
        // Two separate questions are answered here. A value of 13 fails the range test; 0 passes
        // but asks for no change; 5 passes and counts as a change, though the getter goes on
        // answering ztNoDecimal.
        return touchSeriesAxis(seriesNumberFormatId, value >= 0 && value <= 12, value != 0);
    }
    STDMETHODIMP get_AutoRangeDataAxis(VARIANT_BOOL* value) override
    {
        return getAxisFlag(value, ValueAxis::data, &AxisRange::autoRange);
    }
    STDMETHODIMP put_AutoRangeDataAxis(VARIANT_BOOL value) override
    {
        return putAxisFlag(autoRangeDataId, ValueAxis::data, &AxisRange::autoRange, value);
    }
    STDMETHODIMP get_AutoRangeData2Axis(VARIANT_BOOL* value) override
    {
        return getAxisFlag(value, ValueAxis::data2, &AxisRange::autoRange);
    }
    STDMETHODIMP put_AutoRangeData2Axis(VARIANT_BOOL value) override
    {
        return putAxisFlag(autoRangeData2Id, ValueAxis::data2, &AxisRange::autoRange, value);
    }
    STDMETHODIMP get_AutoRangeSeriesAxis(VARIANT_BOOL* value) override { return getConstant(value, VARIANT_FALSE); }
    STDMETHODIMP put_AutoRangeSeriesAxis(VARIANT_BOOL value) override
    {
        // Unlike the other setters of this axis, this one names an AxisRange flag, because
        // switchOnSeriesFlag serves both autoRange and autoScale. The getter above answers
        // VARIANT_FALSE whatever is put here.
        return switchOnSeriesFlag(autoRangeSeriesId, &AxisRange::autoRange, value);
    }
    STDMETHODIMP get_DataAxisDivisionMethod(ZTDivisionMethod* value) override
    {
        return getAxis(value, ValueAxis::data, &AxisRange::divisionMethod);
    }
    STDMETHODIMP put_DataAxisDivisionMethod(ZTDivisionMethod value) override
    {
        return putAxis(dataDivisionMethodId, ValueAxis::data, &AxisRange::divisionMethod, value,
                       value == 0 || value == 1);
    }
    STDMETHODIMP get_Data2AxisDivisionMethod(ZTDivisionMethod* value) override
    {
        return getAxis(value, ValueAxis::data2, &AxisRange::divisionMethod);
    }
    STDMETHODIMP put_Data2AxisDivisionMethod(ZTDivisionMethod value) override
    {
        return putAxis(data2DivisionMethodId, ValueAxis::data2, &AxisRange::divisionMethod, value,
                       value == 0 || value == 1);
    }
    STDMETHODIMP get_SeriesAxisDivisionMethod(ZTDivisionMethod* value) override
    {
        return getConstant(value, ztAutomaticDivision);
    }
    STDMETHODIMP put_SeriesAxisDivisionMethod(ZTDivisionMethod value) override
    {
        // Of the two accepted methods only 1 is a change: 0 is treated as what the axis already
        // has, and 2 fails the test.
        return touchSeriesAxis(seriesDivisionMethodId, value == 0 || value == 1, value == 1);
    }
    STDMETHODIMP get_DataAxisDivisionNumber(LONG* value) override
    {
        return getAxis(value, ValueAxis::data, &AxisRange::divisionNumber);
    }
    STDMETHODIMP put_DataAxisDivisionNumber(LONG value) override
    {
        // The count of divisions starts at 1, so 0 is out of range and cannot be used to mean "no
        // divisions". Both ends are included: 1 and 100 pass, 101 does not.
        return putAxis(dataDivisionNumberId, ValueAxis::data, &AxisRange::divisionNumber, value,
                       value >= 1 && value <= 100);
    }
    STDMETHODIMP get_Data2AxisDivisionNumber(LONG* value) override
    {
        return getAxis(value, ValueAxis::data2, &AxisRange::divisionNumber);
    }
    STDMETHODIMP put_Data2AxisDivisionNumber(LONG value) override
    {
        return putAxis(data2DivisionNumberId, ValueAxis::data2, &AxisRange::divisionNumber, value,
                       value >= 1 && value <= 100);
    }
    // Written as LONG{0} because a plain 0 is an int, and getConstant would then deduce two
    // different types for its one template parameter and fail to compile.
    STDMETHODIMP get_SeriesAxisDivisionNumber(LONG* value) override { return getConstant(value, LONG{0}); }
    STDMETHODIMP put_SeriesAxisDivisionNumber(LONG value) override
    {
        // The last argument is a fixed true because the getter's answer, 0, lies outside the
        // accepted 1 to 100. No accepted value can therefore equal the present one, and putting 10
        // twice asks for a change twice.
        return touchSeriesAxis(seriesDivisionNumberId, value >= 1 && value <= 100, true);
    }
    STDMETHODIMP get_GraphColor(ZTGraphColor* value) override { return getField(value, &ChartLook::graphColor); }
    STDMETHODIMP put_GraphColor(ZTGraphColor value) override;
    STDMETHODIMP get_DataValueNumberFormat(ZTNumberFormat* value) override
    {
        return getField(value, &ChartLook::dataValueNumberFormat);
    }
    STDMETHODIMP put_DataValueNumberFormat(ZTNumberFormat value) override
    {
        // This format is a field of the look itself and belongs to no axis, so it goes through
        // putField. Its range ends at 7, not at the axes' 12.
        return putField(dataValueNumberFormatId, value, value >= 0 && value <= 7, &ChartLook::dataValueNumberFormat);
    }
    STDMETHODIMP get_ViewingAngle(ZTViewingAngle* value) override { return getField(value, &ChartLook::viewingAngle); }
    STDMETHODIMP put_ViewingAngle(ZTViewingAngle value) override
    {
        // The angles count from 1, not from 0 like the other enumerations of the look tested in
        // this class: 0 fails, 16 is the last that passes.
        return putField(viewingAngleId, value, value >= 1 && value <= 16, &ChartLook::viewingAngle);
    }
    /// A second name of the series' axis title, which goes through that member.
    STDMETHODIMP get_ZAxisTitle(BSTR* text) override { return get_Y2AxisTitle(text); }
    // Because it forwards, the change is made under y2AxisTitleId (361). The Z axis title has no
    // id of its own in the list below, so whoever is told of the change by id sees the Y2 member.
    STDMETHODIMP put_ZAxisTitle(BSTR text) override { return put_Y2AxisTitle(text); }

    // What the chart charts
    STDMETHODIMP get_ConditionFields(IFieldDefinitions** fields) override;
    STDMETHODIMP get_SummaryFields(IObjectSummaryFieldDefinitions** summaries) override;
    STDMETHODIMP get_EnableForEachRecord(VARIANT_BOOL* value) override;
    STDMETHODIMP put_EnableForEachRecord(VARIANT_BOOL value) override;
    STDMETHODIMP get_EnableSummarizeValues(VARIANT_BOOL* value) override;
    STDMETHODIMP put_EnableSummarizeValues(VARIANT_BOOL value) override;
    STDMETHODIMP get_CrossTabObject(ICrossTabObject** crossTab) override;
    STDMETHODIMP get_ConditionFieldSortOrder(INT index, ZTSortDirection* direction) override;
    STDMETHODIMP put_ConditionFieldSortOrder(INT index, ZTSortDirection direction) override;
    STDMETHODIMP get_SpecifiedGroups(INT index, VARIANT* groups) override;
    // By the rules of automation a VARIANT passed in stays the caller's to clear, so an
    // implementation must copy what it wants to keep. The one that the getter fills is the
    // caller's to clear as well.
    STDMETHODIMP put_SpecifiedGroups(INT index, VARIANT groups) override;

    // Fonts, as font objects that change the chart when a host changes them
    CHART_FONT(TitleFont, ChartFont::title)
    CHART_FONT(SubTitleFont, ChartFont::subtitle)
    CHART_FONT(FootnoteFont, ChartFont::footnote)
    CHART_FONT(GroupTitleFont, ChartFont::groupTitle)
    CHART_FONT(DataTitleFont, ChartFont::dataTitle)
    CHART_FONT(SeriesTitleFont, ChartFont::seriesTitle)
    CHART_FONT(LegendFont, ChartFont::legend)
    STDMETHODIMP get_GroupLabelFont(IFontDisp** font) override { return getFont(ChartFont::groupLabels, font); }
    /// The type library names the argument an area; it is taken as a font object like the others.
    STDMETHODIMP putref_GroupLabelFont(IArea* font) override { return putFont(ChartFont::groupLabels, font); }
    CHART_FONT(DataLabelFont, ChartFont::dataLabels)
    CHART_FONT(SeriesLabelFont, ChartFont::seriesLabels)
    STDMETHODIMP get_Data2TitleFont(IFontDisp** font) override { return get_SeriesTitleFont(font); }
    // The second data axis borrows the series axis's fonts for its title and its labels, as it
    // borrows the series title. Setting Data2TitleFont therefore changes what SeriesTitleFont
    // answers, and the other way round.
    STDMETHODIMP putref_Data2TitleFont(IFontDisp* font) override { return putref_SeriesTitleFont(font); }
    STDMETHODIMP get_Data2LabelFont(IFontDisp** font) override { return get_SeriesLabelFont(font); }
    STDMETHODIMP putref_Data2LabelFont(IFontDisp* font) override { return putref_SeriesLabelFont(font); }

    // Titles made from the data
    CHART_TITLE_BY_DEFAULT(IsTitleByDefault, titleByDefaultId, ChartTitle::title)
    CHART_TITLE_BY_DEFAULT(IsSubTitleByDefault, subtitleByDefaultId, ChartTitle::subtitle)
    CHART_TITLE_BY_DEFAULT(IsFootnoteByDefault, footnoteByDefaultId, ChartTitle::footnote)
    CHART_TITLE_BY_DEFAULT(IsXAxisTitleByDefault, xAxisByDefaultId, ChartTitle::group)
    CHART_TITLE_BY_DEFAULT(IsYAxisTitleByDefault, yAxisByDefaultId, ChartTitle::data)
    CHART_TITLE_BY_DEFAULT(IsZAxisTitleByDefault, zAxisByDefaultId, ChartTitle::series)
    STDMETHODIMP get_IsGroupsTitleByDefault(VARIANT_BOOL* value) override { return get_IsXAxisTitleByDefault(value); }
    // The group title goes by the X axis's flag, matching GroupsTitle and XAxisTitle, which share
    // one text. The change is made under xAxisByDefaultId (525).
    STDMETHODIMP put_IsGroupsTitleByDefault(VARIANT_BOOL value) override { return put_IsXAxisTitleByDefault(value); }
    STDMETHODIMP get_IsDataTitleByDefault(VARIANT_BOOL* value) override { return get_IsYAxisTitleByDefault(value); }
    // The data title is the Y axis's title, so this flag is the one stored for ChartTitle::data
    // and changes under id 526.
    STDMETHODIMP put_IsDataTitleByDefault(VARIANT_BOOL value) override { return put_IsYAxisTitleByDefault(value); }
    STDMETHODIMP get_IsSeriesTitleByDefault(VARIANT_BOOL* value) override { return get_IsZAxisTitleByDefault(value); }
    STDMETHODIMP put_IsSeriesTitleByDefault(VARIANT_BOOL value) override { return put_IsZAxisTitleByDefault(value); }
    STDMETHODIMP get_IsData2TitleByDefault(VARIANT_BOOL* value) override { return get_IsZAxisTitleByDefault(value); }
    // Three names meet here: the Z axis, the series and the second data axis have one flag, that
    // of ChartTitle::series, under id 527. Clearing it for one clears it for the other two.
    STDMETHODIMP put_IsData2TitleByDefault(VARIANT_BOOL value) override { return put_IsZAxisTitleByDefault(value); }
    /// Second names of the data and the series axes' titles.
    STDMETHODIMP get_DataTitle(BSTR* text) override { return get_YAxisTitle(text); }
    // Ends in putTitle with yAxisTitleId (360) and ChartTitle::data, so a host sees the same
    // change whichever of the two names it uses.
    STDMETHODIMP put_DataTitle(BSTR text) override { return put_YAxisTitle(text); }
    STDMETHODIMP get_Data2Title(BSTR* text) override { return get_ZAxisTitle(text); }
    // Takes two hops: put_ZAxisTitle, then put_Y2AxisTitle, which calls putTitle with id 361 and
    // ChartTitle::series. Giving any link its own behaviour would split names that now agree.
    STDMETHODIMP put_Data2Title(BSTR text) override { return put_ZAxisTitle(text); }

    // Scales and the pie's legend
    STDMETHODIMP get_EnableAutoScaleDataAxis(VARIANT_BOOL* value) override
    {
        return getAxisFlag(value, ValueAxis::data, &AxisRange::autoScale);
    }
    STDMETHODIMP put_EnableAutoScaleDataAxis(VARIANT_BOOL value) override
    {
        // autoScale and autoRange are two flags of the same AxisRange with separate ids, 528 and
        // 427 for this axis. They pass through the same helper, so the member pointer alone
        // decides which is set.
        return putAxisFlag(autoScaleDataId, ValueAxis::data, &AxisRange::autoScale, value);
    }
    STDMETHODIMP get_EnableAutoScaleData2Axis(VARIANT_BOOL* value) override
    {
        return getAxisFlag(value, ValueAxis::data2, &AxisRange::autoScale);
    }
    STDMETHODIMP put_EnableAutoScaleData2Axis(VARIANT_BOOL value) override
    {
        return putAxisFlag(autoScaleData2Id, ValueAxis::data2, &AxisRange::autoScale, value);
    }
    STDMETHODIMP get_EnableAutoScaleSeriesAxis(VARIANT_BOOL* value) override
    {
        return getConstant(value, VARIANT_FALSE);
    }
    STDMETHODIMP put_EnableAutoScaleSeriesAxis(VARIANT_BOOL value) override
    {
        return switchOnSeriesFlag(autoScaleSeriesId, &AxisRange::autoScale, value);
    }
    STDMETHODIMP get_LegendLayout(ZTPieLegendLayout* value) override
    {
        return getField(value, &ChartLook::legendLayout);
    }
    STDMETHODIMP put_LegendLayout(ZTPieLegendLayout value) override
    {
        return putField(legendLayoutId, value, value >= 0 && value <= 3, &ChartLook::legendLayout);
    }

    STDMETHODIMP get_ConditionFormula(VARIANT formulaType, BSTR* text) override
    {
        // The base's name must be spelled out. An unqualified call would find this very override
        // and recurse without end.
        return RDReportObjectProxy::get_ConditionFormula(formulaType, text);
    }
    STDMETHODIMP put_ConditionFormula(VARIANT formulaType, BSTR text) override
    {
        // Qualified for the same reason as the getter. Which formula types a chart takes is not
        // tested here but answered by acceptsConditionType.
        return RDReportObjectProxy::put_ConditionFormula(formulaType, text);
    }

    /// The type library's value of a subtype, and the subtype of a value; null for a value of no subtype.
    static std::int32_t graphTypeOfSubtype(std::int32_t subtype);
    // A host's number need not match a subtype, so the result has to be tested before it is used.
    // The other direction has no such case in its signature: it returns a plain number.
    static std::optional<std::int32_t> subtypeOfGraphType(std::int32_t value);

private:
    // The ids of the members that can be changed under their own number. Automation clients may
    // have them built in, so an existing value must not be renumbered or reused. Gaps are normal,
    // and names that only forward, such as ZAxisTitle or DataTitle, have no entry because the
    // change is made under the id of the member they call. The DISPID base type lets an entry be
    // passed straight to the helpers.
    enum : DISPID {
        graphTypeId = 353,
        titleId = 354,
        subtitleId = 355,
        footnoteId = 356,
        groupsTitleId = 357,
        seriesTitleId = 358,
        xAxisTitleId = 359,
        yAxisTitleId = 360,
        y2AxisTitleId = 361,
        maxDataAxisId = 362,
        minDataAxisId = 363,
        dataPointId = 364,
        showLegendId = 366,
        maxData2AxisId = 367,
        minData2AxisId = 368,
        directionId = 372,
        legendPositionId = 412,
        maxSeriesAxisId = 413,
        minSeriesAxisId = 414,
        groupGridlineId = 415,
        seriesGridlineId = 416,
        dataGridlineId = 417,
        data2GridlineId = 418,
        pieSizeId = 419,
        sliceDetachmentId = 420,
        barSizeId = 421,
        markerSizeId = 422,
        markerShapeId = 423,
        dataNumberFormatId = 424,
        data2NumberFormatId = 425,
        seriesNumberFormatId = 426,
        autoRangeDataId = 427,
        autoRangeData2Id = 428,
        autoRangeSeriesId = 429,
        dataDivisionMethodId = 430,
        data2DivisionMethodId = 431,
        seriesDivisionMethodId = 432,
        dataDivisionNumberId = 433,
        data2DivisionNumberId = 434,
        seriesDivisionNumberId = 435,
        graphColorId = 436,
        dataValueNumberFormatId = 437,
        viewingAngleId = 438,
        enableForEachRecordId = 568,
        enableSummarizeValuesId = 569,
        // The one font id listed, though the class has several font members. CHART_FONT passes no
        // id either, so the helpers are told only which ChartFont is meant.
        titleFontId = 508,
        titleByDefaultId = 520,
        subtitleByDefaultId = 521,
        footnoteByDefaultId = 522,
        xAxisByDefaultId = 525,
        yAxisByDefaultId = 526,
        zAxisByDefaultId = 527,
        autoScaleDataId = 528,
        autoScaleData2Id = 529,
        autoScaleSeriesId = 530,
        legendLayoutId = 531,
        specifiedGroupsId = 722,
        conditionSortOrderId = 724,
    };

protected:
    /// The border's formulas, and those of the object format that a chart has.
    bool acceptsConditionType(std::int32_t type) const override;
    /// The designer's editing interface, then the base's.
    IUnknown* findInterface(REFIID interfaceId) override;

private:
    // This and the other helpers marked noexcept are called straight from COM methods. An
    // exception leaving one would end the process, so their bodies must turn failures into an
    // HRESULT.
    HRESULT getFont(ChartFont which, IFontDisp** font) const noexcept;
    // Takes IUnknown, not IFontDisp, because putref_GroupLabelFont receives an IArea pointer. Both
    // convert to IUnknown without a cast, so the font's own interface has to be asked for, never
    // assumed from the parameter.
    HRESULT putFont(ChartFont which, IUnknown* font) const noexcept;
    /// A host changed the font object of that element: the chart takes its font.
    HRESULT fontObjectChanged(ChartFont which) const;
    HRESULT getByDefault(ChartTitle which, VARIANT_BOOL* value) const noexcept;
    // Takes the id beside the title, as putTitle does, because the flag and the text of one title
    // are different members: 520 and 354 for the main title.
    HRESULT putByDefault(DISPID member, ChartTitle which, VARIANT_BOOL value) const noexcept;
    /// A new collection of the chart's, unless `refuse` says that the chart has none.
    template <class Made, class Interface>
    HRESULT answerCollection(Interface** collection, bool (*refuse)(RDChartObject&)) const noexcept;
    /// A flag of a chart of the details.
    HRESULT getDetailFlag(VARIANT_BOOL* value, bool (*flag)(const ChartConditions&)) const noexcept;
    /// A setter of the chart's data definition: no sink is asked, and the views hear of the change.
    HRESULT changeData(DISPID member, const SetterSteps& steps) const noexcept;
    /// The views hear that the chart's content changed.
    void announceContent() const;

    // The callback holds a bare `this`: it is valid only while this proxy lives, and a copied or
    // moved proxy would still call the old one. Mutable lets const members such as getFont and
    // putFont use operations that change the set. fontObjectChanged is not noexcept, so an
    // exception can pass through this callback.
    mutable ChartFonts m_fonts{[this](ChartFont which) { return fontObjectChanged(which); }};
    // Receives this same object twice, once explicitly as its IReportObject side. The bases are
    // complete when this initializer runs, so the cast is valid, but the members declared later
    // would not be ready yet.
    ChartObjectDesigning m_designing{static_cast<IReportObject&>(*this), *this};

    HRESULT getTitle(ChartTitle which, BSTR* text) const noexcept;
    // Callers whose titles coincide differ only in the id, so the title must be taken from `which`
    // and never worked out from the id: 357 and 359 both come with ChartTitle::group.
    HRESULT putTitle(DISPID member, ChartTitle which, BSTR text) const noexcept;
    /// The setter protocol around a change of the style, which the graph then follows.
    /// `layOut`, when not 0, lays the chart out again with those flags (ChartLayout) once the graph follows.
    template <class IsUnchanged, class Apply>
    HRESULT changeStyle(DISPID member, IsUnchanged&& isUnchanged, Apply&& apply, bool valid = true,
                        std::uint32_t layOut = 0) const noexcept;

    /// A getter of the style's look; the out-parameter stays as it was when the call fails.
    template <class Out, class Get>
    HRESULT getLook(Out* value, Get&& get) const noexcept;
    // The look stores its choices as plain 32-bit integers, and the cast turns one into the
    // property's type. That type is deduced from the out-parameter: get_PieSize passes a ZTPieSize
    // pointer, so the number comes back as a ZTPieSize.
    template <class Out>
    HRESULT getField(Out* value, std::int32_t ChartLook::* field) const noexcept
    {
        return getLook(value, [field](const ChartLook& look) { return static_cast<Out>(look.*field); });
    }
    // Works in two steps: look.axis(axis) picks the range of that axis, then the member pointer
    // picks the field. One template thus serves the number formats, the division methods and, with
    // LONG as the type, the division numbers.
    template <class Out>
    HRESULT getAxis(Out* value, ValueAxis axis, std::int32_t AxisRange::* field) const noexcept
    {
        return getLook(value, [=](const ChartLook& look) { return static_cast<Out>(look.axis(axis).*field); });
    }
    // The look is ignored, but going through getLook makes a fixed answer fail under the same
    // conditions as a stored one. Returning the constant directly would lose that.
    template <class Out>
    HRESULT getConstant(Out* value, Out constant) const noexcept
    {
        return getLook(value, [constant](const ChartLook&) { return constant; });
    }
    HRESULT getLimit(ValueAxis axis, bool maximum, double* value) const noexcept;
    // Kept apart from getAxis because the field is a bool. A plain cast would turn true into 1,
    // while automation's VARIANT_TRUE is -1, and a host comparing with VARIANT_TRUE would take 1
    // for something else.
    HRESULT getAxisFlag(VARIANT_BOOL* value, ValueAxis axis, bool AxisRange::* flag) const noexcept;

    // The caller works out `valid`, since the fields have different ranges and the member pointer
    // does not tell which applies. An enumeration argument converts to the integer by itself.
    HRESULT putField(DISPID member, std::int32_t value, bool valid, std::int32_t ChartLook::* field) const noexcept;
    HRESULT putGridline(DISPID member, std::int32_t value, std::int32_t ChartLook::* field) const noexcept
    {
        return putField(member, value, value >= 0 && value <= 3, field);
    }
    // The order differs from putField: here the value and its verdict come last, after the field.
    // An integer and a bool convert to each other silently, so exchanging the last two arguments
    // would still compile and store 0 or 1 in place of the value.
    HRESULT putAxis(DISPID member, ValueAxis axis, std::int32_t AxisRange::* field, std::int32_t value,
                    bool valid) const noexcept;
    // Keep the order of the last two arguments: bool and double also convert silently, so
    // exchanging them would compile and turn a limit of 250.0 into the flag true and the limit 0
    // or 1.
    HRESULT putLimit(DISPID member, ValueAxis axis, bool maximum, double value) const noexcept;
    /// A size that the style keeps with its paired value, which its setter brings along.
    HRESULT putPairedSize(DISPID member, std::int32_t size, bool valid, std::int32_t ChartLook::* field,
                          void (RDChartStyle::*set)(std::int32_t)) const noexcept;
    // The flag is a bool member while the value arrives as a VARIANT_BOOL, so it needs its own
    // path beside putAxis, whose member pointer accepts only integer fields. It takes no verdict
    // from the caller.
    HRESULT putAxisFlag(DISPID member, ValueAxis axis, bool AxisRange::* flag, VARIANT_BOOL value) const noexcept;
    /// The series axis keeps no range, format or steps: an accepted value that asks for a change is recorded as one,
    /// and the graph is told again, but nothing is stored.
    HRESULT touchSeriesAxis(DISPID member, bool valid, bool changes) const noexcept;
    /// The series axis's flags can only be switched on.
    HRESULT switchOnSeriesFlag(DISPID member, bool AxisRange::* flag, VARIANT_BOOL value) const noexcept;
};

} // namespace zentyr

#undef CHART_FONT
#undef CHART_TITLE_BY_DEFAULT
#undef CHART_GRIDLINE
