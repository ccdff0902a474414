/*
 * Reads and changes a running total for automation clients. Readers go straight to the running
 * total and give back its fields, operation or conditions. Setters hand a body to `change`, which
 * checks that the document accepts changes, runs the body, and only after a real change tells the
 * views and marks the report. The evaluate and reset conditions share one set of helpers, told
 * apart by `Which`, so the public members for them are thin forwards. A condition has one kind at
 * a time: setting its group, field or formula replaces whatever it was, and reading a part of
 * another kind is an error.
 */
#include "automation/fields/RDRunningTotalFieldDefinitionProxy.h"

#include "automation/AutomationMessages.h"
#include "automation/arguments/FieldArgument.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"

namespace zentyr {
namespace {

// Held as a signed 32-bit number so that `put_SummaryType` compares it with the caller's code in
// one type, negative codes included.
constexpr std::int32_t percentageOperation = ztSTDPercentage;

// A field that is not set comes back as a null pointer, so callers need no test of their own.
ComPtr<IDispatch> proxyOf(const RDFieldDefinition* field)
{
    return field ? field->getProxyDispatch() : nullptr;
}

ZTRunningTotalCondition kindOf(const RDRunningTotalCondition& condition)
{
    // The cast relies on both enumerations numbering the kinds alike; a kind added to one must get
    // the same number in the other.
    return static_cast<ZTRunningTotalCondition>(condition.getKind());
}

/// Empties a condition and gives it a new kind, so that nothing of its earlier kind stays.
void restart(RDRunningTotalCondition& condition, RunningTotalConditionKind kind)
{
    condition.setKind(RunningTotalConditionKind::none);
    condition.setKind(kind);
}

} // namespace

// `put_SummaryType` bounds the operation's code before it asks, because a numeric field accepts
// whatever operation is passed here.
bool suitsSummarizedField(SummaryOperation operation, const RDFieldDefinition& field)
{
    // Memos are settled first: further down, one that is not numeric would be let through for
    // maximum, minimum and the rest of the list.
    if (field.isMemoType())
        return operation == SummaryOperation::count;
    if (field.isNumericType())
        return true;
    // What is left is neither memo nor number, such as a text or a date. Ordering, counting and
    // comparing values work on these; an operation not listed is refused, so a new one has to be
    // added here to be offered for them.
    switch (operation) {
    case SummaryOperation::maximum:
    case SummaryOperation::minimum:
    case SummaryOperation::count:
    case SummaryOperation::distinctCount:
    case SummaryOperation::nthLargest:
    case SummaryOperation::nthSmallest:
    case SummaryOperation::mode:
    case SummaryOperation::nthMostFrequent: return true;
    default: return false;
    }
}

// The body gets the running total and answers with a status, an error text, an HRESULT or nothing,
// which `resultOf` brings to one form. S_OK leads to the notifications, S_FALSE ends quietly and
// reaches the caller as S_OK, and a failure is returned as it is. Nothing here undoes what a body
// did before it failed, so bodies should settle their arguments first.
template <class Body>
HRESULT RDRunningTotalFieldDefinitionProxy::change(Body&& body) const noexcept
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        // Asked before the body runs, so a document that refuses changes leaves the running total
        // untouched.
        RETURN_IF_FAILED(checkAcceptsChanges(getDocument()));
        RDRunningTotalFieldDefinition& total = *target();
        auto* document = dynamic_cast<RDReportDocument*>(getDocument());
        const HRESULT outcome = resultOf(body, total).toHResult(__uuidof(IRunningTotalFieldDefinition));
        // S_FALSE: nothing changed.
        if (outcome != S_OK)
            return SUCCEEDED(outcome) ? S_OK : outcome;
        document->updateViews(ViewHint::runningTotal);
        document->setModified();
        return S_OK;
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_RunningTotalFieldName(BSTR* name)
{
    return read(name, &RDRunningTotalFieldDefinition::getStoredName);
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_SummarizedField(IDispatch** field)
{
    return read(field, [](const RDRunningTotalFieldDefinition& total) { return proxyOf(total.getSummarizedField()); });
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_SecondarySummarizedField(IDispatch** field)
{
    return read(field,
                [](const RDRunningTotalFieldDefinition& total) { return proxyOf(total.getSecondSummarizedField()); });
}

// Serves both setters. The argument is resolved to a field and tested before either slot is
// written, so a refused one leaves the old field in place.
HRESULT RDRunningTotalFieldDefinitionProxy::setField(const VARIANT& field, bool secondary) const noexcept
{
    return change([&](RDRunningTotalFieldDefinition& total) -> AutomationResult {
        // A field that a name has just made is held until the running total holds it.
        FieldArgument argument;
        FLFormulaInterface* formulas = total.getReportDefinition()->getFormulaInterface();
        if (!formulas || !getFieldFromVariant(*formulas, field, argument))
            return E_INVALIDARG;
        const auto* otherTotal = dynamic_cast<const RDRunningTotalFieldDefinition*>(argument.field);
        // Summary fields are refused in both slots, and so is another running total whose
        // percentage flag is set; a running total without the flag passes this test.
        if (argument.field->isSummaryField() || (otherTotal && otherTotal->isPercentageFlagSet()))
            return E_INVALIDARG;
        if (secondary) {
            total.setSecondSummarizedField(argument.field);
            return S_OK;
        }
        total.setSummarizedField(argument.field);
        // Only the main field calls for a refresh, and its result becomes the outcome of the
        // change.
        return total.refresh();
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::SetSummarizedField(VARIANT field)
{
    return setField(field, false);
}

HRESULT RDRunningTotalFieldDefinitionProxy::SetSecondarySummarizedField(VARIANT field)
{
    return setField(field, true);
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_SummaryOperationParameter(long* parameter)
{
    return read(parameter, [](const RDRunningTotalFieldDefinition& total) {
        return static_cast<long>(total.getOperationParameter());
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::put_SummaryOperationParameter(long parameter)
{
    return change([&](RDRunningTotalFieldDefinition& total) {
        total.setOperationParameter(static_cast<std::uint16_t>(parameter));
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_SummaryType(ZTSummaryType* type)
{
    return read(type, [](const RDRunningTotalFieldDefinition& total) {
        return static_cast<ZTSummaryType>(total.getOperation());
    });
}

// The tests go from the code itself to its fit with the field. A code outside the known range is
// an invalid type, while percentage is a known type that a running total cannot take, hence the
// two different messages.
HRESULT RDRunningTotalFieldDefinitionProxy::put_SummaryType(ZTSummaryType type)
{
    return change([&](RDRunningTotalFieldDefinition& total) -> AutomationResult {
        const auto code = static_cast<std::int32_t>(type);
        if (code < 0 || code > percentageOperation)
            return AutomationText::invalidSummaryType;
        if (code == percentageOperation)
            return AutomationText::cannotConvertSummaryType;
        const RDFieldDefinition* field = total.getSummarizedField();
        // Without a summarized field there is nothing to judge the operation against: the call
        // succeeds, the operation stays, and the report is not marked.
        if (!field)
            return S_FALSE;
        const auto operation = static_cast<SummaryOperation>(code);
        if (!suitsSummarizedField(operation, *field))
            return AutomationText::cannotConvertSummaryType;
        // Comes after the test of fit. Setting count on a total that already counts ends here, so
        // the report is not marked as modified for it.
        if (operation == total.getOperation())
            return S_FALSE;
        total.setOperation(operation, true);
        return S_OK;
    });
}

// Conditions

RDRunningTotalCondition& RDRunningTotalFieldDefinitionProxy::conditionOf(const RDRunningTotalFieldDefinition& total,
                                                                         Which which)
{
    // A const running total still hands out a condition that can be changed. Readers therefore
    // bind it as const, and writing is left to bodies run by `change`.
    return which == Which::evaluate ? total.getEvaluateCondition() : total.getResetCondition();
}

HRESULT RDRunningTotalFieldDefinitionProxy::readConditionKind(Which which, ZTRunningTotalCondition* kind) const noexcept
{
    return read(kind, [&](const RDRunningTotalFieldDefinition& total) { return kindOf(conditionOf(total, which)); });
}

// The body returns nothing and so cannot say that nothing changed, even where the condition was
// already empty.
HRESULT RDRunningTotalFieldDefinitionProxy::clearCondition(Which which) const noexcept
{
    return change([&](RDRunningTotalFieldDefinition& total) {
        conditionOf(total, which).setKind(RunningTotalConditionKind::none);
    });
}

// Two failures are kept apart: a condition of another kind gives the mismatch message, and one of
// the right kind that has no group gives DISP_E_PARAMNOTFOUND.
HRESULT RDRunningTotalFieldDefinitionProxy::readGroupNumber(Which which, short* number) const noexcept
{
    return call(number, [&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        const RDRunningTotalCondition& condition = conditionOf(*target(), which);
        if (condition.getKind() != RunningTotalConditionKind::onChangeOfGroup)
            return AutomationText::conditionMismatch;
        if (!condition.getAreaPair())
            return DISP_E_PARAMNOTFOUND;
        return returnValue(static_cast<short>(condition.getGroupNumber()), number);
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::setGroupNumber(Which which, short number) const noexcept
{
    return change([&](RDRunningTotalFieldDefinition& total) -> AutomationResult {
        // Callers count groups from 1 and the report from 0, so 3 asks for index 2. The test for 1
        // comes before the cast because 0 would give -1, which turns into a huge unsigned index.
        RDGroupAreaPair* group =
            number >= 1 ? total.getReportDefinition()->getGroupAreaPair(static_cast<std::size_t>(number - 1)) : nullptr;
        if (!group)
            return E_INVALIDARG;
        RDRunningTotalCondition& condition = conditionOf(total, which);
        // The group is already known to exist, so a bad number never costs the condition its
        // earlier setting. The pair is set after the restart, which would otherwise empty it
        // again.
        restart(condition, RunningTotalConditionKind::onChangeOfGroup);
        condition.setAreaPair(group);
        return S_OK;
    });
}

// Unlike the group and the formula, a missing field is no error here: the caller gets a null
// object.
HRESULT RDRunningTotalFieldDefinitionProxy::readConditionField(Which which, IDispatch** field) const noexcept
{
    return call(field, [&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        const RDRunningTotalCondition& condition = conditionOf(*target(), which);
        if (condition.getKind() != RunningTotalConditionKind::onChangeOfField)
            return AutomationText::conditionMismatch;
        return returnValue(proxyOf(condition.getField()), field);
    });
}

// Makes no test of its own for summary fields or percentages, as `setField` does; a field that
// resolves is accepted.
HRESULT RDRunningTotalFieldDefinitionProxy::setConditionField(Which which, const VARIANT& field) const noexcept
{
    return change([&](RDRunningTotalFieldDefinition& total) -> AutomationResult {
        // Declared for the whole body, so that a field made from a name stays held until the
        // condition has it.
        FieldArgument argument;
        FLFormulaInterface* formulas = total.getReportDefinition()->getFormulaInterface();
        if (!formulas || !getFieldFromVariant(*formulas, field, argument))
            return E_INVALIDARG;
        RDRunningTotalCondition& condition = conditionOf(total, which);
        restart(condition, RunningTotalConditionKind::onChangeOfField);
        condition.setField(argument.field);
        return S_OK;
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::readConditionFormula(Which which, BSTR* text) const noexcept
{
    return call(text, [&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        const RDRunningTotalCondition& condition = conditionOf(*target(), which);
        if (condition.getKind() != RunningTotalConditionKind::onFormula)
            return AutomationText::conditionMismatch;
        const RDFormulaFieldDefinition* formula = condition.getFormula();
        if (!formula)
            return DISP_E_PARAMNOTFOUND;
        // Reading the text also records its syntax in the document, so this reader leaves state
        // behind. It does not pass through `change`, and without a document the step is skipped.
        if (auto* document = dynamic_cast<RDReportDocument*>(getDocument()))
            document->setLastReadFormulaSyntax(formula->getSyntax());
        return copyStringToBstr(text, formula->getText());
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::setConditionFormula(Which which, BSTR text) const noexcept
{
    return change([&](RDRunningTotalFieldDefinition& total) -> AutomationResult {
        RDRunningTotalCondition& condition = conditionOf(total, which);
        // Passing through no condition lets go of the formula that it had: each text is a new formula.
        restart(condition, RunningTotalConditionKind::onFormula);
        // A formula is added only if the restarted condition has none. It gets an empty name and
        // the role of a running total's condition.
        if (!condition.getFormula()) {
            RDFieldManager& fields = *total.getReportDefinition()->getFieldManager();
            condition.setFormula(&fields.addFormulaField(L"", FormulaRole{.kind = FormulaKind::runningTotalCondition}));
        }
        RDFormulaFieldDefinition* formula = condition.getFormula();
        if (!formula)
            return E_POINTER;
        const auto* document = dynamic_cast<const RDReportDocument*>(getDocument());
        // A null BSTR means an empty string by COM convention, and SysStringLen keeps characters
        // after an embedded zero. The text is taken in the syntax that the document holds for
        // automation.
        formula->setText(text ? std::wstring(text, SysStringLen(text)) : std::wstring(),
                         document->getAutomationFormulaSyntax());
        return S_OK;
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_EvaluateCondition(ZTRunningTotalCondition* condition)
{
    return readConditionKind(Which::evaluate, condition);
}

HRESULT RDRunningTotalFieldDefinitionProxy::SetNoEvaluateCondition()
{
    return clearCondition(Which::evaluate);
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_ResetCondition(ZTRunningTotalCondition* condition)
{
    return readConditionKind(Which::reset, condition);
}

HRESULT RDRunningTotalFieldDefinitionProxy::SetNoResetCondition()
{
    return clearCondition(Which::reset);
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_EvaluateGroupNumber(short* number)
{
    return readGroupNumber(Which::evaluate, number);
}

// Giving the number also chooses the kind: a condition that was on a formula becomes one on a
// change of group.
HRESULT RDRunningTotalFieldDefinitionProxy::put_EvaluateGroupNumber(short number)
{
    return setGroupNumber(Which::evaluate, number);
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_ResetGroupNumber(short* number)
{
    return readGroupNumber(Which::reset, number);
}

HRESULT RDRunningTotalFieldDefinitionProxy::put_ResetGroupNumber(short number)
{
    return setGroupNumber(Which::reset, number);
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_EvaluateConditionField(IDispatch** field)
{
    return readConditionField(Which::evaluate, field);
}

HRESULT RDRunningTotalFieldDefinitionProxy::SetEvaluateConditionField(VARIANT field)
{
    return setConditionField(Which::evaluate, field);
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_ResetConditionField(IDispatch** field)
{
    return readConditionField(Which::reset, field);
}

HRESULT RDRunningTotalFieldDefinitionProxy::SetResetConditionField(VARIANT field)
{
    return setConditionField(Which::reset, field);
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_EvaluateConditionFormula(BSTR* text)
{
    return readConditionFormula(Which::evaluate, text);
}

// A null or empty text still leaves a condition of the formula kind; `SetNoEvaluateCondition` is
// the way to remove it.
HRESULT RDRunningTotalFieldDefinitionProxy::put_EvaluateConditionFormula(BSTR text)
{
    return setConditionFormula(Which::evaluate, text);
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_ResetConditionFormula(BSTR* text)
{
    return readConditionFormula(Which::reset, text);
}

HRESULT RDRunningTotalFieldDefinitionProxy::put_ResetConditionFormula(BSTR text)
{
    return setConditionFormula(Which::reset, text);
}

HRESULT RDRunningTotalFieldDefinitionProxy::get_HierarchicalSummaryType(ZTHierarchicalSummaryType* type)
{
    // As with the summary type, the cast needs the automation and model enumerations to share
    // their numbers, here and in the setter.
    return read(type, [](const RDRunningTotalFieldDefinition& total) {
        return static_cast<ZTHierarchicalSummaryType>(total.getHierarchicalType());
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::put_HierarchicalSummaryType(ZTHierarchicalSummaryType type)
{
    return change([&](RDRunningTotalFieldDefinition& total) {
        total.setHierarchicalType(static_cast<HierarchicalSummaryType>(type));
    });
}

} // namespace zentyr
