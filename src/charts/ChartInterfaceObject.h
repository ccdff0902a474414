// The chart interface as other components hold it (IChartInterface): the current graph and data source of the
// process's chart interface, with a layout of its own for what lies under a point, a selection and the editor
// dialogs. Its slots forward to the selection, the hit tester, the editor dialogs, the item effects and the chart
// interface.
//
//     IChartInterface* held = new ChartInterfaceObject(*DSChartInterface::instance(), printerContext);
//     ...
//     held->Destroy();
#pragma once

#include "interfaces/ChartInterface.h"
#include "charts/ChartEditorDialogs.h"
#include "model/chart/ChartHitTesting.h"
#include "model/chart/ChartSelection.h"
#include "model/chart/DSChartInterface.h"

#include <functional>

namespace zentyr {

class ChartInterfaceObject final : public IChartInterface
{
public:
    /// The report's printer's context for the editor dialogs, or null for the screen's.
    using PrinterContext = std::function<HDC()>;

    /// Made once the chart library is loaded; `printer` may be empty.
    ChartInterfaceObject(DSChartInterface& charts, PrinterContext printer);
    ChartInterfaceObject(const ChartInterfaceObject&) = delete;
    ChartInterfaceObject& operator=(const ChartInterfaceObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_count; }
    ULONG STDMETHODCALLTYPE Release() override { return m_count == 0 ? 0 : --m_count; }

    HRESULT STDMETHODCALLTYPE GetGraph(void** graph) override;
    HRESULT STDMETHODCALLTYPE SetGraph(void* graph) override;
    HRESULT STDMETHODCALLTYPE IsLibraryAvailable(long* available, long* reserved) override;
    HRESULT STDMETHODCALLTYPE SetDataProvider(IUnknown* provider) override;
    HRESULT STDMETHODCALLTYPE RefreshData() override;
    HRESULT STDMETHODCALLTYPE Draw(HDC dc, const RECT* rect) override;
    HRESULT STDMETHODCALLTYPE DryRun(HDC dc, const RECT* rect) override;
    HRESULT STDMETHODCALLTYPE HitTest(long x, long y, short* objectId, short* series, short* group) override;
    HRESULT STDMETHODCALLTYPE SelectOnly(short* objectId, short* series, short* group) override;
    HRESULT STDMETHODCALLTYPE AddToSelection(short* objectId, short* series, short* group) override;
    HRESULT STDMETHODCALLTYPE DrawSelection() override;
    HRESULT STDMETHODCALLTYPE ClearSelection() override;
    HRESULT STDMETHODCALLTYPE GetToolTip(long x, long y, BSTR* text, short* found) override;
    HRESULT STDMETHODCALLTYPE CloneGraph(void* graph, void** clone) override;
    HRESULT STDMETHODCALLTYPE Ignore(long value) override;
    HRESULT STDMETHODCALLTYPE IsSeriesLayoutType(long* flag) override;
    HRESULT STDMETHODCALLTYPE RunEditorDialog(long dialog, HWND parent, void** graph, short* confirmed) override;
    HRESULT STDMETHODCALLTYPE FreeGraph(void* graph) override;
    HRESULT STDMETHODCALLTYPE BeginDrag(long x, long y, short* started) override;
    HRESULT STDMETHODCALLTYPE EndDrag(HDC dc, short* moved) override;
    HRESULT STDMETHODCALLTYPE ApplyDrag() override;
    HRESULT STDMETHODCALLTYPE SetSeriesLayout(long byGroups) override;
    HRESULT STDMETHODCALLTYPE TrackDrag(HDC dc, long x, long y) override;
    HRESULT STDMETHODCALLTYPE SetPortAndRect(HDC dc, const RECT* rect) override;
    HRESULT STDMETHODCALLTYPE PlaceDefaultElements() override;
    HRESULT STDMETHODCALLTYPE GetHitLabel(long x, long y, BSTR* label) override;
    HRESULT STDMETHODCALLTYPE SelectInRect(const RECT* rect, short* firstSeries, short* lastSeries, short* firstGroup,
                                           short* lastGroup, short* found) override;
    HRESULT STDMETHODCALLTYPE GetCursor(long x, long y, HCURSOR* cursor) override;
    HRESULT STDMETHODCALLTYPE GetObjectColour(short objectId, short series, short group, COLORREF* colour) override;
    HRESULT STDMETHODCALLTYPE GetItemProperties(short objectId, short series, short group,
                                                SAFEARRAY** properties) override;
    HRESULT STDMETHODCALLTYPE SetItemProperties(short objectId, short series, short group,
                                                SAFEARRAY* properties) override;
    HRESULT STDMETHODCALLTYPE DrawWithOffset(HDC dc, const RECT* rect, long offset) override;
    HRESULT STDMETHODCALLTYPE DeleteSelection(void** graph) override;
    HRESULT STDMETHODCALLTYPE GetGroupCount(long* groups) override;
    HRESULT STDMETHODCALLTYPE IgnoreToo(long value) override;
    HRESULT STDMETHODCALLTYPE Destroy() override;

private:
    ~ChartInterfaceObject();
    /// Selects the item as `add` does, and passes back the address that the selection took.
    HRESULT selectWith(void (ChartSelection::*add)(ChartGraph, TDGItemAddress&), short* objectId, short* series,
                       short* group);
    /// What the hit tester needs to know of the current graph and its provider's grid.
    ChartItemQuestion question() const;
    /// The provider's style, or a look of the graph's own type when the provider has none that the server made.
    ChartLook providedLook() const;

    DSChartInterface& m_charts;
    PrinterContext m_printer;
    ChartHitTesting m_hits;
    ChartSelection m_selection{m_hits};
    ChartEditorDialogs m_editors{m_hits};
    ChartGraph m_graph = nullptr;
    HDC m_port = nullptr;
    RECT m_rect{};
    ULONG m_count = 0;
};

} // namespace zentyr
