// A page sink is how the print and export job, the export engine and the page engine get the formatted pages of one
// view of a report and do something with them: print them, write one page as page records (interfaces/EpfRecords.h)
// into a file or a memory block, find the page of a group, search text, or act at a point of a page.
//
// A sink is bound to one document, one data source and one view (the owner object of the view; null for the main
// view). It keeps no pages: the document keeps one formatting context per (data source, view), which holds the pages
// formatted so far, and the sink finds or makes it, asks it for a page, and has a page generator format what is
// missing. The job owns the sink it installs as its current sink, and reads its record counters and cancelled flag.
//
//     DSPageProducer producer(nullptr, dataSource, document);
//     PageProduction page;
//     RETURN_IF_ERROR(producer.producePage(3, nullptr, PageTarget::file, &file, options, page));
#pragma once

#include "pages/pagefile/EpfOptions.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "pages/printers/PageMargins.h"
#include "records/GroupPath.h"
#include "support/Status.h"
#include "support/drawing/CSDrawContext.h"
#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class CSFileBase;
class DSDataSourceBase;
struct DSExportEngineContext;
class DSStatusSink;
class PFFormattedPage;
class PFFormattedReportObject;
class RDFormulaFieldDefinitionBase;
class PFFormattingContext;
class RDReportParametersEntry;
class RDReportDocument;

class DSPageSink : public CSObject
{
    DECLARE_CLASS(DSPageSink, CSObject)

public:
    DSPageSink(const CSObject* view, DSDataSourceBase* dataSource, RDReportDocument& document);
    DSPageSink(const DSPageSink&) = delete;
    DSPageSink& operator=(const DSPageSink&) = delete;
    ~DSPageSink() override;

    RDReportDocument& document() const { return m_document; }
    DSDataSourceBase* dataSource() const { return m_dataSource; }
    const CSObject* view() const { return m_view; }

    virtual void setCancelled(bool cancelled) { m_cancelled = cancelled; }
    virtual bool isCancelled() const { return m_cancelled; }
    void setShowProgress(bool show) { m_showProgress = show; }
    bool showProgress() const { return m_showProgress; }
    virtual std::uint32_t getRecordsPrinted() { return 0; }
    virtual std::uint32_t getLastPageNumber() { return 0; }
    /// A sync status sink stays quiet while it belongs to a page sink; the page sink releases it when it goes.
    void setStatusSink(DSStatusSink* sink);
    DSStatusSink* statusSink() const { return m_statusSink.get(); }
    void setRecordSink(void* sink) { m_recordSink = sink; }

    // The counters that the job keeps after the sink is gone
    std::uint32_t getRecordsRead() const;
    std::uint32_t getRecordsSelected() const;

    /// While a subreport's engine runs inside this sink's export, the context that holds it; null otherwise. Not
    /// owned: whoever installs it takes it back before it goes.
    void setCounterSource(const DSExportEngineContext* source) { m_counterSource = source; }
    const DSExportEngineContext* counterSource() const { return m_counterSource; }
    /// Kind 0 with a counter source: the counter of the engine that it holds. Otherwise the sink's own, which a sink
    /// that keeps no engine or formatting run between requests does not have: 0.
    virtual std::uint32_t getCounter(std::uint32_t kind) const;

protected:
    const CSObject* m_view;
    DSDataSourceBase* m_dataSource;
    RDReportDocument& m_document;
    bool m_cancelled = false;
    bool m_showProgress = true;
    RefPtr<DSStatusSink> m_statusSink;
    void* m_recordSink = nullptr;
    const DSExportEngineContext* m_counterSource = nullptr;
};

/// Where producePage writes a page.
enum class PageTarget : std::int32_t {
    file = 0,          ///< an open file
    virtualMemory = 1, ///< committed read-write virtual memory, which the receiver frees with VirtualFree
    globalMemory = 2,  ///< a movable shareable global block, which the receiver frees with GlobalFree
};

