// Conversions between numbers, booleans and text.
#include "formula/library/DefaultText.h"
#include "formula/library/FunctionLibrary.h"
#include "formula/library/Pictures.h"
#include "formula/library/TextScanning.h"
#include "formula/runtime/Arithmetic.h"
#include "formula/userfunctions/UFManagerLibrary.h"
#include "formula/userfunctions/UserFunctions.h"

namespace zentyr {
namespace {

// Reading numbers as the default formats write them

bool removePrefix(std::wstring_view& text, std::wstring_view prefix)
{
    if (prefix.empty() || !text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

/// Takes the mark, and the blanks next to it, from whichever end of the text has it.
bool removeMark(std::wstring_view& text, std::wstring_view mark)
{
    if (mark.empty())
        return false;
    if (startsWith(text, mark, Case::ignore))
        text = trimLeadingBlanks(text.substr(mark.size()));
    else if (endsWith(text, mark, Case::ignore))
        text = trimTrailingBlanks(text.substr(0, text.size() - mark.size()));
    else
        return false;
    return true;
}

bool removeNegativeSign(std::wstring_view& text)
{
    if (removeMark(text, L"-"))
        return true;
    if (!text.starts_with(L'(') || !text.ends_with(L')'))
        return false;
    text = trimBlanks(text.substr(1, text.size() - 2));
    return true;
}

bool takeDigit(std::wstring_view& text, std::string& digits)
{
    if (text.empty() || !isDigit(text.front()))
        return false;
    digits += static_cast<char>(text.front());
    text.remove_prefix(1);
    return true;
}

/// In hundredths; none unless the whole text is a number.
std::optional<double> readNumberText(std::wstring_view text)
{
    const NumberStyle plain = defaultNumberStyle(FormulaType::number);
    NumberStyle money = defaultNumberStyle(FormulaType::currency);
    if (money.decimalSeparator.empty() || money.decimalSeparator == L" ")
        money.decimalSeparator = plain.decimalSeparator;
    const auto removeSymbol = [&] { return removeMark(text, money.currencySymbol) || removeMark(text, L"$"); };

    // The currency symbol may stand outside the sign or inside it.
    text = trimBlanks(text);
    const bool symbolWasOutside = removeSymbol();
    const bool isNegative = removeNegativeSign(text);
    const NumberStyle& style = symbolWasOutside || removeSymbol() ? money : plain;

    std::string digits;
    while (takeDigit(text, digits) || removePrefix(text, style.thousandsSeparator)) {
    }
    digits += '.';
    if (removePrefix(text, style.decimalSeparator)) {
        while (takeDigit(text, digits)) {
        }
    }
    if (digits == "." || !text.empty())
        return std::nullopt;
    return isNegative ? -hundredthsOfDigits(digits) : hundredthsOfDigits(digits);
}

template <FormulaType resultType>
Status evaluateToNumber(FLCall& call)
{
    if (call.type(1) == FormulaType::boolean)
        return call.returnScaled(call.flag(1) ? numberScale : 0, resultType);
    const std::optional<double> scaled =
        call.type(1) == FormulaType::string ? readNumberText(call.text(1)) : call.scaled(1);
    return scaled ? call.returnScaled(*scaled, resultType) : EvaluatorError::notNumeric;
}

// Writing values

std::optional<std::wstring_view> optionalText(FLCall& call, int n)
{
    return call.has(n) ? std::optional<std::wstring_view>(call.text(n)) : std::nullopt;
}

Status readDecimals(FLCall& call, int n, std::optional<int>& decimals)
{
    if (!call.has(n))
        return Status::ok;
    decimals = call.integerIn(n, 0, maxFunctionDecimals);
    return decimals ? Status::ok : EvaluatorError::badDecimalPlaces;
}

/// (number [, picture] [, decimals [, thousands separator [, decimal separator]]])
Status returnNumberText(FLCall& call)
{
    const bool hasPicture = call.type(2) == FormulaType::string;
    const int first = hasPicture ? 3 : 2;
    if (call.has(first + 3))
        return EvaluatorError::badCode;
    NumberOverrides given{{}, optionalText(call, first + 1), optionalText(call, first + 2)};
    RETURN_IF_ERROR(readDecimals(call, first, given.decimals));

    if (!hasPicture)
        return call.returnString(formatNumberValue(call.numeric(1), given));

    // The picture cuts the fraction to its own places. Without decimals of the caller's the number comes with all
    // that a format can show, so that the picture and not the default format decides what is left of it.
    const int decimals = given.decimals.value_or(maxFunctionDecimals);
    const std::wstring text = formatNumberValue(call.numeric(1), NumberOverrides{decimals, L"", L"."});

    const NumberStyle style = defaultNumberStyle(call.type(1));
    const std::optional<std::wstring> fitted =
        applyNumberPicture(call.text(2), given.thousandsSeparator.value_or(style.thousandsSeparator),
                           given.decimalSeparator.value_or(style.decimalSeparator), text);
    return fitted ? call.returnString(*fitted) : EvaluatorError::badNumberFormat;
}

/// (date or time, picture [, AM text [, PM text]])
Status returnMomentText(FLCall& call, PictureTokens tokens, Status badPicture)
{
    AmPmTexts amPm;
    if (tokens != PictureTokens::date) {
        amPm = defaultAmPmTexts(call.type(1));
        amPm = {optionalText(call, 3).value_or(amPm.am), optionalText(call, 4).value_or(amPm.pm)};
    }
    const std::optional<std::wstring> text = formatWithPicture(call.argument(1).dateTime(), call.text(2), tokens, amPm);
    return text && !call.text(2).empty() ? call.returnString(*text) : badPicture;
}

Status evaluateToText(FLCall& call)
{
    if (!call.has(2)) {
        RETURN_IF_ERROR(convertToDefaultText(call.argument(1)));
        return call.returnValue(call.argument(1));
    }
    switch (call.type(1)) {
    case FormulaType::number:
    case FormulaType::currency: return returnNumberText(call);
    case FormulaType::date: return returnMomentText(call, PictureTokens::date, EvaluatorError::badDateFormat);
    case FormulaType::time: return returnMomentText(call, PictureTokens::time, EvaluatorError::badTimeFormat);
    case FormulaType::dateTime:
        return returnMomentText(call, PictureTokens::dateTime, EvaluatorError::badDateTimeFormat);
    default: return EvaluatorError::badCode;
    }
}

Status evaluateToWords(FLCall& call)
{
    const Status loadStatus = getToWordsLoadStatus();
    if (loadStatus == UserFunctionError::toWordsModuleMissing)
        return EvaluatorError::toWordsNotFound;
    if (loadStatus == UserFunctionError::entryPointMissing)
        return EvaluatorError::toWordsDamaged;
    RETURN_IF_ERROR(loadStatus);

    std::optional<int> decimals;
    RETURN_IF_ERROR(readDecimals(call, 2, decimals));
    const auto form = call.has(3) ? call.integerIn(3, 0, static_cast<int>(UFWordsForm::capitalised)) : 0;
    if (!form)
        return EvaluatorError::badFormType;
    const std::optional<std::wstring> words =
        translateNumberToWords(call.number(1), decimals ? *decimals : defaultNumberStyle(call.type(1)).decimals,
                               static_cast<UFWordsForm>(*form));
    return words ? call.returnString(*words) : EvaluatorError::numericOverflow;
}

constexpr FunctionEntry entries[] = {
    {FunctionId::isNumeric, [](FLCall& call) { return call.returnBoolean(readNumberText(call.text(1)).has_value()); }},
    {FunctionId::toNumber, evaluateToNumber<FormulaType::number>},
    {FunctionId::cCur, evaluateToNumber<FormulaType::currency>},
    {FunctionId::cBool, [](FLCall& call) { return call.returnBoolean(call.scaled(1) != 0); }},
    {FunctionId::toText, evaluateToText},
    {FunctionId::toWords, evaluateToWords},
};

} // namespace

FunctionTable conversionFunctions()
{
    return entries;
}

} // namespace zentyr
