/*
 * Keeps three neighbouring records, previous, current and next, and walks them along a data
 * source. moveToRecord places the window at a saved or a fresh position; moveNext and
 * moveNextReusing shift the buffers by one, after which continueMove reads the new next record,
 * settles the group marks and stores the record, group and page numbers. A record's group end
 * depends on the record after it, so it is final only once next is read. getFieldValue answers
 * from the buffers, except for parameters and for the running totals of a shared context.
 */
#include "records/window/DSRecordWindow.h"

#include "parameters/links/RDPromptingVarLinkObject.h"

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/values/TypedValue.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/RDReportDefinition.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/layout/DSRecordLayout.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/SourceMessages.h"
#include "records/window/DSRecordSnapshot.h"
#include "records/window/DSRunningTotalContext.h"
#include "records/window/WindowMessages.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace zentyr {
namespace {

/// In the order of the window's table of special fields.
constexpr std::array specialTypes{SpecialVarType::recordNumber, SpecialVarType::pageNumber, SpecialVarType::groupNumber,
                                  SpecialVarType::totalPageCount, SpecialVarType::pageNofM};

} // namespace

DSRecordWindow::DSRecordWindow(DSDataSourceBase* dataSource) : m_dataSource(dataSource) {}

DSRecordWindow::DSRecordWindow(DSRecordBuffer* current, DSDataSourceBase* dataSource, DSRecordBuffer* previous,
                               DSRecordBuffer* next)
    : m_previous(previous), m_current(current), m_next(next), m_dataSource(dataSource)
{}

DSRecordWindow::~DSRecordWindow() = default;

void DSRecordWindow::release() const
{
    if (--m_referenceCount == 0)
        delete this;
}

void DSRecordWindow::setPrevious(DSRecordBuffer* buffer)
{
    m_previous = RefPtr<DSRecordBuffer>(buffer);
}

void DSRecordWindow::setCurrent(DSRecordBuffer* buffer)
{
    m_current = RefPtr<DSRecordBuffer>(buffer);
}

void DSRecordWindow::setNext(DSRecordBuffer* buffer)
{
    m_next = RefPtr<DSRecordBuffer>(buffer);
}

void DSRecordWindow::setSharedContext(DSRunningTotalContext* context)
{
    m_sharedContext = RefPtr<DSRunningTotalContext>(context);
}

// Reading

RefPtr<DSRecordBuffer> DSRecordWindow::newBuffer() const
{
    auto* source = m_dataSource ? dynamic_cast<RecordBufferSource*>(&m_dataSource->getReadingDataSource()) : nullptr;
    return makeRef<DSRecordBuffer>(source);
}

// A buffer passed in is filled again, a null one is made first. Without a data source the buffer
// is marked as at the end, so that a window with nothing to read looks like one that has run out
// of records.
Status DSRecordWindow::readInto(RefPtr<DSRecordBuffer>& buffer, std::uint32_t number, DSStatusSink* sink,
                                bool evaluateGroupSelection)
{
    if (!buffer)
        buffer = newBuffer();
    if (!m_dataSource) {
        buffer->setAtEnd(true);
        return Status::ok;
    }
    std::uint32_t read = number;
    return m_dataSource->readRecord(read, *buffer, sink, evaluateGroupSelection, DSDataSourceBase::noRecord, true);
}

namespace {

// Puts marks saved by placeOf over those that the read gave. A level is written only along with
// its mark; where the mark is cleared, the buffer keeps the level it had.
void applyPlace(DSRecordBuffer& buffer, const DSRecordPlace& place)
{
    buffer.setGroupsBegin(place.groupSkip);
    if (place.groupSkip)
        buffer.setGroupBeginLevel(place.groupSkipLevel);
    buffer.setGroupsEnd(place.groupEnd);
    if (place.groupEnd)
        buffer.setGroupEndLevel(place.groupEndLevel);
}

DSRecordPlace placeOf(const DSRecordBuffer& buffer)
{
    return {.recordNumber = buffer.getRecordNumber(),
            .groupSkip = buffer.doGroupsBegin(),
            .groupSkipLevel = buffer.getGroupBeginLevel(),
            .groupEnd = buffer.doGroupsEnd(),
            .groupEndLevel = buffer.getGroupEndLevel()};
}

} // namespace

// Whether the current record ends a group can show in the record after it. A smaller level is an
// outer group, and at the end of the data all groups close, level 0. If next begins level 1, a
// current record that ended nothing or ended level 2 now ends level 1; one that ends level 1
// already is not narrowed by a next record that begins level 2.
void DSRecordWindow::deriveGroupEnd()
{
    if (!m_current || !m_next)
        return;
    if (m_next->isAtEnd()) {
        m_current->setGroupsEnd(true);
        m_current->setGroupEndLevel(0);
        return;
    }
    if (m_next->doGroupsBegin()) {
        if (!m_current->doGroupsEnd() || m_next->getGroupBeginLevel() < m_current->getGroupEndLevel()) {
            m_current->setGroupsEnd(true);
            m_current->setGroupEndLevel(m_next->getGroupBeginLevel());
        }
    }
}

