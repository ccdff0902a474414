// The entry points of ztxf_rdef.dll (interfaces/ExportModule.h).
#include "companions/export/common/FormatModule.h"
#include "companions/export/rdef/ReportDefinitionJob.h"

#include <iterator>

namespace {

using namespace zentyr;

const ExportFormatEntry reportDefinition = {
    .displayName = L"Report definition", .index = 0, .kind = static_cast<std::uint16_t>(ExportFormatKind::recordsFlat)};
const void* const formatEntries[] = {&reportDefinition};
const ExportModuleList formats = {.count = std::size(formatEntries), .entries = formatEntries};

std::unique_ptr<FormatJob> createJob(std::uint32_t formatIndex, const ExportOptionBlock*, const void* reportRecord,
                                     std::wstring& error)
{
    if (!canStartRecordJob(formatIndex, formats.count, reportRecord, error))
        return nullptr;
    return std::make_unique<ReportDefinitionJob>(static_cast<const ReportRecord*>(reportRecord));
}

const FormatModuleDescription& module()
{
    static const FormatModuleDescription description{FormatInterfaceVersion::v0806, formats, &createJob};
    return description;
}

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(module)