/// What producePage wrote.
struct PageProduction
{
    std::uint32_t pageNumber = 0; ///< the page written: the last one when the one asked for lies beyond the end
    bool lastPage = false;
    bool missingTotalPageCount = false;
    bool hasPlaceHolders = false;
    bool wroteBitmap = false;
    bool wroteMetafile = false;
    void* memory = nullptr; ///< for the memory targets: the block (a HGLOBAL for globalMemory), the receiver's
    std::uint32_t size = 0;
    std::vector<EpfGroupPath> groupPaths; ///< filled when `wantGroupPaths`
};

/// Where a text search stands: the page, and the section and object on it (-1: from the first of the page).
struct TextSearchPlace
{
    std::uint32_t page = 1;
    int section = -1;
    int object = -1;
    std::int32_t position = 0; ///< the character of the object at which the match begins
};

/// What a drill-down at a point of a page leads to: the view of the group drilled into.
struct DrillDownResult
{
    std::vector<std::int32_t> groupPath;
    std::wstring groupName;
    std::wstring reportName; ///< the report or subreport that the view shows; empty for the main report
    std::uint32_t page = 0;  ///< the page of the drill-down, and where on it
    TwipsPoint point{};
    std::wstring containingGroupName; ///< the group name of the view drilled from
};

/// A sink that formats pages through the document's formatting context of its view.
class DSPageGeneratorSink : public DSPageSink
{
    DECLARE_CLASS(DSPageGeneratorSink, DSPageSink)

public:
    using DSPageSink::DSPageSink;
    ~DSPageGeneratorSink() override;

    void setCancelled(bool cancelled) override;
    std::uint32_t getRecordsPrinted() override;
    std::uint32_t getLastPageNumber() override;

    /// Makes page `pageNumber` available and gives it; the number comes back as the page given. A page cached from
    /// an earlier request is used when the flags allow it.
    virtual Status getPage(std::uint32_t& pageNumber, CSDrawContext* drawContext, RefPtr<PFFormattedPage>& page);
    /// When the report shows its total page count: counts the pages, and says that it did.
    Status ensureTotalPageCount(CSDrawContext* drawContext, bool& ran);

    void setAcceptProvisionalPages(bool on) { m_acceptProvisional = on; }
    void setAllowPlaceHolders(bool on) { m_allowPlaceHolders = on; }
    void setIncludeFieldValues(bool on) { m_includeFieldValues = on; }
    /// The view's page information written with every page (records 94 and 105 and their kin).
    void setDocumentInformation(const EpfPageInfo& info) { m_documentInformation = info; }

    /// The formatting context of the sink's data source and view, made when the document has none.
    Status findFormattingContext(PFFormattingContext*& context);

    /// The object at point `point` (twips) of page `pageNumber` drills down into the group that it shows. A failure
    /// is 31558 around its cause when the page is not there, else 31559 around 31561 for a negative point, 31560
    /// around 31561 for no object there, or 31415 for an object that shows no group with details to drill into;
    /// "User cancelled." passes unchanged.
    Status drillDownAt(std::uint32_t pageNumber, CSDrawContext* drawContext, TwipsPoint point, DrillDownResult& result);
    /// The report-parameters entry of the view that the object at the point shows (an in-place subreport's). Fails
    /// as drillDownAt does.
    Status objectAt(std::uint32_t pageNumber, CSDrawContext* drawContext, TwipsPoint point,
                    RDReportParametersEntry*& entry);

