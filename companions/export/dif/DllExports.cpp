// The entry points of ztxf_dif.dll (interfaces/ExportModule.h).
#include "companions/export/common/SingleFormatModule.h"
#include "companions/export/dif/DifJob.h"
#include "companions/export/dif/NumberDateOptionsDialog.h"

namespace {

using namespace zentyr;

struct DataInterchangeModule
{
    static constexpr const wchar_t* displayName = L"Data Interchange Format (DIF)";
    static constexpr ExportFormatKind kind = ExportFormatKind::recordsFlat;
    static constexpr std::uint16_t pictures = 0;

    static std::unique_ptr<FormatJob> makeJob(const ExportOptionBlock* options, const void* reportRecord,
                                              std::wstring& error)
    {
        if (!canStartRecordJob(0, 1, reportRecord, error))
            return nullptr;
        return std::make_unique<DifJob>(options, static_cast<const ReportRecord*>(reportRecord));
    }
    static ExportResult promptOptions(HWND parent, std::vector<std::byte>& block, std::wstring& error)
    {
        return promptNumberDate(parent, L"Data Interchange Format Options", block, error);
    }
};

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(singleFormatModule<DataInterchangeModule>)
