// Where the closed batches of the saved records' block files go: the record stream files, their index and the
// spilled-field stores each hand a batch that they have closed to the queue, from which the background writer puts it
// on file. The store of saved records implements it.
#pragma once

#include "support/Status.h"
#include "support/buffers/RegionKind.h"

#include <cstdint>

namespace zentyr {

class BatchQueue
{
public:
    /// Called on the producer's thread when a batch has been closed.
    virtual Status queueBatch(RegionKind kind, std::uint32_t batch) = 0;

protected:
    ~BatchQueue() = default;
};

} // namespace zentyr
