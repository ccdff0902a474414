/*
 * Asks for a scope and a class name, then writes the class into the report. The dialog only
 * gathers the two values; runCssClassDialog applies them after it closes, tells the views and
 * marks the document modified.
 */
#include "ui/format-dialogs/VCssClassDialog.h"

#include "designer/interfaces/CssClassApplier.h"
#include "document/RDReportDocument.h"
#include "model/ViewHint.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/FormatDialogIds.h"
#include "ui/format-dialogs/FormatDialogMessages.h"

namespace zentyr::ui {
namespace {

// The position in this table is the scope number handed to applyCssClass, so 0 is all sections and
// 9 all objects. Reordering or inserting a name changes which part of the report a choice reaches.
constexpr StringId scopeNames[] = {
    cssAllSections,         cssReportHeaderSections, cssPageHeaderSections,  cssGroupHeaderSections,
    cssDetailSections,      cssGroupFooterSections,  cssPageFooterSections,  cssReportFooterSections,
    cssAllSummaryObjects,   cssAllObjects,           cssReportHeaderObjects, cssPageHeaderObjects,
    cssGroupHeaderObjects,  cssDetailObjects,        cssGroupFooterObjects,  cssPageFooterObjects,
    cssReportFooterObjects,
};

} // namespace

VCssClassDialog::VCssClassDialog(HWND parent) : CSDialog(cssClassTemplate, parent) {}

BOOL VCssClassDialog::onInitDialog()
{
    for (const StringId name : scopeNames)
        addComboText(handle(), cssClassScopeList, name);
    // Each opening starts from the first scope and an empty name.
    m_scope = 0;
    m_name.clear();
    return CSDialog::onInitDialog();
}

Status VCssClassDialog::doDataExchange(DataExchange& exchange)
{
    RETURN_IF_ERROR(exchangeChoice(exchange, cssClassScopeList, m_scope));
    return exchangeText(exchange, cssClassNameEdit, m_name);
}

Status runCssClassDialog(DesignerDialogRequest& request)
{
    VCssClassDialog dialog(request.owner);
    // An error status from the dialog's answer returns before the report is touched.
    RETURN_IF_ERROR(modalAnswer(dialog.doModal()));
    applyCssClass(request.document, dialog.scope(), dialog.className());
    request.document.updateViews(ViewHint::objectFormat);
    request.document.setModified();
    return Status::ok;
}

} // namespace zentyr::ui
