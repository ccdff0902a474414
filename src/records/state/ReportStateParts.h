// The evaluation times of formulas, as the report state decides them, for the state's own files.
#pragma once

#include "fields/EvaluationTime.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zentyr {

class DSRecordLayout;
class RDFieldDefinition;

/// A text takes at most this many bytes in a record of values computed while reading or printing.
inline constexpr std::uint32_t stringSlotLimit = 512;

/// The presence bits of a database record: a bit a field, and always a byte beyond the last whole one, as older
/// records have it.
inline std::uint32_t databaseBitmapBytes(std::size_t fieldCount)
{
    return static_cast<std::uint32_t>(fieldCount / 8 + 1);
}

/// The null bits of a formula record: a bit a formula, in as few bytes as hold them.
inline std::uint32_t formulaBitmapBytes(std::size_t formulaCount)
{
    return static_cast<std::uint32_t>((formulaCount + 7) / 8);
}

/// A value's place in a block that lives only in memory (the computed values of a record buffer, the evaluation plan's
/// print-time record) starts at an offset that suits its type: a text's at an even one, a number's at a multiple of
/// its size. The records that are saved pack their values instead, as older files have them.
std::uint32_t alignSlot(const RDFieldDefinition& field, std::uint32_t offset);

/// Plain formulas, orders, running-total conditions and group-name formulas have slots.
bool takesFormulaSlot(const RDFieldDefinition& field);

/// The recurring formulas that nothing needs while the records are read: they are computed while printing.
std::vector<RDFieldDefinition*> collectDeferredFormulas(const DSRecordLayout& layout);

bool isDeferredToPrintTime(const RDFieldDefinition& field, const std::vector<RDFieldDefinition*>& deferred);
/// The field's own time, but while printing for a recurring formula that is deferred.
EvaluationTime effectiveEvaluationTime(const RDFieldDefinition& field, const std::vector<RDFieldDefinition*>& deferred);

/// Puts each formula after those of the list that it refers to, keeping the order otherwise.
void orderByReferences(std::vector<RDFieldDefinition*>& formulas);

} // namespace zentyr
