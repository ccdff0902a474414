#include "formula/text/FormulaExpertValue.h"

#include "fields/values/ValueBytes.h"
#include "formats/valuetext/PlainValueText.h"
#include "formats/valuetext/TextToValue.h"
#include "formula/FormulaMessages.h"
#include "formula/syntax/FLParseNode.h"
#include "formula/text/FormulaWriting.h"
#include "support/strings/StringTable.h"

#include <vector>

namespace zentyr {
namespace {

/// A simple value other than a string, as a field would hold it.
struct FieldValue
{
    ValueType type;
    ValueBytes bytes = {};
};

/// A whole number becomes an integer, which is written without decimals.
FieldValue toFieldValue(const FLValue& value)
{
    FieldValue field{toValueType(value.type())};
    switch (value.type()) {
    case FormulaType::boolean: field.bytes.set(std::uint16_t{value.flag()}); break;
    case FormulaType::date: field.bytes.set(value.day()); break;
    case FormulaType::time: field.bytes.set(value.seconds()); break;
    case FormulaType::dateTime: field.bytes.set(DateTime{value.day(), value.seconds()}); break;
    default: field.bytes.set(value.scaled());
    }
    if (const auto whole = value.type() == FormulaType::number ? value.wholeNumber() : std::nullopt) {
        field.type = ValueType::int32;
        field.bytes.set(*whole);
    }
    return field;
}

bool holdsOneValue(const FLValue& range)
{
    return includesLowerBound(range.bounds()) && includesUpperBound(range.bounds()) && range.lower() == range.upper();
}

bool isGreater(const FLValue& a, const FLValue& b, Case letterCase)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case FormulaType::number:
    case FormulaType::currency: return a.scaled() > b.scaled();
    case FormulaType::date: return a.day() > b.day();
    case FormulaType::time: return a.seconds() > b.seconds();
    case FormulaType::dateTime: return DateTime{a.day(), a.seconds()} > DateTime{b.day(), b.seconds()};
    case FormulaType::string: return compareStrings(a.text(), b.text(), letterCase) > 0;
    default: return false;
    }
}

std::wstring displayTextOf(const FLValue& value);

std::wstring rangeDisplayText(const FLValue& range)
{
    const RangeBounds bounds = range.bounds();
    const std::wstring lower = displayTextOf(range.lower());
    if (holdsOneValue(range))
        return lower;
    if (!hasUpperBound(bounds))
        return (includesLowerBound(bounds) ? L"value >= " : L"value > ") + lower;
    const std::wstring belowUpper =
        (includesUpperBound(bounds) ? L"value <= " : L"value < ") + displayTextOf(range.upper());
    return hasLowerBound(bounds) ? lower + (includesLowerBound(bounds) ? L" <= " : L" < ") + belowUpper : belowUpper;
}

std::wstring displayTextOf(const FLValue& value)
{
    if (value.type() == FormulaType::string)
        return value.text();
    if (value.isRange())
        return rangeDisplayText(value);
    std::wstring text;
    if (value.isArray()) {
        for (const FLValue& item : value.items())
            text += displayTextOf(item) + L' ';
        return text;
    }
    const FieldValue field = toFieldValue(value);
    formatValueAsText(field.type, field.bytes.get(), text);
    return text;
}

std::wstring formulaTextOf(const FLValue& value, FormulaSyntax syntax);

std::wstring rangeFormulaText(const FLValue& range, FormulaSyntax syntax)
{
    const bool usesIs = syntax == FormulaSyntax::dedudOvovoz;
    const RangeBounds bounds = range.bounds();
    const std::wstring lower = formulaTextOf(range.lower(), syntax);
    const std::wstring upper = formulaTextOf(range.upper(), syntax);
    const bool includesLower = includesLowerBound(bounds);
    const bool includesUpper = includesUpperBound(bounds);
    if (holdsOneValue(range))
        return lower;
    if (!hasUpperBound(bounds))
        return (usesIs ? (includesLower ? L"Is >= " : L"Is > ") : (includesLower ? L"upFrom " : L"upFrom_ ")) + lower;
    if (!hasLowerBound(bounds))
        return (usesIs ? (includesUpper ? L"Is <= " : L"Is < ") : (includesUpper ? L"upTo " : L"upTo_ ")) + upper;
    return lower + (includesLower ? L" To" : L" _To") + (includesUpper ? L" " : L"_ ") + upper;
}

