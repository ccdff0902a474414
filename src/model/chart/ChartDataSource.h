// The COM-style interface through which the chart interface asks a chart for the data that it draws: its value grid,
// the part of it that is drawn, its style and its size. While a chart is designed the chart object answers with its
// sample values; while a report runs the chart's saved instance (DSChartInstance) answers with the grid that the
// records filled, its own style where it has one and the window of the grid that it shows.
//
//     IDSChartInstance* source = chart.getDataSource();
//     charts.setDataProvider(source);
//     charts.refreshData(graph, style.look());   // the source's values into the graph
#pragma once

#include "grids/DSChartValueGrid.h"

#include <windows.h>

#include <oaidl.h>

namespace zentyr {

struct IChartStyleInfo;

/// A chart's value grid as the chart interface reads it: its rows are the chart's series, its columns its groups.
using IChartValueGrid = IDSGridValues;

// {63F2D191-439E-11D4-9C41-009027A549B7}
inline constexpr GUID IID_IDSChartInstance = {
    0x63f2d191, 0x439e, 0x11d4, {0x9c, 0x41, 0x00, 0x90, 0x27, 0xa5, 0x49, 0xb7}};
/// The earlier identifier of the same interface, which a query accepts as well.
// {E513338A-3582-11D4-9C3E-009027A549B7}
inline constexpr GUID IID_IDSChartInstanceEarlier = {
    0xe513338a, 0x3582, 0x11d4, {0x9c, 0x3e, 0x00, 0x90, 0x27, 0xa5, 0x49, 0xb7}};

/// Every method with out-pointers answers E_POINTER when one of them is null. The flags that only an instance can
/// raise (a single pie, a bar or line chart, a view window shown, a style of its own) are 0 from the chart object.
struct IDSChartInstance : public IUnknown
{
    /// `same` is 1 when `other` is this very interface.
    virtual HRESULT STDMETHODCALLTYPE IsInstance(IDSChartInstance* other, long* same) = 0;
    /// The title that the chart shows under its own: the style's subtitle, or an instance's title for its group.
    virtual HRESULT STDMETHODCALLTYPE GetTitle(BSTR* title) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsSingleSeries(long* single) = 0;
    /// Offered a cell of the grid before the chart reports it as the place to drill down to; the source may move the
    /// cell, and says whether it may be selected there.
    virtual HRESULT STDMETHODCALLTYPE IsSelectable(long* row, long* column, long* taken) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsSinglePie(long* single) = 0;
    /// The rows and columns of the grid that the chart library draws for the chart's kind.
    virtual HRESULT STDMETHODCALLTYPE GetDimensions(long* rows, long* columns) = 0;
    /// With a reference added.
    virtual HRESULT STDMETHODCALLTYPE GetValueGrid(IChartValueGrid** grid) = 0;
    /// With a reference added.
    virtual HRESULT STDMETHODCALLTYPE GetChartStyle(IChartStyleInfo** style) = 0;
    /// In twips.
    virtual HRESULT STDMETHODCALLTYPE GetObjectSize(long* width, long* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsBarOrLine(long* barOrLine) = 0;
    virtual HRESULT STDMETHODCALLTYPE HasViewWindow(long* shown) = 0;
    virtual HRESULT STDMETHODCALLTYPE HasOwnStyle(long* own) = 0;
    /// The part of the grid that is drawn, both ends included: the chart's series from its first row to its last,
    /// its groups from its first column to its last.
    virtual HRESULT STDMETHODCALLTYPE GetViewWindow(long* firstRow, long* firstColumn, long* lastRow,
                                                    long* lastColumn) = 0;
    /// A source whose range follows its grid refuses another one: E_FAIL; an instance stores the range brought
    /// inside its grid as its view window.
    virtual HRESULT STDMETHODCALLTYPE SetViewWindow(long firstRow, long firstColumn, long lastRow, long lastColumn) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IDSChartInstance, 0x63F2D191, 0x439E, 0x11D4, 0x9C, 0x41, 0x00, 0x90, 0x27, 0xA5, 0x49, 0xB7)
