// The entry points of u2dmapi.dll (interfaces/ExportModule.h).
#include "companions/export/common/DestinationModule.h"
#include "companions/export/mapi/MailDestination.h"

#include <iterator>

namespace {

using namespace zentyr;

// The index must stay 0, the one value that createMailJob accepts; it refuses another with an
// error.
const ExportDestinationEntry mailDestination = {.displayName = L"Mail (MAPI)", .index = 0};
const void* const destinationEntries[] = {&mailDestination};
// The count is taken from the array, so an entry added to destinationEntries is counted without a
// change here.
const ExportModuleList destinations = {.count = std::size(destinationEntries), .entries = destinationEntries};

const DestinationModuleDescription& mailModule()
{
    static const DestinationModuleDescription description{DestinationInterfaceVersion::v0500, destinations,
                                                          &createMailJob, nullptr, nullptr};
    return description;
}

} // namespace

ZENTYR_DESTINATION_MODULE_ENTRY_POINTS(mailModule)
