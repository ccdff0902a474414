/*
 * Holds one slot for each summary of a list and takes the slots from empty, through accumulating,
 * to finished. Records come in through readInputs and takeInputs, or results of a deeper level
 * through mergeValue; sums and counts live in the slot itself, while other operations get an
 * accumulator at their first value. finish replaces the accumulators by their results, after which
 * feeding and the readers of results so far are refused, and getResultPointer and makePercentage
 * start to work. Feeding stops at the first failure, and summaries that were fed before it keep
 * what they took.
 */
#include "totals/summaries/DSSummaryValues.h"

#include "fields/values/DSCachedDataValue.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zentyr {
namespace {

constexpr double wholePercent = 100.0;

bool isZeroOrNaN(double number)
{
    return number == 0 || std::isnan(number);
}

/// The whole count in a number of hundredths that came from the server.
std::uint32_t toCount(double hundredths)
{
    constexpr double most = std::numeric_limits<std::uint32_t>::max();
    // The division leaves a whole count and a fraction that the cast drops: 300 gives 3, and 1250
    // gives 12. Values at or below zero and NaN fail the test and give 0, and the upper limit
    // keeps the cast within range.
    return hundredths > 0 ? static_cast<std::uint32_t>(std::min(hundredths / numberScale, most)) : 0;
}

void addToSum(SummarySlot& sum, double number, bool isZero)
{
    // The zero marker lasts only while nothing but zeros has been added. An empty slot that gets 0
    // is marked; a later 500 makes it a number, and a further 0 then leaves 500. The other branch
    // relies on getNumber giving 0 for a slot that is empty or marked.
    if (isZero && (sum.isEmpty() || sum.isZero()))
        sum.setZero();
    else
        sum.setNumber(sum.getNumber() + number);
}

// The result is passed by value, because storing it replaces the accumulator that produced it.
// Types that are not numeric are dealt with before the zero test, which needs a number. A NaN
// result is stored as zero.
void storeResult(SummarySlot& slot, ValueBytes result, ValueType type)
{
    if (result.isNull())
        slot.setEmpty();
    else if (!isNumericType(type))
        slot.setValue(std::move(result));
    else if (isZeroOrNaN(valueToNumber(type, result.get())))
        slot.setZero();
    else if (isIntegerType(type))
        slot.setCount(valueAs<std::uint32_t>(result.get()));
    else
        slot.setNumber(valueAs<double>(result.get()));
}

} // namespace

// The list and the slots

void DSSummaryValues::makeSlots(RefPtr<DSSummaryInfoList> list, std::size_t size)
{
    // Small sets use the slots inside the object and allocate nothing. Those are reused, so they
    // are emptied here even when the set moves to allocated ones.
    m_slots = size > inlineSlots ? std::make_unique<SummarySlot[]>(size) : nullptr;
    for (SummarySlot& each : m_inline)
        each.setEmpty();
    m_list = std::move(list);
    m_size = static_cast<std::uint32_t>(size);
    m_isFinished = false;
}

void DSSummaryValues::attach(RefPtr<DSSummaryInfoList> list)
{
    // The size is read before the list is moved away.
    const std::size_t size = list ? list->size() : 0;
    makeSlots(std::move(list), size);
}

void DSSummaryValues::setList(RefPtr<DSSummaryInfoList> list)
{
    // The list is kept without any slots; setResult attaches it when the first result arrives.
    makeSlots(std::move(list), 0);
}

void DSSummaryValues::assign(const DSSummaryValues& other)
{
    if (this == &other)
        return;
    // The new slots start empty and unfinished, as the merge below needs: onto older contents it
    // would add.
    makeSlots(other.isAttached() ? other.m_list : nullptr, other.m_size);
    if (!other.m_isFinished) {
        ignoreStatus(mergeAll(other)); // A summary can always be merged from itself.
        return;
    }
    // Finished results are copied, since mergeValue refuses them where the accumulator is gone.
    for (std::size_t i = 0; i < m_size; ++i)
        slot(i).copyResult(other.getRawValue(i));
    m_isFinished = true;
}

