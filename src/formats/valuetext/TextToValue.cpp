/*
 * Converts typed text into the stored bytes of a value of a given type. The entry points differ in
 * where type and size come from and in whether they pass a `valid` pointer; they all meet in
 * convertTextToValue, which picks a reader by type, pads the bytes and, if validity was asked for,
 * empties a badly written value. Numbers are first brought to a plain form with a leading "-" and
 * a "." and then parsed without regard to locale. Symbols and Boolean words are looked up in the
 * default field formats at each call, so the same text can give another value once those formats
 * change.
 */
#include "formats/valuetext/TextToValue.h"

#include "fields/RDFieldDefinition.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/valuetext/NumberValueText.h"
#include "support/strings/Strings.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace zentyr {
namespace {

constexpr std::size_t npos = std::wstring::npos;

std::wstring withPlainSpaces(std::wstring_view text)
{
    std::wstring result(text);
    // Callers pass both the text and the format's symbols through this, so a thousand symbol that
    // is a no-break space also matches a typed space.
    std::ranges::replace(result, noBreakSpace, L' ');
    return result;
}

void replaceFirst(std::wstring& text, std::wstring_view from, std::wstring_view to)
{
    // An empty `from` would be found at position 0, and `to` would then be inserted in front of
    // the text.
    if (const std::size_t position = from.empty() ? npos : text.find(from); position != npos)
        text.replace(position, from.size(), to);
}

bool isSign(wchar_t character)
{
    return character == L'+' || character == L'-';
}

/// Turns each way of writing a sign into a leading "-", or none.
std::wstring withLeadingSign(std::wstring_view text)
{
    if (text.empty())
        return {};

    // One notation is removed, the first that fits: "5-" and "(5)" both become "-5", and "+5"
    // becomes "5". In "-(5)" the brackets stay and are reported later as stray characters.
    bool negative = false;
    if (isSign(text.front())) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    } else if (isSign(text.back())) {
        negative = text.back() == L'-';
        text.remove_suffix(1);
    } else if (text.starts_with(L'(') && text.ends_with(L')')) {
        negative = true;
        text = text.substr(1, text.size() - 2);
    }
    return std::wstring(negative ? L"-" : L"").append(text);
}

std::size_t findStrayCharacter(std::wstring_view text, std::wstring_view decimalSymbol)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An exponent is accepted only with its sign, so "1e+5" passes and the "e" of "1e5" is
        // stray. The sign is skipped along with the letter.
        const bool isExponent = (text[i] == L'e' || text[i] == L'E') && i + 1 < text.size() && isSign(text[i + 1]);
        if (isExponent)
            ++i;
        else if (!isDigit(text[i]) && text[i] != L'-' && text.substr(i, 1) != decimalSymbol)
            return i;
    }
    // This check is loose about order: "1-2" and "1.2.3" pass it. readNumber refuses them, because
    // its parse stops before the end.
    return npos;
}

/// False if the number does not fit, which then keeps its low bits.
template <class Integer>
bool storeInteger(ValueBytes& value, std::int64_t number)
{
    // For example, 300 stored as uint8 keeps 44 and reports false.
    value.set(static_cast<Integer>(number));
    return std::in_range<Integer>(number);
}

/// Takes the digits that the text starts with, so that 12.7 is 12.
bool readInteger(ValueBytes& value, ValueType type, std::string_view text)
{
    std::int64_t number = 0;
    // When the digits overflow 64 bits, from_chars leaves `number` at 0, which fits every type;
    // this flag is what reports the failure.
    const bool fits =
        std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc::result_out_of_range;
    switch (type) {
    // The store stands on the left of && so that it happens even when `fits` is false.
    case ValueType::int8: return storeInteger<std::int8_t>(value, number) && fits;
    case ValueType::uint8: return storeInteger<std::uint8_t>(value, number) && fits;
    case ValueType::int16: return storeInteger<std::int16_t>(value, number) && fits;
    case ValueType::uint16: return storeInteger<std::uint16_t>(value, number) && fits;
    case ValueType::int32: return storeInteger<std::int32_t>(value, number) && fits;
    default: return storeInteger<std::uint32_t>(value, number) && fits;
    }
}

