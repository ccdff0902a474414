// Add Command To Report and Command Parameter, driven by control id: a command with a parameter made through the
// dialogs reads the rows that SQL gives for the value asked, and a second one is named apart; the parameters that the
// text does not name are dropped; a parameter's name is refused when another has it in any case; the view mode only
// shows the text; and a cancelled modification keeps the command's parameters.
#include "database/commands/AddCommandPrompt.h"
#include "database/commands/NewCommands.h"
#include "database/engine/QueryEngineHolder.h"
#include "fields/values/VariantValues.h"
#include "framework/Bstr.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "parameters/DSPromptingVarValue.h"
#include "parameters/ParameterValuesPrompt.h"
#include "support/user/PromptRunners.h"
#include "tests/database/ColumnNumbers.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/command-dialogs/CommandDialogIds.h"
#include "ui/command-dialogs/VAddCommandDialog.h"
#include "ui/command-dialogs/VCommandParameterDialog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// GetDlgItem gives null for an id that the dialog lacks, and that reads as disabled here too.
bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// CB_SETCURSEL changes the selection without telling the parent, so the CBN_SELCHANGE that a
// user's choice would send is sent by hand. Without it the dialog would not learn of the new type
// and could not adapt its default value.
void chooseType(HWND dialog, ValueType type)
{
    HWND combo = GetDlgItem(dialog, commandParameterTypeCombo);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(commandParameterTypeIndex(type)), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(commandParameterTypeCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

// LB_SETCURSEL sends no LBN_SELCHANGE, and none is added here, so the dialog is not told of the
// new selection. The tests press a button next, which has to work from the selection that the list
// holds.
void selectEntry(HWND dialog, int entry)
{
    HWND list = GetDlgItem(dialog, addCommandParameterList);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

std::size_t listCount(HWND dialog)
{
    return DialogDriver::lines(dialog, addCommandParameterList).size();
}

/// Presses a button of the dialog that opens Command Parameter, and fills that one in with `fill` before its OK.
void describeParameter(HWND dialog, int button, DialogDriver& inner, std::function<void(HWND)> fill)
{
    // The step takes `fill` over, since it runs when the inner dialog is up, and it presses OK
    // itself, so a caller writes the controls and nothing more. `inner` is held by reference and
    // must outlive the dialog, which is why the tests declare it outside their steps.
    inner.then([fill = std::move(fill)](HWND parameter) {
        fill(parameter);
        DialogDriver::click(parameter, IDOK);
    });
    // The inner driver has to be waiting before the click, because the click is what opens the
    // dialog it takes.
    inner.startOnNextDialog();
    DialogDriver::click(dialog, button);
}

// Keeps the order of the list, so a comparison with the result checks the order along with the
// names.
std::vector<std::wstring> names(const CommandParameterList& parameters)
{
    std::vector<std::wstring> all;
    for (const auto& parameter : parameters)
        all.push_back(parameter->name);
    return all;
}

// The members are built in the order they stand, and that order matters: `database` refers into
// `report`, and `orders` needs both the report and the SQLite tables of `data`.
struct AddCommand : testing::Test
{
    // The runner is installed for the life of one test and taken out by the destructor, because
    // the registry of prompt runners is reached through a global function and would carry it into
    // the next test.
    AddCommand() { installAddCommandDialog(true); }
    ~AddCommand() override { installAddCommandDialog(false); }

    /// The scripted user hands the command prompt to the dialog, and answers the values of the parameters.
    void showDialogThenAnswer(std::wstring region)
    {
        // Passes the prompt on to the runner registered for it, so the real dialog opens and its
        // status becomes the answer. With no runner the answer is notSupported, which the tests
        // see as a failed status.
        user.willAnswer<AddCommandPrompt>([](AddCommandPrompt& prompt) {
            const PromptRunner* runner = promptRunners().find(prompt);
            return runner ? (*runner)(prompt) : Status::notSupported;
        });
        // `region` is captured by value because the answer is given after this method has
        // returned.
        user.willAnswer<ParameterValuesPrompt>([region](ParameterValuesPrompt& prompt) {
            // Exactly one value may be asked for. In the test that makes both Region and Unused, a
            // prompt for the two of them would end as notSupported instead of being answered by
            // halves.
            if (prompt.values.size() != 1)
                return Status::notSupported;
            prompt.values[0]->setDiscreteValue(region.c_str());
            return Status::ok;
        });
    }

    // Compares the creation name exactly, case included, and gives null when no parameter of the
    // report has it.
    const RDPromptingVarFieldDefinition* findParameter(std::wstring_view name) const
    {
        for (const auto* parameter : report.fields().fields<RDPromptingVarFieldDefinition>()) {
            if (parameter->getCreationName() == name)
                return parameter;
        }
        return nullptr;
    }

    // Row 5 has 'south' in lower case. SQLite compares text by its bytes unless told otherwise, so
    // a region of 'South' gives the ids 2 and 3 and leaves 5 out.
    test::SqliteFixture data{"CREATE TABLE orders(id INTEGER, region TEXT, amount NUMERIC);"
                             "INSERT INTO orders VALUES (1, 'North', 10), (2, 'South', 20), (3, 'South', 30),"
                             " (4, 'East', 40), (5, 'south', 50);"};
    ScriptedUser user;
    test::TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    // The tests hand the property bag of this table to addUsersCommandToReport, so the command
    // reads from the same SQLite data.
    QEObjectRef orders = test::addSqliteTable(report.definition(), data, L"orders");
    DialogDriver driver;
};

TEST_F(AddCommand, WithAParameterReadsTheRowsThatSqlGivesForTheValueAsked)
{
    showDialogThenAnswer(L"South");
    static constexpr wchar_t text[] = L"SELECT id, amount FROM orders WHERE region = {?Region}";
    // Each opening of Command Parameter gets a driver of its own, and both are declared here so
    // that they outlive the steps that start them.
    DialogDriver region, unused;
    bool okAtFirst = true;
    driver.then([&](HWND dialog) {
        // Read before the text is set, since the check is about OK while the SQL is still empty.
        okAtFirst = enabled(dialog, IDOK);
        DialogDriver::setText(dialog, addCommandSqlEdit, text);
        describeParameter(dialog, addCommandCreateButton, region, [](HWND parameter) {
            DialogDriver::setText(parameter, commandParameterNameEdit, L"Region");
            DialogDriver::setText(parameter, commandParameterPromptEdit, L"Which region?");
            chooseType(parameter, ValueType::string);
        });
    });
    // The condition holds this step back until the first parameter is in the list, which means
    // that the inner dialog has closed with OK. Pressing Create earlier would meet a dialog still
    // busy with the first one.
    driver.thenWhen([](HWND dialog) { return listCount(dialog) == 1; },
                    [&](HWND dialog) {
                        // Just the name is written; the type and the prompt stay as the dialog
                        // offers them.
                        describeParameter(dialog, addCommandCreateButton, unused, [](HWND parameter) {
                            DialogDriver::setText(parameter, commandParameterNameEdit, L"Unused");
                        });
                    });
    driver.thenWhen([](HWND dialog) { return listCount(dialog) == 2; },
                    [](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    driver.startOnNextDialog();
    ASSERT_OK(addUsersCommandToReport(database, orders.getPropertyBag(), nullptr));
    // Three steps means that both parameters reached the list and OK was pressed. Without this
    // check, a dialog that ended early could leave `okAtFirst` at its starting value with no hint
    // of the cause.
    EXPECT_EQ(driver.stepsRun(), 3U);
    EXPECT_FALSE(okAtFirst) << "an empty text";

    // The first command takes the plain alias "Command"; the second one below has to avoid it.
    ASSERT_TRUE(database.findTableByAlias(L"Command"));
    const RDPromptingVarFieldDefinition* parameter = findParameter(L"Region");
    ASSERT_TRUE(parameter);
    EXPECT_EQ(parameter->getPrompt(), L"Which region?");
    EXPECT_FALSE(findParameter(L"Unused")) << "the text does not name it";
    // The expected ids come from SQLite with the value written into the text, so the test compares
    // the parameter's effect with plain SQL: 2 and 3 for 'South'.
    EXPECT_EQ(test::columnNumbers(database, report.fields(), L"Command.id"),
              data.numbers("SELECT id FROM orders WHERE region = 'South' ORDER BY id"));

    // A second command is named apart from the first.
    showDialogThenAnswer(L"East");
    DialogDriver again;
    again.then([](HWND dialog) {
        // This text names no parameter. The amounts above 25 belong to the ids 3, 4 and 5, a
        // result that differs from the first command's, so rows read from the wrong command would
        // show.
        DialogDriver::setText(dialog, addCommandSqlEdit, L"SELECT id FROM orders WHERE amount > 25");
        DialogDriver::click(dialog, IDOK);
    });
    again.startOnNextDialog();
    ASSERT_OK(addUsersCommandToReport(database, orders.getPropertyBag(), nullptr));
    // "Command" is taken by now, so the next one gets a number after an underscore.
    ASSERT_TRUE(database.findTableByAlias(L"Command_1"));
    EXPECT_EQ(test::columnNumbers(database, report.fields(), L"Command_1.id"),
              data.numbers("SELECT id FROM orders WHERE amount > 25 ORDER BY id"));
}

TEST_F(AddCommand, ThatTheUserCancelsAddsNothing)
{
    showDialogThenAnswer(L"South");
    driver.then([](HWND dialog) {
        // A text that OK would accept is written first, so that it is the cancel that keeps the
        // command out, not an empty text.
        DialogDriver::setText(dialog, addCommandSqlEdit, L"SELECT id FROM orders");
        DialogDriver::click(dialog, IDCANCEL);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(addUsersCommandToReport(database, orders.getPropertyBag(), nullptr), Status::userCancelled);
    // The one table left is `orders`, which the fixture added.
    EXPECT_EQ(database.getTableCount(), 1U);
}

TEST_F(AddCommand, AParameterNameThatAnotherHasInAnyCaseIsRefusedAndItsOwnIsKept)
{
    VAddCommandDialog dialog(nullptr, AddCommandMode::add, true);
    // Both parameters are named in the text, so OK has no reason to drop either of them and the
    // count of two below can hold.
    dialog.setSqlText(L"SELECT id FROM orders WHERE region = {?Region} AND id > {?Least}");
    for (const wchar_t* name : {L"Region", L"Least"})
        dialog.parameters().push_back(std::make_unique<CommandParameter>(CommandParameter{.name = name}));

    DialogDriver refused, kept;
    // Starts as the opposite of what is expected, so that a step that never runs fails the test.
    bool okWithoutName = true;
    std::wstring booleanSample;
    std::size_t boxesAfterRefusal = 0;
    driver.then([&](HWND main) {
        selectEntry(main, 0); // "Region"
        // One visit tries three things in turn: an empty name disables OK, the boolean type puts a
        // sample into the default value, and "LEAST" clashes with "Least" when OK is pressed.
        refused.then([&](HWND parameter) {
            DialogDriver::setText(parameter, commandParameterNameEdit, L"");
            okWithoutName = enabled(parameter, IDOK);
            chooseType(parameter, ValueType::boolean);
            booleanSample = DialogDriver::text(parameter, commandParameterDefaultEdit);
            DialogDriver::setText(parameter, commandParameterNameEdit, L"LEAST");
            DialogDriver::click(parameter, IDOK);
        });
        // The refusal leaves Command Parameter open, so a second step can go on in it. The message
        // box has been counted by the scripted user by then.
        refused.then([&](HWND parameter) {
            boxesAfterRefusal = user.messages.size();
            // This differs from the parameter's present name, "Region", in case alone. It must be
            // accepted, so the search for a clash has to leave out the parameter being edited.
            DialogDriver::setText(parameter, commandParameterNameEdit, L"region");
            DialogDriver::click(parameter, IDOK);
        });
        refused.startOnNextDialog();
        DialogDriver::click(main, addCommandModifyButton);
    });
    // Waits for both inner steps as well as for the two entries. The list has two entries from the
    // start, so its count alone would let OK be pressed too early.
    driver.thenWhen([&](HWND main) { return refused.stepsRun() == 2 && listCount(main) == 2; },
                    [](HWND main) { DialogDriver::click(main, IDOK); });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), IDOK);

    EXPECT_FALSE(okWithoutName);
    EXPECT_EQ(booleanSample, L"True");
    // An assertion that stops the test, because the next lines index the first message.
    ASSERT_EQ(boxesAfterRefusal, 1U);
    EXPECT_EQ(user.messages[0].text, L"The parameter name already exists, please use another name.");
    EXPECT_EQ(user.messages[0].caption, L"Paramter Warning");
    ASSERT_EQ(names(dialog.parameters()).size(), 2U);
    // Found by its new type and not by its place, so the check does not depend on where a changed
    // parameter stands in the list.
    const auto& renamed = *std::ranges::find(dialog.parameters(), ValueType::boolean,
                                             [](const auto& parameter) { return parameter->valueType; });
    EXPECT_EQ(renamed->name, L"region") << "its own name, in another case";
    // The sample "True" that came with the boolean type was left in the edit, and it is kept as
    // the default value.
    EXPECT_TRUE(renamed->hasDefault());
}

TEST_F(AddCommand, ADoubleClickWritesAParametersMarkerAndTheListsFocusOffersItsEntries)
{
    VAddCommandDialog dialog(nullptr, AddCommandMode::add, true);
    dialog.setSqlText(L"SELECT id FROM orders WHERE region = ");
    for (const wchar_t* name : {L"Region", L"Year"})
        dialog.parameters().push_back(std::make_unique<CommandParameter>(CommandParameter{.name = name}));
    // The starting values are the opposite of those expected, and -1 is no valid entry, so a step
    // that does not run cannot pass.
    bool modifyAtFirst = true, modifyOnFocus = false;
    int selectedOnFocus = -1;
    std::wstring written;
    std::vector<std::wstring> afterRemove;
    driver.then([&](HWND main) {
        modifyAtFirst = enabled(main, addCommandModifyButton);
        HWND list = GetDlgItem(main, addCommandParameterList);
        // The notification is sent directly, so the test does not depend on whether its window can
        // really get the keyboard focus.
        SendMessageW(main, WM_COMMAND, MAKEWPARAM(addCommandParameterList, LBN_SETFOCUS),
                     reinterpret_cast<LPARAM>(list));
        modifyOnFocus = enabled(main, addCommandModifyButton);
        selectedOnFocus = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
        HWND edit = GetDlgItem(main, addCommandSqlEdit);
        // A position past the end is cut back to the end of the text. The caret then stands behind
        // "region = ", where the marker has to go.
        SendMessageW(edit, EM_SETSEL, 1000, 1000);
        // No entry was selected by the test: the double-click acts on entry 0, which the list's
        // focus selected, and so writes the marker of Region.
        SendMessageW(main, WM_COMMAND, MAKEWPARAM(addCommandParameterList, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
        written = DialogDriver::text(main, addCommandSqlEdit);
        // Entry 1 is Year, which the text does not name.
        selectEntry(main, 1);
        DialogDriver::click(main, addCommandRemoveButton);
    });
    // A step of its own, so that the list is read after the press of Remove has been dealt with.
    driver.then([&](HWND main) {
        afterRemove = DialogDriver::lines(main, addCommandParameterList);
        DialogDriver::click(main, IDOK);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), IDOK);
    EXPECT_FALSE(modifyAtFirst);
    EXPECT_TRUE(modifyOnFocus);
    EXPECT_EQ(selectedOnFocus, 0);
    EXPECT_EQ(written, L"SELECT id FROM orders WHERE region = {?Region}");
    EXPECT_EQ(afterRemove, std::vector<std::wstring>{L"Region"});
    // OK keeps the parameters that the text names. Region was not in the text at first and
    // survives because the double-click wrote its marker.
    EXPECT_EQ(names(dialog.parameters()), std::vector<std::wstring>{L"Region"}) << "the marker names it";
}

TEST_F(AddCommand, TheViewModeOnlyShowsTheTextLineByLine)
{
    VAddCommandDialog dialog(nullptr, AddCommandMode::review, true);
    dialog.setSqlText(L"SELECT id\nFROM orders\nWHERE id > 1");
    // Filled while the dialog is open and checked after it has closed. Each flag starts as the
    // opposite of what is expected, so a value that was never read fails.
    struct Seen
    {
        wchar_t caption[64] = {};
        LRESULT lines = 0;
        bool readOnly = false, okEnabled = false, cancelEnabled = false, createEnabled = true, repositoryShown = true;
    } seen;
    driver.then([&](HWND main) {
        GetWindowTextW(main, seen.caption, 63);
        HWND edit = GetDlgItem(main, addCommandSqlEdit);
        // The text was set with bare line feeds, while an edit control by default breaks its lines
        // at a carriage return and line feed. Three lines show that the breaks were turned into
        // the control's own form.
        seen.lines = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
        seen.readOnly = (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0;
        // ES_READONLY stops the user's typing but not SetWindowTextW, so the text can still be
        // emptied here to look at OK without one.
        SetWindowTextW(edit, L"");
        seen.okEnabled = enabled(main, IDOK);
        seen.cancelEnabled = enabled(main, IDCANCEL);
        seen.createEnabled = enabled(main, addCommandCreateButton);
        // The check box is tested for being hidden, whereas Create above is tested for being
        // disabled.
        seen.repositoryShown = IsWindowVisible(GetDlgItem(main, addCommandRepositoryCheck)) != FALSE;
        DialogDriver::click(main, IDOK);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), IDOK);
    EXPECT_STREQ(seen.caption, L"View Command");
    EXPECT_EQ(seen.lines, 3);
    EXPECT_TRUE(seen.readOnly);
    EXPECT_TRUE(seen.okEnabled) << "even for an empty text";
    EXPECT_TRUE(seen.cancelEnabled);
    EXPECT_FALSE(seen.createEnabled);
    EXPECT_FALSE(seen.repositoryShown);
}

TEST_F(AddCommand, ACancelledModificationKeepsTheParametersInUseAndANewCommandGetsNoneBack)
{
    // Opens a dialog in the given mode, cancels it and gives back the names it then holds. The
    // dialog and its driver are local, so the two runs share nothing.
    const auto run = [&](AddCommandMode mode) {
        VAddCommandDialog dialog(nullptr, mode, false);
        dialog.setSqlText(L"SELECT id FROM orders WHERE region = {?Region}");
        // `isUsed` tells the two parameters apart here: a cancelled modification keeps Region by
        // it and drops Old.
        dialog.parameters().push_back(
            std::make_unique<CommandParameter>(CommandParameter{.name = L"Region", .isUsed = true}));
        dialog.parameters().push_back(
            std::make_unique<CommandParameter>(CommandParameter{.name = L"Old", .isUsed = false}));
        DialogDriver cancel;
        cancel.then([](HWND main) { DialogDriver::click(main, IDCANCEL); });
        cancel.startOnNextDialog();
        EXPECT_EQ(dialog.doModal(), IDCANCEL);
        return names(dialog.parameters());
    };
    // An existing command still needs the parameters its text uses, so the edit mode gives them
    // back. A cancelled new command leaves nothing that could use them, so its list comes back
    // empty.
    EXPECT_EQ(run(AddCommandMode::edit), std::vector<std::wstring>{L"Region"});
    EXPECT_TRUE(run(AddCommandMode::add).empty());
}

TEST_F(AddCommand, ItsTextAndParametersGoIntoAQueryDefinition)
{
    // The engine gives the interface that creates definitions, and that makes the empty query
    // definition to be filled. Each step needs the one before it, hence the assertions.
    ComPtr<IQueryEngine> engine;
    ASSERT_EQ(QueryEngineHolder::getInstance().getQueryEngine(engine), Status::ok);
    ComPtr<IQEDefinitions> definitions;
    ASSERT_EQ(engine->QueryInterface(__uuidof(IQEDefinitions), definitions.putVoid()), S_OK);
    ComPtr<IQEDefinitionObject> definition;
    ASSERT_EQ(definitions->create(QEDefinitionKind::queryDefinition, definition.put()), S_OK);

    VAddCommandDialog dialog(nullptr, AddCommandMode::add, true);
    dialog.setSqlText(L"SELECT id FROM orders WHERE region = {?Region}");
    dialog.parameters().push_back(
        std::make_unique<CommandParameter>(CommandParameter{.name = L"Region", .prompt = L"Which?", .isUsed = true}));
    // The dialog is never shown: its text and parameters are written into the definition straight
    // from what was set above.
    ASSERT_TRUE(dialog.applyToQueryDefinition(*definitions, *definition));

    Variant text;
    ASSERT_EQ(definition->getValue(QEDefinitionSlot::sqlText, text), S_OK);
    EXPECT_EQ(bstrView(text.bstrVal), L"SELECT id FROM orders WHERE region = {?Region}");
    Variant held;
    // The text stands in a slot of its own, while the parameters are reached through an object
    // held in the specification slot. That object has to be asked for its definition interface
    // before its lists can be read.
    ASSERT_EQ(definition->getValue(QEDefinitionSlot::specification, held), S_OK);
    ComPtr<IQEDefinitionObject> query;
    ASSERT_EQ(variantObject(held)->QueryInterface(__uuidof(IQEDefinitionObject), query.putVoid()), S_OK);
    IQEDefinitionList* fields = query->list(QEDefinitionListSlot::parameterFields);
    // Stops the test on a null list, which the count below would otherwise be called on.
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->count(), 1U);
}

} // namespace
} // namespace zentyr::ui
