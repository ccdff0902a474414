// The entry points of ztxf_pdf.dll (interfaces/ExportModule.h).
#include "companions/export/common/FormatModule.h"
#include "companions/export/pdf/PdfJob.h"
#include "companions/export/rtf/RtfOptionsDialog.h"

#include <iterator>

namespace {

using namespace zentyr;

const ExportFormatEntry pdfFormat = {
    .displayName = L"Acrobat Format (PDF)",
    .index = 0,
    .kind = static_cast<std::uint16_t>(ExportFormatKind::pages),
    // Rich text and HTML values are drawn run by run.
    .pageFlags = static_cast<std::uint32_t>(FormatPageFlag::complexFormatting),
    // Charts and maps come as their metafiles alone: the page plays them as shapes and text, and draws one that it
    // cannot play whole through a bitmap that it makes of it itself, so a bitmap beside it would go unused.
    .pictures = static_cast<std::uint16_t>(FormatPictureFlag::metafiles),
};
const void* const formatEntries[] = {&pdfFormat};
const ExportModuleList formats = {.count = std::size(formatEntries), .entries = formatEntries};

std::unique_ptr<FormatJob> createPdfJob(std::uint32_t formatIndex, const ExportOptionBlock* options, const void*,
                                        std::wstring& error)
{
    if (formatIndex != pdfFormat.index) {
        error = L"This module writes no such format.";
        return nullptr;
    }
    return std::make_unique<PdfJob>(options);
}

// The page range, in the page-range dialog that the rich-text module shows too.
OptionsAnswer askPdfOptions(HWND parent, std::uint32_t, const void*, OwnedOptionBlock& chosen, std::wstring& error)
{
    return askPageRange(parent, L"Acrobat Format (PDF) Options", chosen, error);
}

const FormatModuleDescription& pdfModule()
{
    static const FormatModuleDescription description{FormatInterfaceVersion::v0806, formats, &createPdfJob,
                                                     &askPdfOptions};
    return description;
}

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(pdfModule)
