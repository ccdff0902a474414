// What the passes of one compile share: the host, the formula, the first error, and all that has been found out so
// far. The compiler owns it.
//
// A pass answers false after it has recorded an error, so `return context.recordError(...)` ends a failing check.
#pragma once

#include "fields/EvaluationTime.h"
#include "formula/CompiledFormula.h"
#include "formula/FormulaSource.h"
#include "formula/syntax/FLParseNode.h"
#include "support/Status.h"

#include <string_view>

namespace zentyr {

class FLFormulaInterface;

class FLCompileContext
{
public:
    /// `parent` is the compile that met this formula and needs it compiled first.
    FLCompileContext(FLFormulaInterface& host, FormulaSource source, const FLCompileContext* parent = nullptr);
    FLCompileContext(const FLCompileContext&) = delete;
    FLCompileContext& operator=(const FLCompileContext&) = delete;
    ~FLCompileContext();

    FLFormulaInterface& host() const { return m_host; }
    const FormulaSource& source() const { return m_source; }
    /// Whether this compile, or one that waits for it, is that of `formula`.
    bool isCompiling(const RDFormulaFieldDefinitionBase& formula) const;

    CompiledFormula& result() { return m_result; }
    FormulaTraits& traits() { return m_result.traits; }
    /// Keeps the variable alive until the compile is over.
    void hold(FLFormulaVariable& variable);

    /// Reports the error at the node, unless there is an error already. Always false.
    bool recordError(Status code, const FLParseNode& node, std::wstring_view insertText = {});
    bool recordErrorWithCause(Status code, const FLParseNode& node, Status cause);
    /// Takes over the outcome of a stage that reports its own errors. True when that is success.
    bool adopt(Status status);
    Status firstError() const { return m_firstError; }

    /// The time that the formula's kind or its text has fixed; `none` while it follows from what the formula uses.
    EvaluationTime evaluationTime() const { return m_evaluationTime; }
    /// False when another time has been fixed already.
    bool fixEvaluationTime(EvaluationTime time);

    // Each of these notes a need of the formula, and answers whether the evaluation time allows it.
    bool requireReadingRecords();
    /// Never allowed in the formulas of an alert.
    bool requirePrintTime();
    /// Sets a trait that can only be had while printing records.
    bool requireWhilePrinting(bool FormulaTraits::* trait);
    bool requireAlertFunctions();
    /// The selection formulas ask about alerts while records are read.
    bool selectsRecords() const;

private:
    FLFormulaInterface& m_host;
    const FormulaSource m_source;
    const FLCompileContext* m_parent;
    CompiledFormula m_result;
    std::vector<FLFormulaVariable*> m_heldVariables;
    EvaluationTime m_evaluationTime;
    Status m_firstError = Status::ok;
};

} // namespace zentyr
