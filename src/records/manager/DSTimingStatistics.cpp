/*
 * Adds up the durations of each kind of work in a fixed array indexed by category. A DSTimingScope
 * takes the time when it is constructed and passes the difference to addSample() when it is
 * destroyed, so the statistics must outlive the scope. Work that is left early by a return or an
 * exception is recorded too.
 */
#include "records/manager/DSTimingStatistics.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "model/ObjectRoles.h"
#include "records/manager/DataSourceManager.h"

#include <algorithm>

namespace zentyr {

namespace {

std::size_t indexOf(TimingCategory category)
{
    return static_cast<std::size_t>(category);
}

bool isInRange(TimingCategory category)
{
    return indexOf(category) < DSTimingStatistics::categoryCount;
}

} // namespace

void DSTimingStatistics::addSample(TimingCategory category, std::uint32_t milliseconds, bool counted,
                                   SubreportRole* subreport)
{
    if (!isInRange(category))
        return;
    Figures& figures = m_figures[indexOf(category)];
    // The starting values make the first sample both extremes: after 40 ms, longest is max(0, 40)
    // and shortest is min(0xFFFFFFFF, 40). An uncounted sample still changes these figures and the
    // total.
    figures.longest = std::max(figures.longest, milliseconds);
    figures.shortest = std::min(figures.shortest, milliseconds);
    figures.total += milliseconds;
    if (counted)
        ++figures.count;

    if (m_document.isSubdocument() || !subreport)
        return;
    // The subreport is not passed on, so the call there records its sample and goes no further.
    if (RDReportDocument* document = subreport->getSubreportDocument(); document && document != &m_document)
        document->savedData().manager().timingStatistics().addSample(category, milliseconds, counted);
}

void DSTimingStatistics::resetCategory(TimingCategory category)
{
    if (isInRange(category))
        m_figures[indexOf(category)] = Figures{};
}

std::uint32_t DSTimingStatistics::getCount(TimingCategory category) const
{
    return isInRange(category) ? m_figures[indexOf(category)].count : 0;
}

void DSTimingStatistics::decrementCount(TimingCategory category)
{
    // The count is unsigned: taking 1 from 0 would wrap to 4294967295.
    if (isInRange(category) && m_figures[indexOf(category)].count > 0)
        --m_figures[indexOf(category)].count;
}

DSTimingStatistics::Figures DSTimingStatistics::getFigures(TimingCategory category) const
{
    return isInRange(category) ? m_figures[indexOf(category)] : Figures{};
}

DSTimingScope::DSTimingScope(DSTimingStatistics& statistics, TimingCategory category, bool resetFirst, bool counted,
                             SubreportRole* subreport)
    : m_statistics(statistics), m_category(category), m_counted(counted), m_subreport(subreport)
{
    if (resetFirst)
        m_statistics.resetCategory(category);
    // Read last, so that the reset is not timed.
    m_start = std::chrono::steady_clock::now();
}

DSTimingScope::~DSTimingScope()
{
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    // Whole milliseconds, rounded down: 1.9 ms is recorded as 1, and work under 1 ms as 0, though
    // it can still count as a run.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    m_statistics.addSample(m_category, static_cast<std::uint32_t>(std::max<std::int64_t>(milliseconds, 0)), m_counted,
                           m_subreport);
}

} // namespace zentyr
