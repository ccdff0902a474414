/*
 * Holds one running total condition as a kind together with the field, group or formula that the
 * kind calls for, compares conditions, and moves them through two stored forms. The record form is
 * read in steps: readItems takes the kind, a field arrives later through setField, and a group
 * stays a number until resolveGroup finds it. The archive form is read by a single call to load.
 * The group is a plain pointer, so every change of it goes through setAreaPair, which keeps the
 * dependent registration in step.
 */
#include "fields/kinds/RDRunningTotalCondition.h"

#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

// Arguments that the kind does not call for are dropped. load relies on this: when the field of an
// onChangeOfField condition is itself a formula, it passes the same object twice and only m_field
// keeps it.
RDRunningTotalCondition::RDRunningTotalCondition(Kind kind, RDFieldDefinition* field, RDAreaPair* group,
                                                 RDFormulaFieldDefinition* formula)
    : m_kind(kind)
{
    m_field.set(kind == Kind::onChangeOfField ? field : nullptr);
    setAreaPair(kind == Kind::onChangeOfGroup ? group : nullptr);
    m_formula.set(kind == Kind::onFormula ? formula : nullptr);
}

// The group still lists this condition as a dependent, so it has to be unregistered before the
// object goes.
RDRunningTotalCondition::~RDRunningTotalCondition()
{
    setAreaPair(nullptr);
}

// Until resolveGroup has run, the number read from the file is returned, so an unresolved
// condition can still be written with its group.
std::uint16_t RDRunningTotalCondition::getGroupNumber() const
{
    return m_areaPair ? static_cast<std::uint16_t>(m_areaPair->getGroupLevel()) : m_storedGroupNumber;
}

bool RDRunningTotalCondition::setKind(Kind kind)
{
    if (kind == m_kind || kind < Kind::none || kind > Kind::onFormula)
        return false;

    // This only releases. Going from onChangeOfField to onFormula drops the field, and the formula
    // has to come from a separate setFormula call.
    m_kind = kind;
    if (kind != Kind::onChangeOfField)
        m_field.reset();
    if (kind != Kind::onChangeOfGroup)
        setAreaPair(nullptr);
    if (kind != Kind::onFormula)
        m_formula.reset();
    return true;
}

bool RDRunningTotalCondition::setField(RDFieldDefinition* field)
{
    if (field == m_field.get())
        return false;
    m_field.set(field);
    use();
    return true;
}

void RDRunningTotalCondition::setFormula(RDFormulaFieldDefinition* formula)
{
    m_formula.set(formula);
    use();
}

void RDRunningTotalCondition::setAreaPair(RDAreaPair* group)
{
    // The old group must be told while m_areaPair still points to it.
    if (m_areaPair)
        m_areaPair->removeDependent(*this);
    m_areaPair = group;
    // Any change of group, even to null, drops the stored number, so getGroupNumber cannot fall
    // back on an outdated one.
    m_storedGroupNumber = 0;
    if (m_areaPair)
        m_areaPair->addDependent(*this);
}

void RDRunningTotalCondition::setCount(FieldCount count)
{
    m_field.setCount(count);
    m_formula.setCount(count);
}

bool RDRunningTotalCondition::isEqual(const CSObject& other) const
{
    const auto* condition = objectCast<RDRunningTotalCondition>(&other);
    if (!condition || condition->m_kind != m_kind)
        return false;
    if (m_kind != Kind::onFormula)
        return condition->getField() == getField() && condition->m_areaPair == m_areaPair;

    const RDFormulaFieldDefinition* formula = condition->getFormula();
    // If either formula is missing, the conditions are equal only when both are.
    if (!formula || !m_formula)
        return formula == getFormula();
    return formula->getText() == m_formula->getText() && formula->getSyntax() == m_formula->getSyntax();
}

void RDRunningTotalCondition::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    if (notice != Notice::senderDestroyed)
        return;

    m_kind = Kind::none;
    if (&sender == m_areaPair)
        setAreaPair(nullptr);
    // The tests do not exclude each other, because a formula can also be held as the field, and
    // then both references have to go.
    if (&sender == getField())
        m_field.reset();
    if (&sender == getFormula())
        m_formula.reset();
}

// Stored forms

Status RDRunningTotalCondition::writeItems(CSRecordStream& stream, RDFieldManager& manager) const
{
    RETURN_IF_ERROR(stream.write(asCompact(m_kind)));
    switch (m_kind) {
    case Kind::onChangeOfField: return manager.writeFieldDefinition(getField(), stream);
    case Kind::onChangeOfGroup: return stream.write(getGroupNumber());
    case Kind::onFormula: return manager.writeFieldDefinition(getFormula(), stream);
    default: return Status::ok;
    }
}

Status RDRunningTotalCondition::readItems(CSRecordStream& stream, PendingFieldRefs& pending, RDFieldDefinition& total)
{
    RETURN_IF_ERROR(stream.read(asCompact(m_kind).within(Kind::none, Kind::onFormula)));
    switch (m_kind) {
    // A field is only queued here; the total's resolvePendingReferences hands it over through
    // setField. A formula is read straight into m_formula, which needs a total that has an owner.
    case Kind::onChangeOfField: return RDFieldManager::readPendingFieldRef(pending, stream, total);
    case Kind::onChangeOfGroup: return stream.read(m_storedGroupNumber);
    case Kind::onFormula: return total.getOwner()->readFieldRefEx(m_formula, stream);
    default: return Status::ok;
    }
}

void RDRunningTotalCondition::resolveGroup(const RDReportDefinition* report)
{
    if (m_kind != Kind::onChangeOfGroup || m_areaPair)
        return;

    // Stored numbers start at 1 and the report's index at 0, so number 2 asks for index 1. The
    // argument is worked out before setAreaPair clears the number.
    setAreaPair(report && m_storedGroupNumber > 0 ? report->getGroupAreaPair(m_storedGroupNumber - 1) : nullptr);
    if (!m_areaPair)
        m_kind = Kind::none;
}

Status RDRunningTotalCondition::store(CSArchive& archive) const
{
    if (m_kind == Kind::onChangeOfGroup)
        return archive.write(asShort(m_kind), getGroupNumber());

    const RDFieldDefinition* field = m_kind == Kind::onFormula ? getFormula() : getField();
    // A kind whose field is missing is written as none with nothing after it, since load expects a
    // field definition after the other two kinds.
    if (m_kind == Kind::none || !field)
        return archive.write(asShort(Kind::none));
    RETURN_IF_ERROR(archive.write(asShort(m_kind)));
    return field->store(archive);
}

Status RDRunningTotalCondition::load(CSArchive& archive, RDFieldManager& manager,
                                     RefPtr<RDRunningTotalCondition>& condition)
{
    Kind kind{};
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(archive.read(asShort(kind).within(Kind::none, Kind::onFormula)));
    if (kind == Kind::onChangeOfField || kind == Kind::onFormula)
        RETURN_IF_ERROR(manager.readFieldDefinition(archive, field));

    auto* formula = objectCast<RDFormulaFieldDefinition>(field);
    if (kind == Kind::onFormula && !formula)
        return reportError(StreamError::invalidData);

    condition = makeRef<RDRunningTotalCondition>(kind, field, nullptr, formula);
    // The condition is already handed to the caller here, so a failed read leaves it with one
    // whose group was not resolved.
    if (kind == Kind::onChangeOfGroup)
        RETURN_IF_ERROR(archive.read(condition->m_storedGroupNumber));
    condition->resolveGroup(manager.getReportDefinition());
    return Status::ok;
}

} // namespace zentyr
