// The entry points of ztxf_rec.dll (interfaces/ExportModule.h).
#include "companions/export/common/SingleFormatModule.h"
#include "companions/export/rec/RecordStyleJob.h"
#include "companions/export/dif/NumberDateOptionsDialog.h"

namespace {

using namespace zentyr;

struct RecordStyleModule
{
    static constexpr const wchar_t* displayName = L"Record style (columns of values)";
    static constexpr ExportFormatKind kind = ExportFormatKind::recordsFlat;
    static constexpr std::uint16_t pictures = 0;

    static std::unique_ptr<FormatJob> makeJob(const ExportOptionBlock* options, const void* reportRecord,
                                              std::wstring& error)
    {
        if (!canStartRecordJob(0, 1, reportRecord, error))
            return nullptr;
        return std::make_unique<RecordStyleJob>(options, static_cast<const ReportRecord*>(reportRecord));
    }
    static ExportResult promptOptions(HWND parent, std::vector<std::byte>& block, std::wstring& error)
    {
        return promptNumberDate(parent, L"Record Style Options", block, error);
    }
};

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(singleFormatModule<RecordStyleModule>)
