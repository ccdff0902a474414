/*
 * Reads the records that describe one group and stores the result in its area pair. The work is
 * done on a copy of the pair's options: the fixed settings come from the options record, then
 * readGroupFields adds what the records behind it hold. Those stand in a fixed order but are
 * partly optional, so the next tag is peeked at before an optional one is taken. The two extra
 * fields go back to the caller through `first` and `second`.
 */
#include "document/legacy/LegacyGroupRecords.h"

#include "document/legacy/LegacyFieldRecords.h"
#include "document/legacy/LegacySectionRecords.h"
#include "document/legacy/RDLegacyReportReader.h"
#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDValueRangeList.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/CSTLVFile.h"
#include "support/streams/LegacyBytes.h"

#include <optional>

namespace zentyr {
namespace {

/// Files before this version sorted groups on a boolean field as the records came.
constexpr FileVersion firstVersionSortingBooleans{4, 0, 0};

// Takes the next record whatever its tag is, so the caller must have peeked at it. A record
// without data gives an empty name.
Status readOthersName(CSTLVFile& file, std::wstring& name)
{
    std::vector<std::uint8_t> data;
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    RETURN_IF_ERROR(file.readRecord(tag, length, data));
    name = data.empty() ? std::wstring() : LegacyBytes(data).text(0);
    return Status::ok;
}

/// What the record says after the options; ends quietly at the end of the records.
Status readGroupFields(CSTLVFile& file, RDLegacyReportReader& reader, const LegacyReportHeader& header,
                       const LegacyGroupOptions& record, RDGroupOptions& options, FieldUse& first, FieldUse& second)
{
    std::optional<std::uint16_t> next;
    RETURN_IF_ERROR(peekLegacyTag(file, next));
    if (!next)
        return Status::ok;
    if (next == tagOf(LegacyFieldTag::referenceHeader)) {
        RDFieldDefinition* field = nullptr;
        std::wstring name;
        RETURN_IF_ERROR(reader.readFieldReference(file, field, name));
        options.setConditionField(field);
        // Replaces the direction that readLegacyGroupRecord has already set from the record, so it
        // must run after that. The field is tested because a reference may give only a name.
        if (field && field->getValueType() == ValueType::boolean && header.version < firstVersionSortingBooleans)
            options.setSortDirection(SortDirection::original);
    }

    RDValueRangeList groups;
    // The count was announced by the options record, so these records are not optional: with a
    // count of 3 and two records, the load fails. The 8-byte edition has no count, which leaves it
    // 0 and the list empty.
    for (std::uint16_t index = 0; index < record.specifiedGroupCount; ++index) {
        LegacySpecifiedGroup group;
        if (failed(readLegacySpecifiedGroup(file, group)))
            return reportError(FileError::invalidTlvRecord);
        groups.ranges.emplace_back(std::move(group.first), std::move(group.second));
    }
    options.setSpecifiedGroups(&groups);

    for (const auto& [tag, set] : {std::pair{LegacyFieldTag::firstOthersName, &RDGroupOptions::setOthersName},
                                   {LegacyFieldTag::secondOthersName, &RDGroupOptions::setTopNOthersName}}) {
        RETURN_IF_ERROR(peekLegacyTag(file, next));
        if (!next)
            return Status::ok;
        // A name that is missing takes nothing from the file. If only the second is stored, the
        // first pass leaves the record where it is and the second pass reads it.
        if (next != tagOf(tag))
            continue;
        std::wstring name;
        RETURN_IF_ERROR(readOthersName(file, name));
        (options.*set)(name);
    }

    // The extra fields are made for what they name; only a group name is kept while the sections are read.
    RETURN_IF_ERROR(peekLegacyTag(file, next));
    // At the end of the records `next` is empty, which also differs from the tag, so the end needs
    // no test of its own.
    if (next != tagOf(LegacyFieldTag::referenceHeader))
        return Status::ok;
    RDFieldDefinition* field = nullptr;
    std::wstring name;
    RETURN_IF_ERROR(reader.readFieldReference(file, field, name));
    if (field && field->isGroupNameField())
        first.reset(field);
    RETURN_IF_ERROR(peekLegacyTag(file, next));
    if (next != tagOf(LegacyFieldTag::referenceHeader))
        return Status::ok;
    // Read even when the first field was not kept, to move past its records; it gets a use only
    // beside a first one.
    RETURN_IF_ERROR(reader.readFieldReference(file, field, name));
    if (first)
        second.reset(field);
    return Status::ok;
}

} // namespace

Status readLegacyGroupRecord(CSTLVFile& file, RDLegacyReportReader& reader, RDReportDefinition& definition,
                             const LegacyReportHeader& header, std::uint16_t group, FieldUse& first, FieldUse& second)
{
    RDGroupAreaPair* pair = definition.getGroupAreaPair(group);
    if (!pair)
        return reportError(FileError::invalidTlvRecord);
    LegacyGroupOptions record;
    RETURN_IF_ERROR(readLegacyGroupOptions(file, record));
    if (!record.read)
        return Status::ok;
    // Checked before the cast below, so that no number above the last direction becomes a
    // SortDirection.
    if (record.sortDirection > static_cast<std::uint16_t>(SortDirection::specified))
        return reportError(FileError::invalidTlvRecord);
    // Starting from the pair's present options keeps whatever the records do not mention.
    RDGroupOptions options(pair->getGroupOptions());
    options.setSortDirection(static_cast<SortDirection>(record.sortDirection));
    options.setGroupCondition(record.condition);
    // The first setting is the number of groups kept, the second whether the others are dropped.
    options.setGroupSortOptions(record.firstGroupSorting, record.secondGroupSorting != 0, false);
    // With no number of groups to keep, the name for the others is cleared. This comes before
    // readGroupFields, so a name stored in the file still takes effect.
    if (record.firstGroupSorting == 0)
        options.setTopNOthersName({});
    // The status is held back and not returned at once, so that the options gathered before a
    // failure still reach the pair.
    const Status status = readGroupFields(file, reader, header, record, options, first, second);
    pair->setGroupOptions(options);
    return status;
}

} // namespace zentyr
