// The statistics of arrays, and the questions that can be asked of ranges.
#include "formula/library/FunctionLibrary.h"
#include "formula/runtime/Arithmetic.h"
#include "formula/runtime/ValueComparison.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace zentyr {
namespace {

constexpr auto rangeArrays = FormulaTypeSet::between(FormulaType::numberRangeArray, FormulaType::stringRangeArray);

Status requireMoreItemsThan(FLCall& call, std::size_t count)
{
    return call.items(1).size() > count ? Status::ok : call.fail(EvaluatorError::arrayTooSmall, std::to_wstring(count));
}

double scaledSum(const std::vector<FLValue>& numbers)
{
    double sum = 0;
    for (const FLValue& number : numbers)
        sum += number.scaled();
    return sum;
}

Status evaluateSum(FLCall& call)
{
    return call.returnScaled(scaledSum(call.numbers(1)), baseType(call.type(1)));
}

Status evaluateAverage(FLCall& call)
{
    RETURN_IF_ERROR(requireMoreItemsThan(call, 0));
    const std::vector<FLValue>& numbers = call.numbers(1);
    return call.returnScaled(scaledSum(numbers) / numbers.size(), baseType(call.type(1)));
}

// From the distances to the mean: the difference of two sums of squares would lose the digits of large, close values.
Status evaluateSpread(FLCall& call)
{
    const bool ofSample = call.id() == FunctionId::stdDev || call.id() == FunctionId::variance;
    const std::size_t lostDegrees = ofSample ? 1 : 0;
    RETURN_IF_ERROR(requireMoreItemsThan(call, lostDegrees));

    const std::vector<FLValue>& numbers = call.numbers(1);
    const double mean = scaledSum(numbers) / numbers.size();
    double squares = 0;
    for (const FLValue& number : numbers)
        squares += (number.scaled() - mean) * (number.scaled() - mean);
    const double variance = squares / (numbers.size() - lostDegrees);

    if (call.id() == FunctionId::variance || call.id() == FunctionId::populationVariance)
        return call.returnScaled(variance / numberScale);
    return call.returnScaled(std::sqrt(variance), baseType(call.type(1)));
}

enum class End { lower, upper };

/// The first argument itself, or the first of its items that reaches furthest toward that end. A range is put in order.
FLValue& outermost(FLCall& call, End end)
{
    FLValue* winner = &call.argument(1);
    if (winner->isArray()) {
        const FLOperation beats = end == End::lower ? FLOperation::less : FLOperation::greater;
        std::vector<FLValue>& items = winner->items();
        winner = &items.front();
        for (FLValue& item : items) {
            if (compareValues(item, beats, *winner, call.letterCase()) == true)
                winner = &item;
        }
    }
    if (winner->isRange())
        orderRange(*winner, call.letterCase());
    return *winner;
}

template <End end>
Status evaluateExtreme(FLCall& call)
{
    if (!call.argument(1).isRange()) {
        RETURN_IF_ERROR(requireMoreItemsThan(call, 0));
        if (call.type(1) == FormulaType::stringArray && call.items(1).size() > 1) {
            // Strings compete without their trailing spaces, and the winner comes out that way.
            return call.returnString(trimRight(outermost(call, end).text()));
        }
    }
    FLValue& winner = outermost(call, end);
    return call.returnValue(!winner.isRange() ? winner : end == End::lower ? winner.lower() : winner.upper());
}

template <bool (*hasBound)(RangeBounds)>
Status evaluateHasBound(FLCall& call)
{
    if (call.argument(1).isRange())
        return call.returnBoolean(hasBound(call.argument(1).bounds()));
    return call.returnBoolean(std::ranges::all_of(call.items(1, rangeArrays), hasBound, &FLValue::bounds));
}

template <End end>
Status evaluateIncludesBound(FLCall& call)
{
    if (!call.argument(1).isRange() && call.items(1, rangeArrays).empty())
        return call.returnBoolean(true);
    const RangeBounds bounds = outermost(call, end).bounds();
    return call.returnBoolean(end == End::lower ? includesLowerBound(bounds) : includesUpperBound(bounds));
}

/// The days or the seconds in a range. Times from late to early run over midnight.
Status returnSizeOfRange(FLCall& call)
{
    const FLValue& range = call.argument(1, {FormulaType::dateRange, FormulaType::timeRange});
    const RangeBounds bounds = range.bounds();
    if (!range.isRange() || !hasLowerBound(bounds) || !hasUpperBound(bounds))
        return call.returnNumber(0);
    const std::int64_t distance = range.type() == FormulaType::dateRange
                                      ? std::abs(std::int64_t{range.upper().day()} - range.lower().day())
                                      : wrapSeconds(std::int64_t{range.upper().seconds()} - range.lower().seconds());
    const std::int64_t count = distance - 1 + includesLowerBound(bounds) + includesUpperBound(bounds);
    return call.returnNumber(static_cast<double>(std::max<std::int64_t>(count, 0)));
}

Status evaluateUBound(FLCall& call)
{
    return call.returnNumber(static_cast<double>(call.items(1).size()));
}

Status evaluateCount(FLCall& call)
{
    return call.argument(1).isRange() ? returnSizeOfRange(call) : evaluateUBound(call);
}

Status evaluateDistinctCount(FLCall& call)
{
    if (call.argument(1).isRange())
        return returnSizeOfRange(call);

    // Ranges go by where they start, and then by where they end.
    const auto comesFirst = [&](const FLValue* a, const FLValue* b) {
        const auto holds = [&](const FLValue* left, FLOperation test, const FLValue* right) {
            return compareValues(*left, test, *right, call.letterCase()) == true;
        };
        return holds(a, FLOperation::less, b) ||
               (a->isRange() && !holds(b, FLOperation::less, a) && holds(b, FLOperation::greater, a));
    };
    std::set<const FLValue*, decltype(comesFirst)> distinct(comesFirst);
    for (const FLValue& item : call.items(1))
        distinct.insert(&item);
    return call.returnNumber(static_cast<double>(distinct.size()));
}

constexpr FunctionEntry entries[] = {
    {FunctionId::sum, evaluateSum},
    {FunctionId::average, evaluateAverage},
    {FunctionId::stdDev, evaluateSpread},
    {FunctionId::populationStdDev, evaluateSpread},
    {FunctionId::variance, evaluateSpread},
    {FunctionId::populationVariance, evaluateSpread},
    {FunctionId::maximum, evaluateExtreme<End::upper>},
    {FunctionId::minimum, evaluateExtreme<End::lower>},
    {FunctionId::count, evaluateCount},
    {FunctionId::distinctCount, evaluateDistinctCount},
    {FunctionId::uBound, evaluateUBound},
    {FunctionId::hasLowerBound, evaluateHasBound<hasLowerBound>},
    {FunctionId::hasUpperBound, evaluateHasBound<hasUpperBound>},
    {FunctionId::includesLowerBound, evaluateIncludesBound<End::lower>},
    {FunctionId::includesUpperBound, evaluateIncludesBound<End::upper>},
};

} // namespace

FunctionTable arrayFunctions()
{
    return entries;
}

} // namespace zentyr
