#include "charts/ChartInterfaceObject.h"

#include "framework/ResourceStrings.h"
#include "model/chart/ChartItemProperties.h"
#include "model/chart/ChartStyleInfo.h"
#include "model/chart/RDChartStyle.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zentyr {
namespace {

constexpr std::int16_t wholeGraphLayer = 0;
constexpr std::int16_t graphTypeAttribute = 585;

/// The graph types whose series a caller may lay out by groups.
constexpr std::array<std::pair<std::int16_t, std::int16_t>, 7> seriesLayoutTypes = {
    {{5, 12}, {2, 8}, {2, 9}, {2, 11}, {3, 0}, {3, 1}, {3, 3}}};

TDGItemAddress addressOf(const short* objectId, const short* series, const short* group)
{
    return {*objectId, *series, *group};
}

void passAddress(const TDGItemAddress& item, short* objectId, short* series, short* group)
{
    *objectId = item.objectId;
    *series = item.series;
    *group = item.group;
}

} // namespace

ChartInterfaceObject::ChartInterfaceObject(DSChartInterface& charts, PrinterContext printer)
    : m_charts(charts), m_printer(std::move(printer))
{}

ChartInterfaceObject::~ChartInterfaceObject() = default;

HRESULT ChartInterfaceObject::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IChartInterface)
        return E_NOINTERFACE;
    *out = static_cast<IChartInterface*>(this);
    AddRef();
    return S_OK;
}

HRESULT ChartInterfaceObject::GetGraph(void** graph)
{
    if (!graph)
        return E_POINTER;
    *graph = m_graph;
    return S_OK;
}

HRESULT ChartInterfaceObject::SetGraph(void* graph)
{
    m_graph = graph;
    return S_OK;
}

HRESULT ChartInterfaceObject::IsLibraryAvailable(long* available, long* reserved)
{
    if (!available || !reserved)
        return E_POINTER;
    // The object is made only once the library was loaded.
    *available = 1;
    *reserved = 0;
    return S_OK;
}

HRESULT ChartInterfaceObject::SetDataProvider(IUnknown* provider)
{
    IDSChartInstance* source = nullptr;
    if (provider && FAILED(provider->QueryInterface(IID_IDSChartInstance, reinterpret_cast<void**>(&source))))
        return E_NOINTERFACE;
    // The chart interface keeps no reference: the caller keeps the provider alive while it is set.
    if (source)
        source->Release();
    m_charts.setDataProvider(source);
    return S_OK;
}

ChartLook ChartInterfaceObject::providedLook() const
{
    ChartLook look;
    IDSChartInstance* source = m_charts.getDataProvider();
    IChartStyleInfo* info = nullptr;
    if (!source || FAILED(source->GetChartStyle(&info)) || !info)
        return look;
    if (const auto* served = dynamic_cast<ChartStyleInfo*>(info))
        look = served->style().look();
    else
        m_charts.getChartType(m_graph, look.kind, look.subtype);
    info->Release();
    return look;
}

HRESULT ChartInterfaceObject::RefreshData()
{
    if (m_graph)
        m_charts.refreshData(m_graph, providedLook());
    return S_OK;
}

HRESULT ChartInterfaceObject::Draw(HDC dc, const RECT* rect)
{
    if (!rect)
        return E_POINTER;
    if (m_graph)
        m_charts.draw(m_graph, dc, *rect, m_printer ? m_printer() : nullptr);
    return S_OK;
}

HRESULT ChartInterfaceObject::DryRun(HDC dc, const RECT* rect)
{
    if (const HRESULT kept = SetPortAndRect(dc, rect); FAILED(kept))
        return kept;
    if (m_graph)
        m_hits.dryRun(m_graph, dc, *rect);
    return S_OK;
}

HRESULT ChartInterfaceObject::HitTest(long x, long y, short* objectId, short* series, short* group)
{
    if (!objectId || !series || !group)
        return E_POINTER;
    passAddress(m_hits.hitTest({x, y}), objectId, series, group);
    return S_OK;
}

HRESULT ChartInterfaceObject::SelectOnly(short* objectId, short* series, short* group)
{
    return selectWith(&ChartSelection::select, objectId, series, group);
}

HRESULT ChartInterfaceObject::AddToSelection(short* objectId, short* series, short* group)
{
    return selectWith(&ChartSelection::addToSelection, objectId, series, group);
}

