// The highlighting items of the field objects inside a grid, some of which compare with a group's value by the group's
// alias: the highlighting members of RDGridObject.
#include "fields/RDFieldDefinition.h"
#include "formats/highlighting/HighlightingItemKinds.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/field/RDFieldObject.h"

namespace zentyr {
namespace {

/// Where a visited object lies: in a cell, or on the label of a row or column group at an index.
enum class GridSide { cell = 0, row = 1, column = 2 };

/// Visits the field objects inside, in the order cells, column labels, row labels, and replaces each one's items by
/// copies of those that `keep` lets stay.
template <class Keep>
void filterItems(const RDGridObjectDefinition& definition, Keep keep)
{
    const auto visit = [&](RDReportObject* object, GridSide side, std::size_t index) {
        auto* field = dynamic_cast<RDFieldObject*>(object);
        if (!field || field->getHighlightingItems().empty())
            return;
        HighlightingItems kept;
        for (const std::unique_ptr<HighlightingItem>& item : field->getHighlightingItems()) {
            std::unique_ptr<HighlightingItem> copy = item->clone();
            if (keep(*field, side, index, *copy))
                kept.push_back(std::move(copy));
        }
        ignoreStatus(field->setHighlightingItems(kept));
    };
    for (const RDGridCell* cell : definition.cells()) {
        for (std::size_t i = 0; i < cell->getFieldObjectCount(); ++i)
            visit(cell->getFieldObject(i), GridSide::cell, 0);
    }
    for (std::size_t j = 0; j < definition.getColumnCount(); ++j)
        visit(definition.getColumn(j)->getLabel(), GridSide::column, j);
    for (std::size_t i = 0; i < definition.getRowCount(); ++i)
        visit(definition.getRow(i)->getLabel(), GridSide::row, i);
}

ValueType ownType(const RDFieldObject& object)
{
    const RDFieldDefinition* field = object.getFieldDefinition();
    return field ? field->getValueType() : ValueType::string;
}

} // namespace

void RDGridObject::revalidateHighlighting()
{
    if (!m_definition)
        return;
    filterItems(*m_definition, [&](const RDFieldObject& object, GridSide, std::size_t, HighlightingItem& item) {
        if (auto* byAlias = dynamic_cast<GridValueHighlightingItem*>(&item)) {
            ValueType type = ownType(object);
            if (!findGroupByAlias(byAlias->getName(), type))
                type = ownType(object);
            return item.changeValueType(type);
        }
        if (item.isCurrentValueItem())
            return item.changeValueType(ownType(object));
        return true;
    });
}

void RDGridObject::renameGroupAlias(const std::wstring& oldAlias, const std::wstring& newAlias)
{
    if (!m_definition)
        return;
    std::optional<std::pair<GridSide, std::size_t>> renamed;
    for (std::size_t i = 0; i < m_definition->getRowCount() && !renamed; ++i) {
        if (m_definition->getRow(i)->getAlias() == newAlias)
            renamed = {GridSide::row, i};
    }
    for (std::size_t j = 0; j < m_definition->getColumnCount() && !renamed; ++j) {
        if (m_definition->getColumn(j)->getAlias() == newAlias)
            renamed = {GridSide::column, j};
    }
    filterItems(*m_definition, [&](const RDFieldObject&, GridSide side, std::size_t index, HighlightingItem& item) {
        auto* byAlias = dynamic_cast<GridValueHighlightingItem*>(&item);
        if (!byAlias || byAlias->getName() != oldAlias)
            return true;
        if (renamed && side == renamed->first && index < renamed->second)
            return false;
        byAlias->setName(newAlias);
        return true;
    });
}

} // namespace zentyr
