/*
 * Runs the commands that make, edit, rename and delete prompting parameters through the document's
 * history and checks what they leave in the report. The fixture puts a parameter straight into the
 * field manager; a test then performs its command, and history() steps back and forth over it. The
 * tests compare saved bytes, options read back by name, formula text and the hints gathered in
 * report.hints. That list grows through a test, so it is cleared where a count must start anew.
 */
#include "designer/commands/formulas/ParameterCommands.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "tests/designer/commands/CommandFixture.h"

#include <algorithm>

namespace zentyr::test {
namespace {

class ParameterCommands : public CommandFixture
{
protected:
    // Looks the name up afresh at each call and gives null when no parameter has it, so no test
    // keeps a pointer across a delete and its undo.
    RDPromptingVarFieldDefinition* parameter(std::wstring_view name) const
    {
        return report.fields().findPromptingVarField(name);
    }

    // Adds without a command, so a test's undo covers just its own commands. The field placed here
    // counts in detail.getObjectCount().
    RDPromptingVarFieldDefinition& addParameter(std::wstring name, ParameterOptions options)
    {
        RDPromptingVarFieldDefinition* field = nullptr;
        EXPECT_OK(report.fields().addPromptingVarField(name, options, field));
        report.placeField(detail, *field);
        return *field;
    }

    long countHints(ViewHint hint) const { return std::ranges::count(report.hints, hint); }

    // WA stands before CA, which is not alphabetical order, so default values that came back
    // sorted would fail the comparison.
    static ParameterOptions regions()
    {
        return {.prompt = L"Which region?",
                .allowsMultipleValues = true,
                .defaultValues = {{{ValueType::string, L"WA"}, L"Washington"},
                                  {{ValueType::string, L"CA"}, L"California"}}};
    }

    static ParameterOptions flag(std::uint16_t group, bool exclusive)
    {
        return {.valueType = ValueType::boolean,
                .isPlacedInGroup = true,
                .groupNumber = group,
                .isGroupExclusive = exclusive};
    }
};

TEST_F(ParameterCommands, NewAndDeleteUndoByteForByteAndKeepTheDefaultValuesInOrder)
{
    auto made = std::make_unique<RDNewParameterCommand>(document, L"Region", regions());
    EXPECT_EQ(made->getName(), L"New Parameter");
    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(std::move(made)));
    EXPECT_EQ(parameter(L"Region")->options(), regions());
    const std::vector<std::byte> after = saved();
    const std::uint16_t number = parameter(L"Region")->getNumber();
    ASSERT_OK(history().undo());
    EXPECT_EQ(parameter(L"Region"), nullptr);
    EXPECT_TRUE(saved() == before);
    ASSERT_OK(history().redo());
    // Made again, a parameter has its number back, under which the values entered for it are kept.
    EXPECT_EQ(parameter(L"Region")->getNumber(), number);
    EXPECT_TRUE(saved() == after);

