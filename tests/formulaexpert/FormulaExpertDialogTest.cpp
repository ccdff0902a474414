// The Formula Expert in the workshop's pane, driven by control id: a function picked in its tree and its arguments set
// in the Value cells are saved as one "Edit Formula" command that undoes; the combo box offers what the argument's
// type allows; arguments that are missing or follow an omitted optional one are refused with their message; a call
// reopens with its values, a constant that equals a default showing as that default; and the text goes over to the
// text editor and back unsaved.

#include "document/RDReportDocument.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "formula/text/FLCustomFunctionRepository.h"
#include "formula/text/FormulaExpertValue.h"
#include "support/NotBuiltYet.h"
#include "support/commands/CommandHistory.h"
#include "tests/formulaexpert/ListCells.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/formula-expert/FormulaExpertIds.h"
#include "ui/formula-expert/VFormulaExpertDialog.h"
#include "ui/workshop/FormulaWorkshop.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using ui::VFormulaExpertDialog;
using Column = VFormulaExpertDialog::Column;

// Drives the workshop through queued steps and compares what they saw with what the formula holds
// afterwards. A test queues its steps and then opens the workshop on a formula; that call returns
// once the workshop has closed, so steps can write into the test's own variables. The helpers look
// the expert up anew through the current frame at each use, since it gives way to the text editor
// and comes back while steps run. Values are set in a combo box inside the argument list, and its
// notifications are sent to the list by hand. The last tests build the expert directly in a plain
// window instead.
VFormulaExpertDialog* expert()
{
    ui::VFormulaWorkshopFrame* frame = ui::currentWorkshopFrame();
    return frame ? frame->pane().expert() : nullptr;
}
HWND expertWindow()
{
    // Null while no workshop is open or while its pane has no expert, so the conditions built on
    // it can be polled at any time.
    return expert() ? expert()->handle() : nullptr;
}
// Takes a window only to fit the driver's conditions. The answer comes from the current workshop.
bool expertShown(HWND)
{
    return expertWindow() != nullptr;
}

/// The item of that text, depth first.
HTREEITEM findItem(HWND tree, HTREEITEM item, const std::wstring& text)
{
    // Compares an item first, then everything below it, then its next sibling, so a folder is
    // found before a function of the same name inside it. It expands nothing: items that a folder
    // adds when it opens are found only afterwards.
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t shown[128]{};
        TVITEMW entry{TVIF_TEXT, item};
        entry.pszText = shown;
        entry.cchTextMax = 128;
        TreeView_GetItem(tree, &entry);
        if (text == shown)
            return item;
        if (HTREEITEM below = findItem(tree, TreeView_GetChild(tree, item), text))
            return below;
    }
    return nullptr;
}

/// Selects the function in the expert's tree, as a click does.
void pickFunction(const std::wstring& name)
{
    HWND tree = GetDlgItem(expertWindow(), formulaExpertFunctionTree);
    HTREEITEM item = findItem(tree, TreeView_GetRoot(tree), name);
    // Ends only this helper when it fails; the calling step goes on. The message narrows the name
    // character by character, which suits the plain names used here.
    ASSERT_NE(item, nullptr) << "no " << std::string(name.begin(), name.end());
    TreeView_SelectItem(tree, item);
}

/// The list draws its cells itself, so they are read from it.
std::wstring argumentCell(int row, int column)
{
    return expert()->arguments().getCellText(row, column);
}
std::wstring valueText(int row)
{
    return argumentCell(row, Column::valueColumn);
}

