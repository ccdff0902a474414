/*
 * Shows the map control as a child window of its container. DoVerb leads to `activate`, which asks
 * the container's in-place site for consent and a parent, creates the window and then tells the
 * site; InPlaceDeactivate destroys the window and tells the site again. The window finds its
 * object through a raw pointer stored with it, and a non-null `m_window` is what marks the control
 * as active. What is painted comes from the shared map state.
 */
#include "companions/map/MapInPlace.h"

#include "companions/map/MapControl.h"
#include "companions/map/MapPainter.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace zentyr::map {
namespace {

constexpr const wchar_t* windowClassName = L"ZentyrMapControl";
// An inch is 25.4 mm, hence 2540 hundredths of a millimetre, the unit of OLE extents.
constexpr int himetricPerInch = 2540;

// The address of the linker's `__ImageBase` is the handle of the module that holds this code. In a
// DLL, GetModuleHandleW(nullptr) would give the host's executable instead.
HINSTANCE moduleInstance()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

// The class is registered once and shared by later controls. The check for
// ERROR_CLASS_ALREADY_EXISTS covers another thread registering it between the lookup and the call.
bool registerWindowClass(WNDPROC procedure)
{
    WNDCLASSEXW known{};
    known.cbSize = sizeof(known);
    if (GetClassInfoExW(moduleInstance(), windowClassName, &known))
        return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // The map is drawn to fit the whole client area, so a change of size makes all of it stale,
    // not just the uncovered strip.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = moduleInstance();
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = windowClassName;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Nulls the out pointer before failing, as COM expects, so that a caller never releases a stray
// value.
template <class T>
HRESULT noObject(T** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    return E_NOTIMPL;
}

} // namespace

MapInPlaceObject::~MapInPlaceObject()
{
    // The window holds a raw pointer to this object, so it must go first. The messages sent while
    // it is destroyed still find the members alive.
    destroyWindow();
}

void MapInPlaceObject::destroyWindow()
{
    if (m_window)
        DestroyWindow(m_window); // clears m_window as the window goes
    m_window = nullptr;
}

LRESULT CALLBACK MapInPlaceObject::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object's pointer arrives with this message. Messages sent before it find no object,
    // which is why `self` is tested below.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<MapInPlaceObject*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_ERASEBKGND: return 1; // the map paints all of its area
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        // BeginPaint and EndPaint run even when nothing is drawn; without them the area would stay
        // invalid and WM_PAINT would keep coming.
        const HDC device = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        if (self && device && client.right > 0 && client.bottom > 0 && self->m_state->redraws)
            printOnto(device, *self->m_state, 0, 0, client.right, client.bottom, false);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_NCDESTROY:
        // Also reached when the container destroys the parent window, so `m_window` does not keep
        // a dead handle. If creation fails partway, `m_window` was not yet set and the comparison
        // leaves it alone.
        if (self && self->m_window == window)
            self->m_window = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HRESULT MapInPlaceObject::SetClientSite(IOleClientSite* site)
{
    m_site = ComPtr<IOleClientSite>(site);
    return S_OK;
}

HRESULT MapInPlaceObject::GetClientSite(IOleClientSite** site)
{
    if (!site)
        return E_POINTER;
    *site = m_site.get();
    // The caller receives a reference of its own and must release it.
    if (*site)
        (*site)->AddRef();
    return S_OK;
}

HRESULT MapInPlaceObject::Close(DWORD)
{
    // The save option is ignored; closing only ends the in-place activity.
    return InPlaceDeactivate();
}

HRESULT MapInPlaceObject::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    return noObject(moniker);
}

HRESULT MapInPlaceObject::GetClipboardData(DWORD, IDataObject** data)
{
    return noObject(data);
}

HRESULT MapInPlaceObject::EnumVerbs(IEnumOLEVERB** verbs)
{
    if (!verbs)
        return E_POINTER;
    *verbs = nullptr;
    return OLEOBJ_E_NOVERBS;
}

HRESULT MapInPlaceObject::GetUserClassID(CLSID* classId)
{
    if (!classId)
        return E_POINTER;
    *classId = controlClassId;
    return S_OK;
}

HRESULT MapInPlaceObject::GetUserType(DWORD, LPOLESTR* type)
{
    if (!type)
        return E_POINTER;
    *type = nullptr;
    // A success code that sends the caller to the registry for the type name.
    return OLE_S_USEREG;
}

HRESULT MapInPlaceObject::SetExtent(DWORD aspect, SIZEL* size)
{
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!size || size->cx < 0 || size->cy < 0)
        return E_INVALIDARG;
    m_extent = *size;
    // Set here alone: SetObjectRects updates the extent but not this flag, so `setExtentArea`
    // still answers none for a container that has only moved the window.
    m_extentSet = true;
    return S_OK;
}

