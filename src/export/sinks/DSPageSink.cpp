/*
 * Keeps the state common to page sinks and answers record counts from the data source, or 0
 * without one.
 */
#include "export/sinks/DSPageSink.h"

#include "export/sinks/DSExportEngineContext.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/DSStatusSink.h"

namespace zentyr {

DSPageSink::DSPageSink(const CSObject* view, DSDataSourceBase* dataSource, RDReportDocument& document)
    : m_view(view), m_dataSource(dataSource), m_document(document)
{}

// Defined here because releasing the status sink needs its complete type, which the header only
// declares.
DSPageSink::~DSPageSink() = default;

void DSPageSink::setStatusSink(DSStatusSink* sink)
{
    m_statusSink = RefPtr<DSStatusSink>(sink);
}

std::uint32_t DSPageSink::getRecordsRead() const
{
    return m_dataSource ? m_dataSource->getRecordCount() : 0;
}

std::uint32_t DSPageSink::getRecordsSelected() const
{
    return m_dataSource ? m_dataSource->getSelectedRecordCount() : 0;
}

std::uint32_t DSPageSink::getCounter(std::uint32_t kind) const
{
    // Any kind other than 0 gives 0, even with a counter source.
    return kind == 0 && m_counterSource ? m_counterSource->getCounter() : 0;
}

} // namespace zentyr
