/*
 * Adds formula errors to the thread's error chain, searches the chain for them and shows them to
 * the user. A new error goes on top and owns its cause, so walking along cause() leads from the
 * newest error to the oldest. Links of other kinds may lie between formula errors, which is why
 * each walk tests the type of a link.
 */
#include "formula/FLFormulaErrorInfo.h"

#include "fields/RDFormulaFieldDefinitionBase.h"
#include "support/errors/ErrorChain.h"
#include "support/user/MessageBoxes.h"

#include <new>
#include <utility>

namespace zentyr {
namespace {

// Memory exhaustion has a message box of its own. An error with an empty message is passed over
// silently.
void showMessage(const CSErrorInfo& error, HWND parent)
{
    if (error.code() == Status::memoryFull)
        showMemoryMessageBox();
    else if (const std::wstring message = error.getMessage(); !message.empty())
        showMessageBox(parent, message, {}, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

FLFormulaErrorInfo::FLFormulaErrorInfo(Status code, FormulaLocation location, CSErrorRef cause, std::wstring insertText,
                                       std::vector<FLErrorDetail> details) noexcept
    : CSErrorInfo(code, std::move(cause), std::move(insertText)), m_location(location), m_details(std::move(details))
{}

Status reportFormulaError(Status code, FormulaLocation location, Status cause, std::wstring_view insertText,
                          std::vector<FLErrorDetail> details) noexcept
{
    if (succeeded(code)) {
        clearCurrentError();
        return code;
    }
    // The cause becomes the current error first, because the new link needs the resulting chain to
    // build on.
    const CSErrorRef causeChain = setCurrentErrorCode(cause);
    try {
        ignoreStatus(setCurrentError(std::make_shared<FLFormulaErrorInfo>(
            code, location, causeChain, std::wstring(insertText), std::move(details))));
    } catch (const std::bad_alloc&) {
        // The function is noexcept, so running out of memory must be dealt with here. An existing
        // cause stays as the current error; only without one is memoryFull reported. The caller
        // gets `code` either way.
        if (!causeChain)
            ignoreStatus(reportError(Status::memoryFull));
    }
    return code;
}

FormulaErrorRef findFormulaError(const CSErrorRef& chain, const RDFormulaFieldDefinitionBase* formula)
{
    FormulaErrorRef deepest;
    for (CSErrorRef link = chain; link; link = link->cause()) {
        FormulaErrorRef error = std::dynamic_pointer_cast<const FLFormulaErrorInfo>(link);
        if (!error)
            continue;
        // Without a formula each later hit replaces the one before, so the last and deepest
        // remains. With a formula the first match returns at once, and `deepest` stays null for
        // the case of no match.
        if (!formula)
            deepest = std::move(error);
        else if (error->formula() == formula)
            return error;
    }
    return deepest;
}

bool isCustomFunctionError(const CSErrorInfo& error)
{
    const auto* formulaError = dynamic_cast<const FLFormulaErrorInfo*>(&error);
    return formulaError && formulaError->formula() && formulaError->formula()->isCustomFunctionField();
}

void showFormulaErrors(CSErrorRef chain, HWND parent, const RDFormulaFieldDefinitionBase* formula)
{
    bool showing = false;
    // Plain pointers suffice for the walk: `chain` is held by value and keeps its links alive
    // while the message boxes are open.
    for (const CSErrorInfo* link = chain.get(); link; link = link->cause().get()) {
        const auto* error = dynamic_cast<const FLFormulaErrorInfo*>(link);
        // Showing starts at an error of `formula` and goes on only through custom function errors
        // directly beneath. In the chain formula, custom function, other formula, custom function,
        // the first two are shown and the last two are not.
        showing = (error && error->formula() == formula) || (showing && isCustomFunctionError(*link));
        if (showing)
            showMessage(*link, parent);
    }
    clearCurrentError();
}

} // namespace zentyr