/// `digits` is the text that `number` was read from. The point is moved in that, since 1.1 times 100 is not quite 110
/// and so would not equal the same amount in a formula or a database.
double inHundredths(std::string_view digits, double number)
{
    double hundredths = number * numberScale;
    // Text that already has an exponent cannot take another, so it keeps the product. Otherwise
    // "1.1" is parsed again as "1.1e2" and gives exactly 110. If that parse fails, as it does for
    // no digits, the product stays.
    if (digits.find_first_of("eE") == digits.npos) {
        const std::string shifted = std::string(digits) + "e2";
        std::from_chars(shifted.data(), shifted.data() + shifted.size(), hundredths);
    }
    return hundredths;
}

// Each of these leaves the best that it can make of the text in `value`, and says whether the text was well written.

bool readNumber(ValueBytes& value, ValueType type, std::wstring_view text, NumberSymbols symbols)
{
    const CleanNumber clean = cleanNumberText(text, type, symbols);
    const std::string digits = toMultiByte(clean.text, CP_UTF8);

    double number = 0;
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    // The scaled number is tested, because a value near the top of the double range overflows only
    // when multiplied. The test also catches "inf" and "nan", which from_chars accepts.
    const bool isFinite = std::isfinite(number * numberScale);
    const bool wellWritten = clean.errorPosition == npos && error == std::errc() && stop == end && isFinite;

    // Integers are parsed again from the digits instead of being taken from the double. The double
    // parse still decides whether the text is well written, so "12.7" is valid for an integer and
    // gives 12.
    if (isIntegerType(type))
        return readInteger(value, type, digits) && wellWritten;
    // Only the part that was parsed is passed on: "12abc" gives "12" and is stored as 1200.
    value.set(isFinite ? inHundredths({digits.data(), stop}, number) : 0.0);
    return wellWritten;
}

bool readBoolean(ValueBytes& value, std::wstring_view text)
{
    constexpr std::int16_t neither = -1;
    std::wstring trueWord;
    std::wstring falseWord;
    defaultBooleanWords(trueWord, falseWord);

    const bool isTrue = equalsNoCase(text, L"TRUE") || equalsNoCase(text, trueWord);
    const bool isFalse = equalsNoCase(text, L"FALSE") || equalsNoCase(text, falseWord);
    // Unknown words store -1, which callers without `valid` get to see; with `valid` the value is
    // made null.
    value.set(static_cast<std::int16_t>(isTrue ? 1 : isFalse ? 0 : neither));
    return isTrue || isFalse;
}

bool readDateOrTime(ValueBytes& value, ValueType type, std::wstring_view text)
{
    const std::optional<DateTime> read = textToDateOrTime(type, text);
    // Nothing is stored on failure, so even the unchecked functions get no date or time out of an
    // unreadable text.
    if (!read)
        return false;

    if (type == ValueType::dateTime)
        value.set(*read);
    else
        value.set(type == ValueType::date ? read->day : read->second);
    return true;
}

void padWithZeros(ValueBytes& value, std::size_t size)
{
    // A null value stays null instead of turning into zeros, and a value that is already long
    // enough is not cut.
    if (value.isNull() || size <= value.size())
        return;
    std::vector<std::byte> padded(size);
    std::memcpy(padded.data(), value.get(), value.size());
    value.assign(padded.data(), size);
}

ValueBytes convertForField(const RDFieldDefinition* field, std::wstring_view text, bool* valid)
{
    if (!field)
        return convertTextToValue(ValueType::unknown, 0, text, valid, NumberSymbols::defaultFormat);
    // A negative length is raised to 0 first, since the cast would turn it into a huge size.
    const auto size = static_cast<std::size_t>(std::max(field->getLength(), 0));
    return convertTextToValue(field->getValueType(), size, text, valid, NumberSymbols::defaultFormat);
}

} // namespace

