// What the rich-text and Word modules share in their descriptions (SingleFormatModule.h): a page module whose job
// writes rich text into a file of the extension `Module::extension`, and whose options dialog asks for the page range
// under the title `Module::dialogTitle`.
#pragma once

#include "companions/export/common/SingleFormatModule.h"
#include "companions/export/rtf/RtfJob.h"
#include "companions/export/rtf/RtfOptionsDialog.h"

namespace zentyr {

template <class Module>
struct RichTextModule
{
    static constexpr ExportFormatKind kind = ExportFormatKind::pages;
    /// Charts and maps come as their metafiles, which the document carries as they are.
    static constexpr auto pictures = static_cast<std::uint16_t>(FormatPictureFlag::metafiles);

    static std::unique_ptr<FormatJob> makeJob(const ExportOptionBlock* options, const void*, std::wstring&)
    {
        return std::make_unique<RtfJob>(options, Module::extension);
    }
    static OptionsAnswer askOptions(HWND parent, const void*, OwnedOptionBlock& chosen, std::wstring& error)
    {
        return askPageRange(parent, Module::dialogTitle, chosen, error);
    }
};

} // namespace zentyr
