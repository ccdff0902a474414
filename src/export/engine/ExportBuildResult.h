// What the builders of the export model answer. They take the out-pointer first, leave it null when they fail, and
// free what they had built; a failure of a nested builder is passed on unchanged.
#pragma once

#include "support/Status.h"

#include <cstdint>

namespace zentyr {

enum class ExportBuildResult : std::int32_t {
    /// A grid's value grid cannot be obtained or filled, or its cube cannot be opened.
    gridUnavailable = -1,
    ok = 0,
    notImplemented = 1,
    memoryFull = 2,
    badArgument = 5, ///< the out-pointer is null, or no font or format applies
    cancelled = 6,
    failed = 7,
};

inline bool failed(ExportBuildResult result)
{
    return result != ExportBuildResult::ok;
}

/// A status of the server as a builder's code: "Not implemented." 1, "Memory full." and the resources message 2,
/// "Not supported." 5, "User cancelled." 6, anything else 7.
ExportBuildResult exportBuildResultOf(Status status);
/// A builder's code as a status, for the server's own callers: the code's message, or "Failed to export the report."
Status statusOf(ExportBuildResult result);

#define RETURN_IF_BUILD_FAILED(expression)                                                                             \
    do {                                                                                                               \
        if (const ::zentyr::ExportBuildResult result_ = (expression); ::zentyr::failed(result_))                       \
            return result_;                                                                                            \
    } while (false)

} // namespace zentyr
