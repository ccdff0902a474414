/*
 * Reading must mirror the order of writing: the lowest level, the highest, then the empty closing
 * record. If that last read fails, the levels already read stay set.
 */
#include "model/olap/RDOlapLevelRange.h"

#include "model/olap/OlapRecords.h"

namespace zentyr {

Status RDOlapLevelRange::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.writeRecord(OlapRecord::levelRange, m_lowestLevel, m_highestLevel));
    return stream.writeRecord(OlapRecord::levelRangeEnd);
}

Status RDOlapLevelRange::readRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.readRecord(OlapRecord::levelRange, m_lowestLevel, m_highestLevel));
    return stream.readRecord(OlapRecord::levelRangeEnd);
}

} // namespace zentyr
