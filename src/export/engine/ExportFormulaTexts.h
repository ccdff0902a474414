// The texts of condition formulas that the records of the export model carry beside the settings they govern: each a
// copy of the formula's text that the record owns and frees with its other texts.
#pragma once

#include "export/engine/ExportRecordHeap.h"
#include "formula/FormatPropertyId.h"

#include <cstddef>
#include <cstring>

namespace zentyr {

class ConditionFormulas;

/// A copy of the text of `property`'s condition formula, or null without one; a failed copy clears `ok`.
const wchar_t* copyConditionFormulaText(const ConditionFormulas& conditions, FormatPropertyId property, bool& ok);

/// A field of a record that carries the text of a property's condition formula, by its offset: the records are packed,
/// so their fields are reached by copying, not through a pointer that expects them aligned. A record's formula texts
/// are one table of these rows, which filling and freeing both walk.
template <class Record>
struct FormulaTextRow
{
    std::size_t offset; ///< offsetof(Record, the field)
    FormatPropertyId property;
};

namespace formulaTexts {

template <class Record>
const wchar_t* textAt(const Record& record, std::size_t offset)
{
    const wchar_t* text = nullptr;
    std::memcpy(&text, reinterpret_cast<const std::byte*>(&record) + offset, sizeof text);
    return text;
}

template <class Record>
void setTextAt(Record& record, std::size_t offset, const wchar_t* text)
{
    std::memcpy(reinterpret_cast<std::byte*>(&record) + offset, &text, sizeof text);
}

} // namespace formulaTexts

/// The formula text of each row's property in place of what the field held; null fields without `conditions`.
template <class Record, std::size_t count>
void copyFormulaTexts(Record& record, const FormulaTextRow<Record> (&rows)[count], const ConditionFormulas* conditions,
                      bool& ok)
{
    for (const auto& row : rows) {
        exportHeap::freeText(formulaTexts::textAt(record, row.offset));
        formulaTexts::setTextAt(record, row.offset,
                                conditions ? copyConditionFormulaText(*conditions, row.property, ok) : nullptr);
    }
}

template <class Record, std::size_t count>
void freeFormulaTexts(Record& record, const FormulaTextRow<Record> (&rows)[count])
{
    for (const auto& row : rows)
        exportHeap::freeText(formulaTexts::textAt(record, row.offset));
}

} // namespace zentyr
