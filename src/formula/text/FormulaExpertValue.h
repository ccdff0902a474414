// A value that the user gives to an argument of a custom function in the formula expert: a simple value, a range or
// an array. It shows itself to the user and writes itself into formula text.
#pragma once

#include "fields/ValueType.h"
#include "formula/FormulaKind.h"
#include "formula/runtime/FLValue.h"
#include "support/strings/Strings.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zentyr {

struct FLParseNode;

class FormulaExpertValue
{
public:
    explicit FormulaExpertValue(FLValue value) : m_value(std::move(value)) {}

    /// A range of one or two simple values of one type. A missing bound's flag is added to `bounds`.
    static FormulaExpertValue range(const FormulaExpertValue* lower, const FormulaExpertValue* upper,
                                    RangeBounds bounds);

    /// The numbers, the bounds and the items are read and changed here.
    const FLValue& value() const { return m_value; }
    FLValue& value() { return m_value; }

    FormulaType getFormulaType() const { return m_value.type(); }
    std::wstring getDisplayText() const;
    std::wstring getFormulaText(FormulaSyntax syntax) const;
    /// The form in which a custom function stores the default values of its arguments.
    std::wstring getDefaultValueText() const;

    /// Simple values of one type are equal when they are exactly the same. A range or an array equals only itself.
    bool isEqual(const FormulaExpertValue& other) const;
    /// False for booleans, ranges, arrays and values of different types.
    bool isGreaterThan(const FormulaExpertValue& other, Case letterCase) const;

    /// A range that includes both its bounds, and they are equal.
    bool isSingleValue() const;
    /// Puts the two bounds of a range in order.
    void normalise(Case letterCase);

private:
    FLValue m_value;
};

/// From the bytes of a number, currency, boolean, date, time, date-time or string field; none for any other type.
std::optional<FormulaExpertValue> makeFormulaExpertValue(const void* bytes, ValueType type);

/// From a literal or an array literal of literals; none for any other node.
std::optional<FormulaExpertValue> makeValueFromConstantNode(const FLParseNode& node);

/// From text as a user types it; none when the type is not simple or the text is not understood.
std::optional<FormulaExpertValue> parseUserValueText(std::wstring_view text, FormulaType type);

/// The inverse of getDefaultValueText.
std::optional<FormulaExpertValue> parseFormulaValueText(std::wstring_view text, FormulaType type);

/// "Number", "Date Range Array" and so on; empty for what is not the type of a value.
std::wstring getFormulaTypeName(FormulaType type);

} // namespace zentyr
