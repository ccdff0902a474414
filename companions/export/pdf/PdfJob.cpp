/*
 * Turns a run of pages into one PDF through a cairo stream surface. start opens the output and
 * makes the surface, each processPage draws on it, and end finishes it and sends the last bytes.
 * Cairo's output reaches writeBytes, which gathers it, and writeGathered passes it to the engine's
 * callback. The first refused write is kept in m_writeRefusal and stops all later ones.
 */
#include "companions/export/pdf/PdfJob.h"

#include "companions/export/common/OutputRefusal.h"
#include "companions/export/pdf/PdfPageDrawer.h"

#include <cairo/cairo-pdf.h>

#include <cstring>
#include <new>

namespace zentyr {
namespace {

constexpr std::uint16_t outputFile = 0;
constexpr std::uint32_t writeFromStart = 0;

// The size that a page has until its geometry says otherwise: US letter, in points.
constexpr double defaultWidth = 612, defaultHeight = 792;

// Bytes gathered beyond this are written before the page ends: a page of pictures may run to megabytes.
constexpr std::size_t gatheringLimit = 256 * 1024;

} // namespace

PdfJob::PdfJob(const ExportOptionBlock* options) : m_range(options)
{
    m_file.extension = L"pdf";
    m_information.count = 1;
    // The job information points into this object's own members, so it is valid only while the job
    // lives and stays in place.
    m_information.entries = m_files;
}

PdfJob::~PdfJob()
{
    // A job dropped before its end writes nothing more: the server's callbacks may be gone with its engine.
    m_callbacks = nullptr;
    // Destroying an unfinished surface makes cairo hand over the rest of its file through
    // writeBytes, which answers with an error now that m_callbacks is null.
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> PdfJob::encodeOptions() const
{
    return m_range.encode();
}

cairo_status_t PdfJob::writeBytes(void* job, const unsigned char* data, unsigned int length)
{
    auto& self = *static_cast<PdfJob*>(job);
    if (!self.m_callbacks || self.m_writeRefusal)
        return CAIRO_STATUS_WRITE_ERROR;
    // Cairo is C code, so no exception may pass through it; a failed allocation is turned into
    // cairo's own status.
    try {
        self.m_gathered.insert(self.m_gathered.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    if (self.m_gathered.size() >= gatheringLimit && !self.writeGathered())
        return CAIRO_STATUS_WRITE_ERROR;
    return CAIRO_STATUS_SUCCESS;
}

bool PdfJob::writeGathered()
{
    if (m_writeRefusal || !m_callbacks)
        return false;
    if (m_gathered.empty())
        return true;
    const std::int32_t answer = m_callbacks->writeOutput(m_callbacks->context, outputFile, m_gathered.data(),
                                                         static_cast<std::uint32_t>(m_gathered.size()));
    // The bytes are dropped even when the write was refused: no later call would send them, as
    // m_writeRefusal ends it first.
    m_gathered.clear();
    if (answer)
        m_writeRefusal = answer;
    return !answer;
}

ExportResult PdfJob::start(const ExportEngineCallbacks& callbacks)
{
    if (m_surface)
        return fail(L"The export has started already.");
    if (!callbacks.openOutput || !callbacks.writeOutput)
        return fail(L"The export gives no output file.");
    // Only the address is kept, so the callbacks must stay valid until end has returned.
    m_callbacks = &callbacks;
    std::uint32_t granted = 0;
    // Any answer but 0 is a refusal. A cancelled export is passed on as such, without an error
    // text.
    if (const std::int32_t result = callbacks.openOutput(callbacks.context, outputFile, writeFromStart, &granted))
        return result == static_cast<std::int32_t>(ExportResult::cancelled)
                   ? ExportResult::cancelled
                   : fail(outputRefusalText(result, L"The output file cannot be opened."));
    m_surface = cairo_pdf_surface_create_for_stream(&PdfJob::writeBytes, this, defaultWidth, defaultHeight);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        return fail(L"The PDF file cannot be made.");
    cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, "Zentyr Reports");
    return ExportResult::ok;
}

ExportResult PdfJob::processPage(std::uint32_t, bool, std::span<const std::byte> records)
{
    if (!m_surface)
        return fail(L"A page came before the export started.");
    PdfPageDrawer drawer(m_surface);
    if (!drawer.drawPage(records))
        return fail(drawer.errorText());
    if (!writeGathered())
        return fail(outputRefusalText(m_writeRefusal, L"The PDF file could not be written."));
    ++m_pages;
    return ExportResult::ok;
}

ExportResult PdfJob::end()
{
    if (!m_surface)
        return fail(L"The export never started.");
    // This returns before the surface is finished, so the file's closing part is not written; the
    // destructor lets the surface go.
    if (m_pages == 0)
        return fail(L"No page was exported.");
    // Finishing makes cairo hand over the file's closing part, so it must come before the last
    // writeGathered. The status is taken before the surface is destroyed, since it cannot be asked
    // for afterwards.
    cairo_surface_finish(m_surface);
    const cairo_status_t status = cairo_surface_status(m_surface);
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    if (!writeGathered() || status != CAIRO_STATUS_SUCCESS)
        return fail(outputRefusalText(m_writeRefusal, L"The PDF file could not be written."));
    return ExportResult::ok;
}

} // namespace zentyr
