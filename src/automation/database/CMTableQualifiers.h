// The parts of a table's name before its own, such as a database and an owner: texts, fixed when it is made. It is
// its own enumerator, and For Each yields the texts.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/CSDualWrapperObject.h"

#include <string>
#include <vector>

namespace zentyr {

class CMTableQualifiers final : public Dual<CSDualWrapperObject, ITableQualifiers, IEnumVARIANT>
{
    DECLARE_CLASS(CMTableQualifiers, CSDualWrapperObject)

public:
    CMTableQualifiers(ObjectDocument* document, std::vector<std::wstring> texts)
        : Dual(document), m_texts(std::move(texts))
    {}

    STDMETHODIMP get__NewEnum(IUnknown** enumerator) override;
    STDMETHODIMP get_Item(LONG index, BSTR* text) override;
    STDMETHODIMP get_Count(LONG* count) override;

    STDMETHODIMP Next(ULONG count, VARIANT* items, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumVARIANT** clone) override;

private:
    std::vector<std::wstring> m_texts;
    std::size_t m_position = 0;
};

} // namespace zentyr
