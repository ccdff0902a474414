// How the type checker demands a type of an expression, and widens the expression to it.
//
// Conversions only widen: a number to a currency amount, a date to a date-time, a value to a range of that one value,
// a value or a range to an array of one item. Each shows in the tree as a node above the expression.
#pragma once

#include "formula/FormulaMessages.h"
#include "formula/typing/FLCompileContext.h"

#include <span>

namespace zentyr {

/// The types that some place accepts as they are, and the complaint about any other.
struct Requirement
{
    FormulaTypeSet accepted;
    Status message = CompileError::badTree;
    /// An array of accepted values gets the advice to subscript it instead.
    bool advisesSubscript = true;
};

namespace Require {

constexpr Requirement number{FormulaType::number, CompileError::numberRequired};
constexpr Requirement numberOrCurrency{{FormulaType::number, FormulaType::currency}, CompileError::numericRequired};
constexpr Requirement boolean{FormulaType::boolean, CompileError::booleanRequired};
constexpr Requirement string{FormulaType::string, CompileError::stringRequired};
constexpr Requirement dateOrDateTime{{FormulaType::date, FormulaType::dateTime}, CompileError::dateRequired};
constexpr Requirement simple{FormulaTypeSet::between(FormulaType::number, FormulaType::string),
                             CompileError::simpleValueRequired};
/// What can be the bound of a range.
constexpr Requirement ordered{FormulaTypeSet{FormulaType::number, FormulaType::currency} |
                                  FormulaTypeSet::between(FormulaType::date, FormulaType::string),
                              CompileError::orderedValueRequired};
constexpr Requirement array{FormulaTypeSet::between(FormulaType::numberArray, FormulaType::stringRangeArray),
                            CompileError::arrayRequired};

constexpr Requirement withoutAdvice(Requirement requirement)
{
    requirement.advisesSubscript = false;
    return requirement;
}

} // namespace Require

/// "A number is required here." and its like, for each type.
Status requiredMessage(FormulaType type);

bool require(FLCompileContext& context, const FLParseNode& node, const Requirement& requirement);
bool requireType(FLCompileContext& context, const FLParseNode& node, FormulaType type);

/// Gives the node the type as which formulas see a field value; an error for the types that they cannot use.
bool typeAsValueOf(FLCompileContext& context, FLParseNode& node, ValueType type);

/// Marks a variable that ends the expression in `slot` as one whose value is wanted. The slot may be empty.
void markValueStatement(NodePtr& slot);
void markValueStatements(NodePtr& list);

/// The same simple type, or both numeric, or both dates, whatever their shapes.
bool isSameFamily(FormulaType a, FormulaType b);

/// Which moment of its day a date stands for when it becomes a date-time.
enum class DayEdge { start, end };

// Each leaves an expression alone that has the property already.
bool convertToCurrency(FLCompileContext& context, NodePtr& slot);
bool convertToDateTime(FLCompileContext& context, NodePtr& slot, DayEdge edge = DayEdge::start);
bool convertToRange(FLCompileContext& context, NodePtr& slot);
bool convertToArray(FLCompileContext& context, NodePtr& slot);

/// When either child is made of currency amounts converts both to currency, and otherwise likewise for date-times.
bool convertChildrenToWiderBase(FLCompileContext& context, FLParseNode& node, DayEdge secondEdge = DayEdge::start);

bool coerceToType(FLCompileContext& context, FormulaType target, NodePtr& slot);

/// Widens `common`, which starts as `none`, so that it also holds the expression.
bool unifyTypes(FLCompileContext& context, FormulaType& common, NodePtr& slot);
bool coerceAllToType(FLCompileContext& context, FormulaType target, std::span<NodePtr* const> slots);

} // namespace zentyr
