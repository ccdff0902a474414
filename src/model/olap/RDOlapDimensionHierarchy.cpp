/*
 * Loads one old hierarchy from an archive: version word first, then a name that is dropped, then
 * entries appended to the list.
 */
#include "model/olap/RDOlapDimensionHierarchy.h"

#include "model/olap/OlapRecords.h"
#include "model/olap/OlapTexts.h"

namespace zentyr {

Status RDOlapDimensionHierarchy::serialize(CSArchive& archive)
{
    OptionalText unusedName;
    RETURN_IF_ERROR(archive.readLegacyVersion(OlapRecord::legacyVersion));
    RETURN_IF_ERROR(loadOptionalText(archive, unusedName));
    return m_members.loadLegacyEntries(archive);
}

} // namespace zentyr
