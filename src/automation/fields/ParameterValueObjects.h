// The objects with which a host builds named parameter values without a report: a value or a range, a list of them, a
// parameter's name with its list, and a list of those. They keep what the host puts in, unchecked, and give it back.
#pragma once

#include "framework/Variant.h"
#include "interfaces/ZentyrReports.h"
#include "support/com/CSDualWrapperObject.h"
#include "support/com/Collection.h"

#include <vector>

namespace zentyr {

class CMParameterValue final : public Dual<CSDualWrapperObject, IParameterValue>
{
    DECLARE_CLASS(CMParameterValue, CSDualWrapperObject)

public:
    STDMETHODIMP get_StartValue(VARIANT* value) override;
    STDMETHODIMP put_StartValue(VARIANT value) override;
    STDMETHODIMP get_EndValue(VARIANT* value) override;
    STDMETHODIMP put_EndValue(VARIANT value) override;
    STDMETHODIMP get_RangeValue(VARIANT_BOOL* isRange) override;
    STDMETHODIMP put_RangeValue(VARIANT_BOOL isRange) override;
    STDMETHODIMP get_rangeInfo(ZTRangeInfo* info) override;
    STDMETHODIMP put_rangeInfo(ZTRangeInfo info) override;

private:
    Variant m_start;
    Variant m_end;
    bool m_isRange = false;
    std::int32_t m_rangeInfo = 0;
};

/// An ordered list of entries, each held with one reference. The same entry may be in it more than once.
template <class Derived, class Interface, class Entry>
class ParameterEntryList : public Collection<Derived, Interface>
{
public:
    std::int32_t getCount() const override { return static_cast<std::int32_t>(m_entries.size()); }

    ComPtr<IDispatch> getItem(std::int32_t position) const override
    {
        return queryInterface<IDispatch>(m_entries[static_cast<std::size_t>(position) - 1].get());
    }

    STDMETHODIMP get_Item(long index, Entry** entry) override
    {
        return this->call(entry, [&]() -> HRESULT {
            std::int32_t position = 0;
            RETURN_IF_FAILED(this->readPosition(Variant(static_cast<int>(index)), position));
            return returnValue(m_entries[static_cast<std::size_t>(position) - 1], entry);
        });
    }

    STDMETHODIMP Add(Entry* entry) override
    {
        return this->call([&]() -> HRESULT {
            if (!entry)
                return E_POINTER;
            m_entries.emplace_back(entry);
            return S_OK;
        });
    }

    STDMETHODIMP Delete(long index) override
    {
        return this->call([&]() -> HRESULT {
            std::int32_t position = 0;
            RETURN_IF_FAILED(this->readPosition(Variant(static_cast<int>(index)), position));
            m_entries.erase(m_entries.begin() + (position - 1));
            return S_OK;
        });
    }

private:
    std::vector<ComPtr<Entry>> m_entries;
};

class CMParameterValues final : public ParameterEntryList<CMParameterValues, IParameterValues, IParameterValue>
{
    DECLARE_CLASS(CMParameterValues, CSCollection)
};

class CMParameterValueInfo final : public Dual<CSDualWrapperObject, IParameterValueInfo>
{
    DECLARE_CLASS(CMParameterValueInfo, CSDualWrapperObject)

public:
    STDMETHODIMP get_ParameterValues(IParameterValues** values) override;
    STDMETHODIMP putref_ParameterValues(IParameterValues* values) override;
    STDMETHODIMP get_parameterName(BSTR* name) override;
    STDMETHODIMP put_parameterName(BSTR name) override;

private:
    std::wstring m_name;
    ComPtr<IParameterValues> m_values;
};

class CMParameterValueInfos final
    : public ParameterEntryList<CMParameterValueInfos, IParameterValueInfos, IParameterValueInfo>
{
    DECLARE_CLASS(CMParameterValueInfos, CSCollection)
};

} // namespace zentyr
