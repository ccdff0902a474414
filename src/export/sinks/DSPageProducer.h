// DSPageProducer is the page sink of page requests: it writes one page as page records (interfaces/EpfRecords.h) into
// an open file or a memory block, and answers page counts, last-page tests, the page of a group, text search and
// drill-down. A page asked for beyond the end of the report gives the last page. The print and export job makes one
// for each request of the page engine and of the page road of exports.
//
//     DSPageProducer producer(nullptr, dataSource, document);
//     PageProduction page;
//     RETURN_IF_ERROR(producer.producePage(3, nullptr, PageTarget::file, &file, options, page));
#pragma once

#include "pages/pagefile/EpfOptions.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "export/sinks/DSPageGeneratorSink.h"
#include "export/sinks/PageProduction.h"

#include <cstdint>
#include <string_view>

namespace zentyr {

class CSFileBase;

/// Where a text search stands: the page, and the section and object on it (-1: from the first of the page).
struct TextSearchPlace
{
    std::uint32_t page = 1;
    int section = -1;
    int object = -1;
    std::int32_t position = 0; ///< the character of the object at which the match begins
};

/// The sink of page requests: one page as page records, page counts, last-page tests, the page of a group, text
/// search, drill-down. A page beyond the end of the report gives the last page.
class DSPageProducer final : public DSPageGeneratorSink
{
    DECLARE_CLASS(DSPageProducer, DSPageGeneratorSink)

public:
    using DSPageGeneratorSink::DSPageGeneratorSink;

    Status getPage(std::uint32_t& pageNumber, CSDrawContext* drawContext, RefPtr<PFFormattedPage>& page) override;

    /// Writes page `pageNumber` as page records to `target`: the open file `file` (from where it stands), or a memory
    /// block given back in `produced`. The options come from the caller's map (3: provisional pages and place
    /// holders; 2: field values and length-prefixed strings). A failure is 31558 around its cause; a file target
    /// without an open file is 14535 "Invalid file handle." in 31558.
    Status producePage(std::uint32_t pageNumber, CSDrawContext* drawContext, PageTarget target, CSFileBase* file,
                       const EpfOptions& options, PageProduction& produced, bool wantGroupPaths = false,
                       EpfPageInfo* pageInformation = nullptr);

    /// Searches the formatted objects of the pages from `place` on, page by page, for `text`; `found` says whether it
    /// was, and `place` then says where. Going forward each next page starts at its first object, going backward at its
    /// last. The first `passOver` occurrences on the first page searched are passed over, each match of an object in
    /// turn, going backward its last first. The search ends at the report's first or last page, after
    /// `pageLimit` pages (0: none), or when `cancel` or the data source says so.
    Status findTextOnPages(std::wstring_view text, CSDrawContext* drawContext, TextSearchPlace& place, bool forward,
                           std::uint32_t pageLimit, const bool* cancel, bool& found, std::uint32_t passOver = 0);
};

} // namespace zentyr