HWND valueCombo()
{
    // The box is a child of the argument list and not of the dialog, hence the two lookups. The
    // result is null when there is no such box.
    return GetDlgItem(GetDlgItem(expertWindow(), formulaExpertArgumentList), formulaExpertValueCombo);
}
bool comboShown(HWND)
{
    // Existence is tested first, as the box may not have been made yet. Visibility also counts the
    // parent windows, so a box within a hidden expert is not shown.
    return valueCombo() && IsWindowVisible(valueCombo()) != FALSE;
}
std::vector<std::wstring> comboEntries()
{
    std::vector<std::wstring> texts;
    const auto count = static_cast<int>(SendMessageW(valueCombo(), CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        // The length that the box reports leaves out the terminator, but the copy writes one. For
        // @Tax that is 4 + 1 = 5 characters, cut back to 4 after the copy.
        std::wstring text(static_cast<std::size_t>(SendMessageW(valueCombo(), CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
        SendMessageW(valueCombo(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        text.resize(text.size() - 1);
        texts.push_back(text);
    }
    return texts;
}
/// What the combo box tells the list that holds it, which hands it back to the box.
void tellCombo(WORD code)
{
    // A notification goes to the parent, so it is sent to the list, which is the box's parent, in
    // the form that Windows itself uses: id and code packed together, then the box's handle.
    HWND list = GetParent(valueCombo());
    SendMessageW(list, WM_COMMAND, MAKEWPARAM(formulaExpertValueCombo, code), reinterpret_cast<LPARAM>(valueCombo()));
}
/// Chooses the entry and ends the edit as losing the focus does.
void chooseEntry(const std::wstring& text)
{
    const std::vector<std::wstring> entries = comboEntries();
    const auto found = std::ranges::find(entries, text);
    // Leaves the helper before an index past the end could be sent to the box.
    ASSERT_NE(found, entries.end()) << std::string(text.begin(), text.end());
    // The entries were read in the box's own order, so the position in the vector is the index in
    // the box. A selection set by message sends no notification, so the two that a user's choice
    // would cause follow by hand, the choice before the loss of focus.
    SendMessageW(valueCombo(), CB_SETCURSEL, static_cast<WPARAM>(found - entries.begin()), 0);
    tellCombo(CBN_SELENDOK);
    tellCombo(CBN_KILLFOCUS);
}
/// Types the text into the box's edit and ends the edit.
void typeEntry(const wchar_t* text)
{
    SetWindowTextW(valueCombo(), text);
    // The change is told before the loss of focus, so the list knows of typed text when the edit
    // ends.
    tellCombo(CBN_EDITCHANGE);
    tellCombo(CBN_KILLFOCUS);
}

// A report with two formulas and four custom functions, each there for one trait: Scale has
// default values, Span has two optional arguments in a row, Later takes and gives a date, and
// Hidden is kept out of the experts.
struct FormulaExpert : testing::Test
{
    FormulaExpert()
    {
        report.placeField(report.detail(), tax);
        RDCustomFunctionInfo info = scale.getInfo();
        info.summary = L"Scales a number.\nBy two unless told.";
        // The first argument gets a default of 10 in the function's properties. The second has
        // none here; its 2 comes from the function's text, where it is an optional argument. The
        // two kinds show differently in the cells.
        info.arguments = {{L"The number", {parseUserValueText(L"10", FormulaType::number)->getDefaultValueText()}},
                          {L"The factor", {}}};
        scale.setInfo(info);
        report->setCustomFunctionText(scale, L"function (numberVar n, optional numberVar by := 2) n * by",
                                      FormulaSyntax::zentyrScript);
        // One required argument and two optional ones are the least with which a value can follow
        // an omitted optional argument.
        report->setCustomFunctionText(
            span, L"function (numberVar a, optional numberVar b := 1, optional numberVar c := 2) a + b + c",
            FormulaSyntax::zentyrScript);
        // A date plus one is a date, so this function also serves as the one whose value a numeric
        // property does not take.
        report->setCustomFunctionText(later, L"function (dateVar d) d + 1", FormulaSyntax::zentyrScript);
        report->setCustomFunctionText(hidden, L"function (numberVar n) n", FormulaSyntax::zentyrScript);
        RDCustomFunctionInfo hiddenInfo = hidden.getInfo();
        // The only thing that keeps this function from being offered: its text is as simple as the
        // others.
        hiddenInfo.isExposedInExperts = false;
        hidden.setInfo(hiddenInfo);
        // Clears what the preparation recorded, so that tests can ask for exactly one undo name or
        // for none.
        report.document->clearHistory();
    }

    /// Opens the workshop on the formula and runs the steps; returns once it closed.
    void run(RDFieldDefinition& formula)
    {
        // Queued behind the test's own steps and so reached only if they left the workshop open.
        // Destroying the frame lets the call below return, and the test fails instead of hanging.
        driver.then([](HWND frame) {
            ADD_FAILURE() << "the workshop stayed open";
            DestroyWindow(frame);
        });
        // Has to come before the workshop opens, as the last line of this method returns only when
        // it has closed.
        driver.startOnNextWorkshop();
        ui::VFormulaEditorRequest request(&formula, &report.fields(), nullptr);
        ui::editFormulaInWorkshop(request);
    }
    void close()
    {
        driver.then([](HWND frame) { WorkshopDriver::command(frame, workshopCloseCommand); });
    }

    ScriptedUser user;
    WorkshopDriver driver;
    // Stands above the references that follow, because each of them is initialised from a field
    // added to this report.
    TestReport report;
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
    // Has no text, so the expert opens on it without a function chosen, and a test has to pick
    // one.
    RDFormulaFieldDefinition& result = report.addFormula(L"Result", L"");
    RDCustomFunctionFieldDefinition& scale = report.fields().addCustomFunction(L"Scale");
    RDCustomFunctionFieldDefinition& span = report.fields().addCustomFunction(L"Span");
    RDCustomFunctionFieldDefinition& later = report.fields().addCustomFunction(L"Later");
    RDCustomFunctionFieldDefinition& hidden = report.fields().addCustomFunction(L"Hidden");
};

TEST_F(FormulaExpert, AFunctionAndAFieldChosenAreSavedAsOneEditFormulaThatUndoes)
{
    std::wstring caption, summary, returnType, name, type, description;
    std::vector<std::wstring> before, offered;
    // Starts with the failing value, so that a step that never ran cannot pass the check.
    bool hiddenListed = true;
    driver.thenWhen(expertShown, [&](HWND frame) {
        caption = WorkshopDriver::caption(frame);
        HWND tree = GetDlgItem(expertWindow(), formulaExpertFunctionTree);
        hiddenListed = findItem(tree, TreeView_GetRoot(tree), L"Hidden") != nullptr;
        pickFunction(L"Scale");
    });
    // The choice in the tree is waited for: the cells are read only once the expert has a current
    // function.
    driver.thenWhen([](HWND) { return expert()->getCurrentFunction() != nullptr; },
                    [&](HWND) {
                        summary = DialogDriver::text(expertWindow(), formulaExpertSummaryEdit);
                        returnType = DialogDriver::text(expertWindow(), formulaExpertReturnTypeEdit);
                        name = argumentCell(0, Column::nameColumn);
                        type = argumentCell(0, Column::typeColumn);
                        description = argumentCell(0, Column::descriptionColumn);
                        before = {valueText(0), valueText(1)};
                        // Comes after the cells have been read, since it opens the combo box that
                        // the next step waits for.
                        clickCell(expertWindow(), formulaExpertArgumentList, 0, Column::valueColumn);
                    });
    driver.thenWhen(comboShown, [&](HWND) {
        offered = comboEntries();
        chooseEntry(L"@Tax");
    });
    // Saving waits until the box is gone, so the chosen entry has reached the row.
    driver.thenWhen([](HWND h) { return !comboShown(h); },
                    [](HWND frame) { WorkshopDriver::command(frame, workshopSaveAndCloseCommand); });
    run(result);

    EXPECT_EQ(caption, L"Formula Workshop - Formula Expert - Result");
    EXPECT_FALSE(hiddenListed) << "a function not shown in the experts";
    // The stored summary has a bare LF; the edit control is given CR LF.
    EXPECT_EQ(summary, L"Scales a number.\r\nBy two unless told.");
    EXPECT_EQ(returnType, L"Number");
    EXPECT_EQ(std::tuple(name, type, description),
              std::tuple(std::wstring(L"n"), std::wstring(L"Number"), std::wstring(L"The number")));
    // The empty rows start on the author's first default value and on the optional value.
    EXPECT_EQ(before, (std::vector<std::wstring>{L"10", L"Use Optional Value:2"}));
    // The argument's own default stands first, then the report's fields, then the two entries that
    // lead on to another way of giving a value.
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"10", L"Orders.Amount", L"@Tax", L"Enter Constant Value",
                                                  L"Choose Other Field..."}));
    // The second row was left on its optional value, so the call has one argument and the function
    // itself supplies the 2.
    EXPECT_EQ(result.getText(), L"Scale ({@Tax})\r\n");
    ASSERT_EQ(result.compile(), Status::ok);
    EXPECT_NE(result.getExpertCall(), nullptr) << "the expert can open it again";
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(report.document->history().getUndoNames(), (std::vector<std::wstring>{L"Edit Formula"}));
    ASSERT_EQ(report.document->undo(), Status::ok);
    EXPECT_EQ(result.getText(), L"");
}

TEST_F(FormulaExpert, EachArgumentTypeIsOfferedItsOwnConstantsAndATypedValueMustRead)
{
    std::vector<std::wstring> dateEntries;
    bool dateTakesTyping = true;
    driver.thenWhen(expertShown, [](HWND) { pickFunction(L"Later"); });
    driver.thenWhen([](HWND) { return expert()->getCurrentFunction() != nullptr; },
                    [](HWND) { clickCell(expertWindow(), formulaExpertArgumentList, 0, Column::valueColumn); });
    driver.thenWhen(comboShown, [&](HWND) {
        // A date's list differs from a number's: it has neither a default nor a field here, and
        // its entry for a constant ends in dots.
        dateEntries = comboEntries();
        // Escape ends the edit and leaves the row as it was.
        DialogDriver::keyIn(valueCombo(), VK_ESCAPE);
        // The loss of focus follows Escape as it would for a user. It must not store a value after
        // all.
        tellCombo(CBN_KILLFOCUS);
        dateTakesTyping = false;
        pickFunction(L"Scale");
    });
    // Waiting for any current function would pass at once, because Later is still chosen. Only
    // Scale has an argument at index 1, so this waits for the change itself.
    driver.thenWhen([](HWND) { return expert()->getArgumentInfo(1) != nullptr; },
                    [](HWND) { clickCell(expertWindow(), formulaExpertArgumentList, 0, Column::valueColumn); });
    driver.thenWhen(comboShown, [this](HWND) {
        // Set before the text is typed, as the message comes up while the edit is being ended.
        user.willPress(IDOK);
        typeEntry(L"lots");
    });
    // The message is shown and the cell opens again for the value.
    driver.thenWhen(comboShown, [](HWND) { typeEntry(L"7"); });
    driver.thenWhen([](HWND h) { return !comboShown(h); },
                    [](HWND frame) {
                        // The value typed second stands in the row, in place of the default 10.
                        EXPECT_EQ(valueText(0), L"7");
                        WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                    });
    run(result);

    EXPECT_EQ(dateEntries, (std::vector<std::wstring>{L"Enter Constant Value...", L"Choose Other Field..."}));
    EXPECT_FALSE(dateTakesTyping);
    // Guards the access to the first message in the line after it.
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.front().text, L"Please enter a number.");
    // The typed 7 is written, and the untouched optional argument is left out of the call.
    EXPECT_EQ(result.getText(), L"Scale (7)\r\n");
}

TEST_F(FormulaExpert, MissingArgumentsAndAValueAfterAnOmittedOptionalOneAreRefused)
{
    struct Case
    {
        const wchar_t* function;
        std::vector<int> rowsSet; ///< each typed 5, in order
        const wchar_t* expected;
    };
    // In the first case rows 0 and 2 of Span are set and row 1 is not, so c would follow an
    // omitted b. In the second nothing is set, and Later's only argument is a required one without
    // a default.
    for (const Case& each : {Case{L"Span",
                                  {0, 2},
                                  L"An argument using an optional value cannot be followed by an "
                                  L"argument which does not use an optional value."},
                             Case{L"Later", {}, L"Please specify values for all required arguments."}}) {
        // Each case has its own user and driver, so its messages count from 0 and no step of the
        // previous case is left over.
        ScriptedUser answers;
        WorkshopDriver refusing;
        refusing.thenWhen(expertShown, [&](HWND) { pickFunction(each.function); });
        for (const int row : each.rowsSet) {
            // Waits for the function and also for the box of the previous row to close. Otherwise
            // the next condition could be met by the old box, and the 5 would go into the wrong
            // row.
            refusing.thenWhen(
                [](HWND h) { return expert()->getCurrentFunction() != nullptr && !comboShown(h); },
                [row](HWND) { clickCell(expertWindow(), formulaExpertArgumentList, row, Column::valueColumn); });
            refusing.thenWhen(comboShown, [](HWND) { typeEntry(L"5"); });
        }
        // With no rows to set, no box was opened and this holds at once.
        refusing.thenWhen([](HWND h) { return !comboShown(h); },
                          [&](HWND frame) {
                              answers.willPress(IDOK);
                              // Saves without closing, so the refusal leaves the workshop open for
                              // the next step.
                              WorkshopDriver::command(frame, workshopSaveCommand);
                          });
        refusing.then([&](HWND frame) {
            // Closing discards the refused choices.
            answers.willPress(IDNO);
            // The refused choices still count as changes, which is why closing asks whether to
            // save them.
            WorkshopDriver::command(frame, workshopCloseCommand);
        });
        refusing.then([](HWND frame) {
            ADD_FAILURE() << "the workshop stayed open";
            DestroyWindow(frame);
        });
        // The fixture's run() is not used here because it would start the fixture's driver, not
        // this one.
        refusing.startOnNextWorkshop();
        ui::VFormulaEditorRequest request(&result, &report.fields(), nullptr);
        ui::editFormulaInWorkshop(request);
        // Both messages are indexed below, first the refusal and then the question on closing.
        ASSERT_GE(answers.messages.size(), 2u);
        EXPECT_EQ(answers.messages[0].text, each.expected);
        EXPECT_EQ(answers.messages[1].text, L"Do you want to save your changes?");
        EXPECT_EQ(result.getText(), L"") << "nothing is stored";
        EXPECT_FALSE(report.document->history().canUndo());
    }
}

TEST_F(FormulaExpert, ACallReopensWithItsValuesAndKeepsThemAcrossAChangeOfFunction)
{
    // Written straight to the formula and not by a command, so the history is still empty when the
    // workshop opens.
    result.setText(L"Scale (10, 3)\r\n", FormulaSyntax::zentyrScript);
    std::vector<std::wstring> reopened, afterReturn;
    driver.thenWhen(expertShown, [&](HWND) {
        // The 10 equals the author's default and shows as that default. The 3 differs from the
        // optional 2 and shows as a plain value.
        reopened = {valueText(0), valueText(1)};
        pickFunction(L"Span");
    });
    // Only Span has a third argument, so its presence tells that the change of function has taken
    // place.
    driver.thenWhen([](HWND) { return expert()->getArgumentInfo(2) != nullptr; }, [](HWND) { pickFunction(L"Scale"); });
    // No third argument but a second one means that Scale is back. The first half alone would also
    // hold with no function at all.
    driver.thenWhen([](HWND) { return expert()->getArgumentInfo(2) == nullptr && expert()->getArgumentInfo(1); },
                    [&](HWND frame) {
                        afterReturn = {valueText(0), valueText(1)};
                        // Nothing changed in the text: saving runs no command.
                        WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                    });
    run(result);

    EXPECT_EQ(reopened, (std::vector<std::wstring>{L"10", L"3"}));
    // The values of the call survive the visit to Span instead of falling back to the defaults 10
    // and 2.
    EXPECT_EQ(afterReturn, reopened);
    EXPECT_EQ(result.getText(), L"Scale (10, 3)\r\n");
    // The call that the expert composes equals the stored text, line end included, so saving has
    // nothing to record.
    EXPECT_FALSE(report.document->history().canUndo());
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(FormulaExpert, ACallOpenedAndClosedUntouchedAsksNothing)
{
    // Lacks the line end that the expert adds to a call it writes. Had the closing stored the
    // expert's own text, the last check would find Scale (4) with a CR LF behind it.
    result.setText(L"Scale (4)", FormulaSyntax::zentyrScript);
    // Starts as true, so the check holds only if the step ran and found the expert unchanged.
    bool changed = true;
    driver.thenWhen(expertShown, [](HWND) {});
    // By now the tree has told of the selection that the opening made.
    driver.then([&](HWND frame) {
        // Opening selects the call's function in the tree, and that selection must not count as a
        // change by the user.
        changed = expert()->isChanged();
        WorkshopDriver::command(frame, workshopCloseCommand);
    });
    run(result);

    EXPECT_FALSE(changed);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(result.getText(), L"Scale (4)");
}

/// The functions that the expert's tree offers, depth first.
std::vector<std::wstring> offeredFunctions(HWND tree, HTREEITEM item)
{
    std::vector<std::wstring> names;
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        // Expanding comes before the children are asked for, since a folder may be filled only
        // when it opens.
        TreeView_Expand(tree, item, TVE_EXPAND);
        if (HTREEITEM child = TreeView_GetChild(tree, item)) {
            std::vector<std::wstring> below = offeredFunctions(tree, child);
            names.insert(names.end(), below.begin(), below.end());
            // An item with children is a folder: its functions are taken and its own name is left
            // out. An item without children counts as a function, so an empty folder would appear
            // in the result by its name.
            continue;
        }
        wchar_t shown[128]{};
        TVITEMW entry{TVIF_TEXT, item};
        entry.pszText = shown;
        entry.cchTextMax = 128;
        TreeView_GetItem(tree, &entry);
        names.emplace_back(shown);
    }
    return names;
}

// The tree offers the functions shown in the experts that give a simple value, and for a formatting formula only those
// whose value its property takes: a colour is a number, which a function of dates does not give.
TEST_F(FormulaExpert, AFormattingFormulaIsOfferedOnlyTheFunctionsWhoseValueItsPropertyTakes)
{
    std::vector<std::wstring> offered;
    driver.thenWhen(expertShown, [&](HWND frame) {
        HWND tree = GetDlgItem(expertWindow(), formulaExpertFunctionTree);
        offered = offeredFunctions(tree, TreeView_GetRoot(tree));
        WorkshopDriver::command(frame, workshopCloseCommand);
    });
    run(result);
    // Sorted because the test is about which functions are offered and not about their order in
    // the tree.
    std::ranges::sort(offered);
    // Hidden is missing, while Later is still there: an ordinary formula may give a date.
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"Later", L"Scale", L"Span"}));

    // The expert over a formatting formula of a colour, made in a window of the test's own.
    constexpr auto colour = FormatPropertyId::fontColor;
    RDFormulaFieldDefinition& formatting =
        createFormattingFormula(report.fields(), L"", getFormatPropertyTemplate(colour), colour, nullptr, nullptr);
    // Constructed before the block with the dialog, so it outlives the dialog that works on the
    // formula.
    const FieldUse held(&formatting);
    // A top-level window of a predefined class, so nothing has to be registered. It is made
    // without the visible style and so never appears on the screen.
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    {
        // The inner block ends the dialog's life before its owner is destroyed below it.
        VFormulaExpertDialog formattingExpert(formatting, report.fields(), owner, nullptr, nullptr);
        ASSERT_EQ(formattingExpert.create(owner), Status::ok);
        HWND tree = GetDlgItem(formattingExpert.handle(), formulaExpertFunctionTree);
        offered = offeredFunctions(tree, TreeView_GetRoot(tree));
    }
    DestroyWindow(owner);
    std::ranges::sort(offered);
    // Later drops out, because the colour takes a number and that function gives a date.
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"Scale", L"Span"}));
}

