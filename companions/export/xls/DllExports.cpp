// The entry points of ztxf_xls.dll (interfaces/ExportModule.h).
#include "companions/export/common/FormatModule.h"
#include "companions/export/xls/ExcelFormats.h"
#include "companions/export/xls/ExcelJob.h"
#include "companions/export/xls/ExcelOptionsDialog.h"

#include <array>
#include <cstring>
#include <iterator>

namespace {

using namespace zentyr;

constexpr auto recordsFlat = static_cast<std::uint16_t>(ExportFormatKind::recordsFlat);

/// One entry a row of the format table, in its order.
const std::array<ExportFormatEntry, std::size(excelFormatRows)> formatEntries = [] {
    std::array<ExportFormatEntry, std::size(excelFormatRows)> entries{};
    for (std::size_t index = 0; index < entries.size(); ++index) {
        entries[index].displayName = excelFormatRows[index].displayName;
        entries[index].index = excelFormatRows[index].index;
        entries[index].kind = recordsFlat;
    }
    return entries;
}();

// The module list takes pointers to entries, not the entries themselves. They point into
// formatEntries, which has static storage, so the addresses hold for as long as the module stays
// loaded.
const std::array<const void*, std::size(excelFormatRows)> entryPointers = [] {
    std::array<const void*, std::size(excelFormatRows)> pointers{};
    for (std::size_t index = 0; index < pointers.size(); ++index)
        pointers[index] = &formatEntries[index];
    return pointers;
}();

const ExportModuleList formats = {.count = static_cast<std::uint16_t>(entryPointers.size()),
                                  .entries = entryPointers.data()};

// An index without a row in the format table gives null and a message in error. The check of the
// report record runs before the cast, because the job is built on the record it points to.
std::unique_ptr<FormatJob> createJob(std::uint32_t formatIndex, const ExportOptionBlock* options,
                                     const void* reportRecord, std::wstring& error)
{
    const std::optional<ExcelFormatRow> row = excelFormatRow(formatIndex);
    if (!row) {
        error = L"This module writes no such format.";
        return nullptr;
    }
    if (!canStartRecordJob(0, 1, reportRecord, error))
        return nullptr;
    return std::make_unique<ExcelJob>(*row, options, static_cast<const ReportRecord*>(reportRecord));
}

/// A prompted export of a format that takes options asks for them in the module's dialog, over the defaults.
OptionsAnswer askOptions(HWND parent, std::uint32_t formatIndex, const void* reportRecord, OwnedOptionBlock& chosen,
                         std::wstring& error)
{
    // An unknown index, or a format that takes no options such as index 0, answers chosen at once
    // and leaves the option block as it was; index 3 goes on to the dialog.
    const std::optional<ExcelFormatRow> row = excelFormatRow(formatIndex);
    if (!row || !row->takesOptions)
        return OptionsAnswer::chosen;
    const auto* report = static_cast<const ReportRecord*>(reportRecord);
    ExcelSettings settings;
    const OptionsAnswer answer = runExcelOptionsDialog(parent, report ? report->groupLevels : 0, settings, error);
    if (answer != OptionsAnswer::chosen)
        return answer;
    // The block is filled in only after the dialog was accepted, so that another answer leaves it
    // untouched.
    chosen = ownedOptionBlock(encodeExcelSettings(settings));
    return OptionsAnswer::chosen;
}

const FormatModuleDescription& module()
{
    // The description is built at the first call and then kept, since callers get a reference to
    // it.
    static const FormatModuleDescription description{FormatInterfaceVersion::v0806, formats, &createJob, &askOptions};
    return description;
}

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(module)
