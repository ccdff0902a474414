/*
 * Translates a chart's look into the attributes of a library graph, and reads a graph's attributes
 * back into a look. Writing starts at apply, which handles simple settings itself and passes
 * fonts, markers, labels, gridlines, ranges and divisions to helpers; read goes the other way,
 * while fonts and markers have read methods of their own. Values travel in a TDGAttrValue, seen as
 * shorts, longs or raw bytes according to the attribute. Gridlines and divisions share one record
 * for each value axis of a two-axis chart, so their setters read it, change their own fields and
 * write it back. The writing and reading halves use the same codes and have to change together.
 */
#include "model/chart/ChartStyleAttributes.h"

#include "interfaces/ChartLibrary.h"
#include "model/chart/ChartLibraryNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zentyr {
namespace {

/// A pair whose first value is this applies to every series.
constexpr std::int16_t everySeries = -11;

// The attributes that a style sets.
constexpr std::int16_t barGapAttribute = 11, threeDLookAttribute = 21, firstAxisScaleAttribute = 26,
                       secondAxisScaleAttribute = 27, firstValueAxisAttribute = 40, secondValueAxisAttribute = 41,
                       directionAttribute = 62, firstRangeAttribute = 93, secondRangeAttribute = 94,
                       dataLabelAttribute = 113, legendShownAttribute = 116, pieSizeAttribute = 200,
                       pieLabelAttribute = 205, dataLabelShownAttribute = 247, threeDDivisionAttribute = 263,
                       threeDRangeAttribute = 303, viewingAngleAttribute = 336, pieLegendAttribute = 555,
                       graphOptionAttribute = 563, fontFaceAttribute = 576, fontSizeAttribute = 583,
                       fontStyleAttribute = 584, dataLabelFormatAttribute = 614, valueAxisFormatAttribute = 619,
                       secondAxisFormatAttribute = 620, pieLabelFormatAttribute = 623, legendPlaceAttribute = 644;
// setGridlines writes the same three switches to each of these, and readGridlines accepts a switch
// found in any of them.
constexpr std::int16_t threeDGridAttributes[] = {277, 278, 280};
// The markers: their shape on the markers' object (two-axis charts and pies) or the 3D one, and their size.
constexpr std::int16_t markerShapeAttribute = 60, markerSizeAttribute = 61, threeDMarkerSizeAttribute = 292,
                       threeDMarkerShapeAttribute = 290, markerSizePairAttribute = 671, markerShapePairAttribute = 683;
constexpr std::int16_t markerObject = 259, threeDMarkerObject = 520;
/// A shape that leaves the markers as they are.
constexpr std::int32_t unchangedMarkerShape = 9;
/// Which slice of a pie the library draws apart from the others: 0 none, 1 the smallest, 2 the largest.
constexpr std::int16_t sliceDetachmentAttribute = 207;
constexpr std::int16_t chartObject = 1, pieLabelsObject = 338;

/// The advanced format's categories.
constexpr std::int16_t numberCategory = 2, percentCategory = 4, currencyCategory = 6;
// As input this code means that the graph's format is left alone; as output it means that no other
// code describes the format.
constexpr std::int32_t keepFormatCode = 8;

// A row's position in the table below is its code. numberFormatCodeOf has the positions written
// into it as numbers, so moving or inserting a row means changing that function too.
struct NumberFormatRow
{
    std::int16_t category;
    std::int16_t decimals;
    double scale;
    const char* suffix;
};
/// The type library's number formats 0 to 12; 8 keeps the graph's own.
constexpr NumberFormatRow numberFormats[] = {
    {numberCategory, 0, 1.0, ""},    {numberCategory, 1, 1.0, ""},   {numberCategory, 2, 1.0, ""},
    {currencyCategory, 0, 1.0, ""},  {currencyCategory, 2, 1.0, ""}, {percentCategory, 0, 1.0, ""},
    {percentCategory, 1, 1.0, ""},   {percentCategory, 2, 1.0, ""},  {0, 0, 0.0, nullptr},
    {numberCategory, 0, 1e3, "K"},   {numberCategory, 0, 1e6, "M"},  {currencyCategory, 0, 1e3, "K"},
    {currencyCategory, 0, 1e6, "M"},
};

/// Which objects each of the style's ten fonts goes to, by the chart's family.
struct FontTargets
{
    std::int16_t everyChart;
    std::int16_t twoAxis[2];
    std::int16_t threeD[2];
    std::int16_t pie;
};
// Marks an unused place in the table below; applyFont and readFonts skip it, so it is not sent to
// the library as an object id.
constexpr std::int16_t none = 0;
// The row index is the font's slot in the look. Slot 3, for example, goes to objects 276 and 293
// on a two-axis chart, to 515 on a 3D chart and to 339 on a pie, while slot 0 goes to object 5
// whatever the family.
constexpr FontTargets fontTargets[chartFontCount] = {
    {5, {none, none}, {none, none}, none}, {4, {none, none}, {none, none}, none},
    {3, {none, none}, {none, none}, none}, {none, {276, 293}, {515, none}, 339},
    {none, {299, 305}, {534, 561}, none},  {none, {none, none}, {555, none}, none},
    {9, {none, none}, {none, none}, none}, {none, {272, 290}, {512, none}, 338},
    {none, {296, 302}, {531, 558}, none},  {none, {none, none}, {552, none}, none},
};

constexpr LONG boldWeight = 700, normalWeight = 400;

// An inch has 72 points and so 720 tenths of a point; font sizes are converted by way of tenths.
constexpr double tenthsPerInch = 720.0;
constexpr double hundredthsOfMillimetrePerInch = 2540.0;

// Used to convert between font heights in pixels and points. If there is no screen context, or it
// reports no resolution, 96 is used, so callers can divide by the result.
int screenPixelsPerInch()
{
    const HDC screen = GetDC(nullptr);
    const int pixels = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    constexpr int usualScreen = 96;
    return pixels > 0 ? pixels : usualScreen;
}

// Places that are not given stay zero. The list has to fit into value.s, because the copy does not
// check its length.
TDGAttrValue words(std::initializer_list<std::int16_t> values)
{
    TDGAttrValue value{};
    std::ranges::copy(values, value.s);
    return value;
}

/// A gridline code 0 to 3 as the library's two switches: major, minor.
std::pair<std::int16_t, std::int16_t> switchesOf(std::int32_t code)
{
    // Code 2 gives major only, {1, 0}; code 1 gives minor only, {0, 1}; code 3 gives both.
    // readGridlines adds them up again as 2 and 1.
    return {static_cast<std::int16_t>(code == 2 || code == 3), static_cast<std::int16_t>(code == 1 || code == 3)};
}

/// Whether the graph's type stands bars on its groups: the bar types (the bars of a numeric or date axis among them),
/// and the 3D risers and surfaces.
bool isBarLike(TDGGraph graph)
{
    constexpr std::int16_t graphTypeAttribute = 585, barMajor = 2, threeDMajor = 0, firstThreeDNonBarMinor = 16;
    TDGAttrValue type{};
    GetGraphAttrSI(graph, wholeGraphLayer, graphTypeAttribute, &type);
    // The first short is the major type and the second the minor: {2, anything} and {0, 15} pass,
    // {0, 16} does not.
    return type.s[0] == barMajor || (type.s[0] == threeDMajor && type.s[1] < firstThreeDNonBarMinor);
}

} // namespace

