#include "formula/library/Pictures.h"

#include "fields/ValueType.h"
#include "formula/library/CalendarNames.h"
#include "support/dates/Periods.h"
#include "support/strings/NumberText.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr std::size_t npos = std::wstring_view::npos;

// Dates and times

/// A value, taken apart for the tokens.
struct Parts
{
    CalendarDate date;
    int weekday;
    ClockTime time;
    std::wstring_view halfOfDay;

    int hourOfTwelve() const
    {
        constexpr int hoursPerHalfDay = 12;
        return (time.hour + hoursPerHalfDay - 1) % hoursPerHalfDay + 1;
    }
};

std::wstring zeroPadded(int number)
{
    return formatInteger(number, Padding::zeros, 2);
}

std::wstring spacePadded(int number)
{
    return formatInteger(number, Padding::spaces, 2);
}

struct Token
{
    std::wstring_view letters;
    std::size_t longestText; ///< 0 for that of the AM and PM texts
    std::wstring (*text)(const Parts&);
};

constexpr int yearsPerCentury = 100;

constexpr Token allTokens[] = {
    {L"yy", 2, [](const Parts& parts) { return zeroPadded(parts.date.year % yearsPerCentury); }},
    {L"yyyy", 4, [](const Parts& parts) { return formatInteger(parts.date.year); }},
    {L"M", 2, [](const Parts& parts) { return formatInteger(parts.date.month); }},
    {L"MM", 2, [](const Parts& parts) { return zeroPadded(parts.date.month); }},
    {L"MMM", 11, [](const Parts& parts) { return localeMonthName(parts.date.month, true); }},
    {L"MMMM", 25, [](const Parts& parts) { return localeMonthName(parts.date.month, false); }},
    {L"d", 2, [](const Parts& parts) { return spacePadded(parts.date.day); }},
    {L"dd", 2, [](const Parts& parts) { return zeroPadded(parts.date.day); }},
    {L"ddd", 18, [](const Parts& parts) { return localeWeekdayName(parts.weekday, true); }},
    {L"dddd", 14, [](const Parts& parts) { return localeWeekdayName(parts.weekday, false); }},
    {L"h", 2, [](const Parts& parts) { return spacePadded(parts.hourOfTwelve()); }},
    {L"hh", 2, [](const Parts& parts) { return zeroPadded(parts.hourOfTwelve()); }},
    {L"H", 2, [](const Parts& parts) { return spacePadded(parts.time.hour); }},
    {L"HH", 2, [](const Parts& parts) { return zeroPadded(parts.time.hour); }},
    {L"m", 2, [](const Parts& parts) { return spacePadded(parts.time.minute); }},
    {L"mm", 2, [](const Parts& parts) { return zeroPadded(parts.time.minute); }},
    {L"s", 2, [](const Parts& parts) { return spacePadded(parts.time.second); }},
    {L"ss", 2, [](const Parts& parts) { return zeroPadded(parts.time.second); }},
    {L"t", 1, [](const Parts& parts) { return std::wstring(left(parts.halfOfDay, 1)); }},
    {L"tt", 0, [](const Parts& parts) { return std::wstring(parts.halfOfDay); }},
};

constexpr std::wstring_view dateLetters = L"yMd";
constexpr std::wstring_view timeLetters = L"hHmst";

bool isTokenLetter(wchar_t character, PictureTokens tokens)
{
    return (tokens != PictureTokens::time && dateLetters.find(character) != npos) ||
           (tokens != PictureTokens::date && timeLetters.find(character) != npos);
}

/// Hands each token to `takeToken` and the text between them to `takeLiteral`. False when it is not a picture.
template <typename TakeToken, typename TakeLiteral>
bool parsePicture(std::wstring_view picture, PictureTokens tokens, TakeToken takeToken, TakeLiteral takeLiteral)
{
    while (!picture.empty()) {
        const wchar_t first = picture.front();
        std::size_t length = 1;
        if (first == L'"' || first == L'\'') {
            const std::size_t closingQuote = picture.find(first, 1);
            if (closingQuote == npos)
                return false;
            takeLiteral(picture.substr(1, closingQuote - 1));
            length = closingQuote + 1;
        } else if (isTokenLetter(first, tokens)) {
            const std::wstring_view letters = picture.substr(0, picture.find_first_not_of(first));
            const Token* token = std::ranges::find(allTokens, letters, &Token::letters);
            if (token == std::end(allTokens))
                return false;
            takeToken(*token);
            length = letters.size();
        } else {
            takeLiteral(picture.substr(0, 1));
        }
        picture.remove_prefix(length);
    }
    return true;
}

// Numbers

