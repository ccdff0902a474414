/*
 * Keeps the ordered summary fields and looks them and the group conditions up by position, for the
 * kinds derived from this class. Lookups here past the end give null, and edits there do nothing
 * and report nothing. Conditions are added and replaced in the derived kinds; this code checks,
 * collects, looks up and deletes them.
 */
#include "model/chart/RDStandardValueGridDefinition.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldDefinition.h"
#include "model/groups/RDGroupOptions.h"

#include <algorithm>

namespace zentyr {

RDStandardValueGridDefinition::~RDStandardValueGridDefinition() = default;

bool RDStandardValueGridDefinition::isComplete() const
{
    // Empty lists pass both tests, so a definition with neither conditions nor summaries counts as
    // complete; one condition without a field, or one unset summary slot, makes it incomplete.
    return std::ranges::all_of(m_conditions, [](const auto& each) { return each->getConditionField() != nullptr; }) &&
           std::ranges::all_of(m_summaries, [](const FieldUse& each) { return static_cast<bool>(each); });
}

void RDStandardValueGridDefinition::collectFields(FieldCollector& collector) const
{
    for (const FieldUse& summary : m_summaries)
        collector.add(summary.get());
    for (const auto& condition : m_conditions)
        condition->collectFieldReferences(collector);
}

RDFieldDefinition* RDStandardValueGridDefinition::getSummaryField(std::size_t index) const
{
    return index < m_summaries.size() ? m_summaries[index].get() : nullptr;
}

int RDStandardValueGridDefinition::findSummaryField(const RDFieldDefinition* field) const
{
    // A null `field` gives -1 even when a slot is unset, because it is tested before the
    // comparison.
    for (std::size_t i = 0; i < m_summaries.size(); ++i)
        if (field && m_summaries[i].get() == field)
            return static_cast<int>(i);
    return -1;
}

void RDStandardValueGridDefinition::setSummaryField(std::size_t index, RDFieldDefinition* field)
{
    if (index < m_summaries.size())
        m_summaries[index].reset(field);
}

void RDStandardValueGridDefinition::addSummaryField(RDFieldDefinition* field)
{
    m_summaries.emplace_back(field);
}

void RDStandardValueGridDefinition::removeSummaryField(std::int16_t index)
{
    // Passing on the -1 that findSummaryField gives for an absent field removes nothing.
    if (index >= 0 && static_cast<std::size_t>(index) < m_summaries.size())
        m_summaries.erase(m_summaries.begin() + index);
}

void RDStandardValueGridDefinition::moveSummaryField(std::size_t from, std::size_t to)
{
    if (from >= m_summaries.size() || to >= m_summaries.size() || from == to)
        return;
    // `to` is the place in the finished list: with A, B, C, moving 0 to 2 gives B, C, A, and
    // moving 2 to 0 gives C, A, B.
    moveEntry(m_summaries, from, to);
}

void RDStandardValueGridDefinition::clearSummaryFields()
{
    m_summaries.clear();
}

void RDStandardValueGridDefinition::deleteAllConditions()
{
    m_conditions.clear();
}

RDFieldDefinition* RDStandardValueGridDefinition::getConditionField(std::size_t index) const
{
    return index < m_conditions.size() ? m_conditions[index]->getConditionField() : nullptr;
}

} // namespace zentyr
