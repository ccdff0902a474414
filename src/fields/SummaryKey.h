// What tells one summary from another: the field manager keeps one summary for each key.
#pragma once

#include "fields/SummaryOperation.h"

#include <cstdint>

namespace zentyr {

class RDAreaPair;
class RDFieldDefinition;
class RDReportObject;

enum class HierarchicalSummaryType : std::int32_t { none = 0, acrossHierarchy = 1 };

/// A cross-tab cell's share of its column's total (computed down each column, of a row level's total) or of its row's
/// (across each row, of a column level's). Files may hold other codes, for which the grid computes no share.
enum class CrossTabPercentage : std::int32_t { none = 0, shareOfColumn = 1, shareOfRow = 2 };

struct SummaryKey
{
    // One of these two; neither for a running total.
    RDAreaPair* areaPair = nullptr;
    RDReportObject* crossTab = nullptr;

    RDFieldDefinition* field = nullptr;
    SummaryOperation operation = SummaryOperation::sum;
    RDFieldDefinition* secondField = nullptr; ///< of a correlation, a covariance or a weighted average
    std::uint16_t parameter = 0;              ///< the P of a percentile, the N of an Nth value
    HierarchicalSummaryType hierarchicalType = HierarchicalSummaryType::none;
    CrossTabPercentage crossTabPercentage = CrossTabPercentage::none;
    bool isPercentage = false;
    std::int16_t percentageLevel = 0; ///< the group whose total is 100; 0 for the grand total

    bool operator==(const SummaryKey&) const = default;

    /// As ==, but the percentage level counts only for a percentage and in a cross-tab.
    bool matches(SummaryKey other) const
    {
        if (!isPercentage && !crossTab)
            other.percentageLevel = percentageLevel;
        return *this == other;
    }
};

} // namespace zentyr
