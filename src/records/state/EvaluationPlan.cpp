// The numbering of a run's values for their evaluation.
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "records/state/DSReportState.h"
#include "records/state/ReportStateParts.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/StreamMessages.h"

#include <algorithm>

namespace zentyr {

namespace {

/// The special fields whose values only printing knows, in the order of their plan numbers.
constexpr SpecialVarType printingSpecialFields[] = {SpecialVarType::recordNumber, SpecialVarType::pageNumber,
                                                    SpecialVarType::groupNumber, SpecialVarType::totalPageCount,
                                                    SpecialVarType::pageNofM};

} // namespace

// The result points into the slot lists or the plan's own items, so it must not be kept across
// another buildEvaluationPlan, which clears both the map and those items.
const DSFieldSlotItem* DSReportState::findPlanItem(const RDFieldDefinition& field) const
{
    const auto found = m_planMap.find(&field);
    return found == m_planMap.end() ? nullptr : found->second;
}

// Gives each field one number in the counter of its effective time, in the order of the lists
// below, so reordering the calls renumbers the values. Slots of saved records are numbered in
// place; print-time formulas, printing's special fields, group names and summaries get items of
// the plan's own. A failure returns at once, with the plan filled only as far as it got.
Status DSReportState::buildEvaluationPlan()
{
    m_plan = DSEvaluationPlan{};
    m_planItems.clear();
    m_planMap.clear();

    const auto number = [&](DSFieldSlotItem& item, bool ownItem = false) -> Status {
        RDFieldDefinition* field = item.getField();
        if (!field)
            return Status::ok;
        // A field numbered twice would be computed twice, into two places.
        if (!m_planMap.emplace(field, &item).second)
            return StreamError::badVersion;
        // The effective time counts here, not the field's own: a deferred formula is numbered
        // among the print-time values although it declares itself as read with the records.
        switch (effectiveEvaluationTime(*field, m_deferredFormulas)) {
        case EvaluationTime::beforeReadingRecords:
            item.setPlanNumber(static_cast<std::int16_t>(m_plan.constantCount++));
            break;
        case EvaluationTime::whileReadingRecords:
            // Memos and BLOBs have their own counter. A string, a memo and another string get the
            // numbers 0, 0 and 1, so a plan number identifies a value only together with its
            // counter.
            if (field->isMemoType() || field->isBlobType()) {
                item.setSecondNumber(static_cast<std::int16_t>(m_plan.longValueCount++));
                item.setPlanNumber(item.getSecondNumber());
            } else {
                item.setPlanNumber(static_cast<std::int16_t>(m_plan.recurringCount++));
            }
            break;
        case EvaluationTime::whilePrintingRecords: {
            item.setPlanNumber(static_cast<std::int16_t>(m_plan.printTimeCount++));
            // Such a summary has a place in both passes: a print-time number and, as its second
            // number, one among the recurring values.
            if (item.isInDatabaseRecord())
                item.setSecondNumber(static_cast<std::int16_t>(m_plan.recurringCount++));
            // If the record is 13 bytes long so far and the field aligns to 8, the value goes to
            // offset 16.
            const std::uint32_t offset = alignSlot(*field, m_plan.printTimeLength);
            // Only the plan's own items take places in its record; a slot of a saved record keeps its place.
            if (ownItem)
                item.setByteOffset(offset);
            const std::size_t fixed = fixedValueSize(field->getValueType());
            // A type without a fixed size reserves its declared length, held between 0 and
            // stringSlotLimit. The length grows for items that are not the plan's own as well.
            m_plan.printTimeLength =
                offset + (fixed
                              ? static_cast<std::uint32_t>(fixed)
                              : std::min(static_cast<std::uint32_t>(std::max(0, field->getLength())), stringSlotLimit));
            break;
        }
        default: break;
        }
        return Status::ok;
    };
    const auto numberAll = [&](const std::vector<std::unique_ptr<DSFieldSlotItem>>& items) -> Status {
        for (const auto& item : items)
            RETURN_IF_ERROR(number(*item));
        return Status::ok;
    };
    const auto own = [&](RDFieldDefinition& field) -> DSFieldSlotItem& {
        return *m_planItems.emplace_back(createSlotItemForField(field, 0, 0));
    };

    RETURN_IF_ERROR(numberAll(m_databaseSlots));
    RETURN_IF_ERROR(numberAll(m_sqlSlots));
    RETURN_IF_ERROR(numberAll(m_constantFormulas));
    RETURN_IF_ERROR(numberAll(m_recurringFormulas));
    // The print-time slots keep their own offsets: the plan's record of print-time values is its own. Those that no
    // section's order places yet come first.
    for (const bool printTimeCopy : {true, false}) {
        for (const auto& item : m_printTimeFormulas) {
            const auto& formula = static_cast<DSFormulaItem&>(*item);
            if (formula.isPrintTimeCopy() != printTimeCopy)
                continue;
            RETURN_IF_ERROR(number(own(*item->getField()), true));
        }
        // Taken between the two passes, so that the formulas already placed in a section's order,
        // which the second pass numbers, stay outside this count.
        if (printTimeCopy)
            m_plan.printTimeFormulaCount = m_plan.printTimeCount;
    }
    RETURN_IF_ERROR(numberAll(m_specialSlots));

    RDFieldManager* manager = m_layout.getReportDefinition().getFieldManager();
    // These are numbered without a look in the map, so none of them may also stand in a slot list:
    // a second numbering ends the build.
    for (const SpecialVarType type : printingSpecialFields) {
        if (RDFieldDefinition* special = manager ? manager->findSpecialVarField(type) : nullptr)
            RETURN_IF_ERROR(number(own(*special), true));
    }
    const RDReportDefinition& report = m_layout.getReportDefinition();
    // Level 0 stands for the whole report and level n for the group at index n - 1, so two groups
    // give three entries.
    for (std::size_t level = 0; level <= report.getGroupCount(); ++level) {
        DSEvaluationPlan::Level entry{.firstPrintTimeNumber = m_plan.printTimeCount};
        const std::size_t before = m_planItems.size();
        if (level > 0) {
            const RDGroupOptions& options = report.getGroupAreaPair(level - 1)->getGroupOptions();
            if (RDFieldDefinition* name = options.getGroupNameField(); name && !m_planMap.contains(name))
                RETURN_IF_ERROR(number(own(*name), true));
        }
        for (const auto& [summary, key] : m_summaries) {
            // A summary without an area pair gets -1, which the cast turns into the largest size,
            // so it matches no level and is passed over.
            const int summaryLevel = key.areaPair ? std::max(0, key.areaPair->getGroupLevel()) : -1;
            if (static_cast<std::size_t>(summaryLevel) != level || m_planMap.contains(summary))
                continue;
            DSFieldSlotItem& item = own(*summary);
            // Must be set before the item is numbered, since numbering reads the flag to decide on
            // the second number.
            item.setInDatabaseRecord(std::ranges::any_of(
                m_serverSummarySlots, [&](const auto& server) { return server->getField() == summary; }));
            RETURN_IF_ERROR(number(item, true));
        }
        entry.itemCount = static_cast<std::uint16_t>(m_planItems.size() - before);
        m_plan.levels.push_back(entry);
    }
    return Status::ok;
}

} // namespace zentyr
