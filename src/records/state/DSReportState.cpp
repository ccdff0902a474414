#include "records/state/DSReportState.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formula/variables/FLFormulaVariable.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "records/saved/DSLegacySavedRecords.h"
#include "records/state/ReportStateParts.h"
#include "records/state/StateMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/StreamMessages.h"

#include <algorithm>

namespace zentyr {

namespace {

/// Slots of the constant database record lie this far after the running length, as in records of older versions.
constexpr std::uint32_t constantValueLead = 2;
/// The database record ends with a 32-bit value of the reader's.
constexpr std::uint32_t databaseRecordTrailer = 4;

bool isMemoOrBlob(const RDFieldDefinition& field)
{
    return field.isMemoType() || field.isBlobType();
}

bool isConstantColumn(const RDFieldDefinition& field)
{
    return field.isEvaluatedBeforeReadingRecords() && !isMemoOrBlob(field);
}

std::uint32_t lengthInRecord(const RDFieldDefinition& field, bool capped)
{
    if (isMemoOrBlob(field))
        return sizeof(std::uint32_t);
    const auto length = static_cast<std::uint32_t>(std::max(0, field.getLength()));
    return capped ? std::min(length, stringSlotLimit) : length;
}

} // namespace

DSReportState::DSReportState(DSRecordLayout& layout, ReportStateHost& host)
    : m_layout(layout), m_host(host), m_range(layout.getLevelRange())
{
    m_layout.addRef();
    const RDReportDefinition& report = m_layout.getReportDefinition();
    m_ignoresCaseMark = report.isCaseInsensitiveCompare();
    if (const RDFormulaFieldDefinition* viewTime = m_layout.getViewTimeSelection())
        m_viewTimeSelectionText = viewTime->getText();
}

DSReportState::~DSReportState()
{
    clearPrintTimeOrder();
    m_layout.release();
}

void DSReportState::release()
{
    if (--m_referenceCount == 0)
        delete this;
}

void DSReportState::setGroupRange(LevelRange range)
{
    m_range = range;
}

void DSReportState::empty()
{
    m_counts = StateCounts{};
    m_databaseSlots.clear();
    m_sqlSlots.clear();
    m_serverSummarySlots.clear();
    m_constantView.clear();
    m_recordView.clear();
    m_constantFormulas.clear();
    m_recurringFormulas.clear();
    m_printTimeFormulas.clear();
    m_specialSlots.clear();
    m_itemOfField.clear();
    m_groups.clear();
    m_groupSorts.clear();
    m_summaries.clear();
    m_runningTotals.clear();
    m_customFunctions.clear();
    m_tableNames.clear();
    m_recordSortKeys.clear();
    m_recordSelectionSnapshot.reset();
    m_groupSelectionSnapshot.reset();
    clearPrintTimeOrder();
    m_bufferSlots.clear();
    m_slotCounts = DSRecordSlotCounts{};
    // The slots are gone: a record buffer that remembers this layout asks for it again.
    renewSlotLayoutsEpoch();
    m_converter.reset();
    m_recordsSelected = false;
    m_isAnalysed = false;
    m_holdsStoredAnalysis = false;
}

// Where values lie

void DSReportState::mapItems()
{
    m_itemOfField.clear();
    for (auto* list : {&m_databaseSlots, &m_sqlSlots, &m_constantFormulas, &m_recurringFormulas, &m_printTimeFormulas,
                       &m_specialSlots}) {
        for (const auto& item : *list) {
            if (item->getField())
                m_itemOfField.try_emplace(item->getField(), item.get());
        }
    }
}

Status DSReportState::getFieldSlot(const RDFieldDefinition& field, FieldSlotPlace& place) const
{
    const auto found = m_itemOfField.find(&field);
    if (found == m_itemOfField.end())
        return reportError(StateError::fieldHasNoSlot);
    const auto& item = static_cast<const DSFieldSlotItem&>(*found->second);
    place.byteOffset = item.getByteOffset();
    place.index = item.getIndex();
    const auto inList = [&](const std::vector<std::unique_ptr<DSFieldSlotItem>>& list) {
        return std::ranges::any_of(list, [&](const auto& each) { return each.get() == &item; });
    };
    if (inList(m_constantFormulas))
        place.record = SavedRecordKind::constantFormulas;
    else if (inList(m_recurringFormulas))
        place.record = SavedRecordKind::recurringFormulas;
    else if (inList(m_printTimeFormulas))
        place.record = SavedRecordKind::printTime;
    else if (inList(m_specialSlots) || std::ranges::find(m_constantView, &item) != m_constantView.end())
        place.record = SavedRecordKind::constantDatabase;
    else
        place.record = SavedRecordKind::database;
    return Status::ok;
}

bool DSReportState::getOriginalOrderSlot(const RDGroupAreaPair& pair, std::uint32_t& byteOffset,
                                         std::uint16_t& index) const
{
    byteOffset = 0;
    index = 0;
    std::uint16_t position = 0;
    for (const RDGroupAreaPair* group : m_layout.groupAreaPairs()) {
        if (group->getGroupOptions().getSortDirection() != SortDirection::original)
            continue;
        if (group == &pair) {
            // The sequence numbers follow the null bitmap of the recurring formula record, one 32-bit value a group.
            byteOffset = (m_counts.recurringFormulas + 7u) / 8u + sizeof(std::uint32_t) * position;
            index = position;
            return true;
        }
        ++position;
    }
    return false;
}

void DSReportState::usesSelectionSpecialFields(bool& recordSelection, bool& groupSelection) const
{
    recordSelection = false;
    groupSelection = false;
    for (const auto& item : m_constantFormulas) {
        if (const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(item->getField())) {
            bool record = false;
            bool group = false;
            formula->findSpecialVariableUses(record, group);
            recordSelection = recordSelection || record;
            groupSelection = groupSelection || group;
        }
    }
}

// The database slots

void DSReportState::clearDatabaseSlots()
{
    m_constantView.clear();
    m_recordView.clear();
    m_databaseSlots.clear();
    m_sqlSlots.clear();
    m_serverSummarySlots.clear();
    m_counts.constantDatabaseFields = 0;
    m_counts.recordDatabaseFields = 0;
    m_counts.memoAndBlobFields = 0;
    m_counts.sqlExpressions = 0;
}

void DSReportState::countDatabaseField(const RDFieldDefinition& field)
{
    if (isMemoOrBlob(field))
        ++m_counts.memoAndBlobFields;
    else if (field.isEvaluatedBeforeReadingRecords())
        ++m_counts.constantDatabaseFields;
    else
        ++m_counts.recordDatabaseFields;
}

Status DSReportState::buildDatabaseSlots()
{
    RETURN_IF_ERROR(prepareQuery());
    clearDatabaseSlots();

    const DSFieldManagerInterface* fields = m_layout.getFieldManager();
    if (fields) {
        for (RDFieldDefinition* field : fields->fieldsOfKind(FieldKind::database)) {
            if (!field->isUsed())
                continue;
            countDatabaseField(*field);
            DSFieldSlotItem& item = *m_databaseSlots.emplace_back(createSlotItemForField(*field, 0, 0));
            (isConstantColumn(*field) ? m_constantView : m_recordView).push_back(&item);
        }
        for (RDFieldDefinition* field : fields->fieldsOfKind(FieldKind::sqlExpression)) {
            if (!field->isUsed())
                continue;
            ++m_counts.sqlExpressions;
            const std::wstring& text = static_cast<RDSQLExpressionFieldDefinition&>(*field).getExpressionText();
            m_recordView.push_back(
                m_sqlSlots.emplace_back(std::make_unique<DSSQLExpressionItem>(field, 0, 0, text)).get());
        }
    }
    // Rows grouped by the server bring with them the summaries that the query asks of it.
    m_serverSummarySlots.clear();
    if (!m_range.coversDetail) {
        for (RDFieldDefinition* field : m_resultFields) {
            if (!field->isSummaryField())
                continue;
            auto& item = *m_serverSummarySlots.emplace_back(std::make_unique<DSFieldSlotItem>(field, 0, 0));
            item.setInDatabaseRecord(true);
            m_recordView.push_back(&item);
        }
    }
    layOutDatabaseRecords();
    mapItems();
    decideSelectionPushDown();
    return Status::ok;
}

// An older file's records put each value where its slot says, a value constant for the run where the constant record's
// lead puts it, and end with the reader's 32-bit value. Their texts are 8-bit: the records read from them widen each
// text in its place and move what follows it, as saved records of 8-bit texts are converted.
Status DSReportState::buildDatabaseSlotsFromLegacy(const DSLegacySavedRecords& legacy)
{
    RETURN_IF_ERROR(prepareQuery());
    clearDatabaseSlots();
    const DSFieldManagerInterface* fields = m_layout.getFieldManager();
    try {
        // The slots of the fields still in use, in the order of their places, which the memo values follow.
        std::vector<const DSFieldSlotItem*> old;
        for (const auto& slot : legacy.databaseSlots().slots())
            if (const RDFieldDefinition* field = slot->getField(); field && field->isDatabaseField() && field->isUsed())
                old.push_back(slot.get());
        std::ranges::stable_sort(old, {}, &DSFieldSlotItem::getByteOffset);
        // Presence bits and places of slots made here follow the furthest that the file gave, in each record.
        std::uint32_t nextBit[2] = {0, 0};
        std::uint32_t end[2] = {0, legacy.getRecordSize()};
        for (const DSFieldSlotItem* slot : old) {
            RDFieldDefinition& field = *slot->getField();
            const bool constant = isConstantColumn(field);
            DSFieldSlotItem& item = *m_databaseSlots.emplace_back(createSlotItemForField(
                field, slot->getByteOffset() + (constant ? constantValueLead : 0), slot->getIndex()));
            (constant ? m_constantView : m_recordView).push_back(&item);
            nextBit[constant ? 0 : 1] = std::max<std::uint32_t>(nextBit[constant ? 0 : 1], slot->getIndex() + 1u);
            if (constant)
                end[0] = std::max(end[0], item.getByteOffset() + lengthInRecord(field, false) + 1);
        }
        if (fields)
            for (const RDFieldDefinition* field : fields->fieldsOfKind(FieldKind::database))
                if (field->isUsed())
                    countDatabaseField(*field);
        end[0] = std::max(end[0], databaseBitmapBytes(m_counts.constantDatabaseFields));

        // A field in use that the old records lack gets a place after their last value; they leave it empty.
        if (std::size_t{m_counts.memoAndBlobFields} + m_counts.recordDatabaseFields > m_databaseSlots.size() &&
            fields) {
            for (RDFieldDefinition* field : fields->fieldsOfKind(FieldKind::database)) {
                if (!field->isUsed() ||
                    std::ranges::any_of(m_databaseSlots, [&](const auto& slot) { return slot->getField() == field; }))
                    continue;
                const bool constant = isConstantColumn(*field);
                const std::size_t record = constant ? 0 : 1;
                if (nextBit[record] > 0xFFFF)
                    return reportError(StateError::databaseSlotLayout, StreamError::invalidData);
                const std::uint32_t offset = end[record] + (constant ? constantValueLead : 0);
                (constant ? m_constantView : m_recordView)
                    .push_back(m_databaseSlots
                                   .emplace_back(createSlotItemForField(*field, offset,
                                                                        static_cast<std::uint16_t>(nextBit[record]++)))
                                   .get());
                end[record] = offset + lengthInRecord(*field, !constant) + 1;
            }
        }
        m_counts.databaseLength = end[1] + databaseRecordTrailer;
    } catch (const std::bad_alloc&) {
        return reportError(StateError::databaseSlotLayout, Status::memoryFull);
    }
    widenLegacyTexts();
    mapItems();
    decideSelectionPushDown();
    return Status::ok;
}

void DSReportState::widenLegacyTexts()
{
    using Converter = DSSavedRecordConverter;
    Converter::RecordLayout record;
    for (DSFieldSlotItem* item : m_recordView)
        record.entries.push_back(Converter::entryOf(*item, Converter::TextWidth::capped));
    m_counts.databaseLength += Converter::layOutAnew(record) + 1;

    // The old records give no length of their own for the constant record: it ends with its furthest value.
    Converter::RecordLayout constant;
    for (DSFieldSlotItem* item : m_constantView)
        constant.entries.push_back(Converter::entryOf(*item, Converter::TextWidth::whole));
    Converter::layOutAnew(constant);

    // However the file placed them, every value and presence bit lies inside its record.
    const auto reach = [](const DSFieldSlotItem& item, bool capped) {
        return std::max(item.getByteOffset() + lengthInRecord(*item.getField(), capped) + 1,
                        std::uint32_t{item.getIndex()} / 8 + 1);
    };
    for (const DSFieldSlotItem* item : m_recordView)
        m_counts.databaseLength = std::max(m_counts.databaseLength, reach(*item, true) + databaseRecordTrailer);
    m_counts.constantDatabaseLength = databaseBitmapBytes(m_constantView.size());
    for (const DSFieldSlotItem* item : m_constantView)
        m_counts.constantDatabaseLength = std::max(m_counts.constantDatabaseLength, reach(*item, false));
}

// The stored records pack their values: each slot follows the one before it, a byte of room after each value, whatever
// boundary that puts the next value on. Readers of values take them through aligned copies (DSRecordValues).
void DSReportState::layOutDatabaseRecords()
{
    std::uint32_t running = databaseBitmapBytes(m_constantView.size());
    for (std::size_t i = 0; i < m_constantView.size(); ++i) {
        DSFieldSlotItem& item = *m_constantView[i];
        item.setIndex(static_cast<std::uint16_t>(i));
        item.setByteOffset(running + constantValueLead);
        running += lengthInRecord(*item.getField(), false) + 1;
    }
    m_counts.constantDatabaseLength = running;

    running = databaseBitmapBytes(m_recordView.size());
    for (std::size_t i = 0; i < m_recordView.size(); ++i) {
        DSFieldSlotItem& item = *m_recordView[i];
        item.setIndex(static_cast<std::uint16_t>(i));
        item.setByteOffset(running);
        running += (item.getField() ? lengthInRecord(*item.getField(), true) : 0) + 1;
    }
    m_counts.databaseLength = running + databaseRecordTrailer;
}

Status DSReportState::buildSpecialFieldSlots()
{
    m_specialSlots.clear();
    return addMissingSpecialFieldSlots();
}

Status DSReportState::addMissingSpecialFieldSlots()
{
    // The slots that are kept lie where the constant records saved with them have their values; the running length
    // goes on from the end of the last of them.
    m_counts.specialSlots = static_cast<std::uint16_t>(m_specialSlots.size());
    m_counts.specialSlotLength = 2;
    for (const auto& slot : m_specialSlots) {
        const std::uint32_t offset = slot->getByteOffset();
        if (offset < m_counts.constantDatabaseLength)
            return reportError(StreamError::invalidData);
        m_counts.specialSlotLength = std::max(m_counts.specialSlotLength, offset - m_counts.constantDatabaseLength +
                                                                              lengthInRecord(*slot->getField(), false));
    }
    RDFieldManager* manager = m_layout.getReportDefinition().getFieldManager();
    // Kept slots lie no further out than every special field's value one after another, each on a boundary of up
    // to 8 bytes, as a build that aligned them put them.
    std::uint64_t furthest = 2;
    for (const SpecialVarType type : keptSpecialVarTypes)
        if (RDFieldDefinition* field = manager ? manager->findSpecialVarField(type) : nullptr)
            furthest += lengthInRecord(*field, false) + sizeof(double) - 1;
    if (m_counts.specialSlotLength > furthest)
        return reportError(StreamError::invalidData);
    // The special fields' null bits follow those of the database fields, from a whole byte on.
    const std::uint32_t firstBit = (std::uint32_t{m_counts.constantDatabaseFields} + 7u) / 8u * 8u;
    for (const SpecialVarType type : keptSpecialVarTypes) {
        RDFieldDefinition* field = manager ? manager->findSpecialVarField(type) : nullptr;
        if (!field)
            return reportError(StateError::missingSpecialField);
        if (std::ranges::any_of(m_specialSlots, [&](const auto& slot) { return slot->getField() == field; }))
            continue;
        const std::uint32_t offset = m_counts.specialSlotLength + m_counts.constantDatabaseLength;
        m_specialSlots.push_back(std::make_unique<DSSpecialFieldItem>(
            field, offset, static_cast<std::uint16_t>(firstBit + m_counts.specialSlots)));
        ++m_counts.specialSlots;
        m_counts.specialSlotLength += lengthInRecord(*field, false);
    }
    return Status::ok;
}

// The formula slots

std::vector<std::unique_ptr<DSFieldSlotItem>>* DSReportState::formulaListFor(EvaluationTime time)
{
    switch (time) {
    case EvaluationTime::beforeReadingRecords: return &m_constantFormulas;
    case EvaluationTime::whileReadingRecords: return &m_recurringFormulas;
    case EvaluationTime::whilePrintingRecords: return &m_printTimeFormulas;
    default: return nullptr;
    }
}

std::uint16_t& DSReportState::formulaCountFor(EvaluationTime time)
{
    switch (time) {
    case EvaluationTime::beforeReadingRecords: return m_counts.constantFormulas;
    case EvaluationTime::whileReadingRecords: return m_counts.recurringFormulas;
    default: return m_counts.printTimeFormulas;
    }
}

std::uint32_t* DSReportState::formulaLengthFor(EvaluationTime time)
{
    switch (time) {
    case EvaluationTime::beforeReadingRecords: return &m_counts.constantFormulaLength;
    case EvaluationTime::whileReadingRecords: return &m_counts.recurringFormulaLength;
    default: return nullptr;
    }
}

Status DSReportState::buildFormulaSlots(EvaluationTime time)
{
    auto* list = formulaListFor(time);
    if (!list)
        return Status::ok;
    const DSFieldManagerInterface* fields = m_layout.getFieldManager();
    std::vector<RDFieldDefinition*> formulas;
    if (fields) {
        for (RDFieldDefinition* field : fields->fieldsOfKind(FieldKind::formula)) {
            if (field->isUsed() && takesFormulaSlot(*field) &&
                effectiveEvaluationTime(*field, m_deferredFormulas) == time)
                formulas.push_back(field);
        }
    }
    orderByReferences(formulas);

    list->clear();
    std::uint16_t& count = formulaCountFor(time);
    std::uint32_t* length = formulaLengthFor(time);
    const std::uint16_t firstIndex = time == EvaluationTime::whileReadingRecords ? m_counts.originalOrderGroups : 0;
    count = static_cast<std::uint16_t>(firstIndex + formulas.size());
    // The null bitmap, then for the recurring record one sequence number for each original-order group.
    std::uint32_t offset = 0;
    if (length) {
        offset = (count + 7u) / 8u;
        if (time == EvaluationTime::whileReadingRecords)
            offset += sizeof(std::uint32_t) * m_counts.originalOrderGroups;
    }
    std::uint16_t index = firstIndex;
    for (RDFieldDefinition* formula : formulas) {
        const bool placed = length != nullptr;
        list->push_back(std::make_unique<DSFormulaItem>(formula, placed ? offset : 0, placed ? index : 0, time));
        if (placed) {
            offset += lengthInRecord(*formula, time == EvaluationTime::whileReadingRecords);
            ++index;
        }
    }
    if (length)
        *length = offset;
    return Status::ok;
}

void DSReportState::applyConstantFormulaOffsets(std::span<const std::uint32_t> offsets, std::uint32_t recordLength)
{
    for (const auto& item : m_constantFormulas) {
        const std::size_t index = item->getIndex();
        if (index >= offsets.size() || offsets[index] == 0 || !item->getField())
            continue;
        const std::uint64_t end =
            std::uint64_t{offsets[index]} + static_cast<std::uint64_t>(std::max(0, item->getField()->getLength()));
        if (end <= recordLength)
            item->setByteOffset(offsets[index]);
    }
    m_counts.constantFormulaLength = recordLength;
    buildBufferSlots();
}

} // namespace zentyr
