/*
 * Holds what the in-memory and the spilled totaller have in common. A chart is filled according to
 * the kind of its value-grid definition, and a cross-tab grid comes from the pass, from what the
 * subclass keeps, or from records read again through the data source. That rereading turns report
 * order into delivery order through the subclass's mapRecordNumber. The free functions at the end
 * create, load and store totallers; a totaller reaches the caller only after its init has
 * succeeded.
 */
#include "totals/totallers/DSTotallerBase.h"

#include "fields/FieldCollector.h"
#include "grids/DSChartValueGrid.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "totals/crosstab/CrossTabDefinitionTotalling.h"
#include "totals/crosstab/CrossTabPassTotals.h"
#include "totals/crosstab/DSCrossTabTotaller.h"
#include "support/errors/ErrorChain.h"
#include "totals/charts/ChartFormulas.h"
#include "totals/charts/CrossTabChartValues.h"
#include "totals/charts/GroupChartValues.h"
#include "totals/charts/RecordChartValues.h"
#include "totals/spill/DSSpilledTotaller.h"
#include "totals/totallers/DSTotaller.h"
#include "totals/totallers/TotallerMessages.h"

namespace zentyr {

// The last initializer reads m_info because info has already been moved from; this relies on
// m_info being declared before m_finishGroupsEarly. Groups are finished early only if records come
// in group order and no level needs all its groups at hand, for sorting or for a hierarchy.
DSTotallerBase::DSTotallerBase(RefPtr<DSTotallerInfo> info, TotallerDataSource* dataSource, bool recordsInGroupOrder)
    : m_info(std::move(info)),
      m_dataSource(dataSource),
      m_recordsInGroupOrder(recordsInGroupOrder),
      m_finishGroupsEarly(recordsInGroupOrder && !m_info->needsAllGroups())
{}

// Either partner may be destroyed first, so the survivor's pointer is cleared to keep it from
// dangling.
DSTotallerBase::~DSTotallerBase()
{
    if (m_partner)
        m_partner->m_partner = nullptr;
}

void DSTotallerBase::linkPartners(DSTotallerBase& spilled, DSTotallerBase& inMemory)
{
    spilled.m_partner = &inMemory;
    inMemory.m_partner = &spilled;
}

void DSTotallerBase::unlinkPartner()
{
    // The other side is cleared first, since it is reached through the pointer that the last line
    // drops.
    if (m_partner)
        m_partner->m_partner = nullptr;
    m_partner = nullptr;
}

Status DSTotallerBase::buildValueGrid(std::uint32_t recordNumber, DSGridValueBase& grid,
                                      const CrossTabGridLookup& crossTabs)
{
    const RDAnalysisObject* object = grid.getAnalysisObject();
    const RDValueGridDefinitionBase* definition = object ? object->getValueGridDefinition() : nullptr;
    if (!definition)
        return reportError(TotallerError::valueGrid, Status::notSupported);
    switch (definition->getKind()) {
    case ValueGridKind::crossTab: {
        const RDCrossTabValueGridDefinition& fromCrossTab = *definition->asCrossTabValues();
        RDCrossTabObject* crossTab = fromCrossTab.getGridObject();
        if (!crossTab)
            return reportError(TotallerError::valueGrid, Status::notSupported);
        RefPtr<DSCrossTabGrid> values;
        RETURN_IF_ERROR(crossTabs(*crossTab, values));
        // A cross-tab without a grid has nothing to show.
        return values ? fillFromCrossTabGrid(*values, fromCrossTab, m_dataSource, grid) : Status::ok;
    }
    case ValueGridKind::group:
        if (const Status status =
                fillFromGroups(*this, static_cast<const RDGroupValueGridDefinition&>(*definition), recordNumber, grid);
            failed(status))
            return reportError(TotallerError::valueGrid, status);
        return Status::ok;
    case ValueGridKind::detail: {
        const auto& details = static_cast<const RDDetailValueGridDefinition&>(*definition);
        // Records grouped by the chart's own conditions are totalled from a description of those.
        const Status status = details.getForEachRecord() ? fillFromRecords(*this, details, recordNumber, grid)
                                                         : fillFromOwnConditions(*this, details, recordNumber, grid);
        if (failed(status))
            return reportError(TotallerError::valueGrid, status);
        return Status::ok;
    }
    case ValueGridKind::olap: break;
    }
    return reportError(TotallerError::valueGrid, Status::notSupported);
}

Status DSTotallerBase::getCrossTabGrid(std::uint16_t level, std::uint32_t recordNumber, RDReportObject& object,
                                       RefPtr<DSCrossTabGrid>& grid)
{
    grid = nullptr;
    CrossTabRole* role = object.crossTabRole();
    if (!role)
        return reportError(Status::notSupported);
    RDCrossTabObject* crossTab = &role->asCrossTabObject();
    // The totals of the pass are consulted for the whole report only; a group's grid is first
    // looked for in what the subclass keeps.
    if (level == 0 && m_passCrossTabs)
        RETURN_IF_ERROR(m_passCrossTabs->getGrid(*crossTab, grid));
    if (!grid)
        RETURN_IF_ERROR(findKeptCrossTabGrid(level, recordNumber, *crossTab, grid));
    if (grid)
        return Status::ok;
    // The report level needs no accessor: its range starts at record 0 and spans the record count.
    if (level == 0)
        return totalCrossTab(*crossTab, 0, getRecordCount(), grid);
    // The plain lookup finds the group afresh, so the result does not hang on which group was
    // asked for before.
    GroupAccessorPtr group;
    RETURN_IF_ERROR(getGroupAccessor(level, recordNumber, group, GroupLookup::plain));
    if (!group)
        return Status::ok;
    return totalCrossTab(*crossTab, group->getFirstRecordNumber(), group->getRecordCount(), grid);
}

void DSTotallerBase::forgetPassCrossTab(const RDReportObject& crossTab)
{
    if (m_passCrossTabs)
        m_passCrossTabs->forget(crossTab);
}

// A form that keeps no grids inherits this; the null grid with Status::ok makes getCrossTabGrid
// total the cross-tab from its records.
Status DSTotallerBase::findKeptCrossTabGrid(std::uint16_t /*level*/, std::uint32_t /*recordNumber*/,
                                            const RDCrossTabObject& /*crossTab*/, RefPtr<DSCrossTabGrid>& grid)
{
    grid = nullptr;
    return Status::ok;
}

Status DSTotallerBase::totalCrossTab(RDCrossTabObject& crossTab, std::uint32_t first, std::uint32_t count,
                                     RefPtr<DSCrossTabGrid>& grid)
{
    if (!m_dataSource)
        return reportError(Status::notSupported);
    CrossTabDefinitionTotalling definition(crossTab, m_info->getStringComparison());
    RETURN_IF_ERROR(definition.prepare());
    DSCrossTabTotaller totaller(definition);
    RETURN_IF_ERROR(totaller.init());
    // The records keep no value of a formula evaluated while printing: one that the cross-tab groups on or sums is
    // evaluated for each record as it is read.
    FieldCollector collector({.includeFormatting = false});
    crossTab.collectFieldReferences(collector);
    std::vector<RDFormulaFieldDefinitionBase*> formulas;
    collectFormulaFields(formulas, collector.fields());
    // Comparing number - first with count avoids computing first + count, which could overflow.
    // With first 10 and count 3 the differences 0, 1 and 2 pass, so records 10, 11 and 12 are
    // read.
    for (std::uint32_t number = first; number - first < count; ++number) {
        RecordGroupInfo where;
        RETURN_IF_ERROR(mapRecordNumber(number, where));
        // Running out of records is not an error: the grid is built from those read so far.
        if (where.atEnd)
            break;
        TotallerRecord* record = nullptr;
        RETURN_IF_ERROR(m_dataSource->readRecordAt(where.position, record));
        if (!record)
            return reportError(Status::notSupported);
        // The formulas are evaluated first so that their values are there when the totaller takes
        // in the record.
        RETURN_IF_ERROR(m_dataSource->evaluateFormulas(formulas, *record));
        RETURN_IF_ERROR(totaller.addRecord(*record));
    }
    RETURN_IF_ERROR(totaller.buildGrid());
    grid = totaller.takeGrid(true);
    return Status::ok;
}

// The in-memory totaller is made first because it decides whether to spill; wrapping then hands
// its ownership to the spilled one. info is copied into it, not moved, as it is used again below.
Status createReportTotaller(std::unique_ptr<DSTotallerBase>& totaller, RefPtr<DSTotallerInfo> info,
                            const TotallerSetup& setup)
{
    totaller.reset();
    auto inMemory = std::make_unique<DSTotaller>(info, setup);
    RETURN_IF_ERROR(inMemory->init());
    // The data source is tested first because the spilled totaller takes it by reference and
    // cannot do without one.
    if (!setup.dataSource || !inMemory->shouldSpill(info->hasPercentageSummary())) {
        totaller = std::move(inMemory);
        return Status::ok;
    }
    auto spilled = std::make_unique<DSSpilledTotaller>(info, *setup.dataSource, setup.recordsInGroupOrder);
    RETURN_IF_ERROR(spilled->init());
    spilled->wrap(std::move(inMemory));
    totaller = std::move(spilled);
    return Status::ok;
}

Status createSpilledTotaller(std::unique_ptr<DSTotallerBase>& totaller, RefPtr<DSTotallerInfo> info,
                             TotallerDataSource& dataSource, CSFileBase& stream, std::uint32_t position,
                             std::uint32_t length, CSStatusSink* sink, bool earlierPacking)
{
    totaller.reset();
    auto spilled = std::make_unique<DSSpilledTotaller>(std::move(info), dataSource);
    Status status = spilled->init();
    // Loading is tried only after a successful init, and a failure of either is reported as
    // loadingSpilled.
    if (succeeded(status))
        status = spilled->load(stream, position, length, sink, earlierPacking);
    if (failed(status))
        return reportError(TotallerError::loadingSpilled, status);
    totaller = std::move(spilled);
    return Status::ok;
}

Status storeTotaller(std::unique_ptr<DSTotallerBase>& slot, CSFileBase& stream, std::uint32_t& start,
                     std::uint32_t& length, CSStatusSink* sink)
{
    start = length = 0;
    if (!slot)
        return reportError(TotallerError::storing, Status::notSupported);
    std::unique_ptr<DSTotallerBase> copy;
    const Status converted = slot->createSpilledCopy(copy, sink);
    if (failed(converted)) {
        // A failed conversion costs the caller its totaller, whereas a failed save further down
        // leaves the spilled form in the slot.
        slot.reset();
        return reportError(TotallerError::storing, converted);
    }
    // No copy means that the slot already holds a spilled totaller; the cast below relies on that.
    if (copy)
        slot = std::move(copy);
    auto& spilled = static_cast<DSSpilledTotaller&>(*slot);
    if (const Status status = spilled.save(stream, start, length, sink); failed(status))
        return reportError(TotallerError::storing, status);
    return Status::ok;
}

} // namespace zentyr
