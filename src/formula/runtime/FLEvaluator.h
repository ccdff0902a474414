// Runs compiled formulas. Each formula interface owns one.
//
// An evaluation may start another on the same evaluator, as when a formula reads a formula field that has no value yet.
// A null field ends an evaluation early, without an error and without a result, unless the formula asks for default
// values in place of nulls. Every failure is reported as a formula error that points at the text at fault and lists the
// values of the formula's fields, variables and pending expressions.
#pragma once

#include "formula/FLFormulaErrorInfo.h"
#include "formula/library/FLRandomGenerator.h"
#include "formula/runtime/FLCode.h"
#include "formula/runtime/FLValueStack.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "support/Status.h"
#include "support/strings/Strings.h"

#include <string_view>
#include <vector>

namespace zentyr {

class CSObject;
class DSFieldDataValue;
class FLFormulaInterface;
class RDFormulaFieldDefinitionBase;
enum class RecordPosition;

/// What a formatting formula may ask about the object that it formats. Each is lent, and may be null.
struct FLFormatContext
{
    const DSFieldDataValue* defaultAttribute = nullptr; ///< the value that the property has without the formula
    const DSFieldDataValue* currentField = nullptr;
    CSObject* grid = nullptr;
};

class FLEvaluator
{
public:
    static constexpr std::uint32_t defaultLoopLimit = 100'000;
    /// How often a loop asks its host whether to stop: often enough to stop within a blink, seldom enough to cost
    /// nothing.
    static constexpr std::uint32_t loopRoundsPerCancelPoll = 4096;
    /// How deep formulas and custom functions may call each other: each level takes some of the thread's stack.
    static constexpr std::size_t maxNesting = 250;

    explicit FLEvaluator(FLFormulaInterface& host) : m_host(host) {}
    FLEvaluator(const FLEvaluator&) = delete;
    FLEvaluator& operator=(const FLEvaluator&) = delete;

    /// Runs any code, which must leave `expectedResults` values. Errors are laid at the door of `formula`, which may be
    /// null. `results` is empty after a failure and for a null result.
    Status evaluate(RDFormulaFieldDefinitionBase* formula, const FLCode& code, bool caseSensitive,
                    std::size_t expectedResults, std::vector<FLValue>& results, const FLFormatContext& context = {});
    /// Runs the formula's code and leaves the result in its result buffer: null for a null result or without code.
    Status evaluateFormula(RDFormulaFieldDefinitionBase& formula, bool caseSensitive,
                           const FLFormatContext& context = {});
    /// True without code; false for a null result and after a failure.
    Status evaluateCondition(RDFormulaFieldDefinitionBase& formula, bool caseSensitive, bool& result);

private:
    friend class FLCall;

    /// The code that is running: a formula's, or that of a custom function that it has called.
    struct Frame
    {
        RDFormulaFieldDefinitionBase* formula = nullptr;
        const FLCode* code = nullptr;
        std::size_t base = 0; ///< the height of the stack below the frame's first value
        std::size_t argumentCount = 0;
        SourceSpan span = {}; ///< of the instruction that is running
    };

    /// All that belongs to one evaluation, and is set aside for a nested one.
    struct RunState
    {
        Frame frame = {};
        Case letterCase = Case::match;
        FLFormatContext context = {};
        FLFormulaVariableValues* variables = nullptr; ///< asked of the host when first needed
        std::uint32_t loopCount = 0;
        std::uint32_t loopLimit = defaultLoopLimit;
        bool nullResult = false;
        Status status = Status::ok; ///< the newest error reported
    };

    /// Sets the running evaluation aside for as long as it lives, and starts a new one above its values.
    class Evaluation
    {
    public:
        Evaluation(FLEvaluator& evaluator, RDFormulaFieldDefinitionBase* formula, bool caseSensitive,
                   const FLFormatContext& context);
        Evaluation(const Evaluation&) = delete;
        Evaluation& operator=(const Evaluation&) = delete;
        ~Evaluation();

        Status run(const FLCode& code, std::size_t expectedResults = 1);
        /// After a successful run; empty for a null result.
        std::span<FLValue> results() const;

    private:
        FLEvaluator& m_evaluator;
        RunState m_outer;
        std::size_t m_base;
    };

    // A member that fails may simply return the error: `runFrame` reports it at the span of the instruction.

    // FLEvaluator.cpp: running and reporting
    Status runFrame(std::size_t expectedResults);
    Status runCustomFunction(const Frame& frame);
    Status raiseError(Status code, std::wstring_view insert = {});
    Status raiseErrorAt(Status code, SourceSpan span, std::wstring_view insert);
    /// Keeps what the host has recorded of a failure, such as the error of another formula, as the cause.
    Status raiseIfHostFailed(Status status);
    std::vector<FLErrorDetail> takeSnapshot();
    void listVariables(std::vector<FLErrorDetail>& details);
    void listExpressions(std::wstring_view formulaText, std::vector<FLErrorDetail>& details);

