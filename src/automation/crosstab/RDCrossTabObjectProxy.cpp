/*
 * Answers a host's reads and writes of a cross-tab's options and hands out the collections of its
 * summaries and groups. The option setters all go through putValue, which compares the new value
 * with the current one, applies it, lays the cross-tab out again and tells the views with the hint
 * that memberHints holds for the member. The collections receive this object's automation
 * interface rather than the cross-tab itself. The last two methods answer the designer's questions
 * about the cursor and about ranking, and change nothing in the cross-tab.
 */
#include "automation/crosstab/RDCrossTabObjectProxy.h"

#include "automation/crosstab/CMCrossTabGroups.h"
#include "automation/crosstab/CMObjectSummaryFieldDefinitions.h"
#include "model/RDReportDefinition.h"
#include "support/changes/CSSnapshotChangeData.h"

#include <algorithm>

namespace zentyr {
namespace {

// Each number goes into the setter's rule and is the key into memberHints. A new option needs a
// number here and, unless objectProperty suits it, a row in that table, because hintOf falls back
// to that hint without complaint.
enum CrossTabMember : DISPID {
    showGridId = 581,
    showCellMarginsId = 582,
    suppressEmptyRowsId = 583,
    suppressEmptyColumnsId = 584,
    keepColumnsTogetherId = 585,
    suppressRowGrandTotalsId = 586,
    suppressColumnGrandTotalsId = 587,
    rowGrandTotalColourId = 588,
    columnGrandTotalColourId = 589,
    repeatRowLabelsId = 590,
};

/// What the views hear of a change: the cell margins and the grid lines change the layout, the options the content.
struct MemberHint
{
    // The key by which hintOf searches; the first row that matches wins, so a second row for the
    // same member would have no effect.
    DISPID member;
    ViewHint hint;
};

// The hint also decides whether a record travels with it: putValue passes a snapshot for
// objectContent and null for the others. The last three rows repeat the fallback of hintOf, so
// that every member of the enumeration is listed.
constexpr MemberHint memberHints[] = {
    {showGridId, ViewHint::margins},
    {showCellMarginsId, ViewHint::margins},
    {suppressEmptyRowsId, ViewHint::objectContent},
    {suppressEmptyColumnsId, ViewHint::objectContent},
    {keepColumnsTogetherId, ViewHint::objectContent},
    {suppressRowGrandTotalsId, ViewHint::objectContent},
    {suppressColumnGrandTotalsId, ViewHint::objectContent},
    {rowGrandTotalColourId, ViewHint::objectProperty},
    {columnGrandTotalColourId, ViewHint::objectProperty},
    {repeatRowLabelsId, ViewHint::objectProperty},
};

ViewHint hintOf(DISPID member)
{
    for (const MemberHint& row : memberHints) {
        if (row.member == member)
            return row.hint;
    }
    return ViewHint::objectProperty;
}

/// The host's sinks first; then the section must be in design; the change enters the history before it is made.
SetterRule ruleOf(DISPID member)
{
    return {member, EditPermission::design, EditGate::atEntry, HistoryEntry::beforeChange};
}

bool showsCellMargins(const RDCrossTabObject& crossTab)
{
    // Starts as true, which is the answer if the call below leaves it untouched.
    bool shown = true;
    crossTab.getReferenceCellMarginsShown(shown);
    return shown;
}

/// The condition formulas that a cross-tab takes, by their numbers in the type library.
constexpr std::int32_t firstBorderConditionType = 40;
// Both ends belong to the range, so 40 to 47 makes eight types.
constexpr std::int32_t lastBorderConditionType = 47;
// Single numbers and not a range: 60 and 62 are taken, 61 is not.
constexpr std::int32_t objectFormatConditionTypes[] = {60, 62, 65, 67};

} // namespace

// Type 45 passes by the range and 65 by the list; 48 is in neither and is refused.
bool RDCrossTabObjectProxy::acceptsConditionType(std::int32_t type) const
{
    if (type >= firstBorderConditionType && type <= lastBorderConditionType)
        return true;
    return std::ranges::find(objectFormatConditionTypes, type) != std::end(objectFormatConditionTypes);
}

// The shared body of the option setters. The reader and writer are plain function pointers, so the
// lambdas given must not capture anything. Callers spell out the type, as in putValue<bool>,
// because a lambda is not converted to a function pointer while template arguments are being
// deduced.
template <class Value>
HRESULT RDCrossTabObjectProxy::putValue(DISPID member, Value value, Value (*get)(const RDCrossTabObject&),
                                        void (*set)(RDCrossTabObject&, Value)) const noexcept
{
    // The three steps are handed to setProperty, which runs them under the member's rule. Each
    // asks for target() again and none tests it for null, so they count on being run only while
    // the cross-tab is there.
    return setProperty(ruleOf(member), {
                                           .isUnchanged = [&] { return get(*target()) == value; },
                                           .apply = [&]() -> AutomationResult {
                                               set(*target(), value);
                                               // Done for every option, the colours included, so an
                                               // option that changes the size or number of cells
                                               // needs no step of its own.
                                               target()->recalcLayout();
                                               return S_OK;
                                           },
                                           .announce =
                                               [&] {
                                                   RDCrossTabObject& crossTab = *target();
                                                   const ViewHint hint = hintOf(member);
                                                   // The record lives only until this step ends, so a
                                                   // view that needs it later must take what it wants
                                                   // during updateViews.
                                                   CSSnapshotChangeData record(crossTab);
                                                   crossTab.getReportDefinition()->updateViews(
                                                       hint, hint == ViewHint::objectContent ? &record : nullptr);
                                               },
                                       });
}

HRESULT RDCrossTabObjectProxy::get_SummaryFields(IObjectSummaryFieldDefinitions** summaries)
{
    // Comes before the test for the cross-tab, so that a failure there finds the result already
    // cleared.
    RETURN_IF_FAILED(clearResult(summaries));
    return call(summaries, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        // The collection keeps the automation interface and finds the cross-tab through it on each
        // call, which is why it is not given the target.
        ComPtr<IReportObject> owner;
        RETURN_IF_FAILED(QueryInterface(__uuidof(IReportObject), owner.putVoid()));
        // Every read makes a new collection; two reads give two objects over the same summaries.
        return returnValue(makeComObject<CMObjectSummaryFieldDefinitions>(getDocument(), *owner), summaries);
    });
}

