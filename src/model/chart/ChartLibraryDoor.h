// What the chart interface needs of the chart library's binding (src/charts), which installs itself here when the
// server is linked: loading the engine, the number of its start, the names of its memory files and the editor
// dialogs. The model calls the engine's entries through interfaces/ChartLibrary.h; how they are found, and how the
// modules are loaded and the dialogs run, is the binding's.
//
// Without a binding the engine is never loaded: load() answers 0, and every chart is left undrawn.
//
//     if (ChartLibraryDoor* door = chartLibraryDoor(); door && door->load()) ...
#pragma once

#include "interfaces/ChartLibrary.h"
#include "model/chart/ChartGraphs.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace zentyr {

class ChartHitTesting;

class ChartLibraryDoor
{
public:
    /// Loads and initialises the engine, once; 1 when it is ready.
    virtual std::int16_t load() = 0;
    /// The number of the engine's start in this process, or 0 while it is not started.
    virtual std::uint32_t loadNumber() = 0;
    /// The name of a memory file of the engine; `name` stays as it was when the engine cannot say.
    virtual void ramFileName(TDGRamFile file, std::wstring& name) = 0;
    /// Runs one of the editor dialogs over the graph, which it may replace; true when the user confirmed it.
    virtual bool runEditorDialog(ChartHitTesting& layout, std::int32_t dialog, HWND window, ChartGraph& graph,
                                 HDC printerDc) = 0;

protected:
    ~ChartLibraryDoor() = default;
};

/// The binding that installed itself, or null.
ChartLibraryDoor* chartLibraryDoor();
/// Null removes it.
void installChartLibraryDoor(ChartLibraryDoor* door);

} // namespace zentyr