void DSSummaryValues::takeOver(DSSummaryValues& other)
{
    if (this == &other)
        return;
    // The list is shared and not moved, so the other set is left as setList would leave it: with
    // its descriptions but no slots.
    m_list = other.m_list;
    // All inline slots are exchanged, not just the first m_size, so that nothing of this set's
    // earlier contents remains.
    for (std::size_t i = 0; i < inlineSlots; ++i)
        m_inline[i] = std::exchange(other.m_inline[i], {});
    m_slots = std::move(other.m_slots);
    m_size = std::exchange(other.m_size, 0);
    m_isFinished = std::exchange(other.m_isFinished, false);
}

std::optional<std::size_t> DSSummaryValues::find(const RDFieldDefinition& summary) const
{
    for (std::size_t i = 0; i < m_size; ++i) {
        // Summaries are matched by identity. The field of a deleted one is null and matches
        // nothing.
        if (getSummaryField(i) == &summary)
            return i;
    }
    return std::nullopt;
}

Status DSSummaryValues::indexOf(const RDFieldDefinition& summary, std::size_t& index) const
{
    const std::optional<std::size_t> found = find(summary);
    // On failure the index is one that no set reaches, so a caller that goes on with it fails the
    // range check.
    index = found.value_or(std::numeric_limits<std::size_t>::max());
    return found ? Status::ok : reportError(Status::notSupported);
}

// Feeding

Status DSSummaryValues::checkFeedable(std::size_t index) const
{
    return index < m_size && !m_isFinished ? Status::ok : reportError(Status::notSupported);
}

Status DSSummaryValues::ensureAccumulator(std::size_t index)
{
    if (slot(index).getAccumulator())
        return Status::ok;

    const DSSummary* listOwner = nullptr;
    // Only earlier slots can own the list. Feeding in index order creates the owner first; a
    // summary that is fed before its possible owner finds no accumulator there and gets a list of
    // its own.
    for (std::size_t i = 0; i < index && !listOwner; ++i) {
        if (info(index).canShareListWith(info(i)))
            listOwner = slot(i).getAccumulator();
    }
    std::unique_ptr<DSSummary> accumulator = info(index).createAccumulator(listOwner);
    // Sums and counts do not come here, so null means that the operation's code is unknown, or
    // that there is no accumulator for it.
    if (!accumulator)
        return reportError(Status::memoryFull);
    slot(index).setAccumulator(std::move(accumulator));
    return Status::ok;
}

Status DSSummaryValues::addRecord(std::size_t index, SummaryRecord& record, bool force)
{
    SummaryInputs inputs;
    RETURN_IF_ERROR(readFeedableInputs(index, record, force, inputs));
    return inputs.feeds ? takeInputs(index, inputs.bytes, inputs.secondBytes) : Status::ok;
}

Status DSSummaryValues::addRecordWith(SummaryRecord& record, DSSummaryValues& other)
{
    // One reading of the record can serve both sets only if they have the same descriptions at the
    // same indexes. Otherwise each set reads the record for itself.
    if (other.m_list.get() != m_list.get() || other.m_size != m_size) {
        for (std::size_t i = 0; i < m_size; ++i)
            RETURN_IF_ERROR(addRecord(i, record));
        for (std::size_t i = 0; i < other.m_size; ++i)
            RETURN_IF_ERROR(other.addRecord(i, record));
        return Status::ok;
    }
    for (std::size_t i = 0; i < m_size; ++i) {
        // Both sets are checked before either takes the value, so that a set which cannot be fed
        // does not leave the two apart at this index.
        RETURN_IF_ERROR(checkFeedable(i));
        RETURN_IF_ERROR(other.checkFeedable(i));
        SummaryInputs inputs;
        RETURN_IF_ERROR(readInputs(i, record, false, inputs));
        if (!inputs.feeds)
            continue;
        RETURN_IF_ERROR(takeInputs(i, inputs.bytes, inputs.secondBytes));
        RETURN_IF_ERROR(other.takeInputs(i, inputs.bytes, inputs.secondBytes));
    }
    return Status::ok;
}

