// The condition formulas of one format: a slot for each ConditionRow of its table. The format owns it.
//
// The formulas belong to the report's field manager, and a slot holds a use of one. A copy holds clones, so that no two
// formats share a formula. A format without formulas, which most are, allocates nothing for them.
#pragma once

#include "fields/FieldUse.h"
#include "formats/FormatTable.h"
#include "formula/runtime/FLEvaluator.h"

#include <string>
#include <vector>

namespace zentyr {

class DSRecordWindow;
class FieldCollector;
class RDFieldManager;

class ConditionFormulas
{
public:
    explicit ConditionFormulas(const FormatTable& table) : m_table(&table) {}
    ConditionFormulas(const ConditionFormulas& other);
    ConditionFormulas& operator=(const ConditionFormulas& other);

    /// These reach every row of the table, and do nothing for any other property. `formula` may be null.
    RDFormulaFieldDefinition* get(FormatPropertyId property) const;
    void set(FormatPropertyId property, RDFormulaFieldDefinition* formula);
    /// Takes a clone of the other's formula. Null, for an instance, stands for no formulas.
    void copyFrom(const ConditionFormulas* other, FormatPropertyId property);
    void clear() { m_slots.clear(); }

    /// The formula if it has code, and so counts in an evaluation.
    RDFormulaFieldDefinition* getCompiled(FormatPropertyId property) const;
    bool hasCompiled() const { return !m_slots.empty() && findsCompiled(); }
    /// The formulas that are present, in the order of evaluation.
    std::vector<RDFormulaFieldDefinition*> formulas() const;

    /// Assigns the result of each compiled formula to its option in `instance`, from the row `firstRow` on.
    Status apply(RDFormatOptionsBase& instance, DSRecordWindow* record, const FLFormatContext& context,
                 std::size_t firstRow = 0) const;

    void collectFields(FieldCollector& collector) const;
    /// Both compile every formula, and give the last failure.
    Status attachToValueField(RDFieldDefinition* field) const;
    Status attachToOwner(CSObject* owner, RDFieldDefinition* shownField) const;

    // The formulas' part of each stored form

    Status writeReferences(CSRecordStream& stream) const;
    Status readReferences(CSRecordStream& stream, const RDFieldManager& fields);
    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive, RDFieldManager& fields);
    /// Begins with its version word.
    Status loadLegacy(CSArchive& archive);

private:
    bool findsCompiled() const;
    RDFormulaFieldDefinition* formulaAt(std::size_t index) const;
    void setLoaded(FormatPropertyId property, RDFormulaFieldDefinition* formula);

    const FormatTable* m_table;
    std::vector<FieldUse> m_slots; ///< Empty until a formula is set.
};

/// Null when the table has no such row.
const ConditionRow* findConditionRow(const FormatTable& table, FormatPropertyId property);

/// Whether both are null, or both have the same text in the same syntax.
bool formulasEqual(const RDFormulaFieldDefinition* a, const RDFormulaFieldDefinition* b);

// These evaluate one formatting formula. `value` comes in as the default attribute, and stays if the formula fails or
// its result is null. A number is in whole units, not hundredths.

Status evaluateFormatFormula(RDFormulaFieldDefinition& formula, DSRecordWindow* record, FLFormatContext context,
                             bool& value);
Status evaluateFormatFormula(RDFormulaFieldDefinition& formula, DSRecordWindow* record, FLFormatContext context,
                             std::wstring& value);
Status evaluateFormatFormula(RDFormulaFieldDefinition& formula, DSRecordWindow* record, FLFormatContext context,
                             ResultRange range, double& value);
/// The same for the option of a row.
Status evaluateFormatFormula(RDFormulaFieldDefinition& formula, DSRecordWindow* record, const FLFormatContext& context,
                             const ConditionRow& row, RDFormatOptionsBase& instance);

} // namespace zentyr
