/*
 * Compares two accumulators by their results so far, whatever running state lies behind them, and
 * wraps a number as a result.
 */
#include "totals/summaries/DSSummary.h"

#include "totals/summaries/DSSummaryInfo.h"

namespace zentyr {

int DSSummary::compare(const DSSummary& other, const DSSummaryInfo& info) const
{
    const ValueBytes mine = getResult(info);
    const ValueBytes theirs = other.getResult(info);
    const ValueType type = info.getResultType();
    if (type == ValueType::number && !mine.isNull() && !theirs.isNull())
        return compareNumbers(valueAs<double>(mine.get()), valueAs<double>(theirs.get()));
    // Comparing with 0 keeps just the sign, so that callers get -1, 0 or 1.
    return compareNumbers(compareTypedValues(mine.get(), theirs.get(), type, info.getOrder()), 0);
}

ValueBytes DSSummary::numberResult(double number)
{
    ValueBytes result;
    result.set(number);
    return result;
}

} // namespace zentyr
