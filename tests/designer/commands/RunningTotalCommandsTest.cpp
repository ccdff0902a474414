/*
 * Checks the commands that make, edit, rename and delete running totals, and the field insertion
 * that takes a total's command along with it. A test builds RunningTotalSettings, performs a
 * command and then finds the total again by name, as a delete and its undo may leave another
 * object under that name. The comparisons cover the saved bytes, the conditions, the fields that
 * show the total and the formulas that name it. addTotal() clears the history, so the undo steps
 * of a test begin with the commands performed after it.
 */
#include "designer/commands/objects/RDInsertFieldCommand.h"
#include "designer/commands/formulas/RunningTotalCommands.h"
#include "model/NewObjectOptions.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "fields/kinds/RDRunningTotalCondition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "model/objects/field/RDFieldObject.h"
#include "support/objects/RefPtr.h"
#include "tests/designer/commands/CommandFixture.h"

namespace zentyr::test {
namespace {

using ConditionKind = RunningTotalConditionKind;

class RunningTotalCommands : public CommandFixture
{
protected:
    /// "Total1", "Total2" and so on: running sums of the amount that start again at each customer.
    RDRunningTotalFieldDefinition& addTotal(std::wstring_view name)
    {
        RunningTotalSettings settings = sumOfAmount();
        // The local reference keeps the condition alive until the command has been performed, as
        // the settings are given just the pointer from get().
        auto reset =
            makeRef<RDRunningTotalCondition>(ConditionKind::onChangeOfField, &report.column(L"Orders.Customer"));
        settings.resetCondition = reset.get();
        EXPECT_OK(
            document.doCommand(std::make_unique<RDNewRunningTotalCommand>(document, std::wstring(name), settings)));
        history().clear();
        return *find(name);
    }

    // Names no evaluate or reset condition. An edit made from these settings therefore takes away
    // the reset at each customer that addTotal() gives.
    RunningTotalSettings sumOfAmount() const
    {
        return {.summarizedField = &report.column(L"Orders.Amount"), .summaryType = SummaryOperation::sum};
    }

