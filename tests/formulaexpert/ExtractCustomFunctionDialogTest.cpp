// The Extract Custom Function from Formula dialog, driven by control id over a report of orders: the function that it
// makes and the formula that it rewrites compile, and the report prints what SQL computes through them; one step of
// the history undoes both and redoes them with their properties. Then what it refuses, and why, and its move buttons.

#include "document/RDReportDocument.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "formats/GeneratedFormulaText.h"
#include "model/objects/field/RDFieldObject.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/formulaexpert/ListCells.h"
#include "tests/harness/TestReport.h"
#include "tests/records/manager/RecordWalk.h"
#include "tests/ui/DialogDriver.h"
#include "ui/formula-expert/FormulaExpertIds.h"
#include "ui/formula-expert/VExtractCustomFunctionDialog.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using ui::VExtractCustomFunctionDialog;
using Column = VExtractCustomFunctionDialog::Column;

// Queues steps on a driver, opens the dialog, and checks the report once the dialog has closed.
// Each test hands its steps to the fixture's driver first and then calls run(), which returns only
// after a step has closed the dialog. A step that needs the in-place edit open or gone waits for
// that state before it acts. The fixture reads its records from an SQLite table made of this text,
// so the tests that print compare the result with a query over the same four rows.
const std::string ordersSql = "CREATE TABLE orders(id INTEGER, amount NUMERIC, quantity INTEGER);"
                              "INSERT INTO orders VALUES (1, 12.5, 3), (2, -4, 1), (3, 80, 7), (4, 0.25, 2);";

std::wstring cell(HWND dialog, int row, int column)
{
    return cellText(dialog, extractArgumentList, row, column);
}

// The search starts before the first row, so this is the lowest selected row, or -1 when none is
// selected.
int selectedRow(HWND dialog)
{
    return ListView_GetNextItem(GetDlgItem(dialog, extractArgumentList), -1, LVNI_SELECTED);
}

void clickCell(HWND dialog, int row, int column)
{
    // The qualifier is needed: an unqualified name would find this three-argument function first
    // and stop there, and the call would not compile.
    test::clickCell(dialog, extractArgumentList, row, column);
}

/// Types the text into the open in-place edit and leaves it, which keeps the text.
void typeInCell(HWND dialog, const wchar_t* text)
{
    SetDlgItemTextW(dialog, extractInPlaceEdit, text);
    SetFocus(GetDlgItem(dialog, extractFormulaTree));
}

/// Selects the tree's formula of that display name, as a click does: the dialog may refuse.
void chooseFormula(HWND dialog, std::wstring_view text)
{
    HWND tree = GetDlgItem(dialog, extractFormulaTree);
    // The outer loop walks the tree's root folders and the inner one their direct children. A
    // formula that lies deeper is not found.
    for (HTREEITEM root = TreeView_GetRoot(tree); root; root = TreeView_GetNextSibling(tree, root)) {
        for (HTREEITEM item = TreeView_GetChild(tree, root); item; item = TreeView_GetNextSibling(tree, item)) {
            // Holds 255 characters and the terminator. A longer label is cut and so would not
            // match.
            wchar_t label[256]{};
            TVITEMW entry{TVIF_TEXT, item};
            entry.pszText = label;
            entry.cchTextMax = 256;
            TreeView_GetItem(tree, &entry);
            if (text == label) {
                // The tree view tells the dialog of the change inside this call, so a question
                // that the dialog asks about it has been answered when the call returns.
                TreeView_SelectItem(tree, item);
                return;
            }
        }
    }
    // Does not end the step: the lines after the call go on with the formula that was selected
    // before.
    ADD_FAILURE() << "no formula of that name";
}

// Reads the label back from the tree rather than from what a test asked for, so a choice that the
// dialog refused shows up as the old formula. With no selection the buffer stays empty.
std::wstring selectedFormula(HWND dialog)
{
    HWND tree = GetDlgItem(dialog, extractFormulaTree);
    wchar_t label[256]{};
    TVITEMW entry{TVIF_TEXT, TreeView_GetSelection(tree)};
    entry.pszText = label;
    entry.cchTextMax = 256;
    TreeView_GetItem(tree, &entry);
    return label;
}

