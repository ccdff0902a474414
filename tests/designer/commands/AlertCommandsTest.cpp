/*
 * Runs the commands that add, modify and delete alerts through a document's undo history, and
 * checks the alert and its two formulas after doing and undoing. A test builds draft formulas that
 * belong to no report, hands them to a command, then looks the alert up by name to see what the
 * report now holds. The alert's formulas carry its name with `_ac` for the condition and `_mf` for
 * the message, so a rename has to move them too. Each command works on the state the last one
 * left, so the order of steps within a test matters.
 */
#include "designer/commands/formulas/AlertCommands.h"
#include "designer/commands/formulas/CustomFunctionCommands.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FormulaKind.h"
#include "model/alerts/RDReportAlert.h"
#include "tests/designer/commands/CommandFixture.h"

#include <algorithm>

namespace zentyr::test {
namespace {

constexpr FormulaSyntax script = FormulaSyntax::zentyrScript;

// Alerts added through this fixture go through the document's history, so a test that calls undo
// straight after `addAlert` takes back that add.
class AlertCommands : public CommandFixture
{
protected:
    /// A formula as the alert dialog's editor hands it over: its own, in no report.
    std::unique_ptr<RDFormulaFieldDefinition> draft(std::wstring text)
    {
        // The name given here doesn't reach the report: the formulas checked below are named after
        // their alert.
        auto formula = std::make_unique<RDFormulaFieldDefinition>(nullptr, L"draft");
        formula->setText(std::move(text), script);
        return formula;
    }

    // Gives null when the report has no alert of that name, which the tests use to check that one
    // is gone.
    RDReportAlert* alert(std::wstring_view name) const { return report->findAlert(name); }

    // The alert is enabled and its default message is "Look"; the rename and delete tests expect
    // both or one of these back after an undo. Leaving `message` out passes a draft with empty
    // text, not a null pointer. The add has to succeed, because the result of the lookup is
    // dereferenced.
    RDReportAlert& addAlert(std::wstring name, std::wstring condition, std::wstring message = {})
    {
        // Both drafts die when this method returns, yet tests go on reading the alert's formulas.
        // The alert must therefore end up with formulas other than these.
        const auto condDraft = draft(std::move(condition));
        const auto messageDraft = draft(std::move(message));
        // `name` is passed without a move because the lookup below still needs it.
        EXPECT_OK(document.doCommand(
            std::make_unique<RDAddAlertCommand>(document, name, L"Look", true, condDraft.get(), messageDraft.get())));
        return *alert(name);
    }
};

TEST_F(AlertCommands, AddingMakesFormulasNamedAfterTheAlertAndUndoTakesItAway)
{
    const auto condition = draft(L"{Orders.Amount} > 100");
    const auto message = draft(L"\"Big: \" & ToText ({Orders.Amount})");
    auto command =
        std::make_unique<RDAddAlertCommand>(document, L"Big", L"Large order", true, condition.get(), message.get());
    // Read before the move below, which leaves `command` empty.
    EXPECT_EQ(command->getName(), L"Add Alert");
    // The command is still done when this returns: the alert is found next, and a single undo then
    // removes it.
    performAndCheck(std::move(command));

    const RDReportAlert* added = alert(L"Big");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getDefaultMessage(), L"Large order");
    EXPECT_TRUE(added->isEnabled());
    ASSERT_NE(added->getConditionFormula(), nullptr);
    ASSERT_NE(added->getMessageFormula(), nullptr);
    EXPECT_EQ(added->getConditionFormula()->getStoredName(), L"Big_ac");
    EXPECT_EQ(added->getConditionFormula()->getText(), L"{Orders.Amount} > 100");
    EXPECT_EQ(added->getMessageFormula()->getStoredName(), L"Big_mf");
    // The message formula links to the very condition formula of the same alert, compared here by
    // pointer.
    EXPECT_EQ(added->getMessageFormula()->getLinkedFormula(), added->getConditionFormula());

