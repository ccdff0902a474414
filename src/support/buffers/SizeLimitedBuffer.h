// SizeLimitedBuffer gives a block buffer the spill policy of the data view and the saved records: spill when the items
// in memory reach a limit, or when the process runs short of address space.
//
//     class SavedRecordBuffer : public SizeLimitedBuffer<CSRecordBlockBuffer> ...
#pragma once

#include "support/buffers/CSBlockBuffer.h"

#include <concepts>

namespace zentyr {

template <std::derived_from<CSBlockBuffer> Buffer>
class SizeLimitedBuffer : public Buffer
{
public:
    /// Notes the owner's mode, closes the block being filled and frees the memory kept for appending.
    Status setSpillMode(std::uint16_t mode)
    {
        m_spillMode = mode;
        RETURN_IF_ERROR(this->flushCurrentBlock());
        this->freeCurrentBlock();
        return Status::ok;
    }

    std::uint16_t getSpillMode() const { return m_spillMode; }

protected:
    /// In bytes; 0 for no limit.
    virtual std::size_t getSizeLimit() const = 0;

    bool shouldSpill() override
    {
        // The question comes with every item, and asking the system for its free memory is not cheap.
        if (m_callsSinceTest++ < callsBetweenTests)
            return false;
        m_callsSinceTest = 0;
        const std::size_t limit = getSizeLimit();
        return (limit != 0 && this->memoryInUse() >= limit) || isMemoryLow();
    }

private:
    static constexpr unsigned callsBetweenTests = 20;

    unsigned m_callsSinceTest = 0;
    std::uint16_t m_spillMode = 0;
};

} // namespace zentyr
