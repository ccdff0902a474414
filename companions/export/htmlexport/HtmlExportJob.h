// HtmlExportJob is one HTML export: the report's pages, as the page reader gives them, drawn as HTML and CSS that a
// browser lays out as the printed page (HtmlPageWriter), one page below the other in output file 0, or, with
// separated pages, each page a file of its own: the first is output file 0, and each page after it an output file
// that the job announces at the end, when it knows how many there are, by counting it in its job information, with
// the name that the HTML file name gives it (HtmlPageFiles). Every file thus goes to the destination, which places or
// sends it as it does the first. With the page navigator, each page has a bar above it that leads to the first, the
// previous, the next and the last page.
//
// One file is written as its pages come, so that no page is held longer than it takes to write it: the navigator's
// link to the last page leads to an anchor that the last page carries. Separated pages are held until the end, when
// their link to the last page is known.
#pragma once

#include "companions/export/common/FormatModule.h"
#include "companions/export/html/HtmlPageWriter.h"
#include "companions/export/htmlexport/HtmlPageFiles.h"
#include "interfaces/ExportOptionBlocks.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

/// What the HTML block says, held by the job.
struct HtmlExportSettings
{
    std::wstring fileName;
    bool pageNavigator = false;
    bool separatedPages = false;

    /// A null block, or one shorter than the HTML block, gives the defaults.
    static HtmlExportSettings of(const ExportOptionBlock* block);
    /// The settings as a block for FreeFormatOptions, its file name within it.
    ExportOptionBlock* encoded() const;
};

class HtmlExportJob final : public FormatJob
{
public:
    explicit HtmlExportJob(HtmlExportSettings settings);

    const ExportFormatJobInformation& jobInformation() const override { return m_information; }
    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const override;
    ExportResult start(const ExportEngineCallbacks& callbacks) override;
    ExportResult processPage(std::uint32_t page, bool lastPage, std::span<const std::byte> records) override;
    ExportResult end() override;

private:
    ExportResult writeOutput(std::string_view bytes, std::uint16_t file = 0);
    /// The navigator above page `number`, whose links lead to anchors of one file or to the separated files.
    std::string navigatorOf(std::uint32_t number, bool lastPage) const;

    HtmlExportSettings m_settings;
    /// Announces the file of page `number` (2 or more) and writes `html` into it.
    ExportResult writePageFile(std::uint32_t number, const std::string& html);

    /// The files of the job, the first page's first; a deque, so that the entries stay where the server read them.
    std::deque<ExportFormatJobEntry> m_files;
    std::deque<std::wstring> m_fileNames;
    std::vector<const ExportFormatJobEntry*> m_entries;
    ExportFormatJobInformation m_information;
    const ExportEngineCallbacks* m_callbacks = nullptr;
    /// The pages after the first, with separated pages, until the end.
    std::unique_ptr<HtmlPageFiles> m_pageFiles;
    /// The first page's file, with separated pages, until the last page is known.
    std::string m_firstPage;
    /// Writes every page, into the same box, so that each page takes the room of the one before.
    HtmlPageWriter m_writer{{}};
    std::string m_pageBox;
    std::uint32_t m_pages = 0;
    bool m_ended = false;
};

} // namespace zentyr