    // Instructions.cpp
    Status runInstructions();
    Status execute(FLOpcode opcode, const FLOpcodeInfo& info, FLCodeReader& code);
    bool stackFits(const FLOpcodeInfo& info) { return operandsFit(info, frameSize()); }
    /// Whether the top `available` values of the stack are operands that the instruction takes.
    bool operandsFit(const FLOpcodeInfo& info, std::size_t available);
    /// Runs code's straight steps (FLCode::straightSteps) above the stack, for a formula that leaves its result as
    /// the interpreter would: the result, on top of the stack for the caller to truncate it, or null where the code
    /// must be run in full, which leaves the stack as it found it. That is a field that is not read straight from the
    /// record, a null, and every failure, which the full run meets again and reports.
    const FLValue* runStraight(const FLCode& code, const std::vector<FLStraightStep>& steps, Case letterCase);
    std::size_t frameSize() const { return m_stack.size() - m_run.frame.base; }
    template <typename Fill>
    Status push(Fill fill);
    /// The field that the code names next, with the place kept for it.
    Status pushField(RecordPosition position, FLCodeReader& code);
    Status pushScratch(std::size_t replacedCount);
    Status applyOperator(FLOpcode opcode, const FLOpcodeInfo& info);
    Status makeRange(RangeBounds bounds);
    Status makeArray(FLArrayOperands operands);
    Status callFunction(FLCodeReader& code);
    Status countLoopRound();
    void jumpIfFalse(FLCodeReader& code);
    Status forTest(FLCodeReader& code);
    Status popValues(std::size_t count);

    // VariableInstructions.cpp
    FLFormulaVariableValues& variableValues();
    void resetLocalVariables();
    Status loadVariable(FLFormulaVariable& variable, FLValue& value);
    Status storeVariableValue(FLFormulaVariable& variable, FLValue& value);
    Status assignItem(FLFormulaVariable& variable);
    Status subscriptVariable(FLFormulaVariable& variable);
    Status redim(FLFormulaVariable& variable, bool preserve);
    Status forStep(FLFormulaVariable& variable);
    Status bindParameters(FLCodeReader& code);

    // ReportAccess.cpp: formulas, fields and alerts. A null field gives a value of type `none`.
    /// `hint`, when given, is where the records kept the field's value at the last reading of it from this place.
    Status loadField(RecordPosition position, RDFieldDefinition& field, FLValue& value, FieldPlaceHint* hint = nullptr);
    /// The current record's value of a field, when the record holds it in a fixed size; false for any other field and
    /// for a null, with `value` left unspecified. `bound` is a straight step's own for the field: what the field is
    /// is asked of it again only where the records hold it in another layout.
    bool readBoundField(RDFieldDefinition& field, FieldPlaceHint& hint, FLBoundField& bound, FLValue& value);
    /// testNull at the current record, for a straight step.
    Status testBoundNull(RDFieldDefinition& field, FieldPlaceHint& hint, FLBoundField& bound, FLValue& result);
    Status loadParameterValues(RecordPosition position, RDFieldDefinition& field, FLValue& value);
    bool readsNullAsDefault() const;
    void listFields(std::vector<FLErrorDetail>& details);
    std::wstring_view formulaText() const;
    Status callCustomFunction(RDFieldDefinition& function, std::size_t argumentCount);
    Status testNull(RecordPosition position, RDFieldDefinition& field, FLValue& result, FieldPlaceHint* hint = nullptr);
    /// testNull of a field that is not a parameter with several values or ranges, through the whole lookup.
    Status testNullByLookup(RecordPosition position, RDFieldDefinition& field, FLValue& result, FieldPlaceHint* hint);
    Status loadAlertState(FLOpcode opcode, RDReportAlert& alert, FLValue& result);
    Status isAlertTriggered(RDReportAlert& alert, bool& triggered);
    Status evaluateNested(RDFormulaFieldDefinitionBase& formula, const FLFormatContext& context);

    FLFormulaInterface& m_host;
    FLValueStack m_stack;
    RunState m_run;
    FLValue m_scratch;         ///< where ranges, arrays and the results of functions are put together
    std::size_t m_nesting = 0; ///< evaluations and custom functions under way
    bool m_reporting = false;  ///< a snapshot is being taken, and its own failures are not reported
    FLRandomGenerator m_random;
    FLFormulaVariableValues m_ownVariables; ///< for a host that keeps none
};

} // namespace zentyr
