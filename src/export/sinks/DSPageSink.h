// A page sink is how the print and export job, the export engine and the page engine get the formatted pages of one
// view of a report and do something with them: print them (DSPrintSink), write one page as page records into a file
// or a memory block, find the page of a group, search text, or act at a point of a page (DSPageProducer, over the
// formatting of DSPageGeneratorSink). This base holds what every sink has: its document, data source and view, its
// cancelled flag, the status sink that shows its progress, and the record counters that the job reads.
//
// A sink is bound to one document, one data source and one view (the owner object of the view; null for the main
// view). It keeps no pages: the document keeps one formatting context per (data source, view), which holds the pages
// formatted so far. The job owns the sink it installs as its current sink, and reads its record counters and
// cancelled flag.
//
//     DSPageProducer producer(nullptr, dataSource, document);
//     PageProduction page;
//     RETURN_IF_ERROR(producer.producePage(3, nullptr, PageTarget::file, &file, options, page));
#pragma once

#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"

#include <cstdint>

namespace zentyr {

class DSDataSourceBase;
struct DSExportEngineContext;
class DSStatusSink;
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

} // namespace zentyr
