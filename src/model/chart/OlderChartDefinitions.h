// The chart definitions of reports of version 5, where each kind of chart stored its value grid in its own way. They
// are only ever read: a chart read from such a report is saved again as a plain RDChartDefinition of its kind.
#pragma once

#include "model/chart/RDChartDefinition.h"

namespace zentyr {

/// A chart of the details: the field that it groups on and the fields that it shows follow the common part.
class RDDetailChartDefinition final : public RDChartDefinition
{
    DECLARE_PERSISTENT_CLASS(RDDetailChartDefinition, RDChartDefinition)

protected:
    Status makeOlderValueGrid(std::uint16_t option, CSObject* stored,
                              std::unique_ptr<RDValueGridDefinitionBase>& valueGrid) override;
    Status serializeOlderTail(CSArchive& archive) override;
};

/// A chart of a cross-tab: the cross-tab follows the common part.
class RDCrossTabChartDefinition final : public RDChartDefinition
{
    DECLARE_PERSISTENT_CLASS(RDCrossTabChartDefinition, RDChartDefinition)

protected:
    Status makeOlderValueGrid(std::uint16_t option, CSObject* stored,
                              std::unique_ptr<RDValueGridDefinitionBase>& valueGrid) override;
    Status serializeOlderTail(CSArchive& archive) override;
};

/// A chart of an OLAP grid.
class RDOlapGridChartDefinition final : public RDChartDefinition
{
    DECLARE_PERSISTENT_CLASS(RDOlapGridChartDefinition, RDChartDefinition)

protected:
    Status makeOlderValueGrid(std::uint16_t option, CSObject* stored,
                              std::unique_ptr<RDValueGridDefinitionBase>& valueGrid) override;
    /// The grid, the slice conditions with their member texts and the layout detail.
    Status serializeOlderTail(CSArchive& archive) override;
};

} // namespace zentyr
