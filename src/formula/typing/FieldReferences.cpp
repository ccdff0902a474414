/*
 * Gives types to nodes whose value comes from a field or a custom function. A formula that is
 * named but not yet compiled is compiled first, because its type and signature are needed here,
 * and references that lead back to the current formula are refused. Strings also get the greatest
 * size that their field allows. Uses that matter beyond the node, such as reading neighbouring
 * records, are noted in the context's traits.
 */
#include "formula/typing/FieldReferences.h"

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "formula/FLCompileDriver.h"
#include "formula/FLFormulaInterface.h"
#include "formula/typing/FieldSources.h"

#include <unordered_set>
#include <vector>

namespace zentyr {
namespace {

/// Whether `formula`, through the formulas that it names, names `target`.
bool refersTo(const RDFormulaFieldDefinitionBase& formula, const RDFormulaFieldDefinitionBase* target)
{
    // A search with its own stack instead of recursion. `seen` lets it end when formulas share
    // references or form a loop. If A names B and B names the target, the search from A finds it
    // in its second round.
    std::unordered_set<const RDFormulaFieldDefinitionBase*> seen;
    std::vector<const RDFormulaFieldDefinitionBase*> pending{&formula};
    while (!pending.empty()) {
        const RDFormulaFieldDefinitionBase* current = pending.back();
        pending.pop_back();
        for (const FieldRef<>& reference : current->referencedFields()) {
            const auto* next = objectCast<RDFormulaFieldDefinitionBase>(reference.get());
            // The target is compared before isCompiled() is asked, so it is found even while it is
            // not compiled itself. A null target matches nothing.
            if (next && next == target)
                return true;
            if (next && next->isCompiled() && seen.insert(next).second)
                pending.push_back(next);
        }
    }
    return false;
}

/// An error in a formula field stays that formula's own; a call of a faulty custom function cannot be typed.
bool checkReferencedFormula(FLCompileContext& context, const FLParseNode& node, RDFormulaFieldDefinitionBase& formula)
{
    // Two ways to close a circle: the formula is being compiled right now, or it was compiled
    // earlier and leads back to the current one through the formulas it names.
    if (context.isCompiling(formula) || (formula.isCompiled() && refersTo(formula, context.source().formula)))
        return context.recordError(CompileError::circularReference, node);
    if (formula.isCompiled())
        return true;

    const Status status = context.host().compileDriver().compileReferenced(formula, context);
    // A circle found further down is reported at this reference too, even for a formula field
    // whose other errors would be let pass below.
    if (status == CompileError::circularReference)
        return context.recordError(status, node);
    return succeeded(status) || !formula.isCustomFunctionField() ||
           context.recordError(CompileError::errorInCustomFunction, node);
}

// A length of 20 gives 20. A length of 0, one that reaches maxStringBytes, a memo or a group name
// gives maxStringBytes.
std::uint32_t stringSizeOf(const RDFieldDefinition& field)
{
    // A group's name may be longer than the value that it names.
    const bool hasLength =
        !field.isMemoType() && !field.isGroupNameField() && field.getLength() > 0 && field.getLength() < maxStringBytes;
    return static_cast<std::uint32_t>(hasLength ? field.getLength() : maxStringBytes);
}

bool typeAsField(FLCompileContext& context, FLParseNode& node, const RDFieldDefinition& field)
{
    if (!typeAsValueOf(context, node, field.getDataValueType()))
        return false;
    // The size is set from the simple type; nodes of other types keep their maxSize.
    if (node.valueType == FormulaType::string)
        node.maxSize = stringSizeOf(field);
    return true;
}

} // namespace

// The range is applied before the array, so a number field that allows both gives an array of
// number ranges.
FormulaType typeOfField(const RDFieldDefinition& field)
{
    const FormulaType simple = toFormulaType(field.getDataValueType());
    const FormulaType item = field.allowsRangeValues() ? toRangeType(simple) : simple;
    return field.allowsMultipleValues() ? toArrayType(item) : item;
}

// The node must be a field reference; callers test its kind first.
bool isBlobReference(const FLParseNode& node)
{
    return node.field->isBlobType();
}

bool isParameter(const RDFieldDefinition& field)
{
    return field.isParameterField();
}

bool isKnownBeforeReadingRecords(const RDFieldDefinition& field)
{
    return field.isEvaluatedBeforeReadingRecords();
}

bool checkFieldReference(FLCompileContext& context, FLParseNode& node)
{
    if (context.source().isCustomFunction())
        return context.recordError(CompileError::fieldInCustomFunction, node);
    RDFieldDefinition& field = *node.field;
    auto* formula = objectCast<RDFormulaFieldDefinitionBase>(&field);
    // The formula is compiled before its type is asked for, as the type comes out of the
    // compilation.
    if ((formula && !checkReferencedFormula(context, node, *formula)) || !typeAsField(context, node, field))
        return false;
    context.traits().usesStringComparison |= field.isSummaryField() && field.usesStringExtremeSummary();
    // typeAsField() worked with the simple type; this replaces it with the full one, which may be
    // a range or an array. The string size set there stays, so it holds for each item.
    node.valueType = typeOfField(field);
    return node.valueType != FormulaType::none || context.recordError(CompileError::badTree, node);
}

bool checkPreviousOrNext(const CallCheck& call)
{
    const FunctionId function = call.function();
    const bool readsValue = function == FunctionId::previousValue || function == FunctionId::nextValue;
    // Reading a neighbouring value needs one plain value, which rules out arrays and ranges. A
    // null test skips this, so it also accepts a blob, which has no type.
    if (readsValue && !isSimpleType(call.typeOf(0)))
        return call.failAt(0, CompileError::fieldRequired);
    // Only the values that are known when a record has been read are kept with it.
    const RDFieldDefinition& field = *call.argument(0).field;
    if (!field.isEvaluatedBeforeReadingRecords() && !field.isEvaluatedWhileReadingRecords())
        return call.failAt(0, CompileError::noPreviousOrNext);

    call.context().traits().usesPreviousOrNext = true;
    if (readsValue) {
        return call.becomes(function == FunctionId::previousValue ? NodeKind::previousValue : NodeKind::nextValue,
                            call.typeOf(0));
    }
    return call.requirePrintTime() &&
           call.becomes(function == FunctionId::previousIsNull ? NodeKind::previousIsNull : NodeKind::nextIsNull,
                        FormulaType::boolean);
}

// Expects the source to have a current field. The call node stays in place and takes the type and
// string size of the field shown.
bool checkCurrentFieldValue(const CallCheck& call)
{
    const RDFieldDefinition* field = fieldShownBy(*call.context().source().currentField);
    if (!field)
        return call.fail(CompileError::unknownGridGroup);
    call.context().traits().usesCurrentFieldValue = true;
    return typeAsField(call.context(), *call.slot(), *field);
}

bool checkCustomFunctionCall(const CallCheck& call)
{
    auto* function = objectCast<RDCustomFunctionFieldDefinition>(call.name().field.get());
    if (!function)
        return call.fail(CompileError::badTree);
    // Must come before compiledSignature() is read, since this is where a function that is not yet
    // compiled gets its signature.
    if (!checkReferencedFormula(call.context(), call.name(), *function))
        return false;
    // These traits concern the function's own code. Nothing about fields needs passing on, because
    // checkFieldReference() refuses fields in custom functions.
    call.context().traits().usesCurrentDateTime |= function->getTraits().usesCurrentDateTime;
    call.context().traits().usesStringComparison |= function->getTraits().usesStringComparison;

    const FLCustomFunctionSignature* signature = function->compiledSignature();
    if (!signature)
        return call.fail(CompileError::badTree);
    // With three parameters of which one is required, one to three arguments are accepted.
    if (!call.takeArguments(signature->getRequiredArgumentCount(), signature->arguments.size()))
        return false;
    // Only the arguments given are converted; optional ones left out have no slot. Each slot is
    // passed itself, so that a conversion can be put in place of the argument.
    for (std::size_t index = 0; index < call.count(); ++index) {
        if (!coerceToType(call.context(), signature->arguments[index].type, *call.argumentSlots()[index]))
            return false;
    }
    return call.yields(signature->resultType);
}

// Gives null when the name does not stand for a custom function, and passes on whatever
// compiledSignature() gives, which checkCustomFunctionCall() also tests for null.
const FLCustomFunctionSignature* signatureOf(const FLParseNode& functionName)
{
    const auto* function = objectCast<RDCustomFunctionFieldDefinition>(functionName.field.get());
    return function ? function->compiledSignature() : nullptr;
}

} // namespace zentyr
