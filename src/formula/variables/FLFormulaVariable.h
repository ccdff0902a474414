// The definition of a formula variable. Its values live elsewhere, in FLFormulaVariableValues.
//
// A variable belongs to a FLFormulaVariableManager. Formulas count their uses of it, and the compiler holds it while it
// works; when the last use or hold is dropped the variable removes itself from its manager and is gone.
#pragma once

#include "fields/EvaluationTime.h"
#include "formula/FormulaKind.h"
#include "formula/FormulaType.h"
#include "support/objects/CSObjectWithDependencies.h"

#include <array>
#include <cstdint>
#include <string>

namespace zentyr {

class FLFormulaVariableManager;

class FLFormulaVariable final : public CSObjectWithDependencies
{
    DECLARE_PERSISTENT_CLASS(FLFormulaVariable, CSObjectWithDependencies)

public:
    /// Tells the local variables of one formula from those of another: the formula's address.
    using OwnerId = const void*;

    FLFormulaVariable() = default;
    FLFormulaVariable(FLFormulaVariableManager* manager, std::wstring name, FormulaType valueType, VariableScope scope,
                      OwnerId ownerId);
    FLFormulaVariable(const FLFormulaVariable&) = delete;
    FLFormulaVariable& operator=(const FLFormulaVariable&) = delete;
    /// Sends Notice::senderDestroyed.
    ~FLFormulaVariable() override;

    const std::wstring& name() const { return m_name; }
    void setName(std::wstring name) { m_name = std::move(name); }
    FormulaType valueType() const { return m_valueType; }
    VariableScope scope() const { return m_scope; }
    bool isLocal() const { return m_scope == VariableScope::local; }
    OwnerId ownerId() const { return m_ownerId; }
    /// See FLFormulaVariableManager::getIndex.
    std::uint16_t getIndex(bool nonLocalOnly) const;

    /// Counts a formula of that evaluation time in or out.
    void countUse(EvaluationTime time, bool add);
    bool isUsedBeforePrinting() const;
    bool isUsedWhilePrinting() const { return isUsedAt(EvaluationTime::whilePrintingRecords); }
    bool isUsedAt(EvaluationTime time) const;

    std::uint32_t useCount() const { return m_useCount; }
    void addUse() { ++m_useCount; }
    void addHold() { ++m_holdCount; }
    /// Either may destroy the variable.
    void dropUse();
    void dropHold();

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    /// Loads the form of older files.
    Status serialize(CSArchive& archive) override;

private:
    friend class FLFormulaVariableManager;

    void removeIfUnwanted();

    FLFormulaVariableManager* m_manager = nullptr;
    std::wstring m_name;
    FormulaType m_valueType = FormulaType::none;
    VariableScope m_scope = VariableScope::global;
    OwnerId m_ownerId = nullptr;
    std::array<std::uint32_t, 3> m_usesByTime = {};
    std::uint32_t m_useCount = 0;
    std::uint32_t m_holdCount = 0;
};

} // namespace zentyr
