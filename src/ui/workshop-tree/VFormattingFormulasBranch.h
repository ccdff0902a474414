// The folder "Formatting Formulas" of the workshop's tree: the report's areas, sections and objects, each with its
// formatting formulas below it, and the formula being edited shown and selected among them, also while it is new and
// its owner does not hold it yet. With the formatted-only switch, objects without formulas are left out.
#pragma once

#include "ui/workshop-tree/RVFormattingFormulaTree.h"
#include "ui/workshop-tree/VWorkshopTreeFolder.h"

#include <memory>

namespace zentyr {
class RDFormulaFieldDefinitionBase;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::ui {

class VFormattingFormulasBranch final : public VWorkshopTreeFolder
{
public:
    /// The pictures of the structure's nodes begin at this entry of the workshop's strip.
    static constexpr int imageBase = 25;

    /// The caller may name what the formula formats, as the Section Expert names a section or an area; else the
    /// formula's owner says.
    VFormattingFormulasBranch(RDReportDocument& document, CSTreeCtrl& tree, CSObject* formatObject = nullptr,
                              CSObject* formatContainer = nullptr);
    ~VFormattingFormulasBranch() override;

    Status buildRoot(CSTreeCtrl& tree) override;
    Status expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    /// The formula of a formula's node; null for any other.
    RDFieldDefinition* getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const override;
    /// Builds the branch again, keeping what was open, and shows the pending formula again.
    void refresh(CSTreeCtrl& tree) override;
    HTREEITEM showCurrent(CSTreeCtrl& tree) override;

    /// Shows and selects the formula under its owner's node; false when the branch has no node for its owner.
    bool showFormula(RDFieldDefinition& formula, CSTreeCtrl& tree);
    /// With the switch on, objects without formatting formulas are left out.
    void setFormattedOnly(CSTreeCtrl& tree, bool formattedOnly);
    bool isFormulaItem(const CSTreeCtrl& tree, HTREEITEM item) const;
    HTREEITEM root() const { return m_root; }
    /// The caption of a formula of an object inside a cross-tab: the formula's name and where the object stands
    /// ("Field - Row: Region"); empty for any other formula.
    static std::wstring getFormulaCaption(const RDFormulaFieldDefinitionBase& formula);

private:
    void fillIfNeeded(CSTreeCtrl& tree);
    HTREEITEM findNodeOf(const CSTreeCtrl& tree, const CSObject* object) const;
    CSObject* formattedObject(const RDFormulaFieldDefinitionBase& formula) const;
    void prune(CSTreeCtrl& tree, HTREEITEM parent);

    RDReportDocument& m_document;
    RVFormattingFormulaTree m_builder;
    CSObject* m_formatObject;
    CSObject* m_formatContainer;
    HTREEITEM m_root = nullptr;
    bool m_filled = false;
    bool m_formattedOnly = false;
};

} // namespace zentyr::ui
