// HtmlExportJob is one HTML export: the report's pages, as the page reader gives them, drawn as HTML and CSS that a
// browser lays out as the printed page (HtmlPageWriter), one page below the other in output file 0, or, with
// separated pages, each page a file of its own (the first in output file 0, the others beside the HTML file name,
// HtmlPageFiles). With the page navigator, each page has a bar above it that leads to the first, the previous, the
// next and the last page.
//
// One file is written as its pages come, so that no page is held longer than it takes to write it: the navigator's
// link to the last page leads to an anchor that the last page carries. Separated pages hold the first page until the
// end, when its link to the last page is known.
#pragma once

#include "companions/export/common/FormatModule.h"
#include "companions/export/htmlexport/HtmlPageFiles.h"
#include "interfaces/ExportOptionBlocks.h"

#include <memory>
#include <optional>
#include <string>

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
    ExportResult writeOutput(std::string_view bytes);
    /// The navigator above page `number`, whose links lead to anchors of one file or to the separated files.
    std::string navigatorOf(std::uint32_t number, bool lastPage) const;

    HtmlExportSettings m_settings;
    ExportFormatJobEntry m_file;
    const ExportFormatJobEntry* m_files[1] = {&m_file};
    ExportFormatJobInformation m_information;
    const ExportEngineCallbacks* m_callbacks = nullptr;
    /// The pages after the first, with separated pages.
    std::unique_ptr<HtmlPageFiles> m_pageFiles;
    /// The first page's file, with separated pages, until the last page is known.
    std::string m_firstPage;
    std::uint32_t m_pages = 0;
    bool m_ended = false;
};

} // namespace zentyr
