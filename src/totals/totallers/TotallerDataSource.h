// What a totaller needs of the data source whose records it totals, once they have been read: the record at a
// position, the texts and values that group options make of a record, formula tests, and the files that totals spill
// to. The record engine's data source implements it and outlives its totallers.
//
// A record handed out stays valid until the next call that hands one out.
#pragma once

#include <span>

#include "support/Status.h"
#include "support/streams/CipherSettings.h"
#include "totals/totallers/TotallerRecord.h"

#include <string>

namespace zentyr {

class CSFileBase;
class RDFieldDefinition;
class RDFormulaFieldDefinition;
class RDFormulaFieldDefinitionBase;
class RDGroupOptions;
class ValueBytes;

class TotallerDataSource
{
public:
    /// Reads the record at a position of the order in which the data view delivers records.
    virtual Status readRecordAt(std::uint32_t position, TotallerRecord*& record) = 0;

    /// The name that the options give the group of the record.
    virtual Status getGroupNameText(const RDGroupOptions& options, TotallerRecord& record, std::wstring& text) = 0;
    /// The name that the options give a group from its values, for a group named by its value. `value2` is the own
    /// value of a record outside every named group, or null.
    virtual Status formatGroupNameText(const RDGroupOptions& options, const void* value1, const void* value2,
                                       std::wstring& text) = 0;
    /// The text, and the value that stands for the record's group (for dates and times, that of the group's period),
    /// that the options make of the record's value of `field`.
    virtual Status getGroupNameValue(const RDGroupOptions& options, TotallerRecord& record, RDFieldDefinition* field,
                                     std::wstring& text, ValueBytes& value) = 0;

    /// Evaluates a boolean formula on the record.
    virtual Status evaluateCondition(RDFormulaFieldDefinition& formula, TotallerRecord& record, bool& result) = 0;
    /// Evaluates the formulas on the record in their order and keeps each value in it, for the formulas after it and
    /// for its readers. A formula that fails leaves no value and stops the rest (29737 over the cause).
    virtual Status evaluateFormulas(std::span<RDFormulaFieldDefinitionBase* const> formulas,
                                    TotallerRecord& record) = 0;

    // Spilling

    /// The temporary stream that the spilled totallers of this data source share; each owns the part that it appends.
    virtual Status getSpillStream(CSFileBase*& stream) = 0;
    /// Whether the report's document enciphers its streams, and its key.
    virtual bool enciphersStreams() const = 0;
    virtual const CipherKey& getStreamKey() const = 0;
    /// Saved data of older versions may hold texts of the ANSI code page.
    virtual bool hasWideStrings() const { return true; }

protected:
    ~TotallerDataSource() = default;
};

} // namespace zentyr
