// PdfJob is one PDF export: it writes the pages that it is given, as they come, into output file 0 through the
// engine's output callbacks, so that no page is held longer than it takes to draw it. Cairo hands over its file in
// pieces of a few bytes; they are gathered and written a page at a time.
#pragma once

#include "companions/export/common/FormatModule.h"
#include "companions/export/common/PageRangeChoice.h"

#include <cairo/cairo.h>

#include <vector>

namespace zentyr {

class PdfJob final : public FormatJob
{
public:
    /// Null options or a block of another size export every page.
    explicit PdfJob(const ExportOptionBlock* options);
    ~PdfJob() override;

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

    std::uint32_t pagesWritten() const { return m_pages; }

private:
    static cairo_status_t writeBytes(void* job, const unsigned char* data, unsigned int length);
    /// Writes what cairo has handed over since the last time; false once a write has been refused.
    bool writeGathered();

    PageRangeChoice m_range;
    ExportFormatJobEntry m_file;
    const ExportFormatJobEntry* m_files[1] = {&m_file};
    ExportFormatJobInformation m_information;
    const ExportEngineCallbacks* m_callbacks = nullptr;
    cairo_surface_t* m_surface = nullptr;
    /// What the server answered the write that failed, 0 while none has.
    std::int32_t m_writeRefusal = 0;
    /// Cairo's bytes not yet written, never more than a page's and the gathering's limit.
    std::vector<unsigned char> m_gathered;
    std::uint32_t m_pages = 0;
};

} // namespace zentyr
