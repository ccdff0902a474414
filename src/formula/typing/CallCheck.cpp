/*
 * Checks one call node and rewrites it in place: the counts and types of the arguments come first,
 * then one of the success steps gives the slot a type or a new node. Failures are recorded in the
 * context and come back as false, so that a rule can chain its steps with `&&`. The argument slots
 * are gathered once, at construction, and point into the call's own tree.
 */
#include "formula/typing/CallCheck.h"

#include "formula/syntax/LiteralRecognition.h"

namespace zentyr {

CallCheck::CallCheck(FLCompileContext& context, NodePtr& slot)
    : m_context(context), m_slot(slot), m_function(slot->first->function), m_arguments(listSlots(slot->second))
{}

FormulaType CallCheck::typeOf(std::size_t index) const
{
    return index < count() ? argument(index).valueType : FormulaType::none;
}

bool CallCheck::takeArguments(std::size_t required, std::size_t most) const
{
    if (count() > most)
        return m_context.recordError(CompileError::tooManyArguments, *listNode(m_slot->second.get(), most));
    return count() >= required || fail(CompileError::tooFewArguments);
}

bool CallCheck::checkArgument(std::size_t index, const Parameter& parameter) const
{
    if (index >= count())
        return true;
    if (!require(m_context, argument(index), parameter.requirement))
        return false;
    if (parameter.passing == Parameter::Passing::asInteger)
        toIntegerLiteral(argument(index));
    return parameter.passing != Parameter::Passing::asDateTime || convertToDateTime(m_context, *m_arguments[index]);
}

bool CallCheck::takeArguments(std::size_t required, std::initializer_list<Parameter> parameters) const
{
    if (!takeArguments(required, parameters.size()))
        return false;
    for (std::size_t index = 0; index < count(); ++index) {
        // `std::data` is needed because an initializer_list has no subscript operator; the count
        // check above keeps the index inside the list.
        if (!checkArgument(index, std::data(parameters)[index]))
            return false;
    }
    return true;
}

bool CallCheck::requirePrintTime() const
{
    return m_context.requirePrintTime() || fail(CompileError::functionEvaluatedLater);
}

bool CallCheck::yields(FormulaType type) const
{
    m_slot->valueType = type;
    return true;
}

bool CallCheck::becomes(NodeKind kind, FormulaType type) const
{
    m_slot->kind = kind;
    return yields(type);
}

bool CallCheck::becomesNumber(double number) const
{
    // The literal holds the number times `numberScale`, so callers pass the plain value. The old
    // node lends its span before it is replaced.
    m_slot = makeNumber(number * numberScale, m_slot->span);
    return true;
}

bool CallCheck::becomesTrue() const
{
    m_slot = makeBoolean(true, m_slot->span);
    return true;
}

} // namespace zentyr
