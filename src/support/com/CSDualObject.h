// CSDualObject is a COM object that scripts can call, and that the server recognises when a host hands it back. A class
// names its dual interface through Dual, which brings IDispatch and ISupportErrorInfo; each member is then a line:
//
//     class CMPage : public Dual<CSDualWrapperObject, IPage> {
//         STDMETHODIMP get_PageNumber(LONG* number) override { return answer(number, [&] { return m_number; }); }
//         STDMETHODIMP Render() override { return call([&] { return m_page.render(); }); }
//     };
//
// See Proxy.h and Collection.h for the two kinds that most automation objects are.
#pragma once

#include "framework/Dispatch.h"
#include "framework/ErrorInfo.h"
#include "support/com/AutomationCall.h"
#include "support/com/CSCOMObject.h"
#include "support/com/ReturnValue.h"

namespace zentyr {

class CSDualObject;

/// Private to the module: it is never marshalled, so only our own objects answer it.
struct IObjectIdentity : IUnknown
{
    virtual CSDualObject* STDMETHODCALLTYPE getObject() = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IObjectIdentity, 0x5E1C7B42, 0x93D6, 0x4A0F, 0x8B, 0x27, 0x61, 0xC4, 0xE9, 0x0A, 0xD3, 0x58)

namespace zentyr {

class CSDualObject : public Implements<CSCOMObject, IObjectIdentity>
{
    DECLARE_CLASS(CSDualObject, CSCOMObject)

public:
    CSDualObject* STDMETHODCALLTYPE getObject() final { return this; }

    /// The id of the object's dual interface, under which it raises its errors; IID_NULL if it has none.
    virtual const IID& getDispatchIID() const { return IID_NULL; }

    /// Empty if the type library does not describe the object.
    ComPtr<ITypeInfo> getTypeInfo() const { return findTypeInfo(getDispatchIID()); }

protected:
    /// Runs a member's body in the frame of AutomationCall.h.
    template <class Body>
    HRESULT call(Body&& body) const noexcept
    {
        return automationCall(getDispatchIID(), std::forward<Body>(body));
    }

    /// The same for a body that fills an out-argument, which is checked and cleared first.
    template <class Out, class Body>
    HRESULT call(Out* result, Body&& body) const noexcept
    {
        RETURN_IF_FAILED(clearResult(result));
        return call(std::forward<Body>(body));
    }

    /// A member that cannot fail: hands out what the getter gives, converted as in ReturnValue.h.
    template <class Out, class Getter>
    HRESULT answer(Out* result, Getter&& getter) const noexcept
    {
        return call(result, [&] { return returnValue(getter(), result); });
    }
};

/// Our object behind any of its interfaces; null for a foreign object or none.
CSDualObject* getCOMObjectFromInterface(IUnknown* object);

template <class Class>
Class* getCOMObjectFromInterface(IUnknown* object)
{
    return dynamic_cast<Class*>(getCOMObjectFromInterface(object));
}

/// The member id of every `Name` property.
constexpr DISPID nameMemberId = -800;

/// Dispatch<I> as all of the server's dual interfaces have it.
template <class Interface>
class DualInterface : public Dispatch<Interface>
{
public:
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* arguments,
                                     VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override
    {
        // Form designers ask for an object's name under the id of their own extender property.
        constexpr auto extenderNameId = static_cast<DISPID>(0x80010000);
        return Dispatch<Interface>::Invoke(member == extenderNameId ? nameMemberId : member, reserved, locale, flags,
                                           arguments, result, exception, badArgument);
    }
};

/// `Base`, a CSDualObject, with `Interface` as its dual interface. A dual interface of the base can still be asked for,
/// but IDispatch and errors are now this one's.
template <class Base, class Interface, class... Others>
class Dual : public Implements<Base, DualInterface<Interface>, SupportsErrorInfo<Interface>, Others...>
{
public:
    using Dual::Implements::Implements;

    const IID& getDispatchIID() const override { return __uuidof(Interface); }
};

} // namespace zentyr
