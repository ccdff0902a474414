// The node handler of "SQL Expression Fields": New asks the name, opens the report's connections (a cancelled logon
// ends it without a word), makes the expression through "New SQL Expression" and opens it; rename and delete use the
// SQL expression commands.
#pragma once

#include "ui/workshop-tree/VFieldNodeHandler.h"

namespace zentyr::ui {

class VSQLExpressionNodeHandler final : public VFieldNodeHandler
{
public:
    using VFieldNodeHandler::VFieldNodeHandler;

protected:
    FieldKind fieldKind() const override { return FieldKind::sqlExpression; }
    WorkshopCategory category() const override { return WorkshopCategory::sqlExpressions; }
    std::unique_ptr<CSCommand> makeRenameCommand(std::wstring oldName, std::wstring newName) override;
    void newField() override;
    std::vector<WorkshopCategory> refreshedAfterDelete() const override
    {
        return {WorkshopCategory::formattingFormulas};
    }
};

} // namespace zentyr::ui
