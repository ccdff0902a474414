// The node handler of a folder of fields that the report may use: "Formula Fields" and "SQL Expression Fields". It
// makes a new field, renames one in place, and deletes the selected ones; a field that the report still uses is
// taken off the report's canvas first, once the user agreed, and that cannot be undone. The two folders differ only
// in their kind of field and its commands, which the derived handlers give.
#pragma once

#include "fields/FieldKind.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/workshop-tree/VWorkshopNodeHandler.h"

#include <vector>

namespace zentyr::ui {

class VFieldNodeHandler : public VWorkshopNodeHandler
{
public:
    using VWorkshopNodeHandler::VWorkshopNodeHandler;

    bool updateCommandUI(CommandUpdate& command, SelectedItems selection) override;
    bool onCommand(UINT command, SelectedItems selection) override;
    bool beginLabelEdit(HTREEITEM item) override;
    void endLabelEdit(HTREEITEM item, const std::optional<std::wstring>& text) override;
    bool buildContextMenu(HMENU menu) override;
    bool canDelete(HTREEITEM item) override { return item && tree().getItemData(item) != 0; }
    bool makeDeleteCommand(HTREEITEM item, std::unique_ptr<CSCommand>& command) override;
    bool canCreate(HTREEITEM) override { return true; }

    /// Deletes the fields of the items, after asking about those that the report uses.
    void deleteFields(SelectedItems items);

protected:
    virtual FieldKind fieldKind() const = 0;
    virtual WorkshopCategory category() const = 0;
    /// Whether the editor pane may switch between the editor and the expert for the folder's fields.
    virtual bool hasExpert() const { return false; }
    virtual std::unique_ptr<CSCommand> makeRenameCommand(std::wstring oldName, std::wstring newName) = 0;
    /// Asks the name, makes the field through a command and opens it.
    virtual void newField() = 0;
    /// The folders that a delete changes, after its own.
    virtual std::vector<WorkshopCategory> refreshedAfterDelete() const = 0;

    RDFieldDefinition* fieldOf(HTREEITEM item) const;
    bool accepts(const RDFieldDefinition* field) const;
    bool isRenamable(HTREEITEM item) const { return accepts(fieldOf(item)); }

private:
    /// Which of the fields are free, once the user agreed to take those in use off the canvas; false after No.
    bool separate(const std::vector<RDFieldDefinition*>& fields, std::vector<RDFieldDefinition*>& free,
                  std::vector<RDFieldDefinition*>& stillInUse, bool& asked);
    void sayNotDeleted(const std::vector<RDFieldDefinition*>& stillInUse) const;
    std::unique_ptr<CSCommand> makeDeleteOf(const std::vector<RDFieldDefinition*>& free) const;

    std::wstring m_oldName;
};

} // namespace zentyr::ui
