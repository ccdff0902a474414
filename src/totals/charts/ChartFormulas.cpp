/*
 * Works out which print-time formulas a chart must evaluate for a record, and in what order. A
 * FieldCollector gathers the fields, then a depth-first walk over their references lists each
 * formula behind its sources. formulasOfRecords adds the fields of the chart's highlighting items
 * before that walk.
 */
#include "totals/charts/ChartFormulas.h"

#include "fields/FieldCollector.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "formats/highlighting/ChartHighlightingItem.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "totals/charts/ChartHighlighting.h"

#include <unordered_set>

namespace zentyr {
namespace {

void addAfterItsSources(RDFieldDefinition* field, std::unordered_set<const RDFieldDefinition*>& seen,
                        std::vector<RDFormulaFieldDefinitionBase*>& list)
{
    // Marking the field before the recursion ends circular references and keeps a source shared by
    // two formulas from being listed twice.
    if (!field || !seen.insert(field).second)
        return;
    auto* formula = objectCast<RDFormulaFieldDefinitionBase>(field);
    if (!formula || formula->getKind() == FormulaKind::formatting)
        return;
    for (const auto& source : formula->referencedFields())
        if (RDFieldDefinition* referenced = source.get();
            referenced && referenced->getReportDefinition() == field->getReportDefinition())
            addAfterItsSources(referenced, seen, list);
    // Tested only after the sources are walked: if A refers to B and B to C, and B is not
    // evaluated while printing, the list is still C, A.
    if (formula->isEvaluatedWhilePrintingRecords())
        list.push_back(formula);
}

} // namespace

void collectFormulaFields(std::vector<RDFormulaFieldDefinitionBase*>& list, std::span<RDFieldDefinition* const> fields)
{
    list.clear();
    // Summaries are looked into for what they sum; the formulas found on the way are then ordered by their sources.
    FieldCollector collector({.includeFormatting = false});
    for (RDFieldDefinition* field : fields)
        collector.add(field);
    // Shared by all the walks below, so a formula reached from several fields keeps its first
    // place.
    std::unordered_set<const RDFieldDefinition*> seen;
    for (RDFieldDefinition* field : collector.fields())
        addAfterItsSources(field, seen, list);
}

std::vector<RDFormulaFieldDefinitionBase*> formulasOfRecords(const RDValueGridDefinitionBase& definition,
                                                             const DSGridValueBase& grid)
{
    FieldCollector collector({.includeFormatting = false});
    definition.collectFields(collector);
    // A copy, so that the highlighting fields can be appended.
    std::vector<RDFieldDefinition*> fields = collector.fields();
    const ChartHighlighting highlighting(grid);
    if (highlighting.enabled())
        for (const auto& item : highlighting.items())
            fields.push_back(item->getField());
    std::vector<RDFormulaFieldDefinitionBase*> list;
    collectFormulaFields(list, fields);
    return list;
}

} // namespace zentyr
