// A formula as the formula expert sees it: one call of a custom function, whose arguments are fields and values.
//
// The compiler recognises formulas of this form and leaves the call with the formula's definition, so that the expert
// can open it again.
#pragma once

#include "fields/FieldUse.h"
#include "formula/FormulaKind.h"
#include "formula/text/FormulaExpertValue.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zentyr {

class FormulaExpertArgument
{
public:
    enum class Kind {
        field,
        constant,      ///< a value that the user entered
        defaultValue,  ///< one of those that the function's author offers
        optionalValue, ///< the one that the function takes when the argument is left out
    };

    explicit FormulaExpertArgument(RDFieldDefinition& field) : m_kind(Kind::field), m_field(&field) {}
    explicit FormulaExpertArgument(FormulaExpertValue value, Kind kind = Kind::constant)
        : m_kind(kind), m_value(std::move(value))
    {}

    Kind kind() const { return m_kind; }
    /// One of these two is null.
    RDFieldDefinition* field() const { return m_field.get(); }
    const FormulaExpertValue* value() const { return m_value ? &*m_value : nullptr; }

    std::wstring getDisplayText() const;
    std::wstring getFormulaText(FormulaSyntax syntax) const;

private:
    Kind m_kind;
    FieldUse m_field;
    std::optional<FormulaExpertValue> m_value;
};

/// An argument that the user has not filled in yet is empty.
using FormulaExpertArgumentList = std::vector<std::optional<FormulaExpertArgument>>;

class FormulaExpertCall
{
public:
    FormulaExpertCall(RDFieldDefinition& customFunction, FormulaExpertArgumentList arguments)
        : m_customFunction(&customFunction), m_arguments(std::move(arguments))
    {}

    /// Null once the function has been deleted.
    RDFieldDefinition* customFunction() const { return m_customFunction.get(); }
    const FormulaExpertArgumentList& arguments() const { return m_arguments; }

    /// The whole formula, with a closing line break.
    std::wstring getFormulaText(FormulaSyntax syntax) const;

private:
    FieldUse m_customFunction;
    FormulaExpertArgumentList m_arguments;
};

} // namespace zentyr