    history().clear();
    auto deleted = std::make_unique<RDDeleteParameterCommand>(document, L"Region");
    EXPECT_EQ(deleted->getName(), L"Delete Parameter");
    performAndCheck(std::move(deleted));
    EXPECT_EQ(parameter(L"Region"), nullptr);
    ASSERT_OK(history().undo());
    ASSERT_NE(parameter(L"Region"), nullptr);
    EXPECT_EQ(parameter(L"Region")->options().defaultValues, regions().defaultValues);
    // The delete gives this hint in either direction: performAndCheck does, undoes and redoes it,
    // and the undo above adds one more, 3 + 1 = 4.
    EXPECT_EQ(countHints(ViewHint::databaseParameterRemoved), 4);
}

TEST_F(ParameterCommands, DeletingAShownParameterTakesItsFieldsAndUndoBringsThemBackByteForByte)
{
    // The first of two, shown twice in the details and once in the report header.
    const std::uint16_t number = addParameter(L"Region", regions()).getNumber();
    addParameter(L"Other", {.prompt = L"Other"});
    report.placeField(detail, *parameter(L"Region"), {2000, 0, 1000, 200});
    report.placeField(report.section(AreaPairKind::report), *parameter(L"Region"));
    const std::size_t shown = detail.getObjectCount();
    performAndCheck(std::make_unique<RDDeleteParameterCommand>(document, L"Region"));
    ASSERT_OK(history().undo());
    ASSERT_NE(parameter(L"Region"), nullptr);
    EXPECT_EQ(parameter(L"Region")->getNumber(), number);
    EXPECT_EQ(detail.getObjectCount(), shown);
    ASSERT_OK(history().redo());
    EXPECT_EQ(parameter(L"Region"), nullptr);
    // Two of the parameter's three fields stand in the details, one from addParameter and one
    // placed after it. The third is in the report header, outside this count.
    EXPECT_EQ(detail.getObjectCount(), shown - 2);
}

TEST_F(ParameterCommands, NewOverAnExistingNameUpdatesItAndUndoGivesItsOptionsBack)
{
    addParameter(L"Region", regions());
    const std::vector<std::byte> before = saved();
    // The name is taken, so the command acts as an edit: the number of parameters stays 1. Its
    // undo must therefore give back the old options and not remove the parameter.
    performAndCheck(std::make_unique<RDNewParameterCommand>(document, L"Region", ParameterOptions{.prompt = L"Other"}));
    EXPECT_EQ(report.fields().getNumberOfPromptingVarFields(), 1u);
    EXPECT_EQ(parameter(L"Region")->getPrompt(), L"Other");
    ASSERT_OK(history().undo());
    ASSERT_NE(parameter(L"Region"), nullptr);
    EXPECT_EQ(parameter(L"Region")->options(), regions());
    EXPECT_TRUE(saved() == before);
}

TEST_F(ParameterCommands, RenameFollowsInFormulasAndUndoes)
{
    addParameter(L"Region", regions());
    RDFormulaFieldDefinition& user = report.addFormula(L"User", L"{?Region}");
    report.placeField(detail, user);
    auto command = std::make_unique<RDRenameParameterCommand>(document, L"Region", L"Area");
    EXPECT_EQ(command->getName(), L"Rename Parameter");
    performAndCheck(std::move(command));
    EXPECT_NE(parameter(L"Area"), nullptr);
    EXPECT_EQ(user.getText(), L"{?Area}");
    ASSERT_OK(history().undo());
    EXPECT_EQ(user.getText(), L"{?Region}");
}

TEST_F(ParameterCommands, EditingTellsOfThePickListOnlyForAChangeOfHowValuesAreGivenAndOnlyForward)
{
    addParameter(L"Region", regions());
    ParameterOptions prompt = regions();
    prompt.prompt = L"Region, please";
    auto command = std::make_unique<RDEditParameterCommand>(document, L"Region", prompt, true);
    EXPECT_EQ(command->getName(), L"Edit Parameter ");
    // The counts start here. The do, undo and redo inside performAndCheck make three field hints,
    // and a changed prompt alone makes no pick list hint.
    report.hints.clear();
    performAndCheck(std::move(command));
    EXPECT_EQ(countHints(ViewHint::parameterField), 3);
    EXPECT_EQ(countHints(ViewHint::parameterPickList), 0);

    // Now the way values are given changes, from discrete to range and to a single value. The pick
    // list hint comes with the do (1), not with the undo (still 1), and again with the redo (2).
    ParameterOptions ranged = regions();
    ranged.kind = DiscreteOrRangeKind::range;
    ranged.allowsMultipleValues = false;
    report.hints.clear();
    ASSERT_OK(document.doCommand(std::make_unique<RDEditParameterCommand>(document, L"Region", ranged, true)));
    EXPECT_EQ(countHints(ViewHint::parameterPickList), 1);
    ASSERT_OK(history().undo());
    EXPECT_EQ(countHints(ViewHint::parameterPickList), 1);
    EXPECT_EQ(countHints(ViewHint::parameterField), 2);
    EXPECT_EQ(parameter(L"Region")->getDiscreteOrRangeKind(), DiscreteOrRangeKind::discrete);
    ASSERT_OK(history().redo());
    EXPECT_EQ(countHints(ViewHint::parameterPickList), 2);
}

TEST_F(ParameterCommands, TheOtherFlagsOfAGroupFollowItsExclusiveFlagAndGetTheirOwnBackOnUndo)
{
    addParameter(L"A", flag(1, true));
    addParameter(L"B", flag(1, true));
    addParameter(L"C", flag(2, true));
    // Shares group 1 with A and B, but its valueType is not set to boolean as flag() does. The
    // edit of A must pass it by, as it passes by C for its group 2.
    addParameter(L"Text", {.isPlacedInGroup = true, .groupNumber = 1, .isGroupExclusive = true});
    performAndCheck(std::make_unique<RDEditParameterCommand>(document, L"A", flag(1, false), false));
    EXPECT_FALSE(parameter(L"A")->options().isGroupExclusive);
    EXPECT_FALSE(parameter(L"B")->options().isGroupExclusive);
    EXPECT_TRUE(parameter(L"C")->options().isGroupExclusive);
    EXPECT_TRUE(parameter(L"Text")->options().isGroupExclusive);
    ASSERT_OK(history().undo());
    EXPECT_TRUE(parameter(L"B")->options().isGroupExclusive);
}

} // namespace
} // namespace zentyr::test
