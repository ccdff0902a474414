// A function that the report's author wrote in the formula language, and that other formulas call by name.
//
// Beside its text it has a description, with default values for each argument. The bindings tie these to the arguments
// by name and type, so that they survive an edit of the text that renames or reorders the arguments.
#pragma once

#include "fields/RDCustomFunctionInfo.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "formula/FLCustomFunctionSignature.h"

namespace zentyr {

class RDCustomFunctionFieldDefinition final : public RDFormulaFieldDefinitionBase
{
    DECLARE_PERSISTENT_CLASS(RDCustomFunctionFieldDefinition, RDFormulaFieldDefinitionBase)

public:
    static constexpr FieldKind fieldKind = FieldKind::customFunction;

    explicit RDCustomFunctionFieldDefinition(RDFieldManager* owner = nullptr, std::wstring name = {});
    ~RDCustomFunctionFieldDefinition() override;

    /// Takes the other's text, description, bindings and stored signature, but not its name.
    void copyFrom(const RDCustomFunctionFieldDefinition& other);
    /// A copy that is in no list of the owner, for a dialog to edit.
    std::unique_ptr<RDCustomFunctionFieldDefinition> clone() const;

    /// Null unless the function is compiled.
    const FLCustomFunctionSignature* compiledSignature() const { return m_compiledSignature.get(); }
    /// Compiles if need be; null when that fails.
    const FLCustomFunctionSignature* getCompiledSignature();
    /// The compiled signature, or else the stored one.
    const FLCustomFunctionSignature* getSignature();
    /// The signature that came with the function from the repository.
    void setStoredSignature(std::unique_ptr<FLCustomFunctionSignature> signature);

    const RDCustomFunctionInfo& getInfo() const { return m_info; }
    // Both bring the bindings in line.
    void setInfo(RDCustomFunctionInfo info);
    void setArgumentDescriptions(std::vector<RDCustomFunctionArgumentInfo> arguments);

    /// In no particular order, and with those of arguments that the text no longer has.
    const std::vector<RDCustomFunctionArgument>& bindings() const { return m_bindings; }
    /// Ignores case. -1 when there is none.
    int findBindingByNameAndType(std::wstring_view name, FormulaType type) const;

    void invalidate() override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
    Status writeExportRecord(CSRecordStream&) const override { return Status::notSupported; }
    Status store(CSArchive&) const override { return Status::notSupported; }
    Status serialize(CSArchive&) override { return Status::notSupported; }

protected:
    void takeCompileResult(CompiledFormula& result) override;

private:
    void rebindArguments(const FLCustomFunctionSignature& signature);

    std::unique_ptr<FLCustomFunctionSignature> m_compiledSignature;
    std::unique_ptr<FLCustomFunctionSignature> m_storedSignature;
    std::vector<RDCustomFunctionArgument> m_bindings;
    RDCustomFunctionInfo m_info;
};

} // namespace zentyr
