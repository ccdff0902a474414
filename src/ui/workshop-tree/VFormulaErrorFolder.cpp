/*
 * Shows an error chain as a tree: a root with the message, the failing formulas below it and the
 * recorded values below each formula. buildRoot picks the error to show and notes in m_isSqlError
 * whether it is an SQL expression's, which decides what expandItem puts below the root. expandItem
 * turns the chain into records owned by m_data, and each item carries a pointer to its record. The
 * item queries go back through dataOf, so they answer only for items whose record m_data still
 * holds.
 */
#include "ui/workshop-tree/VFormulaErrorFolder.h"

#include "fields/RDFormulaFieldDefinitionBase.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/kinds/SQLExpressionErrorInfo.h"
#include "formula/FLFormulaErrorInfo.h"
#include "framework/ResourceStrings.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/workshop-tree/WorkshopTreeText.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

// The two enumerations number their values differently, so the number cannot simply be cast
// across: 0 means a field here but ErrorItemKind::formula there. An unknown number becomes a
// variable entry.
ErrorItemKind entryKind(FLErrorDetail::Kind kind)
{
    switch (static_cast<int>(kind)) {
    case 0: return ErrorItemKind::fieldEntry;
    case 1: return ErrorItemKind::variableEntry;
    case 2: return ErrorItemKind::otherEntry;
    case 3: return ErrorItemKind::expressionEntry;
    default: return ErrorItemKind::variableEntry;
    }
}

int imageOf(ErrorItemKind kind)
{
    switch (kind) {
    case ErrorItemKind::formula: return WorkshopImage::unusedFormula;
    case ErrorItemKind::customFunction: return WorkshopImage::customFunction;
    case ErrorItemKind::sqlExpression: return WorkshopImage::sqlExpression;
    case ErrorItemKind::fieldEntry: return WorkshopImage::fieldEntry;
    case ErrorItemKind::variableEntry: return WorkshopImage::variableEntry;
    case ErrorItemKind::expressionEntry: return WorkshopImage::expressionEntry;
    case ErrorItemKind::otherEntry: return WorkshopImage::otherEntry;
    }
    // Reached only by a value outside the enumeration, as each named kind returns above.
    return WorkshopImage::unknownEntry;
}

std::wstring formulaTitle(const RDFormulaFieldDefinitionBase& formula)
{
    std::wstring title = getFormulaKindDisplayName(formula);
    return title.empty() ? formula.getStoredName() : title;
}

} // namespace

VFormulaErrorFolder::VFormulaErrorFolder(CSErrorRef chain) : m_chain(std::move(chain)) {}

VFormulaErrorFolder::~VFormulaErrorFolder() = default;

// Follows the causes to the end of the chain. Each formula error replaces the one before, so the
// deepest wins, while for SQL the first is kept. For formula A caused by formula B caused by SQL
// error S, the result is B; S would be returned only if the chain had no formula error. An empty
// chain gives null.
const CSErrorInfo* VFormulaErrorFolder::shownError() const
{
    const CSErrorInfo* formulaError = nullptr;
    const CSErrorInfo* sqlError = nullptr;
    for (const CSErrorInfo* link = m_chain.get(); link; link = link->cause().get()) {
        if (dynamic_cast<const FLFormulaErrorInfo*>(link))
            formulaError = link;
        else if (!sqlError && dynamic_cast<const SQLExpressionErrorInfo*>(link))
            sqlError = link;
    }
    return formulaError ? formulaError : sqlError;
}

std::wstring VFormulaErrorFolder::rootText() const
{
    std::wstring text = loadString(WorkshopTreeText::errorPrefix);
    if (const CSErrorInfo* error = shownError())
        text += error->getMessage();
    // Without a line break, find gives npos and substr returns the whole text.
    return text.substr(0, text.find(L'\n'));
}

Status VFormulaErrorFolder::buildRoot(CSTreeCtrl& tree)
{
    const CSErrorInfo* error = shownError();
    m_isSqlError = error && dynamic_cast<const SQLExpressionErrorInfo*>(error);
    m_root = tree.insertRootItem(rootText(), WorkshopImage::folder, error != nullptr, 0);
    return Status::ok;
}

