/*
 * Tells a formatting formula which value a row or column group has at one cell. Lookup by alias
 * and lookup through a group name field both end in valueAt, which climbs from the cell's heading
 * to the ancestor at the group's level. formatInDesignRoom attaches a context to an object for one
 * format and detaches it afterwards.
 */
#include "pages/grid/PFGridCellContext.h"

#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/values/DSFieldDataValue.h"
#include "grids/DSGridHeading.h"
#include "model/grid/RDGridGroup.h"
#include "model/grid/RDGridGroupCondition.h"
#include "model/grid/RDGridObject.h"
#include "pages/formatted/PFFormattedReportObject.h"
#include "pages/generator/PageMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

const DSGridHeading* ancestorAt(const DSGridHeading* heading, std::size_t level)
{
    // The climb starts with the heading itself, so a heading already at the level is returned; a
    // chain without that level, or a missing heading, gives null.
    for (; heading; heading = heading->getParent())
        if (heading->getLevel() == level)
            return heading;
    return nullptr;
}

RDFieldDefinition* conditionFieldOf(const RDGridGroup& group)
{
    const RDGridGroupCondition* condition = group.getCondition();
    return condition ? condition->getConditionField() : nullptr;
}

} // namespace

FieldValueRef PFGridCellContext::valueAt(bool rows, std::size_t place, RDFieldDefinition* field) const
{
    const std::size_t count = rows ? m_grid.getRowCount() : m_grid.getColumnCount();
    // Place 0 is never looked up, which is why the loops in getGroupValue start at 1; with a count
    // of 3, places 1 and 2 are accepted.
    if (place == 0 || place >= count)
        return nullptr;
    const RDGridGroup& group = rows ? static_cast<const RDGridGroup&>(*m_grid.getRow(place))
                                    : static_cast<const RDGridGroup&>(*m_grid.getColumn(place));
    const DSGridHeading* heading = ancestorAt(rows ? m_row : m_column, place);
    if (!heading)
        return nullptr;
    // The value that the group is on; a group of a specified order is on the name of its group.
    const ValueBytes* value = &heading->getValue();
    if (group.isSpecifiedOrder()) {
        // The made value must outlive this call because the result is built on its bytes. Holding
        // it by unique_ptr keeps its address fixed while m_made grows, so the context has to live
        // as long as the values it handed out.
        m_made.push_back(std::make_unique<ValueBytes>(
            group.makeGroupValue(heading->getValue(), heading->isOthers(), heading->getValue(1))));
        value = m_made.back().get();
    }
    if (!field)
        field = conditionFieldOf(group);
    // A null group value still yields a field value, one without bytes; a null reference instead
    // means that the group has no value at this cell.
    return makeRef<DSFieldDataValue>(field, value->isNull() ? nullptr : value->get());
}

FieldValueRef PFGridCellContext::getGroupValue(std::wstring_view name) const
{
    // Rows win when an alias occurs on both axes, and a matching row without a heading returns
    // null without trying the columns.
    for (std::size_t place = 1; place < m_grid.getRowCount(); ++place)
        if (equalsNoCase(m_grid.getRow(place)->getAlias(), name))
            return valueAt(true, place, nullptr);
    for (std::size_t place = 1; place < m_grid.getColumnCount(); ++place)
        if (equalsNoCase(m_grid.getColumn(place)->getAlias(), name))
            return valueAt(false, place, nullptr);
    return nullptr;
}

FieldValueRef PFGridCellContext::getHeadingValue(RDFieldDefinition& heading) const
{
    const auto* name = objectCast<RDGroupNameFieldDefinition>(&heading);
    if (!name || name->getGridId() != m_grid.getGridId())
        return nullptr;
    return valueAt(name->isRowGroupName(), name->getPositionInGrid(), name->getGroupConditionField());
}

Status formatInDesignRoom(PFFormattedReportObject& formatted, DSRecordWindow* window, CSObject* formulaGrid,
                          bool& dropped)
{
    dropped = false;
    formatted.setFormulaGrid(formulaGrid);
    Status status = formatted.initFromReportObject(window);
    if (succeeded(status)) {
        // The room is read after initFromReportObject has succeeded, so it has the size that the
        // object holds by then.
        const PFFormatRequest request{.room = {formatted.getWidth(), formatted.getHeight()}, .window = window};
        status = formatted.format(request, dropped);
    }
    // Runs on failure too: the context usually lives on the caller's stack, and the object would
    // otherwise keep a dangling pointer.
    formatted.setFormulaGrid(nullptr);
    return failed(status) ? reportError(PageError::formattingObject, status) : Status::ok;
}

} // namespace zentyr
