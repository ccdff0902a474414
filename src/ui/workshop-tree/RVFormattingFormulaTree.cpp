/*
 * Hangs formatting formulas below the nodes that the base builder makes while it walks the report.
 * Each hook first lets the base record the node's info, then collects the formulas of the area,
 * section or object and adds a child node for each. A false answer from the base is passed on and
 * ends the walk. Every formula node goes through addFormulaNode, which also makes the node's info
 * hold the formula. To show a changed report under the same root, rebuild has to clear the old
 * nodes before fill runs again.
 */
#include "ui/workshop-tree/RVFormattingFormulaTree.h"

#include "fields/FieldCollector.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/ConditionFormulas.h"
#include "formats/RDFormatOptionsBase.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/subreport/RDSubreportObject.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// The order in which an area's or a section's formulas are listed, whatever the order of their options.
constexpr FormatPropertyId sectionFormulaOrder[] = {
    FormatPropertyId::sectionBackColor,
    FormatPropertyId::showArea,
    FormatPropertyId::keepAreaOrSectionTogether,
    FormatPropertyId::newPageAfter,
    FormatPropertyId::newPageBefore,
    FormatPropertyId::printAtBottomOfPage,
    FormatPropertyId::resetPageNAfter,
    FormatPropertyId::cssClassText,
    FormatPropertyId::suppressBlankSection,
    FormatPropertyId::underlaySection,
    FormatPropertyId::sectionVisibility,
};

// Asks for each property of the fixed order in turn, so a formula on a property outside that list
// is not returned. Options without conditions give an empty list.
std::vector<RDFormulaFieldDefinition*> sectionFormulasOf(const RDFormatOptionsBase& options)
{
    std::vector<RDFormulaFieldDefinition*> formulas;
    if (const ConditionFormulas* conditions = options.getConditions()) {
        for (const FormatPropertyId property : sectionFormulaOrder) {
            if (RDFormulaFieldDefinition* formula = conditions->get(property))
                formulas.push_back(formula);
        }
    }
    return formulas;
}

// A null format adds nothing, which lets callers pass optional parts such as the font colour
// unchecked. Formulas go to the end, so the order of the calls is the order of the nodes.
void append(std::vector<RDFormulaFieldDefinition*>& formulas, const RDFormatOptionsBase* format)
{
    if (format)
        std::ranges::copy(conditionFormulasOf(*format), std::back_inserter(formulas));
}

/// An object's formulas by group: its object format, its border, the kinds of field format that its value is written
/// with, its font and colour, and a subreport's two captions.
std::vector<RDFormulaFieldDefinition*> objectFormulasOf(const RDReportObject& object)
{
    std::vector<RDFormulaFieldDefinition*> formulas;
    append(formulas, &object.getObjectFormat());
    append(formulas, &object.getAdornment());
    const RDFieldDefinition* field = object.getFieldDefinition();
    // Both are needed: the format holds the formulas, and the field's value type decides which of
    // its kinds apply.
    if (const RDFieldFormat* format = object.getFieldFormatOptions(); format && field) {
        for (const FieldFormatKind kind : kindsOfValueType(field->getValueType()))
            append(formulas, &format->kind(kind));
    }
    append(formulas, object.getFontColour());
    // The two captions are asked of the subreport itself, not of a format's conditions, and either
    // may be null.
    if (const auto* subreport = dynamic_cast<const RDSubreportObject*>(&object)) {
        for (RDFormulaFieldDefinition* caption :
             {subreport->getOnDemandCaptionFormula(), subreport->getPreviewTabCaptionFormula()}) {
            if (caption)
                formulas.push_back(caption);
        }
    }
    return formulas;
}

} // namespace

// A format without conditions gives an empty list, so the result can be walked without a check.
std::vector<RDFormulaFieldDefinition*> conditionFormulasOf(const RDFormatOptionsBase& format)
{
    const ConditionFormulas* conditions = format.getConditions();
    return conditions ? conditions->formulas() : std::vector<RDFormulaFieldDefinition*>{};
}

