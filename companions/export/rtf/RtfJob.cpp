/*
 * Collects a report's pages in memory and writes them as one document when the run ends. The calls
 * must come in the order start(), processPage() for each page, end(); the stored callbacks pointer
 * is what shows that start() has succeeded.
 */
#include "companions/export/rtf/RtfJob.h"

#include "companions/export/common/OutputRefusal.h"
#include "companions/export/rtf/RtfPageDrawer.h"

#include <cstring>
#include <limits>

namespace zentyr {
namespace {

constexpr std::uint16_t outputFile = 0;
constexpr std::uint32_t writeFromStart = 0;
// The engine takes a write of at most this many bytes at a time.
constexpr std::size_t largestWrite = std::numeric_limits<std::uint32_t>::max() / 2;

} // namespace

RtfJob::RtfJob(const ExportOptionBlock* options, const wchar_t* extension) : m_range(options)
{
    m_file.extension = extension;
    m_information.count = 1;
    // The table points into this object, so it is valid only as long as the job itself.
    m_information.entries = m_files;
}

std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> RtfJob::encodeOptions() const
{
    return m_range.encode();
}

ExportResult RtfJob::start(const ExportEngineCallbacks& callbacks)
{
    if (m_callbacks)
        return fail(L"The export has started already.");
    if (!callbacks.openOutput || !callbacks.writeOutput)
        return fail(L"The export gives no output file.");
    std::uint32_t granted = 0;
    // Any result but zero is a refusal; a cancelled export is passed on as such, without an error
    // text.
    if (const std::int32_t result = callbacks.openOutput(callbacks.context, outputFile, writeFromStart, &granted))
        return result == static_cast<std::int32_t>(ExportResult::cancelled)
                   ? ExportResult::cancelled
                   : fail(outputRefusalText(result, L"The output file cannot be opened."));
    // Set only once the file is open, so a refused start leaves the job unstarted. The pointer is
    // kept, not a copy: the callbacks must live until end() returns.
    m_callbacks = &callbacks;
    return ExportResult::ok;
}

ExportResult RtfJob::processPage(std::uint32_t, bool, std::span<const std::byte> records)
{
    if (!m_callbacks)
        return fail(L"A page came before the export started.");
    RtfPageContent content;
    RtfPageDrawer drawer(content);
    // A page that cannot be drawn is neither added nor counted.
    if (!drawer.drawPage(records))
        return fail(drawer.errorText());
    m_writer.addPage(content);
    ++m_pages;
    return ExportResult::ok;
}

ExportResult RtfJob::end()
{
    if (!m_callbacks)
        return fail(L"The export never started.");
    // Without this check finish() would give a document of one empty page.
    if (m_pages == 0)
        return fail(L"No page was exported.");
    const std::string document = m_writer.finish();
    // A document of 3,000,000,000 bytes goes out as 2,147,483,647 and then 852,516,353 bytes.
    for (std::size_t at = 0; at < document.size(); at += largestWrite) {
        const std::size_t length = std::min(largestWrite, document.size() - at);
        if (const std::int32_t answer = m_callbacks->writeOutput(m_callbacks->context, outputFile, document.data() + at,
                                                                 static_cast<std::uint32_t>(length)))
            return fail(outputRefusalText(answer, L"The rich text file could not be written."));
    }
    return ExportResult::ok;
}

} // namespace zentyr
