// The map control's binding answers the map drawer's door, and installs itself there when the server is linked: the
// tiers are linked whole, so every program that has the drawer has the binding too.
#include "charts/map/DSMapXControl.h"
#include "model/map/MapControlDoor.h"

namespace zentyr {

namespace {

class BoundMapControl final : public MapControlDoor
{
public:
    bool isControlInstalled() const override { return DSMapXControl::isMapControlInstalled(); }
    std::unique_ptr<DSMapControlBase> makeHost() const override { return std::make_unique<DSMapXControl>(); }
};

BoundMapControl boundMapControl;
[[maybe_unused]] const bool mapControlInstalled = (installMapControlDoor(&boundMapControl), true);

} // namespace

} // namespace zentyr
