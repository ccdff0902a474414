/*
 * Stores a tab stop as its position and then its kind; each reader must keep its writer's order.
 */
#include "pages/text/RDTabStop.h"

#include "pages/text/RDPaigeManager.h"

namespace zentyr {

Status RDTabStop::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(TextRecord::tabStop, position, asCompact(kind));
}

Status RDTabStop::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(TextRecord::tabStop, position, asCompact(kind));
}

Status RDTabStop::storeContents(CSArchive& archive) const
{
    return archive.write(position, asShort(kind));
}

Status RDTabStop::loadContents(CSArchive& archive)
{
    return archive.read(position, asShort(kind));
}

Status RDTabStop::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(readLegacyTextPrologue(archive));
    // Past the prologue the legacy form matches the archive copy, so a change to loadContents also
    // affects old files.
    return loadContents(archive);
}

} // namespace zentyr
