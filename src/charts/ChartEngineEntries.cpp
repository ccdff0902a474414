// The chart engine's entries, exported from the server under the library's names: each resolves its function in the
// engine module and calls it with its own arguments, or answers as the library does when it cannot be reached.
#include "interfaces/ChartLibrary.h"
#include "charts/ChartLibrary.h"
#include "charts/ChartLibraryBinding.h"
#include "support/strings/Strings.h"

using namespace zentyr::chartbinding;

#define ZENTYR_ENGINE_ENTRY(name) engine(), EngineEntry::name, #name

namespace {

// The graph files' entries answer 0 for a graph written or read: one that the library cannot be asked about is
// neither.
constexpr std::int16_t graphFileUnreachable = 2;

} // namespace

int16_t WINAPI InitTDGLIB()
{
    return forward<decltype(&::InitTDGLIB)>(ZENTYR_ENGINE_ENTRY(InitTDGLIB), 2);
}

int16_t WINAPI FiniTDGLIB()
{
    return forward<decltype(&::FiniTDGLIB)>(ZENTYR_ENGINE_ENTRY(FiniTDGLIB), 2);
}

void WINAPI TDGSetChartContext(int32_t context)
{
    forwardAction<decltype(&::TDGSetChartContext)>(ZENTYR_ENGINE_ENTRY(TDGSetChartContext), context);
}

void WINAPI TDGSetThreadLocaleID(uint32_t locale)
{
    forwardAction<decltype(&::TDGSetThreadLocaleID)>(ZENTYR_ENGINE_ENTRY(TDGSetThreadLocaleID), locale);
}

void WINAPI GloSetDefaultFontName(const char* name)
{
    forwardAction<decltype(&::GloSetDefaultFontName)>(ZENTYR_ENGINE_ENTRY(GloSetDefaultFontName), name);
}

void WINAPI GloSetDefaultFontPath(const char* path)
{
    forwardAction<decltype(&::GloSetDefaultFontPath)>(ZENTYR_ENGINE_ENTRY(GloSetDefaultFontPath), path);
}

int16_t WINAPI InitExternalPtr(void* external, uint16_t* result)
{
    return forward<decltype(&::InitExternalPtr)>(ZENTYR_ENGINE_ENTRY(InitExternalPtr), 2, external, result);
}

TDGGraph WINAPI AllocGraphPtr()
{
    return forward<decltype(&::AllocGraphPtr)>(ZENTYR_ENGINE_ENTRY(AllocGraphPtr), nullptr);
}

TDGGraph WINAPI Clone_TIFFGraph(TDGGraph graph)
{
    return forward<decltype(&::Clone_TIFFGraph)>(ZENTYR_ENGINE_ENTRY(Clone_TIFFGraph), nullptr, graph);
}

TDGGraph WINAPI Clone_TIFFGraphTrim(TDGGraph graph)
{
    return forward<decltype(&::Clone_TIFFGraphTrim)>(ZENTYR_ENGINE_ENTRY(Clone_TIFFGraphTrim), nullptr, graph);
}

void WINAPI FreeGraphPtr(TDGGraph graph)
{
    forwardAction<decltype(&::FreeGraphPtr)>(ZENTYR_ENGINE_ENTRY(FreeGraphPtr), graph);
}

int16_t WINAPI TrimSeries(TDGGraph graph, int16_t series)
{
    return forward<decltype(&::TrimSeries)>(ZENTYR_ENGINE_ENTRY(TrimSeries), 2, graph, series);
}

TDGDrawEnv WINAPI AllocDrawEnvPtr(int32_t reserved1, int32_t reserved2)
{
    return forward<decltype(&::AllocDrawEnvPtr)>(ZENTYR_ENGINE_ENTRY(AllocDrawEnvPtr), nullptr, reserved1, reserved2);
}

int16_t WINAPI FreeDrawEnvPtr(TDGDrawEnv env)
{
    return forward<decltype(&::FreeDrawEnvPtr)>(ZENTYR_ENGINE_ENTRY(FreeDrawEnvPtr), 2, env);
}

