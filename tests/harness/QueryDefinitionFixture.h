// The tests of the database layer's query connections and older query files: the engine that the report's database
// reaches, and its query definitions.
#pragma once

#include "database/engine/QueryEngineHolder.h"
#include "tests/harness/QueryDefinitionTexts.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

namespace zentyr::test {

class QueryDefinitionFixture : public ::testing::Test
{
protected:
    using Slot = QEDefinitionSlot;
    using Kind = QEDefinitionKind;
    using ListSlot = QEDefinitionListSlot;

    QueryDefinitionFixture()
    {
        EXPECT_OK(QueryEngineHolder::getInstance().getQueryEngine(m_engine));
        EXPECT_EQ(m_engine->QueryInterface(__uuidof(IQEDefinitions), m_definitions.putVoid()), S_OK);
    }

    std::wstring saved(IQEDefinitionObject* definition) { return savedDefinition(*m_definitions, definition); }

    ComPtr<IQueryEngine> m_engine;
    ComPtr<IQEDefinitions> m_definitions;
};

} // namespace zentyr::test
