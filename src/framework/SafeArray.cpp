#include "framework/SafeArray.h"

#include <algorithm>
#include <array>
#include <new>

namespace zentyr {

std::size_t elementCount(const SAFEARRAY* array)
{
    if (!array || array->cDims == 0)
        return 0;
    std::size_t count = 1;
    for (const SAFEARRAYBOUND& bound : std::span(&array->rgsabound[0], array->cDims))
        count *= bound.cElements;
    return count;
}

SafeArray::SafeArray(VARTYPE elementType, std::size_t count, LONG lowerBound)
    : SafeArray(elementType, std::array{SAFEARRAYBOUND{static_cast<ULONG>(count), lowerBound}})
{}

SafeArray::SafeArray(VARTYPE elementType, std::span<const SAFEARRAYBOUND> bounds)
    : m_array(
          SafeArrayCreate(elementType, static_cast<UINT>(bounds.size()), const_cast<SAFEARRAYBOUND*>(bounds.data())))
{
    if (!m_array)
        throw std::bad_alloc();
}

SafeArray SafeArray::adopt(SAFEARRAY* array)
{
    SafeArray owner;
    owner.m_array = array;
    return owner;
}

SafeArray SafeArray::copyOf(SAFEARRAY* array)
{
    SafeArray copy;
    if (array && FAILED(SafeArrayCopy(array, copy.put())))
        throw std::bad_alloc();
    return copy;
}

SafeArray SafeArray::ofBytes(std::span<const std::uint8_t> bytes)
{
    SafeArray array(VT_UI1, bytes.size());
    std::ranges::copy(bytes, array.data<std::uint8_t>().begin());
    return array;
}

SafeArray SafeArray::ofVariants(std::vector<Variant> values, LONG lowerBound)
{
    SafeArray array(VT_VARIANT, values.size(), lowerBound);
    std::ranges::move(values, array.data<Variant>().begin());
    return array;
}

VARTYPE SafeArray::elementType() const
{
    VARTYPE type = VT_EMPTY;
    return m_array && SUCCEEDED(SafeArrayGetVartype(m_array, &type)) ? type : VARTYPE{VT_EMPTY};
}

void SafeArray::reset()
{
    if (SAFEARRAY* array = detach())
        SafeArrayDestroy(array);
}

SAFEARRAY** SafeArray::put()
{
    reset();
    return &m_array;
}

Variant SafeArray::toVariant() &&
{
    const VARTYPE type = elementType();
    return m_array ? Variant::adoptArray(detach(), type) : Variant();
}

HRESULT readElements(SAFEARRAY* array, std::vector<Variant>& values)
{
    if (!array)
        return E_INVALIDARG;
    VARTYPE type = VT_EMPTY;
    RETURN_IF_FAILED(SafeArrayGetVartype(array, &type));
    return readElements(array, type, values);
}

HRESULT readElements(SAFEARRAY* array, VARTYPE elementType, std::vector<Variant>& values)
{
    if (!array || (!array->pvData && elementCount(array) != 0))
        return E_INVALIDARG;
    if (elementType == VT_RECORD)
        return DISP_E_BADVARTYPE;

    std::vector<Variant> copies(elementCount(array));
    VARIANT element{};
    element.vt = VT_BYREF | elementType;
    element.byref = array->pvData;
    for (Variant& copy : copies) {
        RETURN_IF_FAILED(VariantCopyInd(&copy, &element));
        element.pbVal += array->cbElements;
    }
    values = std::move(copies);
    return S_OK;
}

} // namespace zentyr