int16_t WINAPI DESetPortInfo(TDGDrawEnv env, HDC dc, int16_t mode)
{
    return forward<decltype(&::DESetPortInfo)>(ZENTYR_ENGINE_ENTRY(DESetPortInfo), 2, env, dc, mode);
}

int16_t WINAPI DESetDestRect(TDGDrawEnv env, const RECT* rect)
{
    return forward<decltype(&::DESetDestRect)>(ZENTYR_ENGINE_ENTRY(DESetDestRect), 2, env, rect);
}

int16_t WINAPI DEGetDestRect(TDGDrawEnv env, RECT* rect)
{
    return forward<decltype(&::DEGetDestRect)>(ZENTYR_ENGINE_ENTRY(DEGetDestRect), 2, env, rect);
}

int16_t WINAPI DEGetVirtRect(TDGDrawEnv env, RECT* rect)
{
    return forward<decltype(&::DEGetVirtRect)>(ZENTYR_ENGINE_ENTRY(DEGetVirtRect), 2, env, rect);
}

void WINAPI GetGraphDocSize(TDGGraph graph, int32_t* width, int32_t* height)
{
    forwardAction<decltype(&::GetGraphDocSize)>(ZENTYR_ENGINE_ENTRY(GetGraphDocSize), graph, width, height);
}

int16_t WINAPI DrawBegin(TDGDrawEnv env)
{
    return forward<decltype(&::DrawBegin)>(ZENTYR_ENGINE_ENTRY(DrawBegin), 2, env);
}

int16_t WINAPI DrawEnd(TDGDrawEnv env)
{
    return forward<decltype(&::DrawEnd)>(ZENTYR_ENGINE_ENTRY(DrawEnd), 2, env);
}

int16_t WINAPI DrawTheGraph(TDGDrawEnv env, TDGGraph graph, int16_t background, int16_t foreground, int16_t legend)
{
    return forward<decltype(&::DrawTheGraph)>(ZENTYR_ENGINE_ENTRY(DrawTheGraph), 2, env, graph, background, foreground,
                                              legend);
}

int16_t WINAPI DryRunTheGraph(TDGDrawEnv env, TDGGraph graph, int16_t background, int16_t foreground, int16_t legend)
{
    return forward<decltype(&::DryRunTheGraph)>(ZENTYR_ENGINE_ENTRY(DryRunTheGraph), 2, env, graph, background,
                                                foreground, legend);
}

int16_t WINAPI RecalcLegend(TDGDrawEnv env, TDGGraph graph)
{
    return forward<decltype(&::RecalcLegend)>(ZENTYR_ENGINE_ENTRY(RecalcLegend), 2, env, graph);
}

int16_t WINAPI PlaceDefaultElements(TDGDrawEnv env, TDGGraph graph, int32_t elements, int16_t mode)
{
    return forward<decltype(&::PlaceDefaultElements)>(ZENTYR_ENGINE_ENTRY(PlaceDefaultElements), 2, env, graph,
                                                      elements, mode);
}

int16_t WINAPI AdjustToKeepChartOnScreen(TDGDrawEnv env, TDGGraph graph)
{
    return forward<decltype(&::AdjustToKeepChartOnScreen)>(ZENTYR_ENGINE_ENTRY(AdjustToKeepChartOnScreen), 2, env,
                                                           graph);
}

int16_t WINAPI FixupAxisTitleLocation(TDGDrawEnv env, TDGGraph graph, int16_t objectId, const char* title)
{
    return forward<decltype(&::FixupAxisTitleLocation)>(ZENTYR_ENGINE_ENTRY(FixupAxisTitleLocation), 2, env, graph,
                                                        objectId, title);
}

int16_t WINAPI HS_PlaceDefaultElements(TDGDrawEnv env, TDGGraph graph, int32_t elements, int16_t mode, void* reserved)
{
    return forward<decltype(&::HS_PlaceDefaultElements)>(ZENTYR_ENGINE_ENTRY(HS_PlaceDefaultElements), 2, env, graph,
                                                         elements, mode, reserved);
}