// There are three outcomes. Without `feeds` the record is passed over: the summary is deferred, or
// the second field has no value. With `feeds` and null bytes the record counts as present but
// without a value. Otherwise the bytes are there to be added.
Status DSSummaryValues::readInputs(std::size_t index, SummaryRecord& record, bool force, SummaryInputs& inputs) const
{
    inputs = {};
    const DSSummaryInfo& summary = info(index);
    if (summary.isDeferred() && !force)
        return Status::ok;
    if (RDFieldDefinition* field = summary.getInputField())
        RETURN_IF_ERROR(record.getValueBytesHinted(*field, inputs.bytes, summary.inputFieldHint()));
    // A record without a value still tells a count that it has records.
    if (inputs.bytes) {
        if (RDFieldDefinition* field = summary.getSecondField()) {
            RETURN_IF_ERROR(record.getValueBytesHinted(*field, inputs.secondBytes, summary.secondFieldHint()));
            if (!inputs.secondBytes)
                return Status::ok;
        }
    }
    inputs.feeds = true;
    return Status::ok;
}

Status DSSummaryValues::readFeedableInputs(std::size_t index, SummaryRecord& record, bool force,
                                           SummaryInputs& inputs) const
{
    RETURN_IF_ERROR(checkFeedable(index));
    return readInputs(index, record, force, inputs);
}

Status DSSummaryValues::takeInputs(std::size_t index, const void* bytes, const void* secondBytes)
{
    if (!bytes) {
        // Records without values count 0, which is not the same as no records.
        if (info(index).getOperation() == SummaryOperation::count && slot(index).isEmpty())
            slot(index).setCount(0);
        return Status::ok;
    }
    // The reset comes after the test for a value, so a record without one leaves the latest value
    // standing.
    if (info(index).keepsLatestOnly())
        resetSlot(index);
    return addValue(index, bytes, secondBytes);
}

Status DSSummaryValues::addValue(std::size_t index, const void* bytes, const void* secondBytes)
{
    const DSSummaryInfo& summary = info(index);
    SummarySlot& own = slot(index);
    switch (summary.getOperation()) {
    case SummaryOperation::sum: {
        const double number = summary.inputToNumber(bytes);
        addToSum(own, number, number == 0);
        return Status::ok;
    }
    case SummaryOperation::count:
        // A count that is fed from a source adds the source's count, which arrives in hundredths:
        // 300 adds 3. Any other count adds 1 for the record, whatever its value is.
        own.setCount(own.getCount() + (summary.isFedFromSource() ? toCount(summary.inputToNumber(bytes)) : 1));
        return Status::ok;
    default:
        // The accumulator is made at the first value, so a summary that gets none keeps an empty
        // slot.
        RETURN_IF_ERROR(ensureAccumulator(index));
        return own.getAccumulator()->addValue(summary, bytes, secondBytes);
    }
}

Status DSSummaryValues::addRecordFor(const RDFieldDefinition& summary, SummaryRecord& record, bool force)
{
    std::size_t index = 0;
    RETURN_IF_ERROR(indexOf(summary, index));
    return addRecord(index, record, force);
}

