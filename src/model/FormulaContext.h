// Where a report's formulas get the values that only a run of the report knows. The record engine implements it.
#pragma once

#include "formula/FLFormulaInterface.h"

namespace zentyr {

class FormulaContext
{
public:
    virtual void addRef() const = 0;
    virtual void release() const = 0;

    virtual FLFormulaVariableValues* getVariableManager() = 0;
    virtual Status getFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldValueRef& value) = 0;
    /// The same, for code that reads the field at every record: `hint` is the code's own for this reference to it.
    virtual Status getFieldValueAtHinted(RecordPosition position, RDFieldDefinition& field, FieldValueRef& value,
                                         FieldPlaceHint& /*hint*/)
    {
        return getFieldValueAt(position, field, value);
    }
    /// As FLFormulaInterface::readFixedFieldValueAt.
    virtual bool readFixedFieldValueAt(RecordPosition /*position*/, RDFieldDefinition& /*field*/,
                                       FieldPlaceHint& /*hint*/, const void*& /*bytes*/)
    {
        return false;
    }
    /// Both lists come empty.
    virtual Status getFieldValuesAt(RecordPosition position, RDFieldDefinition& field,
                                    std::vector<FieldValueRef>& values, std::vector<RangeBounds>& bounds) = 0;
    virtual bool isInRepeatedGroupHeader() = 0;
    virtual bool isOnFirstRecord() = 0;
    virtual bool isOnLastRecord() = 0;
    virtual std::uint16_t getDrillDownGroupLevel() = 0;
    /// Whether the run that reads these values is being cancelled, after the host's message loop had its turn.
    virtual bool pollForCancel() { return false; }

protected:
    ~FormulaContext() = default;
};

/// The cell of a grid that is being formatted. What a formatting formula is given as its grid implements it.
class GridCellContext
{
public:
    /// The value that the row or column group of that name has at the cell; null when there is no such group.
    virtual FieldValueRef getGroupValue(std::wstring_view name) const = 0;
    /// The same for the group whose heading is the group name field `heading`.
    virtual FieldValueRef getHeadingValue(RDFieldDefinition& heading) const = 0;

protected:
    ~GridCellContext() = default;
};

} // namespace zentyr
