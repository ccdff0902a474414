// The value of an OLAP grid's cell, as a field: the one summary object of each cell shows it. The field manager keeps
// one, made at the first request, for its whole life.
#pragma once

#include "fields/RDFieldDefinition.h"

namespace zentyr {

class RDOlapGridSummaryFieldDefinition final : public RDFieldDefinition
{
    DECLARE_PERSISTENT_CLASS(RDOlapGridSummaryFieldDefinition, RDFieldDefinition)

public:
    static constexpr FieldKind fieldKind = FieldKind::olapGridSummary;
    /// A number of eight bytes, named "Value".
    explicit RDOlapGridSummaryFieldDefinition(RDFieldManager* owner = nullptr);

    /// Record 125, which holds only the common record.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
};

} // namespace zentyr
