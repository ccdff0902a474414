// RDReportDefinition::checkReportStructure.
#include "model/RDReportDefinition.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/ModelMessages.h"
#include "model/areas/RDArea.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/objects/RDReportObject.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

// Checks a report's structure in five steps: page areas, summaries, running totals, groups, and
// charts and maps. Each step is a free function that only reads the report and returns the first
// problem it finds, and checkReportStructure stops at the first step that fails. This helper adds
// the name of the offending field to the error. Steps that ask when a field is evaluated go
// through canBeJudged first.
Status fail(Status problem, const RDFieldDefinition& field)
{
    return reportError(problem, field.getName());
}

/// A formula that has not compiled has an error of its own, and no evaluation time to judge.
bool canBeJudged(const RDFieldDefinition* field)
{
    // Null gives false, so callers can pass an optional field as it is. A field that is not a
    // formula can be judged at once.
    const auto* formula = objectCast<RDFormulaFieldDefinitionBase>(field);
    return field && (!formula || formula->isCompiled());
}

Status checkPageAreas(const RDReportDefinition& report)
{
    const RDAreaPair* page = report.getPageAreaPair();
    if (!page)
        return Status::ok;
    PageMargins margins;
    report.getPageMargins(margins);
    // The first operand is widened to 64 bits, so the whole sum is done in that width and cannot
    // overflow. With a height of 15840 and margins of 720 each, 14400 remains.
    const std::int64_t printable = std::int64_t{report.getLogicalPageSize().height} - margins.top - margins.bottom;
    const std::int64_t needed =
        std::int64_t{page->getHeaderArea()->getMinimumHeight()} + page->getFooterArea()->getMinimumHeight();
    // Some room must be left over: with 14400 printable, areas that need 14399 pass and areas that
    // need 14400 fail.
    return printable > needed ? Status::ok : reportError(ModelError::pageAreasTooLarge);
}

Status checkSummaries(const RDReportDefinition& report)
{
    for (const auto* summary : report.getFieldManager()->fields<RDSummaryFieldDefinition>()) {
        const SummaryKey key = summary->getKey();
        // A summary without an area pair counts as none and passes the test of its place.
        const AreaPairKind place = key.areaPair ? key.areaPair->getKind() : AreaPairKind::none;
        // The place is checked even for an unused summary; the fields are checked only for one in
        // use outside a cross-tab.
        if (place == AreaPairKind::page || place == AreaPairKind::detail)
            return fail(ModelError::summaryMisplaced, *summary);
        if (!summary->isUsed() || key.crossTab)
            continue;
        // Either field may be null, which canBeJudged turns away.
        for (const RDFieldDefinition* field : {key.field, key.secondField}) {
            if (canBeJudged(field) && !field->isEvaluatedWhileReadingRecords())
                return fail(ModelError::summaryOnNonRecurringField, *field);
        }
    }
    return Status::ok;
}

Status checkRunningTotals(const RDReportDefinition& report)
{
    for (const auto* total : report.getFieldManager()->fields<RDRunningTotalFieldDefinition>()) {
        if (!total->isUsed())
            continue;
        // The collector is limited to print-time formulas, the only ones that can break the rule
        // below.
        FieldCollector collector({.printTimeFormulasOnly = true});
        total->collectReferencedFields(collector);
        for (const RDFieldDefinition* field : collector.fields()) {
            // The total's own conditions are evaluated with it.
            const auto* formula = objectCast<RDFormulaFieldDefinitionBase>(field);
            if (formula && formula->getKind() == FormulaKind::named && formula->isEvaluatedWhilePrintingRecords())
                return fail(ModelError::runningTotalOnPrintTimeFormula, *formula);
        }
    }
    return Status::ok;
}

Status checkGroups(const RDReportDefinition& report)
{
    for (const RDGroupAreaPair* group : report.getGroupAreaPairs()) {
        const RDGroupOptions& options = group->getGroupOptions();
        // Done for each group, even one with no condition field to judge.
        RETURN_IF_ERROR(options.checkSpecifiedGroups());
        const RDFieldDefinition* field = options.getConditionField();
        if (canBeJudged(field) && !field->isEvaluatedWhileReadingRecords())
            return fail(ModelError::groupOnNonRecurringField, *field);
    }
    return Status::ok;
}

Status checkChartsAndMaps(const RDReportDefinition& report)
{
    for (const RDReportObject* object : report.collectAllObjects()) {
        // The role is a separate base that only some objects have, so the cast gives null for the
        // others and they are skipped.
        const auto* analysis = dynamic_cast<const AnalysisRole*>(object);
        if (!analysis)
            continue;
        for (const RDFieldDefinition* summary : analysis->getChartedSummaries()) {
            if (!summary->isNumericType())
                return fail(ModelError::nonNumericSummaryInChart, *summary);
        }
        // Looks at all fields the object refers to, not just its summaries, since a formula with
        // side effects can be used elsewhere in it.
        FieldCollector collector;
        object->collectFieldReferences(collector);
        for (const RDFieldDefinition* field : collector.fields()) {
            if (field->hasPrintTimeSideEffects())
                return fail(ModelError::assigningFormulaInChart, *field);
        }
    }
    return Status::ok;
}

} // namespace

// The checks share one signature, so a further one needs only a place in this list.
Status RDReportDefinition::checkReportStructure() const
{
    for (const auto check : {checkPageAreas, checkSummaries, checkRunningTotals, checkGroups, checkChartsAndMaps})
        RETURN_IF_ERROR(check(*this));
    return Status::ok;
}

} // namespace zentyr
