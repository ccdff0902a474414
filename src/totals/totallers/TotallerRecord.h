// What a totaller needs of a record: its field values, and a place to leave what the totaller learns about it.
//
// The record engine's record buffer implements it. A totaller borrows the record for one call, or, for the record at a
// position that it asks its data source for, until the next such request.
#pragma once

#include "totals/summaries/SummaryRecord.h"

#include <algorithm>
#include <cstdint>

namespace zentyr {

class RDFieldDefinition;

class TotallerRecord : public SummaryRecord
{
public:
    /// Stores a value computed for the record as the value of a field of its formula part: a group's summary result, or
    /// a specified-order number. Null bytes store no value.
    virtual Status setComputedValue(RDFieldDefinition& field, const void* bytes) = 0;

    /// Writes the number of the record's group within its parent into the record's formula block at `offset` (a 32-bit
    /// value), and sets the bit of `slot` in the block's null bitmap, so that the saved record carries its group.
    virtual Status setOriginalOrderNumber(std::uint16_t offset, std::uint16_t slot, std::uint32_t number) = 0;

protected:
    ~TotallerRecord() = default;
};

/// What a totaller tells of a record in report order: where it lies and which groups begin and end with it.
struct RecordGroupInfo
{
    static constexpr std::uint16_t noLevel = 0xFFFF;

    std::uint32_t position = 0;
    /// The number was at or beyond the last record.
    bool atEnd = false;
    /// The outermost level that begins, or ends, with the record; noLevel when none does.
    std::uint16_t beginLevel = noLevel;
    std::uint16_t endLevel = noLevel;
    /// The innermost level whose specified group 0 holds the record when that level numbers its groups; noLevel else.
    std::uint16_t subtotalLevel = noLevel;
    /// The record belongs to an Others group.
    bool isOthers = false;
    /// Of such a record, the field that numbers its level's specified groups, or null: the record buffer stores -100
    /// there (the number of the group of other records, -1, in hundredths).
    RDFieldDefinition* othersOrderField = nullptr;
    /// The outermost group level whose group condition leaves the record out; noLevel when none does.
    std::uint16_t excludedLevel = noLevel;

    bool groupsBegin() const { return beginLevel != noLevel; }
    bool groupsEnd() const { return endLevel != noLevel; }
    /// Deeper levels answer first, so an outer level that also begins here replaces them.
    void setBegin(std::uint16_t level) { beginLevel = beginLevel == noLevel ? level : std::min(beginLevel, level); }
    void setEnd(std::uint16_t level) { endLevel = endLevel == noLevel ? level : std::min(endLevel, level); }
};

} // namespace zentyr