// Changes nextNumber only when it returns true. The current record must begin a group at skipLevel
// or further out and not end it as well. With skipLevel 2, if record 10 begins level 1 and its
// level 2 group ends at record 17, nextNumber becomes 17 and records 11 to 16 are passed over.
bool DSRecordWindow::findGroupSkip(std::uint16_t skipLevel, std::uint32_t& nextNumber) const
{
    if (!m_current->doGroupsBegin() || m_current->getGroupBeginLevel() > skipLevel ||
        (m_current->doGroupsEnd() && skipLevel >= m_current->getGroupEndLevel()))
        return false;
    // The group's details are skipped to its last record, which ends it; a group of one record has none to skip.
    const std::uint32_t last = getGroupLastRecord(m_current->getRecordNumber(), skipLevel);
    if (last <= m_current->getRecordNumber())
        return false;
    nextNumber = last;
    return true;
}

// Widens the marks on both sides of a gap, and never narrows them. Say record 4 ends level 2, the
// next one shown is 9 and begins level 2, but the level 1 group of record 4 ends at 6. As 6 is
// below 9, an outer group changed inside the gap, so both marks go to level 1. The search runs
// from the outside in, so the outermost change wins.
void DSRecordWindow::joinAcrossRejectedRecords()
{
    if (!m_current || !m_next || m_current->isAtEnd() || m_next->isAtEnd())
        return;
    const std::uint32_t current = m_current->getRecordNumber();
    const std::uint32_t next = m_next->getRecordNumber();
    if (next <= current + 1 || !m_current->doGroupsEnd() || !m_next->doGroupsBegin())
        return;
    // The rejected records are whole groups, so each of the two records ends or begins a group of its own; an outer
    // group that one of the rejected records ended or began is found by where it ends.
    std::uint16_t level = std::min(m_current->getGroupEndLevel(), m_next->getGroupBeginLevel());
    for (std::uint16_t outer = 1; outer < level; ++outer) {
        if (getGroupLastRecord(current, outer) < next) {
            level = outer;
            break;
        }
    }
    if (level < m_current->getGroupEndLevel())
        m_current->setGroupEndLevel(level);
    if (level < m_next->getGroupBeginLevel())
        m_next->setGroupBeginLevel(level);
}

// Drops all three buffers and reads them anew. Places that the position holds are read by number,
// without group selection, and get their saved marks. A missing current place is looked for from
// record 0, a missing next one from just after the current, both with group selection; a missing
// previous one stays null. On failure the window keeps what was read until then.
Status DSRecordWindow::moveToRecord(const DSRecordPosition& position, DSStatusSink* sink, bool skipGroups,
                                    std::uint16_t skipLevel, bool keepVariables)
{
    auto fail = [](Status status) { return reportError(WindowError::moving, status); };
    m_previous.reset();
    m_current.reset();
    m_next.reset();

    if (position.previous.has()) {
        if (const Status status = readInto(m_previous, position.previous.recordNumber, sink, false); failed(status))
            return fail(status);
        applyPlace(*m_previous, position.previous);
        // The records beside the current one show their own numbers.
        if (const Status status = setRecordNumberField(position.recordCounter - 1, m_previous.get()); failed(status))
            return fail(status);
    }
    const bool free = !position.current.has();
    const std::uint32_t currentNumber = free ? 0 : position.current.recordNumber;
    if (const Status status = readInto(m_current, currentNumber, sink, free); failed(status))
        return fail(status);
    if (!free)
        applyPlace(*m_current, position.current);
    else if (!m_previous && !m_current->isAtEnd() && m_current->getRecordNumber() > 0) {
        // Group selection left out the records before: the first one shown begins the report and all its groups.
        m_current->setGroupsBegin(true);
        m_current->setGroupBeginLevel(0);
    }

    bool skipped = false;
    if (!m_current->isAtEnd()) {
        std::uint32_t nextNumber = m_current->getRecordNumber() + 1;
        // A saved next record comes before any skipping: a position taken after a skip already
        // names the record skipped to, and its saved marks are used without joining or deriving
        // them again.
        if (position.next.has()) {
            nextNumber = position.next.recordNumber;
        } else if (skipGroups && free) {
            skipped = findGroupSkip(skipLevel, nextNumber);
        }
        if (const Status status = readInto(m_next, nextNumber, sink, !position.next.has()); failed(status))
            return fail(status);
        if (const Status status = setRecordNumberField(position.recordCounter + 1, m_next.get()); failed(status))
            return fail(status);
        if (position.next.has()) {
            applyPlace(*m_next, position.next);
        } else {
            // After a skip the gap in the numbers is the group's own details, not rejected
            // records, so there is nothing to join. A join can lower the next record's level,
            // which deriveGroupEnd then reads, hence the order.
            if (!skipped)
                joinAcrossRejectedRecords();
            deriveGroupEnd();
        }
    }
    m_recordCounter = skipped ? m_current->getRecordNumber() + 1 : position.recordCounter;
    m_groupCounter = position.groupCounter;
    if (const Status status = setRecordNumberField(m_recordCounter); failed(status))
        return fail(status);
    if (const Status status = setGroupNumberField(m_groupCounter); failed(status))
        return fail(status);
    if (const Status status = carryPageValues(); failed(status))
        return fail(status);
    // A walk that starts afresh starts the variables of printing afresh: what they hold is the last walk's. A
    // variable that formulas also use before printing, and the user libraries' states, are the pass's and stay.
    if (FLFormulaVariableValues* variables = keepVariables ? nullptr : getVariableManager()) {
        const RefPtr<FLFormulaVariableValues> ofReading =
            FLFormulaVariableValues::create(*variables, VariableValuesKind::afterReading);
        variables->restoreFrom(ofReading.get());
    }
    return Status::ok;
}

