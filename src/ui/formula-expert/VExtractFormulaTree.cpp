/*
 * Fills a tree view with two roots and the formulas below them, and reads a formula back from an
 * item. fill() stores the formula's address in the item and formulaOf() returns that address, so
 * the tree owns nothing and has to be filled again once formulas have been removed.
 */
#include "ui/formula-expert/VExtractFormulaTree.h"

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "support/com/CSNamedObjectWithProxy.h"
#include "ui/formula-expert/FormulaExpertText.h"
#include "ui/workshop-tree/WorkshopTreeText.h"

#include <string>

namespace zentyr::ui {
namespace {

// Passing 0 as data marks an item without a formula; TVI_LAST keeps the order of the calls.
HTREEITEM addItem(HWND tree, HTREEITEM parent, const std::wstring& text, LPARAM data)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.lParam = data;
    return TreeView_InsertItem(tree, &insert);
}

/// A formatting formula goes by the object that it formats, where it has one.
std::wstring itemText(const RDFormulaFieldDefinitionBase& formula)
{
    if (formula.getKind() != FormulaKind::formatting)
        return formula.getDisplayName();
    const auto* owner = objectCast<CSNamedObjectWithProxy>(formula.getOwningObject());
    if (!owner)
        return formula.getDisplayName();
    // An object named Text1 with a formula stored as Colour gives "Text1 - Colour".
    return owner->getName() + L" - " + formula.getStoredName();
}

} // namespace

HTREEITEM VExtractFormulaTree::fill(HWND tree, RDFieldManager& fields)
{
    TreeView_DeleteAllItems(tree);
    // Stays null when just formatting formulas are added, so the caller must be ready for null
    // even if the tree has items.
    HTREEITEM first = nullptr;
    constexpr struct
    {
        StringId root;
        FormulaKind kind;
    } branches[] = {
        {FormulaExpertText::reportFormulas, FormulaKind::named},
        {WorkshopTreeText::formattingFormulas, FormulaKind::formatting},
    };
    for (const auto& branch : branches) {
        HTREEITEM root = addItem(tree, TVI_ROOT, loadString(branch.root), 0);
        for (RDFieldDefinition* field : fields.fieldsOfKind(FieldKind::formula)) {
            // The cast relies on fieldsOfKind() having been asked for formula fields.
            auto& formula = static_cast<RDFormulaFieldDefinitionBase&>(*field);
            if (formula.getKind() != branch.kind || formula.getText().empty())
                continue;
            HTREEITEM item = addItem(tree, root, itemText(formula), reinterpret_cast<LPARAM>(&formula));
            if (!first && branch.kind == FormulaKind::named)
                first = item;
        }
    }
    return first;
}

RDFormulaFieldDefinitionBase* VExtractFormulaTree::formulaOf(HWND tree, HTREEITEM item)
{
    if (!item)
        return nullptr;
    TVITEMW data{};
    data.mask = TVIF_PARAM;
    data.hItem = item;
    if (!TreeView_GetItem(tree, &data))
        return nullptr;
    return reinterpret_cast<RDFormulaFieldDefinitionBase*>(data.lParam);
}

} // namespace zentyr::ui
