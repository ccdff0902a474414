/*
 * An object that is not a FormattingFormulaOwner counts as not excluded, because the cast then
 * gives null.
 */
#include "ui/workshop/VFormulaEditorRequest.h"

#include "support/objects/CSObject.h"

namespace zentyr::ui {

bool excludesFromFormattingFolder(const CSObject& owner)
{
    const auto* formulaOwner = dynamic_cast<const FormattingFormulaOwner*>(&owner);
    return formulaOwner && formulaOwner->excludesFromFormattingFolder();
}

} // namespace zentyr::ui
