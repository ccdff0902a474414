/*
 * Edits one alert, new or existing, and on OK leaves a command for the caller to perform. Both
 * formula buttons lead to editFormula(), which fills an empty slot, m_condition or m_message, and
 * reuses a full one. Two flags go with each slot. The edited flag decides, for an existing alert,
 * whether onOK() hands over the slot's formula or the alert's own. The usable flag of the
 * condition feeds the OK button, that of the message the face of its button. checkName() has to
 * pass before a formula is opened and before OK is accepted.
 */
#include "ui/alert-dialogs/VReportAlertCreateDialog.h"

#include "designer/commands/formulas/AlertCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "support/errors/ErrorChain.h"
#include "support/user/MessageBoxes.h"
#include "ui/alert-dialogs/AlertDialogIds.h"
#include "ui/alert-dialogs/AlertDialogMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/workshop/FormulaWorkshop.h"

#include <windowsx.h>

namespace zentyr::ui {
namespace {

constexpr int longestText = 255;

} // namespace

// The null test comes first, so callers may pass the formula of an alert that has none.
bool isUsableFormula(const RDFormulaFieldDefinition* formula)
{
    return formula && formula->isCompiled() && !formula->getText().empty();
}

VReportAlertCreateDialog::VReportAlertCreateDialog(HWND parent, RDReportAlert* alert, RDReportDocument& document,
                                                   NameTaken nameTaken)
    : CSDialog(alertCreateTemplate, parent), m_document(document), m_alert(alert), m_nameTaken(std::move(nameTaken))
{}

VReportAlertCreateDialog::~VReportAlertCreateDialog() = default;

std::wstring VReportAlertCreateDialog::nameText() const
{
    return itemText(handle(), alertBoxName);
}

BOOL VReportAlertCreateDialog::onInitDialog()
{
    CSDialog::onInitDialog();
    HWND dialog = handle();
    // The limit holds for what the user types; text set by the program, as below, is not cut by
    // it.
    for (const int id : {alertBoxName, alertBoxMessage})
        SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, longestText, 0);
    if (m_alert) {
        SetWindowTextW(dialog, loadString(AlertDialogText::editAlertCaption).c_str());
        setItemText(dialog, alertBoxName, m_alert->getName());
        setItemText(dialog, alertBoxMessage, m_alert->getDefaultMessage());
        check(dialog, alertBoxEnabled, m_alert->isEnabled());
        m_conditionUsable = isUsableFormula(m_alert->getConditionFormula());
        m_messageUsable = isUsableFormula(m_alert->getMessageFormula());
        // A usable message formula is copied at once; the condition is copied when its button is
        // first used.
        if (m_messageUsable)
            m_message.reset(RDFormulaFieldDefinition::clone(m_alert->getMessageFormula()));
    } else {
        check(dialog, alertBoxEnabled, true);
    }
    // These two calls come last because they read the usable flags and the fields filled above.
    m_messageFace.show(GetDlgItem(dialog, alertBoxMessageFormula), m_messageUsable);
    applyOkRule();
    return TRUE;
}

// OK needs a name and, while Enabled is ticked, a usable condition. A named alert with no
// condition therefore has OK greyed until the user either writes a condition or clears Enabled.
void VReportAlertCreateDialog::applyOkRule()
{
    HWND dialog = handle();
    enable(dialog, IDOK, !nameText().empty() && (!isChecked(dialog, alertBoxEnabled) || m_conditionUsable));
}

bool VReportAlertCreateDialog::checkName()
{
    const std::wstring name = nameText();
    // An unchanged name passes without a search. The comparison is exact, so a change of case
    // alone still goes to m_nameTaken, where the list dialog leaves out the alert being edited.
    if (m_alert && name == m_alert->getName())
        return true;
    // Without a callback, any name counts as free.
    if (!m_nameTaken || !m_nameTaken(name))
        return true;
    HWND dialog = handle();
    showMessageBox(dialog, loadString(AlertDialogText::nameTaken), {}, MB_OK | MB_ICONEXCLAMATION);
    HWND edit = GetDlgItem(dialog, alertBoxName);
    SetFocus(edit);
    Edit_SetSel(edit, 0, -1);
    return false;
}

