// The Subreport Links dialog, driven by control id as a user would: a field of the orders picked in the tree and
// linked to the order lines' order id gives each order the lines that SQL gives it; the list's rules for rows; what
// Cancel and an unchanged OK give back.

#include "designer/links/RDSubreportLinkCommand.h"
#include "database/DBDatabaseDefinition.h"
#include "designer/links/SubreportDialogs.h"
#include "document/ReportSavedData.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "export/DSExportFormatLibrary.h"
#include "interfaces/ExportOptionBlocks.h"
#include "support/commands/CSCommandGroup.h"
#include "support/commands/CommandHistory.h"
#include "support/errors/ErrorChain.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/OrdersWithLines.h"
#include "ui/UiMessages.h"
#include "ui/link-dialogs/SubreportLinkIds.h"
#include "ui/link-dialogs/VSubreportLinksPage.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// Works the Subreport Links dialog with window messages, then checks what its controls showed and
// what its command group does to the report. Tests that open the dialog through the fixture queue
// their steps with then() before calling run(), which returns once the dialog has closed. The
// steps write into locals captured by reference, and the test checks those afterwards. Where a
// group comes back, the test runs it as a document command and compares the links, the condition,
// the stored records or the exported lines with those from before.
std::wstring itemText(HWND tree, HTREEITEM item)
{
    wchar_t buffer[128]{};
    TVITEMW data{.mask = TVIF_TEXT, .hItem = item, .pszText = buffer, .cchTextMax = 128};
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return buffer;
}

/// The item reached by the texts from the root, each branch opened on the way (which fills it).
HTREEITEM treeItem(HWND tree, std::initializer_list<std::wstring> path)
{
    HTREEITEM item = nullptr;
    for (const std::wstring& text : path) {
        if (item)
            SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        // The first text is sought among the root items and each later one among the children of
        // the item found before. For "Database Fields:", "orders", "id" that makes three rounds,
        // each walking the siblings until the text matches exactly.
        HTREEITEM child = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_GETNEXTITEM, item ? TVGN_CHILD : TVGN_ROOT, reinterpret_cast<LPARAM>(item)));
        while (child && itemText(tree, child) != text)
            child = reinterpret_cast<HTREEITEM>(
                SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)));
        // A text that is missing at its level ends the search with null, which pickInTree()
        // reports as a failure.
        if (!child)
            return nullptr;
        item = child;
    }
    return item;
}

