#include "ui/function-trees/VSQLFunctionTree.h"

#include "database/DBDatabaseDefinition.h"
#include "framework/ResourceStrings.h"
#include "interfaces/QueryEngineConnection.h"
#include "ui/function-trees/FunctionTreeIds.h"
#include "ui/function-trees/FunctionTreeText.h"

#include <string>

namespace zentyr::ui {
namespace {

std::wstring_view trimmed(std::wstring_view text)
{
    const std::size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

} // namespace

Status VSQLFunctionTree::setImage(CSTreeCtrl& tree)
{
    return addCategoryBitmap(tree, functionCategoryPicture);
}

Status VSQLFunctionTree::addFunction(const QEFunction& function)
{
    const std::wstring_view name = trimmed(function.name ? function.name : L"");
    std::wstring shown(name);
    appendFunctionName(name);
    std::wstring insertion = function.isEscape ? L"{fn " + std::wstring(name) : std::wstring(name);
    if (function.takesParentheses) {
        shown += L'(';
        insertion += L'(';
    }
    const std::wstring_view arguments = function.arguments ? function.arguments : L"";
    for (std::size_t start = 0, index = 0; !arguments.empty() && start <= arguments.size(); ++index) {
        const std::size_t comma = std::min(arguments.find(L',', start), arguments.size());
        const std::wstring_view argument = trimmed(arguments.substr(start, comma - start));
        if (index > 0) {
            shown += L", ";
            insertion += L", ";
        } else {
            insertion += L'!';
            if (argument.empty())
                shown += L' ';
        }
        shown += argument;
        start = comma + 1;
    }
    if (function.takesParentheses) {
        shown += L')';
        insertion += L')';
    }
    if (function.isEscape)
        insertion += L'}';
    return addItem(2, shown, insertion, true, noImage, 0);
}

Status VSQLFunctionTree::collectItems()
{
    clearItems();
    RETURN_IF_ERROR(addItem(0, loadString(FunctionText::functions), {}, false, noImage, 0));
    std::span<const QEFunction> functions;
    RETURN_IF_ERROR(m_database.getSqlExpressionItems(functions));
    // The engine lists its functions by category, each category's functions together.
    std::wstring_view category;
    bool first = true;
    for (const QEFunction& function : functions) {
        const std::wstring_view group = function.group ? function.group : L"";
        if (first || group != category) {
            RETURN_IF_ERROR(addItem(1, group, {}, false, categoryImage, 0));
            category = group;
            first = false;
        }
        RETURN_IF_ERROR(addFunction(function));
    }
    return Status::ok;
}

} // namespace zentyr::ui
