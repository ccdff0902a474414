// The entry points of ztxf_html.dll (interfaces/ExportModule.h).
#include "companions/export/common/FormatModule.h"
#include "companions/export/htmlexport/HtmlExportJob.h"
#include "companions/export/htmlexport/HtmlOptionsDialog.h"

#include <iterator>

namespace {

using namespace zentyr;

constexpr auto pages = static_cast<std::uint16_t>(ExportFormatKind::pages);
// Rich text and HTML values come run by run, as the page draws them.
constexpr auto runByRun = static_cast<std::uint32_t>(FormatPageFlag::complexFormatting);
// Charts and maps come as bitmaps, which the page shows as they are; a metafile beside one would go unused.
constexpr auto asBitmaps = static_cast<std::uint16_t>(FormatPictureFlag::bitmaps);

// The three formats write the same pages; the export options name them by the HTML that browsers once read.
const ExportFormatEntry extendedHtml = {
    .displayName = L"HTML 3.2 (extended)", .index = 1, .kind = pages, .pageFlags = runByRun, .pictures = asBitmaps};
const ExportFormatEntry standardHtml = {
    .displayName = L"HTML 3.2 (standard)", .index = 2, .kind = pages, .pageFlags = runByRun, .pictures = asBitmaps};
const ExportFormatEntry html40 = {
    .displayName = L"HTML 4.0", .index = 3, .kind = pages, .pageFlags = runByRun, .pictures = asBitmaps};
const void* const formatEntries[] = {&extendedHtml, &standardHtml, &html40};
const ExportModuleList formats = {.count = std::size(formatEntries), .entries = formatEntries};

std::unique_ptr<FormatJob> createHtmlJob(std::uint32_t formatIndex, const ExportOptionBlock* options, const void*,
                                         std::wstring& error)
{
    if (formatIndex < extendedHtml.index || formatIndex > html40.index) {
        error = L"This module writes no such format.";
        return nullptr;
    }
    return std::make_unique<HtmlExportJob>(HtmlExportSettings::of(options));
}

// A prompted export asks for the options in the module's dialog.
OptionsAnswer askOptions(HWND parent, std::uint32_t, const void*, OwnedOptionBlock& chosen, std::wstring& error)
{
    HtmlExportSettings settings;
    const OptionsAnswer answer = askHtmlOptions(parent, settings, error);
    if (answer == OptionsAnswer::chosen)
        chosen = OwnedOptionBlock(settings.encoded(), [](ExportOptionBlock* block) { ::operator delete(block); });
    return answer;
}

const FormatModuleDescription& htmlModule()
{
    static const FormatModuleDescription description{FormatInterfaceVersion::v0806, formats, &createHtmlJob,
                                                     &askOptions};
    return description;
}

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(htmlModule)