// The part of a move that both forms share. It expects the buffers already shifted and
// m_recordCounter already raised; next is a cleared buffer to read into, or null for a new one.
Status DSRecordWindow::continueMove(DSStatusSink* sink, bool skipGroups, std::uint16_t skipLevel,
                                    RefPtr<DSRecordBuffer> next)
{
    auto fail = [](Status status) { return reportError(WindowError::movingNext, status); };
    if (!m_current || m_current->isAtEnd()) {
        m_next.reset();
        return Status::ok;
    }
    // Every record of a group shows the group's number, not only the one that begins it: the group's footer too is
    // formatted at a record that began nothing.
    if (m_current->doGroupsBegin())
        ++m_groupCounter;
    if (const Status status = setGroupNumberField(m_groupCounter); failed(status))
        return fail(status);
    std::uint32_t nextNumber = m_current->getRecordNumber() + 1;
    bool skipped = false;
    if (skipGroups)
        skipped = findGroupSkip(skipLevel, nextNumber);
    m_next = std::move(next);
    if (const Status status = readInto(m_next, nextNumber, sink, true); failed(status))
        return fail(status);
    if (const Status status = setRecordNumberField(m_recordCounter + 1, m_next.get()); failed(status))
        return fail(status);
    if (!skipped)
        joinAcrossRejectedRecords();
    deriveGroupEnd();
    if (skipped)
        m_recordCounter = m_current->getRecordNumber();
    // The totals come after the group marks are settled, because processRecord is given the whole
    // window; from here to the end of the move this method changes no mark.
    if (m_sharedContext)
        if (const Status status = m_sharedContext->processRecord(*this); failed(status))
            return fail(status);
    if (const Status status = setRecordNumberField(m_recordCounter); failed(status))
        return fail(status);
    if (const Status status = carryPageValues(); failed(status))
        return fail(status);
    return Status::ok;
}

Status DSRecordWindow::moveNext(DSStatusSink* sink, bool skipGroups, std::uint16_t skipLevel)
{
    // The buffer that drops out is read into again when nobody else holds it, so that a walk allocates no buffers.
    RefPtr<DSRecordBuffer> spare;
    // A count of one is the window's own reference, so nobody else sees the buffer change. With
    // more, m_previous is simply overwritten below and the other holder keeps its record.
    if (m_previous && m_previous->getRefCount() == 1) {
        spare = std::move(m_previous);
        spare->clearKeepingRoom();
    }
    m_previous = std::move(m_current);
    m_current = std::move(m_next);
    // Raised before continueMove, which numbers the next record one above it: from counter 4, the
    // new current record has 5 and the next one 6.
    ++m_recordCounter;
    return continueMove(sink, skipGroups, skipLevel, std::move(spare));
}

Status DSRecordWindow::moveNextReusing(DSStatusSink* sink, bool skipGroups, std::uint16_t skipLevel)
{
    // A buffer that someone else still holds (a totaller, a snapshot) keeps its record; the next one is made anew.
    RefPtr<DSRecordBuffer> reused = std::move(m_previous);
    if (reused && reused->getRefCount() != 1)
        reused.reset();
    m_previous = std::move(m_current);
    m_current = std::move(m_next);
    ++m_recordCounter;
    if (reused) {
        reused->clearKeepingRoom();
        reused->setGroupsBegin(false);
        reused->setGroupsEnd(false);
    }
    return continueMove(sink, skipGroups, skipLevel, std::move(reused));
}

