/*
 * Holds the installed door as one unowned pointer for the process, null until a binding sets it.
 */
#include "model/map/MapControlDoor.h"

namespace zentyr {

namespace {

MapControlDoor*& installedDoor()
{
    static MapControlDoor* door = nullptr;
    return door;
}

} // namespace

MapControlDoor* mapControlDoor()
{
    return installedDoor();
}

void installMapControlDoor(MapControlDoor* door)
{
    installedDoor() = door;
}

} // namespace zentyr