Status DSSummaryValues::addRecordForIndexes(SummaryRecord& record, std::span<const std::uint32_t> indexes, bool force)
{
    if (!isAttached())
        return Status::ok;
    // A level's record-fed sums and counts take each record here, as addRecord would, with the list, the slots and
    // each summary's description found once; the other operations, a running input and a record without the input's
    // value go through takeInputs.
    const DSSummaryInfoList& list = *m_list;
    // This must choose the storage just as makeSlots does.
    SummarySlot* const slots = m_size <= inlineSlots ? m_inline.data() : m_slots.get();
    for (const std::uint32_t index : indexes) {
        // The check is made for each index, so an empty span succeeds on a finished set too.
        if (index >= m_size || m_isFinished)
            return reportError(Status::notSupported);
        const DSSummaryInfo& summary = list[index];
        if (summary.isDeferred() && !force)
            continue;
        const void* bytes = nullptr;
        if (RDFieldDefinition* field = summary.getInputField())
            RETURN_IF_ERROR(record.getValueBytesHinted(*field, bytes, summary.inputFieldHint()));
        const void* secondBytes = nullptr;
        if (bytes) {
            if (RDFieldDefinition* field = summary.getSecondField()) {
                RETURN_IF_ERROR(record.getValueBytesHinted(*field, secondBytes, summary.secondFieldHint()));
                // As in readInputs, a missing second value passes the record over, and a missing
                // first value goes on to takeInputs.
                if (!secondBytes)
                    continue;
            }
            // A running input needs the reset in takeInputs, so it must not take the short ways
            // below.
            if (!summary.keepsLatestOnly()) {
                if (summary.getOperation() == SummaryOperation::sum) {
                    const double number = summary.inputToNumber(bytes);
                    // A sum that holds a number already adds to it in place, as addToSum would.
                    if (double* held = slots[index].heldNumber())
                        *held += number;
                    else
                        addToSum(slots[index], number, number == 0);
                    continue;
                }
                // A count with a source has to read the number that it was given, and not just add
                // 1, so it is left to addValue.
                if (summary.getOperation() == SummaryOperation::count && !summary.isFedFromSource()) {
                    if (std::uint32_t* held = slots[index].heldCount())
                        ++*held;
                    else
                        slots[index].setCount(1);
                    continue;
                }
            }
        }
        RETURN_IF_ERROR(takeInputs(index, bytes, secondBytes));
    }
    return Status::ok;
}

void DSSummaryValues::resetSlot(std::size_t index)
{
    SummarySlot& own = slot(index);
    if (DSSummary* accumulator = own.getAccumulator())
        accumulator->reset();
    else if (!own.isZero())
        own.setEmpty();
}

void DSSummaryValues::resetSummary(const RDFieldDefinition& summary)
{
    if (const std::optional<std::size_t> index = find(summary))
        resetSlot(*index);
}

// Merging

Status DSSummaryValues::mergeValue(std::size_t index, const DSSummaryValues& other, std::size_t otherIndex)
{
    RETURN_IF_ERROR(checkFeedable(index));
    const DSSummaryInfo& summary = info(index);
    // The index is tested first, since asking for the description of one out of range would read
    // past the other list.
    if (otherIndex >= other.m_size || !summary.canMergeFrom(other.info(otherIndex)))
        return reportError(Status::notSupported);

    const SummarySlot& theirs = other.getRawValue(otherIndex);
    SummarySlot& own = slot(index);
    // Leaving early keeps the own slot empty too, and creates no accumulator for nothing. A count
    // of 0 is not empty, so it is merged and still tells that there were records.
    if (theirs.isEmpty())
        return Status::ok;
    if (summary.getOperation() == SummaryOperation::sum) {
        // Their zero marker is passed on, so a sum of nothing but zeros stays marked through the
        // merge.
        addToSum(own, theirs.getNumber(), theirs.isZero());
    } else if (summary.getOperation() == SummaryOperation::count) {
        own.setCount(own.getCount() + theirs.getCount());
    } else if (const DSSummary* accumulator = theirs.getAccumulator()) {
        RETURN_IF_ERROR(ensureAccumulator(index));
        own.getAccumulator()->merge(*accumulator, summary);
    } else {
        return reportError(Status::notSupported); // A finished result has lost what a merge needs.
    }
    return Status::ok;
}

Status DSSummaryValues::mergeAll(const DSSummaryValues& other)
{
    // Slots are paired by index alone. canMergeFrom compares operations and types but not fields,
    // so the caller must see to it that both lists describe the same summaries in the same order.
    for (std::size_t i = 0; i < std::min(m_size, other.m_size); ++i)
        RETURN_IF_ERROR(mergeValue(i, other, i));
    return Status::ok;
}

