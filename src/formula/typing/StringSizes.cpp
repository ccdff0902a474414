#include "formula/typing/StringSizes.h"

#include "formula/library/Pictures.h"

#include <algorithm>

namespace zentyr {
namespace {

using Id = FunctionId;
using Length = std::int64_t; ///< in characters; wide enough for the product of two

constexpr Length longest = maxStringLength;

// What a function's result can take, whatever its arguments.
constexpr Length romanLength = 15;
constexpr Length calendarNameLength = 24;
constexpr Length wordsLength = 699;
constexpr Length libraryResultLength = 254;
constexpr Length booleanTextLength = 30;
constexpr Length dateTextLength = 60;
constexpr Length timeDigitsLength = 20;

// What the parts of a number or a time can take where the formula does not spell them out.
constexpr Length integerDigits = 18;
constexpr Length thousandsSeparators = 5;
constexpr Length defaultDecimals = 10;
constexpr Length defaultThousandsLength = 5;
constexpr Length defaultDecimalPointLength = 15;
constexpr Length numberSignLength = 7;
constexpr Length currencySignLength = 12;
constexpr Length defaultAmPmLength = 10;

std::uint32_t sizeFor(Length length)
{
    return stringSizeOf(static_cast<std::size_t>(std::clamp<Length>(length, 0, longest)));
}

Length lengthOf(std::uint32_t size)
{
    return std::max<Length>(static_cast<Length>(size / sizeof(wchar_t)) - 1, 0);
}

Length lengthOf(const FLParseNode& node)
{
    return lengthOf(node.maxSize);
}

const FLParseNode* argumentAt(ArgumentNodes arguments, std::size_t index)
{
    return index < arguments.size() ? arguments[index] : nullptr;
}

/// The value of a literal of that kind, as a count of characters.
std::optional<Length> countOf(const FLParseNode* node, NodeKind kind = NodeKind::number)
{
    if (!node || node->kind != kind)
        return std::nullopt;
    return static_cast<Length>(std::clamp<double>(node->value.number(), 0, longest));
}

/// Of a separator, or of the text for AM or PM.
Length symbolLength(const FLParseNode* symbol, Length otherwise)
{
    if (!symbol)
        return otherwise;
    return symbol->kind == NodeKind::string ? lengthOf(*symbol) : std::max(lengthOf(*symbol), otherwise);
}

Length picturedNumberLength(ArgumentNodes arguments, Length signLength)
{
    const std::wstring& picture = arguments[1]->value.text();
    const std::size_t point = picture.find(L'.');
    const Length pointIndex = point == picture.npos ? -1 : static_cast<Length>(point);
    const Length pictureLength = std::ssize(picture);
    const Length commas = std::ranges::count(picture, L',');
    const Length separators = commas * symbolLength(argumentAt(arguments, 3), defaultThousandsLength);
    const FLParseNode* decimalPoint = argumentAt(arguments, 4);

    const Length usual = separators + (pictureLength - pointIndex - 1) + std::min(pointIndex, integerDigits) +
                         symbolLength(decimalPoint, defaultDecimalPointLength) + signLength;
    // A number may have more whole digits than its picture has places.
    const Length wholePlaces = (point == picture.npos ? pictureLength : pointIndex) - commas;
    const Length fraction = point == picture.npos ? 0 : symbolLength(decimalPoint, 1) + pictureLength - pointIndex - 1;
    return std::max(usual, 1 + std::max(wholePlaces, integerDigits) + separators + fraction);
}

Length numberTextLength(ArgumentNodes arguments, Length signLength)
{
    const FLParseNode* format = argumentAt(arguments, 1);
    if (format && format->valueType == FormulaType::string)
        return format->kind == NodeKind::string ? picturedNumberLength(arguments, signLength) : longest;
    return thousandsSeparators * symbolLength(argumentAt(arguments, 2), defaultThousandsLength) +
           countOf(format, NodeKind::integer).value_or(defaultDecimals) + integerDigits +
           symbolLength(argumentAt(arguments, 3), defaultDecimalPointLength) + signLength;
}

Length momentTextLength(ArgumentNodes arguments, PictureTokens tokens)
{
    const Length amPm = std::max(
        {symbolLength(argumentAt(arguments, 2), 0), symbolLength(argumentAt(arguments, 3), 0), defaultAmPmLength});
    if (const FLParseNode* picture = argumentAt(arguments, 1)) {
        if (picture->kind != NodeKind::string)
            return longest;
        return static_cast<Length>(
            estimatePictureLength(picture->value.text(), static_cast<std::size_t>(amPm), tokens));
    }
    return (tokens != PictureTokens::time ? dateTextLength : 0) +
           (tokens != PictureTokens::date ? amPm + timeDigitsLength : 0);
}

Length midLength(ArgumentNodes arguments)
{
    const std::optional<Length> start = countOf(arguments[1]);
    if (!start)
        return longest;
    const Length rest = lengthOf(*arguments[0]) - (*start - 1);
    return std::min(rest, countOf(argumentAt(arguments, 2)).value_or(rest));
}

Length replaceLength(ArgumentNodes arguments)
{
    const Length text = lengthOf(*arguments[0]);
    // The result is longest when what is replaced is shortest.
    const Length found = arguments[1]->kind == NodeKind::string ? lengthOf(*arguments[1]) : 1;
    const Length replacement = lengthOf(*arguments[2]);
    return found != 0 && found < replacement ? text / found * replacement + text % found : text;
}

Length replicateLength(ArgumentNodes arguments)
{
    const std::optional<Length> copies = countOf(arguments[1], NodeKind::integer);
    return copies ? lengthOf(*arguments[0]) * *copies : longest;
}

std::optional<Length> functionResultLength(const FLParseNode& call, ArgumentNodes arguments)
{
    switch (call.first->function) {
    case Id::left:
    case Id::right: return countOf(arguments[1]).value_or(longest);
    case Id::mid: return midLength(arguments);
    case Id::space: return countOf(arguments[0]).value_or(longest);
    case Id::replicateString: return replicateLength(arguments);
    case Id::replace: return replaceLength(arguments);
    case Id::trim:
    case Id::trimLeft:
    case Id::trimRight:
    case Id::upperCase:
    case Id::lowerCase:
    case Id::properCase:
    case Id::strReverse:
    case Id::filter:
    case Id::split: return lengthOf(*arguments[0]);
    case Id::chr:
    case Id::chrW: return 1;
    case Id::roman: return romanLength;
    case Id::monthName:
    case Id::weekdayName: return calendarNameLength;
    case Id::toWords: return wordsLength;
    case Id::toText: return lengthOf(textSize(arguments));
    case Id::choose:
    case Id::iif:
    case Id::switchCases: return lengthOf(largestSize(arguments)); // Their selectors are no strings, and have no size.
    case Id::join:
    case Id::maximum:
    case Id::minimum:
    case Id::defaultAttribute:
    case Id::gridRowColumnValue: return longest;
    case Id::currentFieldValue: return lengthOf(call);
    // A library decides how long the items of its arrays are only when it is called.
    case Id::userFunction: return call.valueType == FormulaType::string ? libraryResultLength : longest;
    default: return std::nullopt;
    }
}

} // namespace

std::uint32_t joinedSize(std::uint32_t a, std::uint32_t b)
{
    return sizeFor(lengthOf(a) + lengthOf(b));
}

std::uint32_t largestSize(ArgumentNodes nodes)
{
    std::uint32_t largest = emptyStringSize;
    for (const FLParseNode* node : nodes)
        largest = std::max(largest, node->maxSize);
    return largest;
}

std::uint32_t textSize(ArgumentNodes arguments)
{
    switch (arguments[0]->valueType) {
    case FormulaType::number: return sizeFor(numberTextLength(arguments, numberSignLength));
    case FormulaType::currency: return sizeFor(numberTextLength(arguments, currencySignLength));
    case FormulaType::boolean: return sizeFor(booleanTextLength);
    case FormulaType::date: return sizeFor(momentTextLength(arguments, PictureTokens::date));
    case FormulaType::time: return sizeFor(momentTextLength(arguments, PictureTokens::time));
    case FormulaType::dateTime: return sizeFor(momentTextLength(arguments, PictureTokens::dateTime));
    case FormulaType::string: return arguments[0]->maxSize;
    default: return unboundedStringSize;
    }
}

std::uint32_t subscriptSize(const FLParseNode& base, const FLParseNode& index)
{
    if (base.valueType != FormulaType::string)
        return base.maxSize;
    if (index.valueType == FormulaType::number)
        return sizeFor(1);
    if (index.kind != NodeKind::integerRange)
        return base.maxSize;
    // A negative subscript counts from the end of a string whose length is not known yet.
    const auto [first, last] = std::minmax({index.value.lower().number(), index.value.upper().number()});
    const bool liesWithin = first >= 1 && last <= static_cast<double>(lengthOf(base));
    return liesWithin ? sizeFor(static_cast<Length>(last - first) + 1) : base.maxSize;
}

std::optional<std::uint32_t> functionResultSize(const FLParseNode& call)
{
    const std::optional<Length> length = functionResultLength(call, listItems(call.second.get()));
    return length ? std::optional(sizeFor(*length)) : std::nullopt;
}

} // namespace zentyr
