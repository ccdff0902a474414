/*
 * Reads from the source viewpoint whether each axis has totals and whether they take the cube's
 * aggregate, then replaces the totals of the target viewpoint accordingly. The source is read in
 * full before the target is cleared. What goes onto a target axis depends on the filters and sorts
 * that the target's other axis has, not on those of the source.
 */
#include "model/olap/OlapSubtotals.h"

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "model/grid/GridMessages.h"
#include "model/olap/OlapHeadingFields.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"

namespace zentyr {
namespace {

Status subtotalsFailure()
{
    return reportError(OlapError::subtotalsFailed);
}

// What is kept of an axis's totals: their captions and number are not carried over, since
// addTotals makes the target's anew.
struct AxisTotals
{
    bool has = false;
    /// Whether the first total takes the cube's own aggregate.
    bool aggregates = false;
};

Status totalsOf(IOlapAxis& axis, ComPtr<IOlapTotals>& totals)
{
    if (FAILED(axis.totals(totals.put())) || !totals)
        return reportError(OlapError::readingMetaDataFailed);
    return Status::ok;
}

// Only the first total's kind is looked at, and it stands for the whole axis. With no totals the
// state keeps its defaults, so `aggregates` is false.
Status readSubtotalState(IOlapAxis& axis, AxisTotals& state)
{
    ComPtr<IOlapTotals> totals;
    RETURN_IF_ERROR(totalsOf(axis, totals));
    long count = 0;
    if (FAILED(totals->count(&count)))
        return subtotalsFailure();
    state.has = count >= 1;
    if (!state.has)
        return Status::ok;
    ComPtr<IOlapTotal> first;
    long kind = 0;
    if (FAILED(totals->item(Variant(1L), first.put())) || !first || FAILED(first->kind(&kind)))
        return subtotalsFailure();
    state.aggregates = kind == static_cast<long>(OlapTotalKind::aggregate);
    return Status::ok;
}

Status clearTotals(IOlapAxis& axis)
{
    ComPtr<IOlapTotals> totals;
    RETURN_IF_ERROR(totalsOf(axis, totals));
    long count = 0;
    if (FAILED(totals->count(&count)))
        return subtotalsFailure();
    // Item 1 is removed each time because the collection closes up after a removal: with three
    // totals, removing 1, 2 and 3 would skip one and then run past the end.
    for (long i = 0; i < count; ++i)
        if (FAILED(totals->remove(Variant(1L))))
            return subtotalsFailure();
    return Status::ok;
}

Status addTotal(IOlapTotals& totals, StringId caption, OlapTotalType type, OlapTotalKind kind)
{
    ComPtr<IOlapTotal> added;
    if (FAILED(totals.add(Bstr(formatMessageText(caption)).get(), static_cast<long>(type), static_cast<long>(kind),
                          Bstr(L"").get(), 0, added.put())))
        return subtotalsFailure();
    return Status::ok;
}

/// The totals of one axis, as the other axis's filters and sorts ask.
Status addTotals(IOlapAxis& axis, bool filtered, bool sorted, OlapTotalKind kind)
{
    ComPtr<IOlapTotals> totals;
    RETURN_IF_ERROR(totalsOf(axis, totals));
    // A filtered axis returns from this branch with three totals, all of kind shownCells, so
    // neither `sorted` nor the kind passed in has an effect there.
    if (filtered) {
        RETURN_IF_ERROR(
            addTotal(*totals, OlapText::totalDisplayed, OlapTotalType::displayed, OlapTotalKind::shownCells));
        RETURN_IF_ERROR(addTotal(*totals, OlapText::totalExcluded, OlapTotalType::excluded, OlapTotalKind::shownCells));
        return addTotal(*totals, GridText::total, OlapTotalType::all, OlapTotalKind::shownCells);
    }
    // A sorted axis sums what it shows: the cube's aggregate would not follow the order.
    return addTotal(*totals, GridText::total, OlapTotalType::displayed, sorted ? OlapTotalKind::shownCells : kind);
}

} // namespace

Status copySubtotals(IOlapObject& source, IOlapObject& target)
{
    ComPtr<IOlapAxis> sourceRows;
    ComPtr<IOlapAxis> sourceColumns;
    RETURN_IF_ERROR(getViewpointAxis(source, OlapAxisNumber::rows, sourceRows));
    RETURN_IF_ERROR(getViewpointAxis(source, OlapAxisNumber::columns, sourceColumns));
    AxisTotals rows;
    AxisTotals columns;
    RETURN_IF_ERROR(readSubtotalState(*sourceColumns, columns));
    RETURN_IF_ERROR(readSubtotalState(*sourceRows, rows));
    // One aggregating axis is enough to give both axes the aggregate kind. If the rows' first
    // total aggregates and the columns' does not, the columns' total is an aggregate too, unless
    // filters or sorts on the rows make it shownCells.
    const bool aggregates = (rows.has && rows.aggregates) || (columns.has && columns.aggregates);
    const OlapTotalKind kind = aggregates ? OlapTotalKind::aggregate : OlapTotalKind::shownCells;

    ComPtr<IOlapAxis> targetRows;
    ComPtr<IOlapAxis> targetColumns;
    RETURN_IF_ERROR(getViewpointAxis(target, OlapAxisNumber::rows, targetRows));
    RETURN_IF_ERROR(getViewpointAxis(target, OlapAxisNumber::columns, targetColumns));
    // Both axes are cleared even when the source has no totals, so that the target then ends up
    // without totals as well.
    RETURN_IF_ERROR(clearTotals(*targetRows));
    RETURN_IF_ERROR(clearTotals(*targetColumns));
    if (!rows.has && !columns.has)
        return Status::ok;

    // The counts come from the target, because its own filters and sorts decide which cells its
    // totals cover.
    long rowFilters = 0;
    long rowSorts = 0;
    long columnFilters = 0;
    long columnSorts = 0;
    RETURN_IF_ERROR(getFilterCount(*targetRows, rowFilters));
    RETURN_IF_ERROR(getSortCount(*targetRows, rowSorts));
    RETURN_IF_ERROR(getFilterCount(*targetColumns, columnFilters));
    RETURN_IF_ERROR(getSortCount(*targetColumns, columnSorts));
    // Each axis's totals follow what the other axis leaves out and how it orders.
    if (rows.has)
        RETURN_IF_ERROR(addTotals(*targetRows, columnFilters > 0, columnSorts > 0, kind));
    if (columns.has)
        RETURN_IF_ERROR(addTotals(*targetColumns, rowFilters > 0, rowSorts > 0, kind));
    return Status::ok;
}

} // namespace zentyr
