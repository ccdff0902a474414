// The formula workshop as a host opens it through the designer interface, under the display: the workshop alone,
// which closes leaving the report as it was; a new formula, named in the Enter Field Name dialog and written in the
// workshop, which the report then holds as two commands that undo to the bytes saved before, and whose printed values
// are those that SQL computes from the same rows; and a custom function made in the workshop and called by a formula
// that the formula expert writes, whose printed values SQL computes too.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/field-dialogs/FieldNameIds.h"
#include "ui/formula-expert/FormulaExpertIds.h"

#include <commctrl.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace zentyr::test {
namespace {

using testing::ElementsAre;

// Each test queues its steps on the drivers first and only then calls the designer. The call that
// opens the workshop has to run those steps before it returns, since nothing after it could close
// the window.
class WorkshopHost : public SavingDesignerTest
{
protected:
    /// The editor window of the text editor that the workshop's pane shows; null while it shows none.
    static HWND editorWindow(HWND frame)
    {
        // The editor lies two levels down: the pane is found by its identifier, the frame in it by
        // window class. A missing pane is caught first, because FindWindowExW with a null parent
        // would search the desktop's windows instead. A null at any level gives null, so tests can
        // use this as a condition to wait on.
        HWND pane = GetDlgItem(frame, workshopPaneId);
        HWND editorFrame = pane ? FindWindowExW(pane, nullptr, L"ZentyrDockFrame", nullptr) : nullptr;
        return editorFrame ? GetDlgItem(editorFrame, editorControlId) : nullptr;
    }

    // One driver serves a whole test, and its count of steps starts anew with each test because
    // the framework builds a fresh fixture.
    WorkshopDriver workshop;
};

TEST_F(WorkshopHost, TheWorkshopAloneShowsAndClosingItLeavesTheReportAsItWas)
{
    // The saved streams are the measure of "unchanged": any difference in what would be written to
    // the file fails the comparison below.
    const SavedStreams before = host.save();
    bool shown = false;
    std::wstring caption;
    // The driver has to be waiting before the workshop opens, so this comes ahead of the call to
    // formulaWorkshop.
    workshop.startOnNextWorkshop();
    workshop.thenWhen([](HWND frame) { return IsWindowVisible(frame) != FALSE; },
                      [&](HWND frame) {
                          shown = true;
                          caption = WorkshopDriver::caption(frame);
                          // The close is posted, not sent, so this step returns before the frame
                          // handles it and begins to go away.
                          PostMessageW(frame, WM_CLOSE, 0, 0);
                      });
    ASSERT_EQ(designer->formulaWorkshop(0), S_OK) << takeHostError();
    // A call that returned S_OK without showing a window would leave the flag false and fail here.
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, L"Formula Workshop");
    EXPECT_EQ(host.save(), before);
    // Equal bytes alone would not reveal a command that changes nothing, so the undo history has
    // to be empty as well.
    EXPECT_TRUE(undoNames(*designer).empty());
}

TEST_F(WorkshopHost, ANewFormulaIsNamedWrittenAndSavedAsCommandsThatUndo)
{
    const SavedStreams before = host.save();
    DialogDriver naming;
    // The workshop's steps are queued from inside the dialog's step, before OK is clicked, because
    // accepting the name is what leads on to the workshop.
    naming.then([&](HWND dialog) {
        DialogDriver::setText(dialog, fieldNameEdit, L"Answer");
        workshop.startOnNextWorkshop();
        workshop.thenWhen([](HWND frame) { return editorWindow(frame) != nullptr; },
                          [](HWND frame) {
                              // Each character is posted as its own WM_CHAR with a repeat count of
                              // 1, so the editor receives the text in order, as from a keyboard.
                              for (const wchar_t character : std::wstring_view(L"6 * 7"))
                                  PostMessageW(editorWindow(frame), WM_CHAR, character, 1);
                              WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                          });
        DialogDriver::click(dialog, IDOK);
    });
    naming.startOnNextDialog();
    ASSERT_EQ(designer->newFormula(0), S_OK) << takeHostError();
    // This tells a workshop that was really driven from one that never opened or never showed its
    // editor.
    EXPECT_EQ(workshop.stepsRun(), 1u);

    ComPtr<IFormulaFieldDefinitions> formulas;
    ASSERT_EQ(host.report().get_FormulaFields(formulas.put()), S_OK);
    long count = 0;
    ASSERT_EQ(formulas->get_Count(&count), S_OK);
    // The count is asserted, not just expected, because the code below asks for item 1; the
    // collection counts from one.
    ASSERT_EQ(count, 1);
    ComPtr<IFormulaFieldDefinition> answer;
    ASSERT_EQ(formulas->get_Item(1, answer.put()), S_OK);
    Bstr text;
    ASSERT_EQ(answer->get_Text(text.put()), S_OK);
    EXPECT_EQ(std::wstring(text.get()), L"6 * 7");
    // The names run from the newest to the oldest: the formula was made first and its text written
    // after, so the edit stands on top.
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Edit Formula", L"New Formula"));

    // Both commands are undone in one call; undoing just the edit would leave an empty formula in
    // the report and the bytes would differ.
    ASSERT_EQ(designer->performUndoEx(2), S_OK);
    EXPECT_EQ(host.save(), before);
}

