#include "model/chart/ChartLibrary.h"

#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "model/InstallationPaths.h"

#include <memory>

namespace zentyr {
namespace {

/// Loads without the system's boxes for a missing file or drive.
HMODULE loadQuietly(const std::wstring& path)
{
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetErrorMode(previous);
    return module;
}

HMODULE loadEngineModule()
{
    // Where the installation names no folder, the module is the server's neighbour. A name without a folder would be
    // looked for along the search path, where anyone may put a file of that name.
    std::wstring folder;
    ignoreStatus(readCommonFilesPath(folder));
    if (folder.empty())
        folder = moduleFolder();
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return loadQuietly(folder + ChartLibrary::engineModuleName);
}

} // namespace

ChartLibrary::ChartLibrary(HMODULE module) : m_module(module)
{
#define ZENTYR_CHART_ENTRY(name) m_entries.name = findExport<decltype(m_entries.name)>(m_module, #name)
    ZENTYR_CHART_ENTRY(InitTDGLIB);
    ZENTYR_CHART_ENTRY(AllocGraphPtr);
    ZENTYR_CHART_ENTRY(FreeGraphPtr);
    ZENTYR_CHART_ENTRY(GetGraphDataInfo);
    ZENTYR_CHART_ENTRY(SetGraphDataInfo);
    ZENTYR_CHART_ENTRY(GetGraphAttrSI);
    ZENTYR_CHART_ENTRY(SetGraphAttrSI);
    ZENTYR_CHART_ENTRY(AllocRamFile);
    ZENTYR_CHART_ENTRY(GetRamFileName);
    ZENTYR_CHART_ENTRY(GetRamFileBuffer);
    ZENTYR_CHART_ENTRY(FreeRamFile);
    ZENTYR_CHART_ENTRY(IOopen);
    ZENTYR_CHART_ENTRY(IOwrite);
    ZENTYR_CHART_ENTRY(IOseek);
    ZENTYR_CHART_ENTRY(IOclose);
    ZENTYR_CHART_ENTRY(Load_TIFFGraphPath);
    ZENTYR_CHART_ENTRY(Save_TIFFGraphPath);
    ZENTYR_CHART_ENTRY(CreateRisers);
    ZENTYR_CHART_ENTRY(_SetGraphRowColData);
    ZENTYR_CHART_ENTRY(SetGraphSeriesLabel);
    ZENTYR_CHART_ENTRY(SetGraphGroupsLabel);
    ZENTYR_CHART_ENTRY(AllocDrawEnvPtr);
    ZENTYR_CHART_ENTRY(FreeDrawEnvPtr);
    ZENTYR_CHART_ENTRY(Clone_TIFFGraph);
    ZENTYR_CHART_ENTRY(PlaceDefaultElements);
    ZENTYR_CHART_ENTRY(DESetPortInfo);
    ZENTYR_CHART_ENTRY(DESetDestRect);
    ZENTYR_CHART_ENTRY(DrawBegin);
    ZENTYR_CHART_ENTRY(DrawEnd);
    ZENTYR_CHART_ENTRY(RecalcLegend);
    ZENTYR_CHART_ENTRY(DrawTheGraph);
    ZENTYR_CHART_ENTRY(SetGraphTitle);
    ZENTYR_CHART_ENTRY(SetGraphSubTitle);
    ZENTYR_CHART_ENTRY(SetGraphFootNote);
    ZENTYR_CHART_ENTRY(SetGraphGroupsTitle);
    ZENTYR_CHART_ENTRY(SetGraphY1AxisTitle);
    ZENTYR_CHART_ENTRY(SetGraphSeriesTitle);
    ZENTYR_CHART_ENTRY(TrimSeries);
    ZENTYR_CHART_ENTRY(SetGraphAttr);
    ZENTYR_CHART_ENTRY(GetGraphAttr);
    ZENTYR_CHART_ENTRY(InitAdvFormat);
    ZENTYR_CHART_ENTRY(GetGraphDocSize);
    ZENTYR_CHART_ENTRY(DEGetVirtRect);
    ZENTYR_CHART_ENTRY(GetSGCount);
#undef ZENTYR_CHART_ENTRY
}

ChartLibrary* ChartLibrary::load()
{
    // The module stays loaded until the process ends, as the graphs of every document live in it.
    static const std::unique_ptr<ChartLibrary> library = []() -> std::unique_ptr<ChartLibrary> {
        const HMODULE module = loadEngineModule();
        if (!module)
            return nullptr;
        std::unique_ptr<ChartLibrary> loaded(new ChartLibrary(module));
        if (loaded->m_entries.InitTDGLIB)
            loaded->m_entries.InitTDGLIB();
        return loaded;
    }();
    return library.get();
}

bool ChartLibrary::hasMemoryFiles() const
{
    const ChartLibraryEntries& e = m_entries;
    return e.AllocRamFile && e.GetRamFileName && e.GetRamFileBuffer && e.FreeRamFile && e.IOopen && e.IOwrite &&
           e.IOseek && e.IOclose && e.Load_TIFFGraphPath && e.Save_TIFFGraphPath;
}

bool ChartLibrary::hasDrawing() const
{
    const ChartLibraryEntries& e = m_entries;
    return e.GetGraphDataInfo && e.SetGraphDataInfo && e.CreateRisers && e._SetGraphRowColData &&
           e.SetGraphSeriesLabel && e.SetGraphGroupsLabel && e.AllocDrawEnvPtr && e.FreeDrawEnvPtr && e.DESetPortInfo &&
           e.DESetDestRect && e.DrawBegin && e.DrawEnd && e.RecalcLegend && e.DrawTheGraph && e.SetGraphTitle &&
           e.SetGraphSubTitle && e.SetGraphFootNote && e.SetGraphGroupsTitle && e.SetGraphY1AxisTitle &&
           e.SetGraphSeriesTitle;
}

bool ChartLibrary::hasSettings() const
{
    const ChartLibraryEntries& e = m_entries;
    return e.GetGraphAttr && e.SetGraphAttr && e.GetGraphAttrSI && e.SetGraphAttrSI && e.InitAdvFormat &&
           e.GetGraphDocSize && e.DEGetVirtRect && e.AllocDrawEnvPtr && e.FreeDrawEnvPtr && e.GetSGCount;
}

} // namespace zentyr