void ChartStyleAttributes::setWhole(std::int16_t attribute, const TDGAttrValue& value) const
{
    SetGraphAttrSI(m_graph, wholeGraphLayer, attribute, &value);
}

// Series and group are both given as anyIndex, so the value is set for the object as such and not
// for one series or group.
void ChartStyleAttributes::setItem(std::int16_t attribute, std::int16_t objectId, const TDGAttrValue& value) const
{
    SetGraphAttr(m_graph, itemLayer, attribute, objectId, anyIndex, anyIndex, &value);
}

// A failed read gives all zeros, whatever the library left in the buffer, so callers use the
// result without a check and see 0.
TDGAttrValue ChartStyleAttributes::whole(std::int16_t attribute) const
{
    TDGAttrValue value{};
    if (GetGraphAttrSI(m_graph, wholeGraphLayer, attribute, &value) != libraryOk)
        value = TDGAttrValue{};
    return value;
}

// The format travels as raw bytes, so it has to fit into value.bytes; format() copies it out in
// the same way.
void ChartStyleAttributes::setFormat(std::int16_t attribute, const TDGAdvFormat& format) const
{
    TDGAttrValue value{};
    std::memcpy(value.bytes, &format, sizeof format);
    setWhole(attribute, value);
}

bool ChartStyleAttributes::numberFormatOf(std::int32_t code, TDGAdvFormat& format) const
{
    // Code 8 has to be turned away here, because its row has a null suffix that strncpy would
    // read. On false the caller's format is untouched.
    if (code < 0 || code >= static_cast<std::int32_t>(std::size(numberFormats)) || code == keepFormatCode)
        return false;
    const NumberFormatRow& row = numberFormats[code];
    InitAdvFormat(&format);
    format.category = row.category;
    format.decimals = row.decimals;
    format.scale = row.scale;
    // Clearing the field first and copying one character less than its size leaves the suffix
    // terminated.
    std::memset(format.suffix, 0, sizeof format.suffix);
    std::strncpy(format.suffix, row.suffix, sizeof format.suffix - 1);
    return true;
}

