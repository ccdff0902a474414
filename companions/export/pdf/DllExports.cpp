// The entry points of ztxf_pdf.dll (interfaces/ExportModule.h).
#include "companions/export/common/FormatModule.h"
#include "companions/export/pdf/PdfJob.h"

#include <iterator>

namespace {

using namespace zentyr;

const ExportFormatEntry pdfFormat = {
    .displayName = L"Acrobat Format (PDF)",
    .index = 0,
    .kind = static_cast<std::uint16_t>(ExportFormatKind::pages),
    // Rich text and HTML values are drawn run by run.
    .pageFlags = static_cast<std::uint32_t>(FormatPageFlag::complexFormatting),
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

const FormatModuleDescription& pdfModule()
{
    static const FormatModuleDescription description{FormatInterfaceVersion::v0806, formats, &createPdfJob};
    return description;
}

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(pdfModule)
