#include "grids/DSValueGridManager.h"

#include "document/RDReportDocument.h"
#include "grids/GridMessages.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"

#include <string>

namespace zentyr {

namespace {

/// Stops at the end of the report's own records.
constexpr RecordType gridStreamRecord{.tag = 107, .version = 0x700, .width = LengthWidth::byte, .stopTag = 101};

} // namespace

Status DSValueGridManager::writeRecords(CSRecordStream& stream) const
{
    // Without a store there is nothing to refer to: format 0, and nothing follows.
    return stream.writeRecord(gridStreamRecord, std::uint16_t{0});
}

Status DSValueGridManager::readRecords(CSRecordStream& stream)
{
    if (failed(stream.openRecord(gridStreamRecord)))
        return Status::ok; // Missing, too new or unreadable: the grids are built when asked for.
    std::uint16_t format = 0;
    std::uint32_t number = 0;
    std::uint32_t length = 0;
    if (const Status status = stream.read(format); failed(status))
        return reportError(GridError::gridStream, status);
    if (format != 0)
        if (const Status status = stream.read(number, ifMore(length)); failed(status))
            return reportError(GridError::gridStream, status);
    RETURN_IF_ERROR(stream.closeRecord());

    m_streamNumber = number;
    if (format == 0 || number == 0)
        return Status::ok;
    if (format <= currentStreamFormat)
        return notBuiltYet("DSSpillStore: the grids of a saved grid stream");
    // A later format is beyond us: drop it, and the grids are built again.
    removeGridStream();
    return Status::ok;
}

void DSValueGridManager::removeGridStream()
{
    if (m_streamNumber == 0)
        return;
    const std::wstring name(getStreamName());
    m_document.removeStream(m_streamNumber, name.c_str());
    m_streamNumber = 0;
}

} // namespace zentyr