void ChartStyleAttributes::apply(const ChartLook& look) const
{
    // A custom chart, or one without a subtype, keeps the 3D look that the graph already has.
    if (look.hasAxes() && look.kind != ChartKind::custom && look.subtype != noChartSubtype) {
        constexpr std::int32_t threeDLookSubtypes[] = {3, 4, 5, 22, 23, 31};
        const bool threeDLook = std::ranges::find(threeDLookSubtypes, look.subtype) != std::end(threeDLookSubtypes);
        setWhole(threeDLookAttribute, words({static_cast<std::int16_t>(threeDLook)}));
    }
    TDGAttrValue option{};
    GetGraphAttr(m_graph, itemLayer, graphOptionAttribute, chartObject, anyIndex, anyIndex, &option);
    // The attribute is a signed short, so it is compared as unsigned; otherwise a stored value of
    // 0x8000 or more would look negative and differ from the look's. The write is skipped when the
    // two agree.
    if (static_cast<std::uint16_t>(option.s[0]) != look.graphOption)
        SetGraphAttr(m_graph, itemLayer, graphOptionAttribute, chartObject, anyIndex, anyIndex,
                     &(option = words({static_cast<std::int16_t>(look.graphOption)})));
    applyFonts(look);
    // A 3D chart gets its legend switched off here, whatever the look asks for.
    setWhole(legendShownAttribute, words({static_cast<std::int16_t>(look.legendShown != 0 && !look.isThreeDChart())}));
    // Positions 0 to 2 are stored as 1 to 3; any other position leaves the graph's legend where it
    // is.
    if (look.legendPosition >= 0 && look.legendPosition <= 2)
        setWhole(legendPlaceAttribute, words({static_cast<std::int16_t>(look.legendPosition + 1)}));
    if (look.hasAxes()) {
        setWhole(directionAttribute, words({static_cast<std::int16_t>(look.graphDirection)}));
        // The library stores the gap and the look holds the bar's size, so a size of 70 is written
        // as a gap of 30. read does the same subtraction.
        if (isBarLike(m_graph))
            setWhole(barGapAttribute, words({static_cast<std::int16_t>(100 - look.barSizeValue)}));
    }
    setMarkers(look);
    if (look.isPieChart()) {
        // Half the size is written to each of the four places, and read doubles the first: a size
        // of 80 is stored as 40 and comes back as 80.
        const auto half = static_cast<std::int16_t>(look.pieSize / 2);
        setWhole(pieSizeAttribute, words({half, half, half, half}));
        setWhole(
            sliceDetachmentAttribute,
            words({static_cast<std::int16_t>(std::clamp(look.sliceDetachment, std::int32_t{0}, std::int32_t{2}))}));
    }
    // The legend's texts: the share, the amount, both or the name alone.
    if (look.isPieOrRing() && look.legendLayout >= 0 && look.legendLayout <= 3)
        setWhole(pieLegendAttribute, words({static_cast<std::int16_t>(5 - look.legendLayout)}));
    // An angle of 0 means that the look sets none, and the graph's angle stays.
    if (look.isThreeDChart() && look.viewingAngle != 0)
        setWhole(viewingAngleAttribute, words({static_cast<std::int16_t>(look.viewingAngle)}));
    setDataLabels(look, look.dataPoint, look.dataValueNumberFormat);
    // Pies and rings have no axes, so the three steps below are left out for them.
    if (look.isPieOrRing())
        return;
    setGridlines(look);
    setAxisRanges(look);
    setDivisions(look);
}

// The size is written on each call, the shape only when the look asks for one. A two-axis chart or
// a pie gets both as a pair for all series and as a plain value; getMarkerSize and getMarkerShape
// read the plain value back.
void ChartStyleAttributes::setMarkers(const ChartLook& look) const
{
    const bool threeD = look.isThreeDChart();
    const auto size = look.markerSizeValue;
    if (threeD)
        setWhole(threeDMarkerSizeAttribute, words({size, size}));
    else {
        setWhole(markerSizePairAttribute, words({everySeries, size}));
        setWhole(markerSizeAttribute, words({size}));
    }
    if (look.markerShape == unchangedMarkerShape)
        return;
    const auto shape = static_cast<std::int16_t>(look.markerShape);
    const std::int16_t attribute = threeD ? threeDMarkerShapeAttribute : markerShapeAttribute;
    const std::int16_t object = threeD ? threeDMarkerObject : markerObject;
    // Each series that the graph has, and any that its data adds later.
    std::int16_t series = 0, groups = 0;
    GetSGCount(m_graph, &series, &groups, 0);
    const TDGAttrValue value = words({shape});
    // getMarkerShape asks for series 0, so the shape is also set on the series themselves and not
    // only on the object.
    for (std::int16_t each = 0; each < series; ++each)
        SetGraphAttr(m_graph, itemLayer, attribute, object, each, anyIndex, &value);
    setItem(attribute, object, value);
    if (!threeD)
        setWhole(markerShapePairAttribute, words({everySeries, shape}));
}

