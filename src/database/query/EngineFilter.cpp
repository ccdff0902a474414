/*
 * Translates a report's selection tree into a filter object of the query engine. The tree is
 * walked recursively: a condition resolves its field, turns its values into variants and picks an
 * engine operator, and a junction combines the filters of its children. Where a value cannot be
 * given to the engine, as with a parameter reference, the condition goes without values and lets
 * every row through, so that the filter errs towards too many rows. The first error ends the whole
 * walk.
 */
#include "database/query/EngineFilter.h"

#include "database/DBDatabaseDefinition.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/EngineValues.h"
#include "framework/SafeArray.h"
#include "records/selection/DSSelectionFilter.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

// How a condition's list of values is read. Singles stand one by one, while ranges, patterns and
// prefixes come in pairs. Truth takes its operand from the test itself, and none ignores the list.
enum class Operands { none, truth, singles, ranges, patterns, prefixes };

struct OperatorForm
{
    QEOperator test;
    Operands operands;
};

// Tests for one value and for several share a form, since the number of operands makes the
// difference. A negated list or range takes notEqual with the same operands as its positive twin.
OperatorForm formOf(ConditionOperator test)
{
    using enum ConditionOperator;
    switch (test) {
    case equal:
    case oneOf: return {QEOperator::equal, Operands::singles};
    case notEqual:
    case notOneOf: return {QEOperator::notEqual, Operands::singles};
    case less: return {QEOperator::less, Operands::singles};
    case greater: return {QEOperator::greater, Operands::singles};
    case lessOrEqual: return {QEOperator::lessOrEqual, Operands::singles};
    case greaterOrEqual: return {QEOperator::greaterOrEqual, Operands::singles};
    case between:
    case inRanges: return {QEOperator::equal, Operands::ranges};
    case notBetween:
    case notInRanges: return {QEOperator::notEqual, Operands::ranges};
    // Both compare for equality; buildOperands supplies the true or false that tells them apart.
    case isTrue:
    case isFalse: return {QEOperator::equal, Operands::truth};
    case like:
    case likeAny: return {QEOperator::like, Operands::patterns};
    case notLike:
    case likeNone: return {QEOperator::notLike, Operands::patterns};
    case startsWith:
    case startsWithAny: return {QEOperator::startsWith, Operands::prefixes};
    case notStartsWith:
    case startsWithNone: return {QEOperator::notStartsWith, Operands::prefixes};
    case isNull: return {QEOperator::isNull, Operands::none};
    case isNotNull: return {QEOperator::isNotNull, Operands::none};
    default: return {QEOperator::equal, Operands::none}; // Without values the engine lets every row through.
    }
}

/// A backslash is a plain character to a report, and an escape to the engine.
Variant toPattern(const FieldValue& value)
{
    // Works on a copy, so the condition keeps its own text. Prefixes do not pass through here and
    // reach the engine unescaped.
    std::wstring pattern(valueAsText(value.bytes.get()));
    replaceAll(pattern, L"\\", L"\\\\");
    return Variant(std::wstring_view(pattern));
}

class FilterBuilder
{
public:
    FilterBuilder(const DBDatabaseDefinition& database, IQueryEngine& engine) : m_database(database), m_engine(engine)
    {}

    Status build(const DSFilterNode& node, ComPtr<IQEFilter>& filter) const
    {
        if (node.isCondition() && node.condition.field)
            return buildCondition(node.condition, filter);
        if (!node.isJunction())
            return reportError(Status::notSupported);

        // The owners keep the children's filters alive until createJunction has returned, because
        // the list passed to it holds bare pointers.
        std::vector<ComPtr<IQEFilter>> owners(node.children.size());
        std::vector<IQEFilter*> children;
        for (std::size_t i = 0; i < owners.size(); ++i) {
            RETURN_IF_ERROR(build(node.children[i], owners[i]));
            children.push_back(owners[i].get());
        }
        const QEJunction junction = node.kind == DSFilterNode::Kind::allOf ? QEJunction::all : QEJunction::any;
        return getComErrorDescription(m_engine.createJunction(junction, children, filter.put()));
    }

private:
    // Takes the condition by value, as the adaptation below may change it while the selection's
    // own tree must stay as it is.
    Status buildCondition(FieldCondition condition, ComPtr<IQEFilter>& filter) const
    {
        ComPtr<IQEField> field;
        RETURN_IF_ERROR(m_database.resolveField(*condition.field, field));
        // This must come before the operands are built, because it may change or remove the values
        // they are made from.
        if (field->valueType() == QEValueType::dateTime && condition.field->getValueType() != ValueType::dateTime)
            adaptToDateTimeColumn(condition);

        std::vector<Variant> operands;
        RETURN_IF_ERROR(buildOperands(condition, operands));
        // No operand leaves the variant empty, one is passed bare and several become an array: a
        // test for one of 3 values is sent as equal with an array of 3.
        Variant values;
        if (operands.size() == 1)
            values = std::move(operands.front());
        else if (!operands.empty())
            values = SafeArray::ofVariants(std::move(operands)).toVariant();
        const QEOperator test = formOf(condition.test).test;
        return getComErrorDescription(m_engine.createCondition(field.get(), test, values, filter.put()));
    }