int32_t WINAPI HS_DryRunTheGraph(TDGDrawEnv env, TDGGraph graph, int16_t background, int16_t foreground, int16_t legend,
                                 void* reserved)
{
    return forward<decltype(&::HS_DryRunTheGraph)>(ZENTYR_ENGINE_ENTRY(HS_DryRunTheGraph), 0, env, graph, background,
                                                   foreground, legend, reserved);
}

int16_t WINAPI HS_RecalcLegend(TDGDrawEnv env, TDGGraph graph, void* reserved)
{
    return forward<decltype(&::HS_RecalcLegend)>(ZENTYR_ENGINE_ENTRY(HS_RecalcLegend), 0, env, graph, reserved);
}

int16_t WINAPI GetGraphAttr(TDGGraph graph, int16_t layer, int16_t attribute, int16_t objectId, int16_t series,
                            int16_t group, TDGAttrValue* value)
{
    return forward<decltype(&::GetGraphAttr)>(ZENTYR_ENGINE_ENTRY(GetGraphAttr), 2, graph, layer, attribute, objectId,
                                              series, group, value);
}

int16_t WINAPI SetGraphAttr(TDGGraph graph, int16_t layer, int16_t attribute, int16_t objectId, int16_t series,
                            int16_t group, const TDGAttrValue* value)
{
    return forward<decltype(&::SetGraphAttr)>(ZENTYR_ENGINE_ENTRY(SetGraphAttr), 2, graph, layer, attribute, objectId,
                                              series, group, value);
}

int16_t WINAPI GetGraphAttrSI(TDGGraph graph, int16_t layer, int16_t attribute, TDGAttrValue* value)
{
    return forward<decltype(&::GetGraphAttrSI)>(ZENTYR_ENGINE_ENTRY(GetGraphAttrSI), 2, graph, layer, attribute, value);
}

int16_t WINAPI SetGraphAttrSI(TDGGraph graph, int16_t layer, int16_t attribute, const TDGAttrValue* value)
{
    return forward<decltype(&::SetGraphAttrSI)>(ZENTYR_ENGINE_ENTRY(SetGraphAttrSI), 2, graph, layer, attribute, value);
}

int16_t WINAPI GetObjectMobility(TDGGraph graph, const TDGItemAddress* address)
{
    return forward<decltype(&::GetObjectMobility)>(ZENTYR_ENGINE_ENTRY(GetObjectMobility), 2, graph, address);
}

int16_t WINAPI IsObjectATextBox(int16_t objectId)
{
    return forward<decltype(&::IsObjectATextBox)>(ZENTYR_ENGINE_ENTRY(IsObjectATextBox), 2, objectId);
}

void WINAPI SetGraphGroupsColorOverride(TDGGraph graph, int16_t on)
{
    forwardAction<decltype(&::SetGraphGroupsColorOverride)>(ZENTYR_ENGINE_ENTRY(SetGraphGroupsColorOverride), graph,
                                                            on);
}

void WINAPI GetAdvFormat(TDGGraph graph, TDGAdvFormat* format)
{
    forwardAction<decltype(&::GetAdvFormat)>(ZENTYR_ENGINE_ENTRY(GetAdvFormat), graph, format);
}

void WINAPI InitAdvFormat(TDGAdvFormat* format)
{
    forwardAction<decltype(&::InitAdvFormat)>(ZENTYR_ENGINE_ENTRY(InitAdvFormat), format);
}

int16_t WINAPI StdFormat(double value, const TDGAdvFormat* format, char* text, int16_t capacity)
{
    return forward<decltype(&::StdFormat)>(ZENTYR_ENGINE_ENTRY(StdFormat), 0, value, format, text, capacity);
}

double WINAPI Make1900Date(int16_t year, int16_t month, int16_t day)
{
    return forward<decltype(&::Make1900Date)>(ZENTYR_ENGINE_ENTRY(Make1900Date), 0.0, year, month, day);
}

int16_t WINAPI SetGraphTitle(TDGGraph graph, const char* text)
{
    return forward<decltype(&::SetGraphTitle)>(ZENTYR_ENGINE_ENTRY(SetGraphTitle), 2, graph, text);
}

