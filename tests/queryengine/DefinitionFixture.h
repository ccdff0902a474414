// What the tests of query definitions share: making their objects through the engine, and their saved text.
#pragma once

#include "tests/harness/QueryDefinitionTexts.h"
#include "tests/queryengine/EngineTest.h"

namespace zentyr::test {

// Objects are created, loaded and saved through m_definitions, a second interface of the engine
// itself. It is queried once in the constructor, so it is ready before a test body starts.
class DefinitionFixture : public EngineTest
{
protected:
    using Slot = QEDefinitionSlot;
    using Kind = QEDefinitionKind;
    using ListSlot = QEDefinitionListSlot;

    DefinitionFixture() { EXPECT_DONE(m_engine->QueryInterface(__uuidof(IQEDefinitions), m_definitions.putVoid())); }

    // Values are set in the order given. A refused one is reported as a test failure, but the
    // object is still returned without it.
    ComPtr<IQEDefinitionObject> make(Kind kind, std::initializer_list<std::pair<Slot, Variant>> values = {})
    {
        ComPtr<IQEDefinitionObject> object;
        EXPECT_DONE(m_definitions->create(kind, object.put()));
        for (const auto& [slot, value] : values)
            EXPECT_DONE(object->setValue(slot, value));
        return object;
    }

    // ASSERT_NE needs a function that returns void. A kind without this list ends the helper only,
    // and the calling test runs on.
    static void addTo(IQEDefinitionObject& owner, ListSlot slot, const Variant& entry)
    {
        ASSERT_NE(owner.list(slot), nullptr);
        EXPECT_DONE(owner.list(slot)->add(entry));
    }

    static void addObject(IQEDefinitionObject& owner, ListSlot slot, IQEDefinitionObject* entry)
    {
        addTo(owner, slot, Variant(static_cast<IUnknown*>(entry)));
    }

    std::wstring saved(IQEDefinitionObject* definition) { return savedDefinition(*m_definitions, definition); }

    ComPtr<IQEDefinitions> m_definitions;
};

} // namespace zentyr::test