    ASSERT_OK(history().undo());
    EXPECT_EQ(alert(L"Big"), nullptr);
}

TEST_F(AlertCommands, AnEmptyConditionMakesNoFormula)
{
    // Both drafts exist but have empty text, so it is the text that decides whether a formula is
    // made, not whether a pointer was given.
    const RDReportAlert& added = addAlert(L"Plain", L"");
    EXPECT_EQ(added.getConditionFormula(), nullptr);
    EXPECT_EQ(added.getMessageFormula(), nullptr);
}

// An alert renamed as a script renames it keeps its formulas under their old names: a new alert of the old name gets
// formulas of its own, and the renamed one's condition stays as it was.
TEST_F(AlertCommands, ANewAlertNeverTakesTheFormulasOfAnother)
{
    RDReportAlert& first = addAlert(L"Late", L"{Orders.Amount} > 100", L"\"late\"");
    // Renaming the model directly, without the command, leaves the formulas' names alone. That
    // sets up the clash: `Late_ac` is still taken when the next alert called Late is added.
    ASSERT_TRUE(first.rename(L"Later"));
    ASSERT_EQ(first.getConditionFormula()->getStoredName(), L"Late_ac");
    RDReportAlert& second = addAlert(L"Late", L"{Orders.Amount} < 5", L"\"early\"");
    EXPECT_NE(second.getConditionFormula(), first.getConditionFormula());
    EXPECT_NE(second.getMessageFormula(), first.getMessageFormula());
    // Had the second add written into the existing `Late_ac`, this text would now read
    // `{Orders.Amount} < 5`.
    EXPECT_EQ(first.getConditionFormula()->getText(), L"{Orders.Amount} > 100");
    EXPECT_EQ(first.getMessageFormula()->getText(), L"\"late\"");
    EXPECT_EQ(second.getConditionFormula()->getText(), L"{Orders.Amount} < 5");
}

TEST_F(AlertCommands, RenamingRenamesTheFormulasAndTellsTheViewsOfTheNameFirst)
{
    RDReportAlert& big = addAlert(L"Big", L"{Orders.Amount} > 100");
    RDFormulaFieldDefinition& user = report.addFormula(L"User", L"IsAlertTriggered (\"Big\")");
    report.placeField(detail, user);
    // Drops the hints raised while setting up, so that the searches below find those of the
    // rename.
    report.hints.clear();

    const std::vector<std::byte> before = saved();
    // Handing an alert its own formulas back means keeping them. The message pointer is null here,
    // as the alert was added without a message.
    ASSERT_OK(document.doCommand(std::make_unique<RDModifyAlertCommand>(
        document, big, L"Huge", L"Huge order", false, big.getConditionFormula(), big.getMessageFormula())));
    RDReportAlert* huge = alert(L"Huge");
    // The rename changes the alert in place, so `big` stays usable after it and after the undo.
    ASSERT_EQ(huge, &big);
    EXPECT_EQ(huge->getConditionFormula()->getStoredName(), L"Huge_ac");
    // With no message formula, a rename makes an empty one under the new name.
    ASSERT_NE(huge->getMessageFormula(), nullptr);
    EXPECT_EQ(huge->getMessageFormula()->getStoredName(), L"Huge_mf");
    EXPECT_EQ(huge->getMessageFormula()->getText(), L"");
    // The alert's name inside a string in another formula's text follows the rename as well.
    EXPECT_EQ(user.getText(), L"IsAlertTriggered (\"Huge\")");
    EXPECT_FALSE(huge->isEnabled());
    // Each search gives the first hint of its kind, so comparing the two iterators compares the
    // order in which the views were told.
    const auto name = std::ranges::find(report.hints, ViewHint::alertName);
    const auto changed = std::ranges::find(report.hints, ViewHint::alertsSorted);
    ASSERT_NE(name, report.hints.end());
    EXPECT_LT(name, changed);

    ASSERT_OK(history().undo());
    ASSERT_EQ(alert(L"Big"), &big);
    EXPECT_EQ(big.getConditionFormula()->getStoredName(), L"Big_ac");
    EXPECT_EQ(user.getText(), L"IsAlertTriggered (\"Big\")");
    EXPECT_EQ(big.getDefaultMessage(), L"Look");
    EXPECT_TRUE(big.isEnabled());
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
    // The empty message formula that the rename made has to go again; an alert with an empty one
    // is not the same as an alert with none.
    EXPECT_EQ(big.getMessageFormula(), nullptr);
}

TEST_F(AlertCommands, ChangingAConditionKeepsItsTextsBothWays)
{
    RDReportAlert& big = addAlert(L"Big", L"{Orders.Amount} > 100");
    const auto condition = draft(L"{Orders.Amount} > 500");
    // The name stays the same and the condition is a draft, not the alert's own formula, so its
    // text is what changes.
    performAndCheck(std::make_unique<RDModifyAlertCommand>(document, big, L"Big", L"Look", true, condition.get(),
                                                           big.getMessageFormula()));
    EXPECT_EQ(big.getConditionFormula()->getText(), L"{Orders.Amount} > 500");
    ASSERT_OK(history().undo());
    EXPECT_EQ(big.getConditionFormula()->getText(), L"{Orders.Amount} > 100");

    // An empty new text takes the condition away.
    const auto none = draft(L"");
    ASSERT_OK(document.doCommand(
        std::make_unique<RDModifyAlertCommand>(document, big, L"Big", L"Look", true, none.get(), nullptr)));
    EXPECT_EQ(big.getConditionFormula(), nullptr);
}

TEST_F(AlertCommands, AnAlertThatAFormulaUsesIsNotTakenAway)
{
    addAlert(L"Big", L"{Orders.Amount} > 100");
    RDFormulaFieldDefinition& user = report.addFormula(L"User", L"IsAlertTriggered (\"Big\")");
    report.placeField(detail, user);
    // Taken once the using formula is in place, so that the refused undo can be shown to have
    // changed nothing.
    const std::vector<std::byte> before = saved();
    // The latest command in the history is the add, and undoing it would remove an alert that
    // `User` still asks about.
    EXPECT_EQ(history().undo(), Status::userCancelled);
    EXPECT_NE(alert(L"Big"), nullptr);
    EXPECT_TRUE(saved() == before);
}

TEST_F(AlertCommands, DeletingAndUndoingBringsBackTheSameAlert)
{
    RDReportAlert& big = addAlert(L"Big", L"{Orders.Amount} > 100", L"\"Big\"");
    history().clear();
    auto command = std::make_unique<RDDeleteAlertCommand>(document, big);
    // This flag doesn't keep the history from undoing the command: the undo below is expected to
    // succeed.
    EXPECT_TRUE(command->cannotBeUndone());
    EXPECT_EQ(command->getName(), L"Delete Alert");
    performAndCheck(std::move(command));
    EXPECT_EQ(alert(L"Big"), nullptr);
    ASSERT_OK(history().undo());
    // Looked up again by name, so the test doesn't depend on `big` still referring to a live alert
    // after the delete.
    const RDReportAlert* back = alert(L"Big");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getConditionFormula()->getText(), L"{Orders.Amount} > 100");
    EXPECT_EQ(back->getMessageFormula()->getText(), L"\"Big\"");
    EXPECT_EQ(back->getDefaultMessage(), L"Look");
}

