// RDReportDefinition: its sort fields and bursting fields.
#include "model/RDReportDefinition.h"

#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "records/bursting/RDBurstingField.h"
#include "support/collections/Collections.h"

namespace zentyr {
namespace {

// Keeps the record sort fields and group sort fields as two lists handled by the same private
// methods, with the bursting fields beside them. The lists own their entries, and the report is
// registered as a dependent of each new one, so that it hears when an entry is destroyed. The
// public methods choose the list and the shared ones check the index and mark the report modified.
// An index past the end gives null here.
template <class Entry>
Entry* entryAt(const std::vector<std::unique_ptr<Entry>>& list, std::size_t index)
{
    return index < list.size() ? list[index].get() : nullptr;
}

/// The group whose instances a sort on a summary ranks.
RDGroupAreaPair* groupRankedBy(const RDSortField& sortField)
{
    // Null for a sort on anything but a summary, and for a summary whose area pair is not a
    // group's.
    const auto* summary = objectCast<RDSummaryFieldDefinition>(sortField.getField());
    return summary ? objectCast<RDGroupAreaPair>(summary->getKey().areaPair) : nullptr;
}

} // namespace

RDSortField* RDReportDefinition::getRecordSortField(std::size_t index) const
{
    return entryAt(m_recordSortFields, index);
}

RDSortField* RDReportDefinition::getGroupSortField(std::size_t index) const
{
    return entryAt(m_groupSortFields, index);
}

bool RDReportDefinition::setRecordSortField(std::size_t index, std::unique_ptr<RDSortField> sortField)
{
    return setSortField(m_recordSortFields, index, std::move(sortField));
}

bool RDReportDefinition::setGroupSortField(std::size_t index, std::unique_ptr<RDSortField> sortField)
{
    return setSortField(m_groupSortFields, index, std::move(sortField));
}

// With two entries, index 1 replaces the second, index 2 appends a third and index 3 is refused.
// The field is taken by value, so a refused one is destroyed.
bool RDReportDefinition::setSortField(SortFields& list, std::size_t index, std::unique_ptr<RDSortField> sortField)
{
    if (!sortField || index > list.size())
        return false;
    // Registered before the move, which leaves sortField empty.
    sortField->addDependent(*this);
    if (index == list.size())
        list.push_back(std::move(sortField));
    else
        list[index] = std::move(sortField);
    setModified();
    return true;
}

bool RDReportDefinition::removeRecordSortField(std::size_t index)
{
    return removeSortField(m_recordSortFields, index);
}

// Can also undo the group's own sort setting, but only once no other entry ranks that group. With
// two entries on summaries of one group, removing the first leaves its options alone and removing
// the second resets them.
bool RDReportDefinition::removeGroupSortField(std::size_t index, bool resetGroupSortWhenLast)
{
    const RDSortField* sortField = getGroupSortField(index);
    // The group must be found now, since the entry that leads to it is about to go.
    RDGroupAreaPair* group = sortField && resetGroupSortWhenLast ? groupRankedBy(*sortField) : nullptr;
    if (!removeSortField(m_groupSortFields, index))
        return false;
    const auto ranksGroup = [group](const auto& other) { return groupRankedBy(*other) == group; };
    if (group && std::ranges::none_of(m_groupSortFields, ranksGroup)) {
        // The options are changed in a copy and handed back through setGroupOptions, as the group
        // gives them out for reading only.
        RDGroupOptions options(group->getGroupOptions());
        options.setGroupSortOptions(0, true, false);
        group->setGroupOptions(options);
    }
    return true;
}

// An index past the end changes nothing and does not mark the report modified.
bool RDReportDefinition::removeSortField(SortFields& list, std::size_t index)
{
    if (index >= list.size())
        return false;
    takeObject(list, list[index].get());
    setModified();
    return true;
}

void RDReportDefinition::replaceRecordSortFields(std::span<const RDSortField* const> sortFields)
{
    replaceSortFields(m_recordSortFields, sortFields);
}

void RDReportDefinition::replaceGroupSortFields(std::span<const RDSortField* const> sortFields)
{
    replaceSortFields(m_groupSortFields, sortFields);
}

// The pointers must not be null. An empty span clears the list.
void RDReportDefinition::replaceSortFields(SortFields& list, std::span<const RDSortField* const> sortFields)
{
    // The copies are made first: they may be of the present entries, and keep those fields in use meanwhile.
    SortFields copies;
    for (const RDSortField* sortField : sortFields)
        copies.emplace_back(std::make_unique<RDSortField>(*sortField))->addDependent(*this);
    // The old entries now sit in copies and live until the method returns, when the list no longer
    // holds them.
    list.swap(copies);
    setModified();
}

RDBurstingField* RDReportDefinition::getBurstingField(std::size_t index) const
{
    return entryAt(m_burstingFields, index);
}

// The field must not be null, as it is used at once through the new entry.
void RDReportDefinition::addBurstingField(std::unique_ptr<RDBurstingField> field)
{
    m_burstingFields.emplace_back(std::move(field))->addDependent(*this);
}

void RDReportDefinition::onDependencyChanged(CSObject& sender, Notice notice, NoticeData)
{
    if (notice != Notice::senderDestroyed)
        return;
    // A sort field does not know its list, so the group list is tried when the record list does
    // not have it.
    if (const auto* sortField = objectCast<RDSortField>(&sender)) {
        if (!takeObject(m_recordSortFields, sortField))
            takeObject(m_groupSortFields, sortField);
    } else if (const auto* bursting = objectCast<RDBurstingField>(&sender)) {
        takeObject(m_burstingFields, bursting);
    }
}

} // namespace zentyr
