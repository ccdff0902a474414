/*
 * Reads the item's number, moniker flag and aspect in that order, and refuses an archive that is
 * storing.
 */
#include "model/objects/picture/ArchivedOleItem.h"

#include "support/streams/CSArchive.h"

namespace zentyr {

Status ArchivedOleItem::serialize(CSArchive& archive)
{
    if (archive.isStoring())
        return Status::notSupported;
    return archive.read(m_identity.number, m_identity.monikerAssigned, m_identity.aspect);
}

} // namespace zentyr
