// The folder "Selection Formulas" of the workshop's tree: the report's record selection and group selection formulas,
// each shown by its kind's title, in alphabetical order. Only a report that reads at least one table has the folder.
#pragma once

#include "ui/workshop-tree/VWorkshopTreeFolder.h"

#include <cstdint>
#include <string>
#include <vector>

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
    /// What an item of the folder shows of its formula: opened again with nothing changed, the folder keeps its items.
    struct Shown
    {
        std::wstring text;
        std::uint32_t uses = 0;
        bool written = false;
        RDFieldDefinition* formula = nullptr;

        bool operator==(const Shown&) const = default;
    };

    RDReportDefinition& m_report;
    HTREEITEM m_root = nullptr;
    std::vector<Shown> m_shown;
};

} // namespace zentyr::ui
