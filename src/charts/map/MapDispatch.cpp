/*
 * Wraps late-bound calls on one automation object. Every get, put and call goes through invoke,
 * which lays out the arguments and throws MapControlFailure on a failed result; number, whole and
 * text then convert the answer and throw the same type when it does not convert.
 */
#include "charts/map/MapDispatch.h"

#include <vector>

namespace zentyr {

MapDispatch MapDispatch::create(REFCLSID classId)
{
    ComPtr<IDispatch> made;
    if (const HRESULT result = made.createInstance(classId); FAILED(result))
        throw MapControlFailure{result};
    return MapDispatch(std::move(made));
}

Variant MapDispatch::invoke(DISPID member, WORD flags, std::initializer_list<Variant> arguments,
                            const Variant* value) const
{
    if (!m_object)
        throw MapControlFailure{E_POINTER};
    // Arguments go in last first; a put's value is the one named argument, after them all.
    std::vector<VARIANT> reversed;
    // The entries are shallow copies: the argument list still owns its strings and objects, so
    // nothing here is cleared after the call.
    reversed.reserve(arguments.size() + 1);
    if (value)
        reversed.push_back(*value);
    // A call with {A, B} puts B at index 0 and A at index 1; a put has its value at index 0.
    for (auto each = arguments.end(); each != arguments.begin();)
        reversed.push_back(*--each);
    // Automation requires a put's value to be named by this id.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{reversed.data(), value ? &named : nullptr, static_cast<UINT>(reversed.size()),
                          value ? 1u : 0u};
    Variant result;
    EXCEPINFO exception{};
    const HRESULT code = m_object->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                          value ? nullptr : result.put(), &exception, nullptr);
    if (FAILED(code)) {
        MapControlFailure failure{code};
        // The description is copied before the strings are freed; the caller of Invoke owns all
        // three, and SysFreeString accepts null.
        if (exception.bstrDescription)
            failure.description.assign(exception.bstrDescription, SysStringLen(exception.bstrDescription));
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrHelpFile);
        throw failure;
    }
    return result;
}

Variant MapDispatch::value(DISPID member, std::initializer_list<Variant> arguments) const
{
    // Both flags are passed because a member may be implemented as a property or as a method.
    return invoke(member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, arguments, nullptr);
}

MapDispatch MapDispatch::object(DISPID member, std::initializer_list<Variant> arguments) const
{
    const Variant answer = value(member, arguments);
    if (answer.vt != VT_DISPATCH || !answer.pdispVal)
        throw MapControlFailure{DISP_E_TYPEMISMATCH};
    return MapDispatch(ComPtr<IDispatch>(answer.pdispVal));
}

double MapDispatch::number(DISPID member) const
{
    Variant answer = value(member);
    if (FAILED(answer.changeType(VT_R8)))
        throw MapControlFailure{DISP_E_TYPEMISMATCH};
    return answer.dblVal;
}

long MapDispatch::whole(DISPID member) const
{
    Variant answer = value(member);
    if (FAILED(answer.changeType(VT_I4)))
        throw MapControlFailure{DISP_E_TYPEMISMATCH};
    return answer.lVal;
}

std::wstring MapDispatch::text(DISPID member) const
{
    Variant answer = value(member);
    if (FAILED(answer.changeType(VT_BSTR)))
        throw MapControlFailure{DISP_E_TYPEMISMATCH};
    // A null BSTR stands for an empty string, and the explicit length keeps embedded nulls.
    return answer.bstrVal ? std::wstring(answer.bstrVal, SysStringLen(answer.bstrVal)) : std::wstring();
}

void MapDispatch::put(DISPID member, const Variant& value) const
{
    invoke(member, DISPATCH_PROPERTYPUT, {}, &value);
}

Variant MapDispatch::call(DISPID member, std::initializer_list<Variant> arguments) const
{
    return invoke(member, DISPATCH_METHOD, arguments, nullptr);
}

} // namespace zentyr
