// The entry points of u2dapp.dll (interfaces/ExportModule.h).
#include "companions/export/application/ApplicationDestination.h"
#include "companions/export/common/DestinationModule.h"
#include "companions/export/disk/DiskDestination.h"

#include <iterator>

namespace {

using namespace zentyr;

const ExportDestinationEntry applicationDestination = {.displayName = L"Application", .index = 0};
const void* const destinationEntries[] = {&applicationDestination};
const ExportModuleList destinations = {.count = std::size(destinationEntries), .entries = destinationEntries};

const DestinationModuleDescription& applicationModule()
{
    // The application block has the disk block's layout, so the two convert alike.
    static const DestinationModuleDescription description{DestinationInterfaceVersion::v0500, destinations,
                                                          &createApplicationJob, &diskBlockToWide, &diskBlockToAnsi};
    return description;
}

} // namespace

ZENTYR_DESTINATION_MODULE_ENTRY_POINTS(applicationModule)
