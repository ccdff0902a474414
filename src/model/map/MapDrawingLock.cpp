#include "model/map/MapDrawingLock.h"

namespace zentyr {
namespace {

struct DrawerSlot
{
    std::unique_ptr<MapDrawingLock> drawer;

    DrawerSlot() = default;
    DrawerSlot(const DrawerSlot&) = delete;
    DrawerSlot& operator=(const DrawerSlot&) = delete;
    // At the process's exit the control's module may have gone before us, and the system takes everything back.
    ~DrawerSlot() { static_cast<void>(drawer.release()); }
};

DrawerSlot& slot()
{
    static DrawerSlot held;
    return held;
}

} // namespace

Status MapDrawingLock::initialise()
{
    try {
        m_host = std::make_unique<DSMapXControl>();
    } catch (const std::bad_alloc&) {
        return Status::memoryFull;
    }
    return m_host->create();
}

MapDrawingLock* getMapDrawingLock()
{
    DrawerSlot& held = slot();
    if (held.drawer)
        return held.drawer.get();
    // Without the control nothing is made, and nothing is reported: maps are then left blank.
    if (!DSMapXControl::isMapControlInstalled())
        return nullptr;
    auto drawer = std::make_unique<MapDrawingLock>();
    if (failed(drawer->initialise()))
        return nullptr;
    held.drawer = std::move(drawer);
    return held.drawer.get();
}

void releaseMapDrawingLock()
{
    slot().drawer.reset();
}

} // namespace zentyr
