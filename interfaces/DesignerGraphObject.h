// A chart object's face for a designer host that shows the chart: it opens the chart library's editor dialogs over
// the host's window, and says whether the chart is drawn in three dimensions. A dialog edits a copy of the chart's
// graph; an edit that the user confirms becomes one "Edit Chart" command of the report's history, and a dialog that
// is closed without confirming, or that cannot be shown, changes nothing.
// A custom interface, reached from the chart's automation object, which shares its identity.
#pragma once

#include <windows.h>

#include <ole2.h>

namespace zentyr {

struct IDGraphObject : IUnknown
{
    /// The dialogs of the chart's type, its options, its grid and scale, its 3D viewing angle and its titles, modal
    /// over `window`.
    virtual HRESULT STDMETHODCALLTYPE changeAmigoChartType(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE changeAmigoChartOptions(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE changeAmigoChartGrid(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE changeAmigoChartViewingAngle(UINT window) = 0;
    virtual HRESULT STDMETHODCALLTYPE changeAmigoChartTitle(UINT window) = 0;
    /// An automation boolean: -1 for a 3D riser or 3D surface chart, else 0.
    virtual HRESULT STDMETHODCALLTYPE is3DChart(VARIANT_BOOL* result) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IDGraphObject, 0x2B78E409, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3, 0x07)
