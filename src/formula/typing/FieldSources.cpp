/*
 * Finds out what a field is computed from or stands for by casting it to the field kinds that can
 * answer; for other kinds the result is null, false or, in fieldShownBy, the field itself.
 */
#include "formula/typing/FieldSources.h"

#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"

namespace zentyr {

const RDFieldDefinition* summarizedFieldOf(const RDFieldDefinition& total)
{
    const auto* summary = objectCast<RDSummaryFieldDefinitionBase>(&total);
    return summary ? summary->getSummarizedField() : nullptr;
}

bool isComputedWith(const RDFieldDefinition& field, const RDFormulaFieldDefinitionBase* formula)
{
    // A total may have no second field or condition formula, and a null formula would compare
    // equal to such an absent one below.
    if (!formula)
        return false;
    if (const auto* groupName = objectCast<RDGroupNameFieldDefinition>(&field))
        return groupName->getGroupNameFormula() == formula;
    const auto* total = objectCast<RDRunningTotalFieldDefinition>(&field);
    if (!total)
        return false;
    return total->getSummarizedField() == formula || total->getSecondSummarizedField() == formula ||
           total->getResetCondition().getFormula() == formula || total->getEvaluateCondition().getFormula() == formula;
}

bool isTotalPageCount(const RDFieldDefinition& field)
{
    const auto* special = objectCast<RDSpecialVarFieldDefinition>(&field);
    return special && special->getType() == SpecialVarType::totalPageCount;
}

const RDFieldDefinition* fieldShownBy(const RDFieldDefinition& field)
{
    const auto* groupName = objectCast<RDGroupNameFieldDefinition>(&field);
    // A group name that heads neither a row nor a column is returned as it is.
    const bool isGridHeading = groupName && (groupName->isRowGroupName() || groupName->isColumnGroupName());
    return isGridHeading ? groupName->getGroupConditionField() : &field;
}

} // namespace zentyr
