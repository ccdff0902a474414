/*
 * Decides which formulas that would run with each record can wait until printing, and helps lay
 * out and order formula slots. collectDeferredFormulas gathers what the reading of the records
 * needs and returns the used recurring formulas left over. Nothing is kept here: the caller holds
 * that list and hands it to isDeferredToPrintTime and effectiveEvaluationTime, whose answers are
 * right only while the list fits the layout.
 */
#include "fields/FieldCollector.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formula/variables/FLFormulaVariable.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/crosstab/RDCrossTabColumn.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "records/buffers/DSRecordValues.h"
#include "records/layout/DSRecordLayout.h"
#include "records/state/ReportStateParts.h"

#include <algorithm>
#include <unordered_set>

namespace zentyr {

namespace {

// The cast is unchecked, so callers must first make sure that the field is a formula.
FormulaKind kindOf(const RDFieldDefinition& field)
{
    return static_cast<const RDFormulaFieldDefinition&>(field).getKind();
}

// Only these two kinds can be deferred; a recurring formula of another kind keeps its place in the
// record pass.
bool isPlainOrGroupName(const RDFieldDefinition& field)
{
    const FormulaKind kind = kindOf(field);
    return kind == FormulaKind::named || kind == FormulaKind::groupName;
}

// One variable that is not local is enough, because its value can carry over from record to
// record. A formula without variables gives false.
bool usesNonLocalVariable(const RDFieldDefinition& field)
{
    const auto& variables = static_cast<const RDFormulaFieldDefinition&>(field).variables();
    return std::ranges::any_of(variables, [](const FLFormulaVariable* variable) { return !variable->isLocal(); });
}

bool isRecurringFormula(const RDFieldDefinition& field)
{
    return field.isFormulaField() && field.isEvaluatedWhileReadingRecords();
}

} // namespace

// Rounds the offset up to a multiple of the type's alignment: with alignment 8, offset 13 gives
// (13 + 7) / 8 * 8 = 16, while 16 stays 16.
std::uint32_t alignSlot(const RDFieldDefinition& field, std::uint32_t offset)
{
    const auto alignment = static_cast<std::uint32_t>(valueAlignment(field.getValueType()));
    return (offset + alignment - 1) / alignment * alignment;
}

bool takesFormulaSlot(const RDFieldDefinition& field)
{
    if (!field.isFormulaField())
        return false;
    const FormulaKind kind = kindOf(field);
    return kind == FormulaKind::named || kind == FormulaKind::order || kind == FormulaKind::runningTotalCondition ||
           kind == FormulaKind::groupName;
}

// Works by exclusion: a formula is deferred unless something below claims it. Any new use of a
// formula's value during reading must therefore be added to the collector, or the formula moves to
// printing and its value is not there in time.
std::vector<RDFieldDefinition*> collectDeferredFormulas(const DSRecordLayout& layout)
{
    // Without a field manager nothing is deferred, so formulas keep their own times.
    const DSFieldManagerInterface* fields = layout.getFieldManager();
    if (!fields)
        return {};

    // What is needed while the records are read, and everything that it is computed from.
    FieldCollector needed;
    for (const RDGroupAreaPair* group : layout.groupAreaPairs())
        group->getGroupOptions().collectFieldReferences(needed);
    // A cross-tab totalled with the records groups them as the report's groups do.
    for (const CrossTabRole* role : layout.crossTabs()) {
        if (!role->isTotalledInPass())
            continue;
        const RDCrossTabObject* crossTab = &role->asCrossTabObject();
        for (std::size_t i = 0; i < crossTab->getRowGroupCount(); ++i)
            crossTab->getRowGroup(i)->getGroupOptions().collectFieldReferences(needed);
        for (std::size_t i = 0; i < crossTab->getColumnGroupCount(); ++i)
            crossTab->getColumnGroup(i)->getGroupOptions().collectFieldReferences(needed);
    }
    // A chart or map of the details totals its records by its own conditions from the saved records: what it groups
    // by, sums and names each record by is stored with them.
    for (const RDSection* section : layout.sections())
        for (const auto& object : section->objects()) {
            const RDAnalysisObject* analysis = object->asAnalysis();
            const auto* details =
                analysis ? dynamic_cast<const RDDetailValueGridDefinition*>(analysis->getValueGridDefinition())
                         : nullptr;
            if (!details)
                continue;
            details->collectFields(needed);
            for (std::size_t i = 0; i < details->getSummaryCount(); ++i)
                if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(details->getSummaryField(i))) {
                    needed.add(summary->getSummarizedField());
                    needed.add(summary->getSecondSummarizedField());
                }
        }
    for (const RDSortField* sortField : layout.recordSortFields())
        needed.add(sortField->getField());
    // The fields that a summary totals are claimed, not the summary itself, and this holds for
    // summaries that are not in use too.
    for (RDFieldDefinition* summary : fields->fieldsOfKind(FieldKind::summary)) {
        const auto& sum = static_cast<const RDSummaryFieldDefinition&>(*summary);
        needed.add(sum.getSummarizedField());
        needed.add(sum.getSecondSummarizedField());
    }
    needed.add(layout.getRecordSelection());
    needed.add(layout.getViewTimeSelection());
    for (RDFieldDefinition* formula : fields->fieldsOfKind(FieldKind::formula)) {
        // An unused formula neither holds others in the record pass nor gets onto the deferred
        // list.
        if (!formula->isUsed())
            continue;
        // A formula that changes or reads variables must run in the order of the records.
        if (isRecurringFormula(*formula) && (!isPlainOrGroupName(*formula) || usesNonLocalVariable(*formula)))
            needed.add(formula);
        // Formulas computed while printing read the values of those they name from the records.
        if (formula->isEvaluatedWhilePrintingRecords()) {
            // A fresh collector for each formula shows what that formula alone depends on. If a
            // print-time formula names recurring R, and R names recurring S, both R and S stay in
            // the record pass. The formula itself is among the collected fields, hence the test
            // against it.
            FieldCollector named;
            named.add(formula);
            for (RDFieldDefinition* each : named.fields()) {
                if (each != formula && isRecurringFormula(*each))
                    needed.add(each);
            }
        }
    }
    // Built only after the last addition, since it is a copy and would miss fields collected
    // later.
    const std::unordered_set<const RDFieldDefinition*> neededSet(needed.fields().begin(), needed.fields().end());