// The mode chooses what the labels show: 0 nothing, 1 the name, 2 the value, 4 both, and 3 leaves
// the labels alone. It becomes a label number that getDataLabels has to be able to take apart
// again. The number format is written only in modes 2 and 4, the ones that show a value.
void ChartStyleAttributes::setDataLabels(const ChartLook& look, std::int32_t mode, std::int32_t code) const
{
    constexpr std::int32_t unchanged = 3, labelMode = 1, valueMode = 2, bothMode = 4;
    if (mode == unchanged)
        return;
    const bool pie = look.isPieOrRing();
    const bool bubble = look.kind == ChartKind::bubble;
    std::int16_t label = 0;
    if (mode == labelMode)
        label = look.kind == ChartKind::scatter || bubble ? 1 : 2;
    if (mode == valueMode || mode == bothMode) {
        TDGAdvFormat format{};
        // Without a format code of its own the look takes over the graph's current format. It is
        // still needed in full, because its category decides below whether a pie shows shares, and
        // because a pie copies it to a second attribute.
        if (!numberFormatOf(code, format))
            std::memcpy(&format, whole(dataLabelFormatAttribute).bytes, sizeof format);
        setFormat(dataLabelFormatAttribute, format);
        if (pie)
            setFormat(pieLabelFormatAttribute, format);
        const bool share = format.category == percentCategory;
        // The numbers are built from bits: 33 and 35 are 1 and 3 with 32 added for a pie's
        // percentages. Bubbles use 17 in both modes.
        if (mode == valueMode)
            label = bubble ? 17 : pie && share ? 33 : 1;
        else
            label = bubble ? 17 : pie && share ? 35 : 3;
    }
    // Pies and rings keep the label number on their own labels object, as the second of a pair,
    // and leave out the two attributes written below.
    if (pie) {
        setItem(pieLabelAttribute, pieLabelsObject, words({everySeries, label}));
        return;
    }
    constexpr std::int16_t everyRiser = 0x100;
    // The added bit is taken off again on reading: values on a bar chart are label 1, stored as
    // 0x101.
    setWhole(dataLabelAttribute, words({static_cast<std::int16_t>(label | everyRiser)}));
    // Mode 0 switches the labels off here; getDataLabels checks this switch before it looks at the
    // label number.
    setWhole(dataLabelShownAttribute, words({everySeries, static_cast<std::int16_t>(mode != 0)}));
}

void ChartStyleAttributes::setGridlines(const ChartLook& look) const
{
    if (look.isThreeDChart()) {
        // Each of the three attributes holds a switch for the group, value and series axes.
        constexpr std::int16_t all = -1;
        // A 3D axis knows only on and off, so codes 1, 2 and 3 all become -1. Codes of 0, 2 and 1
        // for the group, value and series axes are written as 0, -1, -1.
        const auto on = [](std::int32_t code) { return static_cast<std::int16_t>(code != 0 ? all : 0); };
        for (const std::int16_t attribute : threeDGridAttributes)
            setWhole(attribute,
                     words({on(look.groupAxisGridline), on(look.dataAxisGridline), on(look.seriesAxisGridline)}));
        return;
    }
    if (!look.hasAxes())
        return;
    // The switches lead the records of the two value axes, whose divisions follow them.
    for (const auto& [attribute, code] : {std::pair{firstValueAxisAttribute, look.dataAxisGridline},
                                          std::pair{secondValueAxisAttribute, look.data2AxisGridline}}) {
        // The record is read first because its third and fourth shorts hold the divisions; writing
        // a fresh value would reset them to 0.
        TDGAttrValue value = whole(attribute);
        std::tie(value.s[0], value.s[1]) = switchesOf(code);
        setWhole(attribute, value);
    }
}

void ChartStyleAttributes::setAxisRanges(const ChartLook& look) const
{
    if (!look.hasAxes() && !look.isThreeDChart())
        return;
    // The record has the opposite sense to the look: manual is 1 when the range is not automatic.
    // The two limits are written in both cases, so they are kept while the range is automatic.
    const auto rangeOf = [](const AxisRange& axis) {
        TDGAxisRangeRecord record{};
        record.manual = static_cast<std::int16_t>(!axis.autoRange);
        record.maximum = axis.maximum;
        record.minimum = axis.minimum;
        TDGAttrValue value{};
        std::memcpy(value.bytes, &record, sizeof record);
        return value;
    };
    const AxisRange& first = look.axis(ValueAxis::data);
    const AxisRange& second = look.axis(ValueAxis::data2);
    setWhole(firstAxisScaleAttribute, words({static_cast<std::int16_t>(first.autoScale)}));
    TDGAdvFormat format{};
    // A 3D chart has one value range, taken from the first axis. Its number format goes to both
    // format attributes, and the second axis of the look is not used.
    if (look.isThreeDChart()) {
        setWhole(threeDRangeAttribute, rangeOf(first));
        if (numberFormatOf(first.numberFormat, format)) {
            setFormat(valueAxisFormatAttribute, format);
            setFormat(secondAxisFormatAttribute, format);
        }
        return;
    }
    setWhole(firstRangeAttribute, rangeOf(first));
    setWhole(secondAxisScaleAttribute, words({static_cast<std::int16_t>(second.autoScale)}));
    setWhole(secondRangeAttribute, rangeOf(second));
    // A number format shows whether the range is the user's or the data's.
    if (numberFormatOf(first.numberFormat, format))
        setFormat(valueAxisFormatAttribute, format);
    if (numberFormatOf(second.numberFormat, format))
        setFormat(secondAxisFormatAttribute, format);
}