// A report over the orders table with one formula, Net, in its detail section. The tests add the
// further formulas that they need.
struct ExtractFunction : testing::Test
{
    void SetUp() override
    {
        // The table has to be there before report.column() can find orders.id in the next line.
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.id"));
        report.placeField(report.detail(), net);
        computeWhileReading(L"{@Net}");
        // Drops whatever the preparation recorded, so that the undo names which a test reads come
        // from the dialog alone.
        report.document->clearHistory();
    }

    /// The record selection reads the formula, so that the records are read with its values.
    void computeWhileReading(const std::wstring& formula)
    {
        // The bound lies far below every value that the tests compute, so no record is left out.
        // The lowest is Net for order 2: -4 * 3 = -12, which is still above -1000.
        report->setFormulaText(*report->getRecordSelection(), formula + L" > -1000", FormulaSyntax::zentyrScript);
    }

    /// Runs the dialog for a function of that name through the driver's steps; true when it made the function.
    bool run(const wchar_t* name = L"Scaled")
    {
        // The driver must be waiting before the dialog opens, because the next line does not
        // return while the dialog is up.
        driver.startOnNextDialog();
        return VExtractCustomFunctionDialog::run(*report.document, name, nullptr);
    }

    const SqliteFixture data{ordersSql};
    TestReport report;
    // Members are initialised in the order of their declaration, so the report has to stay above
    // this reference into it.
    RDFormulaFieldDefinition& net = report.addFormula(L"Net", L"{orders.amount} * 3");
    ScriptedUser user;
    DialogDriver driver;
};

