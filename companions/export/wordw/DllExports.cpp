// The entry points of ztxf_wordw.dll (interfaces/ExportModule.h).
#include "companions/export/common/SingleFormatModule.h"
#include "companions/export/rtf/RtfJob.h"
#include "companions/export/rtf/RtfOptionsDialog.h"

namespace {

using namespace zentyr;

struct WordModule
{
    static constexpr const wchar_t* displayName = L"Word for Windows document";
    static constexpr ExportFormatKind kind = ExportFormatKind::pages;
    static constexpr auto pictures = static_cast<std::uint16_t>(FormatPictureFlag::metafiles);

    static std::unique_ptr<FormatJob> makeJob(const ExportOptionBlock* options, const void*, std::wstring&)
    {
        return std::make_unique<RtfJob>(options, L"doc");
    }
    static ExportResult promptOptions(HWND parent, std::vector<std::byte>& block, std::wstring& error)
    {
        return promptPageRange(parent, L"Word for Windows Options", block, error);
    }
};

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(singleFormatModule<WordModule>)
