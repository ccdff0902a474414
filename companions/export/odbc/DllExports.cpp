// The entry points of ztxf_odbc.dll (interfaces/ExportModule.h).
#include "companions/export/common/FormatModule.h"
#include "companions/export/odbc/OdbcOptionBlock.h"
#include "companions/export/odbc/OdbcOptionsDialog.h"
#include "companions/export/odbc/OdbcTableJob.h"

#include <iterator>
#include <utility>

namespace {

using namespace zentyr;

/// The options name this format by its index.
constexpr std::uint32_t odbcFormatIndex = 101;

const ExportFormatEntry odbcFormat = {.displayName = L"ODBC",
                                      .index = odbcFormatIndex,
                                      .kind = static_cast<std::uint16_t>(ExportFormatKind::recordsFlat)};
const void* const formatEntries[] = {&odbcFormat};
const ExportModuleList formats = {.count = std::size(formatEntries), .entries = formatEntries};

/// The block that the dialog has just chosen, which the server hands straight to createJob: its password was typed
/// by the user.
const ExportOptionBlock* chosenInDialog = nullptr;

std::unique_ptr<FormatJob> createJob(std::uint32_t formatIndex, const ExportOptionBlock* options,
                                     const void* reportRecord, std::wstring& error)
{
    if (formatIndex != odbcFormatIndex) {
        error = L"This module writes no such format.";
        return nullptr;
    }
    if (!canStartRecordJob(0, formats.count, reportRecord, error))
        return nullptr;
    const bool typed = options && options == std::exchange(chosenInDialog, nullptr);
    return std::make_unique<OdbcTableJob>(reinterpret_cast<const ExportOdbcOptions*>(options),
                                          static_cast<const ReportRecord*>(reportRecord), typed);
}

// A prompted export asks for the data source and the table in the module's dialog.
OptionsAnswer askOptions(HWND parent, std::uint32_t, const void*, OwnedOptionBlock& chosen, std::wstring& error)
{
    const OptionsAnswer answer = askOdbcOptions(parent, chosen, error);
    chosenInDialog = answer == OptionsAnswer::chosen ? chosen.get() : nullptr;
    return answer;
}

const FormatModuleDescription& module()
{
    // Its blocks may hold a password typed in its dialog, which is cleared as they are freed.
    static const FormatModuleDescription description{FormatInterfaceVersion::v0806, formats, &createJob, &askOptions,
                                                     &freeOdbcBlock};
    return description;
}

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(module)
