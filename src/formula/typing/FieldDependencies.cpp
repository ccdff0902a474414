/*
 * Works out what a formula takes on by naming a field: when it must be evaluated and which traits
 * it gains. Inheritance::run() first applies the rules common to all fields, then those for the
 * field's kind. Each demand goes to the context, which may refuse it, and a refusal becomes an
 * error at the reference. Summaries and running totals also pass on the field they summarize, and
 * a formula found there counts as if it were named directly.
 */
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "formula/FLFormulaInterface.h"
#include "formula/FormulaMessages.h"
#include "formula/typing/DependencyWalk.h"
#include "formula/typing/FieldSources.h"

namespace zentyr {
namespace {

/// What one field reference passes on to the formula that holds it.
class Inheritance
{
public:
    // The reference must be a node whose field is set, since the field is taken from it at once.
    Inheritance(FLCompileContext& context, const FLParseNode& reference)
        : m_context(context), m_traits(context.traits()), m_reference(reference), m_field(*reference.field)
    {}

    bool run();

private:
    bool fail(Status code) { return m_context.recordError(code, m_reference); }
    FormulaKind kind() const { return m_context.source().kind; }

    bool checkAlertConsistency();
    bool fromFormula(const RDFormulaFieldDefinitionBase& formula);
    bool fromSpecialField();
    bool fromRunningTotal();
    bool fromSummarizedField();

