// The node handler of "Formula Fields": New asks the name and whether the formula opens in the expert or the editor,
// makes the formula through "New Formula" and opens it; rename and delete use the formula commands.
#pragma once

#include "ui/workshop-tree/VFieldNodeHandler.h"

namespace zentyr::ui {

class VFormulaFieldNodeHandler final : public VFieldNodeHandler
{
public:
    using VFieldNodeHandler::VFieldNodeHandler;

protected:
    FieldKind fieldKind() const override { return FieldKind::formula; }
    WorkshopCategory category() const override { return WorkshopCategory::formulaFields; }
    bool hasExpert() const override { return true; }
    std::unique_ptr<CSCommand> makeRenameCommand(std::wstring oldName, std::wstring newName) override;
    void newField() override;
    std::vector<WorkshopCategory> refreshedAfterDelete() const override
    {
        return {WorkshopCategory::formattingFormulas, WorkshopCategory::reportCustomFunctions};
    }
};

} // namespace zentyr::ui