struct Halves
{
    std::wstring_view whole;
    std::wstring_view fraction;
};

Halves splitAtPoint(std::wstring_view text)
{
    const std::size_t point = text.find(L'.');
    return {text.substr(0, point), point == npos ? std::wstring_view() : text.substr(point + 1)};
}

bool isNumberPicture(const Halves& picture)
{
    return picture.whole.find_first_not_of(L"#0,") == npos && picture.fraction.find_first_not_of(L"#0") == npos &&
           !picture.whole.starts_with(L',') && !(picture.whole.empty() && picture.fraction.empty());
}

/// What a place of the picture shows when the number has no digit for it.
wchar_t fillerOf(wchar_t place)
{
    return place == L'0' ? L'0' : L' ';
}

std::wstring fitWholePart(std::wstring_view picture, std::wstring_view digits, std::wstring_view thousandsSeparator)
{
    std::size_t placesLeft = picture.size() - std::ranges::count(picture, L',');
    const std::size_t surplus = digits.size() - std::min(digits.size(), placesLeft);
    std::wstring text(digits.substr(0, surplus));
    bool hasStarted = surplus > 0;
    for (const wchar_t place : picture) {
        if (place != L',') {
            text += placesLeft <= digits.size() ? digits[digits.size() - placesLeft] : fillerOf(place);
            hasStarted = hasStarted || text.back() != L' ';
            --placesLeft;
        } else if (hasStarted) {
            text += thousandsSeparator;
        }
    }
    return text;
}

std::wstring fitFraction(std::wstring_view picture, std::wstring_view digits)
{
    std::wstring text(left(digits, picture.size()));
    for (const wchar_t place : mid(picture, digits.size()))
        text += fillerOf(place);
    return text;
}

} // namespace

std::optional<std::wstring> formatWithPicture(DateTime value, std::wstring_view picture, PictureTokens tokens,
                                              const AmPmTexts& amPm)
{
    const Parts parts{dayNumberToDate(value.day), dayOfWeek(value.day), secondOfDayToTime(value.second),
                      isAfternoon(value.second) ? amPm.pm : amPm.am};
    std::wstring text;
    const auto takeToken = [&](const Token& token) {
        const bool isOfDate = isTokenLetter(token.letters.front(), PictureTokens::date);
        if (isOfDate ? value.day != invalidDay : value.second != invalidTime)
            text += token.text(parts);
    };
    if (!parsePicture(picture, tokens, takeToken, [&](std::wstring_view literal) { text += literal; }))
        return std::nullopt;
    return value == DateTime{} ? std::wstring() : text;
}

std::size_t estimatePictureLength(std::wstring_view picture, std::size_t amPmLength, PictureTokens tokens)
{
    std::size_t length = 0;
    const auto takeToken = [&](const Token& token) { length += token.longestText ? token.longestText : amPmLength; };
    const auto takeLiteral = [&](std::wstring_view literal) { length += literal.size(); };
    return parsePicture(picture, tokens, takeToken, takeLiteral) ? std::min(length, maxStringLength) : maxStringLength;
}

std::optional<std::wstring> applyNumberPicture(std::wstring_view picture, std::wstring_view thousandsSeparator,
                                               std::wstring_view decimalSeparator, std::wstring_view number)
{
    const Halves places = splitAtPoint(picture);
    if (!isNumberPicture(places))
        return std::nullopt;

    // A sign, a currency symbol and an exponent go around the digits, and take no digit's place.
    std::size_t start = std::min(number.find_first_of(L"0123456789"), number.size());
    if (start > 0 && number[start - 1] == L'.' && number.find(L'.', start) == npos)
        --start;
    const std::size_t end = std::min(number.find_first_not_of(L"0123456789.", start), number.size());
    const std::wstring_view prefix = number.substr(0, start);
    const std::wstring_view suffix = number.substr(end);
    const Halves digits = splitAtPoint(number.substr(start, end - start));

    const bool hasExponent = suffix.starts_with(L'e');
    std::wstring text = fitWholePart(places.whole, digits.whole, hasExponent ? L"" : thousandsSeparator);
    // The prefix uses up the blanks in front, so that a column of numbers keeps its width.
    const std::size_t blanks = std::min(text.find_first_not_of(L' '), text.size());
    const std::size_t used = std::min(blanks, prefix.size());
    text.replace(blanks - used, used, prefix);

    if (!places.fraction.empty())
        text.append(decimalSeparator).append(fitFraction(places.fraction, digits.fraction));
    if (hasExponent)
        text.erase(text.find_last_not_of(L' ') + 1);
    return text.append(suffix);
}

} // namespace zentyr
