/*
 * Keeps a formula variable's definition and counts its uses and holds. When the last of both is
 * dropped, the variable asks its manager to remove it. Uses are also counted by evaluation time,
 * but those counts play no part in the removal.
 */
#include "formula/variables/FLFormulaVariable.h"

#include "formula/variables/FLFormulaVariableManager.h"
#include "formula/variables/VariableRecords.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

FLFormulaVariable::FLFormulaVariable(FLFormulaVariableManager* manager, std::wstring name, FormulaType valueType,
                                     VariableScope scope, OwnerId ownerId)
    : m_manager(manager),
      m_name(std::move(name)),
      m_valueType(valueType),
      m_scope(scope),
      m_ownerId(isLocal() ? ownerId : nullptr)
{}

FLFormulaVariable::~FLFormulaVariable()
{
    notifyDependents(Notice::senderDestroyed);
}

std::uint16_t FLFormulaVariable::getIndex(bool nonLocalOnly) const
{
    return m_manager ? m_manager->getIndex(*this, nonLocalOnly) : FLFormulaVariableManager::noIndex;
}

void FLFormulaVariable::countUse(EvaluationTime time, bool add)
{
    // The value none has no counter, so adding and removing must both pass it by.
    if (time == EvaluationTime::none)
        return;
    std::uint32_t& uses = m_usesByTime.at(static_cast<std::size_t>(time));
    uses = add ? uses + 1 : uses - 1;
}

bool FLFormulaVariable::isUsedAt(EvaluationTime time) const
{
    return time != EvaluationTime::none && m_usesByTime.at(static_cast<std::size_t>(time)) > 0;
}

bool FLFormulaVariable::isUsedBeforePrinting() const
{
    return isUsedAt(EvaluationTime::beforeReadingRecords) || isUsedAt(EvaluationTime::whileReadingRecords);
}

void FLFormulaVariable::dropUse()
{
    --m_useCount;
    removeIfUnwanted();
}

void FLFormulaVariable::dropHold()
{
    --m_holdCount;
    removeIfUnwanted();
}

void FLFormulaVariable::removeIfUnwanted()
{
    // removeVariable may end the life of this object, so it stays the last step here and in both
    // callers.
    if (m_useCount == 0 && m_holdCount == 0 && m_manager)
        m_manager->removeVariable(*this);
}

Status FLFormulaVariable::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(VariableRecord::definition, m_name, asCompact(m_valueType), asCompact(m_scope));
}

Status FLFormulaVariable::readRecords(CSRecordStream& stream)
{
    // The scope is optional in the record. Setting it first makes a record without one mean
    // global, and not whatever scope the object had before.
    m_scope = VariableScope::global;
    return stream.readRecord(VariableRecord::definition, m_name, asCompact(m_valueType), ifMore(asCompact(m_scope)));
}

Status FLFormulaVariable::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(VariableRecord::legacyVersion));
    // The first string is read only to move past it. This form carries no scope, so m_scope keeps
    // its value.
    return archive.read(unused<std::wstring>(), m_name, asShort(m_valueType));
}

} // namespace zentyr
