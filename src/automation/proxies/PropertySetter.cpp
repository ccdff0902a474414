/*
 * Carries a property change from a proxy through checks, history, the change itself and the views,
 * with the table row choosing which optional steps run and when. Target and edit state come from a
 * context filled before the call, so a step that alters them does not affect later checks.
 */
#include "automation/proxies/PropertySetter.h"

#include "document/CSDoc.h"
#include "support/com/AutomationChange.h"

namespace zentyr {
namespace {

// An empty allowsEdit counts as consent, so a member that has already asked under its own id is
// not held up by a second question.
bool asksSinks(const SetterRule& rule, const SetterContext& context, EditGate where)
{
    return rule.gate == where && context.allowsEdit;
}

} // namespace

HRESULT recordChangeInHistory(CSDoc& document, REFIID interfaceId) noexcept
{
    // A change in a subreport's document enters the history of the main document.
    CSDoc& main = document.getMainDocument();
    return recordAutomationChange(main.history(), &main, interfaceId);
}

AutomationResult runSetter(const SetterRule& rule, const SetterContext& context, const SetterSteps& steps)
{
    if (asksSinks(rule, context, EditGate::atEntry) && !context.allowsEdit(rule.member))
        return S_OK;
    if (!context.target)
        return E_POINTER;
    const bool checksFirst = rule.permissionOrder == PermissionOrder::beforeValidation;
    // For example, designOrFormatting (5) shares bit 4 with formatting and passes, but shares none
    // with locked (2) and is refused.
    if (checksFirst && !isEditAllowed(rule.permission, context.state))
        return E_ACCESSDENIED;
    if (asksSinks(rule, context, EditGate::afterChecks) && !context.allowsEdit(rule.member))
        return S_OK;
    if (steps.validate) {
        const HRESULT validation = steps.validate().toHResult(context.interfaceId);
        if (FAILED(validation))
            return validation;
    }
    if (steps.isUnchanged && steps.isUnchanged())
        return S_OK;
    // Coming after the no-change test, this lets a host write the present value to a locked report
    // and still get S_OK.
    if (!checksFirst && !isEditAllowed(rule.permission, context.state))
        return E_ACCESSDENIED;

    const bool isFormatting = context.state == EditState::formatting;
    // While formatting, historyOnly gives records true and announces false, and unrecorded gives
    // both false; in the other states both are true.
    const bool records = !isFormatting || rule.formatting != WhileFormatting::unrecorded;
    const bool announces = !isFormatting || rule.formatting == WhileFormatting::recorded;
    const auto enterHistory = [&]() -> HRESULT {
        return context.document && records ? recordChangeInHistory(*context.document, context.interfaceId) : S_OK;
    };

    // An entry that fails here ends the call before the property is touched, but a change that
    // fails afterwards leaves the entry made.
    if (rule.history == HistoryEntry::beforeChange)
        RETURN_IF_FAILED(enterHistory());
    HRESULT change = S_OK;
    if (steps.apply) {
        change = steps.apply().toHResult(context.interfaceId);
        if (FAILED(change))
            return change;
    }
    if (rule.history == HistoryEntry::afterChange)
        RETURN_IF_FAILED(enterHistory());
    if (!announces)
        return change;

    const auto mark = [&] {
        if (context.document)
            context.document->setModified(true);
    };
    if (rule.modified == ModifiedMark::beforeViews)
        mark();
    if (steps.announce)
        steps.announce();
    if (rule.modified == ModifiedMark::afterViews)
        mark();
    // A change may succeed with a code of its own, such as S_FALSE.
    return change;
}

} // namespace zentyr
