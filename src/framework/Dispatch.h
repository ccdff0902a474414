// Dispatch<I> implements the IDispatch half of the dual interface I from its description in the module's type library.
//
//     class Counter final : public ComObject<Dispatch<ICounter>, SupportsErrorInfo<ICounter>> { ... };
#pragma once

#include "framework/ComObject.h"
#include "framework/DispatchType.h"
#include "framework/TypeLibrary.h"

namespace zentyr {

template <class Interface>
class Dispatch : public Interface
{
public:
    using ImplementedInterface = Interface;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        return comBoundary([&] { return dispatchType().getTypeInfoCount(count); });
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        return comBoundary([&] { return dispatchType().getTypeInfo(index, info); });
    }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        return comBoundary([&] { return dispatchType().getIDsOfNames(names, count, ids); });
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                                     EXCEPINFO* exception, UINT* badArgument) override
    {
        return comBoundary([&] {
            Interface* instance = this;
            return dispatchType().invoke(instance, member, flags, arguments, result, exception, badArgument);
        });
    }

    static const DispatchType& dispatchType()
    {
        static const DispatchType type(findTypeInfo(__uuidof(Interface)));
        return type;
    }
};

} // namespace zentyr
