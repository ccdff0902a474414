// The entry points of ztxf_wordw.dll (interfaces/ExportModule.h).
#include "companions/export/rtf/RichTextModule.h"

namespace {

// RichTextModule takes the struct as its own template argument and so can reach these constants at
// compile time, without a virtual call.
struct WordModule : zentyr::RichTextModule<WordModule>
{
    static constexpr const wchar_t* displayName = L"Word for Windows document";
    static constexpr const wchar_t* extension = L"doc";
    static constexpr const wchar_t* dialogTitle = L"Word for Windows Options";
};

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(zentyr::singleFormatModule<WordModule>)
