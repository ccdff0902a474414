#include "automation/database/CMConnectionProperties.h"

#include "database/DBDatabaseDefinition.h"
#include "database/engine/EngineValues.h"
#include "document/RDReportDocument.h"
#include "framework/SafeArray.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

/// A failure of the engine, as an error of this interface.
HRESULT reported(REFIID interfaceId, HRESULT result)
{
    return SUCCEEDED(result) ? result : comErrorFromStatus(interfaceId, statusFromHResult(result));
}

HRESULT giveText(BSTR* result, const wchar_t* text)
{
    return copyStringToBstr(result, text ? text : L"");
}

} // namespace

bool isPasswordProperty(std::wstring_view name)
{
    return endsWith(name, L"Password", Case::ignore);
}

// The collection

CMConnectionProperties::CMConnectionProperties(ObjectDocument* document, IQEProperties* properties)
    : Collection(document), m_properties(properties)
{}

RDReportDocument* CMConnectionProperties::document() const
{
    return dynamic_cast<RDReportDocument*>(getDocument());
}

HRESULT CMConnectionProperties::checkChangeable() const
{
    if (!m_properties)
        return E_POINTER;
    return document() && document()->isBusy() ? E_ACCESSDENIED : S_OK;
}

std::int32_t CMConnectionProperties::getCount() const
{
    const RDReportDocument* owner = document();
    if (!m_properties || (owner && !owner->getReportDefinition()))
        return noCount;
    return static_cast<std::int32_t>(m_properties->count());
}

ComPtr<IDispatch> CMConnectionProperties::getItem(std::int32_t position) const
{
    IQEProperty* property = m_properties->at(static_cast<std::size_t>(position) - 1);
    return property ? ComPtr<IDispatch>(makeComObject<CMConnectionProperty>(getDocument(), *property)) : nullptr;
}

HRESULT CMConnectionProperties::addProperty(std::wstring_view name, const VARIANT& value, std::uint32_t options) const
{
    ComPtr<IQueryEngine> engine;
    RETURN_IF_FAILED(
        comErrorFromStatus(__uuidof(INameValuePairs), DBDatabaseDefinition::getQueryEngineSession(engine)));
    ComPtr<IQEProperty> property;
    RETURN_IF_FAILED(reported(__uuidof(INameValuePairs), engine->createProperty(property.put())));
    RETURN_IF_FAILED(reported(__uuidof(INameValuePairs), property->setName(name)));
    property->setValueType(valueTypeFromVarType(value.vt & ~VT_BYREF));
    RETURN_IF_FAILED(reported(__uuidof(INameValuePairs), property->setValue(value)));
    property->setOptions(options);
    return reported(__uuidof(INameValuePairs), m_properties->add(property.get()));
}

HRESULT CMConnectionProperties::get_Item(BSTR name, VARIANT* result)
{
    return call(result, [&]() -> HRESULT {
        if (!m_properties)
            return E_POINTER;
        const std::wstring_view wanted = name ? name : L"";
        IQEProperty* property = m_properties->find(wanted);
        if (!property && isPasswordProperty(wanted)) {
            // A password that the connection does not have yet is there to be given.
            RETURN_IF_FAILED(addProperty(wanted, Variant(L""), QEPropertyOption::secret));
            property = m_properties->find(wanted);
        }
        if (!property)
            return DISP_E_BADINDEX;
        const auto item = makeComObject<CMConnectionProperty>(getDocument(), *property);
        *result = Variant(static_cast<IDispatch*>(static_cast<IConnectionProperty*>(item.get()))).detach();
        return S_OK;
    });
}

HRESULT CMConnectionProperties::Add(BSTR name, VARIANT value)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkChangeable());
        const std::wstring_view wanted = name ? name : L"";
        if (m_properties->find(wanted))
            return E_INVALIDARG;
        Variant copy;
        RETURN_IF_FAILED(reported(__uuidof(INameValuePairs), VariantCopyInd(copy.put(), &value)));
        return addProperty(wanted, copy, isPasswordProperty(wanted) ? QEPropertyOption::secret : 0);
    });
}

