/*
 * Reads past the opening of a legacy text object, a version and then an object, and keeps neither.
 */
#include "pages/text/RDPaigeManager.h"

namespace zentyr {

Status RDPaigeManager::serialize(CSArchive& archive)
{
    return readLegacyTextPrologue(archive);
}

Status readLegacyTextPrologue(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(TextRecord::legacyVersion));
    CSObject* owner = nullptr;
    return archive.readObject(owner);
}

} // namespace zentyr
