/*
 * Edits the texts of formulas through RDEditFormulaCommand and checks that undo gives the report
 * back byte for byte. The command finds its formula again by how the report holds it: by name, or
 * through the object, section, area or report that owns it. A formula that nothing holds can be
 * edited but not undone. Commands run through document.doCommand, which takes ownership, so a test
 * asks a command for its name and whether it can be undone before handing it over. saved() gives
 * the snapshots that are compared.
 */
#include "designer/RDEditFormulaCommand.h"
#include "designer/commands/formulas/FieldDefinitionChangedCommand.h"
#include "designer/commands/formulas/FormulaCommands.h"
#include "designer/commands/objects/RDClearObjectCommand.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/RDInsertFieldCommand.h"
#include "fields/RDFieldManager.h"
#include "formats/ConditionFormulas.h"
#include "formats/GeneratedFormulaText.h"
#include "formats/field/RDFieldFormat.h"
#include "model/areas/RDArea.h"
#include "support/errors/ErrorChain.h"
#include "tests/designer/commands/CommandFixture.h"

namespace zentyr::test {
namespace {

using EditFormula = CommandFixture;

// The undos must run in reverse order. The first turns Duty back into Tax, and only then can the
// second find Tax and give it back the factor 0.2.
TEST_F(EditFormula, ANamedFormulaIsFoundByItsNameSoItsEditUndoesOnlyOnceARenameAfterItIsUndone)
{
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
    report.placeField(detail, tax);
    auto edit = std::make_unique<RDEditFormulaCommand>(document, tax, L"{Orders.Amount} * 0.3");
    EXPECT_EQ(edit->getName(), L"Edit Formula");
    EXPECT_TRUE(edit->canUndo());
    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(std::move(edit)));
    ASSERT_OK(document.doCommand(std::make_unique<RDRenameFormulaCommand>(document, L"Tax", L"Duty")));
    ASSERT_OK(history().undo());
    ASSERT_OK(history().undo());
    EXPECT_EQ(tax.getText(), L"{Orders.Amount} * 0.2");
    EXPECT_TRUE(saved() == before) << difference(saved(), before);