/// One repository that lists its functions and gives nothing else.
class ListingRepository final : public FLCustomFunctionRepository
{
public:
    bool isRepositoryAvailable() const override { return true; }
    Status listRepositories(std::vector<std::wstring>& names) override
    {
        // The comma adds the one name and then yields the status as the returned value.
        return names.push_back(L"Shared"), Status::ok;
    }
    Status listRepositoryFunctions(std::wstring_view, std::vector<RepositoryFunctionEntry>& entries) override
    {
        // Gives the same entries whichever repository is asked for, which is enough as only one is
        // listed.
        entries = functions;
        return Status::ok;
    }
    Status readRepositoryFunction(RDFieldManager&, std::wstring_view, std::wstring_view,
                                  std::unique_ptr<RDCustomFunctionFieldDefinition>&, bool) override
    {
        // Overridden because the class could not be instantiated otherwise. The tree has to get by
        // with the listed entries, as reading a function gives no function here.
        return notBuiltYet("a repository's function read");
    }
    Status readRepositoryDependencies(RDFieldManager&, std::wstring_view, std::wstring_view,
                                      std::vector<std::wstring>&) override
    {
        return notBuiltYet("a repository's function read");
    }
    Status addToRepository(std::wstring_view, RDCustomFunctionFieldDefinition&) override
    {
        return notBuiltYet("a repository's function stored");
    }
    Status deleteFromRepository(std::wstring_view, std::wstring_view) override
    {
        return notBuiltYet("a repository's function deleted");
    }

