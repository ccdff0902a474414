// The entry points of ztxf_text.dll (interfaces/ExportModule.h).
#include "companions/export/common/FormatModule.h"
#include "companions/export/text/PaginatedTextOptionsDialog.h"
#include "companions/export/text/TextJob.h"

#include <iterator>

namespace {

using namespace zentyr;

constexpr auto recordsFlat = static_cast<std::uint16_t>(ExportFormatKind::recordsFlat);

// The index doubles as the TextFormat value, because createJob casts one to the other: reordering
// the entries or the enumeration alone would make a choice in the list start another format's job.
const ExportFormatEntry plainText = {.displayName = L"Text", .index = 0, .kind = recordsFlat};
const ExportFormatEntry tabSeparatedText = {.displayName = L"Tab-separated text", .index = 1, .kind = recordsFlat};
const ExportFormatEntry paginatedText = {.displayName = L"Paginated text", .index = 2, .kind = recordsFlat};
const void* const formatEntries[] = {&plainText, &tabSeparatedText, &paginatedText};
const ExportModuleList formats = {.count = std::size(formatEntries), .entries = formatEntries};

std::unique_ptr<FormatJob> createJob(std::uint32_t formatIndex, const ExportOptionBlock* options,
                                     const void* reportRecord, std::wstring& error)
{
    // The index and the record are checked here, before the casts below rely on them; a refusal is
    // a null job.
    if (!canStartRecordJob(formatIndex, formats.count, reportRecord, error))
        return nullptr;
    return std::make_unique<TextJob>(static_cast<TextFormat>(formatIndex), options,
                                     static_cast<const ReportRecord*>(reportRecord));
}

// Only the paginated format takes options.
OptionsAnswer askOptions(HWND parent, std::uint32_t formatIndex, const void*, OwnedOptionBlock& chosen,
                         std::wstring& error)
{
    // Plain and tab-separated text answer `chosen` at once, with no dialog and with the block left
    // as it came.
    if (formatIndex != paginatedText.index)
        return OptionsAnswer::chosen;
    return askPaginatedTextOptions(parent, L"Paginated Text Options", chosen, error);
}

const FormatModuleDescription& module()
{
    // Built on the first call and kept from then on, so the reference returned stays valid between
    // calls.
    static const FormatModuleDescription description{FormatInterfaceVersion::v0806, formats, &createJob, &askOptions};
    return description;
}

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(module)
