/*
 * Holds working copies of a cross-tab's groups and summaries, so that edits reach the description
 * only when store runs. Loading copies the description's entries into three lists, insertions
 * check and name new groups against those lists, and storing prunes repeats before it rebuilds the
 * description from what is left. The lists own their entries through unique pointers, so a raw
 * pointer to an entry dies when the entry is erased or the lists are cleared.
 */
#include "ui/wizard/CrossTabLists.h"

#include "fields/RDFieldDefinition.h"
#include "ui/wizard/SummaryControls.h"

#include <algorithm>

namespace zentyr::ui {

RDFieldDefinition* CrossTabLists::fieldOf(const VCrossTabGroupDescription& group)
{
    return group.groupOptions.getConditionField();
}

bool CrossTabLists::takesConditions(const RDFieldDefinition* field)
{
    if (!field)
        return false;
    switch (field->getValueType()) {
    case ValueType::boolean:
    case ValueType::date:
    case ValueType::time:
    case ValueType::dateTime: return true;
    default: return false;
    }
}

void CrossTabLists::load(const VCrossTabDescription& crossTab)
{
    // Cleared first because the code below only appends; a second load would otherwise add to the
    // entries of the first.
    clear();
    const auto copyGroups = [](const VCrossTabDescription::Groups& from, Groups& to) {
        for (const auto& group : from)
            to.push_back(std::make_unique<VCrossTabGroupDescription>(group->groupOptions, group->colour, group->alias,
                                                                     group->groupValue));
    };
    copyGroups(crossTab.rowGroups(), m_rows);
    copyGroups(crossTab.columnGroups(), m_columns);
    for (const auto& each : crossTab.summarizedFields()) {
        const SummarizedFieldValues values = each->values();
        m_summaries.push_back(
            std::make_unique<SummaryWizardInfo>(values.field, values.operation, values.secondField, values.parameter));
    }
}

void CrossTabLists::store(VCrossTabDescription& crossTab)
{
    // Compares a group with those before it and keeps the first of equals. The index moves on only
    // when nothing was erased, since an erase shifts the next group into the same place. For one
    // date field with conditions A, B, A, the third group goes and two stay.
    const auto dropRepeatedGroups = [](Groups& groups) {
        for (std::size_t at = 1; at < groups.size();) {
            const VCrossTabGroupDescription& later = *groups[at];
            const bool repeated =
                std::any_of(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(at), [&](const auto& earlier) {
                    return fieldOf(*earlier) == fieldOf(later) &&
                           earlier->groupOptions.getGroupCondition() == later.groupOptions.getGroupCondition();
                });
            if (repeated)
                groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(at));
            else
                ++at;
        }
    };
    // The lists themselves shrink here, so an index taken before the call may no longer fit
    // afterwards.
    dropRepeatedGroups(m_rows);
    dropRepeatedGroups(m_columns);
    dropRepeatedSummaries(m_summaries);
    // The target is emptied before the appends, and a status from one append does not stop the
    // groups after it.
    const auto writeGroups = [&crossTab](const Groups& from, VCrossTabDescription::Groups& to) {
        to.clear();
        for (const auto& group : from)
            ignoreStatus(crossTab.appendGroupDescription(group->groupOptions, group->colour, group->alias,
                                                         group->groupValue, to));
    };
    writeGroups(m_columns, crossTab.columnGroups());
    writeGroups(m_rows, crossTab.rowGroups());
    crossTab.summarizedFields().clear();
    for (const auto& summary : m_summaries)
        ignoreStatus(crossTab.addSummarizedField({.field = summary->getField(),
                                                  .operation = summary->operation,
                                                  .parameter = summary->parameter,
                                                  .secondField = summary->getSecondField()}));
}

void CrossTabLists::clear()
{
    m_rows.clear();
    m_columns.clear();
    m_summaries.clear();
}

// Only the given list is searched, so one field may stand in both the rows and the columns. A
// string field already present is refused, while a date field passes again because its second
// group can be given another condition.
bool CrossTabLists::mayGroup(const Groups& groups, const RDFieldDefinition* field) const
{
    if (!field)
        return false;
    const bool present =
        std::any_of(groups.begin(), groups.end(), [field](const auto& group) { return fieldOf(*group) == field; });
    return !present || takesConditions(field);
}

int CrossTabLists::insertGroup(Groups& groups, RDFieldDefinition* field, int at)
{
    if (!mayGroup(groups, field))
        return -1;
    const int place = placeIn(groups.size(), at);
    groups.insert(groups.begin() + place, std::make_unique<VCrossTabGroupDescription>(
                                              RDGroupOptions(field), noDescriptionColour, uniqueGroupName(*field), 0));
    return place;
}

// Unlike a group, a summary is not checked for repeats on insertion; that waits until store.
int CrossTabLists::insertSummary(RDFieldDefinition& field, int at)
{
    const int place = placeIn(m_summaries.size(), at);
    m_summaries.insert(m_summaries.begin() + place,
                       std::make_unique<SummaryWizardInfo>(&field, defaultSummaryOperation(field)));
    return place;
}

int CrossTabLists::placeIn(std::size_t size, int at)
{
    // For a size of 3, both -1 and 7 give 3, while 0 to 3 stay as they are; 3 itself is valid
    // because a vector accepts an insertion at its end.
    return at < 0 || at > static_cast<int>(size) ? static_cast<int>(size) : at;
}

std::wstring CrossTabLists::uniqueGroupName(const RDFieldDefinition& field) const
{
    const std::wstring base = field.getName();
    const auto taken = [this](const std::wstring& name) {
        const auto named = [&name](const auto& group) { return group->alias == name; };
        return std::any_of(m_rows.begin(), m_rows.end(), named) ||
               std::any_of(m_columns.begin(), m_columns.end(), named);
    };
    std::wstring name = base;
    // Rows and columns share one set of names. If Date and Date1 are taken in either list, the
    // result is Date2.
    for (int counter = 1; taken(name); ++counter)
        name = base + std::to_wstring(counter);
    return name;
}

} // namespace zentyr::ui
