#include "formula/typing/FieldCalls.h"
#include "formula/typing/FieldReferences.h"
#include "formula/typing/FunctionTyping.h"

#include <algorithm>

namespace zentyr {
namespace {

using Id = FunctionId;
using Type = FormulaType;

constexpr int largestRank = 100;

constexpr Parameter numericField =
    Require::withoutAdvice({Require::numberOrCurrency.accepted, CompileError::numericFieldRequired});
constexpr Parameter anyField = Require::withoutAdvice({Require::simple.accepted, CompileError::fieldRequired});

struct SpecialFunction
{
    FunctionId function;
    SpecialVarType type;
};

constexpr SpecialFunction specialFunctions[] = {
    {Id::currentDate, SpecialVarType::printDate},
    {Id::currentTime, SpecialVarType::printTime},
    {Id::modificationDate, SpecialVarType::modificationDate},
    {Id::modificationTime, SpecialVarType::modificationTime},
    {Id::dataDate, SpecialVarType::dataDate},
    {Id::dataTime, SpecialVarType::dataTime},
    {Id::recordNumber, SpecialVarType::recordNumber},
    {Id::pageNumber, SpecialVarType::pageNumber},
    {Id::groupNumber, SpecialVarType::groupNumber},
    {Id::totalPageCount, SpecialVarType::totalPageCount},
    {Id::reportTitle, SpecialVarType::reportTitle},
    {Id::reportComments, SpecialVarType::reportComments},
    {Id::recordSelection, SpecialVarType::recordSelection},
    {Id::groupSelection, SpecialVarType::groupSelection},
    {Id::filename, SpecialVarType::filename},
    {Id::fileAuthor, SpecialVarType::fileAuthor},
    {Id::fileCreationDate, SpecialVarType::fileCreationDate},
    {Id::pageNofM, SpecialVarType::pageNofM},
};

/// The result of a summary over the items of an array or a range; `none` when the function takes no such argument.
FormulaType collectionSummaryType(FunctionId function, FormulaType argument)
{
    const bool isNumericArray = argument == Type::numberArray || argument == Type::currencyArray;
    switch (function) {
    case Id::sum:
    case Id::average:
    case Id::stdDev:
    case Id::populationStdDev: return isNumericArray ? baseType(argument) : Type::none;
    case Id::variance:
    case Id::populationVariance: return isNumericArray ? Type::number : Type::none;
    case Id::maximum:
    case Id::minimum: return isArrayType(argument) || isRangeType(argument) ? baseType(argument) : Type::none;
    case Id::count:
    case Id::distinctCount:
        return isArrayType(argument) || argument == Type::dateRange || argument == Type::timeRange ? Type::number
                                                                                                   : Type::none;
    default: return Type::none;
    }
}

/// The N of an Nth value, or the P of a percentile.
bool checkRank(const CallCheck& call, int smallest, Status outOfRange)
{
    if (call.argument(0).kind != NodeKind::number)
        return call.failAt(0, CompileError::numberRequired);
    const std::optional<std::int32_t> rank = call.argument(0).value.wholeNumber();
    return (rank && *rank >= smallest && *rank <= largestRank) || call.failAt(0, outOfRange);
}

bool checkSummarizedTypes(const CallCheck& call)
{
    switch (call.function()) {
    case Id::maximum:
    case Id::minimum:
    case Id::count:
    case Id::distinctCount:
    case Id::mode:
    case Id::percentOfCount:
    case Id::percentOfDistinctCount: return call.checkArgument(0, anyField);
    case Id::correlation:
    case Id::covariance:
    case Id::weightedAverage: return call.checkArgument(0, numericField) && call.checkArgument(1, numericField);
    case Id::pthPercentile:
        return checkRank(call, 0, CompileError::badPercentile) && call.checkArgument(1, numericField);
    case Id::nthLargest:
    case Id::nthSmallest:
    case Id::nthMostFrequent: return checkRank(call, 1, CompileError::badRank) && call.checkArgument(1, anyField);
    default: return call.checkArgument(0, numericField);
    }
}

bool checkNewReference(const CallCheck& call)
{
    return checkFieldReference(call.context(), *call.slot());
}

bool checkSummary(const CallCheck& call)
{
    if (!takeSummaryArguments(call))
        return false;
    const FormulaType argument = call.typeOf(0);
    const FormulaType result = collectionSummaryType(call.function(), argument);
    if (result == Type::none)
        return checkSummarizedTypes(call) && convertSummaryCall(call) && checkNewReference(call);

    call.context().traits().usesStringComparison |=
        result == Type::string || (call.function() == Id::distinctCount && argument == Type::stringArray);
    return call.takeArguments(1, 1) && call.yields(result);
}

bool takeField(const CallCheck& call)
{
    return call.takeArguments(1, 1) &&
           (call.argument(0).kind == NodeKind::field || call.failAt(0, CompileError::fieldRequired));
}

} // namespace

std::optional<SpecialVarType> specialVarTypeOf(FunctionId function)
{
    const auto found = std::ranges::find(specialFunctions, function, &SpecialFunction::function);
    return found != std::end(specialFunctions) ? std::optional(found->type) : std::nullopt;
}

bool takeSummaryArguments(const CallCheck& call)
{
    constexpr std::size_t groupArguments = 2; // a field and its condition
    if (isPercentageFunction(call.function()))
        return call.takeArguments(1, 1 + 2 * groupArguments);
    const std::size_t own = summaryOperandCount(call.function());
    return call.takeArguments(own, own + groupArguments);
}

std::optional<bool> checkReportFunction(const CallCheck& call)
{
    if (isSummaryFunction(call.function()))
        return checkSummary(call);
    if (const std::optional<SpecialVarType> type = specialVarTypeOf(call.function()))
        return convertSpecialCall(call, *type) && checkNewReference(call);

    switch (call.function()) {
    case Id::groupName: return convertGroupNameCall(call) && checkNewReference(call);
    case Id::evaluateAfter: return takeField(call) && call.becomes(NodeKind::evaluateAfter, Type::number);
    case Id::previousValue:
    case Id::nextValue:
    case Id::previousIsNull:
    case Id::nextIsNull: return takeField(call) && checkPreviousOrNext(call);
    case Id::isNull:
        return takeField(call) && (!isBlobReference(call.argument(0)) || call.requirePrintTime()) &&
               call.becomes(NodeKind::isNull, Type::boolean);
    case Id::currentFieldValue:
        if (!call.context().source().currentField)
            return call.failAtName(CompileError::fieldFormattingOnly);
        return call.takeArguments(0, 0) && checkCurrentFieldValue(call);
    case Id::customFunction: return checkCustomFunctionCall(call);
    default: return std::nullopt;
    }
}

} // namespace zentyr
