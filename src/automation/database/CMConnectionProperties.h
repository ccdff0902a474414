// The properties of a table's connection, or the children of one of them, as the query engine keeps them: nothing is
// stored here. A property whose name ends in "Password" is marked for the engine as a secret, whose value it never
// hands back.
#pragma once

#include "interfaces/QueryEngineConnection.h"
#include "interfaces/ZentyrReports.h"
#include "support/com/Collection.h"

namespace zentyr {

class RDReportDocument;

class CMConnectionProperties final : public Collection<CMConnectionProperties, INameValuePairs>
{
    DECLARE_CLASS(CMConnectionProperties, CSCollection)

public:
    CMConnectionProperties(ObjectDocument* document, IQEProperties* properties);
    CMConnectionProperties(const CMConnectionProperties& other) = default;

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(BSTR name, VARIANT* property) override;
    STDMETHODIMP Add(BSTR name, VARIANT value) override;
    STDMETHODIMP Delete(VARIANT index) override;
    STDMETHODIMP DeleteAll() override;
    STDMETHODIMP get_NameIDs(VARIANT* names) override;

private:
    RDReportDocument* document() const;
    HRESULT checkChangeable() const;
    /// Makes the property and adds it last, so that a failure leaves nothing half made.
    HRESULT addProperty(std::wstring_view name, const VARIANT& value, std::uint32_t options) const;

    ComPtr<IQEProperties> m_properties;
};

class CMConnectionProperty final : public Dual<CSDualWrapperObject, IConnectionProperty>
{
    DECLARE_CLASS(CMConnectionProperty, CSDualWrapperObject)

public:
    CMConnectionProperty(ObjectDocument* document, IQEProperty& property) : Dual(document), m_property(&property) {}

    STDMETHODIMP get_Name(BSTR* name) override;
    STDMETHODIMP put_Name(BSTR name) override;
    STDMETHODIMP get_LocalizedName(BSTR* name) override;
    STDMETHODIMP put_LocalizedName(BSTR name) override;
    STDMETHODIMP get_Description(BSTR* description) override;
    STDMETHODIMP put_Description(BSTR description) override;
    STDMETHODIMP get_Value(VARIANT* value) override;
    STDMETHODIMP put_Value(VARIANT value) override;
    STDMETHODIMP get_ChildProperties(INameValuePairs** pairs) override;

private:
    ComPtr<IQEProperty> m_property;
};

/// Whether a property of that name holds a password: its name ends in "Password", in any letter case.
bool isPasswordProperty(std::wstring_view name);

} // namespace zentyr
