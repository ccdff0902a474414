// A data source that keeps its slots in a map and its blocks in the test, for the record buffers' tests.
#pragma once

#include "fields/RDFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "records/buffers/DSFieldSlot.h"
#include "records/buffers/DSLinkedRecordBuffer.h"
#include "records/buffers/DSRecordSlotCounts.h"
#include "tests/harness/TestReport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>

namespace zentyr::test {

// Tests add slots first, then put values at the places those slots give, and a buffer copies the
// blocks when it asks for its parts. Changing a block later reaches a buffer only when it loads
// again.
class FakeRecordSource final : public RecordBufferSource
{
public:
    const DSFieldSlot* findFieldSlot(const RDFieldDefinition& field) const override
    {
        const auto found = slots.find(&field);
        // The pointer leads into the map's own entry, so a test that edits a slot changes what
        // later lookups see. A field without an entry answers null.
        return found == slots.end() ? nullptr : &found->second;
    }
    const DSRecordSlotCounts& getRecordSlotCounts() const override { return counts; }
    NullConversion getNullConversion() const override { return nulls; }
    RDReportDefinition* getReportDefinition() const override { return report; }
    DSRecordValues* getSourceRecord() override { return nullptr; }
    Status loadRecordParts(DSRecordBuffer& buffer, bool database, bool formulas, bool /*memos*/) override
    {
        // Counts calls, not parts: loading the database and formula parts in one call adds one.
        ++loads;
        // As a data source does: into the buffer's own block, which keeps its place when its size does not change.
        if (database)
            std::ranges::copy(values, buffer.allocateStoredBlock(StoredBlock::values, values.size()).begin());
        if (formulas)
            std::ranges::copy(formulaValues,
                              buffer.allocateStoredBlock(StoredBlock::formulas, formulaValues.size()).begin());
        return Status::ok;
    }
    Status loadLongValue(DSRecordValues& /*values*/, DSLongValueHolder& holder) override
    {
        // The size includes the terminator that c_str() guarantees: 300 characters make 301 * 2 =
        // 602 bytes with a two-byte wchar_t.
        holder.setBytes(longText.c_str(), static_cast<std::uint32_t>((longText.size() + 1) * sizeof(wchar_t)));
        return Status::ok;
    }
    void freeRecordBlock(std::vector<std::uint8_t>&& /*block*/) override { ++freedBlocks; }
    Status storeSummaryValue(RDSummaryFieldDefinition& summary, std::uint32_t recordNumber,
                             DSRecordBuffer& buffer) override
    {
        // The value tells which record it was stored for: record 3 gives 300.0.
        const double value = 100.0 * recordNumber;
        return buffer.setComputedValue(summary, &value);
    }
    Status evaluateConstantFormula(RDFormulaFieldDefinition&, DSRecordBuffer&, DSRecordWindow*, FieldValueRef&) override
    {
        // Reports success without touching the value reference, which stays as the caller passed
        // it.
        return Status::ok;
    }

    /// Gives the field the next stored slot: its bit is its index, and values follow a bitmap of `bitmapBytes`.
    DSFieldSlot& addStored(RDFieldDefinition& field, std::uint32_t offset)
    {
        DSFieldSlot& slot = slots[&field];
        slot = {.field = &field,
                .kind = FieldSlotKind::stored,
                .index = counts.storedSlotCount,
                .nullBit = counts.storedSlotCount,
                .recordOffset = offset};
        // Raised only after the slot is filled, since index and null bit both take the old count.
        // Adding a field again overwrites its entry but still uses up a new number.
        ++counts.storedSlotCount;
        return slot;
    }
    DSFieldSlot& addComputed(RDFieldDefinition& field, std::uint32_t offset)
    {
        DSFieldSlot& slot = slots[&field];
        slot = {.field = &field,
                .kind = FieldSlotKind::computed,
                .index = counts.computedSlotCount,
                .recordOffset = offset,
                .computedOffset = offset};
        ++counts.computedSlotCount;
        // Sets aside 16 bytes from each offset and keeps the furthest end: offsets 0 and 8 give
        // 24, in either order.
        counts.computedBlockLength = std::max<std::uint32_t>(counts.computedBlockLength, offset + 16);
        return slot;
    }

    // Writes a value and marks it present, so a field never put stays null. Bits are only ever set
    // here; a test that moves to another record assigns a zeroed block first.
    static void put(std::vector<std::uint8_t>& block, const DSFieldSlot& slot, const void* bytes, std::size_t size)
    {
        // The block grows but never shrinks: 50 bytes at offset 20 stretch 64 bytes to 70, while 8
        // bytes there leave it at 64.
        block.resize(std::max<std::size_t>(block.size(), slot.recordOffset + size));
        // A byte copy, because tests place numbers at odd offsets such as 1 or 9.
        std::memcpy(block.data() + slot.recordOffset, bytes, size);
        block[slot.nullBit / 8] |= static_cast<std::uint8_t>(1u << (slot.nullBit % 8));
    }

    // Map entries keep their address as others are added, so slot references held by tests and
    // pointers given to buffers stay good until the entry is erased.
    std::map<const RDFieldDefinition*, DSFieldSlot> slots;
    DSRecordSlotCounts counts;
    NullConversion nulls;
    RDReportDefinition* report = nullptr;
    // Zeros mean that each null bit starts clear. The size is in parentheses because braces would
    // make a single byte of value 64.
    std::vector<std::uint8_t> values = std::vector<std::uint8_t>(64);
    std::vector<std::uint8_t> formulaValues = std::vector<std::uint8_t>(64);
    std::wstring longText;
    int loads = 0;
    int freedBlocks = 0;
};

/// A buffer that the test holds by one reference.
struct HeldBuffer
{
    // The buffer keeps a pointer to the source, so the source has to be declared before the holder
    // and outlive it.
    explicit HeldBuffer(RecordBufferSource& source) : buffer(new DSRecordBuffer(&source)) { buffer->addRef(); }
    ~HeldBuffer() { buffer->release(); }
    // A copy would release the same single reference a second time.
    HeldBuffer(const HeldBuffer&) = delete;
    HeldBuffer& operator=(const HeldBuffer&) = delete;
    DSRecordBuffer* operator->() const { return buffer; }
    DSRecordBuffer& operator*() const { return *buffer; }
    DSRecordBuffer* buffer;
};

// The value must not be null, as it is dereferenced at once. The text is returned as a string of
// its own, so it stays usable after the buffer moves on.
inline std::wstring textOf(const FieldValueRef& value)
{
    const void* bytes = nullptr;
    EXPECT_EQ(value->getValue(bytes), Status::ok);
    return std::wstring(valueAsText(bytes));
}

inline double numberOf(const FieldValueRef& value)
{
    const void* bytes = nullptr;
    EXPECT_EQ(value->getValue(bytes), Status::ok);
    // The value's own type decides how the bytes are read, so the caller need not know it.
    return valueToNumber(value->getValueType(), bytes);
}

} // namespace zentyr::test
