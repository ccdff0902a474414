// The conditions and summaries that a chart of the details or of the groups holds in its own value grid, as the
// automation members of the chart edit them: the fields that it groups on, each with its group options, the number
// of its summaries, and the two data options of a chart of the details. The value grid of those kinds answers it
// through RDValueGridDefinitionBase::getChartConditions; the other kinds take their conditions from their source and
// answer none.
//
//     if (ChartConditions* conditions = valueGrid.getChartConditions())
//         conditions->getCondition(0).setSortDirection(SortDirection::descending);
#pragma once

#include "support/Status.h"

#include <cstddef>
#include <cstdint>

namespace zentyr {

class RDGroupOptions;

class ChartConditions
{
public:
    virtual ~ChartConditions() = default;

    virtual std::size_t getConditionCount() const = 0;
    /// `index` counts from 0 and is below the count.
    virtual RDGroupOptions& getCondition(std::size_t index) = 0;
    /// Appends a copy of the options.
    virtual Status appendCondition(const RDGroupOptions& options) = 0;
    virtual void removeCondition(std::size_t index) = 0;
    virtual std::size_t getSummaryCount() const = 0;

    // A chart of the details only.

    virtual bool getForEachRecord() const { return false; }
    virtual void setForEachRecord(bool /*forEachRecord*/) {}
    /// One flag per summary: 0 where the values are summarized, 1 where each is shown as it is.
    virtual std::size_t getSummaryFlagCount() const { return 0; }
    virtual std::int32_t getSummaryFlag(std::size_t /*index*/) const { return 0; }
    virtual void setSummaryFlag(std::size_t /*index*/, std::int32_t /*flag*/) {}
};

} // namespace zentyr