std::wstring formulaTextOf(const FLValue& value, FormulaSyntax syntax)
{
    const bool isDedudOvovoz = syntax == FormulaSyntax::dedudOvovoz;
    if (value.type() == FormulaType::string)
        return toStringLiteral(value.text());
    if (value.isRange())
        return rangeFormulaText(value, syntax);
    if (value.isArray()) {
        std::vector<std::wstring> items;
        for (const FLValue& item : value.items())
            items.push_back(formulaTextOf(item, syntax));
        return isDedudOvovoz ? L"Array (" + joinWithCommas(items) + L")" : L"[" + joinWithCommas(items) + L"]";
    }
    const FieldValue field = toFieldValue(value);
    std::wstring text;
    formatValueAsFormulaLiteral(field.type, field.bytes.get(),
                                isDedudOvovoz ? LiteralForm::convertCurrency : LiteralForm::convertDates, text);
    return text;
}

} // namespace

FormulaExpertValue FormulaExpertValue::range(const FormulaExpertValue* lower, const FormulaExpertValue* upper,
                                             RangeBounds bounds)
{
    FLValue range;
    if (!lower && !upper)
        return FormulaExpertValue(range);
    const RangeBounds missing = !lower ? RangeBounds::noLower : !upper ? RangeBounds::noUpper : RangeBounds{};
    range.setRange(toRangeType((lower ? lower : upper)->getFormulaType()), bounds | missing);
    if (lower)
        range.lower() = lower->value();
    if (upper)
        range.upper() = upper->value();
    return FormulaExpertValue(std::move(range));
}

std::wstring FormulaExpertValue::getDisplayText() const
{
    return displayTextOf(m_value);
}

std::wstring FormulaExpertValue::getFormulaText(FormulaSyntax syntax) const
{
    return formulaTextOf(m_value, syntax);
}

std::wstring FormulaExpertValue::getDefaultValueText() const
{
    const std::wstring text = getFormulaText(FormulaSyntax::zentyrScript);
    return m_value.type() == FormulaType::currency && text.starts_with(L'$') ? text.substr(1) : text;
}

bool FormulaExpertValue::isEqual(const FormulaExpertValue& other) const
{
    return isSimpleType(m_value.type()) ? m_value == other.m_value : this == &other;
}

bool FormulaExpertValue::isGreaterThan(const FormulaExpertValue& other, Case letterCase) const
{
    return isGreater(m_value, other.m_value, letterCase);
}

bool FormulaExpertValue::isSingleValue() const
{
    return m_value.isRange() && holdsOneValue(m_value);
}

void FormulaExpertValue::normalise(Case letterCase)
{
    if (m_value.isRange() && hasLowerBound(m_value.bounds()) && hasUpperBound(m_value.bounds()) &&
        isGreater(m_value.lower(), m_value.upper(), letterCase))
        m_value.swapEnds();
}

std::optional<FormulaExpertValue> makeFormulaExpertValue(const void* bytes, ValueType type)
{
    FLValue value;
    if (!bytes || toValueType(toFormulaType(type)) != type || !value.setFieldValue(type, bytes))
        return std::nullopt;
    return FormulaExpertValue(std::move(value));
}

std::optional<FormulaExpertValue> makeValueFromConstantNode(const FLParseNode& node)
{
    return isConstantValue(&node) ? std::optional(FormulaExpertValue(constantValue(node))) : std::nullopt;
}

std::optional<FormulaExpertValue> parseUserValueText(std::wstring_view text, FormulaType type)
{
    if (!isSimpleType(type))
        return std::nullopt;
    // What the user typed is taken only when all of it is a value: "12abc" is no number, nor is an empty text.
    bool valid = true;
    const ValueBytes bytes = textToValueChecked(toValueType(type), text, valid);
    if (!valid)
        return std::nullopt;
    return makeFormulaExpertValue(bytes.get(), toValueType(type));
}

std::optional<FormulaExpertValue> parseFormulaValueText(std::wstring_view text, FormulaType type)
{
    if (!isSimpleType(type))
        return std::nullopt;
    if (type == FormulaType::string) {
        constexpr std::size_t quotes = 2;
        std::wstring contents(text.size() < quotes ? std::wstring_view() : text.substr(1, text.size() - quotes));
        replaceAll(contents, L"\"\"", L"\"");
        return makeFormulaExpertValue(contents.c_str(), ValueType::string);
    }
    const ValueBytes bytes = convertTextToValue(toValueType(type), 0, text, nullptr, NumberSymbols::standard);
    return makeFormulaExpertValue(bytes.get(), toValueType(type));
}

std::wstring getFormulaTypeName(FormulaType type)
{
    // The names lie in two runs of the string table, each in the order of the types.
    if (!isSimpleType(baseType(type)))
        return {};
    const auto [firstType, firstName] = isSimpleType(type)
                                            ? std::pair(FormulaType::number, FormulaTypeName::number)
                                            : std::pair(FormulaType::numberRange, FormulaTypeName::numberRange);
    const int offset = static_cast<int>(type) - static_cast<int>(firstType);
    return loadString(static_cast<StringId>(static_cast<int>(firstName) + offset));
}

} // namespace zentyr
