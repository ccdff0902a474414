// The entry points of u2fzt.dll (interfaces/ExportModule.h).
#include "companions/export/common/FormatModule.h"
#include "companions/export/reportfile/ReportFileJob.h"

#include <iterator>

namespace {

using namespace zentyr;

const ExportFormatEntry reportFile = {
    .displayName = L"Zentyr Reports (RPT)",
    .index = 0,
    .kind = static_cast<std::uint16_t>(ExportFormatKind::reportFile),
};
// The list holds pointers to its entries, so the entry and this array are static and outlive each
// caller's use of them.
const void* const formatEntries[] = {&reportFile};
const ExportModuleList formats = {.count = std::size(formatEntries), .entries = formatEntries};

std::unique_ptr<FormatJob> createJob(std::uint32_t formatIndex, const ExportOptionBlock*, const void*,
                                     std::wstring& error)
{
    // Index 0 is the one format here; another index gives a null job and leaves the reason in the
    // error text.
    if (formatIndex != reportFile.index) {
        error = L"This module writes no such format.";
        return nullptr;
    }
    return std::make_unique<ReportFileJob>();
}

// The description is built at the first call, and the reference stays valid afterwards.
const FormatModuleDescription& module()
{
    static const FormatModuleDescription description{FormatInterfaceVersion::v0806, formats, &createJob};
    return description;
}

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(module)
