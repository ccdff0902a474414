/*
 * Keeps running totals up to date while a DSRecordWindow steps over the records. For each record,
 * processRecord first resets the totals whose reset condition holds, then adds the record to those
 * whose evaluate condition holds. Base values cover a whole span, so a second window reads ahead
 * to fill them while the caller's window stays where it is. startUsedRunningTotals attaches the
 * context to the window and processes the record already current; processRecord must then run once
 * for each further record, in order, because a repeated call can add the same record twice.
 */
#include "records/window/DSRunningTotalContext.h"

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDRunningTotalCondition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "model/areas/RDAreaPair.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/buffers/DSFieldSlot.h"
#include "records/buffers/RecordBufferSource.h"
#include "records/window/DSRecordWindow.h"
#include "totals/summaries/DSSummaryInfoList.h"

#include <cstring>

namespace zentyr {
namespace {

using Kind = RunningTotalConditionKind;

/// A window over the same data source at the same place, for looking ahead without moving the given one.
Status openLookAhead(DSRecordWindow& window, RefPtr<DSRecordWindow>& ahead)
{
    ahead = makeRef<DSRecordWindow>(window.getDataSource());
    DSRecordPosition position;
    window.getPosition(position);
    // The last argument keeps the formula variables as they stand; otherwise the data source would
    // run their initialisation again in the middle of the pass.
    return ahead->moveToRecord(position, nullptr, false, 0, true);
}

/// The group level that a change-of-group condition names; 0, the report, without a group.
int groupLevelOf(const RDRunningTotalCondition& condition)
{
    const RDAreaPair* pair = condition.getAreaPair();
    return pair ? pair->getGroupLevel() : 0;
}

// Smaller levels are further out, and a record that begins an outer group begins the groups inside
// it too, hence `<=`. For level 2, a record whose begin level is 1 or 2 counts, one with 3 does
// not.
bool beginsGroupAt(const DSRecordBuffer& record, int level)
{
    return record.doGroupsBegin() && record.getGroupBeginLevel() <= level;
}

bool endsGroupAt(const DSRecordBuffer& record, int level)
{
    return record.doGroupsEnd() && record.getGroupEndLevel() <= level;
}

/// Whether two values of a field differ: exactly one is there, or both are and they are not equal.
bool valuesDiffer(const FieldValueRef& before, const FieldValueRef& now)
{
    if (!before || !now)
        return static_cast<bool>(before) != static_cast<bool>(now);
    return !now->valueEquals(*before);
}

/// Computes at the window's current record a formula that the records do not store, one evaluated while printing, so
/// that a running total that reads it there finds its value.
Status computeIfPrinted(RDFormulaFieldDefinition& formula, DSRecordWindow& window)
{
    DSRecordBuffer* current = window.current();
    if (!current)
        return Status::ok;
    const RecordBufferSource* source = current->getDataSource();
    const DSFieldSlot* slot = source ? source->findFieldSlot(formula) : nullptr;
    // A formula with another evaluation time is still computed here when the record's source gives
    // it a computed slot; the rest are left alone.
    if (formula.getEvaluationTime() != EvaluationTime::whilePrintingRecords &&
        !(slot && slot->kind == FieldSlotKind::computed))
        return Status::ok;
    RETURN_IF_ERROR(formula.evaluate(&window));
    // Storing the result in the record lets later reads through the record find it, such as
    // addRecord, which is handed no window to evaluate with.
    return current->setComputedValue(formula, formula.resultBuffer().get());
}

/// Computes the formulas that a running total summarises, as `computeIfPrinted` does.
Status computeInputs(const RDRunningTotalFieldDefinition& total, DSRecordWindow& window)
{
    for (RDFieldDefinition* field : {total.getSummarizedField(), total.getSecondSummarizedField()}) {
        if (auto* formula = objectCast<RDFormulaFieldDefinition>(field))
            RETURN_IF_ERROR(computeIfPrinted(*formula, window));
    }
    return Status::ok;
}

/// The formula's value at the window's current record, evaluated there first when it is evaluated while printing.
bool formulaHolds(RDFormulaFieldDefinition& formula, DSRecordWindow& window)
{
    // A failed evaluation or read counts as the condition not holding; the error is not passed on.
    if (!window.current() || failed(computeIfPrinted(formula, window)))
        return false;
    FieldValueRef value;
    if (failed(window.getCurrentValue(formula, value)) || !value)
        return false;
    const void* bytes = nullptr;
    if (failed(value->getValue(bytes)) || !bytes)
        return false;
    // The result is read as a 16-bit flag, and exactly 1 means true. Copying the bytes avoids
    // relying on their alignment.
    std::uint16_t flag = 0;
    std::memcpy(&flag, bytes, sizeof flag);
    return flag == 1;
}

} // namespace

DSRunningTotalContext::DSRunningTotalContext(const DSRunningTotalContext& other)
    : CSObject(other), m_hasValues(other.m_hasValues)
{
    m_values.assign(other.m_values);
}

void DSRunningTotalContext::release() const
{
    if (--m_referenceCount == 0)
        delete this;
}

// An empty list yields notImplemented and leaves m_hasValues false, which turns processRecord and
// getValue into no-ops that return ok.
Status DSRunningTotalContext::attach(RefPtr<DSSummaryInfoList> list)
{
    m_values.attach(std::move(list));
    m_hasValues = m_values.size() != 0;
    return m_hasValues ? Status::ok : Status::notImplemented;
}

void DSRunningTotalContext::assign(const DSPercentageSummaryValues& values)
{
    m_values.assign(values);
    m_hasValues = m_values.size() != 0;
}

// Without totals the answer is ok with an empty value, so callers must test the value as well as
// the status.
Status DSRunningTotalContext::getValue(RDFieldDefinition& field, FieldValueRef& value) const
{
    value.reset();
    if (!m_hasValues)
        return Status::ok;
    return m_values.getResultDataValue(field, value);
}

// Null when the entry is some other kind of summary; processRecord skips those.
RDRunningTotalFieldDefinition* DSRunningTotalContext::getSummaryField(std::size_t index) const
{
    return dynamic_cast<RDRunningTotalFieldDefinition*>(m_values.getSummaryField(index));
}

bool DSRunningTotalContext::testCondition(RDRunningTotalFieldDefinition& runningTotal, DSRecordWindow& window,
                                          Condition which)
{
    const RDRunningTotalCondition& condition =
        which == Condition::reset ? runningTotal.getResetCondition() : runningTotal.getEvaluateCondition();
    switch (condition.getKind()) {
    // Without a condition a total never resets, but takes in every record.
    case Kind::none: return which == Condition::evaluate;
    case Kind::onChangeOfField: {
        RDFieldDefinition* field = condition.getField();
        if (!field)
            return false;
        // On the first record `before` stays empty, so a value there counts as a change and a null
        // does not. For null, 5, 5, 7 the condition holds on the second and fourth records.
        FieldValueRef before;
        FieldValueRef now;
        if (window.previous() && failed(window.getPreviousValue(*field, before)))
            return false;
        if (failed(window.getCurrentValue(*field, now)))
            return false;
        return valuesDiffer(before, now);
    }
    case Kind::onChangeOfGroup: return window.current() && beginsGroupAt(*window.current(), groupLevelOf(condition));
    case Kind::onFormula: {
        RDFormulaFieldDefinition* formula = condition.getFormula();
        return formula && formulaHolds(*formula, window);
    }
    }
    return false;
}

Status DSRunningTotalContext::processRecord(DSRecordWindow& window)
{
    DSRecordBuffer* current = window.current();
    if (!m_hasValues || !current)
        return Status::ok;
    DSSummaryValues& bases = m_values.getBaseValues();
    if (window.isFirstRecord()) {
        for (std::size_t index = 0; index < bases.size(); ++index) {
            auto* total = dynamic_cast<RDRunningTotalFieldDefinition*>(bases.getSummaryField(index));
            // One look-ahead pass fills the bases of all totals that never reset, so finding the
            // first such total is enough.
            if (total && total->getResetCondition().getKind() == Kind::none) {
                RETURN_IF_ERROR(computeGrandBases(window));
                break;
            }
        }
    }
    for (std::size_t index = 0; index < m_values.size(); ++index) {
        RDRunningTotalFieldDefinition* total = getSummaryField(index);
        if (!total)
            continue;
        // The reset comes first so that the record that starts a span is counted in it. A sum
        // reset by group over 10, 20 and then 5 in a new group runs 10, 30, 5; with the steps
        // swapped, the 5 would be lost.
        if (testCondition(*total, window, Condition::reset)) {
            m_values.resetSummary(*total);
            if (total->isPercentage())
                RETURN_IF_ERROR(computeSpanBase(*total, window));
        }
        if (testCondition(*total, window, Condition::evaluate)) {
            RETURN_IF_ERROR(computeInputs(*total, window));
            RETURN_IF_ERROR(m_values.addRecord(index, *current));
        }
    }
    return Status::ok;
}

// Reads from the window's current record to the end of the data, adding to the bases without
// clearing them; processRecord calls it only on the first record.
Status DSRunningTotalContext::computeGrandBases(DSRecordWindow& window)
{
    RefPtr<DSRecordWindow> ahead;
    RETURN_IF_ERROR(openLookAhead(window, ahead));
    DSSummaryValues& bases = m_values.getBaseValues();
    while (ahead->current() && !ahead->isEndOfData()) {
        for (std::size_t index = 0; index < bases.size(); ++index) {
            auto* total = dynamic_cast<RDRunningTotalFieldDefinition*>(bases.getSummaryField(index));
            if (total && total->getResetCondition().getKind() == Kind::none &&
                testCondition(*total, *ahead, Condition::evaluate)) {
                RETURN_IF_ERROR(computeInputs(*total, *ahead));
                RETURN_IF_ERROR(bases.addRecordFor(*total, *ahead->current()));
            }
        }
        if (ahead->isLastRecord())
            break;
        RETURN_IF_ERROR(ahead->moveNext(nullptr, false, 0));
    }
    return Status::ok;
}

// Sums up the span that begins at the window's current record, which must be the one where the
// reset condition held. The previous span's base is cleared first.
Status DSRunningTotalContext::computeSpanBase(RDRunningTotalFieldDefinition& total, DSRecordWindow& window)
{
    const RDRunningTotalCondition& reset = total.getResetCondition();
    const Kind kind = reset.getKind();
    if (kind == Kind::none)
        return Status::ok;
    DSSummaryValues& bases = m_values.getBaseValues();
    bases.resetSummary(total);
    RefPtr<DSRecordWindow> ahead;
    RETURN_IF_ERROR(openLookAhead(window, ahead));

    FieldValueRef first;
    if (kind == Kind::onChangeOfField && reset.getField())
        RETURN_IF_ERROR(ahead->getCurrentValue(*reset.getField(), first));
    const int level = groupLevelOf(reset);
    // The first record is exempt from the end test: its reset formula holds already and would
    // close the span before anything was added.
    for (bool atStart = true;; atStart = false) {
        DSRecordBuffer* record = ahead->current();
        if (!record || ahead->isEndOfData())
            break;
        if (!atStart) {
            // The span ends where the reset condition would hold again.
            if (kind == Kind::onChangeOfField) {
                FieldValueRef now;
                // A value that cannot be read ends the span instead of failing the call.
                if (!reset.getField() || failed(ahead->getCurrentValue(*reset.getField(), now)) ||
                    valuesDiffer(first, now))
                    break;
            } else if (kind == Kind::onFormula) {
                if (!reset.getFormula() || formulaHolds(*reset.getFormula(), *ahead))
                    break;
            }
        }
        // The same evaluate condition as in processRecord, so the base takes in just the records
        // that the running total will add.
        if (testCondition(total, *ahead, Condition::evaluate)) {
            RETURN_IF_ERROR(computeInputs(total, *ahead));
            RETURN_IF_ERROR(bases.addRecordFor(total, *record));
        }
        // Tested after adding, since a group's last record still belongs to its span: a group of
        // 10 and 30 gives a base sum of 40. Field and formula conditions show only on the next
        // span's first record, so they are tested before adding.
        if (kind == Kind::onChangeOfGroup && endsGroupAt(*record, level))
            break;
        if (ahead->isLastRecord())
            break;
        RETURN_IF_ERROR(ahead->moveNext(nullptr, false, 0));
    }
    return Status::ok;
}

Status startUsedRunningTotals(const RDFieldManager& fields, DSRecordWindow& window)
{
    RefPtr<DSSummaryInfoList> used;
    for (RDRunningTotalFieldDefinition* total : fields.fields<RDRunningTotalFieldDefinition>()) {
        if (!total->isUsed())
            continue;
        // The list is created only for a used total, so attach never gets an empty one; with none
        // used, the window's shared context is left untouched.
        if (!used)
            used = DSSummaryInfoList::create();
        used->add(DSSummaryInfo::create(*total, {}));
    }
    if (!used)
        return Status::ok;
    RefPtr<DSRunningTotalContext> totals = makeRef<DSRunningTotalContext>();
    RETURN_IF_ERROR(totals->attach(used));
    // Set before the first record is processed, so that formulas evaluated for it can reach the
    // totals through the window. The window's own reference keeps the context alive after this
    // function returns.
    window.setSharedContext(totals.get());
    return window.isEndOfData() ? Status::ok : totals->processRecord(window);
}

} // namespace zentyr
