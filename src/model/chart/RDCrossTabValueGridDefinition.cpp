/*
 * Links the chart's values to a cross-tab by two kinds of reference: numbers that can be stored
 * (grid number, summary index) and pointers that are used while the report is open. Reading fills
 * only the numbers, and resolveAfterLoad turns them into pointers once the report's cross-tabs
 * exist. From then on the summary pointer decides, since its index can shift as the cross-tab's
 * summaries change. The stored layout and nesting option stay as they were set; getLayout and
 * getMultiGroupSetting fit them to the groups that the cross-tab has now.
 */
#include "model/chart/RDCrossTabValueGridDefinition.h"

#include "model/RDReportDefinition.h"
#include "model/chart/ChartRecords.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/definition/GridObjects.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

RDCrossTabValueGridDefinition::RDCrossTabValueGridDefinition(RDReportDefinition* report, RDCrossTabObject* crossTab,
                                                             std::uint16_t summaryIndex, std::int32_t layout,
                                                             bool multiGroup)
    : RDValueGridDefinitionBase(report), m_summaryIndex(summaryIndex), m_multiGroup(multiGroup)
{
    setStoredLayout(layout);
    // The cross-tab must be set before readSummary, which looks the index up in it.
    setGridObject(crossTab);
    readSummary();
}

RDCrossTabValueGridDefinition::~RDCrossTabValueGridDefinition()
{
    // Ends the watch, so that the cross-tab does not notify a destroyed object.
    setGridObject(nullptr);
}

// Leaves m_summary alone, so a caller that changes the cross-tab has to call readSummary
// afterwards.
void RDCrossTabValueGridDefinition::setGridObject(RDCrossTabObject* crossTab)
{
    if (crossTab == m_crossTab)
        return;
    if (m_crossTab)
        m_crossTab->removeDependent(*this);
    m_crossTab = crossTab;
    if (m_crossTab)
        m_crossTab->addDependent(*this);
}

void RDCrossTabValueGridDefinition::readSummary()
{
    // An index past the cross-tab's last summary gives null, and isComplete is then false.
    m_summary = m_crossTab && m_summaryIndex < m_crossTab->getSummaryCount()
                    ? m_crossTab->getSummaryField(m_summaryIndex)
                    : nullptr;
}

bool RDCrossTabValueGridDefinition::hasSummary(const RDFieldDefinition& summary) const
{
    for (std::size_t index = 0; m_crossTab && index < m_crossTab->getSummaryCount(); ++index)
        if (m_crossTab->getSummaryField(index) == &summary)
            return true;
    return false;
}

std::uint16_t RDCrossTabValueGridDefinition::getSummaryIndex() const
{
    if (!m_crossTab || !m_summary)
        return 0;
    // Searches by pointer, because m_summaryIndex may be out of date: if the chart draws summary 2
    // and summary 0 is removed, m_summaryIndex stays 2 while this returns 1.
    for (std::size_t index = 0; index < m_crossTab->getSummaryCount(); ++index)
        if (m_crossTab->getSummaryField(index) == m_summary)
            return static_cast<std::uint16_t>(index);
    return 0;
}

void RDCrossTabValueGridDefinition::setSummaryIndex(std::uint16_t index)
{
    m_summaryIndex = index;
    readSummary();
}

bool RDCrossTabValueGridDefinition::getMultiGroupSetting() const
{
    if (!m_crossTab)
        return m_multiGroup;
    return m_multiGroup && m_crossTab->getNestedGroupCount() >= 2;
}

std::int32_t RDCrossTabValueGridDefinition::getLayout() const
{
    // Example: stored 0 with one row group, two column groups and the nesting option gives 2;
    // stored 3 gives 1 without row groups, and 0 with row groups but no column groups.
    const std::int32_t stored = getStoredLayout();
    if (!m_crossTab)
        return stored;
    const int rows = m_crossTab->getRowGroupCount();
    const int columns = m_crossTab->getColumnGroupCount();
    switch (stored) {
    case 0:
        if (columns == 0)
            return 0;
        if (rows == 1 && m_multiGroup)
            return 2;
        return rows == 0 ? 1 : 0;
    case 1:
        if (rows == 0)
            return 1;
        if (columns == 1 && m_multiGroup)
            return 3;
        return columns == 0 ? 0 : 1;
    case 2:
    case 3:
        if (rows == 0)
            return 1;
        return columns == 0 ? 0 : stored;
    default: return stored;
    }
}

