/*
 * Keeps the tree folder of SQL expression fields in step with the report. The entries last shown
 * are kept in m_children, and each child's item data points into that list, which is how findField
 * gets from a tree item back to a field. insertInto must come first, as it sets the m_item that
 * refresh compares with.
 */
#include "ui/workshop/VSQLExpressionFieldsNode.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "support/strings/StringTable.h"
#include "ui/workshop/WorkshopMessages.h"

namespace zentyr::ui {

// m_enabled reads m_fields, which is declared earlier in the class and so is initialized first.
VSQLExpressionFieldsNode::VSQLExpressionFieldsNode(RDReportDefinition& report, bool hidden)
    : m_fields(report.getFieldManager()), m_enabled(!hidden && m_fields && report.supportsSqlExpressions())
{}

std::vector<VSQLExpressionFieldsNode::Entry> VSQLExpressionFieldsNode::collect() const
{
    std::vector<Entry> entries;
    if (m_fields) {
        for (const RDSQLExpressionFieldDefinition* field : m_fields->fields<RDSQLExpressionFieldDefinition>())
            entries.push_back({field->getStoredName(), field->getUseCount()});
    }
    return entries;
}

void VSQLExpressionFieldsNode::insertInto(CSTreeCtrl& tree)
{
    if (!m_enabled)
        return;
    m_item = tree.insertRootItem(loadString(WorkshopText::sqlExpressionFields), SqlExpressionImage::folder,
                                 !collect().empty(), 0);
}

void VSQLExpressionFieldsNode::refresh(CSTreeCtrl& tree, HTREEITEM item)
{
    if (!m_enabled || !item || item != m_item)
        return;
    // Entries compare by name and use count, in order, so a change of use count alone also
    // rebuilds the children.
    std::vector<Entry> now = collect();
    if (now == m_children)
        return;
    m_children = std::move(now);
    while (HTREEITEM child = tree.getChildItem(m_item))
        tree.deleteItem(child);
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Entry& entry = m_children[index];
        const int image = entry.useCount > 0 ? SqlExpressionImage::used : SqlExpressionImage::unused;
        // The data is the place in m_children, not in the tree, so it still holds after
        // sortChildren moves the items.
        tree.insertChildItem(m_item, entry.name, image, false, static_cast<LPARAM>(index + 1));
    }
    tree.setHasChildren(m_item, !m_children.empty());
    tree.sortChildren(m_item);
    InvalidateRect(tree.handle(), nullptr, TRUE);
}

RDSQLExpressionFieldDefinition* VSQLExpressionFieldsNode::findField(const CSTreeCtrl& tree, HTREEITEM item) const
{
    // A child's data is its entry's place from 1; the folder's is 0.
    const LPARAM data = item ? tree.getItemData(item) : 0;
    if (data <= 0 || static_cast<std::size_t>(data) > m_children.size() || !m_fields)
        return nullptr;
    // The field is looked up again by name, since the fields may have changed since the last
    // refresh; one that is gone gives null.
    const std::wstring& name = m_children[static_cast<std::size_t>(data) - 1].name;
    for (RDSQLExpressionFieldDefinition* field : m_fields->fields<RDSQLExpressionFieldDefinition>()) {
        if (field->getStoredName() == name)
            return field;
    }
    return nullptr;
}

void VSQLExpressionFieldsNode::forceRefresh(CSTreeCtrl& tree)
{
    tree.m_notificationsOn = false;
    refresh(tree, m_item);
    tree.m_notificationsOn = true;
}

} // namespace zentyr::ui
