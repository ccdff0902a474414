/*
 * Builds, converts, compares and spells the typed values of highlighting conditions, and moves
 * them to and from records and archives. Values come from createValue, or from the two read
 * functions, which pick a kind by its stored tag and let the new object load its own data. The
 * base class does the shared work: it checks kinds before it hands a pair to a kind's compareWith,
 * and passes a kind's valueBytes to the text formatters. Amounts stay in hundredths throughout, so
 * numbers and currency amounts compare and convert without rescaling.
 */
#include "formats/highlighting/HighlightingValue.h"

#include "formats/highlighting/HighlightingValueKinds.h"

#include "formats/highlighting/HighlightingRecords.h"
#include "formats/valuetext/PlainValueText.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamMessages.h"
#include "support/strings/NumberText.h"
#include "support/strings/Strings.h"

#include <cmath>
#include <limits>

namespace zentyr {
namespace {

// Needs nothing but the less-than operator; a pair in which neither side is less gives 0.
template <class Number>
int threeWay(Number a, Number b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

/// A field value of an integer type, as a double.
double integerValue(ValueType type, const void* data)
{
    // The caller has already tested isIntegerType, so the default branch stands for uint32. A
    // double holds each of these integers exactly.
    switch (type) {
    case ValueType::int8: return *static_cast<const std::int8_t*>(data);
    case ValueType::uint8: return *static_cast<const std::uint8_t*>(data);
    case ValueType::int16: return *static_cast<const std::int16_t*>(data);
    case ValueType::uint16: return *static_cast<const std::uint16_t*>(data);
    case ValueType::int32: return *static_cast<const std::int32_t*>(data);
    default: return *static_cast<const std::uint32_t*>(data);
    }
}

// The kind may be a tag or word cast straight from stored data, so it need not be one of the
// enumerators. Such a word, like the base tag 343, falls through to null, and the callers turn
// that into an error status.
std::unique_ptr<HighlightingValue> createOfKind(HighlightingValueKind kind)
{
    switch (kind) {
    case HighlightingValueKind::string: return std::make_unique<HighlightingStringValue>();
    case HighlightingValueKind::currency: return std::make_unique<HighlightingCurrencyValue>();
    case HighlightingValueKind::number: return std::make_unique<HighlightingNumberValue>();
    case HighlightingValueKind::date: return std::make_unique<HighlightingDateValue>();
    case HighlightingValueKind::dateTime: return std::make_unique<HighlightingDateTimeValue>();
    case HighlightingValueKind::time: return std::make_unique<HighlightingTimeValue>();
    case HighlightingValueKind::boolean: return std::make_unique<HighlightingBooleanValue>();
    case HighlightingValueKind::base: break;
    }
    return nullptr;
}

/// The trailing blanks that comparisons of strings leave out.
std::wstring_view withoutTrailingBlanks(std::wstring_view text)
{
    const std::size_t end = text.find_last_not_of(L" \t\r\n\f\v\u00A0\u3000");
    return end == std::wstring_view::npos ? std::wstring_view() : text.substr(0, end + 1);
}

} // namespace

// Making and converting

std::unique_ptr<HighlightingValue> HighlightingValue::createValue(ValueType type, const void* data, bool caseSensitive,
                                                                  bool inHundredths)
{
    // With inHundredths the data is taken as it stands, for integer types too: 1250 stays 1250 and
    // means 12.5. Without it, 12.5 becomes 1250.
    const auto scaled = [&](double value) { return inHundredths ? value : value * numberScale; };
    const double noNumber = 0;
    // Integer types have no case in the switch below. They share the number kind and differ from a
    // plain number by the whole-number flag.
    if (isIntegerType(type))
        return std::make_unique<HighlightingNumberValue>(data ? scaled(integerValue(type, data)) : noNumber, true);

    switch (type) {
    case ValueType::number:
        return std::make_unique<HighlightingNumberValue>(data ? scaled(*static_cast<const double*>(data)) : noNumber);
    case ValueType::currency:
        return std::make_unique<HighlightingCurrencyValue>(data ? scaled(*static_cast<const double*>(data)) : noNumber);
    case ValueType::boolean:
        // Field Booleans are read as 16-bit words, and anything but zero counts as true. Null data
        // gives false.
        return std::make_unique<HighlightingBooleanValue>(data && *static_cast<const std::uint16_t*>(data) != 0);
    case ValueType::date:
        return std::make_unique<HighlightingDateValue>(data ? *static_cast<const std::int32_t*>(data) : -1);
    case ValueType::time:
        return std::make_unique<HighlightingTimeValue>(data ? *static_cast<const std::int32_t*>(data) : 0);
    case ValueType::dateTime: {
        // The data is two consecutive 32-bit words, first the day and then the seconds.
        const auto* words = static_cast<const std::int32_t*>(data);
        return words ? std::make_unique<HighlightingDateTimeValue>(words[0], words[1])
                     : std::make_unique<HighlightingDateTimeValue>();
    }
    case ValueType::string:
        return std::make_unique<HighlightingStringValue>(data ? static_cast<const wchar_t*>(data) : L"", caseSensitive);
    default: return nullptr;
    }
}

// The slot is replaced or altered only once canConvertTo has agreed, so a false result leaves the
// caller's value untouched. An empty slot also gives false.
bool HighlightingValue::convertValue(ValueType type, std::unique_ptr<HighlightingValue>& slot)
{
    if (!slot)
        return false;
    if (slot->valueType() == type)
        return true;
    if (!slot->canConvertTo(type))
        return false;

    // In each branch that replaces the object, the new value is built from the old one before the
    // assignment frees it. The cast pointers dangle after that and must not be used again.
    if (auto* number = dynamic_cast<HighlightingNumberValue*>(slot.get())) {
        if (type == ValueType::currency)
            slot = std::make_unique<HighlightingCurrencyValue>(number->hundredths());
        else
            number->setWholeNumber(type != ValueType::number);
    } else if (auto* currency = dynamic_cast<HighlightingCurrencyValue*>(slot.get())) {
        // Both kinds count in hundredths, so 1250 passes over unscaled and still means 12.5.
        slot = std::make_unique<HighlightingNumberValue>(currency->hundredths(), isIntegerType(type));
    } else if (auto* dateTime = dynamic_cast<HighlightingDateTimeValue*>(slot.get())) {
        // The seconds are dropped here, so a date-time turned into a date and back comes out with
        // 0 seconds.
        slot = std::make_unique<HighlightingDateValue>(dateTime->day());
    } else if (auto* date = dynamic_cast<HighlightingDateValue*>(slot.get())) {
        slot = std::make_unique<HighlightingDateTimeValue>(date->word(), 0);
    }
    return true;
}

bool HighlightingValue::canConvertTo(ValueType type) const
{
    return type == valueType();
}

// Comparing

bool HighlightingValue::comparesWith(const HighlightingValue& other) const
{
    // This test guards the static casts in the compareWith overrides, which do no checking of
    // their own. Numbers and currency amounts may mix because both are
    // HighlightingHundredthsValue.
    return kind() == other.kind() || (isNumeric() && other.isNumeric());
}

std::optional<int> HighlightingValue::compare(const HighlightingValue& other) const
{
    if (!comparesWith(other))
        return std::nullopt;
    return compareWith(other);
}

bool HighlightingValue::isEqual(const CSObject& other) const
{
    if (this == &other)
        return true;
    const auto* value = dynamic_cast<const HighlightingValue*>(&other);
    // Stricter than compare: a number 5 and a currency amount 5 compare as 0, yet are not equal
    // here because their kinds differ. The kind test must stay ahead of compareWith, which casts
    // without checking.
    return value && value->kind() == kind() && compareWith(*value) == 0;
}

bool HighlightingValue::isLessThan(const CSSortableObject& other) const
{
    const auto* value = dynamic_cast<const HighlightingValue*>(&other);
    return value && value != this && comparesWith(*value) && compareWith(*value) < 0;
}

int HighlightingStringValue::compareWith(const HighlightingValue& other) const
{
    const auto& that = static_cast<const HighlightingStringValue&>(other);
    // Trailing blanks are cut on both sides, so "abc  " matches "abc", while leading blanks still
    // count. The case rule is taken from this value, not from the other one.
    return compareStrings(withoutTrailingBlanks(m_text), withoutTrailingBlanks(that.m_text),
                          m_caseSensitive ? Case::match : Case::ignore);
}

int HighlightingHundredthsValue::compareWith(const HighlightingValue& other) const
{
    const auto& that = static_cast<const HighlightingHundredthsValue&>(other);
    // Both sides go through the same rounding first, so that a difference it removes, such as the
    // noise of floating-point arithmetic, does not decide the result.
    return threeWay(roundToSignificant(m_hundredths), roundToSignificant(that.m_hundredths));
}

int HighlightingWordValue::compareWith(const HighlightingValue& other) const
{
    return threeWay(m_word, static_cast<const HighlightingWordValue&>(other).m_word);
}

int HighlightingBooleanValue::compareWith(const HighlightingValue& other) const
{
    return threeWay(value(), static_cast<const HighlightingBooleanValue&>(other).value());
}

int HighlightingDateTimeValue::compareWith(const HighlightingValue& other) const
{
    const auto& that = static_cast<const HighlightingDateTimeValue&>(other);
    // The seconds matter only when the days are equal.
    const int byDay = threeWay(day(), that.day());
    return byDay != 0 ? byDay : threeWay(seconds(), that.seconds());
}

// Texts

std::wstring HighlightingValue::displayText() const
{
    std::wstring text;
    const FieldValueBytes value = valueBytes();
    formatValueAsText(value.type, value.bytes, text, {.allDecimals = true});
    return text;
}

std::wstring HighlightingValue::formulaLiteralText() const
{
    std::wstring text;
    const FieldValueBytes value = valueBytes();
    formatValueAsFormulaLiteral(value.type, value.bytes, LiteralForm::convertDates, text);
    return text;
}

std::wstring HighlightingCurrencyValue::formulaLiteralText() const
{
    // Without a currency symbol, so that the literal means the same in every locale.
    std::wstring text;
    // The number type reads the same hundredths, so the amount is passed as it is.
    formatValueAsFormulaLiteral(ValueType::number, &m_hundredths, LiteralForm::convertDates, text);
    return text;
}

// A quote is doubled, and a line break closes the literal, adds the character by chr and opens it
// again. The text a, CR, LF, b becomes "a"+chr(13)+chr(10)+"b".
std::wstring HighlightingStringValue::formulaLiteralText() const
{
    constexpr std::wstring_view joins[] = {L"\"+chr(13)+chr(10)+\"", L"\"+chr(13)+\"", L"\"+chr(10)+\""};
    std::wstring literal = L"\"";
    for (std::size_t at = 0; at < m_text.size(); ++at) {
        const wchar_t c = m_text[at];
        if (c == L'"') {
            literal += L"\"\"";
        } else if (c == L'\r' && at + 1 < m_text.size() && m_text[at + 1] == L'\n') {
            // The pair is tested before a lone CR, and the extra step skips its LF, which would
            // otherwise be written a second time.
            literal += joins[0];
            ++at;
        } else if (c == L'\r') {
            literal += joins[1];
        } else if (c == L'\n') {
            literal += joins[2];
        } else {
            literal += c;
        }
    }
    return literal + L'"';
}

// For a whole number the returned pointer leads into m_whole, a buffer of this object that the
// next call may overwrite. Use the bytes before calling again or changing the value.
HighlightingValue::FieldValueBytes HighlightingNumberValue::valueBytes() const
{
    if (!m_wholeNumber)
        return {ValueType::number, &m_hundredths};
    // The whole part, as the integer that it is where one holds it: an unsigned field's values go past the signed
    // ones, and a number made whole keeps its size. Cut short, it would give another condition, and another value
    // once a file holds it as text.
    const double whole = std::isfinite(m_hundredths) ? std::trunc(m_hundredths / numberScale) : 0;
    // Truncation is towards zero: 1250 hundredths give 12, and -1250 give -12. A whole part of
    // 3,000,000,000 is too large for int32 and goes on to the uint32 case.
    if (whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()) {
        m_whole.signedWhole = static_cast<std::int32_t>(whole);
        return {ValueType::int32, &m_whole.signedWhole};
    }
    if (whole > 0 && whole <= std::numeric_limits<std::uint32_t>::max()) {
        m_whole.unsignedWhole = static_cast<std::uint32_t>(whole);
        return {ValueType::uint32, &m_whole.unsignedWhole};
    }
    // Reached by wholes outside both integer ranges, such as 5,000,000,000 or -3,000,000,000. They
    // go out as a number, hence scaled back to hundredths but without the fraction.
    m_whole.hundredths = whole * numberScale;
    return {ValueType::number, &m_whole.hundredths};
}

bool HighlightingNumberValue::isWholePastIntegers() const
{
    // The valueBytes call does more than report the type: when the result is true it has just
    // filled m_whole.hundredths, which both text functions below then read.
    return m_wholeNumber && valueBytes().type == ValueType::number;
}

std::wstring HighlightingNumberValue::displayText() const
{
    if (!isWholePastIntegers())
        return HighlightingValue::displayText();
    std::wstring text;
    formatValueAsText(ValueType::number, &m_whole.hundredths, text, {.noDecimals = true});
    return text;
}

std::wstring HighlightingNumberValue::formulaLiteralText() const
{
    if (!isWholePastIntegers())
        return HighlightingValue::formulaLiteralText();
    // The whole part holds no decimals to write.
    const std::wstring text = numberToTenDecimalText(m_whole.hundredths);
    // If the text has no point, find gives npos and substr keeps all of it.
    return text.substr(0, text.find(L'.'));
}

const void* HighlightingBooleanValue::rawBytes() const
{
    // The flag is refreshed on each call, because the pointer handed out leads to this member and
    // not to value() itself.
    m_flag = value() ? 1 : 0;
    return &m_flag;
}

// Records

Status HighlightingValue::writeValueRecords(CSRecordStream& stream) const
{
    // The empty base record must come before the data, since readValue expects it there.
    RETURN_IF_ERROR(stream.beginRecord(highlightingValueRecord(kind())));
    RETURN_IF_ERROR(stream.writeRecord(highlightingValueBaseRecord));
    RETURN_IF_ERROR(writeData(stream));
    return stream.endRecord();
}

Status HighlightingValue::readValue(CSRecordStream& stream, std::unique_ptr<HighlightingValue>& value)
{
    // The result is cleared first and set only after the record has been closed, so a failure at
    // any step leaves the caller with null and not a half-read value.
    value.reset();
    RecordHeader header;
    // The range starts at 344, so a base record 343 is passed over and not taken for a value.
    RETURN_IF_ERROR(findHighlightingRecord(stream, firstHighlightingValueTag, lastHighlightingValueTag, header));
    std::unique_ptr<HighlightingValue> made = createOfKind(static_cast<HighlightingValueKind>(header.tag));
    if (!made)
        return Status::notSupported;
    RETURN_IF_ERROR(stream.readRecord(highlightingValueBaseRecord));
    RETURN_IF_ERROR(made->readData(stream));
    RETURN_IF_ERROR(stream.closeRecord());
    value = std::move(made);
    return Status::ok;
}

// The archive form

Status HighlightingValue::storeToArchive(CSArchive& archive) const
{
    RETURN_IF_ERROR(archive.writeInt(static_cast<int>(kind())));
    return storeData(archive);
}

Status HighlightingValue::readValueFromArchive(CSArchive& archive, std::unique_ptr<HighlightingValue>& value)
{
    value.reset();
    std::uint16_t word = 0;
    RETURN_IF_ERROR(archive.readWord(word));
    std::unique_ptr<HighlightingValue> made = createOfKind(static_cast<HighlightingValueKind>(word));
    if (!made)
        return Status::memoryFull;
    // The value is handed over only after its data has loaded; until then the caller's pointer
    // stays null.
    RETURN_IF_ERROR(made->loadData(archive));
    value = std::move(made);
    return Status::ok;
}

} // namespace zentyr
