/*
 * Keeps the variable definitions of one report in a list that owns them. Finding and creating
 * first pick a manager by scope, so a shared variable asked for in a subreport lands in the main
 * report's list, while removal and numbering work on this list alone. A variable's place in the
 * list is the number that stored values name it by, so writing and reading keep the order.
 */
#include "formula/variables/FLFormulaVariableManager.h"

#include "formula/FLFormulaInterface.h"
#include "formula/variables/VariableRecords.h"
#include "support/collections/ArchivedLists.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

bool isCounted(const FLFormulaVariable& variable, bool nonLocalOnly)
{
    return !nonLocalOnly || !variable.isLocal();
}

} // namespace

FLFormulaVariableManager& FLFormulaVariableManager::managerFor(VariableScope scope)
{
    // Shared scope alone can lead to another manager; without an owner everything stays here. The
    // test against `this` below ends the recursion where the main report's variables are this very
    // manager.
    FLFormulaVariableManager* outer =
        m_owner && scope == VariableScope::shared ? m_owner->getMainReportVariables() : nullptr;
    return outer && outer != this ? outer->managerFor(scope) : *this;
}

FLFormulaVariable* FLFormulaVariableManager::findVariable(std::wstring_view name, VariableScope scope,
                                                          FLFormulaVariable::OwnerId ownerId)
{
    for (const auto& variable : managerFor(scope).m_variables) {
        // The scope must match exactly, so a global `total` does not answer a search for a shared
        // one. A local `x` of one formula is passed over when another formula asks for its own.
        if (variable->scope() == scope && (!variable->isLocal() || variable->ownerId() == ownerId) &&
            equalsNoCase(variable->name(), name))
            return variable.get();
    }
    return nullptr;
}

FLFormulaVariable& FLFormulaVariableManager::createVariable(std::wstring name, FormulaType valueType,
                                                            VariableScope scope, FLFormulaVariable::OwnerId ownerId)
{
    // No search for an existing variable of that name is made here, so a caller that wants one
    // definition for each name calls findVariable first. The manager is passed as null because
    // adopt fills it in.
    return managerFor(scope).adopt(
        std::make_unique<FLFormulaVariable>(nullptr, std::move(name), valueType, scope, ownerId));
}

FLFormulaVariable& FLFormulaVariableManager::adopt(std::unique_ptr<FLFormulaVariable> variable)
{
    // The variable removes itself through this pointer, so it must name the manager whose list
    // holds it.
    variable->m_manager = this;
    return *m_variables.emplace_back(std::move(variable));
}

void FLFormulaVariableManager::removeVariable(const FLFormulaVariable& variable)
{
    const auto place = std::ranges::find(m_variables, &variable, &std::unique_ptr<FLFormulaVariable>::get);
    if (place == m_variables.end())
        return;
    // The list is whole again before the variable's dependents hear of its end.
    const std::unique_ptr<FLFormulaVariable> removed = std::move(*place);
    // Erases the emptied pointer, and each later variable's number falls by one. The variable
    // itself dies when `removed` goes out of scope, after which the caller's reference is no
    // longer valid.
    m_variables.erase(place);
}

bool FLFormulaVariableManager::hasVariableNamed(std::wstring_view name)
{
    // managerFor gives back this manager for shared scope just when no other one keeps the shared
    // variables.
    const bool isMainReport = &managerFor(VariableScope::shared) == this;
    return findVariable(name, VariableScope::shared, nullptr) ||
           (isMainReport && findVariable(name, VariableScope::global, nullptr));
}

std::uint16_t FLFormulaVariableManager::getIndex(const FLFormulaVariable& variable, bool nonLocalOnly) const
{
    std::uint16_t index = 0;
    for (const auto& candidate : m_variables) {
        if (!isCounted(*candidate, nonLocalOnly))
            continue;
        // With a local a, a global b and a shared c, in that order, c is number 1 among the
        // non-local ones and 2 among all. A local variable asked for with `nonLocalOnly` gets
        // noIndex.
        if (candidate.get() == &variable)
            return index;
        ++index;
    }
    return noIndex;
}

std::size_t FLFormulaVariableManager::getCount(bool nonLocalOnly) const
{
    return std::ranges::count_if(m_variables, [&](const auto& variable) { return isCounted(*variable, nonLocalOnly); });
}

FLFormulaVariable* FLFormulaVariableManager::getVariable(std::size_t index, bool nonLocalOnly) const
{
    for (const auto& variable : m_variables) {
        // The order of the two tests matters: the index counts down only at variables that are
        // counted. For index 1 over a local a, a global b and a shared c, a is skipped, b takes
        // the index to 0 and c is returned.
        if (isCounted(*variable, nonLocalOnly) && index-- == 0)
            return variable.get();
    }
    return nullptr;
}

Status FLFormulaVariableManager::writeRecords(CSRecordStream& stream) const
{
    // Must count by the same rule as the loop below, since the reader takes exactly this many
    // definitions.
    const auto writeCount = [&] { return stream.writeCount<std::uint16_t>(getCount(true)); };
    RETURN_IF_ERROR(stream.writeRecord(VariableRecord::definitionsBegin, writeCount));
    for (const auto& variable : m_variables) {
        if (!variable->isLocal())
            RETURN_IF_ERROR(variable->writeRecords(stream));
    }
    return stream.writeRecord(VariableRecord::definitionsEnd);
}

Status FLFormulaVariableManager::readRecords(CSRecordStream& stream)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.readRecord(VariableRecord::definitionsBegin, count));
    for (; count > 0; --count) {
        auto variable = std::make_unique<FLFormulaVariable>();
        RETURN_IF_ERROR(variable->readRecords(stream));
        // Adopted once it is complete: after a failure the earlier variables stay in the list and
        // the unfinished one is dropped. Shared ones stay in this manager too, as managerFor is
        // not asked.
        adopt(std::move(variable));
    }
    return stream.readRecord(VariableRecord::definitionsEnd);
}

Status FLFormulaVariableManager::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(VariableRecord::legacyVersion));
    std::vector<std::unique_ptr<FLFormulaVariable>> loaded;
    // The status is returned last, so that whatever was loaded before a failure is still adopted.
    const Status status = serializeObjects(archive, loaded);
    for (auto& variable : loaded) {
        if (variable)
            adopt(std::move(variable));
    }
    return status;
}

} // namespace zentyr
