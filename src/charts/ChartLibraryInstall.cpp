// The chart library's binding answers the chart interface's door, and installs itself there when the server is linked:
// the tiers are linked whole, so every program that has the chart interface has its binding too.
#include "charts/ChartEditorDialogs.h"
#include "charts/ChartLibrary.h"
#include "model/chart/ChartLibraryDoor.h"

namespace zentyr {

namespace {

class BoundChartLibrary final : public ChartLibraryDoor
{
public:
    std::int16_t load() override { return loadChartLibrary(); }
    std::uint32_t loadNumber() override { return chartLibraryLoad(); }
    void ramFileName(TDGRamFile file, std::wstring& name) override { GetRamFileName(file, name); }
    bool runEditorDialog(ChartHitTesting& layout, std::int32_t dialog, HWND window, ChartGraph& graph,
                         HDC printerDc) override
    {
        ChartEditorDialogs editors(layout);
        return editors.run(dialog, window, graph, printerDc);
    }
};

BoundChartLibrary boundChartLibrary;
[[maybe_unused]] const bool chartLibraryInstalled = (installChartLibraryDoor(&boundChartLibrary), true);

} // namespace

} // namespace zentyr
