// The entry points of ztxf_rtf.dll (interfaces/ExportModule.h).
#include "companions/export/common/FormatModule.h"
#include "companions/export/rtf/RtfJob.h"

#include <iterator>

namespace {

using namespace zentyr;

const ExportFormatEntry richTextFormat = {
    .displayName = L"Rich Text Format (RTF)",
    .index = 0,
    .kind = static_cast<std::uint16_t>(ExportFormatKind::pages),
    .pictures = static_cast<std::uint16_t>(FormatPictureFlag::metafiles),
};
const void* const formatEntries[] = {&richTextFormat};
const ExportModuleList formats = {.count = std::size(formatEntries), .entries = formatEntries};

std::unique_ptr<FormatJob> createRtfJob(std::uint32_t formatIndex, const ExportOptionBlock* options, const void*,
                                        std::wstring& error)
{
    if (formatIndex != richTextFormat.index) {
        error = L"This module writes no such format.";
        return nullptr;
    }
    return std::make_unique<RtfJob>(options, L"rtf");
}

const FormatModuleDescription& rtfModule()
{
    static const FormatModuleDescription description{FormatInterfaceVersion::v0806, formats, &createRtfJob};
    return description;
}

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(rtfModule)