// Writes only the places of records that the window has. For a missing one the position keeps what
// the caller passed in, and without a current record the counters stay as passed too.
void DSRecordWindow::getPosition(DSRecordPosition& position) const
{
    if (m_previous)
        position.previous = placeOf(*m_previous);
    if (m_current) {
        position.current = placeOf(*m_current);
        position.recordCounter = m_recordCounter;
        position.groupCounter = m_groupCounter;
    }
    if (m_next)
        position.next = placeOf(*m_next);
}

// The current record

std::uint32_t DSRecordWindow::getCurrentRecordNumber() const
{
    return m_current ? m_current->getRecordNumber() : DSRecordPlace::none;
}

std::int32_t DSRecordWindow::getCurrentRecordLevel() const
{
    // The -1 stands for a record that begins no group; 0 could not, being a true level, the
    // outermost.
    if (!m_current || !m_current->doGroupsBegin())
        return -1;
    return m_current->getGroupBeginLevel();
}

bool DSRecordWindow::isEndOfData() const
{
    return !m_current || m_current->isAtEnd();
}

bool DSRecordWindow::isGroupSkip() const
{
    return m_current && m_current->doGroupsBegin();
}

bool DSRecordWindow::isGroupEnd() const
{
    return m_current && m_current->doGroupsEnd();
}

std::uint16_t DSRecordWindow::getGroupSkipLevel() const
{
    return m_current ? m_current->getGroupBeginLevel() : 0;
}

std::uint16_t DSRecordWindow::getGroupEndLevel() const
{
    return m_current ? m_current->getGroupEndLevel() : 0;
}

bool DSRecordWindow::isLastRecord() const
{
    return !m_next || m_next->isAtEnd();
}

std::uint32_t DSRecordWindow::getGroupLastRecord(std::uint32_t record, std::uint16_t level) const
{
    // Without a data source a record counts as the last of its group, and findGroupSkip then has
    // nothing to skip.
    return m_dataSource ? m_dataSource->getGroupLastRecord(record, level) : record;
}

std::uint16_t DSRecordWindow::getLinkLevel() const
{
    return m_dataSource ? m_dataSource->getLevel() : 0;
}

// Values

DSRecordBuffer* DSRecordWindow::buffer(Which which) const
{
    switch (which) {
    case Which::previous: return m_previous.get();
    case Which::next: return m_next.get();
    case Which::current: break;
    }
    return m_current.get();
}

namespace {

/// A parameter's values are the data source's, the same in every record.
const DSPromptingVarValue* parameterValuesOf(const DSDataSourceBase& dataSource, const RDFieldDefinition& field)
{
    // Null both for a field that is no parameter and for a parameter without values;
    // fillSubreportParameterValues sends both on to getFieldValue.
    const auto* parameter = objectCast<RDPromptingVarFieldDefinition>(&field);
    return parameter ? dataSource.getParameters().findPromptingVarValue(parameter->getNumber()) : nullptr;
}

/// A main field's value in the type of the parameter that a link passes it to: integers, numbers and amounts become
/// each other, and a date-time gives a date its day. Any other value goes as it is.
struct LinkedValue
{
    // Null for a null value; otherwise it points at the main field's own bytes or at one of the
    // two members below, so a copy of the struct would still point into the original.
    const void* bytes = nullptr;
    double number = 0;
    std::int32_t integer = 0;
};

/// `linked` may point into itself: it is filled in place.
void convertLinkedValue(ValueType from, const void* bytes, ValueType to, LinkedValue& linked)
{
    linked.bytes = bytes;
    if (!bytes || from == to)
        return;
    if (isNumericType(from) && (to == ValueType::number || to == ValueType::currency)) {
        linked.number = valueToNumber(from, bytes);
        linked.bytes = &linked.number;
    } else if (isNumericType(from) && to == ValueType::int32) {
        // Numbers are held multiplied by numberScale and integers are not, so the scale comes off
        // here. The cast cuts the fraction: 2.75 becomes 2 and -2.75 becomes -2.
        linked.integer = static_cast<std::int32_t>(valueToNumber(from, bytes) / numberScale);
        linked.bytes = &linked.integer;
    } else if (from == ValueType::dateTime && to == ValueType::date) {
        std::memcpy(&linked.integer, bytes, sizeof linked.integer);
        linked.bytes = &linked.integer;
    }
}

} // namespace