// Serves both group getters: true asks for the row groups and false for the column groups, and the
// collection keeps that choice. As with the summaries, each call makes a new collection.
HRESULT RDCrossTabObjectProxy::groups(bool rows, ICrossTabGroups** groups) const noexcept
{
    return call(groups, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        ComPtr<ICrossTabObject> owner;
        // This method is const and QueryInterface is not, hence the cast.
        RETURN_IF_FAILED(
            const_cast<RDCrossTabObjectProxy*>(this)->QueryInterface(__uuidof(ICrossTabObject), owner.putVoid()));
        return returnValue(makeComObject<CMCrossTabGroups>(getDocument(), *owner, rows), groups);
    });
}

HRESULT RDCrossTabObjectProxy::get_RowGroups(ICrossTabGroups** result)
{
    RETURN_IF_FAILED(clearResult(result));
    return groups(true, result);
}

HRESULT RDCrossTabObjectProxy::get_ColumnGroups(ICrossTabGroups** result)
{
    RETURN_IF_FAILED(clearResult(result));
    return groups(false, result);
}

// The style's options

HRESULT RDCrossTabObjectProxy::get_EnableShowGrid(VARIANT_BOOL* show)
{
    return read(show, [](RDCrossTabObject& object) { return object.getShowGrid(); });
}

HRESULT RDCrossTabObjectProxy::put_EnableShowGrid(VARIANT_BOOL show)
{
    // VARIANT_TRUE is -1, but a host may pass another nonzero number. Comparing with VARIANT_FALSE
    // turns 1 and -1 alike into true, so the comparison with the current option works on plain
    // booleans.
    return putValue<bool>(
        showGridId, show != VARIANT_FALSE, [](const RDCrossTabObject& object) { return object.getShowGrid(); },
        [](RDCrossTabObject& object, bool value) { object.setEnableShowGrid(value); });
}

HRESULT RDCrossTabObjectProxy::get_EnableShowCellMargins(VARIANT_BOOL* show)
{
    return read(show, [](RDCrossTabObject& object) { return showsCellMargins(object); });
}

