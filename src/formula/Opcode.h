// The instruction set of compiled formulas: a typed stack machine.
//
// One table describes every instruction. The encoder chooses instructions from it, the evaluator checks the stack
// against it, and FLCodeReader (formula/runtime/FLCode.h) decodes by it for whoever wants to read code.
#pragma once

#include "formula/FormulaType.h"

#include <cstddef>
#include <cstdint>

namespace zentyr {

/// A binary instruction finds its right operand on top of the stack and the left one below, and leaves its result in
/// their place.
enum class FLOpcode : std::uint8_t {
    end = 0,
    pushVariable,
    pushNumber,
    pushCurrency,
    pushInteger, ///< a whole number in a shorter form; the value is a number like any other
    pushBoolean,
    pushDate,
    pushTime,
    pushDateTime,
    pushString,
    pushNumberRange = 10,
    pushCurrencyRange,
    pushIntegerRange,
    pushDateRange,
    pushTimeRange,
    pushDateTimeRange,
    pushStringRange,
    pushPreviousValue,
    pushFieldValue,
    pushNextValue,
    pop = 20,
    assign,     ///< the value stays on the stack
    assignItem, ///< index and value; the value stays
    evaluateAfter,
    previousIsNull,
    isNull,
    nextIsNull,
    isAlertEnabled,
    isAlertTriggered,
    alertMessage,

    toRange = 30,
    toRangeArray,
    toCurrency,
    toCurrencyRange,
    toCurrencyArray,
    toCurrencyRangeArray,
    toDateTimeAtStart,
    toDateTimeAtEnd,
    toDateTimeRange,
    toDateTimeArray,
    toDateTimeRangeArray,

    negateNumber = 41,
    negateCurrency,
    addNumbers,
    addCurrency,
    addDateNumber,
    addDateTime,
    addTimeNumber,
    addDateTimeNumber,
    addStrings,
    addArrays,
    subtractNumbers = 51,
    subtractCurrency,
    subtractDates,
    subtractTimes,
    subtractDateTimes,
    subtractDateNumber,
    subtractTimeNumber,
    subtractDateTimeNumber,
    multiplyNumber = 60,
    multiplyCurrency,
    divideToNumber,
    divideCurrencyToNumber,
    divideToCurrency,
    power,
    integerDivideToNumber,
    integerDivideCurrencyToNumber,
    integerDivideToCurrency,
    moduloToNumber,
    moduloToCurrency = 70,
    moduloByCurrency,
    concatenate,
    percent,
    percentCurrency,

    equalNumbers = 75,
    equalCurrency,
    equalBooleans,
    equalDates,
    equalTimes,
    equalDateTimes,
    like,
    likeAny,
    startsWith,
    startsWithAny,
    equalStrings,

    lessNumbers = 86,
    belowNumberRange,
    lessCurrency,
    belowCurrencyRange,
    lessDates,
    lessTimes,
    lessDateTimes,
    belowDateRange, ///< also written for date-times
    belowTimeRange,
    belowDateTimeRange,
    lessStrings,
    belowStringRange,

    greaterNumbers = 98,
    aboveNumberRange,
    greaterCurrency,
    aboveCurrencyRange,
    greaterDates,
    greaterTimes,
    greaterDateTimes,
    aboveDateRange, ///< also written for times
    aboveTimeRange,
    aboveDateTimeRange,
    greaterStrings,
    aboveStringRange,

    inString = 110,
    inNumberRange,
    inCurrencyRange,
    inDateRange,
    inTimeRange,
    inDateTimeRange,
    inStringRange,
    inNumberArray,
    inCurrencyArray,
    inBooleanArray,
    inDateArray,
    inTimeArray,
    inDateTimeArray,
    inStringArray,
    inNumberRangeArray,
    inCurrencyRangeArray,
    inDateRangeArray,
    inTimeRangeArray,
    inDateTimeRangeArray,
    inStringRangeArray,

    makeRange = 130, ///< takes one value for each bound that its flags announce
    logicalNot,
    callFunction,
    bindParameters, ///< the prologue of a custom function
    stringCharacter,
    substring,
    arrayItem,
    subArray,
    variableStringCharacter,
    variableSubstring,
    variableArrayItem,
    variableSubArray,
    makeArray,

    jumpIfFalse = 143,
    jump,
    loopJumpIfFalse, ///< counts a round against the loop limit first
    forTest,
    forStep,
    popValues,
    jumpBack, ///< a jump that belongs to a loop or leaves one
    redim,
    redimPreserve,
    setLoopLimit,
};

inline constexpr std::size_t opcodeCount = static_cast<std::size_t>(FLOpcode::setLoopLimit) + 1;

/// A counted loop keeps its counter, its end value and its step on the stack.
inline constexpr std::size_t valuesPerForLoop = 3;

/// What follows an instruction's head. A reference is a 32-bit index into the tables of its FLCode.
enum class FLOperands : std::uint8_t {
    invalid, ///< the opcode is not in use
    none,
    constant,   ///< a value of the instruction's `constantType`
    integers,   ///< the same, with 32-bit whole numbers in place of doubles
    variable,   ///< a reference to a variable
    field,      ///< a reference to a field
    alert,      ///< a reference to an alert
    bounds,     ///< RangeBounds
    target,     ///< a 32-bit position in the code
    count,      ///< a 32-bit count
    array,      ///< 16-bit array type, 16-bit number of items
    call,       ///< 16-bit function id, 16-bit argument count, 32-bit library index or reference to a custom function
    parameters, ///< 16-bit parameter count, 16-bit count of optional ones, their variables from the last to the first
};

/// The operator that an instruction carries out, for the instructions that come in one form for each operand type.
enum class FLOperation : std::uint8_t {
    none,
    negate,
    add,
    subtract,
    multiply,
    divide,
    integerDivide,
    modulo,
    percent,
    power,
    concatenate,
    like,
    startsWith,
    equal,
    less,
    greater,
    in,
    subscript,
    variableSubscript,
};

struct FLOpcodeInfo
{
    FLOperands operands = FLOperands::invalid;
    FLOperation operation = FLOperation::none;
    FormulaTypeSet left;  ///< the types of the value below the top; empty when the instruction takes none
    FormulaTypeSet right; ///< the types of the top value; empty when the instruction takes none
    FormulaType constantType = FormulaType::none;
};

/// The description of any byte that may be met as an opcode.
const FLOpcodeInfo& opcodeInfo(FLOpcode opcode);

/// The instruction for an operator on operands of the given types (`left` is `none` for a unary one), or `end` when
/// there is none. A variable that is subscripted in place is the left operand.
FLOpcode findOpcode(FLOperation operation, FormulaType left, FormulaType right);

} // namespace zentyr
