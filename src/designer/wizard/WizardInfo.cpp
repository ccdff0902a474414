/*
 * Keeps the wizard's choices consistent while they change. The fields to display live in two
 * parallel vectors, one that holds the uses and one of plain pointers for getFields, so a method
 * that adds, moves or removes a field changes both at the same index. Removing a table drops the
 * choices built on it, or resets a summary that loses just its second field. The report summaries
 * are copies taken from the groups, so rebuildReportSummaries has to run again before they follow
 * a later change there.
 */
#include "designer/wizard/WizardInfo.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartStyle.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {

// Free operations

SummaryOperation defaultSummaryOperation(const RDFieldDefinition& field)
{
    const ValueType type = field.getValueType();
    if (static_cast<std::int32_t>(type) < 0)
        return SummaryOperation::maximum;
    if (isNumericType(type))
        return SummaryOperation::sum;
    if (isMemoType(type))
        return SummaryOperation::count;
    return SummaryOperation::maximum;
}

bool fieldNameHasTablePrefix(const RDFieldDefinition& field, std::wstring_view table)
{
    const std::wstring name = field.getName();
    // The first dot splits the name: "Orders.Sub.Amount" is compared as "Orders". A name without a
    // dot matches no table.
    const std::size_t dot = name.find(L'.');
    return dot != std::wstring::npos && compareStrings(std::wstring_view(name).substr(0, dot), table) == 0;
}

bool fieldUsesTable(const RDFieldDefinition& field, std::wstring_view table)
{
    // The recursion follows a summary down through a formula: the sum of a formula that names
    // Orders.Amount uses Orders. Without a summarized field the answer is false.
    if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(&field))
        return summary->getSummarizedField() && fieldUsesTable(*summary->getSummarizedField(), table);
    if (field.getFieldKind() != FieldKind::formula)
        return fieldNameHasTablePrefix(field, table);
    FieldCollector collector;
    field.collectReferencedFields(collector);
    const auto& named = collector.fields();
    return std::any_of(named.begin(), named.end(),
                       [&](const RDFieldDefinition* each) { return each && fieldUsesTable(*each, table); }) ||
           fieldNameHasTablePrefix(field, table);
}

namespace {

/// A summary definition of the choice, made only to be asked its name and type.
std::unique_ptr<RDSummaryFieldDefinition> temporarySummary(RDFieldDefinition* field, SummaryOperation operation,
                                                           RDFieldDefinition* secondField, std::uint16_t parameter)
{
    auto summary = std::make_unique<RDSummaryFieldDefinition>(
        nullptr,
        SummaryKey{.field = field, .operation = operation, .secondField = secondField, .parameter = parameter});
    // Its type follows from the field and the operation once it is worked out.
    ignoreStatus(summary->refresh());
    return summary;
}

} // namespace

// SummaryWizardInfo

SummaryWizardInfo::SummaryWizardInfo(RDFieldDefinition* field, SummaryOperation summaryOperation,
                                     RDFieldDefinition* secondField, std::uint16_t summaryParameter,
                                     bool wantedForReport, std::uint16_t firstOption, std::uint16_t secondOption)
    : operation(summaryOperation),
      parameter(summaryParameter),
      forReport(wantedForReport),
      option1(firstOption),
      option2(secondOption)
{
    m_field.set(field);
    m_secondField.set(secondField);
}

SummaryWizardInfo::SummaryWizardInfo(const SummaryWizardInfo& other)
    : CSObject(),
      operation(other.operation),
      parameter(other.parameter),
      groupSortDirection(other.groupSortDirection),
      forReport(other.forReport),
      option1(other.option1),
      option2(other.option2)
{
    // The copy takes uses of its own on both fields, so it can outlive the summary it came from,
    // as the copies in reportSummaries may.
    m_field.set(other.getField());
    m_secondField.set(other.getSecondField());
}

bool SummaryWizardInfo::isChartable() const
{
    // A count is chartable whatever the field is, even with none set; a maximum of a text field is
    // not, because there the field's own type decides.
    return (getField() && getField()->isNumericType()) || operation == SummaryOperation::count ||
           operation == SummaryOperation::distinctCount;
}

std::wstring SummaryWizardInfo::getDisplayText() const
{
    return temporarySummary(getField(), operation, getSecondField(), parameter)->getName();
}

bool SummaryWizardInfo::sameSummaryAs(const SummaryWizardInfo& other) const
{
    // Sort direction, forReport and the two options are left out, so rebuildReportSummaries treats
    // summaries that differ only there as one.
    return getField() == other.getField() && operation == other.operation &&
           getSecondField() == other.getSecondField() && parameter == other.parameter;
}

// GroupWizardInfo

