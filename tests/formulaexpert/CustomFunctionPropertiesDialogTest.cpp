// The Custom Function Properties dialog, driven by control id: from the extraction, where what it collects goes with
// the new function into the report; over a function of the report, where OK is one command of the history and
// closing asks first; read-only for a function tied to the repository; and in the workshop's pane, where the
// workshop's Save applies it as that command and closing with changes asks first.

#include "document/RDReportDocument.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "formula/text/FormulaExpertValue.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/formulaexpert/ListCells.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/workshop/FormulaWorkshop.h"
#include "ui/formula-expert/FormulaExpertIds.h"
#include "ui/formula-expert/ShadeColour.h"
#include "ui/formula-expert/VCustomFunctionPropertiesDialog.h"
#include "ui/formula-expert/VExtractCustomFunctionDialog.h"

#include <commctrl.h>
#include <windowsx.h>

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using ui::VCustomFunctionPropertiesDialog;
using Column = VCustomFunctionPropertiesDialog::Column;

/// No window of the thread has this caption any more.
auto closed(const wchar_t* caption)
{
    // The class #32770 is that of dialogs. FindWindowW compares the whole caption, so callers must
    // pass it exactly, trailing space included. Only the pointer is captured, so the text has to
    // outlive the step that waits on it; the callers pass literals.
    return [caption](HWND) { return FindWindowW(L"#32770", caption) == nullptr; };
}

std::wstring defaultValueText(const wchar_t* number)
{
    // Takes the number through the same parsing and formatting that stored defaults use, so
    // expectations do not depend on the exact notation. The parse result is dereferenced
    // unchecked, so the text must be a valid number.
    return parseUserValueText(number, FormulaType::number)->getDefaultValueText();
}

/// The ground that the argument list gives a cell of the column when it draws it.
COLORREF cellGround(HWND dialog, int column)
{
    // Plays the part of the list control: it sends the dialog the notification that precedes the
    // drawing of a subitem and reads back the colour the handler has left. SendMessageW returns
    // only after the handler has run, so the structure can live on the stack.
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr = {GetDlgItem(dialog, functionPropertiesArgumentList), functionPropertiesArgumentList,
                     static_cast<UINT>(NM_CUSTOMDRAW)};
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    draw.iSubItem = column;
    // A value that is not a plain colour, so a handler that leaves the field alone is told apart
    // from one that sets the window colour.
    draw.clrTextBk = CLR_DEFAULT;
    SendMessageW(dialog, WM_NOTIFY, functionPropertiesArgumentList, reinterpret_cast<LPARAM>(&draw));
    return draw.clrTextBk;
}

// Steps queued on driver run against the dialog once it is open. user records the messages shown
// and supplies the button for them, so willPress has to come before the click that raises the
// question.
struct FunctionProperties : testing::Test
{
    const SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount NUMERIC);"};
    TestReport report;
    ScriptedUser user;
    DialogDriver driver;
};

