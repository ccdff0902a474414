/*
 * Runs the compiler on a report's formulas and hands each result to its formula. The public
 * compile calls all end in one private compile, which copies the formula's source, drops its old
 * code and then either stores the new result or records the failure. A compile that meets an
 * uncompiled formula comes back in through compileReferenced, so calls nest, and they share a
 * depth count and a table of failures. The remaining methods work on a single tree or text with a
 * context of their own and leave the formula's compiled state alone.
 */
#include "formula/FLCompileDriver.h"

#include "fields/RDFormulaFieldDefinitionBase.h"
#include "formula/FLCompiler.h"
#include "formula/FLFormulaErrorInfo.h"
#include "formula/FLFormulaInterface.h"
#include "formula/runtime/RuntimeMessages.h"
#include "formula/syntax/Parsing.h"
#include "formula/typing/FLConstantFolder.h"
#include "formula/typing/FLTypeChecker.h"
#include "formula/typing/FieldCalls.h"

#include <utility>

namespace zentyr {
namespace {

/// The longest chain of formulas, each naming the next, that one request compiles.
constexpr unsigned maxNesting = 128;

// Number and currency share one message.
Status wrongResultMessage(ValueType required)
{
    if (required == ValueType::number || required == ValueType::currency)
        return CompileError::resultNotNumber;
    return required == ValueType::boolean ? CompileError::resultNotBoolean : CompileError::resultNotString;
}

} // namespace

// Counts one compile for as long as it is on the stack, whichever way it is left.
class FLCompileDriver::Nesting
{
public:
    explicit Nesting(FLCompileDriver& driver) : m_driver(driver) { ++m_driver.m_nesting; }
    ~Nesting()
    {
        // The failures hold for one outermost request. The next request tries those formulas
        // again, since their text may have changed.
        if (--m_driver.m_nesting == 0)
            m_driver.m_failures.clear();
    }

private:
    FLCompileDriver& m_driver;
};

void FLCompileDriver::initialise()
{
    // The host may visit fields of other kinds too; the cast gives null for them and they are
    // skipped.
    m_host.forEachField([](RDFieldDefinition& field) {
        if (auto* formula = objectCast<RDFormulaFieldDefinitionBase>(&field))
            formula->invalidate();
    });
}

Status FLCompileDriver::compileFormula(RDFormulaFieldDefinitionBase& formula)
{
    return compile(formula, std::nullopt, Status::ok);
}

Status FLCompileDriver::compileWithResultType(RDFormulaFieldDefinitionBase& formula, ValueType type)
{
    return compile(formula, type, wrongResultMessage(type));
}

Status FLCompileDriver::compileSelection(RDFormulaFieldDefinitionBase& formula)
{
    return compile(formula, ValueType::boolean, CompileError::selectionNotBoolean);
}

Status FLCompileDriver::compileReferenced(RDFormulaFieldDefinitionBase& formula, const FLCompileContext& parent)
{
    // A formula that has already failed in this request gives its stored status without another
    // compile.
    const auto failure = m_failures.find(&formula);
    return failure != m_failures.end() ? failure->second : compile(formula, std::nullopt, Status::ok, &parent);
}

Status FLCompileDriver::compile(RDFormulaFieldDefinitionBase& formula, std::optional<ValueType> requiredType,
                                Status wrongType, const FLCompileContext* parent)
{
    // Declared first, so that this compile is already counted when the depth is tested below, and
    // so that the table is cleared only after this compile has written its own failure to it.
    const Nesting nesting(*this);
    FormulaSource source = sourceOf(formula);
    // The demanded type overrides only the copied source, not the definition.
    if (requiredType) {
        source.valueType = *requiredType;
        source.length = resultSizeOf(*requiredType);
    }
    const auto compiler = std::make_unique<FLCompiler>(m_host, std::move(source), parent);
    // The compiler must take its hold before setVariables below gives up the old uses. Otherwise a
    // variable that only this formula used would be lost, and its values with it.
    for (FLFormulaVariable* variable : formula.variables())
        compiler->hold(*variable);
    // Done before compiling, so that any failure leaves the formula not compiled instead of with
    // code for an older text.
    formula.invalidate();
    formula.setVariables({});

    // The outermost compile counts as 1, so a chain of 128 formulas is compiled and the 129th is
    // refused.
    Status status =
        m_nesting <= maxNesting ? compiler->compile() : reportFormulaError(EvaluatorError::tooComplex, {&formula});
    // A formula can compile well and still yield another type than the caller demanded. The types
    // must be equal: currency does not pass for number.
    if (succeeded(status) && requiredType && compiler->result().resultType != *requiredType)
        status = reportFormulaError(wrongType, {&formula});
    if (failed(status))
        return m_failures[&formula] = status;

    // A failure noted earlier in the same request must not outlive this success, or later
    // references would still be refused.
    m_failures.erase(&formula);
    formula.setCompileResult(std::move(compiler->result()));
    return Status::ok;
}

Status FLCompileDriver::convertSummaryCall(RDFormulaFieldDefinitionBase& formula, NodePtr& call)
{
    // The order matters: call->first is read only once the node is known to be a call. A null tree
    // is reported with an empty span.
    if (!isKind(call, NodeKind::call) || !isSummaryFunction(call->first->function))
        return reportFormulaError(CompileError::badTree, {&formula, call ? call->span : SourceSpan{}});
    FLCompileContext context(m_host, sourceOf(formula));
    const CallCheck check(context, call);
    if (takeSummaryArguments(check))
        zentyr::convertSummaryCall(check);
    // Covers both outcomes: a failure in taking the arguments or in converting has been recorded
    // in the context.
    return context.firstError();
}

Status FLCompileDriver::foldConstantCall(RDFormulaFieldDefinitionBase& formula, NodePtr& call)
{
    if (!isKind(call, NodeKind::call))
        return reportFormulaError(CompileError::badTree, {&formula, call ? call->span : SourceSpan{}});
    // The call alone is checked and folded as an expression: a copy, so that a failure leaves the tree as it was.
    FormulaSource source = sourceOf(formula);
    source.syntax = FormulaSyntax::zentyrScript;
    NodePtr value = clone(*call);
    FLCompileContext context(m_host, source);
    if (!FLTypeChecker(context).checkFormulaResult(value))
        return context.firstError();
    RETURN_IF_ERROR(FLConstantFolder(m_host, source, {.keepParameters = true, .foldRunConstants = false}).fold(value));
    // What a run decides, such as a field's value or today's date, stays a call.
    if (!value || !isLiteral(value->kind))
        return reportFormulaError(CompileError::badTree, {&formula, call->span});
    // The literal keeps the place of the call, so later errors still point at the text that the
    // user wrote. The caller's tree changes only on the next line, after the last possible
    // failure.
    value->span = call->span;
    call = std::move(value);
    return Status::ok;
}

Status FLCompileDriver::resolveFieldExpression(std::wstring_view text, FieldUse& field)
{
    NodePtr tree;
    RETURN_IF_ERROR(parseFieldExpression(m_host, text, tree));
    FLCompileContext context(m_host, {std::wstring(text)});
    // An empty tree skips the conversion and is refused by the check below. No formula belongs to
    // this text, so that error names none.
    if (tree && !convertFieldExpression(context, tree))
        return context.firstError();
    if (!isKind(tree, NodeKind::field))
        return reportFormulaError(CompileError::fieldRequired, {nullptr, tree ? tree->span : SourceSpan{}});
    field = tree->field;
    return Status::ok;
}

} // namespace zentyr