GroupWizardInfo::GroupWizardInfo(const GroupWizardInfo& other) : CSObject(), options(other.options)
{
    for (const auto& summary : other.summaries)
        summaries.push_back(std::make_unique<SummaryWizardInfo>(*summary));
}

bool GroupWizardInfo::hasChartableSummary() const
{
    return std::any_of(summaries.begin(), summaries.end(), [](const auto& summary) { return summary->isChartable(); });
}

bool GroupWizardInfo::hasGroupSortSummary() const
{
    return std::any_of(summaries.begin(), summaries.end(), [](const auto& summary) {
        return summary->groupSortDirection != SummaryWizardInfo::noGroupSort;
    });
}

// ChartWizardInfo

ChartWizardInfo::ChartWizardInfo() = default;
// Defined here, where RDChartDefinition is a complete type: the header only declares it, and the
// unique_ptr needs the full class to delete it.
ChartWizardInfo::~ChartWizardInfo() = default;

void ChartWizardInfo::release()
{
    // The choice holds the style without a use of its own: one taken and dropped deletes a style that nothing else
    // holds, and leaves one that a holder keeps.
    if (context) {
        context->addUse();
        RDChartStyle::releaseUse(context);
    }
    context = nullptr;
    definition.reset();
}

// WizardInfo

WizardInfo::WizardInfo(WizardKind wizardKind) : kind(wizardKind) {}

WizardInfo::~WizardInfo() = default;

void WizardInfo::addField(RDFieldDefinition& field)
{
    m_fields.emplace_back().set(&field);
    m_fieldList.push_back(&field);
}

