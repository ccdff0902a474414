// The verdicts of an analysis: the record sort keys, whether two passes are needed, and how far ahead formatting
// must read.
#include "fields/FieldCollector.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formula/variables/FLFormulaVariable.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "model/objects/RDReportObject.h"
#include "records/state/DSReportState.h"
#include "records/state/ReportStateParts.h"
#include "records/state/StateMessages.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {

namespace {

/// Whether the formula uses a variable of the report that formulas computed while printing also use.
bool sharesVariableWithPrintTime(const RDFieldDefinition* field)
{
    // A null field fails the cast as well, so callers may pass a selection formula that is not
    // there.
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(field);
    if (!formula)
        return false;
    return std::ranges::any_of(formula->variables(), [](const FLFormulaVariable* variable) {
        return !variable->isLocal() && variable->isUsedWhilePrinting();
    });
}

/// Keys compare equal whatever their places in the records.
bool sameOrder(const SRSortKeys& a, const SRSortKeys& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const SRSortKey& x = a[i];
        const SRSortKey& y = b[i];
        // `byteOffset` and `slotIndex` are left out because `checkSorting` builds its keys without
        // slots: their places would differ from the stored ones though the order is the same.
        if (x.field != y.field || x.valueType != y.valueType || x.recordKind != y.recordKind ||
            x.direction != y.direction || x.condition != y.condition || x.marked != y.marked || x.length != y.length)
            return false;
    }
    return true;
}

/// A section that may vanish when blank must know whether its subreport has records before it is placed.
bool suppressesIfBlank(const RDSection& section)
{
    const RDFormulaFieldDefinition* formula = section.getConditionFormula(FormatPropertyId::suppressBlankSection);
    // The formula's result is not asked for here: having code at all is enough, as the section
    // might then vanish.
    return section.isSuppressIfBlank() || (formula && formula->getCode());
}

int levelOfSummary(const RDSummaryFieldDefinition& summary)
{
    return summary.getGroupLevel();
}

} // namespace

// Puts the keys of the groups first, in group order, then those of the record sort fields, so that
// a record sort only decides between records that the groups hold equal. With `withSlots` the
// fields must already have their slots. A failure leaves `keys` partly filled, so a caller that
// must keep its old keys builds into a list of its own.
Status DSReportState::buildRecordSortKeys(SRSortKeys& keys, bool withSlots) const
{
    keys.clear();
    const auto keyOn = [&](RDFieldDefinition* field, SortDirection direction, std::int32_t condition,
                           bool marked) -> Status {
        // A group without an order formula or condition field adds no key, and that is no error.
        if (!field)
            return Status::ok;
        // The length is clamped before it is narrowed to 16 bits: -1 becomes 0, and 600 becomes
        // 512.
        SRSortKey key{.valueType = field->getValueType(),
                      .recordKind = static_cast<std::int32_t>(field->getFieldKind()),
                      // As long as its slot: a text holds at most stringSlotLimit bytes in its record.
                      .length = static_cast<std::uint16_t>(
                          std::min(static_cast<std::uint32_t>(std::max(0, field->getLength())), stringSlotLimit)),
                      .direction = direction,
                      .condition = condition,
                      .field = field,
                      .marked = marked};
        if (withSlots) {
            FieldSlotPlace place;
            if (failed(getFieldSlot(*field, place)))
                return reportError(StateError::fieldHasNoSlot);
            key.byteOffset = place.byteOffset;
            key.slotIndex = place.index;
        }
        keys.add(key);
        return Status::ok;
    };

    for (const RDGroupAreaPair* group : m_layout.groupAreaPairs()) {
        const RDGroupOptions& options = group->getGroupOptions();
        switch (options.getSortDirection()) {
        case SortDirection::original: {
            // This key has no field, so `keyOn` cannot make it. Its place is asked for even
            // without `withSlots`, which changes no verdict since `sameOrder` passes over places.
            SRSortKey key{.valueType = ValueType::uint32,
                          .recordKind = static_cast<std::int32_t>(FieldKind::formula),
                          .length = sizeof(std::uint32_t)};
            getOriginalOrderSlot(*group, key.byteOffset, key.slotIndex);
            keys.add(key);
            break;
        }
        case SortDirection::specified:
            if (options.keepsOthersInOwnGroups()) {
                // Two keys for one group: the marked one sorts by the order formula, and the
                // condition field then sorts the records to which that formula gives equal values.
                RETURN_IF_ERROR(keyOn(options.getOrderFormula(), SortDirection::ascending, 0, true));
                RETURN_IF_ERROR(keyOn(options.getConditionField(), SortDirection::ascending, 0, false));
            } else {
                RETURN_IF_ERROR(keyOn(options.getOrderFormula(), SortDirection::ascending, 0, false));
            }
            break;
        default:
            RETURN_IF_ERROR(
                keyOn(options.getConditionField(), options.getSortDirection(), options.getGroupCondition(), false));
            break;
        }
    }
    for (const RDSortField* sortField : m_layout.recordSortFields()) {
        RDFieldDefinition* field = sortField->getField();
        // Only what is known while reading can order the saved records.
        if (!field || effectiveEvaluationTime(*field, m_deferredFormulas) != EvaluationTime::whileReadingRecords)
            continue;
        const std::int32_t flags = field->getValueType() == ValueType::dateTime ? SRSortKey::wholeDateTime : 0;
        RETURN_IF_ERROR(keyOn(field, sortField->getDirection(), flags, false));
    }
    return Status::ok;
}

