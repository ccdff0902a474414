// The statuses of the block buffers. None has a text: they name the step that failed, and their cause tells why.
#pragma once

#include "support/Status.h"

namespace zentyr::BufferError {

DEFINE_STATUS(blockItemNotRead, 29572, "");
DEFINE_STATUS(blockNotWritten, 29574, "");
DEFINE_STATUS(blockHasNoItems, 29577, "");
DEFINE_STATUS(recordBlockNotWritten, 29579, "");
DEFINE_STATUS(itemNotRead, 29582, "");
DEFINE_STATUS(itemNotAppended, 29584, "");
DEFINE_STATUS(currentBlockNotSpilled, 29585, "");
DEFINE_STATUS(regionNotOpened, 29587, "");
DEFINE_STATUS(blockNotStored, 29588, "");
DEFINE_STATUS(blockNotSpilled, 29589, "");
DEFINE_STATUS(blockNotAllocated, 29590, "");
DEFINE_STATUS(recordNotRead, 29591, "");
DEFINE_STATUS(recordNotAppended, 29592, "");
DEFINE_STATUS(recordBlockNotAllocated, 29594, "");
DEFINE_STATUS(pastEnd, 29611, "");
DEFINE_STATUS(cursorFailed, 29613, "");
DEFINE_STATUS(noData, 29614, "");
DEFINE_STATUS(noItem, 29615, "");
DEFINE_STATUS(noRegionStream, 29616, "");
DEFINE_STATUS(noSpillStore, 29617, "");

/// A block's image or description contradicts itself or the buffer that reads it.
DEFINE_STATUS(damagedBlock, 60400, "The saved data is damaged.");

} // namespace zentyr::BufferError
