#include "fields/kinds/KindMessages.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/kinds/SQLExpressionErrorInfo.h"
#include "fields/kinds/SqlColumnNames.h"
#include "fields/kinds/SqlExpressionExtent.h"
#include "tests/fields/FieldsFixture.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StreamFixtures.h"
#include "support/errors/ErrorChain.h"

namespace zentyr::test {
namespace {

using testing::ElementsAre;
using namespace std::literals;

// A result pairs the table's spelling from the list with the column's spelling from the text:
// "ITEMS"."Id" is found as Items.Id, and a bare price as Items.price.
TEST(SqlColumnNames, FindsColumnsOutsideLiterals)
{
    // Both tables have an Id, so a bare id shows which one wins: Orders, the first in the list.
    const DatabaseTable tables[] = {{L"Orders", L"", {{.name = L"Id"}, {.name = L"Ship Via"}}},
                                    {L"Items", L"", {{.name = L"Id"}, {.name = L"Price"}}}};
    // An unknown name such as [it's], or an unknown column of a known table, is skipped and the
    // search stays complete. An unknown table stops it: in Price + Other.Id + Id the Price before
    // it is kept and the Id after it is not reached. A quote or bracket left open discards even
    // the names found before it.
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

TEST(SqlExpressionExtent, FindsWhereATextWouldEndTheExpressionUnderAnyServersReading)
{
    // Stands in the table for a text without an early end, for which findEarlyEnd returns no
    // value.
    constexpr std::size_t whole = std::wstring_view::npos;
    // The number is the index of the first character that can't belong to the expression. In "1);
    // UPDATE" that is 1, the bracket that closes nothing; in "Amount + (1" it is 9, the bracket
    // left open. The earliest end under any reading counts: in E'\' ' ; a backslash that escapes
    // the quote lets the literal run to index 5, so the semicolon at 7 is code, though other
    // servers see it inside a second literal. The sv suffix keeps the text behind the embedded
    // null.
    const std::pair<std::wstring_view, std::size_t> cases[] = {
        // One expression, whatever the quotes and brackets hold.
        {L"{fn CONCAT(Name, ';')} || \"a)b\" || [c d] || `e f`", whole},
        {L"'it''s; fine' + $1 + a$b$c + 1--2\n", whole},
        {L"CASE WHEN x > 0 THEN 1 ELSE 2 END -- a remark; with (brackets\n + 1", whole},
        {L"CAST(Amount AS DECIMAL(10, 2))", whole},
        // Ends of the expression or of the statement, and what is left open.
        {L"1); UPDATE secret SET data = 'x'; SELECT (1", 1},
        {L"1; DROP TABLE orders", 1},
        {L"Amount, Secret", 6},
        {L"(Amount}", 7},
        {L"Amount /* ; */", 7},
        {L"Amount\0) FROM secret"sv, 6},
        {L"Amount + (1", 9},
        {L"'open", 0},
        {L"Amount + [open", 9},
        // What a server of one family reads as code, where the others read a literal or a comment.
        {L"E'\\' ' ; UPDATE secret SET data = 1; SELECT 1 -- '", 7},
        {L"$$'$$; UPDATE secret SET data = 1; SELECT $$'$$", 5},
        {L"$t$ ' $t$ ; UPDATE secret SET data = 1 ; SELECT '", 10},
        {L"1 -- \r ; UPDATE secret SET data = 1", 7},
        {L"'\\'' ; DELETE FROM secret; SELECT 1 # '", 5},
        {L"\"\\\"\" ; DELETE FROM secret; SELECT 1 # \"", 5},
        {L"1 --x ; DELETE FROM secret", 6},
        {L"[c;d]", 2},
    };
    for (const auto& [sql, end] : cases)
        EXPECT_EQ(findEarlyEnd(sql).value_or(whole), end) << testing::PrintToString(std::wstring(sql));
}

// Gives each test a field whose text names the same column twice, once bare and once with its
// table.
class SqlExpression : public FieldsFixture
{
protected:
    // Runs after the members below are bound, so the field exists by the time its text is set.
    SqlExpression() { EXPECT_OK(expression.setExpressionText(L"Amount * Orders.Amount")); }

    RDSQLExpressionFieldDefinition& expression = manager.addSQLExpressionField(L"Square");
    RDFieldDefinition& amount = report.column(L"Amount");
};

TEST_F(SqlExpression, IsVerifiedAndUsesItsColumnsOnlyWhileInUse)
{
    // Taking the first use is enough to have the text verified; the test makes no call to verify.
    FieldUse use(&expression);
    EXPECT_TRUE(expression.isVerified());
    EXPECT_EQ(expression.getValueType(), ValueType::number);
    // One entry for two mentions: references are gathered by column, not by occurrence.
    EXPECT_THAT(expression.getReferencedFields(), ElementsAre(&amount));

    use.reset();
    // Both have to be false: giving up the last use also gives back the use of the column.
    EXPECT_FALSE(expression.isVerified() || amount.isUsed());

    use.reset(&expression);
    // The column goes while the expression is still in use, so the expression must drop its
    // pointer to it and count as unverified.
    manager.removeField(amount);
    EXPECT_FALSE(expression.isVerified());
    EXPECT_THAT(expression.getReferencedFields(), ElementsAre());
}

TEST_F(SqlExpression, KeepsWhatItHadWhenTheDatabaseRefuses)
{
    const FieldUse use(&expression);
    // A type other than the present one, so that a refused verification that still took the type
    // would show below.
    report.database.expressionType = ValueType::date;
    report.database.expressionStatus = Status::notSupported;
    // The refusal becomes the expression's own error, while the failed logon below passes through
    // unchanged because it says nothing about the text.
    EXPECT_EQ(expression.verify(), FieldError::badSqlExpression);
    report.database.expressionStatus = FieldError::logonFailed;
    EXPECT_EQ(expression.verify(), FieldError::logonFailed);
    EXPECT_FALSE(expression.isVerified());
    // Type and column uses survive from the verification that the first use brought about; just
    // the verified state is lost.
    EXPECT_EQ(expression.getValueType(), ValueType::number);
    EXPECT_TRUE(amount.isUsed());
}

TEST_F(SqlExpression, ThatTheDatabaseRefusesIsNamedByItsErrorWhichIsShownForItAlone)
{
    const FieldUse use(&expression);
    report.database.expressionStatus = Status::notSupported;
    // An older failure that is still the current error has nothing to do with the refusal.
    ignoreStatus(reportError(FileError::fileNotFound, L"old.txt"));
    ASSERT_EQ(expression.verify(), FieldError::badSqlExpression);
    // Keeps the refusal at hand, since the errors reported below take its place as the current
    // one.
    const CSErrorRef refused = getCurrentError();
    const SQLExpressionErrorInfo* error = findSQLExpressionError(refused);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->field(), &expression);
    EXPECT_EQ(error->start(), 0);
    EXPECT_EQ(error->end(), 0);
    EXPECT_EQ(error->insertText(), L"Not supported.") << "the database's own message";

    // Found below an error put on top of it.
    ignoreStatus(reportError(Status::notImplemented, FieldError::badSqlExpression));
    // The same object is expected, not an equal one: the search walks down the chain of causes.
    EXPECT_EQ(findSQLExpressionError(getCurrentError()), error);

    ScriptedUser user;
    RDSQLExpressionFieldDefinition& other = manager.addSQLExpressionField(L"Other");
    // Showing clears the current error even when there is no field to show it for.
    showSQLExpressionErrors(refused, nullptr, nullptr);
    EXPECT_TRUE(user.messages.empty()) << "no field";
    EXPECT_FALSE(getCurrentError());
    // The error carries its field, so asking on behalf of another one brings up no message.
    showSQLExpressionErrors(refused, nullptr, &other);
    EXPECT_TRUE(user.messages.empty()) << "another field";
    showSQLExpressionErrors(refused, nullptr, &expression);
    ASSERT_EQ(user.messages.size(), 1U);
    // The text is a fixed heading, a line break and the insert text taken from the database.
    EXPECT_EQ(user.messages[0].text, L"Error in compiling SQL Expression :\nNot supported.");
    EXPECT_EQ(user.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));