    // Null when no total has the name, which is how the tests see that one has gone.
    RDRunningTotalFieldDefinition* find(std::wstring_view name) const
    {
        return report.fields().findRunningTotalField(name);
    }
};

TEST_F(RunningTotalCommands, NewAndDeleteMakeAndTakeATotalAndUndoToTheSavedBytes)
{
    addTotal(L"Total1");
    addTotal(L"Total2");
    // Takes a maker instead of a finished command, so the command is built within the helper.
    makePerformAndCheck([&] { return std::make_unique<RDNewRunningTotalCommand>(document, L"Total3", sumOfAmount()); });
    ASSERT_NE(find(L"Total3"), nullptr);
    EXPECT_EQ(report.hints.back(), ViewHint::runningTotalAdded);

    // The first goes; its undo brings it back first, with its reset condition.
    performAndCheck(std::make_unique<RDDeleteRunningTotalCommand>(document, L"Total1"));
    EXPECT_EQ(find(L"Total1"), nullptr);
    ASSERT_OK(history().undo());
    const RDRunningTotalFieldDefinition* back = find(L"Total1");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getResetCondition().getKind(), ConditionKind::onChangeOfField);
    EXPECT_EQ(back->getSummarizedField(), &report.column(L"Orders.Amount"));
    // The undo of a delete gives the same hint as the delete itself, although the total has just
    // come back.
    EXPECT_EQ(report.hints.back(), ViewHint::runningTotalRemoved);
}

// The fields that show a deleted total go with it, each by its own clear; the undo brings them back showing the total.
TEST_F(RunningTotalCommands, TheFieldsThatShowADeletedTotalComeBackShowingItOnUndo)
{
    RDRunningTotalFieldDefinition& total = addTotal(L"Total1");
    report.placeField(detail, total, {0, 0, 1000, 200});
    report.placeField(detail, total, {1200, 0, 2200, 200});
    history().clear();
    performAndCheck(std::make_unique<RDDeleteRunningTotalCommand>(document, L"Total1"));
    EXPECT_EQ(find(L"Total1"), nullptr);
    EXPECT_TRUE(detail.objects().empty());
    ASSERT_OK(history().undo());
    const RDRunningTotalFieldDefinition* back = find(L"Total1");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(detail.objects().size(), 2u);
    // The fields must point at the total that the report has now, found by name, and not at the
    // one that was deleted. Their order counts too: the second still begins at 1200.
    for (const auto& object : detail.objects())
        EXPECT_EQ(object->getFieldDefinition(), back);
    EXPECT_EQ(detail.objects()[1]->getRect().left, 1200);
}

TEST_F(RunningTotalCommands, ATotalThatSumsNothingYetIsDeletedAndComesBackWithItsConditions)
{
    addTotal(L"Total1");
    const std::vector<std::byte> before = saved();
    // Performed without addTotal(), so the making stays in the history beneath the delete: the
    // first undo below brings the total back, the second takes it away as if never made.
    ASSERT_OK(
        document.doCommand(std::make_unique<RDNewRunningTotalCommand>(document, L"Bare", RunningTotalSettings{})));
    RDRunningTotalFieldDefinition* bare = find(L"Bare");
    ASSERT_NE(bare, nullptr);
    // The parameter and the condition are set on the total itself, between the two commands. The
    // delete must therefore keep the state that it finds, not the empty settings that the total
    // was made with.
    bare->setOperationParameter(3);
    const auto reset =
        makeRef<RDRunningTotalCondition>(ConditionKind::onChangeOfField, &report.column(L"Orders.Customer"));
    bare->setResetCondition(reset.get());

    ASSERT_OK(document.doCommand(std::make_unique<RDDeleteRunningTotalCommand>(document, L"Bare")));
    EXPECT_EQ(find(L"Bare"), nullptr);
    ASSERT_OK(history().undo());
    bare = find(L"Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getSummarizedField(), nullptr);
    EXPECT_EQ(bare->getOperationParameter(), 3);
    EXPECT_EQ(bare->getResetCondition().getKind(), ConditionKind::onChangeOfField);
    // Total1 has index 0, so Bare belongs at 1.
    EXPECT_EQ(report.fields().getFieldIndexInKind(*bare), 1) << "back in its place";
    ASSERT_OK(history().undo());
    EXPECT_EQ(find(L"Bare"), nullptr);
    EXPECT_EQ(saved(), before);
    ASSERT_OK(history().redo());
    EXPECT_NE(find(L"Bare"), nullptr);
}

TEST_F(RunningTotalCommands, ANameThatATotalHasGivesBackThatTotalAndAFailedMakingIsNeverKept)
{
    RDRunningTotalFieldDefinition& total = addTotal(L"Total1");
    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(std::make_unique<RDNewRunningTotalCommand>(document, L"Total1", sumOfAmount())));
    // Compares addresses: the total is the very one made before, neither replaced nor doubled. The
    // command succeeds all the same and takes its place in the history, so its undo must know that
    // it made nothing.
    EXPECT_EQ(find(L"Total1"), &total);
    EXPECT_EQ(report.fields().fieldsOfKind(FieldKind::runningTotal).size(), 1u);
    // The undo of a making that made nothing takes nothing away.
    ASSERT_OK(history().undo());
    EXPECT_EQ(find(L"Total1"), &total);
    EXPECT_EQ(saved(), before);
    ASSERT_OK(history().redo());
    EXPECT_EQ(find(L"Total1"), &total);
    // No total is called "None", so prepare() already turns the edit down, before anything is
    // executed.
    EXPECT_EQ(RDEditRunningTotalCommand(document, L"None", sumOfAmount()).prepare(), Status::notSupported);
}

TEST_F(RunningTotalCommands, AnEditChangesTheSettingsAndPartsAndItsFieldFollowsIntoPercentFormats)
{
    RDRunningTotalFieldDefinition& total = addTotal(L"Total1");
    RDFieldObject& shown = report.placeField(detail, total);
    // A copy, not a reference, because the edit changes the format of this same field.
    const RDFieldFormat before = *shown.getFieldFormatOptions();

    // These settings replace the old ones as a whole. They bring an evaluate condition by date but
    // no reset condition, so the reset by customer becomes none and returns with the undo.
    RunningTotalSettings settings = sumOfAmount();
    settings.summaryType = SummaryOperation::maximum;
    settings.isPercentage = true;
    auto evaluate = makeRef<RDRunningTotalCondition>(ConditionKind::onChangeOfField, &report.column(L"Orders.Date"));
    settings.evaluateCondition = evaluate.get();
    makePerformAndCheck([&] { return std::make_unique<RDEditRunningTotalCommand>(document, L"Total1", settings); });
    // total and shown are the references taken at the start, so the edit, its undo and its redo
    // have to change these objects in place.
    EXPECT_EQ(total.getOperation(), SummaryOperation::maximum);
    EXPECT_TRUE(total.isPercentageFlagSet());
    EXPECT_EQ(total.getEvaluateCondition().getKind(), ConditionKind::onChangeOfField);
    EXPECT_EQ(total.getResetCondition().getKind(), ConditionKind::none);
    EXPECT_EQ(shown.getFieldFormatOptions()->number().currencySymbol, L"%");

    ASSERT_OK(history().undo());
    EXPECT_EQ(total.getOperation(), SummaryOperation::sum);
    EXPECT_FALSE(total.isPercentageFlagSet());
    EXPECT_EQ(total.getResetCondition().getKind(), ConditionKind::onChangeOfField);
    EXPECT_EQ(shown.getFieldFormatOptions()->number().currencySymbol, before.number().currencySymbol)
        << "the field's own format comes back";
}

// The field's format has a condition formula, and another formula comes after it among the report's: the edit to a
// percentage and back keeps no copy of it that the report would save, and each undo and redo gives it its place.
TEST_F(RunningTotalCommands, AnEditKeepsNoCopyOfItsFieldsFormulasAndGivesThemBackTheirPlaces)
{
    // The same property serves to make the formula, to attach it and to look it up after each
    // edit.
    constexpr auto zeros = FormatPropertyId::suppressIfZero;
    RDRunningTotalFieldDefinition& total = addTotal(L"Total1");
    RDFieldObject& shown = report.placeField(detail, total);
    shown.getFieldFormatOptions()->number().setConditionFormula(&formattingFormula(zeros, L"PageNumber > 1"), zeros);
    giveVisibilityFormula(placeAmount(detail, {2000, 0, 3000, 200}), L"{Orders.Amount} > 50");
    // The first pass turns the percentage on, the second turns it off again over the first. The
    // condition formula must still be attached after both, as each may give the field another
    // number format.
    for (const bool percent : {true, false}) {
        RunningTotalSettings settings = sumOfAmount();
        settings.isPercentage = percent;
        makePerformAndCheck([&] { return std::make_unique<RDEditRunningTotalCommand>(document, L"Total1", settings); });
        EXPECT_EQ(total.isPercentageFlagSet(), percent);
        EXPECT_NE(shown.getFieldFormatOptions()->number().getConditionFormula(zeros), nullptr);
    }
}

TEST_F(RunningTotalCommands, ARenameFollowsInTheFormulasAndUndoes)
{
    addTotal(L"Total1");
    // Names the total in its text, where the rename has to replace {#Total1} by {#Running} and
    // leave the rest, " / 2", as it was.
    const RDFormulaFieldDefinition& share = report.addFormula(L"Share", L"{#Total1} / 2");
    performAndCheck(std::make_unique<RDRenameRunningTotalCommand>(document, L"Total1", L"Running"));
    EXPECT_NE(find(L"Running"), nullptr);
    EXPECT_EQ(share.getText(), L"{#Running} / 2");
    ASSERT_OK(history().undo());
    EXPECT_EQ(share.getText(), L"{#Total1} / 2");
}

// The automation's running-total insertion performs "New Running Total" itself and hands it to the field insertion:
// one step of the history takes both away and brings both back.
TEST_F(RunningTotalCommands, ALinkedFieldInsertionUndoesTheRunningTotalThatItsMakerPerformed)
{
    placeAmount(detail, {0, 0, 1000, 200});
    history().clear();
    const std::vector<std::byte> before = saved();
    auto total = std::make_unique<RDNewRunningTotalCommand>(document, L"Linked", sumOfAmount());
    // prepare() and execute() are called by hand, so the total exists but the history knows
    // nothing of it. The insertion below needs the finished definition and takes the command over,
    // which makes it responsible for undoing both.
    ASSERT_OK(total->prepare());
    ASSERT_OK(total->execute());
    ASSERT_TRUE(find(L"Linked"));
    LOGFONTW logFont{};
    getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field)->getLogFont(logFont, false);
    ASSERT_OK(document.doCommand(std::make_unique<RDInsertLinkedFieldCommand>(
        document, *find(L"Linked"), logFont, detail, TwipsRect{1200, 0, 2200, 200}, false, std::move(total))));
    const std::vector<std::byte> after = saved();
    // The amount placed at the start and the new field. An undo goes back to 1, so it takes the
    // field and the total but not the amount.
    ASSERT_EQ(detail.objects().size(), 2u);
    EXPECT_EQ(detail.objects().back()->getFieldDefinition(), find(L"Linked"));
    EXPECT_EQ(history().getUndoNames(), std::vector<std::wstring>{L"Insert Field"});
    // The second round undoes what a redo made, not what the first performance made, so a command
    // that held on to the earlier total or field would show here.
    for (int round = 0; round < 2; ++round) {
        ASSERT_OK(history().undo());
        EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
        EXPECT_FALSE(find(L"Linked"));
        EXPECT_EQ(detail.objects().size(), 1u);
        ASSERT_OK(history().redo());
        EXPECT_TRUE(saved() == after) << "redo left a difference: " << difference(saved(), after);
        ASSERT_TRUE(find(L"Linked"));
        EXPECT_EQ(detail.objects().back()->getFieldDefinition(), find(L"Linked"));
    }
}

} // namespace
} // namespace zentyr::test