void WizardInfo::moveFieldToFront(std::size_t index)
{
    // An index of 0 or past the end changes nothing. Both vectors rotate alike: A B C D with index
    // 2 becomes C A B D, so the other fields keep their order.
    if (index == 0 || index >= m_fields.size())
        return;
    std::rotate(m_fields.begin(), m_fields.begin() + static_cast<std::ptrdiff_t>(index),
                m_fields.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    std::rotate(m_fieldList.begin(), m_fieldList.begin() + static_cast<std::ptrdiff_t>(index),
                m_fieldList.begin() + static_cast<std::ptrdiff_t>(index) + 1);
}

void WizardInfo::clearFields()
{
    m_fields.clear();
    m_fieldList.clear();
}

void WizardInfo::putGroupFieldsFirst()
{
    std::vector<FieldRef<>> kept;
    for (const auto& group : groups) {
        RDFieldDefinition* field = group->getField();
        const auto same = [field](const FieldRef<>& held) { return held.get() == field; };
        if (!field || std::any_of(kept.begin(), kept.end(), same))
            continue;
        // This use is taken before removeField drops the one in the list, so a field that nothing
        // else holds survives the move.
        kept.emplace_back().set(field);
        // Every occurrence goes, so a field chosen twice ends up once. After a removal at-- makes
        // the loop test the same index again; at 0 it wraps round and the loop's ++ brings it back
        // to 0.
        for (std::size_t at = 0; at < m_fieldList.size(); ++at)
            if (m_fieldList[at] == field)
                removeField(at--);
    }
    // Inserting at the front from last to first restores the groups' order: with X Y kept and A B
    // left, Y goes in, then X, giving X Y A B. The pointer is read before kept[at] is moved from.
    for (std::size_t at = kept.size(); at-- > 0;) {
        m_fieldList.insert(m_fieldList.begin(), kept[at].get());
        m_fields.insert(m_fields.begin(), std::move(kept[at]));
    }
}

// The index must be in range, as it is not checked here. The use and the plain pointer go
// together, so that getFields never lists a field whose use was given up.
void WizardInfo::removeField(std::size_t index)
{
    m_fields.erase(m_fields.begin() + static_cast<std::ptrdiff_t>(index));
    m_fieldList.erase(m_fieldList.begin() + static_cast<std::ptrdiff_t>(index));
}

bool WizardInfo::removeTableFields(std::wstring_view table)
{
    if (!document)
        return true;
    const auto uses = [&](const RDFieldDefinition* field) { return field && fieldUsesTable(*field, table); };
    if (kind == WizardKind::crossTab) {
        std::vector<SummarizedFieldValues> kept;
        bool changed = false;
        for (const auto& summarized : crossTab.summarizedFields()) {
            SummarizedFieldValues values = summarized->values();
            if (uses(values.field)) {
                changed = true;
                continue;
            }
            // The summarized field remains, so the summary does too. Its operation may need the
            // lost second field, so it starts again from the default, such as a sum for a number,
            // with parameter 0.
            if (uses(values.secondField)) {
                values.secondField = nullptr;
                values.operation = defaultSummaryOperation(*values.field);
                values.parameter = 0;
                changed = true;
            }
            kept.push_back(values);
        }
        if (changed) {
            // The description gives its summaries up only all together; its groups and its formats, which belong
            // to the levels of the grid and not to any one group or summary, are kept aside meanwhile.
            VCrossTabDescription::Groups columns = std::move(crossTab.columnGroups());
            VCrossTabDescription::Groups rows = std::move(crossTab.rowGroups());
            CrossTabDescriptionOptions options = std::move(crossTab.options());
            crossTab.clear();
            crossTab.columnGroups() = std::move(columns);
            crossTab.rowGroups() = std::move(rows);
            crossTab.options() = std::move(options);
            // The summaries return in their former order; one that cannot be added is left out
            // without stopping the rest.
            for (const SummarizedFieldValues& values : kept)
                ignoreStatus(crossTab.addSummarizedField(values));
        }
        // This follows the rebuild, so it filters the groups just put back. It runs even when no
        // summary changed, since a group can depend on the table by itself.
        for (auto* list : {&crossTab.rowGroups(), &crossTab.columnGroups()})
            std::erase_if(*list, [&](const auto& group) { return uses(group->groupOptions.getConditionField()); });
    }
    // Going backwards keeps the remaining indexes right: erasing entry 2 shifts only entries
    // already visited. A dropped group takes its summaries with it.
    for (std::size_t index = groups.size(); index-- > 0;) {
        GroupWizardInfo& group = *groups[index];
        if (uses(group.getField())) {
            groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        for (std::size_t each = group.summaries.size(); each-- > 0;) {
            SummaryWizardInfo& summary = *group.summaries[each];
            if (uses(summary.getField())) {
                group.summaries.erase(group.summaries.begin() + static_cast<std::ptrdiff_t>(each));
            } else if (uses(summary.getSecondField())) {
                summary.setSecondField(nullptr);
                summary.operation = defaultSummaryOperation(*summary.getField());
                summary.parameter = 0;
            }
        }
    }
    std::erase_if(reportSummaries, [&](const auto& summary) { return uses(summary->getField()); });
    for (std::size_t index = m_fieldList.size(); index-- > 0;) {
        if (uses(m_fieldList[index]))
            removeField(index);
    }
    return true;
}

void WizardInfo::rebuildReportSummaries()
{
    reportSummaries.clear();
    for (const auto& group : groups) {
        for (const auto& summary : group->summaries) {
            if (!summary->forReport)
                continue;
            // The first of several equal summaries wins: a sum of Amount wanted in two groups
            // appears once, with the first group's sort direction and options.
            const bool known = std::any_of(reportSummaries.begin(), reportSummaries.end(),
                                           [&](const auto& each) { return each->sameSummaryAs(*summary); });
            if (!known)
                reportSummaries.push_back(std::make_unique<SummaryWizardInfo>(*summary));
        }
    }
}

bool WizardInfo::isComplete(std::int32_t item, bool value) const
{
    bool hasFields = !m_fieldList.empty();
    bool hasLabels = labelLayout.detailWidth >= 1 && labelLayout.detailHeight >= 1;
    bool hasCrossTab = !crossTab.summarizedFields().empty();
    // Only the named test is replaced, so a caller can ask what would hold once that part is done:
    // for mailing labels without fields, isComplete(0, true) depends on the label size alone.
    // Other item numbers leave all three as they are.
    switch (static_cast<CompletionItem>(item)) {
    case CompletionItem::fields: hasFields = value; break;
    case CompletionItem::labels: hasLabels = value; break;
    case CompletionItem::crossTab: hasCrossTab = value; break;
    default: break;
    }
    switch (kind) {
    case WizardKind::standard: return hasFields;
    case WizardKind::crossTab: return hasCrossTab;
    case WizardKind::mailingLabels: return hasFields && hasLabels;
    }
    return false;
}

bool WizardInfo::hasChartableGroups() const
{
    if (groups.empty())
        return false;
    if (groups.size() == 1)
        return groups[0]->hasChartableSummary();
    // Only the first two groups count; a chartable summary in a third group makes no difference.
    return groups[0]->hasChartableSummary() || groups[1]->hasChartableSummary();
}

bool WizardInfo::hasCrossTabChartData() const
{
    if (crossTab.rowGroups().empty() && crossTab.columnGroups().empty())
        return false;
    // The type is asked of the summary and not of its field, since the operation can change it: a
    // count of a text field is a number.
    return std::any_of(crossTab.summarizedFields().begin(), crossTab.summarizedFields().end(), [](const auto& each) {
        const SummarizedFieldValues values = each->values();
        return isNumericType(
            temporarySummary(values.field, values.operation, values.secondField, values.parameter)->getValueType());
    });
}

bool WizardInfo::hasGroupSummaries() const
{
    return std::any_of(groups.begin(), groups.end(), [](const auto& group) { return !group->summaries.empty(); });
}

} // namespace zentyr
