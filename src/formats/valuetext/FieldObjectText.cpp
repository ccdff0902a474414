// The rules that a field object adds to the formatting of its value.
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "fields/values/DSFieldDataValue.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/object/RDReportObjectFormat.h"
#include "formats/valuetext/FormattedValueText.h"

#include <optional>

namespace zentyr {
namespace {

/// Until the last page has been made.
bool isOpenPageCount(const RDFieldDefinition& field, const DSFieldDataValue& value)
{
    constexpr std::int32_t stillCounting = -1;
    const auto* special = objectCast<RDSpecialVarFieldDefinition>(&field);
    if (!special || special->getType() != SpecialVarType::totalPageCount)
        return false;

    // A count that cannot be read is taken as open too, but a null one is not.
    const void* bytes = nullptr;
    return failed(value.getValue(bytes)) || (bytes && valueAs<std::int32_t>(bytes) == stillCounting);
}

// Picks the summaries that are printed without decimals; a percentage of any other operation keeps
// the decimals of its format.
bool isCrossTabPercentageOfCount(const RDFieldDefinition& field)
{
    const auto* summary = objectCast<RDSummaryFieldDefinition>(&field);
    if (!summary)
        return false;
    const SummaryKey key = summary->getKey();
    return key.crossTabPercentage != CrossTabPercentage::none &&
           (key.operation == SummaryOperation::count || key.operation == SummaryOperation::distinctCount);
}

} // namespace

Status FormattedValueText::formatForReportObject(const FieldObjectState& state, ValueFrame& frame, PageSymbol symbol)
{
    const RDReportObjectFormatInstance& object = state.objectFormat;
    // The pointer must be tested before it is dereferenced. An object without text leaves here,
    // before formatting can make the frame taller.
    hasText = object.visible && state.value && !isOpenPageCount(state.field, *state.value);
    if (!hasText)
        return Status::ok;

    // The format may be the one that the report holds, which printing must not change.
    std::optional<RDFieldFormat> withoutDecimals;
    if (isCrossTabPercentageOfCount(state.field)) {
        // Filling the optional is also what makes the pointer below choose the copy, which lives
        // until the method returns.
        copyKindOptions(state.fieldFormat, withoutDecimals.emplace(), state.field.getValueType());
        withoutDecimals->number().setDecimalPlaces(0);
    }
    const RDFieldFormatInstance* format = withoutDecimals ? &*withoutDecimals : &state.fieldFormat;

    rotation = object.rotation;
    const Status status = formatValue(state.field.getValueType(), *state.value, *format,
                                      {object.horizontalAlignment, object.canGrow, state.fontColour, symbol}, frame);
    // The display string replaces the text only after formatting, so the alignment, the growth of
    // the frame and any error still come from the value. The lines have to go as well, since
    // getText and buildFullText would prefer them to `valueText`.
    if (state.designFormat.hasDisplayString()) {
        clearPieces();
        valueText = object.displayString;
    }
    return status;
}

} // namespace zentyr
