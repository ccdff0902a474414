/*
 * Draws each page's records as HTML and passes the bytes to the engine's callbacks. start() must
 * come first, then processPage() once a page in order, then end(); m_callbacks and m_ended guard
 * that sequence, and a call outside it fails. Whether m_pageFiles exists picks the path. Without
 * it, start() writes the head of one document, each page follows at once, and end() writes the
 * tail. With it, each page becomes a whole document, the first kept in m_firstPage and the others
 * in HtmlPageFiles, and no bytes go out before end().
 */
#include "companions/export/htmlexport/HtmlExportJob.h"

#include "companions/export/common/OutputRefusal.h"
#include "companions/export/common/FormatFileName.h"
#include "companions/export/common/OptionBlockText.h"
#include "companions/export/htmlexport/HtmlNavigator.h"
#include "support/files/PlainFileName.h"

#include <cstring>

namespace zentyr {
namespace {

constexpr std::uint16_t outputFile = 0;
constexpr std::uint32_t writeFromStart = 0;
/// The anchor of the last page of one file: the navigator leads there before the last page is known.
constexpr char lastPageAnchor[] = "page-last";
/// The most pages that separated pages write, each an output file of a 16-bit number.
constexpr std::uint32_t maximumSeparatedPages = 0xFFFF;
/// The longest HTML file name taken from a block, in characters.
constexpr std::size_t longestFileName = 32767;

// The page writer gets this name as the page's anchor, and the navigator links to it behind a '#',
// so both must take it from here: page 3 gives "page-3".
std::string anchorOf(std::uint32_t number)
{
    return "page-" + std::to_string(number);
}

} // namespace

HtmlExportSettings HtmlExportSettings::of(const ExportOptionBlock* block)
{
    HtmlExportSettings settings;
    // The copy below reads sizeof(ExportHtmlOptions) bytes, so a block that states a smaller size
    // must be turned away before it.
    if (!block || block->size < sizeof(ExportHtmlOptions))
        return settings;
    ExportHtmlOptions options;
    // The copied structure still points at the caller's file name; its text is therefore copied
    // too, up to the terminator or 32767 characters, whichever comes first.
    std::memcpy(&options, block, sizeof options);
    if (options.fileName)
        settings.fileName.assign(options.fileName, wcsnlen(options.fileName, longestFileName));
    settings.pageNavigator = options.hasPageNavigator != 0;
    settings.separatedPages = options.enableSeparatedPages != 0;
    return settings;
}

// The block passes to the caller, which has to release it with ::operator delete, as
// encodeOptions() does through its deleter.
ExportOptionBlock* HtmlExportSettings::encoded() const
{
    ExportHtmlOptions options;
    options.hasPageNavigator = pageNavigator ? 1 : 0;
    options.enableSeparatedPages = separatedPages ? 1 : 0;
    return blockWithText(fileName.c_str(), fileName.size(), options);
}

HtmlExportJob::HtmlExportJob(HtmlExportSettings settings) : m_settings(std::move(settings))
{
    m_files.emplace_back().extension = L"html";
    // m_information points at the array of m_entries, which points at the elements of m_files,
    // which point at the texts in m_fileNames. The names need a deque too, since a short string
    // keeps its characters inside the string object and c_str() would change if that moved.
    m_entries.push_back(&m_files.back());
    // The first page's file carries the name that the others' links give it, where the destination names files.
    if (m_settings.separatedPages && isPlainFileName(fileNamePart(m_settings.fileName)))
        m_files.back().texts[0] = m_fileNames.emplace_back(fileNamePart(m_settings.fileName)).c_str();
    m_information.count = 1;
    m_information.entries = m_entries.data();
}

std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> HtmlExportJob::encodeOptions() const
{
    return {m_settings.encoded(), [](ExportOptionBlock* block) { ::operator delete(block); }};
}

ExportResult HtmlExportJob::writeOutput(std::string_view bytes, std::uint16_t file)
{
    // Nothing to write counts as success without a call; the empty navigator of an export without
    // one comes through here.
    if (bytes.empty())
        return ExportResult::ok;
    if (const std::int32_t answer = m_callbacks->writeOutput(m_callbacks->context, file, bytes.data(),
                                                             static_cast<std::uint32_t>(bytes.size())))
        return fail(outputRefusalText(answer, L"The HTML file could not be written."));
    return ExportResult::ok;
}

ExportResult HtmlExportJob::writePageFile(std::uint32_t number, const std::string& html)
{
    // Pages count from 1 and output files from 0, so page 2 goes into file 1. processPage() stops
    // at page 65535, so both this number and the count of entries below fit 16 bits.
    const auto file = static_cast<std::uint16_t>(number - 1);
    ExportFormatJobEntry& entry = m_files.emplace_back();
    entry.extension = L"html";
    entry.texts[0] = m_fileNames.emplace_back(m_pageFiles->nameOf(number)).c_str();
    m_entries.push_back(&entry);
    // push_back may have moved the array, so its address is taken again. Both fields are set
    // before openOutput, so that the job information lists the file by the time it is opened.
    m_information.entries = m_entries.data();
    m_information.count = static_cast<std::uint16_t>(m_entries.size());
    std::uint32_t granted = 0;
    if (const std::int32_t answer = m_callbacks->openOutput(m_callbacks->context, file, writeFromStart, &granted))
        return fail(
            outputRefusalText(answer, L"The HTML file of page " + std::to_wstring(number) + L" cannot be opened."));
    return writeOutput(html, file);
}

ExportResult HtmlExportJob::start(const ExportEngineCallbacks& callbacks)
{
    if (m_callbacks)
        return fail(L"The export has started already.");
    if (!callbacks.openOutput || !callbacks.writeOutput)
        return fail(L"The export gives no output file.");
    if (m_settings.separatedPages) {
        // The pages after the first are named after the HTML file name.
        if (m_settings.fileName.empty())
            return fail(separatedPagesNeedAName);
        std::wstring full, error;
        if (!HtmlPageFiles::checkedName(m_settings.fileName, full, error))
            return fail(std::move(error));
        m_pageFiles = std::make_unique<HtmlPageFiles>(full);
    }
    std::uint32_t granted = 0;
    // A cancelled answer is returned as it is, while any other nonzero answer becomes a failure
    // with a text.
    if (const std::int32_t result = callbacks.openOutput(callbacks.context, outputFile, writeFromStart, &granted))
        return result == static_cast<std::int32_t>(ExportResult::cancelled)
                   ? ExportResult::cancelled
                   : fail(outputRefusalText(result, L"The output file cannot be opened."));
    // Set only once the file is open, since a null pointer tells processPage() and end() that the
    // export has not started. Only the address is kept, so the callbacks must stay valid until
    // end() returns.
    m_callbacks = &callbacks;
    // Each separated page brings its own document head, so none is written here.
    if (m_settings.separatedPages)
        return ExportResult::ok;
    return writeOutput(HtmlPageWriter::documentStart("Report"));
}

std::string HtmlExportJob::navigatorOf(std::uint32_t number, bool lastPage) const
{
    if (!m_settings.pageNavigator)
        return {};
    const auto address = [&](std::uint32_t page) {
        return m_pageFiles ? m_pageFiles->addressOf(page) : "#" + anchorOf(page);
    };
    // On page 2 of 3 in one file, First and Previous lead to "#page-1", Next to "#page-3" and Last
    // to "#page-last". With separated pages named after "report.html" they lead to "report.html",
    // "report.html", "report-3.html" and the mark.
    HtmlNavigatorLinks links;
    if (number > 1) {
        links.first = address(1);
        links.previous = address(number - 1);
    }
    if (!lastPage) {
        links.next = address(number + 1);
        links.last = m_pageFiles ? std::string(1, htmlLastPageMark) : std::string("#") + lastPageAnchor;
    }
    return htmlNavigator(links);
}

ExportResult HtmlExportJob::processPage(std::uint32_t, bool lastPage, std::span<const std::byte> records)
{
    if (!m_callbacks || m_ended)
        return fail(L"A page came before the export started.");
    // The job counts pages itself and ignores the number passed in, so anchors and file names run
    // from 1 without gaps.
    const std::uint32_t number = m_pages + 1;
    // Each separated page is an output file, which the server counts in 16 bits.
    if (m_pageFiles && number > maximumSeparatedPages)
        return fail(L"Separated pages hold at most " + std::to_wstring(maximumSeparatedPages) +
                    L" pages, one a file; the report has more. Export it to one file.");
    if (!m_writer.writePage(records, m_pageBox, anchorOf(number)))
        return fail(m_writer.errorText());
    const std::string& pageBox = m_pageBox;
    std::string navigator = navigatorOf(number, lastPage);
    // Counted only once the page is drawn; end() takes this count as the number of the last page.
    ++m_pages;
    if (!m_pageFiles) {
        // In one file, the anchor that every navigator's last link leads to stands before the last page.
        if (lastPage && m_settings.pageNavigator)
            navigator = std::string("<div id=\"") + lastPageAnchor + "\"></div>\n" + navigator;
        if (const ExportResult written = writeOutput(navigator); written != ExportResult::ok)
            return written;
        return writeOutput(pageBox);
    }
    std::string document = HtmlPageWriter::documentStart("Page " + std::to_string(number));
    document += navigator;
    document += pageBox;
    document += HtmlPageWriter::documentEnd();
    // The first page belongs to output file 0, which start() has opened already, so it waits in
    // memory and not among the held files.
    if (number == 1) {
        m_firstPage = std::move(document);
        return ExportResult::ok;
    }
    std::wstring error;
    if (!m_pageFiles->hold(number, document, error))
        return fail(std::move(error));
    return ExportResult::ok;
}

ExportResult HtmlExportJob::end()
{
    if (!m_callbacks)
        return fail(L"The export never started.");
    if (m_ended)
        return fail(L"The export has ended already.");
    // Set before anything is written, so an end() that fails cannot be run again and write the
    // same output twice.
    m_ended = true;
    if (m_pages == 0)
        return fail(L"No page was exported.");
    if (!m_pageFiles)
        return writeOutput(HtmlPageWriter::documentEnd());
    // Output file 0 goes out first, then files 1, 2 and so on from the held pages. After three
    // pages of "report.html", the mark becomes "report-3.html".
    if (const ExportResult written = writeOutput(withLastPage(m_firstPage, m_pageFiles->addressOf(m_pages)));
        written != ExportResult::ok)
        return written;
    ExportResult result = ExportResult::ok;
    std::wstring error;
    const bool given = m_pageFiles->forEachPage(
        m_pages,
        [&](std::uint32_t number, const std::string& html) {
            result = writePageFile(number, html);
            return result == ExportResult::ok;
        },
        error);
    // forEachPage() answers false both when a held page cannot be read and when the callback stops
    // it. A failed write has its own result and text already, so it is returned before `error`,
    // which is empty in that case, could replace them.
    if (result != ExportResult::ok)
        return result;
    if (!given)
        return fail(std::move(error));
    return ExportResult::ok;
}

} // namespace zentyr