HRESULT CMConnectionProperties::Delete(VARIANT index)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkChangeable());
        std::wstring name;
        if (isStringVariant(index)) {
            name = getStringFromVariant(index);
        } else if (isDispatchVariant(index) || isUnknownVariant(index)) {
            IUnknown* object = isDispatchVariant(index) ? getDispatchFromVariant(index) : getUnknownFromVariant(index);
            const auto property = object ? queryInterface<IConnectionProperty>(object) : nullptr;
            if (!property)
                return E_INVALIDARG;
            Bstr given;
            RETURN_IF_FAILED(property->get_Name(given.put()));
            name = given.view();
        } else {
            return E_INVALIDARG;
        }
        if (name.empty())
            return E_INVALIDARG;
        RETURN_IF_FAILED(reported(__uuidof(INameValuePairs), m_properties->remove(name)));
        if (RDReportDocument* owner = document())
            owner->setModified(true);
        return S_OK;
    });
}

HRESULT CMConnectionProperties::DeleteAll()
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkChangeable());
        m_properties->removeAll();
        if (RDReportDocument* owner = document())
            owner->setModified(true);
        return S_OK;
    });
}

HRESULT CMConnectionProperties::get_NameIDs(VARIANT* names)
{
    return call(names, [&]() -> HRESULT {
        if (!m_properties)
            return E_POINTER;
        const std::size_t count = m_properties->count();
        SafeArray array(VT_BSTR, count);
        const SafeArrayData<BSTR> elements = array.data<BSTR>();
        for (std::size_t index = 0; index < count; ++index) {
            IQEProperty* property = m_properties->at(index);
            RETURN_IF_FAILED(returnBstr(property && property->name() ? property->name() : L"", &elements[index]));
        }
        *names = std::move(array).toVariant().detach();
        return S_OK;
    });
}

// One property

HRESULT CMConnectionProperty::get_Name(BSTR* name)
{
    return call(name, [&] { return giveText(name, m_property->name()); });
}

HRESULT CMConnectionProperty::put_Name(BSTR name)
{
    return call([&] { return reported(__uuidof(IConnectionProperty), m_property->setName(name ? name : L"")); });
}

HRESULT CMConnectionProperty::get_LocalizedName(BSTR* name)
{
    return call(name, [&] { return giveText(name, m_property->localizedName()); });
}

HRESULT CMConnectionProperty::put_LocalizedName(BSTR name)
{
    return call(
        [&] { return reported(__uuidof(IConnectionProperty), m_property->setLocalizedName(name ? name : L"")); });
}

HRESULT CMConnectionProperty::get_Description(BSTR* description)
{
    return call(description, [&] { return giveText(description, m_property->description()); });
}

HRESULT CMConnectionProperty::put_Description(BSTR description)
{
    return call([&] {
        return reported(__uuidof(IConnectionProperty), m_property->setDescription(description ? description : L""));
    });
}

HRESULT CMConnectionProperty::get_Value(VARIANT* value)
{
    return call(value, [&] { return reported(__uuidof(IConnectionProperty), m_property->getValue(*value)); });
}

HRESULT CMConnectionProperty::put_Value(VARIANT value)
{
    return call([&] {
        m_property->setValueType(valueTypeFromVarType(value.vt & ~VT_BYREF));
        Variant plain;
        RETURN_IF_FAILED(VariantCopyInd(plain.put(), &value));
        return reported(__uuidof(IConnectionProperty), m_property->setValue(plain));
    });
}

HRESULT CMConnectionProperty::get_ChildProperties(INameValuePairs** pairs)
{
    return call(pairs, [&] {
        return returnValue(makeComObject<CMConnectionProperties>(getDocument(), m_property->children()), pairs);
    });
}

} // namespace zentyr
