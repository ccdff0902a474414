// The error folder of the workshop's tree, shown when the workshop was opened to show a failing formula. Its root
// reads "Error :" and the first line of the error's message; below it stands each failing formula, the innermost
// first, with the values that the formula language recorded at the error: fields, variables and parts of the text,
// or the SQL expression whose text the database refused.
//
// The folder holds the error chain that it was made with.
#pragma once

#include "support/errors/CSErrorInfo.h"
#include "ui/workshop-tree/VWorkshopTreeFolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr::ui {

/// What an item of the error folder stands for.
enum class ErrorItemKind : std::int32_t {
    formula = 0,
    customFunction = 1,
    sqlExpression = 2,
    variableEntry = 3,
    fieldEntry = 4,
    expressionEntry = 5,
    otherEntry = 6,
};

struct VErrorTreeItemData
{
    std::wstring text;
    /// The error of a formula, custom function or SQL expression item; null for an entry.
    const CSErrorInfo* error = nullptr;
    RDFieldDefinition* field = nullptr;
    ErrorItemKind kind = ErrorItemKind::formula;
};

class VFormulaErrorFolder final : public VWorkshopTreeFolder
{
public:
    explicit VFormulaErrorFolder(CSErrorRef chain);
    ~VFormulaErrorFolder() override;

    Status buildRoot(CSTreeCtrl& tree) override;
    Status expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    RDFieldDefinition* getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const override;
    /// The error shows what it showed when it was made.
    void refresh(CSTreeCtrl&) override {}

    /// The error of a formula, custom-function or SQL-expression item; null otherwise.
    const CSErrorInfo* getItemError(const CSTreeCtrl& tree, HTREEITEM item) const;
    /// The failing part of the item's formula; 0 and 0 for an SQL expression's error.
    bool getErrorRange(const CSTreeCtrl& tree, HTREEITEM item, std::uint32_t& start, std::uint32_t& end) const;

    HTREEITEM root() const { return m_root; }
    /// The root's text: the prefix and the first line of the error's message.
    std::wstring rootText() const;

private:
    const VErrorTreeItemData* dataOf(const CSTreeCtrl& tree, HTREEITEM item) const;
    /// The error that the root names: the innermost formula error, else the first SQL expression's.
    const CSErrorInfo* shownError() const;

    CSErrorRef m_chain;
    std::vector<std::unique_ptr<VErrorTreeItemData>> m_data;
    HTREEITEM m_root = nullptr;
    bool m_isSqlError = false;
};

} // namespace zentyr::ui
