/*
 * Implements a summary field whose reset and evaluate conditions are separate shared objects. The
 * share helper replaces null by an empty condition, so both pointers can be followed without a
 * test. Use and disuse of the total are passed on to the conditions, which count their fields
 * accordingly. Loading from records takes three steps in this order: readRecords,
 * resolvePendingReferences for the fields, and finishLoading for the groups. The sequence of reset
 * before evaluate is part of the stored form and has to match in all of them.
 */
#include "fields/kinds/RDRunningTotalFieldDefinition.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr RecordType totalRecord{.tag = 128, .version = fieldRecordVersion};
constexpr RecordType exportRecord{.tag = 610, .version = fieldExportVersion, .width = LengthWidth::word};

// The condition is shared, not copied, so a later change made through another holder shows in the
// total as well. Taking it over also counts its field and formula as used.
RefPtr<RDRunningTotalCondition> share(RDRunningTotalCondition* condition)
{
    if (!condition)
        return makeRef<RDRunningTotalCondition>();
    condition->use();
    return RefPtr(condition);
}

} // namespace

RDRunningTotalFieldDefinition::RDRunningTotalFieldDefinition(RDFieldManager* owner, std::wstring name,
                                                             const SummaryKey& total, RDRunningTotalCondition* reset,
                                                             RDRunningTotalCondition* evaluate)
    : RDSummaryFieldDefinitionBase(fieldKind, owner, std::move(name), total),
      m_reset(share(reset)),
      m_evaluate(share(evaluate))
{}

void RDRunningTotalFieldDefinition::setResetCondition(RDRunningTotalCondition* condition)
{
    // The new reference is made before the old one is released, so passing the present condition
    // again does not destroy it.
    m_reset = share(condition);
}

void RDRunningTotalFieldDefinition::setEvaluateCondition(RDRunningTotalCondition* condition)
{
    m_evaluate = share(condition);
}

void RDRunningTotalFieldDefinition::setSummarizedField(RDFieldDefinition* field)
{
    if (field == getSummarizedField())
        return;

    // Dependents that hear of the change may delete this total. The watch tells whether it still
    // exists before the last notice is sent.
    const FieldWatch self(this);
    RDSummaryFieldDefinitionBase::setSummarizedField(field);
    refreshAndNotify();
    if (self)
        notifyDependents(Notice::fieldNameChanged);
}

void RDRunningTotalFieldDefinition::setOperation(SummaryOperation operation, bool recompute)
{
    const FieldWatch self(this);
    // Compared before the base call, which overwrites the operation. Unlike setSummarizedField, an
    // unchanged operation still goes to the base, with its recompute flag, and only the name
    // notice is left out.
    const bool isChanged = operation != getOperation();
    RDSummaryFieldDefinitionBase::setOperation(operation, recompute);
    if (self && isChanged)
        notifyDependents(Notice::fieldNameChanged);
}

void RDRunningTotalFieldDefinition::getNameAndValueType(std::wstring& name, ValueType& type) const
{
    const auto nameOf = [](const RDFieldDefinition* field) { return field ? field->getDisplayName(true) : L""; };
    const std::wstring description = describe(nameOf(getSummarizedField()), nameOf(getSecondSummarizedField()));
    // Without a description the name stays empty, rather than becoming the field's own name with a
    // loose colon.
    name = description.empty() ? description : getFullName() + L": " + description;
    type = getValueType();
}

// What the total is computed from

std::array<RDFieldDefinition*, 4> RDRunningTotalFieldDefinition::getConditionFields() const
{
    // The formulas stand beside the fields so that callers treat both alike. A condition normally
    // fills one of its two places at most, so nulls are common and each caller has to expect them.
    return {m_reset->getField(), m_evaluate->getField(), m_reset->getFormula(), m_evaluate->getFormula()};
}

void RDRunningTotalFieldDefinition::collectReferencedFields(FieldCollector& collector) const
{
    RDSummaryFieldDefinitionBase::collectReferencedFields(collector);
    for (RDFieldDefinition* field : getConditionFields())
        collector.add(field);
}

bool RDRunningTotalFieldDefinition::usesStringExtremeSummary() const
{
    // A condition can depend on such a summary even when the summarized fields do not, so its
    // fields and formulas are asked too.
    return RDSummaryFieldDefinitionBase::usesStringExtremeSummary() ||
           std::ranges::any_of(getConditionFields(), [](const RDFieldDefinition* field) {
               return field && field->usesStringExtremeSummary();
           });
}

