// The entry points of ztxf_sepv.dll (interfaces/ExportModule.h).
#include "companions/export/common/FormatModule.h"
#include "companions/export/sepv/SeparatedValuesJob.h"
#include "companions/export/sepv/SeparatedValuesOptionsDialog.h"

#include <iterator>
#include <string>

namespace {

using namespace zentyr;

constexpr auto recordsFlat = static_cast<std::uint16_t>(ExportFormatKind::recordsFlat);

// Each entry's index is its place in formatEntries and is also cast to SeparatedValuesFormat, so
// the three orders have to change together.
const ExportFormatEntry commaSeparated = {
    .displayName = L"Comma-separated values (CSV)", .index = 0, .kind = recordsFlat};
const ExportFormatEntry tabSeparated = {.displayName = L"Tab-separated values", .index = 1, .kind = recordsFlat};
const ExportFormatEntry characterSeparated = {
    .displayName = L"Character-separated values", .index = 2, .kind = recordsFlat};
const ExportFormatEntry separatedValues = {.displayName = L"Separated values", .index = 3, .kind = recordsFlat};
// The list is untyped, and askOptions casts its elements back to ExportFormatEntry; nothing of
// another type may be put in it.
const void* const formatEntries[] = {&commaSeparated, &tabSeparated, &characterSeparated, &separatedValues};
const ExportModuleList formats = {.count = std::size(formatEntries), .entries = formatEntries};

std::unique_ptr<FormatJob> createJob(std::uint32_t formatIndex, const ExportOptionBlock* options,
                                     const void* reportRecord, std::wstring& error)
{
    if (!canStartRecordJob(formatIndex, formats.count, reportRecord, error))
        return nullptr;
    // The cast does not check the block. The job's constructor does: it copies the options only if
    // they are present and their size equals that of ExportSeparatedValuesOptions, and keeps its
    // defaults otherwise.
    return std::make_unique<SeparatedValuesJob>(static_cast<SeparatedValuesFormat>(formatIndex),
                                                reinterpret_cast<const ExportSeparatedValuesOptions*>(options),
                                                static_cast<const ReportRecord*>(reportRecord));
}

OptionsAnswer askOptions(HWND parent, std::uint32_t formatIndex, const void*, OwnedOptionBlock& chosen,
                         std::wstring& error)
{
    // This test has to come before the index reaches the array below; chosen and error stay
    // untouched.
    if (formatIndex >= formats.count)
        return OptionsAnswer::chosen;
    const auto* entry = static_cast<const ExportFormatEntry*>(formatEntries[formatIndex]);
    // The title is a named local, so the pointer passed on stays valid until the dialog returns.
    const std::wstring title = std::wstring(entry->displayName) + L" Options";
    return askSeparatedValuesOptions(parent, static_cast<SeparatedValuesFormat>(formatIndex), title.c_str(), chosen,
                                     error);
}

const FormatModuleDescription& module()
{
    // Built at the first call and kept from then on, so each caller gets a reference to the same
    // description.
    static const FormatModuleDescription description{FormatInterfaceVersion::v0806, formats, &createJob, &askOptions};
    return description;
}

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(module)