Status RDCrossTabValueGridDefinition::resolveAfterLoad()
{
    if (m_crossTab) {
        // A chart placed again keeps the summary that it draws while the cross-tab has it: the place it was stored at
        // may since show another, after a change of the summaries put its own at a later place too.
        if (!m_summary || !hasSummary(*m_summary))
            readSummary();
        return Status::ok;
    }
    // A chart that was stored without a cross-tab has nothing to find, which is no error.
    if (!m_hasGridObject)
        return Status::ok;
    RDReportDefinition* report = getReportDefinition();
    if (!report || report->gridObjects().crossTabs().empty())
        return Status::notSupported;
    // A number that no cross-tab has any more binds the chart to the last one, as it always has.
    const auto& crossTabs = report->gridObjects().crossTabs();
    CrossTabRole* found = crossTabs.back();
    for (CrossTabRole* each : crossTabs)
        if (each->getGridId() == m_gridNumber) {
            found = each;
            break;
        }
    setGridObject(objectCast<RDCrossTabObject>(&found->asReportObject()));
    readSummary();
    return Status::ok;
}

void RDCrossTabValueGridDefinition::collectFields(FieldCollector& collector) const
{
    if (m_crossTab)
        m_crossTab->collectFieldReferences(collector);
}

void RDCrossTabValueGridDefinition::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    if (&sender != m_crossTab)
        return;
    // Both pointers are cleared together, as the summary belongs to the cross-tab that is going
    // away.
    if (notice == Notice::senderDestroyed) {
        m_crossTab->removeDependent(*this);
        m_crossTab = nullptr;
        m_summary = nullptr;
    } else if (notice == summaryRemoved) {
        // A chart whose summary went takes the one made in its place, or else the first, which is the one that its
        // stored form names.
        if (m_summary && hasSummary(*m_summary))
            return;
        // Counts on the cross-tab having already taken the summary out of its list. Of three
        // summaries, removing 1 leaves two, so index 1 now names the one that followed; removing 2
        // fails the test and falls back to 0.
        const auto removed = static_cast<std::uint16_t>(data);
        m_summaryIndex = removed < m_crossTab->getSummaryCount() ? removed : 0;
        readSummary();
    }
}

// Stored forms

Status RDCrossTabValueGridDefinition::writeRecords(CSRecordStream& stream) const
{
    // The stored layout is written, not the fitted one, so that a cross-tab short of groups for a
    // while does not cost the user's choice.
    const std::uint8_t gridNumber = m_crossTab ? m_crossTab->getGridId() : 0;
    RETURN_IF_ERROR(stream.writeRecord(ChartRecord::crossTabValueGrid, gridNumber, asCompact(getStoredLayout()),
                                       getSummaryIndex(), asWord(m_multiGroup), asWord(m_crossTab != nullptr)));
    return stream.writeRecord(ChartRecord::crossTabValueGridEnd);
}

Status RDCrossTabValueGridDefinition::readRecordBody(CSRecordStream& stream)
{
    std::int32_t layout = 1;
    // Files from before the flag always had a cross-tab behind the chart.
    m_hasGridObject = true;
    // Pointers are not looked up here; resolveAfterLoad must follow once the cross-tabs are read.
    RETURN_IF_ERROR(stream.read(m_gridNumber, asCompact(layout), m_summaryIndex, asWord(m_multiGroup),
                                ifMore(asWord(m_hasGridObject))));
    setStoredLayout(layout);
    RETURN_IF_ERROR(stream.closeRecord());
    return stream.readRecord(ChartRecord::crossTabValueGridEnd);
}

Status RDCrossTabValueGridDefinition::storeToArchive(CSArchive& archive) const
{
    const std::uint8_t gridNumber = m_crossTab ? m_crossTab->getGridId() : 0;
    return archive.write(static_cast<std::uint16_t>(getLevel()), gridNumber, asShort(getStoredLayout()),
                         getSummaryIndex(), static_cast<std::int16_t>(m_multiGroup),
                         static_cast<std::int16_t>(m_crossTab != nullptr));
}

Status RDCrossTabValueGridDefinition::loadFromArchive(CSArchive& archive)
{
    std::uint16_t level = 0;
    std::int32_t layout = 1;
    std::int16_t multiGroup = 0;
    std::int16_t hasGridObject = 0;
    RETURN_IF_ERROR(archive.read(level, m_gridNumber, asShort(layout), m_summaryIndex, multiGroup, hasGridObject));
    setLevel(static_cast<std::int16_t>(level));
    setStoredLayout(layout);
    m_multiGroup = multiGroup != 0;
    m_hasGridObject = hasGridObject != 0;
    // Unlike the record form, the archive form binds at once, so the report must already hold its
    // cross-tabs.
    return resolveAfterLoad();
}

} // namespace zentyr