void RDRunningTotalFieldDefinition::onFirstUse()
{
    m_reset->use();
    m_evaluate->use();
}

// The conditions keep their references, so the total can be used again later, but their fields no
// longer count as used because of it.
void RDRunningTotalFieldDefinition::onLastUse()
{
    m_reset->hold();
    m_evaluate->hold();
}

void RDRunningTotalFieldDefinition::announceEnd()
{
    const FieldWatch self(this);
    RDSummaryFieldDefinitionBase::announceEnd();
    // An unused total takes itself out of its owner. The removal may destroy this object, so it
    // has to stay the last step, and the watch covers the case where the base call has already
    // ended it.
    if (self && !isUsed() && getOwner())
        getOwner()->removeField(*this);
}

// Stored forms

Status RDRunningTotalFieldDefinition::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.beginRecord(totalRecord));
    RETURN_IF_ERROR(RDSummaryFieldDefinitionBase::writeRecords(stream));
    // The conditions refer to fields through the manager, so a total without an owner cannot be
    // written.
    RETURN_IF_ERROR(m_reset->writeItems(stream, *getOwner()));
    RETURN_IF_ERROR(m_evaluate->writeItems(stream, *getOwner()));
    RETURN_IF_ERROR(stream.write(asWord(isPercentageFlagSet())));
    return stream.endRecord();
}

Status RDRunningTotalFieldDefinition::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    bool isPercentage = false;
    RETURN_IF_ERROR(stream.openRecord(totalRecord));
    RETURN_IF_ERROR(RDSummaryFieldDefinitionBase::readRecords(stream, pending));
    RETURN_IF_ERROR(m_reset->readItems(stream, pending, *this));
    RETURN_IF_ERROR(m_evaluate->readItems(stream, pending, *this));
    // The flag is optional at the end of the record; where it is absent, the total is read as no
    // percentage.
    RETURN_IF_ERROR(stream.read(ifMore(asWord(isPercentage))));
    setPercentageFlag(isPercentage);
    return stream.closeRecord();
}

Status RDRunningTotalFieldDefinition::resolvePendingReferences(std::span<RDFieldDefinition* const> fields)
{
    RETURN_IF_ERROR(RDSummaryFieldDefinitionBase::resolvePendingReferences(fields));

    // The base class's references fill the first storedFieldCount places, and the conditions'
    // follow in the order in which readRecords queued them. If reset is onFormula and evaluate is
    // onChangeOfField, reset queued nothing, so evaluate takes the place at storedFieldCount
    // itself.
    std::size_t next = storedFieldCount;
    for (RDRunningTotalCondition* condition : {m_reset.get(), m_evaluate.get()}) {
        if (condition->getKind() != RunningTotalConditionKind::onChangeOfField)
            continue;
        // A missing entry means that the record and the references do not match. A total that
        // changes with its own value is refused as well.
        if (next == fields.size() || fields[next] == this)
            return StreamError::badVersion;
        condition->setField(fields[next++]);
    }
    return Status::ok;
}

// The conditions hold bare group numbers until this runs. One whose group is not found turns into
// kind none, and no error is returned.
void RDRunningTotalFieldDefinition::finishLoading()
{
    m_reset->resolveGroup(getReportDefinition());
    m_evaluate->resolveGroup(getReportDefinition());
}

Status RDRunningTotalFieldDefinition::writeExportRecord(CSRecordStream& stream) const
{
    // This calls RDFieldDefinition directly, past the immediate base class, so the record holds
    // the general field description followed by the used flag.
    const auto description = [&] { return RDFieldDefinition::writeExportRecord(stream); };
    return stream.writeRecord(exportRecord, description, asByte(isUsed()));
}

Status RDRunningTotalFieldDefinition::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDSummaryFieldDefinitionBase::store(archive));
    RETURN_IF_ERROR(archive.write(getStoredName()));
    // Each condition writes its kind and then what that kind needs, the layout that
    // RDRunningTotalCondition::load reads back.
    RETURN_IF_ERROR(m_reset->store(archive));
    return m_evaluate->store(archive);
}

} // namespace zentyr
