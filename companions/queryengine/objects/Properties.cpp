/*
 * Keeps named properties in order and holds secret values back from those who read them through
 * the interface. Additions end in adopt, which asks the property for an instance to keep and then
 * replaces a namesake or appends. Reading splits in Property: getValue shows or refuses a value,
 * while driverText gives it in plain form to the engine's own code.
 */
#include "companions/queryengine/objects/Properties.h"

#include "companions/queryengine/ConnectionText.h"
#include "companions/queryengine/Names.h"
#include "companions/queryengine/Value.h"

namespace zentyr::qe {

IQEProperty* Properties::at(std::size_t index)
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

IQEProperty* Properties::find(std::wstring_view name)
{
    const auto* found = findNamed(m_items, name, &Property::name);
    return found ? found->get() : nullptr;
}

HRESULT Properties::add(IQEProperty* property)
{
    return guarded([&] {
        // Adding the object that is already held does nothing. Otherwise adopt would get a copy of
        // it, as it is already collected, and the caller's pointer would no longer reach the kept
        // property.
        if (find(own<Property>(property).name()) != property)
            adopt(&own<Property>(property));
    });
}

HRESULT Properties::remove(std::wstring_view name)
{
    return guarded([&] {
        const auto* found = findNamed(m_items, name, &Property::name);
        if (!found)
            throw EngineError{DISP_E_BADINDEX, std::wstring(name)};
        // findNamed points at the element itself, so its distance from the start of the vector is
        // the index to erase.
        m_items.erase(m_items.begin() + (found - m_items.data()));
    });
}

void Properties::setText(std::wstring_view name, std::wstring_view text)
{
    adopt(makeComObject<Property>(Property::Data{.name{name}, .localizedName{name}, .value{Variant(text)}}));
}

void Properties::adopt(ComPtr<Property> property)
{
    property = property->forCollection();
    // A namesake is replaced in its place, so the positions that at uses stay as they were.
    if (auto* namesake = findNamed(m_items, property->name(), &Property::name))
        *namesake = std::move(property);
    else
        m_items.push_back(std::move(property));
}

HRESULT Property::setName(std::wstring_view name)
{
    return guarded([&] {
        // Renaming a password must not be a way to read it.
        m_data.options = options();
        // The name changes last, because options() above judges by the old name and stores the
        // secret bit that follows from it.
        m_data.name = name;
    });
}

HRESULT Property::setLocalizedName(std::wstring_view name)
{
    return guarded([&] { m_data.localizedName = name; });
}

HRESULT Property::setDescription(std::wstring_view description)
{
    return guarded([&] { m_data.description = description; });
}

std::uint32_t Property::options()
{
    return m_data.options | (isSecret() ? QEPropertyOption::secret : 0);
}

HRESULT Property::getValue(VARIANT& value)
{
    return guarded([&] {
        // A secret without any driver text is not refused but read as an empty text.
        if (isSecret() && !driverText().empty())
            throw EngineError{E_ACCESSDENIED, L"The value of " + inQuotes(m_data.name) + L" is secret."};
        assignVariant(value, shownValue());
    });
}

HRESULT Property::setValue(const VARIANT& value)
{
    return guarded([&] { m_data.value = Variant(value); });
}

bool Property::isSecret() const
{
    return (m_data.options & QEPropertyOption::secret) || isSecretName(m_data.name);
}

std::wstring Property::driverText() const
{
    // A true VARIANT_BOOL is stored as -1; a driver is given 1.
    if (m_data.value.type() == VT_BOOL)
        return m_data.value.boolVal ? L"1" : L"0";
    return variantObject(m_data.value) ? L"" : variantToString(m_data.value).value_or(L"");
}

Variant Property::shownValue() const
{
    if (isSecret())
        return Variant(L"");
    // A text can carry secrets within it, as a connection text does, so it is filtered even when
    // the property is not secret.
    return m_data.value.type() == VT_BSTR ? Variant(withoutSecrets(driverText())) : m_data.value;
}

ComPtr<Property> Property::forCollection()
{
    // The mark is never taken back, so a property that was removed and is added again is copied
    // too.
    const ComPtr<Property> kept = m_isCollected ? copy(Properties::deepestNesting) : this;
    kept->m_isCollected = true;
    return kept;
}

ComPtr<Property> Property::copy(int depthLeft) const
{
    auto made = makeComObject<Property>(m_data);
    // Starting from 8, children are copied down to eight levels and deeper ones are left out,
    // which also ends the copying of a property that sits beneath itself. Each child copy is new
    // and not yet collected, so adopt keeps it without copying it again.
    if (depthLeft > 0) {
        for (const auto& child : m_children->items())
            made->m_children->adopt(child->copy(depthLeft - 1));
    }
    return made;
}

} // namespace zentyr::qe
