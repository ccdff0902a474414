// The record streams that the grid managers keep beside a report's contents: each begins with the header of the
// document's record streams, and is destroyed once it has been read.
#pragma once

#include "support/Status.h"
#include "support/streams/CSRecordStream.h"

#include <cstdint>
#include <functional>

namespace zentyr {

class RDReportDocument;

/// A record of the managers of instances and chart grids: version 0x701, and a record of tag 2 met first means that
/// the one looked for is missing.
constexpr RecordType gridManagerRecord(std::uint16_t tag, LengthWidth width)
{
    return {.tag = tag, .version = 0x701, .width = width, .stopTag = 2};
}

/// Writes the records into a new stream of that name and number; a stream left half written is destroyed.
Status writeGridStream(RDReportDocument& document, const wchar_t* baseName, std::uint32_t number,
                       const std::function<Status(CSRecordStream&)>& write);

/// Reads the stream, if there is one (`found`), and destroys it whatever the outcome.
Status readGridStream(RDReportDocument& document, const wchar_t* baseName, std::uint32_t number, bool& found,
                      const std::function<Status(CSRecordStream&)>& read);

} // namespace zentyr