void ChartStyleAttributes::setDivisions(const ChartLook& look) const
{
    const AxisRange& first = look.axis(ValueAxis::data);
    const AxisRange& second = look.axis(ValueAxis::data2);
    // Clamping keeps the value from wrapping when it is cut to 16 bits: -1 becomes 0, and 40000
    // becomes 32767.
    const auto word = [](std::int32_t value) { return static_cast<std::int16_t>(std::clamp(value, 0, 0x7FFF)); };
    if (look.isThreeDChart()) {
        setWhole(threeDDivisionAttribute, words({word(first.divisionMethod), word(first.divisionNumber)}));
        return;
    }
    if (!look.hasAxes())
        return;
    for (const auto& [attribute, axis] :
         {std::pair{firstValueAxisAttribute, &first}, std::pair{secondValueAxisAttribute, &second}}) {
        // The first two shorts are the gridline switches that setGridlines wrote; reading the
        // record first keeps them.
        TDGAttrValue value = whole(attribute);
        value.s[2] = word(axis->divisionMethod);
        value.s[3] = word(axis->divisionNumber);
        setWhole(attribute, value);
    }
}

// Reading back

TDGAdvFormat ChartStyleAttributes::format(std::int16_t attribute) const
{
    TDGAdvFormat format{};
    std::memcpy(&format, whole(attribute).bytes, sizeof format);
    return format;
}

// The way back from a format to its code in the numberFormats table. A format that none of the
// codes describes gives 8, so that applying the result later does not replace it.
std::int32_t ChartStyleAttributes::numberFormatCodeOf(const TDGAdvFormat& format)
{
    // A scale of 0 is taken as no scaling, the same as 1.
    const bool unscaled = format.scale == 1.0 || format.scale == 0.0;
    // The codes of one category follow each other by decimals: a percentage with 1 decimal is 5 +
    // 1 = 6, and one with 3 decimals gives 8.
    const auto byDecimals = [&](std::int32_t first, std::int16_t highest) {
        return format.decimals >= 0 && format.decimals <= highest ? first + format.decimals : keepFormatCode;
    };
    // Scaled codes exist only without decimals, and millions come right after thousands: currency
    // in millions is 11 + 1 = 12.
    const auto byScale = [&](std::int32_t thousands) {
        if (format.decimals != 0)
            return keepFormatCode;
        return format.scale == 1e3 ? thousands : format.scale == 1e6 ? thousands + 1 : keepFormatCode;
    };
    switch (format.category) {
    case 0:
    case 1: return 0;
    case numberCategory: return unscaled ? byDecimals(0, 2) : byScale(9);
    case percentCategory: return unscaled ? byDecimals(5, 2) : keepFormatCode;
    case currencyCategory:
        // Only the default currency symbol has codes of its own.
        if (format.prefix[0] != '\0')
            return keepFormatCode;
        if (!unscaled)
            return byScale(11);
        // The table has currency with 0 or 2 decimals only, so 1 decimal gives 8.
        return format.decimals == 0 ? 3 : format.decimals == 2 ? 4 : keepFormatCode;
    default: return keepFormatCode;
    }
}

// Undoes setDataLabels. The extra bits are masked away first, and what is left gives the mode; a
// label number that fits no case reads as mode 0.
void ChartStyleAttributes::getDataLabels(const ChartLook& look, std::int32_t& mode, std::int32_t& code) const
{
    constexpr std::int16_t pieLabelBits = 223, everyRiserBits = 0x104, modeBits = 19;
    std::int32_t label = 0;
    if (look.isPieOrRing()) {
        TDGAttrValue value{};
        GetGraphAttr(m_graph, itemLayer, pieLabelAttribute, pieLabelsObject, anyIndex, anyIndex, &value);
        // The mask drops bit 32, the mark for percentages: a stored 35 becomes 3, which is mode 4,
        // and 33 becomes 1, which is mode 2.
        label = value.s[1] & pieLabelBits;
    } else if (whole(dataLabelShownAttribute).s[1] != 0) {
        label = whole(dataLabelAttribute).s[0] & ~everyRiserBits;
    }
    // Only bits 1, 2 and 16 decide the mode. A bubble's 17 therefore reads as values, like a plain
    // 1.
    switch (label & modeBits) {
    case 1:
    case 17: mode = 2; break;
    case 2: mode = 1; break;
    case 3: mode = 4; break;
    default: mode = 0; break;
    }
    code = numberFormatCodeOf(format(dataLabelFormatAttribute));
}

