// The special fields that keep the value they had when the records were read (print date and time, the data's date,
// the report's title, the selection texts ...) lie once for the whole run in the data source's record of constant
// values. The manager's fill computes them into a record buffer; they are taken from there into that record.
#include "records/source/DSDataSource.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "records/buffers/DSDataSourceRecord.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/buffers/DSRecordSlotCounts.h"
#include "records/layout/DSRecordLayout.h"
#include "records/manager/SpecialFieldValues.h"
#include "support/errors/ErrorChain.h"

#include <cwchar>
#include <unordered_map>

namespace zentyr {
namespace {

/// A record buffer's source that gives each special field a computed slot of its own, so that the fill can store
/// its values there to be taken over.
class SpecialValueCapture final : public RecordBufferSource
{
public:
    SpecialValueCapture(RDReportDefinition& report, const std::vector<DSFieldSlot>& specials) : m_report(report)
    {
        for (const DSFieldSlot& special : specials) {
            if (!special.field)
                continue;
            const auto index = static_cast<std::uint16_t>(m_slots.size());
            const std::uint32_t offset = index * slotBytes;
            m_slots.emplace(special.field, DSFieldSlot{.field = special.field,
                                                       .kind = FieldSlotKind::computed,
                                                       .index = index,
                                                       .recordOffset = offset,
                                                       .computedOffset = offset});
        }
        m_counts.computedSlotCount = static_cast<std::uint16_t>(m_slots.size());
        m_counts.formulaComputedCount = m_counts.carryStart = m_counts.computedSlotCount;
        m_counts.computedBlockLength = static_cast<std::uint32_t>(m_slots.size()) * slotBytes;
    }

    const DSFieldSlot* findFieldSlot(const RDFieldDefinition& field) const override
    {
        const auto found = m_slots.find(&field);
        return found == m_slots.end() ? nullptr : &found->second;
    }
    const DSRecordSlotCounts& getRecordSlotCounts() const override { return m_counts; }
    NullConversion getNullConversion() const override { return {}; }
    RDReportDefinition* getReportDefinition() const override { return &m_report; }
    DSRecordValues* getSourceRecord() override { return nullptr; }
    Status loadRecordParts(DSRecordBuffer&, bool, bool, bool) override { return Status::ok; }
    Status loadLongValue(DSRecordValues&, DSLongValueHolder&) override { return Status::ok; }
    void freeRecordBlock(std::vector<std::uint8_t>&&) override {}
    Status storeSummaryValue(RDSummaryFieldDefinition&, std::uint32_t, DSRecordBuffer&) override { return Status::ok; }
    Status evaluateConstantFormula(RDFormulaFieldDefinition&, DSRecordBuffer&, DSRecordWindow*,
                                   FieldValueRef& value) override
    {
        value = nullptr;
        return Status::ok;
    }

private:
    /// Room for a number or a text up to the limit; a longer text lies outside the block.
    static constexpr std::uint32_t slotBytes = longValueLimit + 8;

    RDReportDefinition& m_report;
    std::unordered_map<const RDFieldDefinition*, DSFieldSlot> m_slots;
    DSRecordSlotCounts m_counts;
};

/// A value's bytes as the record of constant values keeps them: a text with its terminator, a number whole.
std::vector<std::uint8_t> bytesOf(const RDFieldDefinition& field, const void* bytes)
{
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    if (field.getValueType() == ValueType::string)
        return {begin, begin + (std::wcslen(static_cast<const wchar_t*>(bytes)) + 1) * sizeof(wchar_t)};
    return {begin, begin + sizeof(std::int32_t)};
}

} // namespace

Status DSDataSource::fillSpecialFieldValues()
{
    RDReportDocument* document = getReportDocument();
    const std::vector<DSFieldSlot>& specials = m_sourceRecord->getFields().specials;
    if (!document || specials.empty())
        return Status::ok;
    SpecialValueCapture capture(getRecordLayout()->getReportDefinition(), specials);
    const RefPtr<DSRecordBuffer> buffer = makeRef<DSRecordBuffer>(&capture);
    // Records read afresh from the database are of today; kept ones keep the date that they were read on.
    SpecialValueSource source{*document, m_savedDataDate, m_savedDataTime,
                              !m_state.savedRecordsValid && !m_previousSavedRecords && !isDatabaseDeferred()};
    RETURN_IF_ERROR(fillSpecialValues(*buffer, source));
    if (source.savedDataDate != m_savedDataDate || source.savedDataTime != m_savedDataTime)
        setSavedDataTime(source.savedDataDate, source.savedDataTime);
    for (const DSFieldSlot& special : specials) {
        if (!special.field || !capture.findFieldSlot(*special.field))
            continue;
        FieldValueRef value;
        RETURN_IF_ERROR(buffer->getFieldValue(*special.field, value));
        const void* bytes = nullptr;
        if (value)
            RETURN_IF_ERROR(value->getValue(bytes));
        m_sourceRecord->setValueBlock(DSDataSourceRecord::Side::others, special.nullBit,
                                      bytes ? std::optional(bytesOf(*special.field, bytes)) : std::nullopt);
    }
    return Status::ok;
}

} // namespace zentyr
