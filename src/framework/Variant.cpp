#include "framework/Variant.h"

#include <new>
#include <utility>

namespace zentyr {
namespace {

void throwIfOutOfMemory(HRESULT result)
{
    if (result == E_OUTOFMEMORY)
        throw std::bad_alloc();
}

Variant ofType(VARTYPE type)
{
    Variant value;
    value.vt = type;
    return value;
}

std::optional<Variant> converted(const VARIANT& argument, VARTYPE type)
{
    Variant value;
    const HRESULT result = VariantChangeType(&value, const_cast<VARIANT*>(&dereference(argument)), 0, type);
    throwIfOutOfMemory(result);
    if (FAILED(result))
        return std::nullopt;
    return value;
}

} // namespace

Variant::Variant(bool value) : Variant()
{
    vt = VT_BOOL;
    boolVal = toVariantBool(value);
}

Variant::Variant(short value) : Variant()
{
    vt = VT_I2;
    iVal = value;
}

Variant::Variant(int value) : Variant(static_cast<long>(value)) {}

Variant::Variant(long value) : Variant()
{
    vt = VT_I4;
    lVal = value;
}

Variant::Variant(double value) : Variant()
{
    vt = VT_R8;
    dblVal = value;
}

Variant::Variant(CY value) : Variant()
{
    vt = VT_CY;
    cyVal = value;
}

Variant::Variant(std::wstring_view text) : Variant(Bstr(text)) {}

Variant::Variant(Bstr text) : Variant()
{
    vt = VT_BSTR;
    bstrVal = text.detach();
}

Variant::Variant(IDispatch* object) : Variant()
{
    vt = VT_DISPATCH;
    pdispVal = ComPtr<IDispatch>(object).detach();
}

Variant::Variant(IUnknown* object) : Variant()
{
    vt = VT_UNKNOWN;
    punkVal = ComPtr<IUnknown>(object).detach();
}

Variant::Variant(const VARIANT& value) : Variant()
{
    throwIfOutOfMemory(VariantCopyInd(this, const_cast<VARIANT*>(&dereference(value))));
}

Variant::Variant(const Variant& other) : Variant()
{
    throwIfOutOfMemory(other.copyTo(this));
}

Variant& Variant::operator=(Variant other) noexcept
{
    std::swap<VARIANT>(*this, other);
    return *this;
}

Variant Variant::null()
{
    return ofType(VT_NULL);
}

Variant Variant::fromDate(DATE value)
{
    Variant result = ofType(VT_DATE);
    result.date = value;
    return result;
}

Variant Variant::missing()
{
    Variant result = ofType(VT_ERROR);
    result.scode = DISP_E_PARAMNOTFOUND;
    return result;
}

Variant Variant::adopt(const VARIANT& value)
{
    Variant result;
    *result.put() = value;
    return result;
}

Variant Variant::adoptArray(SAFEARRAY* array, VARTYPE elementType)
{
    Variant result = ofType(VT_ARRAY | elementType);
    result.parray = array;
    return result;
}

HRESULT Variant::changeType(VARTYPE newType)
{
    Variant value;
    RETURN_IF_FAILED(VariantChangeType(&value, this, 0, newType));
    *this = std::move(value);
    return S_OK;
}

void Variant::reset()
{
    if (vt == VT_EMPTY)
        return;
    VARIANT value = detach();
    VariantClear(&value);
}

VARIANT Variant::detach() noexcept
{
    return std::exchange<VARIANT>(*this, VARIANT{});
}

VARIANT* Variant::put()
{
    reset();
    return this;
}

HRESULT Variant::copyTo(VARIANT* result) const
{
    if (!result)
        return E_POINTER;
    VariantInit(result);
    return VariantCopy(result, const_cast<Variant*>(this));
}

const VARIANT& dereference(const VARIANT& argument)
{
    // The automation rules allow one level: a referenced variant is never itself a reference to a variant.
    const bool isVariable = argument.vt == (VT_BYREF | VT_VARIANT) && argument.pvarVal;
    return isVariable ? *argument.pvarVal : argument;
}

bool isMissing(const VARIANT& argument)
{
    const VARIANT& value = dereference(argument);
    return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

std::optional<bool> variantToBool(const VARIANT& argument)
{
    const auto value = converted(argument, VT_BOOL);
    return value ? std::optional(value->boolVal != VARIANT_FALSE) : std::nullopt;
}

std::optional<std::int32_t> variantToInt(const VARIANT& argument)
{
    const auto value = converted(argument, VT_I4);
    return value ? std::optional<std::int32_t>(value->lVal) : std::nullopt;
}

std::optional<double> variantToDouble(const VARIANT& argument)
{
    const auto value = converted(argument, VT_R8);
    return value ? std::optional(value->dblVal) : std::nullopt;
}

std::optional<DATE> variantToDate(const VARIANT& argument)
{
    const auto value = converted(argument, VT_DATE);
    return value ? std::optional(value->date) : std::nullopt;
}

std::optional<std::wstring> variantToString(const VARIANT& argument)
{
    const auto value = converted(argument, VT_BSTR);
    return value ? std::optional(std::wstring(bstrView(value->bstrVal))) : std::nullopt;
}

IUnknown* variantObject(const VARIANT& argument)
{
    const VARIANT& value = dereference(argument);
    switch (value.vt) {
    case VT_DISPATCH:
    case VT_UNKNOWN: return value.punkVal;
    case VT_BYREF | VT_DISPATCH:
    case VT_BYREF | VT_UNKNOWN: return value.ppunkVal ? *value.ppunkVal : nullptr;
    default: return nullptr;
    }
}

SAFEARRAY* variantArray(const VARIANT& argument)
{
    const VARIANT& value = dereference(argument);
    if (!(value.vt & VT_ARRAY))
        return nullptr;
    if (value.vt & VT_BYREF)
        return value.pparray ? *value.pparray : nullptr;
    return value.parray;
}

} // namespace zentyr
