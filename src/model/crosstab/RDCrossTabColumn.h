// A column group of a cross-tab: the grid's column with a cross-tab condition (group options and the two suppress
// flags) and, while the cross-tab shows labels for side-by-side summaries, one summary label a summarized field.
//
// The cross-tab definition owns it. Entry 0 of the definition's columns is the grand total, whose condition has no
// field; user group i is entry i + 1.
#pragma once

#include "model/crosstab/CrossTabGroup.h"
#include "model/crosstab/CrossTabRecords.h"
#include "model/grid/RDGridColumn.h"

namespace zentyr {

struct CrossTabColumnForm
{
    static constexpr LabelAxis axis = LabelAxis::columns;
    static constexpr const RecordType& start = CrossTabRecord::column;
    static constexpr const RecordType& end = CrossTabRecord::columnEnd;
};

class RDCrossTabColumn final : public CrossTabGroup<RDGridColumn, CrossTabColumnForm>
{
    DECLARE_PERSISTENT_CLASS(RDCrossTabColumn, RDGridColumn)

public:
    /// For a reader.
    RDCrossTabColumn();
    RDCrossTabColumn(RDGridObjectDefinition* definition, std::uint8_t position);
};

} // namespace zentyr
