#include "totals/crosstab/CrossTabPassTotals.h"

#include "model/crosstab/RDCrossTabObject.h"
#include "totals/crosstab/CrossTabDefinitionTotalling.h"
#include "totals/crosstab/DSCrossTabTotaller.h"

namespace zentyr {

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
CrossTabPassTotals::~CrossTabPassTotals() = default;

Status CrossTabPassTotals::prepare(const std::vector<RDCrossTabObject*>& crossTabs, const StringComparison& strings)
{
    m_entries.clear();
    for (const RDCrossTabObject* crossTab : crossTabs) {
        if (!crossTab || !crossTab->isTotalledInPass())
            continue;
        auto entry = std::make_unique<Entry>(*crossTab, strings);
        RETURN_IF_ERROR(entry->definition.prepare());
        entry->totaller = std::make_unique<DSCrossTabTotaller>(entry->definition);
        m_entries.push_back(std::move(entry));
    }
    return Status::ok;
}

Status CrossTabPassTotals::addRecord(TotallerRecord& record)
{
    for (const std::unique_ptr<Entry>& entry : m_entries)
        if (entry->totaller)
            RETURN_IF_ERROR(entry->totaller->addRecord(record));
    return Status::ok;
}

Status CrossTabPassTotals::getGrid(const RDReportObject& crossTab, RefPtr<DSCrossTabGrid>& grid)
{
    grid = nullptr;
    for (const std::unique_ptr<Entry>& entry : m_entries) {
        if (&entry->crossTab != &crossTab)
            continue;
        if (entry->totaller) {
            RETURN_IF_ERROR(entry->totaller->buildGrid(entry->grid));
            // The tree has gone into the grid.
            entry->totaller.reset();
        }
        grid = entry->grid;
        return Status::ok;
    }
    return Status::ok;
}

} // namespace zentyr
