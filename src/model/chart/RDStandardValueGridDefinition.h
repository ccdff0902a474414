// What the value grids totalled from the report's own records share: the summary fields that give the values, and the
// conditions (group options) that group them. The group kind follows the report's groups; the detail kind keeps
// conditions of its own.
//
// The summaries are used (their use counts say so) and watched as dependencies; the conditions are copies that the
// definition owns. Both kinds answer their conditions and summaries to the chart's automation as ChartConditions.
#pragma once

#include "fields/FieldUse.h"
#include "model/chart/ChartConditions.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "model/groups/RDGroupOptions.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace zentyr {

class RDFieldDefinition;

class RDStandardValueGridDefinition : public RDValueGridDefinitionBase, public ChartConditions
{
    DECLARE_CLASS(RDStandardValueGridDefinition, RDValueGridDefinitionBase)

public:
    explicit RDStandardValueGridDefinition(RDReportDefinition* report) : RDValueGridDefinitionBase(report) {}
    ~RDStandardValueGridDefinition() override;

    std::int16_t getConditionLevelCount() const override { return static_cast<std::int16_t>(m_conditions.size()); }
    /// Every condition has a field and every summary slot is set.
    bool isComplete() const override;
    void collectFields(FieldCollector& collector) const override;
    ChartConditions* getChartConditions() override { return this; }

    // Summaries

    std::size_t getSummaryCount() const override { return m_summaries.size(); }
    /// Null past the end.
    RDFieldDefinition* getSummaryField(std::size_t index) const;
    /// -1 for a field that is not among them.
    int findSummaryField(const RDFieldDefinition* field) const;
    virtual void setSummaryField(std::size_t index, RDFieldDefinition* field);
    virtual void addSummaryField(RDFieldDefinition* field);
    virtual void removeSummaryField(std::int16_t index);
    virtual void clearSummaryFields();
    /// Takes the summary out of its place and puts it at `to`, the others keeping their order; both are below the
    /// count.
    virtual void moveSummaryField(std::size_t from, std::size_t to);

    // Conditions

    std::size_t getConditionCount() const override { return m_conditions.size(); }
    /// The index is below the count.
    const RDGroupOptions& getCondition(std::size_t index) const { return *m_conditions[index]; }
    RDGroupOptions& getCondition(std::size_t index) override { return *m_conditions[index]; }
    Status appendCondition(const RDGroupOptions& options) override { return addCondition(options); }
    /// Null past the end.
    RDFieldDefinition* getConditionField(std::size_t index) const;
    virtual Status replaceCondition(std::size_t index, const RDGroupOptions& options) = 0;
    virtual Status addCondition(const RDGroupOptions& options) = 0;
    void removeCondition(std::size_t index) override = 0;
    virtual void deleteAllConditions();

    /// The summaries themselves are the groups: one pie of several summaries, say.
    bool getSummariesAsGroups() const { return m_summariesAsGroups; }
    void setSummariesAsGroups(bool value) { m_summariesAsGroups = value; }
    /// A detail record of an older form said nothing of it, so the chart may choose.
    bool isSummariesAsGroupsUnset() const { return m_summariesAsGroupsUnset; }
    void setSummariesAsGroupsUnset(bool unset) { m_summariesAsGroupsUnset = unset; }

protected:
    std::vector<std::unique_ptr<RDGroupOptions>>& conditions() { return m_conditions; }
    /// Takes the entry out of its place and puts it at `to`, the others keeping their order.
    template <class Entry>
    static void moveEntry(std::vector<Entry>& entries, std::size_t from, std::size_t to)
    {
        const auto at = [&](std::size_t index) { return entries.begin() + static_cast<std::ptrdiff_t>(index); };
        if (from < to)
            std::rotate(at(from), at(from + 1), at(to + 1));
        else
            std::rotate(at(to), at(from), at(from + 1));
    }
    const std::vector<std::unique_ptr<RDGroupOptions>>& conditions() const { return m_conditions; }

private:
    std::vector<FieldUse> m_summaries;
    std::vector<std::unique_ptr<RDGroupOptions>> m_conditions;
    bool m_summariesAsGroups = false;
    bool m_summariesAsGroupsUnset = false;
};

} // namespace zentyr
