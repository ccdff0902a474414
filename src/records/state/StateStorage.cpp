// The stored form of a report state, in the saved data of its report. Offsets, lengths and indexes that it reads are
// checked against each other before any record is laid out by them.
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "records/state/DSReportState.h"
#include "records/state/ReportStateParts.h"
#include "records/state/StateLists.h"
#include "records/state/StateMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>
#include <utility>

namespace zentyr {

namespace {

namespace Tag {
// Writes the analysis held by a report state as one run of tagged records and rebuilds the state
// from them. The records carry no directory, so writeRecords and readStoredState must keep the
// same order: header, slot lists, snapshots, selections, table names, sort keys, group sorts,
// version, end. Counts, lengths and flags from the header steer the later reading and are checked
// against the slots in finishStoredState. Fields are stored as references and looked up again
// through the field manager, while plain-pointer views are refilled from the owning lists.
// readRecords wraps the whole reading and empties the state on any failure.
constexpr std::uint16_t header = 5;
constexpr std::uint16_t version = 9;
constexpr std::uint16_t end = stateEndTag;
constexpr std::uint16_t tableNames = 34;
constexpr std::uint16_t tableName = 35;
constexpr std::uint16_t tableNamesEnd = 36;
constexpr std::uint16_t sortKey = 38;
} // namespace Tag

constexpr ListTags databaseSlotList{11, 12};
constexpr ListTags recurringList{13, 14};
constexpr ListTags constantList{15, 16};
constexpr ListTags printTimeList{17, 18};
constexpr ListTags summaryList{19, 21};
constexpr ListTags specialList{22, 24};
constexpr ListTags groupList{25, 26};
constexpr ListTags sortKeyList{37, 39};
constexpr ListTags groupSortList{40, 42};
constexpr ListTags customFunctionList{117, 118};
constexpr ListTags sqlList{61, 62};

// The header's version doubles as the mark of its layout: from this version on its five lengths
// take 32 bits each, below it 16 bits each.
constexpr std::uint16_t wideHeaderVersion = 0x702;
/// Older readers know only 13 special slots, and a length of the 13 together.
constexpr std::uint16_t storedSpecialSlots = 13;
constexpr std::uint32_t storedSpecialSlotLength = 3090;

// These three are bits of one header byte. A state with a record selection snapshot whose records
// were also selected stores 1 + 4 = 5.
constexpr std::uint8_t hasRecordSelection = 1;
constexpr std::uint8_t hasGroupSelection = 2;
/// The saved records are only those that a selection kept, on the server or here.
constexpr std::uint8_t recordsSelected = 4;

/// The most that widening a text of a record of the 8-bit form adds to it.
constexpr std::uint64_t largestTextGrowth = 256;

/// Whether each item's value, and its null bit, lie within its record. A text of the 8-bit form takes the bytes that
/// its record gave it, which its widening makes up to the field's length.
bool slotsFit(const std::vector<DSFieldSlotItem*>& items, std::uint32_t recordLength, std::uint32_t bitmapBits,
              bool capped, bool eightBitTexts)
{
    // An empty list passes, whatever the record length. A single item out of place fails the whole
    // list.
    return std::ranges::all_of(items, [&](const DSFieldSlotItem* item) {
        const RDFieldDefinition* field = item->getField();
        // A memo, a blob or an item without a field is counted with 4 bytes instead of its field's
        // length, and a negative length counts as 0.
        std::uint64_t size = field && !(field->isMemoType() || field->isBlobType())
                                 ? static_cast<std::uint64_t>(std::max(0, field->getLength()))
                                 : sizeof(std::uint32_t);
        if (capped)
            size = std::min<std::uint64_t>(size, stringSlotLimit);
        // Takes off at most half the length and at most 256 bytes, since the saved record may hold
        // the text in its narrower form. A length of 100 is checked as 50, and one of 1000 as 744.
        // This comes after the cap, so it works on the capped size.
        if (eightBitTexts && field && field->getValueType() == ValueType::string)
            size -= std::min(size / 2, largestTextGrowth);
        // The sum is made in 64 bits, so an offset close to the 32-bit limit cannot wrap round to
        // a small number and pass. An item may end exactly at the record's length.
        return item->getIndex() < bitmapBits && std::uint64_t{item->getByteOffset()} + size <= recordLength;
    });
}

std::vector<DSFieldSlotItem*> pointersOf(const std::vector<std::unique_ptr<DSFieldSlotItem>>& items)
{
    // The pointers do not own their items and hold only as long as the given list keeps them. They
    // bring the owning lists into the form that slotsFit takes, which the constant and record
    // views have already.
    std::vector<DSFieldSlotItem*> pointers;
    for (const auto& item : items)
        pointers.push_back(item.get());
    return pointers;
}

/// The constant database record's slots lie 2 bytes after its running length, and its records have those bytes.
constexpr std::uint32_t constantRecordLead = 2;

} // namespace

namespace {

constexpr RecordType summaryRecord{
    .tag = StateItemTag::summary, .version = stateRecordVersion, .width = LengthWidth::dword};
constexpr RecordType groupRecord{.tag = 27, .version = stateRecordVersion, .width = LengthWidth::byte};
// Only the reading side names this record. Its tag at the head of a group's data tells
// readGroupSnapshot that the values are laid out in the earlier form.
constexpr RecordType groupValuesRecord{.tag = 29, .version = stateRecordVersion, .width = LengthWidth::dword};
constexpr RecordType groupEndRecord{.tag = 28, .version = stateRecordVersion, .width = LengthWidth::none};

Status writeFieldRef(CSRecordStream& stream, RDFieldDefinition* field)
{
    // A field without an owner is stored just like no field at all, because the reference is
    // written by the manager that owns the field.
    RDFieldManager* manager = field ? field->getOwner() : nullptr;
    return manager ? manager->writeFieldDefinition(field, stream) : RDFieldManager::writeNoField(stream);
}

/// The area pair of a group level: 0 the report's, else that group's; null for a level that the report lacks.
RDAreaPair* pairAtLevel(const RDReportDefinition& report, std::int16_t level)
{
    if (level == 0)
        return report.getReportAreaPair();
    // Levels count from 1 but area pairs from 0, so level 1 gives pair 0. With two groups, level 3
    // gives null, and so does the -1 that is written for a summary without a pair.
    return level > 0 && level <= report.getGroupCount() ? report.getGroupAreaPair(level - 1) : nullptr;
}

} // namespace

Status DSReportState::writeSummarySnapshots(CSRecordStream& stream) const
{
    // Every summary takes two parts, its slot item and then a summary record with its key.
    // readSummarySnapshots expects them in this order.
    RETURN_IF_ERROR(writeCount(stream, summaryList, m_summaries.size()));
    for (const auto& [summary, key] : m_summaries) {
        // A summary that the server sends has its place in the database record.
        const auto server =
            std::ranges::find_if(m_serverSummarySlots, [&](const auto& item) { return item->getField() == summary; });
        // A temporary item serves only to store the field reference and the place. Unless the
        // server sends the summary, it keeps the zeros and is not marked as being in the database
        // record.
        DSFieldSlotItem slot(summary, 0, 0);
        if (server != m_serverSummarySlots.end()) {
            slot.setByteOffset((*server)->getByteOffset());
            slot.setIndex((*server)->getIndex());
            slot.setInDatabaseRecord(true);
        }
        RETURN_IF_ERROR(slot.writeRecords(stream));
        const auto* pair = key.areaPair;
        // -1 marks a key without an area pair, which keeps it apart from level 0, the whole
        // report. pairAtLevel turns both back on reading.
        const std::int16_t level = pair ? static_cast<std::int16_t>(std::max(0, pair->getGroupLevel())) : -1;
        RETURN_IF_ERROR(stream.beginRecord(summaryRecord));
        // The zero after the level is the word that the reader takes as hasOwner; a summary with
        // another value there is read but not kept.
        RETURN_IF_ERROR(stream.write(level, std::uint16_t{0}));
        RETURN_IF_ERROR(writeFieldRef(stream, key.field));
        // The second value is a filler that the reader takes into unusedWord. Dropping it would
        // shift all that follows in the record.
        RETURN_IF_ERROR(stream.write(asCompact(static_cast<std::int32_t>(key.operation)), asCompact(std::int32_t{0})));
        RETURN_IF_ERROR(writeFieldRef(stream, key.secondField));
        // The zero after the parameter stands where the reader expects a plan number, which it
        // reads and does not use.
        RETURN_IF_ERROR(stream.write(key.parameter, std::uint16_t{0},
                                     asCompact(static_cast<std::int32_t>(key.hierarchicalType)), key.percentageLevel,
                                     asWord(key.isPercentage)));
        RETURN_IF_ERROR(stream.endRecord());
    }
    return writeEnd(stream, summaryList);
}

Status DSReportState::readSummarySnapshots(CSRecordStream& stream, const StateReadContext& context)
{
    // Only the summaries are cleared here. The server slots and the record view are added to
    // further down, so they rely on readStoredState having emptied the state first.
    m_summaries.clear();
    std::uint16_t count = 0;
    bool present = false;
    RETURN_IF_ERROR(readCount(stream, summaryList, count, Tag::end, present));
    if (!present)
        return Status::ok;
    const RDReportDefinition& report = m_layout.getReportDefinition();
    for (std::uint16_t i = 0; i < count; ++i) {
        DSFieldSlotItem slot(nullptr, 0, 0);
        RETURN_IF_ERROR(slot.readRecords(stream, context));
        std::int16_t level = 0;
        std::uint16_t hasOwner = 0;
        std::int32_t operation = 0;
        std::int32_t unusedWord = 0;
        std::uint16_t planNumber = 0;
        std::int32_t hierarchical = 0;
        SummaryKey key;
        RETURN_IF_ERROR(stream.openRecord(summaryRecord));
        RETURN_IF_ERROR(stream.read(level, hasOwner));
        RETURN_IF_ERROR(context.fields.readFieldRefEx(key.field, stream));
        RETURN_IF_ERROR(stream.read(asCompact(operation), asCompact(unusedWord)));
        // A record may end after the operation. The second field is then left as the key has it
        // from its start, and the values read with ifMore below stay at their starting values too.
        if (stream.moreInRecord())
            RETURN_IF_ERROR(context.fields.readFieldRefEx(key.secondField, stream));
        RETURN_IF_ERROR(stream.read(ifMore(key.parameter), ifMore(planNumber), ifMore(asCompact(hierarchical)),
                                    ifMore(key.percentageLevel), ifMore(asWord(key.isPercentage))));
        RETURN_IF_ERROR(stream.closeRecord());
        // Both numbers are checked before they are cast, so that no key holds an operation or a
        // hierarchy type outside its enumeration. One bad number fails the whole reading, not just
        // this summary.
        if (operation < 0 || operation > static_cast<std::int32_t>(SummaryOperation::nthMostFrequent) ||
            hierarchical < 0 || hierarchical > static_cast<std::int32_t>(HierarchicalSummaryType::acrossHierarchy))
            return reportError(StreamError::invalidData);
        key.operation = static_cast<SummaryOperation>(operation);
        key.hierarchicalType = static_cast<HierarchicalSummaryType>(hierarchical);
        // The level is resolved against the report as it is now. A level beyond its groups gives a
        // null pair, and the summary is still kept.
        key.areaPair = pairAtLevel(report, level);
        // A summary that has gone since is no longer compared with anything.
        if (!slot.getField() || hasOwner)
            continue;
        // Entries are passed over only after both of their parts have been read, so the stream
        // already stands at the next summary.
        m_summaries.emplace_back(slot.getField(), key);
        // The item is cloned because slot ends with this turn of the loop. m_serverSummarySlots
        // keeps the clone and m_recordView only points to it, which lets finishStoredState check
        // its place along with the other items of the database record.
        if (slot.isInDatabaseRecord() && !m_range.coversDetail) {
            auto& item = *m_serverSummarySlots.emplace_back(slot.clone());
            m_recordView.push_back(&item);
        }
    }
    return readEnd(stream, summaryList);
}

std::unique_ptr<RDGroupOptions> DSReportState::optionsOf(const GroupSnapshot& snapshot)
{
    // Turns a snapshot back into options, so that a group is stored in the same records that its
    // options use. The calls build on one another: the name of the others is restored after the
    // sort options have been set.
    auto options = std::make_unique<RDGroupOptions>(snapshot.conditionField, snapshot.condition, snapshot.direction);
    options->setParentIDField(snapshot.parentIdField);
    options->setInstanceIDField(snapshot.instanceIdField);
    options->setHierarchical(snapshot.hierarchical);
    if (snapshot.specifiedGroups)
        options->setSpecifiedGroups(&*snapshot.specifiedGroups);
    options->setOthersName(snapshot.othersName);
    // A percentage other than 0 wins over the count. With a percentage of 25 and a topN of 5 only
    // the 25 is handed on; with 0 the 5 is.
    if (snapshot.percentage != 0)
        options->setGroupSortPercentage(snapshot.percentage, snapshot.discardOthers, snapshot.includeTies);
    else
        options->setGroupSortOptions(snapshot.topN, snapshot.discardOthers, snapshot.includeTies);
    // As the group holds it: an older file's group may keep an empty name, which its options never repair.
    options->restoreTopNOthersName(snapshot.topNOthersName);
    options->setSummarySorts(snapshot.summarySorts);
    options->setCustomGroupNameKind(snapshot.customNameKind);
    // The generated fields are the owner's own: only whether there is a name formula is compared, and the code of the
    // formulas is taken from the owner again on reading.
    if (snapshot.owner) {
        // Without an owner there is nowhere to take these fields from, and the options go out
        // without a name field, a name formula or an order formula.
        const RDGroupOptions& own = snapshot.owner->getGroupOptions();
        options->setGroupNameField(own.getGroupNameField());
        if (snapshot.hasNameFormula)
            options->setGroupNameFormula(own.getGroupNameFormula());
        options->setOrderFormula(own.getOrderFormula());
    }
    return options;
}

Status DSReportState::writeGroupSnapshots(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(writeCount(stream, groupList, m_groups.size()));
    for (const GroupSnapshot& group : m_groups) {
        // The flag is stored in front of the index, so the reader can tell group 0 from no group
        // when the index is left out.
        const bool hasPair = group.owner != nullptr;
        // The pair's group index follows only when there is a pair.
        if (hasPair)
            RETURN_IF_ERROR(stream.writeRecord(groupRecord, asWord(hasPair), group.owner->getGroupNumber()));
        else
            RETURN_IF_ERROR(stream.writeRecord(groupRecord, asWord(hasPair)));
        // The group's options as a copy of them is stored: in their own records.
        RETURN_IF_ERROR(optionsOf(group)->writeGroupRecords(stream));
        // Closes this one group. The end record of the whole list follows after the last group.
        RETURN_IF_ERROR(stream.writeRecord(groupEndRecord));
    }
    return writeEnd(stream, groupList);
}

Status DSReportState::readGroupSnapshot(CSRecordStream& stream, const StateReadContext& context, GroupSnapshot& group)
{
    bool earlierForm = false;
    // Only looks at the next tag, so in the newer form the options still find their first record
    // unread.
    RETURN_IF_ERROR(stream.peekRecordTag(groupValuesRecord.tag, earlierForm));
    if (!earlierForm) {
        RDGroupOptions options;
        RETURN_IF_ERROR(options.readGroupRecords(stream, nullptr));
        // Replaces the whole snapshot, the owner included, which is null here. The caller must
        // therefore set the owner after this call, and it copies the compiled code after that.
        group = snapshotOf(options, nullptr);
        return Status::ok;
    }
    // Reports saved by earlier builds hold the compared values in a record of their own.
    std::int32_t direction = 0;
    std::uint16_t names = 0;
    RETURN_IF_ERROR(stream.openRecord(groupValuesRecord));
    RETURN_IF_ERROR(context.fields.readFieldRefEx(group.conditionField, stream));
    RETURN_IF_ERROR(stream.read(asCompact(group.condition), asCompact(direction), asWord(group.hierarchical)));
    RETURN_IF_ERROR(context.fields.readFieldRefEx(group.parentIdField, stream));
    RETURN_IF_ERROR(context.fields.readFieldRefEx(group.instanceIdField, stream));
    std::int16_t othersMode = 0;
    // The number of names comes directly before the names themselves, and the loop below depends
    // on it to find where the remaining values begin.
    RETURN_IF_ERROR(stream.read(othersMode, names));
    group.othersMode = othersMode;
    for (std::uint16_t n = 0; n < names; ++n)
        RETURN_IF_ERROR(stream.read(group.specifiedNames.emplace_back()));
    // The name of the others is the last value and may be missing; the values before it must be
    // there.
    RETURN_IF_ERROR(stream.read(group.topN, group.percentage, asWord(group.discardOthers), asWord(group.includeTies),
                                group.topNOthersName, asWord(group.hasNameFormula), ifMore(group.othersName)));
    RETURN_IF_ERROR(stream.closeRecord());
    // Direction is checked before the cast, as a number outside the enumeration must not reach the
    // comparison of groups.
    if (direction < 0 || direction > static_cast<std::int32_t>(SortDirection::specified))
        return reportError(StreamError::invalidData);
    group.direction = static_cast<SortDirection>(direction);
    // The named groups, as far as their texts tell them: a name, a line break, a condition.
    if (!group.specifiedNames.empty()) {
        RDValueRangeList& named = group.specifiedGroups.emplace();
        for (const std::wstring& text : group.specifiedNames) {
            // Only the first line break divides the text. "North", a break and "x > 1" give the
            // name "North" and the condition "x > 1". Without a break the whole text is the name
            // and the condition is empty; further breaks stay in the condition.
            const std::size_t lineBreak = text.find(L'\n');
            RDValueRange& range = named.ranges.emplace_back();
            range.groupName = text.substr(0, lineBreak);
            range.conditionText = lineBreak == std::wstring::npos ? std::wstring() : text.substr(lineBreak + 1);
        }
        // A mode outside the known range is no error: the list then keeps the mode it was made
        // with, while group.othersMode still holds the number as it was read.
        if (othersMode >= static_cast<std::int16_t>(OthersMode::oneGroup) &&
            othersMode <= static_cast<std::int16_t>(OthersMode::ownGroups))
            named.othersMode = static_cast<OthersMode>(othersMode);
    }
    // This is not stored in the earlier form but derived from the condition field, and it is false
    // when that field can no longer be found.
    group.stringCondition = group.conditionField && group.conditionField->getValueType() == ValueType::string;
    return Status::ok;
}

Status DSReportState::readGroupSnapshots(CSRecordStream& stream, const StateReadContext& context)
{
    m_groups.clear();
    std::uint16_t count = 0;
    bool present = false;
    RETURN_IF_ERROR(readCount(stream, groupList, count, Tag::end, present));
    if (!present)
        return Status::ok;
    const RDReportDefinition& report = m_layout.getReportDefinition();
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t hasPair = 0;
        std::uint16_t groupIndex = 0;
        // The index may be missing, as it is written only for a group with a pair. It then stays
        // 0, and hasPair keeps that from being taken for the first group.
        RETURN_IF_ERROR(stream.readRecord(groupRecord, hasPair, ifMore(groupIndex)));
        GroupSnapshot group;
        RETURN_IF_ERROR(readGroupSnapshot(stream, context, group));
        RETURN_IF_ERROR(stream.readRecord(groupEndRecord));
        // Indexes count from 0, so in a report with two groups an index of 2 gives no owner. It is
        // set after readGroupSnapshot, which may have replaced the whole snapshot.
        group.owner = hasPair && groupIndex < report.getGroupCount() ? report.getGroupAreaPair(groupIndex) : nullptr;
        // Code is never stored: the copies are taken from the formulas as they are now.
        if (group.owner) {
            // Either formula may be missing, and its code then stays as the snapshot has it.
            const RDGroupOptions& options = group.owner->getGroupOptions();
            if (const auto* order = options.getOrderFormula())
                group.orderCode = order->copyCompiledCode();
            if (const auto* name = options.getGroupNameFormula())
                group.nameCode = name->copyCompiledCode();
        }
        // A group without an owner is kept as well, unlike slot items without a field, so the list
        // has as many snapshots as its count says.
        m_groups.push_back(std::move(group));
    }
    return readEnd(stream, groupList);
}

