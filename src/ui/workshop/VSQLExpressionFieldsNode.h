// The folder "SQL Expression Fields" of the formula workshop's tree: one child a SQL expression field of the report,
// marked by whether the report uses it. The folder is shown only for a report whose database takes SQL expressions.
// Its children are made again on a refresh only when the fields' names or uses changed since they were last shown.
//
//     VSQLExpressionFieldsNode expressions(report, false);
//     expressions.insertInto(tree);
//     expressions.refresh(tree, expandedItem);   // when the folder opens, and after the fields changed
//     RDSQLExpressionFieldDefinition* field = expressions.findField(tree, selected);
#pragma once

#include "ui/controls/tree/CSTreeCtrl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldManager;
class RDReportDefinition;
class RDSQLExpressionFieldDefinition;
} // namespace zentyr

namespace zentyr::ui {

/// The pictures of the folder and its children.
namespace SqlExpressionImage {
inline constexpr int folder = 12;
inline constexpr int unused = 10;
inline constexpr int used = 11;
} // namespace SqlExpressionImage

class VSQLExpressionFieldsNode
{
public:
    /// A hidden folder is never shown.
    VSQLExpressionFieldsNode(RDReportDefinition& report, bool hidden);

    bool isEnabled() const { return m_enabled; }
    HTREEITEM item() const { return m_item; }

    /// Appends the folder at the root, openable when the report has any SQL expression.
    void insertInto(CSTreeCtrl& tree);
    /// For the folder's own item: when the fields differ in name, order or use from the children shown, shows them
    /// anew, sorted by name.
    void refresh(CSTreeCtrl& tree, HTREEITEM item);
    /// The field of a child; null for any other item.
    RDSQLExpressionFieldDefinition* findField(const CSTreeCtrl& tree, HTREEITEM item) const;
    /// Refreshes the folder without the tree telling its parent of what changes.
    void forceRefresh(CSTreeCtrl& tree);

private:
    struct Entry
    {
        std::wstring name;
        std::uint32_t useCount = 0;
        bool operator==(const Entry&) const = default;
    };

    std::vector<Entry> collect() const;

    RDFieldManager* m_fields;
    std::vector<Entry> m_children;
    HTREEITEM m_item = nullptr;
    bool m_enabled = false;
};

} // namespace zentyr::ui