TEST_F(ExtractFunction, MakesAFunctionThatTheRewrittenFormulaCallsAndOneStepUndoesBoth)
{
    // Comes from SQL alone, independent of the formula: 37.5, -12, 240 and 0.75.
    const std::vector<double> expected = data.numbers("SELECT amount * 3 FROM orders ORDER BY id");
    driver.then([](HWND dialog) {
        EXPECT_EQ(selectedFormula(dialog), L"@Net") << "the first report formula is chosen";
        EXPECT_EQ(DialogDriver::text(dialog, extractNameEdit), L"Scaled");
        EXPECT_EQ(DialogDriver::text(dialog, extractReturnTypeEdit), L"Number");
        EXPECT_EQ(DialogDriver::text(dialog, extractFormulaTextEdit), L"{orders.amount} * 3");
        EXPECT_EQ(cell(dialog, 0, Column::typeColumn), L"Number");
        EXPECT_EQ(cell(dialog, 0, Column::argumentNameColumn), L"v1");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, extractMoveUpButton)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, extractMoveDownButton))) << "one argument";
        // A multiline edit control breaks lines at CR LF. The function's properties hold the same
        // summary with a bare LF, as checked below.
        DialogDriver::setText(dialog, extractSummaryEdit, L"Triples.\r\nRounds nothing.");
        // Without this check mark only the function is made and the formula keeps its text, which
        // the next test covers.
        CheckDlgButton(dialog, extractModifyFormulaCheck, BST_CHECKED);
        // Stays last in the step: the click opens the in-place edit, and the next step waits for
        // it.
        clickCell(dialog, 0, Column::argumentNameColumn);
    });
    driver.thenWhen([](HWND dialog) { return shown(dialog, extractInPlaceEdit); },
                    [](HWND dialog) {
                        EXPECT_EQ(DialogDriver::text(dialog, extractInPlaceEdit), L"v1");
                        // Moves the focus out of the edit, so the new name is kept before the
                        // click opens the same edit over the description.
                        typeInCell(dialog, L"amount");
                        clickCell(dialog, 0, Column::descriptionColumn);
                    });
    // Enter keeps the text and leaves the dialog open; Escape drops what was typed.
    driver.thenWhen([](HWND dialog) { return shown(dialog, extractInPlaceEdit); },
                    [](HWND dialog) {
                        DialogDriver::setText(dialog, extractInPlaceEdit, L"The order's amount");
                        DialogDriver::keyIn(GetDlgItem(dialog, extractInPlaceEdit), VK_RETURN);
                    });
    driver.thenWhen([](HWND dialog) { return !shown(dialog, extractInPlaceEdit); },
                    [](HWND dialog) { clickCell(dialog, 0, Column::argumentNameColumn); });
    driver.thenWhen([](HWND dialog) { return shown(dialog, extractInPlaceEdit); },
                    [](HWND dialog) {
                        DialogDriver::setText(dialog, extractInPlaceEdit, L"dropped");
                        DialogDriver::keyIn(GetDlgItem(dialog, extractInPlaceEdit), VK_ESCAPE);
                    });
    driver.thenWhen([](HWND dialog) { return !shown(dialog, extractInPlaceEdit); },
                    [](HWND dialog) {
                        // The name is still the one typed first, so Escape took back the later
                        // text and not the earlier edit.
                        EXPECT_EQ(cell(dialog, 0, Column::argumentNameColumn), L"amount");
                        EXPECT_EQ(cell(dialog, 0, Column::descriptionColumn), L"The order's amount");
                        DialogDriver::click(dialog, IDOK);
                    });
    ASSERT_TRUE(run());

    RDCustomFunctionFieldDefinition* made = report.fields().findCustomFunction(L"Scaled");
    ASSERT_NE(made, nullptr);
    // The field reference in the body is replaced by the argument's name, so {orders.amount} * 3
    // becomes amount * 3. The text carries no function name, which is why two spaces follow the
    // keyword.
    EXPECT_EQ(made->getText(), L"Function  (numberVar amount)\r\namount * 3");
    EXPECT_OK(made->compile());
    EXPECT_EQ(made->getInfo().summary, L"Triples.\nRounds nothing.");
    ASSERT_EQ(made->getInfo().arguments.size(), 1u);
    EXPECT_EQ(made->getInfo().arguments[0].description, L"The order's amount");
    // The field that left the body comes back as the argument of the call, so the formula still
    // depends on orders.amount.
    EXPECT_EQ(net.getText(), L"Scaled ({orders.amount})");
    EXPECT_EQ(printedNumbers(*report.document, net), expected);
    EXPECT_EQ(report.document->history().getUndoNames().size(), 1u) << "one step of the history";

    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(report.fields().findCustomFunction(L"Scaled"), nullptr);
    EXPECT_EQ(net.getText(), L"{orders.amount} * 3");
    ASSERT_OK(report.document->history().redo());
    // Looked up again instead of reusing the earlier pointer, since the undo took that function
    // out of the fields.
    made = report.fields().findCustomFunction(L"Scaled");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getInfo().summary, L"Triples.\nRounds nothing.") << "redo gives back the properties";
    EXPECT_EQ(net.getText(), L"Scaled ({orders.amount})");
    EXPECT_EQ(printedNumbers(*report.document, net), expected);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(ExtractFunction, LeftAloneTheFormulaKeepsItsTextAndUndoTakesTheFunctionAway)
{
    // Presses OK with the dialog as it opened: Net is chosen and the box for changing the formula
    // is not checked.
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    ASSERT_TRUE(run(L"Triple"));
    EXPECT_EQ(net.getText(), L"{orders.amount} * 3");
    EXPECT_EQ(report.document->history().getUndoNames(), std::vector<std::wstring>{L"New Custom Function"});
    // Calls the function with a field other than the one it was made from, which shows that the
    // argument is really used. Quantities 3, 1, 7 and 2 must print as 9, 3, 21 and 6.
    RDFormulaFieldDefinition& calling = report.addFormula(L"Calling", L"Triple ({orders.quantity})");
    report.placeField(report.detail(), calling);
    // Replaces the selection over Net, so that the records are now read with the values of the new
    // formula.
    computeWhileReading(L"{@Calling}");
    EXPECT_EQ(printedNumbers(*report.document, calling), data.numbers("SELECT quantity * 3 FROM orders ORDER BY id"));
}

