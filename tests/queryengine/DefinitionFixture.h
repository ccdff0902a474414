// What the tests of query definitions share: making their objects through the engine, and their saved text.
#pragma once

#include "framework/Bstr.h"
#include "tests/queryengine/EngineTest.h"

#include <cstring>

namespace zentyr::test {

class DefinitionFixture : public EngineTest
{
protected:
    using Slot = QEDefinitionSlot;
    using Kind = QEDefinitionKind;
    using ListSlot = QEDefinitionListSlot;

    DefinitionFixture() { EXPECT_DONE(m_engine->QueryInterface(__uuidof(IQEDefinitions), m_definitions.putVoid())); }

    ComPtr<IQEDefinitionObject> make(Kind kind, std::initializer_list<std::pair<Slot, Variant>> values = {})
    {
        ComPtr<IQEDefinitionObject> object;
        EXPECT_DONE(m_definitions->create(kind, object.put()));
        for (const auto& [slot, value] : values)
            EXPECT_DONE(object->setValue(slot, value));
        return object;
    }

    /// The object in a slot; null for none.
    static ComPtr<IQEDefinitionObject> part(IQEDefinitionObject& owner, Slot slot)
    {
        Variant value;
        EXPECT_DONE(owner.getValue(slot, value));
        ComPtr<IQEDefinitionObject> object;
        if (IUnknown* held = variantObject(value))
            held->QueryInterface(__uuidof(IQEDefinitionObject), object.putVoid());
        return object;
    }

    static void addTo(IQEDefinitionObject& owner, ListSlot slot, const Variant& entry)
    {
        ASSERT_NE(owner.list(slot), nullptr);
        EXPECT_DONE(owner.list(slot)->add(entry));
    }

    static void addObject(IQEDefinitionObject& owner, ListSlot slot, IQEDefinitionObject* entry)
    {
        addTo(owner, slot, Variant(static_cast<IUnknown*>(entry)));
    }

    void addProperty(IQEProperties& properties, std::wstring_view name, const Variant& value, std::uint32_t options = 0)
    {
        ComPtr<IQEProperty> property;
        EXPECT_DONE(m_engine->createProperty(property.put()));
        EXPECT_DONE(property->setName(name));
        EXPECT_DONE(property->setValue(value));
        property->setOptions(options);
        EXPECT_DONE(properties.add(property.get()));
    }

    std::wstring saved(IQEDefinitionObject* definition)
    {
        BSTR text = nullptr;
        EXPECT_DONE(m_definitions->save(definition, &text));
        const std::wstring copy(text ? bstrView(text) : L"");
        SysFreeString(text);
        return copy;
    }

    /// The saved text as a connection of the query driver keeps it: its UTF-16 units and a zero unit.
    static Variant bytesOf(std::wstring_view text)
    {
        std::vector<std::uint8_t> bytes((text.size() + 1) * sizeof(wchar_t), 0);
        std::memcpy(bytes.data(), text.data(), text.size() * sizeof(wchar_t));
        return SafeArray::ofBytes(bytes).toVariant();
    }

    ComPtr<IQEDefinitions> m_definitions;
};

} // namespace zentyr::test
