/*
 * Answers a record selection from the bursting indexes with a bitmap that has a row for each batch
 * and a bit for each record. `update` copies the selection's filter tree, gives the conditions
 * that an index can answer the positions of their values, and cuts off the rest unless told to
 * keep unanswered conditions. `evaluate` turns the remaining tree into bits and `resultKind` tells
 * how these relate to the selection, so both depend on the state that the last `update` left.
 * `RecordBitWindow` looks up bits by record number.
 */
#include "records/bursting/DSBurstingRecordFilter.h"

#include "fields/RDFieldDefinition.h"
#include "records/bursting/SRBurstingIndexSet.h"
#include "support/buffers/BufferMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>

namespace zentyr {

namespace {

using Operator = ConditionOperator;

// The positions found for a negated test are those of its positive form, and setIndexedBits() uses
// this answer to turn the bits round afterwards. isNotNull counts as the negation of isNull.
bool isNegated(Operator test)
{
    switch (test) {
    case Operator::notEqual:
    case Operator::notBetween:
    case Operator::notOneOf:
    case Operator::notInRanges:
    case Operator::notLike:
    case Operator::likeNone:
    case Operator::notStartsWith:
    case Operator::startsWithNone:
    case Operator::isNotNull: return true;
    default: return false;
    }
}

/// Marks records `first` to `last` of a batch's row.
void setRange(std::span<std::uint8_t> row, std::uint32_t first, std::uint32_t last)
{
    // Keeps the writes inside the row: with a row of 4 bytes, last becomes at most 31. If first
    // lies beyond last, nothing is marked.
    last = std::min<std::uint32_t>(last, static_cast<std::uint32_t>(row.size() * 8) - 1);
    for (std::uint32_t record = first; record <= last; ++record)
        row[record / 8] |= static_cast<std::uint8_t>(1u << (record % 8));
}

// An entry holds its records either as one range or as a bitmap. The range is first spread into a
// bitmap, so that one loop can add either form to the row or, with `clear`, take it out.
void addEntry(std::span<std::uint8_t> row, const SRBatchBurstingIndex& entry, bool clear)
{
    std::array<std::uint8_t, SRBatchBurstingIndex::bitmapBytes> bits{};
    if (entry.isRange) {
        if (entry.first == SRBatchBurstingIndex::empty)
            return;
        setRange(bits, entry.first, entry.last);
    } else {
        bits = entry.bits;
    }
    for (std::size_t byte = 0; byte < row.size(); ++byte)
        row[byte] = clear ? static_cast<std::uint8_t>(row[byte] & ~bits[byte])
                          : static_cast<std::uint8_t>(row[byte] | bits[byte]);
}

} // namespace

DSBurstingRecordFilter::DSBurstingRecordFilter(SRBurstingIndexSet& indexes, std::uint16_t batchCount,
                                               std::uint32_t savedRecordCount, bool keepUnanswered)
    : m_indexes(indexes),
      m_batchCount(batchCount),
      m_savedRecordCount(savedRecordCount),
      m_keepUnanswered(keepUnanswered)
{}

// Copies the tree, because mark() rewrites conditions and reduce() erases nodes, which must not
// reach the selection's own tree.
BurstingFilterNode DSBurstingRecordFilter::convert(const DSFilterNode& node)
{
    BurstingFilterNode converted;
    switch (node.kind) {
    case DSFilterNode::Kind::allOf:
    case DSFilterNode::Kind::anyOf:
        converted.kind =
            node.kind == DSFilterNode::Kind::allOf ? BurstingFilterNode::Kind::allOf : BurstingFilterNode::Kind::anyOf;
        for (const DSFilterNode& child : node.children)
            converted.children.push_back(convert(child));
        break;
    // A condition already marked as indexed in the selection starts as a plain one here, since
    // mark() decides that anew from the bursting indexes.
    case DSFilterNode::Kind::condition:
    case DSFilterNode::Kind::indexedCondition:
        converted.kind = BurstingFilterNode::Kind::condition;
        converted.condition = node.condition;
        break;
    default: converted.kind = BurstingFilterNode::Kind::other; break;
    }
    return converted;
}

Status DSBurstingRecordFilter::update(const DSSelectionFilter& selection)
{
    // The earlier result goes first, so a selection without a filter leaves no tree, and
    // evaluate() then selects every record.
    m_root.reset();
    m_reduced = false;
    if (!selection.root())
        return Status::ok;
    CSTraceScope trace;
    trace.start(L"Update filter from bursting index.");
    m_root = convert(*selection.root());
    RETURN_IF_ERROR(mark(*m_root));
    // When the root itself goes, nothing restricts the records any more, which is the same state
    // as having no filter.
    if (!reduce(*m_root))
        m_root.reset();
    return Status::ok;
}

Status DSBurstingRecordFilter::mark(BurstingFilterNode& node)
{
    if (node.kind == BurstingFilterNode::Kind::allOf || node.kind == BurstingFilterNode::Kind::anyOf) {
        for (BurstingFilterNode& child : node.children)
            RETURN_IF_ERROR(mark(child));
        return Status::ok;
    }
    // A condition on a field without an index stays a plain condition, and reduce() decides what
    // becomes of it.
    if (node.kind != BurstingFilterNode::Kind::condition || !m_indexes.findIndexForField(node.condition.field))
        return Status::ok;

    bool usable = false;
    RETURN_IF_ERROR(positionsOf(node.condition, node, usable));
    CSTraceScope trace;
    trace.logEventBool(L"Determine if bursting used", node.condition.field->getName(), usable);
    // The positions are cleared on refusal because positionsOf() may give up at a later range
    // after it has stored earlier ones.
    if (usable)
        node.kind = BurstingFilterNode::Kind::indexedCondition;
    else
        node.positions.clear();
    return Status::ok;
}

// Finds the positions, in the index's sorted list of distinct values, that the condition's
// positive form covers. A condition that the index cannot answer is no error: the result is ok
// with `usable` false.
Status DSBurstingRecordFilter::positionsOf(FieldCondition& condition, BurstingFilterNode& node, bool& usable)
{
    usable = false;
    node.positions.clear();
    SRFieldBurstingIndex* index = m_indexes.findIndexForField(condition.field);
    // Tests without a case below, such as notEqual, have to become ranges here or they end as
    // notSupported. The condition is the node's own, so setIndexedBits() later sees the rewritten
    // test.
    condition.toRangeForm();

    switch (condition.test) {
    case Operator::isNull:
    case Operator::isNotNull: {
        std::uint32_t position = 0;
        bool found = false;
        // Without a null in the index there are no positions, yet the condition stays usable:
        // isNull then selects no record and isNotNull all of them.
        RETURN_IF_ERROR(index->findInFinalRun(nullptr, true, position, found));
        if (found)
            node.positions.emplace_back(position, position);
        break;
    }
    case Operator::between:
    case Operator::notBetween:
    case Operator::inRanges:
    case Operator::notInRanges: {
        const std::uint32_t count = index->distinctValueCount();
        // The values come in pairs of lower and upper bound, and a bound that is not set leaves
        // its side of the range open.
        for (std::size_t at = 0; at + 1 < condition.values.size(); at += 2) {
            const FieldBound& lower = condition.values[at];
            const FieldBound& upper = condition.values[at + 1];
            // Bounds that the index cannot look up, or a range that wraps (times through midnight), leave the
            // condition to the records.
            for (const FieldBound* bound : {&lower, &upper}) {
                if (*bound && ((*bound)->referencedField || (*bound)->isParameterReference ||
                               (*bound)->type != index->valueType()))
                    return Status::ok;
            }
            if (lower && upper && upper->isLessThan(*lower, m_indexes.host().stringComparison()))
                return Status::ok;

            // Null stands at position 0 when the index has one, so a range without a lower bound
            // starts after it.
            std::uint32_t start = index->hasNull() ? 1 : 0;
            bool lowerFound = false;
            if (lower) {
                // For a value that is absent, the search gives the place where it would stand,
                // which is that of the next greater value. With 10, 20, 30 at positions 0 to 2, a
                // lower bound of 15 starts at 1, and an exclusive 20 moves on to 2.
                RETURN_IF_ERROR(
                    index->findInFinalRun(static_cast<const std::byte*>(lower->bytes.get()), false, start, lowerFound));
                if (lowerFound && !lower->inclusive)
                    ++start;
                // Every indexed value lies below this range, so it adds nothing, but the ranges
                // after it may still match.
                if (start >= count)
                    continue;
            }
            // A range of one value, which is already found, needs no second search.
            if (lower && upper && lowerFound && lower->inclusive && upper->inclusive &&
                lower->isEqual(*upper, m_indexes.host().stringComparison())) {
                node.positions.emplace_back(start, start);
                continue;
            }
            // Signed, since the end can fall before the first position: with 10 as the smallest
            // value at position 0, an upper bound of 5 gives -1 and the range is dropped below.
            std::int64_t end = static_cast<std::int64_t>(count) - 1;
            if (upper) {
                std::uint32_t position = 0;
                bool found = false;
                RETURN_IF_ERROR(
                    index->findInFinalRun(static_cast<const std::byte*>(upper->bytes.get()), false, position, found));
                // With 10, 20, 30 at positions 0 to 2, an inclusive 20 ends at 1 and an exclusive
                // 20 at 0. An absent 25 would stand at 2, so it ends at 1 either way.
                end = found && upper->inclusive ? std::int64_t{position} : std::int64_t{position} - 1;
            }
            if (end >= std::int64_t{start} && end >= 0)
                node.positions.emplace_back(start, static_cast<std::uint32_t>(end));
        }
        break;
    }
    // These tests get no positions and leave `usable` false, so mark() keeps the node a plain
    // condition.
    case Operator::anyValue:
    case Operator::inPeriod:
    case Operator::notInPeriod:
    case Operator::isTrue:
    case Operator::isFalse:
    case Operator::like:
    case Operator::notLike:
    case Operator::likeAny:
    case Operator::likeNone:
    case Operator::startsWith:
    case Operator::notStartsWith:
    case Operator::startsWithAny:
    case Operator::startsWithNone:
    case Operator::formula: return Status::ok;
    default: return reportError(Status::notSupported);
    }

    // Usable even without positions: no indexed value matches, which is an answer in itself.
    usable = true;
    std::uint64_t spanned = 0;
    for (const auto& [first, last] : node.positions) {
        spanned += last - first + 1;
        // A condition is refused when it spans many values both in absolute number and in
        // proportion to the saved records; a small number passes however few records there are.
        // The pairs (2, 5) and (9, 9) span 4 + 1 = 5 values.
        if (spanned > mostUsefulValues && selectivityFactor * spanned > m_savedRecordCount) {
            usable = false;
            node.positions.clear();
            break;
        }
    }
    return Status::ok;
}

// Returns whether the node stays in the tree, and notes in m_reduced that a part of the selection
// was dropped.
bool DSBurstingRecordFilter::reduce(BurstingFilterNode& node)
{
    // A node that goes stands for "any record": the bits then select more than the selection, never less. Under an
    // AND that only widens it; an OR that loses one of its branches would lose that branch's records, so it goes
    // whole.
    switch (node.kind) {
    case BurstingFilterNode::Kind::indexedCondition: return true;
    case BurstingFilterNode::Kind::condition:
        if (m_keepUnanswered)
            return true;
        m_reduced = true;
        return false;
    case BurstingFilterNode::Kind::allOf:
        // With A indexed and B not, "A and B" shrinks to "A". An AND that loses all its children
        // goes too, and its parent treats it like any other lost branch.
        std::erase_if(node.children, [this](BurstingFilterNode& child) { return !reduce(child); });
        return !node.children.empty();
    case BurstingFilterNode::Kind::anyOf:
        // The first lost branch settles it; the branches after it need no reducing, as they go
        // with the node.
        for (BurstingFilterNode& child : node.children) {
            if (!reduce(child)) {
                m_reduced = true;
                return false;
            }
        }
        return !node.children.empty();
    default: m_reduced = true; return false;
    }
}

BurstingResultKind DSBurstingRecordFilter::resultKind() const
{
    if (!m_root)
        return BurstingResultKind::unusable;
    // Nothing was dropped, so the tree still stands for the whole selection.
    if (!m_reduced)
        return BurstingResultKind::exact;
    if (m_root->kind == BurstingFilterNode::Kind::allOf)
        return BurstingResultKind::reducedAnd;
    // An OR at the root can survive reduced when an AND below it lost a branch: with C unanswered,
    // "A or (B and C)" becomes "A or B". A root that is a single condition either stays whole or
    // goes, so it is not found reduced.
    if (m_root->kind == BurstingFilterNode::Kind::anyOf)
        return BurstingResultKind::reducedOr;
    return BurstingResultKind::unusable;
}

Status DSBurstingRecordFilter::evaluate(std::span<const std::uint32_t> recordsPerBatch, std::vector<std::uint8_t>& bits)
{
    // Each batch has a row of bitmapBytes bytes, with record r of the batch at bit r % 8 of byte r
    // / 8.
    const std::size_t size = std::size_t{m_batchCount} * SRBatchBurstingIndex::bitmapBytes;
    if (!m_root) {
        // Without a tree all bits are set, including those past the last record of a batch that is
        // not full.
        bits.assign(size, 0xFF);
        return Status::ok;
    }
    return evaluateNode(*m_root, recordsPerBatch, bits);
}

Status DSBurstingRecordFilter::evaluateNode(const BurstingFilterNode& node,
                                            std::span<const std::uint32_t> recordsPerBatch,
                                            std::vector<std::uint8_t>& bits)
{
    const std::size_t size = std::size_t{m_batchCount} * SRBatchBurstingIndex::bitmapBytes;
    bits.assign(size, 0);
    switch (node.kind) {
    case BurstingFilterNode::Kind::allOf:
    case BurstingFilterNode::Kind::anyOf: {
        // Each child has a block of its own, so a nested junction never works on its parent's bits.
        std::vector<std::uint8_t> child;
        // The first child is copied instead of combined, because the bits start at zero and an AND
        // with them would stay empty.
        bool first = true;
        for (const BurstingFilterNode& each : node.children) {
            RETURN_IF_ERROR(evaluateNode(each, recordsPerBatch, child));
            if (first || node.kind == BurstingFilterNode::Kind::anyOf) {
                for (std::size_t byte = 0; byte < size; ++byte)
                    bits[byte] = first ? child[byte] : static_cast<std::uint8_t>(bits[byte] | child[byte]);
            } else {
                for (std::size_t byte = 0; byte < size; ++byte)
                    bits[byte] &= child[byte];
            }
            first = false;
        }
        return Status::ok;
    }
    case BurstingFilterNode::Kind::indexedCondition: return setIndexedBits(node, recordsPerBatch, bits);
    default: return Status::ok;
    }
}

// Sets the bits of the records behind each of the node's positions, then turns them round for a
// negated test. The bits must come in zeroed, as evaluateNode() leaves them.
Status DSBurstingRecordFilter::setIndexedBits(const BurstingFilterNode& node,
                                              std::span<const std::uint32_t> recordsPerBatch,
                                              std::vector<std::uint8_t>& bits)
{
    SRFieldBurstingIndex* index = m_indexes.findIndexForField(node.condition.field);
    if (!index)
        return reportError(Status::notSupported);
    const auto rowOf = [&](std::uint16_t batch) {
        return std::span(bits).subspan(std::size_t{batch} * SRBatchBurstingIndex::bitmapBytes,
                                       SRBatchBurstingIndex::bitmapBytes);
    };

    std::vector<SRBatchBurstingIndex> entries;
    for (const auto& [first, last] : node.positions) {
        for (std::uint32_t position = first; position <= last; ++position) {
            RETURN_IF_ERROR(index->batchesAt(position, entries));
            for (const SRBatchBurstingIndex& entry : entries) {
                // The batch number selects the row to write, so one beyond the batch count would
                // reach past the end of the bits.
                if (entry.batch >= m_batchCount)
                    return reportError(BufferError::damagedBlock);
                addEntry(rowOf(entry.batch), entry, false);
            }
        }
    }
    if (!isNegated(node.condition.test))
        return Status::ok;

    // A negated condition selects the records of each batch that the positive one does not...
    for (std::uint16_t batch = 0; batch < m_batchCount; ++batch) {
        // A batch without a record count is taken as empty, so that its row ends up all zero.
        const std::uint32_t records =
            batch < recordsPerBatch.size() ? std::min(recordsPerBatch[batch], SRBatchBurstingIndex::batchRecords) : 0;
        const std::span<std::uint8_t> row = rowOf(batch);
        // The flip stops at the last record, as bits beyond it stand for no record. With 13
        // records, (13 + 7) / 8 = 2 bytes are flipped and the others zeroed; then 13 % 8 = 5 gives
        // the mask 0x1F, which keeps bits 0 to 4 of byte 1.
        for (std::uint32_t byte = 0; byte < SRBatchBurstingIndex::bitmapBytes; ++byte)
            row[byte] = byte < (records + 7) / 8 ? static_cast<std::uint8_t>(~row[byte]) : 0;
        if (records % 8 != 0)
            row[records / 8] &= static_cast<std::uint8_t>((1u << (records % 8)) - 1);
    }
    // ...but never a null value, which a comparison does not select.
    if (index->hasNull()) {
        // Null is at position 0. The flip has just selected its records unless the test was
        // isNotNull, so they are taken out again here.
        RETURN_IF_ERROR(index->batchesAt(0, entries));
        for (const SRBatchBurstingIndex& entry : entries) {
            if (entry.batch < m_batchCount)
                addEntry(rowOf(entry.batch), entry, true);
        }
    }
    return Status::ok;
}

// The record bit window

bool RecordBitWindow::testRecord(std::uint32_t record, bool& bit) const
{
    // Taken in signed 64 bits, so that a record before the window gives a negative place instead
    // of wrapping to a large one.
    const std::int64_t at = std::int64_t{record} - first;
    // False means that the window does not cover the record; `bit` is then left as it was.
    if (at < 0 || at >= bitCount || static_cast<std::size_t>(at / 8) >= bits.size())
        return false;
    bit = (bits[static_cast<std::size_t>(at / 8)] & (1u << (at % 8))) != 0;
    return true;
}

// Walks from `record` forwards, or backwards for a negative count, until that many set records are
// found or the window ends. If the window starts at 100 and has 101, 104 and 105 set, record 105
// with count -2 gives 105, 104.
void RecordBitWindow::collectSetRecords(std::uint32_t record, std::int32_t count,
                                        std::vector<std::uint32_t>& records) const
{
    records.clear();
    const std::int64_t start = std::int64_t{record} - first;
    if (start < 0 || start >= bitCount)
        return;
    // Widened before the sign changes, since the smallest 32-bit value has no positive counterpart
    // in 32 bits.
    const std::int64_t wanted = count < 0 ? -std::int64_t{count} : count;
    const std::int64_t step = count < 0 ? -1 : 1;
    for (std::int64_t at = start; at >= 0 && at < bitCount && std::ssize(records) < wanted; at += step) {
        // A place that has no byte behind it counts as not set, and the walk goes on.
        if (static_cast<std::size_t>(at / 8) < bits.size() &&
            (bits[static_cast<std::size_t>(at / 8)] & (1u << (at % 8))))
            records.push_back(first + static_cast<std::uint32_t>(at));
    }
}

} // namespace zentyr
