// The levels of fields, and RDReportDefinition's other questions about them.
#include "model/definition/FieldLevels.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "model/groups/RDGroupAreaPair.h"

namespace zentyr {
namespace {

/// Whether the field keeps one value throughout each instance of the group at that level.
bool isConstantAtLevel(const RDReportDefinition& report, const RDFieldDefinition& field, std::uint16_t level)
{
    if (field.isEvaluatedBeforeReadingRecords())
        return true;
    if (const auto ownLevel = groupLevelOf(field))
        return *ownLevel <= level;
    if (const RDGroupAreaPair* group = report.findGroupAreaPair(field, std::nullopt);
        group && group->getGroupNumber() < level)
        return true;
    const auto* formula = objectCast<RDFormulaFieldDefinitionBase>(&field);
    return formula && std::ranges::all_of(formula->referencedFields(), [&](const FieldRef<>& source) {
               return !source || isConstantAtLevel(report, *source, level);
           });
}

/// The innermost level among the summaries and group names that the fields are, or are computed from.
std::optional<std::uint16_t> innermostLevelOf(std::span<RDFieldDefinition* const> fields)
{
    FieldCollector collector({.intoSummaries = false});
    for (RDFieldDefinition* field : fields)
        collector.add(field);
    std::optional<std::uint16_t> innermost;
    for (const RDFieldDefinition* field : collector.fields())
        innermost = std::max(innermost, groupLevelOf(*field));
    return innermost;
}

} // namespace

std::optional<std::uint16_t> groupLevelOf(const RDFieldDefinition& field)
{
    if (const auto* summary = objectCast<RDSummaryFieldDefinition>(&field)) {
        const auto* group = objectCast<RDGroupAreaPair>(summary->getKey().areaPair);
        return group ? group->getGroupNumber() + 1 : 0;
    }
    if (const auto* name = objectCast<RDGroupNameFieldDefinition>(&field); name && name->isReportGroupName())
        return name->getGroupIndex() + 1;
    return std::nullopt;
}

bool RDReportDefinition::isComputableWith(RDFieldDefinition& field, std::span<RDFieldDefinition* const> others) const
{
    std::vector<RDFieldDefinition*> all(others.begin(), others.end());
    all.push_back(&field);
    // Without a summary or a group name they are evaluated for each record, where every field has one value.
    const std::optional<std::uint16_t> level = innermostLevelOf(all);
    return !level ||
           std::ranges::all_of(all, [&](const auto* each) { return isConstantAtLevel(*this, *each, *level); });
}

bool RDReportDefinition::isComputableWithFieldsOf(RDFieldDefinition& field,
                                                  const RDFormulaFieldDefinitionBase& formula) const
{
    std::vector<RDFieldDefinition*> others;
    for (const FieldRef<>& other : formula.referencedFields()) {
        if (other)
            others.push_back(other.get());
    }
    return isComputableWith(field, others);
}

bool RDReportDefinition::usesSharedVariables(std::vector<RDFieldDefinition*>* formulas) const
{
    bool found = false;
    for (RDFormulaFieldDefinition* formula : m_fieldManager->fields<RDFormulaFieldDefinition>()) {
        if (!formula->isUsed() || !formula->usesSharedVariables())
            continue;
        found = true;
        if (!formulas)
            break;
        formulas->push_back(formula);
    }
    return found;
}

bool RDReportDefinition::requiresTotalPageCount() const
{
    const RDFieldDefinition* pageCount = m_fieldManager->findSpecialVarField(SpecialVarType::totalPageCount);
    if (pageCount && pageCount->isUsed())
        return true;
    // A subreport's alerts are known only once it has been run on every page.
    if (isSubreport() && std::ranges::any_of(m_alerts, [](const auto& alert) { return alert->isEnabled(); }))
        return true;
    return std::ranges::any_of(getSubreportDefinitions(), &RDReportDefinition::requiresTotalPageCount);
}

} // namespace zentyr
