// SRIndexFile is the index of sorted saved records: for each record number, in report order, the batch and the item
// within it where the record is stored. The store of saved records owns it, and its full batches go to the store's
// queue like those of the record stream files.
//
// An entry is 4 bytes, little-endian: the batch (u16), then the item (u16).
#pragma once

#include "records/saved/SRQueuedBlockBuffer.h"

#include <cstdint>

namespace zentyr {

class CSSpillStore;

class SRIndexFile final : public SRQueuedBlockBuffer<CSBlockBuffer>
{
public:
    struct Entry
    {
        std::uint16_t batch = 0;
        std::uint16_t item = 0;
    };
    static constexpr std::uint32_t entriesPerBatch = 1000;

    SRIndexFile(BatchQueue& queue, CSSpillStore& store);

    Status append(Entry entry);
    /// Status::notSupported past the end.
    Status lookup(std::uint32_t recordNumber, Entry& entry);

    bool isPresent() const { return m_present; }
    void setPresent(bool present) { m_present = present; }

private:
    bool m_present = false;
};

} // namespace zentyr
