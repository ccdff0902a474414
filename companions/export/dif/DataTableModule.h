// What the modules of the table formats (data interchange, record style) share in their descriptions
// (SingleFormatModule.h): a record module whose job `Job` writes the rows, and whose options dialog asks for the number
// and date formats under the title `Module::dialogTitle`.
#pragma once

#include "companions/export/common/RecordFormatJob.h"
#include "companions/export/common/SingleFormatModule.h"
#include "companions/export/dif/NumberDateOptionsDialog.h"

namespace zentyr {

template <class Module, class Job>
struct DataTableModule
{
    static constexpr ExportFormatKind kind = ExportFormatKind::recordsFlat;
    static constexpr std::uint16_t pictures = 0;

    static std::unique_ptr<FormatJob> makeJob(const ExportOptionBlock* options, const void* reportRecord,
                                              std::wstring& error)
    {
        if (!canStartRecordJob(0, 1, reportRecord, error))
            return nullptr;
        return std::make_unique<Job>(options, static_cast<const ReportRecord*>(reportRecord));
    }
    static OptionsAnswer askOptions(HWND parent, const void*, OwnedOptionBlock& chosen, std::wstring& error)
    {
        return askNumberDate(parent, Module::dialogTitle, chosen, error);
    }
};

} // namespace zentyr