// The readers that bypass this method, such as readCurrentValueInPlace and
// readsCurrentBlocksAlone, test for the same special cases, so a new case here has to be added
// there too. Status::ok with an empty value stands for a null and also for a missing record or
// data source. Of a parameter this gives the first discrete value alone; getFieldValuesAt gives
// them all.
Status DSRecordWindow::getFieldValue(RDFieldDefinition& field, FieldValueRef& value, Which which, FieldPlaceHint* hint)
{
    value.reset();
    if (!m_dataSource)
        return Status::ok;
    if (field.getFieldKind() == FieldKind::parameter) {
        if (const DSPromptingVarValue* values = parameterValuesOf(*m_dataSource, field))
            value = FieldValueRef(values->getDiscreteValueObject(0));
        return Status::ok;
    }
    // continueMove feeds the shared context while the window stands at the current record, so a
    // running total of the next record is asked of that record's buffer instead.
    if (m_sharedContext && which != Which::next && field.getFieldKind() == FieldKind::runningTotal) {
        if (const Status status = m_sharedContext->getValue(field, value); failed(status))
            return reportError(WindowError::fieldValue, status);
        return Status::ok;
    }
    // A record at the end still answers the values that are not a record's own (the title, the page number); the
    // buffer knows which those are.
    DSRecordBuffer* record = buffer(which);
    if (!record)
        return Status::ok;
    const DSFieldSlot* slot = hint ? record->hintedSlot(field, *hint) : nullptr;
    if (const Status status = record->getFieldValue(field, value, false, nullptr, false, slot); failed(status))
        return reportError(WindowError::fieldValue, status);
    return Status::ok;
}

bool DSRecordWindow::readsCurrentBlocksAlone(RDFieldDefinition& field, const BlocksReading* known) const
{
    // As getFieldValue goes: without a data source or a record the answer is null at once.
    if (!m_dataSource)
        return true;
    // Parameters come from the data source and running totals may come from the shared context, so
    // the record's blocks alone do not decide them.
    if (field.getFieldKind() == FieldKind::parameter || field.getFieldKind() == FieldKind::runningTotal)
        return false;
    const DSRecordBuffer* record = buffer(Which::current);
    return !record || (known ? record->readsBlocksAlone(*known) : record->readsBlocksAlone(field));
}

// Special fields

void DSRecordWindow::findSpecialFields()
{
    // Set before the tests, so a search that finds no layout counts as done as well. Only fields
    // in use get a slot; a slot left null means that the report does not show that number.
    m_specialFieldsFound = true;
    if (!m_dataSource || !m_dataSource->getRecordLayout())
        return;
    RDFieldManager* fields = m_dataSource->getRecordLayout()->getReportDefinition().getFieldManager();
    for (std::size_t index = 0; fields && index < specialTypes.size(); ++index) {
        RDSpecialVarFieldDefinition* field = nullptr;
        if (succeeded(fields->getSpecialVarField(specialTypes[index], field)) && field && field->isUsed())
            m_specialFields[index] = field;
    }
    m_usesPageValues =
        m_specialFields[pageNumberSlot] || m_specialFields[totalPageCountSlot] || m_specialFields[pageNofMSlot];
}

// Stores into the current record when record is null, and does nothing when there is none either.
// The field must be the one that belongs to slot, because slot picks the hint by which its place
// in the record is found.
Status DSRecordWindow::setSpecialValue(RDFieldDefinition& field, std::size_t slot, const void* bytes,
                                       DSRecordBuffer* record)
{
    if (!record)
        record = m_current.get();
    if (!record)
        return Status::ok;
    return record->setComputedValue(field, bytes, record->hintedSlot(field, m_specialHints[slot]));
}

Status DSRecordWindow::setPageNumber(std::uint32_t page)
{
    // A report that shows none of the page's numbers keeps the number for nobody's reading, and stores nothing.
    if (!usesPageValues()) {
        m_pageShown = page;
        return Status::ok;
    }
    // An unset page counts as different, so the first page is stored too. A new page makes stale
    // both the mark of the last store and the notes of which buffers hold the numbers. For the
    // same page both stay, and carryPageValues returns at once if the record has not changed.
    if (m_pageShown != page) {
        m_pageValuesStoredAt.reset();
        forgetPageValuesHeld();
    }
    m_pageShown = page;
    return carryPageValues();
}

void DSRecordWindow::forgetPageValuesHeld()
{
    m_pageValuesHeld.fill(std::nullopt);
}

bool DSRecordWindow::restorePageValues(DSRecordBuffer& record)
{
    const RecordBufferMark mark = record.getComputedBytesMark();
    // A matching mark is not enough: the noted slot indexes hold only under the same layouts epoch
    // and data source. Otherwise the answer is false and carryPageValues stores the numbers field
    // by field.
    for (const std::optional<PageValuesHeld>& held : m_pageValuesHeld)
        if (held && held->bytes == mark)
            return held->layoutsEpoch == slotLayoutsEpoch() && held->source == record.getDataSource() &&
                   record.restoreForgottenSlots(mark, std::span(held->slots).first(held->slotCount));
    return false;
}

