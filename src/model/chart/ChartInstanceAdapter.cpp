/*
 * Carries the chart side's COM calls to a ChartInstanceData and turns its plain answers into out
 * parameters and result codes. A call refused for a null pointer writes nothing. Yes-or-no answers
 * go through one helper and interface pointers through another, which adds the reference that the
 * caller has to release.
 */
#include "model/chart/ChartInstanceAdapter.h"

#include "grids/DSChartValueGrid.h"
#include "model/chart/ChartStyleInfo.h"

namespace zentyr {

namespace {

// The value is worked out before this runs, so the data is asked even when the result pointer is
// null.
HRESULT answer(long* result, bool value)
{
    if (!result)
        return E_POINTER;
    *result = value ? 1 : 0;
    return S_OK;
}

/// Hands out what the data gave, counted for the caller; a failure leaves null.
template <class Interface>
HRESULT handOut(Interface** out, HRESULT (ChartInstanceData::*give)(Interface*&) const, const ChartInstanceData& data)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // The data fills a local, so `*out` stays null on a failure even if the data had already set a
    // pointer.
    Interface* given = nullptr;
    if (const HRESULT result = (data.*give)(given); FAILED(result))
        return result;
    *out = given;
    // This reference is the caller's. Null goes out with S_OK, so a caller must test the pointer
    // as well as the result.
    if (given)
        given->AddRef();
    return S_OK;
}

} // namespace

HRESULT ChartInstanceAdapter::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    // IUnknown and both chart ids get the same pointer, as COM identity asks of IUnknown.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDSChartInstance) ||
        IsEqualIID(iid, IID_IDSChartInstanceEarlier)) {
        *out = static_cast<IDSChartInstance*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT ChartInstanceAdapter::IsInstance(IDSChartInstance* other, long* same)
{
    // Only the address counts: two adapters over the same data are different instances, and a null
    // `other` answers 0.
    return answer(same, other == static_cast<IDSChartInstance*>(this));
}

HRESULT ChartInstanceAdapter::GetTitle(BSTR* title)
{
    if (!title)
        return E_POINTER;
    *title = SysAllocString(m_data.title().c_str());
    // c_str() is never null, so a null string here means that memory ran out. The caller frees the
    // string with SysFreeString.
    return *title ? S_OK : E_OUTOFMEMORY;
}

HRESULT ChartInstanceAdapter::IsSingleSeries(long* single)
{
    return answer(single, m_data.isSingleSeries());
}

HRESULT ChartInstanceAdapter::IsSelectable(long* row, long* column, long* taken)
{
    if (!row || !column || !taken)
        return E_POINTER;
    // The row goes in and out: the data may change this local, and it is written back whether or
    // not the cell can be selected. A `long` cannot bind to the std::int32_t reference directly.
    auto selected = static_cast<std::int32_t>(*row);
    *taken = m_data.isSelectable(selected, static_cast<std::int32_t>(*column)) ? 1 : 0;
    *row = selected;
    return S_OK;
}

HRESULT ChartInstanceAdapter::IsSinglePie(long* single)
{
    return answer(single, m_data.isSinglePie());
}

HRESULT ChartInstanceAdapter::GetDimensions(long* rows, long* columns)
{
    if (!rows || !columns)
        return E_POINTER;
    std::int32_t r = 0;
    std::int32_t c = 0;
    m_data.dimensions(r, c);
    *rows = r;
    *columns = c;
    return S_OK;
}

HRESULT ChartInstanceAdapter::GetValueGrid(IChartValueGrid** grid)
{
    return handOut(grid, &ChartInstanceData::valueGrid, m_data);
}

HRESULT ChartInstanceAdapter::GetChartStyle(IChartStyleInfo** style)
{
    return handOut(style, &ChartInstanceData::chartStyle, m_data);
}

HRESULT ChartInstanceAdapter::GetObjectSize(long* width, long* height)
{
    if (!width || !height)
        return E_POINTER;
    *width = m_data.width();
    *height = m_data.height();
    return S_OK;
}

HRESULT ChartInstanceAdapter::IsBarOrLine(long* barOrLine)
{
    return answer(barOrLine, m_data.isBarOrLine());
}

HRESULT ChartInstanceAdapter::HasViewWindow(long* shown)
{
    return answer(shown, m_data.showsViewWindow());
}

HRESULT ChartInstanceAdapter::HasOwnStyle(long* own)
{
    return answer(own, m_data.hasOwnStyle());
}

HRESULT ChartInstanceAdapter::GetViewWindow(long* firstRow, long* firstColumn, long* lastRow, long* lastColumn)
{
    if (!firstRow || !firstColumn || !lastRow || !lastColumn)
        return E_POINTER;
    const ChartInstanceWindow window = m_data.viewWindow();
    *firstRow = window.firstRow;
    *firstColumn = window.firstColumn;
    *lastRow = window.lastRow;
    *lastColumn = window.lastColumn;
    return S_OK;
}

HRESULT ChartInstanceAdapter::SetViewWindow(long firstRow, long firstColumn, long lastRow, long lastColumn)
{
    // The order and range of the four numbers are not looked at here; the data's own result goes
    // back unchanged.
    return m_data.setViewWindow({firstRow, firstColumn, lastRow, lastColumn});
}

} // namespace zentyr