TEST_F(AlertCommands, DeletingAnyOfSeveralAlertsUndoesByteForByte)
{
    // The rounds delete the first, middle and last of three new alerts: D00, D11, D22. The middle
    // one has no message formula, so that case is covered too. The two survivors of a round stay
    // in the report for the next, which is why the names carry the round's number.
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        std::vector<RDReportAlert*> alerts;
        for (int index = 0; index < 3; ++index)
            alerts.push_back(&addAlert(L"D" + std::to_wstring(which) + std::to_wstring(index),
                                       L"{Orders.Amount} > " + std::to_wstring(index), index == 1 ? L"" : L"\"Big\""));
        performAndCheck(std::make_unique<RDDeleteAlertCommand>(document, *alerts[which]));
    }
}

TEST_F(AlertCommands, EveryKindOfModifyUndoesByteForByte)
{
    // Each of: the alert with and without a message; renamed or not; each formula kept, given a text, or emptied.
    int counter = 0;
    for (const bool withMessage : {false, true})
        for (const bool rename : {false, true})
            for (int condition = 0; condition < 3; ++condition)
                for (int message = 0; message < 3; ++message) {
                    SCOPED_TRACE(testing::Message() << withMessage << rename << condition << message);
                    // Alerts pile up over the 36 combinations, so each needs a fresh name. The
                    // tenth, A10, has no message, is renamed to A10x and keeps both formulas, the
                    // message one being null.
                    const std::wstring name = L"A" + std::to_wstring(++counter);
                    RDReportAlert& alert = addAlert(name, L"{Orders.Amount} > 100", withMessage ? L"\"Big\"" : L"");
                    const auto text = draft(L"{Orders.Amount} > 7");
                    const auto none = draft(L"");
                    // 0 hands back the alert's own formula, which may be null, 1 gives new text
                    // and 2 gives an empty draft.
                    const auto pick = [&](int choice, RDFormulaFieldDefinition* kept) {
                        return choice == 0 ? kept : choice == 1 ? text.get() : none.get();
                    };
                    performAndCheck(std::make_unique<RDModifyAlertCommand>(
                        document, alert, rename ? name + L"x" : name, L"Changed", false,
                        pick(condition, alert.getConditionFormula()), pick(message, alert.getMessageFormula())));
                }
}

