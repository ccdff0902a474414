/*
 * Answers questions about the page being formatted from the data source and the current window:
 * which report definition applies, whether page areas are left out, and what variable state to
 * capture. Definition and window are looked up afresh on each call, so answers follow whatever the
 * pass holds then.
 */
#include "pages/generator/PFPagePass.h"

#include "model/RDReportDefinition.h"
#include "pages/generator/PFPageStartState.h"
#include "records/layout/DSRecordLayout.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"

namespace zentyr {

PFPagePass::PFPagePass(DSDataSourceBase& source, PFFormattingContext& formatting,
                       std::unique_ptr<PFSectionFormatter> sectionFormatter)
    : dataSource(source), context(formatting), formatter(std::move(sectionFormatter))
{}

PFPagePass::~PFPagePass() = default;

const RDReportDefinition* PFPagePass::definition() const
{
    const DSRecordLayout* layout = dataSource.getRecordLayout();
    return layout ? &layout->getReportDefinition() : nullptr;
}

// True only for a drill-down source, and there also when no layout, and so no definition, is
// available.
bool PFPagePass::leavesOutPageAreas() const
{
    const RDReportDefinition* report = definition();
    return dataSource.getKind() == DSDataSourceKind::drillDown && !(report && report->getShowAllHeadersOnDrillDown());
}

// Null when there is no window or it has neither variables nor running totals; otherwise the
// holder may carry just one of them.
RefPtr<PFVariableSnapshotHolder> PFPagePass::snapshotVariables() const
{
    FLFormulaVariableValues* variables = window ? window->getVariableManager() : nullptr;
    DSRunningTotalContext* totals = window ? window->getSharedContext() : nullptr;
    if (!variables && !totals)
        return nullptr;
    RefPtr<PFVariableSnapshotHolder> holder = makeRef<PFVariableSnapshotHolder>();
    if (variables) {
        RefPtr<FLFormulaVariableValues> snapshot =
            FLFormulaVariableValues::createOrReuse(*variables, VariableValuesKind::printing, emptyVariables);
        // Kept only while it holds nothing, so that no value stays shared with the live table for longer than before.
        emptyVariables = snapshot->size() == 0 && snapshot->libraryStates().empty() ? snapshot : nullptr;
        holder->setManager(snapshot.get());
    }
    // The holder gets a newly constructed context, not the window's own object.
    if (totals)
        holder->setRunningTotals(makeRef<DSRunningTotalContext>(*totals).get());
    return holder;
}

// With printed page 3 and a group count of 10, passes 3 and 10 once totals are known; before that,
// or with a count of zero or less, passes 3 and unknownPageTotal.
Status setPageNofM(DSRecordWindow& window, const PFPageStartState& state, bool totalsKnown)
{
    const std::uint32_t total = totalsKnown && state.getGroupPageCount() > 0
                                    ? static_cast<std::uint32_t>(state.getGroupPageCount())
                                    : DSRecordWindow::unknownPageTotal;
    return window.setPageNofM(static_cast<std::uint32_t>(state.getPrintedPageNumber()), total);
}

} // namespace zentyr
