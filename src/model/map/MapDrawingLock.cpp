/*
 * Makes the process's drawer on demand, keeps it in one static slot, and turns the requests of
 * other modules into calls on its host. A drawer enters the slot only after its host was created,
 * so whoever gets one from there can use the host at once. The requests share the host's current
 * instance: a map has to be set before RenderAtSize, GetInstanceData or Describe can succeed in
 * finding one. RenderAtSize leaves its pictures with that instance, where the drawing requests and
 * Describe look for them.
 */
#include "model/map/MapDrawingLock.h"

#include "grids/DSMapInstance.h"
#include "model/map/MapControlDoor.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

// Wraps the owning pointer so that static destruction lets go of the drawer instead of deleting
// it; deleting is left to releaseMapDrawingLock.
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
    MapControlDoor* door = mapControlDoor();
    if (!door)
        return reportError(Status::notSupported);
    // Only exhausted memory is turned into a status here. The drawer then has no host and must be
    // dropped, as makeMapDrawingLock does.
    try {
        m_host = door->makeHost();
    } catch (const std::bad_alloc&) {
        return Status::memoryFull;
    }
    return m_host->create();
}

// The interface

HRESULT MapDrawingLock::Interface::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMapDrawing)) {
        *out = static_cast<IMapDrawing*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT MapDrawingLock::Interface::drawPart(HDC dc, const RECT& rect, IDSMapInstance* instance, MapPart part)
{
    // Without an instance the map built last is drawn.
    const DSMapInstance* drawn = instance ? DSMapInstance::fromInterface(instance) : m_drawer.host().currentInstance();
    // This has to come before the next test, which would let an instance that is not ours pass as
    // a map with nothing to draw.
    if (instance && !drawn)
        return E_INVALIDARG;
    if (!drawn)
        return S_OK;
    const std::shared_ptr<MapPictures>& pictures = drawn->getPictures();
    if (!pictures)
        return S_OK;
    // The pictures are played in the context's logical units.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // Both corners are converted in place. With a window extent twice the viewport's and no
    // offsets, device x 100 becomes logical 200.
    DPtoLP(dc, corners, 2);
    // The corners are not sorted: in a mapping mode whose y axis points up, bottom is less than
    // top.
    const RECT logical{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    if (part == MapPart::mapOnly)
        m_drawer.drawMap(dc, logical, *pictures);
    else
        m_drawer.drawLegend(dc, logical, *pictures);
    return S_OK;
}

HRESULT MapDrawingLock::Interface::DrawMap(HDC dc, long left, long top, long right, long bottom,
                                           IDSMapInstance* instance)
{
    return drawPart(dc, RECT{left, top, right, bottom}, instance, MapPart::mapOnly);
}

HRESULT MapDrawingLock::Interface::DrawLegend(HDC dc, long left, long top, long right, long bottom,
                                              IDSMapInstance* instance)
{
    return drawPart(dc, RECT{left, top, right, bottom}, instance, MapPart::legendOnly);
}

HRESULT MapDrawingLock::Interface::SetMapInstance(IDSMapInstance* instance)
{
    DSMapInstance* shown = DSMapInstance::fromInterface(instance);
    // No instance is a valid request and goes on to the host with a null style.
    if (instance && !shown)
        return E_INVALIDARG;
    RDMapStyle* style = shown ? shown->getMapStyle() : nullptr;
    return failed(m_drawer.setMapInstance(shown, false, style)) ? E_FAIL : S_OK;
}

HRESULT MapDrawingLock::Interface::RenderAtSize(HDC dc, long width, long height)
{
    DSMapInstance* shown = m_drawer.host().currentInstance();
    RDMapStyle* style = shown ? shown->getMapStyle() : nullptr;
    // One test covers both cases, no current instance and an instance without a style.
    if (!style)
        return E_FAIL;
    // The size in twips, at the context's resolution.
    constexpr int twipsPerInch = 1440;
    // A null context gives 0, which the test below refuses before it can become MulDiv's divisor.
    const int across = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
    const int down = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (across <= 0 || down <= 0)
        return E_FAIL;
    // Pictures that exist are rendered into in place, so other holders of them see the change. New
    // ones reach the instance only when the rendering succeeds.
    std::shared_ptr<MapPictures> pictures = shown->getPictures();
    if (!pictures)
        pictures = std::make_shared<MapPictures>();
    const MapInstanceView view{shown->getLegendShare(), &shown->geoset()};
    // At 96 pixels to the inch, a width of 100 becomes 100 * 1440 / 96 = 1500 twips. MulDiv rounds
    // to the nearest and keeps the product in 64 bits.
    if (failed(m_drawer.renderAtSize(MulDiv(width, twipsPerInch, across), MulDiv(height, twipsPerInch, down), *style,
                                     view, *pictures)))
        return E_FAIL;
    shown->setPictures(std::move(pictures));
    return S_OK;
}

HRESULT MapDrawingLock::Interface::GetInstanceData(IDSMapInstance** instance)
{
    if (!instance)
        return E_POINTER;
    *instance = nullptr;
    DSMapInstance* shown = m_drawer.host().currentInstance();
    if (!shown)
        return E_FAIL;
    // QueryInterface adds the reference that the caller has to release.
    return shown->getInterface()->QueryInterface(IID_IDSMapInstance, reinterpret_cast<void**>(instance));
}

HRESULT MapDrawingLock::Interface::Describe(long x, long y, long left, long top, long right, long bottom, BSTR* text,
                                            BOOL* found)
{
    if (!text || !found)
        return E_POINTER;
    std::wstring described;
    const DSMapInstance* shown = m_drawer.host().currentInstance();
    // The copied pointer keeps the pictures alive throughout the lookup.
    const std::shared_ptr<MapPictures> pictures = shown ? shown->getPictures() : nullptr;
    *found = pictures && m_drawer.describeAt(POINT{x, y}, RECT{left, top, right, bottom}, *pictures, described) ? TRUE
                                                                                                                : FALSE;
    *text = SysAllocStringLen(described.data(), static_cast<UINT>(described.size()));
    // Finding no region is no failure: the answer is then S_OK with `found` FALSE. The caller
    // frees the string in either case.
    return *text ? S_OK : E_OUTOFMEMORY;
}

HRESULT MapDrawingLock::Interface::GetPlacement(HDC dc, long left, long top, long right, long bottom,
                                                IDSMapInstance* instance, RECT* placement)
{
    const DSMapInstance* placed = DSMapInstance::fromInterface(instance);
    if (!instance || !placement)
        return E_POINTER;
    if (!placed)
        return E_INVALIDARG;
    *placement = m_drawer.host().getPlacement(dc, RECT{left, top, right, bottom}, *placed);
    return S_OK;
}

HRESULT MapDrawingLock::Interface::GetFlag(long* value)
{
    if (!value)
        return E_POINTER;
    *value = m_flag;
    return S_OK;
}

HRESULT MapDrawingLock::Interface::SetFlag(long value)
{
    // Only GetFlag gives this back; no drawing request here looks at it.
    m_flag = value;
    return S_OK;
}

Status makeMapDrawingLock(MapDrawingLock*& drawer)
{
    DrawerSlot& held = slot();
    // Set before anything can fail, so `drawer` is null on each path that makes none. Callers have
    // to test it even when the status is ok.
    drawer = held.drawer.get();
    if (drawer)
        return Status::ok;
    // Without the control nothing is made, and nothing is reported: maps are then left blank.
    if (MapControlDoor* door = mapControlDoor(); !door || !door->isControlInstalled())
        return Status::ok;
    auto made = std::make_unique<MapDrawingLock>();
    // On failure `made` is destroyed on return and the slot stays empty, which is what lets the
    // next request try again.
    RETURN_IF_ERROR(made->initialise());
    held.drawer = std::move(made);
    drawer = held.drawer.get();
    return Status::ok;
}

MapDrawingLock* getMapDrawingLock()
{
    MapDrawingLock* drawer = nullptr;
    // The error is dropped, so a caller that must tell a missing control from a failed one needs
    // makeMapDrawingLock.
    ignoreStatus(makeMapDrawingLock(drawer));
    return drawer;
}

void releaseMapDrawingLock()
{
    // Pointers handed out earlier end here, the interface's too, since it is a member of the
    // drawer. A later request makes a new drawer.
    slot().drawer.reset();
}

} // namespace zentyr