    /// The page on which record `record` (as the record window numbers it) is first shown at group level `level` or
    /// deeper: a group of level L starts on the page of its first record's header of level L. The search runs from
    /// `page` (from page 1 when below 2), formatting pages as it needs them, and ends at the end of the report (then
    /// `atEnd`), after `pageLimit` pages (0: none), or when `cancel` or the data source says so. `page` comes back as
    /// the page found.
    Status findPageOfRecord(std::uint32_t record, int level, CSDrawContext* drawContext, std::uint32_t& page,
                            bool& found, bool& atEnd, std::uint32_t pageLimit = 0, const bool* cancel = nullptr);
    /// The first section, from section `section` of page `page` on, forward to the end of the report, whose record
    /// the condition `search` holds for; `page` and `section` come back as its place. The search ends as
    /// findPageOfRecord's does.
    Status findTextByRecords(RDFormulaFieldDefinitionBase& search, CSDrawContext* drawContext, std::uint32_t& page,
                             std::uint16_t& section, bool& found, std::uint32_t pageLimit = 0,
                             const bool* cancel = nullptr);
    /// The page on which the group of `path` starts; a path of no group of the data source is not found.
    Status findPageOfGroup(const GroupPath& path, CSDrawContext* drawContext, std::uint32_t& page, bool& found,
                           bool& atEnd, std::uint32_t pageLimit = 0, const bool* cancel = nullptr);

protected:
    bool m_acceptProvisional = false;
    bool m_allowPlaceHolders = false;
    bool m_includeFieldValues = false;
    std::optional<EpfPageInfo> m_documentInformation;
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

/// What print() is asked to do.
struct PrintOptions
{
    std::uint32_t firstPage = 1;
    std::uint32_t lastPage = 0xFFFFFFFF;
    bool collated = true;
    std::uint32_t copies = 1;
    std::wstring outputFileName; ///< empty: to the printer
};

/// What printing needs of the printer's driver. The print sink speaks to the real one over the report's printer;
/// tests give one that notes what would have reached the driver.
class PrintDevice
{
public:
    virtual ~PrintDevice() = default;

    /// Where pages are drawn.
    virtual CSDrawContext& drawing() = 0;
    /// The most copies of each page that the driver makes itself; 1 when it makes none.
    virtual std::uint32_t maxCopies() = 0;
    /// Asks the driver for `copies` of each page of the next document; false when it refuses.
    virtual bool setCopies(std::uint32_t copies, bool collated) = 0;
    /// `outputFile` empty: to the printer.
    virtual bool startDocument(const std::wstring& name, const std::wstring& outputFile) = 0;
    virtual bool startPage() = 0;
    /// Draws one sheet of the page: the page moved by `offset` and clipped to `printable`, both in twips.
    virtual Status drawSheet(PFFormattedPage& page, TwipsPoint offset, const TwipsRect& printable) = 0;
    virtual void endPage() = 0;
    /// Ends the document, or, with `abort`, throws it away.
    virtual void endDocument(bool abort) = 0;
};

/// Prints a range of pages on the report's printer.
class DSPrintSink final : public DSPageGeneratorSink
{
    DECLARE_CLASS(DSPrintSink, DSPageGeneratorSink)

public:
    using DSPageGeneratorSink::DSPageGeneratorSink;

    Status getPage(std::uint32_t& pageNumber, CSDrawContext* drawContext, RefPtr<PFFormattedPage>& page) override;
    /// Prints on the report's printer; without one, nothing is printed.
    Status print(const PrintOptions& options, HWND parent);
    /// Prints on `device`, whose printable area is `printable` (the paper less the report's margins, twips). Copies
    /// and collation go to the driver where it can make them, else they are printed here; a page wider than the
    /// printable area is printed on as many sheets as its width needs. With progress shown, a progress window shows
    /// the page and the copy, and its Cancel stops the print.
    Status print(const PrintOptions& options, HWND parent, PrintDevice& device, const TwipsRect& printable);
    /// Formats the whole report to count its pages (-1 while not counted).
    Status countPages(std::int32_t& pageCount);
};

/// The sink that the export-module sink is: it formats no pages itself.
class DSRecordPageSink : public DSPageSink
{
    DECLARE_CLASS(DSRecordPageSink, DSPageSink)

public:
    using DSPageSink::DSPageSink;
};

/// A drawing context over the screen at 1:1 whose reference device is the report's printer: the export engine and
/// the text search measure through it.
class DSScreenDrawContext final : public CSDrawContext
{
public:
    explicit DSScreenDrawContext(RDReportDocument& document);
    ~DSScreenDrawContext() override;

private:
    HDC m_screen = nullptr;
};

} // namespace zentyr