TEST_F(AlertCommands, EmptyingAFormulaOfAnAlertBeforeOthersUndoesByteForByte)
{
    // The report lists its formulas in order: the one made again by the undo takes the place of the one dropped.
    for (const bool condition : {false, true}) {
        SCOPED_TRACE(condition);
        const std::wstring name = condition ? L"C" : L"M";
        RDReportAlert& first = addAlert(name + L"1", L"{Orders.Amount} > 100", L"\"Big\"");
        addAlert(name + L"2", L"{Orders.Amount} > 200", L"\"Bigger\"");
        const auto none = draft(L"");
        // Passing the current name avoids a rename, so the one emptied formula is what the undo
        // has to put back.
        performAndCheck(std::make_unique<RDModifyAlertCommand>(document, first, first.getName(), L"Changed", true,
                                                               condition ? none.get() : first.getConditionFormula(),
                                                               condition ? first.getMessageFormula() : none.get()));
    }
}

TEST_F(AlertCommands, ARenameAfterADeleteOrAnotherModifyUndoesByteForByte)
{
    for (int before = 0; before < 3; ++before) {
        SCOPED_TRACE(before);
        const std::wstring name = L"P" + std::to_wstring(before);
        RDReportAlert* alert = &addAlert(name, L"{Orders.Amount} > 100", L"\"Big\"");
        // Follows the name through the earlier step: with `before` at 1 the alert goes from P1 to
        // P1r, and the last command makes it P1rx.
        std::wstring current = name;
        if (before == 0) {
            ASSERT_OK(document.doCommand(std::make_unique<RDDeleteAlertCommand>(document, *alert)));
            ASSERT_OK(history().undo());
        } else if (before == 1) {
            ASSERT_OK(document.doCommand(
                std::make_unique<RDModifyAlertCommand>(document, *alert, name + L"r", L"Changed", true,
                                                       alert->getConditionFormula(), alert->getMessageFormula())));
            current = name + L"r";
        } else {
            const auto none = draft(L"");
            ASSERT_OK(document.doCommand(std::make_unique<RDModifyAlertCommand>(
                document, *alert, name, L"Changed", true, alert->getConditionFormula(), none.get())));
            ASSERT_OK(history().undo());
        }
        // The alert is fetched anew because the delete and its undo may have left another object
        // under the name. `this->` is needed as the local pointer hides the method.
        alert = this->alert(current);
        ASSERT_NE(alert, nullptr);
        const auto text = draft(L"\"Other\"");
        performAndCheck(std::make_unique<RDModifyAlertCommand>(document, *alert, current + L"x", L"Changed", true,
                                                               alert->getConditionFormula(), text.get()));
    }
}

