// The chart interface as other components hold it: the current graph, the source of the data it draws, drawing and
// laying out, what lies under a point, the selection and its moves with the mouse, item colours and display effects,
// and the library's editor dialogs. Points and rectangles are in the device units of the port and rectangle that
// were set last. An item is addressed by three 16-bit numbers, object id, series and group, -3 standing for any.
//
// Every operation returns S_OK and passes its results through its out-parameters; the interface's references never
// destroy it: Destroy does.
//
//     IChartInterface* charts = ...;
//     charts->SetGraph(graph);
//     charts->SetDataProvider(source);
//     charts->RefreshData();
//     charts->Draw(dc, &rect);
#pragma once

#include <windows.h>

#include <oaidl.h>

// {3A91D845-341F-4825-870D-1550AD4A70AA}
inline constexpr GUID IID_IChartInterface = {
    0x3a91d845, 0x341f, 0x4825, {0x87, 0x0d, 0x15, 0x50, 0xad, 0x4a, 0x70, 0xaa}};

struct IChartInterface : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetGraph(void** graph) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetGraph(void* graph) = 0;
    /// `available` is 1 when the chart library was loaded; `reserved` is 0.
    virtual HRESULT STDMETHODCALLTYPE IsLibraryAvailable(long* available, long* reserved) = 0;

    /// The object whose chart data source the next refresh draws from; null for none. No reference is kept.
    virtual HRESULT STDMETHODCALLTYPE SetDataProvider(IUnknown* provider) = 0;
    /// The provider's titles and values, in its style, into the current graph.
    virtual HRESULT STDMETHODCALLTYPE RefreshData() = 0;
    virtual HRESULT STDMETHODCALLTYPE Draw(HDC dc, const RECT* rect) = 0;
    /// Lays the current graph out for the context and rectangle, which become the port and rectangle.
    virtual HRESULT STDMETHODCALLTYPE DryRun(HDC dc, const RECT* rect) = 0;

    virtual HRESULT STDMETHODCALLTYPE HitTest(long x, long y, short* objectId, short* series, short* group) = 0;
    /// Clears the selection, then adds the item; an item that the layout lacks turns into the chart as a whole.
    virtual HRESULT STDMETHODCALLTYPE SelectOnly(short* objectId, short* series, short* group) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection(short* objectId, short* series, short* group) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrawSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearSelection() = 0;

    /// The text is the caller's to free; `found` is 1 for a value's tip.
    virtual HRESULT STDMETHODCALLTYPE GetToolTip(long x, long y, BSTR* text, short* found) = 0;
    virtual HRESULT STDMETHODCALLTYPE CloneGraph(void* graph, void** clone) = 0;
    virtual HRESULT STDMETHODCALLTYPE Ignore(long value) = 0;
    /// `flag` is 1 for the two-axis bar and line types whose series can be laid out by groups.
    virtual HRESULT STDMETHODCALLTYPE IsSeriesLayoutType(long* flag) = 0;
    /// The dialog may put another graph in `graph`; `confirmed` is 1 when the user confirmed it.
    virtual HRESULT STDMETHODCALLTYPE RunEditorDialog(long dialog, HWND parent, void** graph, short* confirmed) = 0;
    virtual HRESULT STDMETHODCALLTYPE FreeGraph(void* graph) = 0;

    virtual HRESULT STDMETHODCALLTYPE BeginDrag(long x, long y, short* started) = 0;
    /// `moved` is 1 when something was moved.
    virtual HRESULT STDMETHODCALLTYPE EndDrag(HDC dc, short* moved) = 0;
    virtual HRESULT STDMETHODCALLTYPE ApplyDrag() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSeriesLayout(long byGroups) = 0;
    virtual HRESULT STDMETHODCALLTYPE TrackDrag(HDC dc, long x, long y) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPortAndRect(HDC dc, const RECT* rect) = 0;
    /// Puts the items placed by hand back where the layout puts them.
    virtual HRESULT STDMETHODCALLTYPE PlaceDefaultElements() = 0;

    /// The series or group label of the item under the point; null for an item without one.
    virtual HRESULT STDMETHODCALLTYPE GetHitLabel(long x, long y, BSTR* label) = 0;
    /// `found` is 0 when the rectangle holds no values or the whole chart; the selection is empty afterwards.
    virtual HRESULT STDMETHODCALLTYPE SelectInRect(const RECT* rect, short* firstSeries, short* lastSeries,
                                                   short* firstGroup, short* lastGroup, short* found) = 0;
    /// Null where the designer shows its usual pointer.
    virtual HRESULT STDMETHODCALLTYPE GetCursor(long x, long y, HCURSOR* cursor) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetObjectColour(short objectId, short series, short group, COLORREF* colour) = 0;
    /// An array of item-properties objects (VT_UNKNOWN), one for each display effect that is on; the caller's.
    virtual HRESULT STDMETHODCALLTYPE GetItemProperties(short objectId, short series, short group,
                                                        SAFEARRAY** properties) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetItemProperties(short objectId, short series, short group,
                                                        SAFEARRAY* properties) = 0;
    /// Draws the provider's groups `offset` places further along (a wide chart scrolled), then gives the provider
    /// its range back.
    virtual HRESULT STDMETHODCALLTYPE DrawWithOffset(HDC dc, const RECT* rect, long offset) = 0;
    /// A new graph without the selected items, or null when one of them cannot be removed; the caller puts it in
    /// place of the current one.
    virtual HRESULT STDMETHODCALLTYPE DeleteSelection(void** graph) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetGroupCount(long* groups) = 0;
    virtual HRESULT STDMETHODCALLTYPE IgnoreToo(long value) = 0;

    virtual HRESULT STDMETHODCALLTYPE Destroy() = 0;
};
__CRT_UUID_DECL(IChartInterface, 0x3a91d845, 0x341f, 0x4825, 0x87, 0x0d, 0x15, 0x50, 0xad, 0x4a, 0x70, 0xaa)
