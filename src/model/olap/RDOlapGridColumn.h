// A column group of an OLAP grid: one level of a dimension that lies on the columns. Records 208 and 209 stand around
// the base column's. The OLAP grid's definition owns it.
#pragma once

#include "model/grid/RDGridColumn.h"
#include "model/olap/OlapGridGroup.h"
#include "model/olap/OlapRecords.h"

namespace zentyr {

struct OlapColumnForm
{
    static constexpr const RecordType& start = OlapRecord::column;
    static constexpr const RecordType& end = OlapRecord::columnEnd;
    static const std::vector<RDGridColumn*>& groups(const RDGridObjectDefinition& definition)
    {
        return definition.columns();
    }
};

class RDOlapGridColumn final : public OlapGridGroup<RDGridColumn, OlapColumnForm>
{
    DECLARE_PERSISTENT_CLASS(RDOlapGridColumn, RDGridColumn)

public:
    /// For a reader.
    RDOlapGridColumn() = default;
    RDOlapGridColumn(RDGridObjectDefinition* definition, std::uint8_t position) : OlapGridGroup(definition, position) {}
};

} // namespace zentyr
