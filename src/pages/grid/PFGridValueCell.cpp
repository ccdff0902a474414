/*
 * Builds the contents of a cross-tab cell: for each report object of the cell's definition it
 * fetches the raw value, wraps it, has the object create its formatted counterpart, formats that
 * and places it by the definition's offset. Entries are appended to the cell's list, so a cell is
 * formatted once. A failure returns at once, with the entries made so far in the list and the size
 * not yet taken.
 */
#include "pages/grid/PFGridValueCell.h"

#include "fields/values/DSFieldDataValue.h"
#include "grids/DSGridCell.h"
#include "model/grid/RDGridCell.h"
#include "model/objects/RDReportObject.h"
#include "pages/grid/PFGridCellContext.h"
#include "pages/generator/PageMessages.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

Status PFCrossTabValueCell::format(DSRecordWindow* window, CSObject* formulaGrid, const RDGridCell& definition,
                                   const DSGridCell& gridCell)
{
    auto& list = objects();
    list.reserve(definition.getFieldObjectCount());
    for (std::size_t index = 0; index < definition.getFieldObjectCount(); ++index) {
        RDReportObject* object = definition.getFieldObject(index);
        RDFieldDefinition* field = object ? object->getFieldDefinition() : nullptr;
        if (!object || !field || !window) {
            // The null entry holds the place, so that entry i of the list still belongs to report
            // object i of the definition.
            list.emplace_back();
            continue;
        }
        const void* bytes = nullptr;
        if (const Status status = gridCell.getValue(*field, bytes); failed(status))
            return reportError(PageError::formattingObject, status);
        // Without bytes the value stays null, and the object is still asked for its formatted
        // counterpart.
        RefPtr<DSFieldDataValue> value;
        if (bytes)
            value = makeRef<DSFieldDataValue>(field, bytes);
        std::unique_ptr<PFFormattedReportObject> formatted;
        if (const Status status = object->createCellFormattedObject(formatted, *window, value.get()); failed(status))
            return reportError(PageError::formattingObject, status);
        if (!formatted) {
            list.emplace_back();
            continue;
        }
        // Its formats are evaluated for the cell: its value and the groups' values at the cell, not the record.
        // Formatted once in its design room, then placed where the definition puts it inside the cell.
        bool dropped = false;
        RETURN_IF_ERROR(formatInDesignRoom(*formatted, window, formulaGrid, dropped));
        if (dropped) {
            list.emplace_back();
            continue;
        }
        const TwipsSize offset = definition.getObjectOffset(*object);
        formatted->setOrigin({offset.width, offset.height});
        list.push_back(std::move(formatted));
    }
    width = definition.getSize().width;
    height = definition.getSize().height;
    return Status::ok;
}

} // namespace zentyr
