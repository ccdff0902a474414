// Report Part Map Fields driven by control id: OK waits until every name of the copied context is paired, a pair made
// and undone moves the names between the trees and the list with the selections that follow, and the pairs rewrite a
// data context at every place that names a field.

#include "tests/ui/DialogDriver.h"
#include "tests/ui/location/TreeNodes.h"
#include "ui/hyperlink-panels/HyperlinkPanelIds.h"
#include "ui/hyperlink-panels/VReportPartMapFieldsDialog.h"

#include <gmock/gmock.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::wstring> treeTexts(HWND dialog, int id)
{
    return test::childNodeTexts(GetDlgItem(dialog, id), nullptr);
}

std::wstring selectedText(HWND dialog, int id)
{
    HWND tree = GetDlgItem(dialog, id);
    HTREEITEM selected = TreeView_GetSelection(tree);
    return selected ? test::nodeText(tree, selected) : L"(none)";
}

std::vector<std::wstring> pairRows(HWND dialog)
{
    HWND list = GetDlgItem(dialog, mapPartFieldsPairList);
    std::vector<std::wstring> rows;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        wchar_t context[128]{};
        wchar_t report[128]{};
        ListView_GetItemText(list, row, 0, context, 128);
        ListView_GetItemText(list, row, 1, report, 128);
        rows.push_back(std::wstring(context) + L" = " + report);
    }
    return rows;
}

void selectIn(HWND dialog, int id, const std::wstring& text)
{
    HWND tree = GetDlgItem(dialog, id);
    TreeView_SelectItem(tree, test::childNode(tree, nullptr, text));
}

bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id));
}

TEST(ReportPartMapFields, OkWaitsForTheLastNameAndThePairsRewriteEveryPlaceThatNamesAField)
{
    VReportPartMapFieldsDialog dialog({L"Sales.Region"}, {L"Orders.Region", L"Orders.Year", L"Customer.Country"},
                                      nullptr);
    DialogDriver driver;
    driver.then([](HWND window) {
        EXPECT_FALSE(enabled(window, IDOK));
        EXPECT_FALSE(enabled(window, mapPartFieldsUnmap));
        EXPECT_TRUE(enabled(window, mapPartFieldsMap)); // both first items are selected
        selectIn(window, mapPartFieldsReportTree, L"Customer.Country");
        DialogDriver::click(window, mapPartFieldsMap);
    });
    driver.then([](HWND window) {
        EXPECT_THAT(treeTexts(window, mapPartFieldsUnmappedTree), IsEmpty());
        EXPECT_THAT(treeTexts(window, mapPartFieldsReportTree), ElementsAre(L"Orders.Region", L"Orders.Year"));
        // The report tree's selection stays at the place of the field that went: here past the end, so the last.
        EXPECT_EQ(selectedText(window, mapPartFieldsReportTree), L"Orders.Year");
        EXPECT_THAT(pairRows(window), ElementsAre(L"Sales.Region = Customer.Country"));
        EXPECT_TRUE(enabled(window, IDOK));
        EXPECT_TRUE(enabled(window, mapPartFieldsUnmap)); // the new pair is selected
        EXPECT_FALSE(enabled(window, mapPartFieldsMap));
        DialogDriver::click(window, IDOK);
    });
    driver.startOnNextDialog();
    ASSERT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(driver.stepsRun(), 2u);
    EXPECT_EQ(dialog.applyMapping(L"\"/\"+{Sales.Region}+\"/\"+{Sales.Regional}+{Sales.Region}"),
              L"\"/\"+{Customer.Country}+\"/\"+{Sales.Regional}+{Customer.Country}");
}

TEST(ReportPartMapFields, UndoingTheOnlyPairEmptiesTheListAndSelectsBothNamesWhereTheyCameBack)
{
    VReportPartMapFieldsDialog dialog({L"A.one", L"A.two"}, {L"R.one", L"R.two"}, nullptr);
    DialogDriver driver;
    driver.then([](HWND window) {
        selectIn(window, mapPartFieldsUnmappedTree, L"A.two");
        selectIn(window, mapPartFieldsReportTree, L"R.two");
        DialogDriver::click(window, mapPartFieldsMap);
    });
    driver.then([](HWND window) {
        // The last unmapped item went: the one before it is selected.
        EXPECT_EQ(selectedText(window, mapPartFieldsUnmappedTree), L"A.one");
        EXPECT_EQ(selectedText(window, mapPartFieldsReportTree), L"R.one");
        EXPECT_THAT(pairRows(window), ElementsAre(L"A.two = R.two"));
        EXPECT_FALSE(enabled(window, IDOK));
        DialogDriver::click(window, mapPartFieldsUnmap);
    });
    driver.then([](HWND window) {
        EXPECT_THAT(pairRows(window), IsEmpty());
        EXPECT_THAT(treeTexts(window, mapPartFieldsUnmappedTree), ElementsAre(L"A.one", L"A.two"));
        EXPECT_THAT(treeTexts(window, mapPartFieldsReportTree), ElementsAre(L"R.one", L"R.two"));
        EXPECT_EQ(selectedText(window, mapPartFieldsUnmappedTree), L"A.two");
        EXPECT_EQ(selectedText(window, mapPartFieldsReportTree), L"R.two");
        EXPECT_FALSE(enabled(window, mapPartFieldsUnmap));
        DialogDriver::click(window, IDCANCEL);
    });
    driver.startOnNextDialog();
    ASSERT_EQ(dialog.doModal(), IDCANCEL);
    EXPECT_EQ(driver.stepsRun(), 3u);
    EXPECT_THAT(dialog.mappedContextNames(), IsEmpty());
    EXPECT_EQ(dialog.applyMapping(L"{A.two}"), L"{A.two}");
}

} // namespace
} // namespace zentyr::ui