Status DSReportState::writeRecords(CSRecordStream& stream) const
{
    const StateCounts& c = m_counts;
    // With fourteen special slots only 13 are counted, with a length of 3090. With fewer than 13,
    // both the count and the length are the state's own. finishStoredState adds the missing slots
    // after reading.
    const std::uint16_t specialSlots = std::min(c.specialSlots, storedSpecialSlots);
    const std::uint32_t specialLength =
        c.specialSlots >= storedSpecialSlots ? storedSpecialSlotLength : c.specialSlotLength;
    // The order here is the order in the header, and readStoredState lists the same five fields in
    // the same order.
    const std::uint32_t lengths[] = {c.constantDatabaseLength, c.databaseLength, c.constantFormulaLength,
                                     c.recurringFormulaLength, specialLength};
    // One length above 65535 widens all five. A database length of 70000 next to four small ones
    // gives five 32-bit lengths, since the version can speak only for the header as a whole.
    const bool wide =
        std::ranges::any_of(lengths, [](std::uint32_t length) { return !std::in_range<std::uint16_t>(length); });

    RETURN_IF_ERROR(stream.beginRecord(Tag::header, wide ? wideHeaderVersion : stateRecordVersion, LengthWidth::word));
    RETURN_IF_ERROR(stream.write(c.constantDatabaseFields, c.recordDatabaseFields, c.memoAndBlobFields,
                                 c.constantFormulas, c.recurringFormulas, c.printTimeFormulas, specialSlots,
                                 c.originalOrderGroups));
    for (const std::uint32_t length : lengths)
        RETURN_IF_ERROR(wide ? stream.write(length) : stream.write(static_cast<std::uint16_t>(length)));
    // The selection snapshots have no count record of their own. These bits are the only sign by
    // which the reader knows whether to expect them.
    const std::uint8_t flags = (m_recordSelectionSnapshot ? hasRecordSelection : 0) |
                               (m_groupSelectionSnapshot ? hasGroupSelection : 0) |
                               (m_recordsSelected ? recordsSelected : 0);
    RETURN_IF_ERROR(stream.write(flags, m_storedText, c.sqlExpressions, m_gridsAndCharts.firstPassItemCount(),
                                 asWord(m_sortPushedDown), asWord(m_selectionPushedDown)));
    RETURN_IF_ERROR(stream.endRecord());

    // The lists must go out in the order in which readStoredState asks for them. An optional list
    // may be absent, but one that comes too early would not be found in its place.
    RETURN_IF_ERROR(writeList(stream, databaseSlotList, m_databaseSlots));
    RETURN_IF_ERROR(writeList(stream, recurringList, m_recurringFormulas));
    RETURN_IF_ERROR(writeList(stream, constantList, m_constantFormulas));
    RETURN_IF_ERROR(writeList(stream, printTimeList, m_printTimeFormulas));
    // The functions themselves give their texts again when the state is read.
    RETURN_IF_ERROR(writeCount(stream, customFunctionList, m_customFunctions.size()));
    for (const auto& [function, text] : m_customFunctions)
        RETURN_IF_ERROR(DSCustomFunctionItem(function).writeRecords(stream));
    RETURN_IF_ERROR(writeEnd(stream, customFunctionList));
    RETURN_IF_ERROR(writeSummarySnapshots(stream));
    RETURN_IF_ERROR(writeCount(stream, specialList, specialSlots));
    // The loop stops at the stored count, so a fourteenth slot is left out and the first 13 keep
    // their order.
    for (std::size_t i = 0; i < specialSlots && i < m_specialSlots.size(); ++i)
        RETURN_IF_ERROR(m_specialSlots[i]->writeRecords(stream));
    RETURN_IF_ERROR(writeEnd(stream, specialList));
    RETURN_IF_ERROR(writeList(stream, sqlList, m_sqlSlots));
    RETURN_IF_ERROR(writeGroupSnapshots(stream));
    RETURN_IF_ERROR(m_gridsAndCharts.writeCrossTabSnapshots(stream));
    if (m_recordSelectionSnapshot)
        RETURN_IF_ERROR(m_recordSelectionSnapshot->writeRecords(stream));
    if (m_groupSelectionSnapshot)
        RETURN_IF_ERROR(m_groupSelectionSnapshot->writeRecords(stream));

    // The table names have start and end records but do not go through writeCount and writeEnd.
    // The reader takes them with readRecord accordingly, and does not treat them as an optional
    // list.
    RETURN_IF_ERROR(
        stream.writeRecord({.tag = Tag::tableNames, .version = stateRecordVersion, .width = LengthWidth::byte},
                           static_cast<std::uint16_t>(m_tableNames.size())));
    for (const std::wstring& name : m_tableNames)
        RETURN_IF_ERROR(stream.writeRecord(
            {.tag = Tag::tableName, .version = stateRecordVersion, .width = LengthWidth::dword}, name));
    RETURN_IF_ERROR(
        stream.writeRecord({.tag = Tag::tableNamesEnd, .version = stateRecordVersion, .width = LengthWidth::none}));

    RETURN_IF_ERROR(writeCount(stream, sortKeyList, m_recordSortKeys.size()));
    for (const SRSortKey& key : m_recordSortKeys.keys()) {
        // The field reference belongs inside the key's record, behind its plain values, so the
        // record stays open until the reference is written.
        RETURN_IF_ERROR(stream.beginRecord(Tag::sortKey, stateRecordVersion, LengthWidth::dword));
        RETURN_IF_ERROR(stream.write(asCompact(static_cast<std::int32_t>(key.valueType)), asCompact(key.recordKind),
                                     key.length, key.byteOffset, key.slotIndex,
                                     asCompact(static_cast<std::int32_t>(key.direction)), asCompact(key.condition),
                                     asWord(key.marked)));
        RDFieldManager* manager = key.field ? key.field->getOwner() : nullptr;
        RETURN_IF_ERROR(manager ? manager->writeFieldDefinition(key.field, stream)
                                : RDFieldManager::writeNoField(stream));
        RETURN_IF_ERROR(stream.endRecord());
    }
    RETURN_IF_ERROR(writeEnd(stream, sortKeyList));
    // Each group sort as it was, so that a reopened report finds its group sorts unchanged.
    RETURN_IF_ERROR(writeCount(stream, groupSortList, m_groupSorts.size()));
    for (const auto& [field, direction] : m_groupSorts)
        RETURN_IF_ERROR(RDSortField(field, direction).writeRecords(stream));
    RETURN_IF_ERROR(writeEnd(stream, groupSortList));
    // The state's version comes near the end, not in the header, and the reader reports trouble
    // with it separately from other failures.
    RETURN_IF_ERROR(
        stream.writeRecord({.tag = Tag::version, .version = 0x701, .width = LengthWidth::byte}, asCompact(m_version)));
    // Besides closing the state, this tag is the stop mark for most of the optional lists: a
    // reader looking for a list need not search beyond it.
    return stream.writeRecord({.tag = Tag::end, .version = stateRecordVersion, .width = LengthWidth::none});
}

