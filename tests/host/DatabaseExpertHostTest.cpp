// The Database Expert as a designing host opens it, through the loaded server and driven by control id: a table of the
// report's file added from the data explorer's tree and the one that the report had removed, after which the report
// exports the figures that SQL reads from the added table; Cancel leaves the changes made, as the designer's member
// counts the report changed whatever closes the sheet.

#include "framework/Variant.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/host/SeparatedValuesFile.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/location/ExplorerChoices.h"
#include "tests/ui/location/TreeNodes.h"
#include "ui/wizard/WizardIds.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class DatabaseExpertHost : public DesignerTest
{
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
    }

    std::vector<double> exported() { return exportedFirstFigures(host.report(), folder.file(L"lines.csv")); }

    LONG tableCount() const
    {
        ComPtr<IDatabase> database;
        EXPECT_EQ(host.report().get_Database(database.put()), S_OK);
        ComPtr<IDatabaseTables> tables;
        EXPECT_EQ(database->get_Tables(tables.put()), S_OK);
        LONG count = -1;
        EXPECT_EQ(tables->get_Count(&count), S_OK);
        return count;
    }

    SqliteFixture data{
        "CREATE TABLE orders(id INTEGER, amount DECIMAL(10,2)); INSERT INTO orders VALUES (1, 1.5);"
        "CREATE TABLE lines(id INTEGER, qty INTEGER); INSERT INTO lines VALUES (1, 3), (1, 4), (2, 10);"};
    TempFolder folder;
};

TEST_F(DatabaseExpertHost, ATableAddedAndTheOldOneRemovedLeaveTheReportReadingTheNewOneAsSqlDoes)
{
    DialogDriver driver;
    const auto page = [](HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); };
    driver.then([&](HWND sheet) {
        ASSERT_TRUE(ExplorerChoices::choose(page(sheet), dataSourceAvailableTree,
                                            {L"Current Connections", data.path(), L"lines"}));
    });
    driver.then([&](HWND sheet) { DialogDriver::click(page(sheet), dataSourceAddButton); });
    driver.then([&](HWND sheet) {
        HWND selected = GetDlgItem(page(sheet), dataSourceSelectedTree);
        HTREEITEM orders = findNode(selected, L"orders");
        ASSERT_TRUE(orders);
        ASSERT_TRUE(findNode(selected, L"lines"));
        TreeView_SelectItem(selected, orders);
    });
    driver.then([&](HWND sheet) { DialogDriver::click(page(sheet), dataSourceRemoveButton); });
    driver.then([&](HWND sheet) {
        HWND selected = GetDlgItem(page(sheet), dataSourceSelectedTree);
        EXPECT_FALSE(findNode(selected, L"orders"));
        EXPECT_EQ(TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet)), 1) << "one table leaves no Links tab";
        DialogDriver::click(sheet, IDCANCEL);
    });
    driver.startOnNextDialog();
    ASSERT_EQ(designer->addDatabase(0, nullptr), S_OK) << takeHostError();
    ASSERT_EQ(driver.stepsRun(), 5u) << "the expert showed";
    EXPECT_EQ(tableCount(), 1);
    ComPtr<IFieldObject> field;
    ASSERT_EQ(details->AddFieldObject(Variant(L"{lines.qty}"), 0, 0, field.put()), S_OK) << takeHostError();
    EXPECT_EQ(exported(), data.numbers("SELECT qty FROM lines ORDER BY qty"));
}

} // namespace
} // namespace zentyr::test