    std::vector<RDFieldDefinition*> deferred;
    // The result follows the field manager's order, not the order of references; orderByReferences
    // can sort such a list.
    for (RDFieldDefinition* formula : fields->fieldsOfKind(FieldKind::formula)) {
        if (formula->isUsed() && isRecurringFormula(*formula) && isPlainOrGroupName(*formula) &&
            !neededSet.contains(formula))
            deferred.push_back(formula);
    }
    return deferred;
}

// True for a field that belongs to printing by its own time, whether or not it is on the list.
bool isDeferredToPrintTime(const RDFieldDefinition& field, const std::vector<RDFieldDefinition*>& deferred)
{
    if (field.isEvaluatedWhilePrintingRecords())
        return true;
    if (!field.isFormulaField() || !isPlainOrGroupName(field))
        return false;
    return std::ranges::find(deferred, &field) != deferred.end();
}

// Only the reading time can change. A formula fixed before reading stays so even if the list were
// to name it.
EvaluationTime effectiveEvaluationTime(const RDFieldDefinition& field, const std::vector<RDFieldDefinition*>& deferred)
{
    const EvaluationTime own = field.getEvaluationTime();
    if (own == EvaluationTime::whileReadingRecords && isDeferredToPrintTime(field, deferred))
        return EvaluationTime::whilePrintingRecords;
    return own;
}

// Puts each formula after the members that it refers to. If A names B and B names C, the list A,
// C, B becomes C, B, A. Only direct references between members are followed, so two members linked
// through a field outside the list get no set order.
void orderByReferences(std::vector<RDFieldDefinition*>& formulas)
{
    const std::unordered_set<RDFieldDefinition*> members(formulas.begin(), formulas.end());
    std::vector<RDFieldDefinition*> ordered;
    std::unordered_set<RDFieldDefinition*> placed;
    ordered.reserve(formulas.size());
    // Depth first over the list's own members; the field manager keeps formulas from naming themselves in a ring.
    const auto place = [&](auto& self, RDFieldDefinition* formula, std::size_t depth) -> void {
        if (placed.contains(formula) || depth > formulas.size())
            return;
        // Marked before its references are visited, so that a formula met again on the way down is
        // not entered twice; it joins the ordered list only after them.
        placed.insert(formula);
        for (const auto& referenced : static_cast<RDFormulaFieldDefinition*>(formula)->referencedFields()) {
            if (members.contains(referenced.get()))
                self(self, referenced.get(), depth + 1);
        }
        ordered.push_back(formula);
    };
    for (RDFieldDefinition* formula : formulas)
        place(place, formula, 0);
    // A formula listed twice comes out once, so the list can get shorter.
    formulas = std::move(ordered);
}

} // namespace zentyr