std::optional<SIZE> MapInPlaceObject::setExtentArea() const
{
    if (!m_extentSet)
        return std::nullopt;
    // MulDiv rounds to the nearest pixel and does not overflow in the product: 15875 * 96 / 2540 =
    // 600.
    return SIZE{MulDiv(m_extent.cx, 96, himetricPerInch), MulDiv(m_extent.cy, 96, himetricPerInch)};
}

HRESULT MapInPlaceObject::GetExtent(DWORD aspect, SIZEL* size)
{
    if (!size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    *size = m_extent;
    return S_OK;
}

HRESULT MapInPlaceObject::Advise(IAdviseSink*, DWORD* connection)
{
    if (connection)
        *connection = 0;
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT MapInPlaceObject::EnumAdvise(IEnumSTATDATA** advises)
{
    if (!advises)
        return E_POINTER;
    *advises = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT MapInPlaceObject::GetMiscStatus(DWORD aspect, DWORD* status)
{
    if (!status)
        return E_POINTER;
    *status = aspect == DVASPECT_CONTENT ? OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT |
                                               OLEMISC_SETCLIENTSITEFIRST | OLEMISC_RECOMPOSEONRESIZE
                                         : 0;
    return S_OK;
}

HRESULT MapInPlaceObject::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT position)
{
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
    // A site given with the verb takes precedence over the stored one. UI activation is handled as
    // plain in-place activation.
    case OLEIVERB_UIACTIVATE: return activate(site ? site : m_site.get(), parent, position);
    case OLEIVERB_HIDE:
        // Hiding keeps the window, so the control stays active and a later show verb reveals the
        // same window.
        if (m_window)
            ShowWindow(m_window, SW_HIDE);
        return S_OK;
    }
    // Negative numbers are verbs that OLE defines; an unknown positive one gets a success code, as
    // OLE prescribes.
    return verb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
}

HRESULT MapInPlaceObject::activate(IOleClientSite* site, HWND parent, LPCRECT position)
{
    // Already active: the window is shown without taking the activation, and moved only when a
    // position came along. The site is not told a second time.
    if (m_window) {
        ShowWindow(m_window, SW_SHOWNA);
        return position ? SetObjectRects(position, nullptr) : S_OK;
    }
    // A container with an in-place site names the parent window; one without gives it with the verb.
    ComPtr<IOleInPlaceSite> inPlaceSite;
    if (site)
        site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(inPlaceSite.put()));
    if (inPlaceSite) {
        // A refusal comes as S_FALSE, which SUCCEEDED would accept, hence the comparison with
        // S_OK.
        if (inPlaceSite->CanInPlaceActivate() != S_OK)
            return E_FAIL;
        HWND siteWindow = nullptr;
        if (SUCCEEDED(inPlaceSite->GetWindow(&siteWindow)) && siteWindow)
            parent = siteWindow;
    }
    // The first activation needs a position, since the window is created at it.
    if (!parent || !IsWindow(parent) || !position)
        return E_INVALIDARG;
    if (!registerWindowClass(&MapInPlaceObject::windowProcedure))
        return HRESULT_FROM_WIN32(GetLastError());
    const HWND made = CreateWindowExW(0, windowClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, position->left,
                                      position->top, position->right - position->left, position->bottom - position->top,
                                      parent, nullptr, moduleInstance(), this);
    if (!made)
        return HRESULT_FROM_WIN32(GetLastError());
    m_window = made;
    if (inPlaceSite) {
        inPlaceSite->OnInPlaceActivate();
        // Kept only once the window exists and the site has been told, so InPlaceDeactivate
        // notifies just a site that heard of the activation.
        m_inPlaceSite = std::move(inPlaceSite);
    }
    return S_OK;
}

HRESULT MapInPlaceObject::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = m_window;
    return m_window ? S_OK : E_FAIL;
}

HRESULT MapInPlaceObject::InPlaceDeactivate()
{
    // Makes repeated calls harmless, including Close on a control that was never activated.
    if (!m_window)
        return S_OK;
    destroyWindow();
    if (m_inPlaceSite) {
        m_inPlaceSite->OnInPlaceDeactivate();
        m_inPlaceSite.reset();
    }
    return S_OK;
}

HRESULT MapInPlaceObject::SetObjectRects(LPCRECT position, LPCRECT)
{
    if (!position)
        return E_POINTER;
    if (!m_window)
        return E_UNEXPECTED;
    const int width = position->right - position->left;
    const int height = position->bottom - position->top;
    if (width < 0 || height < 0)
        return E_INVALIDARG;
    if (!MoveWindow(m_window, position->left, position->top, width, height, FALSE))
        return HRESULT_FROM_WIN32(GetLastError());
    // The extent follows the window: 192 pixels wide becomes 192 * 2540 / 96 = 5080.
    m_extent = {MulDiv(width, himetricPerInch, 96), MulDiv(height, himetricPerInch, 96)};
    return S_OK;
}

} // namespace zentyr::map
