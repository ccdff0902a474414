// The functions whose answers come from the report: its print date, its business calendar, the state of the printing,
// and the object that is being formatted.
#include "fields/FieldUse.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "formula/FLFormulaInterface.h"
#include "formula/library/FunctionLibrary.h"
#include "support/dates/NamedDateRanges.h"

#include <algorithm>
#include <array>

namespace zentyr {
namespace {

// The print date and time

Status evaluateCurrentDateTime(FLCall& call)
{
    return call.returnDateTime({call.host().getPrintDate(), call.host().getPrintTime()});
}

Status evaluateNamedDateRange(FLCall& call)
{
    const int index = static_cast<int>(call.id()) - static_cast<int>(FunctionId::weekToDateFromSun);
    const DayRange days = getNamedDateRange(static_cast<NamedDateRange>(index), call.host().getPrintDate());
    FLValue& range = call.result();
    range.setRange(FormulaType::dateRange, RangeBounds::bothIncluded);
    range.lower().setDate(days.first);
    range.upper().setDate(days.last);
    return Status::ok;
}

// The business calendar

/// The value of the report's print date field, or today when that has none.
Status getBusinessReferenceDate(FLFormulaInterface& host, DayNumber& day)
{
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(host.findOrCreateSpecialField(SpecialVarType::printDate, field));
    const FieldUse use(field);
    FieldValueRef value;
    const void* bytes = nullptr;
    if (field)
        RETURN_IF_ERROR(host.getFieldValueAt(RecordPosition::current, *field, value));
    if (value)
        RETURN_IF_ERROR(value->getValue(bytes));
    day = bytes ? valueAs<DayNumber>(bytes) : invalidDay;
    if (day == invalidDay)
        day = getTodayDayNumber();
    return Status::ok;
}

Status calendarError(Status status, Status usualError)
{
    return succeeded(status) || status == Status::notImplemented ? status : usualError;
}

Status evaluateNextNBusinessDays(FLCall& call)
{
    if (!call.host().hasBusinessCalendar())
        return EvaluatorError::noBusinessCalendar;
    const std::optional<std::int32_t> count = call.integerFrom(1, 1);
    if (!count)
        return EvaluatorError::dayCountOutOfRange;
    if (std::cmp_greater(*count, maxArraySize))
        return EvaluatorError::badArraySize;

    DayNumber from = invalidDay;
    std::vector<DayNumber> days;
    RETURN_IF_ERROR(getBusinessReferenceDate(call.host(), from));
    RETURN_IF_ERROR(
        calendarError(call.host().addBusinessDays(from, *count, days), EvaluatorError::businessCalendarFailed));
    if (std::cmp_less(days.size(), *count))
        return EvaluatorError::outsideBusinessCalendar;

    call.result().setArray(FormulaType::dateArray, *count);
    for (std::int32_t i = 0; i < *count; ++i)
        call.result().items()[i].setDate(days[i]);
    return Status::ok;
}

Status evaluateIsBusinessDay(FLCall& call)
{
    if (!call.host().hasBusinessCalendar())
        return EvaluatorError::noBusinessCalendar;
    bool answer = false;
    if (call.day(1) != invalidDay) {
        const Status status = call.host().isBusinessDay(call.day(1), answer);
        RETURN_IF_ERROR(calendarError(status, EvaluatorError::outsideBusinessCalendar));
    }
    return call.returnBoolean(answer);
}

// The printing

template <bool (FLFormulaInterface::*ask)()>
Status evaluatePrintState(FLCall& call)
{
    return call.returnBoolean((call.host().*ask)());
}

Status evaluateDrillDownGroupLevel(FLCall& call)
{
    std::uint16_t level = 0;
    RETURN_IF_ERROR(call.host().getDrillDownGroupLevel(level));
    return call.returnNumber(level);
}

// The object being formatted. Where the host has nothing to give, the formula's result is null, which leaves the
// property as it is.

Status returnHostValue(FLCall& call, const DSFieldDataValue* value, ValueType type)
{
    const void* bytes = nullptr;
    if (value)
        RETURN_IF_ERROR(value->getValue(bytes));
    if (!bytes)
        return call.returnNull();
    return call.result().setFieldValue(type, bytes) ? Status::ok : EvaluatorError::badCode;
}

Status evaluateDefaultAttribute(FLCall& call)
{
    const DSFieldDataValue* value = call.context().defaultAttribute;
    return returnHostValue(call, value, value ? value->getValueType() : ValueType::unknown);
}

Status evaluateCurrentFieldValue(FLCall& call)
{
    const DSFieldDataValue* value = call.context().currentField;
    FieldValueRef groupValue;
    // The heading of a grid's row or column stands for the value that its group is on, not for the text that it shows.
    auto* heading = value ? objectCast<RDGroupNameFieldDefinition>(value->getField()) : nullptr;
    if (heading && (heading->isRowGroupName() || heading->isColumnGroupName())) {
        groupValue = call.host().getGridValue(call.context().grid, *heading);
        value = groupValue.get();
    }
    return returnHostValue(call, value, value ? value->getValueType() : ValueType::unknown);
}

Status evaluateGridRowColumnValue(FLCall& call)
{
    CSObject* grid = call.context().grid;
    const std::optional<ValueType> type = grid ? call.host().findGridGroupValueType(grid, call.text(1)) : std::nullopt;
    return type ? returnHostValue(call, call.host().getGridValue(grid, call.text(1)).get(), *type) : call.returnNull();
}

constexpr FunctionEntry singleEntries[] = {
    {FunctionId::currentDate, [](FLCall& call) { return call.returnDate(call.host().getPrintDate()); }},
    {FunctionId::currentTime, [](FLCall& call) { return call.returnTime(call.host().getPrintTime()); }},
    {FunctionId::currentDateTime, evaluateCurrentDateTime},
    {FunctionId::timer, [](FLCall& call) { return call.returnNumber(call.host().getPrintTime()); }},
    {FunctionId::nextNBusinessDays, evaluateNextNBusinessDays},
    {FunctionId::isBusinessDay, evaluateIsBusinessDay},
    {FunctionId::inRepeatedGroupHeader, evaluatePrintState<&FLFormulaInterface::isInRepeatedGroupHeader>},
    {FunctionId::onFirstRecord, evaluatePrintState<&FLFormulaInterface::isOnFirstRecord>},
    {FunctionId::onLastRecord, evaluatePrintState<&FLFormulaInterface::isOnLastRecord>},
    {FunctionId::drillDownGroupLevel, evaluateDrillDownGroupLevel},
    {FunctionId::defaultAttribute, evaluateDefaultAttribute},
    {FunctionId::currentFieldValue, evaluateCurrentFieldValue},
    {FunctionId::gridRowColumnValue, evaluateGridRowColumnValue},
};

constexpr auto entries = [] {
    std::array<FunctionEntry, namedDateRangeCount + std::size(singleEntries)> all{};
    for (int i = 0; i < namedDateRangeCount; ++i)
        all[i] = {static_cast<FunctionId>(static_cast<int>(FunctionId::weekToDateFromSun) + i), evaluateNamedDateRange};
    std::ranges::copy(singleEntries, all.begin() + namedDateRangeCount);
    return all;
}();

} // namespace

FunctionTable reportFunctions()
{
    return entries;
}

} // namespace zentyr
