// The entry points of ztxf_rtf.dll (interfaces/ExportModule.h).
#include "companions/export/rtf/RichTextModule.h"

namespace {

// RichTextModule reads the extension and the dialog title from the struct given as its argument,
// so both must keep these names.
struct RtfModule : zentyr::RichTextModule<RtfModule>
{
    static constexpr const wchar_t* displayName = L"Rich Text Format (RTF)";
    static constexpr const wchar_t* extension = L"rtf";
    static constexpr const wchar_t* dialogTitle = L"Rich Text Format Options";
};

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(zentyr::singleFormatModule<RtfModule>)
