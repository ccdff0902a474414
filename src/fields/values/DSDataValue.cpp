/*
 * Each class level writes or checks its own version word, base first, so a `DSDataValue` opens
 * with two words of 0x0500 and is read in the same order.
 */
#include "fields/values/DSDataValue.h"

#include "support/streams/CSArchive.h"

namespace zentyr {

Status DSDataValueBase::serializeVersion(CSArchive& archive)
{
    constexpr std::uint16_t version = 0x0500;
    return archive.isStoring() ? archive.write(version) : archive.readLegacyVersion(version);
}

Status DSDataValueBase::serialize(CSArchive& archive)
{
    return serializeVersion(archive);
}

Status DSDataValue::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(DSDataValueBase::serialize(archive));
    return serializeVersion(archive);
}

} // namespace zentyr
