// Where a page producer writes one page as page records, and what it says of the page it wrote: the page sinks'
// page road (DSPageProducer::producePage) and the export engine's sink (DSExportEngineSink::producePage) speak them.
#pragma once

#include "pages/pagefile/EpfPageWriter.h"

#include <cstdint>
#include <vector>

namespace zentyr {

/// Where producePage writes a page.
enum class PageTarget : std::int32_t {
    file = 0,          ///< an open file
    virtualMemory = 1, ///< committed read-write virtual memory, which the receiver frees with VirtualFree
    globalMemory = 2,  ///< a movable shareable global block, which the receiver frees with GlobalFree
};

/// What producePage wrote.
struct PageProduction
{
    std::uint32_t pageNumber = 0; ///< the page written: the last one when the one asked for lies beyond the end
    bool lastPage = false;
    bool missingTotalPageCount = false;
    bool hasPlaceHolders = false;
    bool wroteBitmap = false;
    bool wroteMetafile = false;
    void* memory = nullptr; ///< for the memory targets: the block (a HGLOBAL for globalMemory), the receiver's
    std::uint32_t size = 0;
    std::vector<EpfGroupPath> groupPaths; ///< filled when `wantGroupPaths`
};

} // namespace zentyr