    /// The report sees the column as a date, and so means whole days; or as a text, which no server can compare.
    static void adaptToDateTimeColumn(FieldCondition& condition)
    {
        // An absent bound counts as constant. A single bound that refers to another field is
        // enough to clear the list, as it has no date of its own to normalise. Tests for null
        // still work then, since they take no values.
        const auto isConstant = [](const FieldBound& value) { return !value || !value->referencedField; };
        if (condition.field->getValueType() == ValueType::date && std::ranges::all_of(condition.values, isConstant))
            condition.normaliseDates();
        else
            condition.values.clear();
    }

    Status buildOperands(const FieldCondition& condition, std::vector<Variant>& operands) const
    {
        const Operands form = formOf(condition.test).operands;
        const std::vector<FieldBound>& values = condition.values;
        if (form == Operands::truth)
            operands.emplace_back(condition.test == ConditionOperator::isTrue);
        // One parameter reference drops all operands, not just its own. If a test for one of 1, 2
        // and a parameter went on with 1 and 2 alone, rows that match the parameter would be lost.
        const auto isUnknown = [](const FieldBound& value) { return value && value->isParameterReference; };
        if (form == Operands::none || form == Operands::truth || std::ranges::any_of(values, isUnknown))
            return Status::ok;

        // Patterns and prefixes come as pairs of equal values.
        for (std::size_t i = 0; i < values.size(); i += form == Operands::singles ? 1 : 2) {
            Variant& operand = operands.emplace_back();
            // The values 1, 5, 10 and 20 give two ranges, 1 to 5 and 10 to 20. If the last pair
            // lacks its second value, that range has no upper bound.
            if (form == Operands::ranges)
                RETURN_IF_ERROR(buildRange(values[i], i + 1 < values.size() ? values[i + 1] : FieldBound(), operand));
            else if (form == Operands::patterns && values[i] && !values[i]->referencedField)
                operand = toPattern(*values[i]);
            else
                RETURN_IF_ERROR(buildValue(values[i], operand));
        }
        return Status::ok;
    }

    Status buildRange(const FieldBound& low, const FieldBound& high, Variant& range) const
    {
        const bool includesLow = low && low->inclusive;
        const bool includesHigh = high && high->inclusive;
        // Two inclusive bounds that compare equal become one plain value instead of a range. An
        // absent bound never counts as inclusive, so the bytes are compared only when both bounds
        // exist.
        if (includesLow && includesHigh && low->bytes == high->bytes)
            return buildValue(low, range);
        // An absent bound leaves its variant empty and its end not inclusive.
        Variant from;
        Variant to;
        RETURN_IF_ERROR(buildValue(low, from));
        RETURN_IF_ERROR(buildValue(high, to));
        return getComErrorDescription(m_engine.createRange(from, to, includesLow, includesHigh, range));
    }

    Status buildValue(const FieldBound& value, Variant& variant) const
    {
        // A reference is passed as the other field's engine object instead of a value. An absent
        // value leaves the variant as the caller made it, which is empty for every caller here.
        if (value && value->referencedField) {
            ComPtr<IQEField> field;
            RETURN_IF_ERROR(m_database.resolveField(*value->referencedField, field));
            variant = Variant(static_cast<IUnknown*>(field.get()));
        } else if (value) {
            // Each text type is passed as a string, whatever its own kind.
            variant = variantFromValue(value->bytes.get(), isTextType(value->type) ? ValueType::string : value->type);
        }
        return Status::ok;
    }

    // Held by reference only: the builder lives within one call of buildQueryEngineFilter, whose
    // engine pointer outlasts it.
    const DBDatabaseDefinition& m_database;
    IQueryEngine& m_engine;
};

} // namespace

Status buildQueryEngineFilter(const DBDatabaseDefinition& database, const DSSelectionFilter& selection,
                              ComPtr<IQEFilter>& filter)
{
    filter.reset();
    // A null filter with an ok status covers opposite cases: a selection that lets everything
    // through, and one that can never be true. The filter alone does not tell them apart; a query
    // learns of the second through DBQueryInfo::setSelectsNothing. The test for an empty selection
    // comes before the root is followed.
    if (selection.isEmpty() || selection.isFalse() || selection.root()->kind == DSFilterNode::Kind::assumedTrue)
        return Status::ok;
    ComPtr<IQueryEngine> engine;
    RETURN_IF_ERROR(database.getQueryEngineSession(engine));
    return FilterBuilder(database, *engine).build(*selection.root(), filter);
}

} // namespace zentyr
