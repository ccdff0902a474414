/*
 * Keeps the values, bounds and names that a host puts into these objects and hands them back, each
 * put storing one member and its get returning it. The members do not affect each other: marking a
 * value as a range neither needs nor changes its end.
 */
#include "automation/fields/ParameterValueObjects.h"

namespace zentyr {

HRESULT CMParameterValue::get_StartValue(VARIANT* value)
{
    return answer(value, [&] { return m_start; });
}

HRESULT CMParameterValue::put_StartValue(VARIANT value)
{
    return call([&] { m_start = Variant(value); });
}

HRESULT CMParameterValue::get_EndValue(VARIANT* value)
{
    return answer(value, [&] { return m_end; });
}

HRESULT CMParameterValue::put_EndValue(VARIANT value)
{
    return call([&] { m_end = Variant(value); });
}

HRESULT CMParameterValue::get_RangeValue(VARIANT_BOOL* isRange)
{
    return answer(isRange, [&] { return m_isRange; });
}

HRESULT CMParameterValue::put_RangeValue(VARIANT_BOOL isRange)
{
    // Any number but 0 counts as true, not VARIANT_TRUE alone.
    return call([&] { m_isRange = isRange != 0; });
}

HRESULT CMParameterValue::get_rangeInfo(ZTRangeInfo* info)
{
    return answer(info, [&] { return m_rangeInfo; });
}

HRESULT CMParameterValue::put_rangeInfo(ZTRangeInfo info)
{
    return call([&] { m_rangeInfo = static_cast<std::int32_t>(info); });
}

HRESULT CMParameterValueInfo::get_ParameterValues(IParameterValues** values)
{
    // No list is made on demand: until the host puts one in, m_values is null.
    return answer(values, [&] { return m_values; });
}

HRESULT CMParameterValueInfo::putref_ParameterValues(IParameterValues* values)
{
    // The new list is taken before the old one goes, so that a list given back to its holder stays.
    return call([&] { m_values = ComPtr<IParameterValues>(values); });
}

HRESULT CMParameterValueInfo::get_parameterName(BSTR* name)
{
    return answer(name, [&] { return std::wstring_view(m_name); });
}

HRESULT CMParameterValueInfo::put_parameterName(BSTR name)
{
    // The BSTR's own length counts, so embedded nulls stay; a null BSTR empties the name.
    return call([&] { m_name = name ? std::wstring(name, SysStringLen(name)) : std::wstring(); });
}

} // namespace zentyr
