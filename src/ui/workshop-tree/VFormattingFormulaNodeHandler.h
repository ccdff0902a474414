// The node handler of "Formatting Formulas": it gives an area, a section or an object a new formatting formula for a
// property that the user chooses, takes the selected formulas away as one step of the history, and copies formulas
// dragged from one object onto another. Every change is a formatting-formula command of the owner's kind.
#pragma once

#include "formula/FormatPropertyId.h"
#include "ui/workshop-tree/VWorkshopNodeHandler.h"

#include <vector>

namespace zentyr {
class CSObject;
class RDFormulaFieldDefinition;
} // namespace zentyr

namespace zentyr::ui {

struct RVReportTreeItemInfo;

class VFormattingFormulaNodeHandler final : public VWorkshopNodeHandler
{
public:
    using VWorkshopNodeHandler::VWorkshopNodeHandler;

    bool updateCommandUI(CommandUpdate& command, SelectedItems selection) override;
    bool onCommand(UINT command, SelectedItems selection) override;
    bool beginLabelEdit(HTREEITEM) override { return false; }
    void endLabelEdit(HTREEITEM, const std::optional<std::wstring>&) override {}
    bool buildContextMenu(HMENU menu) override;
    /// A formula's item.
    bool canDelete(HTREEITEM item) override;
    /// The frame asks for the group of a run of formatting items instead.
    bool makeDeleteCommand(HTREEITEM, std::unique_ptr<CSCommand>& command) override;
    bool canCreate(HTREEITEM item) override;
    bool canDrag() override;
    bool canDropOn(HTREEITEM item) override;
    void dropOn(HTREEITEM item) override;

    /// The group that takes the formulas of the items away; null with "Not supported." for one that cannot go.
    Status makeClearCommand(SelectedItems items, std::unique_ptr<CSCommand>& command);

private:
    RVReportTreeItemInfo* infoOf(HTREEITEM item) const;
    bool isFormulaItem(HTREEITEM item) const;
    /// The area, section or object node that owns the item: itself, or the parent of a formula's item.
    HTREEITEM ownerItemOf(HTREEITEM item) const;
    /// Whether the owner of the node (a section, an area or a report object) refuses changes to its formatting.
    bool isLocked(HTREEITEM owner) const;
    /// The command that puts the formula (none for null) on the owner's property.
    std::unique_ptr<CSCommand> makePutCommand(HTREEITEM owner, const RDFormulaFieldDefinition* formula,
                                              FormatPropertyId property) const;
    void newFormula(HTREEITEM item);
    void deleteSelection(SelectedItems items);
    std::vector<HTREEITEM> selection() const;
};

} // namespace zentyr::ui
