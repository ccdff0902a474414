/*
 * Totals a set of cross-tabs side by side while the records go by once. prepare makes an entry
 * with a definition and a totaller for each cross-tab that takes part, addRecord feeds a record to
 * the totallers still running, and finishing an entry trades its totaller for the grid. An entry
 * without a totaller is therefore finished and takes no more records.
 */
#include "totals/crosstab/CrossTabPassTotals.h"

#include "model/crosstab/RDCrossTabObject.h"
#include "totals/crosstab/CrossTabDefinitionTotalling.h"
#include "totals/crosstab/DSCrossTabTotaller.h"

#include <array>
#include <utility>

namespace zentyr {

namespace {

/// A record whose field values are looked up once however many groups and summaries of the cross-tabs ask for them:
/// a cross-tab reads each value for its rows' tree and again for its column totals. A record's bytes stay valid while
/// other fields are asked for, so they can be kept for the call.
class RecordOnce final : public TotallerRecord
{
public:
    explicit RecordOnce(TotallerRecord& record) : m_record(record) {}

    Status getValueBytes(RDFieldDefinition& field, const void*& bytes) override
    {
        // A null value counts as seen too, so a field that is null is not looked up again.
        if (seen(field, bytes))
            return Status::ok;
        RETURN_IF_ERROR(m_record.getValueBytes(field, bytes));
        remember(field, bytes);
        return Status::ok;
    }
    Status getValueBytesHinted(RDFieldDefinition& field, const void*& bytes, FieldPlaceHint& hint) override
    {
        if (seen(field, bytes))
            return Status::ok;
        // The hint is used and updated only by the first request for the field in this record.
        RETURN_IF_ERROR(m_record.getValueBytesHinted(field, bytes, hint));
        remember(field, bytes);
        return Status::ok;
    }
    Status setComputedValue(RDFieldDefinition& field, const void* bytes) override
    {
        return m_record.setComputedValue(field, bytes);
    }
    Status setOriginalOrderNumber(std::uint16_t offset, std::uint16_t slot, std::uint32_t number) override
    {
        return m_record.setOriginalOrderNumber(offset, slot, number);
    }

private:
    bool seen(const RDFieldDefinition& field, const void*& bytes) const
    {
        // Fields are told apart by address; with 16 at most, a plain search will do.
        for (std::size_t i = 0; i < m_count; ++i)
            if (m_seen[i].first == &field) {
                bytes = m_seen[i].second;
                return true;
            }
        return false;
    }
    void remember(const RDFieldDefinition& field, const void* bytes)
    {
        if (m_count < m_seen.size())
            m_seen[m_count++] = {&field, bytes};
    }

    TotallerRecord& m_record;
    /// Few cross-tabs read more fields than this; the others are asked for each time.
    std::array<std::pair<const RDFieldDefinition*, const void*>, 16> m_seen{};
    std::size_t m_count = 0;
};

} // namespace

// The totaller refers to the definition beside it, so the definition is declared first and
// destroyed last. Entries are held by pointer and keep their address when the vector grows.
struct CrossTabPassTotals::Entry
{
    Entry(const RDCrossTabObject& crossTab, const StringComparison& strings)
        : crossTab(crossTab), definition(crossTab, strings)
    {}

    const RDCrossTabObject& crossTab;
    CrossTabDefinitionTotalling definition;
    std::unique_ptr<DSCrossTabTotaller> totaller;
    RefPtr<DSCrossTabGrid> grid;
};

CrossTabPassTotals::CrossTabPassTotals() = default;
// Defined here, where Entry is complete, as destroying the vector of entries requires.
CrossTabPassTotals::~CrossTabPassTotals() = default;

Status CrossTabPassTotals::prepare(const std::vector<RDCrossTabObject*>& crossTabs, const StringComparison& strings)
{
    m_entries.clear();
    for (const RDCrossTabObject* crossTab : crossTabs) {
        if (!crossTab || !crossTab->isTotalledInPass())
            continue;
        auto entry = std::make_unique<Entry>(*crossTab, strings);
        // The definition comes first: the totaller's constructor already reads its summaries and
        // group counts.
        RETURN_IF_ERROR(entry->definition.prepare());
        entry->totaller = std::make_unique<DSCrossTabTotaller>(entry->definition);
        RETURN_IF_ERROR(entry->totaller->init());
        m_entries.push_back(std::move(entry));
    }
    return Status::ok;
}

Status CrossTabPassTotals::addRecord(TotallerRecord& record)
{
    // One wrapper for all the cross-tabs, and a new one for each record, since the bytes kept
    // belong to this record.
    RecordOnce once(record);
    for (const std::unique_ptr<Entry>& entry : m_entries)
        if (entry->totaller)
            RETURN_IF_ERROR(entry->totaller->addRecord(once));
    return Status::ok;
}

Status CrossTabPassTotals::finish()
{
    for (const std::unique_ptr<Entry>& entry : m_entries)
        RETURN_IF_ERROR(finish(*entry));
    return Status::ok;
}

Status CrossTabPassTotals::finish(Entry& entry)
{
    // Makes finishing repeatable: an entry whose grid was asked for earlier keeps that grid.
    if (!entry.totaller)
        return Status::ok;
    RETURN_IF_ERROR(entry.totaller->buildGrid());
    // Takes the totaller's own reference, so the grid lives on without it. It is null if the
    // totaller ended without a grid.
    entry.grid = entry.totaller->takeGrid(true);
    // The tree has gone into the grid.
    entry.totaller.reset();
    return Status::ok;
}

Status CrossTabPassTotals::getGrid(const RDReportObject& crossTab, RefPtr<DSCrossTabGrid>& grid)
{
    grid = nullptr;
    for (const std::unique_ptr<Entry>& entry : m_entries) {
        if (&entry->crossTab != &crossTab)
            continue;
        // Asking for a grid ends the totalling of that cross-tab: records added afterwards pass it
        // by.
        RETURN_IF_ERROR(finish(*entry));
        grid = entry->grid;
        return Status::ok;
    }
    return Status::ok;
}

void CrossTabPassTotals::forget(const RDReportObject& crossTab)
{
    // Only the address is compared. The entry's definition, totaller and grid reference go with
    // it.
    std::erase_if(m_entries, [&](const std::unique_ptr<Entry>& entry) { return &entry->crossTab == &crossTab; });
}

} // namespace zentyr
