// One folder of the formula workshop's tree: it inserts its root item, fills an item's children when the item is
// first opened, tells which field an item stands for, rebuilds its items after the report changed and shows the
// formula being edited. The workshop's tree model (VFormulaWorkshopTree) holds one of each and hands each item to
// the folder of its root.
#pragma once

#include "fields/FieldUse.h"
#include "support/Status.h"
#include "ui/controls/tree/CSTreeCtrl.h"

namespace zentyr {
class RDFieldDefinition;
}

namespace zentyr::ui {

class VWorkshopTreeFolder
{
public:
    virtual ~VWorkshopTreeFolder() = default;

    /// Inserts the folder's root item, or nothing when the folder is not shown.
    virtual Status buildRoot(CSTreeCtrl& tree) = 0;
    /// Inserts the children of an item of this folder, on its first opening.
    virtual Status expandItem(CSTreeCtrl& tree, HTREEITEM item) = 0;
    /// The field that an item stands for; null for none.
    virtual RDFieldDefinition* getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const = 0;
    virtual void refresh(CSTreeCtrl& tree) = 0;
    /// Shows the formula being edited and gives its item; null where the folder shows none.
    virtual HTREEITEM showCurrent(CSTreeCtrl&) { return nullptr; }

protected:
    /// The formula being edited when it has an item in the folder already, and when it is new and is to be added;
    /// null once the formula is gone (a delete of the workshop's takes it away).
    FieldWatch m_existingFormula;
    FieldWatch m_newFormula;
};

} // namespace zentyr::ui
