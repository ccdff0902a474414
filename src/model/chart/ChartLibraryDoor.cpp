#include "model/chart/ChartLibraryDoor.h"

namespace zentyr {

namespace {

ChartLibraryDoor*& installedDoor()
{
    static ChartLibraryDoor* door = nullptr;
    return door;
}

} // namespace

ChartLibraryDoor* chartLibraryDoor()
{
    return installedDoor();
}

void installChartLibraryDoor(ChartLibraryDoor* door)
{
    installedDoor() = door;
}

} // namespace zentyr
