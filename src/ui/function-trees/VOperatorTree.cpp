#include "ui/function-trees/VOperatorTree.h"

#include "ui/function-trees/FunctionTreeIds.h"
#include "ui/function-trees/FunctionTreeText.h"
#include "ui/function-trees/OperatorCatalogues.h"

#include <span>

namespace zentyr::ui {
namespace {

/// What a custom function cannot hold, each with the rows below it.
constexpr StringId notForCustomFunctions[] = {FunctionText::global, FunctionText::shared, FunctionText::loopLimit,
                                              FunctionText::dedudOvovozLoopLimit, FunctionText::formulaVariable};

} // namespace

void VOperatorTree::setSyntax(FormulaSyntax syntax)
{
    m_syntaxChanged = syntax != m_syntax;
    m_syntax = syntax;
}

Status VOperatorTree::setImage(CSTreeCtrl& tree)
{
    return addCategoryBitmap(tree, operatorCategoryPicture);
}

Status VOperatorTree::collectItems()
{
    clearItems();
    const Catalogue catalogue = m_sqlMode ? sqlOperatorCatalogue() : operatorCatalogue(m_syntax);
    RETURN_IF_ERROR(addRowsSkipping(catalogue, 0,
                                    m_customFunctionMode ? std::span<const StringId>(notForCustomFunctions)
                                                         : std::span<const StringId>()));
    m_syntaxChanged = false;
    return Status::ok;
}

} // namespace zentyr::ui