TEST_F(FunctionProperties, WhatIsEnteredForAnExtractionGoesWithTheNewFunction)
{
    addSqliteTable(report.definition(), data, L"orders");
    RDFormulaFieldDefinition& net = report.addFormula(L"Net", L"{orders.amount} * 3");
    // One driver for each dialog opened from another. Each is told to start on the next dialog
    // just before the click that opens it. The steps capture these locals by reference, which
    // holds because the modal run below ends before they go out of scope.
    DialogDriver properties, values, help;
    driver.then([&](HWND dialog) {
        DialogDriver::setText(dialog, extractSummaryEdit, L"Triples it.");
        properties.startOnNextDialog();
        DialogDriver::click(dialog, extractMoreInfoButton);
    });
    properties.then([&](HWND dialog) {
        // The name comes from the argument of run and the summary from the text just typed into
        // the extraction dialog. The only argument is v1, for the field; the literal 3 stays
        // inside the function.
        EXPECT_EQ(DialogDriver::text(dialog, functionPropertiesNameEdit), L"Triple");
        EXPECT_EQ(DialogDriver::text(dialog, functionPropertiesSummaryEdit), L"Triples it.");
        EXPECT_EQ(DialogDriver::text(dialog, functionPropertiesReturnTypeEdit), L"Number");
        EXPECT_EQ(cellText(dialog, functionPropertiesArgumentList, 0, Column::nameColumn), L"v1");
        EXPECT_EQ(cellText(dialog, functionPropertiesArgumentList, 0, Column::typeColumn), L"Number");
        EXPECT_TRUE(shown(dialog, functionPropertiesCategoryEdit)) << "no other function has a category";
        EXPECT_FALSE(shown(dialog, functionPropertiesCategoryCombo));
        DialogDriver::setText(dialog, functionPropertiesAuthorEdit, L"Ann");
        DialogDriver::setText(dialog, functionPropertiesCategoryEdit, L"Finance/Tax");
        values.startOnNextDialog();
        clickCell(dialog, functionPropertiesArgumentList, 0, Column::defaultValuesColumn);
    });
    values.then([](HWND dialog) {
        wchar_t title[256]{};
        GetWindowTextW(dialog, title, 256);
        EXPECT_STREQ(title, L"Default Values for v1 (Number) ");
        // The second 5 repeats a value already in the list and must not be added, which leaves 5
        // and 7.
        for (const wchar_t* number : {L"5", L"7", L"5"}) {
            DialogDriver::setText(dialog, supplyValueFirstEdit, number);
            // Sends the button's command straight to the dialog and waits for it, so each number
            // is handled before the next one overwrites the edit.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(supplyValueAddButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, supplyValueAddButton)));
        }
        DialogDriver::click(dialog, IDOK);
    });
    // Waits for the values dialog to be gone, because only then has its result reached the cell
    // that is checked here.
    properties.thenWhen(closed(L"Default Values for v1 (Number) "), [&](HWND dialog) {
        EXPECT_FALSE(cellText(dialog, functionPropertiesArgumentList, 0, Column::defaultValuesColumn).empty());
        help.startOnNextDialog();
        DialogDriver::click(dialog, functionPropertiesHelpTextButton);
    });
    help.then([](HWND dialog) {
        wchar_t title[256]{};
        GetWindowTextW(dialog, title, 256);
        EXPECT_STREQ(title, L"Help Text for Triple");
        // The edit control separates lines with CR LF; the stored help text is expected with LF
        // alone.
        DialogDriver::setText(dialog, helpTextEdit, L"Line one\r\nLine two");
        DialogDriver::click(dialog, IDOK);
    });
    properties.thenWhen(closed(L"Help Text for Triple"), [](HWND dialog) {
        clickCell(dialog, functionPropertiesArgumentList, 0, Column::descriptionColumn);
    });
    // The click on the description cell opens an edit inside the list. The text can be typed only
    // once that edit is visible, and Return ends the entry.
    properties.thenWhen([](HWND dialog) { return shown(dialog, functionPropertiesInPlaceEdit); },
                        [](HWND dialog) {
                            DialogDriver::setText(dialog, functionPropertiesInPlaceEdit, L"The amount");
                            DialogDriver::keyIn(GetDlgItem(dialog, functionPropertiesInPlaceEdit), VK_RETURN);
                        });
    // OK waits until the in-place edit has closed, so the description is in the list before the
    // form is accepted.
    properties.thenWhen([](HWND dialog) { return !shown(dialog, functionPropertiesInPlaceEdit); },
                        [](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    // Back in the extraction dialog, its own argument list must already show the description,
    // before the function exists in the report.
    driver.thenWhen(closed(L"Custom Function Properties - Triple"), [](HWND dialog) {
        EXPECT_EQ(cellText(dialog, extractArgumentList, 0, ui::VExtractCustomFunctionDialog::descriptionColumn),
                  L"The amount");
        DialogDriver::click(dialog, IDOK);
    });
    // Has to precede run, which is modal and returns only after the queued steps have closed the
    // dialog.
    driver.startOnNextDialog();
    ASSERT_TRUE(ui::VExtractCustomFunctionDialog::run(*report.document, L"Triple", nullptr));

    const RDCustomFunctionFieldDefinition* made = report.fields().findCustomFunction(L"Triple");
    ASSERT_NE(made, nullptr);
    const RDCustomFunctionInfo& info = made->getInfo();
    EXPECT_EQ(info.summary, L"Triples it.");
    EXPECT_EQ(info.author, L"Ann");
    EXPECT_EQ(info.category, L"Finance/Tax");
    EXPECT_EQ(info.helpText, L"Line one\nLine two");
    ASSERT_EQ(info.arguments.size(), 1u);
    EXPECT_EQ(info.arguments[0].description, L"The amount");
    EXPECT_EQ(info.arguments[0].defaultValues,
              (std::vector<std::wstring>{defaultValueText(L"5"), defaultValueText(L"7")}))
        << "the second 5 is refused";
    // The extraction adds the function but leaves the formula it was taken from as it was.
    EXPECT_EQ(net.getText(), L"{orders.amount} * 3");
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(FunctionProperties, OverAReportFunctionOkIsOneCommandAndClosingAsksFirst)
{
    // A second function with a category makes the form offer a list of categories instead of a
    // plain edit. The list holds only this one, since the function being edited has none.
    RDCustomFunctionFieldDefinition& other = report.fields().addCustomFunction(L"Rate");
    RDCustomFunctionInfo otherInfo = other.getInfo();
    otherInfo.category = L"Finance/Tax";
    other.setInfo(otherInfo);
    RDCustomFunctionFieldDefinition& half = report.fields().addCustomFunction(L"Half");
    report->setCustomFunctionText(half, L"Function (numberVar n) n / 2", FormulaSyntax::zentyrScript);
    // Drops the commands made by the setup, so that the undo names checked later come from the
    // dialog alone.
    report.document->clearHistory();

    // Closing with a change asks; Cancel keeps the dialog open, No leaves the function as it was.
    driver.then([&](HWND dialog) {
        EXPECT_TRUE(shown(dialog, functionPropertiesCategoryCombo)) << "one choice, and no category here";
        EXPECT_EQ(DialogDriver::entries(dialog, functionPropertiesCategoryCombo),
                  std::vector<std::wstring>{L"Finance/Tax"});
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, functionPropertiesDisplayCheck)));
        EXPECT_EQ(cellGround(dialog, Column::defaultValuesColumn), GetSysColor(COLOR_WINDOW));
        DialogDriver::setText(dialog, functionPropertiesSummaryEdit, L"Halves\r\nits number.");
        // Answers the question, not the dialog: the click on the next line raises it, and Cancel
        // there means to go on editing.
        user.willPress(IDCANCEL);
        DialogDriver::click(dialog, IDCANCEL);
    });
    // That this step finds the dialog at all shows that Cancel kept it open. The typed summary is
    // still there, so closing asks a second time.
    driver.then([&](HWND dialog) {
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, L"Do you want to save your changes?");
        user.willPress(IDNO);
        DialogDriver::click(dialog, IDCANCEL);
    });
    driver.startOnNextDialog();
    EXPECT_FALSE(VCustomFunctionPropertiesDialog::showModal(half, nullptr, true));
    EXPECT_EQ(half.getInfo().summary, L"");
    // Giving the change up must not leave an empty command in the history.
    EXPECT_TRUE(report.document->history().getUndoNames().empty());

    DialogDriver again;
    again.then([](HWND dialog) {
        DialogDriver::setText(dialog, functionPropertiesSummaryEdit, L"Halves\r\nits number.");
        DialogDriver::click(dialog, IDOK);
    });
    again.startOnNextDialog();
    EXPECT_TRUE(VCustomFunctionPropertiesDialog::showModal(half, nullptr, true));
    EXPECT_EQ(half.getInfo().summary, L"Halves\nits number.");
    // Comparing the whole list proves that OK made exactly one command; a single undo then takes
    // the summary back.
    EXPECT_EQ(report.document->history().getUndoNames(), std::vector<std::wstring>{L"Edit Custom Function Properties"});
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(half.getInfo().summary, L"");
}