void DSRecordWindow::notePageValuesHeld(DSRecordBuffer& record)
{
    // Only values of a fixed size keep their bytes in the block: the text of "Page N of M" is stored every time.
    if (m_pageTotal && specialField(pageNofMSlot))
        return;
    PageValuesHeld held{.layoutsEpoch = slotLayoutsEpoch(), .source = record.getDataSource()};
    // Notes the place of one field. True means go on, also where there is nothing to note; false
    // means that the slots array is full, and then no note is kept at all.
    const auto add = [&](std::size_t slot, bool stored) {
        RDFieldDefinition* field = specialField(slot);
        if (!field || !stored)
            return true;
        const DSFieldSlot* place = record.hintedSlot(*field, m_specialHints[slot]);
        if (!place)
            return true;
        if (held.slotCount == held.slots.size())
            return false;
        held.slots[held.slotCount++] = place->index;
        return true;
    };
    if (!add(pageNumberSlot, m_pageShown.has_value()) || !add(totalPageCountSlot, m_pageTotal.has_value()))
        return;
    held.bytes = record.getComputedBytesMark();
    const std::uint64_t serial = held.bytes.buffer;
    auto same = std::ranges::find_if(m_pageValuesHeld, [&](const std::optional<PageValuesHeld>& each) {
        return each && each->bytes.buffer == serial;
    });
    // A buffer has one note, and a newer one overwrites it. A buffer without a note takes the
    // place at m_nextPageValuesHeld, which goes round the array, so that places are given up in
    // turn.
    if (same == m_pageValuesHeld.end()) {
        same = m_pageValuesHeld.begin() + static_cast<std::ptrdiff_t>(m_nextPageValuesHeld);
        m_nextPageValuesHeld = (m_nextPageValuesHeld + 1) % m_pageValuesHeld.size();
    }
    *same = held;
}

// Brings the current record up to the window's page numbers by the cheapest way that holds:
// nothing if the record still has the mark of the last store, else the bytes left in its buffer,
// else a store of each field in use. A page or total not set yet is passed over.
Status DSRecordWindow::carryPageValues()
{
    DSRecordBuffer* record = m_current.get();
    if (!record || !usesPageValues())
        return Status::ok;
    if (m_pageValuesStoredAt == record->getComputedValuesMark())
        return Status::ok;
    // Cleared before the stores, so that a failure halfway leaves no mark saying that the record
    // is done. It is taken again only after the last store, when the computed values have their
    // final state.
    m_pageValuesStoredAt.reset();
    // The record read into a buffer that held the page's numbers before holds their bytes still.
    if (restorePageValues(*record)) {
        m_pageValuesStoredAt = record->getComputedValuesMark();
        return Status::ok;
    }
    if (RDFieldDefinition* field = specialField(pageNumberSlot); field && m_pageShown) {
        const std::uint32_t shown = *m_pageShown;
        if (const Status status = setSpecialValue(*field, pageNumberSlot, &shown, nullptr); failed(status))
            return reportError(WindowError::pageNumber, status);
    }
    if (m_pageTotal) {
        const std::uint32_t total = *m_pageTotal;
        Status status = Status::ok;
        if (RDFieldDefinition* field = specialField(totalPageCountSlot))
            status = setSpecialValue(*field, totalPageCountSlot, &total, nullptr);
        if (RDFieldDefinition* field = specialField(pageNofMSlot); field && succeeded(status))
            status = setSpecialValue(*field, pageNofMSlot, m_pageNofMText.c_str(), nullptr);
        if (failed(status))
            return reportError(WindowError::pageNofM, status);
    }
    m_pageValuesStoredAt = record->getComputedValuesMark();
    notePageValuesHeld(*record);
    return Status::ok;
}

// The group number field must be in use, as its slot is dereferenced untested. The counter runs
// from 0 and the field from 1: counter 0 shows as group 1, counter 1 as group 2.
Status DSRecordWindow::storeGroupNumber(std::uint32_t number)
{
    RDFieldDefinition* field = specialField(groupNumberSlot);
    const std::uint32_t shown = number + 1;
    if (const Status status = setSpecialValue(*field, groupNumberSlot, &shown, nullptr); failed(status))
        return reportError(WindowError::groupNumber, status);
    return Status::ok;
}

Status DSRecordWindow::storeRecordNumber(std::uint32_t number, DSRecordBuffer* record)
{
    RDFieldDefinition* field = specialField(recordNumberSlot);
    DSRecordBuffer* target = record ? record : m_current.get();
    if (!target)
        return Status::ok;
    // The record that becomes current was given its number as the next record: unless its computed values have
    // changed since, or it is to show another number (a group skipped), it holds the number already.
    const bool isNext = target == m_next.get();
    // Two entries are needed because a move numbers its next record first. Say the counter becomes
    // 5 and the next record is stored with 6. The following move stores 7 for its own next record,
    // which pushes 6 into the second entry, and then finds 6 there for the record now current. The
    // next record itself is stored without this test.
    if (!isNext && std::ranges::any_of(m_numbersStored, [&](const NumberStored& stored) {
            return stored.number == number && stored.at == target->getComputedValuesMark();
        }))
        return Status::ok;
    const std::uint32_t shown = number + 1;
    if (const Status status = setSpecialValue(*field, recordNumberSlot, &shown, target); failed(status))
        return reportError(WindowError::recordNumber, status);
    if (isNext) {
        m_numbersStored[1] = m_numbersStored[0];
        m_numbersStored[0] = {number, target->getComputedValuesMark()};
    }
    return Status::ok;
}

