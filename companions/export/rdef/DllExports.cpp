// The entry points of ztxf_rdef.dll (interfaces/ExportModule.h).
#include "companions/export/common/SingleFormatModule.h"
#include "companions/export/rdef/ReportDefinitionJob.h"

namespace {

using namespace zentyr;

// `pictures` and `kind` are constants and makeJob is static, so the module template can use this
// type without an object of it.
struct ReportDefinitionModule
{
    static constexpr const wchar_t* displayName = L"Report definition";
    static constexpr ExportFormatKind kind = ExportFormatKind::recordsFlat;
    static constexpr std::uint16_t pictures = 0;

    // The option block goes unread. The cast to ReportRecord waits until canStartRecordJob accepts
    // the record; when it refuses, the job is null.
    static std::unique_ptr<FormatJob> makeJob(const ExportOptionBlock*, const void* reportRecord, std::wstring& error)
    {
        if (!canStartRecordJob(0, 1, reportRecord, error))
            return nullptr;
        return std::make_unique<ReportDefinitionJob>(static_cast<const ReportRecord*>(reportRecord));
    }
};

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(singleFormatModule<ReportDefinitionModule>)