// Reads the shape of series 0 to stand for the chart. A shape outside the five listed gives 9,
// which setMarkers takes as no change, so applying the result does not overwrite a shape that the
// look cannot express.
std::int32_t ChartStyleAttributes::getMarkerShape(const ChartLook& look) const
{
    const bool threeD = look.isThreeDChart();
    TDGAttrValue value{};
    GetGraphAttr(m_graph, itemLayer, threeD ? threeDMarkerShapeAttribute : markerShapeAttribute,
                 threeD ? threeDMarkerObject : markerObject, 0, anyIndex, &value);
    switch (value.s[0]) {
    case 0:
    case 1:
    case 4:
    case 5:
    case 8: return value.s[0];
    default: return unchangedMarkerShape;
    }
}

std::int16_t ChartStyleAttributes::getMarkerSize(const ChartLook& look) const
{
    return whole(look.isThreeDChart() ? threeDMarkerSizeAttribute : markerSizeAttribute).s[0];
}

// Fills only the fields that fit the chart's family and leaves the others as the caller set them.
// The look's kind therefore has to be set before the call, and so do the fields that no line here
// touches, such as the fonts, which readFonts reads.
void ChartStyleAttributes::read(ChartLook& look) const
{
    if (look.hasAxes()) {
        look.graphDirection = whole(directionAttribute).s[0];
        if (isBarLike(m_graph))
            look.barSizeValue = static_cast<std::int16_t>(100 - whole(barGapAttribute).s[0]);
    }
    if (look.isPieChart()) {
        look.pieSize = 2 * whole(pieSizeAttribute).s[0];
        look.pieSizeValue = static_cast<std::int16_t>(look.pieSize);
        look.sliceDetachment = whole(sliceDetachmentAttribute).s[0];
    }
    if (look.isPieOrRing()) {
        const std::int16_t texts = whole(pieLegendAttribute).s[0];
        // Stored 5, 4 and 3 become layouts 0, 1 and 2; any other value reads as 3, the layout that
        // is written as 2.
        look.legendLayout = texts >= 3 && texts <= 5 ? 5 - texts : 3;
    }
    if (look.isThreeDChart()) {
        constexpr std::int32_t steepest = 16;
        // Larger angles in the graph are brought down to 16; smaller ones pass unchanged.
        look.viewingAngle = std::min<std::int32_t>(whole(viewingAngleAttribute).s[0], steepest);
    }
    getDataLabels(look, look.dataPoint, look.dataValueNumberFormat);
    if (look.isPieOrRing())
        return;
    readAxisRanges(look);
    readDivisions(look);
    readGridlines(look);
}

void ChartStyleAttributes::readAxisRanges(ChartLook& look) const
{
    if (!look.hasAxes() && !look.isThreeDChart())
        return;
    // Copies the record out by bytes, the mirror of rangeOf in setAxisRanges. A failed read leaves
    // zeros, which read as an automatic range with both limits 0.
    const auto take = [this](std::int16_t attribute, AxisRange& axis) {
        TDGAxisRangeRecord record{};
        std::memcpy(&record, whole(attribute).bytes, sizeof record);
        axis.autoRange = record.manual == 0;
        axis.maximum = record.maximum;
        axis.minimum = record.minimum;
    };
    AxisRange& first = look.axis(ValueAxis::data);
    AxisRange& second = look.axis(ValueAxis::data2);
    first.numberFormat = numberFormatCodeOf(format(valueAxisFormatAttribute));
    // On a 3D chart the second axis of the look keeps its range and number format, since the graph
    // has only the one range.
    if (look.isThreeDChart()) {
        take(threeDRangeAttribute, first);
        return;
    }
    take(firstRangeAttribute, first);
    take(secondRangeAttribute, second);
    second.numberFormat = numberFormatCodeOf(format(secondAxisFormatAttribute));
}

void ChartStyleAttributes::readDivisions(ChartLook& look) const
{
    AxisRange& first = look.axis(ValueAxis::data);
    AxisRange& second = look.axis(ValueAxis::data2);
    if (look.isThreeDChart()) {
        const TDGAttrValue value = whole(threeDDivisionAttribute);
        // The single 3D setting is given to both axes of the look.
        for (AxisRange* axis : {&first, &second}) {
            axis->divisionMethod = value.s[0];
            // The number of divisions is at least 1 in the look, so a stored 0, or a failed read,
            // gives 1.
            axis->divisionNumber = std::max<std::int32_t>(value.s[1], 1);
        }
        return;
    }
    if (!look.hasAxes())
        return;
    for (const auto& [attribute, axis] :
         {std::pair{firstValueAxisAttribute, &first}, std::pair{secondValueAxisAttribute, &second}}) {
        const TDGAttrValue value = whole(attribute);
        axis->divisionMethod = value.s[2];
        axis->divisionNumber = std::max<std::int32_t>(value.s[3], 1);
    }
}

