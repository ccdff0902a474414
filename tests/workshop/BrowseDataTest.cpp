// Browse Data in the editors: a value of the field selected in the field tree, chosen in the Browse Data dialog, goes
// into the text as a literal of the editor's language, a quote inside it doubled.

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/controls/values/BrowseDataIds.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::WorkshopDriver;

/// A report of one table of people, and a formula of it to edit.
struct BrowseDataInTheEditors : testing::Test
{
    BrowseDataInTheEditors() { test::addSqliteTable(report.definition(), data, L"people"); }

    ScriptedUser user;
    test::TestReport report;
    test::SqliteFixture data{"CREATE TABLE people(name VARCHAR(20)); INSERT INTO people VALUES ('O''Brien');"};
    RDFormulaFieldDefinition& formula = report.fields().addFormulaField(L"Who");
};

TEST_F(BrowseDataInTheEditors, AChosenValueIsWrittenAsALiteralOfTheEditorsLanguage)
{
    RDSQLExpressionFieldDefinition& expression = report.fields().addSQLExpressionField(L"Whom");
    struct Case
    {
        RDFieldDefinition& object;
        std::wstring expected;
    };
    const Case cases[] = {{formula, L"\"O'Brien\""}, {expression, L"'O''Brien'"}};
    for (const Case& each : cases) {
        DialogDriver browsing;
        browsing.then([](HWND dialog) {
            SendDlgItemMessageW(dialog, browseDataList, LB_SETCURSEL, 0, 0);
            DialogDriver::click(dialog, IDOK);
        });
        std::wstring text;
        WorkshopDriver workshop;
        workshop.thenWhen(WorkshopDriver::textEditorShown, [&](HWND frame) {
            VLazyTreeCtrl* fields = WorkshopDriver::editor()->treeControl(EditorTree::fields);
            fields->selectItem(fields->findItem(L"name", false, true), true);
            browsing.startOnNextDialog();
            WorkshopDriver::command(frame, editorBrowseDataCommand);
        });
        // The workshop's steps go on while the Browse Data dialog runs: the next waits until it is closed.
        workshop.thenWhen([&](HWND) { return browsing.stepsRun() == 1 && !FindWindowW(L"#32770", nullptr); },
                          [&](HWND frame) {
                              text = WorkshopDriver::editorText();
                              user.willPress(IDNO);
                              PostMessageW(frame, WM_CLOSE, 0, 0);
                          });
        workshop.startOnNextWorkshop();
        VFormulaEditorRequest request(&each.object, &report.fields(), nullptr);
        editFormulaInWorkshop(request);
        EXPECT_EQ(text, each.expected);
        EXPECT_EQ(browsing.stepsRun(), 1u);
    }
}

/// The entries of the popup menu that is open, by id and text; the menu is then closed.
std::vector<std::pair<UINT, std::wstring>> takeMenu()
{
    std::vector<std::pair<UINT, std::wstring>> entries;
    HWND window = FindWindowW(L"#32768", nullptr);
    auto menu = window ? reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0)) : nullptr;
    for (int index = 0; menu && index < GetMenuItemCount(menu); ++index) {
        wchar_t text[64]{};
        GetMenuStringW(menu, static_cast<UINT>(index), text, 64, MF_BYPOSITION);
        entries.emplace_back(GetMenuItemID(menu, index), text);
    }
    if (window)
        EndMenu();
    return entries;
}

TEST_F(BrowseDataInTheEditors, TheFieldTreesMenuOffersBrowseDataForTheFieldRightClicked)
{
    std::vector<std::pair<UINT, std::wstring>> offered;
    std::wstring selected;
    bool menuOverTable = true;
    WorkshopDriver workshop;
    const auto rightClick = [](const wchar_t* text) {
        // As the tree tells its parent of a right click on the item, and then asks for its menu.
        VLazyTreeCtrl* fields = WorkshopDriver::editor()->treeControl(EditorTree::fields);
        HTREEITEM item = fields->findItem(text, false, true);
        SendMessageW(GetParent(fields->handle()), code(TreeMessage::rightClick), editorFieldTreeId,
                     reinterpret_cast<LPARAM>(item));
        PostMessageW(fields->handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(fields->handle()), MAKELPARAM(-1, -1));
    };
    workshop.thenWhen(WorkshopDriver::textEditorShown, [&](HWND) { rightClick(L"name"); });
    workshop.then([&](HWND) {
        offered = takeMenu();
        VLazyTreeCtrl* fields = WorkshopDriver::editor()->treeControl(EditorTree::fields);
        selected = fields->getItemText(fields->getSelectedItem());
        rightClick(L"people");
    });
    workshop.then([&](HWND frame) {
        menuOverTable = !takeMenu().empty();
        user.willPress(IDNO);
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    workshop.then([](HWND frame) {
        ADD_FAILURE() << "the workshop stayed open";
        DestroyWindow(frame);
    });
    workshop.startOnNextWorkshop();
    VFormulaEditorRequest request(&formula, &report.fields(), nullptr);
    editFormulaInWorkshop(request);
    EXPECT_EQ(selected, L"name") << "the item right-clicked is selected";
    EXPECT_EQ(offered, (std::vector<std::pair<UINT, std::wstring>>{{editorBrowseDataCommand, L"Browse Data\tAlt+B"}}));
    EXPECT_FALSE(menuOverTable) << "a table has no values to browse";
}

} // namespace
} // namespace zentyr::ui