// Gives the entries in the control's own order. The caller must say which kind of control the id
// names, because list boxes and combo boxes answer to different messages.
std::vector<std::wstring> listTexts(HWND dialog, int id, bool combo)
{
    HWND control = GetDlgItem(dialog, id);
    // Both messages answer -1 on an error, which leaves the loop unentered and the result empty.
    const auto count = static_cast<int>(SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    std::vector<std::wstring> texts;
    for (int index = 0; index < count; ++index) {
        wchar_t buffer[256]{};
        // Neither message takes a buffer size, so an entry has to be shorter than 256 characters.
        SendMessageW(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(buffer));
        texts.emplace_back(buffer);
    }
    return texts;
}

/// What a user's choice of an entry of a combo tells the dialog.
void chooseEntry(HWND dialog, int id, const wchar_t* text)
{
    HWND combo = GetDlgItem(dialog, id);
    // The search starts at the top (-1) and takes the first entry that begins with the text,
    // whatever its case. Selecting by message sends the dialog no notification, so CBN_SELCHANGE
    // has to be made by hand. It is posted, so the dialog handles it only after this function has
    // returned, and its effects belong in a later step.
    SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Unlike a combo box, the tree tells its parent by itself when the caret moves, so no notification
// is made here. A failed assertion leaves only this helper; the step that called it goes on.
void pickInTree(HWND dialog, std::initializer_list<std::wstring> path)
{
    HWND tree = GetDlgItem(dialog, linksAvailableFields);
    HTREEITEM item = treeItem(tree, path);
    ASSERT_TRUE(item);
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

// True only while the dialog is visible too, since IsWindowVisible also looks at the parents.
bool isShown(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

// Gives each test its own driver, step count and report with orders and their lines. The step
// count exists so that run() can tell a dialog that closed early from one that went through the
// whole script.
class SubreportLinksDialog : public testing::Test, protected test::OrdersWithLines
{
protected:
    /// Runs the dialog through the steps; the group that it gave back, or null.
    std::unique_ptr<CSCommandGroup> run()
    {
        // The driver has to be armed first, because the next call does not return until the dialog
        // is closed.
        driver.startOnNextDialog();
        std::unique_ptr<CSCommandGroup> links;
        EXPECT_OK(showLinksDialog(nullptr, report.definition(), object, links));
        EXPECT_EQ(driver.stepsRun(), steps) << "the dialog closed before its last step";
        return links;
    }
    // Steps must be queued here and not on the driver directly, or the count that run() compares
    // would be wrong.
    void then(DialogDriver::Step step)
    {
        driver.then(std::move(step));
        ++steps;
    }

    std::vector<std::string> linesBySql() const { return test::ordersWithTheirLines(data); }
    /// The definition's records, which hold no save time; the save's session of the database is ended, so that the
    /// report can be saved again.
    std::vector<std::byte> saved()
    {
        RecordOptions options = contentsRecordOptions;
        options.masked = false;
        std::vector<std::byte> bytes =
            test::storedRecords([&](CSRecordStream& stream) { return report.definition().writeRecords(stream); },
                                options, report.document.get());
        report.definition().getDatabaseDefinition()->endSessionSave();
        return bytes;
    }
    std::vector<std::string> separatedValues() { return test::separatedValuesOf(*report.document); }

    ScriptedUser user;
    DialogDriver driver;
    std::size_t steps = 0;
};

// Four steps pick orders.id, add it, choose order_id as the select field and press OK. The
// returned group is then run, undone, redone and undone again, with the stored records compared
// byte for byte and the exported lines compared with SQL's.
TEST_F(SubreportLinksDialog, AnOrderFieldLinkedToTheLinesOrderIdGivesEachOrderItsLinesAsSqlDoes)
{
    const std::vector<std::string> unlinked = separatedValues();
    ASSERT_NE(unlinked, linesBySql()) << "unlinked, every order shows every line";
    const std::vector<std::byte> before = saved();
    std::vector<std::wstring> parameters, rows;
    std::wstring title;
    // Both start as the opposite of what is expected, so a first step that never ran would fail
    // the checks below.
    bool addEnabledBefore = true, rowControlsBefore = true;
    then([&](HWND dialog) {
        addEnabledBefore = IsWindowEnabled(GetDlgItem(dialog, linksAddField));
        rowControlsBefore = isShown(dialog, linksParameterCombo);
        pickInTree(dialog, {L"Database Fields:", L"orders", L"id"});
    });
    then([](HWND dialog) { DialogDriver::click(dialog, linksAddField); });
    then([&](HWND dialog) {
        rows = listTexts(dialog, linksRowList, false);
        title = DialogDriver::text(dialog, linksLinkingFieldGroup);
        parameters = listTexts(dialog, linksParameterCombo, true);
        // The entry is found by its bare column name, while the condition built from it names the
        // table as well: {lines.order_id}.
        chooseEntry(dialog, linksSelectCombo, L"order_id");
    });
    then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    std::unique_ptr<CSCommandGroup> links = run();

    EXPECT_FALSE(addEnabledBefore) << "nothing is picked in the tree yet";
    EXPECT_FALSE(rowControlsBefore) << "the subreport has no rows yet";
    EXPECT_EQ(rows, std::vector<std::wstring>{L"orders.id"});
    EXPECT_EQ(title, L"orders.id field link");
    // The proposed parameter is named after the linked field: "?Pm-" followed by "orders.id".
    EXPECT_EQ(parameters, std::vector<std::wstring>{L"?Pm-orders.id"});
    ASSERT_TRUE(links);
    EXPECT_EQ(links->getName(), L"Change Subreport Links");
    EXPECT_EQ(object->getLinks()->getCount(), 0u) << "nothing changes before the group runs";

    // The group is handed over to the document, and running it through doCommand() is what puts it
    // on the history for the undo and redo below.
    ASSERT_OK(report.document->doCommand(std::move(links)));
    ASSERT_EQ(object->getLinks()->getCount(), 1u);
    EXPECT_EQ(subreport.getRecordSelection()->getText(), L"{lines.order_id} = {?Pm-orders.id}");
    const std::vector<std::byte> after = saved();

    // The parameter, the condition and the link all go on undo, and come back on redo.
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(object->getLinks()->getCount(), 0u);
    EXPECT_TRUE(saved() == before);
    ASSERT_OK(report.document->history().redo());
    EXPECT_TRUE(saved() == after);
    // Exporting after the redo shows that the redone link really passes its values, not only that
    // the stored bytes agree.
    EXPECT_EQ(separatedValues(), linesBySql());
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(separatedValues(), unlinked);
}

/// Whether the document holds records read that it would show again without reading.
bool hasCompleteRecords(RDReportDocument& document)
{
    DataSourceManager& manager = document.savedData().manager();
    for (std::uint16_t index = 0; index < manager.getDataSourceCount(); ++index) {
        DSDataSourceBase* dataSource = nullptr;
        // A source that cannot be fetched or is null is passed over; a single complete one is
        // enough. A manager without sources gives false.
        if (succeeded(manager.getDataSourceAt(dataSource, index)) && dataSource && dataSource->isComplete())
            return true;
    }
    return false;
}

// Starts from a link built in code, removes its row in the dialog and follows the removal through
// undo and redo.
TEST_F(SubreportLinksDialog, ALinkWhoseRowIsRemovedGoesWithItsConditionAndUndoGivesTheLinesThatSqlGives)
{
    RDPromptingVarFieldDefinition* parameter = nullptr;
    ASSERT_OK(subreport.getFieldManager()->addPromptingVarField(
        L"Pm-orders.id", {.valueType = ValueType::number, .madeForLink = 1}, parameter));
    // The parameter, the link and the condition are set up by hand to match what the dialog makes
    // in the test above, so that removing the row has all three to deal with.
    ASSERT_OK(
        report->setSubreportLink(*object, {parameter, &report.column(L"orders.id"), &subColumn(L"lines.order_id")}));
    subreport.setFormulaText(*subreport.getRecordSelection(), L"{lines.order_id} = {?Pm-orders.id}",
                             FormulaSyntax::zentyrScript);
    // This export also makes the subreport read its records. Without it the subreport might hold
    // none, and the later check that they are no longer complete would prove nothing.
    ASSERT_EQ(separatedValues(), linesBySql());
    ASSERT_TRUE(hasCompleteRecords(sub));
    const std::vector<std::byte> before = saved();

    // No row is chosen first, so this relies on the dialog opening with its only row selected.
    then([](HWND dialog) { DialogDriver::click(dialog, linksRemoveRow); });
    then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    std::unique_ptr<CSCommandGroup> links = run();
    ASSERT_TRUE(links);
    ASSERT_OK(report.document->doCommand(std::move(links)));
    EXPECT_EQ(object->getLinks()->getCount(), 0u);
    EXPECT_FALSE(hasCompleteRecords(sub)) << "the records read for the link's values are stale";
    // The selection formula held nothing but the link's condition, so taking that out leaves it
    // empty.
    EXPECT_EQ(subreport.getRecordSelection()->getText(), L"");
    const std::vector<std::byte> after = saved();

    ASSERT_OK(report.document->history().undo());
    EXPECT_TRUE(saved() == before);
    ASSERT_OK(report.document->history().redo());
    EXPECT_TRUE(saved() == after);
    // Exporting while unlinked makes the subreport read records without the link's values. The
    // last undo must therefore bring back SQL's lines and not show those records again.
    const std::vector<std::string> unlinked = separatedValues();
    EXPECT_NE(unlinked, linesBySql());
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(separatedValues(), linesBySql());
}

// Adds orders.id by a drop, tries to add it again with the button, then removes the row and
// presses OK.
TEST_F(SubreportLinksDialog, AFieldIsLinkedOnceAndTheLastRowRemovedHidesTheLinkingFieldAndGivesNothing)
{
    std::vector<std::wstring> afterDrop, afterTwice;
    bool removeEnabled = false, shownWithRow = false, shownAfter = true;
    LRESULT takesDrop = 0;
    then([](HWND dialog) { pickInTree(dialog, {L"Database Fields:", L"orders", L"id"}); });
    then([&](HWND dialog) {
        // A drag from the tree ends on the list, which takes it: the tree's field is added.
        HWND list = GetDlgItem(dialog, linksRowList);
        POINT where{5, 5};
        takesDrop = SendMessageW(list, dragQueryDrop, 0, reinterpret_cast<LPARAM>(&where));
        // The list of dragged items is empty on purpose: the row comes from the field picked in
        // the tree by the step before.
        std::vector<DragSourceItem*> dragged;
        SendMessageW(list, dragDropItems, 0, reinterpret_cast<LPARAM>(&dragged));
    });
    then([&](HWND dialog) {
        afterDrop = listTexts(dialog, linksRowList, false);
        pickInTree(dialog, {L"Database Fields:", L"orders", L"id"});
    });
    then([](HWND dialog) { DialogDriver::click(dialog, linksAddField); });
    then([&](HWND dialog) {
        afterTwice = listTexts(dialog, linksRowList, false);
        removeEnabled = IsWindowEnabled(GetDlgItem(dialog, linksRemoveRow));
        shownWithRow = isShown(dialog, linksSelectCombo);
        DialogDriver::click(dialog, linksRemoveRow);
    });
    then([&](HWND dialog) {
        shownAfter = isShown(dialog, linksSelectCombo);
        DialogDriver::click(dialog, IDOK);
    });
    // OK was pressed, yet no group comes back, because a row added and removed again leaves the
    // links as they were.
    EXPECT_FALSE(run());
    EXPECT_NE(takesDrop, 0);
    EXPECT_EQ(afterDrop, std::vector<std::wstring>{L"orders.id"});
    EXPECT_EQ(afterTwice, std::vector<std::wstring>{L"orders.id"});
    EXPECT_TRUE(removeEnabled);
    EXPECT_TRUE(shownWithRow);
    EXPECT_FALSE(shownAfter);
    EXPECT_EQ(object->getLinks()->getCount(), 0u);
}

TEST_F(SubreportLinksDialog, AnExistingLinkIsARowAndEscapeGivesNoGroup)
{
    RDPromptingVarFieldDefinition* parameter = nullptr;
    ASSERT_OK(subreport.getFieldManager()->addPromptingVarField(
        L"Pm-orders.id", {.valueType = ValueType::number, .madeForLink = 1}, parameter));
    // No selection formula is set here, so the select field and its check mark must be shown from
    // the link itself.
    ASSERT_TRUE(object->getLinks()->addLink(parameter, &report.column(L"orders.id"), &subColumn(L"lines.order_id")));
    std::vector<std::wstring> rows, parameters;
    std::wstring parameterShown, selectShown;
    UINT checked = BST_UNCHECKED;
    then([&](HWND dialog) {
        rows = listTexts(dialog, linksRowList, false);
        parameterShown = DialogDriver::text(dialog, linksParameterCombo);
        parameters = listTexts(dialog, linksParameterCombo, true);
        selectShown = DialogDriver::text(dialog, linksSelectCombo);
        checked = IsDlgButtonChecked(dialog, linksSelectCheck);
        DialogDriver::key(dialog, VK_ESCAPE);
    });
    EXPECT_FALSE(run());
    EXPECT_EQ(rows, std::vector<std::wstring>{L"orders.id"});
    EXPECT_EQ(parameterShown, L"?Pm-orders.id");
    // The existing parameter has the very name that the dialog would propose for orders.id, so the
    // combo lists it once and not twice.
    EXPECT_EQ(parameters, std::vector<std::wstring>{L"?Pm-orders.id"}) << "the linked parameter is the proposal's";
    EXPECT_EQ(selectShown, L"lines.order_id");
    EXPECT_EQ(checked, BST_CHECKED);
    EXPECT_EQ(object->getLinks()->getCount(), 1u);
}

// A dialog whose window cannot be made is no cancel: it answers so, gives no group, leaves the links as they were and
// shows no message of its own.
TEST_F(SubreportLinksDialog, ADialogThatCannotBeMadeAnswersSoAndLeavesTheLinks)
{
    RDPromptingVarFieldDefinition* parameter = nullptr;
    ASSERT_OK(subreport.getFieldManager()->addPromptingVarField(
        L"Pm-orders.id", {.valueType = ValueType::number, .madeForLink = 1}, parameter));
    // With one link present beforehand, links left alone can be told from links that were cleared.
    ASSERT_TRUE(object->getLinks()->addLink(parameter, &report.column(L"orders.id"), &subColumn(L"lines.order_id")));
    std::unique_ptr<CSCommandGroup> links;
    {
        const test::RefusedDialogs refusal;
        // Called directly and not through run(), which expects success and would arm the driver
        // for a dialog that never opens.
        EXPECT_EQ(showLinksDialog(nullptr, report.definition(), object, links), windowNotCreated);
        EXPECT_EQ(refusal.refused(), 1) << "the dialog was asked for";
    }
    EXPECT_FALSE(links);
    EXPECT_EQ(object->getLinks()->getCount(), 1u);
    EXPECT_TRUE(user.messages.empty());
}

// Goes through two choices for the select field: a heading, which must give way to a real field,
// and then none at all.
TEST_F(SubreportLinksDialog, AHeadingChosenAsTheSelectFieldMeansTheFirstFieldBelowItAndUncheckingDropsIt)
{
    std::wstring afterHeading;
    bool comboEnabledAfterUncheck = true;
    then([](HWND dialog) { pickInTree(dialog, {L"Database Fields:", L"orders", L"id"}); });
    then([](HWND dialog) { DialogDriver::click(dialog, linksAddField); });
    then([](HWND dialog) {
        const std::vector<std::wstring> entries = listTexts(dialog, linksSelectCombo, true);
        const auto heading = std::find_if(entries.begin(), entries.end(),
                                          [](const std::wstring& entry) { return entry.starts_with(L"-----"); });
        ASSERT_NE(heading, entries.end());
        // The heading's distance from the first entry is its index in the combo. Setting it sends
        // no notification, so the change is posted to the dialog as in chooseEntry().
        SendDlgItemMessageW(dialog, linksSelectCombo, CB_SETCURSEL, heading - entries.begin(), 0);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(linksSelectCombo, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, linksSelectCombo)));
    });
    then([&](HWND dialog) {
        // Read one step later than the choice, so that the posted change has been handled and the
        // heading replaced.
        afterHeading = DialogDriver::text(dialog, linksSelectCombo);
        DialogDriver::click(dialog, linksSelectCheck);
        // Sets the mark outright, so the box ends unchecked whatever the click did to it. This
        // call sends no notification of its own, which is why the click is needed.
        CheckDlgButton(dialog, linksSelectCheck, BST_UNCHECKED);
    });
    then([&](HWND dialog) {
        comboEnabledAfterUncheck = IsWindowEnabled(GetDlgItem(dialog, linksSelectCombo));
        DialogDriver::key(dialog, VK_RETURN);
    });
    std::unique_ptr<CSCommandGroup> links = run();
    EXPECT_FALSE(afterHeading.starts_with(L"-----")) << testing::PrintToString(afterHeading);
    EXPECT_FALSE(afterHeading.empty());
    EXPECT_FALSE(comboEnabledAfterUncheck);
    ASSERT_TRUE(links) << "Enter is OK";
    ASSERT_OK(report.document->doCommand(std::move(links)));
    ASSERT_EQ(object->getLinks()->getCount(), 1u);
    EXPECT_EQ(object->getLinks()->getItem(0)->getSelectField(), nullptr);
    EXPECT_EQ(subreport.getRecordSelection()->getText(), L"") << "a link without a select field only passes the value";
}

TEST_F(SubreportLinksDialog, WithoutTheDialogsInstalledARequestFailsWithNotImplementedAsItsError)
{
    // Installing null takes the dialogs away and hands back the ones that were there, kept so that
    // they can be installed again at the end.
    SubreportDialogs* installed = installSubreportDialogs(nullptr);
    std::unique_ptr<CSCommandGroup> links;
    // Clears the current error, so that the one found below must come from this request.
    static_cast<void>(setCurrentErrorCode(Status::ok));
    EXPECT_EQ(runSubreportLinksDialog(nullptr, report.definition(), object, links), Status::notImplemented);
    ASSERT_TRUE(getCurrentError());
    EXPECT_EQ(getCurrentError()->code(), Status::notImplemented);
    EXPECT_EQ(getCurrentError()->getMessage(),
              L"Not implemented.\nDetails: the Subreport Links dialog is not installed");
    InsertSubreportChoice choice;
    // Cleared again because the first request left an error with the same code, which would
    // satisfy the checks below even if this request set none.
    static_cast<void>(setCurrentErrorCode(Status::ok));
    EXPECT_EQ(runInsertSubreportDialog(nullptr, *report.document, choice), Status::notImplemented);
    ASSERT_TRUE(getCurrentError());
    EXPECT_EQ(getCurrentError()->code(), Status::notImplemented);
    EXPECT_EQ(choice.subreport, nullptr);
    installSubreportDialogs(installed);
}

} // namespace
} // namespace zentyr::ui