/// The numbers of the report's separated-values export, line by line and in each line from left to right.
std::vector<double> exportedNumbers(IReport& report, const std::wstring& file)
{
    // The checks here are EXPECT and not ASSERT, because a fatal assertion can be used only in a
    // function that returns void.
    ComPtr<IExportOptions> options;
    EXPECT_EQ(report.get_ExportOptions(options.put()), S_OK);
    EXPECT_EQ(options->put_FormatType(ztEFTCommaSeparatedValues), S_OK);
    EXPECT_EQ(options->put_DestinationType(ztEDTDiskFile), S_OK);
    EXPECT_EQ(options->put_DiskFileName(Bstr(file).get()), S_OK);
    EXPECT_EQ(report.Export(Variant(false)), S_OK) << takeHostError();
    std::vector<double> numbers;
    // If no file was written, the stream fails at once and the result is an empty list, which then
    // differs from the expected numbers.
    std::ifstream lines{std::filesystem::path(file)};
    for (std::string line; std::getline(lines, line);) {
        // Quotes are dropped before the split, so "1.50","4.50" becomes 1.50,4.50. Commas are then
        // taken purely as separators, so the printed values must hold none of their own.
        std::erase(line, '"');
        std::erase(line, '\r');
        for (std::size_t start = 0; start < line.size();) {
            // The last value has no comma after it, and min turns the "not found" result into the
            // end of the line. For 3.00,9.00 the pairs of start and end are 0 and 4, then 5 and 9;
            // start becomes 10 and the loop ends.
            const std::size_t end = std::min(line.find(',', start), line.size());
            // Empty values are skipped and leave no gap in the list. Text that does not begin with
            // a number makes stod throw, which fails the test.
            if (end > start)
                numbers.push_back(std::stod(line.substr(start, end - start)));
            start = end + 1;
        }
    }
    return numbers;
}

TEST_F(WorkshopHost, AFormulaWrittenInTheWorkshopPrintsWhatSqlComputesAndUndoRemovesIt)
{
    // The negative amount makes Abs matter: the expected results are 3, 5 and 6.5. These are exact
    // in binary, so the doubles can be compared for equality.
    SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount DECIMAL(10,2));"
                       "INSERT INTO orders VALUES (1, 1.5), (2, -2.5), (3, 3.25);"};
    ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
    DialogDriver naming;
    naming.then([&](HWND dialog) {
        DialogDriver::setText(dialog, fieldNameEdit, L"Doubled");
        workshop.startOnNextWorkshop();
        workshop.thenWhen([](HWND frame) { return editorWindow(frame) != nullptr; },
                          [](HWND frame) {
                              for (const wchar_t character : std::wstring_view(L"Abs ({orders.amount}) * 2"))
                                  PostMessageW(editorWindow(frame), WM_CHAR, character, 1);
                              WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                          });
        DialogDriver::click(dialog, IDOK);
    });
    naming.startOnNextDialog();
    ASSERT_EQ(designer->newFormula(0), S_OK) << takeHostError();
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Edit Formula", L"New Formula"));
    // The collection is fetched again at each call, so the count reflects the report at that
    // moment. It starts at -1 so that a failed call is not mistaken for an empty collection.
    const auto formulaCount = [&] {
        ComPtr<IFormulaFieldDefinitions> formulas;
        long count = -1;
        EXPECT_EQ(host.report().get_FormulaFields(formulas.put()), S_OK);
        EXPECT_EQ(formulas->get_Count(&count), S_OK);
        return count;
    };
    ASSERT_EQ(designer->performUndoEx(2), S_OK);
    EXPECT_EQ(formulaCount(), 0) << "undo takes the formula away";
    // Redo goes one command at a time: the first call brings the formula back and the second its
    // text.
    ASSERT_EQ(designer->performRedo(), S_OK);
    ASSERT_EQ(designer->performRedo(), S_OK);
    ASSERT_EQ(formulaCount(), 1);

    ComPtr<IFieldObject> placed;
    // The formula can be placed only now that redo has restored it, so the values printed below
    // also show that its text came back.
    ASSERT_EQ(details->AddFieldObject(Variant(L"{@Doubled}"), 0, 0, placed.put()), S_OK) << takeHostError();
    TempFolder folder;
    // Comparing whole lists checks the number of rows along with each value.
    EXPECT_EQ(exportedNumbers(host.report(), folder.file(L"doubled.csv")),
              data.numbers("SELECT abs(amount) * 2 FROM orders ORDER BY id"));
}

