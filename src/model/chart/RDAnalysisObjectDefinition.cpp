/*
 * Counts the holders of a definition, numbers it, and saves and loads it together with its value
 * grid. Construction takes an id, which a stored record or restoreId may replace; restoreId and
 * setValueGridDefinition pass it to the grid, so that both carry the same one. The records hold
 * the id, while the archive form leaves it out. The id counter and the live count are shared by
 * the whole process.
 */
#include "model/chart/RDAnalysisObjectDefinition.h"

#include "model/chart/ChartRecords.h"
#include "parameters/ParameterMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

#include <atomic>

namespace zentyr {
namespace {

std::atomic<std::uint32_t> idCounter{1};
/// The definitions in memory.
std::atomic<std::uint32_t> liveCount{0};

std::uint16_t takeId()
{
    return static_cast<std::uint16_t>(idCounter.fetch_add(1));
}

/// A stored id must not be taken again by a definition made later.
void passStoredId(std::uint16_t id)
{
    // A failed exchange reloads current, so the loop ends as soon as the counter is past the id,
    // whichever thread moved it. A stored id of 7 moves a counter at 3 to 8 and leaves one at 12
    // alone.
    std::uint32_t current = idCounter.load();
    while (current < std::uint32_t{id} + 1 && !idCounter.compare_exchange_weak(current, std::uint32_t{id} + 1)) {
    }
}

} // namespace

RDAnalysisObjectDefinition::RDAnalysisObjectDefinition(RDReportDefinition* report,
                                                       std::unique_ptr<RDValueGridDefinitionBase> valueGrid)
    : m_report(report), m_id(takeId())
{
    ++liveCount;
    // A virtual call from a constructor runs this class's own version, so a derived class's
    // override does not see a grid passed in here.
    if (valueGrid)
        setValueGridDefinition(std::move(valueGrid));
}

RDAnalysisObjectDefinition::~RDAnalysisObjectDefinition()
{
    --liveCount;
}

std::uint32_t RDAnalysisObjectDefinition::nextId()
{
    return idCounter.load();
}

bool RDAnalysisObjectDefinition::restartIds()
{
    if (liveCount.load() != 0)
        return false;
    idCounter.store(1);
    return true;
}

void RDAnalysisObjectDefinition::release(RDAnalysisObjectDefinition* definition)
{
    // A definition that was never held, with a count of 0, is deleted at once; testing that first
    // also keeps the unsigned count from wrapping below zero.
    if (definition && (definition->m_references == 0 || --definition->m_references == 0))
        delete definition;
}

void RDAnalysisObjectDefinition::restoreId(std::uint16_t id)
{
    m_id = id;
    if (m_valueGrid)
        m_valueGrid->setId(m_id);
}

void RDAnalysisObjectDefinition::setValueGridDefinition(std::unique_ptr<RDValueGridDefinitionBase> valueGrid)
{
    if (valueGrid.get() == m_valueGrid.get())
        return;
    m_valueGrid = std::move(valueGrid);
    if (m_valueGrid)
        m_valueGrid->setId(m_id);
}

std::optional<ValueGridKind> RDAnalysisObjectDefinition::getValueGridKind() const
{
    if (!m_valueGrid)
        return std::nullopt;
    return m_valueGrid->getKind();
}

void RDAnalysisObjectDefinition::setReportDefinition(RDReportDefinition* report)
{
    m_report = report;
    if (m_valueGrid)
        m_valueGrid->setReportDefinition(report);
}

void RDAnalysisObjectDefinition::collectFields(FieldCollector& collector) const
{
    if (m_valueGrid)
        m_valueGrid->collectFields(collector);
}

Status RDAnalysisObjectDefinition::writeRecords(CSRecordStream& stream) const
{
    if (!m_valueGrid)
        return Status::notSupported;
    RETURN_IF_ERROR(stream.beginRecord(ChartRecord::analysisDefinition));
    RETURN_IF_ERROR(
        stream.write(m_valueGrid->getLevel(), asCompact(static_cast<std::int32_t>(m_valueGrid->getKind()))));
    if (const Status status = stream.write(m_id); failed(status))
        return reportError(ParameterError::storedIdentity, status);
    RETURN_IF_ERROR(stream.endRecord());
    RETURN_IF_ERROR(m_valueGrid->writeRecords(stream));
    return stream.writeRecord(ChartRecord::analysisDefinitionEnd);
}

Status RDAnalysisObjectDefinition::readAnalysisRecords(CSRecordStream& stream, RDReportDefinition* report)
{
    m_report = report;
    RETURN_IF_ERROR(stream.openRecord(ChartRecord::analysisDefinition));
    // The level and kind are those of the value grid, which says them again itself.
    std::int16_t level = 0;
    std::int32_t kind = 0;
    RETURN_IF_ERROR(stream.read(level, asCompact(kind)));
    // A record may end after the kind; the definition then keeps the id that its constructor took.
    if (stream.moreInRecord() > 0) {
        RETURN_IF_ERROR(stream.read(m_id));
        passStoredId(m_id);
    }
    RETURN_IF_ERROR(stream.closeRecord());

    std::unique_ptr<RDValueGridDefinitionBase> valueGrid;
    RETURN_IF_ERROR(RDValueGridDefinitionBase::readNext(stream, report, valueGrid));
    // The grid takes its id from m_id here, so the stored id has to be read before this call.
    setValueGridDefinition(std::move(valueGrid));
    return stream.readRecord(ChartRecord::analysisDefinitionEnd);
}

Status RDAnalysisObjectDefinition::storeAnalysis(CSArchive& archive) const
{
    if (!m_valueGrid)
        return Status::notSupported;
    RETURN_IF_ERROR(archive.write(static_cast<std::int16_t>(m_valueGrid->getKind())));
    return m_valueGrid->storeToArchive(archive);
}

Status RDAnalysisObjectDefinition::loadAnalysis(CSArchive& archive)
{
    std::int16_t kind = 0;
    RETURN_IF_ERROR(archive.read(kind));
    std::unique_ptr<RDValueGridDefinitionBase> valueGrid;
    RETURN_IF_ERROR(RDValueGridDefinitionBase::create(kind, m_report, valueGrid));
    RETURN_IF_ERROR(valueGrid->loadFromArchive(archive));
    // The held grid is replaced only after the new one has loaded in full, so a failed load leaves
    // the old one in place.
    setValueGridDefinition(std::move(valueGrid));
    return Status::ok;
}

} // namespace zentyr
