// A record buffer that answers running totals from a running-total context and every other field from another
// record's values. The running-total passes use it to show one record with totals of their own.
#pragma once

#include "records/buffers/DSRecordBuffer.h"

namespace zentyr {

/// What answers the running totals of a linked buffer. The record window's running-total context implements it.
class RunningTotalValues
{
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    /// A copy of the running total's current value; null for none.
    virtual Status getRunningTotalValue(RDFieldDefinition& runningTotal, FieldValueRef& value) = 0;

protected:
    ~RunningTotalValues() = default;
};

class DSLinkedRecordBuffer final : public DSRecordBuffer
{
    DECLARE_CLASS(DSLinkedRecordBuffer, DSRecordBuffer)

public:
    explicit DSLinkedRecordBuffer(RecordBufferSource* source = nullptr) : DSRecordBuffer(source, ReadsThroughOthers{})
    {}

    /// Without the object that a field needs, "Not implemented.".
    Status getFieldValue(RDFieldDefinition& field, FieldValueRef& value, bool wantCopy = false,
                         const RDFieldFormat* format = nullptr, bool preferStored = false,
                         const DSFieldSlot* slot = nullptr, DSRecordWindow* window = nullptr) override;
    /// Its values come through the linked record and the running totals.
    using DSRecordBuffer::readsBlocksAlone;
    BlocksReading blocksReadingOf(RDFieldDefinition&) const override { return BlocksReading::runsSomething; }
    bool readsBlocksAlone(BlocksReading) const override { return false; }
    bool readFixedValue(RDFieldDefinition&, FieldPlaceHint&, const void*&) const override { return false; }
    bool readValueInPlace(RDFieldDefinition&, FieldPlaceHint&, const void*&) const override { return false; }

    // Each takes a reference of the new object and lets go of the old one.
    void setRunningTotalContext(RunningTotalValues* context);
    void setLinkedRecord(DSRecordValues* record);
    RunningTotalValues* getRunningTotalContext() const { return m_context; }
    DSRecordValues* getLinkedRecord() const { return m_linked; }

private:
    ~DSLinkedRecordBuffer() override;

    RunningTotalValues* m_context = nullptr;
    DSRecordValues* m_linked = nullptr;
};

} // namespace zentyr