int16_t WINAPI SetGraphSubTitle(TDGGraph graph, const char* text)
{
    return forward<decltype(&::SetGraphSubTitle)>(ZENTYR_ENGINE_ENTRY(SetGraphSubTitle), 2, graph, text);
}

int16_t WINAPI SetGraphFootNote(TDGGraph graph, const char* text)
{
    return forward<decltype(&::SetGraphFootNote)>(ZENTYR_ENGINE_ENTRY(SetGraphFootNote), 2, graph, text);
}

int16_t WINAPI SetGraphSeriesTitle(TDGGraph graph, const char* text)
{
    return forward<decltype(&::SetGraphSeriesTitle)>(ZENTYR_ENGINE_ENTRY(SetGraphSeriesTitle), 2, graph, text);
}

int16_t WINAPI SetGraphGroupsTitle(TDGGraph graph, const char* text)
{
    return forward<decltype(&::SetGraphGroupsTitle)>(ZENTYR_ENGINE_ENTRY(SetGraphGroupsTitle), 2, graph, text);
}

int16_t WINAPI SetGraphY1AxisTitle(TDGGraph graph, const char* text)
{
    return forward<decltype(&::SetGraphY1AxisTitle)>(ZENTYR_ENGINE_ENTRY(SetGraphY1AxisTitle), 2, graph, text);
}

int16_t WINAPI SetGraphY2AxisTitle(TDGGraph graph, const char* text)
{
    return forward<decltype(&::SetGraphY2AxisTitle)>(ZENTYR_ENGINE_ENTRY(SetGraphY2AxisTitle), 2, graph, text);
}

int16_t WINAPI GetGraphTitle(TDGGraph graph, char* text)
{
    return forward<decltype(&::GetGraphTitle)>(ZENTYR_ENGINE_ENTRY(GetGraphTitle), 2, graph, text);
}

int16_t WINAPI GetGraphSubTitle(TDGGraph graph, char* text)
{
    return forward<decltype(&::GetGraphSubTitle)>(ZENTYR_ENGINE_ENTRY(GetGraphSubTitle), 2, graph, text);
}

int16_t WINAPI GetGraphFootNote(TDGGraph graph, char* text)
{
    return forward<decltype(&::GetGraphFootNote)>(ZENTYR_ENGINE_ENTRY(GetGraphFootNote), 2, graph, text);
}

int16_t WINAPI GetGraphSeriesTitle(TDGGraph graph, char* text)
{
    return forward<decltype(&::GetGraphSeriesTitle)>(ZENTYR_ENGINE_ENTRY(GetGraphSeriesTitle), 2, graph, text);
}

int16_t WINAPI GetGraphGroupsTitle(TDGGraph graph, char* text)
{
    return forward<decltype(&::GetGraphGroupsTitle)>(ZENTYR_ENGINE_ENTRY(GetGraphGroupsTitle), 2, graph, text);
}

int16_t WINAPI GetGraphY1AxisTitle(TDGGraph graph, char* text)
{
    return forward<decltype(&::GetGraphY1AxisTitle)>(ZENTYR_ENGINE_ENTRY(GetGraphY1AxisTitle), 2, graph, text);
}

int16_t WINAPI GetGraphY2AxisTitle(TDGGraph graph, char* text)
{
    return forward<decltype(&::GetGraphY2AxisTitle)>(ZENTYR_ENGINE_ENTRY(GetGraphY2AxisTitle), 2, graph, text);
}

void WINAPI GetGraphDataInfo(TDGGraph graph, TDGDataInfo* info)
{
    forwardAction<decltype(&::GetGraphDataInfo)>(ZENTYR_ENGINE_ENTRY(GetGraphDataInfo), graph, info);
}

int16_t WINAPI SetGraphDataInfo(TDGGraph graph, const TDGDataInfo* info)
{
    return forward<decltype(&::SetGraphDataInfo)>(ZENTYR_ENGINE_ENTRY(SetGraphDataInfo), 2, graph, info);
}