HRESULT RDCrossTabObjectProxy::put_EnableShowCellMargins(VARIANT_BOOL show)
{
    // The same function reads the value for the getter, so a new value is compared with exactly
    // what the host would read.
    return putValue<bool>(showCellMarginsId, show != VARIANT_FALSE, showsCellMargins,
                          [](RDCrossTabObject& object, bool value) { object.setCellMarginsShown(value); });
}

HRESULT RDCrossTabObjectProxy::get_EnableSuppressEmptyRows(VARIANT_BOOL* suppress)
{
    return read(suppress, [](RDCrossTabObject& object) { return object.getSuppressEmptyRows(); });
}

HRESULT RDCrossTabObjectProxy::put_EnableSuppressEmptyRows(VARIANT_BOOL suppress)
{
    // This member's hint is objectContent, so the views get a snapshot along with it, unlike for
    // the grid lines and cell margins.
    return putValue<bool>(
        suppressEmptyRowsId, suppress != VARIANT_FALSE,
        [](const RDCrossTabObject& object) { return object.getSuppressEmptyRows(); },
        [](RDCrossTabObject& object, bool value) { object.setSuppressEmptyRows(value); });
}

HRESULT RDCrossTabObjectProxy::get_EnableSuppressEmptyColumns(VARIANT_BOOL* suppress)
{
    return read(suppress, [](RDCrossTabObject& object) { return object.getSuppressEmptyColumns(); });
}

HRESULT RDCrossTabObjectProxy::put_EnableSuppressEmptyColumns(VARIANT_BOOL suppress)
{
    return putValue<bool>(
        suppressEmptyColumnsId, suppress != VARIANT_FALSE,
        [](const RDCrossTabObject& object) { return object.getSuppressEmptyColumns(); },
        [](RDCrossTabObject& object, bool value) { object.setSuppressEmptyColumns(value); });
}

HRESULT RDCrossTabObjectProxy::get_EnableKeepColumnsTogether(VARIANT_BOOL* keep)
{
    return read(keep, [](RDCrossTabObject& object) { return object.getKeepColumnsTogether(); });
}

HRESULT RDCrossTabObjectProxy::put_EnableKeepColumnsTogether(VARIANT_BOOL keep)
{
    return putValue<bool>(
        keepColumnsTogetherId, keep != VARIANT_FALSE,
        [](const RDCrossTabObject& object) { return object.getKeepColumnsTogether(); },
        [](RDCrossTabObject& object, bool value) { object.setKeepColumnsTogether(value); });
}

HRESULT RDCrossTabObjectProxy::get_EnableSuppressRowGrandTotals(VARIANT_BOOL* suppress)
{
    return read(suppress, [](RDCrossTabObject& object) { return object.getSuppressRowGrandTotals(); });
}

HRESULT RDCrossTabObjectProxy::put_EnableSuppressRowGrandTotals(VARIANT_BOOL suppress)
{
    return putValue<bool>(
        suppressRowGrandTotalsId, suppress != VARIANT_FALSE,
        [](const RDCrossTabObject& object) { return object.getSuppressRowGrandTotals(); },
        [](RDCrossTabObject& object, bool value) { object.setSuppressRowGrandTotals(value); });
}

HRESULT RDCrossTabObjectProxy::get_EnableSuppressColumnGrandTotals(VARIANT_BOOL* suppress)
{
    return read(suppress, [](RDCrossTabObject& object) { return object.getSuppressColumnGrandTotals(); });
}

HRESULT RDCrossTabObjectProxy::put_EnableSuppressColumnGrandTotals(VARIANT_BOOL suppress)
{
    // The identifier, the reader and the writer must all name the same option. The boolean setters
    // share their types, so a column identifier beside a row writer would still compile.
    return putValue<bool>(
        suppressColumnGrandTotalsId, suppress != VARIANT_FALSE,
        [](const RDCrossTabObject& object) { return object.getSuppressColumnGrandTotals(); },
        [](RDCrossTabObject& object, bool value) { object.setSuppressColumnGrandTotals(value); });
}

