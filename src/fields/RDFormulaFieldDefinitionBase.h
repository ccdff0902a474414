// A formula's text, and all that the compiler found out about it. The base of formula fields and custom functions.
//
// A formula compiles when it gains its first use, and again when a field that it refers to changes. Only a formula in
// use keeps its code and its lists of fields, variables and library functions; compiling an unused one checks it, and
// finds its type and its traits.
#pragma once

#include "fields/RDFieldDefinition.h"
#include "fields/values/ValueBytes.h"
#include "formula/FormatPropertyId.h"
#include "formula/FormulaKind.h"
#include "formula/FormulaTraits.h"
#include "formula/runtime/FLEvaluator.h"

#include <memory>
#include <optional>
#include <vector>

namespace zentyr {

class DSRecordWindow;
class FLFormulaInterface;
class FLFormulaVariable;
class FLUserFunctionLibraries;
struct CompiledFormula;

/// What a null field does to a formula. Any other stored value counts as `nullResult`.
enum class NullHandling : std::int32_t { nullResult = 0, defaultValues = 1 };

/// What a formula is for.
struct FormulaRole
{
    FormulaKind kind = FormulaKind::named;

    // Of a formatting formula:
    FormulaResultKind resultKind = FormulaResultKind::none;
    FormatPropertyId property = FormatPropertyId::none; ///< gives the formula its name
    RDFieldDefinition* currentField = nullptr;          ///< the field that the formatted object shows
    CSObject* owningObject = nullptr;                   ///< the report object, section or format
};

class RDFormulaFieldDefinitionBase : public RDFieldDefinition
{
    DECLARE_CLASS(RDFormulaFieldDefinitionBase, RDFieldDefinition)

public:
    ~RDFormulaFieldDefinitionBase() override;

    // The definition

    const std::wstring& getText() const { return m_text; }
    FormulaSyntax getSyntax() const { return m_syntax; }
    /// A change leaves the formula not compiled, and sends Notice::formulaTextChanged with the address of the old text.
    void setText(std::wstring text, FormulaSyntax syntax);

    FormulaKind getKind() const { return m_formulaKind; }
    /// For a reader of stored formulas that named the formula before the record that defines it.
    void setKind(FormulaKind kind) { m_formulaKind = kind; }
    FormulaResultKind getResultKind() const { return m_resultKind; }
    NullHandling getNullHandling() const { return m_nullHandling; }
    void setNullHandling(NullHandling handling) { m_nullHandling = handling; }

    RDFieldDefinition* getCurrentField() const { return m_currentField.get(); }
    CSObject* getOwningObject() const { return m_owningObject; }
    /// Gives a formatting formula to an object, and compiles it. `shownField` is that of a field object.
    Status setFormulaOwner(CSObject* owningObject, RDFieldDefinition* shownField = nullptr);
    /// Compiles too. Null changes nothing.
    Status setCurrentField(RDFieldDefinition* field);

    // Both tell the dependents of a change.
    void setValueType(ValueType type);
    void setLength(std::int32_t length);
    /// The length before the latest setLength or compile.
    std::int32_t getPreviousLength() const { return m_previousLength; }

    // Compiling

    /// During a change of the report's structure this only drops the code: the report compiles all at the end.
    Status compile();
    /// Drops the code. The lists stay until the next compile replaces them.
    virtual void invalidate();
    /// The latest compile succeeded, and nothing has changed since.
    bool isCompiled() const { return m_isCompiled; }
    /// Compiled while in use. The code of an empty text is null even so.
    bool canBeEvaluated() const { return m_canBeEvaluated; }
    const FLCode* getCode() const { return m_code.get(); }

    /// Parameters stay references, instead of being replaced by their present values.
    bool keepsParameters() const { return m_keepsParameters; }
    /// Values that are fixed for one run of the report may be built into the code. For a copy made for that run.
    bool foldsRunValues() const { return m_foldsRunValues; }
    void setFoldsRunValues(bool folds) { m_foldsRunValues = folds; }

    /// For the compiler: keeps what it found, and then tells the dependents what changed.
    void setCompileResult(CompiledFormula&& result);
    void setVariables(std::vector<FLFormulaVariable*> variables);

    const FormulaTraits& getTraits() const { return m_traits; }
    /// When an older file's formula is evaluated, as the file stored it, until the formula's next compile decides:
    /// whether it reads the records, and whether it uses summaries or running totals (either of the last two while
    /// printing). Whether it needs the printing records besides is the compiler's alone to say.
    void setStoredEvaluationFlags(bool readsRecords, bool usesSummaries, bool usesRunningTotals)
    {
        m_traits.needsReadingRecords = readsRecords;
        m_traits.usesSummaries = usesSummaries;
        m_traits.usesRunningTotals = usesRunningTotals;
    }
    /// Each is in the order of the text, and empty while the formula is not in use.
    const std::vector<FieldRef<>>& referencedFields() const { return m_referencedFields; }
    const std::vector<FLFormulaVariable*>& variables() const { return m_variables; }
    const std::vector<std::uint16_t>& usedUserFunctions() const { return m_userFunctions; }
    bool refersTo(const RDFieldDefinition& field) const;

