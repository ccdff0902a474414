// The description of a test format module that writes one format, `entry`, at interface version `version`: its list
// of formats and a job maker that starts a `Job` on the server's report record, so that the module's Dll file says
// only what is its own:
//
//     const ExportFormatEntry tags = recordsFlatFormat(L"XML tags");
//     ZENTYR_FORMAT_MODULE_ENTRY_POINTS((oneFormatModule<XmlTagsJob, FormatInterfaceVersion::v0800, tags>))
#pragma once

#include "companions/export/common/FormatModule.h"

#include <memory>
#include <string>

namespace zentyr {

namespace oneFormat {

/// A `Job` on the report record, whatever the format's index and options; none, and "No report.", without a record.
template <class Job>
std::unique_ptr<FormatJob> createJob(std::uint32_t, const ExportOptionBlock*, const void* report, std::wstring& error)
{
    if (!report) {
        error = L"No report.";
        return nullptr;
    }
    return std::make_unique<Job>(static_cast<const ReportRecord*>(report));
}

} // namespace oneFormat

/// The entry of a format, at index 0, whose job walks the records as flat rows.
constexpr ExportFormatEntry recordsFlatFormat(const wchar_t* displayName)
{
    return {.displayName = displayName, .index = 0, .kind = static_cast<std::uint16_t>(ExportFormatKind::recordsFlat)};
}

template <class Job, FormatInterfaceVersion version, const ExportFormatEntry& entry>
const FormatModuleDescription& oneFormatModule()
{
    static const void* const entries[] = {&entry};
    static const ExportModuleList formats = {.count = 1, .entries = entries};
    static const FormatModuleDescription description{version, formats, &oneFormat::createJob<Job>};
    return description;
}

} // namespace zentyr