Status DSSummaryValues::mergeFrom(const DSSummaryValues& other, std::span<const std::uint32_t> indexes)
{
    if (!isAttached() || !other.isAttached())
        return Status::ok;
    for (const std::uint32_t index : indexes) {
        // mergeValue checks this again, but the index has to be valid before its description is
        // asked for the source index.
        RETURN_IF_ERROR(checkFeedable(index));
        RETURN_IF_ERROR(mergeValue(index, other, info(index).getSourceIndex()));
    }
    return Status::ok;
}

// Reading while accumulating

ValueBytes DSSummaryValues::getResultSoFar(std::size_t index) const
{
    const SummarySlot& own = getRawValue(index);
    if (const DSSummary* accumulator = own.getAccumulator())
        return accumulator->getResult(info(index));
    // A count that has seen no record gives 0, where other operations have no result. The result
    // is the plain one for percentages too.
    if (own.isEmpty() && info(index).isCounting()) {
        constexpr std::uint32_t none = 0;
        return {ValueType::uint32, &none};
    }
    return {info(index).getResultType(), own.getBytes()};
}

Status DSSummaryValues::indexWhileAccumulating(const RDFieldDefinition& summary, std::size_t& index) const
{
    RETURN_IF_ERROR(indexOf(summary, index));
    // A finished set is refused here, just as getResultPointer refuses one that is not finished.
    return m_isFinished ? reportError(Status::notSupported) : Status::ok;
}

Status DSSummaryValues::getResultDataValue(RDFieldDefinition& summary, FieldValueRef& value) const
{
    value = nullptr;
    std::size_t index = 0;
    RETURN_IF_ERROR(indexWhileAccumulating(summary, index));
    // No result yet is a success with a null value; failure means that the summary is not in the
    // set, or that the set is finished.
    if (ValueBytes result = getResultSoFar(index); !result.isNull())
        value = makeRef<DSCachedDataValue>(&summary, std::move(result));
    return Status::ok;
}

Status DSSummaryValues::getNumericValue(const RDFieldDefinition& summary, std::optional<double>& number) const
{
    number.reset();
    std::size_t index = 0;
    RETURN_IF_ERROR(indexWhileAccumulating(summary, index));
    const SummarySlot& own = getRawValue(index);
    if (const DSSummary* accumulator = own.getAccumulator())
        number = accumulator->getNumericResult();
    else if (!own.isEmpty())
        number = valueToNumber(info(index).getResultType(), own.getBytes());
    return Status::ok;
}

Status DSSummaryValues::getNumberSoFar(const RDFieldDefinition& summary, std::optional<double>& number) const
{
    number.reset();
    std::size_t index = 0;
    RETURN_IF_ERROR(indexWhileAccumulating(summary, index));
    // A count's result so far is a count whatever its summary's type; an empty one is 0.
    const ValueType type = info(index).isCounting() ? ValueType::int32 : info(index).getResultType();
    // A text or another type without a number succeeds and leaves `number` empty.
    if (!isNumericType(type))
        return Status::ok;
    if (const ValueBytes result = getResultSoFar(index); !result.isNull())
        number = valueToNumber(type, result.get());
    return Status::ok;
}

bool DSSummaryValues::hasValue(const RDFieldDefinition& summary) const
{
    const std::optional<std::size_t> index = find(summary);
    // An untouched count has no value here, although getResultSoFar gives 0 for it.
    return index && !getRawValue(*index).isEmpty();
}

int DSSummaryValues::compareSummary(const DSSummaryValues& other, const RDFieldDefinition& summary) const
{
    const std::optional<std::size_t> index = find(summary);
    // Each set is searched for itself, because the two may have different lists.
    const std::optional<std::size_t> otherIndex = other.find(summary);
    const bool hasMine = index && !getRawValue(*index).isEmpty();
    const bool hasTheirs = otherIndex && !other.getRawValue(*otherIndex).isEmpty();
    if (!hasMine || !hasTheirs)
        return compareNumbers(hasMine, hasTheirs);

    const SummarySlot& mine = getRawValue(*index);
    const SummarySlot& theirs = other.getRawValue(*otherIndex);
    // Two accumulators compare their results by the summary's order. The lines below serve sums
    // and counts, which have no accumulator.
    if (mine.getAccumulator() && theirs.getAccumulator())
        return mine.getAccumulator()->compare(*theirs.getAccumulator(), info(*index));
    if (info(*index).isCounting())
        return compareNumbers(mine.getCount(), theirs.getCount());
    return compareNumbers(mine.getNumber(), theirs.getNumber());
}

