#include "ui/parameter-dialogs/ParameterValueWriter.h"

#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "parameters/DSPromptingVarValue.h"
#include "ui/parameter-dialogs/ParameterValueChecks.h"
#include "ui/parameter-dialogs/ParameterValuePositions.h"

namespace zentyr::ui {
namespace {

constexpr int discretePosition = 0;
constexpr int startPosition = 1;
constexpr int endPosition = 2;

} // namespace

ParameterValueWriter::ParameterValueWriter(DSPromptingVarValue& set, const ParameterValuePositions& positions,
                                           bool ignoreCase)
    : m_set(set), m_positions(positions), m_ignoreCase(ignoreCase)
{}

WriteResult ParameterValueWriter::writeDiscrete(const std::wstring& text, const std::optional<CPromptValueData>& picked)
{
    const RDPromptingVarFieldDefinition& parameter = *m_set.getPromptingVarField();
    const ValueType type = parameter.getValueType();
    ValueBytes value = picked && !picked->value.isNull() ? picked->value : parseValueText(type, text);
    // A typed text that is one of the defaults stands for that default's value.
    if (!picked)
        for (int row = 0; row < m_positions.entryCount(discretePosition); ++row)
            if (const CPromptValueData& entry = m_positions.entry(discretePosition, row);
                entry.text == text && !entry.value.isNull())
                value = entry.value;
    if (value.isNull())
        return {WriteRefusal::notValue, discretePosition};
    if (parameter.allowsMultipleValues())
        m_set.addDiscreteValue(value.get());
    else
        m_set.setDiscreteValue(value.get());
    return {};
}

WriteResult ParameterValueWriter::writeRange(const ParameterValueItem& range)
{
    const ValueType type = m_set.getPromptingVarField()->getValueType();
    if (!range.noLowerBound && !range.noUpperBound && startAboveEnd(type, range.startText, range.endText, m_ignoreCase))
        return {WriteRefusal::startAboveEnd, startPosition};
    const ValueBytes start = range.noLowerBound ? ValueBytes() : parseValueText(type, range.startText);
    const ValueBytes end = range.noUpperBound ? ValueBytes() : parseValueText(type, range.endText);
    if ((!range.noLowerBound && start.isNull()) || (!range.noUpperBound && end.isNull()) ||
        (range.noLowerBound && range.noUpperBound))
        return {WriteRefusal::notValue, start.isNull() ? startPosition : endPosition};
    const auto flags = static_cast<std::uint8_t>((range.includeEnd ? RangeFlag::includesUpperBound : 0) |
                                                 (range.includeStart ? RangeFlag::includesLowerBound : 0) |
                                                 (range.noUpperBound ? RangeFlag::noUpperBound : 0) |
                                                 (range.noLowerBound ? RangeFlag::noLowerBound : 0));
    // An open range is stored from its one bound to itself.
    const void* low = range.noLowerBound ? end.get() : start.get();
    const void* high = range.noUpperBound ? start.get() : end.get();
    if (failed(m_set.addRange(low, high, flags)))
        return {WriteRefusal::notValue, startPosition};
    return {};
}

WriteResult ParameterValueWriter::writeList(const ParameterValuesList& list, int firstPosition)
{
    m_set.clearValues();
    if (list.empty())
        return {WriteRefusal::notValue, firstPosition};
    for (const ParameterValueItem& item : list.items())
        if (const WriteResult result = item.isRange ? writeRange(item) : writeDiscrete(item.startText, item.picked);
            !result.written())
            return result;
    return {};
}

} // namespace zentyr::ui
