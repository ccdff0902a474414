// The folder "Selection Formulas" of the workshop's tree: the report's record selection and group selection formulas,
// each shown by its kind's title.
#pragma once

#include "ui/workshop-tree/VWorkshopTreeFolder.h"

namespace zentyr {
class RDReportDefinition;
}

namespace zentyr::ui {

class VSelectionFormulaFolder final : public VWorkshopTreeFolder
{
public:
    explicit VSelectionFormulaFolder(RDReportDefinition& report) : m_report(report) {}

    Status buildRoot(CSTreeCtrl& tree) override;
    Status expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    RDFieldDefinition* getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const override;
    void refresh(CSTreeCtrl& tree) override;

    HTREEITEM root() const { return m_root; }

private:
    RDReportDefinition& m_report;
    HTREEITEM m_root = nullptr;
};

} // namespace zentyr::ui
