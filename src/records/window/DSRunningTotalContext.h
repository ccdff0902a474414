// DSRunningTotalContext holds the accumulators of a report's running totals and advances them one record at a time,
// in print order, as a record window moves. Each running total has an evaluate condition (when a record counts) and a
// reset condition (when the total starts again). For running totals shown as a percentage it also computes, ahead of
// time, the base that each percentage refers to: of all records, or of the span up to the next reset.
//
// The page generator and the export engine make contexts; record windows and linked record buffers share one by
// reference (`addRef`, `release`), and it answers their running-total fields.
#pragma once

#include "fields/values/DSFieldDataValue.h"
#include "support/objects/CSObject.h"
#include "totals/summaries/DSPercentageSummaryValues.h"

#include <cstdint>

namespace zentyr {

class DSRecordWindow;
class DSSummaryInfoList;
class RDFieldDefinition;
class RDFieldManager;
class RDRunningTotalFieldDefinition;

class DSRunningTotalContext final : public CSObject
{
    DECLARE_CLASS(DSRunningTotalContext, CSObject)

public:
    DSRunningTotalContext() = default;
    DSRunningTotalContext(const DSRunningTotalContext& other);
    DSRunningTotalContext& operator=(const DSRunningTotalContext&) = delete;

    void addRef() const { ++m_referenceCount; }
    /// The last release destroys the context.
    void release() const;

    /// One accumulator for each running total of `list`, and the bases of those shown as percentages. "Not
    /// implemented." when the list has no running total.
    Status attach(RefPtr<DSSummaryInfoList> list);
    void assign(const DSPercentageSummaryValues& values);
    bool hasValues() const { return m_hasValues; }

    /// The running total's value so far; null without values.
    Status getValue(RDFieldDefinition& field, FieldValueRef& value) const;
    /// The running total of accumulator `index`.
    RDRunningTotalFieldDefinition* getSummaryField(std::size_t index) const;

    /// Resets and advances every running total to the window's current record.
    Status processRecord(DSRecordWindow& window);

    enum class Condition : std::uint8_t { reset, evaluate };
    /// Whether the running total's condition holds at the window's current record. A failure reads as false.
    bool testCondition(RDRunningTotalFieldDefinition& runningTotal, DSRecordWindow& window, Condition which);

private:
    Status computeGrandBases(DSRecordWindow& window);
    Status computeSpanBase(RDRunningTotalFieldDefinition& runningTotal, DSRecordWindow& window);

    DSPercentageSummaryValues m_values;
    mutable std::uint16_t m_referenceCount = 0;
    bool m_hasValues = false;
};

/// Gives the window a context of the running totals that the report uses, advanced to its current record, as a print
/// starts them; nothing when the report uses none.
Status startUsedRunningTotals(const RDFieldManager& fields, DSRecordWindow& window);

} // namespace zentyr
