#include "olap/RDOLAPCubeManager.h"

#include "model/RDReportDefinition.h"
#include "support/NotBuiltYet.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

constexpr RecordType cubesRecord{.tag = 104, .version = 0x0700, .width = LengthWidth::byte};
constexpr RecordType cubesEndRecord{.tag = 105, .version = 0x0700, .width = LengthWidth::none};
constexpr std::uint16_t legacyVersion = 0x0500;

} // namespace

Status RDOLAPCubeManager::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.writeRecord(cubesRecord, asWord(getCubes().size())));
    return stream.writeRecord(cubesEndRecord);
}

Status RDOLAPCubeManager::readRecords(CSRecordStream& stream)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.readRecord(cubesRecord, count));
    if (count != 0)
        return notBuiltYet("RDOlapCubeInfo::createFromRecords");
    return stream.readRecord(cubesEndRecord);
}

Status RDOLAPCubeManager::serialize(CSArchive& archive)
{
    std::int32_t count = 0;
    RETURN_IF_ERROR(archive.readLegacyVersion(legacyVersion));
    RETURN_IF_ERROR(archive.readObject(m_owner));
    RETURN_IF_ERROR(archive.read(count));
    return count == 0 ? Status::ok : notBuiltYet("RDOlapCubeInfo::serialize");
}

} // namespace zentyr