TEST_F(FunctionProperties, DefaultValuesLeftAloneAreKeptAsTheFunctionWroteThemAndCountAsNoChange)
{
    RDCustomFunctionFieldDefinition& share = report.fields().addCustomFunction(L"Share");
    report->setCustomFunctionText(share, L"Function (numberVar part) part / 100", FormulaSyntax::zentyrScript);
    RDCustomFunctionInfo info = share.getInfo();
    // 2.50 has a trailing zero that formatting the parsed number could drop. A form that compared
    // reformatted values would see a change here and ask when closed, although nothing was
    // touched.
    info.arguments = {{L"The part", {L"0.1", L"2.50"}}};
    share.setInfo(info);
    // Read back after setInfo, so the later comparison is with what the function really holds.
    const RDCustomFunctionInfo before = share.getInfo();
    report.document->clearHistory();
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    driver.startOnNextDialog();
    EXPECT_TRUE(VCustomFunctionPropertiesDialog::showModal(share, nullptr, true)) << "nothing to ask about";
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(share.getInfo(), before);
    EXPECT_TRUE(report.document->history().getUndoNames().empty());
}

TEST_F(FunctionProperties, AFunctionOfTheRepositoryIsShownOnly)
{
    RDCustomFunctionFieldDefinition& within = report.fields().addCustomFunction(L"Within");
    // The first argument is a range, a type for which the form offers no default values.
    report->setCustomFunctionText(within, L"Function (numberVar range r, stringVar array s) 1",
                                  FormulaSyntax::zentyrScript);
    RDCustomFunctionInfo info = within.getInfo();
    // A repository id is what ties the function to the repository and turns the form read-only.
    info.repositoryId = L"17";
    info.author = L"Ann";
    within.setInfo(info);
    driver.then([](HWND dialog) {
        EXPECT_FALSE(shown(dialog, IDOK));
        EXPECT_EQ(DialogDriver::text(dialog, IDCANCEL), L"Close");
        // The author edit is read-only by style rather than disabled.
        EXPECT_NE(GetWindowLongW(GetDlgItem(dialog, functionPropertiesAuthorEdit), GWL_STYLE) & ES_READONLY, 0);
        EXPECT_TRUE(shown(dialog, functionPropertiesCategoryEdit));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, functionPropertiesDisplayCheck)));
        EXPECT_EQ(cellText(dialog, functionPropertiesArgumentList, 0, Column::typeColumn), L"Number Range");
        // The default values open to be read; the columns that cannot open keep the window's ground.
        EXPECT_EQ(cellGround(dialog, Column::defaultValuesColumn), ui::shadeColour());
        for (const int column : {0, 1, 2})
            EXPECT_EQ(cellGround(dialog, column), GetSysColor(COLOR_WINDOW)) << column;
        // Opens no dialog for a range argument but shows a message, which the next step checks
        // once the click has been dealt with.
        clickCell(dialog, functionPropertiesArgumentList, 0, Column::defaultValuesColumn);
    });
    driver.then([&](HWND dialog) {
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, L"Default values are not supported for this argument type:\n\nNumber Range");
        DialogDriver::click(dialog, IDCANCEL);
    });
    driver.startOnNextDialog();
    // Closing a form that is only shown reports no change, and the function must still equal what
    // was set.
    EXPECT_FALSE(VCustomFunctionPropertiesDialog::showModal(within, nullptr, true));
    EXPECT_EQ(within.getInfo(), info);
}

