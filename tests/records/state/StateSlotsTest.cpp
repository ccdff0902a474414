// The report state's slots as the record buffers read them.
#include "tests/records/buffers/RecordBufferFixture.h"
#include "tests/records/state/ReportStateFixture.h"

#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/areas/RDArea.h"
#include "model/groups/RDGroupAreaPair.h"

#include <cstring>

namespace zentyr::test {
namespace {

/// A data source whose slots are the report state's.
class StateRecordSource final : public RecordBufferSource
{
public:
    explicit StateRecordSource(const DSReportState& state) : m_state(state) {}

    // The buffer gets its slots and counts from the state itself, so it reads the row at the same
    // offsets at which the test writes it.
    const DSFieldSlot* findFieldSlot(const RDFieldDefinition& field) const override
    {
        return m_state.findFieldSlot(field);
    }
    const DSRecordSlotCounts& getRecordSlotCounts() const override { return m_state.getRecordSlotCounts(); }
    NullConversion getNullConversion() const override { return {}; }
    RDReportDefinition* getReportDefinition() const override { return nullptr; }
    DSRecordValues* getSourceRecord() override { return nullptr; }
    // Only the database part has bytes to give; a request without it succeeds and leaves the
    // buffer as it was.
    Status loadRecordParts(DSRecordBuffer& buffer, bool database, bool, bool) override
    {
        // The block is requested with the size of `values`, so the copy fits whatever length the
        // test gave the row.
        if (database)
            std::ranges::copy(values, buffer.allocateStoredBlock(StoredBlock::values, values.size()).begin());
        return Status::ok;
    }
    Status loadLongValue(DSRecordValues&, DSLongValueHolder&) override { return Status::ok; }
    void freeRecordBlock(std::vector<std::uint8_t>&&) override {}
    // The constant 1.0 differs from the 123456 in the row, so the value a read returns tells which
    // of the two ways it took.
    Status storeSummaryValue(RDSummaryFieldDefinition& summary, std::uint32_t, DSRecordBuffer& buffer) override
    {
        const double local = 1.0;
        return buffer.setComputedValue(summary, &local);
    }
    Status evaluateConstantFormula(RDFormulaFieldDefinition&, DSRecordBuffer&, DSRecordWindow*, FieldValueRef&) override
    {
        return Status::ok;
    }

    std::vector<std::uint8_t> values;

private:
    // Held by reference: the state must outlive this source.
    const DSReportState& m_state;
};

/// A row of a server's grouping: the group's field and the sum that the server computed.
TEST_F(ReportStateTest, ABufferReadsTheServersSummaryFromTheRowAndItsOwnOtherwise)
{
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDSummaryFieldDefinition& sum = report.addSum(amount, &group);
    report.placeField(*group.getFooterArea()->getSection(0), sum);
    makeState(LevelRange{0, 1, false});
    DSReportChangeSet changes;
    ASSERT_OK(state->buildFirstPassAnalysis(nullptr, changes, 0, false));

    StateRecordSource source(*state);
    // The row starts as zeros over the state's whole database length, so the slot's value and its
    // bit both fall inside it.
    source.values.assign(state->getCounts().databaseLength, 0);
    const DSFieldSlot* slot = state->findFieldSlot(sum);
    ASSERT_NE(slot, nullptr);
    const double fromServer = 123456;
    // Copied bytewise, since a slot's offset need not be aligned for a double.
    std::memcpy(source.values.data() + slot->recordOffset, &fromServer, sizeof fromServer);
    // Bits count from the start of the row, lowest first: a `nullBit` of 10 is byte 1, mask 4. The
    // bit is set together with the value, and the reads below expect a value that is present.
    source.values[slot->nullBit / 8] |= static_cast<std::uint8_t>(1u << (slot->nullBit % 8));

    HeldBuffer buffer(source);
    FieldValueRef value;
    ASSERT_OK(buffer->getFieldValue(sum, value, false, nullptr, true));
    ASSERT_TRUE(value);
    EXPECT_EQ(numberOf(value), 123456.0);
    // Without the last argument the same buffer gives 1.0, so the server's sum read just before
    // has not taken the place of the computed one.
    ASSERT_OK(buffer->getFieldValue(sum, value));
    ASSERT_TRUE(value);
    EXPECT_EQ(numberOf(value), 1.0);
}

} // namespace
} // namespace zentyr::test
