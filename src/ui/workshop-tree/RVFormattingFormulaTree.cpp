#include "ui/workshop-tree/RVFormattingFormulaTree.h"

#include "fields/FieldCollector.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/ConditionFormulas.h"
#include "formats/RDFormatOptionsBase.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"

namespace zentyr::ui {

std::vector<RDFormulaFieldDefinition*> conditionFormulasOf(const RDFormatOptionsBase& format)
{
    const ConditionFormulas* conditions = format.getConditions();
    return conditions ? conditions->formulas() : std::vector<RDFormulaFieldDefinition*>{};
}

void RVFormattingFormulaTree::rebuild()
{
    if (HTREEITEM root = rootItem()) {
        while (HTREEITEM child = tree().getChildItem(root))
            tree().deleteItem(child);
    }
    // The root's own info, when the builder made one, stays.
    std::erase_if(items(), [&](const auto& info) { return info->treeItem != rootItem(); });
}

std::wstring RVFormattingFormulaTree::formulaText(const RDFormulaFieldDefinitionBase& formula)
{
    return formula.getKind() == FormulaKind::formatting ? getFormulaKindDisplayName(formula) : std::wstring();
}

HTREEITEM RVFormattingFormulaTree::addFormulaNode(HTREEITEM parent, RDFormulaFieldDefinitionBase& formula, bool first)
{
    const std::wstring text = formulaText(formula);
    if (text.empty())
        return nullptr;
    const int picture = image(ReportTreeImage::other);
    const HTREEITEM item = tree().insertItem(text, parent, first ? TVI_FIRST : nullptr, picture, false, 0);
    if (!item || !addItemInfo(item, text, picture, &formula, ReportTreeItemKind::formattingFormula))
        return nullptr;
    items().back()->formula.reset(&formula);
    tree().setHasChildren(parent, true);
    return item;
}

void RVFormattingFormulaTree::addFormulaNodes(HTREEITEM parent, const std::vector<RDFormulaFieldDefinition*>& formulas)
{
    for (RDFormulaFieldDefinition* formula : formulas)
        addFormulaNode(parent, *formula, false);
}

bool RVFormattingFormulaTree::onArea(HTREEITEM item, const std::wstring& name, int image, RDArea& area)
{
    if (!RVReportTreeBuilder::onArea(item, name, image, area))
        return false;
    // Before the area's sections, which come next.
    addFormulaNodes(item, conditionFormulasOf(area.getOptions()));
    return true;
}

bool RVFormattingFormulaTree::onSection(HTREEITEM item, const std::wstring& name, int image, RDSection& section)
{
    if (!RVReportTreeBuilder::onSection(item, name, image, section))
        return false;
    // An area of one section has no node of its own: its formulas come first under its section.
    if (section.getArea() && section.getArea()->getSectionCount() == 1)
        addFormulaNodes(item, conditionFormulasOf(section.getArea()->getOptions()));
    addFormulaNodes(item, conditionFormulasOf(section.getSectionOptions()));
    return true;
}

bool RVFormattingFormulaTree::onObject(HTREEITEM item, const std::wstring& name, int image, RDReportObject& object)
{
    if (!RVReportTreeBuilder::onObject(item, name, image, object))
        return false;
    FieldCollector collector;
    object.collectFieldReferences(collector);
    for (RDFieldDefinition* field : collector.fields()) {
        auto* formula = dynamic_cast<RDFormulaFieldDefinitionBase*>(field);
        if (formula && formula->getKind() == FormulaKind::formatting)
            addFormulaNode(item, *formula, false);
    }
    return true;
}

} // namespace zentyr::ui
