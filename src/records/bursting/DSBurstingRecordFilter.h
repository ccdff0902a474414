// DSBurstingRecordFilter answers a record selection, as far as it can, from the bursting indexes instead of from the
// records. The data source builds it from the report's selection filter for one evaluation; the data view takes the
// bits.
//
// Each condition that an index can answer becomes a list of positions in the index's final run; the rest are dropped
// from the tree, or kept as plain conditions when asked. Evaluating the tree gives 125 bytes (1,000 bits) for each
// batch of saved records. The result is exact only when nothing was dropped; otherwise it selects a superset of the
// records that the selection takes, and `resultKind` says so.
#pragma once

#include "records/selection/DSSelectionFilter.h"
#include "support/Status.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace zentyr {

class SRBurstingIndexSet;

/// What the evaluated bits mean.
enum class BurstingResultKind {
    exact = 0,      ///< every condition was answered
    reducedAnd = 1, ///< conditions were dropped under an AND at the top: the bits are a pre-selection
    reducedOr = 2,  ///< conditions were dropped under an OR at the top
    unusable = 3,   ///< nothing was answered: the bits say nothing
};

/// A node of the filter's tree: a junction, a condition that an index answers, or one kept as it is.
struct BurstingFilterNode
{
    enum class Kind {
        allOf,
        anyOf,
        condition,
        indexedCondition,
        other, ///< a part of the selection that is no field condition: never answered
    };

    Kind kind = Kind::condition;
    std::vector<BurstingFilterNode> children;
    FieldCondition condition;
    /// Of an indexed condition: pairs of first and last positions in the index's final run.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> positions;
};

class DSBurstingRecordFilter
{
public:
    /// A condition that spans more distinct values than this, and that many times 33 exceeds the records, reads too
    /// much of the index to be worth it.
    static constexpr std::uint32_t mostUsefulValues = 500;
    static constexpr std::uint32_t selectivityFactor = 33;

    /// `savedRecordCount` decides whether a condition is selective enough. The set must outlive the filter.
    DSBurstingRecordFilter(SRBurstingIndexSet& indexes, std::uint16_t batchCount, std::uint32_t savedRecordCount,
                           bool keepUnanswered);

    /// Takes the selection's tree, marks what the indexes answer and drops the rest.
    Status update(const DSSelectionFilter& selection);

    BurstingResultKind resultKind() const;
    bool wasReduced() const { return m_reduced; }

    /// The tree as reduced, with answered conditions marked as indexed ones.
    const BurstingFilterNode* root() const { return m_root ? &*m_root : nullptr; }

    /// The bits of the records that may satisfy the tree, for batches of the given record counts. Without a tree,
    /// every bit.
    Status evaluate(std::span<const std::uint32_t> recordsPerBatch, std::vector<std::uint8_t>& bits);

private:
    static BurstingFilterNode convert(const DSFilterNode& node);
    Status mark(BurstingFilterNode& node);
    Status positionsOf(FieldCondition& condition, BurstingFilterNode& node, bool& usable);
    /// Gives whether the node stays.
    bool reduce(BurstingFilterNode& node);
    Status evaluateNode(const BurstingFilterNode& node, std::span<const std::uint32_t> recordsPerBatch,
                        std::vector<std::uint8_t>& bits);
    Status setIndexedBits(const BurstingFilterNode& node, std::span<const std::uint32_t> recordsPerBatch,
                          std::vector<std::uint8_t>& bits);

    SRBurstingIndexSet& m_indexes;
    std::uint16_t m_batchCount;
    std::uint32_t m_savedRecordCount;
    bool m_keepUnanswered;
    bool m_reduced = false;
    std::optional<BurstingFilterNode> m_root;
};

/// A window of record bits that the formula interface reads: bit i is record first + i.
struct RecordBitWindow
{
    std::uint32_t first = 0;
    std::uint32_t bitCount = 0;
    std::vector<std::uint8_t> bits;

    /// False outside the window.
    bool testRecord(std::uint32_t record, bool& bit) const;

    /// The record numbers of up to |count| set bits from the record on, forward, or backward for a negative count.
    void collectSetRecords(std::uint32_t record, std::int32_t count, std::vector<std::uint32_t>& records) const;
};

} // namespace zentyr