    FLCompileContext& m_context;
    FormulaTraits& m_traits;
    const FLParseNode& m_reference;
    RDFieldDefinition& m_field;
};

bool Inheritance::run()
{
    if (m_field.isEvaluatedWhileReadingRecords() && !m_context.requireReadingRecords())
        return fail(CompileError::fieldEvaluatedLater);
    m_traits.usesMemoFields |= m_field.isMemoType();
    // This looks at the other fields named so far, so an alert formula is refused at the first
    // field that does not fit them.
    if (isAlertFormula(kind()) && !checkAlertConsistency())
        return false;

    switch (m_field.getFieldKind()) {
    case FieldKind::formula:
    case FieldKind::customFunction: return fromFormula(static_cast<const RDFormulaFieldDefinitionBase&>(m_field));
    // fromSpecialField() records no error of its own, unlike the other functions called here, so
    // it is done for it.
    case FieldKind::specialVar: return fromSpecialField() || fail(CompileError::functionEvaluatedLater);
    case FieldKind::summary:
        if (!m_context.requireWhilePrinting(&FormulaTraits::usesSummaries))
            return fail(CompileError::functionEvaluatedLater);
        return fromSummarizedField();
    case FieldKind::runningTotal: return fromRunningTotal();
    case FieldKind::groupName:
        // The group may itself be formed by the formula being compiled, and its name would then
        // depend on its own result.
        if (isComputedWith(m_field, m_context.source().formula))
            return fail(CompileError::circularReference);
        return m_context.requirePrintTime() || fail(CompileError::functionEvaluatedLater);
    case FieldKind::parameter: m_traits.usesParameterFields = true; return true;
    default: return true;
    }
}

/// An alert applies to one level of grouping, so all the fields of its two formulas must be constant at one level.
bool Inheritance::checkAlertConsistency()
{
    std::vector<RDFieldDefinition*> earlierFields;
    for (const FieldUse& field : m_context.result().referencedFields) {
        // The field may be in the list already and would be compared with itself; empty entries
        // are passed over as well.
        if (field && field.get() != &m_field)
            earlierFields.push_back(field.get());
    }
    FLFormulaInterface& host = m_context.host();
    const bool isDetail = m_field.isEvaluatedWhileReadingRecords();
    if (!host.isFieldConstantOverGroupOf(m_field, earlierFields))
        return fail(isDetail ? CompileError::notConstantOverAlertGroup : CompileError::earlierFieldNotConstant);
    RDFormulaFieldDefinitionBase* formula = m_context.source().formula;
    // Without a formula object there is no other alert formula to agree with, and this test is
    // skipped.
    if (formula && !host.isGroupLevelUsableBy(m_field, *formula))
        return fail(isDetail ? CompileError::otherFormulaGroupLevel : CompileError::otherFormulaFieldNotConstant);
    return true;
}

// Takes over the other formula's recorded traits instead of walking its tree. What it needs, the
// formula that names it needs too.
bool Inheritance::fromFormula(const RDFormulaFieldDefinitionBase& formula)
{
    const FormulaTraits& theirs = formula.getTraits();
    m_traits.usesMemoFields |= theirs.usesMemoFields;

    // Each pair reads as "if theirs needs it, ours must be able to have it". A trait that theirs
    // lacks puts no demand on the context, and the first refusal stops the rest.
    bool allowed = (!theirs.needsReadingRecords || m_context.requireReadingRecords()) &&
                   (!theirs.needsPrintingRecords || m_context.requirePrintTime()) &&
                   (!theirs.usesAlertFunctions || m_context.requireAlertFunctions());
    // These four go through the same call, so they are listed as member pointers. Testing
    // `allowed` first keeps further demands from being made after a refusal.
    for (const auto trait : {&FormulaTraits::usesSummaries, &FormulaTraits::usesRunningTotals,
                             &FormulaTraits::usesTotalPageCount, &FormulaTraits::usesPrintTimeSpecialFields})
        allowed = allowed && (!(theirs.*trait) || m_context.requireWhilePrinting(trait));

    // These are evaluated before the pages are made, when a formula that waits for them has no value yet.
    const bool precedesPages =
        kind() == FormulaKind::groupSelection || kind() == FormulaKind::groupName || isAlertFormula(kind());
    return (allowed && !(precedesPages && theirs.isEvaluatedWhilePrinting())) ||
           fail(CompileError::formulaEvaluatedLater);
}

bool Inheritance::fromSpecialField()
{
    // A field printed late needs two things, print time and the trait for such special fields.
    // Returning false here leaves the error to run().
    if (m_field.isEvaluatedWhilePrintingRecords() &&
        !(m_context.requirePrintTime() && m_context.requireWhilePrinting(&FormulaTraits::usesPrintTimeSpecialFields)))
        return false;
    return !isTotalPageCount(m_field) || m_context.requireWhilePrinting(&FormulaTraits::usesTotalPageCount);
}

bool Inheritance::fromRunningTotal()
{
    if (kind() == FormulaKind::groupSelection)
        return fail(CompileError::fieldEvaluatedLater);
    if (isComputedWith(m_field, m_context.source().formula))
        return fail(CompileError::runningTotalUsesFormula);
    // A running total must have a summarized field, whereas fromSummarizedField() accepts a field
    // without one. That is why it is tested here as well.
    if (!summarizedFieldOf(m_field))
        return fail(CompileError::summaryNotCreated);
    // Comes after the tests above, so the formula is marked as using running totals only once the
    // reference itself is acceptable.
    if (!m_context.requireWhilePrinting(&FormulaTraits::usesRunningTotals))
        return fail(CompileError::fieldEvaluatedLater);
    return fromSummarizedField();
}

bool Inheritance::fromSummarizedField()
{
    const RDFieldDefinition* summarized = summarizedFieldOf(m_field);
    if (!summarized)
        return true;
    // The summarized field has to be read from the records even though its summary is used later,
    // so its needs are added to those of the formula.
    m_traits.needsReadingRecords |= summarized->isEvaluatedWhileReadingRecords();
    m_traits.usesMemoFields |= summarized->isMemoType();
    const auto* formula = objectCast<RDFormulaFieldDefinitionBase>(summarized);
    // A summarized formula passes on its own traits, and with them what it inherited from the
    // fields it names.
    return !formula || fromFormula(*formula);
}

} // namespace

bool inheritFromField(FLCompileContext& context, const FLParseNode& reference)
{
    return Inheritance(context, reference).run();
}

} // namespace zentyr