int16_t WINAPI SetGraphRowColData(TDGGraph graph, int16_t series, int16_t group, double value)
{
    return forward<decltype(&::SetGraphRowColData)>(ZENTYR_ENGINE_ENTRY(SetGraphRowColData), 2, graph, series, group,
                                                    value);
}

int16_t WINAPI _SetGraphRowColData(TDGGraph graph, int16_t series, int16_t group, const double* value)
{
    return forward<decltype(&::_SetGraphRowColData)>(ZENTYR_ENGINE_ENTRY(_SetGraphRowColData), 2, graph, series, group,
                                                     value);
}

int16_t WINAPI SetGraphSeriesLabel(TDGGraph graph, int16_t series, const char* label)
{
    return forward<decltype(&::SetGraphSeriesLabel)>(ZENTYR_ENGINE_ENTRY(SetGraphSeriesLabel), 2, graph, series, label);
}

int16_t WINAPI SetGraphGroupsLabel(TDGGraph graph, int16_t group, const char* label)
{
    return forward<decltype(&::SetGraphGroupsLabel)>(ZENTYR_ENGINE_ENTRY(SetGraphGroupsLabel), 2, graph, group, label);
}

int16_t WINAPI CreateRisers(TDGGraph graph, int16_t count)
{
    return forward<decltype(&::CreateRisers)>(ZENTYR_ENGINE_ENTRY(CreateRisers), 2, graph, count);
}

int16_t WINAPI GetDataRange(TDGGraph graph, int16_t* firstSeries, int16_t* firstGroup, int16_t* lastSeries,
                            int16_t* lastGroup)
{
    return forward<decltype(&::GetDataRange)>(ZENTYR_ENGINE_ENTRY(GetDataRange), 2, graph, firstSeries, firstGroup,
                                              lastSeries, lastGroup);
}

int16_t WINAPI SetDataRange(TDGGraph graph, int16_t firstSeries, int16_t firstGroup, int16_t lastSeries,
                            int16_t lastGroup)
{
    return forward<decltype(&::SetDataRange)>(ZENTYR_ENGINE_ENTRY(SetDataRange), 2, graph, firstSeries, firstGroup,
                                              lastSeries, lastGroup);
}

int16_t WINAPI GetSGCount(TDGGraph graph, int16_t* series, int16_t* groups, int16_t visibleOnly)
{
    return forward<decltype(&::GetSGCount)>(ZENTYR_ENGINE_ENTRY(GetSGCount), 2, graph, series, groups, visibleOnly);
}

void WINAPI SetRiserDetNodeLimit(TDGGraph graph, int32_t limit)
{
    forwardAction<decltype(&::SetRiserDetNodeLimit)>(ZENTYR_ENGINE_ENTRY(SetRiserDetNodeLimit), graph, limit);
}

void* WINAPI GetDetNode(TDGDrawEnv env, TDGGraph graph, int16_t objectId, int16_t series, int16_t group,
                        int16_t reserved)
{
    return forward<decltype(&::GetDetNode)>(ZENTYR_ENGINE_ENTRY(GetDetNode), nullptr, env, graph, objectId, series,
                                            group, reserved);
}

void* WINAPI FindDetNode(TDGDrawEnv env, const POINT* point, int16_t reserved)
{
    return forward<decltype(&::FindDetNode)>(ZENTYR_ENGINE_ENTRY(FindDetNode), nullptr, env, point, reserved);
}

TDGDetNode* WINAPI LockDetNodeRef(void* node)
{
    return forward<decltype(&::LockDetNodeRef)>(ZENTYR_ENGINE_ENTRY(LockDetNodeRef), nullptr, node);
}

int16_t WINAPI UnlockDetNodeRef(void* node)
{
    return forward<decltype(&::UnlockDetNodeRef)>(ZENTYR_ENGINE_ENTRY(UnlockDetNodeRef), 0, node);
}

int16_t WINAPI IsAnode(void* node)
{
    return forward<decltype(&::IsAnode)>(ZENTYR_ENGINE_ENTRY(IsAnode), 0, node);
}