CleanNumber cleanNumberText(std::wstring_view text, ValueType type, NumberSymbols symbols)
{
    static const RDNumericFieldFormatInstance standardSymbols;
    const ValueType formatType = type == ValueType::currency ? type : ValueType::number;
    const RDNumericFieldFormatInstance& format =
        symbols == NumberSymbols::standard ? standardSymbols
                                           : getDefaultFieldFormats().getFormatForValueType(formatType)->numeric(type);

    std::wstring bare = withPlainSpaces(text);
    // The currency symbol goes before the thousand symbol, because it may contain it: where "."
    // groups thousands, "kr." would lose its point and no longer be found. With "€", "." and ","
    // as symbols, "(€1.234,50)" turns into "(1234,50)", then "-1234,50", and at last "-1234.50".
    replaceFirst(bare, withPlainSpaces(format.currencySymbol), L"");
    if (!format.thousandSymbol.empty())
        replaceAll(bare, withPlainSpaces(format.thousandSymbol), L"");

    const std::wstring decimalSymbol = withPlainSpaces(format.decimalSymbol);
    CleanNumber clean{withLeadingSign(trim(bare))};
    // The check runs before the decimal symbol is replaced, so a typed "." still counts as stray
    // where the symbol is a comma. The position refers to the cleaned text, not to what was typed.
    clean.errorPosition = findStrayCharacter(clean.text, decimalSymbol);
    replaceFirst(clean.text, decimalSymbol, L".");
    return clean;
}

ValueBytes convertTextToValue(ValueType type, std::size_t size, std::wstring_view text, bool* valid,
                              NumberSymbols symbols)
{
    ValueBytes value;
    // Strings, and types that no branch handles, keep this and count as well written.
    bool wellWritten = true;
    if (isNumericType(type))
        wellWritten = readNumber(value, type, text, symbols);
    else if (type == ValueType::boolean)
        wellWritten = readBoolean(value, text);
    else if (isDateOrTimeType(type))
        wellWritten = readDateOrTime(value, type, text);
    else if (type == ValueType::string)
        value.setText(size == 0 ? text : left(text, size));

    if (type != ValueType::string)
        padWithZeros(value, size);
    if (valid) {
        *valid = wellWritten;
        // Whoever asks for validity gets null for a bad text. Without `valid`, the reader's best
        // attempt is kept.
        if (!wellWritten)
            value.setNull();
    }
    return value;
}

ValueBytes textToValue(ValueType type, std::wstring_view text)
{
    return convertTextToValue(type, 0, text, nullptr, NumberSymbols::defaultFormat);
}

ValueBytes textToValueChecked(ValueType type, std::wstring_view text, bool& valid)
{
    return convertTextToValue(type, 0, text, &valid, NumberSymbols::defaultFormat);
}

ValueBytes textToFieldValue(const RDFieldDefinition* field, std::wstring_view text)
{
    return convertForField(field, text, nullptr);
}

ValueBytes textToFieldValueChecked(const RDFieldDefinition* field, std::wstring_view text, bool& valid)
{
    return convertForField(field, text, &valid);
}

void defaultBooleanWords(std::wstring& trueWord, std::wstring& falseWord)
{
    const BooleanOutputType type =
        getDefaultFieldFormats().getFormatForValueType(ValueType::boolean)->boolean().outputType;
    trueWord = booleanWord(true, type);
    falseWord = booleanWord(false, type);
    // Both words are replaced if either is empty, so the pair stays in one language and an empty
    // text cannot match an empty word.
    if (trueWord.empty() || falseWord.empty()) {
        trueWord = L"TRUE";
        falseWord = L"FALSE";
    }
}

} // namespace zentyr
