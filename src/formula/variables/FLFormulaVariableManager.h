// The definitions of a report's formula variables. Owned by the report's formula interface.
//
// Shared variables are defined once, in the main report: a subreport's manager passes them on.
#pragma once

#include "formula/variables/FLFormulaVariable.h"

#include <memory>
#include <string_view>
#include <vector>

namespace zentyr {

class FLFormulaInterface;

class FLFormulaVariableManager final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(FLFormulaVariableManager, CSObject)

public:
    static constexpr std::uint16_t noIndex = 0xFFFF;

    explicit FLFormulaVariableManager(FLFormulaInterface* owner = nullptr) : m_owner(owner) {}
    void setOwner(FLFormulaInterface* owner) { m_owner = owner; }

    /// Ignores case. `ownerId` counts for a local variable only.
    FLFormulaVariable* findVariable(std::wstring_view name, VariableScope scope, FLFormulaVariable::OwnerId ownerId);
    FLFormulaVariable& createVariable(std::wstring name, FormulaType valueType, VariableScope scope,
                                      FLFormulaVariable::OwnerId ownerId);
    void removeVariable(const FLFormulaVariable& variable);
    /// In a main report, whether it has such a shared or global variable; in a subreport, a shared one.
    bool hasVariableNamed(std::wstring_view name);

    // Variables are numbered in the order of their creation. Files hold no local ones, and number the rest alone.
    std::uint16_t getIndex(const FLFormulaVariable& variable, bool nonLocalOnly) const;
    std::size_t getCount(bool nonLocalOnly) const;
    /// Null beyond the count.
    FLFormulaVariable* getVariable(std::size_t index, bool nonLocalOnly) const;

    Status writeRecords(CSRecordStream& stream) const override;
    /// Adds the variables that it reads.
    Status readRecords(CSRecordStream& stream);
    /// Loads the form of older files.
    Status serialize(CSArchive& archive) override;

private:
    FLFormulaVariableManager& managerFor(VariableScope scope);
    FLFormulaVariable& adopt(std::unique_ptr<FLFormulaVariable> variable);

    FLFormulaInterface* m_owner;
    std::vector<std::unique_ptr<FLFormulaVariable>> m_variables;
};

} // namespace zentyr
