/*
 * Type-checks the calls that the compiler can settle or must look up itself: named constants,
 * evaluation times, print state, bound tests, alerts and user functions.
 * `checkCompileTimeFunction` is the way in; it tries the constants first and then picks a check by
 * function id, and an empty result tells the caller that the function is not handled here. Each
 * check tests the call, notes in the context what the formula now depends on, and ends by giving
 * the node a type or putting another node in its place.
 */
#include "formula/FLFormulaInterface.h"
#include "formula/typing/FunctionTyping.h"
#include "formula/typing/NamedConstants.h"
#include "formula/userfunctions/UserFunctions.h"

#include <algorithm>

namespace zentyr {
namespace {

using Id = FunctionId;
using Type = FormulaType;

bool checkConstant(const CallCheck& call, double value)
{
    // With arguments, the name of a colour works as Color does.
    if (call.count() > 0 && isBetween(call.function(), Id::black, Id::noColor)) {
        // The id must change before the second CallCheck is made, because `call` copied its
        // function id at construction and would still report the colour's name. The range test
        // above relies on the colours standing together in FunctionId, from `black` to `noColor`.
        call.name().function = Id::color;
        return *checkLibraryFunction(CallCheck(call.context(), call.slot()));
    }
    return call.takeArguments(0, 0) && call.becomesNumber(value);
}

// The call acts only during compilation: the time is fixed in the context and the node becomes the
// number 0. When the context refuses the time, the error is placed at the function's name.
bool checkEvaluationTime(const CallCheck& call, EvaluationTime time)
{
    return call.takeArguments(0, 0) &&
           (call.context().fixEvaluationTime(time) || call.failAtName(CompileError::wrongEvaluationTime)) &&
           call.becomesNumber(0);
}

bool checkPrintState(const CallCheck& call, FormulaType result)
{
    return call.takeArguments(0, 0) && call.requirePrintTime() && call.yields(result);
}

/// Unless the formula says otherwise, it draws a new number for each record.
bool checkRnd(const CallCheck& call)
{
    if (call.context().evaluationTime() != EvaluationTime::beforeReadingRecords)
        call.context().traits().needsReadingRecords = true;
    return call.takeArguments(0, {Require::number}) && call.yields(Type::number);
}

bool checkBoundTest(const CallCheck& call)
{
    if (!call.takeArguments(1, 1))
        return false;
    const FormulaType type = call.typeOf(0);
    if (toRangeType(type) == Type::none)
        return call.failAt(0, CompileError::numericOrDateRequired);
    // A single value has both bounds and includes them, so the answer is known now:
    // HasLowerBound(5) becomes the literal true, and its argument is dropped.
    if (!isRangeType(type))
        return call.becomesTrue();
    // Only the two "includes" tests on strings count as string comparison; HasLowerBound on a
    // string range leaves the trait as it was.
    const bool ordersBounds = call.function() == Id::includesLowerBound || call.function() == Id::includesUpperBound;
    call.context().traits().usesStringComparison |= ordersBounds && baseType(type) == Type::string;
    return call.yields(Type::boolean);
}

bool checkDefaultAttribute(const CallCheck& call)
{
    const FormulaSource& source = call.context().source();
    if (!call.takeArguments(0, 0))
        return false;
    if (source.kind != FormulaKind::formatting && source.kind != FormulaKind::alertMessage)
        return call.failAtName(CompileError::formattingOnly);
    // The result takes the type of the attribute that the formula sets. Types other than these
    // three, such as currency or date, are refused.
    const FormulaType type = toFormulaType(source.valueType);
    if (type != Type::number && type != Type::boolean && type != Type::string)
        return call.failAtName(CompileError::other);
    call.context().traits().usesDefaultAttribute = true;
    return call.yields(type);
}

// Asks for a string node and not just for the string type, since the callers read the name's text
// during compilation.
bool takeName(const CallCheck& call)
{
    return call.takeArguments(1, 1) &&
           (call.argument(0).kind == NodeKind::string || call.failAt(0, CompileError::stringRequired));
}

bool checkGridRowColumnValue(const CallCheck& call)
{
    const FormulaSource& source = call.context().source();
    if (!source.currentField)
        return call.failAtName(CompileError::fieldFormattingOnly);
    if (!takeName(call) || !call.requirePrintTime())
        return false;
    // The value's type depends on which group the name stands for, so the host must find the group
    // before the node can be typed.
    const std::optional<ValueType> type =
        call.context().host().findGridGroupValueType(source.formattedObject, call.argument(0).value.text());
    if (!type)
        return call.failAt(0, CompileError::unknownGridGroup);
    return typeAsValueOf(call.context(), *call.slot(), *type);
}

bool checkAlertFunction(const CallCheck& call, NodeKind kind, FormulaType result)
{
    if (!takeName(call))
        return false;
    RDReportAlert* alert = call.context().host().findAlert(call.argument(0).value.text());
    if (!alert)
        return call.failAt(0, CompileError::unknownAlert);

    // The name found its alert, so the tree now holds the alert itself in place of the argument.
    // From here on `call.name()` and `call.argument(0)` must not be used. A failing
    // `requirePrintTime` still works, because it reports at the slot's own node.
    FLParseNode& node = *call.slot();
    node.first.reset();
    node.second = makeNode(NodeKind::alert, node.second->span);
    node.second->alert = alert;
    // A formula that selects records is let through without the demand for print time.
    return (call.context().selectsRecords() || call.requirePrintTime()) && call.becomes(kind, result);
}

/// The complaint about an argument that does not fit a parameter of a library function.
Status mismatchMessage(UFParameterType parameter)
{
    if (parameter == UFParameterType::stringRange)
        return CompileError::stringRequired;
    // Of a parameter that takes numbers and currency amounts, the later type is named.
    for (auto code = static_cast<int>(Type::stringRangeArray); code > 0; --code) {
        if (fitsUserParameter(static_cast<Type>(code), parameter))
            return requiredMessage(static_cast<Type>(code));
    }
    // Reached when none of the types tried fits the parameter.
    return CompileError::badTree;
}

bool checkUserFunction(const CallCheck& call)
{
    const std::uint16_t index = call.name().libraryIndex;
    const UFFunctionInfo* info = getUserFunctionInfo(index);
    // The parameter count is tested against `ufMaxParameters` before `parameterTypes` is indexed
    // with it further down.
    if (!info || info->parameterCount > ufMaxParameters || userTypeToValueType(info->returnType) == Type::none)
        return call.failAtName(CompileError::badTree);

    // Each library function is listed once, however often the formula calls it. It is listed
    // before the arguments are checked, so a call that fails below is in the list too.
    std::vector<std::uint16_t>& used = call.context().result().usedUserFunctions;
    if (std::ranges::find(used, index) == used.end())
        used.push_back(index);
    // A function that keeps state is marked like an assignment to a global variable. `|=` leaves
    // the trait set by earlier calls in place.
    call.context().traits().assignsGlobalVariable |= info->keepsState != 0;
    if ((info->printTimeOnly && !call.requirePrintTime()) ||
        !call.takeArguments(info->parameterCount, info->parameterCount))
        return false;
    for (std::size_t position = 0; position < call.count(); ++position) {
        if (!fitsUserParameter(call.typeOf(position), info->parameterTypes[position]))
            return call.failAt(position, mismatchMessage(info->parameterTypes[position]));
    }
    return call.yields(userTypeToValueType(info->returnType));
}

} // namespace

std::optional<bool> checkCompileTimeFunction(const CallCheck& call)
{
    // Constants must be tried before the switch, which has no case for them and would answer with
    // an empty result.
    if (const std::optional<double> value = namedConstantValue(call.function()))
        return checkConstant(call, *value);

    switch (call.function()) {
    case Id::beforeReadingRecords: return checkEvaluationTime(call, EvaluationTime::beforeReadingRecords);
    case Id::whileReadingRecords: return checkEvaluationTime(call, EvaluationTime::whileReadingRecords);
    case Id::whilePrintingRecords: return checkEvaluationTime(call, EvaluationTime::whilePrintingRecords);
    case Id::inRepeatedGroupHeader:
    case Id::onFirstRecord:
    case Id::onLastRecord: return checkPrintState(call, Type::boolean);
    case Id::drillDownGroupLevel: return checkPrintState(call, Type::number);
    case Id::rnd: return checkRnd(call);
    case Id::hasLowerBound:
    case Id::hasUpperBound:
    case Id::includesLowerBound:
    case Id::includesUpperBound: return checkBoundTest(call);
    case Id::defaultAttribute: return checkDefaultAttribute(call);
    case Id::gridRowColumnValue: return checkGridRowColumnValue(call);
    case Id::isAlertEnabled: return checkAlertFunction(call, NodeKind::isAlertEnabled, Type::boolean);
    case Id::isAlertTriggered: return checkAlertFunction(call, NodeKind::isAlertTriggered, Type::boolean);
    case Id::alertMessage: return checkAlertFunction(call, NodeKind::alertMessage, Type::string);
    case Id::userFunction: return checkUserFunction(call);
    default: return std::nullopt;
    }
}

} // namespace zentyr
