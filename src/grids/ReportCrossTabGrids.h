// The cross-tabs of a report as the store of their grids sees them: for a cross-tab's grid id, its groups' shape, its
// summaries, the fields that its headings hold values of, and its place among the report's cross-tabs, which each
// grid record carries.
//
// The descriptions are made when first asked for and kept until `refresh`, which the owner calls whenever the
// cross-tabs may have changed; the report definition outlives it.
//
//     ReportCrossTabGrids crossTabs(report);
//     DSCrossTabGridSpillStore store(crossTabs);
#pragma once

#include "totals/crosstab/CrossTabDefinitionTotalling.h"
#include "totals/spill/DSCrossTabGridSpillStore.h"

#include <map>
#include <memory>

namespace zentyr {

class RDCrossTabGroupCondition;
class RDCrossTabObject;
class RDReportDefinition;

class ReportCrossTabGrids final : public CrossTabGridObjects
{
public:
    explicit ReportCrossTabGrids(const RDReportDefinition& report) : m_report(report) {}

    /// Images before format 0x0801 name their cross-tabs by position among all objects: those are not read.
    const CrossTabGridDescription* findCrossTab(std::uint16_t objectWord, bool isPosition) const override;
    void refresh() { m_crossTabs.clear(); }

private:
    class Fields final : public CrossTabGridFields
    {
    public:
        explicit Fields(const RDCrossTabObject& crossTab) : m_crossTab(crossTab) {}
        RDFieldDefinition* getHeadingField(bool isRow, std::uint16_t level, std::size_t which) const override;
        RDFieldDefinition* getValueField(bool isRow, std::uint16_t level, std::size_t which) const override;

    private:
        const RDCrossTabGroupCondition* conditionOf(bool isRow, std::uint16_t level) const;

        const RDCrossTabObject& m_crossTab;
    };
    struct Entry
    {
        explicit Entry(const RDCrossTabObject& crossTab) : fields(crossTab) {}
        Fields fields;
        CrossTabGridDescription description;
    };

    const RDReportDefinition& m_report;
    mutable std::map<std::uint16_t, std::unique_ptr<Entry>> m_crossTabs;
};

} // namespace zentyr
