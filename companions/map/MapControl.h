// The map control's automation objects. Hosts bind every member by its dispatch id (docs/map-control.md).
#pragma once

#include "companions/map/MapState.h"
#include "framework/ComObject.h"
#include "framework/ConnectionPoint.h"

#include <memory>

namespace zentyr::map {

// {BB5C2B23-F30E-11D0-9DB6-00AA00A478BC} and the classes made beside it.
extern const CLSID controlClassId;
extern const CLSID fieldListClassId;
extern const CLSID rectangleClassId;
extern const CLSID pointClassId;
extern const CLSID coordSysClassId;
extern const CLSID datumClassId;
extern const CLSID affineClassId;
/// The outgoing interface of the control's events, a dispatch interface.
extern const IID controlEventsId;

/// An object whose members are reached through IDispatch::Invoke alone.
class DispatchObject : public ComObject<IDispatch>
{
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                                     EXCEPINFO* exception, UINT* badArgument) override;

    struct Call
    {
        DISPID member;
        WORD flags;
        DISPPARAMS* arguments;
        VARIANT* result;

        bool isGet() const { return flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD); }
        bool isPut() const { return flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF); }
        /// The value of a put, passed as the one named argument, comes last.
        UINT count() const { return arguments ? arguments->cArgs : 0; }
        /// The argument at this place, first is 0; for a put, the value is `value()`.
        const VARIANT* argument(UINT place) const;
        const VARIANT& value() const;
        VARIANT* reference(UINT place) const;
    };

    /// Thrown with the text that the caller's exception information carries.
    struct Refusal
    {
        HRESULT code;
        std::wstring text;
    };

protected:
    /// S_OK when the member answered; DISP_E_MEMBERNOTFOUND for one the object does not have.
    virtual HRESULT invoke(const Call& call) = 0;
};

class MapControl;

/// Makes a control with its own state.
ComPtr<MapControl> makeMapControl();
HRESULT createMapControl(REFIID interfaceId, void** result);
HRESULT createFieldList(REFIID interfaceId, void** result);
HRESULT createMapPoint(REFIID interfaceId, void** result);
HRESULT createMapRectangle(REFIID interfaceId, void** result);
HRESULT createPlainObject(REFIID interfaceId, void** result);
/// A rectangle object that holds the bounds.
ComPtr<IDispatch> makeRectangleObject(const MapBounds& bounds);

} // namespace zentyr::map
