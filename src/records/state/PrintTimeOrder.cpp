// The order in which each section evaluates the formulas that are computed while printing.
#include "fields/FieldCollector.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "records/state/DSReportState.h"
#include "records/state/ReportStateParts.h"
#include "records/state/StateMessages.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

namespace zentyr {

namespace {

/// Formulas computed before the records are read give one value for every record: they have no place in the order.
bool isOrderedAtPrintTime(const RDFieldDefinition& field, const std::vector<RDFieldDefinition*>& deferred)
{
    // The third test takes the effective evaluation time, which the deferred formulas can change,
    // so the answer may differ for the same formula once that list changes.
    return takesFormulaSlot(field) && field.isUsed() &&
           effectiveEvaluationTime(field, deferred) == EvaluationTime::whilePrintingRecords;
}

} // namespace

// The counter is shared by every report state in the process, so two states do not hand out the
// same number. The first number is 1, which leaves 0 free. Relaxed ordering is enough because the
// number only has to be unique and guards no other data.
std::uint64_t DSReportState::newPrintTimeOrderRevision()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// A section without an entry gives an empty span. The span looks into m_printTimeOrder itself, so
// it must not be kept across a rebuild, a clear or the destruction of a formula.
std::span<RDFieldDefinition* const> DSReportState::getPrintTimeOrder(const RDSection& section) const
{
    const auto found =
        std::ranges::find_if(m_printTimeOrder, [&](const auto& entry) { return entry.first == &section; });
    return found == m_printTimeOrder.end() ? std::span<RDFieldDefinition* const>() : found->second;
}

// Without a current record nothing is evaluated and the result is ok. The first failure ends the
// walk, so the formulas after it in the section are not evaluated for this record.
Status DSReportState::evaluatePrintTimeOrder(const RDSection& section, DSRecordWindow& window) const
{
    DSRecordBuffer* record = window.current();
    if (!record)
        return Status::ok;
    for (RDFieldDefinition* field : getPrintTimeOrder(section)) {
        auto* formula = dynamic_cast<RDFormulaFieldDefinitionBase*>(field);
        if (!formula)
            continue;
        Status status = formula->evaluate(&window);
        if (succeeded(status))
            status = record->setComputedValue(*formula, formula->resultBuffer().get());
        if (failed(status)) {
            ignoreStatus(record->setComputedValue(*formula, nullptr)); // Null: what was there is of another record.
            return reportError(StateError::printTimeFormula, status);
        }
    }
    return Status::ok;
}

// The state withdraws as a dependent before it forgets the formulas, since m_orderFormulas is its
// list of whom it registered with. The new revision tells holders of an older one that their order
// is out of date.
void DSReportState::clearPrintTimeOrder()
{
    for (RDFieldDefinition* formula : m_orderFormulas)
        formula->removeDependent(*this);
    m_orderFormulas.clear();
    m_printTimeOrder.clear();
    m_printTimeOrderStale = false;
    m_printTimeOrderRevision = newPrintTimeOrderRevision();
}

// A destroyed formula is taken out by its address alone, so no section evaluates a dangling
// pointer. The stale flag is needed because the formula is then missing from both the old and the
// rebuilt lists, and comparing them would show no change.
void DSReportState::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    if (notice != Notice::senderDestroyed || std::erase(m_orderFormulas, &sender) == 0)
        return;
    for (auto& [section, formulas] : m_printTimeOrder)
        std::erase(formulas, &sender);
    m_printTimeOrderStale = true;
    m_printTimeOrderRevision = newPrintTimeOrderRevision();
}

// Rebuilds the lists from the layout. The sections of an area must follow each other there,
// because the set of taken formulas is emptied whenever the area changes. If sections A and B of
// one area both show a formula, A evaluates it and B does not; the next area may take it again.
void DSReportState::buildPrintTimeOrder()
{
    clearPrintTimeOrder();
    const RDArea* area = nullptr;
    // A formula is evaluated once for an area: its first section that shows it takes it.
    std::unordered_set<const RDFieldDefinition*> taken;
    for (const RDSection* section : m_layout.sections()) {
        FieldCollector collector;
        if (section->getArea() != area) {
            area = section->getArea();
            taken.clear();
            // What the area itself refers to goes into its first section's collector, so it is
            // evaluated with that section.
            if (area)
                area->collectFieldReferences(collector, false);
        }
        section->collectFieldReferences(collector);
        std::vector<RDFieldDefinition*> formulas;
        for (RDFieldDefinition* field : collector.fields()) {
            if (isOrderedAtPrintTime(*field, m_deferredFormulas) && taken.insert(field).second)
                formulas.push_back(field);
        }
        orderByReferences(formulas);
        for (RDFieldDefinition* formula : formulas) {
            // A formula may be taken in several areas but is registered only once, to match the
            // single removal in clearPrintTimeOrder.
            if (std::ranges::find(m_orderFormulas, formula) == m_orderFormulas.end()) {
                formula->addDependent(*this);
                m_orderFormulas.push_back(formula);
            }
        }
        // A section without formulas gets an entry too, so entry i belongs to section i, which
        // checkPrintTimeOrder relies on.
        m_printTimeOrder.emplace_back(section, std::move(formulas));
    }
}

// Rebuilds the order and raises a change if it no longer fits the layout. When the number of
// sections differs, the change is raised without a rebuild and the old lists stay.
void DSReportState::checkPrintTimeOrder()
{
    const auto& sections = m_layout.sections();
    if (sections.size() != m_printTimeOrder.size()) {
        m_changes.raise(ReportChange::printTimeFormulaFields);
        return;
    }
    // Only which formulas each section evaluates counts here, not their order.
    const bool stale = m_printTimeOrderStale;
    // Both copies are taken before the rebuild, which resets the flag and replaces the lists. The
    // old pointers are only compared, never followed.
    const auto previous = m_printTimeOrder;
    buildPrintTimeOrder();
    if (stale) {
        m_changes.raise(ReportChange::printTimeFormulaOrder);
        return;
    }
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto& [section, formulas] = m_printTimeOrder[i];
        auto was = previous[i].second;
        auto now = formulas;
        std::ranges::sort(was);
        std::ranges::sort(now);
        if (previous[i].first != section || was != now) {
            m_changes.raise(ReportChange::printTimeFormulaOrder);
            return;
        }
    }
}

} // namespace zentyr
