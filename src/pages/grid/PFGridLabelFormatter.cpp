/*
 * Makes the formatted object for one label, then lays it out with a grid context if its formulas
 * may need one. An ok status does not promise an object: the result is null without a window, when
 * the label makes nothing, or when the layout drops it.
 */
#include "pages/grid/PFGridLabelFormatter.h"

#include "fields/values/DSFieldDataValue.h"
#include "fields/values/ValueBytes.h"
#include "grids/DSGridHeading.h"
#include "model/objects/RDReportObject.h"
#include "pages/formatted/PFFormattedReportObject.h"
#include "pages/grid/PFGridCellContext.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

Status PFGridLabelFormatter::format(const RDReportObject& label, const ValueBytes* value,
                                    std::unique_ptr<PFFormattedReportObject>& formatted,
                                    const DSGridHeading* heading) const
{
    DSRecordWindow* window = m_window;
    // Cleared first, so that an early return leaves no earlier label behind.
    formatted.reset();
    if (!window)
        return Status::ok;
    auto& object = const_cast<RDReportObject&>(label);
    if (RDFieldDefinition* field = object.getFieldDefinition()) {
        RefPtr<DSFieldDataValue> data;
        // A null value still makes an object for the field, with null data passed along.
        if (value && !value->isNull())
            data = makeRef<DSFieldDataValue>(field, value->get());
        RETURN_IF_ERROR(object.createCellFormattedObject(formatted, *window, data.get()));
    } else {
        RETURN_IF_ERROR(object.createFormattedObject(formatted, *window));
    }
    if (!formatted)
        return Status::ok;
    // A label's formulas see the heading that it names, when the scan found formulas that may look.
    const bool row = heading && heading->isRow();
    const bool looks = heading && (row ? m_formulas.rowLabels : m_formulas.columnLabels);
    // The heading fills only its own axis, and the other stays null.
    PFGridCellContext context(m_grid, row ? heading : nullptr, row ? nullptr : heading);
    bool dropped = false;
    RETURN_IF_ERROR(formatInDesignRoom(*formatted, window, looks ? &context : nullptr, dropped));
    if (dropped)
        formatted.reset();
    return Status::ok;
}

} // namespace zentyr