void ChartStyleAttributes::readGridlines(ChartLook& look) const
{
    if (look.isThreeDChart()) {
        // An axis has gridlines when any of the three attributes has its switch.
        const auto codeOf = [this](std::size_t axis) {
            for (const std::int16_t attribute : threeDGridAttributes)
                if (whole(attribute).s[axis] != 0)
                    return 3;
            return 0;
        };
        look.groupAxisGridline = codeOf(0);
        look.dataAxisGridline = codeOf(1);
        look.seriesAxisGridline = codeOf(2);
        look.data2AxisGridline = 0;
        return;
    }
    if (!look.hasAxes())
        return;
    const auto codeOf = [this](std::int16_t attribute) {
        const TDGAttrValue value = whole(attribute);
        // The reverse of switchesOf: major counts 2 and minor 1, so both together give 3.
        return (value.s[0] != 0 ? 2 : 0) + (value.s[1] != 0 ? 1 : 0);
    };
    // Only the two value axes are read on a two-axis chart; the other two codes are cleared so
    // that no old value remains.
    look.groupAxisGridline = 0;
    look.seriesAxisGridline = 0;
    look.dataAxisGridline = codeOf(firstValueAxisAttribute);
    look.data2AxisGridline = codeOf(secondValueAxisAttribute);
}

// Fonts

double ChartStyleAttributes::sizeUnitsPerTenthPoint() const
{
    std::int32_t documentWidth = 0, documentHeight = 0;
    GetGraphDocSize(m_graph, &documentWidth, &documentHeight);
    RECT virtualRect{};
    if (m_environment)
        DEGetVirtRect(m_environment, &virtualRect);
    const LONG virtualHeight = virtualRect.bottom - virtualRect.top;
    // Without a draw environment or a document size, one unit is taken as a hundredth of a
    // millimetre, about 3.53 to the tenth of a point. This also keeps the division below from
    // having a zero divisor.
    if (documentHeight <= 0 || virtualHeight <= 0)
        return hundredthsOfMillimetrePerInch / tenthsPerInch;
    return static_cast<double>(virtualHeight) * hundredthsOfMillimetrePerInch /
           (static_cast<double>(documentHeight) * tenthsPerInch);
}

TDGAttrValue ChartStyleAttributes::faceValueOf(const LOGFONTW& font)
{
    TDGFontFaceRecord face{};
    // The record starts as zeros and one place is left out of the copy, so the name stays
    // terminated even when it is cut.
    std::wcsncpy(face.face, font.lfFaceName, std::size(face.face) - 1);
    face.pitchAndFamily = font.lfPitchAndFamily;
    // Character set 0 is ANSI_CHARSET and is passed on as 1, DEFAULT_CHARSET; the others go
    // through unchanged.
    face.charSet = font.lfCharSet == 0 ? 1 : font.lfCharSet;
    TDGAttrValue value{};
    std::memcpy(value.bytes, &face, sizeof face);
    return value;
}

void ChartStyleAttributes::setFontFace(std::int16_t objectId, const LOGFONTW& font) const
{
    setItem(fontFaceAttribute, objectId, faceValueOf(font));
}

// The unit is the same for all slots, so it is worked out once and handed to each applyFont call.
void ChartStyleAttributes::applyFonts(const ChartLook& look) const
{
    const double unitsPerTenth = sizeUnitsPerTenthPoint();
    for (std::size_t slot = 0; slot < chartFontCount; ++slot)
        applyFont(look, slot, unitsPerTenth);
}

void ChartStyleAttributes::applyLegendFont(const ChartLook& look) const
{
    applyFont(look, static_cast<std::size_t>(ChartFont::legend), sizeUnitsPerTenthPoint());
}

