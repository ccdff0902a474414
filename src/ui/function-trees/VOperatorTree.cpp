#include "ui/function-trees/VOperatorTree.h"

#include "ui/function-trees/FunctionTreeIds.h"
#include "ui/function-trees/FunctionTreeText.h"
#include "ui/function-trees/OperatorCatalogues.h"

#include <algorithm>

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
    const auto skipped = [&](const CatalogueRow& row) {
        return m_customFunctionMode && std::ranges::any_of(notForCustomFunctions, [&](StringId id) {
                   return static_cast<std::uint32_t>(id) == row.stringId;
               });
    };
    for (std::size_t index = 0; index < catalogue.size(); ++index) {
        while (index < catalogue.size() && skipped(catalogue[index])) {
            const std::uint16_t level = catalogue[index].level;
            ++index;
            while (index < catalogue.size() && catalogue[index].level > level)
                ++index;
        }
        if (index == catalogue.size())
            break;
        const bool leaf = index + 1 == catalogue.size() || catalogue[index + 1].level <= catalogue[index].level;
        RETURN_IF_ERROR(addRow(catalogue[index], 0, leaf));
    }
    m_syntaxChanged = false;
    return Status::ok;
}

} // namespace zentyr::ui
