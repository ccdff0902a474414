// The map control active in place: a child window of its container that shows the map and whose client area is the
// area in which the control converts points. A container activates it with DoVerb, giving the parent window and the
// position, either directly or through its in-place site, and moves it with SetObjectRects.
#pragma once

#include "companions/map/MapState.h"
#include "framework/ComPtr.h"
#include "framework/InnerObject.h"

#include <ole2.h>

#include <memory>
#include <optional>

namespace zentyr::map {

class MapInPlaceObject final : public InnerObject<IOleObject, IOleInPlaceObject>
{
public:
    MapInPlaceObject(IUnknown& outer, std::shared_ptr<MapState> state) : InnerObject(outer), m_state(std::move(state))
    {}
    ~MapInPlaceObject() override;

    /// The control's window, or null while it is not active in place.
    HWND window() const { return m_window; }
    /// The extent that the container set (SetExtent) in pixels at 96 an inch: the area in which the control shows
    /// its map while it has no window. None until the container sets one.
    std::optional<SIZE> setExtentArea() const;
    void destroyWindow();

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject** data) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                                     LPCRECT position) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override;
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* classId) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR* type) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return OLE_E_NOCONNECTION; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** advises) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return INPLACE_E_NOTUNDOABLE; }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HRESULT activate(IOleClientSite* site, HWND parent, LPCRECT position);

    std::shared_ptr<MapState> m_state;
    ComPtr<IOleClientSite> m_site;
    ComPtr<IOleInPlaceSite> m_inPlaceSite;
    HWND m_window = nullptr;
    /// The extent in hundredths of a millimetre: 600 pixels at 96 dots an inch.
    SIZEL m_extent{15875, 15875};
    /// Whether the container has set the extent, which then holds for the control without a window.
    bool m_extentSet = false;
};

} // namespace zentyr::map
