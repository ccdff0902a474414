// Arithmetic, rounding, random numbers, Roman numerals, colours, and the functions that choose among their arguments.
#include "formula/library/FunctionLibrary.h"
#include "formula/runtime/Arithmetic.h"

#include <cmath>

namespace zentyr {
namespace {

Status evaluateRemainder(FLCall& call)
{
    if (call.scaled(2) == 0)
        return EvaluatorError::divisionByZero;
    return call.returnScaled(remainderOf(call.scaled(1), call.scaled(2)), call.type(1));
}

Status evaluateAbs(FLCall& call)
{
    return call.returnScaled(std::abs(call.scaled(1)), call.type(1));
}

Status evaluateInt(FLCall& call)
{
    return call.returnScaled(std::floor(call.number(1)) * numberScale, call.type(1));
}

Status evaluateSgn(FLCall& call)
{
    const double x = call.scaled(1);
    return call.returnNumber(x < 0 ? -1 : x > 0 ? 1 : 0);
}

Status evaluateSqr(FLCall& call)
{
    return call.number(1) < 0 ? EvaluatorError::rootOfNegative : call.returnNumber(std::sqrt(call.number(1)));
}

Status evaluateLog(FLCall& call)
{
    return call.number(1) > 0 ? call.returnNumber(std::log(call.number(1))) : EvaluatorError::logOfNonPositive;
}

template <double (*keepDecimals)(double scaled, int decimals)>
Status evaluateRounding(FLCall& call)
{
    constexpr int fewestPlaces = -20;
    const std::optional<std::int32_t> places = call.has(2) ? call.integerIn(2, fewestPlaces, maxFunctionDecimals) : 0;
    if (!places)
        return EvaluatorError::badDecimalPlaces;
    return call.returnScaled(keepDecimals(call.scaled(1), *places), call.type(1));
}

Status evaluateRnd(FLCall& call)
{
    const double seed = call.numberOr(1, 1);
    FLRandomGenerator& random = call.random();
    return call.returnNumber(seed > 0 ? random.draw() : seed < 0 ? random.seed(seed) : random.lastValue());
}

struct Numeral
{
    int value;
    int lowestForm; ///< 0 is the classic notation, and each further form allows more shortenings
    std::wstring_view text;
};

constexpr Numeral numerals[] = {
    {1000, 0, L"M"}, {999, 4, L"IM"}, {995, 3, L"VM"}, {990, 2, L"XM"}, {950, 1, L"LM"},
    {900, 0, L"CM"}, {500, 0, L"D"},  {499, 4, L"ID"}, {495, 3, L"VD"}, {490, 2, L"XD"},
    {450, 1, L"LD"}, {400, 0, L"CD"}, {100, 0, L"C"},  {99, 2, L"IC"},  {95, 1, L"VC"},
    {90, 0, L"XC"},  {50, 0, L"L"},   {49, 2, L"IL"},  {45, 1, L"VL"},  {40, 0, L"XL"},
    {10, 0, L"X"},   {9, 0, L"IX"},   {5, 0, L"V"},    {4, 0, L"IV"},   {1, 0, L"I"},
};

Status evaluateRoman(FLCall& call)
{
    constexpr int highestNumber = 3999;
    constexpr int highestForm = 4;
    int rest = call.truncated(1);
    const int form = call.has(2) ? call.truncated(2) : 0;
    RETURN_IF_ERROR(call.require(rest >= 0 && rest <= highestNumber, 1));
    RETURN_IF_ERROR(call.require(form >= 0 && form <= highestForm, 2));

    std::wstring text;
    for (const Numeral& numeral : numerals) {
        for (; numeral.lowestForm <= form && numeral.value <= rest; rest -= numeral.value)
            text += numeral.text;
    }
    return call.returnString(text);
}

Status evaluateColor(FLCall& call)
{
    const auto red = call.integerIn(1, 0, UINT8_MAX);
    const auto green = call.integerIn(2, 0, UINT8_MAX);
    const auto blue = call.integerIn(3, 0, UINT8_MAX);
    return red && green && blue ? call.returnNumber(RGB(*red, *green, *blue)) : EvaluatorError::badColorPart;
}

/// For Choose and Switch when nothing is chosen. The first of their values is the second argument of both.
Status returnDefaultChoice(FLCall& call)
{
    call.result().setDefault(call.argument(2).type());
    return Status::ok;
}

Status evaluateChoose(FLCall& call)
{
    const std::int32_t index = call.floored(1);
    return index >= 1 && index < call.count() ? call.returnValue(call.argument(index + 1)) : returnDefaultChoice(call);
}

Status evaluateIIf(FLCall& call)
{
    return call.returnValue(call.argument(call.flag(1) ? 2 : 3));
}

Status evaluateSwitch(FLCall& call)
{
    for (int condition = 1; call.has(condition); condition += 2) {
        if (call.flag(condition))
            return call.returnValue(call.argument(condition + 1));
    }
    return returnDefaultChoice(call);
}

constexpr FunctionEntry entries[] = {
    {FunctionId::remainder, evaluateRemainder, {}, true},
    {FunctionId::abs, evaluateAbs, {}, true},
    {FunctionId::floor, evaluateInt, {}, true},
    {FunctionId::sgn, evaluateSgn, {}, true},
    {FunctionId::sin, [](FLCall& call) { return call.returnNumber(std::sin(call.number(1))); }, {}, true},
    {FunctionId::cos, [](FLCall& call) { return call.returnNumber(std::cos(call.number(1))); }, {}, true},
    {FunctionId::tan, [](FLCall& call) { return call.returnNumber(std::tan(call.number(1))); }, {}, true},
    {FunctionId::atn, [](FLCall& call) { return call.returnNumber(std::atan(call.number(1))); }, {}, true},
    {FunctionId::exp, [](FLCall& call) { return call.returnNumber(std::exp(call.number(1))); }, {}, true},
    {FunctionId::sqr, evaluateSqr, {}, true},
    {FunctionId::log, evaluateLog, {}, true},
    {FunctionId::round, evaluateRounding<roundScaled>, {}, true},
    {FunctionId::truncate, evaluateRounding<truncateScaled>, {}, true},
    {FunctionId::rnd, evaluateRnd},
    {FunctionId::roman, evaluateRoman, L"Roman"},
    {FunctionId::color, evaluateColor},
    {FunctionId::choose, evaluateChoose},
    {FunctionId::iif, evaluateIIf},
    {FunctionId::switchCases, evaluateSwitch},
};

} // namespace

FunctionTable numberFunctions()
{
    return entries;
}

} // namespace zentyr