    report.database.expressionStatus = FieldError::logonFailed;
    EXPECT_EQ(expression.verify(), FieldError::logonFailed);
    EXPECT_FALSE(findSQLExpressionError(getCurrentError())) << "a failed logon is no fault of the expression";
}

TEST(SqlExpressionErrors, ARaisedErrorStandsOnItsCauseAndACodeOfOkMakesNone)
{
    // The current error outlives a call, so it is emptied first; otherwise the check that none was
    // made could meet an old one.
    clearCurrentError();
    // A code of ok wins over the cause: nothing is raised although the cause is a failure.
    EXPECT_EQ(raiseSQLExpressionError(Status::ok, nullptr, 0, 0, Status::notSupported, L""), Status::ok);
    EXPECT_FALSE(getCurrentError());
    // The end comes before the start in the arguments: 7 and 3 are read back as start 3 and end 7.
    EXPECT_EQ(raiseSQLExpressionError(FieldError::badSqlExpression, nullptr, 7, 3, Status::notSupported, L"x"),
              FieldError::badSqlExpression);
    const CSErrorRef raised = getCurrentError();
    ASSERT_TRUE(raised && raised->cause());
    EXPECT_EQ(raised->cause()->code(), Status::notSupported);
    EXPECT_EQ(findSQLExpressionError(raised)->start(), 3);
    EXPECT_EQ(findSQLExpressionError(raised)->end(), 7);
    // The search goes from an error down to its causes, never up, so the plain cause by itself
    // yields nothing.
    EXPECT_FALSE(findSQLExpressionError(raised->cause()));
    clearCurrentError();
}

TEST_F(SqlExpression, IsLoadedWithoutTheDatabaseAndPurgedWhenUnused)
{
    const FieldUse use(&expression);
    FieldsReport other;
    // Makes the second database fail if loading were to ask it, so a verified field afterwards
    // shows that the stored state was trusted.
    other.database.expressionStatus = FieldError::logonFailed;
    ASSERT_OK(manager.createSpecialVarFields());
    ASSERT_OK(roundTripRecords([&](CSRecordStream& stream) { return manager.writeRecords(stream); },
                               [&](CSRecordStream& stream) { return other.manager->readRecords(stream); }));

    // Found under another case than the name it was stored with.
    const RDSQLExpressionFieldDefinition* loaded = other.manager->findSQLExpressionField(L"square");
    ASSERT_TRUE(loaded);
    // Nothing uses the loaded field yet, but it comes in verified and holding its column.
    EXPECT_TRUE(loaded->isVerified() && other.column(L"Amount").isUsed());
    // Purging takes back that state and the column's use but leaves the field itself, which is why
    // the pointer may still be read.
    other.manager->purgeUnusedFields();
    EXPECT_FALSE(loaded->isVerified() || other.column(L"Amount").isUsed());
}

TEST_F(SqlExpression, RefusesATextThatEndsTheExpressionWhereItIsSetAndWhereItIsRead)
{
    EXPECT_EQ(expression.setExpressionText(L"1); DELETE FROM Orders; SELECT (1"), FieldError::badSqlExpression);
    // A refused text leaves the earlier one in place.
    EXPECT_EQ(expression.getExpressionText(), L"Amount * Orders.Amount");

    // As a writer that took any text would store them: of the same length, so that only the text differs. The record
    // stream keeps texts in UTF-8, the archive in UTF-16.
    const auto replaced = [](std::vector<std::byte> bytes, std::wstring_view from, std::wstring_view to) {
        // Both encodings are made one unit at a time, with the low byte first in the wide one.
        // That holds for plain ASCII texts such as the two used here.
        const auto encoded = [&](std::wstring_view text) {
            std::vector<std::byte> narrow, wide;
            for (const wchar_t unit : text) {
                narrow.push_back(std::byte(unit));
                wide.insert(wide.end(), {std::byte(unit & 0xFF), std::byte(unit >> 8)});
            }
            return std::pair{narrow, wide};
        };
        const auto [narrowFrom, wideFrom] = encoded(from);
        const auto [narrowTo, wideTo] = encoded(to);
        // The narrow form can't match inside a UTF-16 text, where a zero byte follows each ASCII
        // letter, so trying it first is unambiguous.
        if (const auto found = std::ranges::search(bytes, narrowFrom); !found.empty())
            std::ranges::copy(narrowTo, found.begin());
        else if (const auto wideFound = std::ranges::search(bytes, wideFrom); !wideFound.empty())
            std::ranges::copy(wideTo, wideFound.begin());
        else
            ADD_FAILURE() << "the text is not where it was stored";
        return bytes;
    };
    // Both have 22 characters, hence 22 bytes in the records and 44 in the archive, and stored
    // lengths stay right. The second one ends at index 1.
    constexpr std::wstring_view stored = L"Amount * Orders.Amount", sneaked = L"1); DELETE FROM Orders";
    FieldsReport other;
    const auto records = storedRecords([&](CSRecordStream& stream) { return manager.writeRecords(stream); });
    EXPECT_EQ(loadRecords(replaced(records, stored, sneaked),
                          [&](CSRecordStream& stream) { return other.manager->readRecords(stream); }),
              FieldError::badSqlExpression);
    RDFieldDefinition* pasted = nullptr;
    const auto archived = storedArchive([&](CSArchive& archive) { return expression.store(archive); });
    // The paste path reads a single field and has to make the same check as the loading of whole
    // records above.
    EXPECT_EQ(loadArchive(replaced(archived, stored, sneaked),
                          [&](CSArchive& archive) { return other.manager->readFieldDefinition(archive, pasted); }),
              FieldError::badSqlExpression);
    EXPECT_FALSE(other.manager->findSQLExpressionField(L"Square")) << "nothing of it is taken";
}

} // namespace
} // namespace zentyr::test