Status DSRecordWindow::setPageNofM(std::uint32_t page, std::uint32_t total)
{
    // The text is kept in the window because carryPageValues stores it again for later records. An
    // unknown total gives the text without one, but m_pageTotal is set all the same, since
    // carryPageValues stores the text only when it has a value.
    m_pageNofMText = total == unknownPageTotal ? formatMessageText(DataSourceText::pageN, page)
                                               : formatMessageText(DataSourceText::pageNofM, page, total);
    m_pageTotal = total;
    // The mark tells whether the record changed, not whether the window's numbers did; left in
    // place, it would keep the new total from the current record.
    m_pageValuesStoredAt.reset();
    forgetPageValuesHeld();
    return carryPageValues();
}

// Services for the formatter

Status DSRecordWindow::snapshotCurrentRecord(RefPtr<DSRecordSnapshot>& snapshot) const
{
    snapshot = m_current ? DSRecordSnapshot::take(*m_current) : nullptr;
    return Status::ok;
}

Status DSRecordWindow::restoreCurrentRecord(const DSRecordSnapshot& snapshot)
{
    // Nothing here checks which record the copy came from: it goes into whichever is current, so
    // the window has to stand at the copied record again.
    if (m_current)
        snapshot.restore(*m_current);
    return Status::ok;
}

// Built at the first call and kept by the window. Without a device context build gives null and
// nothing is kept, so a later call tries again, and findFont reports the face as not found. The
// device context serves the enumeration alone and is deleted right after it.
DSFontFamilyTable* DSRecordWindow::getFontTable()
{
    if (!m_fontTable) {
        HDC printer = CreateDCW(L"WINSPOOL", nullptr, nullptr, nullptr);
        m_fontTable = DSFontFamilyTable::build(printer, DEFAULT_CHARSET, false);
        if (printer)
            DeleteDC(printer);
    }
    return m_fontTable.get();
}

const DSFontFamilyTable::Entry* DSRecordWindow::findFont(std::wstring_view faceName)
{
    DSFontFamilyTable* table = getFontTable();
    return table ? table->findFont(faceName) : nullptr;
}

// Appends one value for each link that has both a main field and a parameter, and passes over the
// others. An error ends the loop, and the values of earlier links stay in the vector.
Status DSRecordWindow::fillSubreportParameterValues(const RDSubreportPromptingVarLinkObject* links,
                                                    std::vector<std::unique_ptr<DSPromptingVarValue>>& values)
{
    if (!links || !m_dataSource)
        return Status::ok;
    for (const auto& link : links->items()) {
        RDFieldDefinition* main = link ? link->getMainField() : nullptr;
        RDPromptingVarFieldDefinition* parameter = link ? link->getLinkParameter() : nullptr;
        if (!main || !parameter)
            continue;
        std::unique_ptr<DSPromptingVarValue> value;
        try {
            if (const DSPromptingVarValue* given = parameterValuesOf(*m_dataSource, *main)) {
                // A parameter passes on all its values, ranges included.
                value = std::make_unique<DSPromptingVarValue>(*given);
                // The copy still belongs to the main report's parameter; this hands it to the
                // subreport's.
                value->setPromptingVarField(parameter);
            } else {
                FieldValueRef current;
                if (const Status status = getFieldValue(*main, current, Which::current); failed(status))
                    return reportError(WindowError::fieldValue, status);
                const void* bytes = nullptr;
                // A value without a field, or one that cannot be read, is passed on as null and
                // does not stop the other links.
                if (current && current->getField() && failed(current->getValue(bytes)))
                    bytes = nullptr;
                LinkedValue linked;
                // An empty reference has no type to ask for, so the parameter's own is taken; the
                // types are then equal and the null bytes go through unconverted.
                convertLinkedValue(current ? current->getValueType() : parameter->getValueType(), bytes,
                                   parameter->getValueType(), linked);
                value = std::make_unique<DSPromptingVarValue>(parameter, linked.bytes);
                value->setValuesSet(true);
            }
            values.push_back(std::move(value));
        } catch (const std::bad_alloc&) {
            return reportError(WindowError::fieldValue, Status::memoryFull);
        }
    }
    return Status::ok;
}

// FormulaContext

FLFormulaVariableValues* DSRecordWindow::getVariableManager()
{
    return m_dataSource ? m_dataSource->getFormulaVariables() : nullptr;
}

