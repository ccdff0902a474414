// RtfJob is one rich-text export: it reads each page that it is given into its document (RtfDocumentWriter) and
// writes the document into output file 0 at the end, when the tables that open it are complete. Its options are a
// page range; the pages outside it are never asked for.
#pragma once

#include "companions/export/common/FormatModule.h"
#include "companions/export/common/PageRangeChoice.h"
#include "companions/export/rtf/RtfDocumentWriter.h"

namespace zentyr {

class RtfJob final : public FormatJob
{
public:
    /// Null options or a block of another size export every page. `extension` is the file's.
    RtfJob(const ExportOptionBlock* options, const wchar_t* extension);

    const ExportFormatJobInformation& jobInformation() const override { return m_information; }
    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const override;
    ExportResult start(const ExportEngineCallbacks& callbacks) override;
    std::uint16_t pageRangeCount() const override { return m_range.rangeCount(); }
    void pageRange(std::uint16_t, std::uint32_t& first, std::uint32_t& last) const override
    {
        m_range.range(first, last);
    }
    ExportResult processPage(std::uint32_t page, bool lastPage, std::span<const std::byte> records) override;
    ExportResult end() override;

private:
    PageRangeChoice m_range;
    ExportFormatJobEntry m_file;
    const ExportFormatJobEntry* m_files[1] = {&m_file};
    ExportFormatJobInformation m_information;
    const ExportEngineCallbacks* m_callbacks = nullptr;
    RtfDocumentWriter m_writer;
    std::uint32_t m_pages = 0;
};

} // namespace zentyr