/// The formula expert that the workshop's pane shows, or null.
HWND expertWindow(HWND frame)
{
    HWND pane = GetDlgItem(frame, workshopPaneId);
    // #32770 is the window class that Windows gives to dialogs. As with the editor, the pane is
    // tested first so that the search cannot stray to the desktop.
    return pane ? FindWindowExW(pane, nullptr, L"#32770", nullptr) : nullptr;
}

// The combo box in which an argument's value is chosen. It is a child of the argument list, not of
// the expert itself, hence the two lookups; the result is null while either the expert or the
// combo does not exist.
HWND valueCombo(HWND frame)
{
    HWND expert = expertWindow(frame);
    return expert ? GetDlgItem(GetDlgItem(expert, formulaExpertArgumentList), formulaExpertValueCombo) : nullptr;
}

TEST_F(WorkshopHost, AFunctionMadeInTheWorkshopAndCalledThroughTheExpertPrintsWhatSqlComputes)
{
    SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount DECIMAL(10,2));"
                       "INSERT INTO orders VALUES (1, 1.5), (2, -2.5), (3, 3.25);"};
    ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
    ComPtr<IFieldObject> amount;
    ASSERT_EQ(details->AddFieldObject(Variant(L"{orders.amount}"), 0, 0, amount.put()), S_OK) << takeHostError();
    const SavedStreams before = host.save();
    // Work done before the workshop opens may already be in the history, so the test counts what
    // is added to this number.
    const std::size_t historyBefore = undoNames(*designer).size();

    // Each naming dialog has its own driver. Both are declared out here because their steps run
    // later, inside the call to formulaWorkshop, and must still find them alive.
    DialogDriver functionName, formulaName;
    workshop.startOnNextWorkshop();
    workshop.thenWhen([](HWND frame) { return IsWindowVisible(frame) != FALSE; },
                      [&](HWND frame) {
                          functionName.then([](HWND dialog) {
                              DialogDriver::setText(dialog, fieldNameEdit, L"Triple");
                              DialogDriver::click(dialog, IDOK);
                          });
                          // The dialog's driver is started before the command that opens the
                          // dialog, or the dialog would come up with nothing to answer it.
                          functionName.startOnNextDialog();
                          WorkshopDriver::command(frame, workshopNewCustomFunctionCommand);
                      });
    // The template waits for the arguments between its brackets.
    workshop.thenWhen([](HWND frame) { return editorWindow(frame) != nullptr; },
                      [](HWND frame) {
                          for (const wchar_t character : std::wstring_view(L"numberVar n"))
                              PostMessageW(editorWindow(frame), WM_CHAR, character, 1);
                          // End moves the caret past the closing bracket, so the body follows the
                          // arguments: (numberVar n) n * 3. Without it the body would be typed
                          // inside the brackets.
                          PostMessageW(editorWindow(frame), WM_KEYDOWN, VK_END, 1);
                          for (const wchar_t character : std::wstring_view(L" n * 3"))
                              PostMessageW(editorWindow(frame), WM_CHAR, character, 1);
                          // This saves without closing, because the formula that calls the
                          // function is made in the same workshop session.
                          WorkshopDriver::command(frame, workshopSaveCommand);
                      });
    workshop.then([&](HWND frame) {
        formulaName.then([](HWND dialog) {
            DialogDriver::setText(dialog, fieldNameEdit, L"Tripled");
            // The dialog is left through the expert's button instead of OK, so the pane shows the
            // expert next and not the text editor.
            DialogDriver::click(dialog, fieldNameUseExpert);
        });
        formulaName.startOnNextDialog();
        WorkshopDriver::command(frame, workshopNewFormulaCommand);
    });
    workshop.thenWhen([](HWND frame) { return expertWindow(frame) != nullptr; },
                      [](HWND frame) {
                          HWND tree = GetDlgItem(expertWindow(frame), formulaExpertFunctionTree);
                          // The function is picked by position, as the first child under the root,
                          // so this step relies on Triple standing first there.
                          HTREEITEM root = TreeView_GetRoot(tree);
                          TreeView_Expand(tree, root, TVE_EXPAND);
                          TreeView_SelectItem(tree, TreeView_GetChild(tree, root));
                      });
    workshop.then([](HWND frame) {
        // F2 opens the argument's value for editing. The message is sent, so the list has handled
        // it before the next step starts to look for the combo box.
        SendMessageW(GetDlgItem(expertWindow(frame), formulaExpertArgumentList), WM_KEYDOWN, VK_F2, 0);
    });
    // Existence is not enough here: the combo box must also be visible, which shows that editing
    // has begun.
    workshop.thenWhen([](HWND frame) { return valueCombo(frame) && IsWindowVisible(valueCombo(frame)); },
                      [](HWND frame) {
                          HWND combo = valueCombo(frame);
                          // A start index of -1 searches the list from its beginning, and the
                          // match is on the start of an entry.
                          SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(L"orders.amount"));
                          // Selecting an entry by message does not notify the parent, so the test
                          // sends what a user's choice would cause: first the accepted selection,
                          // then the loss of focus that ends the editing.
                          for (const WORD code : {WORD{CBN_SELENDOK}, WORD{CBN_KILLFOCUS}})
                              SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(formulaExpertValueCombo, code),
                                           reinterpret_cast<LPARAM>(combo));
                          WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                      });
    ASSERT_EQ(designer->formulaWorkshop(0), S_OK) << takeHostError();
    // All six steps must have run; a condition that was never met would leave the count short.
    EXPECT_EQ(workshop.stepsRun(), 6u);

    const std::vector<std::wstring> names = undoNames(*designer);
    // Two commands come from the function and two from the formula. The size is asserted first so
    // that taking the first four names stays within the list.
    ASSERT_EQ(names.size(), historyBefore + 4);
    EXPECT_EQ(
        std::vector(names.begin(), names.begin() + 4),
        (std::vector<std::wstring>{L"Edit Formula", L"New Formula", L"Edit Custom Function", L"New Custom Function"}));
    ComPtr<IFieldObject> placed;
    // The position differs from the amount's 0, 0, so the two fields do not lie on top of each
    // other.
    ASSERT_EQ(details->AddFieldObject(Variant(L"{@Tripled}"), 0, 300, placed.put()), S_OK) << takeHostError();
    TempFolder folder;
    std::vector<double> printed = exportedNumbers(host.report(), folder.file(L"tripled.csv"));
    const std::vector<double> amounts = data.numbers("SELECT amount FROM orders ORDER BY id");
    const std::vector<double> tripled = data.numbers("SELECT amount * 3 FROM orders ORDER BY id");
    // Each line holds the amount and then its triple.
    ASSERT_EQ(printed.size(), amounts.size() * 2);
    // The triples stand at the odd indexes: for row 1, printed[3] is compared with -2.5 * 3 =
    // -7.5. The size check above keeps these indexes in range.
    for (std::size_t row = 0; row < amounts.size(); ++row)
        EXPECT_EQ(printed[row * 2 + 1], tripled[row]) << row;
}