TDGGraph WINAPI Remove(TDGDrawEnv env, TDGGraph graph, void* node)
{
    return forward<decltype(&::Remove)>(ZENTYR_ENGINE_ENTRY(Remove), nullptr, env, graph, node);
}

void WINAPI Item2DetRef(const TDGItemAddress* address, TDGItemAddress* reference)
{
    forwardAction<decltype(&::Item2DetRef)>(ZENTYR_ENGINE_ENTRY(Item2DetRef), address, reference);
}

TDGList WINAPI Select_AllocList()
{
    return forward<decltype(&::Select_AllocList)>(ZENTYR_ENGINE_ENTRY(Select_AllocList), nullptr);
}

void* WINAPI Select_AddItem(TDGList list, TDGDrawEnv env, const TDGItemAddress* address)
{
    return forward<decltype(&::Select_AddItem)>(ZENTYR_ENGINE_ENTRY(Select_AddItem), nullptr, list, env, address);
}

void* WINAPI Select_GetFirstItem(TDGList list, TDGItemAddress* address)
{
    return forward<decltype(&::Select_GetFirstItem)>(ZENTYR_ENGINE_ENTRY(Select_GetFirstItem), nullptr, list, address);
}

void* WINAPI Select_GetNextItem(TDGList list, TDGItemAddress* address)
{
    return forward<decltype(&::Select_GetNextItem)>(ZENTYR_ENGINE_ENTRY(Select_GetNextItem), nullptr, list, address);
}

TDGList WINAPI Select_DuplicateList(TDGList list)
{
    return forward<decltype(&::Select_DuplicateList)>(ZENTYR_ENGINE_ENTRY(Select_DuplicateList), nullptr, list);
}

void* WINAPI Select_HandleHitTest(TDGList list, TDGDrawEnv env, const POINT* point, TDGItemAddress* address,
                                  int16_t* handle)
{
    return forward<decltype(&::Select_HandleHitTest)>(ZENTYR_ENGINE_ENTRY(Select_HandleHitTest), nullptr, list, env,
                                                      point, address, handle);
}

int16_t WINAPI Select_FreeList(TDGList list)
{
    return forward<decltype(&::Select_FreeList)>(ZENTYR_ENGINE_ENTRY(Select_FreeList), 0, list);
}

int16_t WINAPI Select_ClearList(TDGList list)
{
    return forward<decltype(&::Select_ClearList)>(ZENTYR_ENGINE_ENTRY(Select_ClearList), 0, list);
}

int16_t WINAPI Select_CalcHandlesItem(TDGList list, TDGDrawEnv env)
{
    return forward<decltype(&::Select_CalcHandlesItem)>(ZENTYR_ENGINE_ENTRY(Select_CalcHandlesItem), 0, list, env);
}

int16_t WINAPI Select_CalcHandlesList(TDGList list, TDGDrawEnv env)
{
    return forward<decltype(&::Select_CalcHandlesList)>(ZENTYR_ENGINE_ENTRY(Select_CalcHandlesList), 0, list, env);
}

int16_t WINAPI Select_IsObjectSelected(TDGList list, const TDGItemAddress* address)
{
    return forward<decltype(&::Select_IsObjectSelected)>(ZENTYR_ENGINE_ENTRY(Select_IsObjectSelected), 0, list,
                                                         address);
}

int16_t WINAPI Select_DrawXorList(TDGList list, TDGDrawEnv env)
{
    return forward<decltype(&::Select_DrawXorList)>(ZENTYR_ENGINE_ENTRY(Select_DrawXorList), 0, list, env);
}

int16_t WINAPI Select_DrawXorItem(TDGList list, TDGDrawEnv env)
{
    return forward<decltype(&::Select_DrawXorItem)>(ZENTYR_ENGINE_ENTRY(Select_DrawXorItem), 0, list, env);
}

int16_t WINAPI SelectDetNodesInRect(TDGList list, TDGDrawEnv env, TDGGraph graph, const RECT* rect, int16_t objectId,
                                    int16_t add)
{
    return forward<decltype(&::SelectDetNodesInRect)>(ZENTYR_ENGINE_ENTRY(SelectDetNodesInRect), 0, list, env, graph,
                                                      rect, objectId, add);
}