HRESULT ChartInterfaceObject::selectWith(void (ChartSelection::*add)(ChartGraph, TDGItemAddress&), short* objectId,
                                         short* series, short* group)
{
    if (!objectId || !series || !group)
        return E_POINTER;
    TDGItemAddress item = addressOf(objectId, series, group);
    (m_selection.*add)(m_graph, item);
    passAddress(item, objectId, series, group);
    return S_OK;
}

HRESULT ChartInterfaceObject::DrawSelection()
{
    m_selection.drawSelection();
    return S_OK;
}

HRESULT ChartInterfaceObject::ClearSelection()
{
    m_selection.clearSelection();
    return S_OK;
}

ChartItemQuestion ChartInterfaceObject::question() const
{
    ChartItemQuestion asked{.graph = m_graph};
    const DSGridValueBase* grid = DSGridValueBase::ofInterface(m_charts.getProvidedGrid());
    IDSChartInstance* source = m_charts.getDataProvider();
    long firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    if (grid && source && SUCCEEDED(source->GetViewWindow(&firstRow, &firstColumn, &lastRow, &lastColumn))) {
        asked.grid = grid;
        // The rows are the chart's series, the columns its groups.
        asked.range = {firstRow, firstColumn, lastRow, lastColumn};
    }
    std::int32_t subtype = 0;
    m_charts.getChartType(m_graph, asked.kind, subtype);
    return asked;
}

HRESULT ChartInterfaceObject::GetToolTip(long x, long y, BSTR* text, short* found)
{
    if (!text || !found)
        return E_POINTER;
    std::wstring tip;
    *found = m_graph && m_hits.getToolTip(question(), m_port, m_rect, {x, y}, tip) ? 1 : 0;
    *text = SysAllocStringLen(tip.data(), static_cast<UINT>(tip.size()));
    return *text ? S_OK : E_OUTOFMEMORY;
}

HRESULT ChartInterfaceObject::CloneGraph(void* graph, void** clone)
{
    if (!clone)
        return E_POINTER;
    *clone = graph ? m_charts.cloneGraph(graph) : nullptr;
    return S_OK;
}

HRESULT ChartInterfaceObject::Ignore(long)
{
    return S_OK;
}

HRESULT ChartInterfaceObject::IsSeriesLayoutType(long* flag)
{
    if (!flag)
        return E_POINTER;
    *flag = 0;
    if (!m_graph)
        return S_OK;
    TDGAttrValue type{};
    GetGraphAttrSI(m_graph, wholeGraphLayer, graphTypeAttribute, &type);
    *flag = std::ranges::find(seriesLayoutTypes, std::pair{type.s[0], type.s[1]}) != seriesLayoutTypes.end() ? 1 : 0;
    return S_OK;
}

HRESULT ChartInterfaceObject::RunEditorDialog(long dialog, HWND parent, void** graph, short* confirmed)
{
    if (!graph || !confirmed)
        return E_POINTER;
    const HDC printerDc = m_printer ? m_printer() : nullptr;
    *confirmed = m_editors.run(dialog, parent, *graph, printerDc) ? 1 : 0;
    m_graph = *graph;
    return S_OK;
}

HRESULT ChartInterfaceObject::FreeGraph(void* graph)
{
    if (graph == m_graph)
        m_graph = nullptr;
    m_charts.freeGraph(graph);
    return S_OK;
}

HRESULT ChartInterfaceObject::BeginDrag(long x, long y, short* started)
{
    if (!started)
        return E_POINTER;
    *started = m_selection.beginDrag(m_graph, {x, y}) ? 1 : 0;
    return S_OK;
}

HRESULT ChartInterfaceObject::EndDrag(HDC dc, short* moved)
{
    if (!moved)
        return E_POINTER;
    *moved = m_selection.endDrag(dc) ? 1 : 0;
    return S_OK;
}

HRESULT ChartInterfaceObject::ApplyDrag()
{
    if (m_graph)
        m_selection.applyDrag(m_graph);
    return S_OK;
}

HRESULT ChartInterfaceObject::SetSeriesLayout(long byGroups)
{
    m_charts.setSeriesLayout(m_graph, byGroups != 0);
    return S_OK;
}

HRESULT ChartInterfaceObject::TrackDrag(HDC dc, long x, long y)
{
    m_selection.trackDrag(dc, {x, y});
    return S_OK;
}

HRESULT ChartInterfaceObject::SetPortAndRect(HDC dc, const RECT* rect)
{
    if (!rect)
        return E_POINTER;
    m_port = dc;
    m_rect = *rect;
    return S_OK;
}

HRESULT ChartInterfaceObject::PlaceDefaultElements()
{
    if (m_graph)
        m_charts.placeDefaultItems(m_graph);
    return S_OK;
}

