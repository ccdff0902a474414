// The node handler of "Alerting Formulas": it gives an alert without a message formula a new one, named after the
// alert with "_mf", and takes the message formulas of the selected alerts away, each through "Modify Alert". A
// condition formula is the alert dialog's to make and take.
#pragma once

#include "ui/workshop-tree/VWorkshopNodeHandler.h"

#include <vector>

namespace zentyr {
class RDReportAlert;
}

namespace zentyr::ui {

class VAlertFormulaNodeHandler final : public VWorkshopNodeHandler
{
public:
    using VWorkshopNodeHandler::VWorkshopNodeHandler;

    bool updateCommandUI(CommandUpdate& command, SelectedItems selection) override;
    bool onCommand(UINT command, SelectedItems selection) override;
    bool beginLabelEdit(HTREEITEM) override { return false; }
    void endLabelEdit(HTREEITEM, const std::optional<std::wstring>&) override {}
    bool buildContextMenu(HMENU menu) override;
    /// A message formula's item.
    bool canDelete(HTREEITEM item) override;
    bool makeDeleteCommand(HTREEITEM item, std::unique_ptr<CSCommand>& command) override;
    bool canCreate(HTREEITEM item) override;

private:
    /// The alert of an alert's item or of one of its formulas' items; null for any other item.
    RDReportAlert* alertOf(HTREEITEM item) const;
    void newMessageFormula(HTREEITEM item);
    /// The "Modify Alert" group that takes away the message formulas of the items' alerts; null when there is none.
    std::unique_ptr<CSCommand> makeRemoveMessages(SelectedItems items);
    std::vector<HTREEITEM> selection() const;
};

} // namespace zentyr::ui