Status DSReportState::readRecords(CSRecordStream& stream)
{
    // A state read in part would lay records out by half its slots: after any failure it is empty, and the data
    // source reads its records again.
    const Status status = readStoredState(stream);
    if (failed(status))
        empty();
    // Set after the possible emptying, so it is true only when the records and all that
    // finishStoredState derives from them have succeeded.
    m_holdsStoredAnalysis = succeeded(status);
    return status;
}

Status DSReportState::readStoredState(CSRecordStream& stream)
{
    // Fields are stored as references, and without a manager none could be found again. The stream
    // has not been touched at this point.
    RDFieldManager* manager = m_layout.getReportDefinition().getFieldManager();
    if (!manager)
        return Status::notSupported;
    const StateReadContext context{*manager};
    // Needed before reading, as the views, the table names and the custom functions are only added
    // to below. A second reading would otherwise put its entries behind those of the first.
    empty();
    // Comes from the report as it is now, not from the stream.
    m_ignoresCaseMark = m_layout.getReportDefinition().isCaseInsensitiveCompare();

    StateCounts& c = m_counts;
    RETURN_IF_ERROR(stream.openRecord(Tag::header, wideHeaderVersion, Tag::end));
    RETURN_IF_ERROR(stream.read(c.constantDatabaseFields, c.recordDatabaseFields, c.memoAndBlobFields,
                                c.constantFormulas, c.recurringFormulas, c.printTimeFormulas, c.specialSlots,
                                c.originalOrderGroups));
    // Pointers let one loop fill the five counts in either width, in the order in which
    // writeRecords puts them out.
    std::uint32_t* lengths[] = {&c.constantDatabaseLength, &c.databaseLength, &c.constantFormulaLength,
                                &c.recurringFormulaLength, &c.specialSlotLength};
    for (std::uint32_t* length : lengths) {
        // The version found in the record decides, not the one asked for. The five lengths take 20
        // bytes in the wide form and 10 in the narrow one, so a wrong choice would misplace the
        // flags behind them.
        if (stream.currentRecord().version >= wideHeaderVersion) {
            RETURN_IF_ERROR(stream.read(*length));
        } else {
            std::uint16_t narrow = 0;
            RETURN_IF_ERROR(stream.read(narrow));
            *length = narrow;
        }
    }
    std::uint8_t flags = 0;
    // The state holds no first-pass items of charts and maps yet (GridChartState), and reads none.
    std::uint16_t firstPassItems = 0;
    // The flags and the stored text must be there. What follows may be missing in a shorter header
    // and then keeps its value from the emptied state.
    RETURN_IF_ERROR(stream.read(flags, m_storedText, ifMore(c.sqlExpressions), ifMore(firstPassItems),
                                ifMore(asWord(m_sortPushedDown)), ifMore(asWord(m_selectionPushedDown))));
    RETURN_IF_ERROR(stream.closeRecord());
    // Only this bit becomes a member. The other two are kept in the local flags until the
    // selections are read further down.
    m_recordsSelected = (flags & recordsSelected) != 0;

    // Items whose field is gone are read and dropped, so a list may end up shorter than the
    // header's count for it. The later checks allow for that.
    RETURN_IF_ERROR(readSlotList(stream, databaseSlotList, Tag::end, context, m_databaseSlots,
                                 [] { return std::make_unique<DSDatabaseFieldItem>(nullptr, 0, 0); }));
    for (const auto& item : m_databaseSlots) {
        // The field is never null here, because readSlotList keeps only items that have one.
        const RDFieldDefinition& field = *item->getField();
        // Splits the items by the record that holds them: fields known before the records are read
        // go to the constant view, all others to the record view. Memos and blobs go to the record
        // view in either case. Both views point to items owned by m_databaseSlots.
        const bool constant = field.isEvaluatedBeforeReadingRecords() && !field.isMemoType() && !field.isBlobType();
        (constant ? m_constantView : m_recordView).push_back(item.get());
    }
    const auto formulaItem = [] { return std::make_unique<DSFormulaItem>(nullptr, 0, 0, EvaluationTime::none); };
    RETURN_IF_ERROR(readSlotList(stream, recurringList, Tag::end, context, m_recurringFormulas, formulaItem));
    RETURN_IF_ERROR(readSlotList(stream, constantList, Tag::end, context, m_constantFormulas, formulaItem));
    RETURN_IF_ERROR(readSlotList(stream, printTimeList, Tag::end, context, m_printTimeFormulas, formulaItem));
    std::vector<std::unique_ptr<DSFieldSlotItem>> customFunctions;
    // The stop tag is that of the summary list, which comes next. When there are no custom
    // functions in the stream, the search ends there and the summaries are still to be read.
    RETURN_IF_ERROR(readSlotList(stream, customFunctionList, summaryList.count, context, customFunctions,
                                 [] { return std::make_unique<DSCustomFunctionItem>(nullptr); }));
    // The cast holds because the maker above creates nothing but DSCustomFunctionItem. Only the
    // field and the text are taken over; the items themselves end with this function.
    for (const auto& item : customFunctions)
        m_customFunctions.emplace_back(item->getField(), static_cast<const DSCustomFunctionItem&>(*item).getText());
    RETURN_IF_ERROR(readSummarySnapshots(stream, context));
    RETURN_IF_ERROR(readSlotList(stream, specialList, Tag::end, context, m_specialSlots,
                                 [] { return std::make_unique<DSSpecialFieldItem>(nullptr, 0, 0); }));
    // Stops at the group list's count record for the same reason: a state without this list goes
    // on with its groups.
    RETURN_IF_ERROR(readSlotList(stream, sqlList, groupList.count, context, m_sqlSlots,
                                 [] { return std::make_unique<DSSQLExpressionItem>(nullptr, 0, 0); }));
    // SQL expressions lie in the database record too, so they join its view behind the database
    // fields and the server's summaries and are checked against the same length.
    for (const auto& item : m_sqlSlots)
        m_recordView.push_back(item.get());
    RETURN_IF_ERROR(readGroupSnapshots(stream, context));
    RETURN_IF_ERROR(m_gridsAndCharts.readCrossTabSnapshots(stream, context));

    // Reads one selection snapshot and ties it to the formula that the report has now, whatever
    // field reference was stored with it.
    const auto readSelection = [&](std::unique_ptr<DSFormulaItem>& snapshot, RDFormulaFieldDefinition* formula) {
        snapshot = std::make_unique<DSFormulaItem>(nullptr, 0, 0, EvaluationTime::none);
        RETURN_IF_ERROR(snapshot->readRecords(stream, context));
        snapshot->attachTo(formula);
        return Status::ok;
    };
    // The record selection comes first, as it was written. Each is read only if its bit is set,
    // since nothing in between would mark an absent one.
    if (flags & hasRecordSelection)
        RETURN_IF_ERROR(readSelection(m_recordSelectionSnapshot, m_layout.getRecordSelection()));
    if (flags & hasGroupSelection)
        RETURN_IF_ERROR(readSelection(m_groupSelectionSnapshot, m_layout.getGroupSelection()));

    std::uint16_t tableCount = 0;
    // A missing record is passed on as a failure here, whereas readCount would turn it into an
    // absent list.
    RETURN_IF_ERROR(
        stream.readRecord({.tag = Tag::tableNames, .version = stateRecordVersion, .stopTag = Tag::end}, tableCount));
    for (std::uint16_t i = 0; i < tableCount; ++i) {
        std::wstring name;
        RETURN_IF_ERROR(
            stream.readRecord({.tag = Tag::tableName, .version = stateRecordVersion, .stopTag = Tag::end}, name));
        m_tableNames.push_back(std::move(name));
    }
    RETURN_IF_ERROR(stream.readRecord({.tag = Tag::tableNamesEnd, .version = stateRecordVersion, .stopTag = Tag::end}));

    std::uint16_t keyCount = 0;
    bool present = false;
    RETURN_IF_ERROR(readCount(stream, sortKeyList, keyCount, Tag::end, present));
    m_recordSortKeys.clear();
    // The count is 0 already when the list is absent, so the test of present changes nothing in
    // the number of turns.
    for (std::uint16_t i = 0; present && i < keyCount; ++i) {
        SRSortKey key;
        std::int32_t type = 0;
        std::int32_t direction = 0;
        RETURN_IF_ERROR(stream.openRecord(Tag::sortKey, stateRecordVersion, Tag::end));
        RETURN_IF_ERROR(stream.read(asCompact(type), asCompact(key.recordKind), key.length, key.byteOffset,
                                    key.slotIndex, asCompact(direction), asCompact(key.condition), asWord(key.marked)));
        // Must come before the record is closed, because the reference lies inside it.
        RETURN_IF_ERROR(manager->readFieldRefEx(key.field, stream));
        RETURN_IF_ERROR(stream.closeRecord());
        // A sort compares values by their type and finds them by their record: both must be ones that it knows.
        const bool knownType = (type >= static_cast<std::int32_t>(ValueType::int8) &&
                                type <= static_cast<std::int32_t>(ValueType::dateTime)) ||
                               (type >= static_cast<std::int32_t>(ValueType::bitmap) &&
                                type <= static_cast<std::int32_t>(ValueType::chart));
        const bool knownRecord = key.recordKind == static_cast<std::int32_t>(FieldKind::database) ||
                                 key.recordKind == static_cast<std::int32_t>(FieldKind::formula) ||
                                 key.recordKind == static_cast<std::int32_t>(FieldKind::sqlExpression);
        // Nothing is cast before all three numbers have passed: the direction, the value type and
        // the kind of record. The two ranges of types leave out those that lie between dateTime
        // and bitmap.
        if (direction < 0 || direction > static_cast<std::int32_t>(SortDirection::specified) || !knownType ||
            !knownRecord) {
            empty();
            return reportError(StreamError::invalidData);
        }
        key.valueType = static_cast<ValueType>(type);
        key.direction = static_cast<SortDirection>(direction);
        m_recordSortKeys.add(key);
    }
    if (present)
        RETURN_IF_ERROR(readEnd(stream, sortKeyList));
    m_groupSorts.clear();
    std::uint16_t groupSorts = 0;
    bool groupSortsPresent = false;
    RETURN_IF_ERROR(readCount(stream, groupSortList, groupSorts, Tag::end, groupSortsPresent));
    // No test of present is needed, as readCount leaves the count at 0 for an absent list.
    for (std::uint16_t i = 0; i < groupSorts; ++i) {
        std::unique_ptr<RDSortField> sortField;
        RETURN_IF_ERROR(RDSortField::readSortField(stream, sortField));
        m_groupSorts.emplace_back(sortField->getField(), sortField->getDirection());
    }
    if (groupSortsPresent)
        RETURN_IF_ERROR(readEnd(stream, groupSortList));
    // The read result is kept, not returned at once, so that the failure can be reported in its
    // own way.
    const Status version =
        stream.readRecord({.tag = Tag::version, .version = 0x701, .stopTag = Tag::end}, asCompact(m_version));
    // A bad version goes up as it is, so a caller can still tell it from other failures. Anything
    // else is reported as stateVersion, with the first status as its cause.
    if (failed(version))
        return reportError(version == StreamError::badVersion ? version : StateError::stateVersion, version);
    // The end record is required, with no stop tag to fall back on. Only a state read to its close
    // goes on to be checked and completed.
    RETURN_IF_ERROR(stream.readRecord({.tag = Tag::end, .version = stateRecordVersion}));
    return finishStoredState();
}