    // A formula that has gone from under its name is not found: the edit is not supported.
    auto late = std::make_unique<RDEditFormulaCommand>(document, tax, L"1");
    // The late command was made while the formula was still called Tax and has not run yet. The
    // rename takes that name away, so the lookup gives null, and execute reports notSupported
    // without touching the text.
    ASSERT_OK(document.doCommand(std::make_unique<RDRenameFormulaCommand>(document, L"Tax", L"Duty")));
    EXPECT_EQ(late->getFormula(), nullptr);
    EXPECT_EQ(late->execute(), Status::notSupported);
    EXPECT_EQ(getCurrentErrorCode(), Status::notSupported);
    EXPECT_EQ(tax.getText(), L"{Orders.Amount} * 0.2");
}

// A new text of another type gives the objects that show the formula the look of that type; the undo gives them back
// the look that they had: an unbound field, which has its type without a text, and a named formula of a date.
TEST_F(EditFormula, TheObjectsThatShowAFormulaGetTheirFormatsBackWhenAnEditOfItsTypeIsUndone)
{
    LOGFONTW logFont{};
    ASSERT_OK(document.doCommand(std::make_unique<RDInsertFormulaFieldCommand>(
        document, ObjectCommandText::insertField, L"UnboundDate1", ValueType::date, logFont, detail,
        TwipsRect{0, 0, 1000, 220}, false)));
    // The insert command creates the formula itself, so the test has to look it up by name
    // afterwards.
    RDFormulaFieldDefinition* unbound = report.fields().findFormulaField(L"UnboundDate1");
    ASSERT_NE(unbound, nullptr);
    // CurrentDate makes this a date, so the arithmetic text given to both formulas in the loop
    // changes the type in each case.
    RDFormulaFieldDefinition& named = report.addFormula(L"Shown", L"CurrentDate");
    report.placeField(detail, named);
    for (RDFormulaFieldDefinition* formula : {unbound, &named}) {
        SCOPED_TRACE(testing::Message() << formula->getName());
        performAndCheck(std::make_unique<RDEditFormulaCommand>(document, *formula, L"{Orders.Amount} + 3"));
    }
}

// The object's number format has a formula of its own: kept while the command lives, it is not saved beside the
// object's, and the undo puts it back at its place among the report's formulas.
TEST_F(EditFormula, AFormulaInTheFormatOfAnObjectThatShowsTheEditedFormulaComesBackOnceAndInPlace)
{
    RDFormulaFieldDefinition& named = report.addFormula(L"Shown", L"CurrentDate");
    RDFieldObject& field = report.placeField(detail, named);
    RDFormulaFieldDefinition& suppress = createFormattingFormula(
        report.fields(), L"PageNumber > 6", getFormatPropertyTemplate(FormatPropertyId::suppressIfZero),
        FormatPropertyId::suppressIfZero, &field, &named);
    RDFieldFormat format(*field.getFieldFormatOptions());
    // The condition sits on the number part of the format while the field still shows a date. That
    // is the part an edit to a numeric text brings into use, so the edit has to deal with this
    // formula too.
    format.kind(FieldFormatKind::number).setConditionFormula(&suppress, FormatPropertyId::suppressIfZero);
    ASSERT_OK(field.setFieldFormat(format));
    report.fields().removeField(suppress);
    // A formula after it, which the one given back must not follow.
    report.addFormula(L"Later", L"1");
    // The setup changes the report directly and not through commands. Clearing the flag lets the
    // check start from an unmodified document.
    document.setModified(false);

    performAndCheck(std::make_unique<RDEditFormulaCommand>(document, named, L"{Orders.Amount} + 3"));
}

TEST_F(EditFormula, ATextThatDoesNotCompileFailsAndLeavesTheFormulaAsItWas)
{
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
    report.placeField(detail, tax);
    const std::vector<std::byte> before = saved();
    // The text ends after the operator, so it cannot compile.
    EXPECT_TRUE(
        failed(document.doCommand(std::make_unique<RDEditFormulaCommand>(document, tax, L"{Orders.Amount} *"))));
    EXPECT_EQ(tax.getText(), L"{Orders.Amount} * 0.2");
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
    // The setup ran no command, so a name in this list could come only from the failed edit. A
    // command that fails must not enter the history.
    EXPECT_TRUE(history().getUndoNames().empty());
}

// The edit cannot rely on a pointer to the object or its formula, because the undone clear makes
// both anew. The text goes from 10 to 99, is still 99 after the clear is undone, and is 10 again
// after the edit is undone.
TEST_F(EditFormula, AnObjectsFormattingFormulaIsFoundAgainInTheObjectMadeAgainByAnUndoneClear)
{
    RDFieldObject& amount = placeAmount(detail);
    giveVisibilityFormula(amount, L"{Orders.Amount} > 10");
    const std::vector<std::byte> before = saved();
    auto edit = std::make_unique<RDEditFormulaCommand>(
        document, *amount.getConditionFormula(FormatPropertyId::objectVisibility), L"{Orders.Amount} > 99");
    EXPECT_TRUE(edit->canUndo());
    ASSERT_OK(document.doCommand(std::move(edit)));
    ASSERT_OK(document.doCommand(std::make_unique<RDClearObjectCommand>(document, amount)));
    ASSERT_OK(history().undo());
    // The reference to the first object is not used after the clear. The object is fetched again
    // from the section, where it is the only one.
    RDReportObject& again = *detail.objects()[0];
    ASSERT_NE(again.getConditionFormula(FormatPropertyId::objectVisibility), nullptr);
    EXPECT_EQ(again.getConditionFormula(FormatPropertyId::objectVisibility)->getText(), L"{Orders.Amount} > 99");
    ASSERT_OK(history().undo());
    EXPECT_EQ(again.getConditionFormula(FormatPropertyId::objectVisibility)->getText(), L"{Orders.Amount} > 10");
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
}

TEST_F(EditFormula, SectionAndAreaFormulasAreFoundThroughTheirOwnersAndAnOwnerlessOneCannotBeUndone)
{
    constexpr auto newPage = FormatPropertyId::newPageBefore;
    constexpr auto suppress = FormatPropertyId::suppressBlankSection;
    RDArea& area = *detail.getArea();
    area.setConditionFormula(&formattingFormula(newPage, L"PageNumber > 1"), newPage);
    pageHeader.setConditionFormula(&formattingFormula(suppress, L"PageNumber > 2"), suppress);
    // Each round ends with an undo, so the history afterwards holds the page header's edit ready
    // to be redone.
    for (RDFormulaFieldDefinition* formula :
         {area.getConditionFormula(newPage), pageHeader.getConditionFormula(suppress)}) {
        auto edit = std::make_unique<RDEditFormulaCommand>(document, *formula, L"PageNumber > 5");
        EXPECT_TRUE(edit->canUndo());
        performAndCheck(std::move(edit));
        EXPECT_EQ(formula->getText(), L"PageNumber > 5");
        ASSERT_OK(history().undo());
    }
    EXPECT_EQ(area.getConditionFormula(newPage)->getText(), L"PageNumber > 1");
    EXPECT_EQ(pageHeader.getConditionFormula(suppress)->getText(), L"PageNumber > 2");

    // A formula that nothing in the report holds is kept by pointer: the edit cannot be undone, and empties the
    // history.
    ASSERT_OK(history().redo());
    // There must be something to undo here, or the empty history at the end would prove nothing.
    ASSERT_TRUE(history().canUndo());
    RDFormulaFieldDefinition& loose = formattingFormula(suppress, L"PageNumber > 3");
    // No object, section or area refers to this formula, so the test holds a counted reference to
    // it and can still read its text after the command has run.
    FieldRef<RDFormulaFieldDefinition> keep{nullptr, FieldCount::hold};
    keep.set(&loose);
    auto edit = std::make_unique<RDEditFormulaCommand>(document, loose, L"PageNumber > 4");
    EXPECT_FALSE(edit->canUndo());
    ASSERT_OK(document.doCommand(std::move(edit)));
    EXPECT_EQ(loose.getText(), L"PageNumber > 4");
    EXPECT_FALSE(history().canUndo());
}

TEST_F(EditFormula, TheRecordSelectionIsHeldByTheReportAndItsEditUndoes)
{
    RDFormulaFieldDefinition* selection = report.definition().getRecordSelection();
    ASSERT_NE(selection, nullptr);
    auto edit = std::make_unique<RDEditFormulaCommand>(document, *selection, L"{Orders.Amount} > 10");
    EXPECT_TRUE(edit->canUndo());
    // The command finds the very formula that the report holds, not a copy of it.
    EXPECT_EQ(edit->getFormula(), selection);
    performAndCheck(std::move(edit));
    EXPECT_EQ(selection->getText(), L"{Orders.Amount} > 10");
}

TEST_F(EditFormula, AChangedFieldDefinitionLeavesItsObjectsAndFormulasInPlaceAndEmptiesTheHistory)
{
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
    RDFormulaFieldDefinition& total = report.addFormula(L"Total", L"{@Tax} + 1");
    report.placeField(detail, tax);
    report.placeField(detail, total);
    ASSERT_OK(total.compile());
    // The rename puts an entry into the history, which the command under test must then remove.
    ASSERT_OK(document.doCommand(std::make_unique<RDRenameFormulaCommand>(document, L"Tax", L"Duty")));
    ASSERT_TRUE(history().canUndo());
    // The formula was compiled above. Making it invalid first means that the compiled state
    // checked below comes from the command.
    total.invalidate();
    document.setModified(false);
    const std::vector<std::byte> before = saved();

    auto changed = std::make_unique<RDFieldDefinitionChangedCommand>(document, tax);
    EXPECT_EQ(changed->getName(), L"Command");
    // These are two separate questions. The first tells that the command leaves nothing to undo,
    // the second whether the user would have to be asked before it runs. This command answers no
    // to both.
    EXPECT_FALSE(changed->canUndo());
    EXPECT_FALSE(changed->cannotBeUndone()) << "no confirmation is asked";
    ASSERT_OK(document.doCommand(std::move(changed)));
    EXPECT_TRUE(saved() == before) << "the objects that show the field stay: " << difference(saved(), before);
    EXPECT_EQ(detail.objects().size(), 2u);
    EXPECT_TRUE(total.isCompiled()) << "a formula that names the field compiles again";
    // The document counts as modified even though its saved bytes are the same as before.
    EXPECT_TRUE(document.isModified());
    EXPECT_FALSE(history().canUndo());
    EXPECT_TRUE(history().getUndoNames().empty());
}

} // namespace
} // namespace zentyr::test
