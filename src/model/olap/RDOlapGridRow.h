// A row group of an OLAP grid: one level of a dimension that lies on the rows. Records 212 and 213 stand around the
// base row's. The OLAP grid's definition owns it.
#pragma once

#include "model/grid/RDGridRow.h"
#include "model/olap/OlapGridGroup.h"
#include "model/olap/OlapRecords.h"

namespace zentyr {

struct OlapRowForm
{
    static constexpr const RecordType& start = OlapRecord::row;
    static constexpr const RecordType& end = OlapRecord::rowEnd;
    static const std::vector<RDGridRow*>& groups(const RDGridObjectDefinition& definition) { return definition.rows(); }
};

class RDOlapGridRow final : public OlapGridGroup<RDGridRow, OlapRowForm>
{
    DECLARE_PERSISTENT_CLASS(RDOlapGridRow, RDGridRow)

public:
    /// For a reader.
    RDOlapGridRow() = default;
    RDOlapGridRow(RDGridObjectDefinition* definition, std::uint8_t position) : OlapGridGroup(definition, position) {}
};

} // namespace zentyr
