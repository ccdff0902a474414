/*
 * Replaces calls that stand for a report field by references to that field. Each conversion checks
 * the form of the arguments, asks the host to find or create the field, and lets
 * becomesReference() overwrite the call's slot. The checks look at node kinds and at the fields
 * themselves, not at valueType, so they also work on a tree without types. A summary gathers its
 * answers in a SummaryRequest on the way to the host, and a failed step records an error and
 * leaves the call in place.
 */
#include "formula/typing/FieldCalls.h"

#include "fields/RDFieldDefinition.h"
#include "formula/FLFormulaInterface.h"
#include "formula/syntax/TreeWalk.h"

#include <utility>

namespace zentyr {
namespace {

using Id = FunctionId;

// A percentage uses the same operation as its plain summary; SummaryRequest::isPercentage tells
// them apart. Pass summary functions only, because anything not listed comes out as a sum.
SummaryOperation operationOf(FunctionId function)
{
    switch (function) {
    case Id::average:
    case Id::percentOfAverage: return SummaryOperation::average;
    case Id::stdDev: return SummaryOperation::sampleStandardDeviation;
    case Id::populationStdDev: return SummaryOperation::populationStandardDeviation;
    case Id::variance: return SummaryOperation::sampleVariance;
    case Id::populationVariance: return SummaryOperation::populationVariance;
    case Id::maximum:
    case Id::percentOfMaximum: return SummaryOperation::maximum;
    case Id::minimum:
    case Id::percentOfMinimum: return SummaryOperation::minimum;
    case Id::count:
    case Id::percentOfCount: return SummaryOperation::count;
    case Id::distinctCount:
    case Id::percentOfDistinctCount: return SummaryOperation::distinctCount;
    case Id::correlation: return SummaryOperation::correlation;
    case Id::covariance: return SummaryOperation::covariance;
    case Id::weightedAverage: return SummaryOperation::weightedAverage;
    case Id::median: return SummaryOperation::median;
    case Id::pthPercentile: return SummaryOperation::percentile;
    case Id::nthLargest: return SummaryOperation::nthLargest;
    case Id::nthSmallest: return SummaryOperation::nthSmallest;
    case Id::mode: return SummaryOperation::mode;
    case Id::nthMostFrequent: return SummaryOperation::nthMostFrequent;
    default: return SummaryOperation::sum;
    }
}

/// The arguments that name a group. Without a field they name the whole report.
struct GroupArguments
{
    const FLParseNode* field = nullptr;
    const FLParseNode* condition = nullptr;
};

// The condition is the argument right after the field. An argument that was not given is a null
// pointer.
GroupArguments groupArgumentsAt(const CallCheck& call, std::size_t index)
{
    return {call.optionalArgument(index), call.optionalArgument(index + 1)};
}

bool requireField(FLCompileContext& context, const FLParseNode& node)
{
    return node.kind == NodeKind::field || context.recordError(CompileError::fieldRequired, node);
}

// `field` is already set when a field turns out not to be summarizable, so use it only after a
// true result.
bool takeSummarizable(const CallCheck& call, std::size_t index, RDFieldDefinition*& field)
{
    if (!requireField(call.context(), call.argument(index)))
        return false;
    field = call.argument(index).field.get();
    return field->isSortableField() || call.failAt(index, CompileError::notSummarizable);
}

// No field is acceptable, as the group is then the whole report. The kind is tested first because
// only a field node has a field to ask.
bool checkGroupField(FLCompileContext& context, const FLParseNode* node)
{
    if (!node)
        return true;
    return requireField(context, *node) &&
           (node->field->isEvaluatedWhileReadingRecords() || context.recordError(CompileError::notAGroupField, *node));
}

// Turns the text of a condition into the host's code for it. Only boolean, date and time fields
// can be grouped by a condition.
bool resolveCondition(FLCompileContext& context, ValueType fieldType, const FLParseNode& condition, std::int32_t& code)
{
    if (fieldType != ValueType::boolean && !isDateOrTimeType(fieldType))
        return context.recordError(CompileError::groupConditionNotAllowed, condition);
    // The group is chosen while the formula is compiled, so the condition must be a literal whose
    // text can be read now.
    if (condition.kind != NodeKind::string)
        return context.recordError(CompileError::groupConditionNotAString, condition);
    const std::optional<std::int32_t> found = context.host().findGroupCondition(fieldType, condition.value.text());
    code = found.value_or(0);
    return found || context.recordError(CompileError::unknownGroupCondition, condition);
}

// Run checkGroupField() first: the field is used here without a test of the node's kind. With a
// field but no condition, the host is asked with condition code 0.
bool resolveGroup(const CallCheck& call, GroupArguments arguments, RDAreaPair*& group)
{
    FLFormulaInterface& host = call.context().host();
    if (arguments.field) {
        RDFieldDefinition& field = *arguments.field->field;
        std::int32_t condition = 0;
        if (arguments.condition &&
            !resolveCondition(call.context(), field.getValueType(), *arguments.condition, condition))
            return false;
        group = host.findGroupAreaPair(field, condition);
    } else {
        group = host.getReportAreaPair();
    }
    return group || call.fail(CompileError::noMatchingGroup);
}

/// `status` and `field` are the host's answer.
bool becomesReference(const CallCheck& call, Status status, RDFieldDefinition* field, Status notCreated)
{
    // The host may report success and still give no field; that counts as a failure too. Its
    // status is passed on as the cause of the error.
    if (failed(status) || !field)
        return call.context().recordErrorWithCause(notCreated, *call.slot(), status);
    // The old call hands over its span and is then replaced. The arguments belonged to it, so
    // nothing may read them after this.
    call.slot() = makeFieldReference(*field, call.slot()->span);
    return true;
}

// The places of the arguments depend on the function. sum(field, group) has its group at index 1,
// correlation(a, b, group) at 2, and nthLargest(3, field, group) also at 2, with the rank at 0 and
// the field at 1.
bool describeSummary(const CallCheck& call, SummaryRequest& request)
{
    const FunctionId function = call.function();
    if (!takeSummarizable(call, takesRank(function) ? 1 : 0, request.field))
        return false;
    if (takesSecondField(function) && !takeSummarizable(call, 1, request.secondField))
        return false;
    // Only a literal rank is stored; for any other expression the request keeps its initial
    // parameter.
    if (takesRank(function) && call.argument(0).kind == NodeKind::number) {
        const std::int32_t rank = call.argument(0).value.wholeNumber().value_or(0);
        // A rank that is not whole, is negative or exceeds 65535 becomes 0. For example, 3 stays
        // 3, while 70000 does not fit in 16 bits and gives 0.
        request.parameter = std::in_range<std::uint16_t>(rank) ? static_cast<std::uint16_t>(rank) : 0;
    }
    const GroupArguments group = groupArgumentsAt(call, summaryOperandCount(function));
    return checkGroupField(call.context(), group.field) && resolveGroup(call, group, request.group);
}

/// The arguments are: field, group field [, condition] [, field of the total's group [, condition]].
bool describePercentage(const CallCheck& call, SummaryRequest& request)
{
    constexpr std::size_t allArguments = 5;
    GroupArguments group = groupArgumentsAt(call, 1);
    GroupArguments total = groupArgumentsAt(call, 3);
    // With fewer than five arguments, the one at index 2 may be a condition or the total's field,
    // and a string literal decides. In (a, g, t) it is no string, so g has no condition and the
    // total starts at index 2. In (a, g, "c", t) it is one, so the total stays at 3. With all five
    // the places are fixed, and a condition that is no string is left for resolveCondition() to
    // refuse.
    if (group.condition && group.condition->kind != NodeKind::string && call.count() < allArguments) {
        group.condition = nullptr;
        total = groupArgumentsAt(call, 2);
    }

    request.isPercentage = true;
    FLCompileContext& context = call.context();
    // Both group fields are checked before either group is resolved, as resolveGroup() relies on
    // that. Without a total's field, the percentage is of the whole report.
    if (!takeSummarizable(call, 0, request.field) || !checkGroupField(context, group.field) ||
        !checkGroupField(context, total.field) || !resolveGroup(call, group, request.group) ||
        !resolveGroup(call, total, request.totalGroup))
        return false;

    std::uint16_t level = 0;
    std::uint16_t totalLevel = 0;
    // The group must lie at the total's level or deeper: level 2 within level 1 passes, level 1
    // within level 2 does not. A level that the host cannot give also fails the call.
    const bool liesWithinTotal = succeeded(context.host().getGroupLevel(*request.group, level)) &&
                                 succeeded(context.host().getGroupLevel(*request.totalGroup, totalLevel)) &&
                                 level >= totalLevel;
    return liesWithinTotal || call.fail(CompileError::summaryNotCreated);
}

bool convertCall(const CallCheck& call)
{
    if (call.function() == Id::groupName)
        return convertGroupNameCall(call);
    // The count comes first because convertSummaryCall() reads its arguments by index without
    // counting them. The other two conversions count their own.
    if (isSummaryFunction(call.function()))
        return takeSummaryArguments(call) && convertSummaryCall(call);
    const std::optional<SpecialVarType> type = specialVarTypeOf(call.function());
    return type ? convertSpecialCall(call, *type) : call.failAtName(CompileError::badTree);
}

} // namespace

bool convertSummaryCall(const CallCheck& call)
{
    SummaryRequest request{.operation = operationOf(call.function())};
    if (!(isPercentageFunction(call.function()) ? describePercentage(call, request) : describeSummary(call, request)))
        return false;
    RDFieldDefinition* field = nullptr;
    const Status status = call.context().host().findOrCreateSummaryField(request, field);
    return becomesReference(call, status, field, CompileError::summaryNotCreated);
}

bool convertGroupNameCall(const CallCheck& call)
{
    const GroupArguments arguments = groupArgumentsAt(call, 0);
    RDAreaPair* group = nullptr;
    // At least one argument is required, so resolveGroup() cannot fall back to the whole report
    // here.
    if (!call.takeArguments(1, 2) || !checkGroupField(call.context(), arguments.field) ||
        !resolveGroup(call, arguments, group))
        return false;
    RDFieldDefinition* field = nullptr;
    const Status status = call.context().host().findOrCreateGroupNameField(*group, field);
    return becomesReference(call, status, field, CompileError::groupNameNotCreated);
}

bool convertSpecialCall(const CallCheck& call, SpecialVarType type)
{
    if (!call.takeArguments(0, 0))
        return false;
    RDFieldDefinition* field = nullptr;
    const Status status = call.context().host().findOrCreateSpecialField(type, field);
    return becomesReference(call, status, field, CompileError::specialFieldNotCreated);
}

bool convertFieldExpression(FLCompileContext& context, NodePtr& root)
{
    // Inner calls are converted first. When the outer call is checked, a nested call has already
    // become a field node and can pass requireField().
    return walkPostOrder(root, [&](NodePtr& node) {
        if (node->kind == NodeKind::call)
            return convertCall(CallCheck(context, node));
        // Unlike a formula, a field expression may name a blob.
        return node->kind != NodeKind::field || node->field->isBlobType() ||
               typeAsValueOf(context, *node, node->field->getDataValueType());
    });
}

} // namespace zentyr
