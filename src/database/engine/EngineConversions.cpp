/*
 * Builds the VARIANTs and property objects that are handed to the query engine, and compares
 * VARIANTs by type and value. A parameter's values go from cached value to bytes and then to a
 * Variant; bounds are paired into engine range objects, and several items end up in one SAFEARRAY.
 * In the functions that return a Status, failed engine calls go through getComErrorDescription,
 * which reports them, while variantsEqual and createConnectionProperty hand the raw HRESULT to
 * their caller.
 */
#include "database/engine/EngineConversions.h"

#include "database/engine/EngineErrors.h"
#include "fields/values/DSCachedDataValue.h"
#include "parameters/DSPromptingVarValue.h"
#include "support/errors/ErrorChain.h"

#include <cmath>
#include <cstring>

namespace zentyr {
namespace {

// A missing value, or one whose bytes cannot be fetched, becomes an empty Variant and not an
// error, so it still takes its place as an item or a bound.
Variant valueVariant(const DSCachedDataValue* value, ValueType type)
{
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)))
        return {};
    return variantFromValue(bytes, type);
}

Status makeRange(IQueryEngine& engine, const ParameterRange& range, ValueType type, Variant& variant)
{
    using namespace RangeFlag;
    // An open side is passed as an empty Variant, and its stored bound is not read.
    const Variant low = range.flags & noLowerBound ? Variant() : valueVariant(range.start, type);
    const Variant high = range.flags & noUpperBound ? Variant() : valueVariant(range.end, type);
    variant = Variant();
    return getComErrorDescription(engine.createRange(low, high, (range.flags & includesLowerBound) != 0,
                                                     (range.flags & includesUpperBound) != 0, variant));
}

/// A one-dimensional array of VARIANTs, from 0.
Status makeArray(std::vector<Variant>& items, Variant& variant)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(items.size()));
    if (!array)
        return reportError(Status::memoryFull);
    VARIANT* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)))) {
        SafeArrayDestroy(array);
        return reportError(Status::memoryFull);
    }
    // Detaching gives up each item's ownership: its string or object belongs to the array from
    // here on and is not released a second time when `items` goes away.
    for (std::size_t i = 0; i < items.size(); ++i)
        data[i] = items[i].detach();
    SafeArrayUnaccessData(array);
    variant = Variant();
    variant.vt = VT_ARRAY | VT_VARIANT;
    variant.parray = array;
    return Status::ok;
}

template <typename T>
bool sameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

constexpr std::pair<std::wstring_view, std::wstring_view> preQueryEngineNames[] = {
    {L"Server Type", QEPropertyName::serverType},
    {L"Server Name", QEPropertyName::serverName},
    {L"Database Name", QEPropertyName::databaseName},
};

} // namespace

Status variantFromParameterValues(IQueryEngine& engine, const DSPromptingVarValue& values, ValueType type,
                                  Variant& variant)
{
    std::vector<Variant> items;
    if (values.isRange()) {
        for (std::size_t i = 0; i < values.getNumberOfRanges(); ++i)
            RETURN_IF_ERROR(makeRange(engine, values.getRange(i), type, items.emplace_back()));
    } else {
        for (std::size_t i = 0; i < values.getNumberOfDiscreteValues(); ++i)
            items.push_back(valueVariant(values.getDiscreteValueObject(i), type));
    }
    // One item is passed bare, with no array around it. Three discrete values give an array with
    // the indexes 0 to 2. A range that fails has already returned and left `variant` as it was.
    if (items.size() == 1) {
        variant = std::move(items.front());
        return Status::ok;
    }
    if (items.empty()) {
        variant = Variant();
        return Status::ok;
    }
    return makeArray(items, variant);
}

HRESULT variantsEqual(const VARIANT& a, const VARIANT& b, bool& equal)
{
    equal = false;
    // Nothing is converted: a VT_I2 of 5 and a VT_I4 of 5 are unequal, with S_OK. Below, types of
    // one width share a union member, since equal bits of the same type mean equal values.
    if (a.vt != b.vt)
        return S_OK;
    switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL: equal = true; break;
    case VT_I1:
    case VT_UI1: equal = a.bVal == b.bVal; break;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: equal = a.uiVal == b.uiVal; break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR: equal = a.ulVal == b.ulVal; break;
    // Objects are equal when the two interface pointers are the same; their contents are not
    // asked.
    case VT_DISPATCH:
    case VT_UNKNOWN: equal = a.punkVal == b.punkVal; break;
    case VT_R4: equal = a.fltVal == b.fltVal; break;
    case VT_R8:
    case VT_DATE: equal = a.dblVal == b.dblVal; break;
    case VT_CY: equal = a.cyVal.int64 == b.cyVal.int64; break;
    case VT_DECIMAL: equal = sameBytes(a.decVal, b.decVal); break;
    case VT_BSTR: {
        // The lengths are in bytes and are compared first, so memcmp stays inside both strings.
        // Text after an embedded zero counts too.
        const UINT length = SysStringByteLen(a.bstrVal);
        equal = length == SysStringByteLen(b.bstrVal) && std::memcmp(a.bstrVal, b.bstrVal, length) == 0;
        break;
    }
    default: return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT createConnectionProperty(IQueryEngine& engine, bool preQueryEngine, std::wstring_view name,
                                 const VARIANT& value, ComPtr<IQEProperty>& property)
{
    RETURN_IF_FAILED(engine.createProperty(property.put()));
    // The name has to be translated before it is set. One that is not in the table is passed on as
    // it is.
    if (preQueryEngine) {
        for (const auto& [older, newer] : preQueryEngineNames) {
            if (name == older)
                name = newer;
        }
    }
    RETURN_IF_FAILED(property->setName(name));
    const bool isBoolean = value.vt == VT_BOOL;
    property->setValueType(isBoolean ? QEValueType::boolean : QEValueType::string);
    // The conversion works on a copy, as `value` belongs to the caller. A VT_I4 of 5 is set as the
    // text "5".
    Variant converted(value);
    if (!isBoolean && converted.vt != VT_BSTR)
        RETURN_IF_FAILED(converted.changeType(VT_BSTR));
    if (const HRESULT result = property->setValue(converted); FAILED(result)) {
        property.reset();
        return result;
    }
    return S_OK;
}

Status mergeConnectionProperties(IQEProperties* source, IQEProperties* target)
{
    if (!source || !target)
        return Status::notSupported;
    // The walk ends at the first null property. The old entry goes before the new one is added, so
    // the two do not meet under one name. An error stops the merge, and what was merged before it
    // stays in `target`.
    for (std::size_t i = 0; IQEProperty* property = source->at(i); ++i) {
        if (target->find(property->name()))
            RETURN_IF_ERROR(getComErrorDescription(target->remove(property->name())));
        RETURN_IF_ERROR(getComErrorDescription(target->add(property)));
    }
    return Status::ok;
}

} // namespace zentyr