    // Each entry tests one part of the rule. Rate gives a number and has a category, so it is
    // offered for both formulas. Quiet is not shown in the experts. Label gives a string, which an
    // ordinary formula takes and a colour does not. Ranges gives a range, which is not a simple
    // value.
    std::vector<RepositoryFunctionEntry> functions = {
        {L"Rate", L"Money", true, static_cast<std::int32_t>(FormulaType::number)},
        {L"Quiet", L"", false, static_cast<std::int32_t>(FormulaType::number)},
        {L"Label", L"", true, static_cast<std::int32_t>(FormulaType::string)},
        {L"Ranges", L"", true, static_cast<std::int32_t>(FormulaType::numberRange)},
    };
};

// The repositories' functions are listed as their folders open, by the same rule as the report's: those shown in the
// experts that give a simple value, which for a formatting formula its property takes.
TEST_F(FormulaExpert, TheRepositoriesFunctionsAreListedAsTheyOpenByTheRuleOfTheReportsFunctions)
{
    // Declared before the dialogs that get a pointer to it, so it is destroyed after them.
    ListingRepository repository;
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    constexpr auto colour = FormatPropertyId::fontColor;
    RDFormulaFieldDefinition& formatting =
        createFormattingFormula(report.fields(), L"", getFormatPropertyTemplate(colour), colour, nullptr, nullptr);
    const FieldUse held(&formatting);
    // The same steps run for an ordinary formula and for the colour's. The second list lacks
    // Label, a string, and Later, a date.
    for (const auto& [formula, expected] :
         {std::pair{&result, std::vector<std::wstring>{L"Label", L"Later", L"Rate", L"Scale", L"Span"}},
          std::pair{&formatting, std::vector<std::wstring>{L"Rate", L"Scale", L"Span"}}}) {
        // A local variable that hides the helper of the same name, which would look for an expert
        // in a workshop. It ends with each pass, before the owner window is destroyed.
        VFormulaExpertDialog expert(*formula, report.fields(), owner, nullptr, &repository);
        ASSERT_EQ(expert.create(owner), Status::ok);
        HWND tree = GetDlgItem(expert.handle(), formulaExpertFunctionTree);
        // The report's own functions are under the first root and the repositories under the one
        // after it.
        const HTREEITEM repositories = TreeView_GetNextSibling(tree, TreeView_GetRoot(tree));
        ASSERT_NE(repositories, nullptr);
        // Starting at the first root takes in the roots beside it too, so the list mixes the
        // report's functions with the repository's. The walk also opens the folders, which the
        // search for Money below needs.
        std::vector<std::wstring> offered = offeredFunctions(tree, TreeView_GetRoot(tree));
        std::ranges::sort(offered);
        EXPECT_EQ(offered, expected);
        EXPECT_NE(findItem(tree, TreeView_GetRoot(tree), L"Money"), nullptr) << "a repository's function's category";
    }
    DestroyWindow(owner);
}

