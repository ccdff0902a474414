// The values of one level's summaries for one group or cell, which owns it.
//
// A set is attached to its level's list, fed with records and merged with other sets, finished once its group is
// complete, and then read:
//
//     values.attach(list);
//     RETURN_IF_ERROR(values.addRecordForIndexes(record, recordFedSummaries)); // for each record
//     RETURN_IF_ERROR(outerValues.mergeFrom(values, summariesFedByThisLevel));
//     values.finish();
//     RETURN_IF_ERROR(values.getResultPointer(summary, bytes));
//
// Numbers are in hundredths. A summary field or an index that the set lacks gives Status::notSupported, and so does
// feeding a finished set.
#pragma once

#include "fields/values/DSFieldDataValue.h"
#include "totals/summaries/DSSummaryInfoList.h"
#include "totals/summaries/SummaryRecord.h"
#include "totals/summaries/SummarySlot.h"

#include <array>
#include <optional>
#include <span>

namespace zentyr {

/// A finished result, as it is spilled and saved.
struct SummaryResultInfo
{
    const void* bytes = nullptr; ///< null for no value
    bool isZero = false;
    bool isPercentageBaseCopy = false;
};

class DSSummaryValues
{
public:
    DSSummaryValues() = default;
    DSSummaryValues(const DSSummaryValues& other) { assign(other); }
    DSSummaryValues& operator=(const DSSummaryValues&) = delete;
    virtual ~DSSummaryValues() = default;

    /// Starts again with no values. An empty list leaves the set detached.
    virtual void attach(RefPtr<DSSummaryInfoList> list);
    /// Detaches the set, and names the list that setResult will attach it to.
    void setList(RefPtr<DSSummaryInfoList> list);
    void clear() { setList(nullptr); }
    /// Becomes an independent copy.
    void assign(const DSSummaryValues& other);
    /// Leaves the other detached, with its list.
    void takeOver(DSSummaryValues& other);

    bool isAttached() const { return m_size != 0; }
    bool isFinished() const { return m_isFinished; }
    /// The number of summaries; 0 when detached.
    std::size_t size() const { return m_size; }
    DSSummaryInfoList* getList() const { return m_list.get(); }
    Status indexOf(const RDFieldDefinition& summary, std::size_t& index) const;

    // For an index below `size`

    RDSummaryFieldDefinitionBase* getSummaryField(std::size_t index) const { return info(index).getSummaryField(); }
    const SummarySlot& getRawValue(std::size_t index) const
    {
        return m_size <= inlineSlots ? m_inline[index] : m_slots[index];
    }
    /// Once the set is finished.
    SummaryResultInfo getResultInfo(std::size_t index) const;

    // While accumulating. With `force`, deferred summaries take the record too.

    Status addRecord(std::size_t index, SummaryRecord& record, bool force = false);
    Status addRecordFor(const RDFieldDefinition& summary, SummaryRecord& record, bool force = false);
    /// Each summary takes the record into these values and into `other`, a set of the same summaries: the record's
    /// inputs are read once for both.
    Status addRecordWith(SummaryRecord& record, DSSummaryValues& other);
    /// Does nothing to a detached set.
    Status addRecordForIndexes(SummaryRecord& record, std::span<const std::uint32_t> indexes, bool force = false);

    // Merges give Status::notSupported where DSSummaryInfo::canMergeFrom does not hold.

    /// Merges each of the other's summaries into the one of the same index.
    Status mergeAll(const DSSummaryValues& other);
    /// Merges into each of these summaries the other's summary that has its source index.
    Status mergeFrom(const DSSummaryValues& other, std::span<const std::uint32_t> indexes);
    Status mergeValue(std::size_t index, const DSSummaryValues& other, std::size_t otherIndex);

    /// Does nothing for a summary that the set lacks.
    virtual void resetSummary(const RDFieldDefinition& summary);
    /// The result so far, or null when there is none. Counts always have one.
    virtual Status getResultDataValue(RDFieldDefinition& summary, FieldValueRef& value) const;
    /// Only sums, counts and distinct counts have one, and a distinct count's is not in hundredths.
    Status getNumericValue(const RDFieldDefinition& summary, std::optional<double>& number) const;
    /// The result so far of any operation whose result is a number, in hundredths (a count's too); none without one.
    Status getNumberSoFar(const RDFieldDefinition& summary, std::optional<double>& number) const;
    /// -1, 0 or 1. A set without a value comes before every set with one.
    int compareSummary(const DSSummaryValues& other, const RDFieldDefinition& summary) const;
    bool hasValue(const RDFieldDefinition& summary) const;

    /// Turns every accumulator into its result.
    void finish();

    // Once finished

    /// Finishes the set if need be. Null bytes are no value; `length` counts only for what is neither number nor count.
    Status setResult(std::size_t index, const void* bytes, std::size_t length, bool isZero);
    /// Null for no value. The bytes are good until the set changes.
    Status getResultPointer(const RDFieldDefinition& summary, const void*& bytes) const;
    /// Replaces the result by its share of `baseBytes`, the same summary's result in the base group. Changes nothing
    /// when either has no value or the base is zero.
    Status makePercentage(const RDFieldDefinition& summary, const void* baseBytes);

    /// In hundredths of a per cent.
    static double percentageOf(double value, double base);

protected:
    const DSSummaryInfo& info(std::size_t index) const { return (*m_list)[index]; }
    std::optional<std::size_t> find(const RDFieldDefinition& summary) const;

private:
    SummarySlot& slot(std::size_t index) { return m_size <= inlineSlots ? m_inline[index] : m_slots[index]; }
    void makeSlots(RefPtr<DSSummaryInfoList> list, std::size_t size);
    Status checkFeedable(std::size_t index) const;
    /// The summary's index, which only a set that is still accumulating answers.
    Status indexWhileAccumulating(const RDFieldDefinition& summary, std::size_t& index) const;
    Status addValue(std::size_t index, const void* bytes, const void* secondBytes);
    /// A record's inputs of a summary: null bytes are a record without a value; `feeds` is false where the summary
    /// takes nothing of the record.
    struct SummaryInputs
    {
        bool feeds = false;
        const void* bytes = nullptr;
        const void* secondBytes = nullptr;
    };
    Status readInputs(std::size_t index, SummaryRecord& record, bool force, SummaryInputs& inputs) const;
    /// The same, for a summary that must be able to take records.
    Status readFeedableInputs(std::size_t index, SummaryRecord& record, bool force, SummaryInputs& inputs) const;
    /// Null bytes are a record without a value.
    Status takeInputs(std::size_t index, const void* bytes, const void* secondBytes);
    Status ensureAccumulator(std::size_t index);
    void resetSlot(std::size_t index);
    ValueBytes getResultSoFar(std::size_t index) const;

    RefPtr<DSSummaryInfoList> m_list;
    /// Spares the many groups and cells with one or two summaries an allocation.
    static constexpr std::size_t inlineSlots = 2;
    std::array<SummarySlot, inlineSlots> m_inline;
    std::unique_ptr<SummarySlot[]> m_slots;
    std::uint32_t m_size = 0;
    bool m_isFinished = false;
};

} // namespace zentyr