// The manager is cleared first and stays null when there is no set to copy or memory runs out.
// Where kept is given, it is copied in place of the data source's present set. Only formula fields
// add variables to the list.
Status DSRecordWindow::getFormulaVariableManager(const std::vector<const RDFieldDefinition*>& fields,
                                                 RefPtr<FLFormulaVariableValues>& manager,
                                                 const FLFormulaVariableValues* kept)
{
    manager = nullptr;
    const FLFormulaVariableValues* source = kept ? kept : getVariableManager();
    if (!source)
        return Status::ok;
    try {
        std::vector<FLFormulaVariable*> variables;
        for (const RDFieldDefinition* field : fields)
            if (const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(field))
                formula->collectSharedVariables(variables);
        manager = FLFormulaVariableValues::create(*source, VariableValuesKind::sharedOnly, &variables);
    } catch (const std::bad_alloc&) {
        return Status::memoryFull;
    }
    return Status::ok;
}

namespace {

DSRecordWindow::Which whichOf(RecordPosition position)
{
    switch (position) {
    case RecordPosition::previous: return DSRecordWindow::Which::previous;
    case RecordPosition::next: return DSRecordWindow::Which::next;
    case RecordPosition::current: break;
    }
    return DSRecordWindow::Which::current;
}

} // namespace

Status DSRecordWindow::getFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldValueRef& value)
{
    return getFieldValue(field, value, whichOf(position));
}

Status DSRecordWindow::getFieldValueAtHinted(RecordPosition position, RDFieldDefinition& field, FieldValueRef& value,
                                             FieldPlaceHint& hint)
{
    return getFieldValue(field, value, whichOf(position), &hint);
}

// False means that no bytes were given by this route, not that the value is null;
// getFieldValueAtHinted still answers for the parameters and running totals refused here.
bool DSRecordWindow::readFixedFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldPlaceHint& hint,
                                           const void*& bytes)
{
    // As getFieldValue goes: parameters and running totals are not a record's own values.
    if (!m_dataSource || field.getFieldKind() == FieldKind::parameter ||
        field.getFieldKind() == FieldKind::runningTotal)
        return false;
    const DSRecordBuffer* record = buffer(whichOf(position));
    return record && record->readHere(field, hint, bytes, false);
}

bool DSRecordWindow::readCurrentValueInPlace(RDFieldDefinition& field, FieldPlaceHint& hint, const void*& bytes) const
{
    if (!m_dataSource || field.getFieldKind() == FieldKind::parameter ||
        field.getFieldKind() == FieldKind::runningTotal)
        return false;
    const DSRecordBuffer* record = m_current.get();
    return record && record->readHere(field, hint, bytes, true);
}

// Appends and clears nothing. Two ranges add four values and two bounds, so in vectors that were
// empty range k has its ends at values 2k and 2k + 1 and its flags at bounds k; discrete values
// leave bounds alone. A field of another kind adds its one value, or nothing where that is null.
Status DSRecordWindow::getFieldValuesAt(RecordPosition position, RDFieldDefinition& field,
                                        std::vector<FieldValueRef>& values, std::vector<RangeBounds>& bounds)
{
    if (m_dataSource && field.getFieldKind() == FieldKind::parameter) {
        const DSPromptingVarValue* given = parameterValuesOf(*m_dataSource, field);
        if (!given)
            return Status::ok;
        if (given->isRange()) {
            // Each range gives its two ends, a missing one as null, and its flags.
            for (std::size_t index = 0; index < given->getNumberOfRanges(); ++index) {
                const ParameterRange range = given->getRange(index);
                values.emplace_back(range.start);
                values.emplace_back(range.end);
                bounds.push_back(static_cast<RangeBounds>(range.flags));
            }
        } else {
            for (std::size_t index = 0; index < given->getNumberOfDiscreteValues(); ++index)
                values.emplace_back(given->getDiscreteValueObject(index));
        }
        return Status::ok;
    }
    FieldValueRef value;
    RETURN_IF_ERROR(getFieldValue(field, value, whichOf(position)));
    if (value)
        values.push_back(std::move(value));
    return Status::ok;
}

std::uint16_t DSRecordWindow::getDrillDownGroupLevel()
{
    return m_dataSource ? m_dataSource->getLevel() : 0;
}

bool DSRecordWindow::pollForCancel()
{
    if (!m_dataSource)
        return false;
    // A one-pass read turns a cancel into a stop after the record that it reads: this record must stop as well.
    const bool wasStopping = m_dataSource->isStopReading();
    // The state before the poll has to be read first: only a change from reading on to stopping
    // counts as a cancel. A stop already in force before the poll does not by itself end this
    // record.
    const bool stop = m_dataSource->pollForCancel(false);
    return stop || m_dataSource->isCancelled() || (!wasStopping && m_dataSource->isStopReading());
}

} // namespace zentyr
