// The entry points of u2ddisk.dll (interfaces/ExportModule.h).
#include "companions/export/common/DestinationModule.h"
#include "companions/export/disk/DiskDestination.h"

#include <iterator>

namespace {

using namespace zentyr;

const ExportDestinationEntry diskDestination = {.displayName = L"Disk file", .index = 0};
const void* const destinationEntries[] = {&diskDestination};
// The count is taken from the array, so an entry added there needs no change here.
const ExportModuleList destinations = {.count = std::size(destinationEntries), .entries = destinationEntries};

const DestinationModuleDescription& diskModule()
{
    // Built on the first call and kept for later ones, so the returned reference stays good after
    // the function has ended.
    static const DestinationModuleDescription description{DestinationInterfaceVersion::v0500, destinations,
                                                          &createDiskJob, &diskBlockToWide, &diskBlockToAnsi};
    return description;
}

} // namespace

ZENTYR_DESTINATION_MODULE_ENTRY_POINTS(diskModule)