Status VFormulaErrorFolder::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    if (!item || item != m_root)
        return Status::ok;
    m_data.clear();
    if (m_isSqlError) {
        // The static cast relies on buildRoot having tested the result of the same shownError
        // call, so buildRoot must have run first.
        const auto* error = static_cast<const SQLExpressionErrorInfo*>(shownError());
        auto* field = const_cast<RDSQLExpressionFieldDefinition*>(error->field());
        auto& data = *m_data.emplace_back(std::make_unique<VErrorTreeItemData>(VErrorTreeItemData{
            field ? field->getStoredName() : std::wstring(), error, field, ErrorItemKind::sqlExpression}));
        tree.insertChildItem(m_root, data.text, imageOf(data.kind), false, reinterpret_cast<LPARAM>(&data));
        InvalidateRect(tree.handle(), nullptr, TRUE);
        return Status::ok;
    }
    // Each formula error goes in front of those before it, followed by its entries, so that the innermost formula
    // comes first.
    for (const CSErrorInfo* link = m_chain.get(); link; link = link->cause().get()) {
        const auto* error = dynamic_cast<const FLFormulaErrorInfo*>(link);
        if (!error)
            continue;
        std::vector<std::unique_ptr<VErrorTreeItemData>> records;
        RDFormulaFieldDefinitionBase* formula = error->formula();
        const ErrorItemKind kind =
            formula && formula->isCustomFunctionField() ? ErrorItemKind::customFunction : ErrorItemKind::formula;
        records.push_back(std::make_unique<VErrorTreeItemData>(
            VErrorTreeItemData{formula ? formulaTitle(*formula) : std::wstring(), error, formula, kind}));
        for (const FLErrorDetail& detail : error->details())
            records.push_back(std::make_unique<VErrorTreeItemData>(VErrorTreeItemData{
                detail.name + L": " + detail.valueText, nullptr, formula, entryKind(detail.detailKind)}));
        // If A has entries a1 and a2 and its cause B has b1, m_data goes from A, a1, a2 to B, b1,
        // A, a1, a2. Only the owning pointers move; the records keep their addresses, which the
        // tree items will carry.
        m_data.insert(m_data.begin(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    }
    // A formula record becomes the parent of the entries that follow it, up to the next formula.
    // This relies on the order built above.
    HTREEITEM parent = m_root;
    for (const auto& data : m_data) {
        const bool isFormula = data->kind == ErrorItemKind::formula || data->kind == ErrorItemKind::customFunction;
        const HTREEITEM added = tree.insertChildItem(isFormula ? m_root : parent, data->text, imageOf(data->kind),
                                                     false, reinterpret_cast<LPARAM>(data.get()));
        if (isFormula)
            parent = added;
    }
    InvalidateRect(tree.handle(), nullptr, TRUE);
    return Status::ok;
}

const VErrorTreeItemData* VFormulaErrorFolder::dataOf(const CSTreeCtrl& tree, HTREEITEM item) const
{
    if (!item || item == m_root)
        return nullptr;
    const auto* data = reinterpret_cast<const VErrorTreeItemData*>(tree.getItemData(item));
    // The item's data is compared as an address and not read through until it matches, since an
    // item from elsewhere in the tree may carry data of a different kind.
    const bool ours = std::ranges::any_of(m_data, [&](const auto& held) { return held.get() == data; });
    return ours ? data : nullptr;
}

RDFieldDefinition* VFormulaErrorFolder::getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const
{
    const VErrorTreeItemData* data = dataOf(tree, item);
    return data ? data->field : nullptr;
}

const CSErrorInfo* VFormulaErrorFolder::getItemError(const CSTreeCtrl& tree, HTREEITEM item) const
{
    const VErrorTreeItemData* data = dataOf(tree, item);
    return data ? data->error : nullptr;
}

// True with 0 and 0 can mean an error without a place in a formula's text, while false, with start
// and end untouched, means an item without an error, such as an entry.
bool VFormulaErrorFolder::getErrorRange(const CSTreeCtrl& tree, HTREEITEM item, std::uint32_t& start,
                                        std::uint32_t& end) const
{
    const CSErrorInfo* error = getItemError(tree, item);
    if (!error)
        return false;
    const auto* formulaError = dynamic_cast<const FLFormulaErrorInfo*>(error);
    start = formulaError && !m_isSqlError ? formulaError->span().start : 0;
    end = formulaError && !m_isSqlError ? formulaError->span().end : 0;
    return true;
}

} // namespace zentyr::ui
