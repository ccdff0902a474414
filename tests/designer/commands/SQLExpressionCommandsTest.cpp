/*
 * Drives the commands that make, delete, rename and edit a report's SQL expressions, through the
 * document and its undo history. A test makes an expression by command, often with a formula that
 * names it, then runs the command under test and looks the expression up by name again. After
 * performAndCheck the command stands done, so a following undo() reverses that very command. Where
 * a refusal or an undo must leave no trace, the saved bytes from before and after are compared.
 */
#include "designer/commands/formulas/SQLExpressionCommands.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "tests/designer/commands/CommandFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace zentyr::test {
namespace {

using testing::ElementsAre;

class SQLExpressionCommands : public CommandFixture
{
protected:
    // Gives null when the report has no expression of that name, which the tests use to see that
    // one has gone.
    RDSQLExpressionFieldDefinition* find(std::wstring_view name) const
    {
        return report.fields().findSQLExpressionField(name);
    }

    /// An expression of the report made by its own command, with a formula on the detail that uses it.
    RDFormulaFieldDefinition& addUsedExpression()
    {
        // The helper returns a reference, so it records a failure and goes on: a fatal assertion
        // needs a function that returns void.
        EXPECT_OK(
            document.doCommand(std::make_unique<RDNewSQLExpressionCommand>(document, L"Net", L"Orders.Amount - 1")));
        RDFormulaFieldDefinition& user = report.addFormula(L"User", L"{%Net} + 1");
        report.placeField(detail, user);
        return user;
    }

    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
};

TEST_F(SQLExpressionCommands, NewMakesTheExpressionAndItsUndoTakesItAway)
{
    auto made = std::make_unique<RDNewSQLExpressionCommand>(document, L"Net", L"Orders.Amount - 1");
    // The name is read first, because performAndCheck takes the command over.
    EXPECT_EQ(made->getName(), L"New SQL Expression");
    // Cleared so that the count below covers this command alone: one hint each for do, undo and
    // redo.
    report.hints.clear();
    performAndCheck(std::move(made));
    ASSERT_NE(find(L"Net"), nullptr);
    EXPECT_EQ(find(L"Net")->getExpressionText(), L"Orders.Amount - 1");
    // Do, undo and redo tell the views alike.
    EXPECT_EQ(std::ranges::count(report.hints, ViewHint::sqlExpressionAdded), 3);

    // The formula is added directly to the report, not by a command, so the one undo() below still
    // reaches the making of the expression.
    RDFormulaFieldDefinition& user = report.addFormula(L"User", L"{%Net} + 1");
    report.placeField(detail, user);
    ASSERT_TRUE(user.canBeEvaluated());
    ASSERT_OK(history().undo());
    EXPECT_EQ(find(L"Net"), nullptr);
    EXPECT_FALSE(user.canBeEvaluated()) << "the formula was not told that its expression went";
}

TEST_F(SQLExpressionCommands, NewRefusesATextThatEndsEarlyAndLeavesTheReportAsItWas)
{
    const std::vector<std::byte> before = saved();
    // The text closes a bracket that it never opened and goes on with a second statement.
    EXPECT_TRUE(failed(document.doCommand(
        std::make_unique<RDNewSQLExpressionCommand>(document, L"Sly", L"1); DELETE FROM Orders; --"))));
    EXPECT_EQ(find(L"Sly"), nullptr);
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
    // A refused command must not enter the history either, or the user could undo something that
    // never happened.
    EXPECT_TRUE(history().getUndoNames().empty());
}

TEST_F(SQLExpressionCommands, DeleteOfAnExpressionInUseComesBackWithItsTextAndColumns)
{
    addUsedExpression();
    ASSERT_THAT(find(L"Net")->getReferencedFields(), ElementsAre(&amount));

    auto deleted = std::make_unique<RDDeleteSQLExpressionCommand>(document, L"Net", L"Orders.Amount - 1");
    EXPECT_EQ(deleted->getName(), L"Delete SQL Expression");
    report.hints.clear();
    // Taken with the expression and its formula in place, so the undo has to restore both exactly.
    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(std::move(deleted)));
    EXPECT_EQ(find(L"Net"), nullptr);
    ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
    ASSERT_NE(find(L"Net"), nullptr);
    EXPECT_EQ(find(L"Net")->getExpressionText(), L"Orders.Amount - 1");
    // The pointers are compared: the restored expression must refer to the report's own column
    // object, not to an equal one.
    EXPECT_THAT(find(L"Net")->getReferencedFields(), ElementsAre(&amount));
    // One hint from the do and one from the undo; the redo comes after this count because it could
    // add another.
    EXPECT_EQ(std::ranges::count(report.hints, ViewHint::sqlExpressionRemoved), 2);
    ASSERT_OK(history().redo());
    EXPECT_EQ(find(L"Net"), nullptr);
}

