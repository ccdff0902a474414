/*
 * Performs the commands that create, delete, edit, rename, describe and disconnect custom
 * functions, and checks the function's text and info afterwards. A test puts its starting
 * functions into the report without a command, then hands a command to performAndCheck, which
 * leaves it done; results are therefore read first, and an explicit undo comes before the earlier
 * state is read. A change of content sets isModified, and undo has to bring back the flag's former
 * value.
 */
#include "designer/commands/formulas/CustomFunctionCommands.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "formula/FormulaKind.h"
#include "tests/designer/commands/CommandFixture.h"

namespace zentyr::test {
namespace {

class CustomFunctionCommands : public CommandFixture
{
protected:
    RDCustomFunctionFieldDefinition& addFunction(std::wstring_view name, std::wstring text)
    {
        RDCustomFunctionFieldDefinition& function = report.fields().addCustomFunction(name);
        report->setCustomFunctionText(function, std::move(text), FormulaSyntax::zentyrScript);
        return function;
    }

    /// As a function that came from the repository and was not changed since.
    RDCustomFunctionFieldDefinition& addStoredFunction(std::wstring_view name, std::wstring text)
    {
        RDCustomFunctionFieldDefinition& function = addFunction(name, std::move(text));
        RDCustomFunctionInfo info = function.getInfo();
        info.repositoryId = L"{7E0C}";
        info.repositoryVersion = 3;
        info.summary = L"From the repository";
        // Cleared after the text is set, so that a true flag later can only come from the command
        // under test.
        info.isModified = false;
        function.setInfo(std::move(info));
        return function;
    }

