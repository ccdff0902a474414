/*
 * Holds one compile-time table that says, for each opcode, what operands follow it, which
 * operation it carries out and which types it takes, and answers lookups in both directions. Going
 * from an opcode to its description is an index into an array built from the table. Going from an
 * operation and its operand types to an opcode is a scan of the table itself, from the top. Both
 * lookups read the same rows, so an edit to a row changes them together, while moving a row can
 * change only the scan. Everything here is constant, so no call depends on an earlier one.
 */
#include "formula/Opcode.h"

#include <array>

namespace zentyr {
namespace {

using Op = FLOpcode;
using Do = FLOperation;
using Has = FLOperands;
using T = FormulaType;

// The span runs over type codes 1 to 27, so `functionName` (8), which lies between the simple
// types and the ranges, belongs to it too, while `none`, `unassigned` and `unassignedArray` stay
// outside. A new type code placed inside the span would join the set unasked.
constexpr auto anyValue = FormulaTypeSet::between(T::number, T::stringRangeArray);
constexpr auto anySimple = FormulaTypeSet::between(T::number, T::string);
// Codes 15 to 27: arrays of simple values and arrays of ranges alike.
constexpr auto anyArray = FormulaTypeSet::between(T::numberArray, T::stringRangeArray);
// Stops at code 21, before the arrays of ranges, because `toRangeArray` starts from items that are
// not ranges yet.
constexpr auto simpleArray = FormulaTypeSet::between(T::numberArray, T::stringArray);

// Member order matters: the helpers below fill a row by position, and `findOpcode` unpacks it by
// position.
struct Row
{
    FLOpcode opcode;
    FLOpcodeInfo info;
};

// A row for an opcode that pushes a value written in the code. Both type sets stay empty because
// it takes nothing from the stack, and the empty right set also means that `findOpcode` can never
// choose it. `operands` is passed where the value is stored in another form: `pushInteger` reads
// integers but still yields a number.
constexpr Row constant(Op opcode, T type, Has operands = Has::constant)
{
    return {opcode, {operands, Do::none, {}, {}, type}};
}

// A row for an opcode that belongs to no operation. The types are given from the top of the stack
// downwards, so that a row with a single stack operand names just that one; a set left empty
// states no type for that place.
constexpr Row plain(Op opcode, Has operands, FormulaTypeSet top = {}, FormulaTypeSet below = {})
{
    // The order is turned round here: the value below goes into the left set and the top one into
    // the right set, the same places that a binary row uses. For `assignItem`, the left set
    // becomes {number} and the right set `anyValue`.
    return {opcode, {operands, Do::none, below, top}};
}

// A row that `findOpcode` can choose. An empty left set marks an operation with one operand, which
// then counts as the right one, as in the two negate rows. The `variableSubscript` rows have the
// same type pairs as the `subscript` rows, so the operation alone tells them apart.
constexpr Row binary(Op opcode, Do operation, FormulaTypeSet left, FormulaTypeSet right, Has operands = Has::none)
{
    return {opcode, {operands, operation, left, right}};
}

// Where two rows fit the same operands, the encoder writes the first.
constexpr Row rows[] = {
    plain(Op::end, Has::none),
    plain(Op::pushVariable, Has::variable),
    constant(Op::pushNumber, T::number),
    constant(Op::pushCurrency, T::currency),
    constant(Op::pushInteger, T::number, Has::integers),
    constant(Op::pushBoolean, T::boolean),
    constant(Op::pushDate, T::date),
    constant(Op::pushTime, T::time),
    constant(Op::pushDateTime, T::dateTime),
    constant(Op::pushString, T::string),
    constant(Op::pushNumberRange, T::numberRange),
    constant(Op::pushCurrencyRange, T::currencyRange),
    constant(Op::pushIntegerRange, T::numberRange, Has::integers),
    constant(Op::pushDateRange, T::dateRange),
    constant(Op::pushTimeRange, T::timeRange),
    constant(Op::pushDateTimeRange, T::dateTimeRange),
    constant(Op::pushStringRange, T::stringRange),
    plain(Op::pushPreviousValue, Has::field),
    plain(Op::pushFieldValue, Has::field),
    plain(Op::pushNextValue, Has::field),
    plain(Op::pop, Has::none, anyValue),
    plain(Op::assign, Has::variable, anyValue),
    plain(Op::assignItem, Has::variable, anyValue, T::number),
    plain(Op::evaluateAfter, Has::field),
    plain(Op::previousIsNull, Has::field),
    plain(Op::isNull, Has::field),
    plain(Op::nextIsNull, Has::field),
    plain(Op::isAlertEnabled, Has::alert),
    plain(Op::isAlertTriggered, Has::alert),
    plain(Op::alertMessage, Has::alert),

    plain(Op::toRange, Has::none, anySimple),
    plain(Op::toRangeArray, Has::none, simpleArray),
    plain(Op::toCurrency, Has::none, T::number),
    plain(Op::toCurrencyRange, Has::none, T::numberRange),
    plain(Op::toCurrencyArray, Has::none, T::numberArray),
    plain(Op::toCurrencyRangeArray, Has::none, T::numberRangeArray),
    plain(Op::toDateTimeAtStart, Has::none, T::date),
    plain(Op::toDateTimeAtEnd, Has::none, T::date),
    plain(Op::toDateTimeRange, Has::none, T::dateRange),
    plain(Op::toDateTimeArray, Has::none, T::dateArray),
    plain(Op::toDateTimeRangeArray, Has::none, T::dateRangeArray),

    binary(Op::negateNumber, Do::negate, {}, T::number),
    binary(Op::negateCurrency, Do::negate, {}, T::currency),
    binary(Op::addNumbers, Do::add, T::number, T::number),
    binary(Op::addCurrency, Do::add, T::currency, T::currency),
    binary(Op::addDateNumber, Do::add, T::date, T::number),
    binary(Op::addDateTime, Do::add, T::date, T::time),
    binary(Op::addTimeNumber, Do::add, T::time, T::number),
    binary(Op::addDateTimeNumber, Do::add, T::dateTime, T::number),
    binary(Op::addStrings, Do::add, T::string, T::string),
    binary(Op::addArrays, Do::add, anyArray, anyArray),
    binary(Op::subtractNumbers, Do::subtract, T::number, T::number),
    binary(Op::subtractCurrency, Do::subtract, T::currency, T::currency),
    binary(Op::subtractDates, Do::subtract, T::date, T::date),
    binary(Op::subtractTimes, Do::subtract, T::time, T::time),
    binary(Op::subtractDateTimes, Do::subtract, T::dateTime, T::dateTime),
    binary(Op::subtractDateNumber, Do::subtract, T::date, T::number),
    binary(Op::subtractTimeNumber, Do::subtract, T::time, T::number),
    binary(Op::subtractDateTimeNumber, Do::subtract, T::dateTime, T::number),
    binary(Op::multiplyNumber, Do::multiply, T::number, T::number),
    binary(Op::multiplyCurrency, Do::multiply, T::currency, T::number),
    binary(Op::divideToNumber, Do::divide, T::number, T::number),
    binary(Op::divideCurrencyToNumber, Do::divide, T::currency, T::currency),
    binary(Op::divideToCurrency, Do::divide, T::currency, T::number),
    binary(Op::power, Do::power, T::number, T::number),
    binary(Op::integerDivideToNumber, Do::integerDivide, T::number, T::number),
    binary(Op::integerDivideCurrencyToNumber, Do::integerDivide, T::currency, T::currency),
    binary(Op::integerDivideToCurrency, Do::integerDivide, T::currency, T::number),
    binary(Op::moduloToNumber, Do::modulo, T::number, T::number),
    binary(Op::moduloToCurrency, Do::modulo, T::currency, T::number),
    binary(Op::moduloByCurrency, Do::modulo, T::currency, T::currency),
    binary(Op::concatenate, Do::concatenate, anySimple, anySimple),
    binary(Op::percent, Do::percent, T::number, T::number),
    binary(Op::percentCurrency, Do::percent, T::currency, T::currency),

    binary(Op::equalNumbers, Do::equal, T::number, T::number),
    binary(Op::equalCurrency, Do::equal, T::currency, T::currency),
    binary(Op::equalBooleans, Do::equal, T::boolean, T::boolean),
    binary(Op::equalDates, Do::equal, T::date, T::date),
    binary(Op::equalTimes, Do::equal, T::time, T::time),
    binary(Op::equalDateTimes, Do::equal, T::dateTime, T::dateTime),
    binary(Op::like, Do::like, T::string, T::string),
    binary(Op::likeAny, Do::like, T::string, T::stringArray),
    binary(Op::startsWith, Do::startsWith, T::string, T::string),
    binary(Op::startsWithAny, Do::startsWith, T::string, T::stringArray),
    binary(Op::equalStrings, Do::equal, T::string, T::string),

    binary(Op::lessNumbers, Do::less, T::number, T::number),
    binary(Op::belowNumberRange, Do::less, T::number, T::numberRange),
    binary(Op::lessCurrency, Do::less, T::currency, T::currency),
    binary(Op::belowCurrencyRange, Do::less, T::currency, T::currencyRange),
    binary(Op::lessDates, Do::less, T::date, T::date),
    binary(Op::lessTimes, Do::less, T::time, T::time),
    binary(Op::lessDateTimes, Do::less, T::dateTime, T::dateTime),
    binary(Op::belowDateRange, Do::less, {T::date, T::dateTime}, {T::dateRange, T::dateTimeRange}),
    binary(Op::belowTimeRange, Do::less, T::time, T::timeRange),
    binary(Op::belowDateTimeRange, Do::less, T::dateTime, T::dateTimeRange),
    binary(Op::lessStrings, Do::less, T::string, T::string),
    binary(Op::belowStringRange, Do::less, T::string, T::stringRange),

    binary(Op::greaterNumbers, Do::greater, T::number, T::number),
    binary(Op::aboveNumberRange, Do::greater, T::number, T::numberRange),
    binary(Op::greaterCurrency, Do::greater, T::currency, T::currency),
    binary(Op::aboveCurrencyRange, Do::greater, T::currency, T::currencyRange),
    binary(Op::greaterDates, Do::greater, T::date, T::date),
    binary(Op::greaterTimes, Do::greater, T::time, T::time),
    binary(Op::greaterDateTimes, Do::greater, T::dateTime, T::dateTime),
    binary(Op::aboveDateRange, Do::greater, {T::date, T::time}, {T::dateRange, T::timeRange}),
    binary(Op::aboveTimeRange, Do::greater, T::time, T::timeRange),
    binary(Op::aboveDateTimeRange, Do::greater, T::dateTime, T::dateTimeRange),
    binary(Op::greaterStrings, Do::greater, T::string, T::string),
    binary(Op::aboveStringRange, Do::greater, T::string, T::stringRange),

    binary(Op::inString, Do::in, T::string, T::string),
    binary(Op::inNumberRange, Do::in, T::number, T::numberRange),
    binary(Op::inCurrencyRange, Do::in, T::currency, T::currencyRange),
    binary(Op::inDateRange, Do::in, T::date, T::dateRange),
    binary(Op::inTimeRange, Do::in, T::time, T::timeRange),
    binary(Op::inDateTimeRange, Do::in, T::dateTime, T::dateTimeRange),
    binary(Op::inStringRange, Do::in, T::string, T::stringRange),
    binary(Op::inNumberArray, Do::in, T::number, T::numberArray),
    binary(Op::inCurrencyArray, Do::in, T::currency, T::currencyArray),
    binary(Op::inBooleanArray, Do::in, T::boolean, T::booleanArray),
    binary(Op::inDateArray, Do::in, T::date, T::dateArray),
    binary(Op::inTimeArray, Do::in, T::time, T::timeArray),
    binary(Op::inDateTimeArray, Do::in, T::dateTime, T::dateTimeArray),
    binary(Op::inStringArray, Do::in, T::string, T::stringArray),
    binary(Op::inNumberRangeArray, Do::in, T::number, T::numberRangeArray),
    binary(Op::inCurrencyRangeArray, Do::in, T::currency, T::currencyRangeArray),
    binary(Op::inDateRangeArray, Do::in, T::date, T::dateRangeArray),
    binary(Op::inTimeRangeArray, Do::in, T::time, T::timeRangeArray),
    binary(Op::inDateTimeRangeArray, Do::in, T::dateTime, T::dateTimeRangeArray),
    binary(Op::inStringRangeArray, Do::in, T::string, T::stringRangeArray),

    plain(Op::makeRange, Has::bounds, anySimple),
    plain(Op::logicalNot, Has::none, T::boolean),
    plain(Op::callFunction, Has::call),
    plain(Op::bindParameters, Has::parameters),
    binary(Op::stringCharacter, Do::subscript, T::string, T::number),
    binary(Op::substring, Do::subscript, T::string, T::numberRange),
    binary(Op::arrayItem, Do::subscript, anyArray, T::number),
    binary(Op::subArray, Do::subscript, anyArray, T::numberRange),
    binary(Op::variableStringCharacter, Do::variableSubscript, T::string, T::number, Has::variable),
    binary(Op::variableSubstring, Do::variableSubscript, T::string, T::numberRange, Has::variable),
    binary(Op::variableArrayItem, Do::variableSubscript, anyArray, T::number, Has::variable),
    binary(Op::variableSubArray, Do::variableSubscript, anyArray, T::numberRange, Has::variable),
    plain(Op::makeArray, Has::array),

    plain(Op::jumpIfFalse, Has::target, T::boolean),
    plain(Op::jump, Has::target),
    plain(Op::loopJumpIfFalse, Has::target, T::boolean),
    plain(Op::forTest, Has::target, T::number, T::number),
    plain(Op::forStep, Has::variable, T::number, T::number),
    plain(Op::popValues, Has::count),
    plain(Op::jumpBack, Has::target),
    plain(Op::redim, Has::variable, T::number),
    plain(Op::redimPreserve, Has::variable, T::number),
    plain(Op::setLoopLimit, Has::count),
};

// Only the number of rows is compared, so a new opcode needs exactly one row of its own, and
// `opcodeCount` has to grow with it.
static_assert(std::size(rows) == opcodeCount - 1, "every opcode but the one unused has a row");

// Built by the compiler, so there is no start-up work and no order of initialization to mind. An
// opcode too large for the array would stop the build, since a constant expression may not index
// out of bounds.
constexpr auto infoByOpcode = [] {
    // 256 entries, one for each value of a byte. Those that no row fills keep the default
    // description.
    std::array<FLOpcodeInfo, UINT8_MAX + 1> table{};
    for (const Row& row : rows)
        table[static_cast<std::size_t>(row.opcode)] = row.info;
    return table;
}();

} // namespace

// The reference points into a constant table and stays valid for the whole run of the program.
const FLOpcodeInfo& opcodeInfo(FLOpcode opcode)
{
    return infoByOpcode[static_cast<std::size_t>(opcode)];
}

// Finds the opcode for an operation on exactly these types; pass `none` as `left` for an operation
// with one operand. Nothing is converted or swapped here: dividing currency by number gives
// `divideToCurrency` and currency by currency gives `divideCurrencyToNumber`, but number by
// currency fits no row and gives `end`. The caller has to bring the operands to a listed pair
// first.
FLOpcode findOpcode(FLOperation operation, FormulaType left, FormulaType right)
{
    for (const auto& [opcode, info] : rows) {
        // An empty set contains no type, not even `none`, so operations with one operand need this
        // separate test. Negating a number arrives as (`none`, number) and matches `negateNumber`;
        // subtracting with `left` as `none` matches nothing.
        const bool leftFits = info.left.empty() ? left == T::none : info.left.contains(left);
        // The two sides are tested independently, so a row with sets on both sides accepts every
        // combination of them: `addArrays` fits a number array beside a string array. Whether the
        // items agree is not decided here.
        if (info.operation == operation && leftFits && info.right.contains(right))
            return opcode;
    }
    // `end` can stand for "no such opcode" because its own row has an empty right set and so never
    // matches. Callers must test for it before they write the result into code.
    return Op::end;
}

} // namespace zentyr
