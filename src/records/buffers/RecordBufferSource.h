// What the record buffers need of the data source that fills them. The data source implements it; the buffers keep a
// plain pointer, since a data source outlives every buffer that it hands out.
#pragma once

#include "fields/values/DSFieldDataValue.h"
#include "support/Status.h"

#include <cstdint>
#include <vector>

namespace zentyr {

class DSLongValueHolder;
class DSRecordBuffer;
class DSRecordValues;
class DSRecordWindow;
class RDFormulaFieldDefinition;
class RDReportDefinition;
class RDSummaryFieldDefinition;
struct DSFieldSlot;
struct DSRecordSlotCounts;

/// The report options that decide how the buffers answer null values.
struct NullConversion
{
    /// Database fields.
    bool databaseNullsToDefault = false;
    /// Formulas and every other field.
    bool otherNullsToDefault = false;
};

class RecordBufferSource
{
public:
    /// Null for a field that the run does not use.
    virtual const DSFieldSlot* findFieldSlot(const RDFieldDefinition& field) const = 0;
    virtual const DSRecordSlotCounts& getRecordSlotCounts() const = 0;
    virtual NullConversion getNullConversion() const = 0;
    /// The report whose groups the group name fields name; null for none.
    virtual RDReportDefinition* getReportDefinition() const = 0;

    /// The values kept once for the whole source; null when it keeps none.
    virtual DSRecordValues* getSourceRecord() = 0;
    /// Fills the buffer's blocks of the parts asked for (DSRecordValues::setStoredBlock and its holders).
    virtual Status loadRecordParts(DSRecordBuffer& buffer, bool database, bool formulas, bool memos) = 0;
    /// Tells the holder where its bytes lie and loads them.
    virtual Status loadLongValue(DSRecordValues& values, DSLongValueHolder& holder) = 0;
    /// Takes back a stored block that a buffer lets go of.
    virtual void freeRecordBlock(std::vector<std::uint8_t>&& block) = 0;
    /// Computes the summary's value at the record and stores it with DSRecordBuffer::setComputedValue.
    virtual Status storeSummaryValue(RDSummaryFieldDefinition& summary, std::uint32_t recordNumber,
                                     DSRecordBuffer& buffer) = 0;
    /// Evaluates a formula computed before the records are read, with the window if given or else with the buffer as
    /// the current record, and gives its value (null for none).
    virtual Status evaluateConstantFormula(RDFormulaFieldDefinition& formula, DSRecordBuffer& buffer,
                                           DSRecordWindow* window, FieldValueRef& value) = 0;

protected:
    ~RecordBufferSource() = default;
};

} // namespace zentyr
