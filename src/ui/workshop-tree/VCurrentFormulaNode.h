// The folder "Current Formula" of the workshop's tree, for a formula that no other folder holds (a running total's
// condition, a group's sort order, a search): a root with one child, the formula, shown by a text given for it, else
// by its kind's title, else by its name.
//
//     VCurrentFormulaNode node(formula);
//     RETURN_IF_ERROR(node.buildRoot(tree));
//     RETURN_IF_ERROR(node.expandItem(tree, node.root()));
#pragma once

#include "ui/workshop-tree/VWorkshopTreeFolder.h"

#include <optional>
#include <string>

namespace zentyr::ui {

class VCurrentFormulaNode final : public VWorkshopTreeFolder
{
public:
    explicit VCurrentFormulaNode(RDFieldDefinition& formula, std::optional<std::wstring> replacementText = {})
        : m_formula(formula), m_replacementText(std::move(replacementText))
    {}

    /// Appends the root "Current Formula".
    Status buildRoot(CSTreeCtrl& tree) override;
    /// For the root alone: adds the formula's item under it.
    Status expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    RDFieldDefinition* getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const override;
    /// Makes the formula's item again, without drawing and without telling the tree's parent.
    void refresh(CSTreeCtrl& tree) override;

    HTREEITEM root() const { return m_root; }
    /// The text that the formula's item shows.
    std::wstring itemText() const;

private:
    RDFieldDefinition& m_formula;
    std::optional<std::wstring> m_replacementText;
    HTREEITEM m_root = nullptr;
};

} // namespace zentyr::ui