void VReportAlertCreateDialog::editFormula(bool condition)
{
    // The name is settled first because a formula made below is named after the alert.
    if (!checkName())
        return;
    FieldHold& slot = condition ? m_condition : m_message;
    const FormulaKind kind = condition ? FormulaKind::alertCondition : FormulaKind::alertMessage;
    RDReportDefinition& report = *m_document.getReportDefinition();
    RDFieldManager& fields = *report.getFieldManager();
    // The slot is filled once and kept while the dialog lives, so a second click goes on with the
    // earlier edit. An existing formula is copied; without one, a new formula is added to the
    // report's fields.
    if (!slot) {
        RDFormulaFieldDefinition* own =
            m_alert ? (condition ? m_alert->getConditionFormula() : m_alert->getMessageFormula()) : nullptr;
        if (own)
            slot.reset(RDFormulaFieldDefinition::clone(own));
        else
            slot.reset(&fields.addFormulaField(RDReportAlert::formulaNameFor(nameText(), kind), {.kind = kind}));
        // Covers both ways of filling the slot, and must come before the slot is dereferenced.
        if (!slot) {
            ignoreStatus(showError(reportError(Status::memoryFull), handle()));
            return;
        }
    }
    auto& formula = static_cast<RDFormulaFieldDefinition&>(*slot);
    // The workshop edits the formula in place, so the text is copied beforehand for the comparison
    // after it.
    const std::wstring before = formula.getText();
    const FormulaSyntax syntaxBefore = formula.getSyntax();
    VFormulaEditorRequest request(&formula, &fields, handle(), true);
    request.alert = m_alert;
    request.alertName = nameText();
    editFormulaInWorkshop(request);
    // An edit that changed neither text nor syntax leaves the edited flag down, so onOK() keeps an
    // existing alert's own formula.
    if (formula.getText() == before && formula.getSyntax() == syntaxBefore)
        return;
    (condition ? m_conditionEdited : m_messageEdited) = true;
    // The slot's formula counts before the alert's own; a new alert whose slot is empty gives
    // null, which is not usable.
    m_conditionUsable = isUsableFormula(m_condition ? static_cast<RDFormulaFieldDefinition*>(m_condition.get())
                                        : m_alert   ? m_alert->getConditionFormula()
                                                    : nullptr);
    m_messageUsable = isUsableFormula(m_message ? static_cast<RDFormulaFieldDefinition*>(m_message.get())
                                      : m_alert ? m_alert->getMessageFormula()
                                                : nullptr);
    m_messageFace.show(GetDlgItem(handle(), alertBoxMessageFormula), m_messageUsable);
    applyOkRule();
}

void VReportAlertCreateDialog::onOK()
{
    // A taken name keeps the dialog open, with no command made.
    if (!checkName())
        return;
    HWND dialog = handle();
    const std::wstring name = nameText();
    const std::wstring message = itemText(dialog, alertBoxMessage);
    const bool enabled = isChecked(dialog, alertBoxEnabled);
    const auto formulaOf = [](const FieldHold& held) { return static_cast<RDFormulaFieldDefinition*>(held.get()); };
    if (m_alert) {
        // An opened but unchanged copy is passed over here: the command then gets the alert's own
        // formula.
        const RDFormulaFieldDefinition* condition =
            m_conditionEdited ? formulaOf(m_condition) : m_alert->getConditionFormula();
        const RDFormulaFieldDefinition* messageFormula =
            m_messageEdited ? formulaOf(m_message) : m_alert->getMessageFormula();
        m_command = std::make_unique<RDModifyAlertCommand>(m_document, *m_alert, name, message, enabled, condition,
                                                           messageFormula);
    } else {
        // A new alert has no formulas to fall back on, so the slots go in as they are, null where
        // a button was never used.
        m_command = std::make_unique<RDAddAlertCommand>(m_document, name, message, enabled, formulaOf(m_condition),
                                                        formulaOf(m_message));
    }
    endDialog(IDOK);
}

bool VReportAlertCreateDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto onControl = [this](int id, int code) {
        switch (id) {
        case alertBoxName:
            if (code == EN_CHANGE)
                applyOkRule();
            break;
        case alertBoxEnabled:
            if (code == BN_CLICKED)
                applyOkRule();
            break;
        case alertBoxCondition:
        case alertBoxMessageFormula:
            if (code == BN_CLICKED)
                editFormula(id == alertBoxCondition);
            break;
        default: break;
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
