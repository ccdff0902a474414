// How the map drawer (MapDrawingLock) comes by the host of the outside map control, which the control's binding
// (src/charts/map) makes, and installs itself here when the server is linked. Without a binding there is no control:
// no drawer is made, and maps are left blank, as where the control is not installed.
//
//     if (MapControlDoor* door = mapControlDoor(); door && door->isControlInstalled())
//         host = door->makeHost();
#pragma once

#include "model/map/DSMapControlBase.h"

#include <memory>

namespace zentyr {

class MapControlDoor
{
public:
    /// Whether the control names its folder in the registry, as an installed control does.
    virtual bool isControlInstalled() const = 0;
    /// A host of the control, not yet created; may throw std::bad_alloc.
    virtual std::unique_ptr<DSMapControlBase> makeHost() const = 0;

protected:
    ~MapControlDoor() = default;
};

/// The binding that installed itself, or null.
MapControlDoor* mapControlDoor();
/// Null removes it.
void installMapControlDoor(MapControlDoor* door);

} // namespace zentyr