TEST_F(FormulaExpert, TheTextGoesOverToTheTextEditorAndBackUnsaved)
{
    // The formula already holds a call, so the expert opens with Scale chosen and the first step
    // can click a cell at once.
    result.setText(L"Scale (4)", FormulaSyntax::zentyrScript);
    std::wstring editorText;
    bool editorModified = false;
    driver.thenWhen(expertShown,
                    [](HWND) { clickCell(expertWindow(), formulaExpertArgumentList, 0, Column::valueColumn); });
    driver.thenWhen(comboShown, [](HWND frame) {
        typeEntry(L"6");
        // The same command switches both ways: here from the expert to the text editor, and in the
        // next step back again.
        WorkshopDriver::command(frame, workshopUseExpertCommand);
    });
    driver.thenWhen([](HWND) { return WorkshopDriver::editor() != nullptr; },
                    [&](HWND frame) {
                        editorText = WorkshopDriver::editorText();
                        // The text arrived from the expert and has not been saved, so the editor
                        // has to count it as modified although nothing was typed there.
                        editorModified = WorkshopDriver::editor()->isModified();
                        WorkshopDriver::command(frame, workshopUseExpertCommand);
                    });
    driver.thenWhen(expertShown, [](HWND frame) {
        EXPECT_EQ(valueText(0), L"6");
        // The change has to survive both switches. If the reopened expert took the text it was
        // given as its starting point, saving would see nothing to store.
        EXPECT_TRUE(expert()->isChanged());
        WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
    });
    run(result);

    EXPECT_EQ(editorText, L"Scale (6)\r\n");
    EXPECT_TRUE(editorModified);
    EXPECT_EQ(result.getText(), L"Scale (6)\r\n");
    // Two switches and one save make a single step, since neither switch stores anything in the
    // formula.
    EXPECT_EQ(report.document->history().getUndoNames(), (std::vector<std::wstring>{L"Edit Formula"}));
    ASSERT_EQ(report.document->undo(), Status::ok);
    EXPECT_EQ(result.getText(), L"Scale (4)") << "undo gives back the text from before the editor and the expert";
}

} // namespace
} // namespace zentyr::test
