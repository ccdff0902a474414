/*
 * Keeps the state that the passes of one compile share, and answers whether the evaluation time
 * allows what the formula needs. The kind of the formula may fix that time at the start; otherwise
 * it stays open until fixEvaluationTime sets it, once. Only the first error is reported and kept.
 * Contexts form a chain through their parents, which shows when a formula comes to need itself.
 */
#include "formula/typing/FLCompileContext.h"

#include "formula/FLFormulaErrorInfo.h"
#include "formula/variables/FLFormulaVariable.h"

#include <utility>

namespace zentyr {
namespace {

EvaluationTime evaluationTimeOf(FormulaKind kind)
{
    switch (kind) {
    case FormulaKind::recordSelection:
    case FormulaKind::groupName: return EvaluationTime::whileReadingRecords;
    case FormulaKind::groupSelection: return EvaluationTime::whilePrintingRecords;
    default: return EvaluationTime::none;
    }
}

} // namespace

// The time is taken from m_source because the parameter has been moved from by then, so m_source
// must stay declared before m_evaluationTime.
FLCompileContext::FLCompileContext(FLFormulaInterface& host, FormulaSource source, const FLCompileContext* parent)
    : m_host(host), m_source(std::move(source)), m_parent(parent), m_evaluationTime(evaluationTimeOf(m_source.kind))
{
    m_result.resultType = m_source.valueType;
    m_result.resultSize = m_source.length;
}

FLCompileContext::~FLCompileContext()
{
    for (FLFormulaVariable* variable : m_heldVariables)
        variable->dropHold();
}

bool FLCompileContext::isCompiling(const RDFormulaFieldDefinitionBase& formula) const
{
    // If A needs B and B needs A again, the context of B finds A in its parent.
    for (const FLCompileContext* context = this; context; context = context->m_parent) {
        if (context->m_source.formula == &formula)
            return true;
    }
    return false;
}

void FLCompileContext::hold(FLFormulaVariable& variable)
{
    // Each entry stands for one hold that the destructor drops. The entry comes first, so that a
    // failing push_back leaves no hold behind.
    m_heldVariables.push_back(&variable);
    variable.addHold();
}

bool FLCompileContext::recordError(Status code, const FLParseNode& node, std::wstring_view insertText)
{
    if (succeeded(m_firstError))
        m_firstError = reportFormulaError(code, {m_source.formula, node.span}, Status::ok, insertText);
    return false;
}

bool FLCompileContext::recordErrorWithCause(Status code, const FLParseNode& node, Status cause)
{
    if (succeeded(m_firstError))
        m_firstError = reportFormulaError(code, {m_source.formula, node.span}, cause);
    return false;
}

bool FLCompileContext::adopt(Status status)
{
    if (succeeded(m_firstError))
        m_firstError = status;
    // Answers for this stage alone: a success after an earlier error gives true, and the earlier
    // error stays.
    return succeeded(status);
}

bool FLCompileContext::fixEvaluationTime(EvaluationTime time)
{
    // The same time may be demanded twice. A group name formula, already at whileReadingRecords,
    // refuses whilePrintingRecords.
    if (m_evaluationTime != EvaluationTime::none)
        return m_evaluationTime == time;
    m_evaluationTime = time;
    traits().needsReadingRecords |= time == EvaluationTime::whileReadingRecords;
    traits().needsPrintingRecords |= time == EvaluationTime::whilePrintingRecords;
    return true;
}

bool FLCompileContext::requireReadingRecords()
{
    traits().needsReadingRecords = true;
    return m_evaluationTime != EvaluationTime::beforeReadingRecords;
}

bool FLCompileContext::requirePrintTime()
{
    return !isAlertFormula(m_source.kind) && requireWhilePrinting(&FormulaTraits::needsPrintingRecords);
}

bool FLCompileContext::requireWhilePrinting(bool FormulaTraits::* trait)
{
    traits().*trait = true;
    return m_evaluationTime == EvaluationTime::none || m_evaluationTime == EvaluationTime::whilePrintingRecords;
}

bool FLCompileContext::requireAlertFunctions()
{
    // A record selection fails requireWhilePrinting, as it runs while records are read, and is let
    // in by selectsRecords. The trait is set in either case.
    return !isAlertFormula(m_source.kind) &&
           (requireWhilePrinting(&FormulaTraits::usesAlertFunctions) || selectsRecords());
}

bool FLCompileContext::selectsRecords() const
{
    return m_source.kind == FormulaKind::recordSelection || m_source.kind == FormulaKind::viewTimeSelection;
}

} // namespace zentyr