// Raises the sorting change if the order that the report asks for now is not the one in
// `m_recordSortKeys`. The stored keys are only compared here, not replaced.
Status DSReportState::checkSorting()
{
    SRSortKeys keys;
    // Built before the test for a change already raised, so that a failure to build the keys is
    // reported in either case.
    if (failed(buildRecordSortKeys(keys, false)))
        return reportError(StateError::checkingSorting);
    if (m_changes.has(ReportChange::sorting))
        return Status::ok;
    const bool stringKeys = m_recordSortKeys.hasStringKey();
    if (!sameOrder(keys, m_recordSortKeys)) {
        m_changes.raise(ReportChange::sorting);
        return Status::ok;
    }
    // `stringKeys` was taken from the stored keys, but it holds for the new ones too: `sameOrder`
    // has just found their value types equal.
    if (m_stringComparisonChanged && stringKeys) {
        m_changes.raise(ReportChange::sorting);
        return Status::ok;
    }
    // A sort formula whose code changed orders the records anew, though its key is the same.
    for (const RDSortField* sortField : m_layout.recordSortFields()) {
        const RDFieldDefinition* field = sortField->getField();
        if (!field || !field->isFormulaField())
            continue;
        if (std::ranges::find(m_changedFields, field) != m_changedFields.end() || dependsOnChanged(*field)) {
            m_changes.raise(ReportChange::sorting);
            return Status::ok;
        }
    }
    return Status::ok;
}

// One reason is enough, so the first one found ends the search. `m_deferredFormulas` must be
// settled before the call, because it decides which recurring formulas count as computed while
// printing.
bool DSReportState::decideTwoPasses() const
{
    if (!m_layout.groupSortFields().empty())
        return true;
    // Hierarchical groups are arranged once every record is known.
    if (std::ranges::any_of(m_layout.groupAreaPairs(),
                            [](const RDGroupAreaPair* group) { return group->getGroupOptions().isHierarchical(); }))
        return true;
    if (sharesVariableWithPrintTime(m_layout.getRecordSelection()))
        return true;
    if (const DSFieldManagerInterface* fields = m_layout.getFieldManager()) {
        for (RDFieldDefinition* formula : fields->fieldsOfKind(FieldKind::formula)) {
            // A formula that is itself computed while printing is no reason for a second pass, and
            // a deferred one counts as such. Only an unprinted-stage formula that shares a
            // variable with printing is.
            if (formula->isUsed() &&
                effectiveEvaluationTime(*formula, m_deferredFormulas) != EvaluationTime::whilePrintingRecords &&
                sharesVariableWithPrintTime(formula))
                return true;
        }
    }
    return false;
}

