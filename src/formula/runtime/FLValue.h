// A value that a formula computes with: a simple value, a range or an array.
//
// Values are plain objects that own their contents. They are made to be overwritten: the slots of the evaluator's
// stack and the formula variables keep the memory of their texts and items from one evaluation to the next, so that a
// warm evaluation allocates nothing.
//
// Reading a value as a type that it does not have gives a meaningless result, except that `lower` and `upper` may only
// be asked of a range.
#pragma once

#include "fields/ValueType.h"
#include "formula/FormulaType.h"
#include "formula/RangeBounds.h"
#include "formula/SourceSpan.h"
#include "support/dates/Dates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class ValueBytes;

/// The most items that the language puts into an array.
inline constexpr std::size_t maxArraySize = 1000;

/// How error reports show a null value.
inline constexpr wchar_t nullValueText[] = L"<null>";

class FLValue
{
public:
    /// The day or the seconds of a date, time or date-time that has none.
    static constexpr std::int32_t nullPart = -1;

    /// A value of type `none`.
    FLValue() = default;
    /// The default value of a type: see `setDefault`.
    explicit FLValue(FormulaType type) { setDefault(type); }
    FLValue(const FLValue& other) { *this = other; }
    FLValue(FLValue&&) noexcept = default;
    FLValue& operator=(const FLValue& other);
    FLValue& operator=(FLValue&&) noexcept = default;

    FormulaType type() const { return m_type; }
    /// A single number or currency amount.
    bool isNumeric() const { return m_type == FormulaType::number || m_type == FormulaType::currency; }
    bool isRange() const { return isSingleRangeType(m_type); }
    bool isArray() const { return isArrayType(m_type); }
    /// A date, time or date-time with neither a day nor a time of day. Values of other types are never null.
    bool isNull() const;

    /// The text of the expression that produced the value. The setters leave it alone.
    SourceSpan span() const { return m_span; }
    void setSpan(SourceSpan span) { m_span = span; }

    /// A number or currency amount in hundredths.
    double scaled() const { return m_scaled; }
    double number() const { return m_scaled / numberScale; }
    /// The number, if it is whole and fits 32 bits.
    std::optional<std::int32_t> wholeNumber() const;
    bool flag() const { return m_flag; }
    /// The day number of a date or date-time.
    std::int32_t day() const { return m_day; }
    /// The seconds since midnight of a time or date-time.
    std::int32_t seconds() const { return m_seconds; }
    DateTime dateTime() const { return {m_day, m_seconds}; }
    const std::wstring& text() const { return m_text; }
    std::wstring& text() { return m_text; }

    /// A range has both end values even where it has no bound; the missing one is its type's default.
    const FLValue& lower() const { return m_items[0]; }
    const FLValue& upper() const { return m_items[1]; }
    FLValue& lower() { return m_items[0]; }
    FLValue& upper() { return m_items[1]; }
    RangeBounds bounds() const { return m_bounds; }

    /// The items of an array, all of its element type.
    const std::vector<FLValue>& items() const { return m_items; }
    std::vector<FLValue>& items() { return m_items; }

    void clear() { m_type = FormulaType::none; }
    void setScaled(double scaled, FormulaType type = FormulaType::number)
    {
        m_type = type;
        m_scaled = scaled;
    }
    void setNumber(double number) { setScaled(number * numberScale); }
    void setBoolean(bool flag)
    {
        m_type = FormulaType::boolean;
        m_flag = flag;
    }
    void setDate(std::int32_t day) { setMoment(FormulaType::date, day, nullPart); }
    void setTime(std::int32_t seconds) { setMoment(FormulaType::time, nullPart, seconds); }
    void setDateTime(std::int32_t day, std::int32_t seconds) { setMoment(FormulaType::dateTime, day, seconds); }
    void setDateTime(DateTime value) { setDateTime(value.day, value.second); }
    void setString(std::wstring_view text)
    {
        m_type = FormulaType::string;
        m_text.assign(text);
    }
    /// Becomes a range of two default values, for the caller to fill in.
    void setRange(FormulaType rangeType, RangeBounds bounds);
    void setBounds(RangeBounds bounds) { m_bounds = bounds; }
    /// Becomes an array of `count` default values.
    void setArray(FormulaType arrayType, std::size_t count = 0);
    /// Zero, false, null, the empty text, a range of two such values, or an empty array.
    void setDefault(FormulaType type);
    /// Takes the value of a field from its bytes, which must not be null. False for a type that formulas cannot use.
    bool setFieldValue(ValueType type, const void* bytes);
    /// The reverse, for a simple value. False for any other.
    bool getFieldValue(ValueBytes& bytes) const;

    /// Turns the null ends of a range into absent bounds, and gives absent bounds the default value.
    void normalizeRange();
    /// Lets the ends of a range with both bounds change places.
    void swapEnds();
    /// Relabels numbers as currency amounts or the reverse, or dates as date-times without a time, whatever the shape.
    void setBaseType(FormulaType simpleType);
    /// Takes a type that differs only in name: numbers and currency amounts, or two empty arrays. False for any other.
    bool adoptType(FormulaType type);

    /// The value as error reports show it. This is not formula text.
    std::wstring displayText() const;

    /// Exactly the same type and contents. The language's own comparisons are in ValueComparison.h.
    bool operator==(const FLValue& other) const;

private:
    void setMoment(FormulaType type, std::int32_t day, std::int32_t seconds)
    {
        m_type = type;
        m_day = day;
        m_seconds = seconds;
    }

    FormulaType m_type = FormulaType::none;
    bool m_flag = false;
    RangeBounds m_bounds = RangeBounds::bothIncluded;
    SourceSpan m_span;
    double m_scaled = 0;
    std::int32_t m_day = nullPart;
    std::int32_t m_seconds = nullPart;
    std::wstring m_text;
    std::vector<FLValue> m_items; ///< the items of an array, or the two ends of a range
};

} // namespace zentyr
