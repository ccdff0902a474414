// What the query engine's tests share. They reach the engine as a report does: through its registered class.
#pragma once

#include "framework/ComPtr.h"
#include "framework/ErrorInfo.h"
#include "framework/SafeArray.h"
#include "framework/Variant.h"
#include "interfaces/QueryEngine.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/SqliteFixture.h"

#include <gmock/gmock.h>

#define EXPECT_DONE(...) EXPECT_EQ((__VA_ARGS__), S_OK) << ::zentyr::test::lastError()
#define ASSERT_DONE(...) ASSERT_EQ((__VA_ARGS__), S_OK) << ::zentyr::test::lastError()

namespace zentyr {

inline void PrintTo(QEValueType type, std::ostream* out)
{
    *out << static_cast<int>(type);
}

} // namespace zentyr

namespace zentyr::test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// Customers, their orders and the orders' lines, in SQL that every test database takes.
extern const std::string salesSql;

std::string lastError();
Variant moment(const wchar_t* isoText);
Variant list(std::vector<Variant> values);

/// The remaining rows. Dates are in ISO form and Booleans 0 or 1.
TextRows readAll(IQERowset& rowset);

/// Its helpers throw when the engine refuses, which fails the test.
class EngineTest : public testing::Test
{
protected:
    EngineTest();

    ComPtr<IQEConnection> describe(std::wstring_view driver, std::wstring_view text);
    ComPtr<IQEConnection> open(std::wstring_view driver, std::wstring_view text);
    ComPtr<IQEConnection> open(const SqliteFixture& file);

    /// Tables are remembered, so that fields can be named as "alias.field".
    IQETable* add(IQEConnection& connection, std::wstring_view name);
    IQETable* addCommand(IQEConnection& connection, std::wstring_view text,
                         std::initializer_list<QEParameterDefinition> parameters = {});
    IQEField* field(std::wstring_view longName);

    ComPtr<IQELink> link(std::wstring_view from, std::wstring_view to, QEJoin join = QEJoin::inner,
                         QELinkComparison comparison = QELinkComparison::equal);
    ComPtr<IQESummary> summary(QESummaryOperation operation, std::wstring_view name);
    ComPtr<IQEFilter> condition(std::wstring_view name, QEOperator test, const Variant& values = {});
    ComPtr<IQEFilter> junction(QEJunction kind, std::initializer_list<ComPtr<IQEFilter>> children);
    Variant range(const Variant& low, const Variant& high, bool includesLow = true, bool includesHigh = true);

    /// A name in `sorts` that begins with "-" sorts downwards.
    ComPtr<IQEQuery> select(std::initializer_list<std::wstring_view> fields,
                            std::initializer_list<std::wstring_view> sorts = {},
                            std::initializer_list<ComPtr<IQELink>> links = {}, const ComPtr<IQEFilter>& selection = {});

    static ComPtr<IQERowset> execute(const ComPtr<IQEQuery>& query);
    static TextRows rowsOf(const ComPtr<IQEQuery>& query) { return readAll(*execute(query)); }
    static HRESULT failureOf(const ComPtr<IQEQuery>& query);
    static std::string sqlOf(const ComPtr<IQEQuery>& query);

    ComPtr<IQueryEngine> m_engine;
    std::vector<ComPtr<IQETable>> m_tables;
};

} // namespace zentyr::test
