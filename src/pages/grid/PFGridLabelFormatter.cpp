#include "pages/grid/PFGridLabelFormatter.h"

#include "fields/values/DSFieldDataValue.h"
#include "fields/values/ValueBytes.h"
#include "grids/DSGridHeading.h"
#include "model/objects/RDReportObject.h"
#include "pages/formatted/PFFormattedReportObject.h"
#include "pages/generator/PageMessages.h"
#include "pages/grid/PFGridCellContext.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

Status PFGridLabelFormatter::format(const RDReportObject& label, const ValueBytes* value,
                                    std::unique_ptr<PFFormattedReportObject>& formatted,
                                    const DSGridHeading* heading) const
{
    DSRecordWindow* window = m_window;
    formatted.reset();
    if (!window)
        return Status::ok;
    auto& object = const_cast<RDReportObject&>(label);
    if (RDFieldDefinition* field = object.getFieldDefinition()) {
        RefPtr<DSFieldDataValue> data;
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
    PFGridCellContext context(m_grid, row ? heading : nullptr, row ? nullptr : heading);
    formatted->setFormulaGrid(looks ? &context : nullptr);
    if (const Status status = formatted->initFromReportObject(window); failed(status)) {
        formatted->setFormulaGrid(nullptr);
        return reportError(PageError::formattingObject, status);
    }
    bool dropped = false;
    const PFFormatRequest request{.room = {formatted->getWidth(), formatted->getHeight()}, .window = window};
    const Status status = formatted->format(request, dropped);
    formatted->setFormulaGrid(nullptr);
    if (failed(status))
        return reportError(PageError::formattingObject, status);
    if (dropped)
        formatted.reset();
    return Status::ok;
}

} // namespace zentyr