// Only clears; the caller fills the tree again. The nodes go before the infos because each node's
// data points at its info, and freeing the infos first would leave nodes in the tree with dangling
// pointers. When fill was given an existing item as root, no info was made for it and all the
// infos go.
void RVFormattingFormulaTree::rebuild()
{
    if (HTREEITEM root = rootItem()) {
        // Asks for the first child anew each time, since a deleted item can no longer lead to its
        // next sibling.
        while (HTREEITEM child = tree().getChildItem(root))
            tree().deleteItem(child);
    }
    // The root's own info, when the builder made one, stays.
    std::erase_if(items(), [&](const auto& info) { return info->treeItem != rootItem(); });
}

// The empty text doubles as the sign to addFormulaNode that the formula gets no node.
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
    // A failed insertion and a failed info both give null, as does a formula without a text.
    if (!item || !addItemInfo(item, text, picture, &formula, ReportTreeItemKind::formattingFormula))
        return nullptr;
    // Relies on addItemInfo having just appended this node's info, so nothing may add another info
    // in between.
    items().back()->formula.reset(&formula);
    // An object's node is inserted as childless, and so is the node of a section without objects;
    // the flag has to be raised once a formula hangs below.
    tree().setHasChildren(parent, true);
    return item;
}

// Each node is added last, which keeps the order of the list. The result is ignored, so a formula
// that gets no node does not stop the others.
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
    addFormulaNodes(item, sectionFormulasOf(area.getOptions()));
    return true;
}

bool RVFormattingFormulaTree::onSection(HTREEITEM item, const std::wstring& name, int image, RDSection& section)
{
    if (!RVReportTreeBuilder::onSection(item, name, image, section))
        return false;
    // An area of one section has no node of its own: its formulas come first under its section.
    if (section.getArea() && section.getArea()->getSectionCount() == 1)
        addFormulaNodes(item, sectionFormulasOf(section.getArea()->getOptions()));
    // The base builder calls this hook before it adds the section's objects, so the formulas stand
    // above them.
    addFormulaNodes(item, sectionFormulasOf(section.getSectionOptions()));
    return true;
}

bool RVFormattingFormulaTree::onObject(HTREEITEM item, const std::wstring& name, int image, RDReportObject& object)
{
    if (!RVReportTreeBuilder::onObject(item, name, image, object))
        return false;
    // Kept in a variable because the list is used twice: to add the nodes, and below to keep the
    // same formula from getting a second one.
    const std::vector<RDFormulaFieldDefinition*> listed = objectFormulasOf(object);
    addFormulaNodes(item, listed);
    // The formatting formulas that the object holds elsewhere, as the fields of its text do, follow; those of the
    // field format's other kinds, which its value is never written with, do not.
    std::vector<RDFormulaFieldDefinition*> unused;
    // Gathers every kind, including those already listed. That does no harm, as the list only
    // serves to leave formulas out.
    if (const RDFieldFormat* format = object.getFieldFormatOptions()) {
        for (std::size_t kind = 0; kind < fieldFormatKindCount; ++kind)
            append(unused, &format->kind(static_cast<FieldFormatKind>(kind)));
    }
    // Compares pointers, so two separate formulas with the same text count as different.
    const auto holds = [](const std::vector<RDFormulaFieldDefinition*>& formulas, RDFormulaFieldDefinition* formula) {
        return std::ranges::find(formulas, formula) != formulas.end();
    };
    FieldCollector collector;
    object.collectFieldReferences(collector);
    for (RDFieldDefinition* field : collector.fields()) {
        // The collector also yields fields that are not formulas; the cast gives null for them and
        // they are passed over.
        auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(field);
        if (formula && formula->getKind() == FormulaKind::formatting && !holds(listed, formula) &&
            !holds(unused, formula))
            addFormulaNode(item, *formula, false);
    }
    return true;
}

} // namespace zentyr::ui
