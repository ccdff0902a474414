/*
 * Checks the commands that create, rename and delete formulas, and the one that deletes a mixed
 * selection of fields. Commands run through the document and are undone and redone through its
 * history, while the report's recorded view hints show what each step announced. Fields are mostly
 * looked up again by name after an undo or redo, because a deletion may end the life of the
 * earlier object.
 */
#include "designer/commands/formulas/FormulaCommands.h"
#include "support/commands/CSCommandGroup.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "formula/FormulaKind.h"
#include "tests/designer/commands/CommandFixture.h"

#include <algorithm>

namespace zentyr::test {
namespace {

using FormulaCommands = CommandFixture;

TEST_F(FormulaCommands, NewDeleteAndRenameUndoByteForByte)
{
    auto made = std::make_unique<RDNamedFormulaCommand>(document, RDNamedFormulaCommand::Kind::create, L"Tax",
                                                        L"{Orders.Amount} * 0.2", FormulaSyntax::zentyrScript);
    EXPECT_EQ(made->getName(), L"New Formula");
    // Cleared after the command is made, so that the count below covers only its running.
    report.hints.clear();
    performAndCheck(std::move(made));
    // The check does, undoes and redoes the command, so three hints fit one for each step, the
    // undo included.
    EXPECT_EQ(std::ranges::count(report.hints, ViewHint::formulaAdded), 3);
    ASSERT_OK(history().undo());
    EXPECT_EQ(report.fields().findFormulaField(L"Tax"), nullptr);
    ASSERT_OK(history().redo());

    RDFormulaFieldDefinition* tax = report.fields().findFormulaField(L"Tax");
    ASSERT_NE(tax, nullptr);
    EXPECT_EQ(tax->getText(), L"{Orders.Amount} * 0.2");
    // This formula names Tax in its text, so the rename has to rewrite it to {@Duty} and the undo
    // has to turn it back.
    RDFormulaFieldDefinition& user = report.addFormula(L"User", L"{@Tax} + 1");
    report.placeField(detail, user);

    auto renamed = std::make_unique<RDRenameFormulaCommand>(document, L"Tax", L"Duty");
    EXPECT_EQ(renamed->getName(), L"Rename Formula");
    performAndCheck(std::move(renamed));
    EXPECT_EQ(user.getText(), L"{@Duty} + 1");
    ASSERT_OK(history().undo());
    EXPECT_EQ(user.getText(), L"{@Tax} + 1");

    report.hints.clear();
    // The pointer was fetched before the rename, so this relies on the same definition surviving
    // the rename and its undo.
    auto deleted = makeDeleteFormulaCommand(document, *tax);
    EXPECT_EQ(deleted->getName(), L"Delete Formula");
    ASSERT_OK(document.doCommand(std::move(deleted)));
    EXPECT_EQ(report.fields().findFormulaField(L"Tax"), nullptr);
    ASSERT_OK(history().undo());
    tax = report.fields().findFormulaField(L"Tax");
    ASSERT_NE(tax, nullptr);
    EXPECT_EQ(tax->getText(), L"{Orders.Amount} * 0.2");
    EXPECT_EQ(tax->getSyntax(), FormulaSyntax::zentyrScript);
    // One deletion and one undo since the hints were cleared: the undo reports the same hint as
    // the deletion.
    EXPECT_EQ(std::ranges::count(report.hints, ViewHint::formulaRemoved), 2);
}

TEST_F(FormulaCommands, TheWorkshopsDeleteTakesFormulasAndSqlExpressionsAsOneAndUndoesLastFirst)
{
    report.addFormula(L"Net", L"{Orders.Amount} * 0.8");
    report.addFormula(L"Gross", L"{Orders.Amount} * 1.2");
    RDSQLExpressionFieldDefinition& expression = report.fields().addSQLExpressionField(L"Upper");
    ASSERT_OK(report->setSqlExpressionText(expression, L"upper(\"Orders\".\"Customer\")"));
    // Four fields of three kinds, with the SQL expression between the two formulas so that the
    // deletion has to cope with mixed kinds in one pass.
    std::vector<RDFieldDefinition*> selection = {report.fields().findFormulaField(L"Net"), &expression,
                                                 report.fields().findFormulaField(L"Gross"),
                                                 &report.column(L"Orders.Amount")};
    auto command = makeDeleteFieldsCommand(document, selection);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getName(), L"Delete");
    EXPECT_EQ(command->children().size(), 3u) << "the database field is passed over";
    // The saves before, after, after undo and after redo judge it; the formulas come back in their places.
    performAndCheck(std::move(command));
    EXPECT_EQ(report.fields().findFormulaField(L"Net"), nullptr);
    EXPECT_EQ(report.fields().findSQLExpressionField(L"Upper"), nullptr);
    ASSERT_OK(history().undo());
    ASSERT_NE(report.fields().findSQLExpressionField(L"Upper"), nullptr);
    EXPECT_EQ(report.fields().findSQLExpressionField(L"Upper")->getExpressionText(), L"upper(\"Orders\".\"Customer\")");
    // The last entry is the database column, which the command passed over, so its pointer still
    // holds. With nothing left to delete the maker returns null, not an empty group, and callers
    // have to test for that.
    EXPECT_EQ(makeDeleteFieldsCommand(document, std::span<RDFieldDefinition* const>(selection).last(1)), nullptr);
}

} // namespace
} // namespace zentyr::test