HRESULT ChartInterfaceObject::GetHitLabel(long x, long y, BSTR* label)
{
    if (!label)
        return E_POINTER;
    *label = nullptr;
    if (const std::optional<std::wstring> text = m_hits.getHitLabel(question(), m_hits.hitTest({x, y}))) {
        *label = SysAllocStringLen(text->data(), static_cast<UINT>(text->size()));
        if (!*label)
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT ChartInterfaceObject::SelectInRect(const RECT* rect, short* firstSeries, short* lastSeries, short* firstGroup,
                                           short* lastGroup, short* found)
{
    if (!rect || !firstSeries || !lastSeries || !firstGroup || !lastGroup || !found)
        return E_POINTER;
    const std::optional<ChartSeriesGroupRange> range =
        m_graph ? m_selection.selectInRect(m_graph, *rect) : std::nullopt;
    const ChartSeriesGroupRange values = range.value_or(ChartSeriesGroupRange{});
    *firstSeries = values.firstSeries;
    *lastSeries = values.lastSeries;
    *firstGroup = values.firstGroup;
    *lastGroup = values.lastGroup;
    *found = range ? 1 : 0;
    return S_OK;
}

HRESULT ChartInterfaceObject::GetCursor(long x, long y, HCURSOR* cursor)
{
    if (!cursor)
        return E_POINTER;
    const wchar_t* shape = nullptr;
    switch (m_graph ? m_selection.getCursor(m_graph, {x, y}) : ChartCursor::none) {
    case ChartCursor::none: *cursor = nullptr; return S_OK;
    case ChartCursor::move:
        // The system's move pointer stands in when the resources have none of their own.
        *cursor = LoadCursorW(resourceModule(), MAKEINTRESOURCEW(ChartSelection::moveCursorResource));
        if (!*cursor)
            *cursor = LoadCursorW(nullptr, IDC_SIZEALL);
        return S_OK;
    case ChartCursor::sizeNorthWestSouthEast: shape = IDC_SIZENWSE; break;
    case ChartCursor::sizeNorthEastSouthWest: shape = IDC_SIZENESW; break;
    case ChartCursor::sizeNorthSouth: shape = IDC_SIZENS; break;
    case ChartCursor::sizeWestEast: shape = IDC_SIZEWE; break;
    }
    *cursor = LoadCursorW(nullptr, shape);
    return S_OK;
}

HRESULT ChartInterfaceObject::GetObjectColour(short objectId, short series, short group, COLORREF* colour)
{
    if (!colour)
        return E_POINTER;
    *colour = m_graph ? m_charts.getObjectColour(m_graph, {objectId, series, group}) : 0;
    return S_OK;
}

HRESULT ChartInterfaceObject::GetItemProperties(short objectId, short series, short group, SAFEARRAY** properties)
{
    if (!properties)
        return E_POINTER;
    *properties = nullptr;
    if (!m_graph)
        return makeItemEffectArray({}, properties);
    return makeItemEffectArray(readItemEffects(m_graph, {objectId, series, group}), properties);
}

HRESULT ChartInterfaceObject::SetItemProperties(short objectId, short series, short group, SAFEARRAY* properties)
{
    std::vector<ChartItemEffect> effects;
    if (const HRESULT read = readItemEffectArray(properties, effects); FAILED(read))
        return read;
    if (m_graph)
        writeItemEffects(m_graph, {objectId, series, group}, effects);
    return S_OK;
}

HRESULT ChartInterfaceObject::DrawWithOffset(HDC dc, const RECT* rect, long offset)
{
    if (!rect)
        return E_POINTER;
    if (m_graph)
        m_charts.drawWithOffset(m_graph, providedLook(), dc, *rect, offset, m_printer ? m_printer() : nullptr);
    return S_OK;
}

HRESULT ChartInterfaceObject::DeleteSelection(void** graph)
{
    if (!graph)
        return E_POINTER;
    *graph = m_graph ? m_selection.deleteSelection(m_graph) : nullptr;
    return S_OK;
}

HRESULT ChartInterfaceObject::GetGroupCount(long* groups)
{
    if (!groups)
        return E_POINTER;
    TDGDataInfo info{};
    if (m_graph)
        GetGraphDataInfo(m_graph, &info);
    *groups = info.groups;
    return S_OK;
}

HRESULT ChartInterfaceObject::IgnoreToo(long)
{
    return S_OK;
}

HRESULT ChartInterfaceObject::Destroy()
{
    delete this;
    return S_OK;
}

} // namespace zentyr