int16_t WINAPI Select_GetListInfo(TDGList list, TDGListInfo* info)
{
    return forward<decltype(&::Select_GetListInfo)>(ZENTYR_ENGINE_ENTRY(Select_GetListInfo), 0, list, info);
}

int16_t WINAPI Select_GetListBounds(TDGList list, RECT* bounds)
{
    return forward<decltype(&::Select_GetListBounds)>(ZENTYR_ENGINE_ENTRY(Select_GetListBounds), 0, list, bounds);
}

int16_t WINAPI Select_RebuildList(TDGList list, TDGDrawEnv env)
{
    return forward<decltype(&::Select_RebuildList)>(ZENTYR_ENGINE_ENTRY(Select_RebuildList), 0, list, env);
}

void WINAPI MoveSelectedItem(TDGDrawEnv env, TDGGraph graph, const TDGItemAddress* address, const RECT* rect)
{
    forwardAction<decltype(&::MoveSelectedItem)>(ZENTYR_ENGINE_ENTRY(MoveSelectedItem), env, graph, address, rect);
}

void WINAPI dvPoint(TDGDrawEnv env, POINT* point)
{
    forwardAction<decltype(&::dvPoint)>(ZENTYR_ENGINE_ENTRY(dvPoint), env, point);
}

void WINAPI dvRect(TDGDrawEnv env, RECT* rect)
{
    forwardAction<decltype(&::dvRect)>(ZENTYR_ENGINE_ENTRY(dvRect), env, rect);
}

void WINAPI vdRect(TDGDrawEnv env, RECT* rect)
{
    forwardAction<decltype(&::vdRect)>(ZENTYR_ENGINE_ENTRY(vdRect), env, rect);
}

int16_t WINAPI dvScaleHeight(TDGDrawEnv env, int16_t height)
{
    return forward<decltype(&::dvScaleHeight)>(ZENTYR_ENGINE_ENTRY(dvScaleHeight), 2, env, height);
}

int16_t WINAPI vdScaleHeight(TDGDrawEnv env, int16_t height)
{
    return forward<decltype(&::vdScaleHeight)>(ZENTYR_ENGINE_ENTRY(vdScaleHeight), 2, env, height);
}

TDGRamFile WINAPI AllocRamFile(int32_t size)
{
    return forward<decltype(&::AllocRamFile)>(ZENTYR_ENGINE_ENTRY(AllocRamFile), nullptr, size);
}

void* WINAPI GetRamFileBuffer(TDGRamFile file)
{
    return forward<decltype(&::GetRamFileBuffer)>(ZENTYR_ENGINE_ENTRY(GetRamFileBuffer), nullptr, file);
}

void WINAPI FreeRamFile(TDGRamFile file)
{
    forwardAction<decltype(&::FreeRamFile)>(ZENTYR_ENGINE_ENTRY(FreeRamFile), file);
}

int16_t WINAPI IOopen(IOPATH* path, const char* name, int16_t create, int16_t mode)
{
    return forward<decltype(&::IOopen)>(ZENTYR_ENGINE_ENTRY(IOopen), 2, path, name, create, mode);
}

int32_t WINAPI IOwrite(IOPATH* path, const void* bytes, int32_t count)
{
    return forward<decltype(&::IOwrite)>(ZENTYR_ENGINE_ENTRY(IOwrite), 0, path, bytes, count);
}

int32_t WINAPI IOseek(IOPATH* path, int32_t offset, int16_t origin)
{
    return forward<decltype(&::IOseek)>(ZENTYR_ENGINE_ENTRY(IOseek), 0, path, offset, origin);
}

int16_t WINAPI IOclose(IOPATH* path)
{
    return forward<decltype(&::IOclose)>(ZENTYR_ENGINE_ENTRY(IOclose), 2, path);
}

int16_t WINAPI TDIReadPath(IOPATH* path, void* bytes, uint32_t count)
{
    return forward<decltype(&::TDIReadPath)>(ZENTYR_ENGINE_ENTRY(TDIReadPath), 0, path, bytes, count);
}