// The formulas of a deleted alert stay in the report once the history lets go of the delete. A rename that reads every
// formula again uses each of them for a while, and that use ending must not take them away.
TEST_F(AlertCommands, TheFormulasOfADeletedAlertOutliveARenameThatReadsEveryFormula)
{
    RDCustomFunctionFieldDefinition& twice = report.fields().addCustomFunction(L"Twice");
    report->setCustomFunctionText(twice, L"Function (NumberVar n) n * 2", script);
    report.addFormula(L"Caller", L"Twice (21)");
    // Kept has a message, so its rename doesn't make an empty message formula, which would upset
    // the count compared below.
    RDReportAlert& kept = addAlert(L"Kept", L"{Orders.Amount} > 5", L"\"Kept\"");
    const auto formulaCount = [&] { return report.fields().fieldsOfKind(FieldKind::formula).size(); };
    const struct
    {
        const char* rename;
        // A function, not a ready command, so that names and formula pointers are read when the
        // round runs.
        std::function<std::unique_ptr<CSCommand>()> make;
    } renames[] = {
        {"custom function",
         [&] {
             return std::make_unique<RDRenameCustomFunctionCommand>(document, twice.getStoredName(),
                                                                    twice.getStoredName() + L"x");
         }},
        {"alert",
         [&] {
             return std::make_unique<RDModifyAlertCommand>(document, kept, kept.getName() + L"x", L"Look", true,
                                                           kept.getConditionFormula(), kept.getMessageFormula());
         }},
    };
    int counter = 0;
    for (const auto& [rename, make] : renames) {
        SCOPED_TRACE(rename);
        const std::wstring name = L"Gone" + std::to_wstring(++counter);
        ASSERT_OK(document.doCommand(
            std::make_unique<RDDeleteAlertCommand>(document, addAlert(name, L"{Orders.Amount} > 100", L"\"Big\""))));
        // Lets go of the delete command, so the history no longer has a hold on the formulas.
        history().clear();
        // Counted after the delete, so the deleted alert's two formulas are part of the number
        // that must not change.
        const std::size_t formulas = formulaCount();
        ASSERT_NE(report.fields().findFormulaField(name + L"_ac"), nullptr);

        performAndCheck(make());
        EXPECT_EQ(formulaCount(), formulas);
        EXPECT_NE(report.fields().findFormulaField(name + L"_ac"), nullptr);
        EXPECT_NE(report.fields().findFormulaField(name + L"_mf"), nullptr);
    }
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

// A rename gives an alert without a message an empty message formula; a change that then empties the message takes
// that formula away, and its undo gives it back.
TEST_F(AlertCommands, UndoingAChangeThatEmptiedAnEmptyMessageGivesItsFormulaBack)
{
    RDReportAlert& added = addAlert(L"Small", L"{Orders.Amount} < 5");
    ASSERT_OK(document.doCommand(std::make_unique<RDModifyAlertCommand>(
        document, added, L"Tiny", L"Look", true, added.getConditionFormula(), added.getMessageFormula())));
    // The first command renamed the alert, so it is now found as Tiny, with the empty formula
    // `Tiny_mf`.
    RDReportAlert& renamed = *alert(L"Tiny");
    ASSERT_NE(renamed.getMessageFormula(), nullptr);
    const auto empty = draft(L"");
    // An empty draft drops the message formula, even though the text was empty already; passing
    // the alert's own empty formula would keep it.
    performAndCheck(std::make_unique<RDModifyAlertCommand>(document, renamed, L"Tiny", L"Look", true,
                                                           renamed.getConditionFormula(), empty.get()));
    EXPECT_EQ(renamed.getMessageFormula(), nullptr);
    ASSERT_OK(history().undo());
    // Comparing texts alone would see no change to undo here, since both are empty; the undo has
    // to know that a formula existed.
    ASSERT_NE(renamed.getMessageFormula(), nullptr);
    EXPECT_EQ(renamed.getMessageFormula()->getStoredName(), L"Tiny_mf");
}

} // namespace
} // namespace zentyr::test
