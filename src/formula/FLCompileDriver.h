// The entrance to the formula compiler. Each formula interface owns one.
//
// A compile either gives the formula its code, type, size, flags and lists, or leaves it not compiled, with the first
// error as the thread's current error (see FLFormulaErrorInfo.h).
#pragma once

#include "fields/FieldUse.h"
#include "fields/ValueType.h"
#include "formula/syntax/FLParseNode.h"
#include "support/Status.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace zentyr {

class FLCompileContext;
class FLFormulaInterface;
class RDFormulaFieldDefinitionBase;

class FLCompileDriver
{
public:
    explicit FLCompileDriver(FLFormulaInterface& host) : m_host(host) {}

    /// Marks every formula of the report as not compiled.
    void initialise();

    /// A formula whose text decides its type, or a custom function.
    Status compileFormula(RDFormulaFieldDefinitionBase& formula);
    /// A formula that must yield a value of the given type.
    Status compileWithResultType(RDFormulaFieldDefinitionBase& formula, ValueType type);
    /// A formula that must yield a boolean.
    Status compileSelection(RDFormulaFieldDefinitionBase& formula);

    /// For the compile `parent`, which has met a formula or a custom function that is not compiled.
    Status compileReferenced(RDFormulaFieldDefinitionBase& formula, const FLCompileContext& parent);

    /// Replaces a summary call in a tree that was parsed from `formula` by a reference to the summary field.
    Status convertSummaryCall(RDFormulaFieldDefinitionBase& formula, NodePtr& call);

    /// Replaces a call whose value is fixed before the report runs, in a tree that was parsed from `formula`, by the
    /// literal of that value. A call that does not check, or whose value is not fixed, fails and stays as it was.
    Status foldConstantCall(RDFormulaFieldDefinitionBase& formula, NodePtr& call);

    /// Finds or creates the field that a text such as "{Orders.Amount}", "Sum ({a.x}, {a.y})" or "PageNumber" denotes.
    Status resolveFieldExpression(std::wstring_view text, FieldUse& field);

private:
    class Nesting;

    Status compile(RDFormulaFieldDefinitionBase& formula, std::optional<ValueType> requiredType, Status wrongType,
                   const FLCompileContext* parent = nullptr);

    FLFormulaInterface& m_host;
    unsigned m_nesting = 0; ///< compiles under way
    /// What has failed since the outermost compile began. Trying again for each reference would double the work at
    /// every link of a chain of formulas.
    std::unordered_map<const RDFormulaFieldDefinitionBase*, Status> m_failures;
};

} // namespace zentyr
