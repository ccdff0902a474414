/*
 * Answers which level a summary belongs to and which summary of another level computes the same,
 * so that one can feed the other. findDeeperMatchingSummary tries findMatchingSummary on one level
 * after another, and that in turn leaves the test of N to canFeed. The lookups only read the
 * layout.
 */
#include "totals/totallers/TotallerLayout.h"

#include "fields/kinds/RDSummaryFieldDefinitionBase.h"

namespace zentyr {

namespace {

/// An Nth largest or smallest keeps only its first N values, so it can feed only one of no greater N.
bool canFeed(const RDSummaryFieldDefinitionBase& deeper, const RDSummaryFieldDefinitionBase& outer)
{
    // Testing the outer operation is enough, since the caller has already found both operations
    // equal. A deeper 5th largest can feed a 3rd largest, but a 2nd largest cannot.
    const SummaryOperation operation = outer.getOperation();
    const bool isTrimmed = operation == SummaryOperation::nthLargest || operation == SummaryOperation::nthSmallest;
    return !isTrimmed || deeper.getOperationParameter() >= outer.getOperationParameter();
}

} // namespace

bool gathersInnerGroupValues(SummaryOperation operation)
{
    using enum SummaryOperation;
    // An average, for one, does not qualify: inner averages of 2 over one record and 4 over three
    // would give 3 instead of 3.5.
    return operation == sum || operation == count || operation == maximum || operation == minimum;
}

std::uint16_t TotallerLayout::levelOf(const RDSummaryFieldDefinitionBase& summary) const
{
    // Looks for the very same object, not an equal summary, and the level that lists it wins over
    // the summary's own group level.
    for (std::size_t level = 0; level < levelSummaries.size(); ++level)
        for (const RDSummaryFieldDefinitionBase* each : levelSummaries[level])
            if (each == &summary)
                return static_cast<std::uint16_t>(level);
    const int level = summary.getGroupLevel();
    return level > 0 && level <= getGroupCount() ? static_cast<std::uint16_t>(level) : 0;
}

RDSummaryFieldDefinitionBase* TotallerLayout::findMatchingSummary(std::uint16_t level,
                                                                  const RDSummaryFieldDefinitionBase& summary,
                                                                  std::uint16_t& index) const
{
    if (level >= levelSummaries.size())
        return nullptr;
    const auto& summaries = levelSummaries[level];
    // The first match wins, and `index` is set only then.
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        RDSummaryFieldDefinitionBase& each = *summaries[i];
        if (each.getSummarizedField() == summary.getSummarizedField() &&
            each.getSecondSummarizedField() == summary.getSecondSummarizedField() &&
            each.getOperation() == summary.getOperation() && canFeed(each, summary)) {
            index = static_cast<std::uint16_t>(i);
            return &each;
        }
    }
    return nullptr;
}

RDSummaryFieldDefinitionBase* TotallerLayout::findDeeperMatchingSummary(std::uint16_t level,
                                                                        const RDSummaryFieldDefinitionBase& summary,
                                                                        std::uint16_t& deeper,
                                                                        std::uint16_t& index) const
{
    // Levels without a match are passed over, so level 3 can serve level 1 directly. On failure
    // `deeper` is left one past the last level tried, so it means something only with a non-null
    // result.
    for (deeper = level + 1; deeper <= getGroupCount(); ++deeper) {
        if (RDSummaryFieldDefinitionBase* found = findMatchingSummary(deeper, summary, index))
            return found;
    }
    return nullptr;
}

} // namespace zentyr
