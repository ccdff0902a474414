/*
 * Translates between the server's statuses and the builders' codes; several values share one code,
 * so a round trip can change them.
 */
#include "export/engine/ExportBuildResult.h"

#include "export/engine/EngineMessages.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

ExportBuildResult exportBuildResultOf(Status status)
{
    switch (status) {
    case Status::ok: return ExportBuildResult::ok;
    case Status::notImplemented: return ExportBuildResult::notImplemented;
    case Status::memoryFull:
    // Comes back from statusOf as a memoryFull error.
    case Status::noSystemResources: return ExportBuildResult::memoryFull;
    case Status::notSupported: return ExportBuildResult::badArgument;
    case Status::userCancelled: return ExportBuildResult::cancelled;
    default: return ExportBuildResult::failed;
    }
}

Status statusOf(ExportBuildResult result)
{
    // Reports an error for each code but ok.
    switch (result) {
    case ExportBuildResult::ok: return Status::ok;
    case ExportBuildResult::notImplemented: return reportError(Status::notImplemented);
    case ExportBuildResult::memoryFull: return reportError(Status::memoryFull);
    case ExportBuildResult::cancelled: return reportError(Status::userCancelled);
    // Takes gridUnavailable, badArgument and failed alike, so their difference is lost here.
    default: return reportError(ExportEngineError::exportFailed, Status::notSupported);
    }
}

} // namespace zentyr
