// SRQueuedBlockBuffer is a block buffer of the saved records whose closed blocks go to the store's queue, from which
// the background writer puts them on file: the buffer never spills by itself. The record stream files and their index
// are each one, and the spilled-field stores keep their entries in one, over the kind of block buffer that holds their
// items.
//
// Whoever makes the buffer owns it; the queue and the document must outlive it.
#pragma once

#include "records/saved/BatchQueue.h"
#include "support/Status.h"
#include "support/buffers/CSBlockBuffer.h"

#include <concepts>
#include <cstdint>

namespace zentyr {

template <std::derived_from<CSBlockBuffer> Buffer>
class SRQueuedBlockBuffer : public Buffer
{
public:
    explicit SRQueuedBlockBuffer(BatchQueue& queue) : m_queue(queue) {}

    /// Closes the current block, unless it is empty, and queues it for the writer under the buffer's region kind.
    Status flushCurrentBlock() override
    {
        if (this->itemsInCurrentBlock() == 0)
            return Status::ok;
        const std::uint32_t number = this->getBlockCount();
        RETURN_IF_ERROR(closeCurrentBlock(number));
        return m_queue.queueBatch(this->regionKind(), number);
    }

    /// The document whose key deciphers saved batches.
    void setDocument(StreamDocument* document) { m_document = document; }
    StreamDocument* getDocument() const override { return m_document; }

protected:
    bool shouldSpill() final { return false; }

    /// Turns the current block, which holds items and becomes the stored block `number`, into a stored block.
    virtual Status closeCurrentBlock([[maybe_unused]] std::uint32_t number) { return Buffer::flushCurrentBlock(); }

private:
    BatchQueue& m_queue;
    StreamDocument* m_document = nullptr;
};

} // namespace zentyr