    bool usesSharedVariables() const;
    bool usesGlobalVariables() const;
    /// Appends those that the list lacks. It takes no uses of them.
    void collectSharedVariables(std::vector<FLFormulaVariable*>& variables) const;
    /// The same field values always give the same result, and nothing else is changed.
    bool isConstantFormula() const;
    /// Whether the text shows the report's record selection, and its group selection.
    void findSpecialVariableUses(bool& recordSelection, bool& groupSelection) const;

    /// Saved data keep a copy, to see later whether the formula still computes the same.
    std::optional<FLCode> copyCompiledCode() const;
    bool isCompiledCodeDifferent(const std::optional<FLCode>& code) const;

    // Evaluating, for the current record of `record`, which may be null. FormulaError::badCode unless canBeEvaluated.

    /// Leaves the value in the result buffer.
    Status evaluate(DSRecordWindow* record, const FLFormatContext& format = {});
    ValueBytes& resultBuffer() { return m_result; }
    const ValueBytes& resultBuffer() const { return m_result; }
    /// An empty condition is true.
    Status evaluateCondition(DSRecordWindow* record, bool& result);

    // For a null result these give the default attribute of `format`, and without one zero, false or the empty text.

    Status evaluateNumber(DSRecordWindow* record, double& hundredths, const FLFormatContext& format = {});
    Status evaluateBoolean(DSRecordWindow* record, bool& result, const FLFormatContext& format = {});
    Status evaluateString(DSRecordWindow* record, std::wstring& result, const FLFormatContext& format = {});

    // A fraction, or a number out of range, is FormulaError::badResult.

    Status evaluateWholeNumberInRange(DSRecordWindow* record, std::int32_t count, std::int32_t minimum,
                                      std::int32_t& result, const FLFormatContext& format = {});
    Status evaluateIndex(DSRecordWindow* record, std::int32_t count, std::int32_t& result,
                         const FLFormatContext& format = {});
    Status evaluateUnsigned16(DSRecordWindow* record, std::uint16_t& result, const FLFormatContext& format = {});
    Status evaluateSigned32(DSRecordWindow* record, std::int32_t& result, const FLFormatContext& format = {});
    Status evaluateUnsigned32(DSRecordWindow* record, std::uint32_t& result, const FLFormatContext& format = {});

    // RDFieldDefinition

    EvaluationTime getEvaluationTime() const override;
    void collectReferencedFields(FieldCollector& collector) const override;
    bool dependsOnAny(std::span<RDFieldDefinition* const> fields) const override;
    bool dependsOnSinglyUsedDatabaseField() const override;
    bool usesStringExtremeSummary() const override { return m_traits.usesStringComparison; }
    bool hasRunningState() const override { return m_traits.usesRunningTotals; }
    bool hasPrintTimeSideEffects() const override;
    bool assignsSharedVariable() const override { return m_traits.assignsSharedVariable; }
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
    Status resolvePendingReferences(std::span<RDFieldDefinition* const> fields) override;
    Status serialize(CSArchive& archive) override;

protected:
    RDFormulaFieldDefinitionBase(FieldKind fieldKind, RDFieldManager* owner, std::wstring name,
                                 const FormulaRole& role);

    /// A subclass takes the parts of a compile's result that are its own.
    virtual void takeCompileResult(CompiledFormula& result) = 0;
    FormulaTraits& traits() { return m_traits; }

    bool notifiesOwnerOfUse() const override;
    void onFirstUse() override;
    void onLastUse() override;

    /// Passes a notice on to the dependents, unless it has come round through them.
    void relayNotice(Notice notice, NoticeData data);

private:
    FLFormulaInterface* formulaInterface() const;
    FLUserFunctionLibraries* userFunctionLibraries() const;
    Status runCompiler(FLFormulaInterface& host);
    void setReferencedFields(std::span<RDFieldDefinition* const> fields);
    void setUserFunctions(std::vector<std::uint16_t> functions);
    void onFieldChanged(RDFieldDefinition& field, Notice notice);
    void dropReferencesTo(const RDFieldDefinition& field);
    std::vector<const RDFieldDefinition*> fieldsBehindFormulas() const;

    Status evaluateOrDefault(DSRecordWindow* record, const FLFormatContext& format, ValueType wanted,
                             const void*& value);
    template <typename Integer>
    Status evaluateWholeNumber(DSRecordWindow* record, const FLFormatContext& format, double lowest, double highest,
                               Integer& result);

    std::wstring m_text;
    FormulaSyntax m_syntax;
    FormulaKind m_formulaKind;
    FormulaResultKind m_resultKind;
    NullHandling m_nullHandling = NullHandling::nullResult;
    FieldWatch m_currentField;
    CSObject* m_owningObject;

    FormulaTraits m_traits;
    std::unique_ptr<FLCode> m_code;
    std::vector<FieldRef<>> m_referencedFields;
    std::vector<FLFormulaVariable*> m_variables;
    EvaluationTime m_variablesTime = EvaluationTime::none; ///< under which the variables count this formula
    std::vector<std::uint16_t> m_userFunctions;
    std::int32_t m_previousLength = 0;
    ValueBytes m_result;

    bool m_isCompiled = false;
    bool m_canBeEvaluated = false;
    bool m_keepsParameters = false;
    bool m_foldsRunValues = false;
    bool m_isCompiling = false;
    bool m_isRelaying = false;
};

} // namespace zentyr
