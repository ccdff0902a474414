// The folder "Alerting Formulas" of the workshop's tree: the report's alerts (not its subreports'), each with its
// condition formula and then its message formula. It is shown only when the report has an alert. While the alert
// dialog edits an alert, the folder shows the formula that the dialog opened, also when it is new and the alert does
// not hold it yet, under the name that the dialog is about to give the alert.
//
// The folder holds a reference on each alert that it shows until it is filled again.
#pragma once

#include "support/objects/RefPtr.h"
#include "ui/workshop-tree/VWorkshopTreeFolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldManager;
class RDReportAlert;
class RDReportDefinition;
} // namespace zentyr

namespace zentyr::ui {

struct VFormulaEditorRequest;

/// What an item of the folder stands for.
enum class AlertItemKind : std::int32_t {
    alert = 1,
    message = 2,
    condition = 3,
};

/// The data of an item below the root: the alert, or the formula of its condition or message.
struct VAlertTreeItemData
{
    void* object = nullptr;
    AlertItemKind kind = AlertItemKind::alert;
};

class VAlertFormulaFolder final : public VWorkshopTreeFolder
{
public:
    explicit VAlertFormulaFolder(VFormulaEditorRequest& request);
    ~VAlertFormulaFolder() override;

    Status buildRoot(CSTreeCtrl& tree) override;
    Status expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    /// The formula of a condition or message item; null for the root and for an alert.
    RDFieldDefinition* getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const override;
    void setItemObject(CSTreeCtrl& tree, HTREEITEM item, RDFieldDefinition& formula);
    /// Fills the folder again, keeping what was open.
    void refresh(CSTreeCtrl& tree) override;
    HTREEITEM showCurrent(CSTreeCtrl& tree) override;

    /// Shows and selects the field as a formula of the request's alert; false when the alert is not the report's.
    bool selectAlertFormula(RDFieldDefinition& field, CSTreeCtrl& tree);
    /// Whether the item is a condition or message formula.
    bool isFormulaItem(const CSTreeCtrl& tree, HTREEITEM item) const;

    HTREEITEM root() const { return m_root; }

private:
    bool belongsHere(const CSTreeCtrl& tree, HTREEITEM item) const;
    VAlertTreeItemData* dataOf(const CSTreeCtrl& tree, HTREEITEM item) const;
    VAlertTreeItemData& addData(void* object, AlertItemKind kind);
    HTREEITEM findAlertItem(const CSTreeCtrl& tree) const;
    bool isReportAlert(const RDReportAlert* alert) const;

    RDFieldManager* m_fields;
    RDReportDefinition* m_report;
    std::vector<std::unique_ptr<VAlertTreeItemData>> m_data;
    std::vector<RefPtr<RDReportAlert>> m_alerts;
    RDReportAlert* m_requestAlert;
    std::wstring m_requestAlertName;
    HTREEITEM m_root = nullptr;
};

} // namespace zentyr::ui
