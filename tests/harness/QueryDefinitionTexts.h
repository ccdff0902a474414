// What the tests of query definitions share, those of the query engine and those of the older query files that the
// database layer converts: a definition's saved text, the objects in its slots, the bytes in which a connection of the
// query driver keeps it, and a property made through the engine.
#pragma once

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/SafeArray.h"
#include "framework/Variant.h"
#include "interfaces/QueryEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::test {

inline std::wstring savedDefinition(IQEDefinitions& definitions, IQEDefinitionObject* definition)
{
    BSTR text = nullptr;
    EXPECT_EQ(definitions.save(definition, &text), S_OK);
    const Bstr kept = Bstr::adopt(text);
    return std::wstring(kept.view());
}

/// The object in a slot of a definition's object; null for none.
inline ComPtr<IQEDefinitionObject> definitionPart(IQEDefinitionObject& owner, QEDefinitionSlot slot)
{
    Variant value;
    EXPECT_EQ(owner.getValue(slot, value), S_OK);
    ComPtr<IQEDefinitionObject> object;
    if (IUnknown* held = variantObject(value))
        held->QueryInterface(__uuidof(IQEDefinitionObject), object.putVoid());
    return object;
}

/// The saved text as a connection of the query driver keeps it: its UTF-16 units and a zero unit.
inline Variant definitionBytes(std::wstring_view text)
{
    std::vector<std::uint8_t> bytes((text.size() + 1) * sizeof(wchar_t), 0);
    if (!text.empty())
        std::memcpy(bytes.data(), text.data(), text.size() * sizeof(wchar_t));
    return SafeArray::ofBytes(bytes).toVariant();
}

inline void addEngineProperty(IQueryEngine& engine, IQEProperties& properties, std::wstring_view name,
                              const Variant& value, std::uint32_t options = 0)
{
    ComPtr<IQEProperty> property;
    EXPECT_EQ(engine.createProperty(property.put()), S_OK);
    ASSERT_TRUE(property);
    EXPECT_EQ(property->setName(name), S_OK);
    EXPECT_EQ(property->setValue(value), S_OK);
    property->setOptions(options);
    EXPECT_EQ(properties.add(property.get()), S_OK);
}

} // namespace zentyr::test