Status DSReportState::finishStoredState(bool eightBitTexts)
{
    // Checks first, then adds special slots, then builds what is derived from the slots. The
    // counts are upper limits, not exact numbers, because items without a field have been dropped.
    // Recurring formulas share their count with the original-order groups: 5 formulas and 2 such
    // groups need a count of at least 7.
    const StateCounts& c = m_counts;
    // What was read must hold together before any record is laid out by it.
    const bool countsAgree = m_constantView.size() <= c.constantDatabaseFields &&
                             m_recurringFormulas.size() + c.originalOrderGroups <= std::size_t{c.recurringFormulas} &&
                             m_constantFormulas.size() <= c.constantFormulas;
    // Each view is held against the record that its items lie in. With a constant length of 100
    // the limit is 102, so a 4-byte value may start at 98 but not at 99. Indexes of the two views
    // must stay below the number of their items, those of formulas below the header's counts.
    const bool slotsAgree =
        slotsFit(m_constantView, c.constantDatabaseLength + constantRecordLead,
                 std::max<std::size_t>(1, m_constantView.size()), false, eightBitTexts) &&
        slotsFit(m_recordView, c.databaseLength, std::max<std::size_t>(1, m_recordView.size()), true, eightBitTexts) &&
        slotsFit(pointersOf(m_constantFormulas), c.constantFormulaLength, c.constantFormulas, false, eightBitTexts) &&
        slotsFit(pointersOf(m_recurringFormulas), c.recurringFormulaLength, c.recurringFormulas, true, eightBitTexts);
    // A key lies in the formula record or in the database record, and must start inside the one
    // that it names. An offset equal to the length is already refused, and so is any offset in a
    // record of length 0.
    const bool keysAgree = std::ranges::all_of(m_recordSortKeys.keys(), [&](const SRSortKey& key) {
        const std::uint32_t length = key.isInFormulaRecord() ? c.recurringFormulaLength : c.databaseLength;
        return key.byteOffset < length;
    });
    if (!countsAgree || !slotsAgree || !keysAgree) {
        empty();
        return reportError(StreamError::invalidData);
    }

    // A state stored with 13 special slots takes the fourteenth again behind them; the stored ones keep their places,
    // by which the saved constant records were laid out.
    if (const Status status = addMissingSpecialFieldSlots(); failed(status)) {
        empty();
        return status;
    }
    // Follows the adding of special slots, so that the mapping and the buffer slots are built from
    // the completed set.
    mapItems();
    buildBufferSlots();
    // The orders of print-time formulas are not stored: they follow from the report that was saved with the state.
    m_deferredFormulas = collectDeferredFormulas(m_layout);
    buildPrintTimeOrder();
    // A failure from here on leaves the state filled. readRecords sees the failed status and
    // empties it.
    return buildEvaluationPlan();
}

} // namespace zentyr