// Writes one font of the look as face, size and style to each object that its slot names for the
// chart's family. A slot without an object for this family writes nothing.
void ChartStyleAttributes::applyFont(const ChartLook& look, std::size_t slot, double unitsPerTenth) const
{
    const bool twoAxis = look.hasAxes();
    const int screen = screenPixelsPerInch();
    const LOGFONTW& font = look.fonts[slot];
    const TDGAttrValue faceValue = faceValueOf(font);
    // A negative height is in pixels: -16 at 96 pixels per inch is 720 * 16 / 96 = 120 tenths, or
    // 12 points. Other heights are taken as twentieths of a point, so 240 is also 120 tenths.
    const double tenths = font.lfHeight < 0 ? tenthsPerInch * -font.lfHeight / screen : font.lfHeight * 10.0 / 20;
    const TDGAttrValue sizeValue = [&] {
        TDGAttrValue value{};
        // The fraction is cut off: 120 tenths at 3.53 units each are stored as 423. readFonts
        // rounds on the way back to make up for it.
        value.l[0] = static_cast<std::int32_t>(std::fabs(tenths * unitsPerTenth));
        return value;
    }();
    // Only a weight of exactly 700 sets the bold bit; readFonts gives back 700 or 400.
    const auto styleValue = words({static_cast<std::int16_t>(
        (font.lfWeight == boldWeight ? TDGFontBold : 0) | (font.lfItalic ? TDGFontItalic : 0) |
        (font.lfUnderline ? TDGFontUnderline : 0) | (font.lfStrikeOut ? TDGFontStrikeOut : 0))});
    const FontTargets& targets = fontTargets[slot];
    std::vector<std::int16_t> objects;
    if (targets.everyChart != none)
        objects.push_back(targets.everyChart);
    const auto add = [&](const std::int16_t(&ids)[2]) {
        for (const std::int16_t id : ids)
            if (id != none)
                objects.push_back(id);
    };
    if (twoAxis)
        add(targets.twoAxis);
    else if (look.isThreeDChart())
        add(targets.threeD);
    else if (look.isPieOrRing() && targets.pie != none)
        objects.push_back(targets.pie);
    for (const std::int16_t object : objects) {
        setItem(fontFaceAttribute, object, faceValue);
        setItem(fontSizeAttribute, object, sizeValue);
        setItem(fontStyleAttribute, object, styleValue);
    }
}

void ChartStyleAttributes::readFonts(ChartLook& look) const
{
    const double unitsPerTenth = sizeUnitsPerTenthPoint();
    const int screen = screenPixelsPerInch();
    for (std::size_t slot = 0; slot < chartFontCount; ++slot) {
        const FontTargets& targets = fontTargets[slot];
        // Of the objects that applyFont writes, the first one stands for the slot. If the family
        // has none, the look's font is left alone.
        const std::int16_t object = targets.everyChart != none ? targets.everyChart
                                    : look.hasAxes()           ? targets.twoAxis[0]
                                    : look.isThreeDChart()     ? targets.threeD[0]
                                    : look.isPieOrRing()       ? targets.pie
                                                               : none;
        if (object == none)
            continue;
        LOGFONTW& font = look.fonts[slot];
        TDGAttrValue value{};
        // Face, size and style are read separately, and a part that cannot be read keeps the value
        // that the look already had.
        if (GetGraphAttr(m_graph, itemLayer, fontFaceAttribute, object, anyIndex, anyIndex, &value) == libraryOk) {
            TDGFontFaceRecord face{};
            std::memcpy(&face, value.bytes, sizeof face);
            // The name comes from the library as raw bytes, so its end is set here before it is
            // used as a string.
            face.face[std::size(face.face) - 1] = L'\0';
            if (face.face[0] != L'\0') {
                std::wcsncpy(font.lfFaceName, face.face, LF_FACESIZE - 1);
                font.lfPitchAndFamily = face.pitchAndFamily;
                font.lfCharSet = face.charSet;
            }
        }
        if (GetGraphAttr(m_graph, itemLayer, fontSizeAttribute, object, anyIndex, anyIndex, &value) == libraryOk &&
            value.l[0] != 0) {
            const double units = std::trunc(std::fabs(static_cast<double>(value.l[0])));
            // Adding 5 before dividing by 10 rounds to the nearest tenth of a point: 423 units at
            // 3.53 each give about 1199, then 1204, and so 120 tenths.
            const auto tenths = static_cast<LONG>((units * 10.0 / unitsPerTenth + 5) / 10);
            // The minus sign makes it a character height in pixels, the form that applyFont also
            // takes: 120 tenths at 96 pixels per inch give -16. A width of 0 lets Windows choose
            // the one that suits the height.
            font.lfHeight = -MulDiv(tenths, screen, static_cast<int>(tenthsPerInch));
            font.lfWidth = 0;
        }
        if (GetGraphAttr(m_graph, itemLayer, fontStyleAttribute, object, anyIndex, anyIndex, &value) == libraryOk) {
            font.lfWeight = (value.s[0] & TDGFontBold) ? boldWeight : normalWeight;
            font.lfItalic = (value.s[0] & TDGFontItalic) ? TRUE : FALSE;
            font.lfUnderline = (value.s[0] & TDGFontUnderline) ? TRUE : FALSE;
            font.lfStrikeOut = (value.s[0] & TDGFontStrikeOut) ? TRUE : FALSE;
        }
    }
}

} // namespace zentyr