    // Looks the function up by name at the moment of the check, so a result does not hang on a
    // reference taken before an undo or redo. A null result is how the tests see that a function
    // is gone.
    RDCustomFunctionFieldDefinition* find(std::wstring_view name) const
    {
        return report.fields().findCustomFunction(name);
    }
};

TEST_F(CustomFunctionCommands, NewAndDeleteMakeAndTakeAFunctionAndUndoToTheSavedBytes)
{
    addFunction(L"Twice", L"Function (NumberVar n) n * 2");
    addFunction(L"Thrice", L"Function (NumberVar n) n * 3");
    performAndCheck(std::make_unique<RDNewCustomFunctionCommand>(document, L"Half", L"Function (NumberVar n) n / 2",
                                                                 FormulaSyntax::zentyrScript));
    ASSERT_NE(find(L"Half"), nullptr);
    EXPECT_TRUE(find(L"Half")->getInfo().isModified);
    // The check has done, undone and redone the command, so the last hint is the one its redo
    // sent.
    EXPECT_EQ(report.hints.back(), ViewHint::customFunctionAdded);

    // The first of three goes, and its undo puts it back first, where the saved references count it.
    const RDCustomFunctionFieldDefinition& first = *find(L"Twice");
    performAndCheck(std::make_unique<RDDeleteCustomFunctionCommand>(document, first.getName(), first.getText(),
                                                                    first.getSyntax(), first.getInfo()));
    EXPECT_EQ(find(L"Twice"), nullptr) << "after the redo of the check";
    // The history now holds the creation and the deletion, so this undo brings back Twice and the
    // next one takes Half away.
    ASSERT_OK(history().undo());
    ASSERT_OK(history().undo());
    EXPECT_EQ(find(L"Half"), nullptr);
    ASSERT_NE(find(L"Twice"), nullptr);
    EXPECT_EQ(find(L"Twice")->getText(), L"Function (NumberVar n) n * 2");
}

TEST_F(CustomFunctionCommands, AnEditOfTheTextMarksTheFunctionChangedAndItsUndoDoesNot)
{
    RDCustomFunctionFieldDefinition& function = addStoredFunction(L"Twice", L"Function (NumberVar n) n * 2");
    performAndCheck(std::make_unique<RDEditCustomFunctionCommand>(document, function, L"Function (NumberVar n) n + n",
                                                                  FormulaSyntax::zentyrScript));
    EXPECT_EQ(find(L"Twice")->getText(), L"Function (NumberVar n) n + n");
    EXPECT_TRUE(find(L"Twice")->getInfo().isModified);
    ASSERT_OK(history().undo());
    // Undo gives back the flag as well as the text; left true, the stored function would still
    // count as changed with its old text in place.
    EXPECT_FALSE(find(L"Twice")->getInfo().isModified);
}

TEST_F(CustomFunctionCommands, ARenameDisconnectsTheFunctionAndItsUndoGivesBackNameAndDescription)
{
    addStoredFunction(L"Twice", L"Function (NumberVar n) n * 2");
    // Made before the rename, so that there is a call to rewrite: Twice(21) becomes Doubled(21),
    // and undo turns it back.
    const RDFormulaFieldDefinition& caller = report.addFormula(L"Caller", L"Twice(21)");
    performAndCheck(std::make_unique<RDRenameCustomFunctionCommand>(document, L"Twice", L"Doubled"));
    const RDCustomFunctionFieldDefinition* renamed = find(L"Doubled");
    ASSERT_NE(renamed, nullptr);
    EXPECT_FALSE(renamed->getInfo().isLinkedToRepository());
    EXPECT_EQ(renamed->getInfo().repositoryVersion, 0);
    EXPECT_TRUE(renamed->getInfo().isModified);
    EXPECT_EQ(renamed->getInfo().summary, L"From the repository");
    EXPECT_EQ(caller.getText(), L"Doubled(21)") << "the formulas that call it follow";
    ASSERT_OK(history().undo());
    ASSERT_NE(find(L"Twice"), nullptr);
    EXPECT_EQ(find(L"Twice")->getInfo().repositoryId, L"{7E0C}");
    EXPECT_EQ(caller.getText(), L"Twice(21)");
}

TEST_F(CustomFunctionCommands, APropertiesEditOfWhetherItShowsInTheExpertsAloneIsNoChangeOfTheFunction)
{
    RDCustomFunctionFieldDefinition& function = addStoredFunction(L"Twice", L"Function (NumberVar n) n * 2");
    RDCustomFunctionInfo hidden = function.getInfo();
    // Flipped rather than set, so this is a change whatever the default is.
    hidden.isExposedInExperts = !hidden.isExposedInExperts;
    performAndCheck(std::make_unique<RDEditCustomFunctionPropertiesCommand>(document, function, hidden));
    EXPECT_FALSE(find(L"Twice")->getInfo().isModified);
    EXPECT_EQ(find(L"Twice")->getInfo().isExposedInExperts, hidden.isExposedInExperts);
    // Taken back so that the category edit below starts from the stored description, still
    // unmarked.
    ASSERT_OK(history().undo());

    RDCustomFunctionInfo described = function.getInfo();
    described.category = L"Arithmetic/Scaling";
    performAndCheck(std::make_unique<RDEditCustomFunctionPropertiesCommand>(document, function, described));
    EXPECT_TRUE(find(L"Twice")->getInfo().isModified);
    EXPECT_EQ(find(L"Twice")->getInfo().category, L"Arithmetic/Scaling");

    // Cleared because the commands above changed the document; otherwise the check below could not
    // tell what the equal description did.
    document.setModified(false);
    EXPECT_OK(document.doCommand(
        std::make_unique<RDEditCustomFunctionPropertiesCommand>(document, function, function.getInfo())));
    EXPECT_FALSE(document.isModified()) << "an equal description changes nothing";
}

TEST_F(CustomFunctionCommands, ADisconnectCutsTheTieToTheRepositoryAndLeavesAnUntiedFunctionAlone)
{
    RDCustomFunctionFieldDefinition& stored = addStoredFunction(L"Twice", L"Function (NumberVar n) n * 2");
    performAndCheck(std::make_unique<RDDisconnectCustomFunctionCommand>(document, stored));
    EXPECT_FALSE(find(L"Twice")->getInfo().isLinkedToRepository());

    RDCustomFunctionFieldDefinition& own = addFunction(L"Thrice", L"Function (NumberVar n) n * 3");
    const std::vector<std::byte> before = saved();
    document.setModified(false);
    EXPECT_OK(document.doCommand(std::make_unique<RDDisconnectCustomFunctionCommand>(document, own)));
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(saved() == before);
    // This has to take back the second disconnect, so even a command without effect needs its step
    // in the history. Without that step the undo would reach the first one, tie Twice again and
    // change the bytes.
    ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == before) << "and its undo ties nothing";
}

TEST_F(CustomFunctionCommands, AFunctionThatIsGoneIsNotSupported)
{
    RDCustomFunctionFieldDefinition& function = addFunction(L"Twice", L"Function (NumberVar n) n * 2");
    // Made while the function still exists, because it takes a reference; execute must then notice
    // that the function has gone instead of using that reference.
    auto edit = std::make_unique<RDEditCustomFunctionCommand>(document, function, L"Function (NumberVar n) n",
                                                              FormulaSyntax::zentyrScript);
    report.fields().removeField(function);
    EXPECT_EQ(edit->execute(), Status::notSupported);
    // A rename goes by name, and Twice no longer names a function.
    EXPECT_EQ(RDRenameCustomFunctionCommand(document, L"Twice", L"Other").execute(), Status::notSupported);
}

} // namespace
} // namespace zentyr::test
