// The report's structure with the formatting formulas of each area, section and object below it: the tree of the
// workshop's "Formatting Formulas" folder. A formula's node is shown by the title of the property that it formats.
#pragma once

#include "ui/workshop-tree/RVReportTreeBuilder.h"

#include <vector>

namespace zentyr {
class RDFormatOptionsBase;
class RDFormulaFieldDefinition;
class RDFormulaFieldDefinitionBase;
} // namespace zentyr

namespace zentyr::ui {

class RVFormattingFormulaTree final : public RVReportTreeBuilder
{
public:
    using RVReportTreeBuilder::RVReportTreeBuilder;

    /// Takes away every node below the root and the infos made for them.
    void rebuild();
    /// Adds a formula's node under the item: last, or first with `first`. Null when the formula formats no property.
    HTREEITEM addFormulaNode(HTREEITEM parent, RDFormulaFieldDefinitionBase& formula, bool first);
    /// The title of a formula's node; empty for a formula that formats no property.
    static std::wstring formulaText(const RDFormulaFieldDefinitionBase& formula);

protected:
    bool onArea(HTREEITEM item, const std::wstring& name, int image, RDArea& area) override;
    bool onSection(HTREEITEM item, const std::wstring& name, int image, RDSection& section) override;
    bool onObject(HTREEITEM item, const std::wstring& name, int image, RDReportObject& object) override;

private:
    void addFormulaNodes(HTREEITEM parent, const std::vector<RDFormulaFieldDefinition*>& formulas);
};

/// The formulas of a format's conditions, in their order.
std::vector<RDFormulaFieldDefinition*> conditionFormulasOf(const RDFormatOptionsBase& format);

} // namespace zentyr::ui
