// The chart library's engine module, loaded once for the process: from the folder of the shared modules, or, where
// the installation names none, from the server's own folder. A load that failed is not tried again while the process
// lives.
// Entries are looked up by their plain names on first use; one that the module lacks fails as the library itself
// would, without calling anything.
//
//     ChartLibrary* library = ChartLibrary::load();
//     if (library && library->entries().AllocGraphPtr) ...
#pragma once

#include "interfaces/ChartLibrary.h"

namespace zentyr {

/// The engine's entries that the server uses; null where the module has none.
struct ChartLibraryEntries
{
    decltype(&::InitTDGLIB) InitTDGLIB = nullptr;
    decltype(&::AllocGraphPtr) AllocGraphPtr = nullptr;
    decltype(&::FreeGraphPtr) FreeGraphPtr = nullptr;
    decltype(&::GetGraphDataInfo) GetGraphDataInfo = nullptr;
    decltype(&::SetGraphDataInfo) SetGraphDataInfo = nullptr;
    decltype(&::GetGraphAttrSI) GetGraphAttrSI = nullptr;
    decltype(&::SetGraphAttrSI) SetGraphAttrSI = nullptr;
    decltype(&::AllocRamFile) AllocRamFile = nullptr;
    decltype(&::GetRamFileName) GetRamFileName = nullptr;
    decltype(&::GetRamFileBuffer) GetRamFileBuffer = nullptr;
    decltype(&::FreeRamFile) FreeRamFile = nullptr;
    decltype(&::IOopen) IOopen = nullptr;
    decltype(&::IOwrite) IOwrite = nullptr;
    decltype(&::IOseek) IOseek = nullptr;
    decltype(&::IOclose) IOclose = nullptr;
    decltype(&::Load_TIFFGraphPath) Load_TIFFGraphPath = nullptr;
    decltype(&::Save_TIFFGraphPath) Save_TIFFGraphPath = nullptr;
    decltype(&::CreateRisers) CreateRisers = nullptr;
    decltype(&::_SetGraphRowColData) _SetGraphRowColData = nullptr;
    decltype(&::SetGraphSeriesLabel) SetGraphSeriesLabel = nullptr;
    decltype(&::SetGraphGroupsLabel) SetGraphGroupsLabel = nullptr;
    decltype(&::AllocDrawEnvPtr) AllocDrawEnvPtr = nullptr;
    decltype(&::FreeDrawEnvPtr) FreeDrawEnvPtr = nullptr;
    decltype(&::DESetPortInfo) DESetPortInfo = nullptr;
    decltype(&::DESetDestRect) DESetDestRect = nullptr;
    decltype(&::DrawBegin) DrawBegin = nullptr;
    decltype(&::DrawEnd) DrawEnd = nullptr;
    decltype(&::RecalcLegend) RecalcLegend = nullptr;
    decltype(&::DrawTheGraph) DrawTheGraph = nullptr;
    decltype(&::SetGraphTitle) SetGraphTitle = nullptr;
    decltype(&::SetGraphSubTitle) SetGraphSubTitle = nullptr;
    decltype(&::SetGraphFootNote) SetGraphFootNote = nullptr;
    decltype(&::SetGraphGroupsTitle) SetGraphGroupsTitle = nullptr;
    decltype(&::SetGraphY1AxisTitle) SetGraphY1AxisTitle = nullptr;
    decltype(&::SetGraphSeriesTitle) SetGraphSeriesTitle = nullptr;
    decltype(&::TrimSeries) TrimSeries = nullptr;
    decltype(&::SetGraphAttr) SetGraphAttr = nullptr;
    decltype(&::GetGraphAttr) GetGraphAttr = nullptr;
    decltype(&::InitAdvFormat) InitAdvFormat = nullptr;
    decltype(&::GetGraphDocSize) GetGraphDocSize = nullptr;
    decltype(&::DEGetVirtRect) DEGetVirtRect = nullptr;
    decltype(&::GetSGCount) GetSGCount = nullptr;
    decltype(&::Clone_TIFFGraph) Clone_TIFFGraph = nullptr;
    decltype(&::PlaceDefaultElements) PlaceDefaultElements = nullptr;
};

class ChartLibrary
{
public:
    static constexpr wchar_t engineModuleName[] = L"kcxsdk80.dll";

    /// The loaded library, or null when it cannot be found.
    static ChartLibrary* load();

    const ChartLibraryEntries& entries() const { return m_entries; }
    /// Every entry that moving graphs in and out of memory needs.
    bool hasMemoryFiles() const;
    /// Every entry that filling a graph with data and drawing it needs.
    bool hasDrawing() const;
    /// Every entry that moving a style's settings into a graph and back needs.
    bool hasSettings() const;

private:
    explicit ChartLibrary(HMODULE module);

    HMODULE m_module;
    ChartLibraryEntries m_entries;
};

} // namespace zentyr
