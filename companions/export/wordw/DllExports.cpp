// The entry points of ztxf_wordw.dll (interfaces/ExportModule.h).
#include "companions/export/common/FormatModule.h"
#include "companions/export/rtf/RtfJob.h"

#include <iterator>

namespace {

using namespace zentyr;

const ExportFormatEntry wordFormat = {
    .displayName = L"Word for Windows document",
    .index = 0,
    .kind = static_cast<std::uint16_t>(ExportFormatKind::pages),
    .pictures = static_cast<std::uint16_t>(FormatPictureFlag::metafiles),
};
const void* const formatEntries[] = {&wordFormat};
const ExportModuleList formats = {.count = std::size(formatEntries), .entries = formatEntries};

std::unique_ptr<FormatJob> createWordJob(std::uint32_t formatIndex, const ExportOptionBlock* options, const void*,
                                         std::wstring& error)
{
    if (formatIndex != wordFormat.index) {
        error = L"This module writes no such format.";
        return nullptr;
    }
    return std::make_unique<RtfJob>(options, L"doc");
}

const FormatModuleDescription& wordModule()
{
    static const FormatModuleDescription description{FormatInterfaceVersion::v0806, formats, &createWordJob};
    return description;
}

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(wordModule)
