// The kinds of tokens and of parse-tree nodes.
//
// They share one numbering, so that an operator's token becomes its node without a change of kind. The comments name
// a node's children as (first, second).
#pragma once

#include <cstdint>

namespace zentyr {

enum class NodeKind : std::int32_t {
    invalid = 0, ///< token: a character that starts no token, or a token with an error
    endOfText = 1,

    // Literals, each with its `value`
    number = 3,
    boolean = 4,
    dateTime = 5,
    string = 6,
    currency = 94,
    integer = 95, ///< a number that is known to be whole and to fit 32 bits
    date = 96,
    time = 97,
    numberRange = 98,
    currencyRange = 99,
    integerRange = 100,
    dateRange = 101,
    timeRange = 102,
    dateTimeRange = 103,
    stringRange = 104,

    // The other leaves
    field = 7,
    functionName = 8,
    identifier = 11, ///< token: a name that is nothing else
    variable = 14,
    alert = 115,

    // Statements
    loopLimit = 10,         ///< (integer)
    function = 12,          ///< a custom function: (parameter list, body)
    optionalParameter = 13, ///< (variable, default value)
    assignment = 29,        ///< (variable, value)
    sequence = 30,          ///< (the statements before, the last statement)
    list = 35,              ///< (item, the rest); the last item stands alone
    ifThen = 68,            ///< (condition, thenElse)
    thenElse = 123,         ///< (then part, else part)
    forLoop = 74,           ///< (list of counterStart, end and step; body)
    counterStart = 130,     ///< (variable, start value)
    whileLoop = 124,        ///< (condition, body)
    wendLoop = 125,         ///< (condition, body); an exit statement does not leave it
    doLoop = 126,           ///< (body, condition)
    exitWhile = 127,
    exitFor = 128,
    exitFunction = 129,
    redim = 92,           ///< (variable, size)
    redimPreserve = 93,   ///< (variable, size)
    itemAssignment = 120, ///< (list of variable and index, value)
    variableValue = 105,  ///< (variable), where a sequence ends in a variable whose value is wanted

    // Calls and subscripts
    arrayLiteral = 116,      ///< (list)
    call = 117,              ///< (functionName, argument list)
    subscript = 118,         ///< (base, index)
    variableSubscript = 119, ///< (variable, index)

    // Calls that the type checker has rewritten. `second` is the field or the alert.
    evaluateAfter = 106,
    previousValue = 107,
    nextValue = 108,
    previousIsNull = 109,
    isNull = 110,
    nextIsNull = 111,
    isAlertEnabled = 112,
    isAlertTriggered = 113,
    alertMessage = 114,

    // Operators: (left, right), or (operand)
    percent = 36,
    logicalNot = 37,
    multiply = 38,
    divide = 39,
    power = 40,
    integerDivide = 41,
    modulo = 42,
    concatenate = 43,
    add = 44,
    subtract = 45,
    to = 47,
    toExcludingLower = 48, ///< _to
    toExcludingUpper = 49, ///< to_
    toExcludingBoth = 50,  ///< _to_
    upTo = 51,
    upToExcluding = 52, ///< upTo_
    upFrom = 53,
    upFromExcluding = 54, ///< upFrom_
    in = 56,
    less = 57,
    greater = 58,
    equal = 61,
    logicalAnd = 63,
    logicalOr = 64,
    logicalXor = 65,
    eqv = 66,
    imp = 67,
    like = 90,
    startsWith = 91,
    unaryPlus = 121,
    unaryMinus = 122,

    // Conversions that the type checker inserts: (operand)
    toCurrency = 46, ///< also the operator $
    toRange = 131,
    toArray = 132,
    toRangeArray = 133,
    toCurrencyRange = 134,
    toCurrencyArray = 135,
    toCurrencyRangeArray = 136,
    toDateTimeAtStart = 137,
    toDateTimeAtEnd = 138,
    toDateTimeRange = 139,
    toDateTimeArray = 140,
    toDateTimeRangeArray = 141,

    // Tokens that never stay in a tree. The three comparisons become logicalNot over their opposites.
    leftParenthesis = 31,
    rightParenthesis = 32,
    leftBracket = 33,
    rightBracket = 34,
    greaterOrEqual = 59,
    lessOrEqual = 60,
    notEqual = 62,
    lineEnd = 88,
    colon = 89,
    optionWord = 9,
    sharedWord = 15,
    globalWord = 16,
    localWord = 17,
    dimWord = 18,
    asWord = 19,
    numberWord = 20,
    currencyWord = 21,
    booleanWord = 22,
    dateWord = 23,
    timeWord = 24,
    dateTimeWord = 25,
    stringWord = 26,
    rangeWord = 27,
    arrayWord = 28,
    isWord = 55,
    thenWord = 69,
    elseWord = 70,
    elseIfWord = 71,
    endWord = 72,
    doWord = 73,
    whileWord = 75,
    untilWord = 76,
    loopWord = 77,
    exitWord = 78,
    wendWord = 79,
    nextWord = 80,
    stepWord = 81,
    selectWord = 82,
    caseWord = 83,
    defaultWord = 84,
    remWord = 85,
    letWord = 86,
    callWord = 87,

    // Tokens that become a node of the same number
    semicolon = sequence,
    comma = list,
    ifWord = ifThen,
    forWord = forLoop,
    functionWord = function,
    optionalWord = optionalParameter,
    redimWord = redim,
    preserveWord = redimPreserve,
};

constexpr bool isBetween(NodeKind kind, NodeKind first, NodeKind last)
{
    return kind >= first && kind <= last;
}

constexpr bool isRangeLiteral(NodeKind kind)
{
    return isBetween(kind, NodeKind::numberRange, NodeKind::stringRange);
}

constexpr bool isLiteral(NodeKind kind)
{
    return isBetween(kind, NodeKind::number, NodeKind::string) ||
           isBetween(kind, NodeKind::currency, NodeKind::stringRange);
}

constexpr bool isLeaf(NodeKind kind)
{
    return isLiteral(kind) || kind == NodeKind::field || kind == NodeKind::functionName ||
           kind == NodeKind::identifier || kind == NodeKind::variable || kind == NodeKind::alert;
}

constexpr bool isConversion(NodeKind kind)
{
    return kind == NodeKind::toCurrency || isBetween(kind, NodeKind::toRange, NodeKind::toDateTimeRangeArray);
}

constexpr bool isLoop(NodeKind kind)
{
    return kind == NodeKind::forLoop || isBetween(kind, NodeKind::whileLoop, NodeKind::doLoop);
}

} // namespace zentyr
