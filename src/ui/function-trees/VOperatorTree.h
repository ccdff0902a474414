// The operator tree of a formula editor: the operators of the formula's syntax, or the few of an SQL expression.
// Custom-function mode leaves out what a custom function cannot hold: global and shared variables, the loop limit
// and the formula variable.
//
//     VOperatorTree operators(false, false);
//     operators.setSyntax(FormulaSyntax::dedudOvovoz);
//     RETURN_IF_ERROR(operators.showIn(&tree, true));
#pragma once

#include "formula/FormulaKind.h"
#include "ui/function-trees/VFormulaEditorTree.h"

namespace zentyr::ui {

class VOperatorTree : public VFormulaEditorTree
{
public:
    VOperatorTree(bool customFunctionMode, bool sqlMode) : m_customFunctionMode(customFunctionMode), m_sqlMode(sqlMode)
    {}

    void setSyntax(FormulaSyntax syntax);
    FormulaSyntax syntax() const { return m_syntax; }

protected:
    Status setImage(CSTreeCtrl& tree) override;
    Status collectItems() override;

private:
    bool m_customFunctionMode;
    bool m_sqlMode;
    FormulaSyntax m_syntax = FormulaSyntax::zentyrScript;
};

} // namespace zentyr::ui
