#include "fields/kinds/KindMessages.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/kinds/SqlColumnNames.h"
#include "tests/fields/FieldsFixture.h"
#include "tests/harness/StreamFixtures.h"

namespace zentyr::test {
namespace {

using testing::ElementsAre;

TEST(SqlColumnNames, FindsColumnsOutsideLiterals)
{
    const DatabaseTable tables[] = {{L"Orders", L"", {{.name = L"Id"}, {.name = L"Ship Via"}}},
                                    {L"Items", L"", {{.name = L"Id"}, {.name = L"Price"}}}};
    const std::tuple<const wchar_t*, std::vector<std::wstring>, bool> cases[] = {
        {L"{fn ABS(price)}*2+id", {L"Items.price", L"Orders.id"}, true},
        {L"'it''s Price'\t+ \"ITEMS\".\"Id\"", {L"Items.Id"}, true},
        {L"[Orders].[Ship Via] + `Ship Via`", {L"Orders.Ship Via", L"Orders.Ship Via"}, true},
        {L"[it's] + 1.5 + Orders.Weight", {}, true},
        {L"Price + Other.Id + Id", {L"Items.Price"}, false},
        {L"Price + 'open", {}, false},
        {L"Price + [", {}, false},
    };
    for (const auto& [sql, names, isComplete] : cases) {
        const SqlColumnNames found = findSqlColumnNames(sql, tables);
        EXPECT_EQ(found.names, names) << sql;
        EXPECT_EQ(found.isComplete, isComplete) << sql;
    }
}

class SqlExpression : public FieldsFixture
{
protected:
    SqlExpression() { expression.setExpressionText(L"Amount * Orders.Amount"); }

    RDSQLExpressionFieldDefinition& expression = manager.addSQLExpressionField(L"Square");
    RDFieldDefinition& amount = report.column(L"Amount");
};

TEST_F(SqlExpression, IsVerifiedAndUsesItsColumnsOnlyWhileInUse)
{
    FieldUse use(&expression);
    EXPECT_TRUE(expression.isVerified());
    EXPECT_EQ(expression.getValueType(), ValueType::number);
    EXPECT_THAT(expression.getReferencedFields(), ElementsAre(&amount));

    use.reset();
    EXPECT_FALSE(expression.isVerified() || amount.isUsed());

    use.reset(&expression);
    manager.removeField(amount);
    EXPECT_FALSE(expression.isVerified());
    EXPECT_THAT(expression.getReferencedFields(), ElementsAre());
}

TEST_F(SqlExpression, KeepsWhatItHadWhenTheDatabaseRefuses)
{
    const FieldUse use(&expression);
    report.database.expressionType = ValueType::date;
    report.database.expressionStatus = Status::notSupported;
    EXPECT_EQ(expression.verify(), FieldError::badSqlExpression);
    report.database.expressionStatus = FieldError::logonFailed;
    EXPECT_EQ(expression.verify(), FieldError::logonFailed);
    EXPECT_FALSE(expression.isVerified());
    EXPECT_EQ(expression.getValueType(), ValueType::number);
    EXPECT_TRUE(amount.isUsed());
}

TEST_F(SqlExpression, IsLoadedWithoutTheDatabaseAndPurgedWhenUnused)
{
    const FieldUse use(&expression);
    FieldsReport other;
    other.database.expressionStatus = FieldError::logonFailed;
    ASSERT_OK(manager.createSpecialVarFields());
    ASSERT_OK(roundTripRecords([&](CSRecordStream& stream) { return manager.writeRecords(stream); },
                               [&](CSRecordStream& stream) { return other.manager->readRecords(stream); }));

    const RDSQLExpressionFieldDefinition* loaded = other.manager->findSQLExpressionField(L"square");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->isVerified() && other.column(L"Amount").isUsed());
    other.manager->purgeUnusedFields();
    EXPECT_FALSE(loaded->isVerified() || other.column(L"Amount").isUsed());
}

} // namespace
} // namespace zentyr::test