TEST_F(ExtractFunction, AFormattingFormulaGoesByItsObjectAndIsRewrittenAsOneStepThatUndoes)
{
    RDFieldObject& quantity = report.placeField(report.detail(), report.column(L"orders.quantity"));
    constexpr FormatPropertyId property = FormatPropertyId::nDecimalPlaces;
    RDFormulaFieldDefinition& places =
        createFormattingFormula(report.fields(), L"{orders.quantity} - 1", getFormatPropertyTemplate(property),
                                property, &quantity, quantity.getFieldDefinition());
    // Attaches the formula to the object. The dialog lists it under that object's name, as the
    // text composed next expects.
    quantity.setConditionFormula(&places, property);
    const std::wstring itemText = quantity.getName() + L" - " + places.getStoredName();
    report.document->clearHistory();
    driver.then([&](HWND dialog) {
        HWND tree = GetDlgItem(dialog, extractFormulaTree);
        // The first root folder holds the report formulas and the one after it the formatting
        // formulas.
        const HTREEITEM formatting = TreeView_GetNextSibling(tree, TreeView_GetRoot(tree));
        wchar_t label[256]{};
        TVITEMW entry{TVIF_TEXT, TreeView_GetChild(tree, formatting)};
        entry.pszText = label;
        entry.cchTextMax = 256;
        TreeView_GetItem(tree, &entry);
        EXPECT_EQ(label, itemText);
        // The entry still names the folder's first child, so no sibling after it means that the
        // folder holds a single formula.
        EXPECT_EQ(TreeView_GetNextSibling(tree, entry.hItem), nullptr) << "one formatting formula";
        // Needed because the dialog opens on the first report formula, here Net, and would extract
        // that one.
        chooseFormula(dialog, itemText);
        EXPECT_EQ(cell(dialog, 0, Column::argumentNameColumn), L"v1");
        CheckDlgButton(dialog, extractModifyFormulaCheck, BST_CHECKED);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_TRUE(run(L"LessOne"));
    EXPECT_EQ(places.getText(), L"LessOne ({orders.quantity})");
    EXPECT_OK(places.compile());
    // A single undo has to bring back the formula's text and remove the function, as the two
    // checks after it show.
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(places.getText(), L"{orders.quantity} - 1");
    EXPECT_EQ(report.fields().findCustomFunction(L"LessOne"), nullptr);
}

TEST_F(ExtractFunction, RefusesWhatCannotMakeAFunctionAndSaysWhy)
{
    report.addFormula(L"Counting", L"shared numberVar seen := seen + {orders.quantity}");
    // Two fields make two arguments, named v1 and v2 by default, which the repeated name below
    // relies on.
    report.addFormula(L"Both", L"{orders.quantity} + {orders.amount}");
    driver.then([](HWND dialog) {
        chooseFormula(dialog, L"@Counting");
        // The reason takes the place of the controls for the name and the arguments, so either the
        // one or the others are visible.
        EXPECT_TRUE(shown(dialog, extractReasonEdit));
        EXPECT_FALSE(shown(dialog, extractArgumentList));
        EXPECT_FALSE(shown(dialog, extractNameEdit));
        EXPECT_EQ(DialogDriver::text(dialog, extractReasonEdit),
                  L"A custom function can not be extracted from this formula.\r\n\r\nThe formula uses shared "
                  L"variables.  Shared variables can not be used in custom functions.");
        // OK is still accepted as a click here, but it only brings the message that the next step
        // reads. The dialog stays open.
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, L"A custom function can not be extracted from this formula.");
        chooseFormula(dialog, L"@Both");
        EXPECT_FALSE(shown(dialog, extractReasonEdit));
        EXPECT_TRUE(shown(dialog, extractArgumentList));
        clickCell(dialog, 1, Column::argumentNameColumn);
    });
    driver.thenWhen([](HWND dialog) { return shown(dialog, extractInPlaceEdit); },
                    [](HWND dialog) {
                        // Row 1 was v2, so both arguments are now called v1.
                        typeInCell(dialog, L"v1");
                        DialogDriver::click(dialog, IDOK);
                    });
    driver.then([&](HWND dialog) {
        ASSERT_EQ(user.messages.size(), 2u);
        EXPECT_EQ(user.messages[1].text, L"Variable v1 is repeated.  Repeated variable names are not allowed.");
        EXPECT_EQ(selectedRow(dialog), 1) << "the later of the two";
        // The repeated v1 is left in place. The next message is about the name all the same, so
        // the name is checked before the arguments.
        DialogDriver::setText(dialog, extractNameEdit, L"");
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        ASSERT_EQ(user.messages.size(), 3u);
        EXPECT_EQ(user.messages[2].text, L"The custom function name cannot be empty.");
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, extractNameEdit));
        // Cancel is what makes run() return false. None of the three refusals closed the dialog.
        DialogDriver::click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(run());
    EXPECT_TRUE(report.fields().fieldsOfKind(FieldKind::customFunction).empty());
    EXPECT_TRUE(report.document->history().getUndoNames().empty());
}

TEST_F(ExtractFunction, AsksBeforeAnotherFormulaDropsEditedArguments)
{
    // The arguments start as v1 for the id, v2 for the amount and v3 for the quantity.
    report.addFormula(L"Three", L"{orders.id} + {orders.amount} + {orders.quantity}");
    // Nothing has been edited yet, so this change of formula asks no question. The count of one
    // message further down depends on that.
    driver.then([](HWND dialog) { chooseFormula(dialog, L"@Three"); });
    driver.then([](HWND dialog) {
        ListView_SetItemState(GetDlgItem(dialog, extractArgumentList), 1, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, extractMoveUpButton)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, extractMoveDownButton))) << "the middle of three";
        // Swaps the middle row with the last, which turns the order v1, v2, v3 into v1, v3, v2.
        DialogDriver::click(dialog, extractMoveDownButton);
    });
    driver.then([](HWND dialog) {
        EXPECT_EQ(cell(dialog, 2, Column::argumentNameColumn), L"v2");
        // The selection travels with the moved row, so another click on a move button would go on
        // with the same argument.
        EXPECT_EQ(selectedRow(dialog), 2);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, extractMoveUpButton)) << "down has become disabled";
        clickCell(dialog, 0, Column::descriptionColumn);
    });
    driver.thenWhen([](HWND dialog) { return shown(dialog, extractInPlaceEdit); },
                    [&](HWND dialog) {
                        typeInCell(dialog, L"The order");
                        // The answer must be set first, because the question comes up inside the
                        // selection made by the next line.
                        user.willPress(IDCANCEL);
                        chooseFormula(dialog, L"@Net");
                        ASSERT_EQ(user.messages.size(), 1u);
                        EXPECT_EQ(user.messages[0].text,
                                  L"Changing the formula will remove all argment names and descriptions.");
                        EXPECT_EQ(selectedFormula(dialog), L"@Three") << "Cancel keeps the formula";
                        EXPECT_EQ(cell(dialog, 0, Column::descriptionColumn), L"The order");
                        DialogDriver::click(dialog, IDOK);
                    });
    ASSERT_TRUE(run(L"Sum3"));
    const RDCustomFunctionFieldDefinition* made = report.fields().findCustomFunction(L"Sum3");
    ASSERT_NE(made, nullptr);
    // Moving a row changes the order of the parameters only. The body keeps v1 + v2 + v3, since
    // each name stays with the field it replaced.
    EXPECT_EQ(made->getText(), L"Function  (numberVar v1, numberVar v3, numberVar v2)\r\nv1 + v2 + v3");
    EXPECT_EQ(made->getInfo().arguments.at(0).description, L"The order");
}

} // namespace
} // namespace zentyr::test
