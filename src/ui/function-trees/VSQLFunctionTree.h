// The function tree of an SQL expression's editor: the functions that the report's database takes, in the query
// engine's categories. An escape function is inserted between "{fn " and "}".
//
//     VSQLFunctionTree functions(database);
//     RETURN_IF_ERROR(functions.showIn(&tree, false));   // "SQL Expressions can not be used ..." without them
#pragma once

#include "ui/function-trees/VFormulaEditorTree.h"

namespace zentyr {
class DBDatabaseDefinition;
struct QEFunction;
} // namespace zentyr

namespace zentyr::ui {

class VSQLFunctionTree : public VFormulaEditorTree
{
public:
    explicit VSQLFunctionTree(const DBDatabaseDefinition& database) : m_database(database) {}

protected:
    Status setImage(CSTreeCtrl& tree) override;
    Status collectItems() override;

private:
    Status addFunction(const QEFunction& function);

    const DBDatabaseDefinition& m_database;
};

} // namespace zentyr::ui
