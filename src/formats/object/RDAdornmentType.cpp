/*
 * Holds a border's values, describes them in tables for storage and for formulas, and works out
 * the border that applies to one record. The design format owns the conditions and the
 * highlighting formulas; an instance carries plain values and the flags of what formulas changed.
 * For a record, the format's own formulas run on the instance first, then the highlighting
 * formulas, and the result is compared with the design. The option table serves both storage and
 * that comparison, so a change to a row affects both.
 */
#include "formats/object/RDAdornmentType.h"

#include <algorithm>

namespace zentyr {

namespace {

using Border = RDAdornmentTypeInstance;
using Property = FormatPropertyId;

constexpr COLORREF rgbBits = 0x00FFFFFF;
constexpr ResultRange lineStyles = upTo(LineStyle::dottedLine);
constexpr ResultRange fillStyles{0, 8};

// Both corner sizes share one bit, so a change of either reports corners. The bit of reserved is
// 0: copies do not take that value over, and a difference in it must not show up as a change in
// findChanges.
constexpr OptionRow options[] = {
    {option<&Border::leftLineStyle>, BorderOption::left},
    {option<&Border::rightLineStyle>, BorderOption::right},
    {option<&Border::topLineStyle>, BorderOption::top},
    {option<&Border::bottomLineStyle>, BorderOption::bottom},
    {option<&Border::tightHorizontal>, BorderOption::tightHorizontal},
    {option<&Border::tightVertical>},
    {option<&Border::dropShadow>, BorderOption::dropShadow},
    {option<&Border::borderColour>, BorderOption::borderColour},
    {option<&Border::backColour>, BorderOption::backColour},
    {option<&Border::lineWidth>, BorderOption::lineWidth},
    {option<&Border::fillStyle>, BorderOption::fillStyle},
    {option<&Border::gapOn>, BorderOption::gapOn},
    {option<&Border::placement>, BorderOption::placement},
    {compactOption<&Border::cornerEllipseWidth>, BorderOption::corners, Stored::ifMore},
    {compactOption<&Border::cornerEllipseHeight>, BorderOption::corners, Stored::ifMore},
    {option<&Border::reserved>, 0, Stored::ifMore},
};

// The bits start at 0x10000, above BorderOption::all (0x3FFF), because options and conditions are
// marked through the same markOption. applyConditions also uses these rows to evaluate
// highlighting formulas, so a property that highlighting sets needs a row here with access to its
// value.
constexpr ConditionRow conditionRows[] = {
    {Property::leftLineStyle, 0x10000, option<&Border::leftLineStyle>, lineStyles},
    {Property::rightLineStyle, 0x20000, option<&Border::rightLineStyle>, lineStyles},
    {Property::topLineStyle, 0x80000, option<&Border::topLineStyle>, lineStyles},
    {Property::bottomLineStyle, 0x40000, option<&Border::bottomLineStyle>, lineStyles},
    {Property::tightHorizontal, 0x100000, option<&Border::tightHorizontal>},
    {.property = Property::tightVertical, .bit = 0x200000, .use = ConditionUse::dropped},
    {Property::dropShadow, 0x400000, option<&Border::dropShadow>},
    {Property::foreColor, 0x800000, option<&Border::borderColour>, anyColour},
    {Property::backColor, 0x1000000, option<&Border::backColour>, anyColour},
    {Property::lineWidth, 0x2000000, option<&Border::lineWidth>, anyWholeNumber, Stored::always,
     ConditionUse::storedOnly},
    {Property::fillStyle, 0x4000000, option<&Border::fillStyle>, fillStyles, Stored::always, ConditionUse::storedOnly},
};

// This order fixes the columns of highlightedEdges. generateHighlightingFormulas uses one index
// for both, so reordering one without the other would put lines on the wrong edges.
constexpr Property edgeProperties[] = {Property::leftLineStyle, Property::rightLineStyle, Property::topLineStyle,
                                       Property::bottomLineStyle};

constexpr std::wstring_view noLine = L"NoLine";
constexpr std::wstring_view singleLine = L"SingleLine";
constexpr std::wstring_view doubleLine = L"DoubleLine";

/// What each HighlightBorder gives the edges, in the order of edgeProperties.
constexpr std::wstring_view highlightedEdges[][std::size(edgeProperties)] = {
    {},
    {noLine, noLine, noLine, noLine},
    {singleLine, singleLine, singleLine, singleLine},
    {doubleLine, doubleLine, doubleLine, doubleLine},
    {noLine, noLine, noLine, singleLine},
    {noLine, noLine, noLine, doubleLine},
    {noLine, noLine, singleLine, noLine},
    {noLine, noLine, doubleLine, noLine},
    {singleLine, singleLine, singleLine, doubleLine},
};

/// Leaves the mask alone.
void assignValues(Border& border, const BorderValues& values)
{
    border.leftLineStyle = values.leftLineStyle;
    border.rightLineStyle = values.rightLineStyle;
    border.topLineStyle = values.topLineStyle;
    border.bottomLineStyle = values.bottomLineStyle;
    border.tightHorizontal = values.tightHorizontal;
    border.dropShadow = values.dropShadow;
    border.borderColour = values.borderColour;
    border.backColour = values.backColour;
    border.lineWidth = values.lineWidth;
    border.fillStyle = values.fillStyle;
    border.gapOn = values.gapOn;
    border.placement = values.placement;
    border.cornerEllipseWidth = values.cornerEllipse.width;
    border.cornerEllipseHeight = values.cornerEllipse.height;
}

// Compares through the option table, so a value without a row there cannot be reported.
std::uint32_t findChanges(const Border& evaluated, const Border& design)
{
    std::uint32_t changes = 0;
    for (const OptionRow& row : options) {
        if (row.access.get(evaluated) == row.access.get(design))
            continue;
        const bool isExchanged = row.bit == BorderOption::top || row.bit == BorderOption::bottom;
        // The XOR swaps the two bits: a changed top (0x8) gives 0x8 ^ 0xC = 0x4, which is bottom,
        // and a changed bottom gives 0x8. Readers of conditionChangedFlags rely on this exchange.
        changes |= isExchanged ? row.bit ^ (BorderOption::top | BorderOption::bottom) : row.bit;
    }
    return changes;
}

} // namespace

// Being constinit, the table is ready before any dynamic initialisation, so even a border with
// static lifetime can pass it to its base.
constinit const FormatTable RDAdornmentTypeInstance::table{
    .options = options,
    .conditions = conditionRows,
    .instanceRecord = formatRecord(236, LengthWidth::byte),
    .conditionRecord = formatRecord(237, LengthWidth::word),
    .hasLegacyBaseVersion = false,
};

RDAdornmentTypeInstance::RDAdornmentTypeInstance() : RDFormatOptionsBase(table)
{
    markOption(BorderOption::all);
}

RDAdornmentTypeInstance::RDAdornmentTypeInstance(const RDAdornmentTypeInstance& other) : RDFormatOptionsBase(other)
{
    *this = other;
}

RDAdornmentTypeInstance& RDAdornmentTypeInstance::operator=(const RDAdornmentTypeInstance& other)
{
    RDFormatOptionsBase::operator=(other);
    assignValues(*this, other.getValues());
    // BorderValues lacks this value and the change flags, so they are copied separately.
    tightVertical = other.tightVertical;
    conditionChangedFlags = other.conditionChangedFlags;
    // Must come after the values are assigned, since hasRoundedCorners reads this object and
    // assignValues sets the shadow. Assigning a rounded box to itself drops its shadow too.
    if (hasRoundedCorners())
        dropShadow = false;
    return *this;
}

// Ignores the option mask and reserved. The change flags count, so two borders with equal values
// still differ when formulas changed different things to reach them.
bool RDAdornmentTypeInstance::operator==(const RDAdornmentTypeInstance& other) const
{
    return getValues() == other.getValues() && tightVertical == other.tightVertical &&
           conditionChangedFlags == other.conditionChangedFlags;
}

// One edge of another style makes the box square, whatever the ellipse: single lines on three
// sides with a double one below are not rounded. Both ellipse sizes must be non-zero.
bool RDAdornmentTypeInstance::hasRoundedCorners() const
{
    return cornerEllipseWidth != 0 && cornerEllipseHeight != 0 && leftLineStyle != LineStyle::blankLine &&
           rightLineStyle == leftLineStyle && topLineStyle == leftLineStyle && bottomLineStyle == leftLineStyle;
}

BorderValues RDAdornmentTypeInstance::getValues() const
{
    const TwipsSize cornerEllipse{cornerEllipseWidth, cornerEllipseHeight};
    // Filled by position, and the four line styles have the same type, so a wrong order would
    // compile unnoticed. Keep it in step with BorderValues.
    return {leftLineStyle, rightLineStyle, topLineStyle, bottomLineStyle, tightHorizontal, dropShadow,   borderColour,
            backColour,    lineWidth,      fillStyle,    gapOn,           placement,       cornerEllipse};
}

void RDAdornmentTypeInstance::setValues(const BorderValues& values)
{
    // Marks the options even when the new values equal the old ones.
    markOption(BorderOption::all);
    assignValues(*this, values);
}

void RDAdornmentTypeInstance::resetToDefaults()
{
    // A freshly built border supplies the defaults, so the member initialisers are their single
    // source. The two values that setValues does not reach are reset below.
    setValues(RDAdornmentTypeInstance().getValues());
    tightVertical = false;
    conditionChangedFlags = 0;
}

void RDAdornmentTypeInstance::repairLoadedOptions()
{
    // The marker for no background is tested first so that masking cannot alter it. Other colours
    // keep their low 24 bits: 0x02112233 becomes 0x00112233.
    if (backColour != noBackColour)
        backColour &= rgbBits;
}

Status RDAdornmentTypeInstance::writeExportRecord(CSRecordStream& stream) const
{
    // The order of the arguments is the layout of the record. The widths are derived from
    // lineWidth: 20 gives gap 20, pen 20, single 20, offset 40 and double 60, while 0 gives gap
    // 20, pen 0, single 0, offset 20 and double 20.
    return stream.writeRecord(
        formatExportRecord(15), asCompact(leftLineStyle), asCompact(rightLineStyle), asCompact(topLineStyle),
        asCompact(bottomLineStyle), packFlags({tightHorizontal, tightVertical, dropShadow, gapOn}), borderColour,
        backColour, asCompactLong(lineWidth), asCompact(fillStyle), asCompact(placement), asCompactLong(gapWidth()),
        asCompactLong(penWidth()), asCompactLong(singleLineThickness()), asCompactLong(outerLineOffset()),
        asCompactLong(doubleLineThickness()), asCompactLong(cornerEllipseWidth), asCompactLong(cornerEllipseHeight),
        conditionChangedFlags);
}

void RDAdornmentType::resetToDefaults()
{
    RDAdornmentTypeInstance::resetToDefaults();
    conditions().clear();
    // The base call marks only the option bits, so the condition bits are marked here, also for
    // rows whose formula has just been cleared.
    for (const ConditionRow& row : conditionRows)
        markOption(row.bit);
}

bool RDAdornmentType::hasHeightConditions() const
{
    constexpr Property heightProperties[] = {Property::topLineStyle, Property::bottomLineStyle, Property::dropShadow,
                                             Property::lineWidth};
    // A highlighted back colour does not count, as it takes no room.
    return std::ranges::any_of(heightProperties, [&](Property id) { return conditions().getCompiled(id); }) ||
           std::ranges::any_of(edgeProperties, [&](Property id) { return m_highlighting.getCompiled(id); });
}

Status RDAdornmentType::generateHighlightingFormulas(const HighlightingSource& source)
{
    // generate appends, and getCompiled finds the first entry of a property, so old entries would
    // hide the new ones.
    m_highlighting.clear();
    Status lastFailure = Status::ok;
    for (std::size_t edge = 0; edge < std::size(edgeProperties); ++edge) {
        const auto lineText = [edge](const HighlightingRule& rule) {
            // The border value is the row: singleUnderline (4) gives NoLine for left, right and
            // top, and SingleLine for bottom. A negative value becomes a huge index and fails the
            // bound like one that is too large, so the rule then leaves the edges alone.
            const auto row = static_cast<std::size_t>(rule.border);
            return row < std::size(highlightedEdges) ? std::wstring(highlightedEdges[row][edge]) : std::wstring();
        };
        const Status status =
            m_highlighting.generate(source, edgeProperties[edge], FormulaResultKind::lineStyle, lineText);
        // The remaining edges still get their formulas after a failure.
        if (failed(status))
            lastFailure = status;
    }
    // Comes last, so returning its failure at once still gives the last one.
    RETURN_IF_ERROR(m_highlighting.generate(source, Property::backColor, FormulaResultKind::backgroundColour,
                                            [](const auto& rule) { return highlightingColourText(rule.backColour); }));
    return lastFailure;
}

void RDAdornmentType::visitConditionFormulas(FieldCollector& collector) const
{
    conditions().collectFields(collector);
    m_highlighting.collectFields(collector);
}

Status RDAdornmentType::applyConditions(RDAdornmentTypeInstance& instance, DSRecordWindow& record,
                                        const FLFormatContext& context) const
{
    // Copying took the shadow from a rounded box, whose edges a formula may yet square.
    instance.dropShadow = dropShadow;
    // Runs before the highlighting, whose DefaultAttribute stands for the value these formulas
    // leave. A failure returns before the change flags are updated.
    RETURN_IF_ERROR(conditions().apply(instance, &record, context));
    for (const ConditionRow& row : conditionRows) {
        // Null for a property without a compiled highlighting formula, which then keeps its value.
        if (RDFormulaFieldDefinition* formula = m_highlighting.getCompiled(row.property))
            RETURN_IF_ERROR(evaluateFormatFormula(*formula, &record, context, row, instance));
    }
    // Needs the final values. Because the shadow was restored above, a rounded design with a
    // shadow does not report dropShadow as changed when no formula touched it.
    instance.conditionChangedFlags = findChanges(instance, *this);
    return Status::ok;
}

} // namespace zentyr
