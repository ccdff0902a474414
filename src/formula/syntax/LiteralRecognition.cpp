/*
 * Folds number ranges and date and time conversions into literals when their operands are
 * constants. The recognizers collect a call's arguments, choose a reading by their count and
 * kinds, and pass the result through optionals, where empty means that the call stays as it is.
 * The new literal takes the call's place and keeps its span. Texts are read by the user's locale,
 * so one formula can give different literals under different regional settings.
 */
#include "formula/syntax/LiteralRecognition.h"

#include "formula/syntax/OleDates.h"

#include <ole2.h>

#include <array>
#include <optional>
#include <span>

namespace zentyr {
namespace {

using Arguments = std::span<const FLParseNode* const>;

constexpr std::size_t partCount = 3;
constexpr int lastYear = 9999;

// Takes literals alone: `1 + 1` is an operator node and gives nothing, as do null and 1.5.
std::optional<std::int32_t> wholeNumberOf(const FLParseNode* node)
{
    if (!node || (node->kind != NodeKind::number && node->kind != NodeKind::integer))
        return std::nullopt;
    return node->value.wholeNumber();
}

// Reads the first three arguments and ignores the rest, so the caller must have checked that there
// are three. `dateTimeOf` relies on this when it passes six.
std::optional<std::array<int, partCount>> partsOf(Arguments arguments)
{
    std::array<int, partCount> parts{};
    for (std::size_t index = 0; index < partCount; ++index) {
        const auto part = wholeNumberOf(arguments[index]);
        if (!part)
            return std::nullopt;
        parts[index] = *part;
    }
    return parts;
}

std::optional<DayNumber> dayOfParts(Arguments arguments)
{
    const auto parts = partsOf(arguments);
    if (!parts)
        return std::nullopt;
    const auto [year, month, day] = *parts;
    // Here `invalidDay` is a successful result, the null date; failure is the empty optional.
    if (year == 0 && month == 0 && day == 0)
        return invalidDay;
    // Years 0 and 10000 give nothing, whatever the month and day.
    const DayNumber number = year >= 1 && year <= lastYear ? dateToDayNumber(year, month, day) : invalidDay;
    return number != invalidDay ? std::optional(number) : std::nullopt;
}

std::optional<SecondOfDay> secondOfParts(Arguments arguments)
{
    const auto parts = partsOf(arguments);
    if (!parts)
        return std::nullopt;
    const auto [hour, minute, second] = *parts;
    // Three zeros get no special treatment, unlike in `dayOfParts`.
    const SecondOfDay time = timeToSecondOfDay(hour, minute, second);
    return time != invalidTime ? std::optional(time) : std::nullopt;
}

/// The single argument of a conversion: a serial number, a text, or a literal of the kind `accepted`.
std::optional<DateTime> momentOf(const FLParseNode& argument, NodeKind accepted, ULONG parseFlags)
{
    const FLValue& value = argument.value;
    // An OLE date counts days, with the time as the fraction: 1.5 holds noon, second 43200. A
    // literal already turned into `integer` is not taken here.
    if (argument.kind == NodeKind::number)
        return fromOleDate(value.number());
    if (argument.kind == NodeKind::string)
        return parseOleDate(value.text(), LOCALE_USER_DEFAULT, parseFlags);
    // A date has no time of its own and counts from midnight.
    if (argument.kind == accepted)
        return DateTime{value.day(), accepted == NodeKind::date ? 0 : value.seconds()};
    return std::nullopt;
}

std::optional<DateTime> dateTimeOf(Arguments arguments)
{
    if (arguments.size() == 1)
        return momentOf(*arguments[0], NodeKind::date, 0);
    if (arguments.size() == 2 && arguments[0]->kind == NodeKind::date && arguments[1]->kind == NodeKind::time)
        return DateTime{arguments[0]->value.day(), arguments[1]->value.seconds()};
    // No arguments, which is also what a call of another function gives, fail here.
    if (arguments.size() != partCount && arguments.size() != 2 * partCount)
        return std::nullopt;
    const auto day = dayOfParts(arguments);
    // The 0 becomes a filled optional: three numbers mean midnight.
    const auto second = arguments.size() == partCount ? 0 : secondOfParts(arguments.subspan(partCount));
    // Tests whether the values are there, not what they are, so midnight and the null date both
    // pass.
    return day && second ? std::optional(DateTime{*day, *second}) : std::nullopt;
}

/// Empty unless the node is a call of this function.
std::vector<const FLParseNode*> argumentsOf(const NodePtr& call, FunctionId function)
{
    if (!isKind(call, NodeKind::call) || call->first->function != function)
        return {};
    return listItems(call->second.get());
}

} // namespace

bool toIntegerLiteral(FLParseNode& node)
{
    if (node.kind != NodeKind::number || !node.value.wholeNumber())
        return false;
    node.kind = NodeKind::integer;
    return true;
}

bool toIntegerRange(FLParseNode& node)
{
    // Just the plain `to`, which includes both bounds, is taken; `_to` and its kin stay operators.
    if (node.kind != NodeKind::to || !wholeNumberOf(node.first.get()) || !wholeNumberOf(node.second.get()))
        return false;
    node.kind = NodeKind::integerRange;
    node.valueType = FormulaType::numberRange;
    node.value.setRange(FormulaType::numberRange, RangeBounds::bothIncluded);
    // The bounds are copied out before the children are freed below.
    node.value.lower() = node.first->value;
    node.value.upper() = node.second->value;
    node.first.reset();
    node.second.reset();
    return true;
}

bool recognizeDateCall(NodePtr& call)
{
    const auto arguments = argumentsOf(call, FunctionId::cDate);
    std::optional<DayNumber> day;
    if (arguments.size() == partCount) {
        day = dayOfParts(arguments);
    } else if (arguments.size() == 1) {
        // The flag makes a text yield its date alone; for a number or a date-time, the time is
        // dropped by taking `day`.
        if (const auto moment = momentOf(*arguments[0], NodeKind::dateTime, VAR_DATEVALUEONLY))
            day = moment->day;
    }
    if (!day)
        return false;
    FLValue date;
    date.setDate(*day);
    // Frees the old call, and with it the nodes that `arguments` points to.
    call = makeLiteral(date, call->span);
    return true;
}

bool recognizeDateCallOfThree(NodePtr& call)
{
    // The count is tested first, so the forms with one argument, such as a text that depends on
    // the locale, stay calls.
    return argumentsOf(call, FunctionId::cDate).size() == partCount && recognizeDateCall(call);
}

bool recognizeTimeCall(NodePtr& call)
{
    const auto arguments = argumentsOf(call, FunctionId::cTime);
    std::optional<SecondOfDay> second;
    if (arguments.size() == partCount) {
        second = secondOfParts(arguments);
    } else if (arguments.size() == 1) {
        // The counterpart of `recognizeDateCall`: the day is dropped, so 1.5 gives 12:00.
        if (const auto moment = momentOf(*arguments[0], NodeKind::dateTime, VAR_TIMEVALUEONLY))
            second = moment->second;
    }
    if (!second)
        return false;
    FLValue time;
    time.setTime(*second);
    call = makeLiteral(time, call->span);
    return true;
}

bool recognizeTimeCallOfThree(NodePtr& call)
{
    return argumentsOf(call, FunctionId::cTime).size() == partCount && recognizeTimeCall(call);
}

bool recognizeDateTimeCall(NodePtr& call)
{
    // The temporary argument list lives to the end of this statement, and `moment` keeps no
    // pointer into it.
    const auto moment = dateTimeOf(argumentsOf(call, FunctionId::cDateTime));
    if (!moment)
        return false;
    FLValue dateTime;
    dateTime.setDateTime(moment->day, moment->second);
    call = makeLiteral(dateTime, call->span);
    return true;
}

} // namespace zentyr
