// A row group of a cross-tab: the grid's row with a cross-tab condition (group options and the two suppress
// flags) and, while the cross-tab shows labels for stacked summaries, one summary label a summarized field.
//
// The cross-tab definition owns it. Entry 0 of the definition's rows is the grand total, whose condition has no
// field; user group i is entry i + 1.
#pragma once

#include "model/crosstab/CrossTabGroup.h"
#include "model/crosstab/CrossTabRecords.h"
#include "model/grid/RDGridRow.h"

namespace zentyr {

struct CrossTabRowForm
{
    static constexpr LabelAxis axis = LabelAxis::rows;
    static constexpr const RecordType& start = CrossTabRecord::row;
    static constexpr const RecordType& end = CrossTabRecord::rowEnd;
};

class RDCrossTabRow final : public CrossTabGroup<RDGridRow, CrossTabRowForm>
{
    DECLARE_PERSISTENT_CLASS(RDCrossTabRow, RDGridRow)

public:
    /// For a reader.
    RDCrossTabRow();
    RDCrossTabRow(RDGridObjectDefinition* definition, std::uint8_t position);
};

} // namespace zentyr
