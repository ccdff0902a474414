// A reference to one automation object of the map control, whose members are bound by dispatch id alone: a get, a put
// or a call of one id with its arguments in order. A call that the control refuses becomes a MapControlFailure, which
// the control host catches at the edge of each of its operations, so that one failing call ends the operation and
// nothing passes on to its caller.
//
//     MapDispatch layers = control.object(MapControlId::layers);
//     layers.call(MapLayersId::add, {Variant(L"World Countries.zml"), Variant(1L)});
//     const long count = layers.whole(MapLayersId::count);
#pragma once

#include "framework/ComPtr.h"
#include "framework/Variant.h"

#include <initializer_list>
#include <string>

namespace zentyr {

/// A call of the map control that failed, with what the control said of it (empty when it said nothing).
struct MapControlFailure
{
    HRESULT code = E_FAIL;
    std::wstring description;
};

class MapDispatch
{
public:
    MapDispatch() = default;
    explicit MapDispatch(ComPtr<IDispatch> object) : m_object(std::move(object)) {}
    /// An object of the control's library made by its class id.
    static MapDispatch create(REFCLSID classId);

    explicit operator bool() const { return static_cast<bool>(m_object); }
    IDispatch* get() const { return m_object.get(); }

    Variant value(DISPID member, std::initializer_list<Variant> arguments = {}) const;
    /// The object that a property or method answers; a failure when it answers none.
    MapDispatch object(DISPID member, std::initializer_list<Variant> arguments = {}) const;
    double number(DISPID member) const;
    long whole(DISPID member) const;
    std::wstring text(DISPID member) const;
    void put(DISPID member, const Variant& value) const;
    Variant call(DISPID member, std::initializer_list<Variant> arguments = {}) const;

private:
    Variant invoke(DISPID member, WORD flags, std::initializer_list<Variant> arguments, const Variant* value) const;

    ComPtr<IDispatch> m_object;
};

} // namespace zentyr
