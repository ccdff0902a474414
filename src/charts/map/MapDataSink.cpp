/*
 * Answers the map control's events by looking values up in a grid and writing the results through
 * each event's by-reference arguments. Invoke is the single way in: it picks a handler by member
 * id, and each handler checks the argument count before it indexes rgvarg. The grid, replacement
 * lists and wanted layer are read afresh at each event, so they belong in place before the control
 * pulls; mismatch names and candidate layers are filled by events and read afterwards.
 */
#include "charts/map/MapDataSink.h"

#include "framework/Variant.h"
#include "grids/DSChartValueGrid.h"
#include "charts/map/MapControlIds.h"
#include "charts/map/MapDispatch.h"

#include <algorithm>

namespace zentyr {
namespace {

// The events' arguments, as they arrive: last first.
constexpr UINT requestDataArguments = 5;
// Of five arguments the first declared sits at index 4, so place 3 is the second declared and
// place 0 the last.
constexpr UINT requestRowPlace = 3, requestFieldPlace = 2, requestValuePlace = 1, requestDonePlace = 0;
constexpr UINT mismatchArguments = 3;
constexpr UINT mismatchRowPlace = 1;
constexpr UINT resolveArguments = 5;
constexpr UINT resolveCountPlace = 3, resolveMatchesPlace = 2, resolveChoicePlace = 1, resolveCancelPlace = 0;

std::optional<long> wholeArgument(const VARIANT& argument)
{
    Variant value(dereference(argument));
    if (FAILED(value.changeType(VT_I4)))
        return std::nullopt;
    return value.lVal;
}

} // namespace

long MapDataSink::valueColumnCount(const DSMapValueGrid& grid)
{
    // A grid without columns still answers field 2, from column 0.
    return std::max<long>(grid.getColumnCount(), 1);
}

HRESULT MapDataSink::GetTypeInfoCount(UINT* count)
{
    // A count of 0 tells the caller that there is no type information, in keeping with
    // GetTypeInfo.
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT MapDataSink::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*, UINT*)
{
    if (!arguments)
        return E_INVALIDARG;
    // Exceptions must not cross the COM boundary, so these two become result codes; a
    // MapControlFailure can arise in onResolveDataBind, which calls back into the control.
    try {
        if (member == MapEventId::requestData)
            return onRequestData(*arguments);
        if (member == MapEventId::dataMismatch)
            return onDataMismatch(*arguments);
        if (member == MapEventId::resolveDataBind)
            return onResolveDataBind(*arguments);
    } catch (const MapControlFailure& failure) {
        return failure.code;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK; // events that the host does not answer
}

HRESULT MapDataSink::onRequestData(const DISPPARAMS& arguments)
{
    if (arguments.cArgs != requestDataArguments)
        return DISP_E_BADPARAMCOUNT;
    const VARIANT& valueArgument = arguments.rgvarg[requestValuePlace];
    const VARIANT& doneArgument = arguments.rgvarg[requestDonePlace];
    if (valueArgument.vt != (VT_BYREF | VT_VARIANT) || doneArgument.vt != (VT_BYREF | VT_BOOL))
        return DISP_E_TYPEMISMATCH;
    const std::optional<long> row = wholeArgument(arguments.rgvarg[requestRowPlace]);
    const std::optional<long> field = wholeArgument(arguments.rgvarg[requestFieldPlace]);
    if (!row || !field)
        return DISP_E_TYPEMISMATCH;
    // With 3 regions and 2 value columns, rows 1 to 3 and fields 1 to 3 are inside; row 4, field 4
    // or a missing grid answers done and leaves the value untouched.
    const bool inside =
        m_grid && *row >= 1 && *row <= m_grid->getRowCount() && *field >= 1 && *field <= 1 + valueColumnCount(*m_grid);
    *doneArgument.pboolVal = toVariantBool(!inside);
    if (!inside)
        return S_OK;
    const auto region = static_cast<std::int32_t>(*row - 1);
    // Despite its name, getColumnLabel takes the region's index here. Row 2, field 3 reads region
    // 1, value column 1.
    Variant value = *field == 1 ? Variant(std::wstring_view(shownName(m_grid->getColumnLabel(region))))
                                : Variant(m_grid->getCellNumber(region, static_cast<std::int32_t>(*field - 2)));
    // What the control's variant held is released before it is overwritten; detach then hands over
    // ownership, so the local Variant does not free the new value too.
    VariantClear(valueArgument.pvarVal);
    *valueArgument.pvarVal = value.detach();
    return S_OK;
}

std::wstring MapDataSink::keyAt(std::int32_t row) const
{
    // Rows count from 0 here, and a grid must have been set.
    return shownName(m_grid->getColumnLabel(row));
}

std::wstring MapDataSink::shownName(std::wstring name) const
{
    // The first replacement of the name counts; the lists of a damaged file may differ in length.
    const std::size_t paired = std::min(m_sources.size(), m_replacements.size());
    // Sources {A, B} with replacements {X, B} turn A into X and B into an empty name; C comes back
    // unchanged.
    for (std::size_t i = 0; i < paired; ++i)
        if (m_sources[i] == name)
            return m_replacements[i] == m_sources[i] ? std::wstring() : m_replacements[i];
    return name;
}

HRESULT MapDataSink::onDataMismatch(const DISPPARAMS& arguments)
{
    if (arguments.cArgs != mismatchArguments)
        return DISP_E_BADPARAMCOUNT;
    const std::optional<long> row = wholeArgument(arguments.rgvarg[mismatchRowPlace]);
    // The grid's own label is kept, not its replacement; a row outside the grid is ignored, and
    // repeats are not filtered out.
    if (m_grid && row && *row >= 1 && *row <= m_grid->getRowCount())
        m_mismatchNames.push_back(m_grid->getColumnLabel(static_cast<std::int32_t>(*row - 1)));
    return S_OK;
}

HRESULT MapDataSink::onResolveDataBind(const DISPPARAMS& arguments)
{
    if (arguments.cArgs != resolveArguments)
        return DISP_E_BADPARAMCOUNT;
    const VARIANT& choiceArgument = arguments.rgvarg[resolveChoicePlace];
    const VARIANT& cancelArgument = arguments.rgvarg[resolveCancelPlace];
    const VARIANT& matchesArgument = dereference(arguments.rgvarg[resolveMatchesPlace]);
    const std::optional<long> count = wholeArgument(arguments.rgvarg[resolveCountPlace]);
    if (choiceArgument.vt != (VT_BYREF | VT_I2) || cancelArgument.vt != (VT_BYREF | VT_BOOL) ||
        matchesArgument.vt != VT_DISPATCH || !matchesArgument.pdispVal || !count)
        return DISP_E_TYPEMISMATCH;
    const MapDispatch matches(ComPtr<IDispatch>(matchesArgument.pdispVal));
    const auto item = [&](long index) { return matches.object(MapBindMatchesId::item, {Variant(index)}); };
    if (m_candidateLayers.empty())
        for (long index = 1; index <= *count; ++index)
            m_candidateLayers.push_back(item(index).text(MapBindMatchId::name));
    long chosen = 0;
    long bestMatched = 0;
    long bestTieBreak = 0;
    for (long index = 1; index <= *count; ++index) {
        const MapDispatch match = item(index);
        // An exact name ends the search, whatever its counts.
        if (!m_bindLayer.empty() && match.text(MapBindMatchId::name) == m_bindLayer) {
            chosen = index;
            break;
        }
        const long matched = match.whole(MapBindMatchId::matched);
        const long tieBreak = match.whole(MapBindMatchId::tieBreak);
        // The first match is taken even when it names nothing; after that only a strictly better
        // one displaces it. Matched and tie-break pairs (5, 1), (7, 0), (7, 2), (7, 2) end at
        // index 3.
        if (chosen == 0 || matched > bestMatched || (matched == bestMatched && tieBreak > bestTieBreak)) {
            chosen = index;
            bestMatched = matched;
            bestTieBreak = tieBreak;
        }
    }
    // When no match is offered, the choice stays as it came and the event is cancelled.
    if (chosen > 0)
        *choiceArgument.piVal = static_cast<SHORT>(chosen);
    *cancelArgument.pboolVal = toVariantBool(chosen == 0);
    return S_OK;
}

} // namespace zentyr