HRESULT RDCrossTabObjectProxy::get_RowGrandTotalColor(OLE_COLOR* colour)
{
    return read(colour, [](RDCrossTabObject& object) { return object.getRowGrandTotalColor(); });
}

HRESULT RDCrossTabObjectProxy::put_RowGrandTotalColor(OLE_COLOR colour)
{
    // The value is held as a COLORREF from here on, so the host's colour is converted before it is
    // compared or stored.
    return putValue<COLORREF>(
        rowGrandTotalColourId, colour, [](const RDCrossTabObject& object) { return object.getRowGrandTotalColor(); },
        [](RDCrossTabObject& object, COLORREF value) { object.setRowGrandTotalColor(value); });
}

HRESULT RDCrossTabObjectProxy::get_ColumnGrandTotalColor(OLE_COLOR* colour)
{
    return read(colour, [](RDCrossTabObject& object) { return object.getColumnGrandTotalColor(); });
}

HRESULT RDCrossTabObjectProxy::put_ColumnGrandTotalColor(OLE_COLOR colour)
{
    // Like the row colour, this goes out as objectProperty: the views are told without a snapshot,
    // although the layout is still recalculated.
    return putValue<COLORREF>(
        columnGrandTotalColourId, colour,
        [](const RDCrossTabObject& object) { return object.getColumnGrandTotalColor(); },
        [](RDCrossTabObject& object, COLORREF value) { object.setColumnGrandTotalColor(value); });
}

HRESULT RDCrossTabObjectProxy::get_EnableRepeatRowLabels(VARIANT_BOOL* repeat)
{
    return read(repeat, [](RDCrossTabObject& object) { return object.getRepeatRowLabels(); });
}

HRESULT RDCrossTabObjectProxy::put_EnableRepeatRowLabels(VARIANT_BOOL repeat)
{
    return putValue<bool>(
        repeatRowLabelsId, repeat != VARIANT_FALSE,
        [](const RDCrossTabObject& object) { return object.getRepeatRowLabels(); },
        [](RDCrossTabObject& object, bool value) { object.setRepeatRowLabels(value); });
}

// The designer's questions

HRESULT RDCrossTabObjectProxy::getCursorHitInfo(LONG xOffset, LONG yOffset, IReportObject** object,
                                                ZTGridObjectCursorHitType* hit)
{
    return automationCall(__uuidof(IDCrossTabObject), [&]() -> HRESULT {
        // Both results are required and tested before either is written. They are then preset, so
        // a cross-tab that has gone leaves a null object and ztHitNothing beside E_POINTER.
        if (!object || !hit)
            return E_POINTER;
        *object = nullptr;
        *hit = ztHitNothing;
        RDCrossTabObject* crossTab = target();
        if (!crossTab)
            return E_POINTER;
        // The host's offsets count from the cross-tab's own position, while hitTest takes the sum:
        // with the position at (1000, 500) and offsets of 200 and 50, it is asked about (1200,
        // 550).
        const TwipsPoint corner = crossTab->getPosition();
        // The code found is cast straight to the automation enumeration below, so the two sets of
        // numbers must stay in step.
        const GridHit found = crossTab->hitTest({corner.x + xOffset, corner.y + yOffset});
        *hit = static_cast<ZTGridObjectCursorHitType>(found.code);
        // A hit without an object is a success too: the host gets the kind of hit and a null
        // object.
        return found.object ? returnValue(*found.object, object) : S_OK;
    });
}

// Answers FALSE for every cross-tab that is still there: the capability is 1 and the test asks for
// more than 1, so the order of the groups cannot turn the result. That answer comes with S_OK;
// E_POINTER is kept for a null argument or a cross-tab that has gone.
HRESULT RDCrossTabObjectProxy::canDoTopN(BOOL* can)
{
    return automationCall(__uuidof(IDCrossTabObject), [&]() -> HRESULT {
        if (!can)
            return E_POINTER;
        if (!target())
            return E_POINTER;
        // Groups in a specified order never rank; the others would only where a cross-tab could keep more than one
        // selection, which none can.
        constexpr int crossTabTopNCapability = 1;
        *can = !target()->hasSpecifiedOrderGroup() && crossTabTopNCapability > 1;
        return S_OK;
    });
}

} // namespace zentyr