// Finished results

void DSSummaryValues::finish()
{
    // Sums and counts are results already and stay as they are. A second call finds no
    // accumulators and changes nothing.
    for (std::size_t i = 0; i < m_size; ++i) {
        if (const DSSummary* accumulator = slot(i).getAccumulator())
            storeResult(slot(i), accumulator->getResult(info(i)), info(i).getResultType());
    }
    m_isFinished = isAttached();
}

Status DSSummaryValues::setResult(std::size_t index, const void* bytes, std::size_t length, bool isZero)
{
    // A set that was only given its list gets its slots here.
    if (!isAttached())
        attach(m_list);
    if (index >= m_size)
        return reportError(Status::notSupported);
    // Finishing first turns the accumulators in the other slots into results, so the set does not
    // end up half finished.
    if (!m_isFinished)
        finish();

    // The field's type goes before the operation, since a count that has been made a percentage is a number.
    const RDFieldDefinition* summary = getSummaryField(index);
    const ValueType type = summary ? summary->getValueType() : info(index).getResultType();
    SummarySlot& own = slot(index);
    // Null goes before the zero flag: no bytes means no result, even if the flag is set.
    if (!bytes) {
        own.setEmpty();
    } else if (isZero) {
        own.setZero();
    } else if (type == ValueType::number || type == ValueType::currency) {
        own.setNumber(valueAs<double>(bytes));
    } else if (info(index).isCounting()) {
        own.setCount(valueAs<std::uint32_t>(bytes));
    } else {
        ValueBytes value;
        // Only this branch uses the length; numbers and counts are read at their own size.
        value.assign(bytes, length);
        own.setValue(std::move(value));
    }
    return Status::ok;
}

SummaryResultInfo DSSummaryValues::getResultInfo(std::size_t index) const
{
    const SummarySlot& own = getRawValue(index);
    return {own.getBytes(), own.isZero(), info(index).isPercentageBaseCopy()};
}

Status DSSummaryValues::getResultPointer(const RDFieldDefinition& summary, const void*& bytes) const
{
    bytes = nullptr;
    std::size_t index = 0;
    RETURN_IF_ERROR(indexOf(summary, index));
    if (!m_isFinished)
        return reportError(Status::notSupported);
    // Null with success means that there is no result. The pointer should not be kept beyond the
    // next change to the slot.
    bytes = getRawValue(index).getBytes();
    return Status::ok;
}

double DSSummaryValues::percentageOf(double value, double base)
{
    // The quotient is scaled to percent and then to hundredths: 3000 of 12000 is 0.25, then 25,
    // then 2500.
    return value / base * wholePercent * numberScale;
}

Status DSSummaryValues::makePercentage(const RDFieldDefinition& summary, const void* baseBytes)
{
    if (!baseBytes)
        return Status::ok;
    const void* bytes = nullptr;
    // This also makes sure that the set is finished and holds the summary, so find below cannot
    // come back empty.
    RETURN_IF_ERROR(getResultPointer(summary, bytes));

    const std::size_t index = *find(summary);
    // This is the type before the percentage, and the base must be of the same type. A count's
    // slot holds a double afterwards, so this must run once at most for each result: a second run
    // would read that double as an integer.
    const ValueType type = info(index).getResultType();
    const double base = valueToNumber(type, baseBytes);
    if (bytes && !isZeroOrNaN(base) && !slot(index).isZero())
        slot(index).setNumber(percentageOf(valueToNumber(type, bytes), base));
    return Status::ok;
}

} // namespace zentyr
