// Create Alerts: the report's own alerts (not its subreports'), each with its state, and New, Edit, Delete and
// renaming in place. Every change is performed at once, as one step of the report's history; Close ends the dialog.
// The dialog holds a reference on each alert it lists, so that a delete can tell whether anything else still holds
// the alert.
//
//     VReportAlertListDialog alerts(owner, document);
//     alerts.doModal();
#pragma once

#include "support/objects/RefPtr.h"
#include "ui/dialogs/CSResizeDialog.h"
#include "ui/window/ImageListHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class CSCommand;
class RDReportAlert;
class RDReportDocument;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

class VReportAlertListDialog final : public CSResizeDialog
{
public:
    VReportAlertListDialog(HWND parent, RDReportDocument& document);
    ~VReportAlertListDialog() override;

    /// Whether a change was performed.
    bool changed() const { return m_changed; }
    /// Whether an alert of the list other than `except` has the name, ignoring case.
    bool isNameTaken(const std::wstring& name, const RDReportAlert* except = nullptr) const;

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    void onCancel() override { onOK(); }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void fill();
    void insertItem(int position, const RDReportAlert& alert);
    void replaceItem(int position, const RDReportAlert& alert);
    void selectOnly(int position);
    std::vector<int> selectedItems() const;
    void updateButtons();
    void sizeColumns();
    /// Performs the command; false, with its error shown, when it fails.
    bool perform(std::unique_ptr<CSCommand> command);
    void onNew();
    void onEdit();
    void onDelete();
    bool onBeginLabelEdit(int position);
    void onEndLabelEdit(int position, const wchar_t* text);
    HWND list() const;

    RDReportDocument& m_document;
    std::vector<RefPtr<RDReportAlert>> m_alerts;
    ImageListHandle m_states;
    std::wstring m_oldName;
    bool m_changed = false;
};

/// The picture of the alert's state in the list of alerts: 1 enabled, 0 disabled (the formula workshop's alert folder
/// shows the same two pictures).
int isAlertEnabledImage(const RDReportAlert& alert);

/// The runner of the designer's Create Alerts: its changes are performed as they are made, so it leaves no command.
Status runReportAlertsDialog(DesignerDialogRequest& request);

} // namespace zentyr::ui
