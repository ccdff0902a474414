/*
 * Holds the two parts of GridMember that don't depend on its template parameter: the check for
 * moving, and reading the owner back from an older file.
 */
#include "model/objects/GridMember.h"

#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/ObjectRecords.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

bool allowsMoveInGrid(const RDReportObject& member, const RDReportObject* grid)
{
    if (member.isSectionLocked() || member.isReportLocked())
        return false;
    return !grid || !grid->getObjectFormat().lockPositionAndSize;
}

Status loadOwningGrid(CSArchive& archive, RDReportObject*& grid)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(ObjectFileRecord::legacyVersion));
    RDReportObject* owner = nullptr;
    RETURN_IF_ERROR(archive.readObject(owner));
    // Anything else might lead back to the member.
    if (owner && !owner->isGrid())
        return reportError(StreamError::invalidData);
    // Assigned after the check, so a failed load leaves the caller's pointer alone; a null owner
    // is accepted.
    grid = owner;
    return Status::ok;
}

} // namespace zentyr