TEST_F(FunctionProperties, InTheWorkshopThePaneShowsThemAndSaveIsTheirCommand)
{
    RDCustomFunctionFieldDefinition& half = report.fields().addCustomFunction(L"Half");
    report->setCustomFunctionText(half, L"Function (numberVar n) n / 2", FormulaSyntax::zentyrScript);
    report.document->clearHistory();
    // Looks the properties up anew at each call, because the pane shows them only after the switch
    // from the editor. Gives null while there is no workshop frame or its pane shows something
    // else.
    const auto properties = [] {
        ui::VFormulaWorkshopFrame* frame = ui::currentWorkshopFrame();
        return frame ? frame->pane().properties() : nullptr;
    };
    // Both are filled in by a step while the workshop is open and checked after it has closed;
    // okShown starts as true so that a step that never ran fails the test.
    std::wstring caption;
    bool okShown = true;
    WorkshopDriver workshop;
    // The command that switches to the properties is sent only once the editor exists; the next
    // step then waits for the properties to appear.
    workshop.thenWhen([](HWND) { return WorkshopDriver::editor() != nullptr; },
                      [](HWND frame) { WorkshopDriver::command(frame, workshopPropertyDisplayCommand); });
    workshop.thenWhen([&](HWND) { return properties() != nullptr; },
                      [&](HWND frame) {
                          caption = WorkshopDriver::caption(frame);
                          // Tests whether the control exists, not whether it is visible: in the
                          // pane the form must have no OK button at all.
                          okShown = GetDlgItem(properties()->handle(), IDOK) != nullptr;
                          DialogDriver::setText(properties()->handle(), functionPropertiesSummaryEdit,
                                                L"Halves.\r\nExactly.");
                          WorkshopDriver::command(frame, workshopSaveCommand);
                      });
    // The summary has been saved by now, so the author is the only open change when the workshop
    // is asked to close.
    workshop.then([&](HWND frame) {
        DialogDriver::setText(properties()->handle(), functionPropertiesAuthorEdit, L"Ann");
        // Cancel keeps the changed properties open; No then gives them up.
        user.willPress(IDCANCEL);
        WorkshopDriver::command(frame, workshopCloseCommand);
    });
    workshop.then([&](HWND frame) {
        EXPECT_NE(properties(), nullptr);
        user.willPress(IDNO);
        WorkshopDriver::command(frame, workshopCloseCommand);
    });
    // Runs only if the workshop is still open after No. Destroying the frame lets
    // editFormulaInWorkshop return, so the test fails instead of hanging.
    workshop.then([](HWND frame) {
        ADD_FAILURE() << "the workshop stayed open";
        DestroyWindow(frame);
    });
    workshop.startOnNextWorkshop();
    ui::VFormulaEditorRequest request(&half, &report.fields(), nullptr);
    ui::editFormulaInWorkshop(request);

    EXPECT_EQ(caption, L"Formula Workshop - Custom Function Properties - Half");
    EXPECT_FALSE(okShown) << "the pane's form has no OK";
    EXPECT_EQ(half.getInfo().summary, L"Halves.\nExactly.");
    EXPECT_EQ(half.getInfo().author, L"") << "the second change was given up";
    // One question for each of the two attempts to close; the save itself asked nothing.
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text, L"Do you want to save your changes?");
    EXPECT_EQ(report.document->history().getUndoName(), L"Edit Custom Function Properties");
    // Undoing the command made by Save brings back the empty summary, so the pane's change went
    // through the report's history like that of the dialog.
    ASSERT_EQ(report.document->undo(), Status::ok);
    EXPECT_EQ(half.getInfo().summary, L"");
}

} // namespace
} // namespace zentyr::test