TEST_F(SQLExpressionCommands, DeleteOfAnUnusedExpressionUndoesByteForByte)
{
    for (const bool wasUsed : {false, true}) {
        const std::wstring name = wasUsed ? L"Once" : L"Never";
        SCOPED_TRACE(testing::Message() << "was used " << wasUsed);
        ASSERT_OK(document.doCommand(std::make_unique<RDNewSQLExpressionCommand>(document, name, L"Orders.Amount")));
        if (wasUsed) {
            // The use ends with this block, so by the time of the deletion the expression has been
            // used once but is no longer in use.
            const FieldUse use(find(name));
            ASSERT_TRUE(find(name)->isVerified());
        }
        ASSERT_NE(find(name), nullptr);
        performAndCheck(std::make_unique<RDDeleteSQLExpressionCommand>(document, name, L"Orders.Amount"));
    }
}

TEST_F(SQLExpressionCommands, DeleteOfOneBeforeOthersComesBackInItsPlace)
{
    // The report lists its expressions in order, so one made again at the end would save differently.
    for (const wchar_t* name : {L"First", L"Second", L"Third"})
        ASSERT_OK(document.doCommand(std::make_unique<RDNewSQLExpressionCommand>(document, name, L"Orders.Amount")));
    performAndCheck(std::make_unique<RDDeleteSQLExpressionCommand>(document, L"First", L"Orders.Amount"));
    // Brings First back at index 0, ahead of Second and Third, instead of at index 2 behind them.
    ASSERT_OK(history().undo());
    EXPECT_EQ(report.fields().fieldAt<RDSQLExpressionFieldDefinition>(0), find(L"First"));
}

TEST_F(SQLExpressionCommands, RenameTakesTheFormulasThatNameItBothWays)
{
    // The reference is held through rename and undo, so both text checks read the same formula
    // object.
    RDFormulaFieldDefinition& user = addUsedExpression();
    auto renamed = std::make_unique<RDRenameSQLExpressionCommand>(document, L"Net", L"Gross");
    EXPECT_EQ(renamed->getName(), L"Rename SQL Expression");
    performAndCheck(std::move(renamed));
    EXPECT_EQ(user.getText(), L"{%Gross} + 1");
    EXPECT_NE(find(L"Gross"), nullptr);
    ASSERT_OK(history().undo());
    EXPECT_EQ(user.getText(), L"{%Net} + 1");
    EXPECT_EQ(find(L"Gross"), nullptr);
    EXPECT_EQ(report.hints.back(), ViewHint::sqlExpressionName);
}

TEST_F(SQLExpressionCommands, EditSetsTheTextAndTheOldOneComesBack)
{
    addUsedExpression();
    // The edit takes the expression itself, where rename and delete take its name, so it must
    // exist when the command is made.
    auto edited = std::make_unique<RDEditSQLExpressionCommand>(document, *find(L"Net"), L"Orders.Amount * 2");
    EXPECT_EQ(edited->getName(), L"Edit SQL Expression");
    performAndCheck(std::move(edited));
    EXPECT_EQ(find(L"Net")->getExpressionText(), L"Orders.Amount * 2");
    ASSERT_OK(history().undo());
    EXPECT_EQ(find(L"Net")->getExpressionText(), L"Orders.Amount - 1");
    EXPECT_EQ(report.hints.back(), ViewHint::sqlExpressionText);
}

TEST_F(SQLExpressionCommands, EditAndRenameOfAnExpressionThatWentAreNotSupportedAndChangeNothing)
{
    addUsedExpression();
    // Made while the expression still exists and run after its deletion; the rename below needs
    // only a name and can be made afterwards.
    auto edit = std::make_unique<RDEditSQLExpressionCommand>(document, *find(L"Net"), L"Orders.Amount * 2");
    ASSERT_OK(
        document.doCommand(std::make_unique<RDDeleteSQLExpressionCommand>(document, L"Net", L"Orders.Amount - 1")));
    // Both the bytes and the undo count are taken after the deletion, so that only the two refused
    // commands could alter them.
    const std::vector<std::byte> before = saved();
    const std::size_t undoable = history().getUndoNames().size();
    EXPECT_EQ(document.doCommand(std::move(edit)), Status::notSupported);
    EXPECT_EQ(document.doCommand(std::make_unique<RDRenameSQLExpressionCommand>(document, L"Net", L"Gross")),
              Status::notSupported);
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
    EXPECT_EQ(history().getUndoNames().size(), undoable);
}

} // namespace
} // namespace zentyr::test