// As a user meets the workshop: a formula typed with an error, which Check reports with the compiler's message, then
// mended, checked again and saved; the report saved to a file and opened again holds the mended formula and prints
// what SQL computes.
TEST_F(WorkshopHost, AFormulaWithAnErrorIsCheckedMendedAndKeptThroughSavingTheReport)
{
    SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount DECIMAL(10,2));"
                       "INSERT INTO orders VALUES (1, 1.5), (2, -2.5), (3, 3.25);"};
    ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
    // The editor is looked up for each character, and the text goes in at the caret, wherever the
    // step before has left it.
    const auto type = [](HWND frame, std::wstring_view text) {
        for (const wchar_t character : text)
            PostMessageW(editorWindow(frame), WM_CHAR, character, 1);
    };
    std::vector<std::wstring> answers;
    // Each check has its own driver, so a later step can tell from that driver's count whether
    // this particular message has been answered.
    DialogDriver naming, firstCheck, secondCheck;
    const auto readAndClose = [&](HWND box) {
        // 0xFFFF is the identifier of the text in a standard message box. It is read before the
        // click, since the box is gone afterwards.
        answers.push_back(DialogDriver::text(box, 0xFFFF));
        DialogDriver::click(box, IDOK);
    };
    firstCheck.then(readAndClose);
    secondCheck.then(readAndClose);
    naming.then([&](HWND dialog) {
        DialogDriver::setText(dialog, fieldNameEdit, L"Net");
        workshop.startOnNextWorkshop();
        workshop.thenWhen([](HWND frame) { return editorWindow(frame) != nullptr; },
                          [&](HWND frame) {
                              // The text stops after the multiplication sign, so both the right
                              // operand and the closing bracket are missing.
                              type(frame, L"Abs ({orders.amount} * ");
                              firstCheck.startOnNextDialog();
                              WorkshopDriver::command(frame, editorCheckCommand);
                          });
        // Mending waits until the first message has been read and dismissed, so that no typing
        // reaches the editor while the box is still open.
        workshop.thenWhen([&](HWND) { return firstCheck.stepsRun() == 1; },
                          [&](HWND frame) {
                              // The caret is put at the end of the line first, so that "2)"
                              // completes the text wherever the check has left the caret.
                              PostMessageW(editorWindow(frame), WM_KEYDOWN, VK_END, 1);
                              type(frame, L"2)");
                          });
        workshop.then([&](HWND frame) {
            secondCheck.startOnNextDialog();
            WorkshopDriver::command(frame, editorCheckCommand);
        });
        // Saving waits for the second answer; closing earlier could end the session before the
        // message was read.
        workshop.thenWhen([&](HWND) { return secondCheck.stepsRun() == 1; },
                          [](HWND frame) { WorkshopDriver::command(frame, workshopSaveAndCloseCommand); });
        DialogDriver::click(dialog, IDOK);
    });
    naming.startOnNextDialog();
    ASSERT_EQ(designer->newFormula(0), S_OK) << takeHostError();
    // Both answers must be there before they are indexed.
    ASSERT_EQ(answers.size(), 2u);
    // The compiler's wording is left open: the message need only be present and differ from the
    // one for success.
    EXPECT_NE(answers[0], L"No errors found.") << "the first text has an error";
    EXPECT_FALSE(answers[0].empty());
    EXPECT_EQ(answers[1], L"No errors found.");

    ComPtr<IFieldObject> placed;
    ASSERT_EQ(details->AddFieldObject(Variant(L"{@Net}"), 0, 0, placed.put()), S_OK) << takeHostError();
    TempFolder folder;
    const std::wstring saved = folder.file(L"net.rpt");
    ASSERT_EQ(host.report().Save(Bstr(saved).get()), S_OK) << takeHostError();
    // From here on everything is read from the reopened report, so the text and the values come
    // from the file and not from the report still in memory.
    ComPtr<IReport> reopened;
    ASSERT_EQ(host.application().OpenReport(Bstr(saved).get(), Variant::missing(), reopened.put()), S_OK)
        << takeHostError();
    ComPtr<IFormulaFieldDefinitions> formulas;
    ASSERT_EQ(reopened->get_FormulaFields(formulas.put()), S_OK);
    ComPtr<IFormulaFieldDefinition> net;
    ASSERT_EQ(formulas->get_Item(1, net.put()), S_OK);
    Bstr text;
    ASSERT_EQ(net->get_Text(text.put()), S_OK);
    // The text must match to the character, including the space typed at the end of the first
    // part, ahead of the 2.
    EXPECT_EQ(std::wstring(text.get()), L"Abs ({orders.amount} * 2)");
    EXPECT_EQ(exportedNumbers(*reopened, folder.file(L"net.csv")),
              data.numbers("SELECT abs(amount * 2) FROM orders ORDER BY id"));
}

} // namespace
} // namespace zentyr::test