// Finds the outermost level that must be read to its end before formatting: 0 stands for the whole
// report, and `noLookAhead` is left if nothing needs it. The level only ever goes down, so the
// widest need wins whatever the order of the steps, and at 0 the rest can be skipped.
std::uint16_t DSReportState::computeLookAheadLevel(bool withPlaceholders) const
{
    std::uint16_t level = noLookAhead;
    // A negative level counts as the whole report. From 3, `lower(5)` leaves 3, `lower(1)` gives 1
    // and `lower(-1)` gives 0.
    const auto lower = [&](int to) {
        if (to < 0)
            level = 0;
        else if (to < level)
            level = static_cast<std::uint16_t>(to);
    };

    for (SubreportRole* subreport : m_layout.subreports()) {
        RDReportObject& object = subreport->asReportObject();
        if (object.isOnDemand())
            continue;
        const RDSection* section = object.getSection();
        // Without placeholders, each subreport that is not on demand forces the whole report to be
        // read; with them, only one in a section that may vanish does.
        if (!withPlaceholders || (section && suppressesIfBlank(*section)))
            level = 0;
    }

    std::set<RDSummaryFieldDefinition*> namedByFormulas;
    if (withPlaceholders)
        m_layout.collectSummariesOfFormulas(namedByFormulas);

    for (const RDAreaPair* pair : m_layout.areaPairs()) {
        for (const bool header : {true, false}) {
            const RDArea* area = pair->getArea(header);
            if (!area || level == 0)
                continue;
            std::set<RDSummaryFieldDefinition*> shown;
            m_layout.collectAreaSummaries(*area, shown);
            // The -1 marks a pair that is neither the report's nor a group's. It must not reach
            // `lower`, which would take it for the whole report; the test before the last call
            // below keeps it out.
            const int areaLevel = pair->getKind() == AreaPairKind::report  ? 0
                                  : pair->getKind() == AreaPairKind::group ? pair->getGroupLevel()
                                                                           : -1;
            for (RDSummaryFieldDefinition* summary : shown) {
                const bool ofObject = summary->getPlacement() != SummaryPlacement::areaPair;
                const int summaryLevel = levelOfSummary(*summary);
                // A footer has seen its own group's records, but not those of a group further out.
                // The footer of group 2 showing a total of level 1 is ahead of it, as 2 > 1; the
                // footer of group 1 showing the same total is not.
                const bool ahead =
                    ofObject || header || (pair->getKind() == AreaPairKind::group && areaLevel > summaryLevel);
                if (!ahead)
                    continue;
                if (withPlaceholders) {
                    if (summary->getPlacement() == SummaryPlacement::crossTab)
                        continue;
                    // A placeholder can stand in for a header's total, but not if it is a text or
                    // if a formula names it: such a summary still needs its value ahead.
                    if (header && summary->getValueType() != ValueType::string && !namedByFormulas.contains(summary))
                        continue;
                }
                // A summary of an area pair needs both levels: in the header of group 3, a total
                // of level 2 lowers the level to 2, and the area's 3 then changes nothing. An
                // object's own summary counts by its area alone.
                if (!ofObject) {
                    lower(summaryLevel);
                    if (level == 0)
                        return 0;
                }
                if (areaLevel >= 0)
                    lower(areaLevel);
            }
        }
    }

    // Placeholders make no difference here: the summaries that the group selection uses lower the
    // level in both modes.
    if (m_groupSelectionSnapshot && m_groupSelectionSnapshot->holdsCompiledCopy()) {
        FieldCollector collector;
        collector.add(m_layout.getGroupSelection());
        for (RDFieldDefinition* field : collector.fields()) {
            if (field->isSummaryField())
                lower(levelOfSummary(static_cast<RDSummaryFieldDefinition&>(*field)));
        }
    }
    if (const DSFieldManagerInterface* fields = m_layout.getFieldManager()) {
        for (RDFieldDefinition* field : fields->fieldsOfKind(FieldKind::summary)) {
            const auto& summary = static_cast<const RDSummaryFieldDefinition&>(*field);
            if (level == 0)
                break;
            // The level that counts is the one the percentage refers to, not the summary's own. A
            // negative one passes this test too, and `lower` turns it into 0.
            if (summary.isUsed() && summary.isPercentageFlagSet() && summary.getPercentageLevel() <= level)
                lower(summary.getPercentageLevel());
        }
    }
    return level;
}

} // namespace zentyr
