// Create Alert (Edit Alert for an existing one): an alert's name, message, enabled state and the formulas of its
// condition and message, edited in the formula workshop. The dialog never edits an alert's own formulas: it works on
// copies, or on formulas that it makes in the report, named after the alert. OK leaves "Add Alert" or "Modify Alert"
// for the list dialog to perform.
//
//     VReportAlertCreateDialog edit(listDialog, &alert, document, takenNames);
//     if (edit.doModal() == IDOK) document.history().doCommand(edit.takeCommand());
#pragma once

#include "fields/FieldUse.h"
#include "ui/controls/buttons/FormulaButtonFace.h"
#include "ui/dialogs/CSDialog.h"

#include <functional>
#include <memory>
#include <string>

namespace zentyr {
class CSCommand;
class RDFormulaFieldDefinition;
class RDReportAlert;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::ui {

class VReportAlertCreateDialog final : public CSDialog
{
public:
    /// Whether another alert of the list has the name, ignoring case.
    using NameTaken = std::function<bool(const std::wstring& name)>;

    VReportAlertCreateDialog(HWND parent, RDReportAlert* alert, RDReportDocument& document, NameTaken nameTaken);
    ~VReportAlertCreateDialog() override;

    /// The command of OK; null before, or when it could not be made.
    std::unique_ptr<CSCommand> takeCommand() { return std::move(m_command); }

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// False, with the message shown and the name selected, when another alert has the name.
    bool checkName();
    void editFormula(bool condition);
    void applyOkRule();
    std::wstring nameText() const;

    RDReportDocument& m_document;
    RDReportAlert* m_alert;
    NameTaken m_nameTaken;
    std::unique_ptr<CSCommand> m_command;
    FieldHold m_condition;
    FieldHold m_message;
    bool m_conditionEdited = false;
    bool m_messageEdited = false;
    bool m_conditionUsable = false;
    bool m_messageUsable = false;
    FormulaButtonFace m_messageFace;
};

/// A formula that exists, has been compiled and says something.
bool isUsableFormula(const RDFormulaFieldDefinition* formula);

} // namespace zentyr::ui
