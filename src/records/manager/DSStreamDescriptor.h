// Small records that tell a stream's writer where its data goes: a saved-data stream of an owner, or bytes waiting in a
// temporary file. Plain values.
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <string>

namespace zentyr {

class CSRecordStream;

/// One saved-data stream of an owner, such as a data view's sort index.
struct DSStreamDescriptor
{
    std::uint32_t streamNumber = 0; ///< 0: there is no stream.
    std::wstring baseName;
    std::uint16_t version = 0;    ///< Of the stream's contents; the owner's business.
    std::uint32_t firstValue = 0; ///< Two counts that the stream's writer keeps with it.
    std::uint32_t secondValue = 0;

    bool operator==(const DSStreamDescriptor&) const = default;

    Status writeRecords(CSRecordStream& stream) const;
    /// Looks forward for the record, and gives up at the end of the owner's records.
    Status readRecords(CSRecordStream& stream);
};

/// Bytes that a writer is to take from a temporary file.
struct DSTempFileRef
{
    std::uint32_t kind = 0;
    std::uint32_t fileNumber = 0;
    std::uint32_t byteCount = 0;
};

} // namespace zentyr