int16_t WINAPI TDIWritePath(IOPATH* path, void* bytes, uint32_t count)
{
    return forward<decltype(&::TDIWritePath)>(ZENTYR_ENGINE_ENTRY(TDIWritePath), 0, path, bytes, count);
}

void WINAPI _xFreePtr(void* pointer, int32_t reserved1, int32_t reserved2)
{
    forwardAction<decltype(&::_xFreePtr)>(ZENTYR_ENGINE_ENTRY(_xFreePtr), pointer, reserved1, reserved2);
}

int16_t WINAPI Load_TIFFGraph(const char* fileName, TDGGraph graph, int16_t version)
{
    return forward<decltype(&::Load_TIFFGraph)>(ZENTYR_ENGINE_ENTRY(Load_TIFFGraph), graphFileUnreachable, fileName,
                                                graph, version);
}

int16_t WINAPI Save_TIFFGraph(const char* fileName, TDGGraph graph, int16_t version, int16_t flags, int16_t reserved)
{
    return forward<decltype(&::Save_TIFFGraph)>(ZENTYR_ENGINE_ENTRY(Save_TIFFGraph), graphFileUnreachable, fileName,
                                                graph, version, flags, reserved);
}

int16_t WINAPI Load_TIFFGraphPath(IOPATH* path, TDGGraph graph, int16_t version)
{
    return forward<decltype(&::Load_TIFFGraphPath)>(ZENTYR_ENGINE_ENTRY(Load_TIFFGraphPath), graphFileUnreachable, path,
                                                    graph, version);
}

int16_t WINAPI Save_TIFFGraphPath(IOPATH* path, TDGGraph graph, int16_t version, int16_t flags, int16_t reserved)
{
    return forward<decltype(&::Save_TIFFGraphPath)>(ZENTYR_ENGINE_ENTRY(Save_TIFFGraphPath), graphFileUnreachable, path,
                                                    graph, version, flags, reserved);
}

int16_t WINAPI OldSave_TIFFGraph(void* graph, uint32_t flags, int16_t version, int16_t reserved, char* fileName)
{
    return forward<decltype(&::OldSave_TIFFGraph)>(ZENTYR_ENGINE_ENTRY(OldSave_TIFFGraph), 2, graph, flags, version,
                                                   reserved, fileName);
}

int16_t WINAPI OldSave_TIFFGraphPath(IOPATH* path, TDGGraph graph, int16_t version, int16_t flags, int16_t reserved)
{
    return forward<decltype(&::OldSave_TIFFGraphPath)>(ZENTYR_ENGINE_ENTRY(OldSave_TIFFGraphPath), 2, path, graph,
                                                       version, flags, reserved);
}

int16_t WINAPI ExportBMP(TDGDrawEnv env, TDGGraph graph, const char* fileName, int16_t reserved)
{
    return forward<decltype(&::ExportBMP)>(ZENTYR_ENGINE_ENTRY(ExportBMP), 2, env, graph, fileName, reserved);
}

int16_t WINAPI ExportBMPtoRamFile(TDGDrawEnv env, TDGGraph graph, TDGRamFile file, int16_t width, int16_t height,
                                  int16_t reserved)
{
    return forward<decltype(&::ExportBMPtoRamFile)>(ZENTYR_ENGINE_ENTRY(ExportBMPtoRamFile), 2, env, graph, file, width,
                                                    height, reserved);
}

int16_t WINAPI ExportPNG(TDGDrawEnv env, TDGGraph graph, const char* fileName, int16_t width, int16_t height,
                         int16_t reserved)
{
    return forward<decltype(&::ExportPNG)>(ZENTYR_ENGINE_ENTRY(ExportPNG), 2, env, graph, fileName, width, height,
                                           reserved);
}

namespace zentyr {

void GetRamFileName(TDGRamFile file, std::wstring& name)
{
    using Function = const char*(WINAPI*)(TDGRamFile);
    const char* text = forward<Function>(ZENTYR_ENGINE_ENTRY(GetRamFileName), nullptr, file);
    if (text)
        name = toWide(text);
}

} // namespace zentyr
